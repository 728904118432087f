/* vector3d.cpp - three-dimensional vectors. */
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGeVector3d.h"
#include "ge_internal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

namespace ovge {

// Expects a unit n, which perpVector supplies. For n = (0,0,1) the Y branch gives Y × Z = (1,0,0);
// for n = (1,0,0) the Z branch gives (0,1,0). A zero n yields a zero result, which is returned
// undivided.
AcGeVector3d arbitraryXAxis(const AcGeVector3d& n) {
    const double limit = 1.0 / 64.0;
    AcGeVector3d world = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis
                                                                            : AcGeVector3d::kZAxis;
    AcGeVector3d x = world.crossProduct(n);
    double len = x.length();
    return len > 0.0 ? x / len : x;
}

// How far a unit vector's length, or a square pair's dot product, may be off by rounding: a
// vector divided by its length is a unit vector to within a few units of the last place.
static const double kRounding = 4.0 * DBL_EPSILON;

// Returns v itself when len is already within rounding of 1, sparing a division that could only
// add rounding.
AcGeVector3d unitKept(const AcGeVector3d& v, double len) {
    return std::fabs(len - 1.0) <= kRounding ? v : v / len;
}

// Removes v's component along the unit axis, unless that component is already within rounding of
// zero relative to |v|, in which case v is returned as is.
AcGeVector3d squareKept(const AcGeVector3d& v, const AcGeVector3d& unitAxis) {
    const double along = v.dotProduct(unitAxis);
    return std::fabs(along) <= kRounding * v.length() ? v : v - unitAxis * along;
}

double normalizeAngle(double angle) {
    // fmod keeps the sign of its argument, so negative angles need the added turn.
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // A tiny negative angle plus 2π can round to exactly 2π; mapping it to 0 keeps the result in
    // [0, 2π).
    if (a >= kTwoPi)
        a = 0.0;
    return a;
}

} // namespace ovge

