/* torus_wireframe.cpp - Ov_Torus's drawing members beyond the display dispatch: the rims as
 * polygons and as meshes, the shell at a density chosen by the shade mode, the numbered hide
 * mesh, the view-dependent wireframe and the edges of the solid. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "cust_draw.h"
#include "cust_tessellation.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_torus.h"
#include "torus_shared.h"
#include "cust_markers.h"

namespace {

/* A section seen within about 5.73 degrees of end-on gets the half section of the
 * wireframe. */
const double kEndOn = 0.995;

} // namespace

void Ov_Torus::drawRims(AcGiViewportDraw* mode, const AcGePoint3dArray* grid, int stations,
                        int segments) const {
    // A zero count falls back to the held density. The guard requires the getVertexList layout of
    // m + 1 rings, each of n + 1 points with the last repeating the first. For example, m 4 and n
    // 8 need 45 points, with the end ring starting at index 36.
    const int m = stations == 0 ? ov_Torus_heldStations(mMDensity) : stations;
    const int n = segments == 0 ? ov_Torus_heldSegments(mNDensity) : segments;
    if (m < 1 || n < 3 || grid->length() < (m + 1) * (n + 1))
        return;
    const AcGePoint3d* points = grid->asArrayPtr();
    // A rim is drawn only if its tube radius is positive, it is switched on and it is not
    // invisible. The polygon takes the ring's n points without the repeated one.
    if (mTubeStartRadius > 0.0 && startRimIsOn() && !startRimIsInvisible()) {
        mode->subEntityTraits().setSelectionMarker(kStartRimMarker);
        mode->geometry().polygon(static_cast<Adesk::UInt32>(n), points);
    }
    if (mTubeEndRadius > 0.0 && endRimIsOn() && !endRimIsInvisible()) {
        mode->subEntityTraits().setSelectionMarker(kEndRimMarker);
        mode->geometry().polygon(static_cast<Adesk::UInt32>(n), points + m * (n + 1));
    }
}

void Ov_Torus::worldDrawRims(AcGiWorldDraw* mode, const AcGePoint3dArray* grid, int stations,
                             int segments, AcGiVisibility) const {
    const int m = stations == 0 ? ov_Torus_heldStations(mMDensity) : stations;
    const int n = segments == 0 ? ov_Torus_heldSegments(mNDensity) : segments;
    if (m < 1 || n < 3 || grid->length() < (m + 1) * (n + 1))
        return;
    // Each rim is a two-row mesh: the ring with its repeated point above n + 1 copies of the
    // centre. Every quad therefore narrows to the centre and the disc is filled.
    const struct {
        bool on;
        int ring;
        AcGePoint3d center;
        Adesk::GsMarker marker;
    } rims[] = {{mTubeStartRadius > 0.0 && startRimIsOn(), 0, getStartPoint(), kStartRimMarker},
                {mTubeEndRadius > 0.0 && endRimIsOn(), m, getEndPoint(), kEndRimMarker}};
    for (const auto& rim : rims) {
        if (!rim.on)
            continue;
        std::vector<AcGePoint3d> disc((*grid).asArrayPtr() + rim.ring * (n + 1),
                                      (*grid).asArrayPtr() + (rim.ring + 1) * (n + 1));
        disc.insert(disc.end(), n + 1, rim.center);
        mode->subEntityTraits().setSelectionMarker(rim.marker);
        mode->geometry().mesh(2, static_cast<Adesk::UInt32>(n + 1), disc.data());
    }
}

/* Outside the shaded modes that follow the view, FACETRES sets the density: at least the
 * entity's own, so that a low FACETRES never leaves the body out. */
