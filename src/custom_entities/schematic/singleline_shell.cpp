/* singleline_shell.cpp - the half-tube shells of the single-line runs: half rings cut by the
 * view plane, their strip faces and the near and far shells. */
#include "singleline_shell.h"

#include <cmath>
#include <utility>

#include "AcGeCircArc3d.h"
#include "AcGePlane.h"
#include "cust_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"

int gShellSegmentCount = 0;
int gShellEdgeVisibility = 0;
// atan(1) is a quarter of pi, so four times it gives pi without relying on a platform macro.
const double kOvSingleLinePi = 4.0 * std::atan(1.0);

bool ov_SingleLine_cutCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                             const AcGePoint3d& origin, const AcGeVector3d& planeNormal,
                             AcGePoint3d& p1, AcGePoint3d& p2) {
    const AcGeCircArc3d circle(center, normal.normal(), radius);
    const AcGePlane plane(origin, planeNormal);
    AcGeTol tol = AcGeContext::gTol;
    // Five tries, at 1e-6, 1e-5, 1e-4, 1e-3 and 0.1; the first call that reports an intersection
    // wins, so a looser equal-point tolerance is used only when the tighter ones find nothing.
    for (double e = 1e-6; e < 1.0; e *= 10.0) {
        tol.setEqualPoint(e);
        int count = 0;
        AcGePoint3d a, b;
        if (circle.intersectWith(plane, count, a, b, tol)) {
            p1 = a;
            p2 = b;
            return true;
        }
    }
    return false;
}

OvBreakFrame ov_SingleLine_breakFrame(const AcGeVector3d& view, const AcGePoint3d& p,
                                      const AcGeVector3d& dir, double r, double physRadius) {
    OvBreakFrame frame;
    AcGePoint3d p1, p2;
    // The fallback covers a plane that does not cut the circle and a first crossing that coincides
    // with p, which happens when r is zero.
    if (ov_SingleLine_cutCircle(p, dir, r, p, view, p1, p2) && !(p1 - p).isZeroLength())
        frame.u = (p1 - p).normal();
    else
        frame.u = dir.perpVector().normal();
    frame.v = view;
    // 0.45 of pi is 81 degrees, turned about the axis perpendicular to both the view and the run.
    frame.v.rotateBy(0.45 * kOvSingleLinePi, view.crossProduct(dir));
    // u is a unit vector here, so w has length physRadius / 2; a physical radius of 1.0 puts the
    // loop centre 0.5 from p.
    frame.w = frame.u * (physRadius / 2.0);
    frame.h = r / 2.0;
    return frame;
}

bool getHalfRingPts(const AcGePoint3d& c, double r, const AcGeVector3d& axis,
                    const AcGeVector3d& viewDir, int n, AcGePoint3dArray& out) {
    AcGeCircArc3d arc(c, axis.normal(), r);
    double start = 0.0, end = kOvSingleLinePi;
    AcGePoint3d p1, p2;
    if (ov_SingleLine_cutCircle(c, axis, r, c, viewDir, p1, p2)) {
        start = arc.paramOf(p1);
        end = arc.paramOf(p2);
        /* Of the two halves between the crossings, the one on the far side of the view
         * plane, so that every ring of a view is sampled on the same side. */
        arc.setAngles(start, end);
        // The midpoint angle is sampled to find which side of the view plane the arc lies on.
        // Swapping the ends selects the complementary half between the same two crossings.
        if (AcGePlane(c, viewDir)
                .signedDistanceTo(arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0)) > 0.0)
            std::swap(start, end);
    }
    arc.setAngles(start, end);
    AcGePoint3dArray samples;
    // The samples include both arc ends, so n samples give n - 1 segments along the half ring.
    arc.getSamplePoints(n, samples);
    out.append(samples);
    return true;
}

void getHalfTubePts(double r, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                    AcGePoint3dArray& out, const AcGeVector3d& axis, const AcGeVector3d& viewDir) {
    AcGePoint3dArray a, b;
    getHalfRingPts(P, r, axis, viewDir, n, a);
    getHalfRingPts(Q, r, axis, viewDir, n, b);
    if (a.isEmpty() || b.isEmpty())
        return;
    // If b's last point is nearer to a[0] than b's first point is, b is reversed so that both rows
    // start at the same end of the tube. getStripFaceData pairs point i of one row with point i of
    // the other and depends on this order.
    if (a[0].distanceTo(b[0]) > a[0].distanceTo(b[b.length() - 1]))
        b.reverse();
    out.append(a);
    out.append(b);
}

