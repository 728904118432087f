/* vector_li.cpp - Lisp-callable forms of the vector operations (see ov_point_li.h). */
#include "geometry_li.h"
#include "lisp_args.h"
#include "ov_point_li.h"
#include "ov_vector.h"

using namespace ovcad;

int ov_Vector_set_li(void) {
    return answerSet(ov_Vector_set, kAnyNumbers);
}

// Each single-coordinate setter passes the whole-vector setter along with its own, under the same
// kAnyNumbers argument rule as ov_Vector_set_li.
int ov_Vector_setX_li(void) {
    return answerSetOne(ov_Vector_set, ov_Vector_setX, kAnyNumbers);
}

int ov_Vector_setY_li(void) {
    return answerSetOne(ov_Vector_set, ov_Vector_setY, kAnyNumbers);
}

int ov_Vector_setZ_li(void) {
    return answerSetOne(ov_Vector_set, ov_Vector_setZ, kAnyNumbers);
}

int ov_Vector_getX_li(void) {
    return answerRealOfOne(ov_Vector_getX);
}

int ov_Vector_getY_li(void) {
    return answerRealOfOne(ov_Vector_getY);
}

int ov_Vector_getZ_li(void) {
    return answerRealOfOne(ov_Vector_getZ);
}

// Equality, orthogonality and parallelism share one two-vector test path, so they read their
// arguments and answer alike.
int ov_Vector_equal_li(void) {
    return answerTestOfTwo(ov_Vector_equal);
}

int ov_Vector_orthogonal_li(void) {
    return answerTestOfTwo(ov_Vector_orthogonal);
}

int ov_Vector_parallel_li(void) {
    return answerTestOfTwo(ov_Vector_parallel);
}

int ov_Vector_copy_li(void) {
    return answerPointOfOne(ov_Vector_copy);
}

int ov_Vector_copyNormalize_li(void) {
    return answerPointOfOne(ov_Vector_copyNormalize);
}

// The vector is normalized in place, so no second buffer is needed. A non-point argument answers
// nil before any call is made.
int ov_Vector_normalize_li(void) {
    LispArgs args;
    double v[3];
    if (!args.matchPoint(v))
        return answerNil();
    // The call runs first and writes into v. answerPoint then gets both its result and the
    // normalized v, so how a vector that cannot be normalized is answered depends on that result.
    return answerPoint(ov_Vector_normalize(v), v);
}

int ov_Vector_negate_li(void) {
    return answerPointOfOne(ov_Vector_negate);
}

int ov_Vector_magnitude_li(void) {
    return answerRealOfOne(ov_Vector_magnitude);
}

int ov_Vector_dotProduct_li(void) {
    return answerRealOfTwo(ov_Vector_dotProduct);
}

int ov_Vector_crossProduct_li(void) {
    return answerPointOfTwo(ov_Vector_crossProduct);
}

int ov_Vector_add_li(void) {
    return answerPointOfTwo(ov_Vector_add);
}

int ov_Vector_subtract_li(void) {
    return answerPointOfTwo(ov_Vector_subtract);
}

int ov_Vector_scale_li(void) {
    LispArgs args;
    double v[3], factor, out[3];
    // The point is read first, then the factor. A missing or non-numeric factor answers nil before
    // any scaling.
    if (!args.matchPoint(v) || !args.matchNumber(factor))
        return answerNil();
    // ov_Vector_scale writes into out and leaves v as it was read. The answer is built from out
    // together with the call's result.
    return answerPoint(ov_Vector_scale(out, v, factor), out);
}

int ov_Vector_computeVector_li(void) {
    return answerPointOfTwo(ov_Vector_computeVector);
}

int ov_Vector_computeNormal_li(void) {
    return answerPointOfTwo(ov_Vector_computeNormal);
}

// Both orthogonal-vector computations take three vectors, unlike the two-vector computeVector and
// computeNormal above.
int ov_Vector_computeOrthovec_li(void) {
    return answerPointOfThree(ov_Vector_computeOrthovec);
}

int ov_Vector_computeOrthonorm_li(void) {
    return answerPointOfThree(ov_Vector_computeOrthonorm);
}
