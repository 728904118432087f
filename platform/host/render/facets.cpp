/* facets.cpp - meshes and shells in a plot: their faces and edges taken from the grid or the
 * face list, faces filled (lit and back to front in a shaded view), and edges drawn by their
 * visibility, silhouette edges only where they lie on the outline. */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "render_internal.h"

namespace ovrender {

namespace {

/* Faces facing the viewer are drawn at full strength, faces seen edge-on this dark. */
const double kAmbientLight = 0.35;

/* One face: its loops of vertex numbers, the outer one first and holes after, and for each
 * side of a loop (from its vertex i to the next) the edge number. */
struct Facet {
    std::vector<std::vector<std::size_t>> loops;
    std::vector<std::vector<std::size_t>> sides;
    std::size_t number = 0;
};

struct Edge {
    std::size_t from = 0, to = 0, number = 0;
};

struct Topology {
    std::vector<Facet> facets;
    std::vector<Edge> edges;
    /* For each vertex, the first vertex at the same place: a closed mesh repeats its first
     * column or row, and its faces meet across the seam all the same. */
    std::vector<std::size_t> place;
};

/* A hash of a few whole numbers (a vertex's cell, an edge's two places). */
template <std::size_t N> struct NumbersHash {
    std::size_t operator()(const std::array<long long, N>& numbers) const {
        std::size_t hash = 0;
        for (long long number : numbers)
            hash = hash * 1000003u ^ std::hash<long long>()(number);
        return hash;
    }
};

/* Vertices within a billionth of the primitive's size of each other share a place. A
 * primitive of no size, or too large a size to measure, keeps every vertex in its own. */
void findPlaces(const ovgi::Primitive& primitive, Topology& topology) {
    AcGePoint3d low = primitive.points.front(), high = low;
    for (const AcGePoint3d& point : primitive.points)
        for (int i = 0; i < 3; ++i)
            low[i] = std::min(low[i], point[i]), high[i] = std::max(high[i], point[i]);
    const double size = (high - low).length();
    const bool measured = size > 0.0 && std::isfinite(size);
    const double step = size * 1e-9;
    std::unordered_map<std::array<long long, 3>, std::size_t, NumbersHash<3>> first;
    first.reserve(primitive.points.size());
    for (std::size_t i = 0; i < primitive.points.size(); ++i) {
        if (!measured) {
            topology.place.push_back(i);
            continue;
        }
        std::array<long long, 3> cell;
        for (int axis = 0; axis < 3; ++axis)
            cell[axis] = std::llround((primitive.points[i][axis] - low[axis]) / step);
        topology.place.push_back(first.emplace(cell, i).first->second);
    }
}

/* The grid's faces row by row, its edges along the rows first, then along the columns. false
 * when the vertices do not make the grid. */
bool meshTopology(const ovgi::Primitive& mesh, Topology& topology) {
    const std::size_t rows = mesh.rows, columns = mesh.columns;
    if (rows < 2 || columns < 2 || mesh.points.size() != rows * columns)
        return false;
    auto vertex = [columns](std::size_t row, std::size_t column) { return row * columns + column; };
    auto rowEdge = [columns](std::size_t row, std::size_t column) {
        return row * (columns - 1) + column;
    };
    auto columnEdge = [rows, columns](std::size_t row, std::size_t column) {
        return rows * (columns - 1) + row * columns + column;
    };
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t column = 0; column + 1 < columns; ++column)
            topology.edges.push_back(
                {vertex(row, column), vertex(row, column + 1), rowEdge(row, column)});
    for (std::size_t row = 0; row + 1 < rows; ++row)
        for (std::size_t column = 0; column < columns; ++column)
            topology.edges.push_back(
                {vertex(row, column), vertex(row + 1, column), columnEdge(row, column)});
    for (std::size_t row = 0; row + 1 < rows; ++row)
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            Facet facet;
            facet.number = row * (columns - 1) + column;
            facet.loops.push_back({vertex(row, column), vertex(row, column + 1),
                                   vertex(row + 1, column + 1), vertex(row + 1, column)});
            facet.sides.push_back({rowEdge(row, column), columnEdge(row, column + 1),
                                   rowEdge(row + 1, column), columnEdge(row, column)});
            topology.facets.push_back(std::move(facet));
        }
    return true;
}

