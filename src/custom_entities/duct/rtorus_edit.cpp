/* rtorus_edit.cpp - Ov_RTorus's edits: snaps, grips, stretching, transformation and
 * sub-entities. */
#include <cmath>
#include <new>

#include "cust_centerline.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "db_region.h"
#include "ov_cust_settings.h"
#include "ov_rtorus.h"

Acad::ErrorStatus Ov_RTorus::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                            const AcGePoint3d&, const AcGePoint3d&,
                                            const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                            AcDbIntArray&) const {
    assertReadEnabled();
    // A zero marker adds no snap points and still reports success.
    if (marker == 0)
        return Acad::eOk;
    // End gives both bend ends, Mid gives the point halfway along the sweep, and Cen gives both
    // ends plus the bend centre. Node mode adds nothing here.
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(getStartPoint());
        snapPoints.append(getEndPoint());
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(getMidPoint());
        break;
    case AcDb::kOsModeCen:
        snapPoints.append(getStartPoint());
        snapPoints.append(getEndPoint());
        snapPoints.append(mCenter);
        break;
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RTorus::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                           AcDbIntArray&) const {
    assertReadEnabled();
    // There are seven grips, from the centre at index 0 to the end radius point at index 6. Moving
    // any of them leaves the elbow unchanged.
    points.append(mCenter);
    points.append(getStartPoint());
    points.append(getEndPoint());
    points.append(getOuterPoint());
    points.append(getMidPoint());
    points.append(getStartRadiusPt1());
    points.append(getEndRadiusPt1());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RTorus::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
    assertWriteEnabled();
    // Grip moves are accepted without changing the geometry.
    return Acad::eOk;
}

Acad::ErrorStatus Ov_RTorus::moveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    // Any stretch moves the whole elbow by the offset.
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ov_RTorus::getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                      AcDbIntArray& markers) const {
    const AcDbSubentId& subent = path.subentId();
    // An edge at index i gives marker i + 1. A vertex at index 0 gives 1, and any other vertex
    // index gives itself: vertex 3 gives 3.
    if (subent.type() == AcDb::kEdgeSubentType)
        markers.append(static_cast<int>(subent.index() + 1));
    else if (subent.type() == AcDb::kVertexSubentType)
        markers.append(subent.index() == 0 ? 1 : static_cast<int>(subent.index()));
    return Acad::eOk;
}

AcDbArc* Ov_RTorus::newCenterLineArc() const {
    /* The host arc counts its angles from the x axis its normal gives its plane; the elbow
     * counts from the start axis, so the angles are moved by the turn between the two. */
    const AcGeVector3d n = unitNormal();
    const double offset = n.perpVector().angleTo(unitStartAxis(), n);
    // A negative sweep starts the arc at its lower end so that it can run forwards by the sweep's
    // size. A start angle of 0.5 with a sweep of -0.3 gives offset + 0.2 to offset + 0.5.
    const double from = offset + mStartAngle + (mSweep < 0.0 ? mSweep : 0.0);
    return new (std::nothrow) AcDbArc(mCenter, n, mRadius, from, from + std::fabs(mSweep));
}

AcDbEntity* Ov_RTorus::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    AcDbArc* arc = newCenterLineArc();
    // The arc takes the elbow's properties. It is null only when it could not be allocated, and
    // the path is never looked at.
    if (arc != nullptr)
        arc->setPropertiesFrom(this, true);
    return arc;
}

AcDbObjectId Ov_RTorus::getMesh() const {
    AcGePoint3dArray points;
    const int segments = getVertexList(points, 0);
    // No mesh is made when there are no segments or when the count reaches the mesh limit.
    auto* mesh = segments == 0 || segments >= kOvCustMostMeshNumber ? nullptr
                                                                    : new (std::nothrow)
                                                                          AcDbPolygonMesh();
    if (mesh == nullptr)
        return AcDbObjectId::kNull;
    mesh->setPolyMeshType(AcDb::kSimpleMesh);
    // M counts the stations and N the points in each. Both directions stay open because a closed
    // section already repeats its first corner.
    mesh->setMSize(static_cast<Adesk::Int16>(segments + 1));
    mesh->setNSize(static_cast<Adesk::Int16>(pointsPerStation()));
    mesh->makeMOpen();
    mesh->makeNOpen();
    AcDbObjectId id;
    // The helper returns 1 only when the mesh was fully added.
    if (ov_Cust_appendPolygonMesh(id, mesh, points) == 1)
        return id;
    /* Not made whole: nothing of it stays in the drawing. */
    if (id.isNull()) {
        // A mesh with no id never reached the database and is simply deleted; one that got an id
        // is opened and erased.
        delete mesh;
    } else if (acdbOpenObject(mesh, id, AcDb::kForWrite) == Acad::eOk) {
        mesh->erase();
        mesh->close();
    }
    return AcDbObjectId::kNull;
}

Acad::ErrorStatus Ov_RTorus::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // The radius and sizes scale by the change in the normal's length. Since the normal is made
    // unit length at the end, a uniform scale of 3 triples them.
    const double before = mNormal.length();
    mNormal.transformBy(transform);
    if (before > 0.0) {
        const double factor = mNormal.length() / before;
        mRadius *= factor;
        mStartWidth *= factor;
        mStartHeight *= factor;
        mEndWidth *= factor;
        mEndHeight *= factor;
    }
    mCenter.transformBy(transform);
    /* A reflection reverses the turning sense: with the normal turned back the same angles
     * trace the mirrored bend, and the section's top and bottom change places. */
    if (transform.det() < 0.0) {
        mNormal = -mNormal;
        const bool bottom = (mDrawStyle & kAlignBottom) != 0, top = (mDrawStyle & kAlignTop) != 0;
        if (bottom || top)
            mDrawStyle = static_cast<Adesk::Int16>((mDrawStyle & ~(kAlignBottom | kAlignTop)) |
                                                   (bottom ? kAlignTop : kAlignBottom));
    }
    mNormal.normalize();
    // The start axis follows the matrix and is made unit length again, so later angle work starts
    // from a unit vector.
    mStartAxis.transformBy(transform);
    mStartAxis.normalize();
    xDataTransformBy(transform);
    return Acad::eOk;
}
