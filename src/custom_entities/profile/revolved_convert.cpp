/* revolved_convert.cpp - Ov_Revolved's conversions: explosion by the module's draw mode, the
 * copy as polygon meshes, the host solid (each chain of touching
 * profile curves made into a region, an open chain closed by lines to and along the axis,
 * revolved and united), the flat view with silhouette lines, and the axis as sub-entity. */
#include "ov_revolved.h"

#include <new>

#include "cust_centerline.h"
#include "cust_embedded.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polyline3d.h"
#include "ov_cust_settings.h"
#include "ov_profilecurves.h"
#include "revolved_shell.h"

namespace {

/* A 2D view's sweep counts as a full turn from this angle on. */
const double kFullTurnView = 6.2831853071784;
/* Profile points nearer the axis, and silhouette lines shorter, than this are left out. */
const double kSmallest = 1e-5;

/* The curve as a new host entity in no database (the caller owns it), as the profile
 * curves convert; null for a curve of no kind. */
AcDbEntity* curveToRegionEntity(const AcGeCurve3d* curve) {
    AcDbVoidPtrArray made;
    AcArray<AcGeCurve3d*> one;
    one.append(const_cast<AcGeCurve3d*>(curve));
    curveToEntities(made, one);
    return made.isEmpty() ? nullptr : static_cast<AcDbEntity*>(made[0]);
}

/* A new solid of the region revolved about the axis; null when the host cannot revolve it. */
AcDb3dSolid* revolveRegion(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                           const AcGeVector3d& axisDirection, double angle) {
    auto* solid = new (std::nothrow) AcDb3dSolid;
    if (solid != nullptr && solid->revolve(region, axisPoint, axisDirection, angle) != Acad::eOk) {
        delete solid;
        solid = nullptr;
    }
    return solid;
}

/* Makes the region input into a region, revolves it and unites it with the result. The
 * input's entities are deleted either way. False when no region is made, or when it cannot
 * be revolved or united. */
bool revolveChain(AcDbVoidPtrArray& input, AcDb3dSolid& result, const AcGePoint3d& axisPoint,
                  const AcGeVector3d& axisDirection, double sweep, bool& regionMade) {
    AcDbVoidPtrArray regions;
    regionMade = AcDbRegion::createFromCurves(input, regions) == Acad::eOk && !regions.isEmpty();
    bool united = false;
    if (regionMade) {
        AcDb3dSolid* part =
            revolveRegion(static_cast<AcDbRegion*>(regions[0]), axisPoint, axisDirection, sweep);
        united = part != nullptr && result.booleanOper(AcDb::kBoolUnite, part) == Acad::eOk;
        delete part;
        ov_Cust_deleteEntities(input);
    }
    ov_Cust_deleteEntities(regions);
    return united;
}

/* The two points of the circle where it meets the plane through its centre with the view
 * normal (the ends of its outline seen along the view), for arc1 and arc2, arc2's ordered to
 * face arc1's; all four projected onto the plane (the origin's projection where none). */
void getSilhouettePts(const AcGeCircArc3d& arc1, const AcGeCircArc3d& arc2,
                      const AcGeVector3d& viewNormal, AcGePoint3d& q1, AcGePoint3d& q2,
                      AcGePoint3d& q3, AcGePoint3d& q4, const AcGePlane& plane) {
    const AcGePlane planeA(arc1.center(), viewNormal);
    const AcGePlane planeB(arc2.center(), viewNormal);
    int count1 = 0, count2 = 0;
    if (arc1.intersectWith(planeA, count1, q1, q2) && arc2.intersectWith(planeB, count2, q3, q4) &&
        count1 == 2 && count2 == 2 && q1.distanceTo(q4) < q1.distanceTo(q3))
        std::swap(q3, q4);
    for (AcGePoint3d* point : {&q1, &q2, &q3, &q4})
        *point = point->orthoProject(plane);
}

/* Appends the line between the two projected paths: the line tangent to both, found from
 * the silhouette points, or the line between the silhouette points themselves where no
 * tangent line is found (paths seen edge-on). Nothing when a point is off its path or the
 * line is shorter than kSmallest. */
void addSilhouetteLine(AcGePoint3d pointA, AcGePoint3d pointB, const AcGeCurve3d& path1,
                       const AcGeCurve3d& path2, AcArray<void*>& entities) {
    double param1 = 0.0, param2 = 0.0;
    if (!path1.isOn(pointA, param1) || !path2.isOn(pointB, param2))
        return;
    AcGeLineSeg3d tangent;
    bool found = false;
    tangent.set(path1, path2, param1, param2, found);
    if (found) {
        pointA = path1.evalPoint(param1);
        pointB = path2.evalPoint(param2);
    }
    if (pointA.distanceTo(pointB) < kSmallest)
        return;
    if (auto* line = new (std::nothrow) AcDbLine(pointA, pointB))
        entities.append(line);
}

/* Appends the path's host arc or circle projected onto the plane, when it projects. */
void addProjectedArc(const AcGeCircArc3d& arc, AcArray<void*>& entities, const AcGePlane& plane) {
    AcDbEntity* entity = curveToRegionEntity(&arc);
    AcDbCurve* projected = nullptr;
    if (AcDbCurve* curve = AcDbCurve::cast(entity)) {
        if (curve->getOrthoProjectedCurve(plane, projected) == Acad::eOk && projected != nullptr)
            entities.append(projected);
    }
    delete entity;
}

} // namespace

