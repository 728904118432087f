/* ellipse.cpp - elliptical arcs: evaluation, parameters, plane intersections, and the
 * principal axes of an affine image (transforms and projections of arcs). */
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "ge_internal.h"

#include <algorithm>
#include <cmath>

using ovge::kPi;
using ovge::kTwoPi;

namespace {

// The principal form of the ellipse centre + a cos t + b sin t (conjugate semi-diameters a
// and b): u and v are the semi-axes (|u| >= |v|, u . v = 0) and shift the parameter offset,
// so that centre + a cos t + b sin t = centre + u cos(t - shift) + v sin(t - shift).
void principalAxes(const AcGeVector3d& a, const AcGeVector3d& b, AcGeVector3d& u, AcGeVector3d& v,
                   double& shift) {
    // This shift makes u . v vanish, since u . v = a.b cos 2s - (|a|^2 - |b|^2) sin 2s / 2: a
    // (2,0,0) and b (0,3,0) give shift pi/2, u (0,3,0) and v (-2,0,0).
    shift = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
    u = a * std::cos(shift) + b * std::sin(shift);
    v = b * std::cos(shift) - a * std::sin(shift);
    // The other root lies a quarter turn away; taking it and mapping (u, v) to (v, -u) keeps the
    // identity while putting the longer axis in u.
    if (u.lengthSqrd() < v.lengthSqrd()) {
        shift += 0.5 * kPi;
        AcGeVector3d w = u;
        u = v;
        v = -w;
    }
}

} // namespace

AcGeEllipArc3d::AcGeEllipArc3d()
    : mCenter(AcGePoint3d::kOrigin), mMajorAxis(AcGeVector3d::kXAxis),
      mMinorAxis(AcGeVector3d::kYAxis), mMajorRadius(1.0), mMinorRadius(1.0), mStartAngle(0.0),
      mEndAngle(kTwoPi) {}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                               const AcGeVector3d& minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle)
    : AcGeEllipArc3d() {
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGeCircArc3d& arc)
    : AcGeEllipArc3d(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()),
                     arc.radius(), arc.radius(), arc.startAng(), arc.endAng()) {}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                                    const AcGeVector3d& minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle) {
    mCenter = center;
    mMajorRadius = majorRadius;
    mMinorRadius = minorRadius;
    setAxes(majorAxis, minorAxis);
    return setAngles(startAngle, endAngle);
}

