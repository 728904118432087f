/* plane.cpp - planes. */
#include "AcGePlane.h"
#include "ge_internal.h"

#include <cmath>

AcGePlanarEnt::AcGePlanarEnt()
    : mOrigin(AcGePoint3d::kOrigin), mAxis1(AcGeVector3d::kXAxis), mAxis2(AcGeVector3d::kYAxis),
      mNormal(AcGeVector3d::kZAxis) {}

void AcGePlanarEnt::setFrame(const AcGePoint3d& origin, const AcGeVector3d& axis1,
                             const AcGeVector3d& axis2) {
    mOrigin = origin;
    mAxis1 = axis1;
    mAxis2 = axis2;
    AcGeVector3d n = axis1.crossProduct(axis2);
    double len = n.length();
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

double AcGePlanarEnt::signedDistanceTo(const AcGePoint3d& point) const {
    return mNormal.dotProduct(point - mOrigin);
}

double AcGePlanarEnt::distanceTo(const AcGePoint3d& point) const {
    return std::fabs(signedDistanceTo(point));
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& point) const {
    return point - mNormal * signedDistanceTo(point);
}

bool AcGePlanarEnt::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    return distanceTo(point) <= tol.equalPoint();
}

AcGeEntity3d& AcGePlanarEnt::transformBy(const AcGeMatrix3d& m) {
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
        setFrame(origin, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity);
        return *this;
    }
    AcGeVector3d n = normal / len;
    AcGeVector3d x = ovge::arbitraryXAxis(n);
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
    setFrame(origin, pointU - origin, pointV - origin);
    return *this;
}
