/* test_circarc.cpp - circular and elliptical arcs: the reference direction rule, three-point
 * arcs, parameters, sampling, intersections with their point order, transforms and
 * projections, against hand-computed points. */
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePlane.h"
#include "ge_test_util.h"

#include <memory>

namespace {

const double kHalfRoot3 = std::sqrt(0.75);

struct RefCase {
    AcGeVector3d normal, startDirection;
};

// Without a reference vector the arc starts on normal.perpVector() (the 1/64 rule).
TEST(CircArc3d, ReferenceDirectionFromTheNormal) {
    const RefCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
    };
    AcGePoint3d c(1, 2, 3);
    for (const auto& k : cases) {
        AcGeCircArc3d circle(c, k.normal, 2.0);
        EXPECT_POINT_NEAR(circle.startPoint(), c + k.startDirection * 2.0);
        EXPECT_TRUE(circle.isClosed());
        // A quarter turn goes counter-clockwise about the normal.
        EXPECT_POINT_NEAR(circle.evalPoint(kPi / 2),
                          c + k.normal.crossProduct(k.startDirection) * 2.0);
    }
    // A reference vector parallel to the normal falls back to the rule; a tilted one is
    // projected into the plane.
    AcGeCircArc3d a(c, AcGeVector3d::kZAxis, AcGeVector3d(0, 0, 5), 1.0, 0.0, kPi);
    EXPECT_VECTOR_NEAR(a.refVec(), AcGeVector3d(1, 0, 0));
    a.setAxes(AcGeVector3d::kZAxis, AcGeVector3d(0, 3, 3));
    EXPECT_VECTOR_NEAR(a.refVec(), AcGeVector3d(0, 1, 0));
}

// An arc or ellipse built from the axes another gives (as a curve filed and read back is)
// has those axes to the bit, in every direction a sweep of turns gives.
TEST(CircArc3d, AxesGivenBackAreKeptToTheBit) {
    const int turns = 40;
    for (int i = 0; i < turns; ++i) {
        for (int j = 0; j < turns; ++j) {
            const double a = 2 * kPi * i / turns, b = kPi * j / turns;
            const AcGeVector3d axis(3 * std::cos(a) * std::sin(b), 3 * std::sin(a) * std::sin(b),
                                    3 * std::cos(b));
            const AcGeVector3d other = axis.perpVector() * 7 + axis * 0.3;
            const AcGeCircArc3d arc(AcGePoint3d(8e5, 6e5, 0), axis, other, 2.0, 0.0, 1.0);
            const AcGeCircArc3d arcAgain(arc.center(), arc.normal(), arc.refVec(), 2.0, 0.0, 1.0);
            const AcGeEllipArc3d ellipse(AcGePoint3d(8e5, 6e5, 0), axis, other, 2.0, 1.0, 0.0, 1.0);
            const AcGeEllipArc3d ellipseAgain(ellipse.center(), ellipse.majorAxis(),
                                              ellipse.minorAxis(), 2.0, 1.0, 0.0, 1.0);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(arcAgain.normal()[k], arc.normal()[k]) << i << " " << j;
                EXPECT_EQ(arcAgain.refVec()[k], arc.refVec()[k]) << i << " " << j;
                EXPECT_EQ(ellipseAgain.majorAxis()[k], ellipse.majorAxis()[k]) << i << " " << j;
                EXPECT_EQ(ellipseAgain.minorAxis()[k], ellipse.minorAxis()[k]) << i << " " << j;
            }
        }
    }
}

