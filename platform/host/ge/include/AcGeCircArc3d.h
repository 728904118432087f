/* AcGeCircArc3d.h - circular arcs and full circles.
 *
 * An arc is a centre, a unit normal, a unit reference vector in the arc's plane, a radius and
 * a start and an end angle (end >= start). The point at angle a is
 *     center + radius * (cos a * refVec + sin a * (normal x refVec)),
 * so angles grow counter-clockwise seen against the normal (right-hand turn about it); the
 * parameter is the angle. An arc whose end lies a full turn (or more) past its start, within
 * 1e-10, is a full circle.
 *
 * Reference direction from a normal: where no reference vector is given, or the one given is
 * parallel to the normal, the reference vector is normal.perpVector(), the x axis of the
 * arbitrary-axis rule (the 1/64 rule; AcGeMatrix3d::setToPlaneToWorld).
 *
 * Order of intersection points: two points come in the order of the parameter of the line
 * (intersectWith of a linear entity) or along (circle normal x plane normal) (intersectWith of
 * a plane). A line tangent within tol.equalPoint() meets the arc once; points outside the
 * arc's angles or outside a bounded linear entity are dropped, and the rest move up. */
#pragma once

#include "AcGeCurve3d.h"

class AcGeLinearEnt3d;
class AcGePlane;

class OVGE_API AcGeCircArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeCircArc3d();
    // Full circle.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                  double radius, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    // Through three points (see set).
    AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end);

    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    // The reference vector is projected onto the arc's plane and made unit length; a zero
    // normal keeps the present normal.
    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal,
                       const AcGeVector3d& refVec, double radius, double startAngle,
                       double endAngle);
    // The arc from start through point to end: the normal makes the run start -> point -> end
    // counter-clockwise, the reference vector points from the centre to start, the start
    // angle is 0. Collinear or coincident points leave the arc unchanged.
    AcGeCircArc3d& set(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end);

    AcGePoint3d center() const { return mCenter; }
    AcGeVector3d normal() const { return mNormal; }
    AcGeVector3d refVec() const { return mRefVec; }
    double radius() const { return mRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    AcGePoint3d startPoint() const { return evalPoint(mStartAngle); }
    AcGePoint3d endPoint() const { return evalPoint(mEndAngle); }

    AcGeCircArc3d& setCenter(const AcGePoint3d& center);
    AcGeCircArc3d& setRadius(double radius);
    // Normal and reference vector, as in set.
    AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);
    // An end angle below the start angle is raised by full turns until it is not.
    AcGeCircArc3d& setAngles(double startAngle, double endAngle);

    // Intersections with a line, ray or segment (order in the file header). A line in the
    // arc's plane meets the circle in up to two points. Any other line meets the arc where
    // the arc comes within tol.equalPoint() of it (local nearest approaches; the point
    // reported is the arc's point), so a large tolerance finds lines that pass close by.
    // Returns numInt > 0.
    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& point1,
                       AcGePoint3d& point2, const AcGeTol& tol = AcGeContext::gTol) const;
    // Intersections with a plane: none when the planes are parallel within
    // tol.equalVector() (also when the arc lies in the plane). Returns numInt > 0.
    bool intersectWith(const AcGePlane& plane, int& numInt, AcGePoint3d& point1,
                       AcGePoint3d& point2, const AcGeTol& tol = AcGeContext::gTol) const;
    // Intersections as seen along projDir: the line is moved along projDir into the arc's
    // plane and intersected there; pointOnArc receive the arc's points, pointOnLine the points
    // of the line that lie behind them along projDir. None when projDir is parallel to the
    // arc's plane. Returns numInt > 0.
    bool projIntersectWith(const AcGeLinearEnt3d& line, const AcGeVector3d& projDir, int& numInt,
                           AcGePoint3d& pointOnArc1, AcGePoint3d& pointOnArc2,
                           AcGePoint3d& pointOnLine1, AcGePoint3d& pointOnLine2,
                           const AcGeTol& tol = AcGeContext::gTol) const;

    void getInterval(AcGeInterval& interval) const override;
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d derivativeAt(double param) const override;
    // The angle of the point about the normal from the reference vector, in
    // [startAng, startAng + 2*pi); the start angle for the centre.
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d closestPointTo(const AcGePoint3d& point,
                               const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    // The normal turns over and the angles become [-end, -start].
    AcGeCurve3d& reverseParam() override;
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGeEntity3d* project(const AcGePlane& plane, const AcGeVector3d& direction,
                          const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
    AcGeEntity3d* copy() const override { return new AcGeCircArc3d(*this); }
    using AcGeCurve3d::isOn;

private:
    // Keeps the arc's points whose angles lie within the arc; numInt counts them.
    void keepOnArc(int count, const AcGePoint3d* candidates, int& numInt, AcGePoint3d& point1,
                   AcGePoint3d& point2, const AcGeTol& tol) const;
    // The parameters t of the in-plane line point + t * dir where it meets the full circle.
    int circleLineParams(const AcGePoint3d& point, const AcGeVector3d& dir, double params[2],
                         const AcGeTol& tol) const;

    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    AcGeVector3d mRefVec;
    double mRadius;
    double mStartAngle;
    double mEndAngle;
};
