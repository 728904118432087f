/* linearent.cpp - lines, line segments and rays; the segment tangent to two curves. */
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"

#include <algorithm>
#include <cmath>

// Divides the stored vector by its length, so the result is unit length whenever the vector is
// nonzero; a zero vector yields kIdentity instead of a division by zero.
AcGeVector3d AcGeLinearEnt3d::direction() const {
    double len = mVector.length();
    return len > 0.0 ? mVector / len : AcGeVector3d::kIdentity;
}

// Only the direction vectors are compared, so parallel entities need not share a carrier and their
// parameter intervals play no part.
bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const {
    return mVector.isParallelTo(other.mVector, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const {
    if (!isParallelTo(other, tol))
        return false;
    // Projects the other entity's base point onto this unbounded carrier, with no clamping to the
    // interval, and tests that the foot lands on that point; together with the parallel test, both
    // carriers then lie on one line within tolerance.
    AcGePoint3d foot = mPoint + mVector * AcGeLinearEnt3d::paramOf(other.mPoint);
    return foot.isEqualTo(other.mPoint, tol);
}

double AcGeLinearEnt3d::clampParam(double param) const {
    AcGeInterval interval;
    getInterval(interval);
    // Clamps into the bounds from getInterval; with a ray's upper bound of HUGE_VAL only the lower
    // bound can take effect.
    return std::min(std::max(param, interval.lowerBound()), interval.upperBound());
}

bool AcGeLinearEnt3d::isInside(double param, const AcGeTol& tol) const {
    AcGeInterval interval;
    getInterval(interval);
    double len = mVector.length();
    // Converts the distance tolerance into parameter units: with a vector of length 10 and
    // equalPoint 1e-10 the slack is 1e-11. A zero vector gives no slack.
    double slack = len > 0.0 ? tol.equalPoint() / len : 0.0;
    return param >= interval.lowerBound() - slack && param <= interval.upperBound() + slack;
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
    double len2 = mVector.lengthSqrd();
    // Orthogonal projection parameter (point - base)·v / |v|², in units of the vector, so 1 is the
    // tip of mVector; a zero vector gives 0.
    return len2 > 0.0 ? (point - mPoint).dotProduct(mVector) / len2 : 0.0;
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
    // Projects, then clamps, so a point beyond a segment's end maps to that end; along a straight
    // carrier the distance grows steadily away from the foot, so the clamped parameter is the
    // nearest allowed one.
    return evalPoint(clampParam(paramOf(point, tol)));
}

AcGePoint3d AcGeLinearEnt3d::projClosestPointTo(const AcGePoint3d& point,
                                                const AcGeVector3d& direction,
                                                const AcGeTol& tol) const {
    // Nearest points of this carrier and the line point + s * direction.
    double a = mVector.dotProduct(mVector), b = mVector.dotProduct(direction);
    double c = direction.dotProduct(direction);
    // a·c − b² is never negative (Cauchy–Schwarz) and vanishes for parallel directions, so this
    // guard also catches near-parallel cases the tolerance test lets through.
    double denom = a * c - b * b;
    if (direction.isZeroLength(tol) || mVector.isParallelTo(direction, tol) || denom <= 0.0)
        return closestPointTo(point, tol);
    AcGeVector3d w = mPoint - point;
    // Parameter on this carrier of the common perpendicular with the line point + s·direction,
    // from the two-line normal equations with w running between the two base points.
    double t = (b * direction.dotProduct(w) - c * mVector.dotProduct(w)) / denom;
    // The seen distance is convex in t, so the bounded answer is the clamped one.
    return evalPoint(clampParam(t));
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point,
                                    const AcGeTol& tol) const {
    // Parallel or degenerate entities report no intersection, including overlapping colinear ones.
    if (isParallelTo(other, tol) || mVector.isZeroLength(tol) || other.mVector.isZeroLength(tol))
        return false;
    double a = mVector.dotProduct(mVector), b = mVector.dotProduct(other.mVector);
    double c = other.mVector.dotProduct(other.mVector);
    AcGeVector3d w = mPoint - other.mPoint;
    double d = mVector.dotProduct(w), e = other.mVector.dotProduct(w);
    double denom = a * c - b * b;
    if (denom <= 0.0)
        return false;
    // t and s are the parameters of the mutually nearest points of the two carriers; for skew
    // lines these points differ and the distance test below rejects them.
    double t = (b * e - c * d) / denom, s = (a * e - b * d) / denom;
    AcGePoint3d p = evalPoint(t), q = other.evalPoint(s);
    // Checked both in space and against each entity's own interval, with isInside's slack, so
    // segments that would meet only when extended fail.
    if (!p.isEqualTo(q, tol) || !isInside(t, tol) || !other.isInside(s, tol))
        return false;
    // Returns the midpoint of the two nearest points, splitting any remaining gap evenly between
    // the carriers.
    point = p + (q - p) * 0.5;
    return true;
}

bool AcGeLinearEnt3d::intersectWith(const AcGePlane& plane, AcGePoint3d& point,
                                    const AcGeTol& tol) const {
    // Delegates to the planar entity, which recovers this entity's vector through evalPoint(1.0)
    // and tests the hit with isInside.
    return plane.intersectWith(*this, point, tol);
}

AcGeEntity3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& m) {
    // The base point goes through the full affine map while the vector uses only the linear part,
    // because operator* for vectors ignores the translation column; evalPoint(t) afterwards equals
    // the transformed evalPoint(t) from before.
    mPoint.transformBy(m);
    mVector.transformBy(m);
    return *this;
}

AcGeEntity3d* AcGeLinearEnt3d::project(const AcGePlane& plane, const AcGeVector3d& direction,
                                       const AcGeTol& tol) const {
    if (direction.isZeroLength(tol) || direction.isPerpendicularTo(plane.normal(), tol))
        return nullptr;
    // The cast relies on copy() returning an object of this entity's own type, so a segment
    // projects to a segment and a ray to a ray; the caller owns the result.
    AcGeLinearEnt3d* result = static_cast<AcGeLinearEnt3d*>(copy());
    AcGePoint3d p = mPoint.project(plane, direction);
    // Projecting the base and the tip separately keeps parameters 0 and 1 on the images of the old
    // ones, so a segment's endpoints project to the new endpoints.
    result->mVector = (mPoint + mVector).project(plane, direction) - p;
    result->mPoint = p;
    return result;
}

// Default carrier runs through the origin along the X axis.
AcGeLine3d::AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector)
    : AcGeLinearEnt3d(point, vector) {}

