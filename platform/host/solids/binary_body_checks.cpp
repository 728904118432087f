/* binary_body_checks.cpp - what a body's binary form must hold before its shape is built, and
 * what the shape built must hold before it is taken (binary_body_geometry.h). Before: every
 * number below 1e10 in magnitude, and the topology a tree in which each lump, shell, face,
 * loop and coedge is met once, named back by what it belongs to, with each coedge's partners
 * a ring of coedges on its edge, and each edge and vertex naming one of its own; the unit the
 * body's distances are judged in. After: each edge on the surfaces of its faces and each solid
 * closed and facing out as its senses give it, distances in that unit. Each check costs once
 * the records' or the shape's size. */
#include "binary_body_geometry.h"
#include "solid_internal.h"

#include <BRepClass3d_SolidClassifier.hxx>
#include <Bnd_Box.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <vector>

using ovdb::AcisValue;

namespace binary_body {

namespace {

// How far an edge's curve may run from the surface of a face it bounds.
const double kOffSurface = 1e-5;

/* The count of reals a value of the tag holds. */
size_t realsOf(AcisValue::Tag tag) {
    switch (tag) {
    case AcisValue::Tag::kReal:
        return 1;
    case AcisValue::Tag::kPosition:
    case AcisValue::Tag::kDirection:
        return 3;
    default:
        return 0;
    }
}

/* Whether every number of the records (coordinates, sizes, parameters) is below kLargest in
 * magnitude (solid_internal.h). */
bool numbersInRange(const ovdb::AcisBinary& body) {
    for (const ovdb::AcisRecord& record : body.records) {
        for (const AcisValue& value : record.values) {
            for (size_t at = 0; at < realsOf(value.tag); ++at) {
                if (!(std::fabs(value.reals[at]) < solid_internal::kLargest))
                    return false;
            }
        }
    }
    return true;
}

/* The walk over the topology of the first body record, each record met once. */
class TopologyWalk {
public:
    explicit TopologyWalk(const ovdb::AcisBinary& body)
        : m_body(body), m_walked(body.records.size(), false), m_edgeOf(body.records.size(), -1),
          m_partnerOf(body.records.size(), -1), m_isEdge(body.records.size(), false) {}

    bool holds() {
        size_t bodyRecord = 0;
        while (bodyRecord < m_body.records.size() && m_body.records[bodyRecord].type != "body")
            ++bodyRecord;
        Fields body(m_body, bodyRecord, "body");
        long long lump = -1;
        if (!body.pointer() || !body.pointer(lump, "lump"))
            return false;
        // Each chain: its records, each met for the first time and naming its owner.
        for (; lump >= 0;) {
            Fields fields(m_body, (size_t)lump, "lump");
            long long next = -1, shell = -1, owner = -1;
            if (!meets(lump) || !fields.pointer() || !fields.pointer(next, "lump") ||
                !fields.pointer(shell, "shell") || !fields.pointer(owner) ||
                owner != (long long)bodyRecord || !shells(shell, lump))
                return false;
            lump = next;
        }
        return partnersRing() && edgesNamedBack();
    }

private:
    /* Marks the record met; false when it was met before. */
    bool meets(long long record) {
        if (m_walked[(size_t)record])
            return false;
        m_walked[(size_t)record] = true;
        return true;
    }

    bool shells(long long shell, long long lump) {
        for (; shell >= 0;) {
            Fields fields(m_body, (size_t)shell, "shell");
            long long next = -1, face = -1, owner = -1;
            if (!meets(shell) || !fields.pointer() || !fields.pointer(next, "shell") ||
                !fields.pointer() || !fields.pointer(face, "face") || !fields.pointer() ||
                !fields.pointer(owner) || owner != lump || !faces(face, shell))
                return false;
            shell = next;
        }
        return true;
    }

    bool faces(long long face, long long shell) {
        for (; face >= 0;) {
            Fields fields(m_body, (size_t)face, "face");
            long long next = -1, loop = -1, owner = -1;
            if (!meets(face) || !fields.pointer() || !fields.pointer(next, "face") ||
                !fields.pointer(loop, "loop") || !fields.pointer(owner) || owner != shell ||
                !loops(loop, face))
                return false;
            face = next;
        }
        return true;
    }

