/* Tests of the queue and the stack: order of pops, current position, ownership on
 * destroy. */
#include <gtest/gtest.h>

#include "ov_queue.h"

namespace {

// Only the addresses of these three characters are pushed, and pops are compared by pointer.
char a = 'a', b = 'b', c = 'c';

// Counts calls of the destroy callback. It is reset before each use.
int destroyed;
void countDestroy(void*) {
    destroyed++;
}

} // namespace

TEST(Queue, PopsInPushOrder) {
    ov_Queue* queue = ov_Queue_create();
    EXPECT_EQ(ov_Queue_empty(queue), 1);
    for (char* item : {&a, &b, &c}) {
        EXPECT_EQ(ov_Queue_push(queue, item), 1);
        // ov_LnkList_getCurr is passed the queue itself. After every push the current item is
        // still the first one pushed.
        EXPECT_EQ(ov_LnkList_getCurr(queue), &a); /* the first item is current after a push */
    }
    EXPECT_EQ(ov_Queue_length(queue), 3);
    EXPECT_EQ(ov_Queue_pop(queue), &a);
    EXPECT_EQ(ov_Queue_pop(queue), &b);
    EXPECT_EQ(ov_Queue_pop(queue), &c);
    // Popping an empty queue answers null.
    EXPECT_EQ(ov_Queue_pop(queue), nullptr);
    EXPECT_EQ(ov_Queue_empty(queue), 1);
    EXPECT_EQ(ov_Queue_destroy(queue, nullptr), 1);
}

TEST(Stack, PopsInReverseOrder) {
    ov_Stack* stack = ov_Stack_create();
    for (char* item : {&a, &b, &c}) {
        EXPECT_EQ(ov_Stack_push(stack, item), 1);
        // On the stack the current item follows each push, so it is always the last one pushed.
        EXPECT_EQ(ov_LnkList_getCurr(stack), item);
    }
    EXPECT_EQ(ov_Stack_empty(stack), 0);
    EXPECT_EQ(ov_Stack_pop(stack), &c);
    EXPECT_EQ(ov_Stack_pop(stack), &b);
    EXPECT_EQ(ov_Stack_pop(stack), &a);
    EXPECT_EQ(ov_Stack_pop(stack), nullptr);
    EXPECT_EQ(ov_Stack_destroy(stack, nullptr), 1);
}

TEST(Queue, DestroyReleasesTheItemsLeftAndNullIsHarmless) {
    ov_Stack* stack = ov_Stack_create();
    ov_Stack_push(stack, &a);
    ov_Stack_push(stack, &b);
    destroyed = 0;
    // The callback runs once for each item still held, two here. The items are static characters,
    // so countDestroy frees nothing.
    EXPECT_EQ(ov_Stack_destroy(stack, countDestroy), 1);
    EXPECT_EQ(destroyed, 2);

    // A null handle is refused by push and destroy with 0. It pops null, counts as empty and has
    // length 0.
    EXPECT_EQ(ov_Queue_push(nullptr, &a), 0);
    EXPECT_EQ(ov_Queue_pop(nullptr), nullptr);
    EXPECT_EQ(ov_Stack_empty(nullptr), 1);
    EXPECT_EQ(ov_Queue_length(nullptr), 0);
    EXPECT_EQ(ov_Queue_destroy(nullptr, countDestroy), 0);
}
