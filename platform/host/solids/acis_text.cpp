/* acis_text.cpp - a shape as the text form of the ACIS save format (version 21800), which the
 * host turns into the binary form readers of release 2013 DXF files load.
 *
 * The records are written grouped by kind (body, lumps, shells, faces, loops, coedges,
 * edges, vertices, points, surfaces, curves), each numbered by its place. The topology is the
 * kernel's with two changes the format asks for: a degenerate edge (the pole of a sphere, the
 * apex of a cone) is left out, and so is the seam (an edge the face uses both ways) of a face
 * on a periodic analytic surface (cylinder, cone, sphere, torus), whose loops are then the
 * closed runs of what is left; a loop with nothing left bounds nothing and goes (a whole
 * sphere or torus has no loop). The seams of B-spline faces stay, each wire of such a face one
 * loop that runs along its seam both ways: those surfaces end at their seams. */
#include "solid_internal.h"

#include "body_forms.h"
#include "kernel_text.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace solid_internal;

namespace {

const int kAcisVersion = 21800;
// The subtype version written after an exact B-spline's name (acis_binary.h).
const int kSplineVersion = 21800;
// The tolerances of the header: the kernel's distance and that of normals.
const double kNormalTolerance = 1e-10;
// The most spans and the highest degree an approximation may use.
const int kApproxSpans = 200, kApproxDegree = 8;
// The text's last line.
const char kEndLine[] = "End-of-ASM-data\n";

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value == 0.0 ? 0.0 : value);
    return text;
}
std::string triple(const gp_XYZ& v) {
    return number(v.X()) + " " + number(v.Y()) + " " + number(v.Z());
}
std::string pointer(int index) {
    return "$" + std::to_string(index);
}

/* The text's header: version, product and date, tolerances. */
std::string header(const char* product, const std::string& date) {
    const std::string productText(product);
    return std::to_string(kAcisVersion) + " 0 1 0\n@" + std::to_string(productText.size()) + " " +
           productText + " @14 ACIS 218.00 NT @" + std::to_string(date.size()) + " " + date +
           "\n1 " + number(kTolerance) + " " + number(kNormalTolerance) + "\n";
}

/* A B-spline direction as the text form gives it: (knot multiplicity) per distinct knot, the
 * first and last multiplicity one less than the kernel's (the format leaves out the ends). */
std::string knots(const TColStd_Array1OfReal& values, const TColStd_Array1OfInteger& mults) {
    std::string text;
    for (int at = values.Lower(); at <= values.Upper(); ++at) {
        const bool end = at == values.Lower() || at == values.Upper();
        text += " " + number(values(at)) + " " + std::to_string(mults(at) - (end ? 1 : 0));
    }
    return text;
}

/* The discontinuity lists of a direction (orders 1 to 3, each a count and its knots). */
std::string discontinuities(const TColStd_Array1OfReal& values,
                            const TColStd_Array1OfInteger& mults, int degree) {
    std::vector<double> lists[3];
    for (int at = values.Lower() + 1; at < values.Upper(); ++at) {
        const int order = degree - mults(at) + 1;
        if (order >= 1 && order <= 3)
            lists[order - 1].push_back(values(at));
    }
    std::string text;
    for (const auto& list : lists) {
        text += " " + std::to_string(list.size());
        for (double value : list)
            text += " " + number(value);
    }
    return text;
}

/* A B-spline's ends: clamped (the kernel's non-periodic form), as the format gives them. */
bool clamped(const TColStd_Array1OfInteger& mults, int degree) {
    return mults(mults.Lower()) == degree + 1 && mults(mults.Upper()) == degree + 1;
}

class Writer {
public:
    /* The records of the shape placed by placement (none: identity), which the body's
     * transform gives. */
    Writer(const TopoDS_Shape& shape, const TopLoc_Location& placement, bool region,
           const body_forms::Forms& forms)
        : m_shape(shape), m_placement(placement), m_region(region), m_forms(forms) {}