int getStripFaceData(const AcGePoint3dArray& points, std::vector<Adesk::Int32>& faces,
                     std::vector<Adesk::UInt8>& visibility, std::optional<int> longitudinal,
                     std::optional<int> diagonal, std::optional<int> outer) {
    // The points form two rows of m + 1 each; six points give m = 2, and an odd count drops its
    // last point from the face indices.
    const int m = points.length() / 2 - 1;
    faces.clear();
    visibility.clear();
    if (m < 1)
        return 0;
    const auto g = static_cast<Adesk::UInt8>(gShellEdgeVisibility);
    const auto lng = static_cast<Adesk::UInt8>(longitudinal.value_or(g));
    const auto diag = static_cast<Adesk::UInt8>(diagonal.value_or(g));
    for (int i = 0; i < m; ++i) {
        // Each quad gives two triangles, each written as a count of 3 followed by three indices,
        // which is why the list is 8 entries per quad.
        faces.insert(faces.end(), {3, i, i + 1, m + 1 + i, 3, m + 1 + i, i + 1, m + 2 + i});
        // Edges are listed in face order: row-1 edge, diagonal, longitudinal at i; then the
        // diagonal again, the longitudinal at i + 1 and the row-2 edge. Each shared edge is shown
        // once, from the first triangle.
        visibility.insert(visibility.end(), {g, diag, lng, 0, 0, g});
    }
    // Index 2 is the first quad's longitudinal edge at column 0. Index 6m - 2 is the last
    // triangle's edge at column m, so only the two strip borders take outer.
    visibility[2] = static_cast<Adesk::UInt8>(outer.value_or(g));
    visibility[6 * m - 2] = static_cast<Adesk::UInt8>(outer.value_or(g));
    return 8 * m;
}

namespace {

/* The view direction, the axis from P to Q turned so that it runs one way for every view,
 * and the half-tube points of radius r with n samples per half ring. */
AcGePoint3dArray halfTubeFor(AcGiViewportDraw* vd, const AcGePoint3d& P, const AcGePoint3d& Q,
                             int n, double r, AcGeVector3d& view) {
    view = ov_Cust_getGsViewDirection(vd);
    AcGeVector3d axis = Q - P;
    // Only the z component is tested, so runs whose view-by-axis product has the same sign of z
    // sample their rings in the same direction.
    if (view.crossProduct(axis).z > 0.0)
        axis = -axis;
    AcGePoint3dArray points;
    getHalfTubePts(r, P, Q, n, points, axis, view);
    return points;
}

/* Turns every point by half a turn about the line through P along Q - P. */
void turnHalf(AcGePoint3dArray& points, const AcGePoint3d& P, const AcGePoint3d& Q) {
    for (int i = 0; i < points.length(); ++i)
        points[i].rotateBy(kOvSingleLinePi, Q - P, P);
}

void drawStrip(AcGiViewportDraw* vd, const AcGePoint3dArray& points,
               const std::vector<Adesk::Int32>& faces,
               const std::vector<Adesk::UInt8>& visibility) {
    AcGiEdgeData edges;
    // edges keeps a pointer into visibility, so the vector must stay unchanged until shell has
    // been called.
    edges.setVisibility(visibility.data());
    vd->geometry().shell(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr(),
                         static_cast<Adesk::UInt32>(faces.size()), faces.data(), &edges);
}

/* Signed distance of the middle of the first half ring from the plane through P normal to
 * the view. */
double middleSide(const AcGePoint3dArray& points, const AcGePoint3d& P, const AcGeVector3d& view) {
    // The first half ring fills the first half of the array, so a quarter of the length indexes
    // its middle; ten points give index 2.
    return AcGePlane(P, view).signedDistanceTo(points[points.length() / 4]);
}

} // namespace

int viewportDrawHalfTube(AcGiViewportDraw* vd, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                         double r, bool first, bool second, std::optional<int> longitudinal,
                         std::optional<int> diagonal, std::optional<int> outer) {
    AcGeVector3d view;
    AcGePoint3dArray points = halfTubeFor(vd, P, Q, n, r, view);
    if (points.length() < 6)
        return 1;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    getStripFaceData(points, faces, visibility, longitudinal, diagonal, outer);
    vd->subEntityTraits().setSelectionMarker(2);
    const double d = middleSide(points, P, view);
    // When this branch runs, the second turn below brings the strip back to its sampled half.
    // Otherwise the first strip is drawn turned once.
    if (d > 0.0 && second) {
        turnHalf(points, P, Q);
        drawStrip(vd, points, faces, visibility);
    }
    if (first) {
        turnHalf(points, P, Q);
        drawStrip(vd, points, faces, visibility);
    }
    return 1;
}

int viewportDrawTubeShell(AcGiViewportDraw* vd, const AcGePoint3d& P, const AcGePoint3d& Q, int n,
                          double r, bool front, bool back) {
    AcGeVector3d view;
    // n / 2 samples per ring: n = 16 gives 8 per ring and 16 points in all.
    AcGePoint3dArray points = halfTubeFor(vd, P, Q, n / 2, r, view);
    if (points.length() < 6)
        return 1;
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    getStripFaceData(points, faces, visibility);
    vd->subEntityTraits().setSelectionMarker(2);
    // After this optional flip, the first strip is drawn as it stands. The front strip is always
    // the half opposite that one.
    if (middleSide(points, P, view) > 0.0 && back)
        turnHalf(points, P, Q);
    drawStrip(vd, points, faces, visibility);
    if (front) {
        turnHalf(points, P, Q);
        drawStrip(vd, points, faces, visibility);
    }
    return 1;
}
