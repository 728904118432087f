/* shapes.cpp - entity outlines in the display plane, taken from what the entity draws (a
 * world drawing recorded into a display list), and the geometric tests of selections. */
#include <algorithm>
#include <cmath>

#include "db_entity.h"
#include "ed_shapes.h"
#include "gi_displaylist.h"

namespace hosted {

namespace {

// A full circle gets 48 chords, and an arc gets its share of them by sweep.
const int kChords = 48; // chords of a full circle

Point2 flat(const Frame& display, const AcGePoint3d& p) {
    // The point in the display frame, with its depth dropped.
    Vec v = display.fromWorld(Vec{p.x, p.y, p.z}, false);
    return Point2{v.x, v.y};
}

// Points of an arc around the centre, from the start vector over the sweep.
std::vector<Point2> arcPoints(const Frame& display, const ovgi::Primitive& primitive,
                              AcGeVector3d start, double sweep) {
    // A zero normal stands for world Z; side = normal x start, so a positive sweep turns
    // counterclockwise about the normal.
    AcGeVector3d normal =
        primitive.normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : primitive.normal.normal();
    AcGeVector3d side = normal.crossProduct(start);
    // At least 2 chords; a quarter arc (sweep pi/2) gets ceil(48 x 0.25) = 12 chords, which makes
    // 13 points.
    int steps = std::max(2, int(std::ceil(kChords * std::fabs(sweep) / (2 * M_PI))));
    std::vector<Point2> points;
    for (int i = 0; i <= steps; ++i) {
        double a = sweep * i / steps;
        AcGePoint3d p =
            primitive.center + (start * std::cos(a) + side * std::sin(a)) * primitive.radius;
        points.push_back(flat(display, p));
    }
    return points;
}

// Circles and arcs become chord paths, text adds nothing, and anything else becomes the path of
// its points, which a polygon closes by repeating its first point.
void addPrimitive(const Frame& display, const ovgi::Primitive& primitive, Outline& outline) {
    switch (primitive.kind) {
    case ovgi::PrimitiveKind::kCircle: {
        AcGeVector3d normal =
            primitive.normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : primitive.normal.normal();
        outline.paths.push_back(
            arcPoints(display, primitive, normal.perpVector().normal(), 2 * M_PI));
        return;
    }
    case ovgi::PrimitiveKind::kCircularArc:
        outline.paths.push_back(
            arcPoints(display, primitive, primitive.startVector, primitive.sweepAngle));
        return;
    case ovgi::PrimitiveKind::kText:
        return; // texts count by the entity's extents
    default: {
        std::vector<Point2> path;
        for (const AcGePoint3d& p : primitive.points)
            path.push_back(flat(display, p));
        if (primitive.kind == ovgi::PrimitiveKind::kPolygon && !path.empty())
            path.push_back(path.front());
        if (!path.empty())
            outline.paths.push_back(path);
    }
    }
}

// The box of the extents, as a closed path in the display plane.
bool addExtents(const Frame& display, const AcDbEntity* entity, Outline& outline) {
    // Projects all eight corners of the world box and keeps their 2D bounds; box marks the last
    // path as this rectangle for crossesPolygon.
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) != Acad::eOk)
        return false;
    AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
        Point2 p =
            flat(display, AcGePoint3d(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                      corner & 4 ? high.z : low.z));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    outline.paths.push_back({{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}});
    outline.box = true;
    return true;
}