    /* The text after its header: the records and the end line. */
    bool run(std::string& text, bool& approximated) {
        if (!collect())
            return false;
        std::vector<std::string> records;
        if (!write(records))
            return false;
        text.clear();
        for (const std::string& record : records)
            text += record + " #\n";
        text += kEndLine;
        approximated = m_approximated;
        return true;
    }

private:
    struct Coedge {
        int edge = 0;
        bool reversed = false;
        int loop = 0;
        int next = 0, previous = 0, partner = -1;
        TopoDS_Vertex start, end;
    };
    struct Loop {
        int face = 0;
        std::vector<int> coedges;
    };
    struct Face {
        TopoDS_Face face;
        int shell = 0;
        std::vector<int> loops;
    };
    struct Shell {
        int lump = 0;
        std::vector<int> faces;
    };

    /* The surface a trimmed surface trims, through every trim; any other as it is. */
    static Handle(Geom_Surface) untrimmed(Handle(Geom_Surface) surface) {
        while (surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
        return surface;
    }

    static bool analyticPeriodic(const Handle(Geom_Surface) & trimmed) {
        const Handle(Geom_Surface) surface = untrimmed(trimmed);
        return surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
               surface->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
               surface->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) ||
               surface->IsKind(STANDARD_TYPE(Geom_ToroidalSurface));
    }

    /* The topology: lumps, shells, faces, loops, coedges, and the edges and vertices used. */
    bool collect() {
        if (m_region) {
            m_lumps = 1;
            m_shells.push_back(Shell{});
            return face(TopoDS::Face(m_shape), 0);
        }
        // The lumps of a body share no edges or vertices: the solids of a compound, which may
        // touch, each get their own copies of what they share (the geometry stays shared).
        const bool several = m_shape.ShapeType() == TopAbs_COMPOUND;
        for (TopExp_Explorer solids(m_shape, TopAbs_SOLID); solids.More(); solids.Next()) {
            const TopoDS_Shape solid =
                several ? BRepBuilderAPI_Copy(solids.Current(), false).Shape() : solids.Current();
            for (TopExp_Explorer shells(solid, TopAbs_SHELL); shells.More(); shells.Next()) {
                m_shells.push_back(Shell{m_lumps, {}});
                const int shell = (int)m_shells.size() - 1;
                for (TopExp_Explorer faces(shells.Current(), TopAbs_FACE); faces.More();
                     faces.Next()) {
                    if (!face(TopoDS::Face(faces.Current()), shell))
                        return false;
                }
            }
            ++m_lumps;
        }
        return m_lumps > 0;
    }

