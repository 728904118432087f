/* shape.cpp - the SolidShape itself: construction and copies, kinds, the shared result
 * checks, motion by a matrix and volume properties. */
#include "solid_internal.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax1.hxx>
#include <gp_Mat.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

using namespace solid_internal;

SolidShape::SolidShape() : m_impl(new Impl) {}
SolidShape::~SolidShape() = default;
SolidShape::SolidShape(const SolidShape& other) : m_impl(new Impl(*other.m_impl)) {}
SolidShape& SolidShape::operator=(const SolidShape& other) {
    if (this != &other)
        *m_impl = *other.m_impl;
    return *this;
}
// A moved-from shape stays usable and empty.
SolidShape::SolidShape(SolidShape&& other) noexcept : m_impl(new Impl) {
    std::swap(*m_impl, *other.m_impl);
}
SolidShape& SolidShape::operator=(SolidShape&& other) noexcept {
    if (this != &other) {
        *m_impl = Impl();
        std::swap(*m_impl, *other.m_impl);
    }
    return *this;
}

SolidKind SolidShape::kind() const {
    SolidKind k = SolidKind::kEmpty;
    return classify(m_impl->shape, k) ? k : SolidKind::kEmpty;
}

void SolidShape::clear() {
    m_impl->shape.Nullify();
}

namespace solid_internal {

bool classify(const TopoDS_Shape& shape, SolidKind& kind) {
    if (shape.IsNull()) {
        kind = SolidKind::kEmpty;
        return true;
    }
    switch (shape.ShapeType()) {
    case TopAbs_FACE:
        kind = SolidKind::kRegion;
        return true;
    case TopAbs_SOLID:
        kind = SolidKind::kSolid;
        return true;
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID: {
        int count = 0;
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
            SolidKind sub;
            if (!classify(it.Value(), sub) || sub == SolidKind::kRegion)
                return false;
            if (sub == SolidKind::kSolid)
                ++count;
        }
        kind = count > 0 ? SolidKind::kSolid : SolidKind::kEmpty;
        return true;
    }
    default:
        return false;
    }
}

// The size below which a solid is classified only as a copy at unit size: the kernel's
// classification of the solid itself, which rays cast within its fixed distance, takes ever
// longer as the solid shrinks (one of B-spline faces of a millionth of unit size: 2 seconds,
// against 13 milliseconds at unit size and 21 at a thousandth).
const double kSmallSolid = 1e-2;

/* Orients the solid as the kernel's check of a closed solid does (BRepLib's
 * OrientClosedSolid: turned over when a point at infinity classifies inside it). That check
 * classifies within a fixed distance, which a solid of less than unit size may not clear: such
 * a solid is classified again as a copy scaled to unit size about its centre, one below
 * kSmallSolid only so. False when the solid is not closed. */
static bool orientClosedSolid(TopoDS_Solid& solid) {
    Bnd_Box bounds;
    BRepBndLib::Add(solid, bounds);
    const double size = bounds.IsVoid() ? 0.0 : std::sqrt(bounds.SquareExtent());
    if (!(size > 0.0 && size < kSmallSolid) && BRepLib::OrientClosedSolid(solid))
        return true;
    if (!(size > 0.0 && size < 1.0))
        return false;
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    gp_Trsf toUnit;
    toUnit.SetScale(gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), 1.0 / size);
    BRepBuilderAPI_Transform scaled(solid, toUnit, true);
    if (!scaled.IsDone() || scaled.Shape().ShapeType() != TopAbs_SOLID)
        return false;
    TopoDS_Solid unit = TopoDS::Solid(scaled.Shape());
    const TopAbs_Orientation before = unit.Orientation();
    if (!BRepLib::OrientClosedSolid(unit))
        return false;
    if (unit.Orientation() != before)
        solid.Reverse();
    return true;
}

/* The largest of the point's coordinates in magnitude. */
static double reachOf(const gp_XYZ& point) {
    return std::max({std::fabs(point.X()), std::fabs(point.Y()), std::fabs(point.Z())});
}

