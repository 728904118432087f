/* box.cpp - Ov_Box: construction, copies, the box frame with its corners, vertex list and face
 * list, filing in both filers (with the upgrade of version-0 records), listing and the
 * factory. The drawing is box_draw.cpp, the edits box_edit.cpp, the conversions
 * box_convert.cpp. */
#include "ov_box.h"

#include <algorithm>

#include "cust_centerline.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_dxffiler.h"
#include "db_filer.h"

OV_CUST_DEFINE_MEMBERS(Ov_Box, "AcDbEntity", 21)

namespace {

const TCHAR* const kBoxSubclass = _T("Ov_Box");

/* The record version the writers write. */
const Adesk::UInt8 kCurrentVersion = 1;

/* Where each vertex-list point comes from: the base (false) or top (true) rectangle and the
 * corner 0 to 3 in it. */
const struct {
    bool top;
    int corner;
} kVertexCorners[Ov_Box::kVertexCount] = {
    {true, 1}, {false, 1}, {false, 1}, {true, 0}, {false, 0}, {false, 0},
    {true, 3}, {false, 3}, {false, 0}, {true, 2}, {false, 2}, {false, 1},
    {true, 2}, {true, 2},  {true, 1},  {true, 3}, {true, 3},  {true, 0}};

/* Front, top, back, base, right, left. */
const Adesk::Int32 kFaceList[Ov_Box::kFaceListSize] = {
    4, 4, 1, 0, 3, 4, 3, 0, 9, 15, 4, 9, 10, 7, 6, 4, 10, 1, 4, 7, 4, 1, 10, 9, 0, 4, 7, 4, 3, 6};

/* Corner i (0 to 3) of a width x length rectangle in frame coordinates. */
AcGePoint3d frameCorner(int corner, double width, double length) {
    const double x = (corner == 1 || corner == 2) ? width / 2.0 : -width / 2.0;
    const double y = corner >= 2 ? length / 2.0 : -length / 2.0;
    return AcGePoint3d(x, y, 0.0);
}

/* The reference vector of a version-0 record and of the full constructor: the host's
 * perpendicular of the axis. */
AcGeVector3d defaultRefVec(const AcGeVector3d& normal) {
    return normal.perpVector();
}

} // namespace

const int Ov_Box::kEdges[Ov_Box::kEdgeCount][2] = {{0, 3}, {3, 6}, {6, 9},  {9, 0},
                                                   {1, 4}, {4, 7}, {7, 10}, {10, 1},
                                                   {0, 1}, {3, 4}, {6, 7},  {9, 10}};

Ov_Box::Ov_Box() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

Ov_Box::Ov_Box(const AcGePoint3d& basePoint, double baseWidth, double baseLength,
               const AcGePoint3d& topPoint, double topWidth, double topLength,
               const AcGeVector3d& offset, double rotation, short mDensity, short nDensity,
               short drawStyle, short drawPersistant)
    : mVersion(1), mBasePoint(basePoint), mBaseWidth(baseWidth), mBaseLength(baseLength),
      mTopPoint(topPoint), mTopWidth(topWidth), mTopLength(topLength), mOffset(offset),
      mMDensity(mDensity), mNDensity(nDensity), mDrawStyle(drawStyle),
      mDrawPersistant(drawPersistant) {
    const AcGeVector3d normal = getNormal();
    mRefVec = defaultRefVec(normal);
    mRefVec.rotateBy(rotation, normal);
}

AcGeVector3d Ov_Box::getNormal() const {
    const AcGeVector3d axis = mTopPoint - mBasePoint;
    return axis.isZeroLength() ? AcGeVector3d() : axis.normal();
}

AcGePoint3d Ov_Box::getCenterPoint() const {
    const AcGePoint3d top = mTopPoint + mOffset;
    return mBasePoint + (top - mBasePoint) / 2.0;
}

void Ov_Box::frameAxes(AcGeVector3d& x, AcGeVector3d& y) const {
    x = mRefVec.normal();
    y = getNormal().crossProduct(x).normal();
}

int Ov_Box::getVertexList(AcGePoint3dArray* points) const {
    const AcGeVector3d z = getNormal();
    AcGeVector3d x, y;
    frameAxes(x, y);
    const AcGeMatrix3d base = AcGeMatrix3d::alignCoordSys(
        AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
        mBasePoint, x, y, z);
    const AcGeMatrix3d top = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                         AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                                                         mTopPoint + mOffset, x, y, z);
    AcGePoint3d corners[2][4];
    for (int corner = 0; corner < 4; ++corner) {
        corners[0][corner] = base * frameCorner(corner, mBaseWidth, mBaseLength);
        corners[1][corner] = top * frameCorner(corner, mTopWidth, mTopLength);
    }
    points->setLogicalLength(kVertexCount);
    for (int i = 0; i < kVertexCount; ++i)
        (*points)[i] = corners[kVertexCorners[i].top ? 1 : 0][kVertexCorners[i].corner];
    return 0;
}

void Ov_Box::setFaceData(Adesk::Int32* faces) {
    for (int i = 0; i < kFaceListSize; ++i)
        faces[i] = kFaceList[i];
}