    bool face(const TopoDS_Face& face, int shell) {
        const int index = (int)m_faces.size();
        m_faces.push_back(Face{face, shell, {}});
        m_shells[(size_t)shell].faces.push_back(index);
        const bool dropSeams = analyticPeriodic(BRep_Tool::Surface(face));
        // A seam is an edge the face uses twice, once each way (the senses it is used in, as
        // bits).
        TopTools_DataMapOfShapeInteger senses;
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const int sense = edges.Current().Orientation() == TopAbs_REVERSED ? 2 : 1;
            if (!senses.IsBound(edges.Current()))
                senses.Bind(edges.Current(), 0);
            senses.ChangeFind(edges.Current()) |= sense;
        }
        const auto seam = [&](const TopoDS_Edge& edge) { return senses.Find(edge) == 3; };
        for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
            std::vector<Coedge> run;
            for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Current()), face); edges.More();
                 edges.Next()) {
                const TopoDS_Edge& edge = edges.Current();
                if (BRep_Tool::Degenerated(edge) || (dropSeams && seam(edge)))
                    continue;
                Coedge coedge;
                coedge.edge = m_edges.Add(edge.Oriented(TopAbs_FORWARD)) - 1;
                coedge.reversed = edge.Orientation() == TopAbs_REVERSED;
                coedge.start = TopExp::FirstVertex(edge, Standard_True);
                coedge.end = TopExp::LastVertex(edge, Standard_True);
                run.push_back(coedge);
            }
            if (!loops(run, index, dropSeams))
                return false;
        }
        return true;
    }

    /* The loops of a wire's coedges, in the wire's order: the closed runs of what is left of
     * it when its seams were dropped, else the whole wire as one loop (a face that keeps its
     * seam is bounded by one loop that runs along it both ways). */
    bool loops(std::vector<Coedge>& run, int face, bool closedRuns) {
        std::vector<bool> used(run.size(), false);
        size_t left = run.size();
        for (size_t first = 0; first < run.size(); ++first) {
            if (used[first])
                continue;
            Loop loop{face, {}};
            size_t at = first;
            while (true) {
                used[at] = true;
                --left;
                loop.coedges.push_back((int)m_coedges.size());
                run[at].loop = (int)m_loops.size();
                m_coedges.push_back(run[at]);
                if (run[at].end.IsSame(run[first].start) && (closedRuns || left == 0))
                    break;
                size_t follows = run.size();
                const size_t candidates = closedRuns ? run.size() : 1;
                for (size_t k = 1; k <= candidates && follows == run.size(); ++k) {
                    const size_t candidate = (at + k) % run.size();
                    if (!used[candidate] && run[candidate].start.IsSame(run[at].end))
                        follows = candidate;
                }
                if (follows == run.size())
                    return false; // the wire does not close
                at = follows;
            }
            const size_t count = loop.coedges.size();
            for (size_t k = 0; k < count; ++k) {
                Coedge& coedge = m_coedges[(size_t)loop.coedges[k]];
                coedge.next = loop.coedges[(k + 1) % count];
                coedge.previous = loop.coedges[(k + count - 1) % count];
            }
            m_faces[(size_t)face].loops.push_back((int)m_loops.size());
            m_loops.push_back(loop);
        }
        return true;
    }

    /* The records, numbered by kind in the order written. */
    bool write(std::vector<std::string>& records) {
        // Partners: the coedges of each edge in a ring.
        std::map<int, std::vector<int>> byEdge;
        for (size_t at = 0; at < m_coedges.size(); ++at)
            byEdge[m_coedges[at].edge].push_back((int)at);
        for (const auto& [edge, coedges] : byEdge) {
            for (size_t k = 0; coedges.size() > 1 && k < coedges.size(); ++k)
                m_coedges[(size_t)coedges[k]].partner = coedges[(k + 1) % coedges.size()];
        }
        TopTools_IndexedMapOfShape vertices;
        for (int at = 1; at <= m_edges.Extent(); ++at) {
            vertices.Add(TopExp::FirstVertex(TopoDS::Edge(m_edges(at))));
            vertices.Add(TopExp::LastVertex(TopoDS::Edge(m_edges(at))));
        }
        const int lumps = 1, shells = lumps + m_lumps, faces = shells + (int)m_shells.size();
        const int loops = faces + (int)m_faces.size(), coedges = loops + (int)m_loops.size();
        const int edges = coedges + (int)m_coedges.size();
        const int vertexRecords = edges + m_edges.Extent();
        const int pointRecords = vertexRecords + vertices.Extent();
        const int surfaces = pointRecords + vertices.Extent();
        const int curves = surfaces + (int)m_faces.size();
        const int transform = curves + m_edges.Extent();
        records.push_back("body $-1 -1 $-1 " + pointer(lumps) + " $-1 " +
                          (m_placement.IsIdentity() ? "$-1" : pointer(transform)));
        std::vector<int> firstShell((size_t)m_lumps, -1);
        for (size_t at = 0; at < m_shells.size(); ++at) {
            const int lump = m_shells[at].lump;
            if (firstShell[(size_t)lump] < 0)
                firstShell[(size_t)lump] = (int)at;
        }
        for (int lump = 0; lump < m_lumps; ++lump)
            records.push_back("lump $-1 -1 $-1 " +
                              (lump + 1 < m_lumps ? pointer(lumps + lump + 1) : "$-1") + " " +
                              pointer(shells + firstShell[(size_t)lump]) + " $0");
        for (size_t at = 0; at < m_shells.size(); ++at) {
            const Shell& shell = m_shells[at];
            const bool nextInLump = at + 1 < m_shells.size() && m_shells[at + 1].lump == shell.lump;
            records.push_back("shell $-1 -1 $-1 " +
                              (nextInLump ? pointer(shells + (int)at + 1) : "$-1") + " $-1 " +
                              (shell.faces.empty() ? "$-1" : pointer(faces + shell.faces[0])) +
                              " $-1 " + pointer(lumps + shell.lump));
        }
        for (size_t at = 0; at < m_faces.size(); ++at) {
            const Face& face = m_faces[at];
            const std::vector<int>& sibling = m_shells[(size_t)face.shell].faces;
            const auto place = std::find(sibling.begin(), sibling.end(), (int)at);
            const bool last = place + 1 == sibling.end();
            bool flipped = false;
            std::string surface;
            if (!surfaceRecord(face.face, surface, flipped))
                return false;
            m_surfaces.push_back(surface);
            const bool reversed = (face.face.Orientation() == TopAbs_REVERSED) != flipped;
            records.push_back("face $-1 -1 $-1 " + (last ? "$-1" : pointer(faces + *(place + 1))) +
                              " " + (face.loops.empty() ? "$-1" : pointer(loops + face.loops[0])) +
                              " " + pointer(shells + face.shell) + " $-1 " +
                              pointer(surfaces + (int)at) + (reversed ? " reversed" : " forward") +
                              (m_region ? " double out" : " single"));
        }
        for (size_t at = 0; at < m_loops.size(); ++at) {
            const Loop& loop = m_loops[at];
            const std::vector<int>& sibling = m_faces[(size_t)loop.face].loops;
            const auto place = std::find(sibling.begin(), sibling.end(), (int)at);
            records.push_back("loop $-1 -1 $-1 " +
                              (place + 1 == sibling.end() ? "$-1" : pointer(loops + *(place + 1))) +
                              " " + pointer(coedges + loop.coedges[0]) + " " +
                              pointer(faces + loop.face));
        }
        for (const Coedge& coedge : m_coedges)
            records.push_back("coedge $-1 -1 $-1 " + pointer(coedges + coedge.next) + " " +
                              pointer(coedges + coedge.previous) + " " +
                              (coedge.partner < 0 ? "$-1" : pointer(coedges + coedge.partner)) +
                              " " + pointer(edges + coedge.edge) +
                              (coedge.reversed ? " reversed " : " forward ") +
                              pointer(loops + coedge.loop) + " 0 $-1");
        std::vector<int> vertexEdge((size_t)vertices.Extent() + 1, -1);
        std::vector<int> vertexEnd((size_t)vertices.Extent() + 1, 0);
        for (int at = 1; at <= m_edges.Extent(); ++at) {
            const TopoDS_Edge& edge = TopoDS::Edge(m_edges(at));
            const int first = vertices.FindIndex(TopExp::FirstVertex(edge));
            const int last = vertices.FindIndex(TopExp::LastVertex(edge));
            if (vertexEdge[(size_t)first] < 0)
                vertexEdge[(size_t)first] = at - 1;
            if (vertexEdge[(size_t)last] < 0) {
                vertexEdge[(size_t)last] = at - 1;
                vertexEnd[(size_t)last] = first == last ? 0 : 1;
            }
            std::vector<int>& uses = byEdge[at - 1];
            double start = 0.0, end = 0.0;
            std::string curve;
            if (!curveRecord(edge, curve, start, end))
                return false;
            m_curves.push_back(curve);
            records.push_back("edge $-1 -1 $-1 " + pointer(vertexRecords + first - 1) + " " +
                              number(start) + " " + pointer(vertexRecords + last - 1) + " " +
                              number(end) + " " + pointer(coedges + uses.front()) + " " +
                              pointer(curves + at - 1) + " forward @7 unknown");
        }
        for (int at = 1; at <= vertices.Extent(); ++at)
            records.push_back("vertex $-1 -1 $-1 " + pointer(edges + vertexEdge[(size_t)at]) + " " +
                              std::to_string(vertexEnd[(size_t)at]) + " " +
                              pointer(pointRecords + at - 1));
        for (int at = 1; at <= vertices.Extent(); ++at)
            records.push_back("point $-1 -1 $-1 " +
                              triple(BRep_Tool::Pnt(TopoDS::Vertex(vertices(at))).XYZ()));
        for (const std::string& surface : m_surfaces)
            records.push_back(surface);
        for (const std::string& curve : m_curves)
            records.push_back(curve);
        if (!m_placement.IsIdentity()) {
            const body_forms::Numbers made =
                body_forms::transformNumbers(m_placement.Transformation());
            std::string record = "transform $-1 -1";
            const body_forms::Numbers& numbers =
                m_forms.writtenAs(m_placement.FirstDatum().get(), made);
            for (size_t at = 1; at < numbers.size(); ++at)
                record += " " + number(numbers[at]);
            records.push_back(record + " rotate no_reflect no_shear");
        }
        return true;
    }

    /* The record of an analytic surface or curve of its numbers (body_forms.h). */
    static std::string analyticRecord(const body_forms::Numbers& numbers) {
        // Each kind's name, the count of its numbers and what follows each run of them.
        struct Part {
            size_t count;
            const char* after;
        };
        struct Layout {
            const char* name;
            std::vector<Part> parts;
        };
        static const std::map<int, Layout> kLayouts = {
            {body_forms::kPlane, {"plane-surface", {{9, " forward_v I I I I"}}}},
            {body_forms::kCone, {"cone-surface", {{9, " 1 I I"}, {3, " forward I I I I"}}}},
            {body_forms::kSphere, {"sphere-surface", {{10, " forward_v I I I I"}}}},
            {body_forms::kTorus, {"torus-surface", {{11, " forward_v I I I I"}}}},
            {body_forms::kLine, {"straight-curve", {{6, " I I"}}}},
            {body_forms::kEllipse, {"ellipse-curve", {{10, " I I"}}}},
        };
        const Layout& layout = kLayouts.at((int)numbers.front());
        std::string record = std::string(layout.name) + " $-1 -1 $-1";
        size_t at = 1;
        for (const Part& part : layout.parts) {
            for (size_t k = 0; k < part.count; ++k)
                record += " " + number(numbers.at(at++));
            record += part.after;
        }
        return record;
    }

    /* A face's surface record; flipped when the record's normal is against the kernel's. */
    bool surfaceRecord(const TopoDS_Face& face, std::string& record, bool& flipped) {
        TopLoc_Location location;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        // The geometry itself where it is in place, as a body read may have made it.
        const Standard_Transient* read = location.IsIdentity() ? surface.get() : nullptr;
        if (surface.IsNull())
            return false;
        surface = untrimmed(
            Handle(Geom_Surface)::DownCast(surface->Transformed(location.Transformation())));
        body_forms::Numbers numbers;
        if (body_forms::surfaceNumbers(surface, numbers, flipped)) {
            record = analyticRecord(m_forms.writtenAs(read, numbers));
            return true;
        }
        return splineSurface(face, surface, record);
    }

    /* Any other surface as a B-spline over the face's parameter box: exact where the kernel
     * converts it so, else approximated within the kernel's tolerance. */
    bool splineSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & surface,
                       std::string& record) {
        double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
        BRepTools::UVBounds(face, u1, u2, v1, v2);
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (spline.IsNull()) {
            Handle(Geom_Surface) bounded =
                new Geom_RectangularTrimmedSurface(surface, u1, u2, v1, v2);
            if (surface->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) {
                GeomConvert_ApproxSurface approx(bounded, kTolerance, GeomAbs_C1, GeomAbs_C1,
                                                 kApproxDegree, kApproxDegree, kApproxSpans, 0);
                if (!approx.HasResult())
                    return false;
                spline = approx.Surface();
                m_approximated = true;
            } else {
                spline = GeomConvert::SurfaceToBSplineSurface(bounded);
            }
        } else {
            spline = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
        }
        if (spline.IsNull())
            return false;
        if (spline->IsUPeriodic())
            spline->SetUNotPeriodic();
        if (spline->IsVPeriodic())
            spline->SetVNotPeriodic();
        const int du = spline->UDegree(), dv = spline->VDegree();
        TColStd_Array1OfReal uKnots(1, spline->NbUKnots()), vKnots(1, spline->NbVKnots());
        TColStd_Array1OfInteger uMults(1, spline->NbUKnots()), vMults(1, spline->NbVKnots());
        spline->UKnots(uKnots);
        spline->VKnots(vKnots);
        spline->UMultiplicities(uMults);
        spline->VMultiplicities(vMults);
        if (!clamped(uMults, du) || !clamped(vMults, dv))
            return false;
        const bool rational = spline->IsURational() || spline->IsVRational();
        std::string text = "spline-surface $-1 -1 $-1 forward { exact_spl_sur " +
                           std::to_string(kSplineVersion) + " full " +
                           (rational ? "nurbs " : "nubs ") + std::to_string(du) + " " +
                           std::to_string(dv) + (rational ? " both" : "") +
                           (spline->IsUClosed() ? " closed" : " open") +
                           (spline->IsVClosed() ? " closed" : " open") + " none none " +
                           std::to_string(uKnots.Length()) + " " + std::to_string(vKnots.Length()) +
                           knots(uKnots, uMults) + knots(vKnots, vMults);
        for (int v = 1; v <= spline->NbVPoles(); ++v) {
            for (int u = 1; u <= spline->NbUPoles(); ++u) {
                text += " " + triple(spline->Pole(u, v).XYZ());
                if (rational)
                    text += " " + number(spline->Weight(u, v));
            }
        }
        text += " 0" + discontinuities(uKnots, uMults, du) + discontinuities(vKnots, vMults, dv) +
                " F F 1 F 0 F 1 F 0 UNEXTENDED } I I I I";
        record = text;
        return true;
    }

    /* An edge's curve record and its parameters at its first and last vertex. */
    bool curveRecord(const TopoDS_Edge& edge, std::string& record, double& start, double& end) {
        TopLoc_Location location;
        double first = 0.0, last = 0.0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        const Standard_Transient* read = location.IsIdentity() ? curve.get() : nullptr;
        if (curve.IsNull())
            return false;
        curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
        while (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
            curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
        start = first;
        end = last;
        body_forms::Numbers numbers;
        if (body_forms::curveNumbers(curve, numbers)) {
            record = analyticRecord(m_forms.writtenAs(read, numbers));
            return true;
        }
        Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
        if (spline.IsNull()) {
            Handle(Geom_Curve) bounded = new Geom_TrimmedCurve(curve, first, last);
            if (curve->IsKind(STANDARD_TYPE(Geom_OffsetCurve))) {
                GeomConvert_ApproxCurve approx(bounded, kTolerance, GeomAbs_C1, kApproxSpans,
                                               kApproxDegree);
                if (!approx.HasResult())
                    return false;
                spline = approx.Curve();
                m_approximated = true;
            } else {
                spline = GeomConvert::CurveToBSplineCurve(bounded);
            }
            if (spline.IsNull())
                return false;
            start = spline->FirstParameter();
            end = spline->LastParameter();
        } else {
            spline = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        }
        if (spline->IsPeriodic())
            spline->SetNotPeriodic();
        const int degree = spline->Degree();
        TColStd_Array1OfReal values(1, spline->NbKnots());
        TColStd_Array1OfInteger mults(1, spline->NbKnots());
        spline->Knots(values);
        spline->Multiplicities(mults);
        if (!clamped(mults, degree))
            return false;
        const bool rational = spline->IsRational();
        std::string text = "intcurve-curve $-1 -1 $-1 forward { exact_int_cur " +
                           std::to_string(kSplineVersion) + " full " +
                           (rational ? "nurbs " : "nubs ") + std::to_string(degree) +
                           (spline->IsClosed() ? " closed " : " open ") +
                           std::to_string(values.Length()) + knots(values, mults);
        for (int at = 1; at <= spline->NbPoles(); ++at) {
            text += " " + triple(spline->Pole(at).XYZ());
            if (rational)
                text += " " + number(spline->Weight(at));
        }
        text += " 0 null_surface null_surface nullbs nullbs I I" +
                discontinuities(values, mults, degree) + " 0 F 1 F 0 UNEXTENDED UNEXTENDED } I I";
        record = text;
        return true;
    }

    const TopoDS_Shape& m_shape;
    const TopLoc_Location& m_placement;
    bool m_region;
    const body_forms::Forms& m_forms;
    int m_lumps = 0;
    std::vector<Shell> m_shells;
    std::vector<Face> m_faces;
    std::vector<Loop> m_loops;
    std::vector<Coedge> m_coedges;
    TopTools_IndexedMapOfShape m_edges;
    std::vector<std::string> m_surfaces, m_curves;
    bool m_approximated = false;
};

} // namespace

