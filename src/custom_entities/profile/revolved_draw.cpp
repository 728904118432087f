/* revolved_draw.cpp - Ov_Revolved's drawing: the profile sampled into sweep lists, turned
 * about the axis into vertex rings, and drawn per curve as a shell of triangles (edges shown
 * where the surface turns away from the viewer) or as a mesh; the rims, the axis as centre
 * line, proxy graphics and the dispatch by draw mode, regeneration type and shade mode. */
#include <algorithm>
#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_profilecurves.h"
#include "ov_revolved.h"
#include "revolved_shell.h"
#include "cust_angles.h"

namespace {

/* How far a sampled point on the axis is moved off it. */
const double kAxisOffset = 1e-5;
// Selection marker for every face, mesh and shell this entity draws; the centre line is the only
// geometry that does not set it here.
const int kFaceMarker = 2;
// The rims carry their own marker, so a pick on a rim arc or circle returns a different marker
// from a pick on the surface.
const int kRimMarker = 3;

/* The smallest distance from the point to a point of the list; 0 for an empty list. */
double getNearestDistance(const AcGePoint3dArray& points, const AcGePoint3d& point) {
    // The first point seeds the minimum through the i == 0 test, so no large sentinel value is
    // needed.
    double nearest = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        const double distance = point.distanceTo(points[i]);
        if (i == 0 || distance < nearest)
            nearest = distance;
    }
    return nearest;
}

} // namespace

// Compares the magnitude of the sweep with 2π, so a sweep of -2π also counts as a full turn. A
// sweep of 6.2831858 passes because it is within 1e-6 of 2π.
bool Ov_Revolved::isFullTurn() const {
    return std::fabs(std::fabs(mSweep) - kTwoPi) <= 1e-6;
}

// A negative mesh density is clamped to 0, which leaves one row of vertices: the profile itself,
// unrotated.
int Ov_Revolved::meshRingCount() const {
    return std::max<int>(mMeshDensity, 0);
}

// Appends to points rather than replacing them. With count <= 0, the count comes from the view's
// facet deviation, and codes '3' and '4' get at least 2 segments. The return value is always 1.
int Ov_Revolved::getSweepList(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                              AcGePoint3dArray& points, int count) {
    const char code = getCurveTypeCode(curve);
    if (count <= 0) {
        count = chooseCurveSegmentCount(draw, curve, kAcGiMaxDevForFacet);
        if ((code == '3' || code == '4') && count < 2)
            count = 2;
    }
    const int first = points.length();
    sampleCurvePoints(draw, curve, points, count);
    // The sampler runs from the curve's end back to its start; the sweep list runs forward.
    for (int i = first, j = points.length() - 1; i < j; ++i, --j)
        points.swap(i, j);
    return 1;
}

// Produces rings + 1 copies of the sweep list, row by row, with row r rotated by r·mSweep/rings
// about the axis through its start point. With rings = 4 and a sweep of π, the angles are 0, π/4,
// π/2, 3π/4 and π. The output is cleared first, and the return value is always 0.
int Ov_Revolved::getVertexList(const AcGePoint3dArray& sweepList, AcGePoint3dArray& vertices,
                               int rings) const {
    const int count = sweepList.length();
    rings = std::max(rings, 0);
    vertices.setLogicalLength(0);
    vertices.setPhysicalLength((rings + 1) * count);
    const AcGeVector3d axis = mAxis.endPoint() - mAxis.startPoint();
    const AcGePoint3d base = mAxis.startPoint();
    // With 0 rings the step is 0, so only the unrotated row is written.
    const double step = rings > 0 ? mSweep / rings : 0.0;
    double angle = 0.0;
    for (int r = 0; r <= rings; ++r, angle += step) {
        for (int j = 0; j < count; ++j) {
            // Copied first because rotateBy changes the point in place, and the sweep list must
            // stay untouched.
            AcGePoint3d point = sweepList[j];
            vertices.append(point.rotateBy(angle, axis, base));
        }
    }
    return 0;
}

// A profile point lying on the axis line rotates to itself, so every ring would share that vertex.
// Each such point is moved kAxisOffset towards the next point, and the last one away from the one
// before it. Nothing changes when the axis has zero length.
void Ov_Revolved::adjustForPointsOnAxis(AcGePoint3dArray& points) const {
    const AcGeVector3d axis = mAxis.endPoint() - mAxis.startPoint();
    if (axis.isZeroLength())
        return;
    const AcGeLine3d line(mAxis.startPoint(), axis);
    const int n = points.length();
    // A point on the axis that equals its successor gives a zero vector, so it is left where it
    // is.
    for (int i = 0; i + 1 < n; ++i) {
        const AcGeVector3d towards = points[i + 1] - points[i];
        if (line.isOn(points[i]) && !towards.isZeroLength())
            points[i] += towards.normal() * kAxisOffset;
    }
    // The last point has no successor, so it is pushed outward along the direction of its final
    // segment.
    if (n >= 2 && line.isOn(points[n - 1])) {
        const AcGeVector3d away = points[n - 1] - points[n - 2];
        if (!away.isZeroLength())
            points[n - 1] += away.normal() * kAxisOffset;
    }
}