AcDb3dSolid* Ov_Revolved::asAcDb3dSolid() const {
    assertReadEnabled();
    auto* result = new (std::nothrow) AcDb3dSolid;
    if (result == nullptr)
        return nullptr;
    const AcGePoint3d axisPoint = mAxis.startPoint();
    const AcGeVector3d axisDirection = mAxis.endPoint() - axisPoint;
    AcDbVoidPtrArray input; // the host curves of the chain so far, owned here
    int chainFirst = 0;
    for (int i = 0; i < mCurves.length(); ++i) {
        // The curve joins the region input; a 3D polyline as its segments.
        AcDbEntity* entity = curveToRegionEntity(mCurves[i]);
        AcDbEntity* last = entity;
        if (AcDb3dPolyline* polyline = AcDb3dPolyline::cast(entity)) {
            AcDbVoidPtrArray segments;
            polyline->explode(segments);
            delete polyline;
            input.append(segments);
            last = segments.isEmpty() ? nullptr : static_cast<AcDbEntity*>(segments.last());
        } else if (entity != nullptr) {
            input.append(entity);
        }
        bool closed = false;
        const bool united = revolveChain(input, *result, axisPoint, axisDirection, mSweep, closed);
        if (closed && !united)
            break;
        if (closed) {
            chainFirst = i + 1;
            continue;
        }
        // The chain goes on while the next curve (not a full circle or ellipse) touches it.
        if (i + 1 < mCurves.length() && last != nullptr) {
            const AcGeCurve3d* next = mCurves[i + 1];
            const char code = getCurveTypeCode(next);
            if ((code != '3' && code != '4') || !next->isClosed()) {
                AcDbEntity* nextEntity = curveToRegionEntity(next);
                AcGePoint3dArray points;
                const bool touches =
                    nextEntity != nullptr &&
                    last->intersectWith(nextEntity, AcDb::kOnBothOperands, points) == Acad::eOk &&
                    !points.isEmpty();
                delete nextEntity;
                if (touches)
                    continue;
            }
        }
        // Close the chain with the axis: from its first point to the axis, along the axis,
        // and back to its last point. Lines of no length are left out.
        const AcGePoint3dArray firstPoints = getSweepPoints(chainFirst);
        const AcGePoint3dArray lastPoints = getSweepPoints(i);
        if (!firstPoints.isEmpty() && !lastPoints.isEmpty()) {
            const AcGePoint3d p1 = firstPoints.first(), p2 = lastPoints.last();
            const AcGePoint3d f1 = mAxis.closestPointTo(p1), f2 = mAxis.closestPointTo(p2);
            const AcGePoint3d ends[3][2] = {{f1, p1}, {f2, p2}, {f1, f2}};
            for (const auto& end : ends) {
                if (end[0].isEqualTo(end[1]))
                    continue;
                if (auto* line = new (std::nothrow) AcDbLine(end[0], end[1]))
                    input.append(line);
            }
        }
        if (!revolveChain(input, *result, axisPoint, axisDirection, mSweep, closed))
            break;
        chainFirst = i + 1;
    }
    if (!input.isEmpty() || chainFirst < mCurves.length()) {
        // A chain that gave no region or no solid: no solid at all.
        ov_Cust_deleteEntities(input);
        delete result;
        return nullptr;
    }
    return result;
}

