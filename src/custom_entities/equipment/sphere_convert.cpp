/* sphere_convert.cpp - Ov_Sphere's conversions: explosion, its solid, polygon and polyface
 * meshes, flat view and hidden-line centre line as host entities. */
#include "ov_sphere.h"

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

namespace {

/* A new polygon mesh in no database, m by n + 1 vertices, closed round the axis; without
 * vertices when points is null. Null when it cannot be made. */
AcDbPolygonMesh* newSphereMesh(int m, int n, const AcGePoint3dArray* points) {
    return ov_Cust_newPolygonMesh(m, n + 1, true, false, points);
}

} // namespace

namespace {

/* The six circles of a flat view: the outline facing along the view normal, two meridians,
 * the equator and the latitudes at 45 degrees. */
std::vector<AcGeCircArc3d> viewCircles(const AcGePoint3d& center, const AcGeVector3d& normal,
                                       double radius, const AcGeVector3d& viewNormal) {
    const AcGeMatrix3d rotation = AcGeVector3d::kZAxis.rotateTo(normal);
    const AcGeVector3d z = rotation * AcGeVector3d::kZAxis;
    const double cos45 = std::cos(ov_Cust_degToRad(45.0));
    const AcGeVector3d e = z.normal() * (radius * std::sin(ov_Cust_degToRad(45.0)));
    return {AcGeCircArc3d(center, viewNormal, radius),
            AcGeCircArc3d(center, rotation * AcGeVector3d::kXAxis, radius),
            AcGeCircArc3d(center, rotation * AcGeVector3d::kYAxis, radius),
            AcGeCircArc3d(center, z, radius),
            AcGeCircArc3d(center + e, e, radius * cos45),
            AcGeCircArc3d(center - e, e, radius * cos45)};
}

} // namespace

/* The mesh handed to the host is one of its own in no database, built from the meridian
 * list whose size is the mesh's (mDensity by nDensity + 1), so that no density pair reads
 * past the points. */
Acad::ErrorStatus Ov_Sphere::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_MESH) == 0)
        return Acad::eOk;
    AcGePoint3dArray points;
    getSphereVertexList(mMDensity, mNDensity, points);
    AcDbPolygonMesh* mesh =
        newSphereMesh(meridianCount(mMDensity), segmentCount(mNDensity), &points);
    if (mesh == nullptr)
        return Acad::eOk;
    ov_Cust_setMeshPropertiesFrom(mesh, this);
    entities.append(mesh);
    return Acad::eOk;
}

int Ov_Sphere::copyAsMesh(short m, short n) {
    AcGePoint3dArray points;
    getSphereVertexList(m, n, points);
    AcDbPolygonMesh* mesh = newSphereMesh(meridianCount(m), segmentCount(n), nullptr);
    if (mesh == nullptr)
        return 0;
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(id, mesh, points);
}

int Ov_Sphere::copyAsMesh() {
    copyAsMesh(mMDensity, mNDensity);
    return 1;
}

void Ov_Sphere::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) {
    assertReadEnabled();
    if ((mDrawStyle & kStarburst) != 0)
        return;
    const int count = vertexListCount(n);
    AcGePoint3dArray points;
    getSphereVertexList(&points, count);
    AcArray<Adesk::Int32> faces;
    getSphereFaceList(count, faces);
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, 2 * count * count, faces, nullptr);
    if (!id.isNull())
        ids.append(id);
}

int Ov_Sphere::copyAs2DView() {
    assertReadEnabled();
    const AcGePlane plane = ov_Cust_getViewPlane();
    AcArray<AcDbCurve*> curves;
    for (const AcGeCircArc3d& circle : viewCircles(mCenter, mNormal, mRadius, plane.normal())) {
        if (auto* copy =
                new (std::nothrow) AcDbCircle(circle.center(), circle.normal(), circle.radius()))
            curves.append(copy);
    }
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0) {
        const AcGeVector3d v = mNormal.normal() * mRadius;
        if (AcDbLine* line = ov_Cust_newCenterLine(mCenter + v, mCenter - v))
            curves.append(line);
    }
    ov_Cust_addProjectionsToModelSpace(curves, plane);
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
    return 1;
}

AcDb3dSolid* Ov_Sphere::asAcDb3dSolid() const {
    assertReadEnabled();
    if ((mDrawStyle & kStarburst) != 0)
        return nullptr;
    AcDb3dSolid* solid = newSolidAtOrigin();
    if (solid == nullptr)
        return nullptr;
    solid->transformBy(AcGeVector3d::kZAxis.rotateTo(mNormal));
    solid->transformBy(AcGeMatrix3d::translation(mCenter - AcGePoint3d::kOrigin));
    return solid;
}

void Ov_Sphere::asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const {
    entities.append(asAcDb3dSolid());
    getAcDbCenterlineForHide(viewDirection, entities);
}

void Ov_Sphere::getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}

AcDb3dSolid* Ov_Sphere::newSolidAtOrigin() const {
    auto* solid = new (std::nothrow) AcDb3dSolid;
    if (solid != nullptr && solid->createSphere(mRadius) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    return solid;
}

AcDb3dSolid* Ov_Sphere::asACIS(const AcGePoint3d& position) const {
    assertReadEnabled();
    AcDb3dSolid* solid = newSolidAtOrigin();
    if (solid == nullptr)
        return nullptr;
    solid->transformBy(AcGeMatrix3d::planeToWorld(axis()));
    solid->transformBy(AcGeMatrix3d::translation(position - AcGePoint3d::kOrigin));
    return solid;
}

/* A circle seen edge-on projects to a segment, drawn as the segment itself (three points on
 * one line make no arc). */
int Ov_Sphere::drawAs2DView(AcGiWorldDraw* mode, AcGeVector3d& viewDir) {
    assertReadEnabled();
    const int count = vertexListCount(mNDensity);
    AcGePoint3dArray points;
    getSphereVertexList(&points, count);
    AcArray<Adesk::Int32> faces;
    getSphereFaceList(count, faces);
    mode->geometry().shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                           static_cast<Adesk::UInt32>(faces.length()), faces.asArrayPtr());
    const AcGePlane plane = ov_Cust_getUcsPlane(viewDir);
    for (const AcGeCircArc3d& circle : viewCircles(mCenter, mNormal, mRadius, plane.normal())) {
        AcGeEntity3d* projection = circle.project(plane, viewDir);
        if (projection != nullptr && projection->type() == AcGe::kLineSeg3d) {
            const auto* segment = static_cast<const AcGeLineSeg3d*>(projection);
            const AcGePoint3d ends[2] = {segment->startPoint(), segment->endPoint()};
            mode->geometry().polyline(2, ends);
        } else if (projection != nullptr && projection->type() == AcGe::kCircArc3d) {
            const auto* arc = static_cast<const AcGeCircArc3d*>(projection);
            mode->geometry().circle(arc->center(), arc->radius(), arc->normal());
        }
        delete projection;
    }
    return 1;
}