// An index outside mCurves gives an empty list. No draw context is passed, so the segment count is
// chosen without a view.
AcGePoint3dArray Ov_Revolved::getSweepPoints(int index) const {
    AcGePoint3dArray points;
    if (index >= 0 && index < mCurves.length())
        getSweepList(nullptr, mCurves[index], points, 0);
    return points;
}

AcGePoint3dArray Ov_Revolved::getEndSweepPts() const {
    AcGePoint3dArray all;
    return getEndSweepPts(all);
}

// For each curve with a non-empty sweep list, in curve order, returns its first and last points.
// all is cleared and then gets the full lists, concatenated.
AcGePoint3dArray Ov_Revolved::getEndSweepPts(AcGePoint3dArray& all) const {
    AcGePoint3dArray ends;
    all.setLogicalLength(0);
    for (int i = 0; i < mCurves.length(); ++i) {
        const AcGePoint3dArray points = getSweepPoints(i);
        if (points.isEmpty())
            continue;
        ends.append(points.first());
        ends.append(points.last());
        all.append(points);
    }
    return ends;
}

AcGePoint3dArray Ov_Revolved::getAllSweepPts() const {
    AcGePoint3dArray all;
    getEndSweepPts(all);
    return all;
}

// The curve's own density sets the sampling count. The row count is computed in long long, so
// rows·columns cannot overflow int before it is compared with kOvMostRingVertices. Returns false
// for an empty sweep list or too many vertices, and callers then skip the curve. index is not
// range-checked.
bool Ov_Revolved::meshRings(const AcGiCommonDraw* draw, int index, AcGePoint3dArray& vertices,
                            int& columns) const {
    AcGePoint3dArray sweepList;
    getSweepList(draw, mCurves[index], sweepList, densityAt(index));
    columns = sweepList.length();
    const long long rows = meshRingCount() + 1LL;
    if (columns == 0 || rows * columns > kOvMostRingVertices)
        return false;
    getVertexList(sweepList, vertices, meshRingCount());
    return true;
}

// Only curves whose mesh passes meshRings add points. With no such curve, an empty point list is
// handed to ov_Cust_setExtentsToPoints.
Acad::ErrorStatus Ov_Revolved::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray all;
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray vertices;
        int columns = 0;
        if (meshRings(nullptr, i, vertices, columns))
            all.append(vertices);
    }
    return ov_Cust_setExtentsToPoints(extents, all);
}

// Each curve becomes a (rings + 1) × columns mesh. Curves that meshRings rejects are left out of
// the drawing.
void Ov_Revolved::viewportDrawMesh(AcGiViewportDraw* mode) {
    mode->subEntityTraits().setSelectionMarker(kFaceMarker);
    const int rings = meshRingCount();
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray vertices;
        int columns = 0;
        if (!meshRings(mode, i, vertices, columns))
            continue;
        if (mode->regenType() == kAcGiHideOrShadeCommand) {
            // Every edge shows where it is a silhouette of the view.
            const AcArray<Adesk::UInt8> visibility =
                revolvedBytes(revolvedMeshEdgeCount(rings, columns), kAcGiSilhouette);
            AcGiEdgeData edges;
            edges.setVisibility(visibility.asArrayPtr());
            mode->geometry().mesh(rings + 1, columns, vertices.asArrayPtr(), &edges);
        } else {
            mode->geometry().mesh(rings + 1, columns, vertices.asArrayPtr());
        }
    }
}

// Every mesh edge gets the caller's visibility value. Sampling uses no draw context, so the proxy
// mesh does not depend on a view.
void Ov_Revolved::worldDrawMesh(AcGiWorldDraw* mode, int visibility) {
    mode->subEntityTraits().setSelectionMarker(kFaceMarker);
    const int rings = meshRingCount();
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray vertices;
        int columns = 0;
        if (!meshRings(nullptr, i, vertices, columns))
            continue;
        const AcArray<Adesk::UInt8> edgeVisibility = revolvedBytes(
            revolvedMeshEdgeCount(rings, columns), static_cast<Adesk::UInt8>(visibility));
        AcGiEdgeData edges;
        edges.setVisibility(edgeVisibility.asArrayPtr());
        mode->geometry().mesh(rings + 1, columns, vertices.asArrayPtr(), &edges);
    }
}

