/* rotmatrix.cpp - 3 by 3 rotation matrices (see ov_rotmatrix.h). */
#include "ov_rotmatrix.h"

#include <math.h>

#include "ov_diag.h"
#include "ov_point.h"
#include "ov_quaternion.h"
#include "ov_vector.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_MATRIX, name)

#define HALF_TURN 3.1415926536

// Only the column count and the length of the first column are checked.
static bool isRotMatrix(const ov_RotMatrix* m) {
    return m && m->columns == 3 && m->column[0]->n == 3;
}

static bool validIndex(int index) {
    return index >= 0 && index < 3;
}

// Storage is by column: the element in row r, column c is values[r] of column c, and the returned
// reference lets callers assign through it.
static double& rotationAt(const ov_RotMatrix* m, int row, int column) {
    return m->column[column]->values[row];
}

/* Fills m from nine values row by row; m has been checked. */
static void setRows(ov_RotMatrix* m, const double values[9]) {
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            rotationAt(m, r, c) = values[3 * r + c];
    }
}

ov_RotMatrix* ov_RotMatrix_create(void) {
    TRACE("ov_RotMatrix_create");
    return ov_Matrix_create(3, 3);
}

void ov_RotMatrix_destroy(ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_destroy");
    ov_Matrix_destroy(m);
}

// Arguments are in row order: aRC is row R, column C.
int ov_RotMatrix_set(ov_RotMatrix* m, double a00, double a01, double a02, double a10, double a11,
                     double a12, double a20, double a21, double a22) {
    TRACE("ov_RotMatrix_set");
    if (!isRotMatrix(m))
        return 0;
    const double values[9] = {a00, a01, a02, a10, a11, a12, a20, a21, a22};
    setRows(m, values);
    return 1;
}

int ov_RotMatrix_setElement(ov_RotMatrix* m, int row, int column, double value) {
    TRACE("ov_RotMatrix_setElement");
    if (!isRotMatrix(m))
        return 0;
    // Index checks are left to ov_Matrix_setElement.
    return ov_Matrix_setElement(m, row, column, value);
}

int ov_RotMatrix_getElement(double* out, const ov_RotMatrix* m, int row, int column) {
    TRACE("ov_RotMatrix_getElement");
    if (!isRotMatrix(m))
        return 0;
    return ov_Matrix_getElement(out, m, row, column);
}

int ov_RotMatrix_setRowValues(ov_RotMatrix* m, int row, double a, double b, double c) {
    TRACE("ov_RotMatrix_setRowValues");
    const double xyz[3] = {a, b, c};
    return ov_RotMatrix_setRow(m, row, xyz);
}

int ov_RotMatrix_setColumnValues(ov_RotMatrix* m, int column, double a, double b, double c) {
    TRACE("ov_RotMatrix_setColumnValues");
    const double xyz[3] = {a, b, c};
    return ov_RotMatrix_setColumn(m, column, xyz);
}

int ov_RotMatrix_setRow(ov_RotMatrix* m, int row, const double* xyz) {
    TRACE("ov_RotMatrix_setRow");
    // setRow checks xyz itself, while setColumn leaves a null xyz to ov_Vector_copy.
    if (!isRotMatrix(m) || !validIndex(row) || !xyz)
        return 0;
    for (int c = 0; c < 3; c++)
        rotationAt(m, row, c) = xyz[c];
    return 1;
}

int ov_RotMatrix_setColumn(ov_RotMatrix* m, int column, const double* xyz) {
    TRACE("ov_RotMatrix_setColumn");
    if (!isRotMatrix(m) || !validIndex(column))
        return 0;
    return ov_Vector_copy(m->column[column]->values, xyz);
}

int ov_RotMatrix_getRow(double* xyz, const ov_RotMatrix* m, int row) {
    TRACE("ov_RotMatrix_getRow");
    if (!xyz || !isRotMatrix(m) || !validIndex(row))
        return 0;
    return ov_Vector_set(xyz, rotationAt(m, row, 0), rotationAt(m, row, 1), rotationAt(m, row, 2));
}

int ov_RotMatrix_getColumn(double* xyz, const ov_RotMatrix* m, int column) {
    TRACE("ov_RotMatrix_getColumn");
    if (!isRotMatrix(m) || !validIndex(column))
        return 0;
    return ov_Vector_copy(xyz, m->column[column]->values);
}

int ov_RotMatrix_setIdentity(ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_setIdentity");
    // Writes through ov_RotMatrix_set, which changes nothing when m fails the shape check.
    ov_RotMatrix_set(m, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
    return 0;
}

int ov_RotMatrix_isIdentity(const ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_isIdentity");
    if (!isRotMatrix(m))
        return 0;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            // Each element must lie within 1e-5 of the identity; a NaN element fails.
            if (!(fabs(rotationAt(m, r, c) - (r == c ? 1.0 : 0.0)) < 1e-5))
                return 0;
        }
    }
    return 1;
}

