/* test_regions.cpp - regions from host curves given in any order and direction: areas,
 * normals, several loops, and the curve sets that bound nothing. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"

#include <memory>

namespace {

double areaOf(const SolidShape& region) {
    double a = std::nan("");
    EXPECT_EQ(region.area(a), SolidStatus::kOk);
    return a;
}

AcGeVector3d normalOf(const SolidShape& region) {
    AcGeVector3d n;
    EXPECT_EQ(region.regionNormal(n), SolidStatus::kOk);
    return n;
}

TEST(Regions, ShuffledLinesAndArcJoinIntoOneLoop) {
    // A rectangle 4 x 2 with a half circle of radius 2 on top, edges shuffled and two of them
    // running against the loop.
    const AcGeLineSeg3d bottom(P(0, 0, 0), P(4, 0, 0));
    const AcGeLineSeg3d right(P(4, 2, 0), P(4, 0, 0));
    const AcGeCircArc3d top({2, 2, 0}, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2, 0, kPi);
    const AcGeLineSeg3d left(P(0, 0, 0), P(0, 2, 0));
    const SolidShape region = regionOf({&top, &left, &bottom, &right});
    EXPECT_EQ(region.kind(), SolidKind::kRegion);
    EXPECT_TRUE(near(areaOf(region), 8 + 2 * kPi));
    EXPECT_TRUE(normalOf(region).isEqualTo(AcGeVector3d::kZAxis));
}

TEST(Regions, ClosedCurvesAndTheirNormals) {
    const AcGeCircArc3d circle({1, 1, 5}, -AcGeVector3d::kZAxis, 2);
    const AcGeEllipArc3d ellipse({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 3, 1);
    // Radii the other way round: the larger one on the minor axis.
    const AcGeEllipArc3d tall({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, 1, 3);
    // Half of the tall ellipse (x >= 0 is t in [-pi/2, pi/2]) closed by its chord on z.
    const AcGeEllipArc3d half({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, 1, 3, -kPi / 2,
                              kPi / 2);
    const AcGeLineSeg3d chord(P(0, 0, 3), P(0, 0, -3));
    AcGePoint3dArray square;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 3, 0), AcGePoint3d(3, 3, 0),
                                 AcGePoint3d(3, 0, 0), AcGePoint3d(0, 0, 0)})
        square.append(p);
    const AcGePolyline3d clockwise(square);

    struct Case {
        const char* name;
        std::vector<const AcGeCurve3d*> curves;
        double area;
        AcGeVector3d normal;
    };
    const Case cases[] = {
        {"circle", {&circle}, 4 * kPi, -AcGeVector3d::kZAxis},
        {"ellipse", {&ellipse}, 3 * kPi, AcGeVector3d::kZAxis},
        {"ellipse, radii swapped", {&tall}, 3 * kPi, -AcGeVector3d::kYAxis},
        {"half ellipse and chord", {&chord, &half}, 1.5 * kPi, -AcGeVector3d::kYAxis},
        {"clockwise polyline", {&clockwise}, 9, -AcGeVector3d::kZAxis},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const SolidShape region = regionOf(k.curves);
        EXPECT_TRUE(near(areaOf(region), k.area));
        EXPECT_TRUE(normalOf(region).isEqualTo(k.normal));
    }
}

TEST(Regions, EachClosedLoopIsARegion) {
    const AcGeCircArc3d a({0, 0, 0}, AcGeVector3d::kZAxis, 1);
    const AcGeCircArc3d b({5, 0, 0}, AcGeVector3d::kZAxis, 2);
    const AcGeLineSeg3d stray(P(10, 0, 0), P(11, 0, 0));
    std::vector<SolidShape> regions(1); // regions already there stay
    ASSERT_EQ(SolidShape::createRegions({&a, &stray, &b}, regions), SolidStatus::kOk);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_TRUE(regions[0].isEmpty());
    EXPECT_TRUE(near(areaOf(regions[1]) + areaOf(regions[2]), 5 * kPi));
}

TEST(Regions, CurvesThatBoundNothingAreRefused) {
    const AcGeLineSeg3d l1(P(0, 0, 0), P(1, 0, 0));
    const AcGeLineSeg3d l2(P(1, 0, 0), P(1, 1, 0));
    const AcGeLineSeg3d l3(P(1, 1, 0), P(0, 0, 1)); // closes the loop out of the plane
    const AcGeLineSeg3d l4(P(0, 0, 1), P(0, 0, 0));
    const AcGeLine3d unbounded(P(0, 0, 0), P(1, 1, 0));
    const AcGeLineSeg3d point(P(1, 1, 1), P(1, 1, 1));
    const std::vector<const AcGeCurve3d*> bad[] = {
        {},                   // nothing
        {&l1, &l2},           // open
        {&l1, &l2, &l3, &l4}, // not planar
        {&l1, nullptr},       // no curve
        {&l1, &unbounded},    // not a bounded curve
        {&l1, &l2, &point},   // degenerate
    };
    for (const auto& curves : bad) {
        std::vector<SolidShape> regions;
        EXPECT_EQ(SolidShape::createRegions(curves, regions), SolidStatus::kInvalidInput);
        EXPECT_TRUE(regions.empty());
    }
    SolidShape box;
    ASSERT_EQ(box.createBox(1, 1, 1), SolidStatus::kOk);
    double area = -1;
    EXPECT_EQ(box.area(area), SolidStatus::kInvalidInput);
    EXPECT_EQ(area, -1);
}

} // namespace
