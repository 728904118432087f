/* Tests of the vector operations: arithmetic with outputs over inputs, the normalisation
 * threshold, normals of planes, the unnormalised orthogonality and parallelism tests,
 * perpendicular parts, angles and the trace names. */
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <string>

#include "ov_diag.h"
#include "ov_ntuple.h"
#include "ov_point.h"
#include "ov_vector.h"
#include "triple_expect.h"

TEST(Vector, ArithmeticWithOutputsOverInputs) {
    double a[3] = {1, 0, 0};
    const double b[3] = {0, 1, 0};
    double out[3], value;
    EXPECT_EQ(ov_Vector_crossProduct(out, a, b), 1);
    expectTriple(out, 0, 0, 1);
    EXPECT_EQ(ov_Vector_crossProduct(a, a, b), 1); /* out is a: computed before written */
    expectTriple(a, 0, 0, 1);
    const double u[3] = {1, 2, 3}, v[3] = {-2, 0.5, 4};
    EXPECT_EQ(ov_Vector_crossProduct(out, u, v), 1);
    expectTriple(out, 2 * 4 - 3 * 0.5, 3 * -2 - 1 * 4, 1 * 0.5 - 2 * -2);
    EXPECT_EQ(ov_Vector_dotProduct(&value, u, v), 1);
    EXPECT_DOUBLE_EQ(value, -2 + 1 + 12);
    EXPECT_EQ(ov_Vector_magnitude(&value, u), 1);
    EXPECT_DOUBLE_EQ(value, sqrt(14.0));
    EXPECT_EQ(ov_Vector_subtract(out, u, v), 1);
    expectTriple(out, -3, -1.5, 1); /* v - u */
    EXPECT_EQ(ov_Vector_add(out, u, v), 1);
    expectTriple(out, -1, 2.5, 7);
    EXPECT_EQ(ov_Vector_scale(out, u, -2), 1);
    expectTriple(out, -2, -4, -6);
    EXPECT_EQ(ov_Vector_negate(out, out), 1);
    expectTriple(out, 2, 4, 6);
    EXPECT_EQ(ov_Vector_dotProduct(nullptr, u, v), 0);
    EXPECT_EQ(ov_Vector_crossProduct(out, u, nullptr), 0);
}

TEST(Vector, NormalisationNeedsALengthAboveTheTolerance) {
    double v[3] = {0.00001, 0, 0};
    EXPECT_EQ(ov_Vector_normalize(v), 0);
    expectTriple(v, 0.00001, 0, 0, 0); /* unchanged */
    double w[3] = {3, 0, -4};
    EXPECT_EQ(ov_Vector_normalize(w), 1);
    expectTriple(w, 0.6, 0, -0.8);
    double copy[3];
    EXPECT_EQ(ov_Vector_copyNormalize(copy, v), 0);
    expectTriple(copy, 0.00001, 0, 0, 0); /* the copy is made all the same */
}

TEST(Vector, VectorsAndNormalsBetweenPoints) {
    const double from[3] = {1, 1, 1}, near[3] = {1 + 1e-9, 1, 1}, to[3] = {1, 3, 1};
    double out[3];
    EXPECT_EQ(ov_Vector_computeVector(out, from, near), 1); /* any length counts */
    EXPECT_EQ(ov_Vector_computeVector(out, from, from), 0);
    EXPECT_EQ(ov_Vector_computeNormal(out, from, near), 0); /* too short to be a direction */
    EXPECT_EQ(ov_Vector_computeNormal(out, from, to), 1);
    expectTriple(out, 0, 1, 0);

    const double origin[3] = {1, 1, 1}, p1[3] = {3, 1, 1}, p2[3] = {1, 1, 4};
    EXPECT_EQ(ov_Vector_computeOrthovec(out, origin, p1, p2), 1);
    expectTriple(out, 0, -6, 0); /* (2, 0, 0) x (0, 0, 3) */
    EXPECT_EQ(ov_Vector_computeOrthonorm(out, origin, p1, p2), 1);
    expectTriple(out, 0, -1, 0);
    const double onLine[3] = {5, 1, 1};
    EXPECT_EQ(ov_Vector_computeOrthonorm(out, origin, p1, onLine), 0);
}

