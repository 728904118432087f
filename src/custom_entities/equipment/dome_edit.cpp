/* dome_edit.cpp - Ov_Dome's answers to the host's editing protocol: object snaps, grips,
 * stretch points, transformation, extents and sub-entity. */
#include <cmath>
#include <new>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "db_region.h"
#include "ov_cust_settings.h"
#include "ov_dome.h"
#include "cust_markers.h"

namespace {

/* Selection markers the snaps tell apart. */

} // namespace

// The first point is the start of a full circle about the normal. Each next point is the previous
// one turned 90 degrees about the normal through the centre, so the grips and snaps share the same
// four points.
void Ov_Dome::getQuadrantPoints(AcGePoint3d (&points)[4]) const {
    points[0] = AcGeCircArc3d(mCenterPoint, mNormal, mRadius).startPoint();
    for (int i = 1; i < 4; ++i) {
        points[i] = points[i - 1];
        points[i].rotateBy(ov_Cust_degToRad(90.0), mNormal, mCenterPoint);
    }
}

Acad::ErrorStatus Ov_Dome::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint,
                                          const AcGeMatrix3d& viewTransform,
                                          AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // With no picked sub-entity, no snap points are offered.
    if (marker == 0)
        return Acad::eOk;
    const AcGePoint3d apex = getDomeApexPt();
    AcGePoint3d quadrants[4];
    getQuadrantPoints(quadrants);
    const bool onAxis = marker == kCenterLineMarker;
    /* The axis line; a head without height has none to snap to. */
    const bool hasAxis = !mCenterPoint.isEqualTo(apex);
    const AcGeLine3d axis = hasAxis ? AcGeLine3d(mCenterPoint, apex) : AcGeLine3d();
    switch (mode) {
    case AcDb::kOsModeEnd:
        // On the rim or profiles an End snap gives the quadrants. On any other marker it gives the
        // centre and the apex.
        if (marker == kWireMarker) {
            for (const AcGePoint3d& point : quadrants)
                snapPoints.append(point);
        } else {
            snapPoints.append(mCenterPoint);
            snapPoints.append(apex);
        }
        break;
    case AcDb::kOsModeMid:
        if (onAxis)
            snapPoints.append(mCenterPoint + (apex - mCenterPoint) / 2.0);
        break;
    case AcDb::kOsModeCen:
        if (!onAxis)
            snapPoints.append(mCenterPoint);
        break;
    case AcDb::kOsModeNode:
        snapPoints.append(mCenterPoint);
        snapPoints.append(apex);
        break;
    case AcDb::kOsModeQuad:
        if (!onAxis) {
            for (const AcGePoint3d& point : quadrants)
                snapPoints.append(point);
        }
        break;
    case AcDb::kOsModePerp:
        // Both Perp and Near answer only on the axis marker and only when the apex differs from
        // the centre; a default line is never used.
        if (onAxis && hasAxis)
            snapPoints.append(axis.closestPointTo(lastPoint));
        break;
    case AcDb::kOsModeNear:
        if (onAxis && hasAxis) {
            // The third row of the view transform is used as the direction for projecting the pick
            // point onto the axis.
            const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
            snapPoints.append(axis.projClosestPointTo(pickPoint, view));
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Dome::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    points.append(mCenterPoint);
    points.append(getDomeApexPt());
    AcGePoint3d quadrants[4];
    getQuadrantPoints(quadrants);
    for (const AcGePoint3d& point : quadrants)
        points.append(point);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Dome::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    assertWriteEnabled();
    // The grip indices are ignored: moving any grip translates the whole head.
    transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Dome::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mCenterPoint);
    points.append(getDomeApexPt());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Dome::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(points, 0);
    return ov_Cust_setExtentsToPoints(extents, points);
}

// Every sub-entity path yields the same axis entity, from the centre to the apex.
AcDbEntity* Ov_Dome::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    return ov_Cust_newAxisSubentity(this, mCenterPoint, getDomeApexPt());
}

Acad::ErrorStatus Ov_Dome::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // Height and radius are read off transformed vectors before the centre moves. Under a uniform
    // scale by 2, a radius of 5 becomes 10. Under a non-uniform scale, the radius follows the
    // scale along world X.
    mHeight = (transform * apexVector()).length();
    mRadius = (transform * (AcGeVector3d::kXAxis * mRadius)).length();
    mCenterPoint.transformBy(transform);
    // The normal is normalized again after the transform, so a scale does not leave it long.
    mNormal.transformBy(transform).normalize(AcGeContext::gTol);
    xDataTransformBy(transform);
    return Acad::eOk;
}
