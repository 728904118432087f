/* Tests of the transforms: their parts, transforming points, replacing the rotation, and the
 * transform between two coordinate systems checked by where it carries known points and by
 * composing it with the way back. */
#include <gtest/gtest.h>

#include <math.h>

#include "alloc_fault.h"
#include "ov_tmatrix.h"
#include "rotation_reference.h"
#include "triple_expect.h"

namespace {

void expectBottomRow(const ov_TMatrix* t) {
    for (int c = 0; c < 4; c++) {
        double value;
        ov_Matrix_getElement(&value, t, 3, c);
        EXPECT_EQ(value, c == 3 ? 1.0 : 0.0) << "column " << c;
    }
}

void expectIdentity(const ov_TMatrix* t) {
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            double value;
            ov_Matrix_getElement(&value, t, r, c);
            EXPECT_EQ(value, r == c ? 1.0 : 0.0) << r << "," << c;
        }
    }
}

/* The point with coordinates c in the system of origin o whose axes are those of the world
 * turned by angle about axis. */
void inSystem(double* out, const double* o, const double* axis, double angle, const double* c) {
    rodrigues(out, axis, angle, c);
    for (int i = 0; i < 3; i++)
        out[i] += o[i];
}

} // namespace

class TMatrix : public testing::Test {
protected:
    void SetUp() override { t = ov_TMatrix_create(); }
    void TearDown() override { ov_TMatrix_destroy(t); }
    ov_TMatrix* t = nullptr;
};

TEST_F(TMatrix, PiecesOfATransform) {
    expectIdentity(t);
    ov_Matrix_setElement(t, 3, 0, 5); /* set rewrites the bottom row */
    EXPECT_EQ(ov_TMatrix_set(t, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), 1);
    expectBottomRow(t);
    double origin[3];
    EXPECT_EQ(ov_TMatrix_getOrigin(origin, t), 1);
    expectTriple(origin, 4, 8, 12, 0);

    ov_RotMatrix* r = ov_RotMatrix_create();
    ov_RotMatrix_fromAngle(r, M_PI / 2);
    EXPECT_EQ(ov_TMatrix_setRMatrix(t, r), 1);
    ov_TMatrix_getOrigin(origin, t);
    expectTriple(origin, 4, 8, 12, 0); /* the translation stays */
    ov_RotMatrix* back = ov_RotMatrix_create();
    EXPECT_EQ(ov_TMatrix_getRMatrix(back, t), 1);
    EXPECT_EQ(ov_RotMatrix_equal(back, r), 1);
    const double shift[3] = {-1, 0, 2};
    EXPECT_EQ(ov_TMatrix_setOrigin(t, shift), 1);
    double p[3];
    const double x[3] = {1, 0, 0};
    EXPECT_EQ(ov_TMatrix_xform(p, t, x), 1);
    expectTriple(p, -1, 1, 2);
    EXPECT_EQ(ov_TMatrix_setRMatrix(r, t), 0); /* sizes are checked */
    EXPECT_EQ(ov_TMatrix_setIdentity(t), 1);
    expectIdentity(t);
    ov_RotMatrix_destroy(r);
    ov_RotMatrix_destroy(back);
}

TEST_F(TMatrix, TranslationCarriesPoints) {
    const double from[3] = {0, 0, 0}, to[3] = {10, 0, 0};
    EXPECT_EQ(ov_TMatrix_createForTranslation(t, from, to), 1);
    double p[3] = {1, 2, 3};
    EXPECT_EQ(ov_TMatrix_xform(p, t, p), 1); /* into the same storage */
    expectTriple(p, 11, 2, 3, 0);
}

TEST_F(TMatrix, RotateReplacesTheRotationAndKeepsTheTranslation) {
    ov_TMatrix_set(t, 0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3);
    ov_TMatrix* out = ov_TMatrix_create();
    EXPECT_EQ(ov_TMatrix_rotate(out, t, 0, 0, M_PI), 1);
    const double x[3] = {1, 0, 0};
    double p[3];
    ov_TMatrix_xform(p, out, x);
    expectTriple(p, 0, 2, 3); /* (-1, 0, 0) moved by (1, 2, 3): the old quarter turn is gone */
    EXPECT_EQ(ov_TMatrix_rotate(t, t, M_PI / 2, 0, 0), 1);
    const double y[3] = {0, 1, 0};
    ov_TMatrix_xform(p, t, y);
    expectTriple(p, 1, 2, 4);
    expectBottomRow(t);
    ov_TMatrix_destroy(out);
}

