/* hatch_edges.cpp - the hatch's loops as points: the checks of edges and loops, lines, arcs,
 * elliptic arcs, splines and polyline bulges taken by points along them. */
#include <algorithm>
#include <cmath>

#include "db_angles.h"
#include "hatch_internal.h"

namespace {

// Chords to the full turn of an arc or elliptic arc, and the fewest an arc gets.
const double kStepsPerTurn = 256.0;
const int kFewestArcSteps = 8;
// Points to each knot span of a spline, and the most a spline gets.
const int kStepsPerSpan = 16;
// Steps are min(4096, spans × 16); for example, 300 non-empty spans would ask for 4800 steps and
// are held to 4096.
const int kMostSplineSteps = 4096;
// The highest spline degree a hatch takes.
const Adesk::Int32 kMaxSplineDegree = 25;

// Rejects a point whose x or y is NaN or infinite; the vector overload below does the same.
bool isFiniteValue(const AcGePoint2d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isFiniteValue(const AcGeVector2d& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y);
}

// True for an empty list as well, so how many points there must be is checked apart from this.
bool allFinite(const std::vector<AcGePoint2d>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const AcGePoint2d& point) { return isFiniteValue(point); });
}

// Weights may be absent, which splinePoint treats as all 1, or one per control point, each
// positive. A spline needs two control points or two fit points. Knot count against point count is
// left to knotsFit, which flattenSpline calls before evaluating.
bool isSoundSpline(const AcDbHatch::Edge& edge) {
    const bool weightsFit =
        edge.weights.empty() || edge.weights.size() == edge.controlPoints.size();
    return edge.degree >= 1 && edge.degree <= kMaxSplineDegree && weightsFit &&
           std::all_of(edge.weights.begin(), edge.weights.end(),
                       [](double weight) { return weight > 0.0 && std::isfinite(weight); }) &&
           std::all_of(edge.knots.begin(), edge.knots.end(),
                       [](double knot) { return std::isfinite(knot); }) &&
           allFinite(edge.controlPoints) && allFinite(edge.fitPoints) &&
           (edge.controlPoints.size() >= 2 || edge.fitPoints.size() >= 2) &&
           (!edge.hasStartTangent || isFiniteValue(edge.startTangent)) &&
           (!edge.hasEndTangent || isFiniteValue(edge.endTangent));
}

/* True when the knots suit the control points: as many as points + degree + 1, rising,
 * with a parameter range of some length. */
bool knotsFit(const AcDbHatch::Edge& edge) {
    // For example, 4 control points of degree 3 need 8 knots, and the range used runs from
    // knots[3] to knots[4]. Needing at least degree + 1 points keeps the de Boor indices inside
    // the control points.
    const size_t count = edge.controlPoints.size();
    const size_t degree = (size_t)edge.degree;
    if (count < degree + 1 || edge.knots.size() != count + degree + 1)
        return false;
    for (size_t i = 1; i < edge.knots.size(); ++i) {
        if (edge.knots[i] < edge.knots[i - 1])
            return false;
    }
    // The parameter range is knots[degree] to knots[count]; equal ends would give flattenSpline no
    // length to step over.
    return edge.knots[count] > edge.knots[degree];
}

/* The spline's point at the parameter (de Boor's algorithm on the weighted points). */
AcGePoint2d splinePoint(const AcDbHatch::Edge& edge, double param) {
    const size_t degree = (size_t)edge.degree;
    const size_t count = edge.controlPoints.size();
    const std::vector<double>& knots = edge.knots;
    // Finds the span with knots[span] <= param < knots[span + 1]. It is capped at count - 1, so a
    // param equal to the range's end uses the last span and does not run past the points.
    size_t span = degree;
    while (span < count - 1 && param >= knots[span + 1])
        ++span;
    // Works in homogeneous coordinates: each point is scaled by its weight and the weight is
    // blended alongside, so the final divide gives the rational curve. With no weights every w
    // stays 1.
    std::vector<double> x(degree + 1), y(degree + 1), w(degree + 1);
    for (size_t j = 0; j <= degree; ++j) {
        const size_t i = span - degree + j;
        w[j] = edge.weights.empty() ? 1.0 : edge.weights[i];
        x[j] = edge.controlPoints[i].x * w[j];
        y[j] = edge.controlPoints[i].y * w[j];
    }
    for (size_t r = 1; r <= degree; ++r) {
        // Runs j downwards so x[j - 1] still holds the previous level's value when x[j] is
        // overwritten. Because r is at least 1, the unsigned j stops before wrapping past zero.
        for (size_t j = degree; j >= r; --j) {
            const size_t i = span - degree + j;
            const double denominator = knots[i + degree - r + 1] - knots[i];
            // Repeated knots can make the denominator zero; an alpha of 0 then keeps the point at
            // j - 1 without dividing.
            const double alpha = denominator > 0.0 ? (param - knots[i]) / denominator : 0.0;
            x[j] = (1.0 - alpha) * x[j - 1] + alpha * x[j];
            y[j] = (1.0 - alpha) * y[j - 1] + alpha * y[j];
            w[j] = (1.0 - alpha) * w[j - 1] + alpha * w[j];
        }
    }
    return AcGePoint2d(x[degree] / w[degree], y[degree] / w[degree]);
}

