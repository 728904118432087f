/* ov_centerline.h - centreline lists: a run of a piping or duct centreline as ordered
 * straight segments, each with its end points, its component data and the identifier of
 * the entity it came from, and the run's header, branch and run indexes (-1 when not set).
 *
 * The list owns its segments and each segment its field list and identifier; getters lend
 * them. Functions on the current segment use the list's cursor; the n-th functions count
 * from 0. Results are 1 for success and 0 for failure unless a function says otherwise. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_fld.h"
#include "ov_point.h"
#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_CenterlineSegment {
    ov_Point startPoint;
    ov_Point endPoint;
    ov_FldList* dataList; /* owned, may be null */
    ov_CADObjId* objId;   /* owned, may be null */
} ov_CenterlineSegment;

typedef struct ov_CenterlineList {
    ov_LnkList* segments; /* of ov_CenterlineSegment*, owned */
    int headerIndex;
    int branchIndex;
    int runIndex;
} ov_CenterlineList;

/* A new empty list with the three indexes -1 (taken with ov_Malloc); null when memory runs
 * out. */
OV_TLC_API ov_CenterlineList* ov_CenterlineList_create(void);
/* A new list with the same indexes and copies of every segment; null for null. */
OV_TLC_API ov_CenterlineList* ov_CenterlineList_copy(ov_CenterlineList* list);
/* Appends copies of every segment of the other list; 0 when either is null. */
OV_TLC_API int ov_CenterlineList_join(ov_CenterlineList* list, ov_CenterlineList* other);
/* Frees the segments and the segment list; the record stays (free it with ov_Free). */
OV_TLC_API int ov_CenterlineList_destroy(ov_CenterlineList* list);
/* A new first / last segment taking the identifier and the field list; nothing (and no
 * ownership taken) when the list or a point is null. */
OV_TLC_API int ov_CenterlineList_insStart(ov_CenterlineList* list, const double* startPoint,
                                          const double* endPoint, ov_CADObjId* objId,
                                          ov_FldList* dataList);
OV_TLC_API int ov_CenterlineList_insEnd(ov_CenterlineList* list, const double* startPoint,
                                        const double* endPoint, ov_CADObjId* objId,
                                        ov_FldList* dataList);
/* The segment count; 0 for null. */
OV_TLC_API int ov_CenterlineList_numberOfSegments(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_start(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_next(ov_CenterlineList* list);
/* 1 past the last segment or for null. */
OV_TLC_API int ov_CenterlineList_eol(ov_CenterlineList* list);
/* The index; -1 for null. */
OV_TLC_API int ov_CenterlineList_getHeaderIndex(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_getBranchIndex(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_getRunIndex(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_setHeaderIndex(ov_CenterlineList* list, int value);
OV_TLC_API int ov_CenterlineList_setBranchIndex(ov_CenterlineList* list, int value);
OV_TLC_API int ov_CenterlineList_setRunIndex(ov_CenterlineList* list, int value);
/* The current / n-th segment's points copied out, its field list and identifier lent. */
OV_TLC_API int ov_CenterlineList_getCurrStartPt(double* point, ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_getCurrEndPt(double* point, ov_CenterlineList* list);
OV_TLC_API ov_FldList* ov_CenterlineList_getCurrDataList(ov_CenterlineList* list);
OV_TLC_API ov_CADObjId* ov_CenterlineList_getCurrObjId(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_getNthStartPt(double* point, ov_CenterlineList* list, int n);
OV_TLC_API int ov_CenterlineList_getNthEndPt(double* point, ov_CenterlineList* list, int n);
OV_TLC_API ov_FldList* ov_CenterlineList_getNthDataList(ov_CenterlineList* list, int n);
OV_TLC_API ov_CADObjId* ov_CenterlineList_getNthObjId(ov_CenterlineList* list, int n);
/* Overwrite the current / n-th segment's point; free its old field list or identifier and
 * take the new one. 0 without such a segment (nothing taken). */
OV_TLC_API int ov_CenterlineList_setCurrStartPt(ov_CenterlineList* list, const double* point);
OV_TLC_API int ov_CenterlineList_setCurrEndPt(ov_CenterlineList* list, const double* point);
OV_TLC_API int ov_CenterlineList_setCurrDataList(ov_CenterlineList* list, ov_FldList* dataList);
OV_TLC_API int ov_CenterlineList_setCurrObjId(ov_CenterlineList* list, ov_CADObjId* objId);
OV_TLC_API int ov_CenterlineList_setNthStartPt(ov_CenterlineList* list, const double* point, int n);
OV_TLC_API int ov_CenterlineList_setNthEndPt(ov_CenterlineList* list, const double* point, int n);
OV_TLC_API int ov_CenterlineList_setNthDataList(ov_CenterlineList* list, ov_FldList* dataList,
                                                int n);
OV_TLC_API int ov_CenterlineList_setNthObjId(ov_CenterlineList* list, ov_CADObjId* objId, int n);
/* Delete the current / n-th segment with its data and identifier. */
OV_TLC_API int ov_CenterlineList_delCurr(ov_CenterlineList* list);
OV_TLC_API int ov_CenterlineList_delNth(ov_CenterlineList* list, int n);

#ifdef __cplusplus
}
#endif
