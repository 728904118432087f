/* binary_body_seams.cpp - the seam a face on a cylinder, cone, sphere or torus needs in the
 * kernel and a body leaves out: its loops are then each one closed edge once round the
 * surface's period (two, or one and a pole: a cone's apex, a sphere's pole), their edges
 * each starting where the one before ends. The face is
 * bounded as the kernel bounds such a face: one wire of the first loop, the seam along the
 * surface's iso-curve from its vertex to the second loop's (or the pole), the second loop (or
 * a degenerate edge at the pole) and the seam back; the seam's two curves on the surface a
 * period apart. */
#include "binary_body_geometry.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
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
// How close two parameters on the surface must be to be one: angles, and lengths in the body's
// unit (a cylinder's or cone's parameter along its axis).
const double kSame = 1e-6;

/* A point on the surface by its parameter along the loops' period (along) and across it. */
struct Place {
    double along = 0.0, across = 0.0;
};

/* A loop's edges in order, as the face has them, and where they start and end on the
 * surface. */
struct Run {
    std::vector<TopoDS_Edge> edges;
    Place start, end;
};

/* The surface's parameters (u, v) of a place, the period running along u when alongU. */
gp_Pnt2d uvOf(const Place& place, bool alongU) {
    return alongU ? gp_Pnt2d(place.along, place.across) : gp_Pnt2d(place.across, place.along);
}

/* Where an edge starts and ends on the face, the way the face uses it. */
bool endsOf(const TopoDS_Edge& edge, const TopoDS_Face& face, gp_Pnt2d& start, gp_Pnt2d& end) {
    double first = 0.0, last = 0.0;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (curve.IsNull() || BRep_Tool::IsClosed(edge, face))
        return false;
    start = curve->Value(first);
    end = curve->Value(last);
    if (edge.Orientation() == TopAbs_REVERSED)
        std::swap(start, end);
    return true;
}

/* Moves the edge's curve on the face by turns whole periods. */
void shifted(const TopoDS_Edge& edge, double turns, bool alongU, const TopoDS_Face& face,
             const BRep_Builder& builder) {
    const gp_Vec2d shift = alongU ? gp_Vec2d(turns * kTurn, 0.0) : gp_Vec2d(0.0, turns * kTurn);
    double first = 0.0, last = 0.0;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    builder.UpdateEdge(edge, Handle(Geom2d_Curve)::DownCast(curve->Translated(shift)), face,
                       BRep_Tool::Tolerance(edge));
}

/* The run of a wire: its edges in order, each starting on the surface where the one before
 * ends (its curve moved there by whole periods where it lies periods away); parameters across
 * the period are one within sameAcross. */
bool runOf(const TopoDS_Wire& wire, const TopoDS_Face& face, bool alongU, double sameAcross,
           const BRep_Builder& builder, Run& run) {
    gp_Pnt2d start, end;
    for (BRepTools_WireExplorer edges(wire, face); edges.More(); edges.Next()) {
        gp_Pnt2d from, to;
        if (!endsOf(edges.Current(), face, from, to))
            return false;
        if (run.edges.empty()) {
            start = from;
        } else {
            const gp_Vec2d gap(from, end);
            const double along = alongU ? gap.X() : gap.Y(), across = alongU ? gap.Y() : gap.X();
            const double turns = std::round(along / kTurn);
            if (std::fabs(along - turns * kTurn) > kSame || std::fabs(across) > sameAcross)
                return false;
            if (turns != 0.0) {
                shifted(edges.Current(), turns, alongU, face, builder);
                to.Translate(alongU ? gp_Vec2d(turns * kTurn, 0.0) : gp_Vec2d(0.0, turns * kTurn));
            }
        }
        run.edges.push_back(edges.Current());
        end = to;
    }
    if (run.edges.empty())
        return false;
    run.start = alongU ? Place{start.X(), start.Y()} : Place{start.Y(), start.X()};
    run.end = alongU ? Place{end.X(), end.Y()} : Place{end.Y(), end.X()};
    // Once round the period, back where it started across it.
    return std::fabs(std::fabs(run.end.along - run.start.along) - kTurn) < kSame &&
           std::fabs(run.end.across - run.start.across) < sameAcross;
}

/* Moves the curves of the run's edges on the face by the whole periods that bring its start
 * nearest to along. */
