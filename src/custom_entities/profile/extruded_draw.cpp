/* extruded_draw.cpp - Ov_Extruded's drawing: the path sampled into one run of points, the
 * profile swept along it into point rings, and from the rings the centre line, the
 * longitudinal lines, the rims, the shells and the meshes drawn for each regeneration type
 * and shade mode. Nothing is cached: every drawing samples again. */
#include <memory>

#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_extruded.h"
#include "cust_angles.h"

namespace {

/* Stands before the first path point while the path is sampled, so that the first curve has
 * nothing to join. */
const AcGePoint3d kSentinel(-999999.999, -999999.999, -999999.999);
/* Longitudinal lines of arcs and ellipses run through every fourth profile point. */
const int kArcLineStep = 4;

// Draws the entity by sampling the path into one run of points (getPathPoints), sweeping each
// sampled profile curve along that run into rings of points (getVertexList), and drawing from
// those rings rims, longitudinal lines, shells or meshes according to the regeneration type and
// shade mode. A profile of m points swept over n path points gives n rings of m vertices stored
// one ring after another, which ov_Cust_sweepShellFaces turns into two triangles per quad. The
// taper makes the ring scale grow in equal steps from 1 at the first path point to mTaper at the
// last. Extents, proxy meshes and the centre line use the same sampling.
bool isConic(char code) {
    return code == '3' || code == '4';
}

/* The steps of a path arc or ellipse of density 0: the circle segment count of the radius,
 * scaled for an open curve by 1.25 times the angle between its end radii over a full turn,
 * then made even. */
int conicSteps(const AcGiCommonDraw* draw, double radius, const AcGePoint3d& center,
               const AcGePoint3d& start, const AcGePoint3d& end, bool open) {
    int steps = ov_Cust_getCircleSegmentCountForCircle(draw, radius);
    if (open)
        steps = static_cast<int>(steps * ((start - center).angleTo(end - center) / kTwoPi) * 1.25);
    return steps % 2 != 0 ? steps + 1 : steps;
}

void appendUnlessLast(AcGePoint3dArray& points, const AcGePoint3d& point) {
    // Drops only an exact repeat of the previous point, so the sample at a joint is not doubled.
    if (points.isEmpty() || point != points.last())
        points.append(point);
}

/* The tangent of the arc or ellipse at its end nearer to the point; zero for other curves. */
AcGeVector3d endTangent(const AcGeCurve3d* curve, const AcGePoint3d& at) {
    if (!isConic(getCurveTypeCode(curve)))
        return AcGeVector3d();
    AcGeInterval interval;
    curve->getInterval(interval);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    // The end of the parameter range that lies nearer to the point wins, and a tie goes to the
    // upper end.
    const bool atEnd = curve->evalPoint(hi).distanceTo(at) <= curve->evalPoint(lo).distanceTo(at);
    return curve->derivativeAt(atEnd ? hi : lo);
}

/* The same visibility for count edges. */
AcArray<Adesk::UInt8> uniformVisibility(int count, Adesk::UInt8 visibility) {
    AcArray<Adesk::UInt8> edges;
    for (int i = 0; i < count; ++i)
        edges.append(visibility);
    return edges;
}

/* A polyline or segment profile curve's shell: per triangle pair the six values a, 0, b, 0,
 * c, a (ring edge, diagonal, longitudinal edge; diagonal, longitudinal edge, ring edge). */
AcArray<Adesk::UInt8> pairVisibility(int faces, Adesk::UInt8 ring, Adesk::UInt8 first,
                                     Adesk::UInt8 second) {
    AcArray<Adesk::UInt8> edges;
    for (int i = 0; i < faces / 2; ++i) {
        // Where these are called, faces is even, and each triangle pair gives six values.
        for (Adesk::UInt8 value : {ring, Adesk::UInt8(0), first, Adesk::UInt8(0), second, ring})
            edges.append(value);
    }
    return edges;
}

} // namespace

