/* vector.cpp - directions and displacements (see ov_vector.h). */
#include "ov_vector.h"

#include <math.h>

#include "ov_diag.h"
#include "ov_point.h"
#include "triple.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_VECTOR, name)

static const double zAxis[3] = {0.0, 0.0, 1.0};

static double plainDot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/* |v|, finite wherever the true length is: computed on v scaled to about 1. */
static double lengthOf(const double* v) {
    int exponent = ovTripleExponent(v);
    double scaled[3];
    ovTripleScale(scaled, v, -exponent);
    return ldexp(sqrt(plainDot(scaled, scaled)), exponent);
}

/* out = v / |v| when v is finite and longer than the tolerance; 0 (out untouched) otherwise.
 * A length that overflows is still above the tolerance: the direction comes from v scaled to
 * about 1. */
static int toUnit(double* out, const double* v) {
    if (!ovTripleIsFinite(v) || !(lengthOf(v) > OV_VECTOR_TOLERANCE))
        return 0;
    double scaled[3];
    ovTripleScale(scaled, v, -ovTripleExponent(v));
    double length = sqrt(plainDot(scaled, scaled));
    for (int i = 0; i < 3; i++)
        out[i] = scaled[i] / length;
    return 1;
}

int ov_Vector_set(double* v, double x, double y, double z) {
    TRACE("ov_Vector_set");
    return ovTripleSet(v, x, y, z);
}

int ov_Vector_setX(double* v, double x) {
    TRACE("ov_Vector_setX");
    return ovTripleSetAxis(v, 0, x);
}

int ov_Vector_setY(double* v, double y) {
    TRACE("ov_Vector_setY");
    return ovTripleSetAxis(v, 1, y);
}

int ov_Vector_setZ(double* v, double z) {
    TRACE("ov_Vector_setZ");
    return ovTripleSetAxis(v, 2, z);
}

int ov_Vector_getX(double* out, const double* v) {
    TRACE("ov_Vector_getX");
    return ovTripleGetAxis(out, v, 0);
}

int ov_Vector_getY(double* out, const double* v) {
    TRACE("ov_Vector_getY");
    return ovTripleGetAxis(out, v, 1);
}

int ov_Vector_getZ(double* out, const double* v) {
    TRACE("ov_Vector_getZ");
    return ovTripleGetAxis(out, v, 2);
}

int ov_Vector_copy(double* dst, const double* src) {
    TRACE("ov_Vector_copy");
    return ovTripleCopy(dst, src);
}

int ov_Vector_fromPoint(double* dst, const double* p) {
    TRACE("ov_Vector_fromPoint");
    return ov_Vector_copy(dst, p);
}

int ov_Vector_fromNtuple(double* v, const ov_Ntuple* ntuple) {
    TRACE("ov_Vector_fromNtuple");
    if (!ntuple || ntuple->n < 3)
        return 0;
    return ov_Vector_copy(v, ntuple->values);
}

int ov_Vector_equal(const double* a, const double* b) {
    TRACE("ov_Vector_equal");
    return ov_Vector_equalWithinTol(a, b, OV_VECTOR_TOLERANCE);
}

int ov_Vector_equalWithinTol(const double* a, const double* b, double tolerance) {
    TRACE("ov_Vector_equalWithinTol");
    return ovTripleEqual(a, b, tolerance);
}

int ov_Vector_magnitude(double* out, const double* v) {
    TRACE("ov_Vector_magnitude");
    if (!out || !v)
        return 0;
    *out = lengthOf(v);
    return 1;
}

int ov_Vector_dotProduct(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_dotProduct");
    if (!out || !a || !b)
        return 0;
    int exponentA = ovTripleExponent(a), exponentB = ovTripleExponent(b);
    double scaledA[3], scaledB[3];
    ovTripleScale(scaledA, a, -exponentA);
    ovTripleScale(scaledB, b, -exponentB);
    *out = ldexp(plainDot(scaledA, scaledB), exponentA + exponentB);
    return 1;
}

int ov_Vector_crossProduct(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_crossProduct");
    if (!out || !a || !b)
        return 0;
    int exponentA = ovTripleExponent(a), exponentB = ovTripleExponent(b);
    double x[3], y[3];
    ovTripleScale(x, a, -exponentA);
    ovTripleScale(y, b, -exponentB);
    const double cross[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                             x[0] * y[1] - x[1] * y[0]};
    for (int i = 0; i < 3; i++)
        out[i] = ldexp(cross[i], exponentA + exponentB);
    return 1;
}