    bool loops(long long loop, long long face) {
        for (; loop >= 0;) {
            Fields fields(m_body, (size_t)loop, "loop");
            long long next = -1, coedge = -1, owner = -1;
            if (!meets(loop) || !fields.pointer() || !fields.pointer(next, "loop") ||
                !fields.pointer(coedge, "coedge") || !fields.pointer(owner) || owner != face ||
                coedge < 0 || !coedges(coedge, loop))
                return false;
            loop = next;
        }
        return true;
    }

    /* The ring of a loop's coedges from the first: each one's next names it as previous, and
     * the ring comes back to the first. */
    bool coedges(long long first, long long loop) {
        long long coedge = first;
        do {
            Fields fields(m_body, (size_t)coedge, "coedge");
            long long next = -1, previous = -1, partner = -1, edge = -1, owner = -1;
            bool reversed = false;
            if (!meets(coedge) || !fields.pointer() || !fields.pointer(next, "coedge") ||
                !fields.pointer(previous, "coedge") || !fields.pointer(partner, "coedge") ||
                !fields.pointer(edge, "edge") || !fields.flag(reversed) || !fields.pointer(owner) ||
                owner != loop || next < 0 || edge < 0)
                return false;
            Fields following(m_body, (size_t)next, "coedge");
            long long back = -1;
            if (!following.pointer() || !following.pointer() || !following.pointer(back) ||
                back != coedge)
                return false;
            m_edgeOf[(size_t)coedge] = edge;
            m_partnerOf[(size_t)coedge] = partner;
            m_coedges.push_back(coedge);
            if (!m_isEdge[(size_t)edge]) {
                m_isEdge[(size_t)edge] = true;
                m_edges.push_back(edge);
            }
            coedge = next;
        } while (coedge != first);
        return true;
    }

    /* Whether each coedge's partners run round a ring of other coedges of the walk on its
     * edge and back to it (none for an edge of one coedge). */
    bool partnersRing() {
        std::vector<bool> ringed(m_body.records.size(), false);
        for (const long long coedge : m_coedges) {
            if (ringed[(size_t)coedge] || m_partnerOf[(size_t)coedge] < 0)
                continue;
            long long at = coedge;
            do {
                ringed[(size_t)at] = true;
                const long long partner = m_partnerOf[(size_t)at];
                if (partner < 0 || partner == at || m_edgeOf[(size_t)partner] < 0 ||
                    m_edgeOf[(size_t)partner] != m_edgeOf[(size_t)coedge] ||
                    (partner != coedge && ringed[(size_t)partner]))
                    return false;
                at = partner;
            } while (at != coedge);
        }
        return true;
    }

    /* Whether each edge of the walk names a coedge of the walk on it, and each of its vertices
     * an edge of the walk that starts or ends at it. */
    bool edgesNamedBack() {
        std::vector<long long> ends(2 * m_body.records.size(), -1); // by edge: start, end
        for (const long long edge : m_edges) {
            Fields fields(m_body, (size_t)edge, "edge");
            long long start = -1, end = -1, coedge = -1;
            if (!fields.pointer() || !fields.pointer(start, "vertex") || !fields.real() ||
                !fields.pointer(end, "vertex") || !fields.real() ||
                !fields.pointer(coedge, "coedge") || start < 0 || end < 0 || coedge < 0 ||
                m_edgeOf[(size_t)coedge] != edge)
                return false;
            ends[2 * (size_t)edge] = start;
            ends[2 * (size_t)edge + 1] = end;
        }
        for (const long long edge : m_edges) {
            for (const long long vertex : {ends[2 * (size_t)edge], ends[2 * (size_t)edge + 1]}) {
                Fields fields(m_body, (size_t)vertex, "vertex");
                long long named = -1;
                if (!fields.pointer() || !fields.pointer(named, "edge") || named < 0 ||
                    !m_isEdge[(size_t)named] ||
                    (ends[2 * (size_t)named] != vertex && ends[2 * (size_t)named + 1] != vertex))
                    return false;
            }
        }
        return true;
    }

