/* test_line.cpp - lines, segments, rays and polylines: nearest points, intersections, the
 * tangent segment of two curves and kinds. */
#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "AcGePolyline3d.h"
#include "ge_test_util.h"

#include <memory>

namespace {

TEST(LinearEnt3d, NearestPointsHandComputed) {
    AcGeLine3d line(AcGePoint3d::kOrigin, AcGeVector3d(2, 0, 0));
    AcGePoint3d p(3, 4, 5);
    EXPECT_POINT_NEAR(line.closestPointTo(p), AcGePoint3d(3, 0, 0));
    // Seen along (1,0,1) the point (3,4,5) covers (-2,0,0): (3,4,5) - 5 (1,0,1) = (-2,4,0).
    EXPECT_POINT_NEAR(line.projClosestPointTo(p, AcGeVector3d(1, 0, 1)), AcGePoint3d(-2, 0, 0));
    EXPECT_DOUBLE_EQ(line.paramOf(p), 1.5);
    AcGeLineSeg3d seg(AcGePoint3d::kOrigin, AcGePoint3d(1, 0, 0));
    // The foot at x = 3 lies past the segment's end, so the answer is clamped to (1,0,0).
    EXPECT_POINT_NEAR(seg.closestPointTo(p), AcGePoint3d(1, 0, 0));
    // The projected foot at (-2,0,0) lies before the start, so it is clamped to the origin.
    EXPECT_POINT_NEAR(seg.projClosestPointTo(p, AcGeVector3d(1, 0, 1)), AcGePoint3d(0, 0, 0));
    // The nearest point is the end (1,0,0), which is 3 across and 4 up from (4,4,0), giving a
    // distance of 5.
    EXPECT_NEAR(seg.distanceTo(AcGePoint3d(4, 4, 0)), 5.0, 1e-12);
    EXPECT_POINT_NEAR(seg.midPoint(), AcGePoint3d(0.5, 0, 0));
    // A segment built from a point and a vector of length 3 still reports a unit direction.
    EXPECT_VECTOR_NEAR(AcGeLineSeg3d(AcGePoint3d::kOrigin, AcGeVector3d(0, 3, 0)).direction(),
                       AcGeVector3d(0, 1, 0));
    AcGeRay3d ray(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 0, 0));
    // The foot of (-5,1,0) lies behind the ray's start, so the start is returned.
    EXPECT_POINT_NEAR(ray.closestPointTo(AcGePoint3d(-5, 1, 0)), AcGePoint3d(1, 0, 0));
    EXPECT_TRUE(line.isOn(AcGePoint3d(-7, 0, 0)));
    EXPECT_FALSE(seg.isOn(AcGePoint3d(-7, 0, 0)));
}

// Each entity is given as a base point and a vector. When hits is true, at is the expected
// crossing.
struct LineHitCase {
    AcGePoint3d p1;
    AcGeVector3d v1;
    AcGePoint3d p2;
    AcGeVector3d v2;
    bool hits;
    AcGePoint3d at;
};

TEST(LinearEnt3d, SegmentIntersections) {
    // Case one: a segment along x from 0 to 10 against an upright one at x = 5 from y = -1 to 1,
    // crossing at (5,0,0). The short case ends at x = 4.
    const LineHitCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, -1, 0}, {0, 2, 0}, true, {5, 0, 0}},
        {{0, 0, 0}, {4, 0, 0}, {5, -1, 0}, {0, 2, 0}, false, {}},  // short of the crossing
        {{0, 0, 0}, {10, 0, 0}, {5, -1, 1}, {0, 2, 0}, false, {}}, // skew
        {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 0, 0}, false, {}}, // parallel
    };
    for (const auto& k : cases) {
        AcGePoint3d at;
        EXPECT_EQ(AcGeLineSeg3d(k.p1, k.v1).intersectWith(AcGeLineSeg3d(k.p2, k.v2), at), k.hits);
        if (k.hits) {
            EXPECT_POINT_NEAR(at, k.at);
        }
    }
    AcGePoint3d at;
    // Lines are unbounded, so a crossing at x = -5, behind the first line's base point, still
    // counts.
    EXPECT_TRUE(AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0))
                    .intersectWith(AcGeLine3d(AcGePoint3d(-5, -1, 0), AcGeVector3d(0, 1, 0)), at));
    EXPECT_POINT_NEAR(at, AcGePoint3d(-5, 0, 0));
}