// Each quad between ring r and ring r + 1 at points j and j + 1 becomes two triangles, each stored
// as the count 3 and three indices. Example: rings 2 and count 3 give (0,1,3), (3,1,4), (1,2,4),
// (4,2,5); fewer than two rings or points give none.
void ov_Cust_sweepShellFaces(int rings, int count, AcArray<Adesk::Int32>& faces) {
    for (int r = 0; r + 1 < rings; ++r) {
        for (int j = 0; j + 1 < count; ++j) {
            const int v = r * count + j;
            for (int index : {3, v, v + 1, v + count, 3, v + count, v + 1, v + count + 1})
                faces.append(index);
        }
    }
}

int Ov_Extruded::getPathPoints(const AcGiCommonDraw* draw, AcGePoint3dArray& points,
                               const AcGePoint3d* startPoint) const {
    points.setLogicalLength(0);
    points.append(kSentinel);
    // With a joint tolerance of 0.0001, ends that nearly meet merge into a single path point.
    AcGeTol joint = AcGeContext::gTol;
    joint.setEqualPoint(0.0001);
    joint.setEqualVector(0.0001);
    for (int i = 0; i < mPathCurves.length(); ++i) {
        const char code = getCurveTypeCode(mPathCurves[i]);
        if (code == 0)
            continue;
        // The stored curve keeps its direction: a copy is oriented along the path.
        std::unique_ptr<AcGeCurve3d> curve(static_cast<AcGeCurve3d*>(mPathCurves[i]->copy()));
        const AcGePoint3d* reference = nullptr;
        // The first curve is turned toward startPoint when one is given, and each later curve
        // toward the last path point.
        if (startPoint != nullptr && points.length() == 1)
            reference = startPoint;
        else if (points.length() > 1)
            reference = &points.last();
        AcGePoint3d start, end;
        if (reference != nullptr && curve->hasStartPoint(start) && curve->hasEndPoint(end) &&
            reference->distanceTo(start) > reference->distanceTo(end))
            curve->reverseParam();

        // Negative densities count as 0.
        int steps = densityAt(mPathDensities, i);
        if (steps < 0)
            steps = 0;
        // A polyline ('1') contributes its control points as they stand and its density is unused;
        // a first point equal to the last path point takes that point's place.
        if (code == '1') {
            const auto* polyline = static_cast<const AcGePolyline3d*>(curve.get());
            if (polyline->numControlPoints() > 0 && !points.isEmpty() &&
                polyline->controlPointAt(0).isEqualTo(points.last(), joint))
                points.removeLast();
            for (int k = 0; k < polyline->numControlPoints(); ++k)
                points.append(polyline->controlPointAt(k));
            continue;
        }
        // With density 0, an arc takes its step count from the view's circle segmentation only
        // when a draw context exists, and without one it contributes just its two ends; an ellipse
        // uses conicSteps and a line segment ('5') gets 2 steps.
        if (code == '3' && steps == 0 && draw != nullptr) {
            const auto* arc = static_cast<const AcGeCircArc3d*>(curve.get());
            steps = conicSteps(draw, arc->radius(), arc->center(), arc->startPoint(),
                               arc->endPoint(), !arc->isClosed());
        } else if (code == '4' && steps == 0) {
            const auto* ellipse = static_cast<const AcGeEllipArc3d*>(curve.get());
            steps =
                conicSteps(draw, ellipse->majorRadius(), ellipse->center(), ellipse->startPoint(),
                           ellipse->endPoint(), ellipse->startPoint() != ellipse->endPoint());
        } else if (code == '5' && steps == 0) {
            steps = 2;
        }

        AcGeInterval interval;
        curve->getInterval(interval);
        // If the curve's start matches the last path point, that point is removed as a duplicate;
        // if its end matches instead, the curve is also reversed so the run continues from the
        // joint.
        if (!points.isEmpty() &&
            curve->evalPoint(interval.lowerBound()).isEqualTo(points.last(), joint)) {
            points.removeLast();
        } else if (!points.isEmpty() &&
                   curve->evalPoint(interval.upperBound()).isEqualTo(points.last(), joint)) {
            points.removeLast();
            curve->reverseParam();
            curve->getInterval(interval);
        }
        const double lo = interval.lowerBound(), hi = interval.upperBound();
        // Steps by index, so that rounding never adds or drops a point before the end.
        for (int k = 0; k < steps; ++k) {
            // Example: lo 0, hi 1 and 4 steps sample 0, 0.25, 0.5 and 0.75, and hi is appended
            // after the loop.
            const double t = lo + (hi - lo) * k / steps;
            if (t < hi)
                appendUnlessLast(points, curve->evalPoint(t));
        }
        // With no steps the start is appended here, so the curve still contributes both of its
        // ends.
        if (steps == 0)
            appendUnlessLast(points, curve->evalPoint(lo));
        appendUnlessLast(points, curve->evalPoint(hi));
    }
    // The test is exact, so a path without fileable curves comes back empty.
    if (!points.isEmpty() && points.first().x == kSentinel.x && points.first().y == kSentinel.y &&
        points.first().z == kSentinel.z)
        points.removeFirst();
    // The result carries no information; callers read points instead.
    return 1;
}

