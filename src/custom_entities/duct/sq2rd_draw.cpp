/* sq2rd_draw.cpp - Ov_Sq2Rd's drawing: the choice by draw-mode word, regeneration type and
 * shade mode, the outline, the centre lines, the shells of both forms, the section drawing
 * and the proxy graphics. The shells are rebuilt from the record at every call. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "cust_centerline.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_meshes.h"
#include "cust_tessellation.h"
#include "cust_settings.h"
#include "db_database.h"
#include "gi_drawable.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_cust_settings.h"
#include "ov_sq2rd.h"

namespace {} // namespace

// The result is at least 4 and is rounded up to a multiple of 4, because the square shell splits
// the ring into four equal quarters, one per corner. Examples: 0 and negative values give 4, 5
// gives 8, 16 stays 16.
int Ov_Sq2Rd::segmentCount(int requested) {
    int count = std::max(requested, 4);
    while (count % 4 != 0)
        ++count;
    return count;
}

/* Square form: the ring (n points from parameter 0, then its first again), then b1..b4; the
 * quarters of the ring fan to b4, b3, b2 and b1 in turn, and four triangles close the flat
 * sides through q1..q4.
 * Oval form: the half ring A from q2 through q3 to q4, the oval's half circle B round
 * s - W/2 r from b3 to b2, and both again turned half a turn about the axis; strips join A
 * to B and A' to B', two triangles close the flat sides. */
void Ov_Sq2Rd::shellGeometry(int segments, bool oval, AcGePoint3dArray& vertices,
                             AcArray<Adesk::Int32>& faces) const {
    // In the square form the ring points take indices 0..n−1, the repeat of point 0 is index n,
    // and b1..b4 are n+1..n+4. The shell then has n+4 triangles, each filed as four integers.
    // Example n = 8: 13 vertices, 12 triangles, 48 face integers.
    const int n = segments;
    const AcGeCircArc3d circle = getCircle();
    AcGePoint3d b1, b2, b3, b4;
    getBasePoints(b1, b2, b3, b4);
    if (!oval) {
        const int q = n / 4;
        const double step = ov_Cust_degToRad(360.0) / n;
        for (int i = 0; i < n; ++i)
            vertices.append(circle.evalPoint(i * step));
        const AcGePoint3d first = vertices[0];
        vertices.append(first);
        for (const AcGePoint3d& corner : {b1, b2, b3, b4})
            vertices.append(corner);
        const int c1 = n + 1, c2 = n + 2, c3 = n + 3, c4 = n + 4;
        // Triangle j of each quarter joins ring points j and j+1 of that quarter to one corner.
        // The repeated point at n closes the last quarter without wrapping indices.
        for (int j = 0; j < q; ++j) {
            ov_Cust_appendTriangleFace(faces, j, j + 1, c4);
            ov_Cust_appendTriangleFace(faces, q + j, q + j + 1, c3);
            ov_Cust_appendTriangleFace(faces, 2 * q + j, 2 * q + j + 1, c2);
            ov_Cust_appendTriangleFace(faces, 3 * q + j, 3 * q + j + 1, c1);
        }
        // Each closing triangle joins the ring point at a quarter boundary to two neighbouring
        // corners, filling a flat side.
        ov_Cust_appendTriangleFace(faces, 0, c4, c1);
        ov_Cust_appendTriangleFace(faces, q, c3, c4);
        ov_Cust_appendTriangleFace(faces, 2 * q, c2, c3);
        ov_Cust_appendTriangleFace(faces, 3 * q, c1, c2);
        return;
    }
    // Each half ring holds n+1 points, both ends included, from 90 to 270 degrees of its circle's
    // parameter.
    const int m = n + 1;
    // The oval's half circle: the round end's half ring, placed at s - W/2 r with radius H/2.
    AcGeCircArc3d half = circle;
    // (b2−b1)/2 is −W/2 along the reference vector, and |b1−b4|/2 is H/2. Copying the round end
    // keeps its normal and reference axis, so both half rings are parameterised alike.
    half.setCenter(getStartPoint() + (b2 - b1) / 2.0);
    half.setRadius(b1.distanceTo(b4) / 2.0);
    const AcGeCircArc3d* rings[2] = {&circle, &half};
    for (const AcGeCircArc3d* ring : rings) {
        for (int i = 0; i <= n; ++i)
            vertices.append(ring->evalPoint(ov_Cust_degToRad(90.0 + i * (180.0 / n))));
    }
    // A half turn about the axis line through the start maps the round half ring onto the other
    // half. It also puts the oval's half circle at s + W/2 r. Vertices run [0, m) A, [m, 2m) B,
    // [2m, 3m) A′, [3m, 4m) B′.
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(
        ov_Cust_degToRad(180.0), getEndPoint() - getStartPoint(), getStartPoint());
    for (int i = 0; i < 2 * m; ++i) {
        AcGePoint3d turned = vertices[i];
        vertices.append(turned.transformBy(turn));
    }
    // There are two triangles per segment on each side. Example n = 4: m = 5, giving 20 vertices
    // and 4·4+2 = 18 triangles.
    for (int i = 0; i < n; ++i) {
        ov_Cust_appendTriangleFace(faces, i, i + 1, m + i);
        ov_Cust_appendTriangleFace(faces, m + i, i + 1, m + i + 1);
        ov_Cust_appendTriangleFace(faces, 2 * m + i, 2 * m + i + 1, 3 * m + i);
        ov_Cust_appendTriangleFace(faces, 3 * m + i, 2 * m + i + 1, 3 * m + i + 1);
    }
    ov_Cust_appendTriangleFace(faces, 0, 4 * m - 1, m);
    ov_Cust_appendTriangleFace(faces, 2 * m, 3 * m, 2 * m - 1);
}

