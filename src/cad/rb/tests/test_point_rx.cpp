/* Tests of the host point conversions and the Lisp forms of points and vectors. Expected
 * values are worked out here with plain arithmetic, independently of the tools library. */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <string>

#include "cad_test_util.h"
#include "ed_host.h"
#include "ov_point_rx.h"
#include "ov_rb.h"

namespace {

struct Vec3 {
    double x, y, z;
};

// Right-handed cross product. For (1,2,3) × (4,5,6) it gives (2·6−3·5, 3·4−1·6, 1·5−2·4) = (−3, 6,
// −3), which is the answer expected from ov_Vector_crossProduct below. Crossing the UCS x and y
// axes gives the z axis.
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Projects a world offset onto a UCS axis. Because the axes built below are orthonormal, the three
// dot products are the UCS coordinates.
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// pointOf evaluates a call in the current interpreter and turns the answer into a result-buffer
// chain. It reports a point only when the first buffer is RT3DPOINT, so a 2D point, a real, T or
// nil all give false.
struct PointForms : cadtest::LispFixture {
    /* The point a Lisp call answers; false for nil or anything else. */
    static bool pointOf(const std::string& call, double* xyz) {
        hostlisp::Interpreter::Result r =
            hostlisp::currentInterpreter().evaluate(cadtest::wide(call));
        // A failed evaluation is recorded as a test failure but does not stop the test. pointOf
        // then answers false with no chain built.
        EXPECT_TRUE(r.ok) << call;
        resbuf* chain = r.ok ? hostlisp::valueToResbuf(r.value) : nullptr;
        bool point = chain && chain->restype == RT3DPOINT;
        if (point)
            ov_Rb_getPoint(chain, RT3DPOINT, xyz);
        // The coordinates are copied into xyz before the chain is released, so the caller's values
        // do not depend on it.
        ov_ResBuf_release(chain);
        return point;
    }
};

} // namespace

TEST(PointConversions, HostPointsAndMatrices) {
    ads_point host;
    double point[3] = {1, -2, 3.5};
    EXPECT_EQ(ov_Point_toADSPoint(host, point), 1);
    // A null destination point is refused with 0.
    EXPECT_EQ(ov_Point_fromADSPoint(nullptr, host), 0);
    double back[3];
    EXPECT_EQ(ov_Vector_fromADSPoint(back, host), 1);
    EXPECT_DOUBLE_EQ(back[2], 3.5);
    // ov_ADSPoint_set answers its own destination, so calls can be nested.
    EXPECT_EQ(ov_ADSPoint_set(host, 4, 5, 6), host);
    EXPECT_DOUBLE_EQ(host[1], 5.0);

    ads_matrix rows;
    // The top three rows hold 10·r + c and the bottom row is (0,0,0,1). Every element is distinct,
    // so a transposed copy would fail, and row 1 column 3 is 13.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r][c] = r < 3 ? 10.0 * r + c : (c == 3 ? 1.0 : 0.0);
    ov_TMatrix* matrix = ov_TMatrix_create();
    ASSERT_EQ(ov_TMatrix_fromADSMatrix(matrix, rows), 1);
    double element = 0;
    ov_Matrix_getElement(&element, matrix, 1, 3); // row 1, column 3: the y translation
    EXPECT_DOUBLE_EQ(element, 13.0);
    ads_matrix copy;
    ASSERT_EQ(ov_TMatrix_toADSMatrix(copy, matrix), 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(copy[r][c], rows[r][c]) << r << "," << c;
    ov_TMatrix_destroy(matrix);
    // A null matrix is refused with 0 and, as the trace below checks, leaves no trace lines.
    EXPECT_EQ(ov_TMatrix_toADSMatrix(copy, nullptr), 0);

    // Entry and exit traces at level 3 of the points' and the matrices' bits.
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_POINT);
    // Only calls made under the point condition are captured at this level. The point conversion
    // must log both entry and exit, while the failing matrix call must not appear at all.
    testing::internal::CaptureStdout();
    ov_Point_fromADSPoint(point, host);
    ov_TMatrix_toADSMatrix(copy, nullptr);
    std::string log = testing::internal::GetCapturedStdout();
    // Diagnostics are switched off before the checks, so the level and condition set here do not
    // carry into later tests.
    ov_Diag_disable();
    EXPECT_NE(log.find("Entering ov_Point_fromADSPoint."), std::string::npos) << log;
    EXPECT_NE(log.find("Leaving ov_Point_fromADSPoint."), std::string::npos);
    EXPECT_EQ(log.find("ov_TMatrix_toADSMatrix"), std::string::npos);
}