TEST(LinearEnt3d, PlaneIntersections) {
    AcGePlane plane(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis);
    AcGePoint3d at;
    // The segment stops at z = 1, short of the plane at z = 2.
    EXPECT_FALSE(
        AcGeLineSeg3d(AcGePoint3d::kOrigin, AcGePoint3d(0, 0, 1)).intersectWith(plane, at));
    // (1,1,0) + t(1,0,1) reaches z = 2 at t = 2, which is (3,1,2). Heading down, the ray moves
    // away from the plane. The line with the same direction still meets it at t = -2, which is
    // (-1,1,2).
    EXPECT_TRUE(AcGeRay3d(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, 1)).intersectWith(plane, at));
    EXPECT_POINT_NEAR(at, AcGePoint3d(3, 1, 2));
    EXPECT_FALSE(AcGeRay3d(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, -1)).intersectWith(plane, at));
    EXPECT_TRUE(plane.intersectWith(AcGeLine3d(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, -1)), at));
    EXPECT_POINT_NEAR(at, AcGePoint3d(-1, 1, 2));
    // A line along x is parallel to the plane z = 2, so there is no point.
    EXPECT_FALSE(plane.intersectWith(AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), at));

    AcGeLine3d common;
    AcGePlane wall(AcGePoint3d(1, 5, 5), AcGeVector3d::kXAxis);
    // The planes z = 2 and x = 1 share the line through (1,0,2) that runs along y.
    ASSERT_TRUE(plane.intersectWith(wall, common));
    EXPECT_VECTOR_NEAR(common.direction(), AcGeVector3d(0, 1, 0));
    EXPECT_POINT_NEAR(common.pointOnLine(), AcGePoint3d(1, 0, 2));
    EXPECT_FALSE(
        plane.intersectWith(AcGePlane(AcGePoint3d(0, 0, 7), AcGeVector3d::kZAxis), common));
}

