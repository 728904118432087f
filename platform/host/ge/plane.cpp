/* plane.cpp - planes. */
#include "AcGePlane.h"
#include "AcGeLinearEnt3d.h"
#include "ge_internal.h"

#include <cmath>

// Default frame is the XY plane at the origin with normal Z.
AcGePlanarEnt::AcGePlanarEnt()
    : mOrigin(AcGePoint3d::kOrigin), mAxis1(AcGeVector3d::kXAxis), mAxis2(AcGeVector3d::kYAxis),
      mNormal(AcGeVector3d::kZAxis) {}

void AcGePlanarEnt::setFrame(const AcGePoint3d& origin, const AcGeVector3d& axis1,
                             const AcGeVector3d& axis2) {
    mOrigin = origin;
    // Axes are stored unnormalised, so evalPoint(u, v) steps by their actual lengths.
    mAxis1 = axis1;
    mAxis2 = axis2;
    AcGeVector3d n = axis1.crossProduct(axis2);
    double len = n.length();
    // Parallel or zero axes give a zero cross product, and the normal falls back to kIdentity.
    mNormal = len > 0.0 ? n / len : AcGeVector3d::kIdentity;
}

void AcGePlanarEnt::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1,
                                   AcGeVector3d& axis2) const {
    origin = mOrigin;
    axis1 = mAxis1;
    axis2 = mAxis2;
}

AcGePoint3d AcGePlanarEnt::evalPoint(double u, double v) const {
    return mOrigin + mAxis1 * u + mAxis2 * v;
}

// Positive on the side the normal points to; it is the true distance as long as mNormal has unit
// length.
double AcGePlanarEnt::signedDistanceTo(const AcGePoint3d& point) const {
    return mNormal.dotProduct(point - mOrigin);
}

double AcGePlanarEnt::distanceTo(const AcGePoint3d& point) const {
    return std::fabs(signedDistanceTo(point));
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& point) const {
    // Foot of the perpendicular from point onto the plane.
    return point - mNormal * signedDistanceTo(point);
}

bool AcGePlanarEnt::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    return distanceTo(point) <= tol.equalPoint();
}

AcGeEntity3d& AcGePlanarEnt::transformBy(const AcGeMatrix3d& m) {
    // Origin goes through as a point and the axes as vectors; the normal is rebuilt from the new
    // axes instead of being transformed, so it stays perpendicular to the plane even under
    // non-uniform scaling.
    setFrame(m * mOrigin, m * mAxis1, m * mAxis2);
    return *this;
}

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    set(origin, normal);
}

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& axis1,
                     const AcGeVector3d& axis2) {
    set(origin, axis1, axis2);
}

AcGePlane::AcGePlane(const AcGePoint3d& pointU, const AcGePoint3d& origin,
                     const AcGePoint3d& pointV) {
    set(pointU, origin, pointV);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    double len = normal.length();
    if (len == 0.0) {
        // Giving both axes the same vector makes their cross product zero, so setFrame's fallback
        // normal applies.
        setFrame(origin, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity);
        return *this;
    }
    AcGeVector3d n = normal / len;
    AcGeVector3d x = ovge::arbitraryXAxis(n);
    // y = n × x is perpendicular to n; setFrame then derives the stored normal from x × y.
    setFrame(origin, x, n.crossProduct(x));
    return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& axis1,
                          const AcGeVector3d& axis2) {
    setFrame(origin, axis1, axis2);
    return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& pointU, const AcGePoint3d& origin,
                          const AcGePoint3d& pointV) {
    // The middle argument is the origin; the axes run to pointU and pointV, and the normal follows
    // the right-hand order U then V.
    setFrame(origin, pointU - origin, pointV - origin);
    return *this;
}

bool AcGePlanarEnt::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point,
                                  const AcGeTol& tol) const {
    AcGePoint3d p = line.pointOnLine();
    // Recovers the line's vector in its own parameter units, so t can be checked against the
    // line's interval by isInside.
    AcGeVector3d v = line.evalPoint(1.0) - p;
    if (v.isZeroLength(tol) || mNormal.isZeroLength(tol) || v.isPerpendicularTo(mNormal, tol))
        return false;
    // Example: plane z = 0, base (0, 0, −1), vector (0, 0, 2): t = 1 / 2 = 0.5, giving the point
    // (0, 0, 0).
    double t = mNormal.dotProduct(mOrigin - p) / mNormal.dotProduct(v);
    if (!line.isInside(t, tol))
        return false;
    point = p + v * t;
    return true;
}

bool AcGePlane::intersectWith(const AcGePlane& other, AcGeLine3d& line, const AcGeTol& tol) const {
    AcGeVector3d n1 = mNormal, n2 = other.normal();
    if (n1.isZeroLength(tol) || n2.isZeroLength(tol) || n1.isParallelTo(n2, tol))
        return false;
    // Not normalised: its length is the sine of the angle between the two planes.
    AcGeVector3d dir = n1.crossProduct(n2);
    // The point of the line nearest to this origin: origin + a n1 + b n2 on both planes.
    double d1 = 0.0, d2 = n2.dotProduct(other.pointOnPlane() - mOrigin);
    // Putting X = origin + a·n1 + b·n2 into both plane equations, with unit normals and c = n1·n2,
    // gives a + c·b = d1 and c·a + b = d2; det = 1 − c² is positive because parallel normals
    // returned above.
    double c = n1.dotProduct(n2), det = 1.0 - c * c;
    double a = (d1 - c * d2) / det, b = (d2 - c * d1) / det;
    line.set(mOrigin + n1 * a + n2 * b, dir);
    return true;
}
