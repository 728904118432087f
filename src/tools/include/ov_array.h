/* ov_array.h - fixed-size arrays of equal-sized elements stored by value, one after the
 * other. The array owns its storage; what an element points to is the caller's, released
 * through the destructor the caller passes. */
#pragma once

#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_Array {
    unsigned int count;       /* number of elements */
    unsigned int elementSize; /* bytes per element */
    void* data;               /* count * elementSize bytes, allocated separately */
} ov_Array;

/* Called with the address of a slot whose element is released or overwritten. */
typedef void (*ov_Array_destructor)(void* slot);
/* 0 when the element at slot matches key. */
typedef int (*ov_Array_compare)(const void* slot, const void* key);

/* An array of count slots of elementSize bytes, each a copy of initialElement (all bytes 0
 * for a NULL initialElement). NULL for a count of 0 or when the header cannot be allocated;
 * when the data cannot be allocated the array comes back with count 0 and no data. */
OV_TLS_API ov_Array* ov_Array_create(unsigned int count, unsigned int elementSize,
                                     const void* initialElement);
/* Calls destructor (when given) with each slot's address in order, then releases the data
 * and the header. 1, or 0 for NULL. */
OV_TLS_API int ov_Array_destroy(ov_Array* array, ov_Array_destructor destructor);
/* The number of slots; 0 for NULL. */
OV_TLS_API unsigned int ov_Array_size(ov_Array* array);
/* The address of slot index, valid while the array lives; NULL for an index not below the
 * count or a NULL array. getNth is the same operation. */
OV_TLS_API void* ov_Array_getAddress(ov_Array* array, unsigned int index);
OV_TLS_API void* ov_Array_getNth(ov_Array* array, unsigned int index);
/* For an index below the count: calls destructor (when given) with the slot's address, then
 * copies elementSize bytes of element into the slot. Otherwise changes nothing. Returns 0
 * in every case. */
OV_TLS_API int ov_Array_setNth(ov_Array* array, unsigned int index, const void* element,
                               ov_Array_destructor destructor);
/* Exchanges slots i and j. 1, or 0 (nothing changed) for an index not below the count, a
 * NULL array, or no memory for the temporary copy. */
OV_TLS_API int ov_Array_swap(ov_Array* array, unsigned int i, unsigned int j);
/* The index of the first slot for which compare(slot address, key) is 0; -1 when none
 * matches or an argument is NULL. */
OV_TLS_API int ov_Array_search(ov_Array* array, const void* key, ov_Array_compare compare);

#ifdef __cplusplus
}
#endif
