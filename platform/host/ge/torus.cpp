/* torus.cpp - tori and their line intersections: the quartic of the line parameter is solved
 * by isolating its real roots between the roots of its derivatives. */
#include "AcGeLinearEnt3d.h"
#include "AcGeTorus.h"
#include "ge_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using ovge::kTwoPi;

namespace {

double evalPoly(const double* c, int degree, double x) {
    double y = c[degree];
    for (int i = degree - 1; i >= 0; --i)
        y = y * x + c[i];
    return y;
}

// Real roots in [lo, hi] of c[0] + c[1] x + ... + c[degree] x^degree (c[degree] != 0),
// ascending. Between consecutive roots of the derivative the polynomial is monotone, so each
// such piece holds at most one root, found by bisection.
void realRoots(const double* c, int degree, double lo, double hi, std::vector<double>& roots) {
    if (degree == 1) {
        double x = -c[0] / c[1];
        if (x >= lo && x <= hi)
            roots.push_back(x);
        return;
    }
    double d[4];
    for (int i = 0; i < degree; ++i)
        d[i] = (i + 1) * c[i + 1];
    std::vector<double> ends{lo};
    realRoots(d, degree - 1, lo, hi, ends);
    ends.push_back(hi);
    for (size_t i = 0; i + 1 < ends.size(); ++i) {
        double a = ends[i], b = ends[i + 1];
        double fa = evalPoly(c, degree, a), fb = evalPoly(c, degree, b);
        if (fa == 0.0) {
            if (roots.empty() || roots.back() != a)
                roots.push_back(a);
            continue;
        }
        if ((fa < 0.0) == (fb < 0.0))
            continue;
        for (int k = 0; k < 200 && b - a > 0.0; ++k) {
            double m = 0.5 * (a + b);
            if (m <= a || m >= b)
                break;
            double fm = evalPoly(c, degree, m);
            if ((fm < 0.0) == (fa < 0.0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        roots.push_back(0.5 * (a + b));
    }
    double fhi = evalPoly(c, degree, hi);
    if (fhi == 0.0 && (roots.empty() || roots.back() != hi))
        roots.push_back(hi);
}

double inRange(double angle, double start) {
    return start + ovge::normalizeAngle(angle - start);
}

} // namespace

AcGeTorus::AcGeTorus()
    : mMajorRadius(2.0), mMinorRadius(1.0), mOrigin(AcGePoint3d::kOrigin),
      mAxis(AcGeVector3d::kZAxis), mRefAxis(AcGeVector3d::kXAxis), mStartU(0.0), mEndU(kTwoPi),
      mStartV(-ovge::kPi), mEndV(ovge::kPi) {}

AcGeTorus::AcGeTorus(double majorRadius, double minorRadius, const AcGePoint3d& origin,
                     const AcGeVector3d& axisOfSymmetry, const AcGeVector3d& refAxis,
                     double startAngleAroundAxis, double endAngleAroundAxis,
                     double startAngleAroundTube, double endAngleAroundTube)
    : AcGeTorus() {
    set(majorRadius, minorRadius, origin, axisOfSymmetry, refAxis, startAngleAroundAxis,
        endAngleAroundAxis, startAngleAroundTube, endAngleAroundTube);
}

AcGeTorus& AcGeTorus::set(double majorRadius, double minorRadius, const AcGePoint3d& origin,
                          const AcGeVector3d& axisOfSymmetry, const AcGeVector3d& refAxis,
                          double startAngleAroundAxis, double endAngleAroundAxis,
                          double startAngleAroundTube, double endAngleAroundTube) {
    mMajorRadius = majorRadius;
    mMinorRadius = minorRadius;
    mOrigin = origin;
    double len = axisOfSymmetry.length();
    if (len > 0.0)
        mAxis = axisOfSymmetry / len;
    AcGeVector3d ref = refAxis.orthoProject(mAxis);
    mRefAxis = ref.length() > 1e-12 * refAxis.length() && ref.length() > 0.0 ? ref / ref.length()
                                                                             : mAxis.perpVector();
    auto raise = [](double start, double end) {
        return end < start ? end + kTwoPi * std::ceil((start - end) / kTwoPi) : end;
    };
    mStartU = startAngleAroundAxis;
    mEndU = raise(mStartU, endAngleAroundAxis);
    mStartV = startAngleAroundTube;
    mEndV = raise(mStartV, endAngleAroundTube);
    return *this;
}

AcGePoint3d AcGeTorus::evalPoint(double aroundAxis, double aroundTube) const {
    AcGeVector3d side = mAxis.crossProduct(mRefAxis);
    double rho = mMajorRadius + mMinorRadius * std::cos(aroundTube);
    return mOrigin + (mRefAxis * std::cos(aroundAxis) + side * std::sin(aroundAxis)) * rho +
           mAxis * (mMinorRadius * std::sin(aroundTube));
}

double AcGeTorus::locate(const AcGePoint3d& point, double& aroundAxis, double& aroundTube) const {
    AcGeVector3d w = point - mOrigin;
    double z = w.dotProduct(mAxis);
    AcGeVector3d radial = w - mAxis * z;
    double rho = radial.length();
    aroundAxis = rho > 0.0 ? mRefAxis.angleTo(radial, mAxis) : 0.0;
    aroundTube = std::atan2(z, rho - mMajorRadius);
    return std::fabs(std::hypot(rho - mMajorRadius, z) - mMinorRadius);
}

bool AcGeTorus::inRanges(double aroundAxis, double aroundTube, const AcGeTol& tol) const {
    double slackU = mMajorRadius > 0.0 ? tol.equalPoint() / mMajorRadius : 0.0;
    double slackV = mMinorRadius > 0.0 ? tol.equalPoint() / mMinorRadius : 0.0;
    double u = inRange(aroundAxis, mStartU), v = inRange(aroundTube, mStartV);
    return (u <= mEndU + slackU || u >= mStartU + kTwoPi - slackU) &&
           (v <= mEndV + slackV || v >= mStartV + kTwoPi - slackV);
}

bool AcGeTorus::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    double u = 0.0, v = 0.0;
    return locate(point, u, v) <= tol.equalPoint() && inRanges(u, v, tol);
}

bool AcGeTorus::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                              AcGePoint3d& point2, AcGePoint3d& point3, AcGePoint3d& point4,
                              const AcGeTol& tol) const {
    numInt = 0;
    AcGePoint3d p = line.pointOnLine();
    AcGeVector3d v = line.evalPoint(1.0) - p;
    double speed = v.length();
    if (v.isZeroLength(tol))
        return false;
    // Local frame, unit direction, parameter s = distance from the foot of the torus centre
    // on the line: the point is q + s d with q . d = 0, which keeps the coefficients small.
    AcGeVector3d side = mAxis.crossProduct(mRefAxis);
    AcGeVector3d d = v / speed;
    AcGeVector3d w = p - mOrigin;
    double s0 = -w.dotProduct(d);
    AcGeVector3d q = w + d * s0;
    double qx = q.dotProduct(mRefAxis), qy = q.dotProduct(side);
    double dx = d.dotProduct(mRefAxis), dy = d.dotProduct(side);
    double R2 = mMajorRadius * mMajorRadius;
    double k = q.lengthSqrd() + R2 - mMinorRadius * mMinorRadius;
    // (s^2 + k)^2 - 4 R^2 ((qx + s dx)^2 + (qy + s dy)^2) = 0
    double c[5] = {k * k - 4.0 * R2 * (qx * qx + qy * qy), -8.0 * R2 * (qx * dx + qy * dy),
                   2.0 * k - 4.0 * R2 * (dx * dx + dy * dy), 0.0, 1.0};
    // Every root lies within the torus's reach of the foot point.
    double reach = q.length() + mMajorRadius + mMinorRadius + 1.0;
    std::vector<double> roots;
    realRoots(c, 4, -reach, reach, roots);
    // Tangent contacts: a critical point of the quartic where the line passes within
    // equalPoint of the surface is one meeting point; the roots that a line dipping by
    // equalPoint would produce around it (within sqrt(8 * minor * equalPoint)) merge into it.
    double dc[4] = {c[1], 2.0 * c[2], 3.0 * c[3], 4.0 * c[4]};
    std::vector<double> critical;
    realRoots(dc, 3, -reach, reach, critical);
    double merge = std::sqrt(8.0 * std::fabs(mMinorRadius) * tol.equalPoint()) + 1e-9 * reach;
    for (double s : critical) {
        double u = 0.0, t = 0.0;
        if (locate(mOrigin + q + d * s, u, t) > tol.equalPoint())
            continue;
        roots.erase(std::remove_if(roots.begin(), roots.end(),
                                   [&](double r) { return std::fabs(r - s) <= merge; }),
                    roots.end());
        roots.push_back(s);
    }
    std::sort(roots.begin(), roots.end());
    AcGePoint3d* out[4] = {&point1, &point2, &point3, &point4};
    double last = -HUGE_VAL;
    for (double s : roots) {
        double t = (s0 + s) / speed;
        AcGePoint3d at = p + v * t;
        double u = 0.0, tube = 0.0;
        locate(at, u, tube);
        if (s - last <= 1e-12 * reach || !line.isInside(t, tol) || !inRanges(u, tube, tol))
            continue;
        last = s;
        *out[numInt++] = at;
        if (numInt == 4)
            break;
    }
    return numInt > 0;
}

AcGeEntity3d& AcGeTorus::transformBy(const AcGeMatrix3d& m) {
    AcGeVector3d ref = m * mRefAxis, axis = m * mAxis;
    double scale = ref.length();
    mMajorRadius *= scale;
    mMinorRadius *= scale;
    mOrigin.transformBy(m);
    // A mirroring turns the sense of the angles around the axis over; the axis image keeps
    // the points where they were as long as it is taken as ref' x side'.
    AcGeVector3d sideImage = m * mAxis.crossProduct(mRefAxis);
    AcGeVector3d newAxis = ref.crossProduct(sideImage);
    if (newAxis.length() > 0.0 && scale > 0.0) {
        mAxis = newAxis / newAxis.length();
        mRefAxis = ref / scale;
        // The tube angles keep their sense only if the axis image points along the new axis.
        if (axis.dotProduct(mAxis) < 0.0) {
            double start = mStartV;
            mStartV = -mEndV;
            mEndV = -start;
        }
    }
    return *this;
}
