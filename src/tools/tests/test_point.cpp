/* Tests of the point operations: the strict tolerance, argument order, projection,
 * segments and cylinders, line intersection against hand-computed points, reading points
 * from text and the trace names. */
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "ov_diag.h"
#include "ov_point.h"
#include "triple_expect.h"

namespace {

const double origin[3] = {0, 0, 0};
const double xTen[3] = {10, 0, 0};

/* Everything the point module writes to the console at level 3 while op runs. */
template <typename Operation> std::string tracesOf(Operation op) {
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_POINT);
    testing::internal::CaptureStdout();
    op();
    std::string console = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    return console;
}

} // namespace

TEST(Point, EqualityIsStrictlyWithinTheTolerance) {
    struct Case {
        double x;
        double tolerance;
        int equal;
    } cases[] = {
        {0.00001, 1e-5, 0},   /* the difference equals the tolerance */
        {0.0000099, 1e-5, 1}, /* just below */
        {-0.0000099, 1e-5, 1}, {0.05, 0.1, 1}, {0.1, 0.1, 0},
    };
    for (const Case& c : cases) {
        const double p[3] = {c.x, 0, 0};
        EXPECT_EQ(ov_Point_equalWithinTol(origin, p, c.tolerance), c.equal) << c.x;
        if (c.tolerance == 1e-5) {
            EXPECT_EQ(ov_Point_equal(p, origin), c.equal) << c.x;
        }
    }
    const double far[3] = {0, 0, 1};
    EXPECT_EQ(ov_Point_equal(origin, far), 0); /* every coordinate counts */
    EXPECT_EQ(ov_Point_equal(origin, nullptr), 0);
}

TEST(Point, MidpointsAndDistancesAtTheEndsOfTheRange) {
    const double high[3] = {1e308, -1e308, 1.7e308}, low[3] = {3e-320, 0, -5e-324};
    double out[3], distance;
    EXPECT_EQ(ov_Point_midpoint(out, high, high), 1); /* the sum overflows, the midpoint not */
    expectTriple(out, high, 0);
    EXPECT_EQ(ov_Point_midpoint(out, low, low), 1);
    expectTriple(out, low, 0);
    const double near[3] = {3e-200, 4e-200, 0}, far[3] = {3e200, 0, 4e200};
    EXPECT_EQ(ov_Point_distance(&distance, origin, near), 1);
    EXPECT_DOUBLE_EQ(distance, 5e-200);
    EXPECT_EQ(ov_Point_distance(&distance, far, origin), 1);
    EXPECT_DOUBLE_EQ(distance, 5e200);
    const double farEnd[3] = {3e200, 4e200, 0}, above[3] = {0, 5e200, 7};
    EXPECT_EQ(ov_Point_projectOntoLine(out, above, origin, farEnd), 1);
    expectTriple(out, 2.4e200, 3.2e200, 0, 1e186); /* the foot, not a */
}

