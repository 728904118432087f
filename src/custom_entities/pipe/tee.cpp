/* tee.cpp - Ov_Tee: the tee's record (construction, the points derived from it), its filing
 * in both filers and listing. The edits are tee_edit.cpp, the drawing tee_draw.cpp. */
#include "ov_tee.h"

#include "cust_draw.h"
#include "cust_settings.h"

// The tee's class members are defined here with AcDbEntity named as the parent class.
OV_CUST_DEFINE_MEMBERS(Ov_Tee, "AcDbEntity", 21)

namespace {

// The subclass name handed, with the field table, to the DXF out and in helpers, so both filers
// use the same marker for the tee's own groups.
const TCHAR* const kTeeSubclass = _T("Ov_Tee");

/* The point moved by radius across the axis (the axis point itself for a zero axis). */
AcGePoint3d acrossAxis(const AcGePoint3d& point, const AcGeVector3d& axis, double radius) {
    // Which perpendicular is taken is perpVector's choice, so the radius grips and the radius
    // drags in the edit code both land on this same side of the axis.
    return point + axis.perpVector().normal() * radius;
}

} // namespace

// Only the draw style is set here, from the settings default; every other field keeps the value
// the class declaration gives it.
Ov_Tee::Ov_Tee() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// Copies each argument into its field without checks: zero vectors, negative radii or a branch
// wider than the run are all stored as given.
Ov_Tee::Ov_Tee(const AcGePoint3d& runStart, const AcGeVector3d& runVector,
               const AcGeVector3d& branchVector, double branchOffset, double runStartRadius,
               double runEndRadius, double branchStartRadius, double branchEndRadius,
               short mDensity, short nDensity, short drawStyle, short drawPersistant)
    : mRunStart(runStart), mRunVector(runVector), mBranchVector(branchVector),
      mBranchOffset(branchOffset), mRunStartRadius(runStartRadius), mRunEndRadius(runEndRadius),
      mBranchStartRadius(branchStartRadius), mBranchEndRadius(branchEndRadius), mMDensity(mDensity),
      mNDensity(nDensity), mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// The run vector holds the whole run, not a direction, so start (0,0,0) with vector (10,0,0) ends
// at (10,0,0).
AcGePoint3d Ov_Tee::runEndPoint() const {
    return mRunStart + mRunVector;
}

// The offset is a distance along the run's direction from its start, independent of the run
// vector's length: offset 4 on a run vector (10,0,0) gives (4,0,0).
AcGePoint3d Ov_Tee::branchStartPoint() const {
    return mRunStart + mRunVector.normal() * mBranchOffset;
}

// The branch vector is measured from the branch start on the run.
AcGePoint3d Ov_Tee::branchEndPoint() const {
    return branchStartPoint() + mBranchVector;
}

// The run's radius grip sits across the axis at the run start, at the start radius.
AcGePoint3d Ov_Tee::runRadiusPt1() const {
    return acrossAxis(mRunStart, mRunVector, mRunStartRadius);
}

// The branch's radius grip sits at the branch end but uses the branch start radius; the branch
// radius drag measures from the branch end to match.
AcGePoint3d Ov_Tee::branchRadiusPt1() const {
    return acrossAxis(branchEndPoint(), mBranchVector, mBranchStartRadius);
}

/* The same table serves both filers: the DWG record is the DXF record's values in its
 * order. */
std::array<OvCustField, 13> Ov_Tee::filedFields() const {
    // The table holds writable pointers because the reading filers store through them; the writing
    // filers only read, so the cast does not change this object there.
    auto* self = const_cast<Ov_Tee*>(this);
    // Group codes paired with field kinds; the order of these 13 entries is the DWG record's order
    // and the DXF output order, version first.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mRunStart},
             {11, OvCustField::kVector, &self->mRunVector},
             {12, OvCustField::kVector, &self->mBranchVector},
             {140, OvCustField::kDouble, &self->mBranchOffset},
             {141, OvCustField::kDouble, &self->mRunStartRadius},
             {142, OvCustField::kDouble, &self->mRunEndRadius},
             {143, OvCustField::kDouble, &self->mBranchStartRadius},
             {144, OvCustField::kDouble, &self->mBranchEndRadius},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Tee::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

// Reading stores straight into this object's fields through the table's pointers.
Acad::ErrorStatus Ov_Tee::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Tee::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kTeeSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Tee::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kTeeSubclass, fields.data(), fields.size());
}

// The two densities are filed but not listed.
void Ov_Tee::list() const {
    assertReadEnabled();
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Run Start Point  :", "CAD_958", OvCustField::kPoint, &mRunStart},
        {"Run Vector       :", "CAD_918", OvCustField::kVector, &mRunVector},
        {"Branch Vector    :", "CAD_959", OvCustField::kVector, &mBranchVector},
        {"Branch Displacement From Start Point:", "CAD_721", OvCustField::kDouble, &mBranchOffset},
        {"Run Start Radius :", "CAD_960", OvCustField::kDouble, &mRunStartRadius},
        {"Run End Radius   :", "CAD_961", OvCustField::kDouble, &mRunEndRadius},
        {"Branch Start Radius:", "CAD_724", OvCustField::kDouble, &mBranchStartRadius},
        {"Branch End Radius:", "CAD_725", OvCustField::kDouble, &mBranchEndRadius},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    // The line count comes from the array itself, 11 here, so adding a line needs no other change.
    ov_Cust_listFields(this, lines, sizeof lines / sizeof lines[0]);
}

// The C entry point: each point or vector is read as three consecutive doubles.
extern "C" Ov_Tee* ov_Tee_new(const double* runStart, const double* runVector,
                              const double* branchVector, double branchOffset,
                              double runStartRadius, double runEndRadius, double branchStartRadius,
                              double branchEndRadius, short mDensity, short nDensity,
                              short drawStyle, short drawPersistant) {
    // A null coordinate array gives no entity, and nothing is read from the arrays.
    if (runStart == nullptr || runVector == nullptr || branchVector == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Tee>(
        ov_Cust_asPoint3d(runStart[0], runStart[1], runStart[2]),
        ov_Cust_asVector3d(runVector[0], runVector[1], runVector[2]),
        ov_Cust_asVector3d(branchVector[0], branchVector[1], branchVector[2]), branchOffset,
        runStartRadius, runEndRadius, branchStartRadius, branchEndRadius, mDensity, nDensity,
        drawStyle, drawPersistant);
}
