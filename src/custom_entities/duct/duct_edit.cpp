/* duct_edit.cpp - Ov_Duct's edits: snaps, grips, stretching, transformation and extents. */
#include <algorithm>
#include <cmath>

#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"
#include "ov_duct.h"

// Halfway between the two ends: a start of (0,0,0) and an end of (10,4,0) give (5,2,0), which
// serves as the midpoint snap and the third grip.
AcGePoint3d Ov_Duct::getCenterPoint() const {
    return mStartPoint + (mEndPoint - mStartPoint) / 2.0;
}

Acad::ErrorStatus Ov_Duct::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d&, const AcGePoint3d&,
                                          const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    // A zero marker adds no snap points and still reports success.
    if (marker == 0)
        return Acad::eOk;
    // End and Node both give the two ends, Mid gives the centre, and Cen gives the ends plus the
    // centre; any other mode adds nothing.
    switch (mode) {
    case AcDb::kOsModeEnd:
    case AcDb::kOsModeNode:
        snapPoints.append(mStartPoint);
        snapPoints.append(mEndPoint);
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(getCenterPoint());
        break;
    case AcDb::kOsModeCen:
        snapPoints.append(mStartPoint);
        snapPoints.append(mEndPoint);
        snapPoints.append(getCenterPoint());
        break;
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Duct::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    // Grip order is fixed: index 0 is the start, 1 the end and 2 the centre, and moveGripPointsAt
    // depends on this order.
    points.append(mStartPoint);
    points.append(mEndPoint);
    points.append(getCenterPoint());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Duct::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    assertWriteEnabled();
    // One grip at index 0 or 1 moves only that end. A lone grip with any other index, or any two
    // grips, translates the whole duct. Zero grips, or three or more, change nothing.
    if (indices.length() == 1 && indices[0] == 0)
        mStartPoint += offset;
    else if (indices.length() == 1 && indices[0] == 1)
        mEndPoint += offset;
    else if (indices.length() == 1 || indices.length() == 2)
        transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Duct::getStretchPointsAt(AcGePoint3dArray& points) const {
    assertReadEnabled();
    // Only the two ends stretch; the centre grip has no stretch point.
    points.append(mStartPoint);
    points.append(mEndPoint);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Duct::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    assertWriteEnabled();
    // A duct that cannot stretch is moved whole by the offset; otherwise the shared helper moves
    // the chosen ends.
    if (!isStretchable())
        return transformBy(AcGeMatrix3d::translation(offset));
    return ov_Cust_moveStretchPointsAt(this, indices, offset);
}

Acad::ErrorStatus Ov_Duct::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    mStartPoint.transformBy(transform);
    mEndPoint.transformBy(transform);
    // Sizes scale by how much the matrix changes mRefVec's length: a length of 1 that becomes 2
    // doubles every width and height. A zero-length reference vector leaves the sizes as they are.
    const double before = mRefVec.length();
    mRefVec.transformBy(transform);
    if (before > 0.0) {
        const double factor = mRefVec.length() / before;
        mStartWidth *= factor;
        mStartHeight *= factor;
        mEndWidth *= factor;
        mEndHeight *= factor;
    }
    mStartNormal.transformBy(transform);
    mEndNormal.transformBy(transform);
    // Extended data follows the same matrix, so attached geometry stays with the duct.
    xDataTransformBy(transform);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Duct::getGeomExtents(AcDbExtents& extents) const {
    AcGePoint3dArray points;
    // The vertex list is collected into a scratch array and thrown away.
    return getGeomExtents(extents, points);
}

Acad::ErrorStatus Ov_Duct::getGeomExtents(AcDbExtents& extents, AcGePoint3dArray& points) const {
    assertReadEnabled();
    // The extents cover every point the vertex list gives, and the caller gets those points back.
    getVertexList(points);
    return ov_Cust_setExtentsToPoints(extents, points);
}

AcDbEntity* Ov_Duct::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    // Every path gives the same result, a new axis entity from start to end; the path is not
    // looked at.
    return ov_Cust_newAxisSubentity(this, mStartPoint, mEndPoint);
}

AcDbPolygonMesh* Ov_Duct::newMesh(bool withVertices) const {
    AcGePoint3dArray points;
    getVertexList(points);
    // The grid has two rows and half the vertex count as columns, open in both directions. For
    // example, 8 points give a 2 by 4 mesh. Vertices are set only when withVertices is true.
    return ov_Cust_newPolygonMesh(2, points.length() / 2, false, false,
                                  withVertices ? &points : nullptr);
}

AcDbObjectId Ov_Duct::getMesh() const {
    AcGePoint3dArray points;
    getVertexList(points);
    // The mesh is built without vertices; the points go separately to the helper, which erases a
    // partial mesh. An id comes back only when the helper returns 1.
    AcDbPolygonMesh* mesh = newMesh(false);
    if (mesh == nullptr)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(id, mesh, points, OvCustPartialMesh::kErase) == 1
               ? id
               : AcDbObjectId::kNull;
}
