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

    /* Draws the ellipse as a polyline within the circle deviation of the drawing. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* Any non-singular transform: the image stays an ellipse (eNotApplicable for a
     * singular one). */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Grips: centre, then the ends of the major and minor axes; moving the centre grip (or
     * several grips) moves the ellipse, other single grips change nothing. */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* End (of an arc), middle, centre, quadrant, nearest and perpendicular snaps. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform, AcGePoint3dArray& snaps,
                                     AcDbIntArray& geomIds) const override;

    /* Planar: the plane through the centre with the normal. */
    bool isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    /* Points where it meets a line, circle, arc, ellipse, polyline or spline: exact for
     * lines, circles and arcs, within a millionth of the size for ellipses and splines;
     * eNotApplicable for other entities. kExtendThis and kExtendArg extend lines, arcs and
     * ellipses to their full lines and turns. */
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,
                                    Adesk::GsMarker otherMarker = 0) const override;
    bool isClosed() const override;
    /* The parameters of the ends; getPointAtParam refuses parameters outside them. */
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the curve part: DWG centre, normal, major axis, ratio, start and end
     * parameter; DXF 100 "AcDbEllipse", 10 centre, 11 major axis, 210 normal, 40 ratio,
     * 41 start and 42 end parameter, read in any order. Values that set refuses are
     * refused (eBadDxfSequence; DWG eDwgCorrupt). */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    /* Takes the geometry when it is valid (parameters, not angles); false otherwise. */
    bool take(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
              double ratio, double startParam, double endParam);

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
    AcGeVector3d m_majorAxis = AcGeVector3d(1.0, 0.0, 0.0);
    double m_ratio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = 6.28318530717958647692;
};
