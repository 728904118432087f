/* cylinder_convert.cpp - Ov_Cylinder turned into host objects: explosion, a polygon mesh and
 * polyface meshes in model space, solids (also bound to a viewport, and in place of the pipe),
 * centre lines plain and lifted for hidden-line output, the curves of a flat view of its pieces,
 * and the sub-entities its selection markers name. */
#include <cmath>
#include <vector>

#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "cylinder_pieces.h"
#include "cylinder_values.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "cust_angles.h"

namespace {

/* Samples of a half rim in a flat view. */
const int kHalfRimSamples = 16;

/* Moves sample k of the half circle along the unit direction by radius / 8 times
 * sin(2 k pi / (count - 1)): one full wave. */
void waveBreakOutline(AcGePoint3dArray& points, double radius, const AcGeVector3d& direction) {
    const int count = points.length();
    // With fewer than two points, count - 1 would be zero in the divisor, and a zero direction has
    // no normal.
    if (count < 2 || direction.isZeroLength())
        return;
    const AcGeVector3d unit = direction.normal();
    // With 17 points, k = 4 gives sin(pi/2) = 1 and moves the point by radius / 8. k = 0 and k =
    // 16 give 0, so both ends of the half circle stay in place.
    for (int k = 0; k < count; ++k)
        points[k] += unit * (radius * 0.125 * std::sin(2.0 * k * kPi / (count - 1)));
}

/* Appends to curves the projection onto the plane of each curve (a curve without one is left
 * out); the curves themselves stay the caller's. */
void appendProjections(AcArray<void*>& curves, const std::vector<const AcDbCurve*>& sources,
                       const AcGePlane& plane) {
    AcArray<AcDbCurve*> in, out;
    for (const AcDbCurve* curve : sources)
        in.append(const_cast<AcDbCurve*>(curve));
    // Curves that have no projection are missing from out, so out can be shorter than in.
    ov_Cust_projectCurves(out, in, plane);
    for (int i = 0; i < out.length(); ++i)
        curves.append(out[i]);
}

/* One projected line per pair of consecutive points. */
void appendProjectedSegments(const AcGePoint3dArray& points, AcArray<void*>& curves,
                             const AcGePlane& plane) {
    // n points give n - 1 temporary lines, each projected on its own.
    for (int i = 0; i + 1 < points.length(); ++i) {
        const AcDbLine segment(points[i], points[i + 1]);
        appendProjections(curves, {&segment}, plane);
    }
}

/* Adds the entity to model space, or deletes it when it cannot be added. */
void addOrDelete(AcDbEntity* entity) {
    AcDbObjectId id;
    if (entity != nullptr && !ov_Cust_appendToModelSpace(id, entity))
        delete entity;
}

} // namespace

int Ov_Cylinder::copyAsMesh() const {
    assertReadEnabled();
    // The segment count is held to 3 to 1024, so a density of 0 still gives a triangle ring and
    // 5000 gives 1024.
    const int n = ov_Cust_pipeSegments(mNDensity);
    AcGePoint3dArray ring;
    ov_Cust_getCircleRingPoints(mStart, mEnd, mEnd - mStart, mRadius, mRadius, n, ring);
    // Two points are taken out of the ring list before it fills the 2 by n grid set up below.
    ring.removeAt(n);
    ring.removeLast();
    auto* mesh = new (std::nothrow) AcDbPolygonMesh();
    if (mesh == nullptr)
        return 0;
    // A quad surface mesh here, while explode builds a simple mesh from the same ring.
    mesh->setPolyMeshType(AcDb::kQuadSurfaceMesh);
    mesh->setMSize(2);
    mesh->setNSize(static_cast<Adesk::Int16>(n));
    // M runs between the two end rings and stays open; N runs round the pipe and is closed.
    mesh->makeMOpen();
    mesh->makeNClosed();
    AcDbObjectId id;
    const int done = ov_Cust_appendPolygonMesh(id, mesh, ring);
    // A mesh that failed but already has an id belongs to the database and must not be deleted
    // here.
    if (done == 0 && mesh->objectId().isNull())
        delete mesh;
    return done;
}

