/* lnklist.cpp - the doubly linked list with a current position (see ov_lnklist.h). */
#include "ov_lnklist.h"

#include <stdarg.h>

#include "ov_diag.h"
#include "ov_mem.h"

#define TRACE(name) OV_TRACE_EXITING(OV_DIAG_LNKLIST, name)

// Makes an unlinked node holding item; NULL when ov_Malloc fails, and no list is touched then.
static ov_LnkNode* newNode(void* item) {
    ov_LnkNode* node = static_cast<ov_LnkNode*>(ov_Malloc(sizeof(ov_LnkNode)));
    if (node) {
        node->element = item;
        node->next = NULL;
        node->prev = NULL;
    }
    return node;
}

/* Links node in before at (at NULL: at the end). */
static void linkBefore(ov_LnkList* list, ov_LnkNode* node, ov_LnkNode* at) {
    node->next = at;
    // With at NULL the node follows the old last node; in an empty list last is NULL, so the node
    // becomes both first and last.
    node->prev = at ? at->prev : list->last;
    if (node->prev)
        node->prev->next = node;
    else
        list->first = node;
    if (at)
        at->prev = node;
    else
        list->last = node;
    // count moves only here and in unlink; join and partition set it directly when they move whole
    // chains.
    list->count++;
}

// Repairs first and last when node was an end node. The current position is not touched, so a
// caller must move it off node first, as ov_LnkList_delCurr does.
static void unlink(ov_LnkList* list, ov_LnkNode* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        list->first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    // Clearing the links leaves node ready to be relinked by linkBefore, which ov_LnkList_move
    // relies on.
    node->next = node->prev = NULL;
    list->count--;
}

// The destructor runs only when both it and the element are non-NULL.
static void destroyElement(void* element, ov_LnkList_destructor destructor) {
    if (destructor && element)
        destructor(element);
}

// The arguments after item are further items ended by the first NULL pointer: ov_LnkList_create(a,
// b, NULL) links a then b, with current on a; ov_LnkList_create(NULL) gives an empty list.
ov_LnkList* ov_LnkList_create(void* item, ...) {
    TRACE("ov_LnkList_create");
    ov_LnkList* list = static_cast<ov_LnkList*>(ov_Malloc(sizeof(ov_LnkList)));
    if (!list)
        return NULL;
    list->count = 0;
    list->first = list->last = list->current = NULL;
    va_list args;
    va_start(args, item);
    for (void* next = item; next; next = va_arg(args, void*)) {
        ov_LnkNode* node = newNode(next);
        if (node)
            linkBefore(list, node, NULL);
    }
    va_end(args);
    list->current = list->first;
    return list;
}

int ov_LnkList_delAll(ov_LnkList* list, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_delAll");
    if (!list)
        return 0;
    ov_LnkNode* node = list->first;
    while (node) {
        // The successor is read before the node is freed.
        ov_LnkNode* next = node->next;
        destroyElement(node->element, destructor);
        ov_Free(node);
        node = next;
    }
    list->count = 0;
    list->first = list->last = list->current = NULL;
    return 1;
}

int ov_LnkList_destroy(ov_LnkList* list, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_destroy");
    if (!list)
        return 0;
    int result = ov_LnkList_delAll(list, destructor);
    ov_Free(list);
    return result;
}

int ov_LnkList_start(ov_LnkList* list) {
    TRACE("ov_LnkList_start");
    if (!list)
        return 0;
    list->current = list->first;
    return list->current != NULL;
}

int ov_LnkList_end(ov_LnkList* list) {
    TRACE("ov_LnkList_end");
    if (!list)
        return 0;
    list->current = list->last;
    return list->current != NULL;
}

// Moves current n nodes forward (n > 0) or back (n < 0). Stepping past an end leaves current NULL
// and returns 0, e.g. skip 2 from the last-but-one node; skip 0 only reports whether there is a
// current node.
int ov_LnkList_skip(ov_LnkList* list, int n) {
    TRACE("ov_LnkList_skip");
    if (!list)
        return 0;
    for (; n > 0 && list->current; n--)
        list->current = list->current->next;
    for (; n < 0 && list->current; n++)
        list->current = list->current->prev;
    return list->current != NULL;
}

