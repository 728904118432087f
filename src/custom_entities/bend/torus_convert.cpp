/* torus_convert.cpp - Ov_Torus's conversions into host objects: the polygon and polyface meshes
 * in model space, the solid, the curves of a flat view, the centre lines as host entities, and the
 * entities handed to explode. */
#include <cmath>

#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "db_meshvertex.h"
#include "db_region.h"
#include "ov_cust_settings.h"
#include "ov_torus.h"
#include "torus_shared.h"

namespace {

/* Tube radii this far apart or more make a reducing elbow, which has no solid. The slack
 * keeps radii written as 10 and 10.0001 on the reducing side, whose difference comes out a
 * rounding error below the tolerance. */
const double kTaperTolerance = 0.0001 - 1e-12;

/* Appends the projection of the curve onto the plane (when it has one) and answers the
 * projection's status. */
Acad::ErrorStatus appendProjection(const AcDbCurve& curve, const AcGePlane& plane,
                                   AcArray<AcDbEntity*>& entities) {
    // The projected curve is newly made and passes into the array; its status is returned even
    // when it fails and nothing is appended.
    AcDbCurve* projected = nullptr;
    const Acad::ErrorStatus status = curve.getOrthoProjectedCurve(plane, projected);
    if (status == Acad::eOk && projected != nullptr)
        entities.append(projected);
    return status;
}

} // namespace

// Answers 1 when getMesh yields a mesh and 0 when it yields null.
int Ov_Torus::copyAsMesh() {
    return getMesh() != nullptr ? 1 : 0;
}

void Ov_Torus::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) {
    assertReadEnabled();
    // Stations come from the sweep at density n and segments from n, each passed through
    // ov_Torus_evenCount; with fewer than one station there is no grid and nothing is appended.
    const int stations = ov_Torus_evenCount(ov_Torus_sweepCount(mSweepAngle, n));
    const int segments = ov_Torus_heldSegments(ov_Torus_evenCount(n));
    if (stations < 1)
        return;
    AcGePoint3dArray grid;
    // The vertex list takes segments before stations; ov_Torus_shellFaces indexes it as (stations
    // + 1) rows of (segments + 1) points.
    getVertexList(&grid, static_cast<Adesk::Int16>(segments), static_cast<Adesk::Int16>(stations));
    AcArray<Adesk::Int32> faces;
    ov_Torus_shellFaces(stations, segments, faces);
    // Every grid cell is two triangles, so 4 stations of 8 segments give 2 * 4 * 8 = 64 faces; a
    // null id means no mesh was made, and none is reported.
    const AcDbObjectId id = ov_Cust_makePolyFaceMesh(grid, 2 * stations * segments, faces, nullptr);
    if (!id.isNull())
        ids.append(id);
}

/* The section circle at the start of the bend, facing the way the bend turns, revolved about
 * the bend's axis by the sweep: the solid is made in its place, with no motion after. */
AcDb3dSolid* Ov_Torus::asAcDb3dSolid() const {
    assertReadEnabled();
    // No solid for a zero bend radius, two zero tube radii, or a taper: radii 10 and 10.0001
    // differ by about 0.0001, which is not below kTaperTolerance, so they get null.
    if (mRadius == 0.0 || (mTubeStartRadius == 0.0 && mTubeEndRadius == 0.0) ||
        std::fabs(mTubeStartRadius - mTubeEndRadius) >= kTaperTolerance)
        return nullptr;
    const AcGeVector3d axis = unitNormal();
    const AcGeVector3d radial = radialAt(mStartAngle);
    if (radial.isZeroLength()) // no normal, or a start axis along it: no plane to bend in
        return nullptr;
    // The circle's normal, axis × radial, is the bend's tangent at the start, so the circle lies
    // in the plane of the axis and the radial, centred mRadius out; the start tube radius stands
    // for both because the check above keeps them within tolerance.
    AcDbCircle section(mCenter + radial * mRadius, axis.crossProduct(radial), mTubeStartRadius);
    AcDbVoidPtrArray curves, regions;
    curves.append(&section);
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.isEmpty())
        return nullptr;
    auto* region = static_cast<AcDbRegion*>(regions[0]);
    auto* solid = new (std::nothrow) AcDb3dSolid;
    // Starting from eOutOfMemory lets a failed allocation take the same cleanup and null return as
    // a failed revolve.
    Acad::ErrorStatus status = Acad::eOutOfMemory;
    if (solid != nullptr)
        status = solid->revolve(region, mCenter, axis, mSweepAngle);
    // Every region from createFromCurves is deleted whether or not the revolve worked; the circle
    // lives on the stack and needs no deletion.
    for (int i = 0; i < regions.length(); ++i)
        delete static_cast<AcDbRegion*>(regions[i]);
    if (status != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    return solid;
}

