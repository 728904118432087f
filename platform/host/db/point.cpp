/* point.cpp - the host's point entity: drawing, listing, editing and filing. */
#include "db_filer.h"
#include "db_point.h"
#include "entity_fields.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"

// The point entity: a position, a thickness along its normal and an ECS rotation that is stored
// and filed but not used in drawing. Drawing, extents, grips and snaps all come from the position
// and from the position moved by normal times thickness. makePoint is the factory registered under
// the POINT name, and filedFields lists the fields that the table filing macro at the end writes
// and reads for this class.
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
    // Drawn as a two-point polyline; with position (1,2,0), normal along Z and thickness 5 it runs
    // from (1,2,0) to (1,2,5), and with thickness 0 both points coincide.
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
    // The normal is transformed as a vector, and its new length scales the thickness, so a uniform
    // scale by 2 doubles it; a normal that collapses to zero leaves normal and thickness unchanged
    // while the position still moves.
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
    // Only index 0 exists, as getGripPoints gives a single grip; write access is asserted only
    // when that grip is moved.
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

std::vector<ovdb::EntityField> AcDbPoint::filedFields() const {
    using F = ovdb::EntityField;
    auto* self = const_cast<AcDbPoint*>(this);
    return {{F::kSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbPoint")},
            {F::kPoint, AcDb::kDxfXCoord, &self->m_position, 0},
            {F::kReal, AcDb::kDxfThickness, &self->m_thickness, 1, m_thickness != 0.0},
            {F::kNormal, AcDb::kDxfNormalX, &self->m_normal, 2, m_normal != AcGeVector3d::kZAxis},
            {F::kReal, 50, &self->m_rotation, 3, m_rotation != 0.0}};
}

OVDB_DEFINE_TABLE_FILING(AcDbPoint, AcDbEntity, _T("a point"))