TEST(CircArc3d, ThroughThreePoints) {
    AcGeCircArc3d upper(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
    EXPECT_POINT_NEAR(upper.center(), AcGePoint3d(0, 0, 0));
    EXPECT_NEAR(upper.radius(), 1.0, 1e-12);
    EXPECT_VECTOR_NEAR(upper.normal(), AcGeVector3d(0, 0, 1));
    EXPECT_NEAR(upper.endAng() - upper.startAng(), kPi, 1e-12);
    // Three points on a tilted circle of radius 5 about (1,1,1).
    AcGePoint3d c(1, 1, 1);
    AcGeCircArc3d ref(c, AcGeVector3d(1, 1, 1), 5.0);
    AcGeCircArc3d arc(ref.evalPoint(0.3), ref.evalPoint(2.0), ref.evalPoint(4.0));
    EXPECT_POINT_NEAR(arc.center(), c);
    EXPECT_NEAR(arc.radius(), 5.0, 1e-9);
    EXPECT_POINT_NEAR(arc.endPoint(), ref.evalPoint(4.0));
    EXPECT_NEAR(arc.endAng(), 3.7, 1e-9);
    // Collinear points leave the arc as it was.
    AcGeCircArc3d kept(c, AcGeVector3d::kZAxis, 2.0);
    kept.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
    EXPECT_POINT_NEAR(kept.center(), c);
}

TEST(CircArc3d, ParametersAndNearestPoints) {
    AcGeCircArc3d arc(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0,
                      kPi / 2, kPi);
    EXPECT_NEAR(arc.paramOf(AcGePoint3d(-1, 1, 0)), 3 * kPi / 4, 1e-12);
    EXPECT_NEAR(arc.paramOf(AcGePoint3d(1, 0, 0)), 2 * kPi, 1e-12);
    // Off the arc's angles: the nearer end.
    EXPECT_POINT_NEAR(arc.closestPointTo(AcGePoint3d(-0.1, -1, 0)), AcGePoint3d(-1, 0, 0));
    EXPECT_POINT_NEAR(arc.closestPointTo(AcGePoint3d(1, -0.1, 0)), AcGePoint3d(0, 1, 0));
    EXPECT_POINT_NEAR(arc.closestPointTo(AcGePoint3d(0.1, 1, 0)), AcGePoint3d(0, 1, 0));
    AcGeCircArc3d circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0);
    EXPECT_POINT_NEAR(circle.closestPointTo(AcGePoint3d(3, 4, 7)), AcGePoint3d(0.6, 0.8, 0));
    EXPECT_NEAR(circle.distanceTo(AcGePoint3d(3, 4, 0)), 4.0, 1e-12);
    // Seen along (1,0,1) the point (2,0,1) covers (1,0,0) of the circle.
    EXPECT_POINT_NEAR(circle.projClosestPointTo(AcGePoint3d(2, 0, 1), AcGeVector3d(1, 0, 1)),
                      AcGePoint3d(1, 0, 0));
    AcGeLine3d tangent;
    ASSERT_TRUE(circle.tangent(AcGePoint3d(0, 1, 0), tangent));
    EXPECT_TRUE(tangent.direction().isParallelTo(AcGeVector3d::kXAxis));
    EXPECT_FALSE(circle.tangent(AcGePoint3d(0, 2, 0), tangent));
    double param = 0.0;
    EXPECT_TRUE(circle.isOn(AcGePoint3d(0, -1, 0), param));
    EXPECT_NEAR(param, 3 * kPi / 2, 1e-12);
}

TEST(CircArc3d, SamplingIncludesBothEnds) {
    AcGeCircArc3d circle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 2.0);
    AcGePoint3dArray pts;
    circle.getSamplePoints(5, pts);
    const AcGePoint3d expected[] = {{3, 0, 0}, {1, 2, 0}, {-1, 0, 0}, {1, -2, 0}, {3, 0, 0}};
    ASSERT_EQ(pts.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_POINT_NEAR(pts[i], expected[i]);
    pts.removeAll();
    circle.getSamplePoints(1, pts);
    EXPECT_EQ(pts.length(), 1);
    circle.getSamplePoints(0, pts);
    EXPECT_EQ(pts.length(), 1);

    // By chord error: every chord's midpoint lies within eps of the circle.
    AcGePoint3dArray fine;
    AcGeDoubleArray params;
    circle.getSamplePoints(0.0, 2 * kPi, 0.01, fine, params);
    ASSERT_GT(fine.length(), 8);
    EXPECT_EQ(params.length(), fine.length());
    for (int i = 0; i + 1 < fine.length(); ++i) {
        AcGePoint3d mid = fine[i] + (fine[i + 1] - fine[i]) * 0.5;
        EXPECT_LE(2.0 - mid.distanceTo(circle.center()), 0.01);
    }
    EXPECT_POINT_NEAR(fine.last(), fine.first());
}

