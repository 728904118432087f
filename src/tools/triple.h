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

/* The power of two of the largest coordinate of t (its ilogb), so that t / 2^exponent has its
 * largest coordinate in [1, 2); 0 for a zero triple or one with a coordinate that is not
 * finite. Scaling by a power of two is exact, so work on a scaled triple neither overflows nor
 * underflows, and its answer is scaled back once. */
static inline int ovTripleExponent(const double* t) {
    double largest = fmax(fabs(t[0]), fmax(fabs(t[1]), fabs(t[2])));
    return isfinite(largest) && largest > 0.0 ? ilogb(largest) : 0;
}

/* out = t * 2^exponent. */
static inline void ovTripleScale(double* out, const double* t, int exponent) {
    for (int i = 0; i < 3; i++)
        out[i] = ldexp(t[i], exponent);
}

/* 1 when every coordinate of t is finite. */
static inline int ovTripleIsFinite(const double* t) {
    return isfinite(t[0]) && isfinite(t[1]) && isfinite(t[2]);
}
