/* sq2rd.cpp - Ov_Sq2Rd: the transition's record (construction, accessors, the geometry derived
 * from it), its two record versions in both filers and listing. */
#include "ov_sq2rd.h"

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_geio.h"
#include "db_line.h"

OV_CUST_DEFINE_MEMBERS(Ov_Sq2Rd, "AcDbEntity", 21)

namespace {

const TCHAR* const kSq2RdSubclass = _T("Ov_Sq2Rd");
const double kHalfPi = 3.14159265358979323846 / 2.0;
/* The first fields of version 0, the axis's start and end point, which a drawing file gives as
 * the geometry filing gives a line segment. */
const size_t kAxisFields = 2;

// Only versions 0 and 1 are accepted. setVersion ignores any other value without an error, while
// the two readers turn one into a filer error.
bool isKnownVersion(int version) {
    return version == 0 || version == 1;
}

} // namespace

// The base vector (0.707, 0.707, 0) is a version 0 corner offset. With a reference vector along x
// it gives width() = height() ≈ 1.414. Members not named here keep the class declaration's initial
// values.
Ov_Sq2Rd::Ov_Sq2Rd() : mBaseVec(0.707, 0.707, 0.0), mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// For version 1, setVersion(1) comes first so that setRefVec recomputes the base vector. setWidth
// and setHeight each try again, but updateBaseVec only runs once both sizes are positive. For
// example, with a reference along x, width 1 and height 1, the base vector ends up 0.5 along the
// reference vector plus 0.5 across it.
Ov_Sq2Rd::Ov_Sq2Rd(unsigned char version) : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {
    if (version == 0) {
        mBaseVec = AcGeVector3d(0.707, 0.707, 0.0);
    } else if (version == 1) {
        setVersion(1);
        setRadius(1.0);
        setRefVec(AcGeVector3d::kXAxis);
        setWidth(1.0);
        setHeight(1.0);
    }
}

Ov_Sq2Rd::Ov_Sq2Rd(const AcGeLineSeg3d& axis, const AcGeVector3d& baseVec, double radius,
                   const AcGeVector3d& refVec, short nDensity, short drawStyle,
                   short drawPersistant)
    : mAxis(axis), mBaseVec(baseVec), mRadius(radius), mRefVec(refVec), mNDensity(nDensity),
      mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {
    mWidth = width();
    mHeight = height();
    mVersion = 1;
    // The baseVec argument is replaced by a corner built from width, height and reference vector
    // whenever both sizes are positive. It is kept only when one of them is not.
    updateBaseVec();
}

Ov_Sq2Rd::Ov_Sq2Rd(const AcGeLineSeg3d& axis, const AcGeVector3d& baseVec, double width,
                   double height, double radius, const AcGeVector3d& refVec, short nDensity,
                   short drawStyle, short drawPersistant)
    : mVersion(1), mAxis(axis), mBaseVec(baseVec), mHeight(height), mWidth(width), mRadius(radius),
      mRefVec(refVec), mNDensity(nDensity), mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {
    // As in the other constructor, the baseVec argument survives only when width or height is not
    // positive.
    updateBaseVec();
}

// No write check is skipped here, but no size or base vector is recomputed either. Switching
// version only changes which reading width() and height() use.
void Ov_Sq2Rd::setVersion(int version) {
    assertWriteEnabled();
    if (isKnownVersion(version))
        mVersion = static_cast<Adesk::UInt8>(version);
}

// Only the start moves. The base vector is not recomputed, so the corners stay at the same offset
// from the new start even if the axis turns.
void Ov_Sq2Rd::setStartPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    mAxis.set(point, mAxis.endPoint());
}

void Ov_Sq2Rd::setEndPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    mAxis.set(mAxis.startPoint(), point);
}

// Version 1 returns the stored width. Version 0 derives it as |base − mirrored base|, which is
// twice the base vector's part along the reference vector.
double Ov_Sq2Rd::width() const {
    assertReadEnabled();
    return mVersion != 0 ? mWidth : cornerWidth();
}

