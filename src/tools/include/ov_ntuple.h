/* ov_ntuple.h - n-tuples: vectors of n doubles, the columns of the matrices.
 *
 * An n-tuple and its values come from the memory manager and belong to whoever made it;
 * release it with ov_Ntuple_destroy. Indices run from 0 to n - 1. Operations answer 1 when
 * done and 0 when refused (a NULL argument, an index out of range or tuples of different
 * sizes), and a refused operation changes nothing. */
#pragma once

#include <stdio.h>

#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_Ntuple {
    unsigned int n;
    double* values; /* n doubles */
} ov_Ntuple;

/* A new tuple of n zeros; NULL for n of 0 or when memory runs out. */
OV_TLS_API ov_Ntuple* ov_Ntuple_create(int n);
/* Releases t and its values; NULL is ignored. */
OV_TLS_API void ov_Ntuple_destroy(ov_Ntuple* t);

OV_TLS_API int ov_Ntuple_setElement(ov_Ntuple* t, int i, double value);
OV_TLS_API int ov_Ntuple_getElement(double* out, const ov_Ntuple* t, int i);
/* A new 3-tuple holding the triple xyz; NULL for NULL or when memory runs out. */
OV_TLS_API ov_Ntuple* ov_Ntuple_fromVector(const double* xyz);

/* dst := src; both of the same n. */
OV_TLS_API int ov_Ntuple_copy(ov_Ntuple* dst, const ov_Ntuple* src);
/* out = a + b and out = a - b; all three of the same n, out may be a or b. */
OV_TLS_API int ov_Ntuple_add(ov_Ntuple* out, const ov_Ntuple* a, const ov_Ntuple* b);
OV_TLS_API int ov_Ntuple_subtract(ov_Ntuple* out, const ov_Ntuple* a, const ov_Ntuple* b);
/* Multiplies every element of t by factor. */
OV_TLS_API int ov_Ntuple_scale(ov_Ntuple* t, double factor);
/* a . b into out; both of the same n. */
OV_TLS_API int ov_Ntuple_dotProduct(double* out, const ov_Ntuple* a, const ov_Ntuple* b);

/* Prints the elements in "%lf" form separated by ", " and then a line end, to stream, or
 * to the console when stream is NULL. A NULL t prints nothing. */
OV_TLS_API void ov_Ntuple_print(const ov_Ntuple* t, FILE* stream);

#ifdef __cplusplus
}
#endif
