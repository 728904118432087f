/* test_primitives.cpp - the primitive solids against their volume formulas, their placement
 * (extents) and the refusal of sizes that make no solid. */
#include "solid_test_util.h"

#include <algorithm>
#include <functional>

namespace {

// One primitive: make builds it into the shape given, and volume, minPoint and maxPoint are what
// the formulas give for it.
struct PrimitiveCase {
    const char* name;
    std::function<SolidStatus(SolidShape&)> make;
    double volume;
    AcGePoint3d minPoint, maxPoint;
};

TEST(Primitives, VolumesAndExtentsMatchTheFormulas) {
    // The shared height; the frustum cases capture it by reference and place the solid's z extent
    // at ±h/2.
    const double h = 3.0;
    // createFrustum takes the height, the base's x and y semi-axes and the top's x semi-axis; the
    // top is the base scaled by the last over the second, so a top of 1 on a base of 2 gives k =
    // 0.5 and V = 4πh(1 + 0.5 + 0.25)/3 = 7πh/3, and a top of 0 gives a cone.
    const PrimitiveCase cases[] = {
        {"box",
         [](SolidShape& s) { return s.createBox(3, 4, 5); },
         60.0,
         {-1.5, -2, -2.5},
         {1.5, 2, 2.5}},
        {"cylinder",
         [&](SolidShape& s) { return s.createFrustum(h, 2, 2, 2); },
         kPi * 4 * h,
         {-2, -2, -1.5},
         {2, 2, 1.5}},
        {"circular frustum",
         [&](SolidShape& s) { return s.createFrustum(h, 2, 2, 1); },
         kPi * h / 3 * (4 + 2 + 1),
         {-2, -2, -1.5},
         {2, 2, 1.5}},
        {"cone",
         [&](SolidShape& s) { return s.createFrustum(h, 2, 2, 0); },
         kPi * 4 * h / 3,
         {-2, -2, -1.5},
         {2, 2, 1.5}},
        // Elliptical: base semi-axes a, b; top scaled by k; V = pi a b h (1 + k + k^2) / 3.
        {"elliptical frustum, wide",
         [&](SolidShape& s) { return s.createFrustum(h, 2, 1, 1); },
         kPi * 2 * h * (1 + 0.5 + 0.25) / 3,
         {-2, -1, -1.5},
         {2, 1, 1.5}},
        {"elliptical frustum, tall",
         [&](SolidShape& s) { return s.createFrustum(h, 1, 3, 0.5); },
         kPi * 3 * h * (1 + 0.5 + 0.25) / 3,
         {-1, -3, -1.5},
         {1, 3, 1.5}},
        {"elliptical cylinder",
         [&](SolidShape& s) { return s.createFrustum(h, 1, 3, 1); },
         kPi * 3 * h,
         {-1, -3, -1.5},
         {1, 3, 1.5}},
        {"elliptical cone",
         [&](SolidShape& s) { return s.createFrustum(h, 2, 1, 0); },
         kPi * 2 * h / 3,
         {-2, -1, -1.5},
         {2, 1, 1.5}},
        {"sphere",
         [](SolidShape& s) { return s.createSphere(2); },
         4 * kPi * 8 / 3,
         {-2, -2, -2},
         {2, 2, 2}},
        {"torus",
         [](SolidShape& s) { return s.createTorus(3, 0.5); },
         2 * kPi * kPi * 3 * 0.25,
         {-3.5, -3.5, -0.5},
         {3.5, 3.5, 0.5}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SolidShape s;
        ASSERT_EQ(k.make(s), SolidStatus::kOk);
        EXPECT_EQ(s.kind(), SolidKind::kSolid);
        EXPECT_TRUE(near(volumeOf(s), k.volume));
        AcGePoint3d lo, hi;
        ASSERT_EQ(s.extents(lo, hi), SolidStatus::kOk);
        // Extents are compared axis by axis to 1e-6; every case is centred on the origin, and the
        // torus reaches R + r = 3.5 in x and y and r = 0.5 in z.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], k.minPoint[i], 1e-6);
            EXPECT_NEAR(hi[i], k.maxPoint[i], 1e-6);
        }
    }
}

TEST(Primitives, SizesThatMakeNoSolidAreRefusedAndLeaveTheShape) {
    // A zero, negative or NaN box side; a zero height or base semi-axis, or a negative top; a zero
    // sphere; a torus whose tube radius equals its ring radius or is zero.
    const std::function<SolidStatus(SolidShape&)> bad[] = {
        [](SolidShape& s) { return s.createBox(0, 1, 1); },
        [](SolidShape& s) { return s.createBox(1, -1, 1); },
        [](SolidShape& s) { return s.createBox(1, 1, std::nan("")); },
        [](SolidShape& s) { return s.createFrustum(0, 1, 1, 1); },
        [](SolidShape& s) { return s.createFrustum(1, 0, 1, 1); },
        [](SolidShape& s) { return s.createFrustum(1, 1, 0, 1); },
        [](SolidShape& s) { return s.createFrustum(1, 1, 1, -1); },
        [](SolidShape& s) { return s.createSphere(0); },
        [](SolidShape& s) { return s.createTorus(1, 1); },
        [](SolidShape& s) { return s.createTorus(1, 0); },
    };
    for (const auto& make : bad) {
        SolidShape s;
        // Each attempt starts on a 1 by 2 by 3 box, so a volume of 6 after the refusal shows the
        // shape was left as it was.
        ASSERT_EQ(s.createBox(1, 2, 3), SolidStatus::kOk);
        EXPECT_EQ(make(s), SolidStatus::kInvalidInput);
        EXPECT_TRUE(near(volumeOf(s), 6.0));
    }
    // A default shape is empty: volume and extents refuse it and leave their outputs untouched, so
    // v stays -1.
    SolidShape empty;
    EXPECT_EQ(empty.kind(), SolidKind::kEmpty);
    double v = -1;
    AcGePoint3d lo, hi;
    EXPECT_EQ(empty.volume(v), SolidStatus::kInvalidInput);
    EXPECT_EQ(empty.extents(lo, hi), SolidStatus::kInvalidInput);
    EXPECT_EQ(v, -1);
}

TEST(Primitives, MassPropertiesOfAnOffsetBox) {
    // A 2 x 4 x 6 box moved to centre (1, 2, 3): V = 48; about its centre Ixx = V (b^2 +
    // c^2) / 12; about the world x axis add V (cy^2 + cz^2); the product integral of xy is
    // V cx cy.
    SolidShape s;
    ASSERT_EQ(s.createBox(2, 4, 6), SolidStatus::kOk);
    // Translated after it is made, so the centroid is at (1, 2, 3).
    ASSERT_EQ(s.transformBy(AcGeMatrix3d::translation({1, 2, 3})), SolidStatus::kOk);
    SolidMassProps p;
    ASSERT_EQ(s.massProperties(p), SolidStatus::kOk);
    const double v = 48;
    EXPECT_TRUE(near(p.volume, v));
    EXPECT_TRUE(p.centroid.isEqualTo({1, 2, 3}, AcGeTol()));
    // About x: 48·(16 + 36)/12 = 208 about the centre, plus 48·(4 + 9) = 624 for the offset.
    EXPECT_TRUE(near(p.momInertia[0], v * (16 + 36) / 12 + v * (4 + 9)));
    EXPECT_TRUE(near(p.momInertia[1], v * (4 + 36) / 12 + v * (1 + 9)));
    EXPECT_TRUE(near(p.momInertia[2], v * (4 + 16) / 12 + v * (1 + 4)));
    // The products come in the order xy, yz, zx: 48·1·2, 48·2·3 and 48·3·1.
    EXPECT_TRUE(near(p.prodInertia[0], v * 1 * 2));
    EXPECT_TRUE(near(p.prodInertia[1], v * 2 * 3));
    EXPECT_TRUE(near(p.prodInertia[2], v * 3 * 1));
    // Turned by 45 degrees about z through its centre, the box's xy integral about the centre
    // becomes V (a^2 - b^2) / 24 with a = 2, b = 4: -24; about the origin add V cx cy.
    ASSERT_EQ(s.transformBy(AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kZAxis, {1, 2, 3})),
              SolidStatus::kOk);
    // The turn is about the centroid, so the offset term 48·1·2 = 96 stays and only the central xy
    // part changes, to 48·(4 − 16)/24 = −24.
    ASSERT_EQ(s.massProperties(p), SolidStatus::kOk);
    EXPECT_TRUE(near(p.prodInertia[0], -24 + v * 1 * 2));
    // The turn leaves the principal moments unchanged, but they come in no fixed order, so they
    // are sorted: the smallest, about the side of 6, is 48·20/12 = 80, and the largest is 48·52/12
    // = 208.
    double moments[3] = {p.prinMoments[0], p.prinMoments[1], p.prinMoments[2]};
    std::sort(moments, moments + 3);
    EXPECT_TRUE(near(moments[0], v * 20 / 12));
    EXPECT_TRUE(near(moments[2], v * 52 / 12));
}

} // namespace
