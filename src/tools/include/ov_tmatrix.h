/* ov_tmatrix.h - 4 by 4 transforms: a rotation and a translation.
 *
 * An ov_TMatrix is an ov_Matrix of 4 rows and 4 columns: the rotation in rows and columns
 * 0 to 2, the translation (the origin) in column 3, rows 0 to 2, and the bottom row
 * 0 0 0 1. A point p is transformed as M (p, 1). Every operation refuses (0, nothing
 * changed) a NULL argument, a matrix of the wrong size and an allocation failure, and
 * answers 1 when done. Angles are in radians. */
#pragma once

#include "ov_matrix.h"
#include "ov_rotmatrix.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_Matrix ov_TMatrix;

/* A new identity; NULL when memory runs out. Release it with ov_TMatrix_destroy. */
OV_TLS_API ov_TMatrix* ov_TMatrix_create(void);
OV_TLS_API void ov_TMatrix_destroy(ov_TMatrix* t);

/* Rows 0 to 2 from twelve values, four a row, row by row; the bottom row becomes
 * 0 0 0 1. */
OV_TLS_API int ov_TMatrix_set(ov_TMatrix* t, double a00, double a01, double a02, double a03,
                              double a10, double a11, double a12, double a13, double a20,
                              double a21, double a22, double a23);
OV_TLS_API int ov_TMatrix_setIdentity(ov_TMatrix* t);
/* The translation from or into a triple. */
OV_TLS_API int ov_TMatrix_setOrigin(ov_TMatrix* t, const double* xyz);
OV_TLS_API int ov_TMatrix_getOrigin(double* xyz, const ov_TMatrix* t);
/* The rotation part from r (the bottom row becomes 0 0 0 1, the translation stays) or
 * into r. */
OV_TLS_API int ov_TMatrix_setRMatrix(ov_TMatrix* t, const ov_RotMatrix* r);
OV_TLS_API int ov_TMatrix_getRMatrix(ov_RotMatrix* r, const ov_TMatrix* t);
/* out := t with its rotation part replaced by ov_RotMatrix_rotate of the identity with
 * these angles (t's own rotation is dropped, its translation kept). out may be t. */
OV_TLS_API int ov_TMatrix_rotate(ov_TMatrix* out, const ov_TMatrix* t, double xAngle, double yAngle,
                                 double zAngle);
/* out := the first three rows of t (xyz, 1): xyz transformed. out may be xyz. */
OV_TLS_API int ov_TMatrix_xform(double* out, const ov_TMatrix* t, const double* xyz);
/* t := the translation by to - from. */
OV_TLS_API int ov_TMatrix_createForTranslation(ov_TMatrix* t, const double* from, const double* to);
/* t := the transform that carries coordinate system 1 onto system 2: each system is given
 * by its origin, a point on its x axis and a point in its xy plane (ov_RotMatrix_from3Points).
 * A point with coordinates c in system 1 goes to the point with coordinates c in system 2.
 * When the systems have the same axis directions t is the translation o2 - o1. 0 when a
 * system's points do not span a plane; t is the identity then. */
OV_TLS_API int ov_TMatrix_createFromUCS(ov_TMatrix* t, const double* o1, const double* x1,
                                        const double* y1, const double* o2, const double* x2,
                                        const double* y2);

#ifdef __cplusplus
}
#endif
