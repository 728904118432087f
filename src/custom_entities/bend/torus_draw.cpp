/* torus_draw.cpp - Ov_Torus's drawing: the world drawing (section drawing, cached graphics),
 * the viewport drawing by viewport draw mode, regeneration type and shade mode, the section
 * variant with its drawables, the meshes and shells, the rims and the outline as seen in the
 * viewport (end circles, silhouette lines and the silhouette shell). */
#include <algorithm>
#include <cmath>
#include <vector>

#include "AcGeCircArc3d.h"
#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_dict.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "gi_viewport.h"
#include "ov_cust_settings.h"
#include "ov_torus.h"
#include "singlearc_shell.h"
#include "torus_shared.h"
#include "cust_markers.h"

namespace {

/* The current view direction in world coordinates, unit length; zero without one. */
AcGeVector3d currentViewDirection() {
    // When acdbUcsMatrix gives a matrix, it carries the current view direction into world
    // coordinates before the direction is made unit length.
    AcGeVector3d view;
    ov_Cust_getCurrViewDir(view);
    AcGeMatrix3d ucs;
    if (acdbUcsMatrix(ucs))
        view.transformBy(ucs);
    return view.normal();
}

bool isAlong(const AcGeVector3d& view, const AcGeVector3d& direction) {
    // True when the view is parallel to direction either way, within the global tolerance; the
    // callers pass unit vectors, since the lengths must match too.
    return view.isEqualTo(direction) || view.isEqualTo(-direction);
}

/* The grid at the densities as one mesh, every edge of the visibility. */
void drawMesh(const Ov_Torus& torus, AcGiCommonDraw* mode, AcGiVisibility visibility) {
    // Stations and segments come from the held densities, and the grid has (stations + 1) rows of
    // (segments + 1) points.
    const int stations = ov_Torus_heldStations(torus.mDensity());
    const int segments = ov_Torus_heldSegments(torus.nDensity());
    AcGePoint3dArray grid;
    torus.getVertexList(&grid, 0, 0);
    // The mesh has (stations + 1) * segments edges along its rows and stations * (segments + 1)
    // across them: 4 stations and 8 segments give 5 * 8 + 4 * 9 = 76 edge flags, all set to the
    // visibility.
    std::vector<Adesk::UInt8> edges((stations + 1) * segments + stations * (segments + 1),
                                    static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    mode->rawGeometry()->mesh(static_cast<Adesk::UInt32>(stations + 1),
                              static_cast<Adesk::UInt32>(segments + 1), grid.asArrayPtr(),
                              &edgeData);
}

} // namespace

AcGeVector3d ov_Torus_eyeAxis(AcGiViewportDraw* mode) {
    AcGeMatrix3d eyeToModel;
    mode->viewport().getEyeToModelTransform(eyeToModel);
    // The eye's z axis carried into model coordinates, at unit length, is the viewing axis handed
    // to silhouetteLines.
    return (AcGeVector3d::kZAxis * 1.0).transformBy(eyeToModel).normal();
}

void ov_Torus_drawShell(AcGiCommonDraw* mode, const AcGePoint3dArray& grid,
                        const AcArray<Adesk::Int32>& faces, const AcGiEdgeData* edgeData) {
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    // The face count passed is the length of the face list, where each face is written as its
    // vertex count and then its indices.
    mode->rawGeometry()->shell(static_cast<Adesk::UInt32>(grid.length()), grid.asArrayPtr(),
                               static_cast<Adesk::UInt32>(faces.length()), faces.asArrayPtr(),
                               edgeData);
}

void ov_Torus_shellFaces(int stations, int segments, AcArray<Adesk::Int32>& faces) {
    faces.setLogicalLength(0);
    // v(i, j) is point j of station row i in a grid of segments + 1 points per row.
    const auto v = [segments](int i, int j) { return i * (segments + 1) + j; };
    for (int i = 0; i < stations; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Each cell gives two triangles, led by the vertex count 3: with 8 segments, cell (1,
            // 2) gives 3, 11, 12, 20 and 3, 20, 12, 21. Face f thus starts at entry 4 * f, and
            // cell (i, j) holds face 2 * (i * segments + j) and the one after it.
            for (int index : {3, v(i, j), v(i, j + 1), v(i + 1, j), 3, v(i + 1, j), v(i, j + 1),
                              v(i + 1, j + 1)})
                faces.append(index);
        }
    }
}

bool Ov_Torus::worldDraw(AcGiWorldDraw* mode) {
    // During a section command the section drawing is used, and worldDraw returns false when
    // viewport centre lines are still to come.
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode) != 0;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    if (mode->regenAbort())
        return true;
    // With caching off, returning false sends the host to viewportDraw for every view.
    if (ov_Cust_getCachingGraphicsFlag() == 0)
        return false;
    mode->subEntityTraits().setSelectionMarker(kCenterLineMarker);
    // The cached graphics are a shell with invisible edges, the two end circles, and four arcs
    // along the tube's top, bottom and sides.
    worldDrawShell(mode, kAcGiInvisible);
    const AcGeVector3d n = unitNormal();
    const AcGePoint3d p = getStartPoint(), q = getEndPoint(), m = getMidPoint();
    AcGiGeometry& geometry = mode->geometry();
    geometry.circle(p, mTubeStartRadius, (mCenter - p).crossProduct(n).normal());
    geometry.circle(q, mTubeEndRadius, (q - mCenter).crossProduct(n).normal());
    const AcGeVector3d uS = (mCenter - p).normal(), uM = (mCenter - m).normal();
    const AcGeVector3d uE = (q - mCenter).normal();
    const double rS = mTubeStartRadius, rE = mTubeEndRadius;
    // The middle radius is the mean of the end radii: 10 and 20 give 15.
    const double rM = (rE - rS) / 2.0 + rS;
    geometry.circularArc(p + n * rS, m + n * rM, q + n * rE, kAcGiArcSimple);
    geometry.circularArc(p - n * rS, m - n * rM, q - n * rE, kAcGiArcSimple);
    // uS and uM point in toward the centre and uE points out from it, so this arc runs along the
    // inner side of the bend and the next one along the outer side.
    geometry.circularArc(p + uS * rS, m + uM * rM, q - uE * rE, kAcGiArcSimple);
    geometry.circularArc(p - uS * rS, m - uM * rM, q + uE * rE, kAcGiArcSimple);
    return true;
}