int Ov_Extruded::getVertexList(const AcGiCommonDraw* draw, const AcGeCurve3d*,
                               const AcGePoint3dArray& profile, AcGePoint3dArray& vertices) const {
    const AcGePoint3d centroid = getCentroid(profile);
    AcGePoint3dArray path;
    // The profile's centroid orients the first path curve, so the sweep starts from the path end
    // nearer to the profile.
    getPathPoints(draw, path, &centroid);
    if (isSplined())
        splineCenterLinePoints(path);
    const int n = path.length();
    // With fewer than two path points nothing is appended, and the count tells callers to skip the
    // curve.
    if (n < 2)
        return n;
    AcGePoint3dArray ring = profile;
    vertices.append(ring);
    // Ring i ends up scaled by 1 + i·s. Example: n 3 and taper 2 give s 0.5 and scales 1, 1.5 and
    // 2; k is the ratio from one ring's scale to the next.
    const double s = (mTaper - 1.0) / (n - 1);
    double k = 1.0 + s;
    for (int i = 0; i + 2 < n; ++i) {
        const AcGeVector3d u = path[i + 1] - path[i];
        const AcGeVector3d w = path[i + 2] - path[i + 1];
        const AcGeVector3d axis = u.crossProduct(w);
        AcGeVector3d normal = u;
        /* Judged by the directions, so that a bend of a path far below size 1 still turns. */
        if (!u.isParallelTo(w))
            normal.rotateBy(u.angleTo(w, axis) / 2.0, axis);
        const AcGePlane plane(path[i + 1], normal);
        for (int j = 0; j < ring.length(); ++j)
            ring[j] = (path[i] + (ring[j] - path[i]) * k).project(plane, u);
        vertices.append(ring);
        const double below = (i + 1) * s + 1.0;
        // A taper below 0 can make the scale pass through 0; the ring then stays shrunk.
        k = below != 0.0 ? ((i + 2) * s + 1.0) / below : 0.0;
    }
    const AcGeVector3d u = path[n - 1] - path[n - 2];
    AcGeVector3d normal = u;
    // The last ring lies normal to the end tangent of the last path curve when that curve is an
    // arc or ellipse, and normal to the last segment otherwise.
    if (!mPathCurves.isEmpty()) {
        const AcGeVector3d tangent = endTangent(mPathCurves.last(), path[n - 1]);
        if (!tangent.isZeroLength())
            normal = tangent.normal();
    }
    const AcGePlane plane(path[n - 1], normal);
    for (int j = 0; j < ring.length(); ++j)
        ring[j] = (path[n - 2] + (ring[j] - path[n - 2]) * k).project(plane, u);
    vertices.append(ring);
    return n;
}

Acad::ErrorStatus Ov_Extruded::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcGePoint3dArray vertices;
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray profile;
        sampleProfile(i, profile);
        // Without a draw context, a path arc of density 0 adds only its ends to the extents.
        getVertexList(nullptr, mCurves[i], profile, vertices);
    }
    return ov_Cust_setExtentsToPoints(extents, vertices);
}

void Ov_Extruded::sampleProfile(int index, AcGePoint3dArray& points) const {
    // The stored mesh density of the curve sets the sampling, and index must lie within mCurves.
    sampleCurvePoints(nullptr, mCurves[index], points, densityAt(mMeshDensities, index));
}

