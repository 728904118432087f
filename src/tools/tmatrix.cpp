/* tmatrix.cpp - 4 by 4 transforms (see ov_tmatrix.h). */
#include "ov_tmatrix.h"

#include "ov_diag.h"
#include "ov_vector.h"

// Every public function here begins with TRACE, naming itself under the matrix diagnostic
// condition.
#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_MATRIX, name)

// Only the column count and the first column's length are checked; the other columns are taken to
// be as long.
static bool isTMatrix(const ov_TMatrix* t) {
    return t && t->columns == 4 && t->column[0]->n == 4;
}

static bool validRotation(const ov_RotMatrix* r) {
    return r && r->columns == 3 && r->column[0]->n == 3;
}

// Storage is by column, so row r of column c is column[c]->values[r]; the reference lets callers
// write through it.
static double& elementAt(const ov_Matrix* m, int row, int column) {
    return m->column[column]->values[row];
}

ov_TMatrix* ov_TMatrix_create(void) {
    TRACE("ov_TMatrix_create");
    return ov_Matrix_create(4, 4);
}

void ov_TMatrix_destroy(ov_TMatrix* t) {
    TRACE("ov_TMatrix_destroy");
    ov_Matrix_destroy(t);
}

// The twelve arguments are the top three rows in row order; the fourth row is always written 0, 0,
// 0, 1, and a03, a13, a23 form the origin column.
int ov_TMatrix_set(ov_TMatrix* t, double a00, double a01, double a02, double a03, double a10,
                   double a11, double a12, double a13, double a20, double a21, double a22,
                   double a23) {
    TRACE("ov_TMatrix_set");
    if (!isTMatrix(t))
        return 0;
    const double values[16] = {a00, a01, a02, a03, a10, a11, a12, a13,
                               a20, a21, a22, a23, 0.0, 0.0, 0.0, 1.0};
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++)
            elementAt(t, r, c) = values[4 * r + c];
    }
    return 1;
}

