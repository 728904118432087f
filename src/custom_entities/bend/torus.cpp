/* torus.cpp - Ov_Torus: construction, copies, accessors and draw-style flags, filing in both
 * filers, listing and the factory. The geometry is torus_geometry.cpp, the edits and centre
 * lines torus_edit.cpp, the drawing torus_draw.cpp, the conversions torus_convert.cpp. */
#include "ov_torus.h"

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"

OV_CUST_DEFINE_MEMBERS(Ov_Torus, "AcDbEntity", 21)

namespace {

const TCHAR* const kTorusSubclass = _T("Ov_Torus");

} // namespace

// Only the draw style is given a value here, taken from ov_Cust_getDefaultDrawStyle; every other
// member keeps whatever its declaration gives it.
Ov_Torus::Ov_Torus() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// Each argument is copied into its member as given, with no check or normalisation, so a zero or
// negative sweep, zero radii or negative densities reach the drawing and conversion code
// unchanged; the version member is not set by this constructor.
Ov_Torus::Ov_Torus(const AcGePoint3d& centerPoint, double radius, const AcGeVector3d& normal,
                   const AcGeVector3d& startAxis, double startAngle, double sweepAngle,
                   double tubeStartRadius, double tubeEndRadius, Adesk::Int16 mDensity,
                   Adesk::Int16 nDensity, Adesk::Int16 drawStyle, Adesk::Int16 drawPersistant)
    : mCenter(centerPoint), mRadius(radius), mNormal(normal), mStartAxis(startAxis),
      mStartAngle(startAngle), mSweepAngle(sweepAngle), mTubeStartRadius(tubeStartRadius),
      mTubeEndRadius(tubeEndRadius), mMDensity(mDensity), mNDensity(nDensity),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// Every getter in this block calls assertReadEnabled and every single-member setter calls
// assertWriteEnabled before touching its member.
int Ov_Torus::version() const {
    assertReadEnabled();
    return mVersion;
}
void Ov_Torus::setVersion(int version) {
    assertWriteEnabled();
    // The version is narrowed to an unsigned byte, so a value above 255 wraps: 300 is stored as
    // 44.
    mVersion = static_cast<Adesk::UInt8>(version);
}
AcGePoint3d Ov_Torus::centerPoint() const {
    assertReadEnabled();
    return mCenter;
}
void Ov_Torus::setCenterPoint(const AcGePoint3d& centerPoint) {
    assertWriteEnabled();
    mCenter = centerPoint;
}
double Ov_Torus::radius() const {
    assertReadEnabled();
    return mRadius;
}
void Ov_Torus::setRadius(double radius) {
    assertWriteEnabled();
    mRadius = radius;
}
AcGeVector3d Ov_Torus::normal() const {
    assertReadEnabled();
    return mNormal;
}
void Ov_Torus::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    mNormal = normal;
}
AcGeVector3d Ov_Torus::startAxis() const {
    assertReadEnabled();
    return mStartAxis;
}
void Ov_Torus::setStartAxis(const AcGeVector3d& startAxis) {
    assertWriteEnabled();
    mStartAxis = startAxis;
}
double Ov_Torus::startAngle() const {
    assertReadEnabled();
    return mStartAngle;
}
void Ov_Torus::setStartAngle(double angle) {
    assertWriteEnabled();
    mStartAngle = angle;
}
double Ov_Torus::sweepAngle() const {
    assertReadEnabled();
    return mSweepAngle;
}
void Ov_Torus::setSweepAngle(double angle) {
    assertWriteEnabled();
    mSweepAngle = angle;
}
double Ov_Torus::tubeStartRadius() const {
    assertReadEnabled();
    return mTubeStartRadius;
}
void Ov_Torus::setTubeStartRadius(double radius) {
    assertWriteEnabled();
    mTubeStartRadius = radius;
}
double Ov_Torus::tubeEndRadius() const {
    assertReadEnabled();
    return mTubeEndRadius;
}
void Ov_Torus::setTubeEndRadius(double radius) {
    assertWriteEnabled();
    mTubeEndRadius = radius;
}
int Ov_Torus::mDensity() const {
    assertReadEnabled();
    return mMDensity;
}
void Ov_Torus::setMDensity(int density) {
    assertWriteEnabled();
    // The density is stored as a 16-bit signed integer; values outside -32768 to 32767 do not
    // survive the narrowing unchanged.
    mMDensity = static_cast<Adesk::Int16>(density);
}
int Ov_Torus::nDensity() const {
    assertReadEnabled();
    return mNDensity;
}
void Ov_Torus::setNDensity(int density) {
    assertWriteEnabled();
    mNDensity = static_cast<Adesk::Int16>(density);
}
int Ov_Torus::drawStyle() const {
    assertReadEnabled();
    return mDrawStyle;
}
void Ov_Torus::setDrawStyle(int style) {
    assertWriteEnabled();
    mDrawStyle = static_cast<Adesk::Int16>(style);
}
int Ov_Torus::drawPersistant() const {
    assertReadEnabled();
    return mDrawPersistant;
}
void Ov_Torus::setDrawPersistant(int value) {
    assertWriteEnabled();
    mDrawPersistant = static_cast<Adesk::Int16>(value);
}