void Ov_Torus::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    if (ov_Cust_isSectionCommandActive()) {
        viewportDrawADT(mode);
        return;
    }
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    const AcGiRegenType regenType = mode->regenType();
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shadeMode = ov_Cust_getShadeMode(mode, &standard);
    const int word = ov_Cust_getViewportDrawMode(mode);
    const bool centerLines = (word & OV_CUSTDRAW_CENTERLINE) != 0;
    // Seven handlers go in a fixed order to ov_Cust_drawBodyView, together with the mode word, the
    // regeneration type and the shade mode.
    ov_Cust_drawBodyView(word, regenType, shadeMode,
                         {[&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] { viewportDrawCenterLine(mode); },
                          [&] {
                              viewportDrawNonSilhItems(mode);
                              viewportDrawSilh(mode);
                          },
                          [&] {
                              viewportDrawNonSilhItems(mode);
                              viewportDrawSilhItems(mode);
                              viewportDrawShell(mode, kAcGiInvisible);
                              // The moved centre lines follow the hidden shell only when the mode
                              // word has the centre-line bit and the entity asks for centre lines
                              // on hide.
                              if (centerLines && showCenterlineOnHide())
                                  viewportDrawCenterLineOnHide(mode);
                          },
                          [&] { viewportDrawMesh(mode, kAcGiVisible); },
                          [&] { viewportDrawShell(mode, kAcGiVisible); },
                          [&] {
                              // Only flat shading draws here, and both paths return false.
                              if (shadeMode != AcGsView::kFlatShaded)
                                  return false;
                              {
                                  // The silhouettes guard lives only in this block, so the centre
                                  // lines after it are drawn outside its scope.
                                  const OvCustSilhouettesOn silhouettes;
                                  viewportDrawShell(mode, kAcGiSilhouette);
                              }
                              if (centerLines && showCenterlineOnHide())
                                  viewportDrawCenterLineOnHide(mode);
                              else if (centerLines)
                                  viewportDrawCenterLine(mode);
                              return false;
                          }});
}