/* Whether a coordinate of the point lies kFarFromOrigin or more out. */
static bool farFromOrigin(const gp_XYZ& point) {
    return reachOf(point) >= kFarFromOrigin;
}

/* Whether a distance from the origin (a coordinate's magnitude) is far out for a shape of the
 * size (kFarForItsSize). */
static bool farForSize(double distance, double side) {
    return side > 0.0 && distance >= std::ldexp(side, kFarForItsSize);
}

/* The shape's box (the kernel's quick one, without tolerances): its centre, its largest side
 * and the farthest of its coordinates from the origin; false for a shape without a finite
 * box. */
static bool boxOf(const TopoDS_Shape& shape, gp_XYZ& middle, double& side, double& farthest) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    if (box.IsVoid() || box.IsOpen())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    middle.SetCoord((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    side = std::max({x1 - x0, y1 - y0, z1 - z0});
    farthest = std::max(
        {std::fabs(x0), std::fabs(y0), std::fabs(z0), std::fabs(x1), std::fabs(y1), std::fabs(z1)});
    return true;
}

bool acceptSolid(TopoDS_Shape& shape, bool allowEmpty, SolidCheck check) {
    SolidKind kind;
    if (shape.IsNull() || !classify(shape, kind) || kind == SolidKind::kRegion)
        return false;
    if (kind == SolidKind::kEmpty)
        return allowEmpty;
    if (check == SolidCheck::kBuilt)
        return true;
    if (check == SolidCheck::kClosed) {
        for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next()) {
            if (!BRep_Tool::IsClosed(it.Current()))
                return false;
        }
        return TopExp_Explorer(shape, TopAbs_SHELL).More();
    }
    if (check == SolidCheck::kFull && !BRepCheck_Analyzer(shape).IsValid())
        return false;
    // Every solid must be closed (orientClosedSolid answers false otherwise) and face
    // outward: some algorithms hand back solids inside out, which their negative volume
    // tells (the quick fixed-order integration is enough for the sign).
    TopoDS_Compound rebuilt;
    BRep_Builder builder;
    builder.MakeCompound(rebuilt);
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
        TopoDS_Solid solid = TopoDS::Solid(it.Current());
        if (!orientClosedSolid(solid))
            return false;
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid, props);
        if (props.Mass() < 0)
            solid.Reverse();
        builder.Add(rebuilt, solid);
        ++count;
    }
    if (count == 0)
        return false;
    if (shape.ShapeType() == TopAbs_SOLID)
        shape = TopExp_Explorer(rebuilt, TopAbs_SOLID).Current();
    else
        shape = rebuilt;
    return true;
}

bool isRigid(const gp_Trsf& trsf) {
    return !trsf.IsNegative() && std::fabs(trsf.ScaleFactor() - 1.0) < TopLoc_Location::ScalePrec();
}

TopLoc_Location farPlacement(const TopoDS_Shape& shape) {
    const TopLoc_Location& placement = shape.Location();
    if (placement.IsIdentity())
        return placement;
    const gp_Trsf trsf = placement.Transformation();
    if (!isRigid(trsf))
        return TopLoc_Location();
    const gp_XYZ& translation = trsf.TranslationPart();
    if (farFromOrigin(translation))
        return placement;
    gp_XYZ middle;
    double side = 0.0, farthest = 0.0;
    return boxOf(shape.Located(TopLoc_Location()), middle, side, farthest) &&
                   farForSize(reachOf(translation), side)
               ? placement
               : TopLoc_Location();
}

bool withinReach(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    if (box.IsVoid())
        return true;
    double bounds[6] = {};
    box.Get(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    for (const double bound : bounds) {
        if (!(std::fabs(bound) < kLargest))
            return false;
    }
    return !box.IsOpen();
}

bool scaledCopy(const TopoDS_Shape& shape, double factor, TopoDS_Shape& copy) {
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0.0, 0.0, 0.0), factor);
    BRepBuilderAPI_Transform scaled(shape, scale, true);
    if (!scaled.IsDone() || scaled.Shape().IsNull())
        return false;
    copy = scaled.Shape();
    return true;
}

