/* alloc_fault.h - allocation hooks for tests that fail the n-th allocation from now.
 *
 * The hooks forward to the C runtime. They are process-wide and the runtime's own functions
 * cannot reinstall the defaults, so a test program installs them once (failAllocation does
 * that on first use) and leaves them in place; with no failure armed they behave as the
 * runtime does. */
#pragma once

#include <stdlib.h>

#include "ov_mem.h"

namespace alloc_fault {

inline int& countdown() {
    static int remaining = 0;
    return remaining;
}

/* True when this allocation is the one armed to fail. */
inline bool failsNow() {
    int& remaining = countdown();
    return remaining > 0 && --remaining == 0;
}

inline void* allocate(size_t size) {
    return failsNow() ? nullptr : malloc(size);
}
inline void* reallocate(void* block, size_t size) {
    return failsNow() ? nullptr : realloc(block, size);
}
inline void* zeroAllocate(size_t count, size_t size) {
    return failsNow() ? nullptr : calloc(count, size);
}
inline void release(void* block) {
    free(block);
}

/* Arms the n-th allocation from now (counting from 1) to fail; 0 disarms. */
inline void failAllocation(int n) {
    static bool installed = false;
    if (!installed) {
        ov_MemoryManager_set(allocate, reallocate, zeroAllocate, release);
        installed = true;
    }
    countdown() = n;
}

/* Runs operation with its 1st, 2nd, ... allocation failing in turn, until a run finishes
 * without reaching the armed failure (the operation checks its own results, also after a
 * failure). Returns the number of runs in which an allocation failed. */
template <typename Operation> int failEachAllocation(Operation operation) {
    for (int n = 1;; n++) {
        failAllocation(n);
        operation();
        bool failed = countdown() == 0;
        failAllocation(0);
        if (!failed)
            return n - 1;
    }
}

} // namespace alloc_fault