void Ov_Torus::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    // The view direction plays no part; the entry is whatever asAcDb3dSolid() returns.
    entities.append(asAcDb3dSolid());
}

void Ov_Torus::asACIS(AcDb3dSolid*& solid, const AcGePoint3d& sectionCenter,
                      const AcGePoint3d& axisPoint, const AcGeVector3d& axisDirection,
                      double sectionRadius, const AcGeVector3d& referenceVector, double, double,
                      double angle) const {
    // Cleared first so that each early return leaves the caller with null.
    solid = nullptr;
    // The section's normal is the vector perpendicular to referenceVector that perpVector picks;
    // the two unnamed doubles are not used.
    AcDbCircle section(sectionCenter, referenceVector.perpVector(), sectionRadius);
    AcDbVoidPtrArray curves, regions;
    curves.append(&section);
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.isEmpty())
        return;
    solid = new (std::nothrow) AcDb3dSolid;
    if (solid != nullptr)
        solid->revolve(static_cast<AcDbRegion*>(regions[0]), axisPoint, axisDirection, angle);
    for (int i = 0; i < regions.length(); ++i)
        delete static_cast<AcDbRegion*>(regions[i]);
}

Acad::ErrorStatus Ov_Torus::copyAs2DView(AcArray<AcDbEntity*>& entities,
                                         const AcGePlane& plane) const {
    assertReadEnabled();
    AcGePoint3dArray first, second;
    getEdgeArrays(&first, &second);
    for (const AcGePoint3dArray* edge : {&first, &second}) {
        // Each edge array becomes lines between consecutive points; an array of fewer than two
        // points adds none.
        for (int i = 0; i + 1 < edge->length(); ++i)
            appendProjection(AcDbLine((*edge)[i], (*edge)[i + 1]), plane, entities);
    }
    const AcGeVector3d n = unitNormal();
    const AcGePoint3d p = getStartPoint(), q = getEndPoint();
    // The end circles stand normal to the bend's tangent at each end, each with the tube radius of
    // that end.
    const AcDbCircle start(p, (mCenter - p).crossProduct(n), mTubeStartRadius);
    const AcDbCircle end(q, (q - mCenter).crossProduct(n), mTubeEndRadius);
    appendProjection(start, plane, entities);
    // Only this last projection's status is returned; those of the edge lines and the start circle
    // are not looked at.
    return appendProjection(end, plane, entities);
}

Acad::ErrorStatus Ov_Torus::copyAs2DView(AcArray<AcDbEntity*>* entities,
                                         const AcGeVector3d& viewDirection) const {
    // The plane is the UCS plane for the given view direction.
    return copyAs2DView(*entities, ov_Cust_getUcsPlane(viewDirection));
}

