/* db_circle.h - the host's circle entity: a centre, a radius and a normal, with a thickness
 * along the normal. Its parameter is the angle from the x axis of its plane (the
 * arbitrary-axis rule). Classes may derive from it and keep its filing, grips, snaps and
 * listing. */
#pragma once

#include <vector>

#include "db_curve.h"

namespace ovdb {
struct EntityField;
}

class OV_HOST_API AcDbCircle : public AcDbCurve {
public:
    OV_RX_DECLARE_MEMBERS(AcDbCircle);
    /* Centre at the origin, radius 0, normal +z. */
    AcDbCircle();
    /* A zero normal is taken as +z; a negative radius as its size, a non-finite one as
     * 0. */
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    ~AcDbCircle() override;

    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const;
    /* eInvalidInput (radius unchanged) for a negative or non-finite radius. */
    Acad::ErrorStatus setRadius(double radius);
    AcGeVector3d normal() const;
    /* eInvalidInput (normal unchanged) for a zero normal; the unit vector is kept. */
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    double circumference() const;

    /* Draws the circle primitive; with a thickness, also the circle raised by it. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* Lists the common properties, then centre, radius, circumference and area. */
    void list() const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    /* eNotApplicable (circle unchanged) for a transform that would make it an ellipse;
     * mirrors keep the circle and turn its normal. */
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* Grips: the centre (centre snap), then the quadrants at 0, 90, 180 and 270 degrees
     * (quadrant snap). Moving the centre grip (or several grips) moves the circle; moving
     * one quadrant grip sets the radius to its distance from the centre (a distance below
     * 1e-5 changes nothing). */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Centre, quadrant, nearest and perpendicular snaps. */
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
    bool isClosed() const override { return true; }
    /* Parameters run from 0 to 2 pi. */
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    /* A circle (seen along its normal), an ellipse, or a line (seen edge-on). */
    Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                        AcDbCurve*& projected) const override;

    /* Filing after the curve part: DWG centre, radius, thickness, normal; DXF 100
     * "AcDbCircle", 39 thickness (when not 0), 10 centre, 40 radius, 210 normal (when not
     * +z), read in any order. A zero normal or a negative radius is refused
     * (eBadDxfSequence; DWG eDwgCorrupt). */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    /* The filed fields, in DXF order (entity_fields.h). */
    std::vector<ovdb::EntityField> filedFields() const;
    AcGePoint3d m_center;
    double m_radius = 0.0;
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
};