std::array<OvCustField, 13> Ov_Box::filedFields(Adesk::UInt8* version) const {
    auto* self = const_cast<Ov_Box*>(this);
    return {{{280, OvCustField::kUInt8, version},
             {10, OvCustField::kPoint, &self->mBasePoint},
             {140, OvCustField::kDouble, &self->mBaseWidth},
             {141, OvCustField::kDouble, &self->mBaseLength},
             {11, OvCustField::kPoint, &self->mTopPoint},
             {142, OvCustField::kDouble, &self->mTopWidth},
             {143, OvCustField::kDouble, &self->mTopLength},
             {12, OvCustField::kVector, &self->mOffset},
             {13, OvCustField::kVector, &self->mRefVec},
             {170, OvCustField::kInt16, &self->mMDensity},
             {171, OvCustField::kInt16, &self->mNDensity},
             {172, OvCustField::kInt16, &self->mDrawStyle},
             {173, OvCustField::kInt16, &self->mDrawPersistant}}};
}

/* A box made by the default constructor holds version 0, which announces the old layout; the
 * record written is always the current one, so the version byte written is always 1. */
Acad::ErrorStatus Ov_Box::dwgOutFields(AcDbDwgFiler* filer) const {
    Adesk::UInt8 version = kCurrentVersion;
    const auto fields = filedFields(&version);
    return ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
}

/* Version 0 held one real, no longer used, where version 1 holds the reference vector; such a
 * record is read as version 1 with the perpendicular of the axis as reference vector. Any
 * other version has a layout this reader does not know: it is refused, rather than read out
 * of step with the rest of the drawing. */
Acad::ErrorStatus Ov_Box::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt8 version = 0;
    const auto fields = filedFields(&version);
    if (ov_Cust_dwgInFieldList(filer, fields.data(), 8) != Acad::eOk)
        return filer->filerStatus();
    if (version == 1) {
        if (ov_Cust_dwgInFieldList(filer, fields.data() + 8, 1) != Acad::eOk)
            return filer->filerStatus();
    } else if (version == 0) {
        double unused = 0.0;
        if (filer->readDouble(&unused) != Acad::eOk)
            return filer->filerStatus();
        mRefVec = defaultRefVec(getNormal());
    } else {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    mVersion = kCurrentVersion;
    return ov_Cust_dwgInFieldList(filer, fields.data() + 9, 4);
}

Acad::ErrorStatus Ov_Box::dxfOutFields(AcDbDxfFiler* filer) const {
    Adesk::UInt8 version = kCurrentVersion;
    const auto fields = filedFields(&version);
    return ov_Cust_dxfOutFields(this, filer, kBoxSubclass, fields.data(), fields.size());
}

/* Group 144, the old record's real, is accepted and dropped. A record that leaves the
 * version at 0 gets the perpendicular of the axis as reference vector, even when it had a
 * group 13, and becomes version 1. */
Acad::ErrorStatus Ov_Box::dxfInFields(AcDbDxfFiler* filer) {
    double unused = 0.0;
    const auto filed = filedFields(&mVersion);
    std::array<OvCustField, 14> fields;
    std::copy(filed.begin(), filed.end(), fields.begin());
    fields[13] = {144, OvCustField::kDouble, &unused};
    const Acad::ErrorStatus status =
        ov_Cust_dxfInFields(this, filer, kBoxSubclass, fields.data(), fields.size());
    if (status == Acad::eOk && mVersion == 0) {
        mRefVec = defaultRefVec(getNormal());
        mVersion = kCurrentVersion;
    }
    return status;
}

void Ov_Box::list() const {
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Base Point       :", "CAD_908", OvCustField::kPoint, &mBasePoint},
        {"Base Width       :", "CAD_909", OvCustField::kDouble, &mBaseWidth},
        {"Base Length      :", "CAD_910", OvCustField::kDouble, &mBaseLength},
        {"Top Point        :", "CAD_911", OvCustField::kPoint, &mTopPoint},
        {"Top Width        :", "CAD_912", OvCustField::kDouble, &mTopWidth},
        {"Top Length       :", "CAD_913", OvCustField::kDouble, &mTopLength},
        {"Offset Vector    :", "CAD_914", OvCustField::kVector, &mOffset},
        {"Reference Vector :", "CAD_915", OvCustField::kVector, &mRefVec},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant}};
    ov_Cust_listFields(this, lines, std::size(lines));
}

extern "C" Ov_Box* ov_Box_new(const double* basePoint, double baseWidth, double baseLength,
                              const double* topPoint, double topWidth, double topLength,
                              const double* offset, double rotation, short mDensity, short nDensity,
                              short drawStyle, short drawPersistant) {
    if (basePoint == nullptr || topPoint == nullptr || offset == nullptr)
        return nullptr;
    return ov_Cust_newEntity<Ov_Box>(
        ov_Cust_asPoint3d(basePoint[0], basePoint[1], basePoint[2]), baseWidth, baseLength,
        ov_Cust_asPoint3d(topPoint[0], topPoint[1], topPoint[2]), topWidth, topLength,
        ov_Cust_asVector3d(offset[0], offset[1], offset[2]), rotation, mDensity, nDensity,
        drawStyle, drawPersistant);
}
