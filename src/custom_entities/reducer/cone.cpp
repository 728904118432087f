/* cone.cpp - Ov_Cone: construction, copies, the drawStyle bits, filing in both filers,
 * listing, extents, the ring points and the outline search, and the factory. The drawing is
 * cone_draw.cpp, the surfaces cone_shell.cpp, the edits cone_edit.cpp, the conversions
 * cone_convert.cpp. */
#include "ov_cone.h"

#include <algorithm>
#include <iterator>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"

// Ov_Cone records a cone or reducer as a base point and radius, an apex point and radius, an
// offset vector, two densities, a draw-style bit word and a persistence value. The apex plus the
// offset gives the top point where the end circle lies, while the apex minus the base gives the
// axis direction. Bit queries and setters all act on mDrawStyle. One field table, built by
// filedFields, drives DWG and DXF reading and writing alike. getRingPoints fills the ring of wall
// points that getWireFrameWallVertexArray scans for the view's outline, and ov_Cone_new builds a
// cone from plain double arrays.
OV_CUST_DEFINE_MEMBERS(Ov_Cone, "AcDbEntity", 21)

namespace {

// Subclass name given to both DXF filers; writing and reading must pass the same string for a
// record to read back.
const TCHAR* const kConeSubclass = _T("Ov_Cone");

} // namespace

// Only the draw style is taken from the current setting here; every other member keeps its
// declared initial value.
Ov_Cone::Ov_Cone() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Cone::Ov_Cone(const AcGePoint3d& base, double baseRadius, const AcGePoint3d& apex,
                 double apexRadius, const AcGeVector3d& offset, short mDensity, short nDensity,
                 short drawStyle, short drawPersistant)
    : mBase(base), mBaseRadius(baseRadius), mApex(apex), mApexRadius(apexRadius), mOffset(offset),
      mMDensity(mDensity), mNDensity(nDensity), mDrawStyle(drawStyle),
      mDrawPersistant(drawPersistant) {}

AcGePoint3d Ov_Cone::getTopPoint() const {
    assertReadEnabled();
    // The end circle sits here, not at mApex; the offset moves it without changing the axis
    // direction mApex - mBase.
    return mApex + mOffset;
}

AcGePoint3d Ov_Cone::getCenterPoint() const {
    assertReadEnabled();
    // Midpoint of base and top: base (0,0,0) and top (0,0,10) give (0,0,5).
    return mBase + (getTopPoint() - mBase) / 2.0;
}

int Ov_Cone::startRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimOn);
}
int Ov_Cone::endRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimOn);
}
int Ov_Cone::rimsAreOn() const {
    assertReadEnabled();
    // Both bits must be set: with only kStartRimOn set this returns 0.
    return (mDrawStyle & (kStartRimOn | kEndRimOn)) == (kStartRimOn | kEndRimOn) ? 1 : 0;
}
int Ov_Cone::isStretchable() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable);
}
int Ov_Cone::showCenterlineOnHide() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
}
int Ov_Cone::startRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimInvisible);
}
int Ov_Cone::endRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimInvisible);
}

int Ov_Cone::setStartRimOn() {
    // Each setter hands this entity and the bit mask to the shared helper and returns that
    // helper's result.
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, true);
}
int Ov_Cone::setStartRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, false);
}
int Ov_Cone::setStartRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn, value);
}
int Ov_Cone::setEndRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, true);
}
int Ov_Cone::setEndRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, false);
}
int Ov_Cone::setEndRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kEndRimOn, value);
}
int Ov_Cone::setRimsOn() {
    // The combined mask switches both rims in one call.
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, true);
}
int Ov_Cone::setRimsOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, false);
}
int Ov_Cone::setRims(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn | kEndRimOn, value);
}
int Ov_Cone::setShowCenterlineOnHide(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, value);
}

std::array<OvCustField, 10> Ov_Cone::filedFields() const {
    // One table of group code, type and member address serves all four filers, so the order and
    // codes stay the same in writing and reading. The const_cast lets the const out-filers share
    // it with the in-filers that write through these pointers. A new field is appended here and
    // the array size raised.
    auto* self = const_cast<Ov_Cone*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mBase},
             {140, OvCustField::kDouble, &self->mBaseRadius},
             {11, OvCustField::kPoint, &self->mApex},
             {141, OvCustField::kDouble, &self->mApexRadius},
             {12, OvCustField::kVector, &self->mOffset},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Cone::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kConeSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cone::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kConeSubclass, fields.data(), fields.size());
}

