/* duct_convert.cpp - Ov_Duct's conversions: explosion, its solid, polygon and polyface meshes,
 * flat view and hidden-line centre line as host entities. */
#include "ov_duct.h"

#include <algorithm>
#include <cmath>

#include "cust_centerline.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_solidcut.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "ov_cust_settings.h"

namespace {

/* The points of the edges of a vertex list as new host lines (the caller owns them). */
std::vector<AcDbLine*> edgeLines(const AcGePoint3dArray& points) {
    std::vector<AcDbLine*> lines;
    for (const auto& edge : Ov_Duct::edgeIndices(points.length())) {
        if (auto* line = new (std::nothrow) AcDbLine(points[edge.first], points[edge.second]))
            lines.push_back(line);
    }
    return lines;
}

} // namespace

/* The mesh explode hands back is a mesh of its own in no database, so that the host can
 * add it like the other pieces; the one copyAsMesh adds to model space is never handed out. */
Acad::ErrorStatus Ov_Duct::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mStartPoint, mEndPoint))
            entities.append(line);
    }
    if ((word & OV_CUSTDRAW_WIREFRAME) != 0) {
        AcGePoint3dArray points;
        getVertexList(points);
        for (AcDbLine* line : edgeLines(points))
            entities.append(line);
    }
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        if (AcDbPolygonMesh* mesh = newMesh(true))
            entities.append(mesh);
    }
    return Acad::eOk;
}

int Ov_Duct::copyAsMesh() const {
    return getMesh().isNull() ? 0 : 1;
}

void Ov_Duct::asAcDbPolyFaceMesh(int, AcArray<AcDbObjectId>& ids) const {
    AcGePoint3dArray points;
    getVertexList(points);
    const Adesk::Int32 sides = points.length() / 2 - 1;
    AcArray<Adesk::Int32> faces;
    AcArray<Adesk::UInt8> visibility;
    for (Adesk::Int32 i = 0; i < sides; ++i) {
        for (Adesk::Int32 index :
             {3, i, i + 1, i + sides + 1, 3, i + sides + 1, i + 1, i + sides + 2})
            faces.append(index);
        /* The diagonal, shared by the side's two triangles, is hidden. */
        const Adesk::UInt8 shown[6] = {1, 0, 1, 0, 1, 1};
        for (Adesk::UInt8 visible : shown)
            visibility.append(visible);
    }
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, 2 * sides, faces, &visibility);
    if (!id.isNull())
        ids.append(id);
}

void Ov_Duct::asAcDbPolyFaceMesh(const AcGeVector3d&, const AcDbObjectId&, int, int density,
                                 AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(density, ids);
}

void Ov_Duct::asAcDbPolyFaceMesh(const AcGeVector3d&, int, int density,
                                 AcArray<AcDbObjectId>& ids) const {
    asAcDbPolyFaceMesh(density, ids);
}

AcDb3dSolid* Ov_Duct::asAcDb3dSolid(double offset) const {
    AcGePoint3d start = mStartPoint, end = mEndPoint;
    std::array<double, 4> sizes = {mStartWidth, mStartHeight, mEndWidth, mEndHeight};
    if (offset != 0.0) {
        for (double& size : sizes)
            size += offset;
        const AcGeVector3d along = (end - start).normal();
        start -= along * 1.1;
        end += along * 1.1;
    }
    AcGePoint3dArray p;
    buildVertexList(start, end, sizes, false, p);
    AcDbExtents box;
    for (int i = 0; i < p.length(); ++i)
        box.addPoint(p[i]);
    const AcGeVector3d diagonal = box.maxPoint() - box.minPoint();
    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    if (solid->createBox(diagonal.x, diagonal.y, diagonal.z) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    solid->transformBy(
        AcGeMatrix3d::translation(box.minPoint() + diagonal / 2.0 - AcGePoint3d::kOrigin));
    /* Bottom, top, the -W and the +W wall, the start face and the end face: each plane runs
     * through the middle point towards the other two, its normal pointing into the duct. */
    const int cuts[6][3] = {{1, 2, 6}, {5, 3, 0}, {2, 3, 7}, {0, 1, 5}, {2, 1, 0}, {7, 8, 9}};
    bool cut = true;
    for (const auto& points : cuts)
        cut = cut && ov_Cust_cutSolid(solid, AcGePlane(p[points[0]], p[points[1]], p[points[2]]));
    if (!cut || solid->isNull()) {
        delete solid;
        return nullptr;
    }
    return solid;
}

AcDb3dSolid* Ov_Duct::asAcDb3dSolid() const {
    AcDb3dSolid* solid = asAcDb3dSolid(0.0);
    if (solid == nullptr || !topIsOpen())
        return solid;
    /* The inside, 0.1 narrower and lower, reaching beyond both ends: the top wall stays. A
     * duct whose inside cannot be taken away has no solid (not a closed one). */
    AcDb3dSolid* inside = asAcDb3dSolid(-0.1);
    const bool hollowed =
        inside != nullptr && solid->booleanOper(AcDb::kBoolSubtract, inside) == Acad::eOk;
    delete inside;
    if (!hollowed) {
        delete solid;
        return nullptr;
    }
    return solid;
}

AcDb3dSolid* Ov_Duct::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Duct::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}

void Ov_Duct::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    entities.append(asAcDb3dSolid());
}

int Ov_Duct::copyAs2DView() const {
    const AcGePlane plane = ov_Cust_getViewPlane();
    AcGePoint3dArray points;
    getVertexList(points);
    for (AcDbLine* line : edgeLines(points)) {
        ov_Cust_addProjectionToModelSpace(line, plane);
        delete line;
    }
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 && database != nullptr) {
        AcDbLine* centerLine = ov_Cust_newCenterLine(mStartPoint, mEndPoint);
        ov_Cust_addProjectionToModelSpace(centerLine, plane, database->clayer());
        delete centerLine;
    }
    return 1;
}

void Ov_Duct::getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                       AcArray<void*>& entities) const {
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 || !showCenterlineOnHide())
        return;
    const double lift =
        std::max(std::max(mStartWidth, mEndWidth), std::max(mStartHeight, mEndHeight));
    const AcGeVector3d offset =
        ov_Cust_getHideLineLift(viewDirection, mEndPoint - mStartPoint, lift);
    AcGePoint3dArray segment;
    segment.append(mStartPoint + offset);
    segment.append(mEndPoint + offset);
    entities.append(ov_Cust_newCenterLineFromSegment(segment));
}

void Ov_Duct::getAcDbCenterlineForHide(int, const AcGeVector3d& viewDirection,
                                       AcArray<void*>& entities) const {
    getAcDbCenterlineForHide(viewDirection, entities);
}
