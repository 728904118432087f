/* sweeps.cpp - solids swept from regions: straight extrusion (with a taper), revolution
 * about an axis and extrusion along a path of curves. */
#include "solid_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

using namespace solid_internal;

static SolidStatus adoptChecked(SolidShape& target, TopoDS_Shape built,
                                SolidCheck check = SolidCheck::kFull) {
    if (!acceptSolid(built, false, check))
        return SolidStatus::kModelingFailed;
    SolidAccess::set(target, built);
    return SolidStatus::kOk;
}

// The outline of the profile moved in by inset in its own plane (out when negative), then
// along shift; a null wire when the offset does not give one closed wire.
static TopoDS_Wire insetWire(const TopoDS_Face& face, double inset, const gp_Vec& shift) {
    BRepOffsetAPI_MakeOffset offset(face, GeomAbs_Intersection);
    offset.Perform(-inset);
    if (!offset.IsDone() || offset.Shape().IsNull())
        return TopoDS_Wire();
    TopExp_Explorer wires(offset.Shape(), TopAbs_WIRE);
    if (!wires.More())
        return TopoDS_Wire();
    const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
    wires.Next();
    if (wires.More() || !BRep_Tool::IsClosed(wire))
        return TopoDS_Wire();
    gp_Trsf translation;
    translation.SetTranslation(shift);
    return TopoDS::Wire(BRepBuilderAPI_Transform(wire, translation, true).Shape());
}

SolidStatus SolidShape::extrude(const SolidShape& region, double height, double taperAngle) {
    return guarded([&] {
        if (region.kind() != SolidKind::kRegion || !std::isfinite(height) || height == 0.0 ||
            !(std::fabs(taperAngle) < kTwoPi / 4))
            return SolidStatus::kInvalidInput;
        const TopoDS_Face face = TopoDS::Face(SolidAccess::shape(region));
        gp_Dir normal;
        if (!faceNormal(face, normal))
            return SolidStatus::kInvalidInput;
        const gp_Vec shift = gp_Vec(normal) * height;
        if (taperAngle == 0.0)
            return adoptChecked(*this, BRepPrimAPI_MakePrism(face, shift).Shape());
        const TopoDS_Wire top = insetWire(face, std::fabs(height) * std::tan(taperAngle), shift);
        if (top.IsNull())
            return SolidStatus::kModelingFailed;
        BRepOffsetAPI_ThruSections loft(true, true);
        loft.AddWire(BRepTools::OuterWire(face));
        loft.AddWire(top);
        loft.Build();
        if (!loft.IsDone())
            return SolidStatus::kModelingFailed;
        return adoptChecked(*this, loft.Shape());
    });
}

// The region again, its outline restarted at the point farthest from the axis when it is one
// full circle; any other region comes back as it is. The offset algorithm (hollowing) fails
// on a revolved tube whose circle started next to the axis, so revolutions start outside.
static TopoDS_Face seamAwayFromAxis(const TopoDS_Face& face, const gp_Ax1& axis) {
    const TopoDS_Wire outline = BRepTools::OuterWire(face);
    TopExp_Explorer edges(outline, TopAbs_EDGE);
    if (!edges.More())
        return face;
    const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
    edges.Next();
    BRepAdaptor_Curve curve(edge);
    if (edges.More() || curve.GetType() != GeomAbs_Circle || !BRep_Tool::IsClosed(outline))
        return face;
    const gp_Circ circle = curve.Circle();
    const gp_Dir normal = circle.Axis().Direction();
    // From the axis to the centre, then into the circle's plane.
    gp_Vec out(axis.Location(), circle.Location());
    out -= gp_Vec(axis.Direction()) * out.Dot(gp_Vec(axis.Direction()));
    out -= gp_Vec(normal) * out.Dot(gp_Vec(normal));
    if (out.Magnitude() <= kTolerance)
        return face;
    const gp_Circ restarted(gp_Ax2(circle.Location(), normal, gp_Dir(out)), circle.Radius());
    const TopoDS_Wire wire =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(restarted).Edge()).Wire();
    TopoDS_Face result;
    if (!circleFace(wire, result))
        return face;
    gp_Dir before, after;
    if (!faceNormal(face, before) || !faceNormal(result, after))
        return face;
    if (before.Dot(after) < 0)
        result.Reverse();
    return result;
}

/* The circle of a face bounded by one full circle (a disc). False for any other face. */
static bool discCircle(const TopoDS_Face& face, gp_Circ& circle) {
    TopoDS_Iterator wires(face);
    if (!wires.More() || wires.Value().ShapeType() != TopAbs_WIRE)
        return false;
    const TopoDS_Wire outline = TopoDS::Wire(wires.Value());
    wires.Next();
    TopoDS_Edge edge;
    return !wires.More() && soleCircle(outline, edge, circle);
}

/* True when the face is planar and the axis lies in its plane. */
static bool axisInPlane(const TopoDS_Face& face, const gp_Ax1& axis) {
    gp_Pln plane;
    if (!facePlane(face, plane))
        return false;
    const gp_Dir& normal = plane.Axis().Direction();
    const gp_Vec toAxis(plane.Location(), axis.Location());
    return std::fabs(normal.Dot(axis.Direction())) <= kTolerance &&
           std::fabs(toAxis.Dot(gp_Vec(normal))) <= kTolerance * std::max(1.0, toAxis.Magnitude());
}