// Unlike the single setters, this writes all eight geometry members without calling
// assertWriteEnabled, and it leaves the densities, draw style, draw persistence and version as
// they were.
void Ov_Torus::set(const AcGePoint3d& centerPoint, double radius, const AcGeVector3d& normal,
                   const AcGeVector3d& startAxis, double startAngle, double sweepAngle,
                   double tubeStartRadius, double tubeEndRadius) {
    mCenter = centerPoint;
    mRadius = radius;
    mNormal = normal;
    mStartAxis = startAxis;
    mStartAngle = startAngle;
    mSweepAngle = sweepAngle;
    mTubeStartRadius = tubeStartRadius;
    mTubeEndRadius = tubeEndRadius;
}

int Ov_Torus::startRimIsOn() const {
    assertReadEnabled();
    // The rim and centre-line queries each test one bit of mDrawStyle through ov_Cust_flagIsSet.
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimOn);
}
int Ov_Torus::endRimIsOn() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimOn);
}
// Both rim bits must be set for 1; a style with only the start or only the end rim bit set gives
// 0.
int Ov_Torus::rimsAreOn() const {
    assertReadEnabled();
    return (mDrawStyle & (kStartRimOn | kEndRimOn)) == (kStartRimOn | kEndRimOn) ? 1 : 0;
}
int Ov_Torus::showCenterlineOnHide() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kShowCenterlineOnHide);
}
int Ov_Torus::startRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kStartRimInvisible);
}
int Ov_Torus::endRimIsInvisible() const {
    assertReadEnabled();
    return ov_Cust_flagIsSet(mDrawStyle, kEndRimInvisible);
}
// Each on or off setter passes the entity itself and the draw-style word to ov_Cust_setFlag with
// one bit and the wanted state.
int Ov_Torus::setStartRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, true);
}
int Ov_Torus::setStartRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kStartRimOn, false);
}
int Ov_Torus::setEndRimOn() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, true);
}
int Ov_Torus::setEndRimOff() {
    return ov_Cust_setFlag(this, mDrawStyle, kEndRimOn, false);
}
// Both bits are set, but only the start rim's result is returned; the end rim's result is dropped,
// and setRimsOff below does the same.
int Ov_Torus::setRimsOn() {
    const int before = setStartRimOn();
    setEndRimOn();
    return before;
}
int Ov_Torus::setRimsOff() {
    const int before = setStartRimOff();
    setEndRimOff();
    return before;
}
// ov_Cust_setFlagChoice is handed the off member first and the on member second, with on choosing
// between them; setEndRim and setRims follow the same order.
int Ov_Torus::setStartRim(int on) {
    return ov_Cust_setFlagChoice(this, mDrawStyle, on, &Ov_Torus::setStartRimOff,
                                 &Ov_Torus::setStartRimOn);
}
int Ov_Torus::setEndRim(int on) {
    return ov_Cust_setFlagChoice(this, mDrawStyle, on, &Ov_Torus::setEndRimOff,
                                 &Ov_Torus::setEndRimOn);
}
int Ov_Torus::setRims(int on) {
    return ov_Cust_setFlagChoice(this, mDrawStyle, on, &Ov_Torus::setRimsOff, &Ov_Torus::setRimsOn);
}
// The centre-line flag goes through ov_Cust_setFlagInt, which takes the integer on directly rather
// than a pair of members.
int Ov_Torus::setShowCenterlineOnHide(int on) {
    return ov_Cust_setFlagInt(this, mDrawStyle, kShowCenterlineOnHide, on);
}

