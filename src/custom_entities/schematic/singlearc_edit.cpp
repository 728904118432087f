/* singlearc_edit.cpp - Ov_SingleArc's edits: object snaps, grips and their moves, stretching and
 * the transformation. */
#include "ov_singlearc.h"

#include <cmath>

#include "AcGePlane.h"
#include "cust_draw.h"
#include "cust_embedded.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_geio.h"
#include "ov_torus.h"

// The arc, its extended data and each embedded entity all get the same matrix. The result is
// always eOk.
Acad::ErrorStatus Ov_SingleArc::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mArc.transformBy(transform);
    xDataTransformBy(transform);
    /* The embedded entities move with the bend. */
    for (int i = 0; i < mDrawables.length(); ++i)
        mDrawables[i]->transformBy(transform);
    return Acad::eOk;
}

// The grip order fixes the indices that moveGripPointsAt expects: 0 is the centre, 1 the start and
// 2 the end.
Acad::ErrorStatus Ov_SingleArc::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                              AcDbIntArray&) const {
    assertReadEnabled();
    points.append(mArc.center());
    points.append(mArc.startPoint());
    points.append(mArc.endPoint());
    return Acad::eOk;
}

// Only the first index is used. The centre grip moves the centre and keeps the radius and angles.
// An end grip rebuilds the arc through three points, keeping the middle point and the other end
// fixed. The embedded entities are cleared on every call, even with no index or an unknown one.
Acad::ErrorStatus Ov_SingleArc::moveGripPointsAt(const AcDbIntArray& indices,
                                                 const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (!indices.isEmpty()) {
        const AcGePoint3d middle = mArc.evalPoint((mArc.startAng() + mArc.endAng()) / 2.0);
        if (indices[0] == 0)
            mArc.setCenter(mArc.center() + offset);
        else if (indices[0] == 1)
            mArc.set(mArc.startPoint() + offset, middle, mArc.endPoint());
        else if (indices[0] == 2)
            mArc.set(mArc.startPoint(), middle, mArc.endPoint() + offset);
    }
    mDrawables.clear();
    return Acad::eOk;
}

// Index 0 is the start and 1 is the end; moveStretchPointsAt adds one to reach the grip indices 1
// and 2.
Acad::ErrorStatus Ov_SingleArc::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mArc.startPoint());
    points.append(mArc.endPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_SingleArc::moveStretchPointsAt(const AcDbIntArray& indices,
                                                    const AcGeVector3d& offset) {
    assertWriteEnabled();
    AcGeMatrix3d shift;
    shift.setToTranslation(offset);
    // A bend that is not stretchable is translated whole, whatever the indices.
    if (!isStretchable())
        return transformBy(shift);
    // No indices or a zero offset leave the bend unchanged.
    if (indices.isEmpty() || offset.isZeroLength(AcGeContext::gTol))
        return Acad::eOk;
    // A single point moves that end like its grip; with both points selected, the whole bend is
    // translated.
    if (indices.length() == 1) {
        AcDbIntArray grip;
        grip.append(indices[0] + 1);
        return moveGripPointsAt(grip, offset);
    }
    return transformBy(shift);
}

Acad::ErrorStatus Ov_SingleArc::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                               const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&) const {
    assertReadEnabled();
    // End and node snaps offer both ends of the arc; other snap modes add no points.
    if (mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeNode) {
        snapPoints.append(mArc.startPoint());
        snapPoints.append(mArc.endPoint());
    }
    return Acad::eOk;
}
