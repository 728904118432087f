/* repad_convert.cpp - Ov_RePad converted into host entities for the commands of the
 * custom-entity user interface: explosion, the polygon mesh, the polyface meshes, the solid
 * and the two-dimensional view in model space. A pad without geometry converts to nothing. */
#include <memory>
#include <new>

#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_ellipse.h"
#include "db_polyline3d.h"
#include "db_region.h"
#include "ov_cust_settings.h"
#include "ov_repad.h"
#include "cust_angles.h"

namespace {

/* A new solid frustum along z of the height and radii (base radius, top radius), centred on
 * (0, 0, lift) and turned a quarter turn about x when along y; null when the modeller fails. */
std::unique_ptr<AcDb3dSolid> frustum(double height, double base, double top, double lift,
                                     bool alongY = false) {
    std::unique_ptr<AcDb3dSolid> solid(new (std::nothrow) AcDb3dSolid);
    if (solid == nullptr || solid->createFrustum(height, base, base, top) != Acad::eOk)
        return nullptr;
    if (alongY)
        solid->transformBy(AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d::kXAxis));
    if (lift != 0.0)
        solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, lift)));
    return solid;
}

/* first := first op second, when both exist; false when one is missing or the modeller
 * fails. */
bool combine(std::unique_ptr<AcDb3dSolid>& first, AcDb::BoolOperType operation,
             const std::unique_ptr<AcDb3dSolid>& second) {
    return first != nullptr && second != nullptr &&
           first->booleanOper(operation, second.get()) == Acad::eOk;
}

/* The pad's outline as a solid: the elliptical footprint with semi-axes along y and along x
 * about the nozzle axis, from z = 0 to z = height; the longer semi-axis is the ellipse's
 * major axis. Null when it cannot be made. */
std::unique_ptr<AcDb3dSolid> outlineBlank(double alongY, double alongX, double height) {
    const bool yMajor = alongY >= alongX;
    AcDbEllipse ellipse;
    const AcGeVector3d major =
        yMajor ? AcGeVector3d(0.0, alongY, 0.0) : AcGeVector3d(alongX, 0.0, 0.0);
    const double ratio = yMajor ? alongX / alongY : alongY / alongX;
    if (ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, major, ratio) != Acad::eOk)
        return nullptr;
    AcDbVoidPtrArray curves, regions;
    curves.append(&ellipse);
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.length() == 0)
        return nullptr;
    std::unique_ptr<AcDb3dSolid> blank(new (std::nothrow) AcDb3dSolid);
    const auto* region = static_cast<AcDbRegion*>(regions[0]);
    if (blank != nullptr && blank->extrude(region, height, 0.0) != Acad::eOk)
        blank.reset();
    for (int i = 0; i < regions.length(); ++i)
        delete static_cast<AcDbRegion*>(regions[i]);
    return blank;
}

} // namespace

int Ov_RePad::copyAsMesh() {
    assertReadEnabled();
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, mNDensity);
    if (columns == 0)
        return 0;
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(
        id, ov_Cust_newPolygonMesh(getMeshRingCount(), columns, false, false), points);
}

/* The quads of ring k run from vertex k n + 1 (1-based); the last quad of a ring closes back
 * to the ring's first vertex. The mesh is built whole before it joins model space. */
int Ov_RePad::copyAsPolyFaceMesh(int n) {
    assertReadEnabled();
    if (n % 2 != 0)
        ++n;
    AcGePoint3dArray points;
    if (!getShellData(n, nullptr, &points) || points.length() > kOvCustMostMeshNumber)
        return 0;
    std::unique_ptr<AcDbPolyFaceMesh> mesh(new (std::nothrow) AcDbPolyFaceMesh);
    if (mesh == nullptr || ov_Cust_appendPolyFaceVertices(points, mesh.get()) != Acad::eOk)
        return 0;
    const int quads = getRowCount() * n;
    for (int k = 1, c = 1; k <= quads; ++k, ++c) {
        Acad::ErrorStatus first, second;
        if (c == n) {
            first = ov_Cust_appendFaceRecord(mesh.get(), k, k - n + 1, k + n);
            second = ov_Cust_appendFaceRecord(mesh.get(), k + n, k - n + 1, k + 1);
            c = 0;
        } else {
            first = ov_Cust_appendFaceRecord(mesh.get(), k, k + 1, k + n);
            second = ov_Cust_appendFaceRecord(mesh.get(), k + n, k + 1, k + n + 1);
        }
        if (first != Acad::eOk || second != Acad::eOk)
            return 0;
    }
    AcDbObjectId id;
    if (!ov_Cust_appendToModelSpace(id, mesh.get()))
        return 0;
    mesh.release();
    return 1;
}

int Ov_RePad::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) {
    assertReadEnabled();
    AcArray<Adesk::Int32> faceList;
    AcGePoint3dArray points;
    if (!getShellData(n, &faceList, &points) || points.length() > kOvCustMostMeshNumber)
        return 0;
    const AcDbObjectId id =
        ov_Cust_makePolyFaceMesh(points, getRowCount() * n * 2, faceList, nullptr);
    if (id.isNull())
        return 0;
    ids.append(id);
    return 1;
}

/* Built about the origin with the shell axis along y and the nozzle axis along z, then
 * placed at Pc with x along A x N. The shell S is a cylinder of radius R; the olet is a cone
 * from radius Rh + L on the shell axis to Rh at 2 |N|, less S; the plain pad is the ring
 * between R and R + T within the disc of radius Rh + L (z from 0 to R + T), less the hole of
 * radius Rh; the saddle keeps the hole closed under a collar of radius Rh + T with a bore of
 * Rh reaching to |N|. All of it is clipped to the outline (semi-axes |A| along y and L along
 * x, z from 0 to 2 R). */
