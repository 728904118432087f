/* solid_internal.h - what the kernel's source files share: the shape behind a SolidShape,
 * conversions between the host's geometry and the kernel's, result checks and the guard
 * that turns every kernel exception into a status. Only the library's .cpp files include
 * it; it is the one place where the kernel's headers meet the host's types. */
#pragma once

#include "solid_shape.h"

#include <TopLoc_Datum3D.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <memory>

namespace body_forms {
class Forms;
}

struct SolidShape::Impl {
    TopoDS_Shape shape;
    // The numbers of the body the shape was read from, which a body written of it keeps
    // (body_forms.h); none for a shape made otherwise.
    std::shared_ptr<const body_forms::Forms> forms;
    // The shape as it was built of a body's binary form (readBinaryBody); null for a shape
    // made otherwise.
    TopoDS_Shape bodyRead;
    // A text a file gave of the shape, kept with the shape it gave: written again as it is
    // while the shape is that one (any change to it, a move too, leaves it).
    struct KeptText {
        TopoDS_Shape shape;
        std::string text;
    };
    // The kernel's text of the shape as read (text.cpp): the kernel's reader sets the last bits
    // of directions and placements anew, so the shape it gives would not write the same text.
    std::shared_ptr<const KeptText> keptText;
    // The records of the body of the shape as a drawing file kept them (acis_text.cpp), so that
    // a body goes through the drawing file as it goes through a DXF file.
    std::shared_ptr<const KeptText> keptRecords;
    // The date the header of the shape's body in the ACIS save format was first written with
    // (writeAcisText), written again while the shape is that one: an unchanged body keeps the
    // text it was saved with through later saves, copies, undo and redo. Filled in by the
    // write (a cache: the shape is unchanged).
    std::shared_ptr<const KeptText> keptDate;
    // The tight box of a shape (extents), with the shape it is of: measured once, or kept as
    // a drawing file gave it back with the shape, and answered while the shape is that one or
    // that one moved without turning. Queries fill it in (a cache: the shape is unchanged).
    // Measured here, it comes with the kernel's quick box (quick), which the readers' reach is
    // judged by: a move without turning carries both.
    struct KeptBox {
        TopoDS_Shape shape;
        gp_XYZ low, high;
        bool quick = false;
        gp_XYZ quickLow, quickHigh;
    };
    std::shared_ptr<const KeptBox> keptBox;
    // The kept text's text while the shape is the one it was kept with, else null.
    const std::string* keptFor(const std::shared_ptr<const KeptText>& kept) const {
        return kept && kept->shape.IsEqual(shape) ? &kept->text : nullptr;
    }
};

struct SolidAccess {
    static const TopoDS_Shape& shape(const SolidShape& s) { return s.m_impl->shape; }
    // Replaces the shape; the caller has checked it.
    static void set(SolidShape& s, const TopoDS_Shape& shape) { s.m_impl->shape = shape; }
};

