/* test_plane.cpp - planes: the three forms of construction, distances and projections of
 * points onto planes. */
#include "AcGePlane.h"
#include "ge_test_util.h"

namespace {

TEST(Plane, ThreePointsTakeTheMiddleOneAsOrigin) {
    AcGePoint3d first(2, 1, 0), second(1, 1, 0), third(1, 3, 0);
    AcGePlane plane(first, second, third);
    EXPECT_POINT_NEAR(plane.pointOnPlane(), second);
    // (first - second) x (third - second) = (1,0,0) x (0,2,0) points along +z.
    EXPECT_VECTOR_NEAR(plane.normal(), AcGeVector3d(0, 0, 1));
    EXPECT_VECTOR_NEAR(AcGePlane(third, second, first).normal(), AcGeVector3d(0, 0, -1));
    // Collinear points: a degenerate plane with a zero normal.
    AcGePlane flat(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
    EXPECT_TRUE(flat.normal().isZeroLength());
}

TEST(Plane, OriginAndNormalTakeTheArbitraryAxes) {
    AcGeVector3d n(0.2, -0.5, 0.7);
    AcGePlane plane(AcGePoint3d(1, 2, 3), n);
    AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
    EXPECT_POINT_NEAR(plane.evalPoint(2, -1),
                      AcGePoint3d(1, 2, 3) + toWorld * AcGeVector3d(2, -1, 0));
    EXPECT_VECTOR_NEAR(plane.normal(), n.normal());
    AcGePlane spanned(AcGePoint3d::kOrigin, AcGeVector3d(0, 2, 0), AcGeVector3d(0, 0, 3));
    EXPECT_VECTOR_NEAR(spanned.normal(), AcGeVector3d(1, 0, 0));
}

TEST(Plane, DistancesAndProjections) {
    AcGePlane plane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 2));
    AcGePoint3d p(3, 4, 6);
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo(p), 5.0);
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo(AcGePoint3d(0, 0, -1)), -2.0);
    EXPECT_POINT_NEAR(plane.closestPointTo(p), AcGePoint3d(3, 4, 1));
    EXPECT_POINT_NEAR(p.orthoProject(plane), AcGePoint3d(3, 4, 1));
    // Along (1, 0, -1): five down means five across.
    EXPECT_POINT_NEAR(p.project(plane, AcGeVector3d(1, 0, -1)), AcGePoint3d(8, 4, 1));
    // A direction parallel to the plane leaves the point where it is.
    EXPECT_POINT_NEAR(p.project(plane, AcGeVector3d(1, 0, 0)), p);
    EXPECT_POINT_NEAR(AcGePoint3d(p).mirror(plane), AcGePoint3d(3, 4, -4));
    EXPECT_TRUE(plane.isOn(AcGePoint3d(9, 9, 1)));
    EXPECT_FALSE(plane.isOn(AcGePoint3d(9, 9, 1.001)));

    AcGePlane moved(plane);
    moved.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis));
    EXPECT_VECTOR_NEAR(moved.normal(), AcGeVector3d(0, -1, 0));
    EXPECT_POINT_NEAR(moved.pointOnPlane(), AcGePoint3d(0, -1, 0));
    EXPECT_TRUE(moved.isKindOf(AcGe::kSurface));
    EXPECT_FALSE(moved.isKindOf(AcGe::kCurve3d));
}

} // namespace
