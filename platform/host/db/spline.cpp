/* spline.cpp - the host's spline: fitting through fit points, evaluation (de Boor),
 * drawing, editing, the curve protocol and filing. */
#include "db_spline.h"

#include <cmath>

#include "curve_geometry.h"
#include "db_filer.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "polyline_segments.h"
#include "rx_define.h"
#include "rx_host.h"

namespace {

// The factory OV_RX_DEFINE_MEMBERS registers for the class named SPLINE; each call returns a new
// empty spline that the caller owns.
AcRxObject* makeSpline() {
    return new AcDbSpline;
}

// take refuses any degree above this.
const int kMaxDegree = 11;
// Each knot span with a length above zero is sampled at this many chords. The samples serve
// drawing, extents, near and perpendicular snaps, and the first search of getParamAtPoint.
const int kSpanPoints = 16;
// The bit of m_flags that marks a rational spline. fit clears it, and dwgInFields sets it for
// older files that filed weights.
const Adesk::Int16 kRationalFlag = 4;
// The flags drawing files before kDxfRoundTripGroups kept: closed 1, periodic 2,
// planar 8, linear 16.
const Adesk::Int16 kOldKeptFlags = 1 | 2 | 8 | 16;
const int kDxfWeight = 41; // a control point's weight, in their order
const int kDxfKnotTolerance = 42;
const int kDxfControlTolerance = 43;
const int kDxfFitTolerance = 44;
const int kDxfStartTangent = 12;
const int kDxfEndTangent = 13;
/* The bit of each end tangent (start, end) among those a DXF read gave as zero. */
const Adesk::Int16 kZeroTangentBits[2] = {1, 2};

// Lets fit reject an overflowing result and the readers reject corrupt tangents; a NaN or infinite
// coordinate fails it.
bool isFiniteVector(const AcGeVector3d& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

// Weighted sum of two points' coordinates. With b the origin and wb zero it scales a point, which
// evaluate uses to move into and out of homogeneous coordinates.
AcGePoint3d combine(const AcGePoint3d& a, double wa, const AcGePoint3d& b, double wb) {
    return AcGePoint3d(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb);
}

/* A cubic piece in the local parameter s: a + b s + c s^2 + d s^3. */
struct Cubic {
    // The coefficients are vectors, and the piece's point at s is the origin plus a + b s + c s^2
    // + d s^3. blossom(s, s, s) gives back that point: the three averaged terms become s, s^2 and
    // s^3.
    AcGeVector3d a, b, c, d;
    /* The blossom at three local parameters. */
    AcGePoint3d blossom(double x, double y, double z) const {
        return AcGePoint3d::kOrigin + a + b * ((x + y + z) / 3.0) +
               c * ((x * y + y * z + x * z) / 3.0) + d * (x * y * z);
    }
};

/* The second derivatives at the fit points q (at the running chord lengths t) of the C2
 * cubic through them. An end with a tangent given (not zero) is clamped: the curve leaves
 * it along the tangent at unit speed, the speed of a parameter that runs with the chord
 * length (as other readers fit through end tangents). An end without one is natural: no
 * curvature there. The rows of the tridiagonal system are solved by the Thomas elimination;
 * every row is diagonally dominant. */
std::vector<AcGeVector3d> secondDerivatives(const std::vector<AcGePoint3d>& q,
                                            const std::vector<double>& t,
                                            const AcGeVector3d& startTangent,
                                            const AcGeVector3d& endTangent) {
    // There is one row per fit point, and the caller must give at least two points with strictly
    // increasing t. The defaults (diagonal 1, off-diagonals 0, right side 0) make an end row read
    // M = 0, the natural end. Only a clamped end overwrites its row.
    const int m = (int)q.size();
    std::vector<double> below(m, 0.0), diagonal(m, 1.0), above(m, 0.0);
    std::vector<AcGeVector3d> rhs(m, AcGeVector3d());
    // The divided difference of the points over chord span i: the chord's direction at unit speed.
    const auto slope = [&](int i) { return (q[i + 1] - q[i]) / (t[i + 1] - t[i]); };
    if (!startTangent.isZeroLength()) {
        const double h = t[1] - t[0];
        diagonal[0] = 2.0 * h;
        above[0] = h;
        // The clamped start row is 2h M0 + h M1 = 6 (slope0 - T0). T0 is the start tangent made
        // unit length, so only its direction counts, not its size.
        rhs[0] = (slope(0) - startTangent.normal()) * 6.0;
    }
    // Interior rows keep the first derivative continuous at point i: h(i-1) M(i-1) +
    // 2(h(i-1)+h(i)) Mi + h(i) M(i+1) = 6 (slope i - slope i-1).
    for (int i = 1; i < m - 1; ++i) {
        below[i] = t[i] - t[i - 1];
        above[i] = t[i + 1] - t[i];
        diagonal[i] = 2.0 * (below[i] + above[i]);
        rhs[i] = (slope(i) - slope(i - 1)) * 6.0;
    }
    if (!endTangent.isZeroLength()) {
        const double h = t[m - 1] - t[m - 2];
        below[m - 1] = h;
        diagonal[m - 1] = 2.0 * h;
        rhs[m - 1] = (endTangent.normal() - slope(m - 2)) * 6.0;
    }
    // Forward elimination leaves row 0 unchanged. A natural end row has below 0, so its factor is
    // zero and it keeps M = 0. Example: points (0,0), (1,1), (2,0) at t 0, 1, 2 with natural ends.
    // Row 1 is M0 + 4 M1 + M2 = 6((1,-1) - (1,1)) = (0,-12), so M1 = (0,-3).
    for (int i = 1; i < m; ++i) {
        const double factor = below[i] / diagonal[i - 1];
        diagonal[i] -= factor * above[i - 1];
        rhs[i] -= rhs[i - 1] * factor;
    }
    std::vector<AcGeVector3d> second(m, AcGeVector3d());
    // Back substitution from the last row upward, using the reduced diagonal and the unchanged
    // above values.
    second[m - 1] = rhs[m - 1] / diagonal[m - 1];
    for (int i = m - 2; i >= 0; --i)
        second[i] = (rhs[i] - second[i + 1] * above[i]) / diagonal[i];
    return second;
}

} // namespace

OV_RX_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, _T("SPLINE"), makeSpline)

