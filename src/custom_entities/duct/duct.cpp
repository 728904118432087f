/* duct.cpp - Ov_Duct: construction, copies, filing in both filers, listing and the
 * factory. The drawing is duct_draw.cpp, the edits duct_edit.cpp, the conversions
 * duct_convert.cpp. */
#include "ov_duct.h"

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"

OV_CUST_DEFINE_MEMBERS(Ov_Duct, "AcDbEntity", 21)

namespace {

// This subclass marker goes to both DXF filers, so DXF written and read carry the same marker.
const TCHAR* const kDuctSubclass = _T("Ov_Duct");

/* Side faces of the mesh: four around a closed section, three with the top left open. */
Adesk::Int16 sideFaces(Adesk::Int16 drawStyle) {
    // With kTopIsOpen set this gives 3, matching the three sides edgeIndices uses for an open
    // section's 8 points.
    return (drawStyle & Ov_Duct::kTopIsOpen) != 0 ? 3 : 4;
}

} // namespace

Ov_Duct::Ov_Duct() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {
    // The face count follows from the default draw style, so a new duct's density matches its
    // open-top bit.
    mNDensity = sideFaces(mDrawStyle);
}

// The two unnamed shorts are discarded: mMDensity keeps its default and mNDensity comes from
// drawStyle.
Ov_Duct::Ov_Duct(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint, double startWidth,
                 double startHeight, double endWidth, double endHeight, const AcGeVector3d& refVec,
                 const AcGeVector3d& startNormal, const AcGeVector3d& endNormal, short, short,
                 short drawStyle, short drawPersistant)
    : mStartPoint(startPoint), mEndPoint(endPoint), mStartWidth(startWidth),
      mStartHeight(startHeight), mEndWidth(endWidth), mEndHeight(endHeight), mRefVec(refVec),
      mNDensity(sideFaces(drawStyle)), mDrawStyle(drawStyle), mDrawPersistant(drawPersistant),
      mStartNormal(startNormal), mEndNormal(endNormal) {}

// Only the points and sizes change; the reference vector, normals, densities and style stay as
// they were, and mNDensity is not recomputed.
void Ov_Duct::set(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint, double startWidth,
                  double startHeight, double endWidth, double endHeight) {
    mStartPoint = startPoint;
    mEndPoint = endPoint;
    mStartWidth = startWidth;
    mStartHeight = startHeight;
    mEndWidth = endWidth;
    mEndHeight = endHeight;
}

/* The filed fields in file order: the face normals come before the four words. The DXF
 * groups follow the same order. */
std::array<OvCustField, 14> Ov_Duct::filedFields() const {
    // The const_cast lets one table serve both the const out-filers and the in-filers, which write
    // through these same pointers.
    auto* self = const_cast<Ov_Duct*>(this);
    // The order and the group codes make up the file layout; reordering, adding or dropping an
    // entry changes what older files read into each field.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mStartPoint},
             {11, OvCustField::kPoint, &self->mEndPoint},
             {40, OvCustField::kDouble, &self->mStartWidth},
             {41, OvCustField::kDouble, &self->mStartHeight},
             {42, OvCustField::kDouble, &self->mEndWidth},
             {43, OvCustField::kDouble, &self->mEndHeight},
             {12, OvCustField::kVector, &self->mRefVec},
             {13, OvCustField::kVector, &self->mStartNormal},
             {14, OvCustField::kVector, &self->mEndNormal},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Duct::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    // All four filers take the same table, so DWG and DXF keep one field order.
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Duct::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Duct::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kDuctSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Duct::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kDuctSubclass, fields.data(), fields.size());
}

void Ov_Duct::list() const {
    // The listing leaves out the two face normals and both densities.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Start Point      :", "CAD_926", OvCustField::kPoint, &mStartPoint},
        {"End Point        :", "CAD_927", OvCustField::kPoint, &mEndPoint},
        {"StartWidth       :", "CAD_936", OvCustField::kDouble, &mStartWidth},
        {"StartHeight      :", "CAD_937", OvCustField::kDouble, &mStartHeight},
        {"EndWidth         :", "CAD_938", OvCustField::kDouble, &mEndWidth},
        {"EndHeight        :", "CAD_939", OvCustField::kDouble, &mEndHeight},
        {"Reference Vector :", "CAD_915", OvCustField::kVector, &mRefVec},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_Duct* ov_Duct_new(const double* startPoint, const double* endPoint, double startWidth,
                                double startHeight, double endWidth, double endHeight,
                                const double* refVec, const double* startNormal,
                                const double* endNormal, short, short, short drawStyle,
                                short drawPersistant) {
    // A null array gives null before any entity is built; each array given must hold at least
    // three doubles, since indices 0 to 2 are read.
    if (startPoint == nullptr || endPoint == nullptr || refVec == nullptr ||
        startNormal == nullptr || endNormal == nullptr)
        return nullptr;
    // The 2 and 4 fill the two unnamed shorts, which the constructor discards.
    return ov_Cust_newEntity<Ov_Duct>(
        ov_Cust_asPoint3d(startPoint[0], startPoint[1], startPoint[2]),
        ov_Cust_asPoint3d(endPoint[0], endPoint[1], endPoint[2]), startWidth, startHeight, endWidth,
        endHeight, ov_Cust_asVector3d(refVec[0], refVec[1], refVec[2]),
        ov_Cust_asVector3d(startNormal[0], startNormal[1], startNormal[2]),
        ov_Cust_asVector3d(endNormal[0], endNormal[1], endNormal[2]), short(2), short(4), drawStyle,
        drawPersistant);
}
