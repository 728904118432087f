/* cone_shell.cpp - Ov_Cone's surfaces: the triangulated wall shells of the rendered and
 * hidden displays, the quad meshes of the mesh display and of the proxy graphics, the end caps
 * as fan meshes or polygons. Every surface reads two rows of ring points, the start ring
 * and the end ring, whatever mDensity holds. */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cust_centerline.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "gi_geometry.h"
#include "gi_viewport.h"
#include "ov_cone.h"
#include "ov_cust_settings.h"

namespace {

// Rounds an odd count up by one: 7 gives 8 and 8 stays 8.
int madeEven(int n) {
    return n % 2 != 0 ? n + 1 : n;
}

/* The 2n triangles of the wall over the ring points, four integers per face. */
std::vector<Adesk::Int32> wallFaces(int n) {
    // Each wall quad i, between start-ring points i, i+1 and end-ring points i+n+1, i+n+2, splits
    // into two triangles. For n = 4 the first two faces are (3,0,1,5) and (3,5,1,6), and the list
    // holds 8n integers.
    std::vector<Adesk::Int32> faces;
    faces.reserve(static_cast<size_t>(8 * n));
    for (int i = 0; i < n; ++i) {
        faces.insert(faces.end(), {3, i, i + 1, i + n + 1});
        faces.insert(faces.end(), {3, i + n + 1, i + 1, i + n + 2});
    }
    return faces;
}

} // namespace

// The shell takes all 2n+2 ring points and the 8n face integers. If edges is given it must hold 6n
// entries, three per triangle. A null edges pointer leaves the edge visibility to the shell's
// defaults. The wall carries selection marker 2.
void Ov_Cone::drawWallShell(AcGiGeometry& geometry, AcGiSubEntityTraits& traits,
                            const AcGePoint3dArray& ring, int n, const Adesk::UInt8* edges) const {
    const std::vector<Adesk::Int32> faces = wallFaces(n);
    AcGiEdgeData edgeData;
    // setVisibility takes a non-const pointer. The array must stay alive until the shell call has
    // returned.
    edgeData.setVisibility(const_cast<Adesk::UInt8*>(edges));
    traits.setSelectionMarker(2);
    geometry.shell(static_cast<Adesk::UInt32>(2 * n + 2), ring.asArrayPtr(),
                   static_cast<Adesk::UInt32>(8 * n), faces.data(),
                   edges != nullptr ? &edgeData : nullptr);
}