void Ov_Sq2Rd::drawShellFaces(AcGiGeometry& geometry, int segments, bool oval,
                              AcGiVisibility visibility) const {
    AcGePoint3dArray vertices;
    AcArray<Adesk::Int32> faces;
    shellGeometry(segments, oval, vertices, faces);
    // There is one visibility byte per triangle edge, three per triangle, and every edge gets the
    // same value.
    const std::vector<Adesk::UInt8> edges(3 * (faces.length() / 4),
                                          static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    geometry.shell(vertices.length(), vertices.asArrayPtr(), faces.length(), faces.asArrayPtr(),
                   &edgeData);
}

void Ov_Sq2Rd::viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility) {
    const bool oval = isOval2Rd() != 0;
    // Selection marker 2 is set only for the square form. The oval shell keeps whatever marker was
    // current.
    if (!oval)
        mode->subEntityTraits().setSelectionMarker(2);
    drawShellFaces(mode->geometry(), segmentCount(mNDensity), oval, visibility);
}

void Ov_Sq2Rd::worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) {
    drawShellFaces(mode->geometry(), segmentCount(mNDensity), isOval2Rd() != 0, visibility);
}

void Ov_Sq2Rd::drawShell(AcRxObject* object) {
    AcGiCommonDraw* draw = nullptr;
    AcGiViewportDraw* viewportDraw = nullptr;
    int requested = mNDensity;
    if (object != nullptr && object->isKindOf(AcGiViewportDraw::desc())) {
        viewportDraw = static_cast<AcGiViewportDraw*>(object);
        draw = viewportDraw;
        // A viewport sizes the ring from the radius on screen, while world drawing uses the stored
        // density. Both are rounded by segmentCount, and both always build the square form.
        requested = ov_Cust_getCircleSegmentCountForCircle(viewportDraw, mRadius);
    } else {
        draw = AcGiWorldDraw::cast(object);
    }
    if (draw == nullptr)
        return;
    const int n = segmentCount(requested);
    AcGePoint3dArray vertices;
    AcArray<Adesk::Int32> faces;
    shellGeometry(n, false, vertices, faces);
    if (viewportDraw != nullptr)
        viewportDraw->subEntityTraits().setSelectionMarker(2);
    AcGiGeometry& geometry = *draw->rawGeometry();
    if (draw->regenType() != kAcGiHideOrShadeCommand) {
        geometry.shell(vertices.length(), vertices.asArrayPtr(), faces.length(),
                       faces.asArrayPtr());
        return;
    }
    // Silhouettes only, but the ring edge of every fan triangle and the edges of the four
    // flat sides are real edges of the body.
    const int edgeCount = 3 * (n + 4);
    const bool mesh = (ov_CustomDrawMode_get() & OV_CUSTDRAW_MESH) != 0;
    std::vector<Adesk::UInt8> edges(edgeCount, mesh ? kAcGiVisible : kAcGiSilhouette);
    // The last 12 bytes belong to the four closing triangles, whose edges are the flat sides'
    // edges.
    std::fill(edges.end() - 12, edges.end(), static_cast<Adesk::UInt8>(kAcGiVisible));
    // Byte 3j is the ring edge j→j+1 of fan triangle j. The bound stops before the closing
    // triangles; for n = 4, edgeCount is 24 and i runs 0, 3, 6, 9.
    for (int i = 0; i < edgeCount - 13; i += 3)
        edges[i] = kAcGiVisible;
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    OvCustSilhouettesOn silhouettes;
    geometry.shell(vertices.length(), vertices.asArrayPtr(), faces.length(), faces.asArrayPtr(),
                   &edgeData);
    // The side polyline is drawn over the shell in viewports only.
    if (viewportDraw != nullptr)
        viewportDrawSides(viewportDraw);
}

