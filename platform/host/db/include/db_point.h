/* db_point.h - the host's point entity: a position, with a thickness along its normal and
 * the angle of its x axis. */
#pragma once

#include "db_entity.h"

class OV_HOST_API AcDbPoint : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint();
    explicit AcDbPoint(const AcGePoint3d& position);
    ~AcDbPoint() override;

    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const;
    /* eInvalidInput (unchanged) for a zero normal; the unit vector is kept. */
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double ecsRotation() const;
    Acad::ErrorStatus setEcsRotation(double angle);

    /* Draws the position as a polyline of one point repeated (a dot); with a thickness the
     * segment along the normal. */
    bool worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform) override;
    /* One grip and stretch point, the position (node snap). */
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    /* Node snap at the position. */
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewTransform, AcGePoint3dArray& snaps,
                                     AcDbIntArray& geomIds) const override;

    /* Filing after the entity part: DWG position, thickness, normal, rotation; DXF 100
     * "AcDbPoint", 10 position, 39 thickness (when not 0), 210 normal (when not +z), 50
     * rotation (when not 0), read in any order; a zero normal is refused. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    AcGePoint3d m_position;
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d(0.0, 0.0, 1.0);
    double m_rotation = 0.0;
};