void Ov_Torus::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // Proxy graphics are the full visible mesh, written only when the working database's
    // saveproxygraphics is 1.
    if (database != nullptr && database->saveproxygraphics() == 1)
        worldDrawMesh(mode, kAcGiVisible);
}

void Ov_Torus::getDrawables() {
    // The solid, plus the bend arc in centre-line mode 1 with centre lines on hide, are the world
    // drawing's entries; worldCount marks where they end.
    mDrawables.clear();
    if (AcDb3dSolid* solid = asAcDb3dSolid())
        mDrawables.append(solid);
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 && showCenterlineOnHide() &&
        ov_Cust_getTorusCenterlineMode() == 1) {
        if (AcDbArc* arc = newBendArc())
            mDrawables.append(arc);
    }
    mDrawables.worldCount = mDrawables.length();
}

int Ov_Torus::worldDrawADT(AcGiWorldDraw* mode) {
    getDrawables();
    for (int i = 0; i < mDrawables.length(); ++i)
        mode->geometry().draw(mDrawables[i]->drawable());
    const bool viewportLines =
        (ov_CustomDrawMode_get() & OV_CUSTDRAW_CENTERLINE) != 0 && showCenterlineOnHide();
    // Returning 0 when centre lines on hide are wanted makes worldDraw return false, so the
    // viewport drawing can add them.
    return viewportLines ? 0 : 1;
}

/* The lines of the previous section viewport drawing are replaced, so that the drawables hold
 * those of the last world drawing and of one viewport drawing only. */
void Ov_Torus::viewportDrawADT(AcGiViewportDraw* mode) {
    AcGeVector3d section;
    ov_Cust_getADTSectionViewDir(section);
    // Without a section view direction nothing is drawn, and the earlier viewport lines stay in
    // place.
    if (section.isZeroLength())
        return;
    // Entries past worldCount are the previous viewport lines; deleting them and cutting the array
    // back leaves only the world entries.
    for (int i = mDrawables.worldCount; i < mDrawables.length(); ++i)
        delete mDrawables[i];
    mDrawables.setLogicalLength(std::min(mDrawables.worldCount, mDrawables.length()));
    const short color = ov_Cust_getCenterLineColorIndex();
    const AcDbObjectId linetype = ov_Cust_getLinetypeId(ov_Cust_getCenterLineType());
    AcArray<AcGePoint3dArray> lists;
    const int form = ov_Torus_centerLineForm(*this, lists);
    if (form == 1) {
        AcGePoint3dArray points;
        // A sweep within 0.0001 of a full turn is drawn as the whole circle; otherwise the arc
        // runs from the smaller end angle to the larger one, so a negative sweep gives the same
        // arc.
        const AcGeCircArc3d curve =
            std::fabs(mSweepAngle - 6.2831853071784) < 0.0001
                ? AcGeCircArc3d(mCenter, unitNormal(), mRadius)
                : AcGeCircArc3d(mCenter, unitNormal(), unitStartAxis(), mRadius,
                                std::min(mStartAngle, mStartAngle + mSweepAngle),
                                std::max(mStartAngle, mStartAngle + mSweepAngle));
        AcGeInterval interval;
        curve.getInterval(interval);
        const double a = interval.lowerBound(), b = interval.upperBound();
        const int n = ov_Cust_getCircleSegmentCountForCircle(mode, mRadius);
        // n equal parameter steps, then the end: n = 4 over a quarter turn gives points at 0, π/8,
        // π/4 and 3π/8 of it, plus π/2, so five points and four lines.
        for (int k = 0; k < n && a + k * (b - a) / n < b; ++k)
            points.append(curve.evalPoint(a + k * (b - a) / n));
        points.append(curve.evalPoint(b));
        lists.append(points);
    }
    for (int i = 0; i < lists.length(); ++i) {
        // The points move toward -section, and each pair of neighbouring points becomes a line in
        // the centre-line colour, which mDrawables owns and which is drawn at once.
        adjustPointsForCenterlineHide(-section, &lists[i]);
        for (int k = 0; k + 1 < lists[i].length(); ++k) {
            auto* line = new (std::nothrow) AcDbLine(lists[i][k], lists[i][k + 1]);
            if (line == nullptr)
                continue;
            line->setColorIndex(static_cast<Adesk::UInt16>(color), true);
            if (!linetype.isNull())
                line->setLinetype(linetype, true);
            mDrawables.append(line);
            mode->geometry().draw(line->drawable());
        }
    }
}