int ov_LnkList_next(ov_LnkList* list) {
    return ov_LnkList_skip(list, 1);
}

int ov_LnkList_prev(ov_LnkList* list) {
    return ov_LnkList_skip(list, -1);
}

int ov_LnkList_eol(ov_LnkList* list) {
    return !list || !list->current;
}

// On an empty list current and last are both NULL, so the result is 1.
int ov_LnkList_isLast(ov_LnkList* list) {
    return list && list->current == list->last;
}

int ov_LnkList_length(ov_LnkList* list) {
    return list ? static_cast<int>(list->count) : 0;
}

void* ov_LnkList_getCurr(ov_LnkList* list) {
    return (list && list->current) ? list->current->element : NULL;
}

// Leaves current on node n, counted from 0. n past the end leaves current NULL; a negative n
// returns NULL without moving it. A NULL element at n also gives NULL, so the result alone cannot
// tell that case from a missing node.
void* ov_LnkList_getNth(ov_LnkList* list, int n) {
    TRACE("ov_LnkList_getNth");
    if (!list || n < 0)
        return NULL;
    list->current = list->first;
    for (; n > 0 && list->current; n--)
        list->current = list->current->next;
    return list->current ? list->current->element : NULL;
}

// n of 0 or less puts current on the first node; n past the end leaves it NULL. The result is 1
// for any non-NULL list.
int ov_LnkList_setPos(ov_LnkList* list, int n) {
    TRACE("ov_LnkList_setPos");
    if (!list)
        return 0;
    list->current = list->first;
    for (int steps = 0; steps < n && list->current; steps++)
        list->current = list->current->next;
    return 1;
}

// Counts the nodes before current, so the cost grows with the position; -1 when there is no
// current node.
int ov_LnkList_getPos(ov_LnkList* list) {
    TRACE("ov_LnkList_getPos");
    if (!list || !list->current)
        return -1;
    int pos = 0;
    for (ov_LnkNode* node = list->current->prev; node; node = node->prev)
        pos++;
    return pos;
}

void* ov_LnkList_getNthSavePos(ov_LnkList* list, int n) {
    TRACE("ov_LnkList_getNthSavePos");
    if (!list)
        return NULL;
    // The position is saved as an index, because ov_LnkList_getNth moves current. When there was
    // no current node the saved -1 makes ov_LnkList_setPos put current on the first node.
    int pos = ov_LnkList_getPos(list);
    void* element = ov_LnkList_getNth(list, n);
    ov_LnkList_setPos(list, pos);
    return element;
}

/* Where an insertion links its node in. */
enum Place { kAtStart, kAtEnd, kBeforeCurrent, kAfterCurrent };

/* The body of the insertions: a new node for item linked in at place. Before or after the
 * current node, a list without one takes its first (before) or last (after) node as current,
 * and the new node becomes current when the list was empty; at the start or end the current
 * node stays. 1, or 0 for a NULL list or when memory runs out (the list unchanged). */
static int insert(ov_LnkList* list, void* item, Place place) {
    if (!list)
        return 0;
    ov_LnkNode* node = newNode(item);
    if (!node)
        return 0;
    if (place == kAtStart || place == kAtEnd) {
        // Before the old first node; in an empty list first is NULL, which is the same as linking
        // at the end.
        linkBefore(list, node, place == kAtStart ? list->first : NULL);
        return 1;
    }
    if (!list->current)
        list->current = place == kBeforeCurrent ? list->first : list->last;
    ov_LnkNode* at = list->current;
    // After the current node means before its successor; after the last node the successor is
    // NULL, so the node goes at the end.
    if (place == kAfterCurrent && at)
        at = at->next;
    linkBefore(list, node, at);
    // current is still NULL only when the list was empty, since first or last was taken above.
    if (!list->current)
        list->current = node;
    return 1;
}