void Ov_Cone::list() const {
    // The densities are not in this listing, though they are filed.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Base Point       :", "CAD_908", OvCustField::kPoint, &mBase},
        {"Base Radius      :", "CAD_919", OvCustField::kDouble, &mBaseRadius},
        {"Apex Point       :", "CAD_920", OvCustField::kPoint, &mApex},
        {"Apex Radius      :", "CAD_921", OvCustField::kDouble, &mApexRadius},
        {"Offset Vector    :", "CAD_914", OvCustField::kVector, &mOffset},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

Acad::ErrorStatus Ov_Cone::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // Both circles take this axis as their normal, so a moved end circle stays parallel to the
    // base circle.
    const AcGeVector3d axis = mApex - mBase;
    const AcDbCircle start(mBase, axis, mBaseRadius), end(getTopPoint(), axis, mApexRadius);
    AcDbExtents box;
    start.getGeomExtents(box);
    // The base circle's box sets the extents and the end circle's corners widen them; only the
    // status of the set is returned.
    const Acad::ErrorStatus status = extents.set(box.minPoint(), box.maxPoint());
    end.getGeomExtents(box);
    extents.addPoint(box.minPoint());
    extents.addPoint(box.maxPoint());
    return status;
}

int Ov_Cone::ringSegments(int n) {
    // Clamps the segment count to 3..1024: 2 gives 3, 5000 gives 1024, 36 stays 36.
    return std::min(std::max(n, 3), 1024);
}

int Ov_Cone::getRingPoints(int n, AcGePoint3dArray& ring) const {
    assertReadEnabled();
    // Callers must use the returned count, not their own n, when indexing the ring.
    const int count = ringSegments(n);
    ov_Cust_getCircleRingPoints(mBase, getTopPoint(), mApex - mBase, mBaseRadius, mApexRadius,
                                count, ring);
    return count;
}

/* The facing of each segment of the wall is the sign of its projected area in eye
 * coordinates (Newell's sum over the quadrilateral, which stays sound where one ring shrinks
 * to a point); the outline lies where the sign changes, the last segment compared with the
 * first too, so that a closed wall always gives an even count. */
void Ov_Cone::getWireFrameWallVertexArray(const AcGeMatrix3d& worldToEye,
                                          const AcGePoint3dArray& ring, int n,
                                          AcArray<int>& indices) const {
    // Cleared first, so that a rejected ring leaves no indices.
    indices.setLogicalLength(0);
    // The ring is read as two rows of n+1 points: segment i uses points i and i+1 of the first row
    // and i+n+1 and i+n+2 of the second.
    if (n < 3 || ring.length() < 2 * n + 2)
        return;
    std::vector<int> facing(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d quad[4] = {AcGePoint3d(ring[i]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + 1]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + n + 2]).transformBy(worldToEye),
                                     AcGePoint3d(ring[i + n + 1]).transformBy(worldToEye)};
        double area = 0.0;
        for (int k = 0; k < 4; ++k) {
            const AcGePoint3d& a = quad[k];
            const AcGePoint3d& b = quad[(k + 1) % 4];
            // Summing (ax-bx)(ay+by) gives twice the signed x,y area, with z ignored: the square
            // (0,0),(1,0),(1,1),(0,1) gives 2, and the same square taken in reverse order gives
            // -2.
            area += (a.x - b.x) * (a.y + b.y);
        }
        // A segment seen edge-on, with zero area, counts as facing.
        facing[static_cast<size_t>(i)] = area >= 0.0 ? 1 : 0;
    }
    for (int i = 0; i < n; ++i) {
        // Segment 0 is compared with segment n-1: facings 1,1,0,0 give indices 0 and 2.
        if (facing[static_cast<size_t>(i)] != facing[static_cast<size_t>((i + n - 1) % n)])
            indices.append(i);
    }
}

extern "C" Ov_Cone* ov_Cone_new(const double* base, double baseRadius, const double* apex,
                                double apexRadius, const double* offset, short mDensity,
                                short nDensity, short drawStyle, short drawPersistant) {
    // Each array is read as three doubles; a null array gives no entity.
    if (base == nullptr || apex == nullptr || offset == nullptr)
        return nullptr;
    // The entity is made through ov_Cust_newEntity, and that call's result is returned as it is.
    return ov_Cust_newEntity<Ov_Cone>(ov_Cust_asPoint3d(base[0], base[1], base[2]), baseRadius,
                                      ov_Cust_asPoint3d(apex[0], apex[1], apex[2]), apexRadius,
                                      ov_Cust_asVector3d(offset[0], offset[1], offset[2]), mDensity,
                                      nDensity, drawStyle, drawPersistant);
}
