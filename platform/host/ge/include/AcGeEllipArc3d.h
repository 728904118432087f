/* AcGeEllipArc3d.h - elliptical arcs and full ellipses.
 *
 * An elliptical arc is a centre, a unit major axis, a unit minor axis at right angles to it,
 * a major and a minor radius and a start and an end parameter (end >= start). The point at
 * parameter t is center + majorRadius * cos t * majorAxis + minorRadius * sin t * minorAxis;
 * the normal is majorAxis x minorAxis. Intersection points come in the order of
 * AcGeCircArc3d (along the ellipse normal x plane normal for a plane). */
#pragma once

#include "AcGeCircArc3d.h"

class OVGE_API AcGeEllipArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeEllipArc3d();
    // The minor axis is made perpendicular to the major axis in their plane.
    AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                   const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                   double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    // The same points as the circular arc, with its reference vector as the major axis.
    explicit AcGeEllipArc3d(const AcGeCircArc3d& arc);

    AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                        const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                        double startAngle = 0.0, double endAngle = 6.28318530717958647692);

    AcGePoint3d center() const { return mCenter; }
    AcGeVector3d majorAxis() const { return mMajorAxis; }
    AcGeVector3d minorAxis() const { return mMinorAxis; }
    AcGeVector3d normal() const { return mMajorAxis.crossProduct(mMinorAxis); }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    AcGePoint3d startPoint() const { return evalPoint(mStartAngle); }
    AcGePoint3d endPoint() const { return evalPoint(mEndAngle); }
    // The two radii are equal within tol.equalPoint().
    bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeEllipArc3d& setCenter(const AcGePoint3d& center);
    AcGeEllipArc3d& setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis);
    AcGeEllipArc3d& setMajorRadius(double radius);
    AcGeEllipArc3d& setMinorRadius(double radius);
    // An end parameter below the start is raised by full turns until it is not.
    AcGeEllipArc3d& setAngles(double startAngle, double endAngle);

    // Intersections with a plane, as AcGeCircArc3d::intersectWith. Returns numInt > 0.
    bool intersectWith(const AcGePlane& plane, int& numInt, AcGePoint3d& point1,
                       AcGePoint3d& point2, const AcGeTol& tol = AcGeContext::gTol) const;

    void getInterval(AcGeInterval& interval) const override;
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d derivativeAt(double param) const override;
    // For a point on the ellipse its parameter in [startAng, startAng + 2*pi); otherwise
    // the parameter of the nearest point of the full ellipse.
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    // The minor axis turns over and the parameters become [-end, -start].
    AcGeCurve3d& reverseParam() override;
    // Stays an ellipse: the transformed conjugate axes are brought back to principal axes.
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    AcGeEntity3d* project(const AcGePlane& plane, const AcGeVector3d& direction,
                          const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
    AcGeEntity3d* copy() const override { return new AcGeEllipArc3d(*this); }
    using AcGeCurve3d::isOn;

private:
    AcGePoint3d mCenter;
    AcGeVector3d mMajorAxis;
    AcGeVector3d mMinorAxis;
    double mMajorRadius;
    double mMinorRadius;
    double mStartAngle;
    double mEndAngle;
};