struct PlaneCutCase {
    double x; // the plane x = const
    double equalPoint;
    int count;
    AcGePoint3d p1, p2;
};

// The points of a plane cut run along (arc normal x plane normal), here +y.
TEST(CircArc3d, PlaneIntersectionOrderAndTolerance) {
    AcGeCircArc3d circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0);
    const PlaneCutCase cases[] = {
        {0.0, 1e-10, 2, {0, -1, 0}, {0, 1, 0}},
        {0.5, 1e-10, 2, {0.5, -kHalfRoot3, 0}, {0.5, kHalfRoot3, 0}},
        {1.0, 1e-10, 1, {1, 0, 0}, {}},
        {1.00001, 1e-6, 0, {}, {}},
        {1.00001, 1e-4, 1, {1, 0, 0}, {}},
        {1.5, 1e-10, 0, {}, {}},
    };
    for (const auto& k : cases) {
        AcGeTol tol = AcGeContext::gTol;
        tol.setEqualPoint(k.equalPoint);
        AcGePoint3d p1, p2;
        int n = -1;
        AcGePlane plane(AcGePoint3d(k.x, 0, 0), AcGeVector3d::kXAxis);
        EXPECT_EQ(circle.intersectWith(plane, n, p1, p2, tol), k.count > 0);
        ASSERT_EQ(n, k.count) << "x = " << k.x;
        if (n > 0) {
            EXPECT_POINT_NEAR(p1, k.p1);
        }
        if (n > 1) {
            EXPECT_POINT_NEAR(p2, k.p2);
        }
    }
    // The plane normal reversed reverses the order.
    AcGePoint3d p1, p2;
    int n = 0;
    circle.intersectWith(AcGePlane(AcGePoint3d::kOrigin, -AcGeVector3d::kXAxis), n, p1, p2);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(0, 1, 0));
    // The upper half arc keeps only its own point; a parallel plane meets nothing.
    AcGeCircArc3d upper(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 0,
                        kPi);
    EXPECT_TRUE(
        upper.intersectWith(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), n, p1, p2));
    EXPECT_EQ(n, 1);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(0, 1, 0));
    EXPECT_FALSE(
        circle.intersectWith(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis), n, p1, p2));
}

