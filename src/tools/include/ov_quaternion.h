/* ov_quaternion.h - quaternions: the rotation arithmetic behind the rotation constructors.
 *
 * A quaternion is four doubles in the caller's storage (double[4]) in the order x, y, z,
 * scalar; a rotation by angle about the unit axis n is (sin(angle / 2) n, cos(angle / 2)).
 * Operations answer 1 when done and 0 when refused (a NULL argument or a degenerate input),
 * and a refused operation writes nothing. An output may be the same storage as an input. */
#pragma once

#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double ov_Quaternion[4];

OV_TLS_API int ov_Quaternion_set(double* q, double x, double y, double z, double scalar);
OV_TLS_API int ov_Quaternion_setX(double* q, double x);
OV_TLS_API int ov_Quaternion_setY(double* q, double y);
OV_TLS_API int ov_Quaternion_setZ(double* q, double z);
OV_TLS_API int ov_Quaternion_setScalar(double* q, double scalar);
/* The vector part (x, y, z) from or into a triple. */
OV_TLS_API int ov_Quaternion_setVector(double* q, const double* xyz);
OV_TLS_API int ov_Quaternion_getX(double* out, const double* q);
OV_TLS_API int ov_Quaternion_getY(double* out, const double* q);
OV_TLS_API int ov_Quaternion_getZ(double* out, const double* q);
OV_TLS_API int ov_Quaternion_getScalar(double* out, const double* q);
OV_TLS_API int ov_Quaternion_getVector(double* xyz, const double* q);

/* out = (-x, -y, -z, scalar). */
OV_TLS_API int ov_Quaternion_getConjugate(double* out, const double* q);
/* The inverse of a unit quaternion: its conjugate. */
OV_TLS_API int ov_Quaternion_getInverse(double* out, const double* q);
/* sqrt(scalar² + x² + y² + z²) into out. */
OV_TLS_API int ov_Quaternion_magnitude(double* out, const double* q);
/* out = q / |q|; 0 when |q| is not above 1e-5. */
OV_TLS_API int ov_Quaternion_normalize(double* out, const double* q);
/* out = a b, the Hamilton product: the rotation b followed by the rotation a. */
OV_TLS_API int ov_Quaternion_multiply(double* out, const double* a, const double* b);

/* The unit quaternion of the rotation by angle (radians) about axis, which need not be of
 * unit length; 0 when axis is not longer than 1e-5. */
OV_TLS_API int ov_Quaternion_fromRotAxisAndAngle(double* q, const double* axis, double angle);
/* The rotation that turns the direction of a into that of b, about a x b. Directions within
 * about 0.26 degrees of each other give no rotation; opposite directions give a half turn
 * about the part of the z axis perpendicular to a (of the x axis when a is along z). 0 when
 * a or b is not longer than 1e-5. */
OV_TLS_API int ov_Quaternion_fromVectors(double* q, const double* a, const double* b);

#ifdef __cplusplus
}
#endif