double Ov_Sq2Rd::height() const {
    assertReadEnabled();
    return mVersion != 0 ? mHeight : cornerHeight();
}

// There is no write check here. The corner is rebuilt only once both sizes are positive, and
// version 0 still reports corner-derived sizes whatever mWidth holds.
void Ov_Sq2Rd::setWidth(double width) {
    mWidth = width;
    updateBaseVec();
}

void Ov_Sq2Rd::setHeight(double height) {
    mHeight = height;
    updateBaseVec();
}

// A zero vector is dropped before the write check. A vector that is not square to the axis is
// projected onto the plane normal to it. Only version 1 rebuilds the corner, so in version 0 a new
// reference changes the derived width and height instead.
void Ov_Sq2Rd::setRefVec(const AcGeVector3d& vector) {
    if (vector.isZeroLength())
        return;
    assertWriteEnabled();
    const AcGeVector3d axis = mAxis.endPoint() - mAxis.startPoint();
    mRefVec = vector.isPerpendicularTo(axis) ? vector : vector.orthoProject(axis);
    if (mVersion == 1)
        updateBaseVec();
}

// b1 and b3 are opposite corners, as are b2 and b4. Taken in order they walk round the end's
// rectangle.
void Ov_Sq2Rd::getBasePoints(AcGePoint3d& b1, AcGePoint3d& b2, AcGePoint3d& b3,
                             AcGePoint3d& b4) const {
    const AcGePoint3d s = getStartPoint();
    const AcGeVector3d mirrored = mirroredBaseVec();
    b1 = s + mBaseVec;
    b2 = s + mirrored;
    b3 = s - mBaseVec;
    b4 = s - mirrored;
}

// The mirror is taken across the plane normal to the reference vector, which negates the base
// vector's part along it. With a zero reference vector the base vector comes back unchanged, so
// cornerWidth is 0 and cornerHeight is twice its length.
AcGeVector3d Ov_Sq2Rd::mirroredBaseVec() const {
    AcGeVector3d mirrored = mBaseVec;
    if (!mRefVec.isZeroLength())
        mirrored.mirror(mRefVec);
    return mirrored;
}

double Ov_Sq2Rd::cornerWidth() const {
    return (mBaseVec - mirroredBaseVec()).length();
}

// The sum of the base vector and its mirror is twice the part square to the reference vector. For
// base (0.707, 0.707, 0) and reference x, the mirror is (−0.707, 0.707, 0) and this gives 1.414.
double Ov_Sq2Rd::cornerHeight() const {
    return (mBaseVec + mirroredBaseVec()).length();
}

// The round end lies in the plane normal to the axis at the end point. Its parameter 0 lies in the
// reference direction, which getQuadPoints and the shells rely on.
AcGeCircArc3d Ov_Sq2Rd::getCircle() const {
    AcGeCircArc3d circle;
    circle.setRadius(mRadius);
    circle.setCenter(getEndPoint());
    circle.setAxes(getNormal(), mRefVec);
    return circle;
}

// q1 lies in the reference direction, and each following point is a further quarter turn about the
// circle's normal.
void Ov_Sq2Rd::getQuadPoints(AcGePoint3d& q1, AcGePoint3d& q2, AcGePoint3d& q3,
                             AcGePoint3d& q4) const {
    const AcGeCircArc3d circle = getCircle();
    double angle = 0.0;
    q1 = circle.evalPoint(angle);
    angle += kHalfPi;
    q2 = circle.evalPoint(angle);
    angle += kHalfPi;
    q3 = circle.evalPoint(angle);
    angle += kHalfPi;
    q4 = circle.evalPoint(angle);
}