// An exact test, unlike isZeroLength, which applies the tolerance.
static bool isZero(const AcGeVector3d& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

AcGeVector3d& AcGeVector3d::operator+=(const AcGeVector3d& v) {
    return *this = *this + v;
}

AcGeVector3d& AcGeVector3d::operator-=(const AcGeVector3d& v) {
    return *this = *this - v;
}

AcGeVector3d& AcGeVector3d::operator*=(double s) {
    return *this = *this * s;
}

AcGeVector3d& AcGeVector3d::operator/=(double s) {
    return *this = *this / s;
}

AcGeVector3d& AcGeVector3d::set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::length() const {
    return std::sqrt(lengthSqrd());
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
    double len = length();
    // With (0, 3e300, 4e300) the squared length overflows. Dividing by 4e300 gives (0, 0.75, 1),
    // whose length 1.25 yields (0, 0.6, 0.8).
    if (std::isinf(len)) {
        // The squared length overflowed: scale down first, so that huge vectors keep their
        // direction instead of collapsing to zero.
        double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
        return std::isfinite(largest) ? (*this / largest).normal(tol) : *this;
    }
    // A vector within tolerance of zero comes back unchanged, so the normal of a zero vector is
    // zero.
    if (len <= tol.equalVector() || len == 0.0)
        return *this;
    return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
    return *this = normal(tol);
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const {
    return length() <= tol.equalVector();
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

// All three relation tests divide both vectors to unit length, so the tolerance bounds a direction
// measure independent of length. Any operand within tolerance of zero makes them false.
bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    double a = length(), b = v.length();
    if (a <= tol.equalVector() || b <= tol.equalVector())
        return false;
    // The cross product of unit vectors has length sin θ: about 1e-3 for (1,0,0) against (1, 1e-3,
    // 0), so it is not parallel at 1e-10 but is at 1e-2.
    return ((*this / a).crossProduct(v / b)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    double a = length(), b = v.length();
    if (a <= tol.equalVector() || b <= tol.equalVector())
        return false;
    // The distance between unit vectors is 2 for opposite directions, so they are parallel but
    // never codirectional.
    return ((*this / a) - (v / b)).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    double a = length(), b = v.length();
    if (a <= tol.equalVector() || b <= tol.equalVector())
        return false;
    return std::fabs((*this / a).dotProduct(v / b)) <= tol.equalVector();
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    if (isZero(*this) || isZero(v))
        return 0.0;
    // atan2 of |cross| and dot gives [0, π] and stays accurate near 0 and π.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
    double a = angleTo(v);
    // The reference picks the sense. x to y about -z: the cross is +z, its dot with -z is
    // negative, so π/2 becomes 3π/2.
    if (reference.dotProduct(crossProduct(v)) < 0.0)
        a = ovge::kTwoPi - a;
    return ovge::normalizeAngle(a);
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlanarEnt& plane) const {
    AcGePoint3d origin;
    AcGeVector3d a, b;
    plane.getCoordSystem(origin, a, b);
    // Solve p = u a + v b for the projection p of this vector by its normal equations.
    double aa = a.dotProduct(a), ab = a.dotProduct(b), bb = b.dotProduct(b);
    double pa = dotProduct(a), pb = dotProduct(b);
    double det = aa * bb - ab * ab;
    // Parallel axes leave no solution; the zero vector is returned.
    if (det == 0.0)
        return AcGeVector2d();
    return AcGeVector2d((pa * bb - pb * ab) / det, (pb * aa - pa * ab) / det);
}

double AcGeVector3d::angleOnPlane(const AcGePlanarEnt& plane) const {
    AcGePoint3d origin;
    AcGeVector3d a, b;
    plane.getCoordSystem(origin, a, b);
    // With axes y and z, (7,2,-3) projects to (0,2,-3). y × p = (-3,0,0) points against the normal
    // x, so the result is 2π - atan2(3, 2).
    AcGeVector3d p = orthoProject(plane.normal());
    // A vector along the normal has no direction in the plane and gets angle 0.
    if (isZero(p) || p.isZeroLength())
        return 0.0;
    return a.angleTo(p, plane.normal());
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal, const AcGeTol& tol) const {
    if (planeNormal.isZeroLength(tol))
        return *this;
    AcGeVector3d n = planeNormal / planeNormal.length();
    // Subtracts the component along the unit normal: (1,2,3) with normal (0,0,7) gives (1,2,0).
    return *this - n * dotProduct(n);
}

AcGeVector3d AcGeVector3d::perpVector() const {
    if (isZero(*this))
        return *this;
    // Unit input to the rule: (0,0,-5) becomes (0,0,-1), then Y × n = (-1,0,0).
    return ovge::arbitraryXAxis(*this / length());
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
    return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeMatrix3d AcGeVector3d::rotateTo(const AcGeVector3d& target, const AcGeVector3d& axis) const {
    if (isZero(*this) || isZero(target))
        return AcGeMatrix3d();
    if (isZero(axis)) {
        AcGeVector3d turn = crossProduct(target);
        // Parallel within a relative 1e-12, where the cross product is too small to serve as an
        // axis.
        if (turn.length() <= 1e-12 * length() * target.length()) {
            if (dotProduct(target) > 0.0)
                return AcGeMatrix3d();
            // Opposite vectors: a half turn about the source's perpVector, which for z is the x
            // axis.
            return AcGeMatrix3d::rotation(ovge::kPi, perpVector());
        }
        // The rotation by the unsigned angle about this × target takes this onto target.
        return AcGeMatrix3d::rotation(angleTo(target), turn);
    }
    // With a given axis only the components across it turn. (1,0,1) and (0,1,1) about z project to
    // x and y, a quarter turn measured about the axis.
    AcGeVector3d from = orthoProject(axis), to = target.orthoProject(axis);
    if (isZero(from) || isZero(to))
        return AcGeMatrix3d();
    return AcGeMatrix3d::rotation(from.angleTo(to, axis), axis);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
    // The tests show a translation leaves a vector unchanged under this product.
    return *this = m * *this;
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& planeNormal) {
    if (isZero(planeNormal))
        return *this;
    AcGeVector3d n = planeNormal / planeNormal.length();
    // Subtracts twice the normal component: (1,2,3) across normal (0,2,0) gives (1,-2,3). A zero
    // normal leaves the vector unchanged.
    return *this -= n * (2.0 * dotProduct(n));
}
