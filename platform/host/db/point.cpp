/* point.cpp - the host's point entity: drawing, listing, editing and filing. */
#include "db_filer.h"
#include "db_point.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"

static AcRxObject* makePoint() {
    return new AcDbPoint;
}

OV_RX_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, _T("POINT"), makePoint)

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : Positioned(position) {}
AcDbPoint::~AcDbPoint() = default;

double AcDbPoint::ecsRotation() const {
    assertReadEnabled();
    return m_rotation;
}

Acad::ErrorStatus AcDbPoint::setEcsRotation(double angle) {
    assertWriteEnabled();
    m_rotation = angle;
    return Acad::eOk;
}

bool AcDbPoint::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGePoint3d points[2] = {m_position, m_position + m_normal * m_thickness};
    mode->geometry().polyline(2, points, &m_normal);
    return true;
}

void AcDbPoint::list() const {
    AcDbEntity::list();
    ovdb::listPoint(_T("at point,"), m_position);
    if (m_thickness != 0.0)
        ovdb::listValue(_T("Thickness"), m_thickness);
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcDbExtents box;
    box.addPoint(m_position);
    box.addPoint(m_position + m_normal * m_thickness);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    m_position.transformBy(transform);
    const AcGeVector3d normal = transform * m_normal;
    if (!normal.isZeroLength()) {
        m_thickness *= normal.length();
        m_normal = normal.normal();
    }
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbPoint::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray&) const {
    assertReadEnabled();
    points.append(m_position);
    osnapModes.append(AcDb::kOsModeNode);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::moveGripPointsAt(const AcDbIntArray& indices,
                                              const AcGeVector3d& offset) {
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0) {
            assertWriteEnabled();
            m_position += offset;
            break;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                            const AcGePoint3d&, const AcGePoint3d&,
                                            const AcGeMatrix3d&, AcGePoint3dArray& snaps,
                                            AcDbIntArray&) const {
    assertReadEnabled();
    if (mode == AcDb::kOsModeNode)
        snaps.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_position);
    filer->writeDouble(m_thickness);
    filer->writeVector3d(m_normal);
    filer->writeDouble(m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    double thickness = 0.0;
    AcGeVector3d normal;
    double rotation = 0.0;
    filer->readPoint3d(&position);
    filer->readDouble(&thickness);
    if (ovdb::readDwgNormal(filer, normal) != Acad::eOk ||
        filer->readDouble(&rotation) != Acad::eOk)
        return filer->filerStatus();
    m_position = position;
    m_thickness = thickness;
    m_normal = normal;
    m_rotation = rotation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbPoint"));
    filer->writeItem(AcDb::kDxfXCoord, m_position);
    if (m_thickness != 0.0)
        filer->writeItem(AcDb::kDxfThickness, m_thickness);
    if (m_normal != AcGeVector3d::kZAxis)
        filer->writeItem(AcDb::kDxfNormalX, m_normal);
    if (m_rotation != 0.0)
        filer->writeItem(50, m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d position;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double rotation = 0.0;
    status = ovdb::dxfInSubclass(filer, _T("AcDbPoint"), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            position = ovdb::pointOf(item);
            return true;
        case AcDb::kDxfThickness:
            thickness = item.resval.rreal;
            return true;
        case AcDb::kDxfNormalX:
            ovdb::takeDxfNormal(filer, item, normal, _T("a point"));
            return true;
        case 50:
            rotation = item.resval.rreal;
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    m_position = position;
    m_thickness = thickness;
    m_normal = normal;
    m_rotation = rotation;
    return Acad::eOk;
}
