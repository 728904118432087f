/* Tests of the rotation matrices: element access, the identity test, the answers of 0,
 * rotations by known angles, composition with the inverse, coordinate systems from points
 * and directions, and agreement with quaternions and Rodrigues' formula. */
#include <gtest/gtest.h>

#include <math.h>

#include "alloc_fault.h"
#include "ov_quaternion.h"
#include "ov_rotmatrix.h"
#include "rotation_reference.h"
#include "triple_expect.h"

namespace {

/* m p into out, for a point given by value. */
void rotated(double* out, const ov_RotMatrix* m, double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    // The point is loaded into out and rotated in place. The ASSERT returns only from this helper,
    // not from the test.
    ASSERT_EQ(ov_RotMatrix_rotatePoint(out, m), 1);
}

/* Expects m to equal the rows given, within tolerance. */
void expectRows(const ov_RotMatrix* m, const double rows[3][3], double tolerance = 1e-9) {
    for (int r = 0; r < 3; r++) {
        double row[3];
        ASSERT_EQ(ov_RotMatrix_getRow(row, m, r), 1);
        SCOPED_TRACE(testing::Message() << "row " << r);
        expectTriple(row, rows[r], tolerance);
    }
}

/* Expects m to turn a few vectors as Rodrigues' formula does about axis by angle. */
void expectRotation(const ov_RotMatrix* m, const double* axis, double angle) {
    const double vectors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.3, -1.2, 2.5}};
    for (const double* v : vectors) {
        double got[3] = {v[0], v[1], v[2]}, want[3];
        // The vector is turned in place and compared with Rodrigues' formula applied to the
        // original.
        ov_RotMatrix_rotateVector(got, m);
        rodrigues(want, axis, angle, v);
        expectTriple(got, want);
    }
}

const double identityRows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

} // namespace

// Each test gets a fresh matrix from SetUp. RowsColumnsAndElements relies on it starting as the
// exact identity.
class RotMatrix : public testing::Test {
protected:
    void SetUp() override { m = ov_RotMatrix_create(); }
    void TearDown() override { ov_RotMatrix_destroy(m); }
    ov_RotMatrix* m = nullptr;
};