    const ovdb::AcisBinary& m_body;
    std::vector<bool> m_walked;
    std::vector<long long> m_edgeOf, m_partnerOf; // by coedge record; -1 for other records
    std::vector<long long> m_coedges;
    std::vector<bool> m_isEdge; // by record: an edge of the walk's coedges
    std::vector<long long> m_edges;
};

/* The largest diameter a record of a sphere, torus, cone or circle gives (0 for another). */
double diameterOf(const ovdb::AcisBinary& body, size_t record) {
    Fields fields(body, record, nullptr);
    const std::string& type = fields.type();
    gp_Pnt centre;
    gp_Dir axis;
    gp_XYZ read;
    double length = 0.0, radius = 0.0, minor = 0.0;
    if (type == "sphere-surface")
        return fields.pointer() && fields.position(centre) && fields.real(radius)
                   ? 2.0 * std::fabs(radius)
                   : 0.0;
    if (type == "torus-surface")
        return fields.pointer() && fields.position(centre) &&
                       fields.direction(axis, length, read) && fields.real(radius) &&
                       fields.real(minor)
                   ? 2.0 * (std::fabs(radius) + std::fabs(minor))
                   : 0.0;
    if (type == "cone-surface" || type == "ellipse-curve")
        return fields.pointer() && fields.position(centre) &&
                       fields.direction(axis, length, read) && fields.direction(axis, radius, read)
                   ? 2.0 * radius
                   : 0.0;
    return 0.0;
}

/* The diameter of the circle or ellipse of an edge record that runs once round it, from a
 * vertex back to the same vertex: the body holds the whole curve, however near each other its
 * vertices lie (a thin plate's two circles have a vertex each, the plate's thickness apart).
 * 0 for another record (an edge on another curve). */
double closedEdgeDiameter(const ovdb::AcisBinary& body, size_t record) {
    Fields fields(body, record, "edge");
    long long start = -1, end = -1, curve = -1;
    if (!fields.pointer() || !fields.pointer(start, "vertex") || !fields.real() ||
        !fields.pointer(end, "vertex") || !fields.real() || !fields.pointer() ||
        !fields.pointer(curve) || start < 0 || start != end || curve < 0 ||
        (size_t)curve >= body.records.size() || body.records[(size_t)curve].type != "ellipse-curve")
        return 0.0;
    return diameterOf(body, (size_t)curve);
}

/* Whether each edge of each face lies on the face's surface. */
bool edgesOnSurfaces(const TopoDS_Shape& shape, double unit) {
    ShapeAnalysis_Edge analysis;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            double off = 0.0;
            if (BRep_Tool::Degenerated(edge))
                continue;
            analysis.CheckSameParameter(edge, face, off);
            if (!(off <= kOffSurface * unit))
                return false;
        }
    }
    return true;
}

/* Whether each solid is closed and faces out as built: its shells closed, the point at
 * infinity outside it and its volume positive. */
bool solidsOutward(const TopoDS_Shape& shape, double unit) {
    for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
        TopExp_Explorer shells(solids.Current(), TopAbs_SHELL);
        if (!shells.More())
            return false;
        for (; shells.More(); shells.Next()) {
            if (!BRep_Tool::IsClosed(shells.Current()))
                return false;
        }
        BRepClass3d_SolidClassifier where(solids.Current());
        where.PerformInfinitePoint(solid_internal::kTolerance * unit);
        GProp_GProps props;
        BRepGProp::VolumeProperties(solids.Current(), props);
        if (where.State() != TopAbs_OUT || !(props.Mass() > 0.0))
            return false;
    }
    return true;
}

} // namespace

double unitOf(const ovdb::AcisBinary& body) {
    Bnd_Box points;
    double diameter = 0.0, closed = 0.0;
    for (size_t record = 0; record < body.records.size(); ++record) {
        Fields fields(body, record, "point");
        gp_Pnt point;
        if (fields.pointer() && fields.position(point))
            points.Add(point);
        else
            diameter = std::fmax(diameter, diameterOf(body, record));
        closed = std::fmax(closed, closedEdgeDiameter(body, record));
    }
    double size = 0.0;
    if (!points.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        points.Get(x0, y0, z0, x1, y1, z1);
        size = std::fmax(closed, std::fmax(x1 - x0, std::fmax(y1 - y0, z1 - z0)));
    }
    if (!(size > 0.0))
        size = diameter;
    return size > 0.0 && std::isfinite(size) ? std::ldexp(1.0, std::ilogb(size)) : 1.0;
}

bool recordsHold(const ovdb::AcisBinary& body) {
    return numbersInRange(body) && TopologyWalk(body).holds();
}

bool shapeAgrees(const TopoDS_Shape& shape, double unit) {
    return edgesOnSurfaces(shape, unit) && solidsOutward(shape, unit);
}

} // namespace binary_body
