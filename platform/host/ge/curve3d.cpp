/* curve3d.cpp - what every curve answers through its parameter: nearest points, sampling,
 * end points, tangents and projection along a plane's normal. */
#include "AcGeCurve3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"

#include <algorithm>
#include <cmath>

namespace {

// Squared distance of a and b after removing the component along the unit direction d.
double seenDistanceSqrd(const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& d) {
    AcGeVector3d w = a - b;
    // With a zero d nothing is removed and this is the plain squared distance.
    w -= d * w.dotProduct(d);
    return w.lengthSqrd();
}

AcGeVector3d unitOrZero(const AcGeVector3d& v) {
    double len = v.length();
    // A zero vector gives kIdentity instead of a division by zero.
    return len > 0.0 ? v / len : AcGeVector3d::kIdentity;
}

} // namespace

// Finds the parameter in [lo, hi] whose point is nearest to point as seen along unitDirection: a
// scan of 257 samples, a golden-section search between the best sample's neighbours, then up to
// four Newton steps.
double AcGeCurve3d::nearestParam(const AcGePoint3d& point, const AcGeVector3d& unitDirection,
                                 double lo, double hi) const {
    const int samples = 256;
    double step = (hi - lo) / samples;
    int best = 0;
    double bestDist = seenDistanceSqrd(evalPoint(lo), point, unitDirection);
    // Strict < keeps the first of equal minima; for lo 0 and hi 2pi the step is about 0.0245.
    for (int i = 1; i <= samples; ++i) {
        double d = seenDistanceSqrd(evalPoint(lo + i * step), point, unitDirection);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    // With lo equal to hi every sample is the same point, so lo is returned at once.
    if (step == 0.0)
        return lo;
    // The bracket spans one step either side of the best sample, clipped to the interval.
    double a = lo + std::max(best - 1, 0) * step;
    double b = lo + std::min(best + 1, samples) * step;
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = seenDistanceSqrd(evalPoint(c), point, unitDirection);
    double fd = seenDistanceSqrd(evalPoint(d), point, unitDirection);
    for (int i = 0; i < 100 && b - a > 1e-15 * (1.0 + std::fabs(a)); ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = seenDistanceSqrd(evalPoint(c), point, unitDirection);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = seenDistanceSqrd(evalPoint(d), point, unitDirection);
        }
    }
    double t = 0.5 * (a + b);
    // The best sample is kept if the search ended worse than it.
    if (seenDistanceSqrd(evalPoint(t), point, unitDirection) > bestDist)
        t = lo + best * step;
    // The search leaves t good to about the square root of the rounding error; Newton steps
    // on the slope g(t) = seen(C(t) - point) . seen(C'(t)) finish the job.
    auto slope = [&](double u) {
        AcGeVector3d w = evalPoint(u) - point, d = derivativeAt(u);
        w -= unitDirection * w.dotProduct(unitDirection);
        d -= unitDirection * d.dotProduct(unitDirection);
        return w.dotProduct(d);
    };
    for (int i = 0; i < 4; ++i) {
        // dg is a central difference of slope with a step scaled to t; a non-positive dg means t
        // is not near a minimum, so Newton stops.
        double h = 1e-6 * (1.0 + std::fabs(t));
        double g = slope(t), dg = (slope(t + h) - slope(t - h)) / (2.0 * h);
        if (dg <= 0.0)
            break;
        // Each step is clamped to [lo, hi] and rejected if it increases the seen distance, so
        // Newton can only improve on the search.
        double next = std::min(std::max(t - g / dg, lo), hi);
        if (seenDistanceSqrd(evalPoint(next), point, unitDirection) >
            seenDistanceSqrd(evalPoint(t), point, unitDirection))
            break;
        t = next;
    }
    return t;
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& point, const AcGeTol&) const {
    AcGeInterval interval;
    getInterval(interval);
    // An unbounded curve cannot be scanned, so its own paramOf picks the nearest point.
    if (!interval.isBounded())
        return evalPoint(paramOf(point));
    return evalPoint(
        nearestParam(point, AcGeVector3d::kIdentity, interval.lowerBound(), interval.upperBound()));
}

AcGePoint3d AcGeCurve3d::projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                            const AcGeTol& tol) const {
    AcGeInterval interval;
    getInterval(interval);
    // A zero direction or an unbounded interval falls back to the ordinary nearest point.
    if (direction.isZeroLength(tol) || !interval.isBounded())
        return closestPointTo(point, tol);
    return evalPoint(
        nearestParam(point, unitOrZero(direction), interval.lowerBound(), interval.upperBound()));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& point, const AcGeTol& tol) const {
    return closestPointTo(point, tol).distanceTo(point);
}