AcDb3dSolid* Ov_RePad::asAcDb3dSolid() const {
    assertReadEnabled();
    AcGePoint3dArray rings[kRingCount];
    if (!getArrays(3, rings))
        return nullptr;
    const double outer = mRadius + mThickness, reach = mHoleRadius + mRadialLen;
    const double collar = mHoleRadius + mThickness, height = mNormal.length();
    std::unique_ptr<AcDb3dSolid> result(new (std::nothrow) AcDb3dSolid);
    std::unique_ptr<AcDb3dSolid> shell = frustum(2.0 * reach, mRadius, mRadius, 0.0, true);
    bool made = result != nullptr;
    if (isOlet() != 0) {
        std::unique_ptr<AcDb3dSolid> boss = frustum(2.0 * height, reach, mHoleRadius, height);
        made = made && combine(boss, AcDb::kBoolSubtract, shell) &&
               combine(result, AcDb::kBoolUnite, boss);
    } else {
        std::unique_ptr<AcDb3dSolid> ring = frustum(2.0 * reach, outer, outer, 0.0, true);
        std::unique_ptr<AcDb3dSolid> disc = frustum(outer, reach, reach, outer / 2.0);
        if (isSaddle() != 0) {
            std::unique_ptr<AcDb3dSolid> neck = frustum(height, collar, collar, height / 2.0);
            std::unique_ptr<AcDb3dSolid> bore =
                frustum(height, mHoleRadius, mHoleRadius, height / 2.0);
            made = made && combine(ring, AcDb::kBoolIntersect, disc) &&
                   combine(neck, AcDb::kBoolSubtract, bore) &&
                   combine(ring, AcDb::kBoolUnite, neck) &&
                   combine(ring, AcDb::kBoolSubtract, shell) &&
                   combine(result, AcDb::kBoolUnite, ring);
        } else {
            std::unique_ptr<AcDb3dSolid> hole =
                frustum(outer, mHoleRadius, mHoleRadius, outer / 2.0);
            made = made && combine(ring, AcDb::kBoolSubtract, shell) &&
                   combine(disc, AcDb::kBoolSubtract, hole) &&
                   combine(ring, AcDb::kBoolIntersect, disc) &&
                   combine(result, AcDb::kBoolUnite, ring);
        }
    }
    if (!made)
        return nullptr;
    if (std::unique_ptr<AcDb3dSolid> blank =
            outlineBlank(mAxialVec.length(), mRadialLen, 2.0 * mRadius)) {
        if (!combine(result, AcDb::kBoolIntersect, blank))
            return nullptr;
    }
    AcGeMatrix3d placement;
    placement.setCoordSystem(mCenter, mAxialVec.crossProduct(mNormal).normal(), mAxialVec.normal(),
                             mNormal.normal());
    if (result->isNull() || result->transformBy(placement) != Acad::eOk)
        return nullptr;
    return result.release();
}

void Ov_RePad::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
}

int Ov_RePad::copyAs2DView() {
    assertReadEnabled();
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, mNDensity);
    if (columns == 0)
        return 0;
    const AcGePlane plane = ov_Cust_getViewPlane();
    for (int r = 0; r < getMeshRingCount(); ++r) {
        auto* polyline = new (std::nothrow) AcDb3dPolyline;
        if (polyline == nullptr)
            continue;
        for (int c = 0; c < columns; ++c) {
            auto* vertex = new (std::nothrow)
                AcDb3dPolylineVertex(points[r * columns + c].orthoProject(plane));
            if (vertex != nullptr && polyline->appendVertex(vertex) != Acad::eOk)
                delete vertex;
        }
        polyline->setPolyType(AcDb::k3dQuadSplinePoly);
        AcDbObjectId id;
        if (!ov_Cust_appendToModelSpace(id, polyline))
            delete polyline;
    }
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0) {
        AcArray<AcDbCurve*> curves;
        if (AcDbLine* line = ov_Cust_newCenterLine(mCenter, upperHoleCenter()))
            curves.append(line);
        ov_Cust_addProjectionsToModelSpace(curves, plane);
        for (int i = 0; i < curves.length(); ++i)
            delete curves[i];
    }
    return 1;
}

Acad::ErrorStatus Ov_RePad::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int drawMode = ov_CustomDrawMode_get();
    if ((drawMode & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mCenter, upperHoleCenter()))
            entities.append(line);
    }
    AcGePoint3dArray points;
    const int columns = getVertexList(&points, mNDensity);
    if (columns == 0)
        return Acad::eOk;
    const int rows = getMeshRingCount();
    if ((drawMode & OV_CUSTDRAW_WIREFRAME) != 0) {
        for (int r = 0; r < rows; ++r) {
            auto* polyline = new (std::nothrow) AcDb3dPolyline;
            if (polyline == nullptr)
                continue;
            for (int c = 0; c < columns; ++c) {
                auto* vertex = new (std::nothrow) AcDb3dPolylineVertex(points[r * columns + c]);
                if (vertex != nullptr && polyline->appendVertex(vertex) != Acad::eOk)
                    delete vertex;
            }
            entities.append(polyline);
        }
    }
    if ((drawMode & OV_CUSTDRAW_MESH) != 0) {
        AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(rows, columns, false, false, &points);
        if (mesh == nullptr)
            return Acad::eOk;
        ov_Cust_setMeshPropertiesFrom(mesh, this);
        entities.append(mesh);
    }
    return Acad::eOk;
}
