/* AcGeVector3d.h - three-dimensional vectors: arithmetic, measures, comparisons under a
 * tolerance (rules in AcGeTol.h), rotations and projections. */
#pragma once

#include "AcGeTol.h"
#include "AcGeVector2d.h"

class AcGeMatrix3d;
class AcGePlanarEnt;

class OVGE_API AcGeVector3d {
public:
    AcGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGeVector3d kIdentity; // the zero vector
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    AcGeVector3d& operator+=(const AcGeVector3d& v);
    AcGeVector3d& operator-=(const AcGeVector3d& v);
    AcGeVector3d& operator*=(double s);
    AcGeVector3d& operator/=(double s);
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    AcGeVector3d& set(double xx, double yy, double zz);

    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const;
    double length() const;
    double lengthSqrd() const { return dotProduct(*this); }

    // The unit vector of this direction; a zero-length vector (under tol) comes back unchanged.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    // Makes this vector its normal(tol).
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // Equality under the global tolerance.
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

    // The angle between this vector and v, in [0, pi]; 0 when either is the zero vector.
    double angleTo(const AcGeVector3d& v) const;
    // The angle from this vector to v, counter-clockwise seen from the tip of reference
    // towards its tail (right-hand turn about reference), in [0, 2*pi): angleTo(v) when
    // reference . (this x v) >= 0, else 2*pi - angleTo(v).
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
    // The angle of this vector's projection onto the plane, measured counter-clockwise about
    // the plane's normal from the plane's first axis, in [0, 2*pi); 0 for a vector normal to
    // the plane.
    double angleOnPlane(const AcGePlanarEnt& plane) const;
    // The projection of this vector onto the plane, in the plane's coordinates: the
    // coefficients (u, v) with projection = u * axis1 + v * axis2 of the plane's coordinate
    // system (AcGePlanarEnt::getCoordSystem).
    AcGeVector2d convert2d(const AcGePlanarEnt& plane) const;
    // The orthogonal projection of this vector onto the plane through the origin with the
    // given normal; this vector unchanged when the normal is of zero length under tol.
    AcGeVector3d orthoProject(const AcGeVector3d& planeNormal,
                              const AcGeTol& tol = AcGeContext::gTol) const;

    // A unit vector perpendicular to this one, by the arbitrary-axis rule (the 1/64 rule):
    // with n this vector normalised, the x axis of the plane with normal n, that is
    // unit(Y x n) when |n.x| < 1/64 and |n.y| < 1/64, else unit(Z x n).
    // The zero vector answers the zero vector.
    AcGeVector3d perpVector() const;

    // Turns this vector by angle (radians, right-hand rule) about axis; unchanged when the
    // axis is the zero vector.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    // The rotation that takes the direction of this vector onto the direction of target.
    // Without an axis (the zero vector) the rotation turns about unit(this x target) by
    // angleTo(target); codirectional vectors give the identity and opposite vectors a half
    // turn about perpVector(). With an axis the rotation turns about that axis by the angle,
    // about it, from this vector's projection to target's projection on the plane normal to
    // the axis. Zero-length vectors give the identity.
    AcGeMatrix3d rotateTo(const AcGeVector3d& target,
                          const AcGeVector3d& axis = AcGeVector3d::kIdentity) const;

    // Applies the linear part of the matrix (translation does not move a vector).
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    // Reflects this vector in the plane through the origin with the given normal; unchanged
    // when the normal is the zero vector.
    AcGeVector3d& mirror(const AcGeVector3d& planeNormal);

    double x, y, z;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) {
    return v * s;
}
