/* repad.cpp - Ov_RePad: construction, copies, the perpendicular rule of the normal and the
 * axial vector, the form bits, filing in both filers, listing and the factory. The geometry
 * is repad_geometry.cpp, the drawing repad_draw.cpp, the edits repad_edit.cpp and the
 * conversions repad_convert.cpp. */
#include "ov_repad.h"

#include "cust_draw.h"
#include "cust_settings.h"

OV_CUST_DEFINE_MEMBERS(Ov_RePad, "AcDbEntity", 21)

namespace {

// The subclass name is passed to both DXF filers with the field table.
const TCHAR* const kRepadSubclass = _T("Ov_RePad");

} // namespace

Ov_RePad::Ov_RePad() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_RePad::Ov_RePad(const AcGePoint3d& center, const AcGeVector3d& normal, double shellRadius,
                   double holeRadius, const AcGeVector3d& axialVec, double radialLen,
                   double thickness, Adesk::Int16 nDensity, Adesk::Int16 drawStyle)
    : mCenter(center), mNormal(normal), mRadius(shellRadius), mHoleRadius(holeRadius),
      mRadialLen(radialLen), mThickness(thickness), mNDensity(nDensity), mDrawStyle(drawStyle) {
    // Setting the axial vector last keeps it as given and bends the normal into the plane
    // perpendicular to it.
    setAxialVec(axialVec);
}

// Returns other when it is already perpendicular to reference, and any perpendicular of reference
// when the two are parallel. Otherwise (ref x other) x ref gives other's part perpendicular to
// ref, scaled by |ref|^2 and not normalized. Example: ref (0,0,1) and other (1,0,1) give (0,1,0),
// then (1,0,0).
AcGeVector3d Ov_RePad::perpendicularTo(const AcGeVector3d& reference, const AcGeVector3d& other) {
    if (reference.isPerpendicularTo(other))
        return other;
    if (reference.isParallelTo(other))
        return reference.perpVector();
    return reference.crossProduct(other).crossProduct(reference);
}

void Ov_RePad::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    mNormal = normal;
    // Whichever of the normal or the axial vector is set last is kept exactly, and the other one
    // is adjusted.
    mAxialVec = perpendicularTo(mNormal, mAxialVec);
}

void Ov_RePad::setAxialVec(const AcGeVector3d& axialVec) {
    assertWriteEnabled();
    mAxialVec = axialVec;
    mNormal = perpendicularTo(mAxialVec, mNormal);
}

void Ov_RePad::setAsOlet(bool on) {
    // Olet and saddle exclude each other. Turning one on first clears the other, and the clearing
    // call does not recurse because it passes false.
    if (on)
        setAsSaddle(false);
    ov_Cust_setFlag(this, mDrawStyle, kOlet, on);
}

void Ov_RePad::setAsSaddle(bool on) {
    if (on)
        setAsOlet(false);
    ov_Cust_setFlag(this, mDrawStyle, kSaddle, on);
}

/* The filed fields in file order, the DXF groups beside them. */
std::array<OvCustField, 10> Ov_RePad::filedFields() const {
    // The table holds pointers to members, so one list serves both reading and writing. The cast
    // lets the const out-filers share it.
    auto* self = const_cast<Ov_RePad*>(this);
    // Entries are in file order with the version first, and each carries its DXF group code.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenter},
             {11, OvCustField::kVector, &self->mNormal},
             {40, OvCustField::kDouble, &self->mRadius},
             {41, OvCustField::kDouble, &self->mHoleRadius},
             {12, OvCustField::kVector, &self->mAxialVec},
             {42, OvCustField::kDouble, &self->mRadialLen},
             {43, OvCustField::kDouble, &self->mThickness},
             {170, OvCustField::kInt16, &self->mNDensity},
             {171, OvCustField::kInt16, &self->mDrawStyle}}};
}

Acad::ErrorStatus Ov_RePad::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RePad::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RePad::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kRepadSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_RePad::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kRepadSubclass, fields.data(), fields.size());
}

void Ov_RePad::list() const {
    // Nine of the ten filed fields are listed; mNDensity is not among them.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenter},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Hole Radius      :", "CAD_950", OvCustField::kDouble, &mHoleRadius},
        {"Axial Vector     :", "CAD_951", OvCustField::kVector, &mAxialVec},
        {"Radial Length    :", "CAD_952", OvCustField::kDouble, &mRadialLen},
        {"Thickness        :", "CAD_953", OvCustField::kDouble, &mThickness},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_RePad* ov_RePad_new(const double centre[3], const double normal[3],
                                  double shellRadius, double holeRadius, const double axialVec[3],
                                  double radialLen, double thickness, short nDensity,
                                  short drawStyle) {
    // A null centre, normal or axial array yields no entity at all.
    if (centre == nullptr || normal == nullptr || axialVec == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_RePad>(
        ov_Cust_asPoint3d(centre[0], centre[1], centre[2]),
        ov_Cust_asVector3d(normal[0], normal[1], normal[2]), shellRadius, holeRadius,
        ov_Cust_asVector3d(axialVec[0], axialVec[1], axialVec[2]), radialLen, thickness,
        static_cast<Adesk::Int16>(nDensity), static_cast<Adesk::Int16>(drawStyle));
}