void Ov_Torus::viewportDrawMesh(AcGiViewportDraw* mode, AcGiVisibility visibility) const {
    drawMesh(*this, mode, visibility);
}

void Ov_Torus::worldDrawMesh(AcGiWorldDraw* mode, AcGiVisibility visibility) const {
    drawMesh(*this, mode, visibility);
}

void Ov_Torus::shellCounts(AcGiCommonDraw* mode, int& stations, int& segments) const {
    // Stations follow the sweep at the segment count for the outermost radius, and segments the
    // count for the larger tube, both at the facet deviation.
    const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
    const double tube = std::max(mTubeStartRadius, mTubeEndRadius);
    stations = ov_Torus_evenCount(ov_Torus_sweepCount(
        mSweepAngle, ov_Cust_getCircleSegmentCount(mode, outer, kAcGiMaxDevForFacet)));
    segments = ov_Torus_heldSegments(
        ov_Torus_evenCount(ov_Cust_getCircleSegmentCount(mode, tube, kAcGiMaxDevForFacet)));
}

void Ov_Torus::setRingEdges(std::vector<Adesk::UInt8>& edges, int stations, int segments,
                            AcGiVisibility start, AcGiVisibility end) const {
    const AcGeVector3d n = unitNormal();
    const AcGePoint3d p = getStartPoint(), q = getEndPoint();
    const AcGeVector3d tS = (mCenter - p).crossProduct(n).normal();
    const AcGeVector3d tE = (q - mCenter).crossProduct(n).normal();
    const AcGeVector3d w = currentViewDirection();
    // Edge 0 of the first triangle of cell (0, j) lies on the start ring, and edge 2 of the second
    // triangle of cell (stations - 1, j) lies on the end ring: these are flags 6 * j and 6 *
    // ((stations - 1) * segments + j) + 5. A ring keeps its flags when its tube radius is zero or
    // the view runs along that end's tangent.
    for (int j = 0; j < segments; ++j) {
        if (!isAlong(w, tS) && mTubeStartRadius != 0.0)
            edges[6 * j] = static_cast<Adesk::UInt8>(start);
        if (!isAlong(w, tE) && mTubeEndRadius != 0.0)
            edges[6 * ((stations - 1) * segments + j) + 5] = static_cast<Adesk::UInt8>(end);
    }
}

/* On hide the rings at the ends show as rim edges (hidden by the invisible bits), except when
 * the view looks along the bend at that end. */
void Ov_Torus::commonDrawShell(AcGiCommonDraw* mode, AcGiVisibility visibility,
                               const AcGiVisibility* rings) const {
    int stations = 0, segments = 0;
    shellCounts(mode, stations, segments);
    if (stations < 1)
        return;
    AcGePoint3dArray grid;
    getVertexList(&grid, static_cast<Adesk::Int16>(segments), static_cast<Adesk::Int16>(stations));
    AcArray<Adesk::Int32> faces;
    ov_Torus_shellFaces(stations, segments, faces);
    // Six flags per cell, three per triangle, start at the given visibility; only the end rings
    // are changed afterwards.
    std::vector<Adesk::UInt8> edges(6 * stations * segments, static_cast<Adesk::UInt8>(visibility));
    // Explicit ring visibilities take precedence; otherwise only a hide or shade regeneration sets
    // the rings, from each rim's invisibility.
    if (rings != nullptr) {
        setRingEdges(edges, stations, segments, rings[0], rings[1]);
    } else if (mode->regenType() == kAcGiHideOrShadeCommand) {
        setRingEdges(edges, stations, segments,
                     startRimIsInvisible() ? kAcGiInvisible : kAcGiVisible,
                     endRimIsInvisible() ? kAcGiInvisible : kAcGiVisible);
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    ov_Torus_drawShell(mode, grid, faces, &edgeData);
}

void Ov_Torus::worldDrawShell(AcGiWorldDraw* mode, AcGiVisibility visibility) const {
    commonDrawShell(mode, visibility, nullptr);
}

void Ov_Torus::viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility visibility) const {
    commonDrawShell(mode, visibility, nullptr);
}