TEST(CircArc3d, LineIntersections) {
    AcGeCircArc3d circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0);
    AcGePoint3d p1, p2;
    int n = 0;
    // In the plane: in the order of the line's parameter.
    ASSERT_TRUE(
        circle.intersectWith(AcGeLine3d(AcGePoint3d(0, 0.5, 0), AcGeVector3d(1, 0, 0)), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(-kHalfRoot3, 0.5, 0));
    EXPECT_POINT_NEAR(p2, AcGePoint3d(kHalfRoot3, 0.5, 0));
    circle.intersectWith(AcGeLine3d(AcGePoint3d(0, 0.5, 0), AcGeVector3d(-1, 0, 0)), n, p1, p2);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(kHalfRoot3, 0.5, 0));
    // A segment reaching only one of them; a ray pointing away.
    circle.intersectWith(AcGeLineSeg3d(AcGePoint3d(0, 0.5, 0), AcGePoint3d(3, 0.5, 0)), n, p1, p2);
    EXPECT_EQ(n, 1);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(kHalfRoot3, 0.5, 0));
    EXPECT_FALSE(
        circle.intersectWith(AcGeRay3d(AcGePoint3d(2, 0, 0), AcGeVector3d(1, 0, 0)), n, p1, p2));
    // Across the plane: one point when the crossing lies within equalPoint of the circle.
    AcGeRay3d down(AcGePoint3d(1.05, 0, 3), AcGeVector3d(0, 0, -1));
    EXPECT_FALSE(circle.intersectWith(down, n, p1, p2));
    AcGeTol wide;
    wide.setEqualPoint(0.1);
    ASSERT_TRUE(circle.intersectWith(down, n, p1, p2, wide));
    EXPECT_EQ(n, 1);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(1, 0, 0));
    // A line just above the plane passes close by twice: both places, along the line.
    AcGeLine3d above(AcGePoint3d(0, 0, 0.05), AcGeVector3d(-1, 0, 0));
    EXPECT_FALSE(circle.intersectWith(above, n, p1, p2));
    ASSERT_TRUE(circle.intersectWith(above, n, p1, p2, wide));
    EXPECT_EQ(n, 2);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(1, 0, 0));
    EXPECT_POINT_NEAR(p2, AcGePoint3d(-1, 0, 0));
    EXPECT_FALSE(circle.intersectWith(AcGeRay3d(AcGePoint3d(1.05, 0, 3), AcGeVector3d(0, 0, 1)), n,
                                      p1, p2, wide));

    // Seen along z, a line high above the circle.
    AcGePoint3d a1, a2, l1, l2;
    ASSERT_TRUE(circle.projIntersectWith(AcGeLine3d(AcGePoint3d(0, 0.5, 5), AcGeVector3d(1, 0, 0)),
                                         AcGeVector3d::kZAxis, n, a1, a2, l1, l2));
    EXPECT_EQ(n, 2);
    EXPECT_POINT_NEAR(a1, AcGePoint3d(-kHalfRoot3, 0.5, 0));
    EXPECT_POINT_NEAR(l2, AcGePoint3d(kHalfRoot3, 0.5, 5));
    EXPECT_FALSE(circle.projIntersectWith(AcGeLine3d(AcGePoint3d(0, 0.5, 5), AcGeVector3d(1, 0, 0)),
                                          AcGeVector3d::kXAxis, n, a1, a2, l1, l2));
}

TEST(CircArc3d, TransformReverseAndProject) {
    AcGeCircArc3d arc(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1), AcGeVector3d(1, 0, 0), 2.0, 0.5,
                      2.5);
    const AcGeMatrix3d moves[] = {
        AcGeMatrix3d::rotation(1.0, AcGeVector3d(1, 2, 3), AcGePoint3d(4, 0, 0)),
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 1, 0), AcGeVector3d(1, 1, 0))),
        AcGeMatrix3d::scaling(3.0, AcGePoint3d(1, 1, 1)),
    };
    for (const auto& m : moves) {
        AcGeCircArc3d moved(arc);
        moved.transformBy(m);
        for (double t : {0.5, 1.0, 2.5})
            EXPECT_POINT_NEAR(moved.evalPoint(t), m * arc.evalPoint(t));
    }
    AcGeCircArc3d back(arc);
    back.reverseParam();
    EXPECT_POINT_NEAR(back.startPoint(), arc.endPoint());
    EXPECT_POINT_NEAR(back.evalPoint(back.startAng() + 0.5), arc.evalPoint(arc.endAng() - 0.5));

    // A circle tilted 45 degrees about x, seen from above: an ellipse of radii 1 and sqrt(1/2).
    AcGeCircArc3d tilted(AcGePoint3d(0, 0, 4), AcGeVector3d(0, 1, 1), 1.0);
    AcGePlane floor(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    std::unique_ptr<AcGeEntity3d> shadow(tilted.orthoProject(floor));
    ASSERT_TRUE(shadow && shadow->isKindOf(AcGe::kEllipArc3d));
    auto* e = static_cast<AcGeEllipArc3d*>(shadow.get());
    EXPECT_NEAR(e->majorRadius(), 1.0, 1e-12);
    EXPECT_NEAR(e->minorRadius(), std::sqrt(0.5), 1e-12);
    EXPECT_FALSE(e->isCircular());
    for (double t = 0; t < 6; t += 0.7)
        EXPECT_POINT_NEAR(e->evalPoint(t), tilted.evalPoint(t).orthoProject(floor));
    // Seen edge-on: a segment across the circle; along the plane: nothing.
    AcGeCircArc3d upright(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 1.0);
    std::unique_ptr<AcGeEntity3d> edge(upright.project(
        AcGePlane(AcGePoint3d(0, 5, 0), AcGeVector3d::kYAxis), AcGeVector3d::kYAxis));
    ASSERT_TRUE(edge && edge->isKindOf(AcGe::kLineSeg3d));
    EXPECT_NEAR(static_cast<AcGeLineSeg3d*>(edge.get())->length(), 2.0, 1e-12);
    EXPECT_EQ(upright.project(floor, AcGeVector3d::kXAxis), nullptr);
    // Seen square-on, even along a slanted direction: a circular arc of the same angles.
    const AcGeCircArc3d flat(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, 2.0,
                             0.5, 2.0);
    std::unique_ptr<AcGeEntity3d> image(flat.project(floor, AcGeVector3d(1, 0, 2)));
    ASSERT_TRUE(image && image->isKindOf(AcGe::kCircArc3d));
    auto* round = static_cast<AcGeCircArc3d*>(image.get());
    EXPECT_NEAR(round->radius(), 2.0, 1e-12);
    for (double t : {0.5, 1.2, 2.0})
        EXPECT_POINT_NEAR(round->evalPoint(t),
                          flat.evalPoint(t).project(floor, AcGeVector3d(1, 0, 2)));
}