namespace solid_internal {

// Distances below this are one point, in the kernel's sense.
const double kTolerance = 1e-7;
// A full turn in radians.
const double kTwoPi = 6.28318530717958647692;
// The magnitude from which a coordinate or size read from a file is beyond the kernel's reach:
// a double there is exact to no better than 2e-6, twenty times the kernel's tolerance, and the
// kernel's results drift (a sphere's volume read at 1e16 is off by 3e-3; at 1e17 by a third);
// far beyond, its searches do not end (a sphere at 1e200 is never classified).
const double kLargest = 1e10;

inline gp_Pnt toPnt(const AcGePoint3d& p) {
    return gp_Pnt(p.x, p.y, p.z);
}
inline gp_Vec toVec(const AcGeVector3d& v) {
    return gp_Vec(v.x, v.y, v.z);
}
// The caller has checked that v is not of zero length.
inline gp_Dir toDir(const AcGeVector3d& v) {
    return gp_Dir(v.x, v.y, v.z);
}
inline AcGePoint3d toPoint(const gp_Pnt& p) {
    return AcGePoint3d(p.X(), p.Y(), p.Z());
}
inline AcGeVector3d toVector(const gp_XYZ& v) {
    return AcGeVector3d(v.X(), v.Y(), v.Z());
}

/* Runs work and answers its status; any exception the kernel throws becomes
 * kModelingFailed (std::bad_alloc included), so none crosses the interface. */
template <class Work> SolidStatus guarded(Work work) noexcept {
    try {
        return work();
    } catch (...) {
        return SolidStatus::kModelingFailed;
    }
}

// The kind of a shape: a face is a region; a solid, or a compound of solids only, is a
// solid; a compound without sub-shapes is empty; anything else answers false.
bool classify(const TopoDS_Shape& shape, SolidKind& kind);
/* How far a solid result is checked before it may replace a shape. */
enum class SolidCheck {
    kFull,        // the kernel's full shape analysis, then every solid closed and outward
    kOrientation, // every solid closed and turned outward (a rebuilt copy of checked geometry)
    kClosed,      // every shell closed (a sweep the kernel builds outward)
    kBuilt,       // none: a kernel primitive of sizes checked beforehand, valid as built
};
// A solid result that may replace a shape: not null, of solids only, checked as told. An
// empty compound passes only when allowEmpty. The shape may be reoriented in place.
bool acceptSolid(TopoDS_Shape& shape, bool allowEmpty, SolidCheck check = SolidCheck::kFull);
// The distance from the origin (of a coordinate of a placement, or of a shape's box's centre)
// from which a shape is written where it was made, its placement apart, and measured about its
// centre: the kernel computes in the coordinates it is given, whose last bits there are larger
// than the small sizes of a thin solid (at 5e5 from the origin, about the origin, a flat head
// of size 100 measured 5e-6 high).
const double kFarFromOrigin = 32768.0;
// How far from the origin, as a power of two of a shape's size (its box's largest side), a
// shape of any size lies far out for its size: its coordinates' last bits there come near its
// small sizes (a flat head of size 0.1 1e4 out, its plate 1.5e-6 thick, measured 2e-6 low),
// and it is written and measured as one kFarFromOrigin out is.
const int kFarForItsSize = 10;
// True for a motion without mirror or scale, which the kernel takes as a placement.
bool isRigid(const gp_Trsf& trsf);
// The placement of a shape that its writers give apart from its geometry: its own where that
// is a rigid motion that carries it kFarFromOrigin or more out, or far out for the size of its
// geometry (kFarForItsSize), else none (identity). A shape made near the origin and placed far
// keeps there the precision it was made with.
TopLoc_Location farPlacement(const TopoDS_Shape& shape);
// Whether the shape lies within kLargest of the origin on every axis, as a shape read from a
// file must before the kernel computes with it.
bool withinReach(const TopoDS_Shape& shape);
// Whether the quick box kept for the shape of impl (KeptBox), carried to moved (that shape
// moved without turning), lies within half kLargest of the origin on every axis: moved is then
// within reach (withinReach) without being measured, as its box measured afresh differs from
// the one carried in its last bits only. False when no such box is kept, nothing decided.
bool keptWithinReach(const SolidShape::Impl& impl, const TopoDS_Shape& moved);
// A copy of the shape scaled by factor about the origin, its tolerances with it (a power of two
// scales every coordinate exactly); false when the kernel cannot make it.
bool scaledCopy(const TopoDS_Shape& shape, double factor, TopoDS_Shape& copy);
// The signed volume (adaptive integration); 0 for a shape without solids.
double signedVolume(const TopoDS_Shape& shape);
// The plane of a planar face (its location applied); false when the face is not planar.
bool facePlane(const TopoDS_Face& face, gp_Pln& plane);
// The unit normal of a planar face, turned with the face's orientation; false when the face
// is not planar.
bool faceNormal(const TopoDS_Face& face, gp_Dir& normal);

/* The circle of a wire made of one closed circular edge, with that edge. False for any other
 * wire. */
bool soleCircle(const TopoDS_Wire& wire, TopoDS_Edge& edge, gp_Circ& circle);

/* The face bounded by a wire of one closed circular edge, on the circle's own plane (no
 * search for the plane, which the general face maker does), facing the way the edge runs
 * round. False for any other wire. */
bool circleFace(const TopoDS_Wire& wire, TopoDS_Face& face);

/* Edges of host curves, in the order given (a polyline gives one edge per piece). False when
 * a curve is of a kind the kernel does not take or is degenerate. */
bool edgesOfCurves(const std::vector<const AcGeCurve3d*>& curves,
                   Handle(TopTools_HSequenceOfShape) & edges);

} // namespace solid_internal
