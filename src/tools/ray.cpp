/* ray.cpp - rays and planes (see ov_ray.h). */
#include "ov_ray.h"

#include <math.h>

#include "ov_mem.h"
#include "ov_vector.h"

/* The plane's name for a body of the ray. */
#define SAME_BODY(result, name, body, ...)                                                         \
    extern "C" OV_TLS_API result name(__VA_ARGS__) __attribute__((alias(#body)));

// Copies point and vector into a heap block the caller owns; null inputs or a failed allocation
// give NULL.
ov_Ray* ov_Ray_create(const double* point, const double* vector) {
    if (!point || !vector)
        return NULL;
    ov_Ray* r = static_cast<ov_Ray*>(ov_Malloc(sizeof(ov_Ray)));
    if (r)
        ov_Ray_set(r, point, vector);
    return r;
}

int ov_Ray_set(ov_Ray* r, const double* point, const double* vector) {
    if (!r || !point || !vector)
        return 0;
    return ov_Vector_copy(r->point, point) && ov_Vector_copy(r->vector, vector);
}

int ov_Ray_getPoint(double* out, const ov_Ray* r) {
    return r ? ov_Vector_copy(out, r->point) : 0;
}

int ov_Ray_getVector(double* out, const ov_Ray* r) {
    return r ? ov_Vector_copy(out, r->vector) : 0;
}

// A plane shares the ray's layout: a point on the plane, and its normal in the vector field, which
// getOrthoVector returns.
SAME_BODY(ov_Plane*, ov_Plane_create, ov_Ray_create, const double*, const double*)
SAME_BODY(int, ov_Plane_set, ov_Ray_set, ov_Plane*, const double*, const double*)
SAME_BODY(int, ov_Plane_getPoint, ov_Ray_getPoint, double*, const ov_Plane*)
SAME_BODY(int, ov_Plane_getOrthoVector, ov_Ray_getVector, double*, const ov_Plane*)

int ov_Plane_intersectionWithRay(double* out, const ov_Plane* plane, const ov_Ray* ray) {
    double normal[3], direction[3], toPlane[3], facing, distance;
    if (!out || !plane || !ray || !ov_Vector_copyNormalize(normal, plane->vector) ||
        !ov_Vector_copyNormalize(direction, ray->vector))
        return 0;
    ov_Vector_dotProduct(&facing, normal, direction);
    // A ray within 1e-5 of parallel to the plane, or a NaN value, gives no point.
    if (!(fabs(facing) > 1e-5))
        return 0;
    /* out = R + d (n . (P - R)) / (n . d) */
    ov_Vector_subtract(toPlane, ray->point, plane->point);
    // The sign of the result is not checked, so a plane behind the ray's point still yields a
    // point. For R (0,0,5), d (0,0,-1), P (0,0,0) and n (0,0,1): facing is -1, distance is -5, d
    // becomes (0,0,-5) and out is (0,0,0).
    ov_Vector_dotProduct(&distance, normal, toPlane);
    ov_Vector_scale(direction, direction, distance / facing);
    return ov_Vector_add(out, ray->point, direction);
}

#undef SAME_BODY