void Ov_Torus::viewportDrawShell(AcGiViewportDraw* mode, AcGiVisibility shell, AcGiVisibility start,
                                 AcGiVisibility end) const {
    const AcGiVisibility rings[2] = {start, end};
    commonDrawShell(mode, shell, rings);
}

void Ov_Torus::commonDrawNonSilhItems(AcGiCommonDraw* mode) const {
    const AcGeVector3d n = unitNormal();
    const AcGePoint3d p = getStartPoint(), q = getEndPoint();
    const AcGeVector3d tS = (mCenter - p).crossProduct(n).normal();
    const AcGeVector3d tE = (q - mCenter).crossProduct(n).normal();
    const AcGeVector3d w = currentViewDirection();
    // A rim is drawn unless it is set invisible, and always when the view runs along its end's
    // tangent, where it is seen face on; each rim has its own selection marker.
    if (!startRimIsInvisible() || isAlong(w, tS)) {
        mode->subEntityTraits().setSelectionMarker(kStartRimMarker);
        mode->rawGeometry()->circle(p, mTubeStartRadius, tS);
    }
    if (!endRimIsInvisible() || isAlong(w, tE)) {
        mode->subEntityTraits().setSelectionMarker(kEndRimMarker);
        mode->rawGeometry()->circle(q, mTubeEndRadius, tE);
    }
}

void Ov_Torus::viewportDrawNonSilhItems(AcGiViewportDraw* mode) const {
    commonDrawNonSilhItems(mode);
}

void Ov_Torus::worldDrawNonSilhItems(AcGiWorldDraw* mode) const {
    commonDrawNonSilhItems(mode);
}

void Ov_Torus::viewportDrawSilhItems(AcGiViewportDraw* mode) const {
    const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
    const int stations = ov_Torus_sweepCount(
        mSweepAngle, ov_Cust_getCircleSegmentCount(mode, outer, kAcGiMaxDevForFacet));
    AcGePoint3dArray first, second;
    // Without silhouette lines nothing is drawn; otherwise the two lines are drawn with separate
    // selection markers.
    if (!silhouetteLines(ov_Torus_eyeAxis(mode), stations, first, second))
        return;
    mode->subEntityTraits().setSelectionMarker(kFirstSilhouetteMarker);
    mode->geometry().polyline(static_cast<Adesk::UInt32>(first.length()), first.asArrayPtr(),
                              nullptr, -1);
    mode->subEntityTraits().setSelectionMarker(kSecondSilhouetteMarker);
    mode->geometry().polyline(static_cast<Adesk::UInt32>(second.length()), second.asArrayPtr(),
                              nullptr, -1);
}

/* A shell whose only visible edges are those between a face turned to the viewer and one
 * turned away (the silhouette), and the rims where they show. */
