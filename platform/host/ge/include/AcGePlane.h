/* AcGePlane.h - planes: an origin and two axes spanning the plane; the normal is the unit
 * cross product of the two axes. */
#pragma once

#include "AcGeSurface.h"

class AcGeLine3d;
class AcGeLinearEnt3d;

class OVGE_API AcGePlanarEnt : public AcGeSurface {
public:
    AcGePoint3d pointOnPlane() const { return mOrigin; }
    // The unit normal; the zero vector for a degenerate plane (parallel axes).
    AcGeVector3d normal() const { return mNormal; }
    // The origin and the two axes as they were set.
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
    // origin + u * axis1 + v * axis2.
    AcGePoint3d evalPoint(double u, double v) const;

    // The foot of the perpendicular from point.
    AcGePoint3d closestPointTo(const AcGePoint3d& point) const;
    double distanceTo(const AcGePoint3d& point) const;
    // Positive on the side the normal points to.
    double signedDistanceTo(const AcGePoint3d& point) const;
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;

    // The point where the line, ray or segment meets the plane: false when it is parallel to
    // the plane (within tol.equalVector()) or, for a bounded one, when the meeting point lies
    // off it by more than tol.equalPoint().
    bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;

protected:
    AcGePlanarEnt();
    void setFrame(const AcGePoint3d& origin, const AcGeVector3d& axis1, const AcGeVector3d& axis2);

    AcGePoint3d mOrigin;
    AcGeVector3d mAxis1;
    AcGeVector3d mAxis2;
    AcGeVector3d mNormal;
};

class OVGE_API AcGePlane : public AcGePlanarEnt {
public:
    // The XY plane through the world origin.
    AcGePlane();
    // The plane through origin with the given normal; its axes follow the arbitrary-axis rule
    // (AcGeMatrix3d::setToPlaneToWorld), so evalPoint(u, v) matches that matrix. A zero normal
    // gives a degenerate plane (zero axes and normal).
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    // The plane through origin spanned by the two axes (normal unit(axis1 x axis2)).
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& axis1, const AcGeVector3d& axis2);
    // The plane through three points: origin is the middle point, the axes run to the first
    // and the third, so the normal is unit((pointU - origin) x (pointV - origin)).
    AcGePlane(const AcGePoint3d& pointU, const AcGePoint3d& origin, const AcGePoint3d& pointV);

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& axis1, const AcGeVector3d& axis2);
    AcGePlane& set(const AcGePoint3d& pointU, const AcGePoint3d& origin, const AcGePoint3d& pointV);

    // The line common to both planes: false when they are parallel within tol.equalVector().
    // The line runs along this normal x other normal, through the point of it nearest to
    // this plane's origin.
    bool intersectWith(const AcGePlane& other, AcGeLine3d& line,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    using AcGePlanarEnt::intersectWith;

    AcGe::EntityId type() const override { return AcGe::kPlane; }
    AcGeEntity3d* copy() const override { return new AcGePlane(*this); }
};