void Ov_Extruded::drawRims(AcGiGeometry& geometry) const {
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray profile, vertices;
        sampleProfile(i, profile);
        const int m = profile.length();
        if (getVertexList(nullptr, mCurves[i], profile, vertices) < 2 || m == 0)
            continue;
        // The first m vertices form the start ring and the last m the end ring, and only these two
        // rings are drawn as rims.
        geometry.polyline(m, vertices.asArrayPtr());
        geometry.polyline(m, vertices.asArrayPtr() + vertices.length() - m);
    }
}

void Ov_Extruded::viewportDrawRims(AcGiViewportDraw* draw) const {
    // Rims, longitudinal lines and shells share selection marker 2, while the centre line uses 1.
    draw->subEntityTraits().setSelectionMarker(2);
    drawRims(draw->geometry());
}

void Ov_Extruded::worldDrawRims(AcGiWorldDraw* draw) const {
    draw->subEntityTraits().setSelectionMarker(2);
    drawRims(draw->geometry());
}

void Ov_Extruded::drawLongitudinalLines(AcGiGeometry& geometry) const {
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray profile;
        sampleProfile(i, profile);
        const int m = profile.length();
        // Example: an arc sampled at 10 points gives lines through points 0, 4, 8 and 9, while
        // other curves give a line through every point.
        const int step = isConic(getCurveTypeCode(mCurves[i])) ? kArcLineStep : 1;
        AcArray<int> through;
        for (int j = 0; j < m; j += step)
            through.append(j);
        if (step != 1 && m > 0)
            through.append(m - 1);
        for (int t = 0; t < through.length(); ++t) {
            AcGePoint3dArray single, swept;
            single.append(profile[through[t]]);
            // Sweeping a single point gives the line that point traces along the path.
            if (getVertexList(nullptr, mCurves[i], single, swept) >= 2)
                geometry.polyline(swept.length(), swept.asArrayPtr());
        }
    }
}

void Ov_Extruded::viewportDrawNonSilhItems(AcGiViewportDraw* draw) const {
    draw->subEntityTraits().setSelectionMarker(2);
    drawLongitudinalLines(draw->geometry());
    viewportDrawRims(draw);
}

void Ov_Extruded::drawShell(AcGiGeometry& geometry, const AcGePoint3dArray& vertices, int rings,
                            const AcArray<Adesk::UInt8>* visibility) const {
    AcArray<Adesk::Int32> faces;
    // The points per ring are the vertex count divided by the number of rings.
    ov_Cust_sweepShellFaces(rings, vertices.length() / rings, faces);
    if (faces.isEmpty())
        return;
    AcGiEdgeData edges;
    if (visibility != nullptr)
        edges.setVisibility(visibility->asArrayPtr());
    geometry.shell(vertices.length(), vertices.asArrayPtr(), faces.length(), faces.asArrayPtr(),
                   visibility != nullptr ? &edges : nullptr);
}

void Ov_Extruded::viewportDrawShell(AcGiViewportDraw* draw, Adesk::UInt8 visibility) const {
    viewportShell(draw, &visibility);
}

void Ov_Extruded::viewportDrawShell(AcGiViewportDraw* draw) const {
    viewportShell(draw, nullptr);
}

