/* queue.cpp - the queue and the stack (see ov_queue.h). Both take items from the front, so
 * they share every body except the push. */
#include "ov_queue.h"

#include <stddef.h>

ov_Queue* ov_Queue_create(void) {
    return ov_LnkList_create(NULL);
}

// The queue adds at the end and the stack at the start; both then make the first item current,
// which is where pop takes from.
int ov_Queue_push(ov_Queue* queue, void* item) {
    int result = ov_LnkList_insEnd(queue, item);
    ov_LnkList_start(queue);
    return result;
}

int ov_Stack_push(ov_Stack* stack, void* item) {
    int result = ov_LnkList_insStart(stack, item);
    ov_LnkList_start(stack);
    return result;
}

// Removes the front node with no destructor, so the item passes to the caller unfreed. An empty
// list returns NULL, just as a stored NULL item would.
void* ov_Queue_pop(ov_Queue* queue) {
    if (!ov_LnkList_start(queue))
        return NULL;
    void* item = ov_LnkList_getCurr(queue);
    ov_LnkList_delCurr(queue, NULL);
    return item;
}

int ov_Queue_empty(ov_Queue* queue) {
    return ov_LnkList_length(queue) == 0;
}

int ov_Queue_destroy(ov_Queue* queue, ov_LnkList_destructor destructor) {
    return ov_LnkList_destroy(queue, destructor);
}

#define SAME_BODY(result, name, body, ...)                                                         \
    extern "C" OV_TLS_API result name(__VA_ARGS__) __attribute__((alias(#body)));

// The stack's functions are aliases of the queue bodies.
SAME_BODY(ov_Stack*, ov_Stack_create, ov_Queue_create, void)
SAME_BODY(void*, ov_Stack_pop, ov_Queue_pop, ov_Stack*)
SAME_BODY(int, ov_Stack_empty, ov_Queue_empty, ov_Stack*)
SAME_BODY(int, ov_Stack_destroy, ov_Queue_destroy, ov_Stack*, ov_LnkList_destructor)

#undef SAME_BODY
