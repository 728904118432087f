/* sphere.cpp - Ov_Sphere: construction, copies, the poles, filing in both filers, listing and
 * the factory. The drawing is sphere_draw.cpp, the edits sphere_edit.cpp, the solid and the
 * other conversions sphere_convert.cpp. */
#include "ov_sphere.h"

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"

OV_CUST_DEFINE_MEMBERS(Ov_Sphere, "AcDbEntity", 21)

namespace {

// Subclass marker given to both DXF filers, so what dxfOutFields writes and what dxfInFields
// expects stay the same name.
const TCHAR* const kSphereSubclass = _T("Ov_Sphere");

} // namespace

// Only the draw style is set here, taken from the current default at construction; the geometry
// and densities are left to the class declaration until a filer or the full constructor sets them.
Ov_Sphere::Ov_Sphere() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// Values are stored as given, with no clamping. The densities are only limited when drawing, by
// vertexListCount, meridianCount and segmentCount.
Ov_Sphere::Ov_Sphere(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                     short mDensity, short nDensity, short drawStyle, short drawPersistant)
    : mCenter(center), mNormal(normal), mRadius(radius), mMDensity(mDensity), mNDensity(nDensity),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

AcGeVector3d Ov_Sphere::axis() const {
    // A zero-length normal falls back to world Z, so callers always get a unit vector: (0,0,0)
    // gives (0,0,1), and (0,0,5) also gives (0,0,1).
    return mNormal.isZeroLength() ? AcGeVector3d::kZAxis : mNormal.normal();
}

AcGePoint3d Ov_Sphere::getNorthPole() const {
    // Centre plus radius along the unit normal: centre (1,2,3), normal (0,0,2) and radius 4 give
    // (1,2,7).
    return mCenter + mNormal.normal() * mRadius;
}

AcGePoint3d Ov_Sphere::getSouthPole() const {
    // Mirror of getNorthPole through the centre: the same example gives (1,2,-1).
    return mCenter - mNormal.normal() * mRadius;
}

/* One table serves both filers: the DWG order is the DXF group order. */
std::array<OvCustField, 8> Ov_Sphere::filedFields() const {
    // The table holds writable pointers so that the in-filers can store through it; the out-filers
    // only read through them.
    auto* self = const_cast<Ov_Sphere*>(this);
    // DWG reads and writes fields in this order, so reordering or inserting an entry changes the
    // binary layout. The DXF side uses the group codes 280, 10, 11, 140 and 170 to 173.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenter},
             {11, OvCustField::kVector, &self->mNormal},
             {140, OvCustField::kDouble, &self->mRadius},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

Acad::ErrorStatus Ov_Sphere::dwgOutFields(AcDbDwgFiler* filer) const {
    // The table is rebuilt on every call so that its pointers refer to this object.
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Sphere::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Sphere::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kSphereSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Sphere::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kSphereSubclass, fields.data(), fields.size());
}

/* The normal is listed as a point: it is converted to user coordinates with the origin's
 * displacement, as the sphere's listing has always shown it. */
void Ov_Sphere::list() const {
    // Local copy whose address goes into the table; it lives until ov_Cust_listFields returns.
    const AcGePoint3d normalAsPoint = AcGePoint3d::kOrigin + mNormal;
    // The two densities are filed but not listed.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenter},
        {"Normal Vector    :", "CAD_903", OvCustField::kPoint, &normalAsPoint},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" void* ov_Sphere_new(const double center[3], const double normal[3], double radius,
                               short mDensity, short nDensity, short drawStyle,
                               short drawPersistant) {
    // Either coordinate array being null yields null before anything is allocated; radius and
    // densities pass through unchecked.
    if (center == nullptr || normal == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Sphere>(ov_Cust_asPoint3d(center[0], center[1], center[2]),
                                        ov_Cust_asVector3d(normal[0], normal[1], normal[2]), radius,
                                        mDensity, nDensity, drawStyle, drawPersistant);
}
