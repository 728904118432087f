/* AcGeLinearEnt3d.h - straight curves: infinite lines, line segments and rays. Each is a
 * point and a vector; the point at parameter t is point + t * vector. A line runs over all
 * parameters, a segment over [0, 1] (start to end), a ray over [0, infinity). */
#pragma once

#include "AcGeCurve3d.h"

class AcGePlane;

class OVGE_API AcGeLinearEnt3d : public AcGeCurve3d {
public:
    AcGePoint3d pointOnLine() const { return mPoint; }
    // The unit direction; the zero vector for a degenerate entity.
    AcGeVector3d direction() const;

    // True when the two directions are parallel (AcGeTol rules).
    bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel, and the other's point lies on this entity's infinite line.
    bool isColinearTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // The point common to both entities: false for parallel entities or when the nearest
    // points of the two carriers are more than tol.equalPoint() apart or lie off either
    // bounded entity. The point is the midpoint of the two nearest points.
    bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The point where the entity meets the plane (AcGePlanarEnt::intersectWith).
    bool intersectWith(const AcGePlane& plane, AcGePoint3d& point,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    // True when param lies within the entity's interval, widened by tol.equalPoint() measured
    // along the entity.
    bool isInside(double param, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d evalPoint(double param) const override { return mPoint + mVector * param; }
    AcGeVector3d derivativeAt(double) const override { return mVector; }
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d closestPointTo(const AcGePoint3d& point,
                               const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                   const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGeEntity3d* project(const AcGePlane& plane, const AcGeVector3d& direction,
                          const AcGeTol& tol = AcGeContext::gTol) const override;
    using AcGeCurve3d::isOn;

protected:
    AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector)
        : mPoint(point), mVector(vector) {}
    // The interval's parameter nearest to param.
    double clampParam(double param) const;

    AcGePoint3d mPoint;
    AcGeVector3d mVector;
};

class OVGE_API AcGeLine3d : public AcGeLinearEnt3d {
public:
    // The x axis.
    AcGeLine3d();
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2);
    AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeLine3d& set(const AcGePoint3d& point1, const AcGePoint3d& point2);

    void getInterval(AcGeInterval& interval) const override;
    AcGeCurve3d& reverseParam() override;
    AcGe::EntityId type() const override { return AcGe::kLine3d; }
    AcGeEntity3d* copy() const override { return new AcGeLine3d(*this); }
};

class OVGE_API AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    // From the origin to (1, 0, 0).
    AcGeLineSeg3d();
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end);
    // From point to point + vector.
    AcGeLineSeg3d(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);
    AcGeLineSeg3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
    // The segment tangent to both curves: starting from the parameters given, seeks
    // parameters s and t such that the segment from curve1(s) to curve2(t) has the direction
    // of the tangents of both curves at its ends (Gauss-Newton iteration, at most 50 steps;
    // converged when the sines between the segment and the two tangents are below 1e-10).
    // On success the segment is set, param1 and param2 receive s and t and success is true;
    // otherwise the segment and the parameters are unchanged and success is false.
    AcGeLineSeg3d& set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, double& param1,
                       double& param2, bool& success);

    AcGePoint3d startPoint() const { return mPoint; }
    AcGePoint3d endPoint() const { return mPoint + mVector; }
    AcGePoint3d midPoint() const { return mPoint + mVector * 0.5; }
    double length() const { return mVector.length(); }

    void getInterval(AcGeInterval& interval) const override;
    AcGeCurve3d& reverseParam() override;
    AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
    AcGeEntity3d* copy() const override { return new AcGeLineSeg3d(*this); }
};

class OVGE_API AcGeRay3d : public AcGeLinearEnt3d {
public:
    // From the origin along the x axis.
    AcGeRay3d();
    AcGeRay3d(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeRay3d(const AcGePoint3d& point1, const AcGePoint3d& point2);
    AcGeRay3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);

    void getInterval(AcGeInterval& interval) const override;
    // A ray cannot run the other way over the same points: it is left unchanged.
    AcGeCurve3d& reverseParam() override { return *this; }
    AcGe::EntityId type() const override { return AcGe::kRay3d; }
    AcGeEntity3d* copy() const override { return new AcGeRay3d(*this); }
};