/* The face list: per loop its vertex count and vertices, a negative count a hole of the face
 * before; edges numbered loop by loop. false for a malformed list. */
bool shellTopology(const ovgi::Primitive& shell, Topology& topology) {
    const std::vector<Adesk::Int32>& list = shell.faceList;
    std::size_t at = 0;
    while (at < list.size()) {
        const long long count = list[at];
        const std::size_t loop = (std::size_t)std::llabs(count);
        if (count == 0 || (count < 0 && topology.facets.empty()) || loop > list.size() - at - 1)
            return false;
        if (count > 0) {
            topology.facets.emplace_back();
            topology.facets.back().number = topology.facets.size() - 1;
        }
        Facet& facet = topology.facets.back();
        std::vector<std::size_t> vertices, sides;
        for (std::size_t i = 1; i <= loop; ++i) {
            const Adesk::Int32 index = list[at + i];
            if (index < 0 || (std::size_t)index >= shell.points.size())
                return false;
            vertices.push_back((std::size_t)index);
        }
        for (std::size_t i = 0; i < loop; ++i) {
            sides.push_back(topology.edges.size());
            topology.edges.push_back(
                {vertices[i], vertices[(i + 1) % loop], topology.edges.size()});
        }
        facet.loops.push_back(std::move(vertices));
        facet.sides.push_back(std::move(sides));
        at += loop + 1;
    }
    return !topology.facets.empty();
}

/* The entry of an optional per-edge or per-face array; the fallback when it is not given. */
template <class T> T entry(const std::vector<T>& values, std::size_t index, T fallback) {
    return index < values.size() ? values[index] : fallback;
}

/* The facets' unit normals (Newell's method over the outer loop; zero for a degenerate
 * face). */
std::vector<AcGeVector3d> facetNormals(const ovgi::Primitive& primitive, const Topology& topology) {
    std::vector<AcGeVector3d> normals;
    for (const Facet& facet : topology.facets) {
        AcGeVector3d sum;
        const std::vector<std::size_t>& loop = facet.loops.front();
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const AcGePoint3d& a = primitive.points[loop[i]];
            const AcGePoint3d& b = primitive.points[loop[(i + 1) % loop.size()]];
            sum += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                (a.x - b.x) * (a.y + b.y));
        }
        normals.push_back(sum.isZeroLength() ? AcGeVector3d() : sum.normal());
    }
    return normals;
}

/* Which edges are drawn: visible ones, and silhouette ones that lie on the outline: those
 * not between exactly two faces (a border), and those between a face turned to the viewer
 * and one turned away. */
class EdgeFilter {
public:
    EdgeFilter(const ovgi::Primitive& primitive, const Topology& topology,
               const std::vector<AcGeVector3d>& normals, const ViewPlane& plane)
        : m_primitive(primitive), m_place(topology.place) {
        for (std::size_t f = 0; f < topology.facets.size(); ++f) {
            const bool front = normals[f].dotProduct(plane.toViewer()) > 0.0;
            for (std::size_t l = 0; l < topology.facets[f].loops.size(); ++l) {
                const std::vector<std::size_t>& loop = topology.facets[f].loops[l];
                for (std::size_t i = 0; i < loop.size(); ++i) {
                    Sides& sides = m_sides[key(loop[i], loop[(i + 1) % loop.size()])];
                    ++(front ? sides.front : sides.back);
                }
            }
        }
    }

    bool shown(const Edge& edge) const {
        const Adesk::UInt8 visibility =
            entry(m_primitive.edgeVisibility, edge.number, (Adesk::UInt8)kAcGiVisible);
        if (visibility == kAcGiInvisible)
            return false;
        if (visibility != kAcGiSilhouette)
            return true;
        const auto found = m_sides.find(key(edge.from, edge.to));
        if (found == m_sides.end())
            return true;
        const Sides& sides = found->second;
        return sides.front + sides.back != 2 || sides.front == 1;
    }

private:
    struct Sides {
        int front = 0, back = 0;
    };
    typedef std::array<long long, 2> Key;
    /* The edge between two places, whichever way round. */
    Key key(std::size_t from, std::size_t to) const {
        const long long a = (long long)m_place[from], b = (long long)m_place[to];
        return a < b ? Key{a, b} : Key{b, a};
    }
    const ovgi::Primitive& m_primitive;
    const std::vector<std::size_t>& m_place;
    std::unordered_map<Key, Sides, NumbersHash<2>> m_sides;
};

