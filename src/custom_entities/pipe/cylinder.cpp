/* cylinder.cpp - Ov_Cylinder: construction, copies, the drawStyle bits, filing in both
 * filers, listing, the entity coordinate system, the section drawables and the factory. The
 * breaks are cylinder_breaks.cpp, the drawing cylinder_draw.cpp and cylinder_shell.cpp, the
 * edits cylinder_edit.cpp, explode, the solids and the other conversions cylinder_convert.cpp
 * (with the polyface pieces of cylinder_polyface.cpp). */
#include "ov_cylinder.h"

#include <iterator>

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "cylinder_values.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "ed_api.h"
#include "ov_cust_settings.h"
#include "rx_host.h"

// Ov_Cylinder models a straight round pipe from mStart to mEnd with radius mRadius, and keeps its
// display options as bits of the one short mDrawStyle. The query methods read those bits, and the
// setters change them through the shared ov_Cust_setFlag helpers. Both filers and list() go over
// the same eight fields in the same order. Small helpers derive the entity coordinate system, the
// midpoint and a radial offset from the two end points. getDrawables fills mDrawables with a
// shelled solid and, when asked, a centre line; replaceWithACIS swaps ids with a new solid in
// model space, and ov_Cylinder_new builds a pipe from plain double arrays.
OV_CUST_DEFINE_MEMBERS(Ov_Cylinder, "AcDbEntity", 21)

namespace {

// The subclass marker written before the fields in DXF output and expected before them on DXF
// input.
const TCHAR* const kCylinderSubclass = _T("Ov_Cylinder");

} // namespace

// Only the draw style is set here, from the current default setting; the geometry comes from set()
// or the filers.
Ov_Cylinder::Ov_Cylinder() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Cylinder::Ov_Cylinder(const AcGePoint3d& start, const AcGePoint3d& end, double radius,
                         short mDensity, short nDensity, short drawStyle, short drawPersistant)
    : mStart(start), mEnd(end), mRadius(radius), mMDensity(mDensity), mNDensity(nDensity),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// Changes only the geometry; the draw style bits, densities and persistence value stay as they
// were.
void Ov_Cylinder::set(const AcGePoint3d& start, const AcGePoint3d& end, double radius) {
    mStart = start;
    mEnd = end;
    mRadius = radius;
}

int Ov_Cylinder::startRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimOn);
}
int Ov_Cylinder::endRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimOn);
}
// Gives 1 only when both rim bits are set; a pipe with just its start rim on gives 0.
int Ov_Cylinder::rimsAreOn() const {
    assertReadEnabled();
    return (mDrawStyle & (kStartRimOn | kEndRimOn)) == (kStartRimOn | kEndRimOn) ? 1 : 0;
}
int Ov_Cylinder::isStretchable() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kIsStretchable);
}
int Ov_Cylinder::showCenterlineOnHide() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
}
int Ov_Cylinder::showClippedGraphics() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kShowClippedGraphics);
}
// These bool queries test the bit directly instead of going through ov_Cust_flagIsSet.
bool Ov_Cylinder::startRimIsInvisible() const {
    assertReadEnabled();
    return (mDrawStyle & kStartRimInvisible) != 0;
}
bool Ov_Cylinder::endRimIsInvisible() const {
    assertReadEnabled();
    return (mDrawStyle & kEndRimInvisible) != 0;
}
bool Ov_Cylinder::startIsBroken() const {
    assertReadEnabled();
    return (mDrawStyle & kStartIsBroken) != 0;
}
bool Ov_Cylinder::endIsBroken() const {
    assertReadEnabled();
    return (mDrawStyle & kEndIsBroken) != 0;
}
int Ov_Cylinder::singleLineOnly() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kSingleLineOnly);
}
int Ov_Cylinder::breaksAreStraight() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kBreaksStraight);
}
int Ov_Cylinder::breaksAreCurved() const {
    assertReadEnabled();
    // Curved is the default: when kBreaksStraight is clear the helper's 0 turns into 1.
    return 1 - ov_Cust_flagIsSet(mDrawStyle, kBreaksStraight);
}