TEST(EllipArc3d, ParametersPlaneCutAndTransforms) {
    AcGeEllipArc3d e(AcGePoint3d(1, 1, 0), AcGeVector3d(2, 0, 0), AcGeVector3d(0.3, 1, 0), 3.0,
                     1.0);
    EXPECT_VECTOR_NEAR(e.minorAxis(), AcGeVector3d(0, 1, 0));
    EXPECT_POINT_NEAR(e.evalPoint(kPi / 2), AcGePoint3d(1, 2, 0));
    EXPECT_NEAR(e.paramOf(e.evalPoint(4.0)), 4.0, 1e-12);
    // The nearest point of an ellipse to an outside point: the radius of the ellipse there
    // is normal to the curve.
    AcGePoint3d far(5, 3, 0);
    AcGePoint3d near = e.closestPointTo(far);
    EXPECT_NEAR((far - near).dotProduct(e.derivativeAt(e.paramOf(near))), 0.0, 1e-9);

    // x = 1 + 1.5 cuts at y = 1 -+ sqrt(3)/2, in the order of +y (normal z x plane normal x).
    AcGePoint3d p1, p2;
    int n = 0;
    ASSERT_TRUE(
        e.intersectWith(AcGePlane(AcGePoint3d(2.5, 0, 0), AcGeVector3d::kXAxis), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_POINT_NEAR(p1, AcGePoint3d(2.5, 1 - kHalfRoot3, 0));
    EXPECT_POINT_NEAR(p2, AcGePoint3d(2.5, 1 + kHalfRoot3, 0));

    // A circle scaled unevenly stays on its images.
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    stretch(1, 1) = 0.5;
    stretch(0, 1) = 0.3;
    AcGeEllipArc3d moved(e);
    moved.transformBy(stretch);
    for (double t = 0; t < 6; t += 0.5)
        EXPECT_TRUE(moved.isOn(stretch * e.evalPoint(t), AcGeContext::gTol));
    EXPECT_POINT_NEAR(moved.startPoint(), stretch * e.startPoint());
    moved.reverseParam();
    EXPECT_POINT_NEAR(moved.endPoint(), stretch * e.startPoint());
    EXPECT_TRUE(AcGeEllipArc3d(AcGeCircArc3d()).isCircular());
}

} // namespace
