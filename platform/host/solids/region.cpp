/* region.cpp - regions: edges made from the host's curves, joined into closed loops in any
 * order, each loop made a planar face; and the measures of a region. */
#include "solid_internal.h"

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace solid_internal;

static bool addSegment(const AcGePoint3d& a, const AcGePoint3d& b,
                       Handle(TopTools_HSequenceOfShape) & edges) {
    if (a.distanceTo(b) <= kTolerance)
        return false;
    edges->Append(BRepBuilderAPI_MakeEdge(toPnt(a), toPnt(b)).Edge());
    return true;
}

/* The edge of a whole circle as the kernel's edge maker makes it (closed at one vertex at
 * parameter 0), without the maker's general projections and checks; the caller has checked
 * that the radius is above the tolerance. */
static TopoDS_Edge circleEdge(const gp_Circ& circle) {
    const Handle(Geom_Circle) curve = new Geom_Circle(circle);
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, Precision::Confusion());
    TopoDS_Vertex vertex;
    builder.MakeVertex(vertex, curve->Value(0.0), Precision::Confusion());
    builder.Add(edge, vertex.Oriented(TopAbs_FORWARD));
    builder.Add(edge, vertex.Oriented(TopAbs_REVERSED));
    builder.Range(edge, 0.0, kTwoPi);
    return edge;
}

// The whole circle of an arc; false when the arc is degenerate.
static bool arcCircle(const AcGeCircArc3d& arc, gp_Circ& circle) {
    if (!(arc.radius() > kTolerance) || arc.normal().isZeroLength())
        return false;
    circle = gp_Circ(gp_Ax2(toPnt(arc.center()), toDir(arc.normal()), toDir(arc.refVec())),
                     arc.radius());
    return true;
}

static bool addCircArc(const AcGeCircArc3d& arc, Handle(TopTools_HSequenceOfShape) & edges) {
    gp_Circ circle;
    if (!arcCircle(arc, circle))
        return false;
    const double sweep = arc.endAng() - arc.startAng();
    if (arc.isClosed())
        edges->Append(circleEdge(circle));
    else if (sweep * arc.radius() > kTolerance)
        edges->Append(BRepBuilderAPI_MakeEdge(circle, arc.startAng(), arc.endAng()).Edge());
    else
        return false;
    return true;
}

static bool addEllipArc(const AcGeEllipArc3d& arc, Handle(TopTools_HSequenceOfShape) & edges) {
    double major = arc.majorRadius(), minor = arc.minorRadius();
    if (!(minor > kTolerance) || !(major > kTolerance) || arc.normal().isZeroLength())
        return false;
    AcGeVector3d xAxis = arc.majorAxis();
    double start = arc.startAng(), end = arc.endAng();
    // The kernel's ellipse wants its larger radius first: with the minor axis m as x axis the
    // y axis is normal x m = -majorAxis, and the point at t is the point at t - pi/2.
    if (minor > major) {
        std::swap(major, minor);
        xAxis = arc.minorAxis();
        start -= kTwoPi / 4;
        end -= kTwoPi / 4;
    }
    const gp_Ax2 frame(toPnt(arc.center()), toDir(arc.normal()), toDir(xAxis));
    if (arc.isClosed()) {
        if (major - minor <= kTolerance)
            edges->Append(circleEdge(gp_Circ(frame, major)));
        else
            edges->Append(BRepBuilderAPI_MakeEdge(gp_Elips(frame, major, minor)).Edge());
    } else if ((end - start) * minor > kTolerance) {
        if (major - minor <= kTolerance)
            edges->Append(BRepBuilderAPI_MakeEdge(gp_Circ(frame, major), start, end).Edge());
        else
            edges->Append(
                BRepBuilderAPI_MakeEdge(gp_Elips(frame, major, minor), start, end).Edge());
    } else {
        return false;
    }
    return true;
}

