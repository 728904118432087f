/* test_booleans.cpp - set operations, slices, shells and motions of solids against volume
 * formulas: pipe, tee, Steinmetz solid, spherical cap, hollow bodies. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"

namespace {

SolidShape cylinder(double radius, double length) {
    SolidShape s;
    EXPECT_EQ(s.createFrustum(length, radius, radius, radius), SolidStatus::kOk);
    return s;
}

SolidShape moved(SolidShape s, const AcGeMatrix3d& m) {
    EXPECT_EQ(s.transformBy(m), SolidStatus::kOk);
    return s;
}

TEST(Booleans, PipeTeeAndSteinmetz) {
    const AcGeMatrix3d alongX = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kYAxis);
    struct Case {
        const char* name;
        SolidShape a, b;
        SolidBoolean operation;
        double volume;
    };
    Case cases[] = {
        // Coplanar end faces.
        {"pipe", cylinder(2, 10), cylinder(1.5, 10), SolidBoolean::kSubtract,
         kPi * (4 - 2.25) * 10},
        // A branch from the main's axis: the overlap is half a Steinmetz solid, 8 R^3 / 3.
        {"tee", cylinder(1, 6),
         moved(cylinder(1, 3), AcGeMatrix3d::translation({1.5, 0, 0}) * alongX),
         SolidBoolean::kUnite, kPi * 9 - 8.0 / 3},
        {"Steinmetz", cylinder(1, 4), moved(cylinder(1, 4), alongX), SolidBoolean::kIntersect,
         16.0 / 3},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(k.a.booleanOper(k.operation, k.b), SolidStatus::kOk);
        EXPECT_TRUE(near(volumeOf(k.a), k.volume));
        EXPECT_TRUE(k.b.isEmpty()); // consumed
    }
}

TEST(Booleans, EmptyOperandsActAsTheEmptySet) {
    struct Case {
        bool leftEmpty, rightEmpty;
        SolidBoolean operation;
        double volume; // 0: empty
    };
    const Case cases[] = {
        {true, false, SolidBoolean::kUnite, 8},     {false, true, SolidBoolean::kUnite, 8},
        {false, true, SolidBoolean::kSubtract, 8},  {true, false, SolidBoolean::kSubtract, 0},
        {false, true, SolidBoolean::kIntersect, 0}, {true, true, SolidBoolean::kUnite, 0},
    };
    for (const Case& k : cases) {
        SolidShape a, b;
        if (!k.leftEmpty) {
            ASSERT_EQ(a.createBox(2, 2, 2), SolidStatus::kOk);
        }
        if (!k.rightEmpty) {
            ASSERT_EQ(b.createBox(2, 2, 2), SolidStatus::kOk);
        }
        ASSERT_EQ(a.booleanOper(k.operation, b), SolidStatus::kOk);
        if (k.volume == 0)
            EXPECT_TRUE(a.isEmpty());
        else
            EXPECT_TRUE(near(volumeOf(a), k.volume));
        EXPECT_TRUE(b.isEmpty());
    }
    // Disjoint bodies have an empty intersection; a body cannot be its own operand.
    SolidShape a, b;
    ASSERT_EQ(a.createBox(1, 1, 1), SolidStatus::kOk);
    ASSERT_EQ(b.createSphere(1), SolidStatus::kOk);
    ASSERT_EQ(b.transformBy(AcGeMatrix3d::translation({5, 0, 0})), SolidStatus::kOk);
    EXPECT_EQ(a.booleanOper(SolidBoolean::kIntersect, b), SolidStatus::kOk);
    EXPECT_TRUE(a.isEmpty());
    ASSERT_EQ(b.createSphere(1), SolidStatus::kOk);
    EXPECT_EQ(b.booleanOper(SolidBoolean::kUnite, b), SolidStatus::kInvalidInput);
    EXPECT_TRUE(near(volumeOf(b), 4 * kPi / 3));
}

TEST(Booleans, SlicesKeepTheSideTheNormalPointsTo) {
    // Sphere of radius 2; a cap of height h has the volume pi h^2 (3R - h) / 3.
    const double sphere = 4 * kPi * 8 / 3, cap = kPi * 1 * (6 - 1) / 3;
    struct Case {
        AcGePlane plane;
        double kept, rest; // -1: empty
    };
    const Case cases[] = {
        {AcGePlane(P(0, 0, 1), AcGeVector3d::kZAxis), cap, sphere - cap},
        {AcGePlane(P(0, 0, 1), -AcGeVector3d::kZAxis), sphere - cap, cap},
        // Three points: origin in the middle, normal (U - O) x (V - O) = +x.
        {AcGePlane(P(1, 1, 0), P(1, 0, 0), P(1, 0, 1)), cap, sphere - cap},
        {AcGePlane(P(0, 0, 5), AcGeVector3d::kZAxis), -1, sphere},
        {AcGePlane(P(0, 0, 5), -AcGeVector3d::kZAxis), sphere, -1},
    };
    for (const Case& k : cases) {
        SolidShape s, rest;
        ASSERT_EQ(s.createSphere(2), SolidStatus::kOk);
        ASSERT_EQ(s.slice(k.plane, &rest), SolidStatus::kOk);
        for (auto [shape, volume] : {std::make_pair(&s, k.kept), std::make_pair(&rest, k.rest)}) {
            if (volume < 0)
                EXPECT_TRUE(shape->isEmpty());
            else
                EXPECT_TRUE(near(volumeOf(*shape), volume));
        }
    }
    // The box cut by its diagonal plane, without the other half.
    SolidShape box;
    ASSERT_EQ(box.createBox(2, 2, 2), SolidStatus::kOk);
    ASSERT_EQ(box.slice(AcGePlane(P(0, 0, 0), AcGeVector3d(1, 1, 0))), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(box), 4));
    EXPECT_EQ(box.slice(AcGePlane(P(0, 0, 0), AcGeVector3d::kIdentity)),
              SolidStatus::kInvalidInput);
}

TEST(Booleans, ShellsHollowInsideOrOutside) {
    const double r = 2, h = 4, t = 0.001 * r;
    struct Case {
        const char* name;
        SolidShape body;
        double offset, volume;
    };
    SolidShape box, sphere, tube, hole, elbow;
    ASSERT_EQ(box.createBox(4, 4, 4), SolidStatus::kOk);
    ASSERT_EQ(sphere.createSphere(2), SolidStatus::kOk);
    // A square tube 1 x 1 x 4 with walls 0.05, open at both ends.
    ASSERT_EQ(tube.createBox(1, 1, 4), SolidStatus::kOk);
    ASSERT_EQ(hole.createBox(0.9, 0.9, 6), SolidStatus::kOk);
    ASSERT_EQ(tube.booleanOper(SolidBoolean::kSubtract, hole), SolidStatus::kOk);
    // A quarter elbow, tube radius 0.5 at 3 from the axis. Its inward offset by t is the tube
    // of radius 0.5 - t cut back by t at each end.
    const AcGeCircArc3d section(P(3, 0, 0), AcGeVector3d::kYAxis, 0.5);
    ASSERT_EQ(elbow.revolve(regionOf({&section}), P(0, 0, 0), AcGeVector3d::kZAxis, kPi / 2),
              SolidStatus::kOk);
    const double e = 0.0005, ri = 0.5 - e;
    const Case cases[] = {
        {"box inside", box, -0.5, 64 - 27},
        {"sphere inside", sphere, -0.2, 4 * kPi / 3 * (8 - 1.8 * 1.8 * 1.8)},
        {"turned and moved sphere inside",
         moved(sphere, AcGeMatrix3d::translation({1, 2, 3}) *
                           AcGeMatrix3d::rotation(0.9553, AcGeVector3d(1, -1, 0))),
         -0.002, 4 * kPi / 3 * (8 - 1.998 * 1.998 * 1.998)},
        {"thin cylinder inside", cylinder(r, h), -t,
         kPi * (r * r * h - (r - t) * (r - t) * (h - 2 * t))},
        {"cylinder outside", cylinder(r, h), 0.1, kPi * (2.1 * 2.1 * 4.2 - r * r * h)},
        {"open tube inside", tube, -0.001, 0.76 - (0.998 * 0.998 - 0.902 * 0.902) * 3.998},
        {"elbow inside", elbow, -e,
         kPi * 0.25 * 3 * kPi / 2 - kPi * ri * ri * (3 * kPi / 2 - 2 * e)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SolidShape s = k.body;
        ASSERT_EQ(s.shell(k.offset), SolidStatus::kOk);
        EXPECT_TRUE(near(volumeOf(s), k.volume));
        // The hollow body keeps the outer surface (inside) or grows by the offset.
        AcGePoint3d lo, hi, lo0, hi0;
        ASSERT_EQ(s.extents(lo, hi), SolidStatus::kOk);
        ASSERT_EQ(k.body.extents(lo0, hi0), SolidStatus::kOk);
        EXPECT_NEAR(hi.z - hi0.z, std::max(0.0, k.offset), 1e-6);
    }
    SolidShape s = box;
    EXPECT_EQ(s.shell(0), SolidStatus::kInvalidInput);
    // The offset algorithm cannot offset a tee's faces: refused, not a wrong body.
    SolidShape tee = cylinder(1, 6);
    SolidShape branch =
        moved(cylinder(1, 3), AcGeMatrix3d::translation({1.5, 0, 0}) *
                                  AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kYAxis));
    ASSERT_EQ(tee.booleanOper(SolidBoolean::kUnite, branch), SolidStatus::kOk);
    EXPECT_EQ(tee.shell(-0.001), SolidStatus::kModelingFailed);
    EXPECT_TRUE(near(volumeOf(tee), kPi * 9 - 8.0 / 3));
    // A wall thicker than the body is half wide leaves no inner body.
    EXPECT_EQ(s.shell(-3), SolidStatus::kModelingFailed);
    EXPECT_TRUE(near(volumeOf(s), 64));
}

TEST(Booleans, MotionsKeepOrScaleTheVolume) {
    SolidShape s;
    ASSERT_EQ(s.createFrustum(3, 2, 1, 1), SolidStatus::kOk);
    const double v = volumeOf(s);
    AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(P(1, 0, 0), AcGeVector3d::kXAxis));
    ASSERT_EQ(s.transformBy(mirror), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(s), v));
    AcGePoint3d lo, hi;
    ASSERT_EQ(s.extents(lo, hi), SolidStatus::kOk);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_NEAR(hi.x, 4, 1e-6);
    ASSERT_EQ(s.transformBy(AcGeMatrix3d::scaling(2, P(2, 0, 0))), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(s), 8 * v));

    AcGeMatrix3d stretch;
    stretch(0, 0) = 2;
    EXPECT_EQ(s.transformBy(stretch), SolidStatus::kInvalidInput);
    EXPECT_EQ(s.transformBy(AcGeMatrix3d::scaling(0)), SolidStatus::kInvalidInput);
    EXPECT_TRUE(near(volumeOf(s), 8 * v));
}

} // namespace
