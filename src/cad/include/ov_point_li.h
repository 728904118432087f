/* ov_point_li.h - Lisp-callable forms of the point and vector operations of the tools
 * library, each exported under its Lisp name followed by _li.
 *
 * Each reads its arguments from the Lisp call and answers 1 to the host on every path; Lisp
 * sees the answer the table of the form gives, or nil when an argument is missing or of the
 * wrong type or the tools operation does not answer 1. Point and vector arguments must be
 * three-dimensional points (lists of three numbers); the point setters take reals only, the
 * vector setters and the number arguments of the translations and of ov_Vector_scale reals,
 * integers or long integers. Wrong arguments print nothing. */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* (ov_Point_set x y z) -> point. (ov_Point_setX v) and the others -> point with that
 * coordinate, the others 0. */
OV_TLC_API int ov_Point_set_li(void);
OV_TLC_API int ov_Point_setX_li(void);
OV_TLC_API int ov_Point_setY_li(void);
OV_TLC_API int ov_Point_setZ_li(void);
/* (ov_Point_getX p) -> real; likewise Y and Z. */
OV_TLC_API int ov_Point_getX_li(void);
OV_TLC_API int ov_Point_getY_li(void);
OV_TLC_API int ov_Point_getZ_li(void);
/* (ov_Point_equal p q) -> T or nil (tolerance 1e-5). */
OV_TLC_API int ov_Point_equal_li(void);
/* (ov_Point_copy p) -> point. */
OV_TLC_API int ov_Point_copy_li(void);
/* (ov_Point_distance p q) -> real. */
OV_TLC_API int ov_Point_distance_li(void);
/* (ov_Point_colinear p q r) -> T or nil. */
OV_TLC_API int ov_Point_colinear_li(void);
/* (ov_Point_subtract p q) -> q minus p. (ov_Point_add p q), (ov_Point_midpoint p q). */
OV_TLC_API int ov_Point_subtract_li(void);
OV_TLC_API int ov_Point_add_li(void);
OV_TLC_API int ov_Point_midpoint_li(void);
/* (ov_Point_between tested start end [T]) -> T when tested lies strictly between start and
 * end (with T it must lie on the line), else nil. */
OV_TLC_API int ov_Point_between_li(void);
/* (ov_Point_translateByVector p v distance) -> p moved by distance along v normalised. */
OV_TLC_API int ov_Point_translateByVector_li(void);
/* (ov_Point_translateByAngle p angle distance) -> p moved along (cos angle, sin angle, 0). */
OV_TLC_API int ov_Point_translateByAngle_li(void);
/* (ov_Point_intersectPoint p1 p2 p3 p4) -> the intersection of the lines, or nil. */
OV_TLC_API int ov_Point_intersectPoint_li(void);

/* (ov_Vector_set x y z) -> vector. (ov_Vector_setX v) and the others. */
OV_TLC_API int ov_Vector_set_li(void);
OV_TLC_API int ov_Vector_setX_li(void);
OV_TLC_API int ov_Vector_setY_li(void);
OV_TLC_API int ov_Vector_setZ_li(void);
/* (ov_Vector_getX v) -> real; likewise Y and Z. */
OV_TLC_API int ov_Vector_getX_li(void);
OV_TLC_API int ov_Vector_getY_li(void);
OV_TLC_API int ov_Vector_getZ_li(void);
/* (ov_Vector_equal u v), (ov_Vector_orthogonal u v), (ov_Vector_parallel u v) -> T or nil. */
OV_TLC_API int ov_Vector_equal_li(void);
OV_TLC_API int ov_Vector_orthogonal_li(void);
OV_TLC_API int ov_Vector_parallel_li(void);
/* (ov_Vector_copy v), (ov_Vector_copyNormalize v), (ov_Vector_normalize v),
 * (ov_Vector_negate v) -> vector (nil for a vector the operation refuses). */
OV_TLC_API int ov_Vector_copy_li(void);
OV_TLC_API int ov_Vector_copyNormalize_li(void);
OV_TLC_API int ov_Vector_normalize_li(void);
OV_TLC_API int ov_Vector_negate_li(void);
/* (ov_Vector_magnitude v) -> real. (ov_Vector_dotProduct u v) -> real. */
OV_TLC_API int ov_Vector_magnitude_li(void);
OV_TLC_API int ov_Vector_dotProduct_li(void);
/* (ov_Vector_crossProduct u v), (ov_Vector_add u v) -> vector; (ov_Vector_subtract u v) ->
 * v minus u. */
OV_TLC_API int ov_Vector_crossProduct_li(void);
OV_TLC_API int ov_Vector_add_li(void);
OV_TLC_API int ov_Vector_subtract_li(void);
/* (ov_Vector_scale v factor) -> vector. */
OV_TLC_API int ov_Vector_scale_li(void);
/* (ov_Vector_computeVector p q) -> q minus p, nil when it has no length.
 * (ov_Vector_computeNormal p q) -> that vector normalised. */
OV_TLC_API int ov_Vector_computeVector_li(void);
OV_TLC_API int ov_Vector_computeNormal_li(void);
/* (ov_Vector_computeOrthovec p1 p2 p3) -> (p2 - p1) x (p3 - p1);
 * (ov_Vector_computeOrthonorm p1 p2 p3) -> that vector normalised. */
OV_TLC_API int ov_Vector_computeOrthovec_li(void);
OV_TLC_API int ov_Vector_computeOrthonorm_li(void);

#ifdef __cplusplus
}
#endif
