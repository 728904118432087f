/* solid3d.cpp - AcDb3dSolid: a kernel solid shape with the host's modelling members and the
 * entity protocol. */
#include "db_3dsolid.h"

#include "entity_curves.h"
#include "rx_define.h"
#include "shape_drawing.h"
#include "shape_filing.h"

using shape_filing::toStatus;

// Makes a new, empty solid for the runtime class registered on the next line.
static AcRxObject* makeSolid() {
    return new AcDb3dSolid;
}

// Registers AcDb3dSolid as an AcDbEntity under the name "3DSOLID", with makeSolid as its maker.
OV_RX_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, _T("3DSOLID"), makeSolid)

AcDb3dSolid::AcDb3dSolid() = default;
AcDb3dSolid::~AcDb3dSolid() = default;

// A solid is null when its kernel shape is empty, for example before any create call or after
// reading an empty shape.
bool AcDb3dSolid::isNull() const {
    assertReadEnabled();
    return m_shape.isEmpty();
}

Acad::ErrorStatus AcDb3dSolid::createBox(double xLen, double yLen, double zLen) {
    assertWriteEnabled();
    return toStatus(m_shape.createBox(xLen, yLen, zLen));
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius,
                                             double topXRadius) {
    assertWriteEnabled();
    return toStatus(m_shape.createFrustum(height, xRadius, yRadius, topXRadius));
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
    assertWriteEnabled();
    return toStatus(m_shape.createSphere(radius));
}

Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
    assertWriteEnabled();
    return toStatus(m_shape.createTorus(majorRadius, minorRadius));
}

// A null region is rejected before the write check, so bad input never asserts or touches the
// shape.
Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double height, double taperAngle) {
    if (region == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    return toStatus(m_shape.extrude(region->shape(), height, taperAngle));
}

Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angleOfRevolution) {
    if (region == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    return toStatus(m_shape.revolve(region->shape(), axisPoint, axisDir, angleOfRevolution));
}

// Only untapered sweeps are supported. The path is turned into kernel curves before the write
// check, so a path of a kind entity_curves cannot take returns eInvalidInput and leaves the shape
// unchanged.
Acad::ErrorStatus AcDb3dSolid::extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path,
                                                double taperAngle) {
    if (region == nullptr)
        return Acad::eInvalidInput;
    if (taperAngle != 0.0)
        return Acad::eNotImplementedYet;
    entity_curves::Curves curves;
    if (!entity_curves::appendCurves(path, curves))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    return toStatus(m_shape.extrudeAlongPath(region->shape(), entity_curves::pointersOf(curves)));
}

// A solid combined with itself is refused, as is a null one. Both solids must be open for write,
// since the kernel call is given the other solid's shape too.
Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid) {
    if (solid == nullptr || solid == this)
        return Acad::eInvalidInput;
    SolidBoolean kernelOperation;
    switch (operation) {
    case AcDb::kBoolUnite:
        kernelOperation = SolidBoolean::kUnite;
        break;
    case AcDb::kBoolIntersect:
        kernelOperation = SolidBoolean::kIntersect;
        break;
    case AcDb::kBoolSubtract:
        kernelOperation = SolidBoolean::kSubtract;
        break;
    // Any operation type outside the three kinds is refused before either solid is asserted
    // writable.
    default:
        return Acad::eInvalidInput;
    }
    assertWriteEnabled();
    solid->assertWriteEnabled();
    return toStatus(m_shape.booleanOper(kernelOperation, solid->m_shape));
}

// negHalfSolid is cleared first, so a failed slice never leaves a stale pointer. A new solid is
// made only on success with getNegHalfToo set. It is not in any database, and the caller owns it.
Acad::ErrorStatus AcDb3dSolid::getSlice(const AcGePlane& plane, bool getNegHalfToo,
                                        AcDb3dSolid*& negHalfSolid) {
    negHalfSolid = nullptr;
    assertWriteEnabled();
    SolidShape negative;
    const Acad::ErrorStatus status =
        toStatus(m_shape.slice(plane, getNegHalfToo ? &negative : nullptr));
    if (status == Acad::eOk && getNegHalfToo) {
        negHalfSolid = new AcDb3dSolid;
        negHalfSolid->m_shape = std::move(negative);
    }
    return status;
}

// Only a shell of the whole body is supported; any face ids give eNotImplementedYet.
Acad::ErrorStatus AcDb3dSolid::shellBody(const AcArray<AcDbSubentId*>& faceSubentIds,
                                         double offsetDistance) {
    if (faceSubentIds.length() != 0)
        return Acad::eNotImplementedYet;
    assertWriteEnabled();
    return toStatus(m_shape.shell(offsetDistance));
}

