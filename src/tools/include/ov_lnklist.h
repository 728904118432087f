/* ov_lnklist.h - the doubly linked list with a current position on which every list of the
 * system is built.
 *
 * The list never owns its elements: operations that remove elements take an optional
 * destructor, called for each non-NULL element removed. Results are 1 for success and 0
 * for failure unless a function says otherwise; a NULL list makes every operation fail
 * without touching anything. Positions count from 0. Headers and nodes come from the memory
 * manager (ov_mem.h); an allocation failure leaves the list unchanged. */
#pragma once

#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_LnkNode {
    void* element;
    struct ov_LnkNode* next;
    struct ov_LnkNode* prev;
} ov_LnkNode;

typedef struct ov_LnkList {
    unsigned int count;
    ov_LnkNode* first;
    ov_LnkNode* last;
    ov_LnkNode* current; /* NULL: no current node (end of list) */
} ov_LnkList;

/* Called with each removed non-NULL element. */
typedef void (*ov_LnkList_destructor)(void* element);
/* Negative, 0 or positive as the first element sorts before, with or after the second. */
typedef int (*ov_LnkList_compare)(const void* element, const void* other);

/* A list of the given items, in order, up to the first NULL item; the first node is current.
 * An item whose node cannot be allocated is left out. NULL when the header cannot be
 * allocated. Pass NULL as (void*)0 or nullptr. */
OV_TLS_API ov_LnkList* ov_LnkList_create(void* item, ...);
/* Removes every node, calling destructor on each non-NULL element. Returns 1. */
OV_TLS_API int ov_LnkList_delAll(ov_LnkList* list, ov_LnkList_destructor destructor);
/* ov_LnkList_delAll, then releases the header. */
OV_TLS_API int ov_LnkList_destroy(ov_LnkList* list, ov_LnkList_destructor destructor);

/* current := first (start) or last (end); 1 when that node exists. */
OV_TLS_API int ov_LnkList_start(ov_LnkList* list);
OV_TLS_API int ov_LnkList_end(ov_LnkList* list);
/* Moves current n nodes (back for negative n), stopping when it runs off either end (no
 * wrap-around); 1 when a current node remains. next = skip 1, prev = skip -1. */
OV_TLS_API int ov_LnkList_skip(ov_LnkList* list, int n);
OV_TLS_API int ov_LnkList_next(ov_LnkList* list);
OV_TLS_API int ov_LnkList_prev(ov_LnkList* list);
/* 1 when the list is NULL or has no current node. */
OV_TLS_API int ov_LnkList_eol(ov_LnkList* list);
/* 1 when current equals last: also for an empty list; 0 without a current node. */
OV_TLS_API int ov_LnkList_isLast(ov_LnkList* list);
/* Number of nodes; 0 for NULL. */
OV_TLS_API int ov_LnkList_length(ov_LnkList* list);
/* The current element; NULL without a current node. */
OV_TLS_API void* ov_LnkList_getCurr(ov_LnkList* list);

/* Element n, leaving node n current (no current node past the end). Negative n: NULL, the
 * current position unchanged. */
OV_TLS_API void* ov_LnkList_getNth(ov_LnkList* list, int n);
/* Makes node n current: 0 or less gives the first node, past the end none. 1 for any
 * non-NULL list. */
OV_TLS_API int ov_LnkList_setPos(ov_LnkList* list, int n);
/* Index of the current node; -1 without one. The position is kept. */
OV_TLS_API int ov_LnkList_getPos(ov_LnkList* list);
/* Element n with the current position restored afterwards (the first node when there was
 * none). */
OV_TLS_API void* ov_LnkList_getNthSavePos(ov_LnkList* list, int n);

/* New first (insStart) or last (insEnd) node; current unchanged, also in an empty list. */
OV_TLS_API int ov_LnkList_insStart(ov_LnkList* list, void* item);
OV_TLS_API int ov_LnkList_insEnd(ov_LnkList* list, void* item);
/* Inserts before (after) the current node, which stays current; without a current node the
 * first (last) node is taken; in an empty list the new node becomes current. */
OV_TLS_API int ov_LnkList_insBefore(ov_LnkList* list, void* item);
OV_TLS_API int ov_LnkList_insAfter(ov_LnkList* list, void* item);
/* Inserts so that item gets index n when node n exists (the old node n stays current);
 * otherwise as ov_LnkList_insAfter from where ov_LnkList_getNth left the position. */
OV_TLS_API int ov_LnkList_insNth(ov_LnkList* list, int n, void* item);

/* Removes the current node; the next node becomes current, or the previous when the last
 * was removed. 0 without a current node. */
OV_TLS_API int ov_LnkList_delCurr(ov_LnkList* list, ov_LnkList_destructor destructor);
/* ov_LnkList_getNth, then ov_LnkList_delCurr; 0 when there is no element n. */
OV_TLS_API int ov_LnkList_delNth(ov_LnkList* list, int n, ov_LnkList_destructor destructor);
/* Destroys the current element and stores item in its place; 0 without a current node. */
OV_TLS_API int ov_LnkList_modCurr(ov_LnkList* list, void* item, ov_LnkList_destructor destructor);
OV_TLS_API int ov_LnkList_modNth(ov_LnkList* list, int n, void* item,
                                 ov_LnkList_destructor destructor);
/* Moves node from so that it ends at index to; it becomes current. 0 for an index that is
 * negative or not below the count; 1 without change when from equals to. */
OV_TLS_API int ov_LnkList_move(ov_LnkList* list, int from, int to);
/* Appends the nodes of src to dst, makes dst's first node current and releases src's
 * header. spare is not used. 0 and nothing changed when either list is NULL. */
OV_TLS_API int ov_LnkList_join(ov_LnkList* dst, ov_LnkList* src, int spare);

/* The first non-NULL element for which compare(element, key) is 0, left current; NULL and
 * no current node when none matches. */
OV_TLS_API void* ov_LnkList_search(ov_LnkList* list, const void* key, ov_LnkList_compare compare);
/* Selection sort of the elements in place; nodes keep their place, so the current node
 * stays the same node. NULL elements keep their place. */
OV_TLS_API void ov_LnkList_sort(ov_LnkList* list, ov_LnkList_compare compare);
/* Quicksort of the elements in place. Needs no memory, and its stack depth is bounded by
 * the logarithm of the length, also on sorted input. When a pivot was found the list has
 * no current node afterwards; a list whose elements all compare equal is not touched. */
OV_TLS_API void ov_LnkList_qSort(ov_LnkList* list, ov_LnkList_compare compare);
/* The pivot of ov_LnkList_qSort: the larger of the first element and the first later one
 * that differs from it; NULL when the first element is NULL or all compare equal. */
OV_TLS_API void* ov_LnkList_findPivot(ov_LnkList* list, ov_LnkList_compare compare);
/* Moves the elements that sort before pivot to the front of the list and cuts the chain
 * there: left receives the front nodes and right the rest (their headers are overwritten,
 * with no current node). list keeps its first, last and count; the caller links left's
 * last node to right's first node again when both parts are non-empty. NULL elements are
 * not compared and stay in the right part. Returns 1; 0 when an argument is NULL. */
OV_TLS_API int ov_LnkList_partition(ov_LnkList* list, ov_LnkList* left, ov_LnkList* right,
                                    void* pivot, ov_LnkList_compare compare);

#ifdef __cplusplus
}
#endif
