/* cylinder_shell.cpp - the surfaces of Ov_Cylinder: the wall as a triangle shell (with its
 * silhouette edges in hidden-line shading) and as a mesh, the rims as polygons or filled discs,
 * the extents and the corners of the wall's outline in the current view.
 *
 * Every surface stands on a ring array of 2n + 2 points: n points of the start circle and the
 * first again, then the same for the end circle. */
#include <cmath>
#include <vector>

#include "AcGeCircArc3d.h"
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "cylinder_values.h"
#include "db_circle.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "cust_angles.h"

namespace {

// Rounds an odd count up: 7 gives 8.
int madeEven(int n) {
    return n % 2 != 0 ? n + 1 : n;
}

/* The shell face list of the ring array: two triangles per segment. */
std::vector<Adesk::Int32> shellFaces(int n) {
    std::vector<Adesk::Int32> faces;
    faces.reserve(8 * n);
    // Point i of the start ring faces point i + n + 1 of the end ring. With n = 4, segment 3 gives
    // {3, 4, 8} and {8, 4, 9}, which is 8n integers for 2n faces in all.
    for (int i = 0; i < n; ++i) {
        faces.insert(faces.end(), {3, i, i + 1, i + n + 1});
        faces.insert(faces.end(), {3, i + n + 1, i + 1, i + n + 2});
    }
    return faces;
}

/* Whether face k of the list faces the viewer of the viewport. */
bool facesViewer(const AcGePoint3dArray& points, const std::vector<Adesk::Int32>& faces, int k,
                 const AcGeMatrix3d& modelToEye) {
    // Face k's indices sit at 4k+1 to 4k+3. The normal follows the face's point order, and a
    // positive z in eye coordinates counts as facing the viewer.
    const AcGePoint3d& a = points[faces[4 * k + 1]];
    const AcGePoint3d& b = points[faces[4 * k + 2]];
    const AcGePoint3d& c = points[faces[4 * k + 3]];
    AcGeVector3d normal = (b - a).crossProduct(c - a);
    normal.transformBy(modelToEye);
    return normal.z > 0.0;
}

} // namespace

void Ov_Cylinder::drawShell(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n) const {
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(draw, &standard);
    // Too few points or no segments draw nothing, not even the rims.
    if (points.length() < 2 * n + 2 || n < 1)
        return;
    const std::vector<Adesk::Int32> faces = shellFaces(n);
    // The rims come first. Flat shading draws them as discs with invisible edges; other modes draw
    // them as polygons.
    if ((mDrawStyle & (kStartRimOn | kEndRimOn)) != 0) {
        if (shade == AcGsView::kFlatShaded)
            drawRims(draw, points, n, kAcGiInvisible);
        else
            drawRims(draw, points, n);
    }
    draw->subEntityTraits().setSelectionMarker(2);
    // Outside flat shading the shell goes out without edge or face data.
    if (shade != AcGsView::kFlatShaded) {
        draw->geometry().shell(2 * n + 2, points.asArrayPtr(), 8 * n, faces.data());
        return;
    }
    AcGeMatrix3d modelToEye;
    draw->viewport().getModelToEyeTransform(modelToEye);
    std::vector<bool> front(2 * n);
    for (int k = 0; k < 2 * n; ++k)
        front[k] = facesViewer(points, faces, k, modelToEye);
    // There are three edges per face. Face 2i has the start-rim edge (index 6i), the diagonal
    // (6i+1) and the axial edge back to i (6i+2). Face 2i+1 has the diagonal (6i+3), the axial
    // edge (6i+4) and the end-rim edge (6i+5).
    const Adesk::UInt8 startRim = (mDrawStyle & kStartRimInvisible) != 0 ? 0 : 1;
    const Adesk::UInt8 endRim = (mDrawStyle & kEndRimInvisible) != 0 ? 0 : 1;
    std::vector<Adesk::UInt8> edges(6 * n, 0);
    for (int i = 0; i < n; ++i) {
        edges[6 * i] = startRim;
        edges[6 * i + 5] = endRim;
    }
    /* Where two neighbouring faces turn different ways, their shared edge is a silhouette;
     * it is shown on the face that faces the viewer. */
    for (int k = 1; k < 2 * n; ++k) {
        if (front[k] == front[k - 1])
            continue;
        if (k % 2 == 0)
            edges[front[k] ? 3 * k + 2 : 3 * k - 2] = 1;
        else
            edges[front[k] ? 3 * k : 3 * k - 2] = 1;
    }
    // Face 0 and face 2n-1 meet across the repeated first point. Their shared axial edge is index
    // 2 on face 0 and 6n-2 on the last face.
    if (front[0] != front[2 * n - 1])
        edges[front[0] ? 2 : 6 * n - 2] = 1;
    drawShellWithEdges(points, draw, n, faces, edges);
}

