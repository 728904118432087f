/* ov_intlist.h - lists of integers: an ov_LnkList whose elements are allocated records of
 * one i32 each, owned by the list. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_IntList;

/* One element: a record of one value, allocated with ov_Malloc. */
typedef struct ov_IntListNode {
    int value;
} ov_IntListNode;

/* A new record holding value; NULL when memory runs out. */
OV_TLS_API ov_IntListNode* ov_IntListNode_create(int value);
/* Releases a record (ov_Free); NULL is ignored. The element destructor of integer lists. */
OV_TLS_API void ov_IntListNode_destroy(void* record);

/* A list of copies of the values pointed to by the arguments, in order, up to the first NULL
 * pointer; the first element is current. NULL when memory runs out (nothing is left
 * allocated then). */
OV_TLS_API ov_IntList* ov_IntList_create(const int* value, ...);
/* Appends a copy of value; the current element does not change. Nothing happens for a NULL
 * list or when memory runs out. */
OV_TLS_API void ov_IntList_insEnd(ov_IntList* list, int value);
/* A new list with the same values in order, its first element current; an empty list for
 * NULL. NULL when memory runs out (nothing is left allocated then). The source's current
 * element does not change. */
OV_TLS_API ov_IntList* ov_IntList_copy(ov_IntList* list);
/* The current element's value, owned by the list; NULL without a current element. */
OV_TLS_API int* ov_IntList_getCurr(ov_IntList* list);
/* Releases the list and its elements; NULL is ignored. */
OV_TLS_API void ov_IntList_destroy(ov_IntList* list);

/* Walking, as the ov_LnkList operations of the same names. */
OV_TLS_API int ov_IntList_start(ov_IntList* list);
OV_TLS_API int ov_IntList_next(ov_IntList* list);
OV_TLS_API int ov_IntList_eol(ov_IntList* list);
OV_TLS_API int ov_IntList_length(ov_IntList* list);

#ifdef __cplusplus
}
#endif
