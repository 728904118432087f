/* test_vector.cpp - vectors: the perpendicular rule, angles, tolerance tests, rotations and
 * planar coordinates, against hand-computed values. */
#include "AcGePlane.h"
#include "ge_test_util.h"

#include <cmath>

namespace {

struct PerpCase {
    AcGeVector3d v;
    AcGeVector3d expected;
};

// The arbitrary-axis rule: near the z axis (|x|, |y| < 1/64 of the unit vector) the
// perpendicular is unit(Y x n), else unit(Z x n).
TEST(Vector3d, PerpVectorFollowsTheArbitraryAxisRule) {
    const double c = 1.0 / std::sqrt(1.0 + 0.01 * 0.01);
    const PerpCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}},    {{0, 0, -5}, {-1, 0, 0}},          {{3, 0, 0}, {0, 1, 0}},
        {{0, 2, 0}, {-1, 0, 0}},   {{0.01, 0, 1}, {c, 0, -0.01 * c}}, // inside the 1/64 cone
        {{0.02, 0, 1}, {0, 1, 0}},                                    // just outside it
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& k : cases) {
        AcGeVector3d p = k.v.perpVector();
        EXPECT_VECTOR_NEAR(p, k.expected);
        if (!k.v.isZeroLength()) {
            EXPECT_NEAR(p.dotProduct(k.v), 0.0, 1e-12);
        }
    }
}

TEST(Vector3d, AnglesUnsignedAndAboutAReference) {
    AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
    EXPECT_NEAR(x.angleTo(y), kPi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(-x), kPi, 1e-12);
    EXPECT_NEAR(x.angleTo(AcGeVector3d(1, 1, 0)), kPi / 4, 1e-12);
    EXPECT_EQ(x.angleTo(AcGeVector3d::kIdentity), 0.0);
    EXPECT_NEAR(x.angleTo(y, z), kPi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(y, -z), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(AcGeVector3d(1, -1, 0), z), 7 * kPi / 4, 1e-12);
    EXPECT_NEAR(x.angleTo(x, z), 0.0, 1e-12);

    EXPECT_NEAR(AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, 1)), kPi / 2, 1e-12);
    EXPECT_NEAR(AcGeVector2d(0, 1).angleTo(AcGeVector2d(1, 0)), 3 * kPi / 2, 1e-12);
}

struct RelationCase {
    AcGeVector3d a, b;
    double tol;
    bool parallel, codirectional, perpendicular;
};

TEST(Vector3d, RelationsUnderTolerance) {
    const RelationCase cases[] = {
        {{1, 0, 0}, {5, 0, 0}, 1e-10, true, true, false},
        {{1, 0, 0}, {-2, 0, 0}, 1e-10, true, false, false},
        {{1, 0, 0}, {0, 3, 0}, 1e-10, false, false, true},
        {{1, 0, 0}, {1, 1e-3, 0}, 1e-10, false, false, false},
        {{1, 0, 0}, {1, 1e-3, 0}, 1e-2, true, true, false},
        {{1, 0, 0}, {1e-3, 1, 0}, 1e-2, false, false, true},
        {{0, 0, 0}, {1, 0, 0}, 1e-10, false, false, false},
    };
    for (const auto& k : cases) {
        AcGeTol tol;
        tol.setEqualVector(k.tol);
        EXPECT_EQ(k.a.isParallelTo(k.b, tol), k.parallel);
        EXPECT_EQ(k.a.isCodirectionalTo(k.b, tol), k.codirectional);
        EXPECT_EQ(k.a.isPerpendicularTo(k.b, tol), k.perpendicular);
    }
    // A copy of the global tolerance changes nothing globally.
    AcGeTol wide = AcGeContext::gTol;
    wide.setEqualPoint(0.5);
    EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-10);
    EXPECT_TRUE(AcGeVector3d(1e-11, 0, 0).isZeroLength());
    EXPECT_VECTOR_NEAR(AcGeVector3d(0, 0, 0).normal(), AcGeVector3d(0, 0, 0));
    EXPECT_VECTOR_NEAR(AcGeVector3d(0, 3, 4).normal(), AcGeVector3d(0, 0.6, 0.8));
    // A vector whose squared length overflows keeps its direction.
    EXPECT_VECTOR_NEAR(AcGeVector3d(0, 3e300, 4e300).normal(), AcGeVector3d(0, 0.6, 0.8));
}

