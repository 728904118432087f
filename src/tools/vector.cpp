/* vector.cpp - directions and displacements (see ov_vector.h). */
#include "ov_vector.h"

#include <math.h>

#include "ov_diag.h"
#include "ov_point.h"
#include "triple.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_VECTOR, name)

static const double zAxis[3] = {0.0, 0.0, 1.0};

static double lengthOf(const double* v) {
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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
    *out = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return 1;
}

int ov_Vector_crossProduct(double* out, const double* a, const double* b) {
    TRACE("ov_Vector_crossProduct");
    if (!out || !a || !b)
        return 0;
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
    for (int i = 0; i < 3; i++)
        out[i] = cross[i];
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
    if (!v)
        return 0;
    double length = lengthOf(v);
    if (!(length > OV_VECTOR_TOLERANCE))
        return 0;
    for (int i = 0; i < 3; i++)
        v[i] /= length;
    return 1;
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
    return ov_Vector_computeVector(out, from, to) && ov_Vector_normalize(out);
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
    double lengthA = lengthOf(a), lengthB = lengthOf(b);
    if (!(lengthA > OV_VECTOR_TOLERANCE) || !(lengthB > OV_VECTOR_TOLERANCE))
        return 0;
    double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (lengthA * lengthB);
    if (c > 1.0)
        *out = 0.0;
    else if (c < -1.0)
        *out = 3.141592653589793;
    else
        *out = acos(c);
    return 1;
}

#undef TRACE
