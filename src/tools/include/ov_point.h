/* ov_point.h - positions in space: comparing, combining and measuring points, projecting
 * them onto lines and intersecting lines.
 *
 * A point is three doubles x, y, z in the caller's storage (double[3]). Every operation
 * answers 1 when done and 0 when refused: a NULL pointer, a line or direction of no length,
 * or a test that fails. A refused operation writes nothing unless it says otherwise. An
 * output triple may be the same storage as an input. Comparisons are strict: a difference passes
 * when it is less than the tolerance, which is OV_POINT_TOLERANCE where none is given. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#define OV_POINT_TOLERANCE 1e-5

#ifdef __cplusplus
extern "C" {
#endif

typedef double ov_Point[3];

OV_TLS_API int ov_Point_set(double* p, double x, double y, double z);
OV_TLS_API int ov_Point_setX(double* p, double x);
OV_TLS_API int ov_Point_setY(double* p, double y);
OV_TLS_API int ov_Point_setZ(double* p, double z);
/* One coordinate of p into out. */
OV_TLS_API int ov_Point_getX(double* out, const double* p);
OV_TLS_API int ov_Point_getY(double* out, const double* p);
OV_TLS_API int ov_Point_getZ(double* out, const double* p);
OV_TLS_API int ov_Point_copy(double* dst, const double* src);
/* The point at the tip of vector v (the same three numbers). */
OV_TLS_API int ov_Point_fromVector(double* dst, const double* v);

/* 1 when each coordinate of a differs from b's by less than the tolerance. */
OV_TLS_API int ov_Point_equal(const double* a, const double* b);
OV_TLS_API int ov_Point_equalWithinTol(const double* a, const double* b, double tolerance);
/* Sets to 0.0 every coordinate whose absolute value is below OV_POINT_TOLERANCE. */
OV_TLS_API void ov_Point_setToTolerance(double* p);

/* Euclidean distance between a and b into out. */
OV_TLS_API int ov_Point_distance(double* out, const double* a, const double* b);
/* out = a + b. */
OV_TLS_API int ov_Point_add(double* out, const double* a, const double* b);
/* out = b - a: the second operand minus the first, the displacement from a to b. */
OV_TLS_API int ov_Point_subtract(double* out, const double* a, const double* b);
/* out = (a + b) / 2. */
OV_TLS_API int ov_Point_midpoint(double* out, const double* a, const double* b);

/* 1 when each component of the cross product (c - a) x (a - b), taken as it is (not
 * normalised, so the test depends on the size of the figure), is below the tolerance. */
OV_TLS_API int ov_Point_colinear(const double* a, const double* b, const double* c);
OV_TLS_API int ov_Point_colinearWithinTol(const double* a, const double* b, const double* c,
                                          double tolerance);

/* The foot of p on the line through a and b into out. 0 when a and b are not more than
 * OV_POINT_TOLERANCE apart. A point at a has a itself as its foot. */
OV_TLS_API int ov_Point_projectOntoLine(double* out, const double* p, const double* a,
                                        const double* b);
/* The vector from the foot of p on the line through a and b to p, into out. 0 when the line
 * has no length or p lies on it (its foot equals p within the tolerance). */
OV_TLS_API int ov_Point_getOrthoVector(double* out, const double* a, const double* b,
                                       const double* p);
/* 1 when p lies strictly inside the segment a-b: the direction from a to p is that from a
 * to b and p is nearer to a than b is (p at a or at b gives 0). A point off the line gives
 * 0 when colinearOnly is non-zero; otherwise its foot on the line is tested in its place. */
OV_TLS_API int ov_Point_between(const double* p, const double* a, const double* b,
                                int colinearOnly);
/* 1 when the foot of p on the axis a-b lies strictly between a and b and p is at most
 * radius away from it; only then is that distance stored in distOut (which may be NULL). */
OV_TLS_API int ov_Point_inCylinder(double* distOut, const double* p, const double* a,
                                   const double* b, double radius);

/* out = p + unit(direction) * distance. When direction has no length, out = p and 0. */
OV_TLS_API int ov_Point_translateByVector(double* out, const double* p, const double* direction,
                                          double distance);
/* out = p + (cos angle, sin angle, 0) * distance; angle in radians. */
OV_TLS_API int ov_Point_translateByAngle(double* out, const double* p, double angle,
                                         double distance);

/* The intersection of the infinite lines a1-a2 and b1-b2 into out (it may lie outside both
 * segments). When the lines share an end point within the tolerance, that point is the
 * answer. 0 for parallel or skew lines and for a line of no length. The tolerance holds for
 * a figure of size 1 and scales with the figure (its largest coordinate difference), so a
 * figure of a micrometre and one of a thousand kilometres are judged alike. */
OV_TLS_API int ov_Point_intersectPoint(double* out, const double* a1, const double* a2,
                                       const double* b1, const double* b2);
OV_TLS_API int ov_Point_intersectPointWithinTol(double* out, const double* a1, const double* a2,
                                                const double* b1, const double* b2,
                                                double tolerance);

/* Reads a point from text split at the characters of delimiters: x and y from the first two
 * items, z from the third when there is one; out is set to (0, 0, 0) first. 1 when there
 * were at least two items, else 0. An item that is no number reads as 0. */
OV_TLS_API int ov_Point_fromDelimitedString(double* out, const TCHAR* text,
                                            const TCHAR* delimiters);

#ifdef __cplusplus
}
#endif
