/* repad_edit.cpp - Ov_RePad's editing protocol: object snaps, grips and their moves, stretch,
 * transformation, the extents and the axis line as its sub-entity. */
#include <new>

#include "cust_centerline.h"
#include "cust_meshes.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "db_polyline3d.h"
#include "ov_cust_settings.h"
#include "ov_repad.h"
#include "cust_angles.h"

namespace {} // namespace

// With marker 0 no point is given. End snaps give the upper hole centre, and then Pc for marker 1
// or the lower hole centre for any other marker. Centre snaps give both hole centres unless the
// marker is 1. Node snaps give both hole centres for any marker other than 0.
Acad::ErrorStatus Ov_RePad::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                           const AcGePoint3d&, const AcGePoint3d&,
                                           const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray&) const {
    assertReadEnabled();
    if (marker == 0)
        return Acad::eOk;
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(upperHoleCenter());
        snapPoints.append(marker == 1 ? mCenter : lowerHoleCenter());
        break;
    case AcDb::kOsModeCen:
        if (marker != 1) {
            snapPoints.append(lowerHoleCenter());
            snapPoints.append(upperHoleCenter());
        }
        break;
    case AcDb::kOsModeNode:
        snapPoints.append(lowerHoleCenter());
        snapPoints.append(upperHoleCenter());
        break;
    default:
        break;
    }
    return Acad::eOk;
}

// Grip order is Pc + A, lower + A, the hole-radius grip, the grip at L from Pc, Pc, lower and
// upper. moveGrip acts only on indices 0 to 3, so a single drag of grips 4 to 6 changes nothing.
Acad::ErrorStatus Ov_RePad::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    const AcGeVector3d axial = mAxialVec.normal();
    const AcGePoint3d lower = lowerHoleCenter();
    points.append(mCenter + mAxialVec);
    points.append(lower + mAxialVec);
    points.append(lower + axial * mHoleRadius);
    points.append(mCenter + AcGeVector3d(axial).rotateBy(-kPi / 2.0, mNormal) * mRadialLen);
    points.append(mCenter);
    points.append(lower);
    points.append(upperHoleCenter());
    return Acad::eOk;
}

void Ov_RePad::moveGrip(int index, const AcGeVector3d& offset) {
    const AcGeVector3d axial = mAxialVec.normal();
    const AcGePoint3d lower = lowerHoleCenter();
    switch (index) {
    case 0:
    case 1: {
        const AcGePoint3d base = index == 0 ? mCenter : lower;
        // The dragged vector loses its part along the normal, so the frame stays square.
        const AcGeVector3d moved = (base + mAxialVec + offset - base).orthoProject(mNormal);
        if (!moved.isZeroLength())
            mAxialVec = moved;
        break;
    }
    case 2: {
        // The new Rh is the length of A^ Rh + offset. For example, Rh 2 dragged 1 along A^ gives
        // 3. It is kept only while it stays shorter than |A|.
        const double radius = lower.distanceTo(lower + axial * mHoleRadius + offset);
        if (radius < mAxialVec.length())
            mHoleRadius = radius;
        break;
    }
    case 3: {
        const AcGePoint3d grip =
            mCenter + AcGeVector3d(axial).rotateBy(-kPi / 2.0, mNormal) * mRadialLen + offset;
        // L is capped at a quarter of the shell's circumference. For example, R = 10 caps it at
        // about 15.708.
        const double length = mCenter.distanceTo(grip), longest = 0.5 * kPi * mRadius;
        // A drag onto Pc (within the global tolerance) keeps the length.
        if (length >= longest)
            mRadialLen = longest;
        else if (length > AcGeContext::gTol.equalPoint())
            mRadialLen = length;
        break;
    }
    default:
        break;
    }
}

Acad::ErrorStatus Ov_RePad::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Dragging several grips at once moves the whole pad. An empty index array changes nothing.
    if (indices.length() > 1)
        transformBy(AcGeMatrix3d::translation(offset));
    else if (indices.length() == 1)
        moveGrip(indices[0], offset);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RePad::getStretchPoints(AcGePoint3dArray&) const {
    // No stretch points are offered, yet moveStretchPointsAt still moves the whole pad.
    assertReadEnabled();
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RePad::moveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ov_RePad::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    const double oldRadius = mRadius;
    // Rh and R are measured by transforming vectors along the old A^ and N^, so this must run
    // before A and N change. L and T follow R's ratio: a uniform scale of 2 turns R 10 into 20 and
    // T 1 into 2. With an old R of 0, L and T stay.
    mHoleRadius = (transform * (mAxialVec.normal() * mHoleRadius)).length();
    mRadius = (transform * (mNormal.normal() * mRadius)).length();
    if (oldRadius != 0.0) {
        const double scale = mRadius / oldRadius;
        mRadialLen *= scale;
        mThickness *= scale;
    }
    mCenter.transformBy(transform);
    mNormal.transformBy(transform);
    mAxialVec.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RePad::getGeomExtents(AcDbExtents& extents) const {
    // The bounds come from the closed mesh vertices at mNDensity. A pad without geometry adds no
    // point but still returns eOk.
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(&points, mNDensity);
    for (int i = 0; i < points.length(); ++i)
        extents.addPoint(points[i]);
    return Acad::eOk;
}

AcDbEntity* Ov_RePad::subentPtr(const AcDbFullSubentPath&) const {
    // Every path gives the axis line from Pc to the upper hole centre.
    assertReadEnabled();
    return ov_Cust_newAxisSubentity(this, mCenter, upperHoleCenter());
}