void flattenSpline(const AcDbHatch::Edge& edge, std::vector<AcGePoint2d>& points) {
    if (!knotsFit(edge)) {
        // When the knots do not fit, the control points, or the fit points if there are fewer than
        // two control points, are joined straight.
        const auto& given = edge.controlPoints.size() >= 2 ? edge.controlPoints : edge.fitPoints;
        points.insert(points.end(), given.begin(), given.end());
        return;
    }
    const size_t degree = (size_t)edge.degree;
    const size_t count = edge.controlPoints.size();
    int spans = 0;
    // Only spans of nonzero length count. For example, degree 3 with 7 points and knots
    // 0,0,0,0,1,2,3,4,4,4,4 gives 4 spans, so 64 steps and 65 points over 0 to 4.
    for (size_t i = degree; i < count; ++i)
        spans += edge.knots[i + 1] > edge.knots[i] ? 1 : 0;
    const int steps = std::min(kMostSplineSteps, std::max(1, spans) * kStepsPerSpan);
    const double from = edge.knots[degree], to = edge.knots[count];
    // Both ends are included (steps + 1 points), so the last point lands exactly on the range's
    // end.
    for (int i = 0; i <= steps; ++i)
        points.push_back(splinePoint(edge, from + (to - from) * i / steps));
}

/* The sweep of an arc's angles or an elliptic arc's parameters, from start round to end
 * (a full turn at most), and the steps it is taken in. */
double arcSweep(double start, double end, int& steps) {
    double sweep = end - start;
    // A sweep of zero or less is raised by whole turns. For example, start 350° and end 10° give
    // -340°, which becomes 20°. Equal angles become one full turn.
    if (sweep <= 0.0)
        sweep += 2.0 * kPi * std::max(1.0, std::ceil(-sweep / (2.0 * kPi)));
    // Larger sweeps are cut to one turn, so the chords never go round twice.
    sweep = std::min(sweep, 2.0 * kPi);
    // For example, a half turn gets 128 chords, while a sweep of a few degrees still gets 8.
    steps = std::max(kFewestArcSteps, (int)std::ceil(sweep / (2.0 * kPi) * kStepsPerTurn));
    return sweep;
}

} // namespace