int ov_LnkList_insStart(ov_LnkList* list, void* item) {
    TRACE("ov_LnkList_insStart");
    return insert(list, item, kAtStart);
}

int ov_LnkList_insEnd(ov_LnkList* list, void* item) {
    TRACE("ov_LnkList_insEnd");
    return insert(list, item, kAtEnd);
}

int ov_LnkList_insBefore(ov_LnkList* list, void* item) {
    TRACE("ov_LnkList_insBefore");
    return insert(list, item, kBeforeCurrent);
}

int ov_LnkList_insAfter(ov_LnkList* list, void* item) {
    TRACE("ov_LnkList_insAfter");
    return insert(list, item, kAfterCurrent);
}

// When node n exists the item goes before it and takes index n. When n is past the end current is
// NULL, so ov_LnkList_insAfter takes the last node and the item is appended: in a list of 3, n = 5
// puts it at index 3. For a negative n current is not moved and the item goes after it.
int ov_LnkList_insNth(ov_LnkList* list, int n, void* item) {
    TRACE("ov_LnkList_insNth");
    if (!list)
        return 0;
    if (ov_LnkList_getNth(list, n))
        return ov_LnkList_insBefore(list, item);
    return ov_LnkList_insAfter(list, item);
}

int ov_LnkList_delCurr(ov_LnkList* list, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_delCurr");
    if (!list || !list->current)
        return 0;
    ov_LnkNode* node = list->current;
    // current moves to the following node, or to the previous one when the last node goes;
    // removing the only node leaves it NULL.
    list->current = node->next ? node->next : node->prev;
    unlink(list, node);
    destroyElement(node->element, destructor);
    ov_Free(node);
    return 1;
}

int ov_LnkList_delNth(ov_LnkList* list, int n, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_delNth");
    if (!ov_LnkList_getNth(list, n))
        return 0;
    return ov_LnkList_delCurr(list, destructor);
}

// The old element is destroyed before item replaces it, so item must not be that element when a
// destructor is given.
int ov_LnkList_modCurr(ov_LnkList* list, void* item, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_modCurr");
    if (!list || !list->current)
        return 0;
    destroyElement(list->current->element, destructor);
    list->current->element = item;
    return 1;
}

int ov_LnkList_modNth(ov_LnkList* list, int n, void* item, ov_LnkList_destructor destructor) {
    TRACE("ov_LnkList_modNth");
    if (!ov_LnkList_getNth(list, n))
        return 0;
    return ov_LnkList_modCurr(list, item, destructor);
}

// Takes no bound checks of its own; ov_LnkList_move checks both indices first.
static ov_LnkNode* nodeAt(ov_LnkList* list, int n) {
    ov_LnkNode* node = list->first;
    for (; n > 0 && node; n--)
        node = node->next;
    return node;
}

int ov_LnkList_move(ov_LnkList* list, int from, int to) {
    if (!list || from < 0 || to < 0 || from >= static_cast<int>(list->count) ||
        to >= static_cast<int>(list->count))
        return 0;
    if (from == to)
        return 1;
    ov_LnkNode* moved = nodeAt(list, from);
    ov_LnkNode* target = nodeAt(list, to);
    unlink(list, moved);
    // The moved node ends at index to in both directions. In A B C D, moving 0 to 2 links A before
    // D, giving B C A D; moving 3 to 1 links D before B, giving A D B C. target was found before
    // the unlink and is never moved itself.
    linkBefore(list, moved, from > to ? target : target->next);
    list->current = moved;
    return 1;
}