void Ov_Torus::viewportDrawShell(AcGiViewportDraw* mode) const {
    // In flat render modes, ov_Cust_getCircleSegmentCountForCircle sets the densities for the
    // outer and tube radii, and stations are scaled by the sweep's share of a full turn. Otherwise
    // f is twice FACETRES and at least 1: FACETRES 2.5 gives f 5, turning 8 stations into 40. A
    // missing database counts as 0.5.
    const AcGiRegenType standard = kAcGiStandardDisplay;
    const int shadeMode = ov_Cust_getShadeMode(mode, &standard);
    int stations = 0, segments = 0;
    if (ov_Cust_isFlatRenderMode(shadeMode)) {
        const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
        const double tube = std::max(mTubeStartRadius, mTubeEndRadius);
        stations =
            ov_Torus_sweepCount(mSweepAngle, ov_Cust_getCircleSegmentCountForCircle(mode, outer));
        segments = ov_Cust_getCircleSegmentCountForCircle(mode, tube);
    } else {
        const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
        const int f =
            std::max(1, static_cast<int>(2.0 * (database != nullptr ? database->facetres() : 0.5)));
        stations = ov_Torus_heldStations(mMDensity * f);
        segments = mNDensity * f;
    }
    // Counts are made even and capped: 7 stations become 8 and 257 become 256. A zero sweep leaves
    // 0 stations and nothing is drawn.
    stations = std::min(ov_Torus_evenCount(stations), kTorusMaxCount);
    segments = ov_Torus_heldSegments(ov_Torus_evenCount(segments));
    if (stations < 1)
        return;
    AcGePoint3dArray grid;
    getVertexList(&grid, static_cast<Adesk::Int16>(segments), static_cast<Adesk::Int16>(stations));
    AcArray<Adesk::Int32> faces;
    ov_Torus_shellFaces(stations, segments, faces);
    // The rims take the shell's own density, so their points match the shell's end rings.
    if (startRimIsOn() || endRimIsOn())
        drawRims(mode, &grid, stations, segments);
    if (shadeMode != AcGsView::kFlatShaded) {
        ov_Torus_drawShell(mode, grid, faces, nullptr);
        return;
    }
    // There are six entries per quad, three for each of its two triangles in ov_Torus_shellFaces
    // order. Entry 6j is the first ring's edge from v(0, j) to v(0, j + 1), and entry 6((stations
    // - 1) segments + j) + 5 is the last ring's edge. For example, 4 stations and 8 segments give
    // 192 entries, with the end edges at 149, 155 and so on up to 191.
    std::vector<Adesk::UInt8> edges(6 * stations * segments, kAcGiSilhouette);
    // Only an open sweep marks its end rings visible or invisible; all other edges remain
    // silhouettes.
    if (mSweepAngle < 6.2831853) {
        for (int j = 0; j < segments; ++j) {
            if (mTubeStartRadius != 0.0)
                edges[6 * j] = startRimIsInvisible() ? kAcGiInvisible : kAcGiVisible;
            if (mTubeEndRadius != 0.0)
                edges[6 * ((stations - 1) * segments + j) + 5] =
                    endRimIsInvisible() ? kAcGiInvisible : kAcGiVisible;
        }
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    // silhouettes stays in scope for the whole shell draw.
    const OvCustSilhouettesOn silhouettes;
    ov_Torus_drawShell(mode, grid, faces, &edgeData);
}

void Ov_Torus::viewportDrawMesh(AcGiViewportDraw* mode) const {
    const int m = ov_Torus_heldStations(mMDensity), n = ov_Torus_heldSegments(mNDensity);
    AcGePoint3dArray grid;
    getVertexList(&grid, 0, 0);
    const bool rims = startRimIsOn() != 0 || endRimIsOn() != 0;
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    // Outside hide and shade, the grid is drawn as a plain (m + 1) by (n + 1) mesh, and rims are
    // added only for the render command.
    if (mode->regenType() != kAcGiHideOrShadeCommand) {
        mode->geometry().mesh(static_cast<Adesk::UInt32>(m + 1), static_cast<Adesk::UInt32>(n + 1),
                              grid.asArrayPtr());
        if (mode->regenType() == kAcGiRenderCommand && rims)
            drawRims(mode, &grid, 0, 0);
        return;
    }
    /* Edges along the rings first, then along the bend: the first ring and the first half of
     * the bend lines at the start show, the others are silhouettes. */
    const int alongRings = (m + 1) * n;
    // With m 4 and n 8 there are 40 ring edges and 36 bend edges, 76 in all, and edges 0 to 7 and
    // 40 to 43 show. An odd n such as 9 shows five bend edges, since n / 2.0 is 4.5. Each edge's
    // marker is its own index.
    const int count = alongRings + m * (n + 1);
    std::vector<Adesk::UInt8> visibility(count, kAcGiSilhouette);
    std::vector<Adesk::GsMarker> markers(count);
    for (int i = 0; i < count; ++i) {
        markers[i] = i;
        if (i < n || (i >= alongRings && i < alongRings + n / 2.0))
            visibility[i] = kAcGiVisible;
    }
    AcGiEdgeData edgeData;
    edgeData.setVisibility(visibility.data());
    edgeData.setSelectionMarkers(markers.data());
    mode->geometry().mesh(static_cast<Adesk::UInt32>(m + 1), static_cast<Adesk::UInt32>(n + 1),
                          grid.asArrayPtr(), &edgeData);
    if (rims)
        drawRims(mode, &grid, 0, 0);
}

void Ov_Torus::viewportDrawWireFrame(AcGiViewportDraw* mode) const {
    const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
    const int stations =
        ov_Torus_sweepCount(mSweepAngle, ov_Cust_getCircleSegmentCountForCircle(mode, outer));
    AcGeVector3d sectionNormalVector;
    // Nothing is drawn for a zero sweep or when both tube radii are zero.
    if (stations < 1 || !sectionNormal(sectionNormalVector))
        return;
    const AcGeVector3d up = unitNormal();
    // The end rim is the start rim turned through the whole sweep about the normal through the
    // centre.
    const AcGeMatrix3d sweep = AcGeMatrix3d::rotation(mSweepAngle, up, mCenter);
    if (!startRimIsInvisible()) {
        mode->subEntityTraits().setSelectionMarker(kStartRimMarker);
        mode->geometry().circle(getStartPoint(), mTubeStartRadius, sectionNormalVector);
    }
    if (!endRimIsInvisible()) {
        mode->subEntityTraits().setSelectionMarker(kEndRimMarker);
        mode->geometry().circle(getStartPoint().transformBy(sweep), mTubeEndRadius,
                                AcGeVector3d(sectionNormalVector).transformBy(sweep));
    }
    const AcGeVector3d eye = ov_Torus_eyeAxis(mode);
    AcGePoint3dArray first, second;
    // The silhouettes use the same station count as the half-section search below.
    silhouetteLines(eye, stations, first, second);
    /* The half section toward the normal's side at the first station seen nearly end-on. */
    for (int k = 0; k <= stations; ++k) {
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(k * mSweepAngle / stations, up, mCenter);
        const AcGeVector3d normal = AcGeVector3d(sectionNormalVector).transformBy(turn);
        // A section counts as end-on when the absolute cosine between its normal and the eye is at
        // least 0.995. The break draws at most one half section.
        if (std::fabs(normal.dotProduct(eye)) < kEndOn)
            continue;
        // The tube radius tapers linearly: with 8 stations and radii 4 to 2, k = 2 gives 3.5.
        const double r = mTubeStartRadius - k * (mTubeStartRadius - mTubeEndRadius) / stations;
        mode->subEntityTraits().setSelectionMarker(kBodyMarker);
        mode->geometry().circularArc(getStartPoint().transformBy(turn), r, normal, -up,
                                     ov_Cust_degToRad(180.0), kAcGiArcSimple);
        break;
    }
    // getOsnapPoints reads markers 3 and 4 to snap to these silhouettes.
    mode->subEntityTraits().setSelectionMarker(kFirstSilhouetteMarker);
    mode->geometry().polyline(static_cast<Adesk::UInt32>(first.length()), first.asArrayPtr(),
                              nullptr, -1);
    mode->subEntityTraits().setSelectionMarker(kSecondSilhouetteMarker);
    mode->geometry().polyline(static_cast<Adesk::UInt32>(second.length()), second.asArrayPtr(),
                              nullptr, -1);
}

void Ov_Torus::viewportDrawACIS(AcGiViewportDraw* mode) const {
    const double outer = std::max(mRadius + mTubeStartRadius, mRadius + mTubeEndRadius);
    const int stations = ov_Torus_heldStations(ov_Cust_getCircleSegmentCountForCircle(mode, outer));
    AcGePoint3dArray grid;
    // Four segments give rings of five points, the fifth repeating the first. lines[k] collects
    // point k of every ring, giving four lines along the tube at ring parameters 0, pi/2, pi and
    // 3pi/2. For example, 10 stations give a 55-point grid and lines of 11 points.
    getVertexList(&grid, 4, static_cast<Adesk::Int16>(stations));
    AcGePoint3dArray lines[4];
    for (int i = 0; i <= stations; ++i)
        for (int k = 0; k < 4; ++k)
            lines[k].append(grid[i * 5 + k]);
    for (const AcGePoint3dArray& line : lines) {
        mode->subEntityTraits().setSelectionMarker(kCenterLineMarker);
        mode->geometry().polyline(static_cast<Adesk::UInt32>(line.length()), line.asArrayPtr(),
                                  nullptr, -1);
    }
    mode->subEntityTraits().setSelectionMarker(kCenterLineMarker);
    // Each end ring is drawn as the circle through three of its four line points.
    mode->geometry().circle(lines[0].first(), lines[1].first(), lines[2].first());
    mode->subEntityTraits().setSelectionMarker(kCenterLineMarker);
    mode->geometry().circle(lines[0].last(), lines[1].last(), lines[2].last());
}