struct RotateToCase {
    AcGeVector3d from, to, axis;
};

TEST(Vector3d, RotateToTakesTheDirectionOntoTheTarget) {
    const RotateToCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}},  {{0, 0, 1}, {0, 0, -1}, {0, 0, 0}},
        {{0, 0, 2}, {0, 0, 1}, {0, 0, 0}},  {{0, 1, 0}, {1, 2, 3}, {0, 0, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 0, 0}}, {{1, 0, 1}, {0, 1, 1}, {0, 0, 1}},
    };
    for (const auto& k : cases) {
        AcGeMatrix3d r = k.from.rotateTo(k.to, k.axis);
        EXPECT_NEAR(r.det(), 1.0, 1e-12);
        if (k.axis.isZeroLength()) {
            EXPECT_VECTOR_NEAR(r * k.from.normal(), k.to.normal());
        }
    }
    // Opposite vectors: a half turn about perpVector of the source (here the x axis).
    AcGeMatrix3d half = AcGeVector3d::kZAxis.rotateTo(-AcGeVector3d::kZAxis);
    EXPECT_VECTOR_NEAR(half * AcGeVector3d::kYAxis, -AcGeVector3d::kYAxis);
    EXPECT_VECTOR_NEAR(half * AcGeVector3d::kXAxis, AcGeVector3d::kXAxis);
    // About a given axis: (1,0,1) -> (0,1,1) is a quarter turn about z.
    AcGeMatrix3d q = AcGeVector3d(1, 0, 1).rotateTo(AcGeVector3d(0, 1, 1), AcGeVector3d::kZAxis);
    EXPECT_VECTOR_NEAR(q * AcGeVector3d(1, 0, 1), AcGeVector3d(0, 1, 1));
}

TEST(Vector3d, RotateProjectMirror) {
    EXPECT_VECTOR_NEAR(AcGeVector3d(1, 0, 0).rotateBy(kPi / 2, AcGeVector3d::kZAxis),
                       AcGeVector3d(0, 1, 0));
    EXPECT_VECTOR_NEAR(AcGeVector3d(1, 2, 3).orthoProject(AcGeVector3d(0, 0, 7)),
                       AcGeVector3d(1, 2, 0));
    EXPECT_VECTOR_NEAR(AcGeVector3d(1, 2, 3).mirror(AcGeVector3d(0, 2, 0)), AcGeVector3d(1, -2, 3));
    AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(5, 5, 5));
    EXPECT_VECTOR_NEAR(AcGeVector3d(1, 2, 3).transformBy(shift), AcGeVector3d(1, 2, 3));
}

TEST(Vector3d, PlanarCoordinatesAndAngleOnPlane) {
    // A plane whose axes are y and z: its normal is x.
    AcGePlane plane(AcGePoint3d(9, 9, 9), AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    AcGeVector3d v(7, 2, -3);
    AcGeVector2d c = v.convert2d(plane);
    EXPECT_NEAR(c.x, 2.0, 1e-12);
    EXPECT_NEAR(c.y, -3.0, 1e-12);
    EXPECT_NEAR(v.angleOnPlane(plane), 2 * kPi - std::atan2(3.0, 2.0), 1e-12);
    EXPECT_EQ(AcGeVector3d(4, 0, 0).angleOnPlane(plane), 0.0);
    // Oblique axes: the coordinates solve v = u a + w b.
    AcGePlane oblique(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1, 0));
    AcGeVector2d d = AcGeVector3d(3, 2, 5).convert2d(oblique);
    EXPECT_NEAR(d.x, 1.0, 1e-12);
    EXPECT_NEAR(d.y, 2.0, 1e-12);
}

} // namespace
