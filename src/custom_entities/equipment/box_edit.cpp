/* box_edit.cpp - Ov_Box's edits: snaps, grips, stretching, transformation, extents and the axis
 * as a sub-entity. */
#include <algorithm>
#include <new>

#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "ov_box.h"
#include "ov_cust_settings.h"

namespace {

/* The point of the unbounded line through a and b nearest to a snap point: perpendicular to
 * it from lastPoint, or nearest to pickPoint seen along the view direction. */
AcGePoint3d snapOnLine(AcDb::OsnapMode mode, const AcGePoint3d& a, const AcGePoint3d& b,
                       const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                       const AcGeVector3d& view) {
    // AcGeLine3d is unbounded, so a perpendicular or nearest snap can land beyond the segment's
    // two ends.
    const AcGeLine3d line(a, b);
    return mode == AcDb::kOsModePerp ? line.closestPointTo(lastPoint)
                                     : line.projClosestPointTo(pickPoint, view);
}

} // namespace

// Marker 1 picks the axis; any other non-zero marker is taken as the body and snaps on all of
// kEdges.
Acad::ErrorStatus Ov_Box::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                         const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                         const AcGeMatrix3d& viewTransform,
                                         AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // Marker 0 means no sub-entity was picked: the call succeeds and adds no points.
    if (marker == 0)
        return Acad::eOk;
    const bool axis = marker == 1;
    const AcGePoint3d top = mTopPoint + mOffset;
    // The view direction is read from the third row of the view transform and used only by the
    // nearest snap.
    const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
    AcGePoint3dArray points;
    getVertexList(&points);
    switch (mode) {
    // End snaps ignore the marker: every edge adds both ends, so a corner shared by several edges
    // is appended once per edge.
    case AcDb::kOsModeEnd:
        for (const auto& edge : kEdges) {
            snapPoints.append(points[edge[0]]);
            snapPoints.append(points[edge[1]]);
        }
        break;
    case AcDb::kOsModeMid:
        if (axis) {
            snapPoints.append(getCenterPoint());
            break;
        }
        for (const auto& edge : kEdges)
            snapPoints.append(points[edge[0]] + (points[edge[1]] - points[edge[0]]) / 2.0);
        break;
    // The centre point is offered here only for the body; on the axis it comes from the midpoint
    // snap instead.
    case AcDb::kOsModeCen:
        if (!axis)
            snapPoints.append(getCenterPoint());
        break;
    case AcDb::kOsModeNode:
        snapPoints.append(mBasePoint);
        snapPoints.append(top);
        break;
    case AcDb::kOsModePerp:
    case AcDb::kOsModeNear:
        if (axis) {
            // On the axis, perpendicular snaps use the line through the base and centre points,
            // and nearest snaps the line through the base and the offset top.
            const AcGePoint3d other = mode == AcDb::kOsModePerp ? getCenterPoint() : top;
            snapPoints.append(snapOnLine(mode, mBasePoint, other, pickPoint, lastPoint, view));
            break;
        }
        for (const auto& edge : kEdges)
            snapPoints.append(
                snapOnLine(mode, points[edge[0]], points[edge[1]], pickPoint, lastPoint, view));
        break;
    default:
        break;
    }
    return Acad::eOk;
}

// Grip indices are fixed: 0 is the base, 1 the offset top and 2 the centre. moveGripPointsAt
// relies on this order.
Acad::ErrorStatus Ov_Box::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                        AcDbIntArray&) const {
    assertReadEnabled();
    points.append(mBasePoint);
    points.append(mTopPoint + mOffset);
    points.append(getCenterPoint());
    return Acad::eOk;
}

// One or two grips are handled, and any other count leaves the box unchanged. Grip 0, alone or
// with 1, moves only mBasePoint. Grip 1, alone or with 0, moves only mTopPoint, so mOffset is
// kept. Any other choice moves the whole box; for example {2} or {0, 2} translates it by the
// offset.
Acad::ErrorStatus Ov_Box::moveGripPointsAt(const AcDbIntArray& indices,
                                           const AcGeVector3d& offset) {
    assertWriteEnabled();
    const int count = indices.length();
    if (count == 0 || count > 2)
        return Acad::eOk;
    const int first = indices[0];
    const int second = count == 2 ? indices[1] : -1;
    if (first == 0 && (count == 1 || second == 1))
        mBasePoint += offset;
    else if (first == 1 && (count == 1 || second == 0))
        mTopPoint += offset;
    else
        transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

// The stretch indices are positions in the vertex list, and moveStretchPointsAt gets them back in
// that same order.
Acad::ErrorStatus Ov_Box::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    AcGePoint3dArray vertices;
    getVertexList(&vertices);
    points.append(vertices);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Box::moveStretchPointsAt(const AcDbIntArray& indices,
                                              const AcGeVector3d& offset) {
    assertWriteEnabled();
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

// The extents enclose the vertex list, not the centre line.
Acad::ErrorStatus Ov_Box::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(&points);
    return ov_Cust_setExtentsToPoints(extents, points);
}

AcDbEntity* Ov_Box::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    // Any path gives the same axis entity, from mBasePoint to mTopPoint.
    return ov_Cust_newAxisSubentity(this, mBasePoint, mTopPoint);
}

/* The sizes are the transformed edges between corners (vertex 1 and 4 differ in width along
 * the frame's x, 1 and 10 in length along its y; 0, 3 and 9 the same on top), so a scale
 * scales them and a mirror keeps them; as vectors the edges ignore a move however far. */
Acad::ErrorStatus Ov_Box::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    AcGeVector3d x, y;
    frameAxes(x, y);
    // The four sizes are computed from frameAxes before the points and mRefVec change; with x and
    // y of unit length, a uniform scale by 2 turns a width of 3 into 6.
    mBaseWidth = (transform * (x * mBaseWidth)).length();
    mBaseLength = (transform * (y * mBaseLength)).length();
    mTopWidth = (transform * (x * mTopWidth)).length();
    mTopLength = (transform * (y * mTopLength)).length();
    mBasePoint.transformBy(transform);
    mTopPoint.transformBy(transform);
    mOffset.transformBy(transform);
    mRefVec.transformBy(transform);
    // The extended data is transformed with the entity so that it stays in step.
    xDataTransformBy(transform);
    return Acad::eOk;
}