// The nine points alternate corner and quarter point and end back at b1. Consecutive pairs
// therefore give the side edges, and every second point gives the corner-to-corner square edges.
// The array is appended to, not cleared.
void Ov_Sq2Rd::getVertexList(AcGePoint3dArray& points) const {
    AcGePoint3d b1, b2, b3, b4, q1, q2, q3, q4;
    getBasePoints(b1, b2, b3, b4);
    getQuadPoints(q1, q2, q3, q4);
    for (const AcGePoint3d& point : {b1, q4, b2, q3, b3, q2, b4, q1, b1})
        points.append(point);
}

// The test also fails on NaN. Example: W = 4, H = 2, reference x, normal z. Then (−z)×x = −y and
// the base vector becomes (2, −1, 0). Mirroring that gives (−2, −1, 0), so cornerWidth is 4 and
// cornerHeight is 2.
void Ov_Sq2Rd::updateBaseVec() {
    if (!(mHeight > 0.0 && mWidth > 0.0))
        return;
    const AcGePoint3d s = getStartPoint();
    const AcGeVector3d r = mRefVec.normal();
    const AcGePoint3d corner =
        s + r * (mWidth / 2.0) + (-getNormal()).crossProduct(r).normal() * (mHeight / 2.0);
    setBaseVec(corner - s);
}

// Only version 1 stores sizes. Version 0 computes them from the corners on every read.
void Ov_Sq2Rd::takeSizeFromCorners() {
    if (mVersion != 1)
        return;
    mWidth = cornerWidth();
    mHeight = cornerHeight();
}

// The two unnamed sizes are ignored. Neither a write check nor a base-vector update happens here.
void Ov_Sq2Rd::set(const AcGePoint3d& start, const AcGePoint3d& end, double, double,
                   double radius) {
    mAxis.set(start, end);
    mRadius = radius;
}

// One table serves both writing and reading, so its pointers reach the members through const_cast.
// The axis is kept as a segment, so start and end are bound to the caller's points. The DWG code
// skips the first kAxisFields entries.
std::array<OvCustField, 8> Ov_Sq2Rd::version0Fields(AcGePoint3d& start, AcGePoint3d& end) const {
    auto* self = const_cast<Ov_Sq2Rd*>(this);
    return {{{10, OvCustField::kPoint, &start},
             {11, OvCustField::kPoint, &end},
             {12, OvCustField::kVector, &self->mBaseVec},
             {40, OvCustField::kDouble, &self->mRadius},
             {13, OvCustField::kVector, &self->mRefVec},
             {170, OvCustField::kInt16, &self->mNDensity},
             {171, OvCustField::kInt16, &self->mDrawStyle},
             {172, OvCustField::kInt16, &self->mDrawPersistant}}};
}

// The DWG layout for version 1 carries neither the base vector nor drawPersistant. dwgInFields
// rebuilds the base vector from the sizes after reading.
std::array<OvCustField, 6> Ov_Sq2Rd::version1DwgFields() const {
    auto* self = const_cast<Ov_Sq2Rd*>(this);
    return {{{41, OvCustField::kDouble, &self->mHeight},
             {42, OvCustField::kDouble, &self->mWidth},
             {40, OvCustField::kDouble, &self->mRadius},
             {13, OvCustField::kVector, &self->mRefVec},
             {170, OvCustField::kInt16, &self->mNDensity},
             {171, OvCustField::kInt16, &self->mDrawStyle}}};
}

// The DXF layout for version 1 does carry the base vector, and dxfInFields does not rebuild it. A
// file's corner is therefore kept as written.
std::array<OvCustField, 7> Ov_Sq2Rd::version1DxfFields() const {
    auto* self = const_cast<Ov_Sq2Rd*>(this);
    return {{{12, OvCustField::kVector, &self->mBaseVec},
             {13, OvCustField::kVector, &self->mRefVec},
             {40, OvCustField::kDouble, &self->mRadius},
             {41, OvCustField::kDouble, &self->mHeight},
             {42, OvCustField::kDouble, &self->mWidth},
             {170, OvCustField::kInt16, &self->mNDensity},
             {171, OvCustField::kInt16, &self->mDrawStyle}}};
}

