/* Tests of the quaternions: the Hamilton product against hand-computed values, conjugates
 * and normalisation, and the rotations they stand for against Rodrigues' formula. */
#include <gtest/gtest.h>

#include <math.h>

#include "ov_quaternion.h"
#include "rotation_reference.h"
#include "triple_expect.h"

namespace {

// Quaternions are four doubles: the vector part x, y, z sits in elements 0 to 2 and the scalar in
// element 3. The vector part goes through expectTriple and the scalar is checked on its own, so a
// tolerance of 0 demands exact values.
void expectQuaternion(const double* got, double x, double y, double z, double s,
                      double tolerance = 1e-9) {
    expectTriple(got, x, y, z, tolerance);
    EXPECT_NEAR(got[3], s, tolerance) << "scalar";
}

/* v turned by the unit quaternion q: the vector part of q (v, 0) q*. */
void turn(double* out, const double* q, const double* v) {
    // The vector becomes the pure quaternion (v, 0). For a unit q the scalar part of q (v, 0) q*
    // is zero, so only the vector part is read back.
    double pure[4] = {v[0], v[1], v[2], 0}, conjugate[4], product[4];
    ov_Quaternion_getConjugate(conjugate, q);
    ov_Quaternion_multiply(product, q, pure);
    // product is both the output and the first input here. This relies on multiply reading its
    // inputs before writing, which HamiltonProduct checks.
    ov_Quaternion_multiply(product, product, conjugate);
    ov_Quaternion_getVector(out, product);
}

// Scales v to unit length. The length must be nonzero, and every vector passed in this file is.
void unit(double* out, const double* v) {
    double length = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; i++)
        out[i] = v[i] / length;
}

} // namespace

TEST(Quaternion, HamiltonProduct) {
    const double i[4] = {1, 0, 0, 0}, j[4] = {0, 1, 0, 0};
    double out[4];
    EXPECT_EQ(ov_Quaternion_multiply(out, i, j), 1);
    expectQuaternion(out, 0, 0, 1, 0); /* i j = k */
    EXPECT_EQ(ov_Quaternion_multiply(out, j, i), 1);
    // The reversed order gives −k, so the product does not commute. i i = −1 has only a scalar
    // part.
    expectQuaternion(out, 0, 0, -1, 0);
    EXPECT_EQ(ov_Quaternion_multiply(out, i, i), 1);
    expectQuaternion(out, 0, 0, 0, -1);
    double a[4] = {1, 2, 3, 4};
    const double b[4] = {5, 6, 7, 8};
    // Hand check with a = (1, 2, 3; 4) and b = (5, 6, 7; 8). The scalar is 4·8 − (5 + 12 + 21) =
    // −6. The vector is 4(5, 6, 7) + 8(1, 2, 3) + (1, 2, 3)×(5, 6, 7) = (20, 24, 28) + (8, 16, 24)
    // + (−4, 8, −4) = (24, 48, 48).
    EXPECT_EQ(ov_Quaternion_multiply(a, a, b), 1); /* output over an input */
    expectQuaternion(a, 24, 48, 48, -6);
    // A null input answers 0.
    EXPECT_EQ(ov_Quaternion_multiply(out, nullptr, b), 0);
}

TEST(Quaternion, ComponentsConjugateMagnitudeAndNormalisation) {
    double q[4];
    EXPECT_EQ(ov_Quaternion_set(q, 1, 2, 3, 4), 1);
    EXPECT_EQ(ov_Quaternion_setScalar(q, -4), 1);
    double value;
    EXPECT_EQ(ov_Quaternion_getScalar(&value, q), 1);
    EXPECT_EQ(value, -4);
    const double v[3] = {0, 1, 2};
    EXPECT_EQ(ov_Quaternion_setVector(q, v), 1);
    expectQuaternion(q, 0, 1, 2, -4);
    EXPECT_EQ(ov_Quaternion_getZ(&value, q), 1);
    EXPECT_EQ(value, 2);

    double inverse[4], product[4];
    // The expected inverse negates the vector part and keeps the scalar without dividing by |q|².
    // So q times it gives 0 + 1 + 4 + 16 = 21, not 1.
    EXPECT_EQ(ov_Quaternion_getInverse(inverse, q), 1);
    expectQuaternion(inverse, 0, -1, -2, -4);
    ov_Quaternion_multiply(product, q, inverse);
    expectQuaternion(product, 0, 0, 0, 21); /* q q* = |q|² */
    EXPECT_EQ(ov_Quaternion_magnitude(&value, q), 1);
    EXPECT_DOUBLE_EQ(value, sqrt(21.0));
    // Normalising in place divides each part by √21.
    EXPECT_EQ(ov_Quaternion_normalize(q, q), 1);
    expectQuaternion(q, 0, 1 / sqrt(21.0), 2 / sqrt(21.0), -4 / sqrt(21.0));

    // A quaternion of magnitude 1e-6 is refused. normalize answers 0 and the output keeps its 9s,
    // which is checked with zero tolerance.
    double tiny[4] = {0, 0, 0, 1e-6}, out[4] = {9, 9, 9, 9};
    EXPECT_EQ(ov_Quaternion_normalize(out, tiny), 0);
    expectQuaternion(out, 9, 9, 9, 9, 0);
}