/* A cap is a fan: its ring as the first row, its centre repeated as the second. */
void Ov_Cone::drawCapMeshes(AcGiGeometry& geometry, const AcGePoint3dArray& ring, int n,
                            AcGiSubEntityTraits& traits, AcGiVisibility visibility) const {
    // A 2 by (n+1) mesh has 2n edges along its rows and n+1 edges across them, so the array needs
    // 3n+1 entries. All of them take the given visibility.
    const std::vector<Adesk::UInt8> edges(static_cast<size_t>(2 * n + n + 1),
                                          static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(const_cast<Adesk::UInt8*>(edges.data()));
    const struct {
        int bit;
        int marker;
        int first;
        AcGePoint3d center;
    } caps[] = {{kStartRimOn, 5, 0, mBase}, {kEndRimOn, 6, n + 1, getTopPoint()}};
    for (const auto& cap : caps) {
        if ((mDrawStyle & cap.bit) == 0)
            continue;
        // The first row copies n+1 points, including the closing point equal to the first. The
        // second row is the centre repeated, so each mesh quad collapses into a fan triangle.
        std::vector<AcGePoint3d> points(ring.asArrayPtr() + cap.first,
                                        ring.asArrayPtr() + cap.first + n + 1);
        points.insert(points.end(), static_cast<size_t>(n + 1), cap.center);
        traits.setSelectionMarker(cap.marker);
        geometry.mesh(2, static_cast<Adesk::UInt32>(n + 1), points.data(), &edgeData);
    }
}

void Ov_Cone::drawCapPolygons(AcGiViewportDraw* draw, const AcGePoint3dArray& ring, int n) const {
    // A cap with radius 0 has no polygon. The polygon takes n points and leaves out the duplicated
    // closing point.
    if ((mDrawStyle & kStartRimOn) != 0 && mBaseRadius > 0.0) {
        draw->subEntityTraits().setSelectionMarker(5);
        draw->geometry().polygon(static_cast<Adesk::UInt32>(n), ring.asArrayPtr());
    }
    if ((mDrawStyle & kEndRimOn) != 0 && mApexRadius > 0.0) {
        draw->subEntityTraits().setSelectionMarker(6);
        draw->geometry().polygon(static_cast<Adesk::UInt32>(n), ring.asArrayPtr() + n + 1);
    }
}

namespace {

/* The edges of the shell at the visibility, the rim edges visible in a hide regeneration
 * unless their rim is invisible. */
std::vector<Adesk::UInt8> shellEdges(int n, AcGiVisibility visibility, bool hide,
                                     bool startInvisible, bool endInvisible) {
    // Per segment i the six edges run in face order: 6i is the start-rim edge i to i+1, and 6i+5
    // is the end-rim edge i+n+2 to i+n+1. The four edges between them are the diagonals and the
    // generators.
    std::vector<Adesk::UInt8> edges(static_cast<size_t>(6 * n),
                                    static_cast<Adesk::UInt8>(visibility));
    if (hide) {
        for (int i = 0; i < n; ++i) {
            if (!startInvisible)
                edges[static_cast<size_t>(6 * i)] = kAcGiVisible;
            if (!endInvisible)
                edges[static_cast<size_t>(6 * i + 5)] = kAcGiVisible;
        }
    }
    return edges;
}

} // namespace

void Ov_Cone::drawShell(AcGiViewportDraw* draw, AcGiVisibility visibility) const {
    // The segment count follows the allowed facet deviation for the larger radius. It is made even
    // before the ring is built.
    const int n = madeEven(ov_Cust_getCircleSegmentCount(draw, std::max(mBaseRadius, mApexRadius),
                                                         kAcGiMaxDevForFacet));
    AcGePoint3dArray ring;
    getRingPoints(n, ring);
    const std::vector<Adesk::UInt8> edges =
        shellEdges(n, visibility, draw->regenType() == kAcGiHideOrShadeCommand,
                   (mDrawStyle & kStartRimInvisible) != 0, (mDrawStyle & kEndRimInvisible) != 0);
    {
        // The guard lives only for the wall's shell call, so the caps drawn after the block are
        // outside it.
        OvCustSilhouettesOn silhouettes;
        drawWallShell(draw->geometry(), draw->subEntityTraits(), ring, n, edges.data());
    }
    // The caps are drawn invisible. They go through raw geometry when the draw context provides
    // it, and through normal geometry otherwise.
    drawCapMeshes(draw->rawGeometry() != nullptr ? *draw->rawGeometry() : draw->geometry(), ring, n,
                  draw->subEntityTraits(), kAcGiInvisible);
}

// This matches drawShell, except that there is no silhouette guard and the caps always go through
// the world geometry.
void Ov_Cone::worldDrawShell(AcGiWorldDraw* draw, AcGiVisibility visibility) const {
    const int n = madeEven(ov_Cust_getCircleSegmentCount(draw, std::max(mBaseRadius, mApexRadius),
                                                         kAcGiMaxDevForFacet));
    AcGePoint3dArray ring;
    getRingPoints(n, ring);
    const std::vector<Adesk::UInt8> edges =
        shellEdges(n, visibility, draw->regenType() == kAcGiHideOrShadeCommand,
                   (mDrawStyle & kStartRimInvisible) != 0, (mDrawStyle & kEndRimInvisible) != 0);
    drawWallShell(draw->geometry(), draw->subEntityTraits(), ring, n, edges.data());
    drawCapMeshes(draw->geometry(), ring, n, draw->subEntityTraits(), kAcGiInvisible);
}

/* A drawing's FACETRES below 0.5 would leave the shell without segments: the cone's own
 * density is used then. */
void Ov_Cone::viewportDrawShell(AcGiViewportDraw* draw) const {
    const double r = std::max(mBaseRadius, mApexRadius);
    const AcGiRegenType hide = kAcGiHideOrShadeCommand;
    int n = 0;
    // The flat-shaded mode takes its count from the circle segment rule. Every other mode scales
    // the cone's own density.
    if (ov_Cust_getShadeMode(draw, &hide) == AcGsView::kFlatShaded) {
        n = ov_Cust_getCircleSegmentCountForCircle(draw, r);
    } else {
        const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
        const double facetres = database != nullptr ? database->facetres() : 0.5;
        // For example, density 16 with FACETRES 1.3 gives trunc(2.6) = 2, so n = 32. FACETRES 0.5
        // keeps 16. A missing database counts as 0.5.
        n = mNDensity * static_cast<int>(std::trunc(2.0 * facetres));
        if (n < 3)
            n = mNDensity;
    }
    AcGePoint3dArray ring;
    // The ring reports the count it actually used, which can differ for bad densities, so n is
    // replaced by that count.
    n = getRingPoints(madeEven(n), ring);
    // The caps are drawn before the wall. drawCapPolygons also checks each rim bit and each radius
    // on its own.
    if ((mDrawStyle & (kStartRimOn | kEndRimOn)) != 0)
        drawCapPolygons(draw, ring, n);
    const AcGeVector3d view = ov_Cust_getViewDirection(draw);
    const AcGeVector3d axis = getTopPoint() - mBase;
    AcGeTol tolerance;
    tolerance.setEqualPoint(0.01);
    tolerance.setEqualVector(0.01);
    // With equal radii and the view along the axis within 0.01, the wall is drawn without edge
    // data and without the silhouette guard, and the method returns early.
    if (mBaseRadius == mApexRadius && !axis.isZeroLength() && !view.isZeroLength() &&
        axis.normal().isParallelTo(view, tolerance)) {
        drawWallShell(draw->geometry(), draw->subEntityTraits(), ring, n, nullptr);
        return;
    }
    // Each rim edge is visible unless its rim is flagged invisible. Slots 0 and 5 of the pattern
    // are the start and end rim edges, as in shellEdges.
    const Adesk::UInt8 s0 = (mDrawStyle & kStartRimInvisible) != 0 ? kAcGiInvisible : kAcGiVisible;
    const Adesk::UInt8 s1 = (mDrawStyle & kEndRimInvisible) != 0 ? kAcGiInvisible : kAcGiVisible;
    const Adesk::UInt8 h = kAcGiSilhouette, o = kAcGiInvisible;
    std::array<Adesk::UInt8, 6> pattern = {h, h, h, h, h, h};
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_EDGES) != 0) {
        // With apex radius 0 the end ring collapses to a point, so the second triangle of each
        // segment is degenerate and its edges in slots 3 to 5 are hidden. With base radius 0,
        // slots 0 to 2 of the first triangle are hidden the same way.
        if (mApexRadius == 0.0)
            pattern = {s0, h, h, o, o, o};
        else if (mBaseRadius == 0.0)
            pattern = {o, o, o, h, h, s1};
        else
            pattern = {s0, h, h, h, h, s1};
    }
    std::vector<Adesk::UInt8> edges;
    edges.reserve(static_cast<size_t>(6 * n));
    // The six-entry pattern is repeated once per segment, giving 6n entries to match the shell's
    // three edges per triangle.
    for (int i = 0; i < n; ++i)
        edges.insert(edges.end(), pattern.begin(), pattern.end());
    OvCustSilhouettesOn silhouettes;
    drawWallShell(draw->geometry(), draw->subEntityTraits(), ring, n, edges.data());
}