/* True when the axis lies in the plane of the face and the face keeps clear of it: then the
 * revolution sweeps the face round without meeting itself, and the kernel builds a valid solid
 * facing outward, so that a closed body is check enough. */
static bool clearOfAxisInPlane(const TopoDS_Face& face, const gp_Ax1& axis) {
    if (!axisInPlane(face, axis))
        return false;
    // The axis as a segment reaching past the face on both sides.
    Bnd_Box box;
    BRepBndLib::Add(face, box);
    if (box.IsVoid())
        return false;
    const double reach =
        std::sqrt(box.SquareExtent()) + axis.Location().Distance(box.CornerMin()) + 1.0;
    const TopoDS_Edge segment = BRepBuilderAPI_MakeEdge(gp_Lin(axis), -reach, reach).Edge();
    BRepExtrema_DistShapeShape distance(face, segment);
    return distance.IsDone() && distance.Value() > kTolerance;
}

/* A disc revolved about an axis in its plane that keeps clear of it is a segment of a torus
 * (the whole ring for a full turn), which the kernel's torus builds directly instead of by the
 * general sweep: the same surfaces, valid and facing outward by construction, with the tube's
 * seam outermost. The segment starts at the disc and turns by the angle about the axis (against
 * it for a negative angle). False, with nothing built, for any other face or axis. */
static bool discRevolution(const TopoDS_Face& face, const gp_Ax1& axis, double angle,
                           TopoDS_Shape& built) {
    gp_Circ circle;
    if (!discCircle(face, circle) || !axisInPlane(face, axis))
        return false;
    const gp_Lin line(axis);
    const double bend = line.Distance(circle.Location());
    if (!(bend - circle.Radius() > kTolerance))
        return false;
    // The torus's frame: on the axis beside the disc's centre, its x axis out to the centre.
    const gp_Vec along(axis.Direction());
    const gp_Pnt origin =
        axis.Location().Translated(along * gp_Vec(axis.Location(), circle.Location()).Dot(along));
    const gp_Dir out(gp_Vec(origin, circle.Location()));
    const gp_Dir turn = angle < 0 ? axis.Direction().Reversed() : axis.Direction();
    const gp_Ax2 frame(origin, turn, out);
    if (std::fabs(angle) >= kTwoPi)
        built = BRepPrimAPI_MakeTorus(frame, bend, circle.Radius()).Shape();
    else
        built = BRepPrimAPI_MakeTorus(frame, bend, circle.Radius(), std::fabs(angle)).Shape();
    return true;
}

SolidStatus SolidShape::revolve(const SolidShape& region, const AcGePoint3d& axisPoint,
                                const AcGeVector3d& axisDirection, double angle) {
    return guarded([&] {
        if (region.kind() != SolidKind::kRegion || axisDirection.isZeroLength() ||
            !std::isfinite(angle) || angle == 0.0)
            return SolidStatus::kInvalidInput;
        const gp_Ax1 axis(toPnt(axisPoint), toDir(axisDirection));
        TopoDS_Shape ring;
        if (discRevolution(TopoDS::Face(SolidAccess::shape(region)), axis, angle, ring))
            return adoptChecked(*this, ring, SolidCheck::kBuilt);
        const TopoDS_Face face = seamAwayFromAxis(TopoDS::Face(SolidAccess::shape(region)), axis);
        const SolidCheck check =
            clearOfAxisInPlane(face, axis) ? SolidCheck::kClosed : SolidCheck::kFull;
        if (std::fabs(angle) >= kTwoPi)
            return adoptChecked(*this, BRepPrimAPI_MakeRevol(face, axis).Shape(), check);
        return adoptChecked(*this, BRepPrimAPI_MakeRevol(face, axis, angle).Shape(), check);
    });
}

SolidStatus SolidShape::extrudeAlongPath(const SolidShape& region,
                                         const std::vector<const AcGeCurve3d*>& path) {
    return guarded([&] {
        Handle(TopTools_HSequenceOfShape) edges;
        if (region.kind() != SolidKind::kRegion || path.empty() || !edgesOfCurves(path, edges))
            return SolidStatus::kInvalidInput;
        BRepBuilderAPI_MakeWire spine;
        for (int i = 1; i <= edges->Length(); ++i) {
            spine.Add(TopoDS::Edge(edges->Value(i)));
            if (!spine.IsDone())
                return SolidStatus::kInvalidInput; // the path's curves do not join up
        }
        // Right-corner transitions mitre the sweep at the path's sharp corners; smooth joins
        // go on unchanged.
        BRepOffsetAPI_MakePipeShell sweep(spine.Wire());
        sweep.SetTransitionMode(BRepBuilderAPI_RightCorner);
        sweep.Add(BRepTools::OuterWire(TopoDS::Face(SolidAccess::shape(region))));
        sweep.Build();
        if (!sweep.IsDone() || !sweep.MakeSolid())
            return SolidStatus::kModelingFailed;
        return adoptChecked(*this, sweep.Shape());
    });
}
