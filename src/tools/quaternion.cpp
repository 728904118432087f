/* quaternion.cpp - quaternion arithmetic and the quaternions of rotations (see
 * ov_quaternion.h). */
#include "ov_quaternion.h"

#include <math.h>

#include "ov_vector.h"

// π to ten places, the angle given when the two directions are opposite.
#define HALF_TURN 3.1415926536
/* Cosines beyond this count as parallel (no rotation) or opposite (a half turn). */
#define PARALLEL_COSINE 0.99999

// There is no range check on index; the callers here pass 0 to 3, with the scalar at index 3 after
// x, y and z.
static int setPart(double* q, int index, double value) {
    if (!q)
        return 0;
    q[index] = value;
    return 1;
}

static int getPart(double* out, const double* q, int index) {
    if (!out || !q)
        return 0;
    *out = q[index];
    return 1;
}

int ov_Quaternion_set(double* q, double x, double y, double z, double scalar) {
    if (!q)
        return 0;
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = scalar;
    return 1;
}

int ov_Quaternion_setX(double* q, double x) {
    return setPart(q, 0, x);
}

int ov_Quaternion_setY(double* q, double y) {
    return setPart(q, 1, y);
}

int ov_Quaternion_setZ(double* q, double z) {
    return setPart(q, 2, z);
}

int ov_Quaternion_setScalar(double* q, double scalar) {
    return setPart(q, 3, scalar);
}

// Copies only the three vector components into q[0..2]; the scalar at q[3] keeps its value.
int ov_Quaternion_setVector(double* q, const double* xyz) {
    return ov_Vector_copy(q, xyz);
}

int ov_Quaternion_getX(double* out, const double* q) {
    return getPart(out, q, 0);
}

int ov_Quaternion_getY(double* out, const double* q) {
    return getPart(out, q, 1);
}

int ov_Quaternion_getZ(double* out, const double* q) {
    return getPart(out, q, 2);
}

int ov_Quaternion_getScalar(double* out, const double* q) {
    return getPart(out, q, 3);
}

int ov_Quaternion_getVector(double* xyz, const double* q) {
    return ov_Vector_copy(xyz, q);
}

int ov_Quaternion_getConjugate(double* out, const double* q) {
    if (!out || !q)
        return 0;
    return ov_Quaternion_set(out, -q[0], -q[1], -q[2], q[3]);
}

// The conjugate is the true inverse only for a quaternion of magnitude 1; for a quaternion of
// magnitude 2, the inverse is its conjugate divided by 4.
int ov_Quaternion_getInverse(double* out, const double* q) {
    return ov_Quaternion_getConjugate(out, q);
}

int ov_Quaternion_magnitude(double* out, const double* q) {
    if (!out || !q)
        return 0;
    *out = sqrt(q[3] * q[3] + q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    return 1;
}

// A magnitude at or below 1e-5, or a NaN one, fails; for example (0,0,3,4) has magnitude 5 and
// becomes (0,0,0.6,0.8).
int ov_Quaternion_normalize(double* out, const double* q) {
    double length;
    if (!out || !ov_Quaternion_magnitude(&length, q) || !(length > 1e-5))
        return 0;
    return ov_Quaternion_set(out, q[0] / length, q[1] / length, q[2] / length, q[3] / length);
}

int ov_Quaternion_multiply(double* out, const double* a, const double* b) {
    if (!out || !a || !b)
        return 0;
    /* vector part sa vb + sb va + va x vb, scalar sa sb - va . vb */
    double cross[3], dot;
    // The vector functions read only the first three entries, so these are the cross and dot
    // products of the vector parts.
    ov_Vector_crossProduct(cross, a, b);
    ov_Vector_dotProduct(&dot, a, b);
    double product[4];
    for (int i = 0; i < 3; i++)
        product[i] = a[3] * b[i] + b[3] * a[i] + cross[i];
    product[3] = a[3] * b[3] - dot;
    return ov_Quaternion_set(out, product[0], product[1], product[2], product[3]);
}

// Uses half the angle: axis (0,0,2) with angle π gives the unit axis (0,0,1) and q near (0,0,1,0).
// A zero-length axis fails, and the final normalisation absorbs rounding.
int ov_Quaternion_fromRotAxisAndAngle(double* q, const double* axis, double angle) {
    double unit[3];
    if (!q || !ov_Vector_copyNormalize(unit, axis))
        return 0;
    double half = sin(angle / 2.0);
    const double rotation[4] = {half * unit[0], half * unit[1], half * unit[2], cos(angle / 2.0)};
    return ov_Quaternion_normalize(q, rotation);
}

int ov_Quaternion_fromVectors(double* q, const double* a, const double* b) {
    static const double xAxis[3] = {1.0, 0.0, 0.0};
    static const double zAxis[3] = {0.0, 0.0, 1.0};
    double unitA[3], unitB[3], axis[3], length;
    if (!q || !ov_Vector_copyNormalize(unitA, a) || !ov_Vector_copyNormalize(unitB, b))
        return 0;
    ov_Vector_crossProduct(axis, unitA, unitB);
    ov_Vector_magnitude(&length, axis);
    // The cross product nearly vanishes when a and b are parallel or opposite. The helper is z
    // unless a lies along z, in which case it is x, so the helper is never parallel to a.
    if (!(length > 1e-5)) {
        /* parallel or opposite: turn about an axis square to a */
        const double* helper = ov_Vector_parallel(unitA, zAxis) ? xAxis : zAxis;
        ov_Vector_getOrthoVector(axis, unitA, helper);
    }
    if (!ov_Vector_normalize(axis))
        return 0;
    double cosine;
    ov_Vector_dotProduct(&cosine, unitA, unitB);
    // Clamping also keeps acos away from rounded cosines just outside [-1, 1]. For a (1,0,0) and b
    // (0,1,0), the axis is (0,0,1), the cosine is 0 and the angle is π/2.
    double angle = cosine > PARALLEL_COSINE    ? 0.0
                   : cosine < -PARALLEL_COSINE ? HALF_TURN
                                               : acos(cosine);
    return ov_Quaternion_fromRotAxisAndAngle(q, axis, angle);
}
