/* core_geometry.cpp - the "Core" routines over points and vectors: thin wrappers of the
 * tools library's point and vector functions. Arguments are read first; a failed read
 * returns at once without writing anything (tests then answer 0); an output is written
 * only when the tools function answers 1. */
#include "core_internal.h"
#include "ov_basic.h"
#include "ov_point.h"
#include "ov_vector.h"

using ov_bsc::kOut;
using ov_bsc::kXyz;

namespace {

/* Intersection tolerance when the script gives none. */
constexpr double kIntersectTolerance = 0.00001;

// Reads a three-double record argument. Any status but 1 is a failure, which cuts short the
// caller's && chain.
bool rec(void* block, int index, double* out) {
    return ov_Basic_getPoint(out, block, index) == 1;
}

// Reads a Double argument, such as a coordinate, a scale, an angle or a radius.
bool num(void* block, int index, double* out) {
    return ov_Basic_getDouble(out, block, index) == 1;
}

// Writes the Integer result into slot 0. The test helpers pass the tool's answer through
// unchanged.
void answerNumber(void* block, int value) {
    ov_Basic_setInteger(block, 0, value);
}

/* (r ByRef, x, y, z) */
template <int (*F)(double*, double, double, double)> void setAll(void* block) {
    // Argument 1 is read as well as written. Its current record goes in as r, F gets x, y and z
    // from arguments 2 to 4, and r is written back only when F answers 1. These Subs never touch
    // slot 0.
    double r[kXyz] = {}, x = 0, y = 0, z = 0;
    if (rec(block, kOut, r) && num(block, 2, &x) && num(block, 3, &y) && num(block, 4, &z) &&
        F(r, x, y, z) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

/* (r ByRef, value) */
template <int (*F)(double*, double)> void setOne(void* block) {
    double r[kXyz] = {}, value = 0;
    // r is read from argument 1 first, so F receives the script's current record rather than
    // zeros. The single number comes from argument 2.
    if (rec(block, kOut, r) && num(block, 2, &value) && F(r, value) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

/* Double function of one record. */
template <int (*F)(double*, const double*)> void doubleOfOne(void* block) {
    double a[kXyz] = {}, out = 0;
    // These are Functions: the record is argument 1 and the Double goes to slot 0. On any failure
    // slot 0 is not written.
    if (rec(block, 1, a) && F(&out, a) == 1)
        ov_Basic_setDouble(block, 0, out);
}

/* Double function of two records. */
template <int (*F)(double*, const double*, const double*)> void doubleOfTwo(void* block) {
    double a[kXyz] = {}, b[kXyz] = {}, out = 0;
    if (rec(block, 1, a) && rec(block, 2, b) && F(&out, a, b) == 1)
        ov_Basic_setDouble(block, 0, out);
}

/* Integer tests of one, two and three records: the result is always set. */
template <int (*F)(const double*)> void testOne(void* block) {
    double a[kXyz] = {};
    // An unreadable argument answers 0 without F being called at all.
    answerNumber(block, rec(block, 1, a) ? F(a) : 0);
}

template <int (*F)(const double*, const double*)> void testTwo(void* block) {
    double a[kXyz] = {}, b[kXyz] = {};
    answerNumber(block, rec(block, 1, a) && rec(block, 2, b) ? F(a, b) : 0);
}

template <int (*F)(const double*, const double*, const double*)> void testThree(void* block) {
    double a[kXyz] = {}, b[kXyz] = {}, c[kXyz] = {};
    // All three records must read before F runs. For example, colinear with a bad third argument
    // answers 0.
    answerNumber(block, rec(block, 1, a) && rec(block, 2, b) && rec(block, 3, c) ? F(a, b, c) : 0);
}

/* (r ByRef, a): r = F(a). */
template <int (*F)(double*, const double*)> void outOfOne(void* block) {
    double r[kXyz] = {}, a[kXyz] = {};
    // The output record is argument 1, so the inputs start at argument 2. r is read before the
    // inputs, so a non-record at argument 1 stops the routine.
    if (rec(block, kOut, r) && rec(block, 2, a) && F(r, a) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

/* (r ByRef, a, b): r = F(a, b). */
template <int (*F)(double*, const double*, const double*)> void outOfTwo(void* block) {
    double r[kXyz] = {}, a[kXyz] = {}, b[kXyz] = {};
    if (rec(block, kOut, r) && rec(block, 2, a) && rec(block, 3, b) && F(r, a, b) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

/* (r ByRef, a, b, c): r = F(a, b, c); 1 only when r was computed and written. */
template <int (*F)(double*, const double*, const double*, const double*)>
int outOfThree(void* block) {
    double r[kXyz] = {}, a[kXyz] = {}, b[kXyz] = {}, c[kXyz] = {};
    // Unlike the other output helpers, this one returns its outcome, and that outcome includes the
    // final write. Its three callers pass the outcome on to slot 0.
    return rec(block, kOut, r) && rec(block, 2, a) && rec(block, 3, b) && rec(block, 4, c) &&
           F(r, a, b, c) == 1 && ov_Basic_setPoint(block, kOut, r) == 1;
}

/* (r ByRef, a, number): r = F(a, number). */
template <int (*F)(double*, const double*, double)> void outOfRecordAndNumber(void* block) {
    double r[kXyz] = {}, a[kXyz] = {}, value = 0;
    // The record is at argument 2 and the number at argument 3. For example, scale takes (r,
    // vector, factor).
    if (rec(block, kOut, r) && rec(block, 2, a) && num(block, 3, &value) && F(r, a, value) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

} // namespace

// Each expansion defines name_bs with the dispatcher's signature. It ignores the instance and the
// argument count and forwards only the block to one template instance.
#define OV_CORE_WRAP(name, body)                                                                   \
    void name##_bs(uint32_t, int, void* block) {                                                   \
        body(block);                                                                               \
    }

// The helper chosen for each routine fixes its argument layout. The set and outOf helpers are Subs
// that write argument 1, while the doubleOf and test helpers are Functions that write slot 0.
OV_CORE_WRAP(ov_Vector_set, setAll<ov_Vector_set>)
OV_CORE_WRAP(ov_Vector_setX, setOne<ov_Vector_setX>)
OV_CORE_WRAP(ov_Vector_setY, setOne<ov_Vector_setY>)
OV_CORE_WRAP(ov_Vector_setZ, setOne<ov_Vector_setZ>)
OV_CORE_WRAP(ov_Vector_getX, doubleOfOne<ov_Vector_getX>)
OV_CORE_WRAP(ov_Vector_getY, doubleOfOne<ov_Vector_getY>)
OV_CORE_WRAP(ov_Vector_getZ, doubleOfOne<ov_Vector_getZ>)
OV_CORE_WRAP(ov_Vector_equal, testTwo<ov_Vector_equal>)
OV_CORE_WRAP(ov_Vector_magnitude, doubleOfOne<ov_Vector_magnitude>)
OV_CORE_WRAP(ov_Vector_dotProduct, doubleOfTwo<ov_Vector_dotProduct>)
OV_CORE_WRAP(ov_Vector_copyNormalize, outOfOne<ov_Vector_copyNormalize>)
OV_CORE_WRAP(ov_Vector_copy, outOfOne<ov_Vector_copy>)
OV_CORE_WRAP(ov_Vector_orthogonal, testTwo<ov_Vector_orthogonal>)
OV_CORE_WRAP(ov_Vector_parallel, testTwo<ov_Vector_parallel>)
OV_CORE_WRAP(ov_Vector_crossProduct, outOfTwo<ov_Vector_crossProduct>)
OV_CORE_WRAP(ov_Vector_scale, outOfRecordAndNumber<ov_Vector_scale>)
OV_CORE_WRAP(ov_Vector_add, outOfTwo<ov_Vector_add>)
OV_CORE_WRAP(ov_Vector_subtract, outOfTwo<ov_Vector_subtract>)
OV_CORE_WRAP(ov_Vector_computeNormal, outOfTwo<ov_Vector_computeNormal>)
OV_CORE_WRAP(ov_Vector_computeVector, outOfTwo<ov_Vector_computeVector>)
OV_CORE_WRAP(ov_Vector_negate, outOfOne<ov_Vector_negate>)
OV_CORE_WRAP(ov_Point_set, setAll<ov_Point_set>)
OV_CORE_WRAP(ov_Point_setX, setOne<ov_Point_setX>)
OV_CORE_WRAP(ov_Point_setY, setOne<ov_Point_setY>)
OV_CORE_WRAP(ov_Point_setZ, setOne<ov_Point_setZ>)
OV_CORE_WRAP(ov_Point_getX, doubleOfOne<ov_Point_getX>)
OV_CORE_WRAP(ov_Point_getY, doubleOfOne<ov_Point_getY>)
OV_CORE_WRAP(ov_Point_getZ, doubleOfOne<ov_Point_getZ>)
OV_CORE_WRAP(ov_Point_equal, testTwo<ov_Point_equal>)
OV_CORE_WRAP(ov_Point_copy, outOfOne<ov_Point_copy>)
OV_CORE_WRAP(ov_Point_distance, doubleOfTwo<ov_Point_distance>)
OV_CORE_WRAP(ov_Point_colinear, testThree<ov_Point_colinear>)
OV_CORE_WRAP(ov_Point_add, outOfTwo<ov_Point_add>)
OV_CORE_WRAP(ov_Point_subtract, outOfTwo<ov_Point_subtract>)
OV_CORE_WRAP(ov_Point_midpoint, outOfTwo<ov_Point_midpoint>)

#undef OV_CORE_WRAP

void ov_Vector_normalize_bs(uint32_t, int, void* block) {
    // normalize works in place: argument 1 is both the input and the output, and there are no
    // other arguments.
    double r[kXyz] = {};
    if (rec(block, kOut, r) && ov_Vector_normalize(r) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

void ov_Vector_computeOrthonorm_bs(uint32_t, int, void* block) {
    // These three routines take (r ByRef, a, b, c). They report success in slot 0 as well as
    // filling r.
    answerNumber(block, outOfThree<ov_Vector_computeOrthonorm>(block));
}

void ov_Vector_computeOrthovec_bs(uint32_t, int, void* block) {
    answerNumber(block, outOfThree<ov_Vector_computeOrthovec>(block));
}

void ov_Point_getOrthoVector_bs(uint32_t, int, void* block) {
    answerNumber(block, outOfThree<ov_Point_getOrthoVector>(block));
}

void ov_Point_translateByVector_bs(uint32_t, int, void* block) {
    double r[kXyz] = {}, p[kXyz] = {}, v[kXyz] = {}, distance = 0;
    // Reads the record, the vector and the distance from arguments 2 to 4. r is written back only
    // when the tool answers 1.
    if (rec(block, kOut, r) && rec(block, 2, p) && rec(block, 3, v) && num(block, 4, &distance) &&
        ov_Point_translateByVector(r, p, v, distance) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

void ov_Point_translateByAngle_bs(uint32_t, int, void* block) {
    double r[kXyz] = {}, p[kXyz] = {}, angle = 0, distance = 0;
    // Same as translateByVector, except that an angle at argument 3 takes the place of the vector.
    if (rec(block, kOut, r) && rec(block, 2, p) && num(block, 3, &angle) &&
        num(block, 4, &distance) && ov_Point_translateByAngle(r, p, angle, distance) == 1)
        ov_Basic_setPoint(block, kOut, r);
}

void ov_Point_between_bs(uint32_t, int, void* block) {
    double p[kXyz] = {}, a[kXyz] = {}, b[kXyz] = {};
    int flag = 0;
    // The Integer flag at argument 4 goes to ov_Point_between unchanged. A failed read of any of
    // the four arguments answers 0 without calling it.
    answerNumber(block, rec(block, 1, p) && rec(block, 2, a) && rec(block, 3, b) &&
                                ov_Basic_getInteger(&flag, block, 4) == 1
                            ? ov_Point_between(p, a, b, flag)
                            : 0);
}

void ov_Point_intersectPoint_bs(uint32_t, int argc, void* block) {
    // The tolerance is optional. With argc 5, kIntersectTolerance is used without a read; with
    // argc 6 or more, argument 6 must read as a Double or the routine answers 0.
    constexpr int kToleranceArg = 6;
    double r[kXyz] = {}, a1[kXyz] = {}, a2[kXyz] = {}, b1[kXyz] = {}, b2[kXyz] = {};
    double tolerance = kIntersectTolerance;
    const bool read = rec(block, kOut, r) && rec(block, 2, a1) && rec(block, 3, a2) &&
                      rec(block, 4, b1) && rec(block, 5, b2) &&
                      (argc < kToleranceArg || num(block, kToleranceArg, &tolerance));
    // Answers 1 only when every read passes, the tool answers 1 and the write succeeds. r is
    // written only after the tool answers 1.
    answerNumber(block, read &&
                            ov_Point_intersectPointWithinTol(r, a1, a2, b1, b2, tolerance) == 1 &&
                            ov_Basic_setPoint(block, kOut, r) == 1);
}

namespace ov_bsc {

void coreVectorIsHorizontal(uint32_t, int, void* block) {
    // These module-owned routines follow the testOne layout: the record at argument 1 and the
    // Integer answer in slot 0.
    testOne<ov_Vector_isHorizontal>(block);
}

void coreVectorIsVertical(uint32_t, int, void* block) {
    testOne<ov_Vector_isVertical>(block);
}

void corePointInCylinder(uint32_t, int, void* block) {
    double p[kXyz] = {}, a[kXyz] = {}, b[kXyz] = {}, radius = 0;
    // ov_Point_inCylinder is given a null first argument, so only its return value reaches the
    // script. p, a, b and the radius come from arguments 1 to 4.
    answerNumber(block,
                 rec(block, 1, p) && rec(block, 2, a) && rec(block, 3, b) && num(block, 4, &radius)
                     ? ov_Point_inCylinder(nullptr, p, a, b, radius)
                     : 0);
}

} // namespace ov_bsc