// Every output is left untouched unless both the mass properties and the extents succeed; extents
// comes last, from the same kernel box.
Acad::ErrorStatus AcDb3dSolid::getMassProp(double& volume, AcGePoint3d& centroid,
                                           double momInertia[3], double prodInertia[3],
                                           double prinMoments[3], AcGeVector3d prinAxes[3],
                                           double radiiGyration[3], AcDbExtents& extents) const {
    assertReadEnabled();
    SolidMassProps props;
    AcGePoint3d low, high;
    Acad::ErrorStatus status = toStatus(m_shape.massProperties(props));
    if (status == Acad::eOk)
        status = toStatus(m_shape.extents(low, high));
    if (status != Acad::eOk)
        return status;
    volume = props.volume;
    centroid = props.centroid;
    for (int i = 0; i < 3; ++i) {
        momInertia[i] = props.momInertia[i];
        prodInertia[i] = props.prodInertia[i];
        prinMoments[i] = props.prinMoments[i];
        prinAxes[i] = props.prinAxes[i];
        radiiGyration[i] = props.radiiGyration[i];
    }
    return extents.set(low, high);
}

const SolidShape& AcDb3dSolid::shape() const {
    assertReadEnabled();
    return m_shape;
}

// Empty and solid shapes are taken; a region is refused, since this entity holds only solids.
Acad::ErrorStatus AcDb3dSolid::setShape(const SolidShape& shape) {
    if (shape.kind() == SolidKind::kRegion)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_shape = shape;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    return toStatus(m_shape.transformBy(transform));
}

// The corners of a box, each a choice of its low or high end on every axis.
static const int kBoxCorners = 8;

// The eight corners of the geometric box, each from the bits of its index. Bit 0 picks x, bit 1
// picks y and bit 2 picks z, low for 0 and high for 1: corner 5 (binary 101) is high x, low y,
// high z.
Acad::ErrorStatus AcDb3dSolid::getStretchPoints(AcGePoint3dArray& points) const {
    AcDbExtents box;
    const Acad::ErrorStatus status = getGeomExtents(box);
    if (status != Acad::eOk)
        return status;
    const AcGePoint3d ends[2] = {box.minPoint(), box.maxPoint()};
    points.setLogicalLength(0);
    for (int corner = 0; corner < kBoxCorners; ++corner)
        points.append(
            AcGePoint3d(ends[corner & 1].x, ends[(corner >> 1) & 1].y, ends[(corner >> 2) & 1].z));
    return Acad::eOk;
}

// The solid moves only when every one of the eight corners is named. Then it is translated by
// offset; fewer corners change nothing and answer eOk.
Acad::ErrorStatus AcDb3dSolid::moveStretchPointsAt(const AcDbIntArray& indices,
                                                   const AcGeVector3d& offset) {
    bool moved[kBoxCorners] = {};
    int count = 0;
    // Duplicates count once, so indices {0..7, 3} still count 8. An index out of range returns
    // eInvalidInput before anything moves.
    for (int at = 0; at < indices.length(); ++at) {
        const int corner = indices[at];
        if (corner < 0 || corner >= kBoxCorners)
            return Acad::eInvalidInput;
        count += moved[corner] ? 0 : 1;
        moved[corner] = true;
    }
    return count == kBoxCorners ? transformBy(AcGeMatrix3d::translation(offset)) : Acad::eOk;
}

// database() is null for a solid outside a database; shape_drawing then takes the working
// database's facet resolution, or its default.
bool AcDb3dSolid::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    return shape_drawing::worldDraw(m_shape, database(), mode);
}

// Any kernel failure to measure the shape is reported as eInvalidExtents, with extents unchanged.
Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3d low, high;
    if (m_shape.extents(low, high) != SolidStatus::kOk)
        return Acad::eInvalidExtents;
    return extents.set(low, high);
}

// The entity's own fields go first and the shape only when they succeed. This order must match
// dwgInFields.
Acad::ErrorStatus AcDb3dSolid::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    return status != Acad::eOk ? status : shape_filing::dwgOut(filer, m_shape);
}

Acad::ErrorStatus AcDb3dSolid::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    // Only a solid or an empty shape is accepted here; any other kind leaves m_shape unchanged and
    // fails.
    return status != Acad::eOk ? status : shape_filing::dwgIn(filer, SolidKind::kSolid, m_shape);
}

Acad::ErrorStatus AcDb3dSolid::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    return status != Acad::eOk ? status : shape_filing::dxfOut(filer, m_shape, this, _T("3DSOLID"));
}

// After the modeler geometry, dxfInSolidPart consumes the optional AcDb3dSolid marker and its 350
// handle, so later readers do not see them.
Acad::ErrorStatus AcDb3dSolid::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status == Acad::eOk)
        status = shape_filing::dxfIn(filer, SolidKind::kSolid, m_shape);
    if (status == Acad::eOk)
        shape_filing::dxfInSolidPart(filer);
    return status;
}