void Ov_Torus::viewportDrawSilh(AcGiViewportDraw* mode) const {
    const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
    const double tube = std::max(mTubeStartRadius, mTubeEndRadius);
    // M and N use the stored densities as ceilings over the counts the viewport asks for; with
    // fewer than one station or three segments there is no shell.
    const int M = std::min<int>(
        mMDensity,
        ov_Torus_sweepCount(mSweepAngle, ov_Cust_getCircleSegmentCountForCircle(mode, outer)));
    const int N =
        std::min<int>(mNDensity, ov_Cust_getCircleSegmentCount(mode, tube, kAcGiMaxDevForFacet));
    if (M < 1 || N < 3)
        return;
    AcGePoint3dArray grid;
    getVertexList(&grid, static_cast<Adesk::Int16>(N), static_cast<Adesk::Int16>(M));
    AcArray<Adesk::Int32> faces;
    ov_Torus_shellFaces(M, N, faces);
    const int F = 2 * N * M;
    AcGeMatrix3d modelToEye;
    mode->viewport().getModelToEyeTransform(modelToEye);
    std::vector<Adesk::UInt8> facing(F), edges(3 * F, 0);
    for (int f = 0; f < F; ++f) {
        AcGePoint3d a = grid[faces[4 * f + 1]], b = grid[faces[4 * f + 2]],
                    c = grid[faces[4 * f + 3]];
        a.transformBy(modelToEye);
        b.transformBy(modelToEye);
        c.transformBy(modelToEye);
        // A face faces the viewer when, in eye coordinates, (a - b) × (c - b) has a positive z
        // component.
        facing[f] = (a - b).crossProduct(c - b).z > 0.0 ? 1 : 0;
    }
    // An edge of face a is shown only when a faces the viewer and its neighbour b does not, so
    // each silhouette edge is flagged once, on the facing side.
    const auto mark = [&](int a, int b, int k) {
        if (facing[a] == 1 && facing[b] == 0)
            edges[3 * a + k] = 1;
    };
    // Neighbours in a row: for even f, edge 2 meets the previous cell's second triangle and edge 1
    // is the diagonal it shares with f + 1; for odd f, edge 0 is that diagonal and edge 1 meets
    // the next cell's first triangle.
    for (int f = 1; f <= F - 2; ++f) {
        mark(f, f - 1, f % 2 == 0 ? 2 : 0);
        mark(f, f + 1, 1);
    }
    // Edge 2 of the first face of each station row is paired with edge 1 of the row's last face,
    // at the two column ends of the row.
    for (int i = 0; i < M; ++i) {
        const int a = 2 * N * i, b = a + 2 * N - 1;
        mark(a, b, 2);
        mark(b, a, 1);
    }
    // Across station rows: edge 2 of a cell's second triangle and edge 0 of the first triangle of
    // the same column's cell in the next row, 2 * N - 1 faces on, share a ring.
    for (int f = 1; f < 2 * N * (M - 1); f += 2)
        mark(f, f + 2 * N - 1, 2);
    for (int f = 2 * N; f < F; f += 2)
        mark(f, f - 2 * N + 1, 0);
    // Outside hidden-line view the end rings show: all of a ring when its end tangent points away
    // from the eye in eye coordinates, otherwise just the edges of facing triangles.
    if (ov_CustomHiddenLineView_get() == 0) {
        const AcGeVector3d n = unitNormal();
        AcGeVector3d tS = (mCenter - getStartPoint()).crossProduct(n);
        AcGeVector3d tE = (getEndPoint() - mCenter).crossProduct(n);
        tS.transformBy(modelToEye);
        tE.transformBy(modelToEye);
        const bool wholeStart = tS.normal().z < 0.0, wholeEnd = tE.normal().z < 0.0;
        for (int j = 0; j < N; ++j) {
            // even is the first triangle of cell (0, j), whose edge 0 is on the start ring; odd is
            // the second triangle of cell (M - 1, j), whose edge 2 is on the end ring.
            const int even = 2 * j, odd = 2 * N * (M - 1) + 2 * j + 1;
            if (wholeStart || facing[even] == 1)
                edges[3 * even] = 1;
            if (wholeEnd || facing[odd] == 1)
                edges[3 * odd + 2] = 1;
        }
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    ov_Torus_drawShell(mode, grid, faces, &edgeData);
}

int Ov_Torus::viewportDrawBackShell(AcGiViewportDraw* mode) const {
    // The back shell follows the arc through the start, middle and end points with the larger tube
    // radius, and its result is returned.
    const double r = std::max(tubeStartRadius(), tubeEndRadius());
    return ov_SingleArc_drawBackShell(mode,
                                      AcGeCircArc3d(getStartPoint(), getMidPoint(), getEndPoint()),
                                      r, 1.25 * r, sweepAngle(), 8);
}
