/* ov_appdata.h - application data: every registered application's extended data on an
 * entity at once, as a list with one element per application {name, field list}, in the
 * order of the entity's extended data. For an entity picked inside an attached drawing the
 * point-like fields are moved into the coordinates of the drawing being edited.
 *
 * ov_AppDataList is an ov_LnkList that owns its elements; the list operations have the
 * meaning of ov_LnkList's, and those that delete destroy the elements. Host main thread
 * only. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_fld.h"
#include "ov_lnklist.h"
#include "ov_rotmatrix.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

typedef struct ov_AppData {
    TCHAR* name;        /* own copy */
    ov_FldList* fields; /* owned, may be null */
} ov_AppData;

typedef ov_LnkList ov_AppDataList;

#ifdef __cplusplus
extern "C" {
#endif

/* A new element: the name copied, the list taken over; null when memory runs out. */
OV_TLC_API ov_AppData* ov_AppData_create(const TCHAR* name, ov_FldList* fields);
/* A deep copy (field list copied), null for null. */
OV_TLC_API ov_AppData* ov_AppData_dup(const ov_AppData* element);
OV_TLC_API void ov_AppData_destroy(ov_AppData* element);

OV_TLC_API ov_AppDataList* ov_AppDataList_create(void);
/* A deep copy of every element; null for null or when memory runs out. */
OV_TLC_API ov_AppDataList* ov_AppDataList_dup(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_destroy(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_insStart(ov_AppDataList* list, ov_AppData* element);
OV_TLC_API int ov_AppDataList_insEnd(ov_AppDataList* list, ov_AppData* element);
/* Moves the other list's elements to the end of the list. */
OV_TLC_API int ov_AppDataList_join(ov_AppDataList* list, ov_AppDataList* other);
OV_TLC_API int ov_AppDataList_start(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_end(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_next(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_prev(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_skip(ov_AppDataList* list, int n);
OV_TLC_API int ov_AppDataList_eol(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_isLast(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_length(ov_AppDataList* list);
OV_TLC_API ov_AppData* ov_AppDataList_getCurr(ov_AppDataList* list);
OV_TLC_API ov_AppData* ov_AppDataList_getNth(ov_AppDataList* list, int n);
OV_TLC_API int ov_AppDataList_delCurr(ov_AppDataList* list);
OV_TLC_API int ov_AppDataList_delNth(ov_AppDataList* list, int n);
OV_TLC_API int ov_AppDataList_delAll(ov_AppDataList* list);

/* The element whose application name equals name without regard to case (made current), or
 * null. */
OV_TLC_API ov_AppData* ov_AppDataList_search(ov_AppDataList* list, const TCHAR* name);
/* That element's field list (still the element's), or null. */
OV_TLC_API ov_FldList* ov_AppDataList_getFldList(ov_AppDataList* list, const TCHAR* name);
/* *list := a new list of the chain's application blocks (a block that cannot be read is left
 * out). Answers the conversion answer of the last block: 0 when it could not be read. */
OV_TLC_API int ov_AppDataList_fromXdata(ov_AppDataList** list, resbuf* chain);
/* All extended data of the identifier's entity, point fields moved for a pick inside an
 * attached drawing; null when there is none or the last block cannot be read. */
OV_TLC_API ov_AppDataList* ov_AppDataList_getFromCADObjId(const ov_CADObjId* id);
/* ov_FldList_applyTransform of every element's fields with the letters; 1 when every one
 * answered 1, else the first other answer. The first element is made current. */
OV_TLC_API int ov_AppData_applyTransform(ov_AppDataList* list, const double* translation,
                                         const ov_RotMatrix* rotation, const TCHAR* letters);

#ifdef __cplusplus
}
#endif
