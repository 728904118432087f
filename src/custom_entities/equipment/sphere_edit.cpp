/* sphere_edit.cpp - Ov_Sphere's edits: snaps, grips, stretching, transformation, sub-entities
 * and extents. */
#include <cmath>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_point.h"
#include "db_polygonmesh.h"
#include "gi_geometry.h"
#include "ov_cust_settings.h"
#include "ov_sphere.h"

Acad::ErrorStatus Ov_Sphere::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                            const AcGePoint3d& pickPoint, const AcGePoint3d&,
                                            const AcGeMatrix3d& viewTransform,
                                            AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    // A zero marker yields no snap points, whatever the mode.
    if (marker == 0)
        return Acad::eOk;
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(getNorthPole());
        snapPoints.append(getSouthPole());
        break;
    case AcDb::kOsModeMid:
    case AcDb::kOsModeCen:
        snapPoints.append(mCenter);
        break;
    case AcDb::kOsModeNear: {
        const AcGePoint3d north = getNorthPole(), south = getSouthPole();
        // The nearest-point snap needs marker 1 and two distinct poles, since the line through
        // them needs a nonzero direction.
        if (marker != 1 || north == south)
            break;
        // The third row of the view transform is the view direction, so the pick point is
        // projected along it onto the unbounded pole-to-pole line.
        const AcGeVector3d view(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
        snapPoints.append(AcGeLine3d(north, south - north).projClosestPointTo(pickPoint, view));
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Sphere::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                           AcDbIntArray&) const {
    // Grips are the same three points as the stretch points: centre, north pole and south pole;
    // the grip mode and id arrays stay empty.
    return getStretchPoints(points);
}

Acad::ErrorStatus Ov_Sphere::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(mCenter);
    points.append(getNorthPole());
    points.append(getSouthPole());
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Sphere::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Any grip drag moves the whole sphere by the offset, whichever indices are given.
    transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Sphere::moveStretchPointsAt(const AcDbIntArray& indices,
                                                 const AcGeVector3d& offset) {
    assertWriteEnabled();
    // The sphere moves only when two or more stretch points are caught; with zero or one index
    // nothing changes.
    if (indices.length() > 1)
        transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

AcDbEntity* Ov_Sphere::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    // On allocation failure this returns null; the caller owns the returned point.
    auto* point = new (std::nothrow) AcDbPoint(mCenter);
    if (point != nullptr)
        point->setPropertiesFrom(this, true);
    return point;
}

Acad::ErrorStatus Ov_Sphere::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = extents.set(mCenter, mCenter);
    // Adding the centre plus and minus the radius along each axis gives an axis-aligned cube; for
    // example, radius 2 at the origin spans (-2,-2,-2) to (2,2,2).
    for (const AcGeVector3d& direction :
         {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis}) {
        extents.addPoint(mCenter + direction * mRadius);
        extents.addPoint(mCenter - direction * mRadius);
    }
    return status;
}

Acad::ErrorStatus Ov_Sphere::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // The radius is the length of a radius-long x vector after the transform, so translation is
    // ignored and a uniform scale of 3 turns radius 2 into 6.
    mRadius = (transform * (AcGeVector3d::kXAxis * mRadius)).length();
    mCenter.transformBy(transform);
    mNormal.transformBy(transform);
    // Normalizing keeps the normal at unit length after a scaling transform.
    mNormal.normalize();
    xDataTransformBy(transform);
    return Acad::eOk;
}
