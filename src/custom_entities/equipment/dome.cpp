/* dome.cpp - Ov_Dome: construction, filing in both filers, listing, the apex and the factory.
 * The profiles are dome_profile.cpp, the drawing dome_draw.cpp, the edits dome_edit.cpp, the
 * conversions dome_convert.cpp. */
#include "ov_dome.h"

#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_arc.h"

// Registers the class with its parent class name "AcDbEntity"; the macro's other arguments are
// passed through as written.
OV_CUST_DEFINE_MEMBERS(Ov_Dome, "AcDbEntity", 21)

namespace {

// Marks where Ov_Dome's own groups begin; both DXF functions pass the same marker.
const TCHAR* const kDomeSubclass = _T("Ov_Dome");

} // namespace

// Only the draw style is set here, from the current default; the other fields keep their in-class
// values.
Ov_Dome::Ov_Dome() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Dome::Ov_Dome(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                 double height, Adesk::Int16 domeType, Adesk::Int16 mDensity, Adesk::Int16 nDensity,
                 Adesk::Int16 drawStyle, Adesk::Int16 drawPersistant)
    : mCenterPoint(center), mNormal(normal), mRadius(radius), mHeight(height), mDomeType(domeType),
      mMDensity(mDensity), mNDensity(nDensity), mDrawStyle(drawStyle),
      mDrawPersistant(drawPersistant) {}

/* The filed fields in file order, which the DXF groups follow too. */
std::array<OvCustField, 10> Ov_Dome::filedFields() const {
    // The const_cast lets one table serve both output and input, where the filers write through
    // the pointers. The table points into this object, so it must not outlive it.
    auto* self = const_cast<Ov_Dome*>(this);
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenterPoint},
             {11, OvCustField::kVector, &self->mNormal},
             {140, OvCustField::kDouble, &self->mRadius},
             {141, OvCustField::kDouble, &self->mHeight},
             {170, OvCustField::kInt16, &self->mDomeType},
             {171, OvCustField::kInt16, &self->mMDensity},
             {172, OvCustField::kInt16, &self->mNDensity},
             {173, OvCustField::kInt16, &self->mDrawStyle},
             {174, OvCustField::kInt16, &self->mDrawPersistant}}};
}

// All four filers take their order from filedFields, so a field added there changes DWG and DXF
// files alike.
Acad::ErrorStatus Ov_Dome::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Dome::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Dome::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kDomeSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Dome::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kDomeSubclass, fields.data(), fields.size());
}

void Ov_Dome::list() const {
    // The densities are filed but not listed.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenterPoint},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Height           :", "CAD_934", OvCustField::kDouble, &mHeight},
        {"Dome Type        :", "CAD_935", OvCustField::kInt16, &mDomeType},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

// For r = 100, lineStart is (-100, 50) and lineEnd becomes about (-75, 6.70) after the 30 degree
// turn. The line then meets the Y axis at about (0, -123.2) and the X axis at about (-71.1, 0).
// The crown radius is about 142.3 + 25 = 167.3, and the result is always 0.
int Ov_Dome::getSemiEllipDomeArcParams(AcGePoint3d& crownCenter, AcGePoint3d& knuckleCenter,
                                       AcGePoint3d& lineStart, AcGePoint3d& lineEnd,
                                       double& crownRadius) const {
    const double r = mRadius;
    lineStart = AcGePoint3d(-r, r * 2.0 / 4.0, 0.0);
    lineEnd = AcGePoint3d(-r, 0.0, 0.0);
    lineEnd.rotateBy(ov_Cust_degToRad(30.0), AcGeVector3d::kZAxis, lineStart);
    /* The construction line meets the axis at the crown's centre and the base line at the
     * knuckle's; a head of radius 0 has both at the origin. The meeting points are judged
     * with the global tolerance taken relative to the radius, and the axis and the base line
     * are given by the origin and their directions, so that rounding at any size stays far
     * below the tolerance. */
    AcGeTol tolerance = AcGeContext::gTol;
    tolerance.setEqualPoint(AcGeContext::gTol.equalPoint() * std::fabs(r));
    const AcGeLine3d construction(lineStart, lineEnd);
    // The centres start at the origin, so an intersection that is not found leaves them there.
    crownCenter = knuckleCenter = AcGePoint3d::kOrigin;
    construction.intersectWith(AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis), crownCenter,
                               tolerance);
    construction.intersectWith(AcGeLine3d(AcGePoint3d::kOrigin, -AcGeVector3d::kXAxis),
                               knuckleCenter, tolerance);
    // The second term is the knuckle radius, r / 4 (25 for r = 100).
    crownRadius = crownCenter.distanceTo(knuckleCenter) + (lineEnd.x - lineStart.x);
    return 0;
}

AcGePoint3d Ov_Dome::getDomeApexPt() const {
    assertReadEnabled();
    return mCenterPoint + apexVector();
}

AcGeVector3d Ov_Dome::apexVector() const {
    double height = mHeight;
    // Only a semi-elliptical head with zero height takes its height from the profile: crown centre
    // y plus crown radius, about 167.3 - 123.2 = 44.1 for r = 100. Every other case uses mHeight
    // as stored.
    if (mDomeType == kSemiElliptical && height == 0.0) {
        AcGePoint3d crownCenter, knuckleCenter, lineStart, lineEnd;
        double crownRadius = 0.0;
        getSemiEllipDomeArcParams(crownCenter, knuckleCenter, lineStart, lineEnd, crownRadius);
        height = crownCenter.y + crownRadius;
    }
    // The normal is unitised with the global tolerance first, so the vector's length is the
    // height.
    return mNormal.normal(AcGeContext::gTol) * height;
}

extern "C" Ov_Dome* ov_Dome_new(const double centre[3], const double normal[3], double radius,
                                double height, short domeType, short mDensity, short nDensity,
                                short drawStyle, short drawPersistant) {
    // A null centre or normal array gives null; the other arguments are passed on unchecked.
    if (centre == nullptr || normal == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Dome>(ov_Cust_asPoint3d(centre[0], centre[1], centre[2]),
                                      ov_Cust_asVector3d(normal[0], normal[1], normal[2]), radius,
                                      height, domeType, mDensity, nDensity, drawStyle,
                                      drawPersistant);
}