// Splices the nodes of src onto the end of dst without copying them; the header of src is freed,
// so src must not be used again and its nodes now belong to dst. The current node of dst goes back
// to its first node.
int ov_LnkList_join(ov_LnkList* dst, ov_LnkList* src, int spare) {
    TRACE("ov_LnkList_join");
    if (!dst || !src)
        return 0;
    if (src->first) {
        src->first->prev = dst->last;
        if (dst->last)
            dst->last->next = src->first;
        else
            dst->first = src->first;
        dst->last = src->last;
        dst->count += src->count;
    }
    dst->current = dst->first;
    ov_Free(src);
    return 1;
}

// A match is compare(element, key) == 0; NULL elements are skipped. current is left on the match,
// or NULL when none is found.
void* ov_LnkList_search(ov_LnkList* list, const void* key, ov_LnkList_compare compare) {
    TRACE("ov_LnkList_search");
    if (!list || !compare)
        return NULL;
    for (list->current = list->first; list->current; list->current = list->current->next)
        if (list->current->element && compare(list->current->element, key) == 0)
            return list->current->element;
    return NULL;
}

static void swapElements(ov_LnkNode* a, ov_LnkNode* b) {
    void* element = a->element;
    a->element = b->element;
    b->element = element;
}

// Selection sort that swaps element pointers while the nodes stay in place, so compare runs about
// n*n/2 times. NULL elements are skipped and keep their positions; current keeps its node, which
// may now hold another element.
void ov_LnkList_sort(ov_LnkList* list, ov_LnkList_compare compare) {
    TRACE("ov_LnkList_sort");
    if (!list || !compare)
        return;
    for (ov_LnkNode* node = list->first; node; node = node->next) {
        if (!node->element)
            continue;
        ov_LnkNode* minimum = node;
        for (ov_LnkNode* other = node->next; other; other = other->next)
            if (other->element && compare(other->element, minimum->element) < 0)
                minimum = other;
        if (minimum != node)
            swapElements(node, minimum);
    }
}

/* The pivot of the range first..last (inclusive); NULL when there is none. */
static void* findPivotIn(ov_LnkNode* first, ov_LnkNode* last, ov_LnkList_compare compare) {
    // The pivot is the larger of the first element and the first element that compares different:
    // 3 3 5 gives 5, and 5 3 gives 5. At least one element then sorts before the pivot and the
    // pivot does not, so both parts are non-empty. An all-equal range needs no sorting and gives
    // NULL, as does a range whose first element is NULL.
    if (!first || !first->element)
        return NULL;
    for (ov_LnkNode* node = first; node != last;) {
        node = node->next;
        if (!node->element)
            continue;
        int order = compare(node->element, first->element);
        if (order < 0)
            return first->element;
        if (order > 0)
            return node->element;
    }
    return NULL;
}

/* Moves the elements of first..last that sort before pivot to the front of the range.
 * Returns the first node of the back part and the size of the front part in *frontCount. */
static ov_LnkNode* partitionRange(ov_LnkNode* first, ov_LnkNode* last, void* pivot,
                                  ov_LnkList_compare compare, unsigned int* frontCount) {
    ov_LnkNode* store = first;
    unsigned int front = 0;
    // The test of last comes after the compare, so last is included. store is the first node not
    // yet known to sort before the pivot. For 5 3 3 with pivot 5: the first 3 swaps with 5 (3 5
    // 3), the second 3 swaps with it again (3 3 5), front is 2 and the node holding 5 is returned.
    for (ov_LnkNode* node = first;; node = node->next) {
        if (node->element && compare(node->element, pivot) < 0) {
            if (node != store)
                swapElements(node, store);
            store = store->next;
            front++;
        }
        if (node == last)
            break;
    }
    *frontCount = front;
    // NULL when store ran off the end of the list, i.e. every element of a range ending at the
    // list's last node sorted before the pivot.
    return store;
}

void* ov_LnkList_findPivot(ov_LnkList* list, ov_LnkList_compare compare) {
    TRACE("ov_LnkList_findPivot");
    if (!list || !compare)
        return NULL;
    return findPivotIn(list->first, list->last, compare);
}