// The sizes (powers of two of a shape's largest box side) whose volume properties the kernel
// integrates at the shape's own size: far below, its fixed distances lose the integral (at a
// millionth of usual size a vessel head measured 0.13% low and a mitered pipe 1.4% high), and
// the shape is measured as a copy scaled about its box's centre to unit size.
const int kUsualMeasuredSizes[2] = {-4, 14};

// How far from the origin (a power of two of the shape's largest box side) a shape is measured
// about its centre with its geometry shared: beyond, the placement's own arithmetic loses the
// shape to its distance (a sphere of unit size 1e15 out measured 3e-4 low), and the shape is
// measured as a copy whose geometry is moved to its box's centre.
const int kFarthestMeasured = 20;

/* The volume properties of a shape as the kernel integrates them (relative error 1e-9), the
 * shape moved by minus centre and scaled by factor first (centre at the origin and factor 1
 * for a shape of usual size near the origin; one far from the origin, or far out for its size
 * (kFarForItsSize), only placed about its centre, its geometry shared unless it lies very far
 * for its size). False when the copy
 * cannot be made. */
static bool measured(const TopoDS_Shape& shape, GProp_GProps& props, gp_XYZ& centre,
                     double& factor) {
    centre = gp_XYZ(0.0, 0.0, 0.0);
    factor = 1.0;
    TopoDS_Shape copy = shape;
    gp_XYZ middle;
    double side = 0.0, farthest = 0.0;
    if (boxOf(shape, middle, side, farthest)) {
        const int exponent = side > 0.0 ? std::ilogb(side) : 0;
        const bool usual = exponent >= kUsualMeasuredSizes[0] && exponent <= kUsualMeasuredSizes[1];
        gp_Trsf move;
        move.SetTranslation(gp_Vec(middle).Reversed());
        if (!usual || farthest > std::ldexp(side, kFarthestMeasured)) {
            centre = middle;
            factor = usual ? 1.0 : std::ldexp(1.0, -exponent);
            gp_Trsf scale;
            scale.SetScale(gp_Pnt(0.0, 0.0, 0.0), factor);
            // The shape's own placement joins the move before the geometry is: moved through
            // its placement, geometry made at the origin would first be carried out to the
            // shape's distance and lose its small sizes there.
            BRepBuilderAPI_Transform scaled(shape.Located(TopLoc_Location()),
                                            scale * move * shape.Location().Transformation(), true);
            if (!scaled.IsDone() || scaled.Shape().IsNull())
                return false;
            copy = scaled.Shape();
        } else if (farFromOrigin(middle) || farForSize(farthest, side)) {
            centre = middle;
            copy = shape.Moved(TopLoc_Location(move));
        }
    }
    BRepGProp::VolumeProperties(copy, props, 1e-9);
    return true;
}

double signedVolume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    gp_XYZ centre;
    double factor = 1.0;
    if (!measured(shape, props, centre, factor))
        return 0.0;
    return props.Mass() / (factor * factor * factor);
}

bool facePlane(const TopoDS_Face& face, gp_Pln& plane) {
    // A plane surface is read in place; the general adaptor costs more than the rest of a
    // region, and is left for other surfaces (a trimmed plane among them).
    TopLoc_Location location;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    if (!surface.IsNull() && surface->DynamicType() == STANDARD_TYPE(Geom_Plane)) {
        plane = static_cast<const Geom_Plane*>(surface.get())
                    ->Pln()
                    .Transformed(location.Transformation());
        return true;
    }
    BRepAdaptor_Surface adaptor(face, false);
    if (adaptor.GetType() != GeomAbs_Plane)
        return false;
    plane = adaptor.Plane();
    return true;
}

bool faceNormal(const TopoDS_Face& face, gp_Dir& normal) {
    gp_Pln plane;
    if (!facePlane(face, plane))
        return false;
    normal = plane.Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

} // namespace solid_internal