TEST_F(TMatrix, SystemsWithTheSameAxesDifferByATranslation) {
    /* the x axes point the same way, and so do the steps from the x points to the y points */
    const double o1[3] = {1, 2, 3}, x1[3] = {5, 2, 3}, y1[3] = {6, 3, 3};
    const double o2[3] = {-4, 0, 1}, x2[3] = {-3, 0, 1}, y2[3] = {-1, 2, 1};
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o1, x1, y1, o2, x2, y2), 1);
    ov_RotMatrix* r = ov_RotMatrix_create();
    ov_TMatrix_getRMatrix(r, t);
    EXPECT_EQ(ov_RotMatrix_isIdentity(r), 1);
    double shift[3];
    ov_TMatrix_getOrigin(shift, t);
    expectTriple(shift, -5, -2, -2, 0); /* exactly o2 - o1 */
    ov_RotMatrix_destroy(r);
}

TEST_F(TMatrix, TransformBetweenTwoCoordinateSystems) {
    /* system 1: origin (1, 2, 3), axes turned 0.7 about (1, 1, 0); system 2: origin
     * (10, -4, 2), axes turned -2.1 about (-1, 2, 3) */
    const double axis1[3] = {1, 1, 0}, axis2[3] = {-1, 2, 3};
    const double angle1 = 0.7, angle2 = -2.1;
    const double o1[3] = {1, 2, 3}, o2[3] = {10, -4, 2};
    const double onX[3] = {2.5, 0, 0}, inPlane[3] = {-1, 4, 0};
    double x1[3], y1[3], x2[3], y2[3];
    inSystem(x1, o1, axis1, angle1, onX);
    inSystem(y1, o1, axis1, angle1, inPlane);
    inSystem(x2, o2, axis2, angle2, onX);
    inSystem(y2, o2, axis2, angle2, inPlane);
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o1, x1, y1, o2, x2, y2), 1);
    expectBottomRow(t);
    /* a point with coordinates c in system 1 lands on the point with coordinates c in 2 */
    const double coordinates[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {3, -2, 5}};
    for (const double* c : coordinates) {
        double p[3], want[3];
        inSystem(p, o1, axis1, angle1, c);
        inSystem(want, o2, axis2, angle2, c);
        ov_TMatrix_xform(p, t, p);
        expectTriple(p, want);
    }
    /* followed by the way back it is the identity */
    ov_TMatrix* back = ov_TMatrix_create();
    EXPECT_EQ(ov_TMatrix_createFromUCS(back, o2, x2, y2, o1, x1, y1), 1);
    EXPECT_EQ(ov_Matrix_multiply(back, back, t), 1);
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            double value;
            ov_Matrix_getElement(&value, back, r, c);
            EXPECT_NEAR(value, r == c ? 1.0 : 0.0, 1e-12) << r << "," << c;
        }
    }
    ov_TMatrix_destroy(back);
}

TEST_F(TMatrix, DegenerateSystemsAreRefused) {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, onAxis[3] = {3, 0, 0};
    const double o2[3] = {5, 5, 5}, x2[3] = {5, 6, 5}, y2[3] = {5, 5, 6};
    ov_TMatrix_set(t, 0, 1, 0, 7, 1, 0, 0, 7, 0, 0, 1, 7);
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o, x, onAxis, o2, x2, y2), 0);
    expectIdentity(t);
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o, o, y, o2, x2, y2), 0);
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o, x, y, o2, o2, y2), 0);
    expectIdentity(t);
    EXPECT_EQ(ov_TMatrix_createFromUCS(t, o, x, y, nullptr, x2, y2), 0);
}

TEST_F(TMatrix, OutOfMemoryLeavesTheIdentity) {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double o2[3] = {5, 5, 5}, x2[3] = {5, 6, 5}, y2[3] = {4, 5, 5};
    const double c[3] = {2, 0, 0};
    int failures = alloc_fault::failEachAllocation([&] {
        double p[3];
        if (ov_TMatrix_createFromUCS(t, o, x, y, o2, x2, y2)) {
            ov_TMatrix_xform(p, t, c);
            expectTriple(p, 5, 7, 5);
        } else {
            expectIdentity(t);
        }
    });
    EXPECT_GT(failures, 4);
}
