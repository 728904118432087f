/* triple.h - the coordinate work that points and vectors share, both three doubles (private to
 * the tools library). The point and vector operations trace under their own names and leave
 * the work to these; each answers 1, or 0 for a NULL argument (nothing written then). */
#pragma once

#include <math.h>

/* t := (x, y, z). */
static inline int ovTripleSet(double* t, double x, double y, double z) {
    if (!t)
        return 0;
    t[0] = x;
    t[1] = y;
    t[2] = z;
    return 1;
}

/* t[axis] := value. */
static inline int ovTripleSetAxis(double* t, int axis, double value) {
    if (!t)
        return 0;
    t[axis] = value;
    return 1;
}

/* *out := t[axis]. */
static inline int ovTripleGetAxis(double* out, const double* t, int axis) {
    if (!out || !t)
        return 0;
    *out = t[axis];
    return 1;
}

/* dst := src. */
static inline int ovTripleCopy(double* dst, const double* src) {
    if (!dst || !src)
        return 0;
    for (int i = 0; i < 3; i++)
        dst[i] = src[i];
    return 1;
}

/* 1 when every coordinate of a and b differs by less than tolerance; 0 otherwise (a NaN
 * differs from everything). */
static inline int ovTripleEqual(const double* a, const double* b, double tolerance) {
    if (!a || !b)
        return 0;
    for (int i = 0; i < 3; i++) {
        if (!(fabs(a[i] - b[i]) < tolerance))
            return 0;
    }
    return 1;
}
