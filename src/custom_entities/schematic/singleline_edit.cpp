/* singleline_edit.cpp - Ov_SingleLine's edits: object snaps, grips and their moves, stretching and
 * the transformation. */
#include "ov_singleline.h"

#include "AcGeLinearEnt3d.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_line.h"
#include "ed_api.h"
#include "ov_cylinder.h"

Acad::ErrorStatus Ov_SingleLine::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // mLength is not touched here.
    mStart.transformBy(transform);
    mEnd.transformBy(transform);
    // mDirVec is transformed as a vector, so translation leaves it unchanged.
    mDirVec.transformBy(transform);
    xDataTransformBy(transform);
    /* The embedded entities move with the run. */
    for (int i = 0; i < mDrawables.length(); ++i)
        mDrawables[i]->transformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_SingleLine::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                               AcDbIntArray&) const {
    assertReadEnabled();
    // Grip index 0 is the start and 1 is the end, as moveGripPointsAt expects.
    points.append(mStart);
    points.append(mEnd);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_SingleLine::moveGripPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Only the first index is used; any other value moves nothing.
    if (!indices.isEmpty()) {
        if (indices[0] == 0)
            mStart += offset;
        else if (indices[0] == 1)
            mEnd += offset;
    }
    const AcGeVector3d direction = mEnd - mStart;
    // A zero-length result keeps the old mDirVec and sets mLength to 0, which makes the draw
    // methods return early.
    if (direction.length() > 0.0) {
        mDirVec = direction;
        mLength = direction.length();
    } else {
        mLength = 0.0;
    }
    // The drawables are dropped after every grip move, even one that moved nothing.
    mDrawables.clear();
    return Acad::eOk;
}

Acad::ErrorStatus Ov_SingleLine::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mStart);
    points.append(mEnd);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_SingleLine::moveStretchPointsAt(const AcDbIntArray& indices,
                                                     const AcGeVector3d& offset) {
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_SingleLine::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d&,
                                                const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray&) const {
    assertReadEnabled();
    const AcGeLineSeg3d segment(mStart, mEnd);
    // End and node snaps give both ends, mid gives the midpoint, and near gives the point on the
    // segment closest to the pick. Every other mode adds no point.
    switch (mode) {
    case AcDb::kOsModeEnd:
    case AcDb::kOsModeNode:
        snapPoints.append(mStart);
        snapPoints.append(mEnd);
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(mStart + (mEnd - mStart) * 0.5);
        break;
    case AcDb::kOsModeNear:
        snapPoints.append(segment.closestPointTo(pickPoint, AcGeContext::gTol));
        break;
    default:
        break;
    }
    return Acad::eOk;
}