AcDb3dSolid* Ov_Cylinder::asAcDb3dSolid(int windowId) const {
    // A pipe cut by the front clip plane, or broken in the window, gets no solid, so the caller
    // draws it some other way.
    if (ov_Cust_isCylinderFrontClipped(AcGeLineSeg3d(mStart, mEnd)))
        return nullptr;
    return hasBreaksIn(windowId) ? nullptr : asAcDb3dSolid();
}

AcDb3dSolid* Ov_Cylinder::asAcDb3dSolid(int windowId, const AcDbObjectId& viewportId) const {
    // The same test as the overload above, but against the clip plane of the given viewport
    // object.
    if (ov_Cust_isCylinderFrontClippedVPObjId(&viewportId, AcGeLineSeg3d(mStart, mEnd)))
        return nullptr;
    return hasBreaksIn(windowId) ? nullptr : asAcDb3dSolid();
}

/* A pipe without a solid adds nothing, so that the caller never meets a null entry. */
void Ov_Cylinder::asAcDb3dSolid(const AcGeVector3d&, AcArray<void*>& entities) const {
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        entities.append(solid);
}

void Ov_Cylinder::getAcDbCenterline(AcArray<void*>& entities) const {
    assertReadEnabled();
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0)
        return;
    // Pieces are taken for the window of the last drawn viewport, a shared module value, so a
    // broken pipe gives one line per piece.
    forEachPiece(ov_Cust_pipeDrawValues().lastViewportWindowId, false,
                 [&](const Ov_Cylinder& piece) {
                     if (AcDbLine* line = ov_Cust_newCenterLine(piece.mStart, piece.mEnd))
                         entities.append(line);
                 });
}

void Ov_Cylinder::getAcDbCenterlineForHide(const AcGeVector3d& viewDirection,
                                           AcArray<void*>& entities) const {
    // Window 0 stands in for the caller's window here.
    getAcDbCenterlineForHide(0, viewDirection, entities);
}

void Ov_Cylinder::getAcDbCenterlineForHide(int windowId, const AcGeVector3d& viewDirection,
                                           AcArray<void*>& entities) const {
    assertReadEnabled();
    // Nothing is added for single-line pipes, when the centreline mode is off, or when the pipe
    // does not show its centre line on hide.
    if ((mDrawStyle & kSingleLineOnly) != 0 ||
        (ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) == 0 ||
        (mDrawStyle & kShowCenterlineOnHide) == 0)
        return;
    AcGeTol tolerance;
    tolerance.setEqualPoint(0.01);
    tolerance.setEqualVector(0.01);
    const AcGeVector3d axis = mEnd - mStart;
    // When the view direction gives no usable angle, the line runs along the whole axis without
    // lift and without splitting into pieces.
    if (viewDirection.isZeroLength() || axis.isZeroLength() ||
        axis.isParallelTo(viewDirection, tolerance)) {
        if (AcDbLine* line = ov_Cust_newCenterLine(mStart, mEnd))
            entities.append(line);
        return;
    }
    /* Just outside the wall, so that hidden-line removal does not hide it behind the pipe. */
    const AcGeVector3d lift =
        viewDirection.normal() * (mRadius / std::sin(viewDirection.angleTo(axis)) * 1.0001);
    forEachPiece(windowId, false, [&](const Ov_Cylinder& piece) {
        if (AcDbLine* line = ov_Cust_newCenterLine(piece.mStart + lift, piece.mEnd + lift))
            entities.append(line);
    });
}