TEST(Vector, OrthogonalAndParallelTakeTheVectorsAsTheyAre) {
    struct Case {
        double a[3], b[3];
        int orthogonal, parallel;
    } cases[] = {
        {{1, 0, 0}, {0, 5, 0}, 1, 0},
        {{1, 2, 3}, {-2, -4, -6}, 0, 1},
        {{1, 0, 0}, {1e-6, 1, 0}, 1, 0},
        {{1000, 0, 0}, {1e-6, 1, 0}, 0, 0}, /* the same angle, a longer vector */
        {{1, 0, 0}, {1, 1e-6, 0}, 0, 1},
        {{0, 0, 0}, {1, 2, 3}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov_Vector_orthogonal(c.a, c.b), c.orthogonal) << c.a[0] << " " << c.b[1];
        EXPECT_EQ(ov_Vector_parallel(c.a, c.b), c.parallel) << c.a[0] << " " << c.b[1];
    }
    const double flat[3] = {3, -4, 0}, up[3] = {0, 0, -2}, slope[3] = {1, 0, 1};
    EXPECT_EQ(ov_Vector_isHorizontal(flat), 1);
    EXPECT_EQ(ov_Vector_isVertical(flat), 0);
    EXPECT_EQ(ov_Vector_isHorizontal(up), 0);
    EXPECT_EQ(ov_Vector_isVertical(up), 1);
    EXPECT_EQ(ov_Vector_isHorizontal(slope) || ov_Vector_isVertical(slope), 0);
}

TEST(Vector, PerpendicularPartOfADirection) {
    const double a[3] = {2, 0, 0}, b[3] = {3, 3, 0};
    double out[3];
    EXPECT_EQ(ov_Vector_getOrthoVector(out, a, b), 1);
    expectTriple(out, 0, sqrt(0.5), 0); /* of unit(b), not of b */
    const double along[3] = {-5, 0, 0}, none[3] = {0, 0, 0};
    EXPECT_EQ(ov_Vector_getOrthoVector(out, a, along), 0);
    EXPECT_EQ(ov_Vector_getOrthoVector(out, none, b), 0);
}

TEST(Vector, AnglesBetweenVectors) {
    struct Case {
        double a[3], b[3];
        int done;
        double angle;
    } cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, 1, 3.141592653589793},
        {{1, 0, 0}, {2, 0, 0}, 1, 0},
        {{1, 0, 0}, {1, 1, 0}, 1, M_PI / 4},
        {{0, 0, 3}, {1, 0, 0}, 1, M_PI / 2},
        {{1, 2, 2}, {2, -2, 1}, 1, M_PI / 2},
        {{-1, 0, 0}, {1, -1, 0}, 1, 3 * M_PI / 4},
        {{1, 0, 0}, {0, 1e-6, 0}, 0, 0}, /* too short */
    };
    for (const Case& c : cases) {
        double angle = -1;
        EXPECT_EQ(ov_Vector_angle(&angle, c.a, c.b), c.done);
        EXPECT_NEAR(angle, c.done ? c.angle : -1, 1e-12) << c.a[0] << " " << c.b[0];
    }
}

namespace {

/* The exact-enough reference: long double holds the squares of any double without overflow
 * or underflow, with eleven more bits than the answer. */
long double exactLength(const double* v) {
    long double sum = 0;
    for (int i = 0; i < 3; i++)
        sum += static_cast<long double>(v[i]) * v[i];
    return sqrtl(sum);
}

/* got within a few units in the last place of want. */
void expectClose(double got, long double want, const char* what) {
    EXPECT_LE(fabsl(got - want), 4 * DBL_EPSILON * fabsl(want)) << what << " " << got;
}

} // namespace

