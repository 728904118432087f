/* miteredcylinder_draw.cpp - the drawing of Ov_MiteredCylinder: the mitred rings and the cut
 * outlines, the mesh, the shell, the wireframe, and the viewport drawing that chooses among
 * them; the clipped ends, broken pieces and centre lines are the round pipe's. */
#include <cmath>

#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "cust_settings.h"
#include "cylinder_values.h"
#include "ov_cust_settings.h"
#include "ov_miteredcylinder.h"
#include "cust_angles.h"

namespace {

/* The point moved along the direction onto the plane. */
AcGePoint3d alongOnto(const AcGePoint3d& point, const AcGePlane& plane,
                      const AcGeVector3d& direction) {
    return point.project(plane, direction);
}

} // namespace

// The ring buffer holds two rows of count+1 points, the start row first and then the end row, as
// the indexing below shows. For example, n=8 gives 18 points: start at indices 0–8, end at 9–17.
// Each point is then slid along the axis onto its cut plane, and fewer than 3 segments are raised
// to 3.
void Ov_MiteredCylinder::getVertexList(AcGePoint3dArray& points, int n) const {
    const AcGePoint3d start = startPoint();
    const AcGePoint3d end = endPoint();
    const AcGeVector3d axis = end - start;
    const int count = n < 3 ? 3 : n;
    ov_Cust_getCircleRingPoints(start, end, axis, radius(), radius(), count, points);
    // With no axis the rings are left square and unmoved, since there is no direction to slide
    // along.
    if (axis.isZeroLength())
        return;
    const AcGePlane startPlane = AcGePlane(start, outwardStartNormal());
    const AcGePlane endPlane = AcGePlane(end, orientedEndNormal());
    for (int k = 0; k <= count; ++k) {
        points[k] = alongOnto(points[k], startPlane, axis);
        points[count + 1 + k] = alongOnto(points[count + 1 + k], endPlane, axis);
    }
}

/* The start cut is the ellipse S(t) = c(t) + axis * lambda(t) of the cross-section circle
 * c(t) moved along the axis onto the start plane; its signed distance to the end plane is
 * a + b cos t + c sin t, whose two roots are where the planes cross on the pipe's wall. */
void Ov_MiteredCylinder::GetBoundPoints(int n, const AcGePlane* clipPlane,
                                        AcGePoint3dArray& startRing,
                                        AcGePoint3dArray& endRing) const {
    // The count is doubled and raised to at least 4. For example, n=8 gives m=16, which is 15
    // samples plus a closing copy of the first.
    const int m = 2 * (n < 2 ? 2 : n);
    startRing.setLogicalLength(0);
    endRing.setLogicalLength(0);
    const AcGePoint3d start = startPoint();
    const AcGePoint3d end = endPoint();
    const AcGeVector3d axis = end - start;
    const double r = radius();
    if (axis.isZeroLength())
        return;
    const AcGeVector3d u1 = axis.perpVector().normal();
    const AcGeVector3d u2 = axis.normal().crossProduct(u1);
    const AcGePlane startPlane(start, outwardStartNormal());
    const AcGeVector3d endNormal = orientedEndNormal();
    const AcGePlane endPlane(end, endNormal);
    const auto onStart = [&](double t) {
        const AcGePoint3d circle = start + u1 * (r * std::cos(t)) + u2 * (r * std::sin(t));
        return alongOnto(circle, startPlane, axis);
    };
    // Positive where the point on the start cut lies beyond the end plane, which means that part
    // of the wall is cut away by both planes.
    const auto beyondEnd = [&](double t) { return (onStart(t) - end).dotProduct(endNormal); };
    /* The coefficients of the signed distance from three samples. */
    const double d0 = beyondEnd(0.0);
    const double dHalf = beyondEnd(kTwoPi / 4.0);
    const double dPi = beyondEnd(kTwoPi / 2.0);
    // The values at 0, π and π/2 give a+b, a−b and a+c. For example, d0=3, dPi=−1 and dHalf=2 give
    // a=1, b=2, c=1.
    const double a = (d0 + dPi) / 2.0;
    const double b = (d0 - dPi) / 2.0;
    const double c = dHalf - a;
    const double amplitude = std::hypot(b, c);
    double arcStart = 0.0;
    double arcEnd = kTwoPi;
    // Without two distinct roots the whole ellipse is sampled. Otherwise b cos t + c sin t = A
    // cos(t − phase), so the roots are phase ± acos(−a/A). Continuing the example: A≈2.236,
    // phase≈0.464 and spread≈2.034, which give t1≈2.498 and t2≈4.712.
    if (amplitude > 1e-4 && std::fabs(a) < amplitude - 1e-9) {
        const double phase = std::atan2(c, b);
        const double spread = std::acos(-a / amplitude);
        double t1 = std::fmod(phase - spread + 2.0 * kTwoPi, kTwoPi);
        double t2 = std::fmod(phase + spread + 2.0 * kTwoPi, kTwoPi);
        if (t2 < t1)
            std::swap(t1, t2);
        // The midpoint decides which arc to keep. In the example the value at 3.605 is about
        // −1.236, not beyond the end plane, so the arc from 2.498 to 4.712 is kept. Otherwise the
        // arc that wraps from t2 to t1+2π is used.
        if (beyondEnd((t1 + t2) / 2.0) > 0.0) {
            arcStart = t2;
            arcEnd = t1 + kTwoPi;
        } else {
            arcStart = t1;
            arcEnd = t2;
        }
    }
    // A partial arc gets m−2 steps, so its m−1 samples include both roots. A whole ring steps by
    // 2π/(m−1) so that it does not repeat its start before the closing copy.
    const double step = (arcEnd - arcStart) / (m - 2);
    const bool whole = arcEnd - arcStart >= kTwoPi;
    for (int i = 0; i < m - 1; ++i)
        startRing.append(onStart(whole ? i * kTwoPi / (m - 1) : arcStart + i * step));
    startRing.append(startRing[0]);
    /* A generator cut away at both ends by the clip plane is dropped; one cut away at one end
     * starts or ends on the clip plane. */
    int kept = 0;
    // Each start point is paired with the end point of the same generator on the end plane. A
    // point with signed distance ≥ 0 from the clip plane counts as cut away.
    for (int i = 0; i < startRing.length(); ++i) {
        AcGePoint3d first = startRing[i];
        AcGePoint3d last = alongOnto(first, endPlane, axis);
        if (clipPlane != nullptr) {
            const bool firstCut = clipPlane->signedDistanceTo(first) >= 0.0;
            const bool lastCut = clipPlane->signedDistanceTo(last) >= 0.0;
            if (firstCut && lastCut)
                continue;
            if (firstCut)
                first = alongOnto(first, *clipPlane, axis);
            if (lastCut)
                last = alongOnto(last, *clipPlane, axis);
        }
        // Compacting in place is safe because kept never exceeds i. Both rings stay the same
        // length and index-matched, as MainPolyFaceMesh needs when it appends endRing after
        // startRing.
        startRing[kept++] = first;
        endRing.append(last);
    }
    startRing.setLogicalLength(kept);
}