/* DWG: the version byte, then version 0: start, end, base vector, radius, reference vector,
 * nDensity, drawStyle, drawPersistant; version 1: the axis, height, width, radius, reference
 * vector, nDensity, drawStyle. */
Acad::ErrorStatus Ov_Sq2Rd::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The version byte is filed first because dwgInFields picks the rest of the layout from it.
    filer->writeUInt8(mVersion);
    // The axis (start and end point in a file) through the geometry filing, which gives an
    // undo record the axis as it is, to the bit.
    AcGeDwgIO::outFields(filer, mAxis);
    if (mVersion == 0) {
        AcGePoint3d start, end;
        const auto fields = version0Fields(start, end);
        // The local start and end are never filled, because the axis was already filed above.
        return ov_Cust_dwgOutFieldList(filer, fields.data() + kAxisFields,
                                       fields.size() - kAxisFields);
    }
    const auto fields = version1DwgFields();
    return ov_Cust_dwgOutFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Sq2Rd::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt8 version = 0;
    if (filer->readUInt8(&version) != Acad::eOk)
        return filer->filerStatus();
    // An unknown version marks the filer as corrupt before any member is changed.
    if (!isKnownVersion(version)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    mVersion = version;
    if (AcGeDwgIO::inFields(filer, mAxis) != Acad::eOk)
        return filer->filerStatus();
    if (version == 0) {
        AcGePoint3d start, end;
        const auto fields = version0Fields(start, end);
        return ov_Cust_dwgInFieldList(filer, fields.data() + kAxisFields,
                                      fields.size() - kAxisFields);
    }
    const auto fields = version1DwgFields();
    // The corner is rebuilt only when every field was read. Either way the caller gets the filer's
    // status.
    if (ov_Cust_dwgInFieldList(filer, fields.data(), fields.size()) == Acad::eOk)
        updateBaseVec();
    return filer->filerStatus();
}

/* DXF: 100 subclass, 280 version, then version 0: 10 start, 11 end, 12 base vector,
 * 40 radius, 13 reference vector, 170 nDensity, 171 drawStyle, 172 drawPersistant;
 * version 1: the axis (10, 11), 12 base vector, 13 reference vector, 40 radius, 41 height,
 * 42 width, 170 nDensity, 171 drawStyle. */
