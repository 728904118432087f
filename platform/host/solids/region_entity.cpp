/* region_entity.cpp - AcDbRegion: a kernel region shape with the entity protocol. */
#include "db_region.h"

#include "entity_curves.h"
#include "rx_define.h"
#include "shape_drawing.h"
#include "shape_filing.h"

using shape_filing::toStatus;

// Factory passed to the class registration below, so the runtime can create an empty region from
// its class.
static AcRxObject* makeRegion() {
    return new AcDbRegion;
}

// Registers AcDbRegion under AcDbEntity with the name REGION and makeRegion as its constructor.
OV_RX_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, _T("REGION"), makeRegion)

AcDbRegion::AcDbRegion() = default;
AcDbRegion::~AcDbRegion() = default;

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                               AcDbVoidPtrArray& regions) {
    entity_curves::Curves curves;
    // Every input must convert: the first entry that appendCurves rejects ends the call with
    // eInvalidInput, and nothing has been appended to regions yet.
    for (int i = 0; i < curveSegments.length(); ++i) {
        if (!entity_curves::appendCurves(static_cast<const AcDbEntity*>(curveSegments[i]), curves))
            return Acad::eInvalidInput;
    }
    std::vector<SolidShape> shapes;
    const Acad::ErrorStatus status =
        toStatus(SolidShape::createRegions(entity_curves::pointersOf(curves), shapes));
    // Any kernel failure, translated by toStatus, is returned as it stands, and regions is left
    // untouched.
    if (status != Acad::eOk)
        return status;
    // Each shape becomes a new heap-allocated region appended to the caller's array. Zero shapes
    // still return eOk, with nothing appended.
    for (const SolidShape& shape : shapes) {
        auto* region = new AcDbRegion;
        region->m_shape = shape;
        regions.append(region);
    }
    return Acad::eOk;
}

bool AcDbRegion::isNull() const {
    assertReadEnabled();
    return m_shape.isEmpty();
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
    assertReadEnabled();
    return toStatus(m_shape.area(area));
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
    assertReadEnabled();
    return toStatus(m_shape.regionNormal(normal));
}

const SolidShape& AcDbRegion::shape() const {
    assertReadEnabled();
    return m_shape;
}

Acad::ErrorStatus AcDbRegion::setShape(const SolidShape& shape) {
    // The kind is checked before assertWriteEnabled, so a solid is refused without the write
    // check; empty and region shapes are accepted.
    if (shape.kind() == SolidKind::kSolid)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_shape = shape;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    return toStatus(m_shape.transformBy(transform));
}

bool AcDbRegion::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    return shape_drawing::worldDraw(m_shape, database(), mode);
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3d low, high;
    // Any status from the kernel's extents other than kOk becomes eInvalidExtents, and extents is
    // left unset.
    if (m_shape.extents(low, high) != SolidStatus::kOk)
        return Acad::eInvalidExtents;
    return extents.set(low, high);
}

Acad::ErrorStatus AcDbRegion::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    // The base entity's fields are written first and the shape only after they succeed.
    // dwgInFields reads them back in the same order.
    return status != Acad::eOk ? status : shape_filing::dwgOut(filer, m_shape);
}

Acad::ErrorStatus AcDbRegion::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    // The reader is given kRegion as the kind it should expect for the shape it reads.
    return status != Acad::eOk ? status : shape_filing::dwgIn(filer, SolidKind::kRegion, m_shape);
}

Acad::ErrorStatus AcDbRegion::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    return status != Acad::eOk ? status : shape_filing::dxfOut(filer, m_shape, this, _T("REGION"));
}

Acad::ErrorStatus AcDbRegion::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    return status != Acad::eOk ? status : shape_filing::dxfIn(filer, SolidKind::kRegion, m_shape);
}
