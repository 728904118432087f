/* ov_rotmatrix.h - 3 by 3 rotation matrices: the axes of a coordinate system as columns.
 *
 * An ov_RotMatrix is an ov_Matrix of 3 rows and 3 columns whose columns are the x, y and z
 * axis vectors; a point or vector p is rotated as the column vector M p. Every operation
 * refuses (0, nothing changed) a NULL argument, a matrix that is not 3 by 3 and an index
 * outside 0 to 2, and answers 1 when done, except the three that answer 0 even when done
 * (setIdentity, fromColumnVectors, fromRowVectors). Angles are in radians. Comparisons use
 * the tolerance 1e-5. */
#pragma once

#include "ov_matrix.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_Matrix ov_RotMatrix;

/* A new identity; NULL when memory runs out. Release it with ov_RotMatrix_destroy. */
OV_TLS_API ov_RotMatrix* ov_RotMatrix_create(void);
OV_TLS_API void ov_RotMatrix_destroy(ov_RotMatrix* m);

/* The nine elements row by row. */
OV_TLS_API int ov_RotMatrix_set(ov_RotMatrix* m, double a00, double a01, double a02, double a10,
                                double a11, double a12, double a20, double a21, double a22);
OV_TLS_API int ov_RotMatrix_setElement(ov_RotMatrix* m, int row, int column, double value);
OV_TLS_API int ov_RotMatrix_getElement(double* out, const ov_RotMatrix* m, int row, int column);
/* Row or column from three values or a triple, and row or column into a triple. */
OV_TLS_API int ov_RotMatrix_setRowValues(ov_RotMatrix* m, int row, double a, double b, double c);
OV_TLS_API int ov_RotMatrix_setColumnValues(ov_RotMatrix* m, int column, double a, double b,
                                            double c);
OV_TLS_API int ov_RotMatrix_setRow(ov_RotMatrix* m, int row, const double* xyz);
OV_TLS_API int ov_RotMatrix_setColumn(ov_RotMatrix* m, int column, const double* xyz);
OV_TLS_API int ov_RotMatrix_getRow(double* xyz, const ov_RotMatrix* m, int row);
OV_TLS_API int ov_RotMatrix_getColumn(double* xyz, const ov_RotMatrix* m, int column);

/* Makes m the identity. Answers 0, also when done. */
OV_TLS_API int ov_RotMatrix_setIdentity(ov_RotMatrix* m);
/* 1 when every element differs from the identity's by less than 1e-5 in absolute value. */
OV_TLS_API int ov_RotMatrix_isIdentity(const ov_RotMatrix* m);
/* 1 when the columns of a and b are equal pairwise within 1e-5 (ov_Vector_equal). */
OV_TLS_API int ov_RotMatrix_equal(const ov_RotMatrix* a, const ov_RotMatrix* b);
OV_TLS_API int ov_RotMatrix_copy(ov_RotMatrix* dst, const ov_RotMatrix* src);
/* out := a b (ov_Matrix_multiply); out may be a or b. */
OV_TLS_API int ov_RotMatrix_multiply(ov_RotMatrix* out, const ov_RotMatrix* a,
                                     const ov_RotMatrix* b);
/* out := the inverse of the rotation m, its transpose; out may be m. */
OV_TLS_API int ov_RotMatrix_getInverse(ov_RotMatrix* out, const ov_RotMatrix* m);
/* out := m with each column normalised; 0 when a column is not longer than 1e-5. */
OV_TLS_API int ov_RotMatrix_normalize(ov_RotMatrix* out, const ov_RotMatrix* m);
/* The columns (x, y, z) or the rows (r0, r1, r2) from three triples. Answer 0, also when
 * done. */
OV_TLS_API int ov_RotMatrix_fromColumnVectors(ov_RotMatrix* m, const double* x, const double* y,
                                              const double* z);
OV_TLS_API int ov_RotMatrix_fromRowVectors(ov_RotMatrix* m, const double* r0, const double* r1,
                                           const double* r2);

/* The rotation by angle about the z axis: rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1). */
OV_TLS_API int ov_RotMatrix_fromAngle(ov_RotMatrix* m, double angle);
/* out := Rx Ry Rz m, where Rz is ov_RotMatrix_fromAngle(zAngle), Ry has the rows
 * (cos y, 0, -sin y), (0, 1, 0), (sin y, 0, cos y) (so a positive yAngle turns x towards
 * +z), and Rx the rows (1, 0, 0), (0, cos x, -sin x), (0, sin x, cos x). out may be m. */
OV_TLS_API int ov_RotMatrix_rotate(ov_RotMatrix* out, const ov_RotMatrix* m, double xAngle,
                                   double yAngle, double zAngle);
/* The coordinate system with its x axis from origin towards xPoint and yPoint in its xy
 * plane on the positive y side: x = unit(xPoint - origin), y = the unit vector from the
 * foot of yPoint on the x axis to yPoint, z = x cross y. 0 when the points do not span a
 * plane. */
OV_TLS_API int ov_RotMatrix_from3Points(ov_RotMatrix* m, const double* origin, const double* xPoint,
                                        const double* yPoint);
/* ov_RotMatrix_from3Points with the points origin + unit(xDirection) and
 * origin + unit(yDirection). */
OV_TLS_API int ov_RotMatrix_fromVectorsXY(ov_RotMatrix* m, const double* origin,
                                          const double* xDirection, const double* yDirection);
/* The rotation by angle about axis (right-handed); 0 when axis has no length. */
OV_TLS_API int ov_RotMatrix_fromRotAxisAndAngle(ov_RotMatrix* m, const double* axis, double angle);
/* The rotation that turns from into the direction of to. With an axis (longer than 1e-5)
 * it turns about that axis, taking from and to by their parts perpendicular to it (0 when
 * either has none); opposite parts give a half turn about the axis. Without an axis (NULL
 * or too short) it is the rotation of ov_Quaternion_fromVectors. */
OV_TLS_API int ov_RotMatrix_fromVectors(ov_RotMatrix* m, const double* axis, const double* from,
                                        const double* to);
/* The rotation of the quaternion q = (x, y, z, scalar), taken to be of unit length. */
OV_TLS_API int ov_RotMatrix_fromQuaternion(ov_RotMatrix* m, const double* q);
/* xyz := m xyz, in place. A point and a vector rotate alike. */
OV_TLS_API int ov_RotMatrix_rotatePoint(double* xyz, const ov_RotMatrix* m);
OV_TLS_API int ov_RotMatrix_rotateVector(double* xyz, const ov_RotMatrix* m);

#ifdef __cplusplus
}
#endif