// The matrix as a kernel transformation when it is a similarity (orthogonal linear part
// times one scale, a mirror allowed); false otherwise.
static bool similarity(const AcGeMatrix3d& m, gp_Trsf& result) {
    AcGeVector3d column[3];
    for (int c = 0; c < 3; ++c)
        column[c] = AcGeVector3d(m(0, c), m(1, c), m(2, c));
    const double scale = column[0].length();
    if (!(scale > 1e-12) || !std::isfinite(scale) || m(3, 0) != 0.0 || m(3, 1) != 0.0 ||
        m(3, 2) != 0.0 || m(3, 3) != 1.0)
        return false;
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(column[c].length() - scale) > 1e-9 * scale)
            return false;
        const AcGeVector3d& next = column[(c + 1) % 3];
        if (std::fabs(column[c].dotProduct(next)) > 1e-9 * scale * scale)
            return false;
    }
    result.SetValues(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2), m(1, 3),
                     m(2, 0), m(2, 1), m(2, 2), m(2, 3));
    return true;
}

/* Whether a point lies far out for a shape of the size: kFarFromOrigin or more out, or far
 * out for its size (kFarForItsSize). */
static bool farOut(const gp_XYZ& point, double side) {
    return farFromOrigin(point) || farForSize(reachOf(point), side);
}

/* The shape moved by a similarity that is no rigid motion (a scale or a mirror): its geometry
 * rebuilt as result, which placement then carries (identity for a shape rebuilt where it
 * lies); false when the kernel cannot rebuild it. A shape near the origin for its size is
 * rebuilt where it lies. One that lies or lands far out, or far out for its size before or
 * after the scale, keeps its geometry near the origin, its placement apart: the geometry is
 * moved to the origin (from its own box's centre when it lies far out itself) and scaled
 * there, mirrored through the origin when the motion mirrors, and a rigid placement carries it
 * where the whole motion puts it; rebuilt out there, its small sizes would lose their last
 * bits among the coordinates' (a head moved 1e9 out and scaled came out open; a head of size
 * 1e-3 converted at unit size and scaled back 96 units out came out with its plate too thick,
 * or none). */
static bool rebuilt(const TopoDS_Shape& shape, const gp_Trsf& trsf, TopoDS_Shape& result,
                    TopLoc_Location& placement) {
    const gp_Trsf whole = trsf * shape.Location().Transformation();
    const TopoDS_Shape geometry = shape.Located(TopLoc_Location());
    gp_XYZ middle, centre(0.0, 0.0, 0.0);
    double side = 0.0, farthest = 0.0;
    if (boxOf(geometry, middle, side, farthest) && farOut(middle, side))
        centre = middle;
    gp_XYZ landing = centre;
    whole.Transforms(landing);
    const double landedSide = side * std::fabs(whole.ScaleFactor());
    const bool far = farOut(centre, side) || farOut(landing, landedSide) ||
                     farOut(shape.Location().Transformation().TranslationPart(), side);
    gp_Trsf local = far ? gp_Trsf() : trsf;
    if (far) {
        // The whole motion's linear part is its signed scale times a rotation.
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(centre).Reversed());
        local.SetScale(gp_Pnt(0.0, 0.0, 0.0), whole.ScaleFactor());
        local = local * shift;
    }
    BRepBuilderAPI_Transform moved(far ? geometry : shape, local, false);
    if (!moved.IsDone() || moved.Shape().IsNull())
        return false;
    result = moved.Shape();
    placement = TopLoc_Location();
    if (far) {
        const gp_Mat& rotation = whole.HVectorialPart();
        gp_Trsf rigid;
        rigid.SetValues(rotation(1, 1), rotation(1, 2), rotation(1, 3), landing.X(), rotation(2, 1),
                        rotation(2, 2), rotation(2, 3), landing.Y(), rotation(3, 1), rotation(3, 2),
                        rotation(3, 3), landing.Z());
        if (!isRigid(rigid))
            return false;
        placement = TopLoc_Location(rigid);
    }
    return true;
}

