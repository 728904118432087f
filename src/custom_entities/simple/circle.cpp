/* circle.cpp - Ov_Circle: its filing, drawing, listing, and the grips, snaps and
 * transformation that its embedded host circle answers. */
#include "ov_circle.h"

#include <cmath>

#include "cust_draw.h"
#include "cust_list.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "ed_api.h"
#include "gi_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"

OV_CUST_DEFINE_MEMBERS(Ov_Circle, "AcDbEntity", 25)

namespace {

// Subclass marker shared by DXF writing and reading.
const TCHAR* const kCircleSubclass = _T("Ov_Circle");

} // namespace

// The embedded circle starts at the origin with a Z normal and radius 1.
Ov_Circle::Ov_Circle() : mCircle(AcGePoint3d(), AcGeVector3d(0.0, 0.0, 1.0), 1.0) {}

// The own fields and the embedded circle take the same values, so grips, snaps and extents match
// the drawing from the start.
Ov_Circle::Ov_Circle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                     bool isFilled, Ov_IsoPlane isoPlane)
    : mVersion(0), mCenterPoint(center), mNormal(normal), mRadius(radius), mIsFilled(isFilled),
      mCircle(center, normal, radius), mIsoPlane(isoPlane) {}

void Ov_Circle::setIsoPlaneFromShort(short plane) {
    // Values outside kOvIsoPlane0 to kOvIsoPlane3 fall back to 0; e.g. 9 becomes 0 while a value
    // in range is kept.
    mIsoPlane = plane >= kOvIsoPlane0 && plane <= kOvIsoPlane3 ? static_cast<int>(plane) : 0;
}

bool Ov_Circle::updateEmbeddedCircle() {
    // Rejects a zero normal and a radius that is negative, infinite or NaN before touching the
    // embedded circle, which then keeps its old geometry; a zero radius passes.
    if (mNormal.isZeroLength() || !std::isfinite(mRadius) || mRadius < 0.0)
        return false;
    mCircle.setCenter(mCenterPoint);
    mCircle.setNormal(mNormal);
    mCircle.setRadius(mRadius);
    return true;
}

/* The filed fields in their order, with their DXF groups. */
std::array<OvCustField, 6> Ov_Circle::filedFields() const {
    auto* self = const_cast<Ov_Circle*>(this);
    // The iso plane is an int in memory but filed as a 16-bit value.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenterPoint},
             {11, OvCustField::kVector, &self->mNormal},
             {140, OvCustField::kDouble, &self->mRadius},
             {170, OvCustField::kBool16, &self->mIsFilled},
             {171, OvCustField::kIntAs16, &self->mIsoPlane}}};
}

Acad::ErrorStatus Ov_Circle::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Circle::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    Acad::ErrorStatus status = ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
    if (status != Acad::eOk)
        return status;
    // After reading, the iso plane is clamped and the embedded circle is synced, since grips,
    // snaps, extents and intersections all answer from the embedded circle rather than the read
    // fields.
    setIsoPlaneFromShort(static_cast<short>(mIsoPlane));
    if (!updateEmbeddedCircle()) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Circle::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kCircleSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Circle::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    Acad::ErrorStatus status =
        ov_Cust_dxfInFields(this, filer, kCircleSubclass, fields.data(), fields.size());
    if (status != Acad::eOk)
        return status;
    setIsoPlaneFromShort(static_cast<short>(mIsoPlane));
    if (!updateEmbeddedCircle()) {
        filer->setError(Acad::eBadDxfSequence, _T("Ov_Circle: zero normal or negative radius"));
        return Acad::eBadDxfSequence;
    }
    // On success the filer's own status is returned, so an error it recorded still reaches the
    // caller.
    return filer->filerStatus();
}

bool Ov_Circle::worldDraw(AcGiWorldDraw* mode) {
    // Returning false hands drawing to viewportDraw; worldDraw adds no circle of its own.
    if (mode->regenAbort())
        return true;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    return false;
}

void Ov_Circle::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // Fill is set only for filled circles; the circle is drawn from the own fields, not the
    // embedded one.
    if (mIsFilled)
        mode->subEntityTraits().setFillType(kAcGiFillAlways);
    mode->geometry().circle(mCenterPoint, mRadius, mNormal);
}