void Ov_Sq2Rd::drawNonSilhItems(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                                bool oval) const {
    AcGePoint3d b1, b2, b3, b4, q1, q2, q3, q4;
    getBasePoints(b1, b2, b3, b4);
    getQuadPoints(q1, q2, q3, q4);
    const AcGePoint3d s = getStartPoint();
    // Markers 3, 4 and 5 tell the round end, the square end and the sides apart. The oval pieces
    // below set none, so they carry marker 3.
    traits.setSelectionMarker(3);
    geometry.circle(getEndPoint(), mRadius, getNormal());
    if (!oval) {
        const AcGePoint3d square[5] = {b1, b2, b3, b4, b1};
        traits.setSelectionMarker(4);
        geometry.polyline(5, square);
        AcGePoint3dArray sides;
        getVertexList(sides);
        traits.setSelectionMarker(5);
        geometry.polyline(sides.length(), sides.asArrayPtr());
        return;
    }
    const AcGePoint3d lower[4] = {b1, b2, q4, b1};
    const AcGePoint3d upper[4] = {b3, b4, q2, b3};
    geometry.polyline(4, lower);
    geometry.polyline(4, upper);
    // From s to the oval's outermost point on the b2 side.
    const AcGeVector3d u = (b2 - b1).normal() * (b2.distanceTo(b1) / 2.0 + b4.distanceTo(b1) / 2.0);
    // b2−b1 points against the reference vector, so s+u is the oval's outermost point on the b2
    // side and s−u the one on the b1 side. Each arc passes through one of them between two
    // corners.
    geometry.circularArc(b1, s - u, b4);
    geometry.circularArc(b2, s + u, b3);
    const AcGePoint3d toQ3[2] = {s + u, q3};
    const AcGePoint3d toQ1[2] = {s - u, q1};
    geometry.polyline(2, toQ3);
    geometry.polyline(2, toQ1);
}

void Ov_Sq2Rd::viewportDrawNonSilhItems(AcGiViewportDraw* mode) {
    drawNonSilhItems(mode->geometry(), mode->subEntityTraits(), isOval2Rd() != 0);
}

