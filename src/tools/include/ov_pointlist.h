/* ov_pointlist.h - lists of points and of vectors: ov_LnkLists whose elements are triples
 * of doubles allocated with ov_Malloc and owned by the list.
 *
 * Insertion stores a copy of the caller's triple and deletion frees it. Current-position
 * rules are those of the ov_LnkList operation of the same name. A point list and a vector
 * list are the same thing; most operations are one body under both names. When memory runs
 * out an insertion does nothing and the list stays as it was. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_PointList;
typedef ov_LnkList ov_VectorList;

/* A list of copies of the triples pointed to by the arguments, in order, up to the first
 * NULL pointer; the first element is current. End the arguments with a null pointer of
 * pointer size ((const double*)0 or nullptr). NULL when memory runs out (nothing is left
 * allocated then). */
OV_TLS_API ov_PointList* ov_PointList_create(const double* xyz, ...);
OV_TLS_API ov_VectorList* ov_VectorList_create(const double* xyz, ...);

/* Insert a copy of xyz first, last, before or after the current element, as the
 * ov_LnkList operations do. Nothing happens for a NULL argument or when memory runs out. */
OV_TLS_API void ov_PointList_insStart(ov_PointList* list, const double* xyz);
OV_TLS_API void ov_PointList_insEnd(ov_PointList* list, const double* xyz);
OV_TLS_API void ov_PointList_insBefore(ov_PointList* list, const double* xyz);
OV_TLS_API void ov_PointList_insAfter(ov_PointList* list, const double* xyz);
OV_TLS_API void ov_VectorList_insStart(ov_VectorList* list, const double* xyz);
OV_TLS_API void ov_VectorList_insEnd(ov_VectorList* list, const double* xyz);
OV_TLS_API void ov_VectorList_insBefore(ov_VectorList* list, const double* xyz);
OV_TLS_API void ov_VectorList_insAfter(ov_VectorList* list, const double* xyz);
/* Inserts a copy of xyz as ov_LnkList_insNth does; its result, 0 for a NULL argument or
 * when memory runs out. */
OV_TLS_API int ov_PointList_insNth(ov_PointList* list, int n, const double* xyz);
OV_TLS_API int ov_VectorList_insNth(ov_VectorList* list, int n, const double* xyz);

/* The current triple, owned by the list; NULL without a current element. */
OV_TLS_API double* ov_PointList_getCurr(ov_PointList* list);
OV_TLS_API double* ov_VectorList_getCurr(ov_VectorList* list);
/* A copy of the current triple in a static buffer of the library (one for points, one for
 * vectors), valid until the next call of the same function; NULL without a current
 * element. */
OV_TLS_API double* ov_PointList_getCurrCopy(ov_PointList* list);
OV_TLS_API double* ov_VectorList_getCurrCopy(ov_VectorList* list);
/* Makes element n current and answers its triple, owned by the list; NULL when there is no
 * element n. */
OV_TLS_API double* ov_PointList_getNth(ov_PointList* list, int n);
OV_TLS_API double* ov_VectorList_getNth(ov_VectorList* list, int n);

/* The current triple (modCurr) or triple n, which becomes current (modNth), takes the
 * values of xyz. 0, nothing changed, when there is no such element or xyz is NULL. */
OV_TLS_API int ov_PointList_modCurr(ov_PointList* list, const double* xyz);
OV_TLS_API int ov_PointList_modNth(ov_PointList* list, int n, const double* xyz);
OV_TLS_API int ov_VectorList_modCurr(ov_VectorList* list, const double* xyz);
OV_TLS_API int ov_VectorList_modNth(ov_VectorList* list, int n, const double* xyz);

/* ov_LnkList_delCurr, _delNth and _delAll, freeing the triples removed. */
OV_TLS_API int ov_PointList_delCurr(ov_PointList* list);
OV_TLS_API int ov_PointList_delNth(ov_PointList* list, int n);
OV_TLS_API int ov_PointList_delAll(ov_PointList* list);
OV_TLS_API int ov_VectorList_delCurr(ov_VectorList* list);
OV_TLS_API int ov_VectorList_delNth(ov_VectorList* list, int n);
OV_TLS_API int ov_VectorList_delAll(ov_VectorList* list);
/* Releases the list and its triples; NULL is ignored. */
OV_TLS_API void ov_PointList_destroy(ov_PointList* list);
OV_TLS_API void ov_VectorList_destroy(ov_VectorList* list);

/* A new list of copies of the triples in order, its first element current; an empty list
 * for NULL. NULL when memory runs out (nothing is left allocated then). The source's
 * current element does not change. */
OV_TLS_API ov_PointList* ov_PointList_copy(ov_PointList* list);
OV_TLS_API ov_VectorList* ov_VectorList_copy(ov_VectorList* list);

/* Copies into out the element nearest to p (vector tips taken as points) and answers its
 * index, the earliest one on a tie; -1, out untouched, for an empty list or a NULL
 * argument. The current element does not change. */
OV_TLS_API int ov_PointList_getClosestPoint(double* out, const double* p, ov_PointList* list);
OV_TLS_API int ov_VectorList_getClosestVector(double* out, const double* v, ov_VectorList* list);
/* The index of the last element equal to p within tolerance; -1 when none or for a NULL
 * argument. Afterwards no element is current. */
OV_TLS_API int ov_PointList_search(ov_PointList* list, const double* p, double tolerance);

/* Walking, as the ov_LnkList operations of the same names. */
OV_TLS_API int ov_PointList_start(ov_PointList* list);
OV_TLS_API int ov_PointList_end(ov_PointList* list);
OV_TLS_API int ov_PointList_next(ov_PointList* list);
OV_TLS_API int ov_PointList_prev(ov_PointList* list);
OV_TLS_API int ov_PointList_skip(ov_PointList* list, int n);
OV_TLS_API int ov_PointList_eol(ov_PointList* list);
OV_TLS_API int ov_PointList_length(ov_PointList* list);
OV_TLS_API int ov_VectorList_start(ov_VectorList* list);
OV_TLS_API int ov_VectorList_end(ov_VectorList* list);
OV_TLS_API int ov_VectorList_next(ov_VectorList* list);
OV_TLS_API int ov_VectorList_prev(ov_VectorList* list);
OV_TLS_API int ov_VectorList_skip(ov_VectorList* list, int n);
OV_TLS_API int ov_VectorList_eol(ov_VectorList* list);
OV_TLS_API int ov_VectorList_length(ov_VectorList* list);

#ifdef __cplusplus
}
#endif
