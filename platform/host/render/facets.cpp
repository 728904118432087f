/* facets.cpp - meshes and shells in a plot: their faces and edges taken from the grid or the
 * face list, faces filled (lit and back to front in a shaded view), and edges drawn by their
 * visibility, silhouette edges only where they lie on the outline. */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "render_internal.h"

namespace ovrender {

namespace {

/* Faces facing the viewer are drawn at full strength, faces seen edge-on this dark. */
const double kAmbientLight = 0.35;

struct Edge {
    std::size_t from = 0, to = 0, number = 0;
};

/* The faces, numbered in order, their loops (the outer one first, holes after) and the edges,
 * held in flat arrays rather than an array per face and loop. */
struct Topology {
    std::vector<Edge> edges;
    /* Loop l runs over corners[loopStart[l]] up to corners[loopStart[l + 1]] (vertex numbers);
     * sides holds, at the same places, the edge number of the side from each corner to the
     * next. */
    std::vector<std::size_t> corners, sides, loopStart{0};
    /* Face f has loops faceStart[f] up to faceStart[f + 1]. */
    std::vector<std::size_t> faceStart{0};
    /* For each vertex, the first vertex at the same place: a closed mesh repeats its first
     * column or row, and its faces meet across the seam all the same. */
    std::vector<std::size_t> place;

    std::size_t faces() const { return faceStart.size() - 1; }
    std::size_t loops() const { return loopStart.size() - 1; }
    std::size_t loopSize(std::size_t loop) const { return loopStart[loop + 1] - loopStart[loop]; }
    /* Corner i of the loop and the one after it (the first after the last). */
    std::size_t corner(std::size_t loop, std::size_t i) const {
        return corners[loopStart[loop] + i % loopSize(loop)];
    }
    Edge side(std::size_t loop, std::size_t i) const {
        return {corner(loop, i), corner(loop, i + 1), sides[loopStart[loop] + i]};
    }
    /* Ends the loop begun after the last one ended. */
    void endLoop() { loopStart.push_back(corners.size()); }
    /* Ends the face whose loops were added since the last one ended. */
    void endFace() { faceStart.push_back(loops()); }
};

/* Vertices within a billionth of the primitive's size of each other share a place. A
 * primitive of no size, or too large a size to measure, keeps every vertex in its own. The
 * vertices are sorted by their cells, which gives each cell's first vertex without a map. */
void findPlaces(const ovgi::PrimitiveView& primitive, Topology& topology) {
    const std::size_t count = primitive.points.size();
    topology.place.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        topology.place[i] = i;
    AcGePoint3d low = primitive.points.front(), high = low;
    for (const AcGePoint3d& point : primitive.points)
        for (int i = 0; i < 3; ++i)
            low[i] = std::min(low[i], point[i]), high[i] = std::max(high[i], point[i]);
    const double size = (high - low).length();
    if (!(size > 0.0 && std::isfinite(size)))
        return;
    const double step = size * 1e-9;
    typedef std::pair<std::array<long long, 3>, std::size_t> Cell;
    std::vector<Cell> cells(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis)
            cells[i].first[axis] = std::llround((primitive.points[i][axis] - low[axis]) / step);
        cells[i].second = i;
    }
    std::sort(cells.begin(), cells.end());
    for (std::size_t i = 1; i < count; ++i)
        if (cells[i].first == cells[i - 1].first)
            topology.place[cells[i].second] = topology.place[cells[i - 1].second];
}

/* The grid's faces row by row, its edges along the rows first, then along the columns. false
 * when the vertices do not make the grid. */
bool meshTopology(const ovgi::PrimitiveView& mesh, Topology& topology) {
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
    topology.edges.reserve(rows * (columns - 1) + (rows - 1) * columns);
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t column = 0; column + 1 < columns; ++column)
            topology.edges.push_back(
                {vertex(row, column), vertex(row, column + 1), rowEdge(row, column)});
    for (std::size_t row = 0; row + 1 < rows; ++row)
        for (std::size_t column = 0; column < columns; ++column)
            topology.edges.push_back(
                {vertex(row, column), vertex(row + 1, column), columnEdge(row, column)});
    const std::size_t faces = (rows - 1) * (columns - 1);
    topology.corners.reserve(4 * faces);
    topology.sides.reserve(4 * faces);
    for (std::size_t row = 0; row + 1 < rows; ++row)
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            topology.corners.insert(topology.corners.end(),
                                    {vertex(row, column), vertex(row, column + 1),
                                     vertex(row + 1, column + 1), vertex(row + 1, column)});
            topology.sides.insert(topology.sides.end(),
                                  {rowEdge(row, column), columnEdge(row, column + 1),
                                   rowEdge(row + 1, column), columnEdge(row, column)});
            topology.endLoop();
            topology.endFace();
        }
    return true;
}