Acad::ErrorStatus Ov_Cylinder::copyAs2DView(AcArray<void*>& curves, const AcGePlane& plane) {
    assertReadEnabled();
    OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
    // Stored in the shared values, where the clip drawing reads it as the axis of the pipe's
    // cylinder.
    values.currentPipeAxis = mEnd - mStart;
    const AcGeVector3d planeNormal = plane.normal();
    forEachPiece(values.lastViewportWindowId, false, [&](const Ov_Cylinder& piece) {
        AcGePoint3dArray a, b;
        piece.testFunc11(piece.mStart, kHalfRimSamples, false, a);
        piece.testFunc11(piece.mEnd, kHalfRimSamples, false, b);
        const AcGeVector3d normal = piece.mStart - piece.mEnd;
        const bool curved = (piece.mDrawStyle & kBreaksStraight) == 0;
        // Each end draws its rim unless that rim is invisible: a wavy break outline for a broken
        // end with curved breaks, otherwise a full circle.
        for (int end = 0; end < 2; ++end) {
            if ((piece.mDrawStyle & (end == 0 ? kStartRimInvisible : kEndRimInvisible)) != 0)
                continue;
            const AcGePoint3d& center = end == 0 ? piece.mStart : piece.mEnd;
            if ((piece.mDrawStyle & (end == 0 ? kStartIsBroken : kEndIsBroken)) != 0 && curved) {
                AcGePoint3dArray half;
                ov_Cust_getCirclePointsCutByPlane(center, mRadius, normal, planeNormal,
                                                  kHalfRimSamples, half);
                waveBreakOutline(half, mRadius, normal);
                appendProjectedSegments(half, curves, plane);
                AcGeMatrix3d turn;
                // A half turn about the axis carries the wavy half onto the other side, which
                // completes the break outline.
                turn.setToRotation(kPi, normal, center);
                for (int i = 0; i < half.length(); ++i)
                    half[i].transformBy(turn);
                appendProjectedSegments(half, curves, plane);
            } else {
                const AcDbCircle rim(center, normal, mRadius);
                appendProjections(curves, {&rim}, plane);
            }
        }
        // The two side lines need at least two samples at each end.
        if (a.length() < 2 || b.length() < 2)
            return;
        AcGePoint3d b0 = b.first(), b1 = b.last();
        // If the first sample at the start is nearer the last sample at the end, the ends are
        // swapped, so the side lines join like to like and do not cross.
        if (a.first().distanceTo(b1) < a.first().distanceTo(b0))
            std::swap(b0, b1);
        const AcDbLine first(a.first(), b0), second(a.last(), b1);
        appendProjections(curves, {&first, &second}, plane);
    });
    // Always eOk; pieces that give no curves just add nothing.
    return Acad::eOk;
}

int Ov_Cylinder::copyAs2DView() {
    const AcGePlane view = ov_Cust_getViewPlane();
    AcArray<void*> lines;
    // The centre lines are projected onto the view plane in model space, and each source line is
    // deleted afterwards.
    getAcDbCenterline(lines);
    for (int i = 0; i < lines.length(); ++i) {
        auto* line = static_cast<AcDbLine*>(lines[i]);
        ov_Cust_addProjectionToModelSpace(line, view);
        delete line;
    }
    AcArray<void*> curves;
    copyAs2DView(curves, view);
    // Every projected curve ends up either in model space or deleted.
    for (int i = 0; i < curves.length(); ++i)
        addOrDelete(static_cast<AcDbEntity*>(curves[i]));
    // Always 1, whatever was added.
    return 1;
}

// Markers 1 to 4 give the axis line, 5 the start rim and 6 the end rim; any other marker gives
// null. The caller owns what is returned.
AcDbEntity* Ov_Cylinder::subentPtr(const AcDbFullSubentPath& path) const {
    assertReadEnabled();
    const Adesk::GsMarker index = path.subentId().index();
    AcDbEntity* entity = nullptr;
    if (index >= 1 && index <= 4)
        entity = new (std::nothrow) AcDbLine(mStart, mEnd);
    else if (index == 5 || index == 6)
        entity = new (std::nothrow) AcDbCircle(index == 5 ? mStart : mEnd, mStart - mEnd, mRadius);
    if (entity != nullptr)
        entity->setPropertiesFrom(this);
    return entity;
}

/* The mesh is added to model space on the current layer, as the drawing's own entity; it is
 * not handed back. */