void Ov_Cylinder::drawShell(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n,
                            AcGiVisibility edgeVisibility) const {
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(draw, &standard);
    if (points.length() < 2 * n + 2 || n < 1)
        return;
    const std::vector<Adesk::Int32> faces = shellFaces(n);
    if ((mDrawStyle & (kStartRimOn | kEndRimOn)) != 0) {
        if (shade == AcGsView::kFlatShaded)
            drawRims(draw, points, n, kAcGiInvisible);
        else
            drawRims(draw, points, n);
    }
    draw->subEntityTraits().setSelectionMarker(2);
    if (shade != AcGsView::kFlatShaded) {
        draw->geometry().shell(2 * n + 2, points.asArrayPtr(), 8 * n, faces.data());
        return;
    }
    // In flat shading every edge, rim edges included, takes the one visibility given.
    drawShellWithEdges(points, draw, n, faces,
                       std::vector<Adesk::UInt8>(6 * n, static_cast<Adesk::UInt8>(edgeVisibility)));
}

/* Hidden-line shading shows the silhouette edges only while the drawing's DISPSILH is on. */
void Ov_Cylinder::drawShellWithEdges(const AcGePoint3dArray& points, AcGiViewportDraw* draw, int n,
                                     const std::vector<Adesk::Int32>& faces,
                                     const std::vector<Adesk::UInt8>& edges) const {
    // Every face is marked visible; only the edge visibility varies between callers.
    const std::vector<Adesk::UInt8> visibleFaces(2 * n, kAcGiVisible);
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    AcGiFaceData faceData;
    faceData.setVisibility(visibleFaces.data());
    OvCustSilhouettesOn silhouettes;
    draw->subEntityTraits().setColor(colorIndex());
    draw->geometry().shell(2 * n + 2, points.asArrayPtr(), 8 * n, faces.data(), &edgeData,
                           &faceData);
}

void Ov_Cylinder::drawRims(AcGiViewportDraw* draw, const AcGePoint3dArray& points, int n) const {
    if (points.length() < 2 * n + 2)
        return;
    // The repeated closing point of each ring is left out, so each polygon has n corners.
    std::vector<AcGePoint3d> start(points.asArrayPtr(), points.asArrayPtr() + n);
    std::vector<AcGePoint3d> end(points.asArrayPtr() + n + 1, points.asArrayPtr() + 2 * n + 1);
    // For the render command both polygons are drawn in reverse order, which flips their winding.
    if (draw->regenType() == kAcGiRenderCommand) {
        std::reverse(start.begin(), start.end());
        std::reverse(end.begin(), end.end());
    }
    if ((mDrawStyle & kStartRimOn) != 0) {
        // Markers 5 and 6 tell the start rim and the end rim apart in selection, while the wall
        // uses 2.
        draw->subEntityTraits().setSelectionMarker(5);
        draw->geometry().polygon(n, start.data());
    }
    if ((mDrawStyle & kEndRimOn) != 0) {
        draw->subEntityTraits().setSelectionMarker(6);
        draw->geometry().polygon(n, end.data());
    }
}