int ov_LnkList_partition(ov_LnkList* list, ov_LnkList* left, ov_LnkList* right, void* pivot,
                         ov_LnkList_compare compare) {
    TRACE("ov_LnkList_partition");
    if (!list || !left || !right || !compare)
        return 0;
    // The previous fields of left and right are overwritten, not released. The fields of list are
    // left as they were while its nodes end up under left and right.
    left->count = right->count = 0;
    left->first = left->last = left->current = NULL;
    right->first = right->last = right->current = NULL;
    if (!list->first)
        return 1;
    unsigned int frontCount;
    ov_LnkNode* back = partitionRange(list->first, list->last, pivot, compare, &frontCount);
    if (frontCount > 0) {
        left->first = list->first;
        left->last = back ? back->prev : list->last;
        left->count = frontCount;
        // Cuts the link from the front part into the back part.
        left->last->next = NULL;
    }
    if (back) {
        back->prev = NULL;
        right->first = back;
        right->last = list->last;
        right->count = list->count - frontCount;
    }
    return 1;
}

/* Quicksort of first..last (count nodes). Recurses into the smaller part and loops on the
 * larger one, so the depth stays below log2(count). */
static bool quickSortRange(ov_LnkNode* first, ov_LnkNode* last, unsigned int count,
                           ov_LnkList_compare compare) {
    bool sorted = false;
    while (count > 1) {
        void* pivot = findPivotIn(first, last, compare);
        if (!pivot)
            break;
        sorted = true;
        unsigned int frontCount;
        ov_LnkNode* back = partitionRange(first, last, pivot, compare, &frontCount);
        if (!back || frontCount == 0)
            break; /* only an inconsistent comparison gets here */
        // frontCount is above 0 here, so back has a predecessor inside the range.
        ov_LnkNode* frontLast = back->prev;
        unsigned int backCount = count - frontCount;
        // The smaller part is handled by the recursive call and the larger one by the next pass of
        // the loop.
        if (frontCount < backCount) {
            quickSortRange(first, frontLast, frontCount, compare);
            first = back;
            count = backCount;
        } else {
            quickSortRange(back, last, backCount, compare);
            last = frontLast;
            count = frontCount;
        }
    }
    return sorted;
}

void ov_LnkList_qSort(ov_LnkList* list, ov_LnkList_compare compare) {
    TRACE("ov_LnkList_qSort");
    if (!list || !compare || !list->first)
        return;
    // Once a partition has run, elements have moved between nodes, so the current position is
    // cleared. An all-equal list gets no pivot and keeps it.
    if (quickSortRange(list->first, list->last, list->count, compare))
        list->current = NULL;
}

/* The same bodies under the names of the typed lists. Their headers declare them with the
 * typed list's own name for the list type (an ov_LnkList). */