void startNear(Run& run, double along, bool alongU, const TopoDS_Face& face,
               const BRep_Builder& builder) {
    const double turns = std::round((along - run.start.along) / kTurn);
    if (turns == 0.0)
        return;
    for (const TopoDS_Edge& edge : run.edges)
        shifted(edge, turns, alongU, face, builder);
    run.start.along += turns * kTurn;
    run.end.along += turns * kTurn;
}

/* The seam from one vertex to another where they lie apart along the period: its curves on
 * the surface straight from the first run's end to the place to, and a period back; its
 * curve in space made of them. */
bool slopedSeam(const TopoDS_Vertex& from, const TopoDS_Vertex& to, const Run& first,
                const Place& toPlace, bool alongU, const TopoDS_Face& face,
                const BRep_Builder& builder, TopoDS_Edge& edge) {
    const gp_Pnt2d start = uvOf(first.end, alongU), end = uvOf(toPlace, alongU);
    const double length = start.Distance(end);
    if (!(length > kSame))
        return false;
    const gp_Vec2d back = alongU ? gp_Vec2d(first.start.along - first.end.along, 0.0)
                                 : gp_Vec2d(0.0, first.start.along - first.end.along);
    const gp_Dir2d direction(gp_Vec2d(start, end));
    const double tolerance = BRep_Tool::Tolerance(from);
    builder.MakeEdge(edge);
    builder.UpdateEdge(edge, new Geom2d_Line(start, direction),
                       new Geom2d_Line(start.Translated(back), direction), face, tolerance);
    builder.Add(edge, from.Oriented(TopAbs_FORWARD));
    builder.Add(edge, to.Oriented(TopAbs_REVERSED));
    builder.Range(edge, face, 0.0, length);
    return BRepLib::BuildCurve3d(edge, tolerance);
}

/* The seam from one vertex to another along the surface's iso-curve at the first run's end
 * (to the parameter toAcross), its curves on the surface there (used from the first vertex
 * to the second) and a period back (used the other way); edge is the seam as it is used
 * first. Distances are judged in unit, parameters across as in runOf. */
bool seam(const TopoDS_Vertex& from, const TopoDS_Vertex& to, const Run& first, double toAcross,
          bool alongU, double unit, double sameAcross, const Handle(Geom_Surface) & surface,
          const TopoDS_Face& face, const BRep_Builder& builder, TopoDS_Edge& edge) {
    const double fromAcross = first.end.across;
    Handle(Geom_Curve) iso =
        alongU ? surface->UIso(first.end.along) : surface->VIso(first.end.along);
    const gp_Pnt start = BRep_Tool::Pnt(from), end = BRep_Tool::Pnt(to);
    const double size = unit + start.Distance(end);
    if (!(std::fabs(toAcross - fromAcross) > sameAcross) ||
        iso->Value(fromAcross).Distance(start) > kSame * size ||
        iso->Value(toAcross).Distance(end) > kSame * size)
        return false;
    // The curves on the surface run across the period as the iso-curve's parameter does.
    const gp_Dir2d across = alongU ? gp_Dir2d(0.0, 1.0) : gp_Dir2d(1.0, 0.0);
    const Place here{first.end.along, 0.0}, back{first.start.along, 0.0};
    Handle(Geom2d_Curve) there = new Geom2d_Line(uvOf(here, alongU), across);
    Handle(Geom2d_Curve) behind = new Geom2d_Line(uvOf(back, alongU), across);
    const bool rising = toAcross > fromAcross;
    const double tolerance = BRep_Tool::Tolerance(from);
    TopoDS_Edge made;
    builder.MakeEdge(made, iso, tolerance);
    // The edge runs the way its curve does: used forward where the seam rises.
    if (rising)
        builder.UpdateEdge(made, there, behind, face, tolerance);
    else
        builder.UpdateEdge(made, behind, there, face, tolerance);
    builder.Add(made, (rising ? from : to).Oriented(TopAbs_FORWARD));
    builder.Add(made, (rising ? to : from).Oriented(TopAbs_REVERSED));
    builder.Range(made, std::min(fromAcross, toAcross), std::max(fromAcross, toAcross));
    edge = rising ? made : TopoDS::Edge(made.Reversed());
    return true;
}

/* Whether the surface is one whose face may leave out its seam, the period its loops run
 * round along u (else v, a torus's tube), and the parameter across it of the pole a face of
 * one such loop closes at (false when it has none). */