/* Adds an edge to the last shape when that is a stroke of the same colour made here, else
 * starts a new one: a run of edges of one colour is one stroke. */
void addEdge(const ovgi::Primitive& primitive, const Edge& edge, const Rgb& color,
             const ViewPlane& plane, Scene& scene, std::size_t firstShape) {
    const Rgb edgeColor = paletteColor(entry(primitive.edgeColors, edge.number, (short)0), color);
    const bool sameRun = scene.size() > firstShape && scene.back().kind == ShapeKind::kStroke &&
                         scene.back().color.red == edgeColor.red &&
                         scene.back().color.green == edgeColor.green &&
                         scene.back().color.blue == edgeColor.blue;
    if (!sameRun) {
        scene.emplace_back();
        scene.back().color = edgeColor;
    }
    scene.back().loops.push_back(
        {plane.project(primitive.points[edge.from]), plane.project(primitive.points[edge.to])});
}

void addFace(const ovgi::Primitive& primitive, const Facet& facet, const AcGeVector3d& normal,
             const Rgb& color, const ViewPlane& plane, bool shaded, Scene& scene) {
    if (entry(primitive.faceVisibility, facet.number, (Adesk::UInt8)kAcGiVisible) == kAcGiInvisible)
        return;
    Shape face;
    face.kind = ShapeKind::kFill;
    face.color = paletteColor(entry(primitive.faceColors, facet.number, (short)0), color);
    if (shaded && !normal.isZeroLength()) {
        const double light =
            kAmbientLight + (1.0 - kAmbientLight) * std::fabs(normal.dotProduct(plane.toViewer()));
        face.color = Rgb{face.color.red * light, face.color.green * light, face.color.blue * light};
    }
    for (const std::vector<std::size_t>& loop : facet.loops) {
        face.loops.emplace_back();
        for (std::size_t vertex : loop)
            face.loops.back().push_back(plane.project(primitive.points[vertex]));
    }
    scene.push_back(std::move(face));
}

} // namespace

void addFacets(const ovgi::Primitive& primitive, const Rgb& color, const ViewPlane& plane,
               bool shaded, Scene& scene) {
    Topology topology;
    const bool mesh = primitive.kind == ovgi::PrimitiveKind::kMesh;
    if (!(mesh ? meshTopology(primitive, topology) : shellTopology(primitive, topology)))
        return;
    findPlaces(primitive, topology);
    const std::vector<AcGeVector3d> normals = facetNormals(primitive, topology);
    const EdgeFilter filter(primitive, topology, normals, plane);
    const std::size_t firstShape = scene.size();
    if (shaded) {
        /* Back to front by the mean depth of the outer loop; each face's edges follow it, so
         * that nearer faces cover the edges behind them. */
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t f = 0; f < topology.facets.size(); ++f) {
            double depth = 0.0;
            for (std::size_t vertex : topology.facets[f].loops.front())
                depth += plane.depth(primitive.points[vertex]);
            order.emplace_back(depth / topology.facets[f].loops.front().size(), f);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& item : order) {
            const Facet& facet = topology.facets[item.second];
            addFace(primitive, facet, normals[item.second], color, plane, true, scene);
            const std::size_t faceShape = scene.size();
            for (std::size_t l = 0; l < facet.loops.size(); ++l)
                for (std::size_t i = 0; i < facet.loops[l].size(); ++i) {
                    const Edge edge{facet.loops[l][i],
                                    facet.loops[l][(i + 1) % facet.loops[l].size()],
                                    facet.sides[l][i]};
                    if (filter.shown(edge))
                        addEdge(primitive, edge, color, plane, scene, faceShape);
                }
        }
        return;
    }
    if (primitive.traits.fillType == kAcGiFillAlways)
        for (std::size_t f = 0; f < topology.facets.size(); ++f)
            addFace(primitive, topology.facets[f], normals[f], color, plane, false, scene);
    for (const Edge& edge : topology.edges)
        if (filter.shown(edge))
            addEdge(primitive, edge, color, plane, scene, firstShape);
}

} // namespace ovrender