#define OV_LNKLIST_ALIAS(result, name, body, ...)                                                  \
    extern "C" OV_TLS_API result name(__VA_ARGS__) __attribute__((alias(#body)));

// Each use emits an extern "C" symbol bound by the alias attribute to the body function, so a call
// to, say, ov_IntList_next runs ov_LnkList_next with the same arguments.
#define ALIAS_START(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_start, ov_LnkList*)
#define ALIAS_END(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_end, ov_LnkList*)
#define ALIAS_NEXT(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_next, ov_LnkList*)
#define ALIAS_PREV(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_prev, ov_LnkList*)
#define ALIAS_SKIP(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_skip, ov_LnkList*, int)
#define ALIAS_EOL(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_eol, ov_LnkList*)
#define ALIAS_LENGTH(name) OV_LNKLIST_ALIAS(int, name, ov_LnkList_length, ov_LnkList*)
#define ALIAS_GETCURR(name) OV_LNKLIST_ALIAS(void*, name, ov_LnkList_getCurr, ov_LnkList*)

ALIAS_START(ov_StrList_start)
ALIAS_START(ov_FldList_start)
ALIAS_START(ov_IntList_start)
ALIAS_START(ov_PointList_start)
ALIAS_START(ov_VectorList_start)
ALIAS_START(ov_PointTravelList_start)
ALIAS_START(ov_DbCursor_start)
ALIAS_START(ov_DbFldList_start)

ALIAS_END(ov_StrList_end)
ALIAS_END(ov_PointList_end)
ALIAS_END(ov_VectorList_end)
ALIAS_END(ov_PointTravelList_end)
ALIAS_END(ov_DbCursor_end)

ALIAS_NEXT(ov_StrList_next)
ALIAS_NEXT(ov_FldList_next)
ALIAS_NEXT(ov_IntList_next)
ALIAS_NEXT(ov_PointList_next)
ALIAS_NEXT(ov_VectorList_next)
ALIAS_NEXT(ov_PointTravelList_next)
ALIAS_NEXT(ov_DbCursor_next)
ALIAS_NEXT(ov_DbFldList_next)

ALIAS_PREV(ov_StrList_prev)
ALIAS_PREV(ov_FldList_prev)
ALIAS_PREV(ov_PointList_prev)
ALIAS_PREV(ov_VectorList_prev)
ALIAS_PREV(ov_PointTravelList_prev)
ALIAS_PREV(ov_DbCursor_prev)
ALIAS_PREV(ov_DbFldList_prev)

ALIAS_SKIP(ov_StrList_skip)
ALIAS_SKIP(ov_PointList_skip)
ALIAS_SKIP(ov_VectorList_skip)
ALIAS_SKIP(ov_DbCursor_skip)

ALIAS_EOL(ov_StrList_eol)
ALIAS_EOL(ov_FldList_eol)
ALIAS_EOL(ov_IntList_eol)
ALIAS_EOL(ov_PointList_eol)
ALIAS_EOL(ov_VectorList_eol)
ALIAS_EOL(ov_PointTravelList_eol)
ALIAS_EOL(ov_DbCursor_eol)
ALIAS_EOL(ov_DbFldList_eol)

ALIAS_LENGTH(ov_StrList_length)
ALIAS_LENGTH(ov_StrList_count)
ALIAS_LENGTH(ov_FldList_count)
ALIAS_LENGTH(ov_IntList_length)
ALIAS_LENGTH(ov_PointList_length)
ALIAS_LENGTH(ov_VectorList_length)
ALIAS_LENGTH(ov_Queue_length)
ALIAS_LENGTH(ov_DbCursor_length)
ALIAS_LENGTH(ov_DbFldList_length)

ALIAS_GETCURR(ov_FldList_curr)
ALIAS_GETCURR(ov_IntList_getCurr)
ALIAS_GETCURR(ov_PointList_getCurr)
ALIAS_GETCURR(ov_VectorList_getCurr)
ALIAS_GETCURR(ov_PointTravelList_getCurr)
ALIAS_GETCURR(ov_DbCursor_getCurr)
ALIAS_GETCURR(ov_DbFldList_getCurrFld)

/* The element destructor of the lists of plain allocated records, under each record's name:
 * releases a non-NULL record with ov_Free. */
extern "C" OV_TLS_API void ov_IntListNode_destroy(void* record) {
    // The record is released as one block, with no inner fields freed, so this fits only records
    // without separately allocated parts.
    ov_Free(record);
}
OV_LNKLIST_ALIAS(void, ov_Ray_destroy, ov_IntListNode_destroy, void*)
OV_LNKLIST_ALIAS(void, ov_Plane_destroy, ov_IntListNode_destroy, void*)
OV_LNKLIST_ALIAS(void, ov_PointTravelNode_destroy, ov_IntListNode_destroy, void*)
OV_LNKLIST_ALIAS(void, ov_TimerNode_delete, ov_IntListNode_destroy, void*)
OV_LNKLIST_ALIAS(void, ov_DbRefNode_free, ov_IntListNode_destroy, void*)
OV_LNKLIST_ALIAS(void, ov_DbTagRefNode_free, ov_IntListNode_destroy, void*)

#undef TRACE
