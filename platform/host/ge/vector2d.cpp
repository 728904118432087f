/* vector2d.cpp - two-dimensional vectors and points. */
#include "AcGeVector2d.h"
#include "ge_internal.h"

#include <cmath>

const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);
const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

double AcGeVector2d::length() const {
    // hypot avoids overflow and underflow in the squared sum.
    return std::hypot(x, y);
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const {
    return length() <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

double AcGeVector2d::angle() const {
    // The zero vector has angle 0 instead of atan2's sign-dependent result.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return ovge::normalizeAngle(std::atan2(y, x));
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
    if ((x == 0.0 && y == 0.0) || (v.x == 0.0 && v.y == 0.0))
        return 0.0;
    double cross = x * v.y - y * v.x;
    // atan2 of cross and dot gives the signed turn in (-π, π], mapped to [0, 2π). From (0,1) to
    // (1,0) the cross is -1 and the dot 0, giving -π/2 and then 3π/2.
    return ovge::normalizeAngle(std::atan2(cross, dotProduct(v)));
}

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}
