/* binary_body_checks.cpp - what a body's binary form must hold before its shape is built, and
 * what the shape built must hold before it is taken (binary_body_geometry.h). Before: every
 * number below 1e10 in magnitude, and the topology a tree in which each lump, shell, face,
 * loop and coedge is met once, named back by what it belongs to, with each coedge's partners
 * a ring of coedges on its edge. After: each edge on the surfaces of its faces and each solid
 * facing out as its senses give it. Each check costs once the records' or the shape's size. */
#include "binary_body_geometry.h"
#include "solid_internal.h"

#include <BRepClass3d_SolidClassifier.hxx>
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
          m_partnerOf(body.records.size(), -1) {}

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
        return partnersRing();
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

    const ovdb::AcisBinary& m_body;
    std::vector<bool> m_walked;
    std::vector<long long> m_edgeOf, m_partnerOf; // by coedge record; -1 for other records
    std::vector<long long> m_coedges;
};

/* Whether each edge of each face lies on the face's surface. */
bool edgesOnSurfaces(const TopoDS_Shape& shape) {
    ShapeAnalysis_Edge analysis;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            double off = 0.0;
            if (BRep_Tool::Degenerated(edge))
                continue;
            analysis.CheckSameParameter(edge, face, off);
            if (!(off <= kOffSurface))
                return false;
        }
    }
    return true;
}

/* Whether each solid faces out as built: the point at infinity outside it and its volume
 * positive. */
bool solidsOutward(const TopoDS_Shape& shape) {
    for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
        BRepClass3d_SolidClassifier where(solids.Current());
        where.PerformInfinitePoint(solid_internal::kTolerance);
        GProp_GProps props;
        BRepGProp::VolumeProperties(solids.Current(), props);
        if (where.State() != TopAbs_OUT || !(props.Mass() > 0.0))
            return false;
    }
    return true;
}

} // namespace

bool recordsHold(const ovdb::AcisBinary& body) {
    return numbersInRange(body) && TopologyWalk(body).holds();
}

bool shapeAgrees(const TopoDS_Shape& shape) {
    return edgesOnSurfaces(shape) && solidsOutward(shape);
}

} // namespace binary_body
