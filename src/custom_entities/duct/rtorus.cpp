/* rtorus.cpp - Ov_RTorus: construction, filing in both filers, listing and the factory. The
 * drawing is rtorus_draw.cpp, the edits rtorus_edit.cpp, the conversions rtorus_convert.cpp. */
#include <iterator>
#include <new>
#include <utility>

#include "cust_draw.h"
#include "cust_settings.h"
#include "ov_cust_settings.h"
#include "ov_rtorus.h"

OV_CUST_DEFINE_MEMBERS(Ov_RTorus, "AcDbEntity", 21)

namespace {

// This subclass marker goes to both DXF filers, which tie the group block to this class.
const TCHAR* const kRTorusSubclass = _T("Ov_RTorus");

/* The section edges of a station: one fewer for an open section. */
Adesk::Int16 sectionEdges(Adesk::Int16 nDensity, Adesk::Int16 drawStyle) {
    // For example, a density of 4 gives 3 edges for an open section and 4 for a closed one.
    return (drawStyle & Ov_RTorus::kOpenSection) != 0 ? static_cast<Adesk::Int16>(nDensity - 1)
                                                      : nDensity;
}

} // namespace

// mDrawStyle is set in the initialiser list before this body runs, so the edge count here sees the
// chosen draw style.
Ov_RTorus::Ov_RTorus() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {
    mNDensity = sectionEdges(4, mDrawStyle);
}

Ov_RTorus::Ov_RTorus(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startAxis, double startAngle, double sweep,
                     double startWidth, double startHeight, double endWidth, double endHeight,
                     short mDensity, short nDensity, short drawStyle, short drawPersistant)
    : mCenter(center), mRadius(radius), mNormal(normal), mStartAxis(startAxis),
      mStartAngle(startAngle), mSweep(sweep), mStartWidth(startWidth), mStartHeight(startHeight),
      mEndWidth(endWidth), mEndHeight(endHeight), mMDensity(mDensity),
      mNDensity(sectionEdges(nDensity, drawStyle)), mDrawStyle(drawStyle),
      mDrawPersistant(drawPersistant) {}

// Only the geometry and sizes change. The densities, draw style and persistence flag are kept, and
// mNDensity is not recomputed.
void Ov_RTorus::set(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                    const AcGeVector3d& startAxis, double startAngle, double sweep,
                    double startWidth, double startHeight, double endWidth, double endHeight) {
    mCenter = center;
    mRadius = radius;
    mNormal = normal;
    mStartAxis = startAxis;
    mStartAngle = startAngle;
    mSweep = sweep;
    mStartWidth = startWidth;
    mStartHeight = startHeight;
    mEndWidth = endWidth;
    mEndHeight = endHeight;
}

// A single table holds the group code, type and address of every filed member, so all four filers
// use the same order. The const_cast lets the const writers share the table that the readers write
// through.
std::array<OvCustField, 15> Ov_RTorus::filedFields() const {
    auto* self = const_cast<Ov_RTorus*>(this);
    // Version comes first. The order and codes here are the format of both DWG and DXF files, so
    // any reorder or new code changes what is written and what old files read back.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenter},
             {140, OvCustField::kDouble, &self->mRadius},
             {11, OvCustField::kVector, &self->mNormal},
             {12, OvCustField::kVector, &self->mStartAxis},
             {141, OvCustField::kDouble, &self->mStartAngle},
             {142, OvCustField::kDouble, &self->mSweep},
             {143, OvCustField::kDouble, &self->mStartWidth},
             {144, OvCustField::kDouble, &self->mStartHeight},
             {145, OvCustField::kDouble, &self->mEndWidth},
             {146, OvCustField::kDouble, &self->mEndHeight},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_RTorus::dwgOutFields(AcDbDwgFiler* filer) const {
    // The table is built fresh on each call, so its addresses always point into this object.
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RTorus::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RTorus::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    // The DXF filers also take the subclass marker; the DWG filers do not.
    return ov_Cust_dxfOutFields(this, filer, kRTorusSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RTorus::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kRTorusSubclass, fields.data(), fields.size());
}

void Ov_RTorus::list() const {
    // The listing shows 13 lines. It leaves out the two densities, which are filed but not shown.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenter},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Start Axis Vector:", "CAD_732", OvCustField::kVector, &mStartAxis},
        {"Start Angle      :", "CAD_904", OvCustField::kDouble, &mStartAngle},
        {"Sweep Angle      :", "CAD_905", OvCustField::kDouble, &mSweep},
        {"StartWidth       :", "CAD_936", OvCustField::kDouble, &mStartWidth},
        {"StartHeight      :", "CAD_937", OvCustField::kDouble, &mStartHeight},
        {"EndWidth         :", "CAD_938", OvCustField::kDouble, &mEndWidth},
        {"EndHeight        :", "CAD_939", OvCustField::kDouble, &mEndHeight},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    // std::size counts the 13 lines at compile time, so adding a line needs no count kept by hand.
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_RTorus* ov_RTorus_new(const double* center, double radius, const double* normal,
                                    const double* startAxis, double startAngle, double sweep,
                                    double startWidth, double startHeight, double endWidth,
                                    double endHeight, short mDensity, short nDensity,
                                    short drawStyle, short drawPersistant) {
    // Each pointer must reach three doubles. Any missing one makes no entity and returns null.
    if (center == nullptr || normal == nullptr || startAxis == nullptr)
        return nullptr;
    // nDensity goes through the constructor, which takes one off for an open section.
    return ov_Cust_newEntity<Ov_RTorus>(
        ov_Cust_asPoint3d(center[0], center[1], center[2]), radius,
        ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
        ov_Cust_asVector3d(startAxis[0], startAxis[1], startAxis[2]), startAngle, sweep, startWidth,
        startHeight, endWidth, endHeight, mDensity, nDensity, drawStyle, drawPersistant);
}