void Ov_MiteredCylinder::viewportDrawMesh(AcGiViewportDraw* draw) const {
    const int n = ov_Cust_pipeSegments(nDensity());
    AcGePoint3dArray points;
    getVertexList(points, n);
    draw->subEntityTraits().setSelectionMarker(2);
    // The 2 by n+1 mesh matches the two rows that getVertexList lays out.
    draw->geometry().mesh(2, n + 1, points.asArrayPtr());
}

void Ov_MiteredCylinder::worldDrawMesh(AcGiWorldDraw* draw) const {
    const int n = ov_Cust_pipeSegments(nDensity());
    AcGePoint3dArray points;
    getVertexList(points, n);
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().mesh(2, n + 1, points.asArrayPtr());
}

void Ov_MiteredCylinder::viewportDrawShell(AcGiViewportDraw* draw) const {
    int window = static_cast<Adesk::Int16>(draw->viewport().acadWindowId());
    AcArray<double> breaks;
    int style = 0;
    // A broken pipe is drawn by the base shell, given the stored mitre vectors as they are rather
    // than the oriented normals.
    if (getBrokenPipeInfo(this, &window, &breaks, style) != 0) {
        const AcGeVector3d startNormal = startVec();
        const AcGeVector3d endNormal = endVec();
        Ov_Cylinder::viewportDrawShell(draw, &startNormal, &endNormal);
        return;
    }
    int n = ov_Cust_getCircleSegmentCount(draw, radius(), kAcGiMaxDevForFacet);
    // The segment count is rounded up to even, so 7 becomes 8.
    n += n % 2;
    AcGePoint3dArray points;
    getVertexList(points, n);
    drawShell(points, draw, n);
}

void Ov_MiteredCylinder::viewportDrawWireFrame(AcGiViewportDraw* draw) const {
    const int c = ov_Cust_getCircleSegmentCountForCircle(draw, radius());
    AcGePoint3dArray startRing, endRing;
    // Half the circle count is passed because GetBoundPoints doubles it. For example, c=32 gives
    // n=16 and m=32.
    GetBoundPoints(c / 2, nullptr, startRing, endRing);
    // Empty only when the axis has no length, since GetBoundPoints returns early in that case.
    if (startRing.isEmpty())
        return;
    if (!startRimIsInvisible()) {
        draw->subEntityTraits().setSelectionMarker(5);
        draw->geometry().polygon(startRing.length(), startRing.asArrayPtr());
    }
    if (!endRimIsInvisible()) {
        draw->subEntityTraits().setSelectionMarker(6);
        draw->geometry().polygon(endRing.length(), endRing.asArrayPtr());
    }
    AcGePoint3d lines[2][2];
    const int count = getOutlineLines(ov_Cust_getViewDirection(draw), lines);
    draw->subEntityTraits().setSelectionMarker(4);
    for (int i = 0; i < count; ++i)
        draw->geometry().polyline(2, lines[i]);
}

