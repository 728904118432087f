/* singlearc_shell.cpp - the half-tube shells of a bent tube: stations along the arc, the face
 * test of the back shell and the face lists of the grids. */
#include "singlearc_shell.h"

#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "singleline_shell.h"

namespace {

// Copies the global tolerance and sets both the equal-point and the equal-vector tolerance to
// value. The 0.01 calls use it for view-direction tests, and faceTestAcGe uses it for how near a
// ray must pass to the arc.
AcGeTol tolerance(double value) {
    AcGeTol tol = AcGeContext::gTol;
    tol.setEqualPoint(value);
    tol.setEqualVector(value);
    return tol;
}

/* The number of stations along the arc for the view: the circle segments of the bend radius
 * over the sweep. */
int stationCount(AcGiViewportDraw* vd, const AcGeCircArc3d& arc, double sweep) {
    // The segment count for a full circle of the bend radius is scaled by sweep over 2 *
    // kOvSingleLinePi and truncated. For example, 48 segments over a sweep of a quarter of 2 *
    // kOvSingleLinePi gives 12 stations.
    return static_cast<int>(ov_Cust_getCircleSegmentCountForCircle(vd, arc.radius()) * sweep /
                            (2.0 * kOvSingleLinePi));
}

// Only the boolean result is used; the intersection count and points are thrown away. The caller's
// tolerance decides how close the ray from `from` along `view` must come to the arc to count as
// meeting it.
bool arcMeets(const AcGeCircArc3d& arc, const AcGePoint3d& from, const AcGeVector3d& view,
              const AcGeTol& tol) {
    int count = 0;
    AcGePoint3d a, b;
    return arc.intersectWith(AcGeRay3d(from, view), count, a, b, tol);
}

// An empty face list draws nothing, which happens when every back triangle was culled. The edge
// bytes follow the face list's triangle order, three per triangle. Selection marker 2 is set
// before the shell so it applies to the shell.
void drawGrid(AcGiViewportDraw* vd, const AcGePoint3dArray& points,
              const std::vector<Adesk::Int32>& faces, const std::vector<Adesk::UInt8>& edges) {
    if (faces.empty())
        return;
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    vd->subEntityTraits().setSelectionMarker(2);
    vd->geometry().shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                         static_cast<Adesk::UInt32>(faces.size()), faces.data(), &edgeData);
}

} // namespace

// m goes in as the requested sample count and comes out as the number of rings appended, so
// callers can use m - 1 as the quad count along the arc. viewDir is written back after the turn,
// and the face builders later use that turned vector.
void getBendHalfTubePts(const AcGeCircArc3d& arc, double r, AcGePoint3dArray& out, int n, int& m,
                        AcGeVector3d& viewDir) {
    AcGePoint3dArray stations;
    arc.getSamplePoints(m, stations);
    if (viewDir.isCodirectionalTo(-arc.normal(), tolerance(0.01)))
        viewDir.rotateBy(0.005, arc.refVec());
    for (int i = 0; i < stations.length(); ++i) {
        // The tangent at a station is the normal crossed with the radial vector. When the view
        // runs along it, no half ring is built there, and m is lowered so it still matches the
        // rings in out.
        const AcGeVector3d tangent = arc.normal().crossProduct(stations[i] - arc.center());
        if (viewDir.isParallelTo(tangent))
            --m;
        else
            getHalfRingPts(stations[i], r, tangent, viewDir, n, out);
    }
}

bool faceTestAcGe(const AcGeCircArc3d& arc, const AcGeVector3d& view, double rL, double rH,
                  const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2) {
    if (!(rH > rL))
        return false;
    if (view.isParallelTo(arc.normal(), tolerance(0.01)))
        return true;
    const AcGeTol corners = tolerance(rH - (rH - rL) / 16.0);
    for (const AcGePoint3d& p : {p0, p1, p2}) {
        if (arcMeets(arc, p, view, corners))
            return false;
    }
    const AcGeTol middles = tolerance(rH - (rH - rL) / 2.0);
    for (const AcGePoint3d& p :
         {p0 + (p1 - p0) / 2.0, p1 + (p2 - p1) / 2.0, p2 + (p0 - p2) / 2.0}) {
        if (arcMeets(arc, p, view, middles))
            return false;
    }
    return true;
}

