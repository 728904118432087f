/* AcGePolyline3d.h - curves given by control points, and 3-D polylines: straight pieces
 * through their control points (fit points). The parameter of control point i is i; between
 * two control points it runs linearly. */
#pragma once

#include "AcGeCurve3d.h"

class OVGE_API AcGeSplineEnt3d : public AcGeCurve3d {
public:
    virtual int numControlPoints() const = 0;
    // Control point i, 0 <= i < numControlPoints().
    virtual AcGePoint3d controlPointAt(int index) const = 0;
    // Replaces control point i; an index out of range changes nothing.
    virtual AcGeSplineEnt3d& setControlPointAt(int index, const AcGePoint3d& point) = 0;

protected:
    AcGeSplineEnt3d() = default;
};

class OVGE_API AcGePolyline3d : public AcGeSplineEnt3d {
public:
    // No points.
    AcGePolyline3d() = default;
    explicit AcGePolyline3d(const AcGePoint3dArray& points);
    AcGePolyline3d(int count, const AcGePoint3d* points);

    int numControlPoints() const override { return mPoints.length(); }
    AcGePoint3d controlPointAt(int index) const override;
    AcGeSplineEnt3d& setControlPointAt(int index, const AcGePoint3d& point) override;
    int numFitPoints() const { return mPoints.length(); }
    AcGePoint3d fitPointAt(int index) const { return controlPointAt(index); }

    // [0, n - 1]; [0, 0] for fewer than two points.
    void getInterval(AcGeInterval& interval) const override;
    // The origin for a polyline without points.
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d derivativeAt(double param) const override;
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d closestPointTo(const AcGePoint3d& point,
                               const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                   const AcGeTol& tol = AcGeContext::gTol) const override;
    // The end points and the control points between them.
    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         AcGePoint3dArray& points, AcGeDoubleArray& params) const override;
    using AcGeCurve3d::getSamplePoints;
    AcGeCurve3d& reverseParam() override;
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGeEntity3d* project(const AcGePlane& plane, const AcGeVector3d& direction,
                          const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGe::EntityId type() const override { return AcGe::kPolyline3d; }
    AcGeEntity3d* copy() const override { return new AcGePolyline3d(*this); }
    using AcGeCurve3d::isOn;

private:
    // The parameter of the point of the polyline nearest to point seen along the unit
    // direction (zero: plain distance).
    double nearestParamOnPieces(const AcGePoint3d& point, const AcGeVector3d& unitDirection) const;

    AcGePoint3dArray mPoints;
};