int Ov_Cylinder::setStartRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, true);
}
int Ov_Cylinder::setStartRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, false);
}
int Ov_Cylinder::setStartRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn, value);
}
int Ov_Cylinder::setEndRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, true);
}
int Ov_Cylinder::setEndRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, false);
}
int Ov_Cylinder::setEndRim(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kEndRimOn, value);
}
// Both rim bits go in one mask, so the two rims are switched on or off in a single call.
int Ov_Cylinder::setRimsOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, true);
}
int Ov_Cylinder::setRimsOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn | kEndRimOn, false);
}
int Ov_Cylinder::setRims(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kStartRimOn | kEndRimOn, value);
}
int Ov_Cylinder::setShowCenterlineOnHide(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, value);
}
int Ov_Cylinder::setShowClippedGraphics(int value) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kShowClippedGraphics, value);
}
int Ov_Cylinder::setStartRimInvisible(bool invisible) {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimInvisible, invisible);
}
int Ov_Cylinder::setEndRimInvisible(bool invisible) {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimInvisible, invisible);
}
int Ov_Cylinder::setStartIsBroken(bool broken) {
    return ov_Cust_setFlag(this, mDrawStyle, kStartIsBroken, broken);
}
int Ov_Cylinder::setEndIsBroken(bool broken) {
    return ov_Cust_setFlag(this, mDrawStyle, kEndIsBroken, broken);
}
int Ov_Cylinder::setBreaksStraight(bool straight) {
    return ov_Cust_setFlag(this, mDrawStyle, kBreaksStraight, straight);
}
// There is no curved bit: curved means kBreaksStraight is clear, so setBreaksCurved(true) clears
// it.
int Ov_Cylinder::setBreaksCurved(bool curved) {
    return ov_Cust_setFlag(this, mDrawStyle, kBreaksStraight, !curved);
}
// Only style 1 means straight; any other value, 0 or 2 for example, sets curved breaks.
int Ov_Cylinder::setBreakStyle(int style) {
    return ov_Cust_setFlag(this, mDrawStyle, kBreaksStraight, style == 1);
}

// One table serves both the in and the out filing, and the DWG and DXF paths, so the four filers
// always handle the same fields in the same order. The const_cast lets the const out-filers share
// this table with the in-filers, which write through the same pointers. Each entry pairs a DXF
// group code (280, 10, 11, 40, 170 to 173) with the field's type and address.
std::array<OvCustField, 8> Ov_Cylinder::filedFields() const {
    auto* self = const_cast<Ov_Cylinder*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mStart},
             {11, OvCustField::kPoint, &self->mEnd},
             {40, OvCustField::kDouble, &self->mRadius},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Cylinder::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cylinder::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cylinder::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kCylinderSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Cylinder::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kCylinderSubclass, fields.data(), fields.size());
}

void Ov_Cylinder::list() const {
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Start Point      :", "CAD_926", OvCustField::kPoint, &mStart},
        {"End Point        :", "CAD_927", OvCustField::kPoint, &mEnd},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"M Density        :", "CAD_916", OvCustField::kInt16, &mMDensity},
        {"N Density        :", "CAD_917", OvCustField::kInt16, &mNDensity},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    // The fields are printed first; the lines that follow each name one set mDrawStyle bit.
    ov_Cust_listFields(this, lines, std::size(lines));
    // Only six bits have a list line. Broken ends, straight breaks, single-line and stretchable
    // are never printed here.
    const struct {
        int bit;
        OvCustListLine line;
    } flags[] = {
        {kStartRimOn, {"Start Rim Is On", "CAD_928", OvCustField::kInt16, nullptr}},
        {kEndRimOn, {"End Rim Is On", "CAD_929", OvCustField::kInt16, nullptr}},
        {kShowCenterlineOnHide,
         {"Show Centerline On Hide", "CAD_930", OvCustField::kInt16, nullptr}},
        {kShowClippedGraphics, {"Show Clipped Graphics", "CAD_931", OvCustField::kInt16, nullptr}},
        {kStartRimInvisible, {"Start Rim Is Invisible", "CAD_932", OvCustField::kInt16, nullptr}},
        {kEndRimInvisible, {"End Rim Is Invisible", "CAD_933", OvCustField::kInt16, nullptr}}};
    // Passed to ov_Cust_listLabel so that the label can be translated when the OV_START service is
    // registered.
    const bool translate = acrxServiceIsRegistered(_T("OV_START"));
    for (const auto& flag : flags) {
        if ((mDrawStyle & flag.bit) == 0)
            continue;
        TCHAR label[256];
        // The 37-wide empty field indents each flag name past the column of the field labels
        // above.
        acutPrintf(_T("%37s%16s \n"), _T(""),
                   ov_Cust_listLabel(flag.line, false, translate, label));
    }
}

