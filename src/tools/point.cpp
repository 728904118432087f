/* point.cpp - positions in space (see ov_point.h). */
#include "ov_point.h"

#include <math.h>

#include "ov_diag.h"
#include "ov_strlist.h"
#include "ov_vector.h"
#include "triple.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_POINT, name)

int ov_Point_set(double* p, double x, double y, double z) {
    TRACE("ov_Point_set");
    return ovTripleSet(p, x, y, z);
}

int ov_Point_setX(double* p, double x) {
    TRACE("ov_Point_setX");
    return ovTripleSetAxis(p, 0, x);
}

int ov_Point_setY(double* p, double y) {
    TRACE("ov_Point_setY");
    return ovTripleSetAxis(p, 1, y);
}

int ov_Point_setZ(double* p, double z) {
    TRACE("ov_Point_setZ");
    return ovTripleSetAxis(p, 2, z);
}

int ov_Point_getX(double* out, const double* p) {
    TRACE("ov_Point_getX");
    return ovTripleGetAxis(out, p, 0);
}

int ov_Point_getY(double* out, const double* p) {
    TRACE("ov_Point_getY");
    return ovTripleGetAxis(out, p, 1);
}

int ov_Point_getZ(double* out, const double* p) {
    TRACE("ov_Point_getZ");
    return ovTripleGetAxis(out, p, 2);
}

int ov_Point_copy(double* dst, const double* src) {
    TRACE("ov_Point_copy");
    return ovTripleCopy(dst, src);
}

int ov_Point_fromVector(double* dst, const double* v) {
    TRACE("ov_Point_fromVector");
    return ov_Point_copy(dst, v);
}

int ov_Point_equal(const double* a, const double* b) {
    TRACE("ov_Point_equal");
    return ov_Point_equalWithinTol(a, b, OV_POINT_TOLERANCE);
}

int ov_Point_equalWithinTol(const double* a, const double* b, double tolerance) {
    TRACE("ov_Point_equal");
    return ovTripleEqual(a, b, tolerance);
}

void ov_Point_setToTolerance(double* p) {
    if (!p)
        return;
    for (int i = 0; i < 3; i++) {
        if (fabs(p[i]) < OV_POINT_TOLERANCE)
            p[i] = 0.0;
    }
}

int ov_Point_distance(double* out, const double* a, const double* b) {
    TRACE("ov_Point_distance");
    double d[3];
    if (!out || !ov_Vector_subtract(d, a, b))
        return 0;
    return ov_Vector_magnitude(out, d);
}

int ov_Point_add(double* out, const double* a, const double* b) {
    TRACE("ov_Point_add");
    return ov_Vector_add(out, a, b);
}

int ov_Point_subtract(double* out, const double* a, const double* b) {
    TRACE("ov_Point_subtract");
    return ov_Vector_subtract(out, a, b);
}

int ov_Point_midpoint(double* out, const double* a, const double* b) {
    TRACE("ov_Point_midpoint");
    if (!out || !a || !b)
        return 0;
    for (int i = 0; i < 3; i++) {
        double sum = a[i] + b[i];
        /* halves added when the sum overflows */
        out[i] = isfinite(sum) ? sum * 0.5 : a[i] * 0.5 + b[i] * 0.5;
    }
    return 1;
}

int ov_Point_colinear(const double* a, const double* b, const double* c) {
    return ov_Point_colinearWithinTol(a, b, c, OV_POINT_TOLERANCE);
}

int ov_Point_colinearWithinTol(const double* a, const double* b, const double* c,
                               double tolerance) {
    TRACE("ov_Point_colinear");
    double fromA[3], toA[3], cross[3];
    if (!ov_Vector_subtract(fromA, a, c) || !ov_Vector_subtract(toA, b, a))
        return 0;
    ov_Vector_crossProduct(cross, fromA, toA); /* (c - a) x (a - b) */
    for (int i = 0; i < 3; i++) {
        if (!(fabs(cross[i]) < tolerance))
            return 0;
    }
    return 1;
}

