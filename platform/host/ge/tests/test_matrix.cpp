/* test_matrix.cpp - matrices: inverse identities, hand-computed rotations and mirrorings, the
 * plane-to-world rule and aligning coordinate systems. */
#include "AcGePlane.h"
#include "ge_test_util.h"

namespace {

TEST(Matrix3d, TimesItsInverseIsTheIdentity) {
    AcGeMatrix3d frame;
    // The axes are neither unit length nor orthogonal (z is (1,1,4)), and the inverse identities
    // must still hold.
    frame.setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 2, 0), AcGeVector3d(-1, 0, 0),
                         AcGeVector3d(1, 1, 4));
    const AcGeMatrix3d cases[] = {
        AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(4, -1, 2)),
        AcGeMatrix3d::scaling(2.5, AcGePoint3d(1, 1, 1)),
        AcGeMatrix3d::translation(AcGeVector3d(-3, 8, 1)),
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0))),
        AcGeMatrix3d::planeToWorld(AcGeVector3d(0.3, -0.2, 0.9)),
        frame,
        frame * AcGeMatrix3d::rotation(2.0, AcGeVector3d::kYAxis) * AcGeMatrix3d::scaling(1e-3),
    };
    for (const auto& m : cases) {
        // Both orders are checked, since a matrix product depends on order.
        EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
        EXPECT_TRUE((m.inverse() * m).isEqualTo(AcGeMatrix3d::kIdentity));
    }
    // Scaling by 0 collapses every point to the origin, so the matrix is singular.
    AcGeMatrix3d flat = AcGeMatrix3d::scaling(0.0);
    EXPECT_TRUE(flat.isSingular());
    EXPECT_FALSE(flat.invert());
    // For a singular matrix, invert reports false and inverse() gives the identity.
    EXPECT_TRUE(flat.inverse().isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(Matrix3d, HandComputedTransforms) {
    // A quarter turn about z through (1,1,0): (1,0,0) - c = (0,-1,0) turns to (1,0,0).
    AcGePoint3d p(1, 0, 0);
    EXPECT_POINT_NEAR(p.rotateBy(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0)),
                      AcGePoint3d(2, 1, 0));
    AcGePlane atXIsOne(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis);
    // Mirroring in x = 1 maps x to 2 - x, so 3 becomes -1.
    EXPECT_POINT_NEAR(AcGeMatrix3d::mirroring(atXIsOne) * AcGePoint3d(3, 2, 1),
                      AcGePoint3d(-1, 2, 1));
    // Scaling about c gives c + 2(p - c), which takes (2,3,4) to (1+2, 1+4, 1+6) = (3,5,7).
    EXPECT_POINT_NEAR(AcGeMatrix3d::scaling(2, AcGePoint3d(1, 1, 1)) * AcGePoint3d(2, 3, 4),
                      AcGePoint3d(3, 5, 7));
    EXPECT_POINT_NEAR(AcGePoint3d(2, 3, 4).scaleBy(2, AcGePoint3d(1, 1, 1)), AcGePoint3d(3, 5, 7));

    // setTranslation replaces only the translation; translation() reads it back.
    AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    m.setTranslation(AcGeVector3d(5, 0, 0));
    // The rotation takes (1,0,0) to (0,1,0), and the new translation adds (5,0,0).
    EXPECT_POINT_NEAR(m * AcGePoint3d(1, 0, 0), AcGePoint3d(5, 1, 0));
    EXPECT_VECTOR_NEAR(m.translation(), AcGeVector3d(5, 0, 0));
    // A product applies its right factor first.
    AcGeMatrix3d tr = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)) *
                      AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    // Rotating first gives (0,1,0), then the shift gives (1,1,0). Shifting first would give
    // (0,2,0) instead.
    EXPECT_POINT_NEAR(tr * AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0));
}

struct PlaneToWorldCase {
    AcGeVector3d normal, x, y;
};

TEST(Matrix3d, PlaneToWorldFollowsTheArbitraryAxisRule) {
    const PlaneToWorldCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -2}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 3, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& k : cases) {
        AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(k.normal);
        EXPECT_VECTOR_NEAR(m * AcGeVector3d::kXAxis, k.x);
        EXPECT_VECTOR_NEAR(m * AcGeVector3d::kYAxis, k.y);
        EXPECT_VECTOR_NEAR(m * AcGeVector3d::kZAxis, k.normal.normal());
        // This ties the plane's x axis to perpVector, so both follow one rule.
        EXPECT_VECTOR_NEAR(m * AcGeVector3d::kXAxis, k.normal.perpVector());
        // worldToPlane of the same normal undoes planeToWorld.
        EXPECT_TRUE((AcGeMatrix3d::worldToPlane(k.normal) * m).isEqualTo(AcGeMatrix3d::kIdentity));
    }
}

TEST(Matrix3d, AlignCoordSysMapsOneFrameOntoTheOther) {
    AcGePoint3d o1(1, 2, 3), o2(-4, 0, 7);
    AcGeVector3d x1(0, 1, 0), y1(-1, 0, 0), z1(0, 0, 1);
    AcGeVector3d x2(0, 0, 1), y2(1, 0, 0), z2(0, 1, 0);
    AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
    EXPECT_POINT_NEAR(m * o1, o2);
    // A point with coordinates (2,3,4) in the first frame lands at (2,3,4) in the second.
    EXPECT_POINT_NEAR(m * (o1 + x1 * 2 + y1 * 3 + z1 * 4), o2 + x2 * 2 + y2 * 3 + z2 * 4);

    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    AcGeMatrix3d frame;
    // setCoordSystem returns the matrix, which allows the chained read-back of the origin and
    // axes.
    frame.setCoordSystem(o1, x1, y1, z1).getCoordSystem(origin, x, y, z);
    EXPECT_POINT_NEAR(origin, o1);
    EXPECT_VECTOR_NEAR(y, y1);
}

} // namespace
