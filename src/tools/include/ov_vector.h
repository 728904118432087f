/* ov_vector.h - directions and displacements: arithmetic, lengths, normals and angles.
 *
 * A vector is three doubles x, y, z in the caller's storage (double[3]). Every operation
 * answers 1 when done and 0 when refused: a NULL pointer, a vector of no length where a
 * direction is needed, or a test that fails. A refused operation writes nothing unless it
 * says otherwise. An output triple may be the same storage as an input. A vector can be
 * made a direction when it is longer than OV_VECTOR_TOLERANCE; comparisons pass when the
 * difference is less than the tolerance. Lengths, products and directions are worked out on
 * the vectors scaled by a power of two, so they are finite wherever the true answer is. */
#pragma once

#include "ov_ntuple.h"
#include "ov_tools_export.h"

#define OV_VECTOR_TOLERANCE 1e-5

#ifdef __cplusplus
extern "C" {
#endif

typedef double ov_Vector[3];

OV_TLS_API int ov_Vector_set(double* v, double x, double y, double z);
OV_TLS_API int ov_Vector_setX(double* v, double x);
OV_TLS_API int ov_Vector_setY(double* v, double y);
OV_TLS_API int ov_Vector_setZ(double* v, double z);
/* One component of v into out. */
OV_TLS_API int ov_Vector_getX(double* out, const double* v);
OV_TLS_API int ov_Vector_getY(double* out, const double* v);
OV_TLS_API int ov_Vector_getZ(double* out, const double* v);
OV_TLS_API int ov_Vector_copy(double* dst, const double* src);
/* The vector from the origin to point p. */
OV_TLS_API int ov_Vector_fromPoint(double* dst, const double* p);
/* The first three elements of ntuple; 0 when it has fewer than three. */
OV_TLS_API int ov_Vector_fromNtuple(double* v, const ov_Ntuple* ntuple);

/* 1 when each component of a differs from b's by less than the tolerance. */
OV_TLS_API int ov_Vector_equal(const double* a, const double* b);
OV_TLS_API int ov_Vector_equalWithinTol(const double* a, const double* b, double tolerance);

/* Length of v into out. */
OV_TLS_API int ov_Vector_magnitude(double* out, const double* v);
/* a . b into out. */
OV_TLS_API int ov_Vector_dotProduct(double* out, const double* a, const double* b);
/* out = a x b. */
OV_TLS_API int ov_Vector_crossProduct(double* out, const double* a, const double* b);
/* out = v * factor. */
OV_TLS_API int ov_Vector_scale(double* out, const double* v, double factor);
/* out = a + b. */
OV_TLS_API int ov_Vector_add(double* out, const double* a, const double* b);
/* out = b - a: the second operand minus the first. */
OV_TLS_API int ov_Vector_subtract(double* out, const double* a, const double* b);
/* out = -v. */
OV_TLS_API int ov_Vector_negate(double* out, const double* v);

/* Divides v by its length when that is above OV_VECTOR_TOLERANCE; otherwise 0 and v is
 * unchanged. */
OV_TLS_API int ov_Vector_normalize(double* v);
/* dst = src, then ov_Vector_normalize(dst); 1 only when both succeed (dst holds the copy
 * when only the normalisation fails). */
OV_TLS_API int ov_Vector_copyNormalize(double* dst, const double* src);
/* out = to - from; 1 when that has any length at all (no tolerance), else 0 with out set
 * to the zero vector. */
OV_TLS_API int ov_Vector_computeVector(double* out, const double* from, const double* to);
/* The unit vector from from towards to; 0 when the points are not more than
 * OV_VECTOR_TOLERANCE apart (out then holds to - from). */
OV_TLS_API int ov_Vector_computeNormal(double* out, const double* from, const double* to);
/* out = (p1 - origin) x (p2 - origin). */
OV_TLS_API int ov_Vector_computeOrthovec(double* out, const double* origin, const double* p1,
                                         const double* p2);
/* The unit normal of the plane through origin, p1 and p2: computeOrthovec normalised; 0
 * when the points are (nearly) on one line (out then holds the short normal). */
OV_TLS_API int ov_Vector_computeOrthonorm(double* out, const double* origin, const double* p1,
                                          const double* p2);

/* 1 when |a . b| is below the tolerance (vectors taken as they are, not normalised). */
OV_TLS_API int ov_Vector_orthogonal(const double* a, const double* b);
/* 1 when |a x b| is below the tolerance (vectors taken as they are, not normalised). */
OV_TLS_API int ov_Vector_parallel(const double* a, const double* b);
/* ov_Vector_orthogonal and ov_Vector_parallel against the z axis (0, 0, 1). */
OV_TLS_API int ov_Vector_isHorizontal(const double* v);
OV_TLS_API int ov_Vector_isVertical(const double* v);
/* The part of unit(b) perpendicular to a, into out. 0 when a or b has no length or they are
 * parallel. */
OV_TLS_API int ov_Vector_getOrthoVector(double* out, const double* a, const double* b);
/* The angle between a and b in radians (0 to pi) into out; 0 when either is not longer
 * than OV_VECTOR_TOLERANCE. */
OV_TLS_API int ov_Vector_angle(double* out, const double* a, const double* b);

#ifdef __cplusplus
}
#endif
