/* db_ellipse.h - the host's ellipse entity: a centre, a unit normal, a major axis (from the
 * centre to the end of the major radius) and the ratio of the minor to the major radius,
 * from a start to an end parameter. The point at parameter t is
 *     centre + cos t * majorAxis + ratio * sin t * (normal x majorAxis);
 * an angle is the direction of a point from the centre measured from the major axis in the
 * ellipse's plane, and differs from the parameter except on the axes. */
#pragma once

#include "AcGeEllipArc3d.h"
#include "db_curve.h"

class OV_HOST_API AcDbEllipse : public AcDbCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDbEllipse);
    /* The unit circle about the origin in the XY plane. */
    AcDbEllipse();
    /* As set; invalid arguments leave the default ellipse. */
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                double endAngle = 6.28318530717958647692);
    ~AcDbEllipse() override;

    /* Sets the whole ellipse. The normal is taken as its unit vector. eInvalidInput
     * (unchanged) for a zero normal or major axis, a major axis not at right angles to the
     * normal, a ratio outside (0, 1] or non-finite angles. An end angle equal to the start
     * angle gives the full ellipse. */
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                          const AcGeVector3d& majorAxis, double radiusRatio,
                          double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    AcGeVector3d normal() const;
    AcGeVector3d majorAxis() const;
    /* ratio * (normal x majorAxis). */
    AcGeVector3d minorAxis() const;
    double radiusRatio() const;
    /* eInvalidInput for a ratio outside (0, 1]. */
    Acad::ErrorStatus setRadiusRatio(double ratio);
    /* Angles and parameters of the ends; the end lies above the start by at most a turn. */
    double startAngle() const;
    double endAngle() const;
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;
    /* The ellipse as a geometry-library elliptical arc. */
    AcGeEllipArc3d ellipArc() const;

    /* worldDraw: draws the ellipse as a polyline within the circle deviation of the drawing.
     * transformBy: any non-singular transform: the image stays an ellipse (eNotApplicable for a
     * singular one). Grips: centre, then the ends of the major and minor axes; moving the centre
     * grip (or several grips) moves the ellipse, other single grips change nothing. */
    OVDB_ENTITY_OVERRIDES

    /* End (of an arc), middle, centre, quadrant, nearest and perpendicular snaps. */
    OVDB_OSNAP_OVERRIDE

    /* Planar: the plane through the centre with the normal. */
    bool isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    /* getStartParam: the parameters of the ends; getPointAtParam refuses
     * parameters outside them. */
    OVDB_CURVE_OVERRIDES
    bool isClosed() const override;

    /* Filing after the curve part: DWG centre, normal, major axis, ratio, start and end parameter;
     * DXF 100 "AcDbEllipse", 10 centre, 11 major axis, 210 normal, 40 ratio, 41 start and 42 end
     * parameter, read in any order. Values that set refuses are refused (eBadDxfSequence; DWG
     * eDwgCorrupt). DXF writes a partial arc's parameters within 0 to 2 pi (the end of an arc
     * across the parameter's start below its start), a full ellipse's as its start and a turn
     * on. */
    OVDB_FILING_OVERRIDES

private:
    /* Takes the geometry when it is valid (parameters, not angles); false otherwise. The
     * start is kept in [0, 2 pi) (0 for -0 and for a start within kFullTurnTolerance of a
     * whole turn), the end in (start, start + 2 pi]: the span from the start to the end is
     * kept, a full turn where the end comes back to the start (to within kFullTurnTolerance,
     * as writers round 2 pi); an end given below the start within the turn lies a turn on. */
    bool take(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
              double ratio, double startParam, double endParam);

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
    AcGeVector3d m_majorAxis = AcGeVector3d(1.0, 0.0, 0.0);
    double m_ratio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = 6.28318530717958647692;
};