Acad::ErrorStatus Ov_Cylinder::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    // Each part is added only when its draw mode bit is set, so several modes can add to one
    // explosion.
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0) {
        if (auto* line = new (std::nothrow) AcDbLine(mStart, mEnd))
            entities.append(line);
    }
    if ((word & OV_CUSTDRAW_WIREFRAME) != 0) {
        const AcGeVector3d v = mStart - mEnd;
        const AcGeVector3d p = v.perpVector().normal() * mRadius;
        // The two side lines lie on opposite sides, one offset by +p and one by -p. Any piece that
        // cannot be allocated is skipped.
        AcDbEntity* pieces[] = {new (std::nothrow) AcDbLine(mStart + p, mEnd + p),
                                new (std::nothrow) AcDbLine(mStart - p, mEnd - p),
                                new (std::nothrow) AcDbCircle(mStart, v, mRadius),
                                new (std::nothrow) AcDbCircle(mEnd, v, mRadius)};
        for (AcDbEntity* piece : pieces) {
            if (piece != nullptr)
                entities.append(piece);
        }
    }
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        const int n = ov_Cust_pipeSegments(mNDensity);
        AcGePoint3dArray ring;
        ov_Cust_getCircleRingPoints(mStart, mEnd, mEnd - mStart, mRadius, mRadius, n, ring);
        ring.removeAt(n);
        ring.removeLast();
        auto* mesh = new (std::nothrow) AcDbPolygonMesh();
        if (mesh != nullptr) {
            mesh->setPolyMeshType(AcDb::kSimpleMesh);
            mesh->setMSize(2);
            mesh->setNSize(static_cast<Adesk::Int16>(n));
            mesh->makeMOpen();
            mesh->makeNClosed();
            mesh->setPropertiesFrom(this, true);
            // The mesh goes on the current layer, in place of the pipe's own layer copied just
            // above.
            if (AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase())
                mesh->setLayer(database->clayer());
            AcDbObjectId id;
            // A mesh that has an id is owned by the database even when the append reports failure.
            if (ov_Cust_appendPolygonMesh(id, mesh, ring) == 0 && mesh->objectId().isNull())
                delete mesh;
        }
    }
    // Always eOk, even when no mode bit added anything.
    return Acad::eOk;
}

/* The host frustum is centred on the origin along z; it is turned onto the axis and moved to
 * the middle of the pipe. */
AcDb3dSolid* Ov_Cylinder::asAcDb3dSolid() const {
    assertReadEnabled();
    const double height = mStart.distanceTo(mEnd);
    // The negated tests also refuse NaN values. Single-line pipes, zero-length pipes and radii of
    // zero or less give no solid.
    if ((mDrawStyle & kSingleLineOnly) != 0 || !(height > 0.0) || !(mRadius > 0.0))
        return nullptr;
    auto* solid = new (std::nothrow) AcDb3dSolid();
    if (solid == nullptr)
        return nullptr;
    // Base, top and y radius all equal mRadius, so the frustum is a plain cylinder.
    if (solid->createFrustum(height, mRadius, mRadius, mRadius) != Acad::eOk) {
        delete solid;
        return nullptr;
    }
    const AcGeVector3d axis = (mEnd - mStart).normal();
    // The right-hand matrix acts first: planeToWorld turns z onto the axis, then the translation
    // moves the solid to the midpoint.
    const AcGeMatrix3d place = AcGeMatrix3d::translation(getCenterPoint() - AcGePoint3d::kOrigin) *
                               AcGeMatrix3d::planeToWorld(axis);
    solid->transformBy(place);
    solid->setPropertiesFrom(this);
    return solid;
}

void Ov_Cylinder::asAcDbPolyFaceMesh(int n, AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    if ((mDrawStyle & kSingleLineOnly) != 0)
        return;
    // The current view direction is stored in the shared values, where the mesh building can read
    // it.
    ov_Cust_getCurrViewDir(ov_Cust_pipeDrawValues().lastViewDirection);
    polyFaceMeshes(ov_Cust_pipeDrawValues().lastViewportWindowId, nullptr, n, false, true, ids);
}

void Ov_Cylinder::asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection, int windowId, int n,
                                     AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    if ((mDrawStyle & kSingleLineOnly) != 0)
        return;
    ov_Cust_pipeDrawValues().lastViewDirection = viewDirection;
    // A default-constructed id is null, so no particular viewport is named.
    const AcDbObjectId current;
    polyFaceMeshes(windowId, &current, n, true, true, ids);
}

void Ov_Cylinder::asAcDbPolyFaceMesh(const AcGeVector3d& viewDirection,
                                     const AcDbObjectId& viewportId, int, int n,
                                     AcArray<AcDbObjectId>& ids) const {
    assertReadEnabled();
    if ((mDrawStyle & kSingleLineOnly) != 0)
        return;
    ov_Cust_pipeDrawValues().lastViewDirection = viewDirection;
    // The window comes from the shared last-viewport value, and the given viewport id is passed
    // on.
    polyFaceMeshes(ov_Cust_pipeDrawValues().lastViewportWindowId, &viewportId, n, true, false, ids);
}
