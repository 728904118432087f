/* cone_edit.cpp - Ov_Cone's edits: object snaps, grips and their moves, stretching and the
 * transformation. */
#include "ov_cone.h"

#include <algorithm>
#include <iterator>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"

namespace {

/* The point of the unbounded line through a and b nearest to pick as seen along view. */
AcGePoint3d nearOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& pick,
                       const AcGeVector3d& view) {
    if (a.isEqualTo(b) || view.isZeroLength())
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

// Rescales both radii by mapping a unit vector perpendicular to the current axis, scaled by each
// radius, and measuring its length. A translation leaves the radii unchanged and a uniform scale
// of 2 turns radii 2 and 1 into 4 and 1. Only one perpendicular direction is sampled.
Acad::ErrorStatus Ov_Cone::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // This must be taken from the axis before the points move, because the transform is applied to
    // u itself and not to an already transformed axis.
    const AcGeVector3d u = (mApex - mBase).perpVector().normal();
    mBaseRadius = (transform * (u * mBaseRadius)).length();
    mApexRadius = (transform * (u * mApexRadius)).length();
    mBase.transformBy(transform);
    mApex.transformBy(transform);
    // The offset is transformed as a vector, so a translation leaves it as it is and a scale of 2
    // turns (2,0,0) into (4,0,0).
    mOffset.transformBy(transform);
    xDataTransformBy(transform);
    return Acad::eOk;
}

// Grip indices are fixed by this order: 0 is the base, 1 is the top point (apex plus offset) and 2
// is the centre. moveGripPointsAt relies on these indices.
Acad::ErrorStatus Ov_Cone::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    points.append(mBase);
    points.append(getTopPoint());
    points.append(getCenterPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cone::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    assertWriteEnabled();
    // A grip set that is empty or has more than two members is ignored and still reports success.
    if (indices.isEmpty() || indices.length() > 2)
        return Acad::eOk;
    // Two grips together, the centre grip or any index other than 0 and 1 move the whole cone
    // through transformBy. For two grips, this includes the base-and-top pair.
    if (indices.length() == 2 || (indices[0] != 0 && indices[0] != 1))
        return transformBy(AcGeMatrix3d::translation(offset));
    if (indices[0] == 0) {
        // A base move that would put the base on the top point is dropped, which keeps the axis
        // from collapsing.
        if (!(mBase + offset).isEqualTo(getTopPoint()))
            mBase += offset;
    } else if (!(mApex + offset).isEqualTo(mBase)) {
        // Moving the apex carries the top point with it, since the offset stays. The guard
        // compares the moved apex, not the moved top point, with the base.
        mApex += offset;
    }
    return Acad::eOk;
}

// Stretch indices are 0 for the base and 1 for the top point. There is no centre point here,
// unlike the grips.
Acad::ErrorStatus Ov_Cone::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mBase);
    points.append(getTopPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Cone::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_Cone::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint,
                                          const AcGeMatrix3d& viewTransform,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    // Marker 0 yields no snap points. Otherwise the marker picks the part that was hit: 1 and 2 as
    // the axis or wall, 3 and 4 as outline lines, 5 and 6 as the start and end caps.
    assertReadEnabled();
    if (marker == 0)
        return Acad::eOk;
    const AcGePoint3d top = getTopPoint(), center = getCenterPoint();
    const AcGeVector3d axis = mApex - mBase;
    // The third row of the view transform gives the viewing direction.
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    /* The outline lines, each as its end-circle point then its start-circle point. */
    AcGePoint3dArray outline;
    // The outline is built only for the modes that read it. It is skipped when the view runs along
    // the axis, where the wall shows no silhouette lines.
    if ((mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeMid || mode == AcDb::kOsModePerp ||
         mode == AcDb::kOsModeNear) &&
        !view.isZeroLength() && !axis.isParallelTo(view)) {
        AcGeVector3d current;
        ov_Cust_getCurrViewDir(current);
        // The current view direction is preferred and the transform's direction is the fallback
        // when the current one is zero. Either one orients the plane that the wall is projected
        // into.
        const AcGePlane plane = ov_Cust_getUcsPlane(current.isZeroLength() ? view : current);
        AcGePoint3dArray ring;
        // A 200-segment ring has 2n+2 points: the start ring at 0..n and the end ring at
        // n+1..2n+1, with point k and point k+n+1 on one generator.
        const int n = getRingPoints(200, ring);
        AcArray<int> found;
        getWireFrameWallVertexArray(AcGeMatrix3d::worldToPlane(plane), ring, n, found);
        // At most two silhouette vertices are used. Each one adds its end-ring point and then its
        // start-ring point, so outline holds pairs at even indices.
        for (int i = 0; i < found.length() && i < 2; ++i) {
            outline.append(ring[found[i] + n + 1]);
            outline.append(ring[found[i]]);
        }
    }
    const bool onOutline = marker == 3 || marker == 4;
    switch (mode) {
    case AcDb::kOsModeEnd:
        // The axis and wall markers give both end centres. Cap markers give only their own centre.
        if (marker == 1 || marker == 2) {
            snapPoints.append(mBase);
            snapPoints.append(top);
        } else if (onOutline) {
            snapPoints.append(outline);
        } else if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModeMid:
        if (onOutline) {
            // One midpoint is added per outline pair. With an empty outline, for example when
            // viewing along the axis, nothing is added.
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(outline[i] + (outline[i + 1] - outline[i]) / 2.0);
        } else {
            snapPoints.append(center);
        }
        break;
    case AcDb::kOsModeCen:
        if (marker == 1 || onOutline) {
            snapPoints.append(center);
        } else if (marker == 2) {
            snapPoints.append(mBase);
            snapPoints.append(center);
            snapPoints.append(top);
        } else if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModeNode:
        if (marker == 5) {
            snapPoints.append(mBase);
        } else if (marker == 6) {
            snapPoints.append(top);
        } else {
            snapPoints.append(mBase);
            snapPoints.append(top);
        }
        break;
    case AcDb::kOsModePerp:
        // This is the foot of the perpendicular from the last point, on each outline line, or on
        // the axis from the base to the top point for any other marker.
        if (onOutline) {
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(perpOnLine(outline[i], outline[i + 1], lastPoint));
        } else {
            snapPoints.append(perpOnLine(mBase, top, lastPoint));
        }
        break;
    case AcDb::kOsModeNear: {
        // A cap seen edge-on, with the axis perpendicular to the view, shows as a line, so it
        // snaps to the outline instead of its circle.
        const bool capAcross = (marker == 5 || marker == 6) && axis.isPerpendicularTo(view);
        if (marker == 1) {
            snapPoints.append(nearOnLine(mBase, top, pickPoint, view));
        } else if (onOutline || capAcross) {
            for (int i = 0; i + 1 < outline.length(); i += 2)
                snapPoints.append(nearOnLine(outline[i], outline[i + 1], pickPoint, view));
        } else if ((marker == 5 || marker == 6) && !view.isZeroLength()) {
            // Both end circles are offered whichever cap was hit, each projected along the view.
            // The circle is centred at its end point with the axis as its normal.
            snapPoints.append(
                AcGeCircArc3d(top, axis, mApexRadius).projClosestPointTo(pickPoint, view));
            snapPoints.append(
                AcGeCircArc3d(mBase, axis, mBaseRadius).projClosestPointTo(pickPoint, view));
        }
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}