TEST(PointConversions, UserCoordinatesAgreeWithTheFramesArithmetic) {
    hosted::resetSystemVariables();
    cadtest::Drawing drawing;
    // A UCS turned 30 degrees about Z and tilted 20 degrees about its own X, moved away.
    const double a = kPi / 6, b = kPi / 9;
    const Vec3 origin{10, -5, 2};
    // x lies in the XY plane at angle a. y is perpendicular to it (−cos a·sin a·cos b + sin a·cos
    // a·cos b = 0) and has unit length (cos²b + sin²b = 1), tilted up by b. So x, y and z = x × y
    // form an orthonormal right-handed frame.
    const Vec3 x{std::cos(a), std::sin(a), 0};
    const Vec3 y{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
    const Vec3 z = cross(x, y);
    ASSERT_EQ(drawing.db->setUcs(AcGePoint3d(origin.x, origin.y, origin.z),
                                 AcGeVector3d(x.x, x.y, x.z), AcGeVector3d(y.x, y.y, y.z)),
              Acad::eOk);
    const Vec3 samples[] = {{0, 0, 0}, {1, 2, 3}, {-4.5, 0.25, 7}};
    for (const Vec3& p : samples) {
        const ads_point ucs = {p.x, p.y, p.z};
        double world[3];
        ASSERT_EQ(ov_Point_transUCStoWorld(world, ucs), 1);
        // World = origin + p.x·x + p.y·y + p.z·z. For the sample (0,0,0) this is just the origin
        // (10, −5, 2).
        EXPECT_NEAR(world[0], origin.x + p.x * x.x + p.y * y.x + p.z * z.x, 1e-9);
        EXPECT_NEAR(world[1], origin.y + p.x * x.y + p.y * y.y + p.z * z.y, 1e-9);
        EXPECT_NEAR(world[2], origin.z + p.x * x.z + p.y * y.z + p.z * z.z, 1e-9);
        ads_point again;
        // The way back subtracts the origin and projects onto each axis. This inverts the forward
        // map only because the frame is orthonormal.
        ASSERT_EQ(ov_Point_transWorldtoUCS(again, world), 1);
        const Vec3 relative{world[0] - origin.x, world[1] - origin.y, world[2] - origin.z};
        EXPECT_NEAR(again[0], dot(relative, x), 1e-9);
        EXPECT_NEAR(again[1], dot(relative, y), 1e-9);
        EXPECT_NEAR(again[2], dot(relative, z), 1e-9);
        // A direct round-trip check: the UCS z read back must equal the sample's own z.
        EXPECT_NEAR(again[2], p.z, 1e-9);
    }
    // Null arguments answer 0 instead of converting.
    EXPECT_EQ(ov_Point_transUCStoWorld(nullptr, nullptr), 0);
    hosted::resetSystemVariables();
}

TEST(PointConversions, PointListsToAndFromChains) {
    const double p[3] = {1, 2, 3}, q[3] = {4, 5, 6};
    // The point list is built from a variable argument list ending in a null pointer. The cast
    // gives that sentinel pointer type.
    ov_PointList* list = ov_PointList_create(p, q, static_cast<const double*>(nullptr));
    resbuf* chain = ov_PointList_toRb(list);
    // Each point is printed as its own parenthesised sublist, in list order.
    EXPECT_EQ(cadtest::lispText(chain), "(1.0 2.0 3.0) (4.0 5.0 6.0)");
    ov_PointList_destroy(list);
    ov_ResBuf_release(chain);

    // Strings and other entries are passed over; every point type counts.
    ads_point r = {7, 8, 9};
    // Inside the brackets only the RT3DPOINT and the 1011 entries are points, so two are
    // collected. The text "a" and the short 1 are skipped.
    chain = acutBuildList(RTLB, RTSTR, _T("a"), RT3DPOINT, p, RTSHORT, 1, 1011, r, RTLE, RTSTR,
                          _T("after"), 0);
    resbuf* cursor = chain;
    list = ov_PointList_fromRb(&cursor);
    ASSERT_EQ(ov_PointList_length(list), 2);
    // getNth counts from 0, so index 1 is the 1011 point r, whose z is 9.
    EXPECT_DOUBLE_EQ(ov_PointList_getNth(list, 1)[2], 9.0);
    ASSERT_NE(cursor, nullptr);
    // Reading stops just past the closing RTLE, leaving the cursor on the trailing text.
    EXPECT_EQ(cursor->restype, RTSTR);
    ov_PointList_destroy(list);
    cursor = cursor->rbnext;
    // From the plain text "after" no point list can be read, and null is answered.
    EXPECT_EQ(ov_PointList_fromRb(&cursor), nullptr);
    ov_ResBuf_release(chain);
    EXPECT_EQ(ov_PointList_toRb(nullptr), nullptr);
}

TEST_F(PointForms, PointAnswersAgreeWithPlainArithmetic) {
    // ov_Point_translateByAngle moves from (1,0,0) by distance 2 at 0.5 radians. The expected
    // point is therefore (1 + 2·cos 0.5, 2·sin 0.5, 0).
    const double c = std::cos(0.5), s = std::sin(0.5);
    const Vec3 crossed = cross({1, 2, 3}, {4, 5, 6});
    // Worked examples from the table. subtract answers the second point minus the first: (4−1,
    // 6−2, 8−3) = (3,4,5). translateByVector moves by distance 3 along the unit direction of
    // (0,0,2), so z goes from 1 to 4. computeOrthovec crosses (2,0,0) and (0,3,0) to get (0,0,6).
    // The two segments of intersectPoint are the diagonals of a 2-by-2 square and meet at (1,1,0).
    const struct {
        const char* call;
        double x, y, z;
    } cases[] = {
        {"(ov_Point_set 1.0 2.0 3.0)", 1, 2, 3},
        {"(ov_Vector_set 1 2.0 70000)", 1, 2, 70000},
        {"(ov_Point_setY 2.5)", 0, 2.5, 0},
        {"(ov_Vector_setZ 7)", 0, 0, 7},
        {"(ov_Point_copy '(1 2 3))", 1, 2, 3},
        {"(ov_Point_subtract '(1 2 3) '(4 6 8))", 3, 4, 5},
        {"(ov_Point_add '(1 2 3) '(4 6 8))", 5, 8, 11},
        {"(ov_Point_midpoint '(1 2 3) '(4 6 8))", 2.5, 4, 5.5},
        {"(ov_Point_translateByVector '(1 1 1) '(0 0 2) 3)", 1, 1, 4},
        {"(ov_Point_translateByAngle '(1 0 0) 0.5 2.0)", 1 + 2 * c, 2 * s, 0},
        {"(ov_Point_intersectPoint '(0 0 0) '(2 2 0) '(0 2 0) '(2 0 0))", 1, 1, 0},
        {"(ov_Vector_copy '(1 -2 3))", 1, -2, 3},
        {"(ov_Vector_negate '(1 -2 3))", -1, 2, -3},
        {"(ov_Vector_copyNormalize '(3 4 0))", 0.6, 0.8, 0},
        {"(ov_Vector_normalize '(0 0 -2))", 0, 0, -1},
        {"(ov_Vector_crossProduct '(1 2 3) '(4 5 6))", crossed.x, crossed.y, crossed.z},
        {"(ov_Vector_add '(1 2 3) '(4 5 6))", 5, 7, 9},
        {"(ov_Vector_subtract '(1 2 3) '(4 5 6))", 3, 3, 3},
        {"(ov_Vector_scale '(1 2 3) 2)", 2, 4, 6},
        {"(ov_Vector_computeVector '(1 1 1) '(4 5 1))", 3, 4, 0},
        {"(ov_Vector_computeNormal '(1 1 1) '(4 5 1))", 0.6, 0.8, 0},
        {"(ov_Vector_computeOrthovec '(1 1 1) '(3 1 1) '(1 4 1))", 0, 0, 6},
        {"(ov_Vector_computeOrthonorm '(1 1 1) '(3 1 1) '(1 4 1))", 0, 0, 1},
    };
    for (const auto& k : cases) {
        double xyz[3] = {0, 0, 0};
        // ASSERT stops at the first call that does not answer a 3D point, so the coordinate checks
        // never read an unset answer.
        ASSERT_TRUE(pointOf(k.call, xyz)) << k.call;
        EXPECT_NEAR(xyz[0], k.x, 1e-12) << k.call;
        EXPECT_NEAR(xyz[1], k.y, 1e-12) << k.call;
        EXPECT_NEAR(xyz[2], k.z, 1e-12) << k.call;
    }
}

TEST_F(PointForms, RealsTestsAndNil) {
    // Equality allows a small tolerance: 3.000001 matches 3 but 3.1 does not. between judges a
    // point by its projection onto the segment unless the trailing T is given. The point setters
    // take reals only, while ov_Vector_set accepts integers.
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"(ov_Point_getZ '(1 2 3))", "3.0"},
        {"(ov_Vector_getY '(1 2 3))", "2.0"},
        {"(ov_Point_distance '(1 2 3) '(4 6 3))", "5.0"},
        {"(ov_Vector_magnitude '(3 4 12))", "13.0"},
        {"(ov_Vector_dotProduct '(1 2 3) '(4 5 6))", "32.0"},
        {"(ov_Point_equal '(1 2 3) '(1 2 3.000001))", "T"},
        {"(ov_Point_equal '(1 2 3) '(1 2 3.1))", "nil"},
        {"(ov_Vector_orthogonal '(1 0 0) '(0 1 0))", "T"},
        {"(ov_Vector_parallel '(1 0 0) '(-2 0 0))", "T"},
        {"(ov_Point_colinear '(0 0 0) '(1 1 1) '(2 2 2))", "T"},
        {"(ov_Point_colinear '(0 0 0) '(1 1 1) '(2 2 3))", "nil"},
        {"(ov_Point_between '(5 0 0) '(0 0 0) '(10 0 0))", "T"},
        {"(ov_Point_between '(11 0 0) '(0 0 0) '(10 0 0))", "nil"},
        {"(ov_Point_between '(5 1 0) '(0 0 0) '(10 0 0))", "T"}, // by its projection
        {"(ov_Point_between '(5 1 0) '(0 0 0) '(10 0 0) T)", "nil"},
        // Wrong or missing arguments answer nil.
        {"(ov_Point_set 1 2.0 3.0)", "nil"}, // the point setters take reals only
        {"(ov_Point_setX 1)", "nil"},
        {"(ov_Point_getX '(1 2))", "nil"}, // a two-dimensional point
        {"(ov_Point_getX '(1 2 3 4))", "nil"},
        {"(ov_Point_distance '(1 2 3))", "nil"},
        {"(ov_Vector_set 1 2)", "nil"},
        {"(ov_Vector_scale '(1 2 3) \"2\")", "nil"},
        {"(ov_Vector_computeVector '(1 1 1) '(1 1 1))", "nil"}, // no length
        {"(ov_Vector_normalize '(0 0 0))", "nil"},
        {"(ov_Point_intersectPoint '(0 0 0) '(1 0 0) '(0 1 0) '(1 1 0))", "nil"}, // parallel
    };
    // Each call's printed answer is compared as text, so "5.0" and "5" count as different answers.
    for (const auto& k : cases)
        EXPECT_EQ(run(k.call), k.answer) << k.call;
}