namespace {

/* The rims as discs: a mesh of two rows, the rim's ring and its centre repeated. */
void drawRimDiscs(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                  const AcGePoint3dArray& points, int n, bool startOn, bool endOn,
                  const AcGePoint3d& start, const AcGePoint3d& end, AcGiVisibility visibility) {
    if (points.length() < 2 * n + 2)
        return;
    // A mesh of 2 rows by n+1 columns has 2n edges along its rows and n+1 across, giving 3n+1
    // visibility bytes.
    const std::vector<Adesk::UInt8> edges(2 * n + (n + 1), static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    for (int rim = 0; rim < 2; ++rim) {
        if (!(rim == 0 ? startOn : endOn))
            continue;
        // The start ring begins at index 0 and the end ring at n+1. Each takes n+1 points, repeat
        // included, and the centre repeated n+1 times forms the second row, so every column closes
        // on the centre.
        const int first = rim == 0 ? 0 : n + 1;
        std::vector<AcGePoint3d> disc(points.asArrayPtr() + first,
                                      points.asArrayPtr() + first + n + 1);
        disc.insert(disc.end(), n + 1, rim == 0 ? start : end);
        traits.setSelectionMarker(2);
        geometry.mesh(2, n + 1, disc.data(), &edgeData);
    }
}

} // namespace

void Ov_Cylinder::drawRims(AcGiViewportDraw* draw, const AcGePoint3dArray& points, int n,
                           AcGiVisibility edgeVisibility) const {
    drawRimDiscs(draw->geometry(), draw->subEntityTraits(), points, n,
                 (mDrawStyle & kStartRimOn) != 0, (mDrawStyle & kEndRimOn) != 0, mStart, mEnd,
                 edgeVisibility);
}

void Ov_Cylinder::worldDrawRims(AcGiWorldDraw* draw, const AcGePoint3dArray& points, int n,
                                AcGiVisibility edgeVisibility) const {
    drawRimDiscs(draw->geometry(), draw->subEntityTraits(), points, n,
                 (mDrawStyle & kStartRimOn) != 0, (mDrawStyle & kEndRimOn) != 0, mStart, mEnd,
                 edgeVisibility);
}

/* The ring array holds two circles, so the mesh has two rows whatever mDensity holds. */
void Ov_Cylinder::viewportDrawMesh(AcGiViewportDraw* draw, AcGeVector3d*, AcGeVector3d*) const {
    // The segment count comes from the pipe's density, clamped and then made even.
    const int n = madeEven(ov_Cust_pipeSegments(mNDensity));
    AcGePoint3dArray points;
    ov_Cust_getViewAlignedRingPoints(mStart, mEnd, mEnd - mStart, mRadius, mRadius, n, points,
                                     draw);
    const AcGeVector3d axis = mEnd - mStart;
    // A zero axis gives a zero direction, so a degenerate pipe gets no wave.
    const AcGeVector3d u = axis.isZeroLength() ? AcGeVector3d() : axis.normal();
    // The wave amplitude is r/8.
    const double w = mRadius * 0.25 * 0.5;
    const double step = 2.0 * kPi / n;
    for (int k = 0; k <= n; ++k) {
        // sin(2·k·step) goes through two full periods around the ring. With n = 8 and step = pi/4,
        // k = 1 shifts the point by w along the axis and k = 2 not at all; k = n gives sin(4pi) =
        // 0, so the closing point stays on the first.
        const AcGeVector3d wave = u * (std::sin(2.0 * k * step) * w);
        if ((mDrawStyle & kStartIsBroken) != 0)
            points[k] += wave;
        if ((mDrawStyle & kEndIsBroken) != 0)
            points[n + 1 + k] += wave;
    }
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().mesh(2, n + 1, points.asArrayPtr());
    // The rims are drawn from the waved points, so they follow the broken ends.
    if ((mDrawStyle & (kStartRimOn | kEndRimOn)) != 0)
        drawRims(draw, points, n);
}

void Ov_Cylinder::worldDrawMesh(AcGiWorldDraw* draw, AcGiVisibility edgeVisibility) const {
    int n = ov_Cust_pipeSegments(mNDensity);
    // Only in wireframe does the count come from the circle deviation, and only that count is made
    // even.
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME) != 0)
        n = madeEven(ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForCircle));
    AcGePoint3dArray points;
    ov_Cust_getCircleRingPoints(mStart, mEnd, mEnd - mStart, mRadius, mRadius, n, points);
    const std::vector<Adesk::UInt8> edges(2 * n + (n + 1),
                                          static_cast<Adesk::UInt8>(edgeVisibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().mesh(2, n + 1, points.asArrayPtr(), &edgeData);
    // The rims go out as discs with the same visibility as the wall mesh.
    worldDrawRims(draw, points, n, edgeVisibility);
}

void Ov_Cylinder::worldDrawShell(AcGiWorldDraw* draw, AcGiVisibility edgeVisibility) const {
    const int n = madeEven(ov_Cust_getCircleSegmentCount(draw, mRadius, kAcGiMaxDevForFacet));
    AcGePoint3dArray points;
    ov_Cust_getCircleRingPoints(mStart, mEnd, mEnd - mStart, mRadius, mRadius, n, points);
    const std::vector<Adesk::Int32> faces = shellFaces(n);
    std::vector<Adesk::UInt8> edges(6 * n, static_cast<Adesk::UInt8>(edgeVisibility));
    // Only the hide or shade command takes the rim edges (6i and 6i+5) from the record's
    // invisible-rim flags; otherwise every edge takes edgeVisibility.
    if (draw->regenType() == kAcGiHideOrShadeCommand) {
        for (int i = 0; i < n; ++i) {
            edges[6 * i] = (mDrawStyle & kStartRimInvisible) != 0 ? 0 : 1;
            edges[6 * i + 5] = (mDrawStyle & kEndRimInvisible) != 0 ? 0 : 1;
        }
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().shell(2 * n + 2, points.asArrayPtr(), 8 * n, faces.data(), &edgeData);
}

/* A drawing's FACETRES below 0.5 would leave the shell without segments: the pipe's own
 * density is used then. */
void Ov_Cylinder::viewportDrawShell(AcGiViewportDraw* draw, const AcGeVector3d* startCutNormal,
                                    const AcGeVector3d* endCutNormal) const {
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shade = ov_Cust_getShadeMode(draw, &standard);
    int n = 0;
    if (ov_Cust_isFlatRenderMode(shade) || draw->regenType() == kAcGiRenderCommand) {
        n = ov_Cust_getCircleSegmentCountForCircle(draw, mRadius);
    } else {
        const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
        const double facetres = database != nullptr ? database->facetres() : 0.5;
        // FACETRES 0.5 gives mNDensity times 1, 1.4 gives times 2 (trunc of 2.8), and 2.0 gives
        // times 4.
        n = mNDensity * static_cast<int>(std::trunc(2.0 * facetres));
        if (n < 3)
            n = mNDensity;
    }
    // The count is clamped to 3 to 1024 and then made even.
    n = madeEven(ov_Cust_pipeSegments(n));
    int window = static_cast<Adesk::Int16>(draw->viewport().acadWindowId());
    AcArray<double> breaks;
    int style = 0;
    // The breaks are pairs of axis parameters from 0 to 1, each pair the start and end of one gap.
    getBrokenPipeInfo(this, &window, &breaks, style);
    const AcGeVector3d axis = mEnd - mStart;
    if (breaks.isEmpty() || axis.isZeroLength()) {
        AcGePoint3dArray points;
        ov_Cust_getViewAlignedRingPoints(mStart, mEnd, axis, mRadius, mRadius, n, points, draw);
        drawShell(points, draw, n);
        return;
    }
    const double length = axis.length();
    const AcGeVector3d u = axis.normal();
    const double step = 2.0 * kPi / n;
    const double w = mRadius / 8.0;
    /* The rings start on the outline seen along the view direction. */
    AcGeVector3d view = ov_Cust_getViewDirection(draw);
    AcGeMatrix3d xref = AcGeMatrix3d::kIdentity;
    if (ov_Cust_getXrefBlockTransform(&xref, this) == Acad::eOk)
        view.transformBy(xref.inverse());
    // Starting the rings on the direction perpendicular to both the axis and the view puts their
    // first point on the outline. When the view runs along the axis, any perpendicular is taken
    // instead.
    AcGeVector3d reference = axis.crossProduct(view);
    if (reference.isZeroLength())
        reference = axis.perpVector();
    const AcGeCircArc3d circle(mStart, axis, reference, mRadius, 0.0, 2.0 * kPi);
    // Each ring is the start circle moved to the centre given, with its first point repeated. The
    // wave takes precedence over the cut normal, and a cut normal projects the ring along the axis
    // onto the cut plane through the centre.
    const auto ring = [&](const AcGePoint3d& center, const AcGeVector3d* cutNormal, bool waved,
                          AcGePoint3dArray& points) {
        const int first = points.length();
        for (int k = 0; k < n; ++k) {
            AcGePoint3d point = circle.evalPoint(k * step) + (center - mStart);
            if (waved)
                point += u * (std::sin(2.0 * k * step) * w);
            else if (cutNormal != nullptr && !cutNormal->isZeroLength())
                point = point.project(AcGePlane(center, *cutNormal), axis);
            points.append(point);
        }
        points.append(points[first]);
    };
    AcGePoint3dArray points;
    // Each gap's start ring closes the current piece, which is then drawn; the gap's end ring
    // opens the next one. With breaks {0.3, 0.6} and length 10, shells are drawn from 0 to 3 and
    // from 6 to 10. A last unpaired break is ignored.
    ring(mStart, startCutNormal, false, points);
    for (int i = 0; i + 1 < breaks.length(); i += 2) {
        ring(mStart + u * (breaks[i] * length), nullptr, true, points);
        drawShell(points, draw, n);
        points.setLogicalLength(0);
        ring(mStart + u * (breaks[i + 1] * length), nullptr, true, points);
    }
    ring(mEnd, endCutNormal, false, points);
    drawShell(points, draw, n);
}

Acad::ErrorStatus Ov_Cylinder::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeVector3d normal = mEnd - mStart;
    // The extents are those of the two end circles. The status answered is the one from setting
    // the first circle's box.
    const AcDbCircle first(mStart, normal, mRadius), second(mEnd, normal, mRadius);
    AcDbExtents a, b;
    first.getGeomExtents(a);
    second.getGeomExtents(b);
    const Acad::ErrorStatus status = extents.set(a.minPoint(), a.maxPoint());
    extents.addPoint(b.minPoint());
    extents.addPoint(b.maxPoint());
    return status;
}

/* Without a current view direction (no user interface) the plan view is taken. */
void Ov_Cylinder::getWireFrameWallVertexArray(AcGePoint3d out[4]) const {
    AcGeVector3d direction;
    ov_Cust_getCurrViewDir(direction);
    const AcGePlane view =
        ov_Cust_getUcsPlane(direction.isZeroLength() ? AcGeVector3d::kZAxis : direction);
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(view);
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(view);
    // The pipe is taken into view-plane coordinates. p has the pipe's radius as length and is
    // perpendicular to the projected axis d, and the corners s+p, s+p+d, s-p+d, s-p go round the
    // wall's outline. A zero d collapses all four corners onto the start.
    const AcGePoint3d s = toPlane * mStart;
    const AcGeVector3d d = toPlane * mEnd - s;
    const AcGeVector3d p =
        d.isZeroLength() ? AcGeVector3d() : d.normal().perpVector().normal() * mRadius;
    out[0] = toWorld * (s + p);
    out[1] = toWorld * (s + p + d);
    out[2] = toWorld * (s - p + d);
    out[3] = toWorld * (s - p);
}
