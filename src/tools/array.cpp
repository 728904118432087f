/* array.cpp - fixed-size arrays of equal-sized elements (see ov_array.h). */
#include "ov_array.h"

#include <string.h>

#include "ov_diag.h"
#include "ov_mem.h"

// Keeps count slots of elementSize bytes in one block allocated at creation. Every accessor goes
// through checkedSlot, so a NULL array, a missing block or an index at or past count gives NULL, 0
// or -1 rather than touching memory. Callers whose elements own resources pass a destructor, which
// runs on a slot's old contents before the slot is freed or overwritten.
#define TRACE(name) OV_TRACE_EXITING(OV_DIAG_ARRAY, name)

// There is no bounds check here, so callers pass an index already known to be below count. The
// index is widened before the multiply, so index 5 with 12-byte elements gives offset 60.
static unsigned char* slotAt(ov_Array* array, unsigned int index) {
    return static_cast<unsigned char*>(array->data) +
           static_cast<size_t>(index) * array->elementSize;
}

/* The slot's address; NULL for a NULL array or an index not below the count. */
static void* checkedSlot(ov_Array* array, unsigned int index) {
    if (!array || !array->data || index >= array->count)
        return NULL;
    return slotAt(array, index);
}

ov_Array* ov_Array_create(unsigned int count, unsigned int elementSize,
                          const void* initialElement) {
    TRACE("ov_Array_create");
    if (count == 0)
        return NULL;
    ov_Array* array = static_cast<ov_Array*>(ov_Malloc(sizeof(ov_Array)));
    if (!array)
        return NULL;
    // Count stays 0 until the data block exists: if that allocation fails, the array is still
    // returned, reports size 0, and every checked access gives NULL.
    array->count = 0;
    array->elementSize = elementSize;
    /* size_t holds the product of two 32-bit counts on the 64-bit targets we build for */
    array->data = ov_Malloc(static_cast<size_t>(count) * elementSize);
    if (!array->data)
        return array;
    array->count = count;
    for (unsigned int i = 0; i < count; i++) {
        if (initialElement)
            memcpy(slotAt(array, i), initialElement, elementSize);
        else
            memset(slotAt(array, i), 0, elementSize);
    }
    return array;
}

int ov_Array_destroy(ov_Array* array, ov_Array_destructor destructor) {
    TRACE("ov_Array_destroy");
    if (!array)
        return 0;
    // The destructor gets each slot's address; the block and the record are freed whether or not a
    // destructor is given.
    if (array->data && destructor) {
        for (unsigned int i = 0; i < array->count; i++)
            destructor(slotAt(array, i));
    }
    ov_Free(array->data);
    ov_Free(array);
    return 1;
}

unsigned int ov_Array_size(ov_Array* array) {
    TRACE("ov_Array_size");
    return array ? array->count : 0;
}

void* ov_Array_getAddress(ov_Array* array, unsigned int index) {
    TRACE("ov_Array_getAddress");
    return checkedSlot(array, index);
}

void* ov_Array_getNth(ov_Array* array, unsigned int index) {
    TRACE("ov_Array_getNth");
    return checkedSlot(array, index);
}

int ov_Array_setNth(ov_Array* array, unsigned int index, const void* element,
                    ov_Array_destructor destructor) {
    TRACE("ov_Array_modNth");
    void* slot = checkedSlot(array, index);
    if (!slot || !element)
        return 0;
    if (destructor)
        destructor(slot);
    // The old element's destructor has already run, so a plain copy of elementSize bytes replaces
    // it.
    memmove(slot, element, array->elementSize);
    return 0;
}

int ov_Array_swap(ov_Array* array, unsigned int i, unsigned int j) {
    TRACE("ov_Array_swap");
    void* first = checkedSlot(array, i);
    void* second = checkedSlot(array, j);
    if (!first || !second)
        return 0;
    // Swapping an index with itself passes both checks and copies the slot onto itself.
    void* temporary = ov_Malloc(array->elementSize);
    if (!temporary)
        return 0;
    memcpy(temporary, first, array->elementSize);
    memmove(first, second, array->elementSize);
    memcpy(second, temporary, array->elementSize);
    ov_Free(temporary);
    return 1;
}

int ov_Array_search(ov_Array* array, const void* key, ov_Array_compare compare) {
    TRACE("ov_Array_search");
    if (!array || !array->data || !compare)
        return -1;
    for (unsigned int i = 0; i < array->count; i++) {
        if (compare(slotAt(array, i), key) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

#undef TRACE
