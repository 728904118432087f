/* box_convert.cpp - Ov_Box's conversions: its solid, polygon and polyface meshes, flat view
 * and centre lines as host entities. */
#include "ov_box.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_solidcut.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "ov_cust_settings.h"

int Ov_Box::copyAsMesh() const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(&points);
    AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(6, 3, false, false);
    if (mesh == nullptr)
        return 0;
    AcDbObjectId id;
    return ov_Cust_addPolygonMesh(id, mesh, points, OvCustPartialMesh::kErase);
}

void Ov_Box::asAcDbPolyFaceMesh(int, AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(&points);
    Adesk::Int32 faceList[kFaceListSize];
    setFaceData(faceList);
    AcArray<Adesk::Int32> faces;
    for (Adesk::Int32 value : faceList)
        faces.append(value);
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, 6, faces, nullptr);
    if (!id.isNull())
        ids.append(id);
}

void Ov_Box::asAcDbPolyFaceMesh(const AcGeVector3d&, const AcDbObjectId&, int, int density,
                                AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(density, ids);
}

void Ov_Box::asAcDbPolyFaceMesh(const AcGeVector3d&, int, int density,
                                AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(density, ids);
}

Acad::ErrorStatus Ov_Box::copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    getVertexList(&points);
    for (const auto& edge : kEdges) {
        const AcDbLine line(points[edge[0]], points[edge[1]]);
        AcDbCurve* projection = nullptr;
        if (line.getOrthoProjectedCurve(plane, projection) == Acad::eOk && projection != nullptr)
            curves.append(projection);
    }
    return Acad::eOk;
}

int Ov_Box::copyAs2DView() const {
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId layer = database != nullptr ? database->clayer() : AcDbObjectId::kNull;
    const AcGePlane plane = ov_Cust_getViewPlane();
    AcArray<void*> curves;
    getAcDbCenterline(curves);
    for (int i = 0; i < curves.length(); ++i) {
        auto* centerLine = static_cast<AcDbCurve*>(curves[i]);
        ov_Cust_addProjectionToModelSpace(centerLine, plane, layer);
        delete centerLine;
    }
    curves.setLogicalLength(0);
    copyAs2DView(curves, plane);
    for (int i = 0; i < curves.length(); ++i) {
        auto* edge = static_cast<AcDbEntity*>(curves[i]);
        AcDbObjectId id;
        if (!ov_Cust_appendToModelSpace(id, edge))
            delete edge;
    }
    return 1;
}

void Ov_Box::getAcDbCenterline(AcArray<void*>& curves) const {
    assertReadEnabled();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0)
        return;
    if (AcDbLine* line = ov_Cust_newCenterLine(mBasePoint, mTopPoint + mOffset))
        curves.append(line);
}

void Ov_Box::getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}

void Ov_Box::getAcDbCenterlineForHide(int, const AcGeVector3d&, AcArray<void*>&) const {}

/* How far a reference vector may lean off the right angle to the axis (the cosine of their
 * angle) and still be taken as square: a box moved far out and back keeps its axis only to the
 * last bits of its points' coordinates (a box of size 1 moved 1e8 out leans about 1e-8, 5e9
 * out about 5e-7). */
const double kSquareEnough = 1e-6;

/* The box is first carried onto the world axes (base centre at the origin, axis along z); a
 * block reaching beyond it by a full size on every side and exactly from base to top is cut by
 * the planes of its side faces, each plane through three corners with its normal into the
 * box (through two top corners where the base size is 0), then by the top and base planes,
 * and the solid is carried back. A frame that is not square (a reference vector leaning more
 * than kSquareEnough off the right angle to the axis) cannot be carried back rigidly: such a
 * box has no solid; one leaning less is made square, so the carrying is a rigid motion. */
AcDb3dSolid* Ov_Box::asAcDb3dSolid() const {
    assertReadEnabled();
    const AcGeVector3d z = getNormal();
    const AcGeVector3d x = mRefVec.orthoProject(z).normal();
    const AcGeVector3d y = z.crossProduct(x).normal();
    /* No frame (base point on the top point, a reference vector zero or along the axis), a
     * frame not square, or no width or no length at either end: no body to cut. */
    if (z.isZeroLength() || y.isZeroLength() ||
        std::fabs(mRefVec.normal().dotProduct(z)) > kSquareEnough ||
        (mBaseWidth == 0.0 && mTopWidth == 0.0) || (mBaseLength == 0.0 && mTopLength == 0.0))
        return nullptr;
    const AcGeMatrix3d toWorldAxes =
        AcGeMatrix3d::alignCoordSys(mBasePoint, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                    AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    Ov_Box upright;
    upright.setBasePoint(mBasePoint);
    upright.setBaseWidth(mBaseWidth);
    upright.setBaseLength(mBaseLength);
    upright.setTopPoint(mTopPoint);
    upright.setTopWidth(mTopWidth);
    upright.setTopLength(mTopLength);
    upright.setOffset(mOffset);
    upright.setRefVec(x);
    upright.transformBy(toWorldAxes);

    const AcGePoint3d b = upright.basePoint();
    const AcGePoint3d t = upright.topPoint() + upright.offset();
    const double widest = std::max(upright.baseWidth(), upright.topWidth());
    const double longest = std::max(upright.baseLength(), upright.topLength());
    const double xmin = std::min(b.x, t.x) - widest, xmax = std::max(b.x, t.x) + widest;
    const double ymin = std::min(b.y, t.y) - longest, ymax = std::max(b.y, t.y) + longest;
    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    /* Exactly as high as the top lies above the base, also for an eccentric top, so that a
     * top without width or length (whose plane three top corners cannot give) is bounded. */
    if (solid->createBox(xmax - xmin, ymax - ymin, t.z - b.z) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    solid->transformBy(AcGeMatrix3d::translation((t - b) / 2.0));
    solid->transformBy(AcGeMatrix3d::translation(b - AcGePoint3d::kOrigin));

    AcGePoint3dArray v;
    upright.getVertexList(&v);
    /* Corners by vertex-list index: B0 4, B1 1, B2 10, B3 7, T0 3, T1 0, T2 9, T3 6. */
    const bool noBaseWidth = mBaseWidth == 0.0, noBaseLength = mBaseLength == 0.0;
    const AcGePlane cuts[6] = {
        noBaseWidth ? AcGePlane(v[0], v[3], v[4]) : AcGePlane(v[4], v[1], v[0]),   // front
        noBaseLength ? AcGePlane(v[9], v[0], v[1]) : AcGePlane(v[1], v[10], v[9]), // right
        noBaseWidth ? AcGePlane(v[6], v[9], v[10]) : AcGePlane(v[9], v[10], v[7]), // back
        noBaseLength ? AcGePlane(v[7], v[3], v[6]) : AcGePlane(v[3], v[7], v[4]),  // left
        AcGePlane(v[0], v[6], v[3]),                                               // top
        AcGePlane(v[4], v[7], v[1])};                                              // base
    /* A cut that fails would leave the block standing for the box: no solid then. */
    bool cut = true;
    for (const AcGePlane& plane : cuts)
        cut = cut && ov_Cust_cutSolid(solid, plane);
    if (!cut || solid->isNull() || solid->transformBy(toWorldAxes.inverse()) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    return solid;
}

AcDb3dSolid* Ov_Box::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Box::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}

void Ov_Box::asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const {
    entities.append(asAcDb3dSolid());
    getAcDbCenterlineForHide(viewDirection, entities);
}