// The two silhouette generators lie a radius to each side, square to both the view and the axis,
// and each runs from the start cut to the end cut. A generator whose start point already lies
// beyond the end plane is skipped, so 0, 1 or 2 lines result. Looking along the axis gives none.
int Ov_MiteredCylinder::getOutlineLines(const AcGeVector3d& viewDir,
                                        AcGePoint3d (&lines)[2][2]) const {
    const AcGePoint3d start = startPoint();
    const AcGePoint3d end = endPoint();
    const AcGeVector3d axis = end - start;
    if (viewDir.isZeroLength() || axis.isZeroLength() || viewDir.isParallelTo(axis))
        return 0;
    const AcGeVector3d offset = viewDir.crossProduct(axis).normal() * radius();
    const AcGePlane startPlane(start, outwardStartNormal());
    const AcGeVector3d endNormal = orientedEndNormal();
    const AcGePlane endPlane(end, endNormal);
    int count = 0;
    for (const AcGeVector3d& side : {offset, -offset}) {
        const AcGePoint3d first = alongOnto(start + side, startPlane, axis);
        if ((first - end).dotProduct(endNormal) > 0.0)
            continue;
        lines[count][0] = first;
        lines[count][1] = alongOnto(first, endPlane, axis);
        ++count;
    }
    return count;
}

bool Ov_MiteredCylinder::worldDraw(AcGiWorldDraw* mode) {
    return ov_Cust_worldDrawForViewport(this, mode);
}

void Ov_MiteredCylinder::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics hold only the mesh, and only when the setting asks for them.
    if (ov_Cust_savesProxyGraphics())
        worldDrawMesh(mode);
}

void Ov_MiteredCylinder::viewportDraw(AcGiViewportDraw* mode) {
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regen = mode->regenType();
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(mode, &standard);
    const int drawMode = ov_Cust_getViewportDrawMode(mode);
    mode->subEntityTraits().setSelectionMarker(2);
    const bool centerLines = (drawMode & OV_CUSTDRAW_CENTERLINE) != 0;
    // In centre-line-only mode no body bits are set, so the body and the clip graphics are
    // skipped.
    if ((drawMode & kOvCustDrawBodyBits) == 0 && centerLines) {
        commonDrawCenterLine(mode);
        return;
    }
    bool frontOn = false, backOn = false;
    double front = 0.0, back = 0.0;
    // The shared draw values are overwritten with this pipe's clip flags and axis before the clip
    // graphics are drawn. The ring count is halved, made even and raised by 2, the same rule as
    // polyFaceRingCount.
    if (radius() > 0.0001 &&
        mode->viewport().getFrontAndBackClipValues(frontOn, backOn, front, back)) {
        OvPipeDrawValues& values = ov_Cust_pipeDrawValues();
        values.frontClipOn = frontOn;
        values.backClipOn = backOn;
        values.currentPipeAxis = endPoint() - startPoint();
        int n = ov_Cust_getCircleSegmentCount(mode, radius(), kAcGiMaxDevForFacet) / 2;
        n += n % 2;
        drawClipGraphics(mode, drawMode, front, back, n + 2);
    }
    // Mesh mode returns here, so no centre lines are drawn with it.
    if ((drawMode & OV_CUSTDRAW_MESH) != 0) {
        viewportDrawMesh(mode);
        return;
    }
    const bool lifted = centerLines && showCenterlineOnHide() != 0;
    // Standard display draws line modes as wireframe, flat shading as wireframe plus shell, and
    // other shaded modes as the mesh, then adds centre lines. Hide draws the shell, and render
    // draws the shell alone.
    if (regen == kAcGiStandardDisplay) {
        if (ov_Cust_isLineRenderMode(shade)) {
            viewportDrawWireFrame(mode);
        } else if (shade == AcGsView::kFlatShaded) {
            viewportDrawWireFrame(mode);
            if (lifted)
                viewportDrawCenterLineOnHide(mode);
            viewportDrawShell(mode);
        } else if (ov_Cust_isShadedRenderMode(shade)) {
            viewportDrawMesh(mode);
        }
        if (centerLines)
            viewportDrawCenterLine(mode);
    } else if (regen == kAcGiHideOrShadeCommand) {
        viewportDrawShell(mode);
        if (lifted)
            viewportDrawCenterLineOnHide(mode);
    } else if (regen == kAcGiRenderCommand) {
        viewportDrawShell(mode);
    }
}