// The rings lie one after another, n = quadsAround + 1 points each, so point k = j * n + i is
// point i of ring j. For quadsAround 3 and j 1, i 2: k = 6 and the triangles are (6,7,10) and
// (10,7,11). points must hold (quadsAlong + 1) * n entries. Each kept triangle adds four ints and
// three bytes, so the result is four times the kept count.
int getFaceData(AcGeVector3d& view, const AcGeCircArc3d& arc, double rL, double rH,
                const AcGePoint3dArray& points, bool test, Adesk::UInt8 visibility, int quadsAlong,
                int quadsAround, std::vector<Adesk::Int32>& faces,
                std::vector<Adesk::UInt8>& edges) {
    // The caller's vector is negated in place, so the face tests cast their rays opposite to the
    // direction that was passed.
    view = -view;
    faces.clear();
    edges.clear();
    const int n = quadsAround + 1;
    for (int j = 0; j < quadsAlong; ++j) {
        for (int i = 0; i < quadsAround; ++i) {
            const int k = j * n + i;
            const int triangles[2][3] = {{k, k + 1, k + n}, {k + n, k + 1, k + n + 1}};
            for (const auto& t : triangles) {
                /* A culled triangle is left out of the list. */
                if (test &&
                    !faceTestAcGe(arc, view, rL, rH, points[t[0]], points[t[1]], points[t[2]]))
                    continue;
                faces.insert(faces.end(), {3, t[0], t[1], t[2]});
                edges.insert(edges.end(), {visibility, visibility, visibility});
            }
        }
    }
    return static_cast<int>(faces.size());
}

// gShellEdgeVisibility is read at call time, so its current value becomes every edge byte of the
// back shell.
int getBackFaceData(AcGeVector3d& view, const AcGeCircArc3d& arc, double rL, double rH,
                    const AcGePoint3dArray& points, int quadsAlong, int quadsAround,
                    std::vector<Adesk::Int32>& faces, std::vector<Adesk::UInt8>& edges) {
    return getFaceData(view, arc, rL, rH, points, true,
                       static_cast<Adesk::UInt8>(gShellEdgeVisibility), quadsAlong, quadsAround,
                       faces, edges);
}

// Each quad gives the edges (k→k+1 rim, k+1→k+n diagonal, k+n→k along) and (k+n→k+1 diagonal,
// k+1→k+n+1 off, k+n+1→k+n off). The edge k+1→k+n+1 is the next quad's along edge, and ring j+1 is
// drawn by the next row's rims, so no edge is drawn twice. The first column's along edge and the
// last column's far edge take outer instead. The return value equals faces.size(), since each quad
// adds eight ints.
int getHLRFaceData(AcGeVector3d& view, const AcGePoint3dArray&, int quadsAlong, int quadsAround,
                   std::vector<Adesk::Int32>& faces, std::vector<Adesk::UInt8>& edges,
                   std::optional<int> alongArc, std::optional<int> diagonal,
                   std::optional<int> outer, std::optional<int> ring) {
    view = -view;
    faces.clear();
    edges.clear();
    const int n = quadsAround + 1;
    const int g = gShellEdgeVisibility;
    const auto along = static_cast<Adesk::UInt8>(alongArc.value_or(g));
    const auto diag = static_cast<Adesk::UInt8>(diagonal.value_or(g));
    const auto rim = static_cast<Adesk::UInt8>(ring.value_or(g));
    const auto side = static_cast<Adesk::UInt8>(outer.value_or(g));
    for (int j = 0; j < quadsAlong; ++j) {
        for (int i = 0; i < quadsAround; ++i) {
            const int k = j * n + i;
            faces.insert(faces.end(), {3, k, k + 1, k + n, 3, k + n, k + 1, k + n + 1});
            edges.insert(edges.end(), {rim, diag, along, diag, 0, 0});
            if (i == 0)
                edges[edges.size() - 4] = side;
            if (i == quadsAround - 1)
                edges[edges.size() - 2] = side;
        }
    }
    return 8 * quadsAlong * quadsAround;
}

int viewportDrawBendHLR(AcGiViewportDraw* vd, const AcGeCircArc3d& arc, double rL, double rH,
                        double sweep, int n, std::optional<int> alongArc,
                        std::optional<int> diagonal, std::optional<int> outer,
                        std::optional<int> ring) {
    // The negated view direction goes to getBendHalfTubePts, which may turn it and lower m before
    // the grid is built.
    AcGeVector3d view = -ov_Cust_getGsViewDirection(vd);
    int m = stationCount(vd, arc, sweep);
    AcGePoint3dArray points;
    getBendHalfTubePts(arc, rL, points, n, m, view);
    // A grid needs at least two rings of three points. With fewer, nothing is drawn, but 1 is
    // still returned.
    if (points.length() < 6)
        return 1;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> edges;
    getHLRFaceData(view, points, m - 1, n - 1, faces, edges, alongArc, diagonal, outer, ring);
    drawGrid(vd, points, faces, edges);
    return 1;
}

// The shell is built at radius r2 and culled against r1. view is not negated here; getFaceData
// negates it before testing. The result is 1 whether or not anything was drawn.
int ov_SingleArc_drawBackShell(AcGiViewportDraw* vd, const AcGeCircArc3d& arc, double r1, double r2,
                               double sweep, int n) {
    AcGeVector3d view = ov_Cust_getGsViewDirection(vd);
    int m = stationCount(vd, arc, sweep);
    AcGePoint3dArray points;
    getBendHalfTubePts(arc, r2, points, n, m, view);
    if (points.length() < 6)
        return 1;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> edges;
    getBackFaceData(view, arc, r1, r2, points, m - 1, n - 1, faces, edges);
    drawGrid(vd, points, faces, edges);
    return 1;
}