AcDb3dSolid* Ov_Revolved::asAcDb3dSolid(int) const {
    return asAcDb3dSolid();
}

AcDb3dSolid* Ov_Revolved::asAcDb3dSolid(int, const AcDbObjectId&) const {
    return asAcDb3dSolid();
}

void Ov_Revolved::asAcDb3dSolid(const AcGeVector3d& viewDirection, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
    getAcDbCenterlineForHide(viewDirection, entities);
}

void Ov_Revolved::getAcDbCenterlineForHide(const AcGeVector3d&, AcArray<void*>&) const {}

void Ov_Revolved::asAcDbPolyFaceMesh(int, AcArray<AcDbObjectId>&) {}

void Ov_Revolved::asAcDbPolyFaceMesh(AcGeVector3d, const AcDbObjectId&, int, int count,
                                     AcArray<AcDbObjectId>& ids) {
    asAcDbPolyFaceMesh(count, ids);
}

void Ov_Revolved::asAcDbPolyFaceMesh(AcGeVector3d, int, int count, AcArray<AcDbObjectId>& ids) {
    asAcDbPolyFaceMesh(count, ids);
}

Acad::ErrorStatus Ov_Revolved::copyAs2DView(AcArray<void*>& entities,
                                            const AcGePlane& plane) const {
    assertReadEnabled();
    // The view is made of the paths about the axis's start moved to the origin, projected onto
    // the plane's parallel through the origin, and moved to where that start projects onto the
    // plane: far from the origin, the last bits of the coordinates would exceed the tolerances
    // that find the silhouette points on the projected paths, and the silhouette lines would be
    // lost.
    const AcGeVector3d toOrigin = AcGePoint3d::kOrigin - mAxis.startPoint();
    const AcGeVector3d normal = plane.normal();
    const AcGePlane parallel(AcGePoint3d::kOrigin, normal);
    const AcGeLineSeg3d axis(AcGePoint3d::kOrigin, mAxis.endPoint() + toOrigin);
    const int first = entities.length();
    AcGePoint3dArray points = getAllSweepPts();
    for (int k = 0; k < points.length(); ++k)
        points[k] += toOrigin;
    const AcGeVector3d axisDirection = axis.endPoint() - axis.startPoint();
    for (int k = 0; k + 1 < points.length(); ++k) {
        const AcGePoint3d a = points[k], b = points[k + 1];
        const AcGePoint3d fa = axis.closestPointTo(a), fb = axis.closestPointTo(b);
        const double ra = a.distanceTo(fa), rb = b.distanceTo(fb);
        if (ra < kSmallest || rb < kSmallest)
            continue;
        // The paths of the two profile points about the axis.
        const AcGeCircArc3d arc1(fa, axisDirection, a - fa, ra, 0.0, mSweep);
        const AcGeCircArc3d arc2(fb, axisDirection, b - fb, rb, 0.0, mSweep);
        AcGeEntity3d* projected1 = arc1.orthoProject(parallel);
        AcGeEntity3d* projected2 = arc2.orthoProject(parallel);
        if (projected1 != nullptr && projected2 != nullptr) {
            const auto& path1 = static_cast<const AcGeCurve3d&>(*projected1);
            const auto& path2 = static_cast<const AcGeCurve3d&>(*projected2);
            AcGePoint3d q1, q2, q3, q4;
            getSilhouettePts(arc1, arc2, normal, q1, q2, q3, q4, parallel);
            addSilhouetteLine(q1, q3, path1, path2, entities);
            addSilhouetteLine(q2, q4, path1, path2, entities);
            addProjectedArc(arc1, entities, parallel);
            if (k + 2 == points.length())
                addProjectedArc(arc2, entities, parallel);
            // A partial sweep shows the profile where the sweep begins and ends.
            AcGePoint3d start1, start2, end1, end2;
            if (mSweep < kFullTurnView && path1.hasStartPoint(start1) &&
                path2.hasStartPoint(start2) && path1.hasEndPoint(end1) && path2.hasEndPoint(end2)) {
                if (auto* line = new (std::nothrow) AcDbLine(start1, start2))
                    entities.append(line);
                if (auto* line = new (std::nothrow) AcDbLine(end1, end2))
                    entities.append(line);
            }
        }
        delete projected1;
        delete projected2;
    }
    const AcGeMatrix3d back =
        AcGeMatrix3d::translation(mAxis.startPoint().orthoProject(plane) - AcGePoint3d::kOrigin);
    for (int i = first; i < entities.length(); ++i)
        static_cast<AcDbEntity*>(entities[i])->transformBy(back);
    return Acad::eOk;
}