AcGeEllipArc3d& AcGeEllipArc3d::setCenter(const AcGePoint3d& center) {
    mCenter = center;
    return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setAxes(const AcGeVector3d& majorAxis,
                                        const AcGeVector3d& minorAxis) {
    double len = majorAxis.length();
    // A zero major axis keeps the previous one.
    if (len > 0.0)
        mMajorAxis = ovge::unitKept(majorAxis, len);
    AcGeVector3d minor = ovge::squareKept(minorAxis, mMajorAxis);
    double minorLen = minor.length();
    // When squareKept leaves nothing of the minor axis, a direction perpendicular to the major
    // axis is built from perpVector instead.
    mMinorAxis = minorLen > 0.0 ? ovge::unitKept(minor, minorLen)
                                : mMajorAxis.perpVector().crossProduct(mMajorAxis).normal();
    return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setMajorRadius(double radius) {
    mMajorRadius = radius;
    return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setMinorRadius(double radius) {
    mMinorRadius = radius;
    return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setAngles(double startAngle, double endAngle) {
    // An end below the start is raised by whole turns: start 5 and end 1 give an end of 1 + 2pi =
    // 7.283.
    if (endAngle < startAngle)
        endAngle += kTwoPi * std::ceil((startAngle - endAngle) / kTwoPi);
    mStartAngle = startAngle;
    mEndAngle = endAngle;
    return *this;
}

bool AcGeEllipArc3d::isCircular(const AcGeTol& tol) const {
    // Only the radii are compared, against the point tolerance.
    return std::fabs(mMajorRadius - mMinorRadius) <= tol.equalPoint();
}

void AcGeEllipArc3d::getInterval(AcGeInterval& interval) const {
    interval = AcGeInterval(mStartAngle, mEndAngle);
}

AcGePoint3d AcGeEllipArc3d::evalPoint(double param) const {
    return mCenter + mMajorAxis * (mMajorRadius * std::cos(param)) +
           mMinorAxis * (mMinorRadius * std::sin(param));
}

AcGeVector3d AcGeEllipArc3d::derivativeAt(double param) const {
    return mMinorAxis * (mMinorRadius * std::cos(param)) -
           mMajorAxis * (mMajorRadius * std::sin(param));
}

double AcGeEllipArc3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const {
    AcGeVector3d w = point - mCenter;
    double t = 0.0;
    // Dividing by the radii maps the ellipse onto the unit circle, where atan2 gives the angle; a
    // zero radius skips this step.
    if (mMajorRadius != 0.0 && mMinorRadius != 0.0)
        t = std::atan2(w.dotProduct(mMinorAxis) / mMinorRadius,
                       w.dotProduct(mMajorAxis) / mMajorRadius);
    // A point more than equalPoint off the ellipse takes the parameter of its nearest point over a
    // full turn instead.
    if (evalPoint(t).distanceTo(point) > tol.equalPoint())
        t = nearestParam(point, AcGeVector3d::kIdentity, 0.0, kTwoPi);
    return mStartAngle + ovge::normalizeAngle(t - mStartAngle);
}

bool AcGeEllipArc3d::isClosed(const AcGeTol&) const {
    return mEndAngle - mStartAngle >= kTwoPi - 1e-10;
}

AcGeCurve3d& AcGeEllipArc3d::reverseParam() {
    // Flipping the minor axis makes evalPoint(-t) the old evalPoint(t), so the negated, swapped
    // angles trace the same points in reverse.
    mMinorAxis = -mMinorAxis;
    double start = mStartAngle;
    mStartAngle = -mEndAngle;
    mEndAngle = -start;
    return *this;
}

AcGeEntity3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m) {
    AcGeVector3d u, v;
    double shift = 0.0;
    // The images of the semi-axes are conjugate semi-diameters of the new ellipse; principalAxes
    // turns them into perpendicular axes, and subtracting shift from both angles keeps each end at
    // its image point.
    principalAxes(m * (mMajorAxis * mMajorRadius), m * (mMinorAxis * mMinorRadius), u, v, shift);
    mCenter.transformBy(m);
    mMajorRadius = u.length();
    mMinorRadius = v.length();
    if (mMajorRadius > 0.0)
        mMajorAxis = u / mMajorRadius;
    if (mMinorRadius > 0.0)
        mMinorAxis = v / mMinorRadius;
    else
        setAxes(mMajorAxis, AcGeVector3d::kIdentity);
    mStartAngle -= shift;
    mEndAngle -= shift;
    return *this;
}

AcGeEntity3d* AcGeEllipArc3d::project(const AcGePlane& plane, const AcGeVector3d& direction,
                                      const AcGeTol& tol) const {
    AcGeVector3d n = plane.normal();
    if (direction.isZeroLength(tol) || n.isZeroLength(tol) || direction.isPerpendicularTo(n, tol))
        return nullptr;
    double across = direction.dotProduct(n);
    // along slides a vector parallel to direction until it has no normal part, so along(w) . n = 0
    // and the image lies in the plane.
    auto along = [&](const AcGeVector3d& w) { return w - direction * (w.dotProduct(n) / across); };
    AcGePoint3d c = mCenter.project(plane, direction);
    AcGeVector3d u, v;
    double shift = 0.0;
    principalAxes(along(mMajorAxis * mMajorRadius), along(mMinorAxis * mMinorRadius), u, v, shift);
    double start = mStartAngle - shift, end = mEndAngle - shift;
    // A minor semi-axis no longer than equalPoint means the ellipse is seen edge-on; the caller
    // owns whichever heap object is returned.
    if (v.length() > tol.equalPoint())
        return new AcGeEllipArc3d(c, u, v, u.length(), v.length(), start, end);
    // Seen edge-on: the segment between the extremes of cos over [start, end].
    double lo = std::min(std::cos(start), std::cos(end));
    double hi = std::max(std::cos(start), std::cos(end));
    // Every multiple of pi inside [start, end] is a turning point of cos: start 0.5 and end 4 give
    // 0.878 and -0.654 plus cos pi = -1, so the segment runs from u times -1 to u times 0.878.
    for (double k = std::ceil(start / kPi); k * kPi <= end; k += 1.0) {
        double value = std::cos(k * kPi);
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    return new AcGeLineSeg3d(c + u * lo, c + u * hi);
}

bool AcGeEllipArc3d::intersectWith(const AcGePlane& plane, int& numInt, AcGePoint3d& point1,
                                   AcGePoint3d& point2, const AcGeTol& tol) const {
    numInt = 0;
    AcGeVector3d normal = this->normal(), m = plane.normal();
    if (m.isZeroLength(tol) || normal.isParallelTo(m, tol))
        return false;
    // The line common to both planes is built as for circular arcs; through and dir are used only
    // after the radius check.
    AcGeVector3d dir = normal.crossProduct(m);
    AcGeVector3d w = m - normal * m.dotProduct(normal);
    AcGePoint3d through =
        mCenter + w * (m.dotProduct(plane.pointOnPlane() - mCenter) / w.lengthSqrd());
    if (mMajorRadius <= 0.0 || mMinorRadius <= 0.0)
        return false;
    // In the ellipse's scaled coordinates the ellipse is the unit circle.
    AcGeVector3d q = through - mCenter;
    // x, y, dx and dy are through and dir in coordinates scaled by the radii, where the ellipse is
    // the unit circle and the line keeps its parameters.
    double x = q.dotProduct(mMajorAxis) / mMajorRadius, y = q.dotProduct(mMinorAxis) / mMinorRadius;
    double dx = dir.dotProduct(mMajorAxis) / mMajorRadius;
    double dy = dir.dotProduct(mMinorAxis) / mMinorRadius;
    double a = dx * dx + dy * dy;
    double foot = -(x * dx + y * dy) / a;
    double hx = x + foot * dx, hy = y + foot * dy;
    double h = std::sqrt(hx * hx + hy * hy);
    double params[2];
    int n = 0;
    // The distance from the unit circle is scaled back by the larger radius before the tangency
    // test against equalPoint.
    if (std::fabs(h - 1.0) * std::max(mMajorRadius, mMinorRadius) <= tol.equalPoint()) {
        params[n++] = foot;
    } else if (h < 1.0) {
        double half = std::sqrt((1.0 - h * h) / a);
        params[n++] = foot - half;
        params[n++] = foot + half;
    }
    // slack turns the point tolerance into an angle using the smaller radius.
    double slack = tol.equalPoint() / std::min(mMajorRadius, mMinorRadius);
    for (int i = 0; i < n; ++i) {
        // Each crossing is mapped to its ellipse parameter; one past the end that is not just
        // before the start is off the arc.
        double t = paramOf(through + dir * params[i], tol);
        if (t > mEndAngle + slack && t < mStartAngle + kTwoPi - slack)
            continue;
        (numInt == 0 ? point1 : point2) = evalPoint(t);
        ++numInt;
    }
    return numInt > 0;
}
