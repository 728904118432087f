/* db_arc.h - the host's arc entity: a circular arc about a centre in the plane of a normal,
 * from a start angle counter-clockwise to an end angle, both measured from the x axis of
 * the plane (the arbitrary-axis rule), with a thickness along the normal. Its parameter is
 * the angle: from the start angle to the end angle, raised by a full turn when it lies
 * below the start angle. */
#pragma once

#include <vector>

#include "AcGeCircArc3d.h"
#include "db_curve.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbArc : public AcDbCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDbArc);
    /* Centre at the origin, radius 0, angles 0, normal +z. */
    AcDbArc();
    /* In the plane parallel to the world XY plane through the centre. */
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    /* A zero normal is taken as +z, a negative radius as its size (a non-finite one, or
     * angle, as 0); angles are kept in [0, 2 pi). */
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    ~AcDbArc() override;

    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const;
    /* eInvalidInput (unchanged) for a negative or non-finite radius. */
    Acad::ErrorStatus setRadius(double radius);
    AcGeVector3d normal() const;
    /* eInvalidInput for a zero normal; the angles stay measured in the new plane. */
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    /* Angles in [0, 2 pi); setters reduce any finite angle into that range
     * (eInvalidInput for a non-finite one). */
    double startAngle() const;
    Acad::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Acad::ErrorStatus setEndAngle(double angle);
    /* The arc as a geometry-library arc. */
    AcGeCircArc3d arc() const;

    /* Draws the arc primitive; with a thickness, also the arc raised by it. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Lists the common properties, then centre, radius, angles and length. */
    void list() const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* eNotApplicable (arc unchanged) for a transform that would make it elliptical. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Grips: centre (centre snap), start, middle, end. Moving the centre grip (or several
     * grips) moves the arc; moving the start, middle or end grip makes the arc through the
     * three points with the moved one (collinear points change nothing). */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Stretch points: start and end; moving both moves the arc, one makes the arc through
     * the moved end, the middle and the other end. */
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                          const AcGeVector3d& offset) override;
    /* End, middle, centre, quadrant, nearest and perpendicular snaps. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform, AcGePoint3dArray& snaps,
                                     AcDbIntArray& geomIds) const override;
    /* Points where it meets a line, circle, arc, ellipse, polyline or spline: exact for
     * lines, circles and arcs, within a millionth of the size for ellipses and splines;
     * eNotApplicable for other entities. kExtendThis and kExtendArg extend lines, arcs and
     * ellipses to their full lines and turns. */
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisMarker = 0,
                                    Adesk::GsMarker otherMarker = 0) const override;

    /* Planar: the plane through the centre with the normal. */
    bool isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    /* eInvalidInput for a parameter outside the arc's range. */
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    /* An arc (seen along its normal), an elliptical arc, or a line (seen edge-on). */
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the curve part: DWG centre, radius, thickness, normal, start and end
     * angle; DXF 100 "AcDbCircle", 39, 10 centre, 40 radius, 210 normal (as the circle),
     * then 100 "AcDbArc", 50 start angle, 51 end angle (radians, as all angles
     * in the filer). Bad values are
     * refused as by the circle. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;
    double sweep() const;

    AcGePoint3d m_center;
    double m_radius = 0.0;
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