TEST(Point, ArithmeticAndItsArgumentOrder) {
    const double a[3] = {1, 1, 1}, b[3] = {3, 2, 1};
    double out[3];
    EXPECT_EQ(ov_Point_subtract(out, a, b), 1);
    expectTriple(out, 2, 1, 0); /* the second operand minus the first */
    EXPECT_EQ(ov_Point_add(out, a, b), 1);
    expectTriple(out, 4, 3, 2);
    EXPECT_EQ(ov_Point_midpoint(out, a, b), 1);
    expectTriple(out, 2, 1.5, 1);
    double distance;
    const double corner[3] = {4, 5, 1};
    EXPECT_EQ(ov_Point_distance(&distance, a, corner), 1);
    EXPECT_DOUBLE_EQ(distance, 5.0);

    double p[3] = {1, 2, 3};
    EXPECT_EQ(ov_Point_add(p, p, p), 1); /* output over an input */
    expectTriple(p, 2, 4, 6);
    EXPECT_EQ(ov_Point_setY(p, -1), 1);
    double y;
    EXPECT_EQ(ov_Point_getY(&y, p), 1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(ov_Point_subtract(nullptr, a, b), 0);
    EXPECT_EQ(ov_Point_getZ(nullptr, p), 0);
}

TEST(Point, SetToToleranceClearsOnlyTinyCoordinates) {
    double p[3] = {9.9e-6, -2e-6, 1e-5};
    ov_Point_setToTolerance(p);
    expectTriple(p, 0, 0, 1e-5, 0);
    ov_Point_setToTolerance(nullptr);
}

TEST(Point, ColinearityUsesTheCrossProductUnscaled) {
    const double diagonal[3] = {1, 1, 1}, further[3] = {-2, -2, -2};
    EXPECT_EQ(ov_Point_colinear(origin, diagonal, further), 1);
    const double nearly[3] = {5, 1e-6, 0}, off[3] = {5, 1e-4, 0};
    EXPECT_EQ(ov_Point_colinear(origin, xTen, nearly), 1);
    EXPECT_EQ(ov_Point_colinear(origin, xTen, off), 0);
    /* the same small offset fails over a long base line: the test is not normalised */
    const double longLine[3] = {1e4, 0, 0};
    EXPECT_EQ(ov_Point_colinear(origin, longLine, nearly), 0);
    EXPECT_EQ(ov_Point_colinearWithinTol(origin, longLine, nearly, 1.0), 1);
}

TEST(Point, ProjectionOntoALine) {
    const double p[3] = {5, 5, 0};
    double out[3] = {-1, -1, -1};
    EXPECT_EQ(ov_Point_projectOntoLine(out, p, origin, xTen), 1);
    expectTriple(out, 5, 0, 0);
    /* an oblique line: the foot of (0, 10, 0) on the diagonal through the origin */
    const double up[3] = {0, 10, 0}, diagonal[3] = {1, 1, 0};
    EXPECT_EQ(ov_Point_projectOntoLine(out, up, origin, diagonal), 1);
    expectTriple(out, 5, 5, 0);
    /* a point at the line's start is its own foot */
    const double start[3] = {2, 3, 4}, end[3] = {2, 3, 9};
    EXPECT_EQ(ov_Point_projectOntoLine(out, start, start, end), 1);
    expectTriple(out, 2, 3, 4);
    /* a line of no length is refused and out stays as it was */
    const double almost[3] = {2, 3, 4.000001};
    out[0] = 42;
    EXPECT_EQ(ov_Point_projectOntoLine(out, p, start, almost), 0);
    EXPECT_EQ(out[0], 42);
}

TEST(Point, OrthoVectorRunsFromTheFootAndIsLogged) {
    const double p[3] = {5, 2, 7};
    double out[3];
    std::string console =
        tracesOf([&] { EXPECT_EQ(ov_Point_getOrthoVector(out, origin, xTen, p), 1); });
    expectTriple(out, 0, 2, 7);
    EXPECT_NE(console.find("Projection point is 5.000000, 0.000000, 0.000000\n"), std::string::npos)
        << console;
    const double onLine[3] = {-3, 0, 0};
    EXPECT_EQ(ov_Point_getOrthoVector(out, origin, xTen, onLine), 0);
    EXPECT_EQ(ov_Point_getOrthoVector(out, origin, xTen, origin), 0);
}

TEST(Point, BetweenMeansStrictlyInsideTheSegment) {
    struct Case {
        double p[3];
        int colinearOnly;
        int between;
    } cases[] = {
        {{0, 0, 0}, 1, 0},                         /* at a */
        {{10, 0, 0}, 1, 0},                        /* at b */
        {{5, 0, 0}, 1, 1},                         /* the midpoint */
        {{0.001, 0, 0}, 1, 1}, {{12, 0, 0}, 1, 0}, /* beyond b */
        {{-1, 0, 0}, 1, 0},                        /* before a */
        {{5, 3, 0}, 1, 0},                         /* off the line, colinear points only */
        {{5, 3, 0}, 0, 1},                         /* off the line, its foot is inside */
        {{11, 3, 0}, 0, 0},                        /* off the line, its foot is beyond b */
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov_Point_between(c.p, origin, xTen, c.colinearOnly), c.between)
            << c.p[0] << ", " << c.p[1] << " colinearOnly " << c.colinearOnly;
    }
    EXPECT_EQ(ov_Point_between(origin, xTen, xTen, 0), 0); /* no segment */
}

