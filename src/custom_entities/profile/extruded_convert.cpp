/* extruded_convert.cpp - Ov_Extruded's conversions: explosion, polygon and polyface meshes, a
 * solid swept along the path as it lies and the centre lines of hidden views. */
#include "ov_extruded.h"

#include <cmath>
#include <memory>
#include <new>

#include "cust_centerline.h"
#include "cust_embedded.h"
#include "cust_meshes.h"
#include "db_3dsolid.h"
#include "db_region.h"
#include "ov_cust_settings.h"

namespace {

/* The host curve of one profile curve (in no database, the caller owns it), placed as the
 * curve lies; null for a curve without a type code or when it cannot be made. */
AcDbCurve* curveToRegionEntity(AcGeCurve3d* curve) {
    // Turns the entity's curves into host database entities. explode converts both curve arrays,
    // while copyAsMesh and asAcDbPolyFaceMesh sweep each profile curve through getVertexList into
    // mesh vertices. asAcDb3dSolid groups runs of touching profile curves into regions and
    // extrudes them through createExtrudeFromRegion, which puts a path entity into model space for
    // the duration of the extrusion and then erases it. A solid is made only at a taper of exactly
    // 1.0. The centre-line helpers convert the path curves when bit 0x1 of the draw mode is set.
    AcArray<AcGeCurve3d*> one;
    one.append(curve);
    AcDbVoidPtrArray made;
    curveToEntities(made, one);
    return made.isEmpty() ? nullptr : static_cast<AcDbCurve*>(made[0]);
}

/* True when the two host curves meet: a start point of one is a point at an end of the
 * other. */
bool touches(const AcDbCurve* first, const AcDbCurve* second) {
    AcGePoint3d start1, end1, start2, end2;
    if (first->getStartPoint(start1) != Acad::eOk || first->getEndPoint(end1) != Acad::eOk ||
        second->getStartPoint(start2) != Acad::eOk || second->getEndPoint(end2) != Acad::eOk)
        return false;
    // Points are compared with == and no tolerance. Example: the first curve from (0,0,0) to
    // (1,0,0) and the second from (1,0,0) to (2,0,0) meet through start2 == end1.
    return start1 == start2 || start1 == end2 || start2 == end1;
}

} // namespace

Acad::ErrorStatus Ov_Extruded::explode(AcDbVoidPtrArray& entitySet) const {
    assertReadEnabled();
    // Profile entities come first, then path entities, all appended to the caller's set.
    curveToEntities(entitySet, mCurves);
    curveToEntities(entitySet, mPathCurves);
    return Acad::eOk;
}

int Ov_Extruded::copyAsMesh() {
    // Stays 1 when no mesh is made, becomes 0 when a mesh cannot be allocated, and otherwise holds
    // the result of the last ov_Cust_addPolygonMesh.
    int result = 1;
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray profile, vertices;
        sampleProfile(i, profile);
        const int rings = getVertexList(nullptr, mCurves[i], profile, vertices);
        if (rings < 2 || profile.isEmpty())
            continue;
        // The mesh is rings along the path by profile points per ring, the ring-after-ring order
        // in which getVertexList stores the vertices.
        AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(rings, profile.length(), false, false);
        if (mesh == nullptr)
            return 0;
        AcDbObjectId id;
        result = ov_Cust_addPolygonMesh(id, mesh, vertices);
    }
    return result;
}

void Ov_Extruded::asAcDbPolyFaceMesh(int density, AcArray<AcDbObjectId>& ids) {
    for (int i = 0; i < mCurves.length(); ++i) {
        const char code = getCurveTypeCode(mCurves[i]);
        AcGePoint3dArray profile, vertices;
        // Only arcs and ellipses ('3', '4') are sampled at the given density; other curves are
        // sampled with 0.
        sampleCurvePoints(nullptr, mCurves[i], profile, code == '3' || code == '4' ? density : 0);
        const int rings = getVertexList(nullptr, mCurves[i], profile, vertices);
        if (rings < 2 || profile.isEmpty())
            continue;
        AcArray<Adesk::Int32> faces;
        ov_Cust_sweepShellFaces(rings, profile.length(), faces);
        const AcDbObjectId id =
            ov_Cust_makePolyFaceMesh(vertices, faces.length() / 4, faces, nullptr);
        if (!id.isNull())
            ids.append(id);
    }
}

void Ov_Extruded::asAcDbPolyFaceMesh(const AcGeVector3d&, const AcDbObjectId&, int, int density,
                                     AcArray<AcDbObjectId>& ids) {
    asAcDbPolyFaceMesh(density, ids);
}

void Ov_Extruded::asAcDbPolyFaceMesh(const AcGeVector3d&, int, int density,
                                     AcArray<AcDbObjectId>& ids) {
    asAcDbPolyFaceMesh(density, ids);
}

