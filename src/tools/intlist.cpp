/* intlist.cpp - lists of integers (see ov_intlist.h). */
#include "ov_intlist.h"

#include <stdarg.h>

#include "ov_mem.h"

ov_IntListNode* ov_IntListNode_create(int value) {
    ov_IntListNode* record = static_cast<ov_IntListNode*>(ov_Malloc(sizeof(ov_IntListNode)));
    if (record)
        record->value = value;
    return record;
}

/* Appends a new record of value; 0 when memory runs out (the list is unchanged then). */
static int append(ov_IntList* list, int value) {
    ov_IntListNode* record = ov_IntListNode_create(value);
    if (!record)
        return 0;
    if (!ov_LnkList_insEnd(list, record)) {
        ov_IntListNode_destroy(record);
        return 0;
    }
    return 1;
}

// The arguments are pointers to ints ended by a NULL pointer, each read through once; e.g.
// ov_IntList_create(&a, &b, NULL) gives the list a, b. A NULL first pointer gives an empty list.
// The first failed append destroys the partly built list and returns NULL.
ov_IntList* ov_IntList_create(const int* value, ...) {
    ov_IntList* list = ov_LnkList_create(NULL);
    if (!list)
        return NULL;
    va_list args;
    va_start(args, value);
    int done = 1;
    for (const int* next = value; next && done; next = va_arg(args, const int*))
        done = append(list, *next);
    va_end(args);
    if (!done) {
        ov_IntList_destroy(list);
        return NULL;
    }
    // Appending at the end never moves the current position, so it is still NULL here; this puts
    // it on the first record.
    ov_LnkList_start(list);
    return list;
}

void ov_IntList_insEnd(ov_IntList* list, int value) {
    if (list)
        append(list, value);
}

// A NULL source yields an empty list. Records whose element is NULL are skipped, so the copy can
// be shorter than the source.
ov_IntList* ov_IntList_copy(ov_IntList* list) {
    ov_IntList* copy = ov_LnkList_create(NULL);
    if (!copy || !list)
        return copy;
    for (ov_LnkNode* node = list->first; node; node = node->next) {
        const ov_IntListNode* record = static_cast<ov_IntListNode*>(node->element);
        if (record && !append(copy, record->value)) {
            ov_IntList_destroy(copy);
            return NULL;
        }
    }
    ov_LnkList_start(copy);
    return copy;
}

void ov_IntList_destroy(ov_IntList* list) {
    ov_LnkList_destroy(list, ov_IntListNode_destroy);
}