TEST(Vector, LengthsAndDirectionsJudgedInLongDoubleAtEveryMagnitude) {
    const double shapes[][3] = {{3, 4, 0}, {1, -2, 2}, {1e-3, 1, -7}, {0, 0, -1}};
    const double scales[] = {1e-300, 1e-200, 1e-160, 1e-6, 1, 1e160, 1e200, 1e300};
    for (const double* shape : shapes) {
        for (double scale : scales) {
            SCOPED_TRACE(testing::Message() << shape[0] << " " << shape[1] << " x " << scale);
            double v[3], out[3], value;
            for (int i = 0; i < 3; i++)
                v[i] = shape[i] * scale;
            long double length = exactLength(v);
            EXPECT_EQ(ov_Vector_magnitude(&value, v), 1);
            expectClose(value, length, "length");
            /* a direction when above the tolerance, never a zero vector answered as done */
            int direction = ov_Vector_copyNormalize(out, v);
            EXPECT_EQ(direction, length > OV_VECTOR_TOLERANCE);
            for (int i = 0; direction && i < 3; i++)
                expectClose(out[i], v[i] / length, "unit");
            double distance = 5;
            const double origin[3] = {1, 2, 3};
            EXPECT_EQ(ov_Point_translateByVector(out, origin, v, distance), direction);
            for (int i = 0; direction && i < 3; i++)
                EXPECT_NEAR(out[i], origin[i] + distance * (v[i] / length), 1e-14) << i;
            /* a vector against itself: no cross product, parallel, and the angle 0 */
            EXPECT_EQ(ov_Vector_crossProduct(out, v, v), 1);
            expectTriple(out, 0, 0, 0, 0);
            EXPECT_EQ(ov_Vector_parallel(v, v), 1);
            EXPECT_EQ(ov_Vector_angle(&value, v, v), direction);
            /* against a vector of the reciprocal size the products are of size 1 */
            const double w[3] = {2 / scale, -1 / scale, 0.5 / scale};
            EXPECT_EQ(ov_Vector_dotProduct(&value, v, w), 1);
            long double dot = 0;
            for (int i = 0; i < 3; i++)
                dot += static_cast<long double>(v[i]) * w[i];
            EXPECT_NEAR(value, dot, 1e-14);
            EXPECT_EQ(ov_Vector_crossProduct(out, v, w), 1);
            for (int i = 0; i < 3; i++) {
                int j = (i + 1) % 3, k = (i + 2) % 3;
                long double cross =
                    static_cast<long double>(v[j]) * w[k] - static_cast<long double>(v[k]) * w[j];
                EXPECT_NEAR(out[i], cross, 1e-14) << i;
            }
        }
    }
}

TEST(Vector, NormalsBetweenPointsAtTheEndsOfTheRange) {
    const double west[3] = {-1e308, 0, 0}, east[3] = {1e308, 0, 0};
    double out[3];
    EXPECT_EQ(ov_Vector_computeNormal(out, west, east), 1); /* the difference overflows */
    expectTriple(out, 1, 0, 0, 0);
    const double huge[3] = {1.5e308, -1.5e308, 0};
    EXPECT_EQ(ov_Vector_copyNormalize(out, huge), 1); /* the length overflows */
    expectTriple(out, sqrt(0.5), -sqrt(0.5), 0, 1e-15);
    const double endless[3] = {INFINITY, 0, 0}, unknown[3] = {NAN, 1, 0};
    EXPECT_EQ(ov_Vector_copyNormalize(out, endless), 0);
    EXPECT_EQ(ov_Vector_copyNormalize(out, unknown), 0);
}

/* Products whose terms lie far apart in size: every term counts, exactly, as the exact sum
 * rounded once. The expected values are exact by hand (powers of two: P(k) is 2^k), and
 * (1e300 1e-300 0).(0 1e300 0) is the product of the two doubles rounded, 1.0. */
