/* singleline.cpp - Ov_SingleLine: the single-line straight run's record, its filing with the
 * embedded entities, listing, extents and sub-entities. The drawing is singleline_draw.cpp,
 * the edits singleline_edit.cpp, the conversions singleline_convert.cpp. */
#include "ov_singleline.h"

#include "AcGeLinearEnt3d.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "ed_api.h"
#include "ov_cylinder.h"

OV_CUST_DEFINE_MEMBERS(Ov_SingleLine, "AcDbEntity", 21)

namespace {

// The same subclass marker is handed to the DXF writer and reader, so records read back only under
// the name they were written with.
const TCHAR* const kSingleLineSubclass = _T("Ov_SingleLine");

} // namespace

Ov_SingleLine::Ov_SingleLine() = default;

// direction is stored as given and not normalized. For direction (2,0,0) and length 3, mEnd is
// mStart + (6,0,0), mLength is 3 and mDirVec is still (2,0,0).
Ov_SingleLine::Ov_SingleLine(const AcGePoint3d& start, double startRadius,
                             const AcGeVector3d& direction, double length, double endRadius,
                             double lineRadius, double hideRadius, double physRadius,
                             short drawStyle)
    : mStart(start), mEnd(start + direction * length), mLineRadius(lineRadius),
      mStartRadius(startRadius), mEndRadius(endRadius), mHideRadius(hideRadius),
      mPhysRadius(physRadius), mDirVec(direction), mLength(length), mDrawStyle(drawStyle) {}

// set takes its radii in a different order from this constructor: physRadius, lineRadius,
// hideRadius, then the end radii.
Ov_SingleLine::Ov_SingleLine(const AcGePoint3d& start, double startRadius, const AcGePoint3d& end,
                             double endRadius, double lineRadius, double hideRadius,
                             double physRadius, short drawStyle)
    : mDrawStyle(drawStyle) {
    set(start, end, physRadius, lineRadius, hideRadius, startRadius, endRadius);
}

// The direction is stored unnormalized and the length is derived from it, so after set, mDirVec's
// length equals mLength. Equal points give length 0, and the draw and hide methods then return
// early.
void Ov_SingleLine::set(const AcGePoint3d& start, const AcGePoint3d& end, double physRadius,
                        double lineRadius, double hideRadius, double startRadius,
                        double endRadius) {
    mStart = start;
    mEnd = end;
    mPhysRadius = physRadius;
    mLineRadius = lineRadius;
    mHideRadius = hideRadius;
    mStartRadius = startRadius;
    mEndRadius = endRadius;
    mDirVec = end - start;
    mLength = mDirVec.length();
}

// The flag bit lives in mDrawStyle, so it is filed with group 170 and copied to pieces with the
// draw style. The helper's result is passed back unchanged.
int Ov_SingleLine::setStartIsBroken(bool broken) {
    return ov_Cust_setFlag(this, mDrawStyle, kStartIsBroken, broken);
}

int Ov_SingleLine::setEndIsBroken(bool broken) {
    return ov_Cust_setFlag(this, mDrawStyle, kEndIsBroken, broken);
}

/* The filed fields in the order of the file; the embedded entities follow the version in DWG. */
std::array<OvCustField, 11> Ov_SingleLine::filedFields() const {
    // The cast lets the const filers build the same pointer table that dwgInFields and dxfInFields
    // write through. The table order is the file order.
    auto* self = const_cast<Ov_SingleLine*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mStart},
             {11, OvCustField::kPoint, &self->mEnd},
             {140, OvCustField::kDouble, &self->mStartRadius},
             {12, OvCustField::kVector, &self->mDirVec},
             {141, OvCustField::kDouble, &self->mLength},
             {142, OvCustField::kDouble, &self->mEndRadius},
             {143, OvCustField::kDouble, &self->mLineRadius},
             {144, OvCustField::kDouble, &self->mHideRadius},
             {145, OvCustField::kDouble, &self->mPhysRadius},
             {170, OvCustField::kInt16, &self->mDrawStyle}}};
}

// Writing goes base entity, then version, then embedded drawables, then the ten remaining fields.
// dwgInFields reads in exactly this order, so the two must change together.
Acad::ErrorStatus Ov_SingleLine::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    const auto fields = filedFields();
    ov_Cust_dwgOutFieldList(filer, fields.data(), 1);
    ov_Cust_dwgOutEmbedded(filer, mDrawables);
    return ov_Cust_dwgOutFieldList(filer, fields.data() + 1, fields.size() - 1);
}

// Reading mirrors dwgOutFields and stops at the first failing step. mDrawables.current is handed
// to the embedded reader with the array.
Acad::ErrorStatus Ov_SingleLine::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    const auto fields = filedFields();
    if ((status = ov_Cust_dwgInFieldList(filer, fields.data(), 1)) != Acad::eOk)
        return status;
    if ((status = ov_Cust_dwgInEmbedded(filer, mDrawables, mDrawables.current)) != Acad::eOk)
        return status;
    return ov_Cust_dwgInFieldList(filer, fields.data() + 1, fields.size() - 1);
}

Acad::ErrorStatus Ov_SingleLine::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    // All eleven fields are passed in table order under kSingleLineSubclass.
    return ov_Cust_dxfOutFields(this, filer, kSingleLineSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_SingleLine::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kSingleLineSubclass, fields.data(), fields.size());
}

void Ov_SingleLine::list() const {
    assertReadEnabled();
    AcDbEntity::list();
    // Only the version is added to the base entity's listing.
    acutPrintf(_T("%18s%16s %d \n"), _T(""), _T("Version No       :"), static_cast<int>(mVersion));
}

Acad::ErrorStatus Ov_SingleLine::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // The bounding box of a round tube equals the union of the boxes of its two end circles, so
    // both end circles at mPhysRadius are measured with the axis as their normal. A circle whose
    // extents fail adds nothing, and eOk is returned in every case.
    const AcGeVector3d normal = mEnd - mStart;
    for (const AcGePoint3d& center : {mStart, mEnd}) {
        AcDbCircle circle(center, normal, mPhysRadius);
        AcDbExtents circleExtents;
        if (circle.getGeomExtents(circleExtents) == Acad::eOk)
            extents.addExt(circleExtents);
    }
    return Acad::eOk;
}

AcDbEntity* Ov_SingleLine::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    // Every subentity path gives the same new line from start to end, owned by the caller. If
    // allocation fails, nullptr is returned without copying properties.
    auto* line = new (std::nothrow) AcDbLine(mStart, mEnd);
    if (line != nullptr)
        line->setPropertiesFrom(this, true);
    return line;
}

int Ov_SingleLine::getBrokenPipeInfo(const AcDbEntity* entity, const int* windowId,
                                     AcArray<double>* params, int& style) const {
    return ov_Cust_getBreakParameters(entity, windowId, params, style);
}

// Each point is read as three doubles; either pointer being null gives nullptr before anything is
// built.
extern "C" Ov_SingleLine* ov_SingleLine_new(const double* start, double startRadius,
                                            const double* end, double endRadius, double lineRadius,
                                            double hideRadius, double physRadius, short drawStyle) {
    if (start == nullptr || end == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_SingleLine>(ov_Cust_asPoint3d(start[0], start[1], start[2]),
                                            startRadius, ov_Cust_asPoint3d(end[0], end[1], end[2]),
                                            endRadius, lineRadius, hideRadius, physRadius,
                                            drawStyle);
}