TEST_F(RotMatrix, RowsColumnsAndElements) {
    expectRows(m, identityRows, 0);
    const double xyz[3] = {1, 2, 3};
    // Index arguments are row then column, counted from 0.
    EXPECT_EQ(ov_RotMatrix_setRow(m, 0, xyz), 1);
    const double afterRow[3][3] = {{1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    expectRows(m, afterRow, 0);
    // setColumnValues replaces column 2, so the rows become (1, 2, 7), (0, 1, 8), (0, 0, 9) and
    // column 1 reads (2, 1, 0).
    EXPECT_EQ(ov_RotMatrix_setColumnValues(m, 2, 7, 8, 9), 1);
    const double afterColumn[3][3] = {{1, 2, 7}, {0, 1, 8}, {0, 0, 9}};
    expectRows(m, afterColumn, 0);
    double column[3], value;
    EXPECT_EQ(ov_RotMatrix_getColumn(column, m, 1), 1);
    expectTriple(column, 2, 1, 0, 0);
    EXPECT_EQ(ov_RotMatrix_setElement(m, 2, 0, -5), 1);
    EXPECT_EQ(ov_RotMatrix_getElement(&value, m, 2, 0), 1);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(ov_RotMatrix_setRowValues(m, 1, 4, 5, 6), 1);
    EXPECT_EQ(ov_RotMatrix_set(m, 1, 2, 3, 4, 5, 6, 7, 8, 9), 1);
    const double nine[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    expectRows(m, nine, 0);

    // Indices outside 0 to 2 are refused with 0.
    EXPECT_EQ(ov_RotMatrix_setRow(m, 3, xyz), 0);
    EXPECT_EQ(ov_RotMatrix_getColumn(column, m, -1), 0);
    EXPECT_EQ(ov_RotMatrix_setElement(m, 0, 3, 1), 0);
    // A general 4 by 4 ov_Matrix is passed where a rotation matrix is expected. setRow and copy
    // both refuse it, and m keeps its values.
    ov_Matrix* square4 = ov_Matrix_create(4, 4);
    EXPECT_EQ(ov_RotMatrix_setRow(square4, 0, xyz), 0); /* not a 3 by 3 matrix */
    EXPECT_EQ(ov_RotMatrix_copy(m, square4), 0);
    ov_Matrix_destroy(square4);
    expectRows(m, nine, 0);
}

TEST_F(RotMatrix, IdentityTestComparesAbsoluteDifferences) {
    struct Case {
        int row, column;
        double value;
        int identity;
    } cases[] = {
        {0, 0, 1, 1},        {0, 1, 0.000009, 1}, {2, 1, -0.000009, 1},
        {1, 1, 1.000009, 1}, {1, 1, 0.999991, 1}, {0, 2, 0.00001, 0},
        {0, 2, -0.00001, 0}, {2, 2, 0.99998, 0},  {1, 0, -0.5, 0},
    };
    // Each case changes one element of the identity. Differences of 0.000009 in either direction
    // still count as identity, while 0.00001 and 0.00002 do not. So the bound on each element's
    // absolute difference lies between those values.
    for (const Case& c : cases) {
        ov_RotMatrix_setIdentity(m);
        ov_RotMatrix_setElement(m, c.row, c.column, c.value);
        EXPECT_EQ(ov_RotMatrix_isIdentity(m), c.identity)
            << c.row << "," << c.column << " = " << c.value;
    }
    // diag(−1, −1, 1) is a proper rotation, a half turn about z, yet it is not the identity.
    ov_RotMatrix_set(m, -1, 0, 0, 0, -1, 0, 0, 0, 1);
    EXPECT_EQ(ov_RotMatrix_isIdentity(m), 0);
}

TEST_F(RotMatrix, SomeSettersAnswerZeroWhenDone) {
    ov_RotMatrix_set(m, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    // These three setters answer 0 on success, so callers must not read 0 as failure here.
    EXPECT_EQ(ov_RotMatrix_setIdentity(m), 0);
    expectRows(m, identityRows, 0);
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
    // fromRowVectors places a, b and c as rows, and fromColumnVectors places them as columns.
    EXPECT_EQ(ov_RotMatrix_fromRowVectors(m, a, b, c), 0);
    const double rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    expectRows(m, rows, 0);
    EXPECT_EQ(ov_RotMatrix_fromColumnVectors(m, a, b, c), 0);
    const double columns[3][3] = {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}};
    expectRows(m, columns, 0);
}

TEST_F(RotMatrix, RotationsByKnownAngles) {
    double p[3];
    // fromAngle turns counterclockwise about z: (1, 0, 0) goes to (0, 1, 0).
    EXPECT_EQ(ov_RotMatrix_fromAngle(m, M_PI / 2), 1);
    rotated(p, m, 1, 0, 0);
    expectTriple(p, 0, 1, 0);
    EXPECT_EQ(ov_RotMatrix_fromAngle(m, M_PI / 6), 1);
    // At π/6, (2, 0, 5) goes to (2 cos 30°, 2 sin 30°, 5) = (√3, 1, 5). z is untouched.
    rotated(p, m, 2, 0, 5);
    expectTriple(p, sqrt(3.0), 1, 5);

    const double zAxis[3] = {0, 0, 1}, xAxis[3] = {1, 0, 0}, yAxis[3] = {0, 1, 0};
    ov_RotMatrix_setIdentity(m);
    // The angle arguments are about x, y and z in that order. Input and output may be the same
    // matrix.
    EXPECT_EQ(ov_RotMatrix_rotate(m, m, 0, 0, 0.8), 1);
    expectRotation(m, zAxis, 0.8);
    ov_RotMatrix_setIdentity(m);
    EXPECT_EQ(ov_RotMatrix_rotate(m, m, 0.8, 0, 0), 1);
    expectRotation(m, xAxis, 0.8);
    /* the y rotation turns x towards +z: about y by the negative angle */
    ov_RotMatrix_setIdentity(m);
    EXPECT_EQ(ov_RotMatrix_rotate(m, m, 0, M_PI / 2, 0), 1);
    rotated(p, m, 1, 0, 0);
    expectTriple(p, 0, 0, 1);
    // A right-handed quarter turn about y sends x to −z, so turning x to +z matches Rodrigues with
    // −π/2.
    expectRotation(m, yAxis, -M_PI / 2);
    /* z first, then y, then x: x -> y -> y -> z */
    ov_RotMatrix_setIdentity(m);
    EXPECT_EQ(ov_RotMatrix_rotate(m, m, M_PI / 2, M_PI / 2, M_PI / 2), 1);
    rotated(p, m, 1, 0, 0);
    expectTriple(p, 0, 0, 1);
    rotated(p, m, 0, 0, 1); /* z -> z -> -x -> -x */
    expectTriple(p, -1, 0, 0);
}

TEST_F(RotMatrix, ComposingWithTheInverseGivesTheIdentity) {
    ov_RotMatrix* inverse = ov_RotMatrix_create();
    ov_RotMatrix* product = ov_RotMatrix_create();
    // m starts as the identity from SetUp.
    EXPECT_EQ(ov_RotMatrix_rotate(m, m, 0.3, -1.1, 2.4), 1);
    EXPECT_EQ(ov_RotMatrix_isIdentity(m), 0);
    EXPECT_EQ(ov_RotMatrix_getInverse(inverse, m), 1);
    EXPECT_EQ(ov_RotMatrix_multiply(product, m, inverse), 1);
    // Both orders of the product with the inverse must pass the identity test's tolerance.
    EXPECT_EQ(ov_RotMatrix_isIdentity(product), 1);
    EXPECT_EQ(ov_RotMatrix_multiply(product, inverse, m), 1);
    EXPECT_EQ(ov_RotMatrix_isIdentity(product), 1);
    /* rotating on from an existing rotation composes: R(a) R(b) = R(a + b) about z */
    ov_RotMatrix_fromAngle(m, 0.5);
    // Here output and input differ: product is m turned on by a further 0.7 about z.
    ov_RotMatrix_rotate(product, m, 0, 0, 0.7);
    ov_RotMatrix_fromAngle(inverse, 1.2);
    EXPECT_EQ(ov_RotMatrix_equal(product, inverse), 1);
    // inverse is reused as scratch. Changing its element (0, 1) to 0.5 must break the equality.
    ov_RotMatrix_setElement(inverse, 0, 1, 0.5);
    EXPECT_EQ(ov_RotMatrix_equal(product, inverse), 0);
    ov_RotMatrix_destroy(inverse);
    ov_RotMatrix_destroy(product);
}

TEST_F(RotMatrix, AxisAndAngleAgreesWithRodriguesAndTheQuaternion) {
    const double axes[][3] = {{0, 0, 1}, {1, 1, 1}, {-2, 0.5, 3}};
    for (const double* axis : axes) {
        for (double angle : {0.4, -2.0, M_PI}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle);
            // The axes are not of unit length, and the angles include a negative one and a half
            // turn.
            EXPECT_EQ(ov_RotMatrix_fromRotAxisAndAngle(m, axis, angle), 1);
            expectRotation(m, axis, angle);
            /* the same rotation through its quaternion: q v q* */
            double q[4], conjugate[4], v[4] = {0.3, -1.2, 2.5, 0}, matrixForm[3] = {0.3, -1.2, 2.5};
            ov_Quaternion_fromRotAxisAndAngle(q, axis, angle);
            ov_Quaternion_getConjugate(conjugate, q);
            // v serves as both output and input. After the two products its first three elements
            // hold the turned vector, and expectTriple compares only those.
            ov_Quaternion_multiply(v, q, v);
            ov_Quaternion_multiply(v, v, conjugate);
            // m is rebuilt from the same quaternion, so its rotation must match q v q*.
            ov_RotMatrix_fromQuaternion(m, q);
            ov_RotMatrix_rotateVector(matrixForm, m);
            expectTriple(matrixForm, v);
        }
    }
    const double none[3] = {0, 0, 0};
    // A zero axis is refused with 0.
    EXPECT_EQ(ov_RotMatrix_fromRotAxisAndAngle(m, none, 1.0), 0);
}

TEST_F(RotMatrix, CoordinateSystemsFromPointsAndDirections) {
    const double origin[3] = {0, 0, 0}, xPoint[3] = {2, 0, 0}, yPoint[3] = {5, 3, 0};
    // The x axis runs from the first point to the second. The y axis runs along the part of the
    // third point, less the first, that is square to x. These points give the identity.
    EXPECT_EQ(ov_RotMatrix_from3Points(m, origin, xPoint, yPoint), 1);
    expectRows(m, identityRows);
    /* x along +y, the y point on the -x side: a quarter turn about z */
    const double o[3] = {1, 1, 1}, x[3] = {1, 3, 1}, y[3] = {0, 5, 1};
    // Worked: x = (1, 3, 1) − o = (0, 2, 0). y = (0, 5, 1) − o = (−1, 4, 0), whose part square to
    // x is (−1, 0, 0). Then z = x × y = (0, 0, 1). The unit axes are the columns of the result,
    // which gives the rows below.
    EXPECT_EQ(ov_RotMatrix_from3Points(m, o, x, y), 1);
    const double quarter[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    expectRows(m, quarter);
    /* points that span no plane are refused and m stays */
    const double onAxis[3] = {1, 7, 1};
    // Collinear points, equal points or a repeated point span no plane and answer 0.
    EXPECT_EQ(ov_RotMatrix_from3Points(m, o, x, onAxis), 0);
    EXPECT_EQ(ov_RotMatrix_from3Points(m, o, o, y), 0);
    EXPECT_EQ(ov_RotMatrix_from3Points(m, o, x, o), 0);
    expectRows(m, quarter);

    const double xDirection[3] = {0, 5, 0}, yDirection[3] = {-3, 3, 0};
    // The directions are used as given, not measured from the point: (0, 5, 0) less o would not
    // lie along +y. The y direction's part square to x is (−3, 0, 0), giving the same quarter
    // turn.
    EXPECT_EQ(ov_RotMatrix_fromVectorsXY(m, o, xDirection, yDirection), 1);
    expectRows(m, quarter);
    const double tilted[3] = {0, 1, 1};
    // Worked: x = (1, 0, 0), y = (0, 1, 1)/√2 and z = x × y = (0, −√0.5, √0.5) form the columns.
    EXPECT_EQ(ov_RotMatrix_fromVectorsXY(m, origin, xPoint, tilted), 1);
    const double tiltedRows[3][3] = {
        {1, 0, 0}, {0, sqrt(0.5), -sqrt(0.5)}, {0, sqrt(0.5), sqrt(0.5)}};
    expectRows(m, tiltedRows);
}

TEST_F(RotMatrix, FromVectorsTurnsOneDirectionOntoAnother) {
    const double pairs[][2][3] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{1, 2, 3}, {-2, 0.5, 1}},
        {{0, 0, 2}, {0, 0, -1}},
    };
    for (const auto& pair : pairs) {
        // With a null axis, fromVectors turns the first direction onto the second. The third pair
        // are opposite directions.
        EXPECT_EQ(ov_RotMatrix_fromVectors(m, nullptr, pair[0], pair[1]), 1);
        double got[3] = {pair[0][0], pair[0][1], pair[0][2]}, gotLength = 0, wantLength = 0;
        ov_RotMatrix_rotateVector(got, m);
        for (int i = 0; i < 3; i++) {
            gotLength += got[i] * got[i];
            wantLength += pair[1][i] * pair[1][i];
        }
        const double* want = pair[1];
        // A rotation keeps length, so the turned vector has the length of pair[0]. scale stretches
        // the target to that length.
        double scale = sqrt(gotLength / wantLength);
        expectTriple(got, want[0] * scale, want[1] * scale, want[2] * scale);
    }
    /* about a given axis the parts square to it are turned onto each other */
    const double zAxis[3] = {0, 0, 4}, from[3] = {1, 0, 1}, to[3] = {0, 2, 5};
    // About z, (1, 0, 1) and (0, 2, 5) have square parts (1, 0, 0) and (0, 2, 0), so the result is
    // a quarter turn.
    EXPECT_EQ(ov_RotMatrix_fromVectors(m, zAxis, from, to), 1);
    expectRotation(m, zAxis, M_PI / 2);
    const double opposite[3] = {-1, 0, 3};
    // (−1, 0, 3) has the square part (−1, 0, 0), opposite to (1, 0, 0), so the result is a half
    // turn.
    EXPECT_EQ(ov_RotMatrix_fromVectors(m, zAxis, from, opposite), 1);
    expectRotation(m, zAxis, 3.1415926536);
    const double along[3] = {0, 0, -2};
    // (0, 0, −2) lies along the axis and has no square part, so the call answers 0.
    EXPECT_EQ(ov_RotMatrix_fromVectors(m, zAxis, along, to), 0);
    /* an axis too short to count is ignored */
    const double shortAxis[3] = {0, 1e-6, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // With the axis ignored, x onto y is the plain quarter turn about z.
    EXPECT_EQ(ov_RotMatrix_fromVectors(m, shortAxis, x, y), 1);
    expectRotation(m, zAxis, M_PI / 2);
}

TEST_F(RotMatrix, NormalizeScalesEachColumn) {
    ov_RotMatrix* out = ov_RotMatrix_create();
    ov_RotMatrix_set(m, 0, 3, 0, -2, 0, 0, 0, 0, 0.5);
    // Each column is scaled to unit length: (0, −2, 0), (3, 0, 0) and (0, 0, 0.5) become (0, −1,
    // 0), (1, 0, 0) and (0, 0, 1).
    EXPECT_EQ(ov_RotMatrix_normalize(out, m), 1);
    const double quarter[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    expectRows(out, quarter);
    ov_RotMatrix_setColumnValues(m, 1, 0, 0, 1e-6);
    // A column of length 1e-6 makes normalize answer 0 and leave out exactly as it was.
    EXPECT_EQ(ov_RotMatrix_normalize(out, m), 0);
    expectRows(out, quarter, 0);
    ov_RotMatrix_destroy(out);
}

TEST_F(RotMatrix, RotateFailsWholeWithoutMemory) {
    ov_RotMatrix_fromAngle(m, 0.25);
    // The lambda runs under failEachAllocation. A failed rotate must leave m holding the 0.25
    // rotation, even though m is both input and output. A successful rotate is undone by resetting
    // m to 0.25, so every run starts alike.
    int failures = alloc_fault::failEachAllocation([&] {
        if (!ov_RotMatrix_rotate(m, m, 0, 0, 0.5)) {
            const double axis[3] = {0, 0, 1};
            expectRotation(m, axis, 0.25);
        } else {
            ov_RotMatrix_fromAngle(m, 0.25);
        }
    });
    // More than two runs must meet a failure.
    EXPECT_GT(failures, 2);
}