// The origin is mStart and x points along the pipe. y is any vector perpendicular to the axis, and
// z is their cross product, so the system turns with the axis but has no fixed roll about it.
void Ov_Cylinder::getEcs(AcGeMatrix3d& matrix) const {
    assertReadEnabled();
    const AcGeVector3d a = mEnd - mStart;
    const AcGeVector3d y = a.perpVector();
    matrix.setCoordSystem(mStart, a, y, a.crossProduct(y));
}

// Midpoint of the axis; start (0,0,0) and end (10,0,0) give (5,0,0).
AcGePoint3d Ov_Cylinder::getCenterPoint() const {
    return mStart + (mEnd - mStart) / 2.0;
}

// A vector at right angles to the axis with length mRadius. Both radius points use the same
// vector, so they lie on the same side line of the pipe.
AcGeVector3d Ov_Cylinder::radialVector() const {
    return (mStart - mEnd).perpVector().normal() * mRadius;
}

AcGePoint3d Ov_Cylinder::getRadiusPoint1() const {
    return mStart + radialVector();
}

AcGePoint3d Ov_Cylinder::getRadiusPoint2() const {
    return mEnd + radialVector();
}

// The shell offset is -0.001 times the radius, so a pipe of radius 50 is shelled by -0.05. The
// centre line is added only when the global centreline mode and this pipe's kShowCenterlineOnHide
// bit are both on. If the line cannot be allocated, only the solid is kept.
void Ov_Cylinder::getDrawables() {
    mDrawables.clear();
    if (AcDb3dSolid* solid = asAcDb3dSolid()) {
        AcArray<AcDbSubentId*> noFaces;
        solid->shellBody(noFaces, -0.001 * mRadius);
        mDrawables.append(solid);
    }
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 &&
        (mDrawStyle & kShowCenterlineOnHide) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mStart, mEnd))
            mDrawables.append(line);
    }
}

/* When the exchange of ids fails, the solid is taken out of the drawing again, so that a
 * failure leaves the drawing as it was. */
AcDbObjectId Ov_Cylinder::replaceWithACIS() {
    // A pipe that is not in a database has no id to hand over, so nothing is done.
    const AcDbObjectId pipeId = objectId();
    if (pipeId.isNull())
        return AcDbObjectId();
    AcDb3dSolid* solid = asAcDb3dSolid();
    if (solid == nullptr)
        return AcDbObjectId();
    AcDbObjectId solidId;
    // A solid that could not be added is not owned by any database, so it is deleted here.
    if (!ov_Cust_appendToModelSpace(solidId, solid)) {
        delete solid;
        return AcDbObjectId();
    }
    // swapIdWith needs the pipe open for write, so a read-open pipe is upgraded first.
    const bool writable = isWriteEnabled() || upgradeOpen() == Acad::eOk;
    // After the swap, pipeId names the new solid, so callers that hold the pipe's id now reach the
    // solid.
    if (writable && swapIdWith(solidId, true, true) == Acad::eOk)
        return pipeId;
    AcDbEntity* added = nullptr;
    if (acdbOpenObject(added, solidId, AcDb::kForWrite) == Acad::eOk) {
        added->erase();
        added->close();
    }
    return AcDbObjectId();
}

// Draws nothing and still reports 1.
int Ov_Cylinder::drawAs2DView(AcGiWorldDraw*, AcGeVector3d&) {
    return 1;
}

// C entry point: each array supplies three doubles for x, y and z. A null array gives a null pipe
// instead of a read through it.
extern "C" Ov_Cylinder* ov_Cylinder_new(const double* start, const double* end, double radius,
                                        short mDensity, short nDensity, short drawStyle,
                                        short drawPersistant) {
    if (start == nullptr || end == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Cylinder>(ov_Cust_asPoint3d(start[0], start[1], start[2]),
                                          ov_Cust_asPoint3d(end[0], end[1], end[2]), radius,
                                          mDensity, nDensity, drawStyle, drawPersistant);
}