// Whether segments ab and cd meet; with proper, only when each passes through the other.
bool segmentsCross(Point2 a, Point2 b, Point2 c, Point2 d, bool proper = false) {
    auto side = [](Point2 p, Point2 q, Point2 r) {
        double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return v > 1e-12 ? 1 : v < -1e-12 ? -1 : 0;
    };
    auto within = [](Point2 p, Point2 q, Point2 r) { // r on the segment pq, when collinear
        return std::min(p.x, q.x) - 1e-12 <= r.x && r.x <= std::max(p.x, q.x) + 1e-12 &&
               std::min(p.y, q.y) - 1e-12 <= r.y && r.y <= std::max(p.y, q.y) + 1e-12;
    };
    // d1 and d2 are the sides of cd on which a and b lie, and d3 and d4 are the sides of ab for c
    // and d; for a(0,0) b(2,0) c(1,-1) d(1,1) these are 1, -1, -1, 1, so the segments cross.
    int d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    // Without proper, an endpoint lying on the other segment also counts as meeting.
    return !proper && ((d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
                       (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d)));
}

} // namespace

// Even-odd rule; points on an edge count as inside.
bool pointInPolygon(Point2 p, const std::vector<Point2>& polygon) {
    // p is first tested against each edge as the degenerate segment pp, which makes edge points
    // inside; an empty polygon runs no loop and gives false.
    bool inside = false;
    size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Point2 a = polygon[i], b = polygon[j];
        if (segmentsCross(a, b, p, p))
            return true;
        // A ray to the right of p is counted against each edge that straddles p.y; the straddle
        // test makes a.y differ from b.y, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

namespace {

bool crossesLine(const Outline& outline, const std::vector<Point2>& line, bool closed,
                 bool proper) {
    size_t n = line.size();
    for (const auto& path : outline.paths)
        for (size_t k = 0; k < path.size(); ++k) {
            // A path's last point pairs with itself, so a one-point path is tested as a point.
            Point2 a = path[k], b = path[k + 1 < path.size() ? k + 1 : k];
            // When closed, one more segment runs from the last point back to the first through the
            // modulo; a closed line of 3 points tests the segments 0-1, 1-2 and 2-0.
            for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
                if (segmentsCross(a, b, line[i], line[(i + 1) % n], proper))
                    return true;
        }
    return false;
}

} // namespace

bool outlineOf(AcDbObjectId id, const Frame& display, Outline& outline) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    // The recorder is scoped so its drawing is finished before the list is read.
    settings.hasViewport = false;
    {
        ovgi::Recorder recorder(list, settings);
        recorder.draw(entity);
    }
    bool text = false;
    for (const ovgi::Primitive& primitive : list.primitives) {
        addPrimitive(display, primitive, outline);
        text = text || primitive.kind == ovgi::PrimitiveKind::kText;
    }
    // The extents box is added when nothing outlined the entity or when any text was drawn; paths
    // are appended to the outline, not replacing what it held.
    if (outline.paths.empty() || text)
        addExtents(display, entity, outline);
    entity->close();
    return !outline.paths.empty();
}

bool insidePolygon(const Outline& outline, const std::vector<Point2>& polygon) {
    if (polygon.size() < 3)
        return false;
    for (const auto& path : outline.paths)
        for (Point2 p : path)
            if (!pointInPolygon(p, polygon))
                return false;
    // Every outline point must be inside or on an edge, and no segment may properly cross the
    // polygon; fewer than 3 vertices gives false.
    return !crossesLine(outline, polygon, true, true); // a concave polygon may cut a segment
}

bool crossesPolygon(const Outline& outline, const std::vector<Point2>& polygon) {
    if (polygon.size() < 3)
        return false;
    for (const auto& path : outline.paths)
        for (Point2 p : path)
            if (pointInPolygon(p, polygon))
                return true;
    // For an extents box, a polygon vertex inside the box counts, which catches a polygon lying
    // wholly within the box.
    if (outline.box && !outline.paths.empty())
        for (Point2 p : polygon)
            if (pointInPolygon(p, outline.paths.back()))
                return true;
    return crossesLine(outline, polygon, true, false);
}

bool crossesFence(const Outline& outline, const std::vector<Point2>& fence) {
    // A fence is an open line of at least two points, and touching counts as crossing.
    return fence.size() >= 2 && crossesLine(outline, fence, false, false);
}

} // namespace hosted