bool AcGeCurve3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    return distanceTo(point, tol) <= tol.equalPoint();
}

bool AcGeCurve3d::isOn(const AcGePoint3d& point, double& param, const AcGeTol& tol) const {
    if (!isOn(point, tol))
        return false;
    // param is written only when the point is on the curve.
    param = paramOf(point, tol);
    return true;
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& point) const {
    AcGeInterval interval;
    getInterval(interval);
    // A start point exists only when the lower bound is finite; the end point below follows the
    // same rule.
    if (!std::isfinite(interval.lowerBound()))
        return false;
    point = evalPoint(interval.lowerBound());
    return true;
}

bool AcGeCurve3d::hasEndPoint(AcGePoint3d& point) const {
    AcGeInterval interval;
    getInterval(interval);
    if (!std::isfinite(interval.upperBound()))
        return false;
    point = evalPoint(interval.upperBound());
    return true;
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const {
    AcGePoint3d start, end;
    // Closed here means both end points exist and coincide within tol.
    return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}

void AcGeCurve3d::getSamplePoints(int numSample, AcGePoint3dArray& points) const {
    AcGeInterval interval;
    getInterval(interval);
    if (numSample <= 0 || !interval.isBounded())
        return;
    double lo = interval.lowerBound(), hi = interval.upperBound();
    // A single sample is just the start, which also avoids dividing by numSample - 1 = 0.
    if (numSample == 1) {
        points.append(evalPoint(lo));
        return;
    }
    for (int i = 0; i < numSample; ++i)
        points.append(evalPoint(i == numSample - 1 ? hi : lo + i * (hi - lo) / (numSample - 1)));
}

namespace {

struct Sampler {
    const AcGeCurve3d& curve;
    double eps;
    AcGePoint3dArray& points;
    AcGeDoubleArray& params;

    // Appends the samples of (t0, t1], splitting while the chord strays more than eps.
    void piece(double t0, const AcGePoint3d& p0, double t1, const AcGePoint3d& p1, int depth) {
        double tm = 0.5 * (t0 + t1);
        AcGePoint3d pm = curve.evalPoint(tm);
        AcGePoint3d chordMid = p0 + (p1 - p0) * 0.5;
        // Flatness is judged at the parameter midpoint only; at depth 10 a piece is accepted
        // whatever its error, and an eps of 0 splits every piece down to that depth.
        if (depth < 10 && pm.distanceTo(chordMid) > eps) {
            piece(t0, p0, tm, pm, depth + 1);
            piece(tm, pm, t1, p1, depth + 1);
            return;
        }
        // Only the end point is appended and the caller appends the very first start, so
        // neighbouring pieces never repeat a point and params rise in order.
        points.append(p1);
        params.append(t1);
    }
};

} // namespace

void AcGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  AcGePoint3dArray& points, AcGeDoubleArray& params) const {
    // Four first pieces, so that a closed curve's equal end points do not hide its bulk;
    // ten levels of halving below them bound the count at 4096 points.
    Sampler sampler{*this, approxEps > 0.0 ? approxEps : 0.0, points, params};
    AcGePoint3d p0 = evalPoint(fromParam);
    points.append(p0);
    params.append(fromParam);
    const int first = 4;
    for (int i = 1; i <= first; ++i) {
        // The last piece ends exactly at toParam, free of rounding in the division.
        double t1 = i == first ? toParam : fromParam + i * (toParam - fromParam) / first;
        double t0 = fromParam + (i - 1) * (toParam - fromParam) / first;
        AcGePoint3d p1 = evalPoint(t1);
        sampler.piece(t0, p0, t1, p1, 0);
        p0 = p1;
    }
}

bool AcGeCurve3d::tangent(const AcGePoint3d& point, AcGeLine3d& line, const AcGeTol& tol) const {
    double param = 0.0;
    if (!isOn(point, param, tol))
        return false;
    AcGeVector3d d = derivativeAt(param);
    if (d.isZeroLength(tol))
        return false;
    // The line passes through the curve's own point at param, not through the given point.
    line.set(evalPoint(param), d);
    return true;
}

AcGeEntity3d* AcGeCurve3d::orthoProject(const AcGePlane& plane, const AcGeTol& tol) const {
    // Projecting along the plane's own normal is the orthogonal projection.
    return project(plane, plane.normal(), tol);
}
