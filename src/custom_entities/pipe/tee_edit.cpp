/* tee_edit.cpp - Ov_Tee's edits: object snaps, grips and their moves, and the
 * transformation. */
#include "ov_tee.h"

#include "cust_draw.h"
#include "cust_settings.h"

namespace {

/* The grips in the order getGripPoints hands them out. */
enum TeeGrip { kRunStart, kRunEnd, kBranchStart, kBranchEnd, kRunRadius, kBranchRadius };

/* How much the transform stretches the direction (the x axis for a zero vector). */
double scaleAlong(const AcGeMatrix3d& transform, const AcGeVector3d& direction) {
    const AcGeVector3d unit = direction.isZeroLength() ? AcGeVector3d::kXAxis : direction.normal();
    return (transform * unit).length();
}

} // namespace

Acad::ErrorStatus Ov_Tee::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mBranchOffset *= scaleAlong(transform, mRunVector);
    const double runScale = scaleAlong(transform, mRunVector.perpVector());
    const double branchScale = scaleAlong(transform, mBranchVector.perpVector());
    mRunStartRadius *= runScale;
    mRunEndRadius *= runScale;
    mBranchStartRadius *= branchScale;
    mBranchEndRadius *= branchScale;
    mRunStart.transformBy(transform);
    mRunVector.transformBy(transform);
    mBranchVector.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Tee::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                        AcDbIntArray&) const {
    assertReadEnabled();
    for (const AcGePoint3d& point : {mRunStart, runEndPoint(), branchStartPoint(), branchEndPoint(),
                                     runRadiusPt1(), branchRadiusPt1()})
        points.append(point);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Tee::moveGripPointsAt(const AcDbIntArray& indices,
                                           const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.length() == 2)
        return transformBy(AcGeMatrix3d::translation(offset));
    if (indices.length() != 1)
        return Acad::eOk;
    switch (indices[0]) {
    case kRunEnd:
        mRunVector = runEndPoint() + offset - mRunStart;
        break;
    case kBranchStart:
        break;
    case kBranchEnd:
        mBranchVector = branchEndPoint() + offset - branchStartPoint();
        break;
    case kRunRadius: {
        // The run never becomes narrower than the branch it carries.
        const double distance = (runRadiusPt1() + offset).distanceTo(mRunStart);
        mRunStartRadius = mRunEndRadius =
            distance < mBranchStartRadius ? mBranchStartRadius : distance;
        break;
    }
    case kBranchRadius: {
        // The branch never becomes wider than the run it leaves.
        const double distance = (branchRadiusPt1() + offset).distanceTo(branchEndPoint());
        mBranchStartRadius = mBranchEndRadius =
            distance > mRunStartRadius ? mRunStartRadius : distance;
        break;
    }
    default: // the run start grip and any other index move the whole tee
        return transformBy(AcGeMatrix3d::translation(offset));
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Tee::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                         const AcGePoint3d&, const AcGePoint3d&,
                                         const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    if (marker == 0 || mode != AcDb::kOsModeCen)
        return Acad::eOk;
    for (const AcGePoint3d& point :
         {mRunStart, runEndPoint(), branchStartPoint(), branchEndPoint()})
        snapPoints.append(point);
    return Acad::eOk;
}
