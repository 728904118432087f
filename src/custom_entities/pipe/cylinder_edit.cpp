/* cylinder_edit.cpp - Ov_Cylinder's part in interactive editing: grips and their drags, stretch
 * points and stretching, transformation, and object snaps by snap mode and the selection
 * marker picked. */
#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "ov_cylinder.h"

namespace {

/* The point of the unbounded line through a and b nearest to pick as seen along view. */
AcGePoint3d nearOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& pick,
                       const AcGeVector3d& view) {
    // Equal points give no line direction, so that single point is returned.
    if (a.isEqualTo(b))
        return a;
    return AcGeLine3d(a, b).projClosestPointTo(pick, view);
}

/* The point of the unbounded line through a and b nearest to point. */
AcGePoint3d perpOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& point) {
    if (a.isEqualTo(b))
        return a;
    return AcGeLine3d(a, b).closestPointTo(point);
}

} // namespace

Acad::ErrorStatus Ov_Cylinder::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                             AcDbIntArray&) const {
    assertReadEnabled();
    // This order fixes the grip indices that moveGripPointsAt reads: 0 start, 1 end, 2 and 3 the
    // radius points measured from start and end, 4 the centre.
    points.append(mStart);
    points.append(mEnd);
    points.append(getRadiusPoint1());
    points.append(getRadiusPoint2());
    points.append(getCenterPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cylinder::moveGripPointsAt(const AcDbIntArray& indices,
                                                const AcGeVector3d& offset) {
    assertWriteEnabled();
    if (indices.isEmpty())
        return Acad::eOk;
    // When several grips move together, the whole pipe moves.
    if (indices.length() > 1) {
        transformBy(AcGeMatrix3d::translation(offset));
        return Acad::eOk;
    }
    switch (indices[0]) {
    case 0:
        // An end is never moved onto the other end, which would leave a zero-length axis.
        if (!(mStart + offset).isEqualTo(mEnd))
            mStart += offset;
        break;
    case 1:
        if (!(mEnd + offset).isEqualTo(mStart))
            mEnd += offset;
        break;
    case 2:
    case 3: {
        // The new radius is the full distance from that end centre to the dragged radius point. A
        // radius point at (2,0,0) about a centre at the origin, dragged by (1,0,0), gives radius
        // 3. A zero distance keeps the old radius.
        const AcGePoint3d& center = indices[0] == 2 ? mStart : mEnd;
        const AcGePoint3d moved =
            (indices[0] == 2 ? getRadiusPoint1() : getRadiusPoint2()) + offset;
        const double distance = center.distanceTo(moved);
        if (distance > 0.0)
            mRadius = distance;
        break;
    }
    default:
        // Index 4, the centre grip, and any other index move the whole pipe.
        transformBy(AcGeMatrix3d::translation(offset));
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cylinder::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    // Only the two ends stretch; moveStretchPointsAt passes the indices and offset to the shared
    // helper.
    points.append(mStart);
    points.append(mEnd);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cylinder::moveStretchPointsAt(const AcDbIntArray& indices,
                                                   const AcGeVector3d& offset) {
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_Cylinder::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                              const AcGePoint3d& pickPoint,
                                              const AcGePoint3d& lastPoint,
                                              const AcGeMatrix3d& viewTransform,
                                              AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // Marker 0 means no drawn part was picked, so nothing snaps. The markers are the ones set
    // while drawing: 1 axis line, 2 body, 3 and 4 silhouette lines, 5 and 6 rims.
    if (marker == 0)
        return Acad::eOk;
    // The third row of the view transform is taken as the view direction for the projected
    // nearest-point searches.
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    AcGePoint3d w[4];
    // The wall vertices are filled only for the modes that read them.
    if (mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeMid || mode == AcDb::kOsModePerp ||
        mode == AcDb::kOsModeNear)
        getWireFrameWallVertexArray(w);
    switch (mode) {
    case AcDb::kOsModeEnd:
        if (marker == 1 || marker == 2) {
            snapPoints.append(mStart);
            snapPoints.append(mEnd);
        } else if (marker == 3) {
            snapPoints.append(w[0]);
            snapPoints.append(w[1]);
        } else if (marker == 4) {
            snapPoints.append(w[2]);
            snapPoints.append(w[3]);
        } else if (marker == 5) {
            snapPoints.append(mStart);
        } else if (marker == 6) {
            snapPoints.append(mEnd);
        }
        break;
    case AcDb::kOsModeMid:
        if (marker == 3)
            snapPoints.append(w[0] + (w[1] - w[0]) / 2.0);
        else if (marker == 4)
            snapPoints.append(w[2] + (w[3] - w[2]) / 2.0);
        else
            snapPoints.append(getCenterPoint());
        break;
    case AcDb::kOsModeCen:
        // A body pick offers both end centres and the middle; a silhouette pick offers the middle
        // only.
        if (marker == 2) {
            snapPoints.append(mStart);
            snapPoints.append(getCenterPoint());
            snapPoints.append(mEnd);
        } else if (marker == 3 || marker == 4) {
            snapPoints.append(getCenterPoint());
        } else if (marker == 5) {
            snapPoints.append(mStart);
        } else if (marker == 6) {
            snapPoints.append(mEnd);
        }
        break;
    case AcDb::kOsModeNode:
        snapPoints.append(mStart);
        snapPoints.append(mEnd);
        break;
    case AcDb::kOsModePerp:
        if (marker == 3)
            snapPoints.append(perpOnLine(w[0], w[1], lastPoint));
        else if (marker == 4)
            snapPoints.append(perpOnLine(w[3], w[2], lastPoint));
        else
            snapPoints.append(perpOnLine(mStart, mEnd, lastPoint));
        break;
    case AcDb::kOsModeNear: {
        const AcGeVector3d axis = mEnd - mStart;
        // Marker 2 gets no nearest point. A rim pick that is not seen edge-on projects the pick
        // along the view onto the rim circle; that snap is skipped when the axis has zero length.
        if (marker == 1) {
            snapPoints.append(nearOnLine(mStart, mEnd, pickPoint, view));
        } else if (marker == 3) {
            snapPoints.append(nearOnLine(w[0], w[1], pickPoint, view));
        } else if (marker == 4) {
            snapPoints.append(nearOnLine(w[3], w[2], pickPoint, view));
        } else if (marker == 5 || marker == 6) {
            /* A rim seen edge-on is the straight line across it. */
            if (view.isPerpendicularTo(axis))
                snapPoints.append(marker == 5 ? nearOnLine(w[0], w[3], pickPoint, view)
                                              : nearOnLine(w[1], w[2], pickPoint, view));
            else if (!axis.isZeroLength())
                snapPoints.append(AcGeCircArc3d(marker == 5 ? mStart : mEnd, axis, mRadius)
                                      .projClosestPointTo(pickPoint, view));
        }
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cylinder::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // The radius is the transformed length of the radial vector, taken before the ends move. A
    // matrix times a vector ignores translation, so a radial vector of length 3 becomes 6 under a
    // uniform scale by 2, and a move leaves it unchanged.
    mRadius = (transform * radialVector()).length();
    mStart.transformBy(transform);
    mEnd.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}
