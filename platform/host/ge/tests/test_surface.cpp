/* test_surface.cpp - cylinders and tori: on-surface tests and line intersections with their
 * order, checked by hand-computed points and by substituting the points into the surface's
 * equation. */
#include "AcGeCylinder.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeTorus.h"
#include "ge_test_util.h"

#include <vector>

namespace {

// One line-against-cylinder case: the line or segment, whether the cylinder is cut to heights 0 to
// 10, and the points in the order intersectWith must report them; an empty list means
// intersectWith must return false.
struct CylinderCase {
    // Held through the linear base so that unbounded lines and segments sit in one array and go
    // through the same intersectWith call.
    std::shared_ptr<AcGeLinearEnt3d> line;
    bool bounded;
    std::vector<AcGePoint3d> expected;
};

TEST(Cylinder, LineIntersectionsNearerTheStartFirst) {
    // The shared pointer to AcGeLine3d converts to the base pointer in each case's initializer;
    // only the segment case builds its entity directly.
    auto line = [](AcGePoint3d p, AcGeVector3d v) { return std::make_shared<AcGeLine3d>(p, v); };
    const CylinderCase cases[] = {
        {line({-5, 0, 5}, {1, 0, 0}), true, {{-1, 0, 5}, {1, 0, 5}}},
        {line({5, 0, 5}, {-1, 0, 0}), true, {{1, 0, 5}, {-1, 0, 5}}},
        {line({-5, 1, 5}, {1, 0, 0}), true, {{0, 1, 5}}},                 // tangent
        {line({-5, 0, 11}, {1, 0, 0}), true, {}},                         // beyond the end plane
        {line({-5, 0, 11}, {1, 0, 0}), false, {{-1, 0, 11}, {1, 0, 11}}}, // unbounded
        {line({0.5, 0, 0}, {0, 0, 1}), true, {}},                         // parallel to the axis
        {std::make_shared<AcGeLineSeg3d>(AcGePoint3d(0, 0, 5), AcGePoint3d(5, 0, 5)),
         true,
         {{1, 0, 5}}},
        {line({-5, 0, 5}, {5, 0, 5}), true, {{-1, 0, 9}}}, // leaves through the top
    };
    for (const auto& k : cases) {
        // Rebuilt on every pass so that a height set for a bounded case cannot carry over into the
        // next, unbounded one. The bounded cases treat 0 to 10 as distance along the axis even
        // though the axis vector has length 3: the last case meets x = -1 at z = 9 (kept) and x =
        // 1 at z = 11 (dropped).
        AcGeCylinder cyl(1.0, AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 3));
        if (k.bounded)
            cyl.setHeight(AcGeInterval(0.0, 10.0, 1e-12));
        // Starts at -1 so that a call that never writes the count fails the assertion below, even
        // when no points are expected.
        int n = -1;
        AcGePoint3d pts[2];
        // The return value must be true exactly when at least one point is expected.
        EXPECT_EQ(cyl.intersectWith(*k.line, n, pts[0], pts[1]), !k.expected.empty());
        // An assertion rather than an expectation, so the loop below never reads points past the
        // reported count.
        ASSERT_EQ(n, static_cast<int>(k.expected.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_POINT_NEAR(pts[i], k.expected[i]);
    }
}

// No hand-computed answer here. The line's direction (1, -1, 0.3) is perpendicular to the axis (1,
// 1, 0) and passes about 0.49 from it, well inside radius 2, so exactly two crossings must exist.
TEST(Cylinder, ObliqueIntersectionsLieOnTheSurface) {
    AcGeCylinder cyl(2.0, AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 0));
    AcGeLine3d line(AcGePoint3d(-4, 7, 1), AcGeVector3d(1, -1, 0.3));
    int n = 0;
    AcGePoint3d p1, p2;
    ASSERT_TRUE(cyl.intersectWith(line, n, p1, p2));
    ASSERT_EQ(n, 2);
    AcGeTol tol;
    // Slightly looser than the default 1e-10, leaving room for rounding in the oblique solve.
    tol.setEqualPoint(1e-9);
    EXPECT_TRUE(cyl.isOn(p1, tol));
    EXPECT_TRUE(cyl.isOn(p2, tol));
    // The points come in increasing line parameter, the same start-first order as in the
    // axis-aligned cases.
    EXPECT_LT(line.paramOf(p1), line.paramOf(p2));
}

TEST(Cylinder, IsOnHonoursHeightAndTolerance) {
    AcGeCylinder cyl(1.0, AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    cyl.setHeight(AcGeInterval(0.0, 10.0, 1e-12));
    AcGeTol loose;
    loose.setEqualPoint(0.001);
    loose.setEqualVector(0.001);
    EXPECT_TRUE(cyl.isOn(AcGePoint3d(0, 1, 5)));
    // 0.0005 beyond the top of the height interval fails the default tolerance but passes the
    // 0.001 one below.
    EXPECT_FALSE(cyl.isOn(AcGePoint3d(0, 1, 10.0005)));
    EXPECT_TRUE(cyl.isOn(AcGePoint3d(0, 1, 10.0005), loose));
    EXPECT_TRUE(cyl.isOn(AcGePoint3d(1.0005, 0, 5), loose));
    // Half a unit inside the surface stays off even with the loose tolerance.
    EXPECT_FALSE(cyl.isOn(AcGePoint3d(0.5, 0, 5), loose));
    cyl.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 100)));
    // z = 105 lies outside the original 0..10 heights, so the height interval must have moved with
    // the translation.
    EXPECT_TRUE(cyl.isOn(AcGePoint3d(1, 0, 105)));
}

