/* ov_ray.h - rays and planes: a point with a direction, or a point with a normal.
 *
 * A ray and a plane are the same record, allocated with ov_Malloc: one body serves both
 * names of each operation, and the plane's normal is the record's vector. The record belongs
 * to whoever made it; release it with ov_Ray_destroy or ov_Plane_destroy (also the element
 * destructor of lists of them). Operations answer 1 when done and 0 when refused (a NULL
 * argument or a degenerate input); a refused operation writes nothing. */
#pragma once

#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_Ray {
    double point[3];
    double vector[3]; /* the direction of a ray, the normal of a plane */
} ov_Ray;

typedef ov_Ray ov_Plane;

/* A new record holding copies of point and vector (normal); NULL for a NULL argument or
 * when memory runs out. */
OV_TLS_API ov_Ray* ov_Ray_create(const double* point, const double* vector);
OV_TLS_API ov_Plane* ov_Plane_create(const double* point, const double* normal);
/* Release a record (ov_Free); NULL is ignored. */
OV_TLS_API void ov_Ray_destroy(void* record);
OV_TLS_API void ov_Plane_destroy(void* record);

/* Replace the point and the vector (normal) by copies. */
OV_TLS_API int ov_Ray_set(ov_Ray* r, const double* point, const double* vector);
OV_TLS_API int ov_Plane_set(ov_Plane* p, const double* point, const double* normal);
/* The point into out. */
OV_TLS_API int ov_Ray_getPoint(double* out, const ov_Ray* r);
OV_TLS_API int ov_Plane_getPoint(double* out, const ov_Plane* p);
/* The vector of a ray, or the normal of a plane, into out. */
OV_TLS_API int ov_Ray_getVector(double* out, const ov_Ray* r);
OV_TLS_API int ov_Plane_getOrthoVector(double* out, const ov_Plane* p);

/* The point where the line of ray meets plane, into out; the ray counts as a whole line, so
 * the point may lie behind the ray's point. 0 when the ray runs parallel to the plane (the
 * cosine between its direction and the normal is not above 1e-5) or the ray's vector or the
 * normal has no length. */
OV_TLS_API int ov_Plane_intersectionWithRay(double* out, const ov_Plane* plane, const ov_Ray* ray);

#ifdef __cplusplus
}
#endif