/* One table serves both filers: the DWG order is the DXF group order. */
std::array<OvCustField, 13> Ov_Torus::filedFields() const {
    // The table holds non-const pointers because dwgInFields and dxfInFields use the same table to
    // fill the members, so constness is cast away here.
    auto* self = const_cast<Ov_Torus*>(this);
    // The entries' order is the DWG order and each number is the entry's DXF group code.
    // Reordering, inserting or removing an entry changes what both filers read and write, and the
    // array size of 13 must match. The version comes first.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mCenter},
             {140, OvCustField::kDouble, &self->mRadius},
             {11, OvCustField::kVector, &self->mNormal},
             {12, OvCustField::kVector, &self->mStartAxis},
             {141, OvCustField::kDouble, &self->mStartAngle},
             {142, OvCustField::kDouble, &self->mSweepAngle},
             {143, OvCustField::kDouble, &self->mTubeStartRadius},
             {144, OvCustField::kDouble, &self->mTubeEndRadius},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

// Each filer routine builds the table afresh and passes its data pointer and its count of 13 to
// the shared routine.
Acad::ErrorStatus Ov_Torus::dwgOutFields(AcDbDwgFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Torus::dwgInFields(AcDbDwgFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
}

// Both DXF routines pass the same subclass name, kTorusSubclass, so output and input agree on it.
Acad::ErrorStatus Ov_Torus::dxfOutFields(AcDbDxfFiler* filer) const {
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kTorusSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Torus::dxfInFields(AcDbDxfFiler* filer) {
    const auto fields = filedFields();
    return ov_Cust_dxfInFields(this, filer, kTorusSubclass, fields.data(), fields.size());
}

void Ov_Torus::list() const {
    // The listing reuses the field kinds of the filing table but has 11 lines, leaving out the two
    // densities; each line pairs a fixed label with the string in its second column.
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Center Point     :", "CAD_901", OvCustField::kPoint, &mCenter},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Normal Vector    :", "CAD_903", OvCustField::kVector, &mNormal},
        {"Start Axis Vector:", "CAD_732", OvCustField::kVector, &mStartAxis},
        {"Start Angle      :", "CAD_904", OvCustField::kDouble, &mStartAngle},
        {"Sweep Angle      :", "CAD_905", OvCustField::kDouble, &mSweepAngle},
        {"Tube Start Radius:", "CAD_761", OvCustField::kDouble, &mTubeStartRadius},
        {"Tube End Radius  :", "CAD_962", OvCustField::kDouble, &mTubeEndRadius},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    // std::size passes the listing's line count of 11.
    ov_Cust_listFields(this, lines, std::size(lines));
}

// The C entry point takes the point and the two vectors as three-element arrays and every other
// value as a scalar, then forwards them in the constructor's order.
extern "C" void* ov_Torus_new(const double centerPoint[3], double radius, const double normal[3],
                              const double startAxis[3], double startAngle, double sweepAngle,
                              double tubeStartRadius, double tubeEndRadius, Adesk::Int16 mDensity,
                              Adesk::Int16 nDensity, Adesk::Int16 drawStyle,
                              Adesk::Int16 drawPersistant) {
    // A null array for the centre, the normal or the start axis gives nullptr with nothing
    // created; the scalars are not checked.
    if (centerPoint == nullptr || normal == nullptr || startAxis == nullptr)
        return nullptr;
    // Three doubles are read from each array, in x, y, z order, to build the point and the vectors
    // for ov_Cust_newEntity.
    return ov_Cust_newEntity<Ov_Torus>(
        ov_Cust_asPoint3d(centerPoint[0], centerPoint[1], centerPoint[2]), radius,
        ov_Cust_asVector3d(normal[0], normal[1], normal[2]),
        ov_Cust_asVector3d(startAxis[0], startAxis[1], startAxis[2]), startAngle, sweepAngle,
        tubeStartRadius, tubeEndRadius, mDensity, nDensity, drawStyle, drawPersistant);
}