// The torus equation in its own frame, divided by the scale so that it reads as a distance.
double torusResidual(const AcGeTorus& t, const AcGePoint3d& p) {
    // Assumes a unit axis. The angle ranges are ignored, so this only suits full tori. Worked on R
    // = 3, r = 1: (4,0,0) gives lhs = 24 and 576 - 4*9*16 = 0. The tube centre (3,0,0) gives 17*17
    // - 36*9 < 0, so the value is negative inside the tube and changes sign at each crossing.
    AcGeVector3d w = p - t.origin();
    double z = w.dotProduct(t.axisOfSymmetry());
    double xy2 = w.lengthSqrd() - z * z;
    double R = t.majorRadius(), r = t.minorRadius();
    double lhs = w.lengthSqrd() + R * R - r * r;
    return (lhs * lhs - 4 * R * R * xy2) / (4 * R * R);
}

// A segment with its expected points in order from start to end.
struct TorusCase {
    AcGePoint3d start, end; // a segment
    std::vector<AcGePoint3d> expected;
};

// Full torus with R = 3, r = 1. The cases cover four crossings at ±4 and ±2, a segment ending at
// the centre (two crossings only), a line through the tube centre at x = 3, two tangent touches on
// the top at z = 1 that must count once each, a line above the torus, and the axis through the
// hole.
TEST(Torus, SegmentIntersectionsHandComputed) {
    AcGeTorus torus(3.0, 1.0, AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.0,
                    2 * kPi, -kPi, kPi);
    const TorusCase cases[] = {
        {{-10, 0, 0}, {10, 0, 0}, {{-4, 0, 0}, {-2, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
        {{10, 0, 0}, {0, 0, 0}, {{4, 0, 0}, {2, 0, 0}}},
        {{3, 0, -5}, {3, 0, 5}, {{3, 0, -1}, {3, 0, 1}}},
        {{0, -10, 1}, {0, 10, 1}, {{0, -3, 1}, {0, 3, 1}}}, // touches the top twice
        {{-10, 0, 2}, {10, 0, 2}, {}},
        {{0, 0, -5}, {0, 0, 5}, {}}, // through the hole
    };
    for (const auto& k : cases) {
        int n = -1;
        AcGePoint3d pts[4];
        torus.intersectWith(AcGeLineSeg3d(k.start, k.end), n, pts[0], pts[1], pts[2], pts[3]);
        // The start coordinates in the failure message identify which case went wrong.
        ASSERT_EQ(n, static_cast<int>(k.expected.size())) << k.start.x << "," << k.start.y;
        for (int i = 0; i < n; ++i)
            EXPECT_POINT_NEAR(pts[i], k.expected[i]);
    }
    // A quarter torus keeps only the crossings in its quarter.
    AcGeTorus quarter(3.0, 1.0, AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
                      0.0, kPi / 2, -kPi, kPi);
    // On the full torus the line y = 0.5 would cross at x ≈ ±1.94 and ±3.97. The quarter running
    // from 0 to π/2 about the axis keeps only the two with x > 0.
    int n = 0;
    AcGePoint3d pts[4];
    quarter.intersectWith(AcGeLine3d(AcGePoint3d(-10, 0.5, 0), AcGeVector3d::kXAxis), n, pts[0],
                          pts[1], pts[2], pts[3]);
    ASSERT_EQ(n, 2);
    // The first kept point is already on the positive side, so the earlier negative-x crossings
    // were dropped rather than merely sorted later.
    EXPECT_GT(pts[0].x, 0.0);
    EXPECT_TRUE(quarter.isOn(pts[1]));
}

// Oblique lines against a tilted, moved torus: every reported point satisfies the torus
// equation, the points run along the line, and their count matches the sign changes of the
// equation sampled densely along the segment.
TEST(Torus, ObliqueIntersectionsSatisfyTheEquation) {
    // The axis (1, 2, 2) is not unit and the reference axis is not perpendicular to it. The frame
    // below is therefore read back from the torus rather than built from these arguments.
    AcGeTorus torus(5.0, 1.5, AcGePoint3d(1, -2, 3), AcGeVector3d(1, 2, 2), AcGeVector3d(1, 0, 0),
                    0.0, 2 * kPi, -kPi, kPi);
    AcGePoint3d o = torus.origin();
    // y = axis × ref, the same side direction the torus uses for its 90° point.
    AcGeVector3d x = torus.refAxis(), a = torus.axisOfSymmetry(), y = a.crossProduct(x);
    const AcGeLineSeg3d lines[] = {
        {o - x * 8 + a * 0.5, o + x * 8 + a * 0.5},
        {o - x * 8 - y * 1 + a * 0.7, o + x * 8 + y * 3 - a * 0.5},
        {o + x * 5 - a * 4, o + x * 5.5 + y * 0.3 + a * 4},
        {o - y * 9 + x * 6.4, o + y * 9 + x * 6.4}, // grazes the outer side
    };
    // The first line crosses the tube four times (ρ = 5 ± √2 at height 0.5). The last meets ρ =
    // 6.5 at y ≈ ±1.14, so the four lines give at least 8.
    int total = 0;
    for (const auto& seg : lines) {
        int n = 0;
        AcGePoint3d pts[4];
        torus.intersectWith(seg, n, pts[0], pts[1], pts[2], pts[3]);
        // Counting sign changes assumes no tangent contacts: a touch without a sign change would
        // add no change but still report a point.
        int changes = 0;
        double previous = torusResidual(torus, seg.startPoint());
        for (int i = 1; i <= 20000; ++i) {
            double value = torusResidual(torus, seg.evalPoint(i / 20000.0));
            // The bool adds as 0 or 1.
            changes += (value < 0.0) != (previous < 0.0);
            previous = value;
        }
        EXPECT_EQ(n, changes);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(torusResidual(torus, pts[i]), 0.0, 1e-9);
            EXPECT_TRUE(seg.isOn(pts[i], AcGeContext::gTol));
            if (i > 0) {
                EXPECT_LT(seg.paramOf(pts[i - 1]), seg.paramOf(pts[i]));
            }
        }
        total += n;
    }
    EXPECT_GE(total, 8);

    // Moving torus and line together moves the points.
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.8, AcGeVector3d(0, 1, 1), AcGePoint3d(2, 2, 2));
    // The point mirroring has determinant -1, so the combined map reverses orientation and
    // exercises the torus's mirroring branch.
    m.preMultBy(AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)));
    // A copy, so the untouched original gives the points to compare against.
    AcGeTorus moved(torus);
    moved.transformBy(m);
    AcGeLineSeg3d seg(lines[0]);
    int n0 = 0, n1 = 0;
    AcGePoint3d before[4], after[4];
    torus.intersectWith(seg, n0, before[0], before[1], before[2], before[3]);
    seg.transformBy(m);
    moved.intersectWith(seg, n1, after[0], after[1], after[2], after[3]);
    ASSERT_EQ(n0, n1);
    for (int i = 0; i < n0; ++i)
        EXPECT_POINT_NEAR(after[i], m * before[i]);
    // Points of the original at u = 0.4 and v from -3 to 2.5, mapped by m, must lie on the moved
    // torus, including its tube-angle ranges.
    for (double v = -3; v < 3; v += 0.5)
        EXPECT_TRUE(moved.isOn(m * torus.evalPoint(0.4, v)));
}

} // namespace