void Ov_Extruded::viewportShell(AcGiViewportDraw* draw, const Adesk::UInt8* visibility) const {
    const AcGiRegenType asked = kAcGiStandardDisplay;
    // Only flat shading uses edge-visibility data; other modes draw a shell without it.
    const bool withEdges = ov_Cust_getShadeMode(draw, &asked) == AcGsView::kFlatShaded;
    for (int i = 0; i < mCurves.length(); ++i) {
        const char code = getCurveTypeCode(mCurves[i]);
        AcGePoint3dArray profile, vertices;
        // Here the profile is sampled with the view's context and density 0, not with the stored
        // mesh density.
        sampleCurvePoints(draw, mCurves[i], profile, 0);
        const int rings = getVertexList(draw, mCurves[i], profile, vertices);
        if (rings < 2 || profile.isEmpty())
            continue;
        if (!withEdges) {
            if (draw->regenType() == kAcGiRenderCommand)
                viewportDrawRims(draw);
            draw->subEntityTraits().setSelectionMarker(2);
            drawShell(draw->geometry(), vertices, rings, nullptr);
            continue;
        }
        const int m = profile.length();
        // Example: 5 profile points and 4 rings give 2 × 4 × 3 = 24 triangles, with three edge
        // values each.
        const int faces = 2 * (m - 1) * (rings - 1);
        AcArray<Adesk::UInt8> edges;
        if (visibility != nullptr) {
            edges = uniformVisibility(3 * faces, *visibility);
        } else if (!isConic(code)) {
            edges = pairVisibility(faces, 1, 1, 1);
        } else {
            // Arc and ellipse edges start as silhouettes; each face is then tested for facing the
            // eye by the z sign of its normal in eye space, and the result goes with the face list
            // to ov_Cust_hideSharedFaceEdges.
            edges = uniformVisibility(3 * faces, kAcGiSilhouette);
            AcArray<Adesk::Int32> faceList;
            ov_Cust_sweepShellFaces(rings, m, faceList);
            AcGeMatrix3d toEye;
            draw->viewport().getModelToEyeTransform(toEye);
            AcArray<Adesk::UInt8> facing;
            for (int f = 0; f < faces; ++f) {
                // Entry 4f of the face list is the count 3, so entries 1 to 3 hold the triangle's
                // vertex indices.
                const AcGePoint3d& a = vertices[faceList[4 * f + 1]];
                const AcGePoint3d& b = vertices[faceList[4 * f + 2]];
                const AcGePoint3d& c = vertices[faceList[4 * f + 3]];
                AcGeVector3d normal = (b - a).crossProduct(c - a);
                normal.transformBy(toEye);
                facing.append(normal.z > 0.0 ? 1 : 0);
            }
            ov_Cust_hideSharedFaceEdges(faces, facing, faceList, vertices, edges);
        }
        viewportDrawRims(draw);
        // The silhouettes object lives to the end of the loop body and so surrounds the shell
        // drawing.
        const OvCustSilhouettesOn silhouettes;
        draw->subEntityTraits().setSelectionMarker(2);
        drawShell(draw->geometry(), vertices, rings, &edges);
    }
}

void Ov_Extruded::worldDrawShell(AcGiWorldDraw* draw, Adesk::UInt8 visibility) const {
    const int count = mCurves.length();
    for (int i = 0; i < count; ++i) {
        const char code = getCurveTypeCode(mCurves[i]);
        // Arcs and ellipses are sampled by circle segmentation at the facet deviation; other
        // curves are sampled with 0.
        int steps = 0;
        if (code == '3')
            steps = ov_Cust_getCircleSegmentCount(
                draw, static_cast<const AcGeCircArc3d*>(mCurves[i])->radius(), kAcGiMaxDevForFacet);
        else if (code == '4')
            steps = ov_Cust_getCircleSegmentCount(
                draw, static_cast<const AcGeEllipArc3d*>(mCurves[i])->majorRadius(),
                kAcGiMaxDevForFacet);
        AcGePoint3dArray profile, vertices;
        sampleCurvePoints(nullptr, mCurves[i], profile, steps);
        const int rings = getVertexList(nullptr, mCurves[i], profile, vertices);
        if (rings < 2 || profile.isEmpty())
            continue;
        // Outside hide or shade, the shell is drawn without edge data, and the render command
        // draws the rims first.
        if (draw->regenType() != kAcGiHideOrShadeCommand) {
            if (draw->regenType() == kAcGiRenderCommand)
                worldDrawRims(draw);
            draw->subEntityTraits().setSelectionMarker(2);
            drawShell(draw->geometry(), vertices, rings, nullptr);
            continue;
        }
        worldDrawRims(draw);
        const int faces = 2 * (profile.length() - 1) * (rings - 1);
        AcArray<Adesk::UInt8> edges;
        if (isConic(code)) {
            edges = uniformVisibility(3 * faces, visibility);
        } else {
            // Where an arc or ellipse meets the curve, the edge along the joint is drawn
            // as the arc's edges are.
            const bool previousIsConic =
                isConic(getCurveTypeCode(mCurves[(i + count - 1) % count]));
            const bool nextIsConic = isConic(getCurveTypeCode(mCurves[(i + 1) % count]));
            edges = pairVisibility(faces, visibility, previousIsConic ? visibility : 1,
                                   nextIsConic ? visibility : 1);
        }
        const OvCustSilhouettesOn silhouettes;
        draw->subEntityTraits().setSelectionMarker(2);
        drawShell(draw->geometry(), vertices, rings, &edges);
    }
}