int ov_TMatrix_setIdentity(ov_TMatrix* t) {
    TRACE("ov_TMatrix_setIdentity");
    return ov_TMatrix_set(t, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// Writes only the first three rows of column 3, leaving the rotation part as it was.
int ov_TMatrix_setOrigin(ov_TMatrix* t, const double* xyz) {
    TRACE("ov_TMatrix_setOrigin");
    if (!isTMatrix(t) || !xyz)
        return 0;
    for (int r = 0; r < 3; r++)
        elementAt(t, r, 3) = xyz[r];
    return 1;
}

int ov_TMatrix_getOrigin(double* xyz, const ov_TMatrix* t) {
    TRACE("ov_TMatrix_getOrigin");
    if (!isTMatrix(t))
        return 0;
    // Column 3 holds four values; only the first three are copied.
    return ov_Vector_copy(xyz, t->column[3]->values);
}

// Copies the 3 by 3 into the top left and resets the bottom row to 0, 0, 0, 1; the origin column
// is left as it was.
int ov_TMatrix_setRMatrix(ov_TMatrix* t, const ov_RotMatrix* r) {
    TRACE("ov_TMatrix_setRMatrix");
    if (!isTMatrix(t) || !validRotation(r))
        return 0;
    for (int row = 0; row < 3; row++) {
        for (int c = 0; c < 3; c++)
            elementAt(t, row, c) = elementAt(r, row, c);
    }
    for (int c = 0; c < 3; c++)
        elementAt(t, 3, c) = 0.0;
    elementAt(t, 3, 3) = 1.0;
    return 1;
}

// r must already be a 3 by 3 matrix; it is filled, not created.
int ov_TMatrix_getRMatrix(ov_RotMatrix* r, const ov_TMatrix* t) {
    TRACE("ov_TMatrix_getRMatrix");
    if (!isTMatrix(t) || !validRotation(r))
        return 0;
    for (int row = 0; row < 3; row++) {
        for (int c = 0; c < 3; c++)
            elementAt(r, row, c) = elementAt(t, row, c);
    }
    return 1;
}

int ov_TMatrix_rotate(ov_TMatrix* out, const ov_TMatrix* t, double xAngle, double yAngle,
                      double zAngle) {
    TRACE("ov_TMatrix_rotate");
    if (!isTMatrix(out) || !isTMatrix(t))
        return 0;
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    // The rotation is built in a fresh matrix, and out then takes t's contents with the rotation
    // part replaced, so t's origin survives while t's own rotation does not enter the result.
    int done = rotation && ov_RotMatrix_rotate(rotation, rotation, xAngle, yAngle, zAngle);
    if (done) {
        ov_Matrix_copy(out, t);
        ov_TMatrix_setRMatrix(out, rotation);
    }
    ov_RotMatrix_destroy(rotation);
    return done;
}

int ov_TMatrix_xform(double* out, const ov_TMatrix* t, const double* xyz) {
    TRACE("ov_TMatrix_xform");
    if (!out || !isTMatrix(t) || !xyz)
        return 0;
    // Results go to a local first, so out may be the same array as xyz; the fourth row plays no
    // part. With origin (1, 2, 3) and no rotation, (1, 0, 0) becomes (2, 2, 3).
    double moved[3];
    for (int r = 0; r < 3; r++)
        moved[r] = elementAt(t, r, 0) * xyz[0] + elementAt(t, r, 1) * xyz[1] +
                   elementAt(t, r, 2) * xyz[2] + elementAt(t, r, 3);
    return ov_Vector_copy(out, moved);
}

int ov_TMatrix_createForTranslation(ov_TMatrix* t, const double* from, const double* to) {
    TRACE("ov_TMatrix_createForTranslation");
    double shift[3];
    // The subtraction gives to minus from: from (1, 1, 1) and to (3, 1, 1) set the origin column
    // to (2, 0, 0), carrying from onto to. When it fails t is left untouched.
    if (!isTMatrix(t) || !ov_Vector_subtract(shift, from, to))
        return 0;
    ov_TMatrix_setIdentity(t);
    return ov_TMatrix_setOrigin(t, shift);
}

/* 1 when the directions from a to b and from c to d are the same; 0 also when either
 * cannot be made a direction. */
static bool sameDirection(const double* a, const double* b, const double* c, const double* d) {
    double first[3], second[3];
    // first is b minus a and second d minus c; a length under the tolerance fails normalisation
    // and so reads as no match.
    ov_Vector_subtract(first, a, b);
    ov_Vector_subtract(second, c, d);
    return ov_Vector_normalize(first) && ov_Vector_normalize(second) &&
           ov_Vector_equal(first, second);
}

/* t := T2 T1, where T1 carries world coordinates into system 1 (rotation R1 transposed,
 * translation R1 transposed times -o1) and T2 carries system 2 coordinates into the world
 * (rotation R2, translation o2). 0 when a system cannot be made or memory runs out. */
static int systemToSystem(ov_TMatrix* t, const double* o1, const double* x1, const double* y1,
                          const double* o2, const double* x2, const double* y2) {
    ov_RotMatrix* r1 = ov_RotMatrix_create();
    ov_RotMatrix* r2 = ov_RotMatrix_create();
    ov_TMatrix* toSystem1 = ov_TMatrix_create();
    ov_TMatrix* fromSystem2 = ov_TMatrix_create();
    // The chain stops at the first failed allocation or system and skips the rest; r1 is inverted
    // in place.
    int done = r1 && r2 && toSystem1 && fromSystem2 && ov_RotMatrix_from3Points(r1, o1, x1, y1) &&
               ov_RotMatrix_from3Points(r2, o2, x2, y2) && ov_RotMatrix_getInverse(r1, r1);
    if (done) {
        double origin1[3];
        ov_Vector_negate(origin1, o1);
        ov_RotMatrix_rotatePoint(origin1, r1);
        ov_TMatrix_setRMatrix(toSystem1, r1);
        ov_TMatrix_setOrigin(toSystem1, origin1);
        ov_TMatrix_setRMatrix(fromSystem2, r2);
        ov_TMatrix_setOrigin(fromSystem2, o2);
        done = ov_Matrix_multiply(t, fromSystem2, toSystem1);
    }
    // All four temporaries are released on every path.
    ov_RotMatrix_destroy(r1);
    ov_RotMatrix_destroy(r2);
    ov_TMatrix_destroy(toSystem1);
    ov_TMatrix_destroy(fromSystem2);
    return done;
}

int ov_TMatrix_createFromUCS(ov_TMatrix* t, const double* o1, const double* x1, const double* y1,
                             const double* o2, const double* x2, const double* y2) {
    TRACE("ov_TMatrix_createFromUCS");
    if (!isTMatrix(t) || !o1 || !x1 || !y1 || !o2 || !x2 || !y2)
        return 0;
    // t starts as the identity so the shortcut below need only set its origin.
    ov_TMatrix_setIdentity(t);
    // When the x axes and the x-to-y directions agree, the systems differ only by their origins:
    // o1 (0, 0, 0) and o2 (5, 0, 0) give the origin column (5, 0, 0), taking o1 to o2.
    if (sameDirection(o1, x1, o2, x2) && sameDirection(x1, y1, x2, y2)) {
        double shift[3];
        ov_Vector_subtract(shift, o1, o2);
        return ov_TMatrix_setOrigin(t, shift);
    }
    return systemToSystem(t, o1, x1, y1, o2, x2, y2);
}

#undef TRACE