int ov_Point_projectOntoLine(double* out, const double* p, const double* a, const double* b) {
    TRACE("ov_Point_projectOntoLine");
    double u[3], w[3];
    /* a line no longer than the tolerance has no direction */
    if (!out || !ov_Vector_subtract(u, a, b) || !ov_Vector_subtract(w, a, p) ||
        !ov_Vector_normalize(u))
        return 0;
    double along;
    ov_Vector_dotProduct(&along, u, w);
    /* a + unit(u) (u . w) / |u|, as unit(u) (unit(u) . w) so that nothing overflows */
    ov_Vector_scale(u, u, along);
    return ov_Vector_add(out, a, u);
}

int ov_Point_getOrthoVector(double* out, const double* a, const double* b, const double* p) {
    double foot[3];
    if (!out || !ov_Point_projectOntoLine(foot, p, a, b))
        return 0;
    OV_DIAG(3, OV_DIAG_POINT, _T("Projection point is %lf, %lf, %lf\n"), foot[0], foot[1], foot[2]);
    if (ov_Point_equal(foot, p))
        return 0;
    return ov_Vector_subtract(out, foot, p);
}

/* 1 when p, taken to lie on the line a-b, is strictly inside the segment a-b. */
static int insideSegment(const double* p, const double* a, const double* b) {
    double toP[3], toB[3], lengthP, lengthB;
    if (!ov_Vector_subtract(toP, a, p) || !ov_Vector_subtract(toB, a, b))
        return 0;
    ov_Vector_magnitude(&lengthP, toP);
    ov_Vector_magnitude(&lengthB, toB);
    if (!ov_Vector_normalize(toP) || !ov_Vector_normalize(toB))
        return 0;
    return ov_Vector_equal(toP, toB) && lengthB > lengthP;
}

int ov_Point_between(const double* p, const double* a, const double* b, int colinearOnly) {
    TRACE("ov_Point_between");
    if (!p || !a || !b)
        return 0;
    if (ov_Point_colinear(p, a, b))
        return insideSegment(p, a, b);
    double foot[3];
    if (colinearOnly || !ov_Point_projectOntoLine(foot, p, a, b))
        return 0;
    return insideSegment(foot, a, b);
}

int ov_Point_inCylinder(double* distOut, const double* p, const double* a, const double* b,
                        double radius) {
    double foot[3], distance;
    if (!ov_Point_projectOntoLine(foot, p, a, b) || !ov_Point_between(p, a, b, 0))
        return 0;
    ov_Point_distance(&distance, p, foot);
    if (!(distance <= radius)) /* a NaN radius holds nothing */
        return 0;
    if (distOut)
        *distOut = distance;
    return 1;
}

int ov_Point_translateByVector(double* out, const double* p, const double* direction,
                               double distance) {
    TRACE("ov_Point_translateByVector");
    double step[3];
    if (!out || !p || !direction)
        return 0;
    if (!ov_Vector_copyNormalize(step, direction)) {
        ov_Point_copy(out, p);
        return 0;
    }
    ov_Vector_scale(step, step, distance);
    return ov_Vector_add(out, p, step);
}

int ov_Point_translateByAngle(double* out, const double* p, double angle, double distance) {
    TRACE("ov_Point_translateByAngle");
    const double direction[3] = {cos(angle), sin(angle), 0.0};
    return ov_Point_translateByVector(out, p, direction, distance);
}

int ov_Point_intersectPoint(double* out, const double* a1, const double* a2, const double* b1,
                            const double* b2) {
    return ov_Point_intersectPointWithinTol(out, a1, a2, b1, b2, OV_POINT_TOLERANCE);
}

/* The intersection of two lines whose figure is of about size 1, by the tolerance as it stands
 * (see ov_Point_intersectPointWithinTol). */
