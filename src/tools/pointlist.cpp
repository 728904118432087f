/* pointlist.cpp - lists of points and of vectors (see ov_pointlist.h). */
#include "ov_pointlist.h"

#include <stdarg.h>

#include "ov_intlist.h"
#include "ov_mem.h"
#include "ov_point.h"

/* The vector list's name for a body of the point list. */
#define SAME_BODY(result, name, body, ...)                                                         \
    extern "C" OV_TLS_API result name(__VA_ARGS__) __attribute__((alias(#body)));

// Allocates three doubles on the heap and copies xyz into them; the caller owns the block, and
// NULL comes back when the allocation fails.
static double* newTriple(const double* xyz) {
    double* triple = static_cast<double*>(ov_Malloc(3 * sizeof(double)));
    if (triple)
        ov_Point_copy(triple, xyz);
    return triple;
}

/* Hands a copy of xyz to the list operation; the copy is freed again when that fails. */
static int insertWith(ov_LnkList* list, const double* xyz, int (*insert)(ov_LnkList*, void*)) {
    if (!list || !xyz)
        return 0;
    double* triple = newTriple(xyz);
    if (!triple)
        return 0;
    if (insert(list, triple))
        return 1;
    // ov_IntListNode_destroy is the same destructor the deletions below hand to the list, so a
    // refused copy is released as a stored one would be.
    ov_IntListNode_destroy(triple);
    return 0;
}

// Takes points until a NULL argument, each copied to the end; if any copy fails, the partial list
// is destroyed and NULL is returned. For example ov_PointList_create(p, q, NULL) yields two
// copies, and a NULL first argument yields an empty list.
ov_PointList* ov_PointList_create(const double* xyz, ...) {
    ov_PointList* list = ov_LnkList_create(NULL);
    va_list args;
    va_start(args, xyz);
    // Setting list to NULL on failure is what ends the loop early, so no further va_arg is read
    // after a failure.
    for (const double* next = xyz; list && next; next = va_arg(args, const double*)) {
        if (!insertWith(list, next, ov_LnkList_insEnd)) {
            ov_PointList_destroy(list);
            list = NULL;
        }
    }
    va_end(args);
    // Leaves the first point current so a caller can walk from the start.
    ov_LnkList_start(list);
    return list;
}

// These four insertions drop insertWith's result, so a failed allocation or a refused insert
// leaves the list as it was without telling the caller.
void ov_PointList_insStart(ov_PointList* list, const double* xyz) {
    insertWith(list, xyz, ov_LnkList_insStart);
}

void ov_PointList_insEnd(ov_PointList* list, const double* xyz) {
    insertWith(list, xyz, ov_LnkList_insEnd);
}

void ov_PointList_insBefore(ov_PointList* list, const double* xyz) {
    insertWith(list, xyz, ov_LnkList_insBefore);
}

void ov_PointList_insAfter(ov_PointList* list, const double* xyz) {
    insertWith(list, xyz, ov_LnkList_insAfter);
}

// Follows the same pattern as insertWith, written out because ov_LnkList_insNth also takes an
// index; returns that call's result.
int ov_PointList_insNth(ov_PointList* list, int n, const double* xyz) {
    if (!list || !xyz)
        return 0;
    double* triple = newTriple(xyz);
    if (!triple)
        return 0;
    int done = ov_LnkList_insNth(list, n, triple);
    if (!done)
        ov_IntListNode_destroy(triple);
    return done;
}

// Copies the current triple into buffer; with no current node it returns NULL and buffer is
// untouched.
static double* copyCurrent(ov_LnkList* list, double* buffer) {
    const double* current = static_cast<const double*>(ov_LnkList_getCurr(list));
    if (!current)
        return NULL;
    ov_Point_copy(buffer, current);
    return buffer;
}

// The result is a static buffer shared by every call and overwritten by the next one; the vector
// list has a buffer of its own.
double* ov_PointList_getCurrCopy(ov_PointList* list) {
    static double currentPoint[3];
    return copyCurrent(list, currentPoint);
}

double* ov_VectorList_getCurrCopy(ov_VectorList* list) {
    static double currentVector[3];
    return copyCurrent(list, currentVector);
}

// Returns the stored triple itself, not a copy, so writing through it changes the list.
double* ov_PointList_getNth(ov_PointList* list, int n) {
    return static_cast<double*>(ov_LnkList_getNth(list, n));
}

int ov_PointList_modCurr(ov_PointList* list, const double* xyz) {
    double* current = static_cast<double*>(ov_LnkList_getCurr(list));
    if (!current || !xyz)
        return 0;
    return ov_Point_copy(current, xyz);
}

// modCurr writes to the current node, so this depends on the lookup leaving the nth node current.
int ov_PointList_modNth(ov_PointList* list, int n, const double* xyz) {
    if (!xyz || !ov_PointList_getNth(list, n))
        return 0;
    return ov_PointList_modCurr(list, xyz);
}

// Each deletion passes ov_IntListNode_destroy so that the removed triples are freed.
int ov_PointList_delCurr(ov_PointList* list) {
    return ov_LnkList_delCurr(list, ov_IntListNode_destroy);
}

int ov_PointList_delNth(ov_PointList* list, int n) {
    return ov_LnkList_delNth(list, n, ov_IntListNode_destroy);
}

int ov_PointList_delAll(ov_PointList* list) {
    return ov_LnkList_delAll(list, ov_IntListNode_destroy);
}

void ov_PointList_destroy(ov_PointList* list) {
    ov_IntList_destroy(list); /* lists of plain records are destroyed alike */
}

// A null source gives a new empty list rather than NULL; a failed copy of any point destroys the
// partial copy and returns NULL.
ov_PointList* ov_PointList_copy(ov_PointList* list) {
    ov_PointList* copy = ov_LnkList_create(NULL);
    if (!copy || !list)
        return copy;
    for (ov_LnkNode* node = list->first; node; node = node->next) {
        if (!insertWith(copy, static_cast<const double*>(node->element), ov_LnkList_insEnd)) {
            ov_PointList_destroy(copy);
            return NULL;
        }
    }
    ov_LnkList_start(copy);
    return copy;
}

// Returns the index of the nearest point and copies that point into out; for null arguments or an
// empty list it returns -1 and leaves out untouched. Points whose distance fails are skipped, and
// the strict < keeps the earliest of equal distances: for p (0,0,0) and points (3,0,0), (1,0,0),
// (-1,0,0) the result is 1, with out (1,0,0).
int ov_PointList_getClosestPoint(double* out, const double* p, ov_PointList* list) {
    if (!out || !p || !list)
        return -1;
    int closest = -1, index = 0;
    double nearest = 0.0;
    const double* found = NULL;
    for (ov_LnkNode* node = list->first; node; node = node->next, index++) {
        const double* triple = static_cast<const double*>(node->element);
        double distance;
        if (ov_Point_distance(&distance, p, triple) && (closest < 0 || distance < nearest)) {
            closest = index;
            nearest = distance;
            found = triple;
        }
    }
    if (found)
        ov_Point_copy(out, found);
    return closest;
}

// The loop does not stop at a match, so the last point within tolerance wins: for points (0,0,0),
// (5,5,5), (0,0,0) and p (0,0,0) it returns 2; -1 means no match.
int ov_PointList_search(ov_PointList* list, const double* p, double tolerance) {
    if (!list || !p)
        return -1;
    int found = -1, index = 0;
    for (ov_LnkNode* node = list->first; node; node = node->next, index++) {
        if (ov_Point_equalWithinTol(static_cast<const double*>(node->element), p, tolerance))
            found = index;
    }
    // Whatever the result, the list is left with no current node.
    list->current = NULL;
    return found;
}

// Each vector-list function is an alias of the point-list body, one symbol under two names, so
// changing a point-list body or signature changes the vector-list one too. getCurrCopy is written
// twice instead, so that each keeps its own static buffer.
SAME_BODY(ov_VectorList*, ov_VectorList_create, ov_PointList_create, const double*, ...)
SAME_BODY(void, ov_VectorList_insStart, ov_PointList_insStart, ov_VectorList*, const double*)
SAME_BODY(void, ov_VectorList_insEnd, ov_PointList_insEnd, ov_VectorList*, const double*)
SAME_BODY(void, ov_VectorList_insBefore, ov_PointList_insBefore, ov_VectorList*, const double*)
SAME_BODY(void, ov_VectorList_insAfter, ov_PointList_insAfter, ov_VectorList*, const double*)
SAME_BODY(int, ov_VectorList_insNth, ov_PointList_insNth, ov_VectorList*, int, const double*)
SAME_BODY(double*, ov_VectorList_getNth, ov_PointList_getNth, ov_VectorList*, int)
SAME_BODY(int, ov_VectorList_modCurr, ov_PointList_modCurr, ov_VectorList*, const double*)
SAME_BODY(int, ov_VectorList_modNth, ov_PointList_modNth, ov_VectorList*, int, const double*)
SAME_BODY(int, ov_VectorList_delCurr, ov_PointList_delCurr, ov_VectorList*)
SAME_BODY(int, ov_VectorList_delNth, ov_PointList_delNth, ov_VectorList*, int)
SAME_BODY(int, ov_VectorList_delAll, ov_PointList_delAll, ov_VectorList*)
SAME_BODY(void, ov_VectorList_destroy, ov_PointList_destroy, ov_VectorList*)
SAME_BODY(ov_VectorList*, ov_VectorList_copy, ov_PointList_copy, ov_VectorList*)
SAME_BODY(int, ov_VectorList_getClosestVector, ov_PointList_getClosestPoint, double*, const double*,
          ov_VectorList*)

#undef SAME_BODY