// The vector is point2 − point1, so parameter 0 is point1 and parameter 1 is point2.
AcGeLine3d::AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2)
    : AcGeLinearEnt3d(point1, point2 - point1) {}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
    mPoint = point;
    mVector = vector;
    return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point1, const AcGePoint3d& point2) {
    return set(point1, point2 - point1);
}

void AcGeLine3d::getInterval(AcGeInterval& interval) const {
    // A default-constructed interval; clampParam and isInside use whatever bounds it carries.
    interval = AcGeInterval();
}

AcGeCurve3d& AcGeLine3d::reverseParam() {
    // Only the vector flips and the base point stays, so parameter t now names the point formerly
    // at −t.
    mVector = -mVector;
    return *this;
}

AcGeLineSeg3d::AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end)
    : AcGeLinearEnt3d(start, end - start) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& point, const AcGeVector3d& vector)
    : AcGeLinearEnt3d(point, vector) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGePoint3d& end) {
    mPoint = start;
    mVector = end - start;
    return *this;
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
    mPoint = point;
    mVector = vector;
    return *this;
}

void AcGeLineSeg3d::getInterval(AcGeInterval& interval) const {
    // Parameter 0 is the start and 1 the end, since the vector spans from start to end.
    interval = AcGeInterval(0.0, 1.0);
}

AcGeCurve3d& AcGeLineSeg3d::reverseParam() {
    // The base moves to the old end before the vector is negated, since that move reads the
    // unflipped vector; the segment covers the same points with start and end swapped.
    mPoint = mPoint + mVector;
    mVector = -mVector;
    return *this;
}