void Ov_Sq2Rd::worldDrawNonSilhItems(AcGiWorldDraw* mode) {
    drawNonSilhItems(mode->geometry(), mode->subEntityTraits(), isOval2Rd() != 0);
}

void Ov_Sq2Rd::viewportDrawWireFrame(AcGiViewportDraw* mode) {
    // Wireframe always draws the square form, even for an oval.
    drawNonSilhItems(mode->geometry(), mode->subEntityTraits(), false);
}

void Ov_Sq2Rd::viewportDrawSides(AcGiViewportDraw* mode) {
    AcGePoint3dArray sides;
    getVertexList(sides);
    mode->geometry().polyline(sides.length(), sides.asArrayPtr());
}

void Ov_Sq2Rd::viewportDrawCenterLine(AcGiViewportDraw* mode) {
    ov_Cust_drawEntityCenterLine(objectId(), mode, getStartPoint(), getEndPoint());
}

void Ov_Sq2Rd::worldDrawCenterLine(AcGiWorldDraw* mode) {
    ov_Cust_drawCenterLine(mode, getStartPoint(), getEndPoint());
}

AcGeVector3d Ov_Sq2Rd::hideLineOffset(const AcGeVector3d& view) const {
    // The offset is scaled by the largest of radius, width and height.
    const double largest = std::max(mRadius, std::max(width(), height()));
    return ov_Cust_getHideLineLift(view, getEndPoint() - getStartPoint(), largest);
}

void Ov_Sq2Rd::viewportDrawCenterLineOnHide(AcGiViewportDraw* mode) {
    const AcGeVector3d offset = hideLineOffset(ov_Cust_getViewDirection(mode));
    ov_Cust_drawCenterLine(mode, getStartPoint() + offset, getEndPoint() + offset);
}

void Ov_Sq2Rd::getDrawables() {
    /* The whole solid: no shell. */
    ov_Cust_cacheSectionSolid(mDrawables, asAcDb3dSolid(), 0.0);
}

bool Ov_Sq2Rd::worldDrawADT(AcGiWorldDraw* mode) {
    getDrawables();
    ov_Cust_drawCachedDrawables(mode, mDrawables);
    return true;
}

bool Ov_Sq2Rd::worldDraw(AcGiWorldDraw* mode) {
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode);
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    // Unless regeneration was aborted this returns false, which in ObjectARX leads to viewportDraw
    // for each viewport.
    return mode->regenAbort();
}

void Ov_Sq2Rd::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regen = mode->regenType();
    const int shade = ov_Cust_getShadeMode(mode, nullptr);
    const int drawMode = ov_Cust_getViewportDrawMode(mode);
    // The actions are passed by position, so reordering them changes which drawing goes with which
    // case.
    ov_Cust_drawBodyView(drawMode, regen, shade,
                         {[&] { viewportDrawShell(mode, kAcGiVisible); },
                          [&] { viewportDrawCenterLine(mode); },
                          [&] { viewportDrawNonSilhItems(mode); },
                          [&] {
                              // The shell follows with invisible edges, so it hides what lies
                              // behind while only the outline shows.
                              viewportDrawNonSilhItems(mode);
                              viewportDrawShell(mode, kAcGiInvisible);
                          },
                          [&] { viewportDrawShell(mode, kAcGiVisible); },
                          [&] { viewportDrawShell(mode, kAcGiInvisible); },
                          [&] {
                              // The guard stays alive while the shell is drawn with silhouette
                              // edges. This is the only action that returns a value.
                              OvCustSilhouettesOn silhouettes;
                              viewportDrawShell(mode, kAcGiSilhouette);
                              return true;
                          }});
}

void Ov_Sq2Rd::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    // Proxy graphics hold only the shell with visible edges, in the form isOval2Rd picks, and only
    // when the setting allows them.
    if (ov_Cust_savesProxyGraphics())
        worldDrawShell(mode, kAcGiVisible);
}