namespace ovdb {

// Only the fields that the edge's type uses are checked; a type value outside the four cases falls
// past the switch and is rejected.
bool isSoundEdge(const AcDbHatch::Edge& edge) {
    switch (edge.type) {
    case AcDbHatch::kLine:
        return isFiniteValue(edge.start) && isFiniteValue(edge.end);
    case AcDbHatch::kCirArc:
        return edge.radius > 0.0 && std::isfinite(edge.radius) && std::isfinite(edge.startAngle) &&
               std::isfinite(edge.endAngle) && isFiniteValue(edge.center);
    case AcDbHatch::kEllArc:
        return isFiniteValue(edge.center) && isFiniteValue(edge.majorAxis) &&
               edge.majorAxis.length() > 0.0 && edge.ratio > 0.0 && std::isfinite(edge.ratio) &&
               std::isfinite(edge.startAngle) && std::isfinite(edge.endAngle);
    case AcDbHatch::kSpline:
        return isSoundSpline(edge);
    }
    return false;
}

bool isSoundLoop(const AcDbHatch::Loop& loop) {
    // A polyline loop is judged by its vertices alone and other loops by their edges; an edge loop
    // with no edges passes.
    if (loop.type & AcDbHatch::kPolyline)
        return loop.vertices.size() >= 2 && std::all_of(loop.vertices.begin(), loop.vertices.end(),
                                                        [](const AcDbHatch::Vertex& vertex) {
                                                            return isFiniteValue(vertex.point) &&
                                                                   std::isfinite(vertex.bulge);
                                                        });
    return std::all_of(loop.edges.begin(), loop.edges.end(),
                       [](const AcDbHatch::Edge& edge) { return isSoundEdge(edge); });
}

bool isSoundPatternLine(const AcDbHatch::PatternLine& line) {
    return std::isfinite(line.angle) && isFiniteValue(line.base) && isFiniteValue(line.offset) &&
           std::all_of(line.dashes.begin(), line.dashes.end(),
                       [](double dash) { return std::isfinite(dash); });
}

// Appends to points without clearing them, so callers decide whether points from different edges
// may join.
void flattenEdge(const AcDbHatch::Edge& edge, std::vector<AcGePoint2d>& points) {
    int steps = 0;
    switch (edge.type) {
    case AcDbHatch::kLine:
        points.push_back(edge.start);
        points.push_back(edge.end);
        return;
    case AcDbHatch::kSpline:
        flattenSpline(edge, points);
        return;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
        break;
    }
    // Arcs as chords; the angles (parameters of an elliptic arc, from its major axis) run
    // counter-clockwise, those of a clockwise arc from its start backwards.
    const double sweep = arcSweep(edge.startAngle, edge.endAngle, steps);
    const bool circle = edge.type == AcDbHatch::kCirArc;
    // For a circle the axes are the radius along x and along y. For an ellipse the minor axis is
    // the major turned a quarter turn counter-clockwise and scaled by ratio, so parameter t gives
    // centre + major·cos t + minor·sin t.
    const AcGeVector2d major = circle ? AcGeVector2d(edge.radius, 0.0) : edge.majorAxis;
    const AcGeVector2d minor =
        circle ? AcGeVector2d(0.0, edge.radius) : AcGeVector2d(-major.y, major.x) * edge.ratio;
    for (int i = 0; i <= steps; ++i) {
        const double angle = edge.startAngle + sweep * i / steps;
        // For example, a clockwise edge with start 0 and end π/2 runs turned from 0 to -π/2,
        // ending below the centre.
        const double turned = edge.counterClockwise ? angle : -angle;
        points.push_back(edge.center + major * std::cos(turned) + minor * std::sin(turned));
    }
}

// Each edge is flattened on its own, so no segment links one edge's end to the next edge's start.
// A polyline's last vertex always joins back to its first vertex, whatever loop.closed holds.
void flattenLoop(const AcDbHatch::Loop& loop,
                 std::vector<std::pair<AcGePoint2d, AcGePoint2d>>& segments) {
    std::vector<AcGePoint2d> points;
    auto addEdge = [&](const AcDbHatch::Edge& edge) {
        // Cleared for each edge, so a segment never joins the last point of one edge to the first
        // point of the next.
        points.clear();
        flattenEdge(edge, points);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            segments.emplace_back(points[i], points[i + 1]);
    };
    if (!(loop.type & AcDbHatch::kPolyline)) {
        for (const AcDbHatch::Edge& edge : loop.edges)
            addEdge(edge);
        return;
    }
    const size_t count = loop.vertices.size();
    // With no vertices no segments are made; a single vertex pairs with itself and yields one
    // zero-length segment.
    for (size_t i = 0; i < count; ++i)
        addEdge(bulgeEdge(loop.vertices[i].point, loop.vertices[(i + 1) % count].point,
                          loop.vertices[i].bulge));
}

// A positive bulge gives an arc from a counter-clockwise to b, a negative one an arc from b
// counter-clockwise to a. For example, a = (0,0), b = (2,0) and bulge 1 give centre (1,0), radius
// 1, angles π to 2π, passing through (1,-1).
AcDbHatch::Edge bulgeEdge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
    AcDbHatch::Edge edge;
    const double kStraight = 1e-12;
    const AcGeVector2d chord = b - a;
    // Tiny bulges and coincident ends become a line, which keeps the divides by 2·bulge and by the
    // chord length away from zero.
    if (std::fabs(bulge) < kStraight || chord.length() == 0.0) {
        edge.type = AcDbHatch::kLine;
        edge.start = a;
        edge.end = b;
        return edge;
    }
    // The centre lies off the chord's middle by half the chord times (1 - b^2) / 2b, to the
    // left of a to b.
    const double half = chord.length() / 2.0;
    // Unit normal to the chord, pointing left of the direction from a to b.
    const AcGeVector2d left = AcGeVector2d(-chord.y, chord.x) * (1.0 / chord.length());
    edge.type = AcDbHatch::kCirArc;
    edge.center = a + chord * 0.5 + left * (half * (1.0 - bulge * bulge) / (2.0 * bulge));
    edge.radius = (a - edge.center).length();
    const AcGePoint2d from = bulge > 0.0 ? a : b, to = bulge > 0.0 ? b : a;
    edge.startAngle = std::atan2(from.y - edge.center.y, from.x - edge.center.x);
    edge.endAngle = std::atan2(to.y - edge.center.y, to.x - edge.center.x);
    // startAngle is brought into [0, 2π) and endAngle is raised above it, so their difference is a
    // sweep in (0, 2π] that arcSweep leaves unchanged.
    if (edge.startAngle < 0.0)
        edge.startAngle += 2.0 * kPi;
    while (edge.endAngle <= edge.startAngle)
        edge.endAngle += 2.0 * kPi;
    // Direction is carried by which end is chosen as from, so the edge itself is always
    // counter-clockwise.
    edge.counterClockwise = true;
    return edge;
}

// Accepts codes 450 through 470 inclusive, plus 421 and 63; dwgInFields passes this test to
// dwgInKeptGroups when reading the gradient.
bool isGradientCode(int code) {
    const int kFirst = 450, kLast = 470, kColor = 421, kColorIndex = 63;
    return (code >= kFirst && code <= kLast) || code == kColor || code == kColorIndex;
}

} // namespace ovdb