/* The face list: per loop its vertex count and vertices, a negative count a hole of the face
 * before; edges numbered loop by loop. false for a malformed list. */
bool shellTopology(const ovgi::PrimitiveView& shell, Topology& topology) {
    const ovgi::Span<Adesk::Int32>& list = shell.faceList;
    topology.corners.reserve(list.size());
    topology.sides.reserve(list.size());
    topology.edges.reserve(list.size());
    bool anyFace = false;
    std::size_t at = 0;
    while (at < list.size()) {
        const long long count = list[at];
        const std::size_t loop = (std::size_t)std::llabs(count);
        if (count == 0 || (count < 0 && !anyFace) || loop > list.size() - at - 1)
            return false;
        if (count > 0 && anyFace)
            topology.endFace();
        anyFace = true;
        const std::size_t first = topology.corners.size();
        for (std::size_t i = 1; i <= loop; ++i) {
            const Adesk::Int32 index = list[at + i];
            if (index < 0 || (std::size_t)index >= shell.points.size())
                return false;
            topology.corners.push_back((std::size_t)index);
        }
        for (std::size_t i = 0; i < loop; ++i) {
            topology.sides.push_back(topology.edges.size());
            topology.edges.push_back({topology.corners[first + i],
                                      topology.corners[first + (i + 1) % loop],
                                      topology.edges.size()});
        }
        topology.endLoop();
        at += loop + 1;
    }
    if (anyFace)
        topology.endFace();
    return anyFace;
}

/* The entry of an optional per-edge or per-face array; the fallback when it is not given. */
template <class T> T entry(const ovgi::Span<T>& values, std::size_t index, T fallback) {
    return index < values.size() ? values[index] : fallback;
}

/* The faces' unit normals (Newell's method over the outer loop; zero for a degenerate
 * face). */
std::vector<AcGeVector3d> facetNormals(const ovgi::PrimitiveView& primitive,
                                       const Topology& topology) {
    std::vector<AcGeVector3d> normals;
    normals.reserve(topology.faces());
    for (std::size_t f = 0; f < topology.faces(); ++f) {
        AcGeVector3d sum;
        const std::size_t loop = topology.faceStart[f];
        for (std::size_t i = 0; i < topology.loopSize(loop); ++i) {
            const AcGePoint3d& a = primitive.points[topology.corner(loop, i)];
            const AcGePoint3d& b = primitive.points[topology.corner(loop, i + 1)];
            sum += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                (a.x - b.x) * (a.y + b.y));
        }
        normals.push_back(sum.isZeroLength() ? AcGeVector3d() : sum.normal());
    }
    return normals;
}

/* Which edges are drawn: visible ones, and silhouette ones that lie on the outline: those
 * not between exactly two faces (a border), and those between a face turned to the viewer
 * and one turned away. The faces' sides are counted in a sorted array of the places they
 * join. */
class EdgeFilter {
public:
    EdgeFilter(const ovgi::PrimitiveView& primitive, const Topology& topology,
               const std::vector<AcGeVector3d>& normals, const ViewPlane& plane)
        : m_primitive(primitive), m_place(topology.place) {
        std::vector<std::pair<Key, bool>> sides; // a side of a face, and whether it is in front
        sides.reserve(topology.corners.size());
        for (std::size_t f = 0; f < topology.faces(); ++f) {
            const bool front = normals[f].dotProduct(plane.toViewer()) > 0.0;
            for (std::size_t l = topology.faceStart[f]; l < topology.faceStart[f + 1]; ++l)
                for (std::size_t i = 0; i < topology.loopSize(l); ++i)
                    sides.emplace_back(key(topology.corner(l, i), topology.corner(l, i + 1)),
                                       front);
        }
        std::sort(sides.begin(), sides.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& side : sides) {
            if (m_sides.empty() || m_sides.back().first != side.first)
                m_sides.emplace_back(side.first, Sides());
            ++(side.second ? m_sides.back().second.front : m_sides.back().second.back);
        }
    }