// Per curve, the profile is sampled, moved off the axis, and revolved into a triangle shell. The
// ring count comes from the circle segment count for the farthest profile distance, scaled by the
// sweep. farthest is not reset between curves, so it is the largest distance over this curve and
// all earlier ones.
void Ov_Revolved::viewportDrawShell(AcGiViewportDraw* mode) {
    const AcGiRegenType regenType = mode->regenType();
    AcGeMatrix3d toEye;
    mode->viewport().getModelToEyeTransform(toEye);
    double farthest = 0.0;
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray sweepList;
        getSweepList(mode, mCurves[i], sweepList, 0);
        adjustForPointsOnAxis(sweepList);
        for (int j = 0; j < sweepList.length(); ++j)
            farthest = std::max(farthest, mAxis.distanceTo(sweepList[j]));
        const int rings =
            revolvedRingCount(ov_Cust_getCircleSegmentCountForCircle(mode, farthest), mSweep);
        RevolvedShell shell;
        // A render regen passes no transform, so build leaves every facing byte at 0.
        if (!shell.build(*this, sweepList, rings,
                         regenType == kAcGiRenderCommand ? nullptr : &toEye))
            continue;
        mode->subEntityTraits().setSelectionMarker(kFaceMarker);
        if (regenType == kAcGiRenderCommand) {
            // Render draws plain triangles with no edge or face visibility data.
            shell.draw(mode->geometry(), nullptr, nullptr);
            continue;
        }
        // Hide/shade starts every edge as silhouette, other regens start them invisible;
        // applyEdgeRules then marks the outline edges.
        shell.startEdges(regenType == kAcGiHideOrShadeCommand ? kAcGiSilhouette : kAcGiInvisible);
        // The profile counts as closed when its first and last sampled points are equal. A
        // polyline curve (code '1') shows every quad boundary. The diagonal and between values are
        // both passed as 1.
        shell.applyEdgeRules(RevolvedShellRules{sweepList.first().isEqualTo(sweepList.last()),
                                                isFullTurn(), getCurveTypeCode(mCurves[i]) == '1',
                                                1, 1});
        if (regenType == kAcGiHideOrShadeCommand) {
            // Declared in this branch so it exists for the whole silhouette shell draw and is
            // destroyed when the branch ends.
            const OvCustSilhouettesOn silhouettes;
            shell.draw(mode->geometry(), &shell.edgeVisibility(), nullptr);
        } else {
            // In other regens the facing bytes double as face visibility, so triangles with facing
            // 0 in eye space get visibility 0.
            shell.draw(mode->geometry(), &shell.edgeVisibility(), &shell.facing());
        }
    }
}

// Works like viewportDrawShell but uses an identity matrix, so facing is judged by the model z
// axis instead of the view direction.
void Ov_Revolved::worldDrawShell(AcGiWorldDraw* mode, int visibility) {
    const AcGiRegenType regenType = mode->regenType();
    const AcGeMatrix3d identity;
    double farthest = 0.0;
    for (int i = 0; i < mCurves.length(); ++i) {
        const AcGeCurve3d* curve = mCurves[i];
        const char code = getCurveTypeCode(curve);
        // Arcs are cut by the view's facet deviation for a full circle of their radius.
        int count = 0;
        // For arcs and ellipses, the count is the circle segment count for the radius (the major
        // radius for an ellipse) at the facet deviation.
        if (code == '3')
            count = ov_Cust_getCircleSegmentCount(
                mode, static_cast<const AcGeCircArc3d*>(curve)->radius(), kAcGiMaxDevForFacet);
        else if (code == '4')
            count = ov_Cust_getCircleSegmentCount(
                mode, static_cast<const AcGeEllipArc3d*>(curve)->majorRadius(),
                kAcGiMaxDevForFacet);
        AcGePoint3dArray sweepList;
        getSweepList(nullptr, curve, sweepList, count);
        adjustForPointsOnAxis(sweepList);
        for (int j = 0; j < sweepList.length(); ++j)
            farthest = std::max(farthest, mAxis.distanceTo(sweepList[j]));
        const int rings = revolvedRingCount(
            ov_Cust_getCircleSegmentCount(mode, farthest, kAcGiMaxDevForFacet), mSweep);
        RevolvedShell shell;
        if (!shell.build(*this, sweepList, rings,
                         regenType == kAcGiRenderCommand ? nullptr : &identity))
            continue;
        // Every edge starts with the caller's visibility.
        shell.startEdges(static_cast<Adesk::UInt8>(visibility));
        mode->subEntityTraits().setSelectionMarker(kFaceMarker);
        if (regenType == kAcGiRenderCommand) {
            // A render regen keeps the uniform edge bytes and draws no face data.
            shell.draw(mode->geometry(), &shell.edgeVisibility(), nullptr);
            continue;
        }
        // Arc and ellipse shells keep their uniform edges. Other curves get the outline rules,
        // with the diagonal 0 in standard display (1 otherwise) and edges between rings as
        // silhouettes.
        if (code != '3' && code != '4')
            shell.applyEdgeRules(RevolvedShellRules{
                sweepList.first().isEqualTo(sweepList.last()), isFullTurn(), code == '1',
                static_cast<Adesk::UInt8>(regenType == kAcGiStandardDisplay ? 0 : 1),
                kAcGiSilhouette});
        shell.draw(mode->geometry(), &shell.edgeVisibility(), nullptr);
        worldDrawRims(mode, visibility);
    }
}