bool solid_internal::edgesOfCurves(const std::vector<const AcGeCurve3d*>& curves,
                                   Handle(TopTools_HSequenceOfShape) & edges) {
    edges = new TopTools_HSequenceOfShape;
    for (const AcGeCurve3d* curve : curves) {
        if (curve == nullptr)
            return false;
        switch (curve->type()) {
        case AcGe::kLineSeg3d: {
            const auto& line = static_cast<const AcGeLineSeg3d&>(*curve);
            if (!addSegment(line.startPoint(), line.endPoint(), edges))
                return false;
            break;
        }
        case AcGe::kCircArc3d:
            if (!addCircArc(static_cast<const AcGeCircArc3d&>(*curve), edges))
                return false;
            break;
        case AcGe::kEllipArc3d:
            if (!addEllipArc(static_cast<const AcGeEllipArc3d&>(*curve), edges))
                return false;
            break;
        case AcGe::kPolyline3d: {
            const auto& polyline = static_cast<const AcGePolyline3d&>(*curve);
            int pieces = 0;
            for (int i = 1; i < polyline.numControlPoints(); ++i) {
                const AcGePoint3d a = polyline.controlPointAt(i - 1);
                const AcGePoint3d b = polyline.controlPointAt(i);
                if (a.distanceTo(b) > kTolerance && addSegment(a, b, edges))
                    ++pieces;
            }
            if (pieces == 0)
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The normal of the first arc or ellipse among the curves, when there is one.
static bool curveNormal(const std::vector<const AcGeCurve3d*>& curves, AcGeVector3d& normal) {
    for (const AcGeCurve3d* curve : curves) {
        if (curve->type() == AcGe::kCircArc3d) {
            normal = static_cast<const AcGeCircArc3d*>(curve)->normal();
            return true;
        }
        if (curve->type() == AcGe::kEllipArc3d) {
            normal = static_cast<const AcGeEllipArc3d*>(curve)->normal();
            return true;
        }
    }
    return false;
}

bool solid_internal::soleCircle(const TopoDS_Wire& wire, TopoDS_Edge& edge, gp_Circ& circle) {
    TopoDS_Iterator edges(wire);
    if (!edges.More())
        return false;
    edge = TopoDS::Edge(edges.Value());
    edges.Next();
    if (edges.More() || !BRep_Tool::IsClosed(edge))
        return false;
    // The edge's own curve, read in place (an adaptor costs more than the rest of a region),
    // its kind told by its type descriptor (a dynamic cast compares type names).
    TopLoc_Location location;
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull())
        return false;
    if (curve->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
        curve = static_cast<const Geom_TrimmedCurve*>(curve.get())->BasisCurve();
    if (curve->DynamicType() != STANDARD_TYPE(Geom_Circle))
        return false;
    circle =
        static_cast<const Geom_Circle*>(curve.get())->Circ().Transformed(location.Transformation());
    return true;
}

/* The disc that a wire of one closed circular edge bounds, on the circle's own plane, facing
 * the way the edge runs round. */
static bool discFace(const TopoDS_Wire& wire, const TopoDS_Edge& edge, const gp_Circ& circle,
                     TopoDS_Face& face) {
    gp_Dir normal = circle.Axis().Direction();
    if (edge.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    BRepBuilderAPI_MakeFace maker(gp_Pln(circle.Location(), normal), wire, false);
    if (!maker.IsDone())
        return false;
    face = maker.Face();
    return true;
}

bool solid_internal::circleFace(const TopoDS_Wire& wire, TopoDS_Face& face) {
    TopoDS_Edge edge;
    gp_Circ circle;
    return soleCircle(wire, edge, circle) && discFace(wire, edge, circle, face);
}

// The wire of one closed edge.
static TopoDS_Wire closedWire(const TopoDS_Edge& edge) {
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    wire.Closed(true);
    return wire;
}

// Whether the wire's first and last vertices are one.
static bool endsMeet(const TopoDS_Wire& wire) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(wire, first, last);
    return !first.IsNull() && first.IsSame(last);
}

SolidStatus SolidShape::createRegions(const std::vector<const AcGeCurve3d*>& curves,
                                      std::vector<SolidShape>& regions) {
    return guarded([&] {
        if (curves.size() == 1 && curves[0] != nullptr && curves[0]->type() == AcGe::kCircArc3d &&
            curves[0]->isClosed()) {
            // One full circle: its disc, made from the circle as given, faces along the
            // circle's normal; there is nothing to join, read back or turn.
            gp_Circ circle;
            TopoDS_Face face;
            if (!arcCircle(static_cast<const AcGeCircArc3d&>(*curves[0]), circle))
                return SolidStatus::kInvalidInput;
            const TopoDS_Edge edge = circleEdge(circle);
            if (!discFace(closedWire(edge), edge, circle, face))
                return SolidStatus::kModelingFailed;
            regions.emplace_back();
            SolidAccess::set(regions.back(), face);
            return SolidStatus::kOk;
        }
        Handle(TopTools_HSequenceOfShape) edges;
        if (curves.empty() || !edgesOfCurves(curves, edges))
            return SolidStatus::kInvalidInput;
        AcGeVector3d preferred;
        const bool hasPreferred = curveNormal(curves, preferred);
        // Curve ends that the host sees as one point may lie apart by rounding; the loops
        // join ends within 1e-6.
        Handle(TopTools_HSequenceOfShape) wires = new TopTools_HSequenceOfShape;
        const TopoDS_Edge& sole = TopoDS::Edge(edges->First());
        const bool oneLoop = edges->Length() == 1 && BRep_Tool::IsClosed(sole);
        if (oneLoop)
            wires->Append(closedWire(sole)); // one closed curve: nothing to join
        else
            ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, false, wires);
        std::vector<SolidShape> made;
        for (int i = 1; i <= wires->Length(); ++i) {
            const TopoDS_Wire wire = TopoDS::Wire(wires->Value(i));
            if (!oneLoop && !endsMeet(wire))
                continue; // an open chain bounds nothing
            // A disc in the plane of its circle is valid as built; any other face is checked.
            TopoDS_Face face;
            const bool disc = circleFace(wire, face);
            if (!disc) {
                BRepBuilderAPI_MakeFace maker(wire, true);
                if (!maker.IsDone())
                    return SolidStatus::kInvalidInput; // not planar
                face = maker.Face();
            }
            gp_Dir normal;
            if (!faceNormal(face, normal) || (!disc && !BRepCheck_Analyzer(face).IsValid()))
                return SolidStatus::kModelingFailed;
            if (hasPreferred && normal.IsParallel(toDir(preferred), 1e-9) &&
                normal.Dot(toDir(preferred)) < 0)
                face.Reverse();
            SolidShape region;
            SolidAccess::set(region, face);
            made.push_back(region);
        }
        if (made.empty())
            return SolidStatus::kInvalidInput;
        regions.insert(regions.end(), made.begin(), made.end());
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::area(double& result) const {
    return guarded([&] {
        if (kind() != SolidKind::kRegion)
            return SolidStatus::kInvalidInput;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(m_impl->shape, props, 1e-9);
        result = std::fabs(props.Mass());
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::regionNormal(AcGeVector3d& normal) const {
    return guarded([&] {
        gp_Dir dir;
        if (kind() != SolidKind::kRegion || !faceNormal(TopoDS::Face(m_impl->shape), dir))
            return SolidStatus::kInvalidInput;
        normal = toVector(dir.XYZ());
        return SolidStatus::kOk;
    });
}