TEST(LinearEnt3d, ProjectAndReverse) {
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 5), AcGePoint3d(2, 0, 6));
    AcGePlane floor(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    // The returned entity is owned by the caller. Dropping z maps (0,0,5) to the origin and
    // (2,0,6) to (2,0,0).
    std::unique_ptr<AcGeEntity3d> flat(seg.orthoProject(floor));
    ASSERT_TRUE(flat && flat->isKindOf(AcGe::kLineSeg3d));
    auto* s = static_cast<AcGeLineSeg3d*>(flat.get());
    EXPECT_POINT_NEAR(s->startPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_POINT_NEAR(s->endPoint(), AcGePoint3d(2, 0, 0));
    // The direction x lies within the floor plane, so the projection gives nullptr.
    EXPECT_EQ(seg.project(floor, AcGeVector3d::kXAxis), nullptr);
    seg.reverseParam();
    EXPECT_POINT_NEAR(seg.startPoint(), AcGePoint3d(2, 0, 6));
    AcGePoint3d end;
    EXPECT_TRUE(seg.hasEndPoint(end));
    EXPECT_POINT_NEAR(end, AcGePoint3d(0, 0, 5));
    // A default ray reports no end point.
    EXPECT_FALSE(AcGeRay3d().hasEndPoint(end));
}

struct KindCase {
    // A shared pointer lets one entity serve in several cases.
    std::shared_ptr<AcGeEntity3d> entity;
    AcGe::EntityId kind;
    bool is;
};

TEST(Entity3d, KindsFollowTheHierarchy) {
    auto seg = std::make_shared<AcGeLineSeg3d>();
    auto arc = std::make_shared<AcGeCircArc3d>();
    auto poly = std::make_shared<AcGePolyline3d>();
    // A segment counts as each of its ancestor kinds but not as the sibling kLine3d, and a
    // polyline counts as kSplineEnt3d.
    const KindCase cases[] = {
        {seg, AcGe::kLineSeg3d, true},    {seg, AcGe::kLinearEnt3d, true},
        {seg, AcGe::kCurve3d, true},      {seg, AcGe::kEntity3d, true},
        {seg, AcGe::kLine3d, false},      {arc, AcGe::kCircArc3d, true},
        {arc, AcGe::kPolyline3d, false},  {arc, AcGe::kLinearEnt3d, false},
        {poly, AcGe::kSplineEnt3d, true}, {poly, AcGe::kPolyline3d, true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.entity->isKindOf(k.kind), k.is) << k.entity->type() << " of " << k.kind;
}

TEST(LineSeg3d, TangentToTwoCircles) {
    // Radii 1 and 2, centres 5 apart: an outer tangent touches both where the radius is at
    // right angles to the segment.
    AcGePoint3d c1(0, 0, 0), c2(5, 0, 0);
    AcGeCircArc3d small(c1, AcGeVector3d::kZAxis, 1.0), big(c2, AcGeVector3d::kZAxis, 2.0);
    double s = 1.4, t = 1.7;
    bool success = false;
    AcGeLineSeg3d seg;
    seg.set(small, big, s, t, success);
    ASSERT_TRUE(success);
    AcGePoint3d a = seg.startPoint(), b = seg.endPoint();
    EXPECT_NEAR(a.distanceTo(c1), 1.0, 1e-9);
    EXPECT_NEAR(b.distanceTo(c2), 2.0, 1e-9);
    // A zero dot product of the unit segment direction with the unit radius means they meet at
    // right angles at each end.
    EXPECT_NEAR((b - a).normal().dotProduct((a - c1).normal()), 0.0, 1e-9);
    EXPECT_NEAR((b - a).normal().dotProduct((b - c2).normal()), 0.0, 1e-9);
    EXPECT_POINT_NEAR(small.evalPoint(s), a);
    EXPECT_GT(a.y, 0.0);

    // Concentric circles have no common tangent: nothing changes.
    AcGeCircArc3d inner(c1, AcGeVector3d::kZAxis, 1.0), outer(c1, AcGeVector3d::kZAxis, 3.0);
    s = 0.3;
    t = 0.4;
    // The segment is preset so the checks can show that a failed set leaves it untouched.
    AcGeLineSeg3d kept(AcGePoint3d(7, 7, 7), AcGePoint3d(8, 8, 8));
    kept.set(inner, outer, s, t, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(s, 0.3);
    EXPECT_POINT_NEAR(kept.startPoint(), AcGePoint3d(7, 7, 7));
}

TEST(Polyline3d, ParametersRunThroughTheControlPoints) {
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(2, 0, 0));
    pts.append(AcGePoint3d(2, 2, 0));
    // Three control points give the parameter range [0, 2], one unit per span.
    AcGePolyline3d poly(pts);
    AcGeInterval iv;
    poly.getInterval(iv);
    EXPECT_EQ(iv.upperBound(), 2.0);
    // 1.5 is halfway along the second span, from (2,0,0) to (2,2,0).
    EXPECT_POINT_NEAR(poly.evalPoint(1.5), AcGePoint3d(2, 1, 0));
    EXPECT_POINT_NEAR(poly.closestPointTo(AcGePoint3d(3, 1, 5)), AcGePoint3d(2, 1, 0));
    // (1,-1,0) is nearest to x = 1 on the first span, which is halfway along it.
    EXPECT_DOUBLE_EQ(poly.paramOf(AcGePoint3d(1, -1, 0)), 0.5);
    // (5,1,3) - 3(1,0,1) = (2,1,0), which lies on the second span.
    EXPECT_POINT_NEAR(poly.projClosestPointTo(AcGePoint3d(5, 1, 3), AcGeVector3d(1, 0, 1)),
                      AcGePoint3d(2, 1, 0));

    AcGePoint3dArray samples;
    AcGeDoubleArray params;
    // From parameter 0.5 to 2 the samples are (1,0,0), the corner (2,0,0) and (2,2,0). The test
    // expects no extra points on the straight spans.
    poly.getSamplePoints(0.5, 2.0, 0.01, samples, params);
    ASSERT_EQ(samples.length(), 3);
    EXPECT_POINT_NEAR(samples[1], AcGePoint3d(2, 0, 0));
    EXPECT_EQ(params[2], 2.0);

    poly.setControlPointAt(9, AcGePoint3d(9, 9, 9)); // out of range: no change
    poly.reverseParam();
    EXPECT_EQ(poly.numControlPoints(), 3);
    // Reversing puts the last control point first.
    EXPECT_POINT_NEAR(poly.controlPointAt(0), AcGePoint3d(2, 2, 0));
    // The first point (0,0,0) differs from the last, (2,2,0).
    EXPECT_FALSE(poly.isClosed());
}

} // namespace