AcDbSpline::AcDbSpline() = default;

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance)
    : m_fitTolerance(fitTolerance) {
    // Only order 4 (a cubic) is fitted. Any other order, or a fit that fails, leaves an empty
    // spline that has only the fit tolerance set.
    if (order != 4)
        return;
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < fitPoints.length(); ++i)
        points.push_back(fitPoints[i]);
    fit(points, AcGeVector3d(), AcGeVector3d());
}

AcDbSpline::~AcDbSpline() = default;

bool AcDbSpline::fit(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
                     const AcGeVector3d& endTangent) {
    // Only consecutive equal points are dropped. A point met again later is kept, so every chord
    // length below is above zero and t strictly increases.
    std::vector<AcGePoint3d> q;
    for (const AcGePoint3d& point : fitPoints) {
        if (q.empty() || !q.back().isEqualTo(point))
            q.push_back(point);
    }
    const int m = (int)q.size();
    // Fewer than two distinct points fit nothing. The result is false, and no member has changed.
    if (m < 2)
        return false;
    std::vector<double> t(m, 0.0);
    // Chord-length parameters: t starts at 0 and grows by each distance, so the domain runs from 0
    // to the polyline's length.
    for (int i = 1; i < m; ++i)
        t[i] = t[i - 1] + q[i].distanceTo(q[i - 1]);
    const std::vector<AcGeVector3d> second = secondDerivatives(q, t, startTangent, endTangent);
    // The clamped knot vector has four copies of the first parameter, the interior parameters, and
    // four copies of the last. That gives m + 6 knots for m + 2 control points, the count take
    // requires. For m = 3: {0,0,0,0,t1,t2,t2,t2,t2}, nine knots and five control points.
    std::vector<double> knots(4, t[0]);
    for (int i = 1; i < m - 1; ++i)
        knots.push_back(t[i]);
    knots.insert(knots.end(), 4, t[m - 1]);
    // Control point i is the blossom at knots i+1 .. i+3 of a piece those knots surround.
    std::vector<AcGePoint3d> controls;
    for (int i = 0; i < m + 2; ++i) {
        // Piece j is chosen from those the knots i+1 to i+3 touch, clamped to 0 to m-2. For i = 0
        // these knots are all t0, so the first control point is blossom(0,0,0) = q0. The last
        // control point is likewise the last fit point.
        const int j = std::min(std::max(i - 2, 0), m - 2);
        const double h = t[j + 1] - t[j];
        Cubic piece;
        piece.a = q[j].asVector();
        // The first derivative at s = 0 of the cubic with end points qj and qj+1 and end second
        // derivatives Mj and Mj+1. c = Mj/2 and d = (Mj+1 - Mj)/(6h) complete the same piece.
        piece.b = (q[j + 1] - q[j]) / h - (second[j] * 2.0 + second[j + 1]) * (h / 6.0);
        piece.c = second[j] / 2.0;
        piece.d = (second[j + 1] - second[j]) / (6.0 * h);
        controls.push_back(
            piece.blossom(knots[i + 1] - t[j], knots[i + 2] - t[j], knots[i + 3] - t[j]));
        // Points too far apart overflow the arithmetic: no curve is fitted through them.
        if (!std::isfinite(t[m - 1]) || !isFiniteVector(controls.back().asVector()))
            return false;
    }
    // Members change only here, after every control point has proved finite, so a refusal leaves
    // the spline whole. The tangents are not stored here. Flags other than the rational bit are
    // kept.
    m_degree = 3;
    m_knots = knots;
    m_controls = controls;
    m_fits = q;
    m_weights.clear(); // the fitted cubic is non-rational
    m_flags = Adesk::Int16(m_flags & ~kRationalFlag);
    return true;
}

