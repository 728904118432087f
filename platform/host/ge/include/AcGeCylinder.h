/* AcGeCylinder.h - circular cylinders of the geometry extension: a radius, an origin on the
 * axis, a unit axis of symmetry and a height interval measured along the axis from the
 * origin (unbounded unless set). */
#pragma once

#include "AcGeInterval.h"
#include "AcGeSurface.h"

class AcGeLinearEnt3d;

class OVGE_API AcGeCylinder : public AcGeSurface {
public:
    // Radius 1 about the z axis, unbounded.
    AcGeCylinder();
    AcGeCylinder(double radius, const AcGePoint3d& origin, const AcGeVector3d& axisOfSymmetry);
    // Sets radius, origin and axis (made unit length; a zero axis keeps the present one); the
    // height interval is kept.
    AcGeCylinder& set(double radius, const AcGePoint3d& origin, const AcGeVector3d& axisOfSymmetry);

    double radius() const { return mRadius; }
    AcGePoint3d origin() const { return mOrigin; }
    AcGeVector3d axisOfSymmetry() const { return mAxis; }
    void getHeight(AcGeInterval& height) const { height = mHeight; }
    AcGeCylinder& setHeight(const AcGeInterval& height);

    // On the cylinder: the distance from the axis differs from the radius by at most
    // tol.equalPoint() and the height along the axis lies within the height interval widened
    // by tol.equalPoint() (a point beyond an end plane is not on a bounded cylinder).
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;

    // The points where the line, ray or segment meets the cylinder between its end planes,
    // nearer the line's start (lower line parameter) first. A line tangent within
    // tol.equalPoint() meets it once; a line parallel to the axis (tol.equalVector()) meets it
    // nowhere. Returns numInt > 0.
    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                       AcGePoint3d& point2, const AcGeTol& tol = AcGeContext::gTol) const;

    // Transforms origin and axis; the radius and the height scale with the images of a radial
    // and an axial unit vector.
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGe::EntityId type() const override { return AcGe::kCylinder; }
    AcGeEntity3d* copy() const override { return new AcGeCylinder(*this); }

private:
    double mRadius;
    AcGePoint3d mOrigin;
    AcGeVector3d mAxis;
    AcGeInterval mHeight;
};
