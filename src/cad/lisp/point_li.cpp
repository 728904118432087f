/* point_li.cpp - Lisp-callable forms of the point operations (see ov_point_li.h). */
#include "ov_point_li.h"

#include "geometry_li.h"
#include "lisp_args.h"
#include "ov_point.h"

using namespace ovcad;

// The forms that are one line long hand the point operation to a shared answer helper and return
// whatever that helper returns; those that read their own arguments follow below.
int ov_Point_set_li(void) {
    return answerSet(ov_Point_set, kRealsOnly);
}

int ov_Point_setX_li(void) {
    return answerSetOne(ov_Point_set, ov_Point_setX, kRealsOnly);
}

int ov_Point_setY_li(void) {
    return answerSetOne(ov_Point_set, ov_Point_setY, kRealsOnly);
}

int ov_Point_setZ_li(void) {
    return answerSetOne(ov_Point_set, ov_Point_setZ, kRealsOnly);
}

int ov_Point_getX_li(void) {
    return answerRealOfOne(ov_Point_getX);
}

int ov_Point_getY_li(void) {
    return answerRealOfOne(ov_Point_getY);
}

int ov_Point_getZ_li(void) {
    return answerRealOfOne(ov_Point_getZ);
}

int ov_Point_equal_li(void) {
    return answerTestOfTwo(ov_Point_equal);
}

int ov_Point_copy_li(void) {
    return answerPointOfOne(ov_Point_copy);
}

int ov_Point_distance_li(void) {
    return answerRealOfTwo(ov_Point_distance);
}

// Three points are read in order. Reading stops at the first argument that is not a point, and the
// form then answers nil without calling ov_Point_colinear.
int ov_Point_colinear_li(void) {
    LispArgs args;
    double p[3], q[3], r[3];
    if (!args.matchPoint(p) || !args.matchPoint(q) || !args.matchPoint(r))
        return answerNil();
    return answerTest(ov_Point_colinear(p, q, r));
}

int ov_Point_subtract_li(void) {
    return answerPointOfTwo(ov_Point_subtract);
}

int ov_Point_add_li(void) {
    return answerPointOfTwo(ov_Point_add);
}

int ov_Point_midpoint_li(void) {
    return answerPointOfTwo(ov_Point_midpoint);
}

// The fourth argument is optional. A T there passes 1 as the last argument of ov_Point_between;
// anything else, or no fourth argument, passes 0.
int ov_Point_between_li(void) {
    LispArgs args;
    double tested[3], start[3], end[3];
    if (!args.matchPoint(tested) || !args.matchPoint(start) || !args.matchPoint(end))
        return answerNil();
    return answerTest(ov_Point_between(tested, start, end, args.matchT() ? 1 : 0));
}

// ov_Point_translateByVector writes its result into out, and answerPoint receives both its return
// value and out.
int ov_Point_translateByVector_li(void) {
    LispArgs args;
    double point[3], direction[3], distance, out[3];
    if (!args.matchPoint(point) || !args.matchPoint(direction) || !args.matchNumber(distance))
        return answerNil();
    return answerPoint(ov_Point_translateByVector(out, point, direction, distance), out);
}

int ov_Point_translateByAngle_li(void) {
    LispArgs args;
    double point[3], angle, distance, out[3];
    if (!args.matchPoint(point) || !args.matchNumber(angle) || !args.matchNumber(distance))
        return answerNil();
    return answerPoint(ov_Point_translateByAngle(out, point, angle, distance), out);
}

// The four points are taken as two pairs, a1 to a2 and b1 to b2. The call's return value goes to
// answerPoint together with out, as in the translate forms.
int ov_Point_intersectPoint_li(void) {
    LispArgs args;
    double a1[3], a2[3], b1[3], b2[3], out[3];
    if (!args.matchPoint(a1) || !args.matchPoint(a2) || !args.matchPoint(b1) ||
        !args.matchPoint(b2))
        return answerNil();
    return answerPoint(ov_Point_intersectPoint(out, a1, a2, b1, b2), out);
}