int ov_RotMatrix_equal(const ov_RotMatrix* a, const ov_RotMatrix* b) {
    TRACE("ov_RotMatrix_equal");
    if (!isRotMatrix(a) || !isRotMatrix(b))
        return 0;
    for (int c = 0; c < 3; c++) {
        // Columns are compared one by one with ov_Vector_equal and its tolerance.
        if (!ov_Vector_equal(a->column[c]->values, b->column[c]->values))
            return 0;
    }
    return 1;
}

int ov_RotMatrix_copy(ov_RotMatrix* dst, const ov_RotMatrix* src) {
    TRACE("ov_RotMatrix_copy");
    if (!isRotMatrix(dst) || !isRotMatrix(src))
        return 0;
    return ov_Matrix_copy(dst, src);
}

int ov_RotMatrix_multiply(ov_RotMatrix* out, const ov_RotMatrix* a, const ov_RotMatrix* b) {
    TRACE("ov_RotMatrix_multiply");
    if (!isRotMatrix(out) || !isRotMatrix(a) || !isRotMatrix(b))
        return 0;
    return ov_Matrix_multiply(out, a, b);
}

int ov_RotMatrix_getInverse(ov_RotMatrix* out, const ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_getInverse");
    if (!isRotMatrix(out) || !isRotMatrix(m))
        return 0;
    // The transpose equals the inverse only for orthonormal columns, as a true rotation has.
    return ov_Matrix_transpose(out, m);
}

int ov_RotMatrix_normalize(ov_RotMatrix* out, const ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_normalize");
    if (!isRotMatrix(out) || !isRotMatrix(m))
        return 0;
    // Each column is scaled to length 1 on its own; the columns are not made square to each other.
    // All three go to a buffer first, so out stays unchanged when any column has no length, and
    // out may be m.
    double axes[3][3];
    for (int c = 0; c < 3; c++) {
        if (!ov_Vector_copyNormalize(axes[c], m->column[c]->values))
            return 0;
    }
    for (int c = 0; c < 3; c++)
        ov_Vector_copy(out->column[c]->values, axes[c]);
    return 1;
}

int ov_RotMatrix_fromColumnVectors(ov_RotMatrix* m, const double* x, const double* y,
                                   const double* z) {
    TRACE("ov_RotMatrix_fromColumnVectors");
    // Writes the three columns only when m passes the shape check and all three vectors are given.
    if (isRotMatrix(m) && x && y && z) {
        ov_RotMatrix_setColumn(m, 0, x);
        ov_RotMatrix_setColumn(m, 1, y);
        ov_RotMatrix_setColumn(m, 2, z);
    }
    return 0;
}

int ov_RotMatrix_fromRowVectors(ov_RotMatrix* m, const double* r0, const double* r1,
                                const double* r2) {
    TRACE("ov_RotMatrix_fromRowVectors");
    if (isRotMatrix(m) && r0 && r1 && r2) {
        ov_RotMatrix_setRow(m, 0, r0);
        ov_RotMatrix_setRow(m, 1, r1);
        ov_RotMatrix_setRow(m, 2, r2);
    }
    return 0;
}

int ov_RotMatrix_fromAngle(ov_RotMatrix* m, double angle) {
    TRACE("ov_RotMatrix_fromAngle");
    // A turn about z: angle π/2 gives c 0 and s 1, so the rows are (0,-1,0), (1,0,0) and (0,0,1),
    // taking (1,0,0) to (0,1,0).
    double c = cos(angle), s = sin(angle);
    return ov_RotMatrix_set(m, c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0);
}