Acad::ErrorStatus Ov_Sq2Rd::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, kSq2RdSubclass);
    // Group 280, since this is the code kDxfInt8 writes.
    filer->writeItem(AcDb::kDxfInt8, mVersion);
    if (mVersion == 0) {
        // Version 0 writes all eight fields, with the axis as points 10 and 11. Version 1 instead
        // files the axis through AcGeDxfIO.
        AcGePoint3d start = getStartPoint(), end = getEndPoint();
        const auto fields = version0Fields(start, end);
        return ov_Cust_dxfOutFieldList(filer, fields.data(), fields.size());
    }
    AcGeDxfIO::outFields(filer, mAxis);
    const auto fields = version1DxfFields();
    return ov_Cust_dxfOutFieldList(filer, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Sq2Rd::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    if (!filer->atSubclassData(kSq2RdSubclass))
        return Acad::eBadDxfSequence;
    // The first group holds the version, whatever its code, as long as it is an integer.
    resbuf item;
    if (filer->readItem(&item) != Acad::eOk)
        return filer->filerStatus();
    const int type = acutGroupCodeType(item.restype);
    // Only short or long integer groups count. A result of any other type fails the check below,
    // whatever its value.
    const long value = type == RTSHORT ? item.resval.rint : type == RTLONG ? item.resval.rlong : -1;
    const Adesk::UInt8 version = static_cast<Adesk::UInt8>(value);
    if ((type != RTSHORT && type != RTLONG) || !isKnownVersion(version)) {
        filer->setError(Acad::eBadDxfSequence, _T("%s: no record version 0 or 1"), kSq2RdSubclass);
        return filer->filerStatus();
    }
    mVersion = version;
    if (version == 0) {
        AcGePoint3d start, end;
        Adesk::UInt8 repeated = version;
        // The version 0 table also lists group 280. A second version group among the data
        // therefore lands in repeated, which starts as the version already read so that its
        // absence changes nothing.
        const OvCustField fields[] = {
            {10, OvCustField::kPoint, &start},       {11, OvCustField::kPoint, &end},
            {12, OvCustField::kVector, &mBaseVec},   {13, OvCustField::kVector, &mRefVec},
            {40, OvCustField::kDouble, &mRadius},    {170, OvCustField::kInt16, &mNDensity},
            {171, OvCustField::kInt16, &mDrawStyle}, {172, OvCustField::kInt16, &mDrawPersistant},
            {280, OvCustField::kUInt8, &repeated}};
        ov_Cust_dxfInFieldList(filer, kSq2RdSubclass, fields, 9);
        // Points missing from the file stay at the origin, so the axis then runs from or to the
        // origin.
        mAxis.set(start, end);
        // A repeated 280 of 0 or 1 sets the version even though the fields were read in the
        // version 0 layout.
        if (isKnownVersion(repeated))
            mVersion = repeated;
        else
            filer->setError(Acad::eBadDxfSequence, _T("%s: no record version 0 or 1"),
                            kSq2RdSubclass);
        return filer->filerStatus();
    }
    if (AcGeDxfIO::inFields(filer, mAxis) != Acad::eOk)
        return filer->filerStatus();
    const auto fields = version1DxfFields();
    // The base vector is taken as filed, with no updateBaseVec afterwards.
    return ov_Cust_dxfInFieldList(filer, kSq2RdSubclass, fields.data(), fields.size());
}

void Ov_Sq2Rd::list() const {
    assertReadEnabled();
    const AcGePoint3d start = getStartPoint(), end = getEndPoint();
    // The sizes are read through the accessors, so version 0 lists its corner-derived width and
    // height.
    const double shownWidth = width(), shownHeight = height();
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Start Point      :", "CAD_926", OvCustField::kPoint, &start},
        {"End Point        :", "CAD_927", OvCustField::kPoint, &end},
        {"Width            :", "CAD_957", OvCustField::kDouble, &shownWidth},
        {"Height           :", "CAD_934", OvCustField::kDouble, &shownHeight},
        {"Radius           :", "CAD_902", OvCustField::kDouble, &mRadius},
        {"Reference Vector :", "CAD_915", OvCustField::kVector, &mRefVec},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    // The count 9 must match the lines array. nDensity is not listed.
    ov_Cust_listFields(this, lines, 9);
}

extern "C" Ov_Sq2Rd* ov_Sq2Rd_new(const double* start, const double* end, double width,
                                  double height, double radius, const double* refVec,
                                  short nDensity, short drawStyle, short drawPersistant) {
    // A missing point or reference array yields no entity rather than an error.
    if (start == nullptr || end == nullptr || refVec == nullptr)
        return nullptr;
    const AcGePoint3d s = ov_Cust_asPoint3d(start[0], start[1], start[2]);
    const AcGePoint3d e = ov_Cust_asPoint3d(end[0], end[1], end[2]);
    const AcGeVector3d r = ov_Cust_asVector3d(refVec[0], refVec[1], refVec[2]).normal();
    // This corner only survives when width or height is not positive. Otherwise the constructor's
    // updateBaseVec replaces it using the unnormalised reference vector passed below.
    const AcGePoint3d corner =
        s + r * (width / 2.0) + (e - s).crossProduct(r).normal() * (height / 2.0);
    return ov_Cust_newEntity<Ov_Sq2Rd>(AcGeLineSeg3d(s, e), corner - s, width, height, radius,
                                       ov_Cust_asVector3d(refVec[0], refVec[1], refVec[2]),
                                       nDensity, drawStyle, drawPersistant);
}