// A knot vector is accepted only when it has one knot per control point plus degree + 1, one
// positive finite weight per control point (or none), finite non-decreasing knots and a domain of
// positive length. Example: degree 3 with 4 control points needs 8 knots and knots[4] > knots[3].
// A refusal changes nothing. Flags, tangents and tolerances are never touched.
bool AcDbSpline::take(int degree, const std::vector<double>& knots,
                      const std::vector<AcGePoint3d>& controls,
                      const std::vector<AcGePoint3d>& fits, const std::vector<double>& weights) {
    if (degree < 1 || degree > kMaxDegree || controls.size() < (size_t)degree + 1 ||
        knots.size() != controls.size() + degree + 1 ||
        (!weights.empty() && weights.size() != controls.size()))
        return false;
    for (double weight : weights) {
        if (!(std::isfinite(weight) && weight > 0.0))
            return false;
    }
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    if (!(knots[controls.size()] > knots[degree]))
        return false;
    m_degree = degree;
    m_knots = knots;
    m_controls = controls;
    m_fits = fits;
    m_weights = weights;
    return true;
}

// The caller must ensure control points exist. span is the last index from p to n-1 whose knot is
// at or below param. A param at or past the domain's end uses span n-1, so the end is evaluated in
// the last span.
AcGePoint3d AcDbSpline::evaluate(double param) const {
    const int p = m_degree;
    const int n = (int)m_controls.size();
    int span = p;
    while (span < n - 1 && param >= m_knots[span + 1])
        ++span;
    // A rational spline is evaluated in homogeneous coordinates: each control point times its
    // weight, with the weights combined alongside, divided by the weight found.
    const bool rational = !m_weights.empty();
    // Copies the p + 1 control points that act on the span, so the triangle below can overwrite
    // them.
    std::vector<AcGePoint3d> points(m_controls.begin() + (span - p),
                                    m_controls.begin() + (span + 1));
    std::vector<double> weights(points.size(), 1.0);
    for (int j = 0; rational && j <= p; ++j) {
        weights[j] = m_weights[span - p + j];
        points[j] = combine(points[j], weights[j], AcGePoint3d::kOrigin, 0.0);
    }
    // The de Boor triangle. A denominator of zero (repeated knots) gives alpha 0, which takes the
    // left point. After p rounds, points[p] holds the curve's point, or its homogeneous form for a
    // rational spline.
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            const double denominator = m_knots[i + p - r + 1] - m_knots[i];
            const double alpha = denominator > 0.0 ? (param - m_knots[i]) / denominator : 0.0;
            points[j] = combine(points[j - 1], 1.0 - alpha, points[j], alpha);
            weights[j] = weights[j - 1] * (1.0 - alpha) + weights[j] * alpha;
        }
    }
    return rational ? combine(points[p], 1.0 / weights[p], AcGePoint3d::kOrigin, 0.0) : points[p];
}

int AcDbSpline::degree() const {
    assertReadEnabled();
    return m_degree;
}

int AcDbSpline::numControlPoints() const {
    assertReadEnabled();
    return (int)m_controls.size();
}