TEST(Vector, ProductsKeepEveryTermHoweverFarApartTheTermsLie) {
    const auto P = [](int k) { return ldexp(1.0, k); };
    const double t30 = P(-30);
    struct Case {
        double a[3], b[3];
        double dot;
        double cross[3];
        int orthogonal, parallel;
    } const cases[] = {
        {{1e300, 1e-300, 0}, {0, 1e300, 0}, 1.0, {0, 0, INFINITY}, 0, 0},
        {{P(1000), P(-1000), 0}, {P(1000), 0, 0}, INFINITY, {0, 0, -1}, 0, 0},
        /* the large terms cancel, the small one is the answer */
        {{P(600), -P(600), P(-600)},
         {P(400), P(400), P(-400)},
         P(-1000),
         {-P(200), -P(200), P(1001)},
         1,
         0},
        /* the fma part of a product: (1 + 2^-30)(1 - 2^-30) - 1 is -2^-60, not 0 */
        {{1 + t30, -1, 0}, {1 - t30, 1, 0}, -P(-60), {0, 0, 2}, 1, 0},
        /* beyond the range: overflow to infinity, underflow to a subnormal */
        {{P(600), 0, 0}, {P(600), 0, 0}, INFINITY, {0, 0, 0}, 0, 1},
        {{P(-1000), 0, 0}, {P(-70), 0, 0}, P(-1070), {0, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a[0] << " " << c.a[1] << " . " << c.b[0]);
        double dot = NAN, cross[3] = {NAN, NAN, NAN};
        EXPECT_EQ(ov_Vector_dotProduct(&dot, c.a, c.b), 1);
        EXPECT_EQ(dot, c.dot);
        EXPECT_EQ(ov_Vector_crossProduct(cross, c.a, c.b), 1);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(cross[i], c.cross[i]) << "component " << i;
        EXPECT_EQ(ov_Vector_orthogonal(c.a, c.b), c.orthogonal);
        EXPECT_EQ(ov_Vector_parallel(c.a, c.b), c.parallel);
    }
}

/* The unit normal of three points exists at any distance the doubles hold: its cross product
 * may overflow (points 1.3e154 or more apart) and their differences too. */
TEST(Vector, UnitNormalsOfPointsFarApart) {
    const double h = sqrt(0.5);
    struct Case {
        double origin[3], p1[3], p2[3];
        double normal[3];
    } const cases[] = {
        {{0, 0, 0}, {2e154, 0, 0}, {0, 2e154, 0}, {0, 0, 1}},
        {{0, 0, 0}, {1e200, 0, 1e200}, {0, 1e200, 0}, {-h, 0, h}},
        {{5, 5, 5}, {5, 5, 1e300}, {1e300, 5, 5}, {0, 1, 0}},
        {{-1e308, -1e308, 0}, {1e308, -1e308, 0}, {-1e308, 1e308, 0}, {0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1[0] << " " << c.p1[2] << " " << c.p2[0]);
        double out[3] = {NAN, NAN, NAN};
        EXPECT_EQ(ov_Vector_computeOrthonorm(out, c.origin, c.p1, c.p2), 1);
        expectTriple(out, c.normal, 1e-15);
    }
    /* points on one line, or the short normal of points close together, have none */
    const double origin[3] = {0, 0, 0}, near1[3] = {1e-3, 0, 0}, near2[3] = {0, 1e-3, 0};
    double out[3];
    EXPECT_EQ(ov_Vector_computeOrthonorm(out, origin, near1, near2), 0);
    expectTriple(out, 0, 0, 1e-6, 1e-20);
    const double far[3] = {1e300, 0, 0}, farther[3] = {-1e300, 0, 0}, unknown[3] = {NAN, 1, 0};
    EXPECT_EQ(ov_Vector_computeOrthonorm(out, origin, far, farther), 0);
    EXPECT_EQ(ov_Vector_computeOrthonorm(out, origin, far, unknown), 0);
}

TEST(Vector, FromAnNtupleTakesTheFirstThreeElements) {
    ov_Ntuple* four = ov_Ntuple_create(4);
    ov_Ntuple* two = ov_Ntuple_create(2);
    for (int i = 0; i < 4; i++)
        ov_Ntuple_setElement(four, i, i + 0.5);
    double v[3] = {9, 9, 9};
    EXPECT_EQ(ov_Vector_fromNtuple(v, four), 1);
    expectTriple(v, 0.5, 1.5, 2.5);
    EXPECT_EQ(ov_Vector_fromNtuple(v, two), 0);
    expectTriple(v, 0.5, 1.5, 2.5, 0);
    ov_Ntuple_destroy(four);
    ov_Ntuple_destroy(two);
}

TEST(Vector, TracesAtLevelThreeExceptForTheTests) {
    const double v[3] = {1, 0, 0};
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_VECTOR);
    testing::internal::CaptureStdout();
    ov_Vector_isHorizontal(v);
    std::string console = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    EXPECT_NE(console.find(") Entering ov_Vector_orthogonal.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Leaving ov_Vector_dotProduct.\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("isHorizontal"), std::string::npos) << console;
}