AcDb3dSolid* Ov_Extruded::asAcDb3dSolid() {
    // Any other taper gives no solid.
    if (mTaper != 1.0)
        return nullptr;
    std::unique_ptr<AcDb3dSolid> solid;
    AcDbVoidPtrArray outline;
    // Profile curves collect in outline while each next curve touches the one last added; once the
    // outline forms a region it is swept and the outline starts again. When several runs are
    // swept, reset deletes the earlier solid and only the last is returned.
    for (int i = 0; i < mCurves.length(); ++i) {
        if (AcDbCurve* curve = curveToRegionEntity(mCurves[i]))
            outline.append(curve);
        AcDbVoidPtrArray regions;
        if (!outline.isEmpty() && AcDbRegion::createFromCurves(outline, regions) == Acad::eOk &&
            !regions.isEmpty()) {
            if (AcDb3dSolid* swept = createExtrudeFromRegion(static_cast<AcDbRegion*>(regions[0])))
                solid.reset(swept);
            ov_Cust_deleteEntities(regions);
            ov_Cust_deleteEntities(outline);
            continue;
        }
        ov_Cust_deleteEntities(regions);
        // The outline goes on while the next curve touches the curve just added.
        if (i + 1 < mCurves.length() && !outline.isEmpty()) {
            std::unique_ptr<AcDbCurve> next(curveToRegionEntity(mCurves[i + 1]));
            if (next != nullptr && touches(static_cast<AcDbCurve*>(outline.last()), next.get()))
                continue;
        }
        // A run that neither forms a region nor continues to a touching curve is discarded.
        ov_Cust_deleteEntities(outline);
    }
    return solid.release();
}

AcDb3dSolid* Ov_Extruded::asAcDb3dSolid(int) {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Extruded::asAcDb3dSolid(int, const AcDbObjectId&) {
    return asAcDb3dSolid();
}

void Ov_Extruded::asAcDb3dSolid(const AcGeVector3d& view, AcArray<void*>& entities) {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
    getAcDbCenterlineForHide(view, entities);
}

void Ov_Extruded::getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>& entities) {
    if ((ov_CustomDrawMode_get() & 0x1) == 0)
        return;
    AcDbVoidPtrArray made;
    curveToEntities(made, mPathCurves);
    AcArray<AcDbEntity*> lines;
    for (int i = 0; i < made.length(); ++i)
        lines.append(static_cast<AcDbEntity*>(made[i]));
    ov_Cust_setCenterLinePropertiesOfArray(lines);
    entities.append(made);
}

void Ov_Extruded::getAcDbCenterlineForHide(int, const AcGeVector3d& view,
                                           AcArray<void*>& entities) {
    getAcDbCenterlineForHide(view, entities);
}

AcDb3dSolid* Ov_Extruded::createExtrudeFromRegion(AcDbRegion* region) {
    if (region == nullptr)
        return nullptr;
    auto solid = std::unique_ptr<AcDb3dSolid>(new (std::nothrow) AcDb3dSolid);
    AcDbCurve* path = pathAsCurve();
    if (solid == nullptr || path == nullptr) {
        delete path;
        return nullptr;
    }
    AcDbObjectId pathId;
    // The path must be in the database to be opened below; after this it is erased again whether
    // or not the extrusion succeeded.
    if (!ov_Cust_appendToModelSpace(pathId, path)) {
        delete path;
        return nullptr;
    }
    Acad::ErrorStatus status = acdbOpenObject(path, pathId, AcDb::kForRead);
    if (status == Acad::eOk) {
        // A taper of 1.0 sweeps along the path; any other taper is a straight extrusion whose
        // height and angle come from getTaperAngle.
        if (mTaper == 1.0) {
            status = solid->extrudeAlongPath(region, path, 0.0);
        } else {
            double height = 1.0;
            const double angle = getTaperAngle(height);
            status = solid->extrude(region, height, angle);
        }
        path->close();
    }
    if (acdbOpenObject(path, pathId, AcDb::kForWrite) == Acad::eOk) {
        path->erase();
        path->close();
    }
    return status == Acad::eOk ? solid.release() : nullptr;
}

double Ov_Extruded::getTaperAngle(double& height) const {
    // Only a first path curve with code '5', read as a line segment, and a non-empty profile give
    // an angle; otherwise the result is 0 and height is left as it was.
    if (mPathCurves.isEmpty() || getCurveTypeCode(mPathCurves[0]) != '5' || mCurves.isEmpty())
        return 0.0;
    const auto* segment = static_cast<const AcGeLineSeg3d*>(mPathCurves[0]);
    height = segment->length();
    AcGePoint3dArray profile;
    sampleProfile(0, profile);
    if (profile.isEmpty())
        return 0.0;
    const AcGeVector3d direction = segment->endPoint() - segment->startPoint();
    const AcGePoint3d p = profile[0];
    // The first profile point is scaled about the segment start by mTaper and projected along the
    // segment onto the plane at its end. Example: a taper of 1.0 leaves q directly along the
    // direction from p, so the angle is 0.
    const AcGePoint3d q = (segment->startPoint() + (p - segment->startPoint()) * mTaper)
                              .project(AcGePlane(segment->endPoint(), direction), direction);
    return (q - p).angleTo(direction);
}