int ov_Vector_scale(double* out, const double* v, double factor) {
    TRACE("ov_Vector_scale");
    if (!out || !v)
        return 0;
    for (int i = 0; i < 3; i++)
        out[i] = v[i] * factor;
    return 1;
}

int ov_Vector_add(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_add");
    if (!out || !a || !b)
        return 0;
    for (int i = 0; i < 3; i++)
        out[i] = a[i] + b[i];
    return 1;
}

int ov_Vector_subtract(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_subtract");
    if (!out || !a || !b)
        return 0;
    for (int i = 0; i < 3; i++)
        out[i] = b[i] - a[i];
    return 1;
}

int ov_Vector_negate(double* out, const double* v) {
    TRACE("ov_Vector_negate");
    return ov_Vector_scale(out, v, -1.0);
}

int ov_Vector_normalize(double* v) {
    TRACE("ov_Vector_normalize");
    return v && toUnit(v, v);
}

int ov_Vector_copyNormalize(double* dst, const double* src) {
    TRACE("ov_Vector_copyNormalize");
    return ov_Vector_copy(dst, src) && ov_Vector_normalize(dst);
}

int ov_Vector_computeVector(double* out, const double* from, const double* to) {
    TRACE("ov_Vector_computeVector");
    if (!ov_Vector_subtract(out, from, to))
        return 0;
    return lengthOf(out) > 0.0;
}

int ov_Vector_computeNormal(double* out, const double* from, const double* to) {
    TRACE("ov_Vector_computeNormal");
    if (!ov_Vector_computeVector(out, from, to))
        return 0;
    if (!ovTripleIsFinite(out) && ovTripleIsFinite(from) && ovTripleIsFinite(to)) {
        /* the points are too far apart for their difference: half of it points the same way */
        for (int i = 0; i < 3; i++)
            out[i] = to[i] * 0.5 - from[i] * 0.5;
    }
    return ov_Vector_normalize(out);
}

int ov_Vector_computeOrthovec(double* out, const double* origin, const double* p1,
                              const double* p2) {
    TRACE("ov_Vector_computeOrthovec");
    double first[3], second[3];
    if (!ov_Vector_subtract(first, origin, p1) || !ov_Vector_subtract(second, origin, p2))
        return 0;
    return ov_Vector_crossProduct(out, first, second);
}

int ov_Vector_computeOrthonorm(double* out, const double* origin, const double* p1,
                               const double* p2) {
    TRACE("ov_Vector_computeOrthonorm");
    return ov_Vector_computeOrthovec(out, origin, p1, p2) && ov_Vector_normalize(out);
}

int ov_Vector_orthogonal(const double* a, const double* b) {
    TRACE("ov_Vector_orthogonal");
    double dot;
    return ov_Vector_dotProduct(&dot, a, b) && fabs(dot) < OV_VECTOR_TOLERANCE;
}

int ov_Vector_parallel(const double* a, const double* b) {
    TRACE("ov_Vector_parallel");
    double cross[3];
    return ov_Vector_crossProduct(cross, a, b) && lengthOf(cross) < OV_VECTOR_TOLERANCE;
}

int ov_Vector_isHorizontal(const double* v) {
    return ov_Vector_orthogonal(v, zAxis);
}

int ov_Vector_isVertical(const double* v) {
    return ov_Vector_parallel(v, zAxis);
}

int ov_Vector_getOrthoVector(double* out, const double* a, const double* b) {
    static const double origin[3] = {0.0, 0.0, 0.0};
    double unitA[3], unitB[3];
    if (!out || !ov_Vector_copyNormalize(unitA, a) || !ov_Vector_copyNormalize(unitB, b))
        return 0;
    return ov_Point_getOrthoVector(out, origin, unitA, unitB);
}

int ov_Vector_angle(double* out, const double* a, const double* b) {
    if (!out || !a || !b)
        return 0;
    /* (a . b) / (|a| |b|) as the dot product of the unit vectors, which neither overflows nor
     * underflows */
    double unitA[3], unitB[3];
    if (!toUnit(unitA, a) || !toUnit(unitB, b))
        return 0;
    double c = plainDot(unitA, unitB);
    if (c > 1.0)
        *out = 0.0;
    else if (c < -1.0)
        *out = 3.141592653589793;
    else
        *out = acos(c);
    return 1;
}

#undef TRACE