int Ov_Revolved::copyAs2DView() {
    assertReadEnabled();
    Ov_Revolved view;
    if (view.copyFrom(this) != Acad::eOk)
        return 1;
    const AcGePoint3d axisStart = mAxis.startPoint();
    const AcGeVector3d axisDirection = mAxis.endPoint() - axisStart;
    if (mSweep < 0.0) {
        // The same body swept the positive way from the other end.
        view.transformBy(
            AcGeMatrix3d::rotation(2.0 * 3.141592653589793 + mSweep, axisDirection, axisStart));
        view.setSweep(-mSweep);
    }
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    const AcGePlane plane = ov_Cust_getViewPlane();
    AcArray<void*> entities;
    view.copyAs2DView(entities, plane);
    for (int i = 0; i < entities.length(); ++i) {
        AcDbObjectId id;
        auto* entity = static_cast<AcDbEntity*>(entities[i]);
        if (!ov_Cust_appendToModelSpace(id, entity))
            delete entity;
    }
    if ((ov_CustomDrawMode_get() & 0x1) != 0) {
        AcDbLine* centerLine = ov_Cust_newCenterLine(axisStart, mAxis.endPoint());
        ov_Cust_addProjectionToModelSpace(
            centerLine, plane, database != nullptr ? database->clayer() : AcDbObjectId::kNull);
        delete centerLine;
    }
    return 1;
}

AcDbEntity* Ov_Revolved::subentPtr(const AcDbFullSubentPath&) const {
    assertReadEnabled();
    return ov_Cust_newAxisSubentity(this, mAxis.startPoint(), mAxis.endPoint());
}

int Ov_Revolved::copyAsMesh() {
    assertReadEnabled();
    int added = 1;
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray vertices;
        AcDbPolygonMesh* mesh = newCurveMesh(i, vertices);
        AcDbObjectId id;
        added = ov_Cust_addPolygonMesh(id, mesh, vertices);
    }
    return added;
}

Acad::ErrorStatus Ov_Revolved::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    if ((word & 0x1) != 0) {
        if (auto* axis = new (std::nothrow) AcDbLine(mAxis.startPoint(), mAxis.endPoint()))
            entities.append(axis);
    }
    if ((word & 0x2) != 0) {
        curveToEntities(entities, mCurves);
    } else if ((word & 0x10) != 0) {
        // Mesh mode adds the meshes to model space at once and hands back nothing for them.
        for (int i = 0; i < mCurves.length(); ++i) {
            AcGePoint3dArray vertices;
            AcDbPolygonMesh* mesh = newCurveMesh(i, vertices);
            if (mesh == nullptr)
                continue;
            ov_Cust_setMeshPropertiesFrom(mesh, this);
            AcDbObjectId id;
            ov_Cust_addPolygonMesh(id, mesh, vertices);
        }
    }
    return Acad::eOk;
}

AcDbPolygonMesh* Ov_Revolved::newCurveMesh(int index, AcGePoint3dArray& vertices) const {
    int columns = 0;
    const int rows = meshRingCount() + 1;
    if (!meshRings(nullptr, index, vertices, columns))
        return nullptr;
    return ov_Cust_newPolygonMesh(rows, columns, false, false);
}