TEST(Quaternion, RotationsAboutAnAxisAgreeWithRodrigues) {
    struct Case {
        double axis[3];
        double angle;
    } cases[] = {
        {{0, 0, 1}, M_PI / 2}, {{0, 0, 5}, M_PI / 2}, /* the axis need not be of unit length */
        {{1, 1, 0}, 2.0},      {{-1, 2, 0.5}, -0.7},  {{3, -1, 2}, M_PI},
    };
    const double v[3] = {0.3, -1.2, 2.5};
    for (const Case& c : cases) {
        double q[4], got[3], want[3];
        // Each rotation is built, applied as q v q*, and compared with Rodrigues' formula for the
        // same axis and angle. The angles include a negative one and a half turn.
        EXPECT_EQ(ov_Quaternion_fromRotAxisAndAngle(q, c.axis, c.angle), 1);
        turn(got, q, v);
        rodrigues(want, c.axis, c.angle, v);
        expectTriple(got, want);
    }
    double q[4];
    // The axis (0, 0, 5) is scaled to unit length and the quaternion holds half the angle:
    // sin(π/4) = cos(π/4) = √0.5.
    EXPECT_EQ(ov_Quaternion_fromRotAxisAndAngle(q, cases[1].axis, M_PI / 2), 1);
    expectQuaternion(q, 0, 0, sqrt(0.5), sqrt(0.5));
    const double none[3] = {0, 0, 1e-6};
    // An axis of length 1e-6 counts as no axis and answers 0.
    EXPECT_EQ(ov_Quaternion_fromRotAxisAndAngle(q, none, 1.0), 0);
}

TEST(Quaternion, FromVectorsTurnsTheFirstDirectionOntoTheSecond) {
    const double pairs[][2][3] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {-2, 0.5, 1}},
        {{0, 0, 2}, {1, 1, 1}},
        {{-1, 4, 0}, {5, -1, -3}},
    };
    for (const auto& pair : pairs) {
        double q[4], from[3], got[3], want[3];
        // The two inputs differ in length, so the turned unit of the first must equal the unit of
        // the second.
        EXPECT_EQ(ov_Quaternion_fromVectors(q, pair[0], pair[1]), 1);
        unit(from, pair[0]);
        unit(want, pair[1]);
        turn(got, q, from);
        expectTriple(got, want);
    }
}

TEST(Quaternion, FromVectorsOfOneOrOppositeDirections) {
    const double x[3] = {1, 0, 0}, minusX[3] = {-1, 0, 0}, z[3] = {0, 0, 3}, minusZ[3] = {0, 0, -1};
    const double twiceX[3] = {2, 0, 0}, none[3] = {0, 0, 0};
    double q[4];
    /* opposite: a half turn about the part of z square to a */
    EXPECT_EQ(ov_Quaternion_fromVectors(q, x, minusX), 1);
    // For x onto −x the axis is z. The scalar is the cosine of half a half turn, which is close to
    // 0.
    expectQuaternion(q, 0, 0, 1, cos(3.1415926536 / 2));
    /* a along z: about the part of x square to it */
    EXPECT_EQ(ov_Quaternion_fromVectors(q, z, minusZ), 1);
    // z lies along a, so x is used instead, giving the axis (1, 0, 0).
    expectQuaternion(q, 1, 0, 0, cos(3.1415926536 / 2));
    // The same direction at a different length gives the identity quaternion.
    EXPECT_EQ(ov_Quaternion_fromVectors(q, x, twiceX), 1);
    expectQuaternion(q, 0, 0, 0, 1); /* no rotation */
    // A zero second vector answers 0.
    EXPECT_EQ(ov_Quaternion_fromVectors(q, x, none), 0);
}
