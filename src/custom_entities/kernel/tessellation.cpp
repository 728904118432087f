/* tessellation.cpp - segment counts of circles, point rings, planes, projections and circles
 * cut by a plane. */
#include <algorithm>
#include <cmath>

#include "AcGeCircArc3d.h"
#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_tessellation.h"
#include "db_database.h"

namespace {

// Every count ov_Cust_getCircleSegmentCount returns lies between these two bounds, and kFullCircle
// is 2π to eleven digits.
const int kFewestSegments = 8;
const int kMostSegments = 128;
const double kFullCircle = 6.28318530718;

/* Fills the array with the two closed rings of the arcs' sample angles. */
void fillRings(const AcGeCircArc3d& ring1, const AcGeCircArc3d& ring2, int count,
               AcGePoint3dArray& points) {
    // The array is emptied first, so a count below 1 leaves it empty.
    points.setLogicalLength(0);
    if (count < 1)
        return;
    // Each ring takes count points plus one that repeats its first to close it: count 8 gives 18
    // points, with a step of π/4.
    points.setPhysicalLength(2 * count + 2);
    double step = kFullCircle / count;
    for (const AcGeCircArc3d* ring : {&ring1, &ring2}) {
        // The index where this ring begins: 0 for the first ring, count + 1 for the second.
        int first = points.length();
        for (int i = 0; i < count; ++i)
            points.append(ring->evalPoint(i * step));
        points.append(points[first]);
    }
}

} // namespace

// The chord height is twice the view's deviation, and one segment spans acos((r − h) / r):
// deviation 0.5 and radius 10 give h = 1, acos(0.9) ≈ 0.451 and 6.283 / 0.451 ≈ 13.93, truncated
// to 13.
int ov_Cust_getCircleSegmentCount(const AcGiCommonDraw* draw, double radius,
                                  AcGiDeviationType type) {
    if (draw == nullptr)
        return kFewestSegments;
    double deviation = draw->deviation(type, AcGePoint3d::kOrigin);
    // The negated test also sends a NaN deviation to the fewest segments.
    if (!(deviation > 0.0))
        return kFewestSegments;
    double chordHeight = 2.0 * deviation;
    // This keeps (r − h) / r at 0.5 or more, so a segment spans at most π/3. A zero or negative
    // radius also ends here, before it could be divided by.
    if (radius < 2.0 * chordHeight)
        return kFewestSegments;
    double segments = kFullCircle / std::acos((radius - chordHeight) / radius);
    if (segments < kFewestSegments)
        return kFewestSegments;
    if (segments > kMostSegments)
        return kMostSegments;
    return static_cast<int>(segments);
}

int ov_Cust_getCircleSegmentCountForCircle(const AcGiCommonDraw* draw, double radius) {
    return ov_Cust_getCircleSegmentCount(draw, radius, kAcGiMaxDevForCircle);
}

int ov_Cust_getCircleRingPoints(const AcGePoint3d& center1, const AcGePoint3d& center2,
                                const AcGeVector3d& normal, double radius1, double radius2,
                                int count, AcGePoint3dArray& points) {
    /* Full circles take their reference direction from the normal alone, as host circles
     * do. */
    fillRings(AcGeCircArc3d(center1, normal, radius1), AcGeCircArc3d(center2, normal, radius2),
              count, points);
    // Always 1, even when count is below 1 and the array is left empty.
    return 1;
}

int ov_Cust_getViewAlignedRingPoints(const AcGePoint3d& center1, const AcGePoint3d& center2,
                                     const AcGeVector3d& normal, double radius1, double radius2,
                                     int count, AcGePoint3dArray& points, AcGiViewportDraw* draw) {
    AcGeVector3d axis = normal.normal();
    // The ring's zero angle lies across both the axis and the view. When the view looks along the
    // axis, the cross product is zero, and any perpendicular of the axis serves.
    AcGeVector3d reference = axis.crossProduct(ov_Cust_getViewDirection(draw).normal());
    if (reference.isZeroLength())
        reference = axis.perpVector();
    fillRings(AcGeCircArc3d(center1, axis, reference, radius1, 0.0, 2.0 * M_PI),
              AcGeCircArc3d(center2, axis, reference, radius2, 0.0, 2.0 * M_PI), count, points);
    return 1;
}

AcGePlane ov_Cust_getUcsPlane(const AcGeVector3d& normal) {
    // The normal is taken in the user coordinate system: the plane is moved by the UCS matrix only
    // when it can be read, and otherwise stays in world coordinates.
    AcGePlane plane(AcGePoint3d::kOrigin, normal);
    AcGeMatrix3d ucs;
    if (acdbUcsMatrix(ucs))
        plane.transformBy(ucs);
    return plane;
}

AcGePlane ov_Cust_getViewPlane() {
    AcGeVector3d direction;
    return ov_Cust_getUcsPlane(ov_Cust_getCurrViewDir(direction));
}

int ov_Cust_projectCurves(AcArray<AcDbCurve*>& projected, const AcArray<AcDbCurve*>& curves,
                          const AcGePlane& plane) {
    // Only projections that succeed and are not null are appended after what the array already
    // holds, and the new curves belong to the caller. The result is always 0.
    for (int i = 0; i < curves.length(); ++i) {
        AcDbCurve* projection = nullptr;
        if (curves[i] != nullptr &&
            curves[i]->getOrthoProjectedCurve(plane, projection) == Acad::eOk &&
            projection != nullptr)
            projected.append(projection);
    }
    return 0;
}

int ov_Cust_getCirclePointsCutByPlane(const AcGePoint3d& center, double radius,
                                      const AcGeVector3d& circleNormal,
                                      const AcGeVector3d& planeNormal, int count,
                                      AcGePoint3dArray& points) {
    AcGePlane plane(center, planeNormal);
    AcGeCircArc3d circle(center, circleNormal, radius);
    int found = 0;
    AcGePoint3d first, second;
    /* Tolerances of 1e-6 up to 0.1 of the radius, larger after each failed attempt: a
     * tolerance the size of the radius would take the circle for tangent to the plane. */
    double tolerance = 1e-6;
    // Six attempts, at tolerances of 1e-6 up to 1e-1 of the radius. A failed attempt resets found,
    // so a partial answer is not kept.
    for (int attempt = 0; attempt < 6; ++attempt, tolerance *= 10.0) {
        AcGeTol tol;
        tol.setEqualPoint(tolerance * radius);
        if (circle.intersectWith(plane, found, first, second, tol))
            break;
        found = 0;
    }
    double start = 0.0, end = M_PI;
    // With two crossings, the arc runs from the smaller to the larger parameter. A tangent plane,
    // a plane that misses the circle or six failures leave the half circle from 0 to π.
    if (found == 2) {
        double a = circle.paramOf(first), b = circle.paramOf(second);
        start = std::min(a, b);
        end = std::max(a, b);
    }
    circle.setAngles(start, end);
    points.setLogicalLength(0);
    circle.getSamplePoints(count, points);
    return 1;
}
