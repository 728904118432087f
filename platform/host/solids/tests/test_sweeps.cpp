/* test_sweeps.cpp - solids swept from regions: straight and tapered extrusions, revolutions
 * (Pappus's rule) and sweeps along paths with smooth and mitred corners. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"

namespace {

TEST(Sweeps, ExtrusionsStraightAndTapered) {
    const AcGePolyline3d square =
        polyline({P(-1, -1, 0), P(1, -1, 0), P(1, 1, 0), P(-1, 1, 0), P(-1, -1, 0)});
    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kZAxis, 2);
    const SolidShape squareRegion = regionOf({&square});
    const SolidShape circleRegion = regionOf({&circle});
    // A taper whose inset over the height 2 is 0.5.
    const double taper = std::atan(0.25);
    struct Case {
        const char* name;
        const SolidShape& region;
        double height, taper, volume, minZ, maxZ;
    };
    const Case cases[] = {
        {"prism", squareRegion, 2.5, 0, 10, 0, 2.5},
        {"downwards", squareRegion, -2.5, 0, 10, -2.5, 0},
        {"frustum of a pyramid", squareRegion, 2, taper, 2.0 / 3 * (4 + 1 + 2), 0, 2},
        {"widening", squareRegion, 2, -taper, 2.0 / 3 * (4 + 9 + 6), 0, 2},
        {"frustum of a cone", circleRegion, 2, taper, kPi * 2 / 3 * (4 + 2.25 + 3), 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SolidShape s;
        ASSERT_EQ(s.extrude(k.region, k.height, k.taper), SolidStatus::kOk);
        EXPECT_TRUE(near(volumeOf(s), k.volume));
        AcGePoint3d lo, hi;
        ASSERT_EQ(s.extents(lo, hi), SolidStatus::kOk);
        EXPECT_NEAR(lo.z, k.minZ, 1e-6);
        EXPECT_NEAR(hi.z, k.maxZ, 1e-6);
    }
    SolidShape s;
    EXPECT_EQ(s.extrude(squareRegion, 0, 0), SolidStatus::kInvalidInput);
    EXPECT_EQ(s.extrude(squareRegion, 1, kPi / 2), SolidStatus::kInvalidInput);
    // Insetting the square by 3 leaves nothing of it.
    EXPECT_EQ(s.extrude(squareRegion, 3, std::atan(1.0)), SolidStatus::kModelingFailed);
    EXPECT_TRUE(s.isEmpty());
}

TEST(Sweeps, RevolutionsFollowPappus) {
    // A tube section of radius 0.5 in the xz plane at distance 3 from the z axis, and a
    // rectangle from x = 1 to 3, z = 0 to 2.
    const AcGeCircArc3d section(P(3, 0, 0), AcGeVector3d::kYAxis, 0.5);
    const AcGePolyline3d rectangle =
        polyline({P(1, 0, 0), P(3, 0, 0), P(3, 0, 2), P(1, 0, 2), P(1, 0, 0)});
    const SolidShape tube = regionOf({&section});
    const SolidShape ring = regionOf({&rectangle});
    // A section clear of the axis by a tenth of its radius.
    const AcGeCircArc3d tight(P(0.55, 0, 0), AcGeVector3d::kYAxis, 0.5);
    const SolidShape tightTube = regionOf({&tight});
    struct Case {
        const SolidShape& region;
        double angle, volume;
    };
    const Case cases[] = {
        {tube, kPi / 2, kPi * 0.25 * 3 * kPi / 2}, // an elbow
        {tube, -kPi / 3, kPi * 0.25 * 3 * kPi / 3}, {tube, 2 * kPi, kPi * 0.25 * 3 * 2 * kPi},
        {ring, 2 * kPi, kPi * (9 - 1) * 2},         {ring, kPi, kPi * (9 - 1)},
        {tightTube, kPi, kPi * 0.25 * 0.55 * kPi},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        SolidShape s;
        ASSERT_EQ(s.revolve(k.region, P(0, 0, 0), AcGeVector3d::kZAxis, k.angle), SolidStatus::kOk);
        EXPECT_TRUE(near(volumeOf(s), k.volume));
    }
    // An elbow turns counter-clockwise about its axis (clockwise for a negative angle): about
    // +z its end lies on the +y axis; about -z through (1, 0, 5), or by a negative angle, on
    // the -y side.
    struct Turn {
        AcGePoint3d axisPoint;
        AcGeVector3d axis;
        double angle, loX, hiX, loY, hiY;
    };
    const Turn turns[] = {
        {P(0, 0, 0), AcGeVector3d::kZAxis, kPi / 2, 0, 3.5, 0, 3.5},
        {P(0, 0, 0), AcGeVector3d::kZAxis, -kPi / 2, 0, 3.5, -3.5, 0},
        {P(1, 0, 5), -AcGeVector3d::kZAxis, kPi / 2, 1, 3.5, -2.5, 0},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.loY);
        SolidShape elbow;
        ASSERT_EQ(elbow.revolve(tube, t.axisPoint, t.axis, t.angle), SolidStatus::kOk);
        AcGePoint3d lo, hi;
        ASSERT_EQ(elbow.extents(lo, hi), SolidStatus::kOk);
        EXPECT_NEAR(lo.x, t.loX, 1e-6);
        EXPECT_NEAR(hi.x, t.hiX, 1e-6);
        EXPECT_NEAR(lo.y, t.loY, 1e-6);
        EXPECT_NEAR(hi.y, t.hiY, 1e-6);
        EXPECT_NEAR(hi.z - lo.z, 1, 1e-6);
        const double bend = t.hiX - t.loX - 0.5;
        EXPECT_TRUE(near(volumeOf(elbow), kPi * 0.25 * bend * kPi / 2));
    }

    // The axis through the region.
    SolidShape s;
    EXPECT_NE(s.revolve(tube, P(3, 0, 0), AcGeVector3d::kZAxis, kPi), SolidStatus::kOk);
    EXPECT_EQ(s.revolve(tube, P(0, 0, 0), AcGeVector3d::kIdentity, kPi),
              SolidStatus::kInvalidInput);
    EXPECT_TRUE(s.isEmpty());
}

TEST(Sweeps, AlongPathsSmoothAndMitred) {
    // A round profile across the x axis, swept along a line, a quarter arc and a line: the
    // volume is the area times the path's length.
    const AcGeCircArc3d round(P(0, 0, 0), AcGeVector3d::kXAxis, 0.5);
    const AcGeLineSeg3d run1(P(0, 0, 0), P(5, 0, 0));
    const AcGeCircArc3d bend(P(5, 2, 0), AcGeVector3d::kZAxis, -AcGeVector3d::kYAxis, 2, 0,
                             kPi / 2);
    const AcGeLineSeg3d run2(P(7, 2, 0), P(7, 5, 0));
    SolidShape pipe;
    ASSERT_EQ(pipe.extrudeAlongPath(regionOf({&round}), {&run1, &bend, &run2}), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(pipe), kPi * 0.25 * (5 + kPi + 3)));

    // A square profile along a 3-D polyline with sharp corners: mitred joints keep the
    // volume at area times the centre line's length.
    const AcGePolyline3d square = polyline(
        {P(0, -0.5, -0.5), P(0, 0.5, -0.5), P(0, 0.5, 0.5), P(0, -0.5, 0.5), P(0, -0.5, -0.5)});
    const AcGePolyline3d path = polyline({P(0, 0, 0), P(4, 0, 0), P(4, 3, 0), P(4, 3, 5)});
    SolidShape duct;
    ASSERT_EQ(duct.extrudeAlongPath(regionOf({&square}), {&path}), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(duct), 4 + 3 + 5));

    const AcGeLineSeg3d apart(P(9, 9, 9), P(9, 9, 10));
    SolidShape s;
    EXPECT_EQ(s.extrudeAlongPath(regionOf({&square}), {&run1, &apart}), SolidStatus::kInvalidInput);
    EXPECT_EQ(s.extrudeAlongPath(duct, {&run1}), SolidStatus::kInvalidInput);
}

} // namespace
