/* AcGePoint3d.h - three-dimensional points and the point array of the library's interfaces. */
#pragma once

#include "AcGe.h"
#include "AcGeVector3d.h"

class AcGeMatrix3d;
class AcGePlane;
class AcGePlanarEnt;

class OVGE_API AcGePoint3d {
public:
    AcGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGePoint3d kOrigin;

    AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    AcGePoint3d& operator+=(const AcGeVector3d& v);
    AcGePoint3d& operator-=(const AcGeVector3d& v);
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    AcGePoint3d& set(double xx, double yy, double zz);
    AcGeVector3d asVector() const { return {x, y, z}; }

    double distanceTo(const AcGePoint3d& p) const;
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // Equality under the global tolerance.
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

    AcGePoint3d& transformBy(const AcGeMatrix3d& m);
    // Turns this point by angle (right-hand rule) about the axis through center; unchanged
    // when the axis is the zero vector.
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis,
                          const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Scales this point by factor about wrtPoint.
    AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
    // Reflects this point in the plane.
    AcGePoint3d& mirror(const AcGePlane& plane);
    // The point of the plane reached from this point along direction; this point unchanged
    // when the direction is parallel to the plane or of zero length.
    AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& direction) const;
    // The foot of the perpendicular from this point onto the plane.
    AcGePoint3d orthoProject(const AcGePlane& plane) const;

    double x, y, z;
};

OVGE_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
typedef AcArray<AcGeVector3d> AcGeVector3dArray;