int Ov_Torus::copyAs2DView() {
    AcGeVector3d view;
    ov_Cust_getCurrViewDir(view);
    const AcGePlane plane = ov_Cust_getUcsPlane(view);
    AcArray<AcDbEntity*> entities;
    // The projected entities are new, so each one that model space does not take is deleted here.
    copyAs2DView(entities, plane);
    for (int i = 0; i < entities.length(); ++i) {
        AcDbObjectId id;
        if (!ov_Cust_appendToModelSpace(id, entities[i]))
            delete entities[i];
    }
    // Centre lines are added only when the custom draw mode has its centre-line bit; either way
    // the answer is 1.
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0)
        return 1;
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId linetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    AcArray<void*> centerLines;
    getAcDbCenterline(view, centerLines);
    for (int i = 0; i < centerLines.length(); ++i) {
        // getAcDbCenterline yields arcs and lines, so every entry is a curve, and each is deleted
        // after its projection whether that worked or not.
        auto* curve = static_cast<AcDbCurve*>(centerLines[i]);
        AcDbCurve* projected = nullptr;
        if (curve->getOrthoProjectedCurve(plane, projected) == Acad::eOk && projected != nullptr) {
            // Projected centre lines take the working database's current layer and the centre-line
            // colour, plus the centre-line linetype when one is found.
            if (database != nullptr)
                projected->setLayer(database->clayer(), true);
            projected->setColorIndex(static_cast<Adesk::UInt16>(ov_Cust_getCenterLineColorIndex()),
                                     true);
            if (!linetype.isNull())
                projected->setLinetype(linetype, true);
            AcDbObjectId id;
            if (!ov_Cust_appendToModelSpace(id, projected))
                delete projected;
        }
        delete curve;
    }
    return 1;
}

/* The mesh is one of the caller's own, in no database, as the host's explode expects. */
Acad::ErrorStatus Ov_Torus::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    // The arc needs the centre-line bit and the mesh needs the mesh bit, both read from one mode
    // word, so explode can give an arc, a mesh, both or nothing, and always eOk.
    const int word = ov_CustomDrawMode_get();
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (AcDbArc* arc = newBendArc())
            entities.append(arc);
    }
    if ((word & OV_CUSTDRAW_MESH) == 0)
        return Acad::eOk;
    AcGePoint3dArray vertices;
    AcDbPolygonMesh* mesh = ov_Torus_newMesh(*this, vertices);
    if (mesh == nullptr)
        return Acad::eOk;
    for (int i = 0; i < vertices.length(); ++i) {
        auto* vertex = new (std::nothrow) AcDbPolygonMeshVertex(vertices[i]);
        // A vertex that cannot be made or appended drops the whole mesh, while the arc, if any, is
        // still handed back.
        if (vertex == nullptr || mesh->appendVertex(vertex) != Acad::eOk) {
            delete vertex;
            delete mesh;
            return Acad::eOk;
        }
    }
    mesh->setPropertiesFrom(this, true);
    entities.append(mesh);
    return Acad::eOk;
}

void Ov_Torus::getAcDbCenterlineForHide(const AcGeVector3d& direction,
                                        AcArray<void*>& entities) const {
    assertReadEnabled();
    // Needs both the centre-line bit and showCenterlineOnHide; a single-curve form takes 16 sample
    // points of the bend curve, and every list is moved toward direction before it becomes a
    // centre-line polyline.
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 || !showCenterlineOnHide())
        return;
    AcArray<AcGePoint3dArray> lists;
    const int form = ov_Torus_centerLineForm(*this, lists);
    if (form == 1) {
        AcGePoint3dArray points;
        ov_Torus_bendCurve(*this).getSamplePoints(16, points);
        lists.append(points);
    }
    for (int i = 0; i < lists.length(); ++i) {
        adjustPointsForCenterlineHide(direction, &lists[i]);
        if (AcDb3dPolyline* polyline = ov_Torus_newCenterLinePolyline(lists[i]))
            entities.append(polyline);
    }
}

void Ov_Torus::getAcDbCenterline(const AcGeVector3d&, AcArray<void*>& entities) const {
    assertReadEnabled();
    AcArray<AcGePoint3dArray> lists;
    const int form = ov_Torus_centerLineForm(*this, lists);
    // Form 1 is the bend as one arc; the other forms give line legs from their lists, and form 0
    // leaves the lists empty, so it gives nothing.
    if (form == 1) {
        if (AcDbArc* arc = newBendArc())
            entities.append(arc);
        return;
    }
    /* Legs as lines: each list's points joined in turn, a half turn's quarters apart. */
    for (int i = 0; i < lists.length(); ++i) {
        const AcGePoint3dArray& list = lists[i];
        for (int k = 0; k + 1 < list.length(); ++k) {
            // A six-point list is taken as two three-point legs, so the join between its third and
            // fourth points is left out.
            if (list.length() == 6 && k == 2)
                continue;
            if (AcDbLine* line = ov_Cust_newCenterLine(list[k], list[k + 1]))
                entities.append(line);
        }
    }
}
