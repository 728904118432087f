/* point3d.cpp - three-dimensional points. */
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGePoint3d.h"

#include <cmath>

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d& AcGePoint3d::operator+=(const AcGeVector3d& v) {
    // Compound operators go through the binary ones.
    return *this = *this + v;
}

AcGePoint3d& AcGePoint3d::operator-=(const AcGeVector3d& v) {
    return *this = *this - v;
}

AcGePoint3d& AcGePoint3d::set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
    return (*this - p).length();
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
    // Euclidean distance within equalPoint.
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
    // Full affine map, translation included, unlike vectors.
    return *this = m * *this;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis,
                                   const AcGePoint3d& center) {
    return transformBy(AcGeMatrix3d::rotation(angle, axis, center));
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
    // Example: wrtPoint (1, 1, 1), point (2, 1, 1), factor 3 gives (4, 1, 1).
    return *this = wrtPoint + (*this - wrtPoint) * factor;
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
    // Moves twice the signed distance against the normal, which must have unit length for a true
    // reflection.
    return *this -= plane.normal() * (2.0 * plane.signedDistanceTo(*this));
}

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& direction) const {
    double along = plane.normal().dotProduct(direction);
    // A zero direction, or one nearly parallel to the plane (|n·d| at most 1e-12·|d|), returns the
    // point unchanged.
    if (direction.isZeroLength() || std::fabs(along) <= 1e-12 * direction.length())
        return *this;
    // Example: plane z = 0, point (0, 0, 4), direction (1, 0, 2): along is 2, distance 4, result
    // (−2, 0, 0).
    return *this - direction * (plane.signedDistanceTo(*this) / along);
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const {
    return plane.closestPointTo(*this);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    AcGePoint3d r;
    for (int i = 0; i < 3; ++i)
        r[i] = m(i, 0) * p.x + m(i, 1) * p.y + m(i, 2) * p.z + m(i, 3);
    return r;
}