static int intersectAtSizeOne(double* out, const double* a1, const double* a2, const double* b1,
                              const double* b2, double tolerance) {
    double u[3], v[3];
    ov_Vector_subtract(u, a1, a2);
    ov_Vector_subtract(v, b1, b2);
    double lengthU, lengthV;
    ov_Vector_magnitude(&lengthU, u);
    ov_Vector_magnitude(&lengthV, v);
    if (lengthU > 0.0 && lengthV > 0.0 && ov_Vector_parallel(u, v))
        return 0;
    /* lines that share an end point meet there */
    if (ov_Point_equalWithinTol(a1, b1, tolerance) || ov_Point_equalWithinTol(a1, b2, tolerance))
        return ov_Point_copy(out, a1);
    if (ov_Point_equalWithinTol(a2, b1, tolerance) || ov_Point_equalWithinTol(a2, b2, tolerance))
        return ov_Point_copy(out, a2);
    /* g runs from b1 square to line a; the point b1 + t v of line b lies on line a when the
     * part of t v square to line a is g, that is t = |g|^2 / (g . v): b1 + unit(v) s with
     * s = t |v|. However small g . v is, that ratio holds (a fallback to s = |g| would answer
     * by which end of line b comes first); a zero g puts b1 on line a, and g . v zero with g
     * not zero leaves line b beside line a. */
    double unitU[3], toB1[3], foot[3], g[3], along, d, lengthG;
    if (!ov_Vector_copyNormalize(unitU, u))
        return 0;
    ov_Vector_subtract(toB1, a1, b1);
    ov_Vector_dotProduct(&along, unitU, toB1);
    ov_Vector_scale(foot, unitU, along);
    ov_Vector_add(foot, a1, foot);
    ov_Vector_subtract(g, b1, foot);
    ov_Vector_dotProduct(&d, g, v);
    ov_Vector_magnitude(&lengthG, g);
    double meet[3];
    if (lengthG == 0.0)
        ov_Point_copy(meet, b1);
    else if (d == 0.0 || !ov_Point_translateByVector(meet, b1, v, lengthG * lengthG * lengthV / d))
        return 0;
    if (!ov_Point_colinearWithinTol(meet, a1, a2, tolerance))
        return 0;
    return ov_Point_copy(out, meet);
}

/* The tolerance holds for a figure of size 1 and scales with the figure: the four points are
 * taken relative to a1 and scaled by powers of two (exactly) until the largest coordinate
 * difference lies in [1, 2), the lines are intersected there, and the answer is scaled back.
 * So a figure of any size from the smallest to the largest double is judged alike. */
int ov_Point_intersectPointWithinTol(double* out, const double* a1, const double* a2,
                                     const double* b1, const double* b2, double tolerance) {
    TRACE("ov_Point_intersectPoint");
    if (!out || !a1 || !a2 || !b1 || !b2)
        return 0;
    const double* const points[4] = {a1, a2, b1, b2};
    /* first to coordinates below 2, so that the differences cannot overflow */
    int place = 0;
    for (const double* p : points) {
        if (!ovTripleIsFinite(p))
            return 0;
        int exponent = ovTripleExponent(p);
        place = exponent > place ? exponent : place;
    }
    double origin[3], figure[4][3], largest[3] = {0.0, 0.0, 0.0};
    ovTripleScale(origin, a1, -place);
    for (int i = 0; i < 4; i++) {
        ovTripleScale(figure[i], points[i], -place);
        ov_Vector_subtract(figure[i], origin, figure[i]);
        for (int axis = 0; axis < 3; axis++)
            largest[axis] = fmax(largest[axis], fabs(figure[i][axis]));
    }
    /* then the figure to size 1 */
    int size = ovTripleExponent(largest);
    for (double* p : figure)
        ovTripleScale(p, p, -size);
    double meet[3];
    if (!intersectAtSizeOne(meet, figure[0], figure[1], figure[2], figure[3], tolerance))
        return 0;
    ovTripleScale(meet, meet, size);
    ov_Vector_add(meet, origin, meet);
    ovTripleScale(out, meet, place);
    return 1;
}

int ov_Point_fromDelimitedString(double* out, const TCHAR* text, const TCHAR* delimiters) {
    if (!out)
        return 0;
    ov_Point_set(out, 0.0, 0.0, 0.0);
    ov_StrList* items = ov_StrList_fromDelimitedString(text, delimiters);
    if (!items)
        return 0;
    int found = 0;
    for (ov_LnkNode* node = items->first; node && found < 3; node = node->next) {
        const ov_StrListNode* item = static_cast<const ov_StrListNode*>(node->element);
        out[found++] = _tcstod(item->text, NULL);
    }
    ov_StrList_destroy(items);
    if (found < 2) {
        out[0] = 0.0;
        return 0;
    }
    return 1;
}

#undef TRACE