TEST(PointConversions, HostGeometryConversionsAreExportedByName) {
    using ToHost = AcGePoint3d* (*)(AcGePoint3d*, const double*);
    using FromPoint = double* (*)(double*, const AcGePoint3d*);
    using FromVector = double* (*)(double*, const AcGeVector3d*);
    // RTLD_DEFAULT searches the symbols already loaded into the process. Finding these plain names
    // shows that the functions are exported unmangled, under exactly these names.
    auto toHost = reinterpret_cast<ToHost>(dlsym(RTLD_DEFAULT, "ov_Point_asAcGePoint3d"));
    auto fromPoint = reinterpret_cast<FromPoint>(dlsym(RTLD_DEFAULT, "ov_Point_asOv_Point"));
    auto fromVector = reinterpret_cast<FromVector>(dlsym(RTLD_DEFAULT, "ov_Vector_asOv_Vector"));
    ASSERT_TRUE(toHost && fromPoint && fromVector);

    const double point[3] = {1.5, -2, 7};
    AcGePoint3d host;
    // Each conversion answers its own destination pointer.
    EXPECT_EQ(toHost(&host, point), &host);
    EXPECT_EQ(host, AcGePoint3d(1.5, -2, 7));
    double back[3] = {0, 0, 0};
    EXPECT_EQ(fromPoint(back, &host), back);
    EXPECT_TRUE(back[0] == 1.5 && back[1] == -2 && back[2] == 7);
    const AcGeVector3d vector(0, 3, -4);
    EXPECT_EQ(fromVector(back, &vector), back);
    EXPECT_TRUE(back[0] == 0 && back[1] == 3 && back[2] == -4);
    // A null side answers null and writes nothing.
    EXPECT_EQ(toHost(nullptr, point), nullptr);
    EXPECT_EQ(toHost(&host, nullptr), nullptr);
    EXPECT_EQ(fromVector(back, nullptr), nullptr);
    // back still holds 3 from the vector converted before, which shows that the call with a null
    // source wrote nothing.
    EXPECT_EQ(back[1], 3);
}