// ends.first() is the first sampled point of the first curve, and ends.last() is the last sampled
// point of the last curve. The visibility argument is ignored.
void Ov_Revolved::worldDrawRims(AcGiWorldDraw* mode, int) {
    if ((mDrawStyle & (kStartRim | kEndRim)) == 0)
        return;
    const AcGePoint3d start = mAxis.startPoint();
    const AcGePoint3d end = mAxis.endPoint();
    const AcGeVector3d axis = end - start;
    mode->subEntityTraits().setSelectionMarker(kRimMarker);
    AcGePoint3dArray all;
    const AcGePoint3dArray ends = getEndSweepPts(all);
    if (ends.isEmpty())
        return;
    // A rim is the path of the profile's first (last) point: a sector arc for a partial
    // sweep; for a full turn the circle about the axis end through the nearest sweep point.
    const struct {
        int bit;
        AcGePoint3d point, center;
    } rims[] = {{kStartRim, ends.first(), start}, {kEndRim, ends.last(), end}};
    for (const auto& rim : rims) {
        if ((mDrawStyle & rim.bit) == 0)
            continue;
        AcGePoint3d middle = rim.point, last = rim.point;
        middle.rotateBy(mSweep / 2.0, axis, rim.center);
        last.rotateBy(mSweep, axis, rim.center);
        // When the sweep brings the point back onto itself, the turn is full, and a circle is
        // drawn instead of a degenerate three-point arc.
        if (last == rim.point)
            mode->geometry().circle(rim.center, getNearestDistance(all, rim.center), axis);
        else
            mode->geometry().circularArc(rim.point, middle, last, kAcGiArcSector);
    }
}

void Ov_Revolved::viewportDrawCenterLine(AcGiViewportDraw* mode) {
    ov_Cust_drawEntityCenterLine(objectId(), mode, mAxis.startPoint(), mAxis.endPoint());
}

// The mesh bit takes priority over everything else. A centre line with no body bits draws only the
// centre line. Otherwise the regen type and shade mode choose the body, followed by the centre
// line where that bit is set.
void Ov_Revolved::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const int shade = ov_Cust_getShadeMode(mode, nullptr);
    const int word = ov_Cust_getViewportDrawMode(mode);
    mode->subEntityTraits().setSelectionMarker(kFaceMarker);
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        viewportDrawMesh(mode);
        return;
    }
    if ((word & kOvCustDrawBodyBits) == 0 && (word & OV_CUSTDRAW_CENTERLINE) != 0) {
        viewportDrawCenterLine(mode);
        return;
    }
    bool centerLine = false;
    switch (regenType) {
    case kAcGiStandardDisplay:
        // Line render modes and flat shading get the shell, other shaded modes the mesh, and any
        // remaining mode draws no body.
        if (ov_Cust_isLineRenderMode(shade) || shade == AcGsView::kFlatShaded)
            viewportDrawShell(mode);
        else if (ov_Cust_isShadedRenderMode(shade))
            viewportDrawMesh(mode);
        centerLine = true;
        break;
    case kAcGiHideOrShadeCommand:
        viewportDrawShell(mode);
        centerLine = true;
        break;
    // Render draws the shell with no centre line.
    case kAcGiRenderCommand:
        viewportDrawShell(mode);
        break;
    default:
        break;
    }
    if (centerLine && (word & OV_CUSTDRAW_CENTERLINE) != 0)
        viewportDrawCenterLine(mode);
}

// mLastRegenType is recorded before any early return. Returning true tells AcGi the drawing is
// complete, which happens only on abort, on an alternate host, or when saving proxy graphics.
// Returning false leaves the drawing to viewportDraw.
bool Ov_Revolved::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    mLastRegenType = mode->regenType();
    if (mode->regenAbort())
        return true;
    if (ov_Cust_isAlternateHost() || mode->regenType() == kAcGiSaveWorldDrawForProxy) {
        worldDrawShell(mode, kAcGiVisible);
        return true;
    }
    return false;
}

// Proxy graphics are saved as a mesh, and only when ov_Cust_savesProxyGraphics allows it. The save
// type is ignored.
void Ov_Revolved::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}