void Ov_Extruded::worldDrawMesh(AcGiWorldDraw* draw, Adesk::UInt8 visibility) const {
    draw->subEntityTraits().setSelectionMarker(2);
    for (int i = 0; i < mCurves.length(); ++i) {
        AcGePoint3dArray profile, vertices;
        sampleProfile(i, profile);
        const int rings = getVertexList(nullptr, mCurves[i], profile, vertices);
        const int m = profile.length();
        if (rings < 2 || m == 0)
            continue;
        worldDrawRims(draw);
        const AcArray<Adesk::UInt8> edges =
            uniformVisibility(rings * (m - 1) + (rings - 1) * m, visibility);
        AcGiEdgeData edgeData;
        edgeData.setVisibility(edges.asArrayPtr());
        draw->geometry().mesh(rings, m, vertices.asArrayPtr(), &edgeData);
    }
}

void Ov_Extruded::viewportDrawCenterLine(AcGiViewportDraw* draw) const {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    const Adesk::UInt16 color = traits.color();
    const short centerColor = ov_Cust_getCenterLineColorIndex();
    // Only a colour index from 1 to 255 replaces the current colour; the saved colour and linetype
    // are restored after the polyline.
    if (centerColor >= 1 && centerColor <= 255)
        traits.setColor(centerColor);
    const AcDbObjectId linetype = traits.lineTypeId();
    const AcDbObjectId centerLinetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    if (!centerLinetype.isNull())
        traits.setLineType(centerLinetype);
    AcGePoint3dArray points;
    // No start point is given, so the first path curve keeps its stored orientation.
    getPathPoints(draw, points, nullptr);
    if (isSplined())
        splineCenterLinePoints(points);
    traits.setSelectionMarker(1);
    draw->geometry().polyline(points.length(), points.asArrayPtr());
    traits.setLineType(linetype);
    traits.setColor(color);
}

bool Ov_Extruded::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    // When this test holds, the shell is drawn here with invisible edges and true is returned;
    // otherwise false leaves drawing to viewportDraw.
    if (ov_Cust_isAlternateHost()) {
        worldDrawShell(mode, kAcGiInvisible);
        return true;
    }
    return false;
}

void Ov_Extruded::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType asked = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(mode, &asked);
    // Standard display draws lines for 2D-optimised and hidden-line views, a silhouette-edged
    // shell for flat shading and a plain shell for Gouraud and above; hide or shade draws only
    // under flat shading.
    switch (mode->regenType()) {
    case kAcGiHideOrShadeCommand:
        if (shade == AcGsView::kFlatShaded)
            viewportDrawShell(mode, kAcGiSilhouette);
        break;
    case kAcGiRenderCommand:
        viewportDrawShell(mode);
        break;
    case kAcGiStandardDisplay:
        if (shade == AcGsView::k2DOptimized || shade == AcGsView::kHiddenLine)
            viewportDrawNonSilhItems(mode);
        else if (shade == AcGsView::kFlatShaded)
            viewportDrawShell(mode, kAcGiSilhouette);
        else if (shade >= AcGsView::kGouraudShaded)
            viewportDrawShell(mode);
        break;
    default:
        break;
    }
    // The centre line is added after any regeneration type when bit 0x1 of the viewport draw mode
    // is set.
    if ((ov_Cust_getViewportDrawMode(mode) & 0x1) != 0)
        viewportDrawCenterLine(mode);
}

void Ov_Extruded::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // When enabled, proxy graphics are the swept meshes with visible edges.
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode, kAcGiVisible);
}
