/* AcGeTorus.h - tori of the geometry extension: a major radius (centre of the tube from the
 * axis), a minor radius (of the tube), an origin, a unit axis of symmetry, a unit reference
 * axis at right angles to it, an angle range around the axis and an angle range around the
 * tube. The point at angle u around the axis and v around the tube is
 *     origin + (major + minor cos v) (cos u refAxis + sin u (axis x refAxis))
 *            + minor sin v axis,
 * so u = 0 lies on the reference axis and v = 0 on the outer equator. */
#pragma once

#include "AcGeSurface.h"

class AcGeLinearEnt3d;

class OVGE_API AcGeTorus : public AcGeSurface {
public:
    // Major radius 2, minor radius 1, about the z axis from the x axis, complete.
    AcGeTorus();
    AcGeTorus(double majorRadius, double minorRadius, const AcGePoint3d& origin,
              const AcGeVector3d& axisOfSymmetry, const AcGeVector3d& refAxis,
              double startAngleAroundAxis, double endAngleAroundAxis, double startAngleAroundTube,
              double endAngleAroundTube);
    // The axis is made unit length (a zero axis keeps the present one); the reference axis is
    // projected onto the plane normal to it and made unit length, or the axis's perpVector()
    // when parallel to it. End angles below their start are raised by full turns.
    AcGeTorus& set(double majorRadius, double minorRadius, const AcGePoint3d& origin,
                   const AcGeVector3d& axisOfSymmetry, const AcGeVector3d& refAxis,
                   double startAngleAroundAxis, double endAngleAroundAxis,
                   double startAngleAroundTube, double endAngleAroundTube);

    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    AcGePoint3d origin() const { return mOrigin; }
    AcGeVector3d axisOfSymmetry() const { return mAxis; }
    AcGeVector3d refAxis() const { return mRefAxis; }
    AcGePoint3d evalPoint(double aroundAxis, double aroundTube) const;

    // On the full torus within tol.equalPoint() and within both angle ranges.
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;

    // The points where the line, ray or segment meets the torus (a quartic in the line's
    // parameter), inside both angle ranges, nearer the line's start (lower line parameter)
    // first; up to four. A line touching the torus within tol.equalPoint() meets it once
    // there. Returns numInt > 0.
    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                       AcGePoint3d& point2, AcGePoint3d& point3, AcGePoint3d& point4,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    // Transforms origin and axes; the radii scale with the image of the reference axis.
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGe::EntityId type() const override { return AcGe::kTorus; }
    AcGeEntity3d* copy() const override { return new AcGeTorus(*this); }

private:
    // Distance of the point from the full torus, and its two angles.
    double locate(const AcGePoint3d& point, double& aroundAxis, double& aroundTube) const;
    bool inRanges(double aroundAxis, double aroundTube, const AcGeTol& tol) const;

    double mMajorRadius;
    double mMinorRadius;
    AcGePoint3d mOrigin;
    AcGeVector3d mAxis;
    AcGeVector3d mRefAxis;
    double mStartU, mEndU, mStartV, mEndV;
};
