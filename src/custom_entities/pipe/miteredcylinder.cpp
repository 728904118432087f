/* miteredcylinder.cpp - Ov_MiteredCylinder: construction, the cut planes, filing of the two
 * mitre vectors after the round pipe's record, listing and the factory. The drawing is
 * miteredcylinder_draw.cpp, the edits miteredcylinder_edit.cpp, the conversions
 * miteredcylinder_convert.cpp. */
#include "ov_miteredcylinder.h"

#include <algorithm>
#include <cmath>

#include "cust_draw.h"
#include "cust_list.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "rx_dictionary.h"

OV_CUST_DEFINE_MEMBERS(Ov_MiteredCylinder, "AcDbEntity", 21)

namespace {

const TCHAR* const kMiteredCylinderSubclass = _T("Ov_MiteredCylinder");

/* A mitre normal closer to square to the axis than this (cosine of the angle) would make the
 * cut run along the pipe without end; such a cut is taken as square. */
const double kMinCutCosine = 1e-6;

/* The unit vector, or the zero vector when it has no length. */
AcGeVector3d unitOrZero(const AcGeVector3d& vector) {
    return vector.isZeroLength() ? AcGeVector3d() : vector.normal();
}

} // namespace

Ov_MiteredCylinder::Ov_MiteredCylinder() = default;

// Both mitre vectors are stored as unit vectors, or as the zero vector when given with no length;
// a zero vector later makes cutPlane give that end a square cut.
Ov_MiteredCylinder::Ov_MiteredCylinder(const AcGePoint3d& start, const AcGePoint3d& end,
                                       double radius, const AcGeVector3d& startVec,
                                       const AcGeVector3d& endVec, short mDensity, short nDensity,
                                       short drawStyle, short drawPersistant)
    : Ov_Cylinder(start, end, radius, mDensity, nDensity, drawStyle, drawPersistant),
      mStartVec(unitOrZero(startVec)), mEndVec(unitOrZero(endVec)) {}

// Falls back to the plane square to the axis when the axis or the normal has no length, or when
// the normal is almost square to the axis. For example, with the axis along X and the normal
// (0,1,0) the cosine is 0, below kMinCutCosine, so the plane's normal becomes the X axis. With no
// axis at all the Z axis is used.
AcGePlane Ov_MiteredCylinder::cutPlane(const AcGePoint3d& point, const AcGeVector3d& normal) const {
    const AcGeVector3d axis = unitOrZero(endPoint() - startPoint());
    if (axis.isZeroLength() || normal.isZeroLength() ||
        std::fabs(normal.normal().dotProduct(axis)) < kMinCutCosine)
        return AcGePlane(point, axis.isZeroLength() ? AcGeVector3d::kZAxis : axis);
    return AcGePlane(point, normal);
}

// Flips the cut normal so that it points back against the axis, away from the pipe's body. For
// example, with the axis (0,0,10) and mStartVec (0,0,1) the dot product is 10, so (0,0,-1) is
// returned. The stored vector may point either way.
AcGeVector3d Ov_MiteredCylinder::outwardStartNormal() const {
    const AcGeVector3d axis = endPoint() - startPoint();
    const AcGeVector3d normal = cutPlane(startPoint(), mStartVec).normal();
    return normal.dotProduct(axis) <= 0.0 ? normal : -normal;
}

// Flips the cut normal so that it points along the axis, past the end. A normal exactly square to
// the axis cannot reach here, since cutPlane has already replaced it by the axis.
AcGeVector3d Ov_MiteredCylinder::orientedEndNormal() const {
    const AcGeVector3d axis = endPoint() - startPoint();
    const AcGeVector3d normal = cutPlane(endPoint(), mEndVec).normal();
    return normal.dotProduct(axis) > 0.0 ? normal : -normal;
}

// The const_cast lets one table of field pointers serve both writing and reading. Group codes 10
// and 11 come in the same order for each direction, which keeps reading in step with writing.
std::array<OvCustField, 2> Ov_MiteredCylinder::vectorFields() const {
    auto* self = const_cast<Ov_MiteredCylinder*>(this);
    return {
        {{10, OvCustField::kVector, &self->mStartVec}, {11, OvCustField::kVector, &self->mEndVec}}};
}

Acad::ErrorStatus Ov_MiteredCylinder::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    // When the base record fails, the filer's own status is returned, not the base's.
    if (Ov_Cylinder::dwgOutFields(filer) != Acad::eOk)
        return filer->filerStatus();
    const auto fields = vectorFields();
    return ov_Cust_dwgOutFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_MiteredCylinder::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = Ov_Cylinder::dwgInFields(filer);
    if (status != Acad::eOk)
        return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : status;
    const auto fields = vectorFields();
    return ov_Cust_dwgInFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_MiteredCylinder::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    if (Ov_Cylinder::dxfOutFields(filer) != Acad::eOk)
        return filer->filerStatus();
    // The subclass marker sits between the round pipe's fields and the two vectors; dxfInFields
    // expects it at exactly this point.
    filer->writeItem(AcDb::kDxfSubclass, kMiteredCylinderSubclass);
    const auto fields = vectorFields();
    return ov_Cust_dxfOutFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_MiteredCylinder::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = Ov_Cylinder::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // A stream without this marker after the base fields is refused as eBadDxfSequence before any
    // vector is read.
    if (!filer->atSubclassData(kMiteredCylinderSubclass))
        return Acad::eBadDxfSequence;
    const auto fields = vectorFields();
    return ov_Cust_dxfInFieldList(filer, kMiteredCylinderSubclass, fields.data(), fields.size());
}

void Ov_MiteredCylinder::list() const {
    assertReadEnabled();
    Ov_Cylinder::list();
    const OvCustListLine lines[] = {
        {"Start Vector     :", "CAD_948", OvCustField::kVector, &mStartVec},
        {"End Vector       :", "CAD_949", OvCustField::kVector, &mEndVec}};
    // Labels are looked up for translation only when the service named OV_START is registered.
    const bool translate = acrxServiceIsRegistered(_T("OV_START"));
    for (const OvCustListLine& line : lines) {
        TCHAR label[256];
        // Both lines are of kVector kind, so the untyped value pointer is read back as a vector.
        // The label buffer is filled anew for each line.
        ov_Cust_listVector(*static_cast<const AcGeVector3d*>(line.value),
                           ov_Cust_listLabel(line, false, translate, label));
    }
}

extern "C" Ov_MiteredCylinder* ov_MiteredCylinder_new(const double* start, const double* end,
                                                      double radius, const double* startVec,
                                                      const double* endVec, short mDensity,
                                                      short nDensity, short drawStyle,
                                                      short drawPersistant) {
    // Each non-null array must hold at least three doubles. Any null pointer yields null and no
    // entity is made.
    if (start == nullptr || end == nullptr || startVec == nullptr || endVec == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_MiteredCylinder>(
        ov_Cust_asPoint3d(start[0], start[1], start[2]), ov_Cust_asPoint3d(end[0], end[1], end[2]),
        radius, ov_Cust_asVector3d(startVec[0], startVec[1], startVec[2]),
        ov_Cust_asVector3d(endVec[0], endVec[1], endVec[2]), mDensity, nDensity, drawStyle,
        drawPersistant);
}