void Ov_Cone::viewportDrawMesh(AcGiViewportDraw* draw) const {
    AcGePoint3dArray ring;
    // The two ring rows are used directly as a 2 by (n+1) mesh. The duplicated closing points
    // close the wall.
    const int n = getRingPoints(mNDensity, ring);
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().mesh(2, static_cast<Adesk::UInt32>(n + 1), ring.asArrayPtr());
    if ((mDrawStyle & (kStartRimOn | kEndRimOn)) != 0)
        drawCapPolygons(draw, ring, n);
}

void Ov_Cone::worldDrawMesh(AcGiWorldDraw* draw, AcGiVisibility visibility) const {
    int n = mNDensity;
    // Wireframe mode takes an even, deviation-based count. Otherwise the cone's own density is
    // used.
    if ((ov_CustomDrawMode_get() & OV_CUSTDRAW_WIREFRAME) != 0)
        n = madeEven(ov_Cust_getCircleSegmentCount(draw, std::max(mBaseRadius, mApexRadius),
                                                   kAcGiMaxDevForCircle));
    AcGePoint3dArray ring;
    n = getRingPoints(n, ring);
    const std::vector<Adesk::UInt8> edges(static_cast<size_t>(2 * n + n + 1),
                                          static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(const_cast<Adesk::UInt8*>(edges.data()));
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().mesh(2, static_cast<Adesk::UInt32>(n + 1), ring.asArrayPtr(), &edgeData);
    drawCapMeshes(draw->geometry(), ring, n, draw->subEntityTraits(), visibility);
}
