/* test_boundblock.cpp - bounding boxes, axis scale factors and parameter intervals. */
#include "AcGeBoundBlock3d.h"
#include "AcGeInterval.h"
#include "AcGeScale3d.h"
#include "ge_test_util.h"

namespace {

TEST(BoundBlock3d, ExtendTransformAndCompare) {
    // The corners are given out of order. The box holds x in [0, 2], y in [0, 1] and z in [0, 1],
    // and the extend call then widens x to [-1, 2] and y to [0, 3].
    AcGeBoundBlock3d box(AcGePoint3d(2, 0, 0), AcGePoint3d(0, 1, 1));
    box.extend(AcGePoint3d(-1, 3, 0.5));
    AcGePoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    EXPECT_POINT_NEAR(lo, AcGePoint3d(-1, 0, 0));
    EXPECT_POINT_NEAR(hi, AcGePoint3d(2, 3, 1));
    EXPECT_TRUE(box.contains(AcGePoint3d(0, 2, 1)));
    // z = 1.5 lies above the box's top at z = 1.
    EXPECT_FALSE(box.contains(AcGePoint3d(0, 2, 1.5)));
    EXPECT_TRUE(box.isDisjoint(AcGeBoundBlock3d(AcGePoint3d(5, 5, 5), AcGePoint3d(6, 6, 6))));
    // The two boxes only touch on the plane z = 1, and touching counts as not disjoint.
    EXPECT_FALSE(box.isDisjoint(AcGeBoundBlock3d(AcGePoint3d(1, 1, 1), AcGePoint3d(6, 6, 6))));
    // A quarter turn about z: x in [-1, 2], y in [0, 3] becomes x in [-3, 0], y in [-1, 2].
    box.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis));
    box.getMinMaxPoints(lo, hi);
    EXPECT_POINT_NEAR(lo, AcGePoint3d(-3, -1, 0));
    EXPECT_POINT_NEAR(hi, AcGePoint3d(0, 2, 1));
    // Shrinking stops at the centre.
    box.swell(-10.0);
    box.getMinMaxPoints(lo, hi);
    EXPECT_POINT_NEAR(lo, hi);
    // The centre is the midpoint of each range: x in [-3, 0] gives -1.5, y in [-1, 2] gives 0.5,
    // and z in [0, 1] gives 0.5.
    EXPECT_POINT_NEAR(lo, AcGePoint3d(-1.5, 0.5, 0.5));
}

TEST(Scale3dAndInterval, Basics) {
    AcGeMatrix3d m;
    AcGeScale3d(2, 3, 4).getMatrix(m);
    EXPECT_POINT_NEAR(m * AcGePoint3d(1, 1, 1), AcGePoint3d(2, 3, 4));
    // Per axis 2 times 0.5 is 1, which is the identity scale.
    EXPECT_TRUE((AcGeScale3d(2) * AcGeScale3d(0.5)).isEqualTo(AcGeScale3d::kIdentity));

    // A default interval has no bounds, so even 1e300 lies inside it.
    AcGeInterval open;
    EXPECT_FALSE(open.isBounded());
    EXPECT_TRUE(open.contains(1e300));
    // The bounds are given high first and come back ordered, 0 to 5. The tolerance 1e-3 admits
    // 5.0005 (0.0005 over) but not 5.002 (0.002 over).
    AcGeInterval height(5.0, 0.0, 1e-3);
    EXPECT_TRUE(height.isBounded());
    EXPECT_EQ(height.lowerBound(), 0.0);
    EXPECT_TRUE(height.contains(5.0005));
    EXPECT_FALSE(height.contains(5.002));
}

} // namespace
