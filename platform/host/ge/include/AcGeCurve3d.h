/* AcGeCurve3d.h - the base of curves: a point for every parameter of an interval, and the
 * queries every curve answers (closest points, sampling, projection, tangents).
 *
 * Sampling rule (getSamplePoints with a count): n points at the parameters
 * lo + i * (hi - lo) / (n - 1), i = 0 .. n - 1, both ends included, also on closed curves
 * (the last point then repeats the first); one point is the start, no point for n <= 0 or an
 * unbounded curve. */
#pragma once

#include "AcGeEntity3d.h"
#include "AcGeInterval.h"

class AcGeLine3d;
class AcGePlane;

class OVGE_API AcGeCurve3d : public AcGeEntity3d {
public:
    // The parameter interval; unbounded ends are infinite (lines, rays).
    virtual void getInterval(AcGeInterval& interval) const = 0;
    // The point at param (also outside the interval, where the curve's formula extends).
    virtual AcGePoint3d evalPoint(double param) const = 0;
    // The first derivative at param.
    virtual AcGeVector3d derivativeAt(double param) const = 0;
    // The parameter of point: for a point on the curve its own parameter, else the parameter
    // of the nearest point of the curve's carrier (the full circle, the infinite line).
    virtual double paramOf(const AcGePoint3d& point,
                           const AcGeTol& tol = AcGeContext::gTol) const = 0;
    // The point of the curve (within its interval) nearest to point.
    virtual AcGePoint3d closestPointTo(const AcGePoint3d& point,
                                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The point of the curve nearest to the line through point along direction, that is the
    // point nearest to point as seen along direction. A zero direction gives closestPointTo.
    virtual AcGePoint3d projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                           const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    // On the curve: the nearest point of the curve lies within tol.equalPoint(); param
    // receives paramOf(point) when the point is on the curve.
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isOn(const AcGePoint3d& point, double& param,
              const AcGeTol& tol = AcGeContext::gTol) const;

    // Start and end points of a bounded curve; false (point unchanged) for an open end.
    bool hasStartPoint(AcGePoint3d& point) const;
    bool hasEndPoint(AcGePoint3d& point) const;
    // A bounded curve whose start and end points are equal within tol.equalPoint().
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    // Reverses the direction of the parameter; the curve keeps its points.
    virtual AcGeCurve3d& reverseParam() = 0;

    // Sample points by count (rule in the file header).
    void getSamplePoints(int numSample, AcGePoint3dArray& points) const;
    // Sample points from fromParam to toParam such that no chord between consecutive points
    // strays more than approxEps from the curve (checked at chord midpoints, at most 4097
    // points); the points and their parameters are appended, both ends included.
    virtual void getSamplePoints(double fromParam, double toParam, double approxEps,
                                 AcGePoint3dArray& points, AcGeDoubleArray& params) const;

    // The line through the point of the curve at point with the curve's direction there:
    // false (line unchanged) when point is not on the curve or the derivative vanishes.
    bool tangent(const AcGePoint3d& point, AcGeLine3d& line,
                 const AcGeTol& tol = AcGeContext::gTol) const;

    // The curve projected onto the plane along direction: a new curve owned by the caller,
    // or null when the direction is of zero length or parallel to the plane. Lines, rays
    // and segments stay of their kind (a segment seen end-on becomes a zero-length segment);
    // circular and elliptical arcs become elliptical arcs (AcGeEllipArc3d), or a line
    // segment over their extent when seen edge-on (minor radius within tol.equalPoint());
    // a circular arc whose image is round (radii equal within tol.equalPoint()) stays a
    // circular arc;
    // polylines stay polylines.
    virtual AcGeEntity3d* project(const AcGePlane& plane, const AcGeVector3d& direction,
                                  const AcGeTol& tol = AcGeContext::gTol) const = 0;
    // project along the plane's normal.
    AcGeEntity3d* orthoProject(const AcGePlane& plane,
                               const AcGeTol& tol = AcGeContext::gTol) const;

protected:
    AcGeCurve3d() = default;
    // The parameter in [lo, hi] that minimises the distance to point after removing the
    // component along the unit direction (zero: plain distance). Samples the range, then
    // refines around the best sample by golden-section search.
    double nearestParam(const AcGePoint3d& point, const AcGeVector3d& unitDirection, double lo,
                        double hi) const;
};