    bool shown(const Edge& edge) const {
        const Adesk::UInt8 visibility =
            entry(m_primitive.edgeVisibility, edge.number, (Adesk::UInt8)kAcGiVisible);
        if (visibility == kAcGiInvisible)
            return false;
        if (visibility != kAcGiSilhouette)
            return true;
        const Key wanted = key(edge.from, edge.to);
        const auto found = std::lower_bound(
            m_sides.begin(), m_sides.end(), wanted,
            [](const std::pair<Key, Sides>& a, const Key& b) { return a.first < b; });
        if (found == m_sides.end() || found->first != wanted)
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
    const ovgi::PrimitiveView& m_primitive;
    const std::vector<std::size_t>& m_place;
    std::vector<std::pair<Key, Sides>> m_sides; // sorted by the key
};

/* Adds an edge to the last item when that is a stroke of the same colour made here, else
 * starts a new one: a run of edges of one colour is one stroke (a run of segments). */
void addEdge(const ovgi::PrimitiveView& primitive, const Edge& edge, const Rgb& color,
             const ViewPlane& plane, Scene& scene, std::size_t firstItem) {
    const Rgb edgeColor = paletteColor(entry(primitive.edgeColors, edge.number, (short)0), color);
    bool sameRun = scene.size() > firstItem && scene.back().kind == ShapeKind::kStroke;
    if (sameRun) {
        const Rgb& last = scene.color(scene.back());
        sameRun = last.red == edgeColor.red && last.green == edgeColor.green &&
                  last.blue == edgeColor.blue;
    }
    if (!sameRun) {
        Shape& shape = scene.addShape(ShapeKind::kStroke, false, edgeColor);
        shape.segments = true;
        shape.loops.emplace_back();
    }
    std::vector<AcGePoint2d>& run = scene.lastShape().loops.front();
    run.push_back(plane.project(primitive.points[edge.from]));
    run.push_back(plane.project(primitive.points[edge.to]));
}

void addFace(const ovgi::PrimitiveView& primitive, const Topology& topology, std::size_t f,
             const AcGeVector3d& normal, const Rgb& color, const ViewPlane& plane, bool shaded,
             Scene& scene) {
    if (entry(primitive.faceVisibility, f, (Adesk::UInt8)kAcGiVisible) == kAcGiInvisible)
        return;
    Rgb faceColor = paletteColor(entry(primitive.faceColors, f, (short)0), color);
    if (shaded && !normal.isZeroLength()) {
        const double light =
            kAmbientLight + (1.0 - kAmbientLight) * std::fabs(normal.dotProduct(plane.toViewer()));
        faceColor = Rgb{faceColor.red * light, faceColor.green * light, faceColor.blue * light};
    }
    Shape& face = scene.addShape(ShapeKind::kFill, false, faceColor);
    for (std::size_t l = topology.faceStart[f]; l < topology.faceStart[f + 1]; ++l) {
        face.loops.emplace_back();
        for (std::size_t i = 0; i < topology.loopSize(l); ++i)
            face.loops.back().push_back(plane.project(primitive.points[topology.corner(l, i)]));
    }
}

} // namespace

void addFacets(const ovgi::PrimitiveView& primitive, const Rgb& color, const ViewPlane& plane,
               bool shaded, Scene& scene) {
    Topology topology;
    const bool mesh = primitive.kind == ovgi::PrimitiveKind::kMesh;
    if (!(mesh ? meshTopology(primitive, topology) : shellTopology(primitive, topology)))
        return;
    findPlaces(primitive, topology);
    const std::vector<AcGeVector3d> normals = facetNormals(primitive, topology);
    const EdgeFilter filter(primitive, topology, normals, plane);
    const std::size_t firstItem = scene.size();
    if (shaded) {
        /* Each face at the mean depth of its outer loop, its edges following it, so that the
         * scene draws nearer faces over the faces and edges behind them. */
        for (std::size_t f = 0; f < topology.faces(); ++f) {
            const std::size_t outer = topology.faceStart[f];
            double depth = 0.0;
            for (std::size_t i = 0; i < topology.loopSize(outer); ++i)
                depth += plane.depth(primitive.points[topology.corner(outer, i)]);
            const std::size_t faceItem = scene.size();
            addFace(primitive, topology, f, normals[f], color, plane, true, scene);
            const std::size_t edgeItem = scene.size();
            for (std::size_t l = topology.faceStart[f]; l < topology.faceStart[f + 1]; ++l)
                for (std::size_t i = 0; i < topology.loopSize(l); ++i) {
                    const Edge edge = topology.side(l, i);
                    if (filter.shown(edge))
                        addEdge(primitive, edge, color, plane, scene, edgeItem);
                }
            if (scene.size() > faceItem)
                scene.markFace(faceItem, depth / topology.loopSize(outer));
        }
        return;
    }
    if (primitive.traits.fillType == kAcGiFillAlways)
        for (std::size_t f = 0; f < topology.faces(); ++f)
            addFace(primitive, topology, f, normals[f], color, plane, false, scene);
    for (const Edge& edge : topology.edges)
        if (filter.shown(edge))
            addEdge(primitive, edge, color, plane, scene, firstItem);
}

} // namespace ovrender
