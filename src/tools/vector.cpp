/* vector.cpp - directions and displacements (see ov_vector.h). */
#include "ov_vector.h"

#include <float.h>
#include <math.h>

#include "ov_diag.h"
#include "ov_point.h"
#include "triple.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_VECTOR, name)

static const double zAxis[3] = {0.0, 0.0, 1.0};

static double plainDot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/* The sum of the products x[i] y[i] (n of them, at most 3), as the exact sum rounded once to
 * long double: each product is split exactly into the product of its factors' mantissas, a
 * pair of doubles (fma), and their exponents, and the pairs, placed by their exponents in long
 * double (whose range holds any product of two doubles), are added as an exact expansion of
 * non-overlapping parts. So no term is lost however far apart the terms' sizes lie, and terms
 * that cancel leave what is left exactly. With a factor that is not finite the products are
 * added as they stand (NaN or an infinity, as the arithmetic gives). */
static_assert(LDBL_MAX_EXP >= 4 * DBL_MAX_EXP && LDBL_MANT_DIG > DBL_MANT_DIG,
              "the sums of products need a long double of wider range than double");
static long double sumOfProducts(const double* x, const double* y, int n) {
    for (int i = 0; i < n; i++) {
        if (!isfinite(x[i]) || !isfinite(y[i])) {
            double plain = 0.0;
            for (int k = 0; k < n; k++)
                plain += x[k] * y[k];
            return plain;
        }
    }
    long double parts[2 * 3]; /* the expansion, smallest part first: at most one per term */
    int count = 0;
    for (int i = 0; i < n; i++) {
        int exponentX, exponentY;
        double mantissaX = frexp(x[i], &exponentX), mantissaY = frexp(y[i], &exponentY);
        double high = mantissaX * mantissaY;
        double low = fma(mantissaX, mantissaY, -high);
        const long double terms[2] = {ldexpl(high, exponentX + exponentY),
                                      ldexpl(low, exponentX + exponentY)};
        for (long double term : terms) {
            /* grow the expansion by the term: each part is added to what is carried up, its
             * rounding error (exact, by two-sum) kept as a part */
            int kept = 0;
            for (int k = 0; k < count; k++) {
                long double sum = term + parts[k];
                long double back = sum - term;
                long double error = (term - (sum - back)) + (parts[k] - back);
                term = sum;
                if (error != 0.0L)
                    parts[kept++] = error;
            }
            parts[kept++] = term;
            count = kept;
        }
    }
    long double total = 0.0L;
    for (int k = 0; k < count; k++)
        total += parts[k];
    return total;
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
    *out = (double)sumOfProducts(a, b, 3);
    return 1;
}

/* a x b, each coordinate as the exact one rounded to long double (see sumOfProducts). */
static void crossExtended(long double* out, const double* a, const double* b) {
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        const double x[2] = {a[j], -a[k]}, y[2] = {b[k], b[j]};
        out[i] = sumOfProducts(x, y, 2);
    }
}

int ov_Vector_crossProduct(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_crossProduct");
    if (!out || !a || !b)
        return 0;
    long double cross[3];
    crossExtended(cross, a, b);
    for (int i = 0; i < 3; i++)
        out[i] = (double)cross[i];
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

/* out = to - from, or half of it when the points are too far apart for their difference:
 * the same direction. */
static void directionBetween(double* out, const double* from, const double* to) {
    ov_Vector_subtract(out, from, to);
    if (!ovTripleIsFinite(out) && ovTripleIsFinite(from) && ovTripleIsFinite(to)) {
        for (int i = 0; i < 3; i++)
            out[i] = to[i] * 0.5 - from[i] * 0.5;
    }
}

int ov_Vector_computeNormal(double* out, const double* from, const double* to) {
    TRACE("ov_Vector_computeNormal");
    if (!ov_Vector_computeVector(out, from, to))
        return 0;
    directionBetween(out, from, to);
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
    if (!ov_Vector_computeOrthovec(out, origin, p1, p2))
        return 0;
    /* The normal is normalised from its long double form, which neither overflows nor
     * underflows for points of any distance; each difference may be halved, which keeps the
     * direction. */
    double first[3], second[3];
    directionBetween(first, origin, p1);
    directionBetween(second, origin, p2);
    long double cross[3];
    crossExtended(cross, first, second);
    long double largest = 0.0L;
    for (int i = 0; i < 3; i++)
        largest = fmaxl(largest, fabsl(cross[i]));
    if (!isfinite(largest) || largest == 0.0L)
        return 0;
    long double sum = 0.0L;
    for (int i = 0; i < 3; i++)
        sum += (cross[i] / largest) * (cross[i] / largest);
    long double length = sqrtl(sum);
    if (!(largest * length > OV_VECTOR_TOLERANCE))
        return 0;
    for (int i = 0; i < 3; i++)
        out[i] = (double)(cross[i] / largest / length);
    return 1;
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