namespace {

// The sines between the segment a -> b and the two tangents, as one residual vector of six
// components (the two cross products of unit vectors); false when a and b coincide or a
// tangent vanishes.
bool tangentResidual(const AcGeCurve3d& c1, const AcGeCurve3d& c2, double s, double t,
                     double r[6]) {
    AcGeVector3d d = c2.evalPoint(t) - c1.evalPoint(s);
    AcGeVector3d t1 = c1.derivativeAt(s), t2 = c2.derivativeAt(t);
    double ld = d.length(), l1 = t1.length(), l2 = t2.length();
    // Coincident evaluation points or a vanishing tangent leave the unit vectors undefined; the
    // caller treats false as failure.
    if (ld == 0.0 || l1 == 0.0 || l2 == 0.0)
        return false;
    // Each cross product's length is the sine of the angle between the connecting line and one
    // tangent, so it is zero when the segment runs along that tangent in either sense.
    AcGeVector3d x1 = (d / ld).crossProduct(t1 / l1), x2 = (d / ld).crossProduct(t2 / l2);
    for (int i = 0; i < 3; ++i) {
        r[i] = x1[i];
        r[i + 3] = x2[i];
    }
    return true;
}

// Both sines below 1e-10.
bool isTangent(const double r[6]) {
    return r[0] * r[0] + r[1] * r[1] + r[2] * r[2] < 1e-20 &&
           r[3] * r[3] + r[4] * r[4] + r[5] * r[5] < 1e-20;
}

// Squared norm of the whole six-component residual; the solver accepts only steps that lower it.
double norm2(const double r[6]) {
    double s = 0.0;
    for (int i = 0; i < 6; ++i)
        s += r[i] * r[i];
    return s;
}

} // namespace

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
                                  double& param1, double& param2, bool& success) {
    // Levenberg-Marquardt on the two parameters with a numerical Jacobian.
    success = false;
    // param1 and param2 are the starting guesses; they and the segment are written only on
    // success, so after a failure both keep their previous values.
    double s = param1, t = param2, r[6];
    if (!tangentResidual(curve1, curve2, s, t, r))
        return *this;
    // Damping factor: large values give short, gradient-like steps, small ones near Gauss–Newton
    // steps.
    double lambda = 1e-3;
    for (int iter = 0; iter < 50 && !isTangent(r); ++iter) {
        // Forward-difference steps scale with the parameter's size: at s = 2 the step is 3e-7, at
        // s = 0 it is 1e-7.
        double hs = 1e-7 * (1.0 + std::fabs(s)), ht = 1e-7 * (1.0 + std::fabs(t));
        double rs[6], rt[6];
        if (!tangentResidual(curve1, curve2, s + hs, t, rs) ||
            !tangentResidual(curve1, curve2, s, t + ht, rt))
            return *this;
        double js[6], jt[6];
        for (int i = 0; i < 6; ++i) {
            js[i] = (rs[i] - r[i]) / hs;
            jt[i] = (rt[i] - r[i]) / ht;
        }
        // Accumulates JᵀJ (a11, a12, a22) and the gradient Jᵀr (g1, g2) for the 6×2 Jacobian whose
        // columns are js and jt.
        double a11 = 0, a12 = 0, a22 = 0, g1 = 0, g2 = 0;
        for (int i = 0; i < 6; ++i) {
            a11 += js[i] * js[i];
            a12 += js[i] * jt[i];
            a22 += jt[i] * jt[i];
            g1 += js[i] * r[i];
            g2 += jt[i] * r[i];
        }
        bool improved = false;
        for (int tries = 0; tries < 20 && !improved; ++tries) {
            // Damping scales the diagonal by 1 + lambda instead of adding lambda, so the damping
            // follows each parameter's own scale.
            double b11 = a11 * (1 + lambda), b22 = a22 * (1 + lambda);
            double det = b11 * b22 - a12 * a12;
            if (det == 0.0) {
                lambda *= 10;
                continue;
            }
            // Cramer's rule on the damped 2×2 system B·(ds, dt) = −(g1, g2).
            double ds = -(b22 * g1 - a12 * g2) / det, dt = -(b11 * g2 - a12 * g1) / det;
            double rn[6];
            // A step is accepted only if it lowers the squared residual; an undefined residual at
            // the trial point counts as a rejection.
            if (tangentResidual(curve1, curve2, s + ds, t + dt, rn) && norm2(rn) < norm2(r)) {
                s += ds;
                t += dt;
                std::copy(rn, rn + 6, r);
                // After a success damping relaxes tenfold, but never below 1e-12.
                lambda = std::max(lambda / 10, 1e-12);
                improved = true;
            } else {
                // Each rejection raises damping tenfold, so 20 rejections raise it by a factor of
                // 1e20 before the outer loop gives up.
                lambda *= 10;
            }
        }
        // No acceptable step after 20 tries ends the iteration; the final tangency test then
        // decides success.
        if (!improved)
            break;
    }
    success = isTangent(r);
    if (!success)
        return *this;
    param1 = s;
    param2 = t;
    // The new segment runs from the tangent point on curve1 to the one on curve2.
    return set(curve1.evalPoint(s), curve2.evalPoint(t));
}

AcGeRay3d::AcGeRay3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}

AcGeRay3d::AcGeRay3d(const AcGePoint3d& point, const AcGeVector3d& vector)
    : AcGeLinearEnt3d(point, vector) {}

AcGeRay3d::AcGeRay3d(const AcGePoint3d& point1, const AcGePoint3d& point2)
    : AcGeLinearEnt3d(point1, point2 - point1) {}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
    mPoint = point;
    mVector = vector;
    return *this;
}

void AcGeRay3d::getInterval(AcGeInterval& interval) const {
    // The ray starts at its base point (parameter 0) and has no finite upper limit.
    interval = AcGeInterval(0.0, HUGE_VAL);
}