SolidStatus SolidShape::transformBy(const AcGeMatrix3d& transform) {
    return guarded([&] {
        gp_Trsf trsf;
        if (!similarity(transform, trsf))
            return SolidStatus::kInvalidInput;
        if (m_impl->shape.IsNull())
            return SolidStatus::kOk;
        TopoDS_Shape result;
        if (isRigid(trsf)) {
            // A rigid motion only moves the shape: its placement changes, its geometry is
            // shared and stays valid as it was checked where it was made.
            result = m_impl->shape.Moved(TopLoc_Location(trsf));
        } else {
            TopLoc_Location placement;
            if (!rebuilt(m_impl->shape, trsf, result, placement))
                return SolidStatus::kModelingFailed;
            // A similarity keeps a valid shape valid, but a mirror may turn solids inside out:
            // checked where the geometry lies, before it is placed.
            if (kind() == SolidKind::kRegion) {
                if (result.ShapeType() != TopAbs_FACE)
                    return SolidStatus::kModelingFailed;
            } else if (!acceptSolid(result, false, SolidCheck::kOrientation)) {
                return SolidStatus::kModelingFailed;
            }
            result.Move(placement);
        }
        // A shape moved beyond the reach of the host's readers stays where it was.
        if (!keptWithinReach(*m_impl, result) && !withinReach(result))
            return SolidStatus::kOutOfReach;
        m_impl->shape = result;
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::volume(double& result) const {
    return guarded([&] {
        if (kind() != SolidKind::kSolid)
            return SolidStatus::kInvalidInput;
        result = signedVolume(m_impl->shape);
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::massProperties(SolidMassProps& props) const {
    return guarded([&] {
        if (kind() != SolidKind::kSolid)
            return SolidStatus::kInvalidInput;
        GProp_GProps g;
        gp_XYZ centre;
        double factor = 1.0;
        if (!measured(m_impl->shape, g, centre, factor))
            return SolidStatus::kModelingFailed;
        // Lengths measured on the scaled copy come back by 1/factor, volumes by its cube and
        // moments by its fifth power.
        const double length = 1.0 / factor, moment = std::pow(length, 5);
        SolidMassProps out;
        out.volume = g.Mass() * length * length * length;
        const gp_Pnt c(centre + g.CentreOfMass().XYZ() * length);
        out.centroid = toPoint(c);
        const bool measuredInPlace = factor == 1.0 && centre.SquareModulus() == 0.0;
        const gp_Pnt origin(0, 0, 0);
        const gp_Dir axes[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
        // The kernel's matrix about the centroid holds the moments and minus the products; the
        // parallel-axis rule moves them to the origin.
        const gp_Mat m = g.MatrixOfInertia();
        const double v = out.volume;
        for (int i = 0; i < 3; ++i)
            out.momInertia[i] =
                measuredInPlace ? g.MomentOfInertia(gp_Ax1(origin, axes[i]))
                                : m(i + 1, i + 1) * moment + v * (c.XYZ().SquareModulus() -
                                                                  c.Coord(i + 1) * c.Coord(i + 1));
        out.prodInertia[0] = -m(1, 2) * moment + v * c.X() * c.Y();
        out.prodInertia[1] = -m(2, 3) * moment + v * c.Y() * c.Z();
        out.prodInertia[2] = -m(3, 1) * moment + v * c.Z() * c.X();
        const GProp_PrincipalProps principal = g.PrincipalProperties();
        principal.Moments(out.prinMoments[0], out.prinMoments[1], out.prinMoments[2]);
        principal.RadiusOfGyration(out.radiiGyration[0], out.radiiGyration[1],
                                   out.radiiGyration[2]);
        for (int i = 0; i < 3; ++i) {
            out.prinMoments[i] *= moment;
            out.radiiGyration[i] *= length;
        }
        out.prinAxes[0] = toVector(principal.FirstAxisOfInertia().XYZ());
        out.prinAxes[1] = toVector(principal.SecondAxisOfInertia().XYZ());
        out.prinAxes[2] = toVector(principal.ThirdAxisOfInertia().XYZ());
        props = out;
        return SolidStatus::kOk;
    });
}