// Any index outside the control points returns eInvalidInput and leaves point as it was.
Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
    assertReadEnabled();
    if (index < 0 || index >= (int)m_controls.size())
        return Acad::eInvalidInput;
    point = m_controls[index];
    return Acad::eOk;
}

int AcDbSpline::numFitPoints() const {
    assertReadEnabled();
    return (int)m_fits.size();
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
    assertReadEnabled();
    if (index < 0 || index >= (int)m_fits.size())
        return Acad::eInvalidInput;
    point = m_fits[index];
    return Acad::eOk;
}

// The index is checked before any write check. The refit runs on a scratch spline with the stored
// end tangents, so a failing fit leaves this spline unchanged and returns eInvalidInput.
Acad::ErrorStatus AcDbSpline::setFitPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= (int)m_fits.size())
        return Acad::eInvalidInput;
    std::vector<AcGePoint3d> fits = m_fits;
    fits[index] = point;
    AcDbSpline refit;
    if (!refit.fit(fits, m_startTangent, m_endTangent))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    take(refit.m_degree, refit.m_knots, refit.m_controls, fits);
    return Acad::eOk;
}

double AcDbSpline::fitTolerance() const {
    assertReadEnabled();
    return m_fitTolerance;
}

AcGePoint3dArray AcDbSpline::drawnPoints() const {
    AcGePoint3dArray points;
    if (m_controls.empty())
        return points;
    // Spans of zero length (repeated knots) are skipped. The first span sampled gives its start
    // point; later spans start at step 1, since their start equals the previous end. A cubic with
    // two spans of positive length gives 17 + 16 = 33 points.
    for (size_t k = m_degree; k < m_controls.size(); ++k) {
        const double from = m_knots[k];
        const double to = m_knots[k + 1];
        if (!(to > from))
            continue;
        for (int step = points.length() == 0 ? 0 : 1; step <= kSpanPoints; ++step)
            points.append(evaluate(from + (to - from) * step / kSpanPoints));
    }
    return points;
}

bool AcDbSpline::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGePoint3dArray points = drawnPoints();
    // An empty spline passes a polyline of zero points.
    mode->geometry().polyline((Adesk::UInt32)points.length(), points.asArrayPtr());
    return true;
}