TEST(Point, InCylinderMeasuresTheDistanceToTheAxis) {
    const double p[3] = {5, 2, 0};
    double distance = -1;
    EXPECT_EQ(ov_Point_inCylinder(&distance, p, origin, xTen, 2.0), 1);
    EXPECT_DOUBLE_EQ(distance, 2.0);
    distance = -1;
    EXPECT_EQ(ov_Point_inCylinder(&distance, p, origin, xTen, 1.9), 0);
    EXPECT_EQ(distance, -1); /* written only when inside */
    const double beyond[3] = {10.5, 0.1, 0};
    EXPECT_EQ(ov_Point_inCylinder(&distance, beyond, origin, xTen, 5.0), 0);
    const double skewed[3] = {3, 1.2, -1.6}; /* 2 from the axis, up to rounding */
    EXPECT_EQ(ov_Point_inCylinder(nullptr, skewed, origin, xTen, 2.000001), 1);
    const double off[3] = {5, 100, 0}; /* a NaN radius holds no point */
    EXPECT_EQ(ov_Point_inCylinder(&distance, off, origin, xTen, NAN), 0);
    EXPECT_EQ(ov_Point_inCylinder(&distance, p, origin, xTen, NAN), 0);
    EXPECT_EQ(distance, -1);
}

TEST(Point, TranslationAlongADirectionOrAnAngle) {
    const double p[3] = {1, 1, 1}, direction[3] = {0, 3, 4};
    double out[3];
    EXPECT_EQ(ov_Point_translateByVector(out, p, direction, 10), 1);
    expectTriple(out, 1, 7, 9);
    const double none[3] = {0, 0, 1e-6};
    out[0] = 99;
    EXPECT_EQ(ov_Point_translateByVector(out, p, none, 10), 0);
    expectTriple(out, 1, 1, 1); /* out = p */
    EXPECT_EQ(ov_Point_translateByAngle(out, p, M_PI / 2, 2), 1);
    expectTriple(out, 1, 3, 1);
    EXPECT_EQ(ov_Point_translateByAngle(out, p, M_PI / 6, 2), 1);
    expectTriple(out, 1 + sqrt(3.0), 2, 1);
}

