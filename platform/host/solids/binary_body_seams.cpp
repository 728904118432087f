/* binary_body_seams.cpp - the seam a face on a cylinder or cone needs in the kernel and a body
 * leaves out: its loops are then each one closed edge round the axis (two circles, or one and
 * the apex). The face is bounded as the kernel bounds such a face: one wire of the first loop,
 * the seam along the surface from its vertex to the second loop's (or the apex), the second
 * loop (or a degenerate edge at the apex) and the seam back; the seam's two curves on the
 * surface a turn apart. */
#include "binary_body_geometry.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <vector>

namespace binary_body {

namespace {

const double kTurn = 6.28318530717958647692;
// How close two parameters on the surface must be to be one.
const double kSame = 1e-6;

/* A loop's one edge, as the face has it, and where it starts and ends on the surface. */
struct Run {
    TopoDS_Edge edge;
    gp_Pnt2d start, end;
};

bool runOf(const TopoDS_Edge& edge, const TopoDS_Face& face, Run& run) {
    double first = 0.0, last = 0.0;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (curve.IsNull() || !BRep_Tool::IsClosed(edge) || BRep_Tool::IsClosed(edge, face))
        return false;
    run.edge = edge;
    run.start = curve->Value(first);
    run.end = curve->Value(last);
    if (edge.Orientation() == TopAbs_REVERSED)
        std::swap(run.start, run.end);
    // Once round the axis, along the surface's u.
    return std::fabs(std::fabs(run.end.X() - run.start.X()) - kTurn) < kSame &&
           std::fabs(run.end.Y() - run.start.Y()) < kSame;
}

/* Moves the edge's curve on the face by whole turns so that its run starts at u. */
bool startAt(Run& run, double u, const TopoDS_Face& face, const BRep_Builder& builder) {
    const double turns = std::round((u - run.start.X()) / kTurn);
    if (std::fabs(run.start.X() + turns * kTurn - u) > kSame)
        return false;
    if (turns == 0.0)
        return true;
    double first = 0.0, last = 0.0;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(run.edge, face, first, last);
    const gp_Vec2d shift(turns * kTurn, 0.0);
    builder.UpdateEdge(run.edge, Handle(Geom2d_Curve)::DownCast(curve->Translated(shift)), face,
                       BRep_Tool::Tolerance(run.edge));
    run.start.Translate(shift);
    run.end.Translate(shift);
    return true;
}

/* The seam from one vertex to another along the surface at the first run's end, its curves
 * on the surface there (used forward) and a turn back (used reversed). */
bool seam(const TopoDS_Vertex& from, const TopoDS_Vertex& to, const Run& first, double toV,
          const TopoDS_Face& face, const BRep_Builder& builder, TopoDS_Edge& edge) {
    const gp_Pnt start = BRep_Tool::Pnt(from), end = BRep_Tool::Pnt(to);
    const double length = start.Distance(end);
    const double rise = toV - first.end.Y();
    if (!(length > kSame) || std::fabs(std::fabs(rise) - length) > kSame * (1.0 + length))
        return false;
    const gp_Dir2d up(0.0, rise > 0 ? 1.0 : -1.0);
    Handle(Geom2d_Curve) forward = new Geom2d_Line(first.end, up);
    Handle(Geom2d_Curve) back = new Geom2d_Line(gp_Pnt2d(first.start.X(), first.end.Y()), up);
    builder.MakeEdge(edge, new Geom_Line(start, gp_Vec(start, end)), BRep_Tool::Tolerance(from));
    builder.UpdateEdge(edge, forward, back, face, BRep_Tool::Tolerance(from));
    builder.Add(edge, from.Oriented(TopAbs_FORWARD));
    builder.Add(edge, to.Oriented(TopAbs_REVERSED));
    builder.Range(edge, 0.0, length);
    return true;
}

} // namespace

bool withSeam(TopoDS_Face& face) {
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    const auto cone = Handle(Geom_ConicalSurface)::DownCast(surface);
    if (!location.IsIdentity() ||
        (cone.IsNull() && Handle(Geom_CylindricalSurface)::DownCast(surface).IsNull()))
        return false;
    std::vector<Run> runs;
    for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
        TopExp_Explorer edges(wires.Value(), TopAbs_EDGE);
        Run run;
        if (!edges.More() || !runOf(TopoDS::Edge(edges.Current()), face, run))
            return false;
        edges.Next();
        if (edges.More())
            return false;
        runs.push_back(run);
    }
    const BRep_Builder builder;
    const double tolerance = BRep_Tool::Tolerance(face);
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    Run& first = runs.front();
    const TopoDS_Vertex from = TopExp::LastVertex(first.edge, true);
    TopoDS_Edge along;
    if (runs.size() == 2) {
        Run& second = runs.back();
        if (!startAt(second, first.end.X(), face, builder) ||
            std::fabs(second.end.X() - first.start.X()) > kSame ||
            !seam(from, TopExp::FirstVertex(second.edge, true), first, second.start.Y(), face,
                  builder, along))
            return false;
        builder.Add(wire, first.edge);
        builder.Add(wire, along);
        builder.Add(wire, second.edge);
        builder.Add(wire, along.Reversed());
    } else if (runs.size() == 1 && !cone.IsNull()) {
        // The apex: where the radius comes to nothing.
        const double apexV = -cone->RefRadius() / std::sin(cone->SemiAngle());
        TopoDS_Vertex apex;
        builder.MakeVertex(apex, cone->Apex(), BRep_Tool::Tolerance(from));
        TopoDS_Edge point;
        if (!seam(from, apex, first, apexV, face, builder, along))
            return false;
        builder.MakeEdge(point);
        const gp_Dir2d back(first.start.X() > first.end.X() ? 1.0 : -1.0, 0.0);
        builder.UpdateEdge(point, new Geom2d_Line(gp_Pnt2d(first.end.X(), apexV), back), face,
                           tolerance);
        builder.Add(point, apex.Oriented(TopAbs_FORWARD));
        builder.Add(point, apex.Oriented(TopAbs_REVERSED));
        builder.Range(point, 0.0, kTurn);
        builder.Degenerated(point, true);
        builder.Add(wire, first.edge);
        builder.Add(wire, along);
        builder.Add(wire, point);
        builder.Add(wire, along.Reversed());
    } else {
        return false;
    }
    wire.Closed(true);
    TopoDS_Face bounded;
    builder.MakeFace(bounded, surface, tolerance);
    builder.Add(bounded, wire);
    if (!BRepCheck_Analyzer(bounded).IsValid())
        return false;
    face = bounded;
    return true;
}

} // namespace binary_body