void AcDbSpline::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    // The count is given in characters, not bytes, so it matches the TCHAR buffer in both
    // character widths.
    _sntprintf(line, sizeof line / sizeof line[0],
               _T("%18s  Degree: %d  Control points: %d  Fit points: %d\n"), _T(""), m_degree,
               (int)m_controls.size(), (int)m_fits.size());
    ovrx_print(line);
    for (const AcGePoint3d& point : m_fits)
        ovdb::listPoint(_T("Fit point"), point);
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // The box bounds the sampled points, not the control points. For an empty spline extents is
    // left as it was.
    const AcGePoint3dArray points = drawnPoints();
    if (points.length() == 0)
        return Acad::eInvalidExtents;
    AcDbExtents box;
    for (int i = 0; i < points.length(); ++i)
        box.addPoint(points[i]);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    for (AcGePoint3d& point : m_controls)
        point.transformBy(transform);
    for (AcGePoint3d& point : m_fits)
        point.transformBy(transform);
    // Tangents are transformed as vectors and not made unit length; fit later uses only their
    // direction.
    m_startTangent.transformBy(transform);
    m_endTangent.transformBy(transform);
    const AcGeVector3d normal = transform * m_normal;
    // A normal the transform sends to zero keeps its old value; any other result is made unit
    // length.
    if (!normal.isZeroLength())
        m_normal = normal.normal();
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbSpline::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                            AcDbIntArray&) const {
    assertReadEnabled();
    // The grips are the fit points when there are any, otherwise the control points.
    // moveGripPointsAt chooses the same list, so the indices agree.
    for (const AcGePoint3d& point : m_fits.empty() ? m_controls : m_fits) {
        points.append(point);
        osnapModes.append(AcDb::kOsModeNode);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::moveGripPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    assertWriteEnabled();
    std::vector<AcGePoint3d>& points = m_fits.empty() ? m_controls : m_fits;
    std::vector<AcGePoint3d> moved = points;
    for (int i = 0; i < indices.length(); ++i) {
        // Indices outside the list are ignored.
        if (indices[i] >= 0 && indices[i] < (int)moved.size())
            moved[indices[i]] += offset;
    }
    // Control points move directly. Fit points are refitted with the stored tangents; when that
    // fit fails the spline stays as it was, and the status is still eOk.
    if (m_fits.empty())
        m_controls = moved;
    else
        fit(moved, m_startTangent, m_endTangent);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                             const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                             AcGePoint3dArray& snaps, AcDbIntArray&) const {
    assertReadEnabled();
    if (m_controls.empty())
        return Acad::eOk;
    // End snaps are the points at the two ends of the domain. Near and perpendicular snaps work on
    // the sampled polyline as an open chain. Any other mode adds nothing.
    if (mode == AcDb::kOsModeEnd) {
        snaps.append(evaluate(m_knots[m_degree]));
        snaps.append(evaluate(m_knots[m_controls.size()]));
    } else if (mode == AcDb::kOsModeNear || mode == AcDb::kOsModePerp) {
        ovdb::segmentsSnaps(ovdb::chainSegments(drawnPoints(), false), mode, pickPoint, lastPoint,
                            snaps);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
    assertReadEnabled();
    if (m_controls.empty())
        return Acad::eInvalidInput;
    // The domain starts at knot degree and ends at knot n (the number of control points), the
    // clamped ends of the knot vector.
    param = m_knots[m_degree];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
    assertReadEnabled();
    if (m_controls.empty())
        return Acad::eInvalidInput;
    param = m_knots[m_controls.size()];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& point) const {
    double param = 0.0;
    Acad::ErrorStatus status = getStartParam(param);
    return status == Acad::eOk ? getPointAtParam(param, point) : status;
}

Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& point) const {
    double param = 0.0;
    Acad::ErrorStatus status = getEndParam(param);
    return status == Acad::eOk ? getPointAtParam(param, point) : status;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
    assertReadEnabled();
    if (m_controls.empty())
        return Acad::eInvalidInput;
    const double lo = m_knots[m_degree];
    const double hi = m_knots[m_controls.size()];
    // The slack is 1e-10 of the domain's length, or at least 1e-10. A parameter inside the slack
    // is clamped to the domain: for a domain 0 to 50, 50.000000001 is accepted and evaluated at
    // 50.
    const double tolerance = 1e-10 * std::fmax(1.0, hi - lo);
    if (!(param >= lo - tolerance && param <= hi + tolerance))
        return Acad::eInvalidInput;
    point = evaluate(std::fmin(std::fmax(param, lo), hi));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    assertReadEnabled();
    if (m_controls.empty())
        return Acad::eInvalidInput;
    // The nearest of the sampled parameters, then a golden-section search around it.
    const double lo = m_knots[m_degree];
    const double hi = m_knots[m_controls.size()];
    // Sixteen samples per control point: 5 control points give 80 sample steps over the domain.
    const int samples = kSpanPoints * (int)m_controls.size();
    const double step = (hi - lo) / samples;
    int best = 0;
    for (int i = 1; i <= samples; ++i) {
        if (evaluate(lo + i * step).distanceTo(point) <
            evaluate(lo + best * step).distanceTo(point))
            best = i;
    }
    // The search brackets one sample step on each side of the nearest sample, cut at the domain's
    // ends. It finds a local minimum of the distance inside that bracket.
    double a = std::fmax(lo, lo + (best - 1) * step);
    double b = std::fmin(hi, lo + (best + 1) * step);
    // The reciprocal of the golden ratio. Each round keeps the part of the bracket nearer the
    // smaller distance, shrinking it by this factor.
    const double ratio = 0.6180339887498949;
    for (int iteration = 0; iteration < 100 && b - a > 1e-14 * (hi - lo); ++iteration) {
        const double c = b - (b - a) * ratio;
        const double d = a + (b - a) * ratio;
        if (evaluate(c).distanceTo(point) < evaluate(d).distanceTo(point))
            b = d;
        else
            a = c;
    }
    const double found = (a + b) / 2.0;
    // A point farther from the curve than the equal-point tolerance gives eInvalidInput and leaves
    // param as it was.
    if (evaluate(found).distanceTo(point) > AcGeContext::gTol.equalPoint())
        return Acad::eInvalidInput;
    param = found;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getProjectedCurve(const AcGePlane& plane,
                                                const AcGeVector3d& direction,
                                                AcDbCurve*& projected) const {
    assertReadEnabled();
    projected = nullptr;
    // A zero direction, or one perpendicular to the plane's normal (along the plane), cannot
    // project and gives eInvalidInput with projected null.
    if (m_controls.empty() || direction.isZeroLength() ||
        direction.isPerpendicularTo(plane.normal()))
        return Acad::eInvalidInput;
    auto* spline = new AcDbSpline;
    std::vector<AcGePoint3d> controls;
    for (const AcGePoint3d& point : m_controls)
        controls.push_back(point.project(plane, direction));
    std::vector<AcGePoint3d> fits;
    for (const AcGePoint3d& point : m_fits)
        fits.push_back(point.project(plane, direction));
    // Knots and weights are kept and each control and fit point is projected along the direction.
    // Tangents and normal are not copied, so the new spline has the defaults. The caller owns the
    // new spline.
    spline->take(m_degree, m_knots, controls, fits, m_weights);
    spline->m_flags = m_flags;
    spline->m_fitTolerance = m_fitTolerance;
    spline->m_knotTolerance = m_knotTolerance;
    spline->m_controlTolerance = m_controlTolerance;
    spline->setPropertiesFrom(this);
    projected = spline;
    return Acad::eOk;
}

namespace {

void writePoints(AcDbDwgFiler* filer, const std::vector<AcGePoint3d>& points) {
    filer->writeUInt32((Adesk::UInt32)points.size());
    for (const AcGePoint3d& point : points)
        filer->writePoint3d(point);
}

bool readPoints(AcDbDwgFiler* filer, std::vector<AcGePoint3d>& points) {
    Adesk::UInt32 count = 0;
    // The count is read first, and the vector is sized only after hasRoomFor accepts count points
    // of three doubles each.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 3 * sizeof(double)))
        return false;
    points.resize(count);
    for (AcGePoint3d& point : points)
        filer->readPoint3d(&point);
    return filer->filerStatus() == Acad::eOk;
}

} // namespace

Acad::ErrorStatus AcDbSpline::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The order here is the one dwgInFields reads. Every field is always written, whatever the old
    // versions lacked.
    filer->writeInt16((Adesk::Int16)m_degree);
    filer->writeDouble(m_fitTolerance);
    filer->writeUInt32((Adesk::UInt32)m_knots.size());
    for (double knot : m_knots)
        filer->writeDouble(knot);
    writePoints(filer, m_controls);
    writePoints(filer, m_fits);
    filer->writeUInt32((Adesk::UInt32)m_weights.size());
    for (double weight : m_weights)
        filer->writeDouble(weight);
    filer->writeInt16(m_flags);
    filer->writeVector3d(m_startTangent);
    filer->writeVector3d(m_endTangent);
    filer->writeVector3d(m_normal);
    filer->writeDouble(m_knotTolerance);
    filer->writeDouble(m_controlTolerance);
    filer->writeInt16(m_zeroTangents);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::Int16 degree = 0;
    double tolerance = 0.0;
    Adesk::UInt32 count = 0;
    // Everything is read into locals and stored only after checking, so a corrupt record leaves
    // the members as they were.
    filer->readInt16(&degree);
    filer->readDouble(&tolerance);
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, sizeof(double)))
        return filer->filerStatus();
    std::vector<double> knots(count, 0.0);
    for (double& knot : knots)
        filer->readDouble(&knot);
    std::vector<AcGePoint3d> controls;
    std::vector<AcGePoint3d> fits;
    if (filer->filerStatus() != Acad::eOk || !readPoints(filer, controls) ||
        !readPoints(filer, fits))
        return filer->filerStatus();
    // Files before weights were filed hold splines without them.
    count = 0;
    // Weights and flags are read only from kKeptEntityGroups on. Older files give none, and their
    // flags stay 0.
    if (filer->formatVersion() >= ovdb::format::kKeptEntityGroups &&
        (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, sizeof(double))))
        return filer->filerStatus();
    std::vector<double> weights(count, 0.0);
    for (double& weight : weights)
        filer->readDouble(&weight);
    Adesk::Int16 flags = 0;
    if (filer->formatVersion() >= ovdb::format::kKeptEntityGroups)
        filer->readInt16(&flags);
    AcGeVector3d tangents[2];
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double tolerances[2] = {1e-10, 1e-10};
    const bool older = filer->formatVersion() < ovdb::format::kDxfRoundTripGroups;
    // Older files keep only the flags in kOldKeptFlags. The rational bit is derived from whether
    // weights were filed.
    if (older && !weights.empty())
        flags = Adesk::Int16((flags & kOldKeptFlags) | kRationalFlag);
    else if (older)
        flags = Adesk::Int16(flags & kOldKeptFlags);
    // Tangents, normal and the knot and control tolerances are filed from kDxfRoundTripGroups on.
    // Older files get zero tangents, the Z axis and 1e-10.
    if (!older) {
        for (AcGeVector3d& tangent : tangents)
            filer->readVector3d(&tangent);
        if (ovdb::readDwgNormalOrNone(filer, normal) != Acad::eOk)
            return filer->filerStatus();
        for (double& value : tolerances)
            filer->readDouble(&value);
    }
    Adesk::Int16 zeroTangents = 0;
    if (filer->formatVersion() >= ovdb::format::kVertexFlagsAsRead)
        filer->readInt16(&zeroTangents);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // A spline with no knots, points or weights is accepted as empty without take, whatever its
    // degree.
    const bool empty = knots.empty() && controls.empty() && fits.empty() && weights.empty();
    const bool finite = isFiniteVector(tangents[0]) && isFiniteVector(tangents[1]) &&
                        std::isfinite(tolerances[0]) && std::isfinite(tolerances[1]);
    if (!finite || (!empty && !take(degree, knots, controls, fits, weights))) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    if (empty) {
        m_knots.clear();
        m_controls.clear();
        m_fits.clear();
        m_weights.clear();
    }
    m_fitTolerance = tolerance;
    m_flags = flags;
    m_startTangent = tangents[0];
    m_endTangent = tangents[1];
    m_normal = normal;
    m_knotTolerance = tolerances[0];
    m_controlTolerance = tolerances[1];
    // Only the two end bits are kept; other bits read are dropped.
    m_zeroTangents = Adesk::Int16(zeroTangents & (kZeroTangentBits[0] | kZeroTangentBits[1]));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbSpline"));
    // The normal group is written only when it is not the Z axis, so a zero normal read from DXF
    // goes back out as zero.
    if (m_normal != AcGeVector3d::kZAxis)
        filer->writeItem(AcDb::kDxfNormalX, m_normal);
    filer->writeItem(AcDb::kDxfInt16, m_flags);
    filer->writeItem(AcDb::kDxfInt16 + 1, (Adesk::Int16)m_degree);
    filer->writeItem(AcDb::kDxfInt16 + 2, (Adesk::Int16)m_knots.size());
    filer->writeItem(AcDb::kDxfInt16 + 3, (Adesk::Int16)m_controls.size());
    filer->writeItem(AcDb::kDxfInt16 + 4, (Adesk::Int16)m_fits.size());
    filer->writeItem(kDxfKnotTolerance, m_knotTolerance);
    filer->writeItem(kDxfControlTolerance, m_controlTolerance);
    filer->writeItem(kDxfFitTolerance, m_fitTolerance);
    const AcGeVector3d* tangents[2] = {&m_startTangent, &m_endTangent};
    // An end tangent is written when it is not zero, or when a read gave it as zero. A zero
    // tangent that no file gave stays unwritten.
    for (int end = 0; end < 2; ++end)
        if (!tangents[end]->isZeroLength() || (m_zeroTangents & kZeroTangentBits[end]) != 0)
            filer->writeItem(kDxfStartTangent + end, *tangents[end]);
    // Order of the lists: knots, weights, control points, fit points.
    for (double knot : m_knots)
        filer->writeItem(AcDb::kDxfReal, knot);
    for (double weight : m_weights)
        filer->writeItem(kDxfWeight, weight);
    for (const AcGePoint3d& point : m_controls)
        filer->writeItem(AcDb::kDxfXCoord, point);
    for (const AcGePoint3d& point : m_fits)
        filer->writeItem(AcDb::kDxfXCoord + 1, point);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    int flags = 0;
    // Defaults when a group is missing: degree 3, knot and control tolerance 1e-10, fit tolerance
    // 0, no tangents, the Z axis.
    int degree = 3;
    // The counts of knots, control points and fit points, kNoCount for a count not given: the
    // groups given are counted then.
    const int kNoCount = -1;
    int counts[3] = {kNoCount, kNoCount, kNoCount};
    double tolerances[3] = {1e-10, 1e-10, 0.0}; // knots, control points, fit points
    AcGeVector3d tangents[2];
    bool tangentGiven[2] = {false, false};
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::vector<double> knots;
    std::vector<AcGePoint3d> controls;
    std::vector<AcGePoint3d> fits;
    std::vector<double> weights;
    status = ovdb::dxfInSubclass(filer, _T("AcDbSpline"), [&](const resbuf& item) {
        switch (item.restype) {
        case 70:
            flags = item.resval.rint;
            return true;
        case 71:
            degree = item.resval.rint;
            return true;
        case 72:
        case 73:
        case 74:
            // 72, 73 and 74 give the counts of knots, control points and fit points, at indices 0
            // to 2.
            counts[item.restype - 72] = item.resval.rint;
            return true;
        case 40:
            knots.push_back(item.resval.rreal);
            return true;
        case kDxfWeight:
            weights.push_back(item.resval.rreal);
            return true;
        case 10:
            controls.push_back(ovdb::pointOf(item));
            return true;
        case 11:
            fits.push_back(ovdb::pointOf(item));
            return true;
        case kDxfKnotTolerance:
        case kDxfControlTolerance:
        case kDxfFitTolerance:
            // 42, 43 and 44 give the knot, control and fit tolerances, at indices 0 to 2.
            tolerances[item.restype - kDxfKnotTolerance] = item.resval.rreal;
            return true;
        case kDxfStartTangent:
        case kDxfEndTangent:
            tangents[item.restype - kDxfStartTangent] = ovdb::vectorOf(item);
            tangentGiven[item.restype - kDxfStartTangent] = true;
            return true;
        case AcDb::kDxfNormalX:
            // A zero normal (some writers give every spline one) is none given: kept as
            // zero, to be written back as read.
            if (ovdb::vectorOf(item).isZeroLength())
                normal = AcGeVector3d();
            else
                ovdb::takeDxfNormal(filer, item, normal, _T("a spline"));
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    // A count given must equal the groups read: a 73 of 5 with four 10 groups fails the read. A
    // count not given always passes.
    const int given[3] = {(int)knots.size(), (int)controls.size(), (int)fits.size()};
    bool countsMatch = true;
    for (int i = 0; i < 3; ++i)
        countsMatch = countsMatch && (counts[i] == kNoCount || counts[i] == given[i]);
    // A rational spline may leave its weights out: all 1. Weights given make the spline
    // rational whatever its flags say, as other readers draw it.
    const bool rational = (flags & kRationalFlag) != 0 || !weights.empty();
    // With no control points the filled weights stay empty, and the rational spline is then
    // refused below.
    if (weights.empty() && rational)
        weights.assign(controls.size(), 1.0);
    bool finite = true;
    for (double value : tolerances)
        finite = finite && std::isfinite(value);
    for (const AcGeVector3d& tangent : tangents)
        finite = finite && isFiniteVector(tangent);
    bool taken = false;
    if (countsMatch && finite) {
        // Control points given are taken as they stand. Without them, only a non-rational cubic is
        // fitted through the fit points with the tangents read. Anything else, a count mismatch or
        // a non-finite value reports eBadDxfSequence and keeps the members.
        if (!controls.empty())
            taken = take(degree, knots, controls, fits, weights);
        else
            taken = !rational && degree == 3 && fit(fits, tangents[0], tangents[1]);
    }
    if (!taken) {
        filer->setError(Acad::eBadDxfSequence, _T("bad data of a spline"));
        return filer->filerStatus();
    }
    // The flags are stored as read, even when weights given made the spline rational without the
    // flag.
    m_flags = Adesk::Int16(flags);
    m_knotTolerance = tolerances[0];
    m_controlTolerance = tolerances[1];
    m_fitTolerance = tolerances[2];
    m_startTangent = tangents[0];
    m_endTangent = tangents[1];
    // A zero tangent is none for the fit, and written back as read.
    m_zeroTangents = 0;
    for (int end = 0; end < 2; ++end)
        if (tangentGiven[end] && tangents[end].isZeroLength())
            m_zeroTangents = Adesk::Int16(m_zeroTangents | kZeroTangentBits[end]);
    m_normal = normal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                            AcGePoint3dArray& points, Adesk::GsMarker,
                                            Adesk::GsMarker) const {
    assertReadEnabled();
    // The work is done by intersectCurves with this spline and the other entity.
    return ovdb::intersectCurves(this, other, type, points);
}