TEST(Point, IntersectionOfLinesAgainstHandComputedPoints) {
    struct Case {
        const char* name;
        double a1[3], a2[3], b1[3], b2[3];
        int found;
        double meet[3];
    } cases[] = {
        {"square", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, {5, 0, 0}},
        {"outside both segments", {0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {9, 1, 0}, 1, {5, 5, 0}},
        /* (3, 4, 5) = a1 + 2 (1, 1, 1) = b1 + (2, -1, 0.5) */
        {"in space", {1, 2, 3}, {4, 5, 6}, {1, 5, 4.5}, {9, 1, 6.5}, 1, {3, 4, 5}},
        {"b1 on line a", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 3, 3}, 1, {4, 0, 0}},
        {"shared end a2 = b1", {0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, 1, {3, 0, 0}},
        {"shared end a1 = b2", {7, 7, 7}, {8, 0, 0}, {1, 2, 3}, {7, 7, 7}, 1, {7, 7, 7}},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {5, 1, 0}, 0, {}},
        {"skew", {0, 0, 0}, {10, 0, 0}, {5, -5, 1}, {5, 5, 1}, 0, {}},
        {"line a of no length", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {0, 5, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[3] = {-7, -7, -7};
        EXPECT_EQ(ov_Point_intersectPoint(out, c.a1, c.a2, c.b1, c.b2), c.found);
        if (c.found)
            expectTriple(out, c.meet);
        else
            expectTriple(out, -7, -7, -7, 0); /* untouched */
    }
    /* a wider tolerance accepts lines that pass close by */
    const double a1[3] = {0, 0, 0}, a2[3] = {10, 0, 0}, b1[3] = {5, -5, 0.001},
                 b2[3] = {5, 5, 0.001};
    double out[3];
    EXPECT_EQ(ov_Point_intersectPoint(out, a1, a2, b1, b2), 0);
    EXPECT_EQ(ov_Point_intersectPointWithinTol(out, a1, a2, b1, b2, 0.1), 1);
    expectTriple(out, 5, 0, 0.001, 1e-6);
}

TEST(Point, IntersectionJudgedAlikeAtEveryFigureSize) {
    /* Lines through a known meeting point m at angles to each other, in figures from a
     * micrometre to a thousand kilometres, near the origin and far from it: the meeting point
     * within a billionth of the figure (and the resolution far out), parallel and skew lines
     * refused alike. */
    const double sizes[] = {1e-6, 1e-4, 2e-3, 1e-2, 1, 1.9e5, 1e6};
    const double angles[] = {0.05, 1.1, M_PI / 2, 2.6}; /* radians between the lines */
    const double places[] = {0, 1000};
    for (double size : sizes) {
        for (double angle : angles) {
            for (double place : places) {
                SCOPED_TRACE(testing::Message()
                             << "size " << size << " angle " << angle << " at " << place);
                const double m[3] = {place + 0.37 * size, place - 0.21 * size, 0.13 * size};
                const double u[3] = {cos(0.3), sin(0.3), 0};
                const double v[3] = {cos(0.3 + angle), sin(0.3 + angle), 0};
                double a1[3], a2[3], b1[3], b2[3], beyond1[3], beyond2[3];
                for (int i = 0; i < 3; i++) {
                    a1[i] = m[i] - 0.4 * size * u[i];
                    a2[i] = m[i] + 0.9 * size * u[i];
                    b1[i] = m[i] - 0.7 * size * v[i];
                    b2[i] = m[i] + 0.25 * size * v[i];
                    beyond1[i] = m[i] + 0.3 * size * v[i];
                    beyond2[i] = m[i] + 1.1 * size * v[i];
                }
                /* the rounding of the ends far out moves the lines' meeting point too */
                const double within = 1e-9 * size + 1e-14 * place / sin(angle);
                double out[3];
                EXPECT_EQ(ov_Point_intersectPoint(out, a1, a2, b1, b2), 1);
                expectTriple(out, m, within);
                EXPECT_EQ(ov_Point_intersectPoint(out, a1, a2, beyond1, beyond2), 1);
                expectTriple(out, m, within);
                double lifted1[3] = {b1[0], b1[1], b1[2] + 0.01 * size};
                double lifted2[3] = {b2[0], b2[1], b2[2] + 0.01 * size};
                EXPECT_EQ(ov_Point_intersectPoint(out, a1, a2, lifted1, lifted2), 0) << "skew";
                double shifted1[3], shifted2[3];
                for (int i = 0; i < 3; i++) {
                    shifted1[i] = a1[i] + 0.2 * size * v[i];
                    shifted2[i] = a2[i] + 0.2 * size * v[i];
                }
                EXPECT_EQ(ov_Point_intersectPoint(out, a1, a2, shifted1, shifted2), 0)
                    << "parallel";
            }
        }
    }
}

namespace {

/* Where the plan lines a1-a2 and b1-b2 meet, computed in long double from the doubles given:
 * the exact point to some twenty digits, whatever the figure's size. */
void exactMeeting(long double* out, const double* a1, const double* a2, const double* b1,
                  const double* b2) {
    long double ux = (long double)a2[0] - a1[0], uy = (long double)a2[1] - a1[1];
    long double vx = (long double)b2[0] - b1[0], vy = (long double)b2[1] - b1[1];
    long double cx = (long double)b1[0] - a1[0], cy = (long double)b1[1] - a1[1];
    long double s = (cx * vy - cy * vx) / (ux * vy - uy * vx);
    out[0] = a1[0] + s * ux;
    out[1] = a1[1] + s * uy;
}

} // namespace

/* Lines that meet are found whichever end of each comes first, at every size from the
 * subnormal numbers to 1e300; judged against the meeting point computed from the same ends. */
TEST(Point, LinesMeetWhicheverEndComesFirst) {
    struct Figure {
        double a1[2], a2[2], b1[2], b2[2];
    } const figures[] = {
        {{0, 0}, {1, 0}, {0.5, 0.0001}, {0.586603, 0.0501}}, /* b1 close to line a */
        {{0, 0}, {1, 0}, {0.3, 0.00002}, {0.3001, 0.5}},
        {{0.1, 0.2}, {0.9, 0.7}, {0.2, 0.9}, {0.8, 0.1}},
        {{0, 0}, {1, 1}, {0.49999, 0.5}, {0.6, 0.0}},
    };
    const double sizes[] = {1e-310, 1e-150, 1e-6, 1, 3e4, 1e150, 1e300};
    for (const Figure& f : figures) {
        for (double size : sizes) {
            double a1[3] = {f.a1[0] * size, f.a1[1] * size, 0};
            double a2[3] = {f.a2[0] * size, f.a2[1] * size, 0};
            double b1[3] = {f.b1[0] * size, f.b1[1] * size, 0};
            double b2[3] = {f.b2[0] * size, f.b2[1] * size, 0};
            long double want[2];
            exactMeeting(want, a1, a2, b1, b2);
            /* the subnormal figure holds its ends to 5e-324 only */
            const double within = fmax(1e-9 * size, 1e-321);
            const double* orders[][4] = {
                {a1, a2, b1, b2}, {a1, a2, b2, b1}, {a2, a1, b1, b2}, {b2, b1, a2, a1}};
            for (const auto& order : orders) {
                SCOPED_TRACE(testing::Message() << "figure " << &f - figures << " size " << size
                                                << " order " << &order - orders);
                double out[3] = {NAN, NAN, NAN};
                EXPECT_EQ(ov_Point_intersectPoint(out, order[0], order[1], order[2], order[3]), 1);
                EXPECT_NEAR(out[0], (double)want[0], within);
                EXPECT_NEAR(out[1], (double)want[1], within);
                EXPECT_EQ(out[2], 0.0);
            }
        }
    }
}

TEST(Point, ReadFromDelimitedText) {
    double p[3] = {9, 9, 9};
    EXPECT_EQ(ov_Point_fromDelimitedString(p, _T(" 1.5, -2 ,3e1"), _T(",")), 1);
    expectTriple(p, 1.5, -2, 30);
    EXPECT_EQ(ov_Point_fromDelimitedString(p, _T("4;5"), _T(";")), 1);
    expectTriple(p, 4, 5, 0);
    EXPECT_EQ(ov_Point_fromDelimitedString(p, _T("1 2 3 4"), _T(" ")), 1);
    expectTriple(p, 1, 2, 3);
    EXPECT_EQ(ov_Point_fromDelimitedString(p, _T("7"), _T(",")), 0);
    expectTriple(p, 0, 0, 0); /* cleared even when refused */
    EXPECT_EQ(ov_Point_fromDelimitedString(p, nullptr, _T(",")), 0);
    EXPECT_EQ(ov_Point_fromDelimitedString(nullptr, _T("1,2"), _T(",")), 0);
}

TEST(Point, TracesUseTheNamesWithoutTheToleranceSuffix) {
    const double q[3] = {1, 2, 3};
    double p[3] = {1, 2, 3};
    std::string console = tracesOf([&] {
        ov_Point_equalWithinTol(p, q, 0.5);
        ov_Point_colinearWithinTol(p, q, origin, 0.5);
        ov_Point_setToTolerance(p);
    });
    EXPECT_NE(console.find(") Entering ov_Point_equal.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Leaving ov_Point_equal.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Leaving ov_Point_colinear.\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("WithinTol"), std::string::npos) << console;
    EXPECT_EQ(console.find("setToTolerance"), std::string::npos) << console;
}