/* The records of the shape's body (the text after its header); false where the shape cannot
 * be given so. */
static bool bodyRecords(const SolidShape::Impl& impl, bool region, std::string& records,
                        bool& approximated) {
    static const body_forms::Forms kNone;
    // A shape placed far out is written where it was made, its placement the body's transform;
    // a shape as a body read with a transform gave it keeps that transform, so a body near the
    // bound of far for its size is written as it was read (its box, which the bound measures,
    // is of the geometry read, whose tolerances differ from the geometry made).
    const bool placedAsRead = !impl.bodyRead.IsNull() && impl.bodyRead.IsEqual(impl.shape) &&
                              !impl.shape.Location().IsIdentity() &&
                              isRigid(impl.shape.Location().Transformation());
    const TopLoc_Location placement =
        placedAsRead ? impl.shape.Location() : farPlacement(impl.shape);
    const TopoDS_Shape made =
        placement.IsIdentity() ? impl.shape : impl.shape.Located(TopLoc_Location());
    Writer writer(made, placement, region, impl.forms ? *impl.forms : kNone);
    return writer.run(records, approximated);
}

SolidStatus SolidShape::writeAcisText(const char* product, const std::string& date,
                                      std::string& text, bool& approximated) const {
    const SolidKind shapeKind = kind();
    if (shapeKind == SolidKind::kEmpty)
        return SolidStatus::kInvalidInput;
    return guarded([&] {
        const std::string* keptDate = m_impl->keptFor(m_impl->keptDate);
        const std::string& written = keptDate != nullptr ? *keptDate : date;
        if (const std::string* kept = m_impl->keptFor(m_impl->keptRecords)) {
            text = header(product, written) + *kept;
            approximated = false;
        } else {
            std::string records;
            bool approx = false;
            if (!bodyRecords(*m_impl, shapeKind == SolidKind::kRegion, records, approx))
                return SolidStatus::kModelingFailed;
            text = header(product, written) + records;
            approximated = approx;
        }
        if (keptDate == nullptr)
            m_impl->keptDate =
                std::make_shared<const Impl::KeptText>(Impl::KeptText{m_impl->shape, date});
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::acisRecords(std::string& records) const {
    const SolidKind shapeKind = kind();
    if (shapeKind == SolidKind::kEmpty)
        return SolidStatus::kInvalidInput;
    return guarded([&] {
        if (const std::string* kept = m_impl->keptFor(m_impl->keptRecords)) {
            records = kernel_text::framed(*kept);
            return SolidStatus::kOk;
        }
        std::string written;
        bool approximated = false;
        if (!bodyRecords(*m_impl, shapeKind == SolidKind::kRegion, written, approximated) ||
            approximated)
            return SolidStatus::kModelingFailed;
        records = kernel_text::framed(written);
        return SolidStatus::kOk;
    });
}

SolidStatus SolidShape::keepAcisRecords(const std::string& records) {
    const size_t endLine = sizeof kEndLine - 1;
    std::string unframed;
    if (isEmpty() || !kernel_text::unframed(records, unframed) || unframed.size() < endLine ||
        unframed.compare(unframed.size() - endLine, endLine, kEndLine) != 0)
        return SolidStatus::kInvalidInput;
    return guarded([&] {
        m_impl->keptRecords = std::make_shared<const Impl::KeptText>(
            Impl::KeptText{m_impl->shape, std::move(unframed)});
        return SolidStatus::kOk;
    });
}

bool SolidShape::hasKeptAcisRecords() const {
    return m_impl->keptFor(m_impl->keptRecords) != nullptr;
}

bool SolidShape::isBodyAsRead() const {
    return hasKeptAcisRecords() ||
           (!m_impl->bodyRead.IsNull() && m_impl->bodyRead.IsEqual(m_impl->shape));
}