int ov_RotMatrix_rotate(ov_RotMatrix* out, const ov_RotMatrix* m, double xAngle, double yAngle,
                        double zAngle) {
    TRACE("ov_RotMatrix_rotate");
    if (!isRotMatrix(out) || !isRotMatrix(m))
        return 0;
    // The product goes to a separate matrix so out may be m; both temporaries are destroyed on
    // every path.
    ov_RotMatrix* turn = ov_RotMatrix_create();
    ov_RotMatrix* result = ov_RotMatrix_create();
    int done = turn && result && ov_RotMatrix_copy(result, m);
    /* applied to m in the order z, y, x */
    if (done) {
        // Each step multiplies the turn on the left, so the result is X·Y·Z·m and a point feels
        // the z turn first.
        ov_RotMatrix_fromAngle(turn, zAngle);
        done = ov_Matrix_multiply(result, turn, result);
    }
    if (done) {
        double c = cos(yAngle), s = sin(yAngle);
        ov_RotMatrix_set(turn, c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
        done = ov_Matrix_multiply(result, turn, result);
    }
    if (done) {
        double c = cos(xAngle), s = sin(xAngle);
        ov_RotMatrix_set(turn, 1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c);
        done = ov_Matrix_multiply(result, turn, result);
    }
    if (done)
        ov_Matrix_copy(out, result);
    ov_RotMatrix_destroy(turn);
    ov_RotMatrix_destroy(result);
    return done;
}

// x runs along origin and xPoint, y is the part of yPoint square to that line, pointing from the
// line toward yPoint, and z is x × y. With origin (0,0,0), xPoint (2,0,0) and yPoint (1,3,0), the
// foot is (1,0,0) and y is (0,1,0). A yPoint on the line fails.
int ov_RotMatrix_from3Points(ov_RotMatrix* m, const double* origin, const double* xPoint,
                             const double* yPoint) {
    TRACE("ov_RotMatrix_from3Points");
    double x[3], y[3], z[3], length;
    if (!isRotMatrix(m) || !ov_Vector_computeVector(x, origin, xPoint) || !ov_Vector_normalize(x))
        return 0;
    if (!ov_Point_getOrthoVector(y, origin, xPoint, yPoint) || !ov_Vector_normalize(y))
        return 0;
    ov_Vector_crossProduct(z, x, y);
    ov_Vector_magnitude(&length, z);
    if (!(length > 1e-5))
        return 0;
    ov_RotMatrix_fromColumnVectors(m, x, y, z);
    return 1;
}

int ov_RotMatrix_fromVectorsXY(ov_RotMatrix* m, const double* origin, const double* xDirection,
                               const double* yDirection) {
    TRACE("ov_RotMatrix_fromVectorsXY");
    double xPoint[3], yPoint[3];
    // Each direction becomes a point one unit from origin; a zero-length direction fails.
    if (!ov_Vector_copyNormalize(xPoint, xDirection) ||
        !ov_Vector_copyNormalize(yPoint, yDirection) || !ov_Point_add(xPoint, origin, xPoint) ||
        !ov_Point_add(yPoint, origin, yPoint))
        return 0;
    return ov_RotMatrix_from3Points(m, origin, xPoint, yPoint);
}

int ov_RotMatrix_fromRotAxisAndAngle(ov_RotMatrix* m, const double* axis, double angle) {
    TRACE("ov_RotMatrix_fromRotAxisAndAngle");
    double q[4];
    // The matrix is built through the quaternion, so a zero-length axis fails.
    if (!isRotMatrix(m) || !ov_Quaternion_fromRotAxisAndAngle(q, axis, angle))
        return 0;
    return ov_RotMatrix_fromQuaternion(m, q);
}

/* The part of unit(v) square to axis, normalised. */
static int squarePart(double* out, const double* axis, const double* v) {
    return ov_Vector_getOrthoVector(out, axis, v) && ov_Vector_normalize(out);
}

int ov_RotMatrix_fromVectors(ov_RotMatrix* m, const double* axis, const double* from,
                             const double* to) {
    TRACE("ov_RotMatrix_fromVectors");
    double q[4], length = 0.0;
    if (!isRotMatrix(m))
        return 0;
    // Without an axis, or with one of length 1e-5 or less, the turn goes straight from from to to.
    if (axis)
        ov_Vector_magnitude(&length, axis);
    // With a usable axis, from and to are reduced to their unit parts square to it, and the turn
    // is taken between those parts.
    if (length > 1e-5) {
        double f[3], t[3];
        if (!squarePart(f, axis, from) || !squarePart(t, axis, to))
            return 0;
        // Opposite parts get a half turn about the given axis, because ov_Quaternion_fromVectors
        // would pick a helper axis of its own for them.
        int turned = !ov_Vector_equal(f, t) && ov_Vector_parallel(f, t)
                         ? ov_Quaternion_fromRotAxisAndAngle(q, axis, HALF_TURN)
                         : ov_Quaternion_fromVectors(q, f, t);
        if (!turned)
            return 0;
    } else if (!ov_Quaternion_fromVectors(q, from, to)) {
        return 0;
    }
    return ov_RotMatrix_fromQuaternion(m, q);
}

int ov_RotMatrix_fromQuaternion(ov_RotMatrix* m, const double* q) {
    TRACE("ov_RotMatrix_fromQuaternion");
    if (!q)
        return 0;
    // The usual unit-quaternion formula: q (0,0,√½,√½) gives the same matrix as
    // ov_RotMatrix_fromAngle with π/2.
    double x = q[0], y = q[1], z = q[2], s = q[3];
    return ov_RotMatrix_set(
        m, 1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - z * s), 2.0 * (x * z + y * s),
        2.0 * (x * y + z * s), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - x * s),
        2.0 * (x * z - y * s), 2.0 * (y * z + x * s), 1.0 - 2.0 * (x * x + y * y));
}

int ov_RotMatrix_rotatePoint(double* xyz, const ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_rotatePoint");
    if (!xyz || !isRotMatrix(m))
        return 0;
    // Computes m times xyz as a column into a buffer, so each input component is read before xyz
    // is overwritten.
    double rotated[3];
    for (int r = 0; r < 3; r++)
        rotated[r] = rotationAt(m, r, 0) * xyz[0] + rotationAt(m, r, 1) * xyz[1] +
                     rotationAt(m, r, 2) * xyz[2];
    return ov_Vector_copy(xyz, rotated);
}

int ov_RotMatrix_rotateVector(double* xyz, const ov_RotMatrix* m) {
    TRACE("ov_RotMatrix_rotateVector");
    // A vector turns exactly as a point does here, since no translation is involved.
    return ov_RotMatrix_rotatePoint(xyz, m);
}

#undef TRACE
