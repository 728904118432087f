/* ov_queue.h - a queue (first in, first out) and a stack (last in, first out) of the caller's
 * items, both plain ov_LnkLists. The lists never own their items: a popped item belongs to
 * the caller, and destroying a list calls the caller's destructor on the items left. */
#pragma once

#include "ov_lnklist.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ov_LnkList ov_Queue;
typedef ov_LnkList ov_Stack;

/* An empty list; NULL when memory runs out. */
OV_TLS_API ov_Queue* ov_Queue_create(void);
OV_TLS_API ov_Stack* ov_Stack_create(void);

/* Appends item at the end (queue) or inserts it at the front (stack), then makes the first
 * item current. 1, or 0 for a NULL list or no memory (the list unchanged). */
OV_TLS_API int ov_Queue_push(ov_Queue* queue, void* item);
OV_TLS_API int ov_Stack_push(ov_Stack* stack, void* item);

/* Removes the first item and returns it; the caller owns it now. NULL for an empty or NULL
 * list (and for a NULL item). The item after it becomes current. */
OV_TLS_API void* ov_Queue_pop(ov_Queue* queue);
OV_TLS_API void* ov_Stack_pop(ov_Stack* stack);

/* 1 when the list holds no item, also for NULL; else 0. */
OV_TLS_API int ov_Queue_empty(ov_Queue* queue);
OV_TLS_API int ov_Stack_empty(ov_Stack* stack);

/* The number of items; 0 for NULL. */
OV_TLS_API int ov_Queue_length(ov_Queue* queue);

/* Calls destructor (when given) on every item left, then releases the list. 1, or 0 for
 * NULL. */
OV_TLS_API int ov_Queue_destroy(ov_Queue* queue, ov_LnkList_destructor destructor);
OV_TLS_API int ov_Stack_destroy(ov_Stack* stack, ov_LnkList_destructor destructor);

#ifdef __cplusplus
}
#endif
