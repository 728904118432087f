/* circarc.cpp - circular arcs: construction, evaluation, intersections with lines and
 * planes, transformation. */
#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "ge_internal.h"

#include <algorithm>
#include <cmath>

using ovge::kTwoPi;

// A full turn within this slack makes a full circle.
static const double kFullTurnSlack = 1e-10;

AcGeCircArc3d::AcGeCircArc3d()
    : mCenter(AcGePoint3d::kOrigin), mNormal(AcGeVector3d::kZAxis), mRefVec(AcGeVector3d::kXAxis),
      mRadius(1.0), mStartAngle(0.0), mEndAngle(kTwoPi) {}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : AcGeCircArc3d() {
    set(center, normal, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal,
                             const AcGeVector3d& refVec, double radius, double startAngle,
                             double endAngle)
    : AcGeCircArc3d() {
    set(center, normal, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& point,
                             const AcGePoint3d& end)
    : AcGeCircArc3d() {
    set(start, point, end);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal,
                                  double radius) {
    // The reference vector given here goes through setAxes, which replaces it with
    // mNormal.perpVector() when it has no usable part across the normal.
    return set(center, normal, AcGeVector3d::kIdentity, radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal,
                                  const AcGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle) {
    mCenter = center;
    mRadius = radius;
    setAxes(normal, refVec);
    return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& start, const AcGePoint3d& point,
                                  const AcGePoint3d& end) {
    // The centre is where the perpendicular bisectors of start-point and point-end meet in
    // the plane of the three points.
    AcGeVector3d a = start - point, b = end - point;
    // axb is normal to the plane of the three points; the relative test against the squared
    // lengths turns away nearly collinear points and leaves the arc unchanged.
    AcGeVector3d axb = a.crossProduct(b);
    double denom = 2.0 * axb.lengthSqrd();
    if (denom <= 1e-24 * a.lengthSqrd() * b.lengthSqrd() || denom == 0.0)
        return *this;
    // This is the circumcentre relative to point, ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2):
    // start (1,0,0), point (0,1,0), end (-1,0,0) give a x b = (0,0,-2), offset (0,-1,0) and the
    // centre at the origin.
    AcGeVector3d offset = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / denom;
    AcGePoint3d center = point + offset;
    // start -> point -> end counter-clockwise about the normal.
    AcGeVector3d normal = (point - start).crossProduct(end - point);
    // Taking start as the reference puts start at angle 0, so the angle of end is the sweep, pi in
    // the example.
    AcGeVector3d ref = start - center;
    mCenter = center;
    mRadius = ref.length();
    setAxes(normal, ref);
    // paramOf measures from mStartAngle, so it is zeroed before paramOf(end) is called.
    mStartAngle = 0.0;
    return setAngles(0.0, paramOf(end));
}

AcGeCircArc3d& AcGeCircArc3d::setCenter(const AcGePoint3d& center) {
    mCenter = center;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setRadius(double radius) {
    mRadius = radius;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec) {
    // A zero normal keeps the previous mNormal, and the reference is then measured against that
    // one.
    double len = normal.length();
    if (len > 0.0)
        mNormal = ovge::unitKept(normal, len);
    AcGeVector3d inPlane = ovge::squareKept(refVec, mNormal);
    double inLen = inPlane.length();
    // A reference with almost no part across the normal, such as one parallel to it or a zero
    // vector, is replaced by mNormal.perpVector().
    if (inLen <= 1e-12 * std::max(refVec.length(), 1e-300) || inLen == 0.0)
        mRefVec = mNormal.perpVector();
    else
        mRefVec = ovge::unitKept(inPlane, inLen);
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
    // An end below the start is raised by whole turns until it is not below it: start 5, end 1
    // gives ceil(0.637) = 1 turn and an end of 7.283; equal angles stay equal.
    if (endAngle < startAngle)
        endAngle += kTwoPi * std::ceil((startAngle - endAngle) / kTwoPi);
    mStartAngle = startAngle;
    mEndAngle = endAngle;
    return *this;
}

void AcGeCircArc3d::getInterval(AcGeInterval& interval) const {
    interval = AcGeInterval(mStartAngle, mEndAngle);
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
    // side = normal x ref completes a right-handed frame in the plane, so angles grow
    // counter-clockwise about mNormal.
    AcGeVector3d side = mNormal.crossProduct(mRefVec);
    return mCenter + (mRefVec * std::cos(param) + side * std::sin(param)) * mRadius;
}

AcGeVector3d AcGeCircArc3d::derivativeAt(double param) const {
    AcGeVector3d side = mNormal.crossProduct(mRefVec);
    // The derivative of evalPoint; its length is mRadius at every param.
    return (side * std::cos(param) - mRefVec * std::sin(param)) * mRadius;
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
    // Only the part of point - centre in the arc's plane counts, so a point off the plane gets the
    // angle of its foot; the centre itself has no angle and maps to mStartAngle.
    AcGeVector3d v = (point - mCenter).orthoProject(mNormal);
    if (v.length() == 0.0)
        return mStartAngle;
    double angle = mRefVec.angleTo(v, mNormal);
    // The angle is shifted through normalizeAngle relative to mStartAngle so that it can be
    // compared with mEndAngle directly.
    return mStartAngle + ovge::normalizeAngle(angle - mStartAngle);
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
    double a = paramOf(point, tol);
    // A parameter past mEndAngle falls in the arc's gap, so the nearer of the two end points is
    // returned instead.
    if (a <= mEndAngle)
        return evalPoint(a);
    AcGePoint3d s = startPoint(), e = endPoint();
    return point.distanceTo(s) <= point.distanceTo(e) ? s : e;
}

bool AcGeCircArc3d::isClosed(const AcGeTol&) const {
    // Closure is decided by the sweep alone, not by comparing end points with tol.
    return mEndAngle - mStartAngle >= kTwoPi - kFullTurnSlack;
}

AcGeCurve3d& AcGeCircArc3d::reverseParam() {
    // Negating the normal flips side, so evalPoint(-t) afterwards equals evalPoint(t) before;
    // negating and swapping the angles then traces the same points backwards.
    mNormal = -mNormal;
    double start = mStartAngle;
    mStartAngle = -mEndAngle;
    mEndAngle = -start;
    return *this;
}

AcGeEntity3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m) {
    // r1 and r2 are the images of the radius along the reference and along side; their cross
    // product gives the new normal, radius and reference come from r1 alone, and the angles are
    // left as they were.
    AcGeVector3d r1 = m * (mRefVec * mRadius);
    AcGeVector3d r2 = m * (mNormal.crossProduct(mRefVec) * mRadius);
    mCenter.transformBy(m);
    AcGeVector3d n = r1.crossProduct(r2);
    // A matrix that flattens the circle to a line or a point leaves radius 0 and keeps the old
    // axes.
    if (n.length() == 0.0 || r1.length() == 0.0) {
        mRadius = 0.0;
        return *this;
    }
    mNormal = n / n.length();
    mRefVec = r1 / r1.length();
    mRadius = r1.length();
    return *this;
}

AcGeEntity3d* AcGeCircArc3d::project(const AcGePlane& plane, const AcGeVector3d& direction,
                                     const AcGeTol& tol) const {
    // The ellipse code does the projection; the caller owns the heap object returned, whether it
    // is that image or the arc built below.
    AcGeEntity3d* image = AcGeEllipArc3d(*this).project(plane, direction, tol);
    auto* ellipse = image != nullptr && image->type() == AcGe::kEllipArc3d
                        ? static_cast<AcGeEllipArc3d*>(image)
                        : nullptr;
    if (ellipse == nullptr || !ellipse->isCircular(tol))
        return image;
    // A round image (the circle seen square-on) stays a circular arc, with the same angles.
    auto* arc = new AcGeCircArc3d(ellipse->center(), ellipse->normal(), ellipse->majorAxis(),
                                  ellipse->majorRadius(), ellipse->startAng(), ellipse->endAng());
    // The ellipse image is replaced by the new arc, so it is freed here.
    delete image;
    return arc;
}

// Gives 0, 1 or 2 parameters along dir where the line meets the circle, for a point already in the
// arc's plane; parameters are in units of dir because foot is divided by |dir|^2.
int AcGeCircArc3d::circleLineParams(const AcGePoint3d& point, const AcGeVector3d& dir,
                                    double params[2], const AcGeTol& tol) const {
    double len2 = dir.lengthSqrd();
    if (len2 == 0.0)
        return 0;
    double foot = (mCenter - point).dotProduct(dir) / len2;
    // h is the distance from the centre to the foot of the perpendicular; within equalPoint of the
    // radius the line counts as tangent and yields one point.
    double h = (point + dir * foot).distanceTo(mCenter);
    if (std::fabs(h - mRadius) <= tol.equalPoint()) {
        params[0] = foot;
        return 1;
    }
    if (h > mRadius)
        return 0;
    // half is the chord half-length divided by |dir|: radius 1, centre at the origin, point
    // (-2,0.5,0) and dir (1,0,0) give foot 2, h 0.5, half 0.866 and params 1.134 and 2.866.
    double half = std::sqrt(mRadius * mRadius - h * h) / std::sqrt(len2);
    params[0] = foot - half;
    params[1] = foot + half;
    return 2;
}

// Keeps the candidates whose angle lies on the arc, writing them in turn to point1 then point2,
// each snapped onto the circle by evaluating its angle; slack turns the point tolerance into an
// angle.
void AcGeCircArc3d::keepOnArc(int count, const AcGePoint3d* candidates, int& numInt,
                              AcGePoint3d& point1, AcGePoint3d& point2, const AcGeTol& tol) const {
    numInt = 0;
    double slack = mRadius > 0.0 ? tol.equalPoint() / mRadius : 0.0;
    for (int i = 0; i < count; ++i) {
        double a = paramOf(candidates[i]);
        // An angle just before the start counts too.
        bool inside = a <= mEndAngle + slack || a >= mStartAngle + kTwoPi - slack;
        if (!inside)
            continue;
        (numInt == 0 ? point1 : point2) = evalPoint(a);
        ++numInt;
    }
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                                  AcGePoint3d& point2, const AcGeTol& tol) const {
    numInt = 0;
    AcGePoint3d p = line.pointOnLine();
    // v spans parameters 0 to 1 of the line, so the parameters found along v can go straight to
    // line.isInside.
    AcGeVector3d v = line.evalPoint(1.0) - p;
    if (v.isZeroLength(tol))
        return false;
    double offPlane = (p - mCenter).dotProduct(mNormal);
    // The line counts as lying in the plane when its direction has almost no normal part and its
    // base point is within equalPoint of the plane.
    if (std::fabs(v.dotProduct(mNormal)) <= 1e-12 * v.length() &&
        std::fabs(offPlane) <= tol.equalPoint()) {
        // In the arc's plane: the exact meeting points with the circle.
        AcGePoint3d candidates[2];
        int count = 0;
        double params[2];
        // Dropping p onto the plane along the normal keeps the line's parameters while
        // circleLineParams works in the plane.
        int n = circleLineParams(p - mNormal * offPlane, v, params, tol);
        for (int i = 0; i < n; ++i)
            if (line.isInside(params[i], tol))
                candidates[count++] = p + v * params[i];
        keepOnArc(count, candidates, numInt, point1, point2, tol);
        return numInt > 0;
    }
    // Elsewhere: the places where the arc comes within equalPoint of the line, ray or segment,
    // that is the local minima of that distance along the arc that are small enough.
    auto gap = [&](double a) {
        AcGePoint3d q = evalPoint(a);
        return q.distanceTo(line.closestPointTo(q, tol));
    };
    // With 512 samples a full circle is probed every 2pi/512, about 0.0123 radians; values holds
    // the gap at each sample.
    const int samples = 512;
    bool closed = isClosed(tol);
    double step = (mEndAngle - mStartAngle) / samples;
    double values[samples + 1];
    for (int i = 0; i <= samples; ++i)
        values[i] = gap(mStartAngle + i * step);
    double found[2];
    double foundParam[2];
    int count = 0;
    for (int i = 0; i <= samples && step > 0.0; ++i) {
        if (closed && i == samples)
            break; // the same point as i = 0
        // A sample is a local minimum when it is above neither neighbour; on a closed arc the
        // first sample's left neighbour wraps to samples - 1, at open ends a sample is its own
        // neighbour, and in a run of equal values only the first is kept.
        int before = i > 0 ? i - 1 : (closed ? samples - 1 : 0);
        int after = i < samples ? i + 1 : i;
        if (values[i] > values[before] || values[i] > values[after] ||
            (i > 0 && values[i] == values[i - 1]))
            continue;
        // Golden-section search between the neighbouring samples.
        double lo = mStartAngle + (i > 0 || closed ? i - 1 : 0) * step;
        double hi = mStartAngle + (i < samples ? i + 1 : samples) * step;
        // ratio is about 0.618; each pass shrinks [lo, hi] by that factor and reuses one of the
        // two inner values.
        const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
        double c = hi - ratio * (hi - lo), d = lo + ratio * (hi - lo);
        double fc = gap(c), fd = gap(d);
        for (int k = 0; k < 100 && hi - lo > 1e-16 * (1.0 + std::fabs(lo)); ++k) {
            if (fc < fd) {
                hi = d;
                d = c;
                fd = fc;
                c = hi - ratio * (hi - lo);
                fc = gap(c);
            } else {
                lo = c;
                c = d;
                fc = fd;
                d = lo + ratio * (hi - lo);
                fd = gap(d);
            }
        }
        double a = 0.5 * (lo + hi);
        // If the search ends worse than the sample it started from, the sample is kept.
        if (gap(a) > values[i])
            a = mStartAngle + i * step;
        // Only minima within equalPoint of the line count, and at most two are taken, in the order
        // met along the arc.
        if (gap(a) > tol.equalPoint() || count == 2)
            continue;
        foundParam[count] = line.paramOf(evalPoint(a));
        found[count++] = a;
    }
    // The two points are then reported in the order of their parameters on the line.
    if (count == 2 && foundParam[1] < foundParam[0])
        std::swap(found[0], found[1]);
    for (int i = 0; i < count; ++i)
        (i == 0 ? point1 : point2) = evalPoint(found[i]);
    numInt = count;
    return numInt > 0;
}

bool AcGeCircArc3d::intersectWith(const AcGePlane& plane, int& numInt, AcGePoint3d& point1,
                                  AcGePoint3d& point2, const AcGeTol& tol) const {
    numInt = 0;
    AcGeVector3d m = plane.normal();
    if (m.isZeroLength(tol) || mNormal.isParallelTo(m, tol))
        return false;
    // The line common to both planes runs along normal x plane normal, through the point
    // reached from the centre along the plane normal's part in the arc's plane.
    AcGeVector3d dir = mNormal.crossProduct(m);
    // dir lies in both planes; w is the plane normal's part in the arc's plane, and the scale m .
    // (P - C) / |w|^2 puts through on the plane because m . w equals |w|^2 for a unit mNormal.
    AcGeVector3d w = m - mNormal * m.dotProduct(mNormal);
    AcGePoint3d through =
        mCenter + w * (m.dotProduct(plane.pointOnPlane() - mCenter) / w.lengthSqrd());
    double params[2];
    int n = circleLineParams(through, dir, params, tol);
    AcGePoint3d candidates[2];
    for (int i = 0; i < n; ++i)
        candidates[i] = through + dir * params[i];
    keepOnArc(n, candidates, numInt, point1, point2, tol);
    return numInt > 0;
}

bool AcGeCircArc3d::projIntersectWith(const AcGeLinearEnt3d& line, const AcGeVector3d& projDir,
                                      int& numInt, AcGePoint3d& pointOnArc1,
                                      AcGePoint3d& pointOnArc2, AcGePoint3d& pointOnLine1,
                                      AcGePoint3d& pointOnLine2, const AcGeTol& tol) const {
    numInt = 0;
    // across is the normal part of projDir; the perpendicular check below keeps it away from zero
    // before anything is divided by it.
    double across = projDir.dotProduct(mNormal);
    if (projDir.isZeroLength(tol) || projDir.isPerpendicularTo(mNormal, tol))
        return false;
    AcGePoint3d p = line.pointOnLine();
    AcGeVector3d v = line.evalPoint(1.0) - p;
    // The line moved along projDir into the arc's plane keeps its parameters.
    AcGePoint3d pIn = p - projDir * ((p - mCenter).dotProduct(mNormal) / across);
    AcGeVector3d vIn = v - projDir * (v.dotProduct(mNormal) / across);
    double params[2];
    int n = circleLineParams(pIn, vIn, params, tol);
    for (int i = 0; i < n; ++i) {
        if (!line.isInside(params[i], tol))
            continue;
        AcGePoint3d candidate = pIn + vIn * params[i];
        int kept = 0;
        AcGePoint3d onArc, unused;
        keepOnArc(1, &candidate, kept, onArc, unused, tol);
        if (kept == 0)
            continue;
        (numInt == 0 ? pointOnArc1 : pointOnArc2) = onArc;
        (numInt == 0 ? pointOnLine1 : pointOnLine2) = p + v * params[i];
        ++numInt;
    }
    return numInt > 0;
}