Acad::ErrorStatus Ov_Circle::getGeomExtents(AcDbExtents& extents) const {
    return mCircle.getGeomExtents(extents);
}

Acad::ErrorStatus Ov_Circle::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                            const AcGePoint3d& pickPoint,
                                            const AcGePoint3d& lastPoint,
                                            const AcGeMatrix3d& viewTransform,
                                            AcGePoint3dArray& snapPoints,
                                            AcDbIntArray& geomIds) const {
    assertReadEnabled();
    return mCircle.getOsnapPoints(mode, marker, pickPoint, lastPoint, viewTransform, snapPoints,
                                  geomIds);
}

Acad::ErrorStatus Ov_Circle::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const {
    assertReadEnabled();
    return mCircle.getGripPoints(points, osnapModes, geomIds);
}

Acad::ErrorStatus Ov_Circle::getStretchPoints(AcGePoint3dArray& points) const {
    // Stretch points are the embedded circle's grip points, with the snap modes and ids discarded.
    AcDbIntArray osnapModes, geomIds;
    return getGripPoints(points, osnapModes, geomIds);
}

Acad::ErrorStatus Ov_Circle::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                           AcGePoint3dArray& points, Adesk::GsMarker thisMarker,
                                           Adesk::GsMarker otherMarker) const {
    assertReadEnabled();
    return mCircle.intersectWith(other, type, points, thisMarker, otherMarker);
}

Acad::ErrorStatus Ov_Circle::moveGripPointsAt(const AcDbIntArray& indices,
                                              const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.length() == 0)
        return Acad::eOk;
    // More than one grip, or grip 0, moves the centre; grip 0 is treated as the centre, and only
    // the centre is synced into the embedded circle.
    if (indices.length() > 1 || indices[0] == 0) {
        mCenterPoint += offset;
        mCircle.setCenter(mCenterPoint);
        return Acad::eOk;
    }
    AcGePoint3dArray grips;
    AcDbIntArray osnapModes, geomIds;
    mCircle.getGripPoints(grips, osnapModes, geomIds);
    // Grip indices outside the embedded circle's grip list are ignored.
    if (indices[0] < 0 || indices[0] >= grips.length())
        return Acad::eOk;
    // The new radius is the moved grip's distance from the centre; e.g. a grip at (5,0,0), centre
    // at the origin and offset (1,0,0) give radius 6, while a distance of 1e-5 or less keeps the
    // old radius.
    const double distance = (grips[indices[0]] + offset).distanceTo(mCenterPoint);
    if (distance > 1e-5) {
        mRadius = distance;
        mCircle.setRadius(distance);
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Circle::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // The embedded circle is transformed first and the own fields copied from it, so both stay in
    // step under any matrix the embedded circle accepts.
    mCircle.transformBy(transform);
    mCenterPoint = mCircle.center();
    mRadius = mCircle.radius();
    mNormal = mCircle.normal();
    return Acad::eOk;
}

/* The labels go through the translation always, and the number lines end at the value. */
void Ov_Circle::list() const {
    assertReadEnabled();
    // The base entity's listing comes first, then these lines under it.
    AcDbEntity::list();
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenterPoint},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius}};
    // One buffer is reused for each label, and each label is printed before the next one is built.
    TCHAR label[256];
    acutPrintf(_T("%18s%16s %d\n"), _T(""), ov_Cust_listLabel(lines[0], true, true, label),
               static_cast<int>(mVersion));
    ov_Cust_listPoint(mCenterPoint, ov_Cust_listLabel(lines[1], false, true, label));
    ov_Cust_listVector(mNormal, ov_Cust_listLabel(lines[2], false, true, label));
    acutPrintf(_T("%18s%16s %-9.16q0\n"), _T(""), ov_Cust_listLabel(lines[3], false, true, label),
               mRadius);
}

extern "C" Ov_Circle* ov_Circle_new(const double* center, const double* normal, double radius,
                                    bool isFilled, Ov_IsoPlane isoPlane) {
    // Each array is read as three doubles; a null one gives no entity.
    if (center == nullptr || normal == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Circle>(ov_Cust_asPoint3d(center[0], center[1], center[2]),
                                        ov_Cust_asVector3d(normal[0], normal[1], normal[2]), radius,
                                        isFilled, isoPlane);
}