bool periodOf(const Handle(Geom_Surface) & surface, const std::vector<Run>& runs, bool alongU,
              double& pole) {
    if (const auto cone = Handle(Geom_ConicalSurface)::DownCast(surface)) {
        pole = -cone->RefRadius() / std::sin(cone->SemiAngle());
        return alongU;
    }
    if (!Handle(Geom_CylindricalSurface)::DownCast(surface).IsNull())
        return alongU && runs.size() == 2;
    if (!Handle(Geom_SphericalSurface)::DownCast(surface).IsNull()) {
        // The face lies on the left of its loop: above it for a loop running forward.
        pole = (runs.front().end.along > runs.front().start.along ? 1.0 : -1.0) * kTurn / 4.0;
        return alongU;
    }
    return !Handle(Geom_ToroidalSurface)::DownCast(surface).IsNull() && runs.size() == 2;
}

} // namespace

bool withSeam(TopoDS_Face& face, double unit) {
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (!location.IsIdentity() || surface.IsNull())
        return false;
    // Across its period a cylinder's or cone's parameter is a length; a sphere's or torus's an
    // angle.
    const bool lengthAcross = !Handle(Geom_CylindricalSurface)::DownCast(surface).IsNull() ||
                              !Handle(Geom_ConicalSurface)::DownCast(surface).IsNull();
    const double sameAcross = lengthAcross ? kSame * unit : kSame;
    const BRep_Builder builder;
    for (const bool alongU : {true, false}) {
        std::vector<Run> runs;
        for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
            Run run;
            if (!runOf(TopoDS::Wire(wires.Value()), face, alongU, sameAcross, builder, run))
                break;
            runs.push_back(run);
        }
        double pole = 0.0;
        if (runs.empty() || runs.size() > 2 || runs.size() != (size_t)face.NbChildren() ||
            !periodOf(surface, runs, alongU, pole))
            continue;
        const double tolerance = BRep_Tool::Tolerance(face);
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        Run& first = runs.front();
        const TopoDS_Vertex from = TopExp::LastVertex(first.edges.back(), true);
        TopoDS_Edge along;
        if (runs.size() == 2) {
            // The second loop runs round the other way, from where the seam meets it; the seam
            // runs along the surface's iso-curve where the loops' vertices are level, else
            // straight across on the surface.
            Run& second = runs.back();
            startNear(second, first.end.along, alongU, face, builder);
            const TopoDS_Vertex to = TopExp::FirstVertex(second.edges.front(), true);
            const bool level = std::fabs(second.start.along - first.end.along) <= kSame;
            if (std::fabs((second.end.along - second.start.along) -
                          (first.start.along - first.end.along)) > kSame ||
                !(level ? seam(from, to, first, second.start.across, alongU, unit, sameAcross,
                               surface, face, builder, along)
                        : slopedSeam(from, to, first, second.start, alongU, face, builder, along)))
                return false;
            for (const TopoDS_Edge& edge : first.edges)
                builder.Add(wire, edge);
            builder.Add(wire, along);
            for (const TopoDS_Edge& edge : second.edges)
                builder.Add(wire, edge);
            builder.Add(wire, along.Reversed());
        } else {
            const Place at{first.end.along, pole};
            TopoDS_Vertex apex;
            builder.MakeVertex(apex, surface->Value(uvOf(at, alongU).X(), uvOf(at, alongU).Y()),
                               BRep_Tool::Tolerance(from));
            if (!seam(from, apex, first, pole, alongU, unit, sameAcross, surface, face, builder,
                      along))
                return false;
            // The pole's degenerate edge runs back round the period, against the loop.
            TopoDS_Edge point;
            builder.MakeEdge(point);
            const double back = first.start.along > first.end.along ? 1.0 : -1.0;
            const gp_Dir2d direction = alongU ? gp_Dir2d(back, 0.0) : gp_Dir2d(0.0, back);
            builder.UpdateEdge(point, new Geom2d_Line(uvOf(at, alongU), direction), face,
                               tolerance);
            builder.Add(point, apex.Oriented(TopAbs_FORWARD));
            builder.Add(point, apex.Oriented(TopAbs_REVERSED));
            builder.Range(point, 0.0, kTurn);
            builder.Degenerated(point, true);
            for (const TopoDS_Edge& edge : first.edges)
                builder.Add(wire, edge);
            builder.Add(wire, along);
            builder.Add(wire, point);
            builder.Add(wire, along.Reversed());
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
    return false;
}

} // namespace binary_body
