/* mem.cpp - the memory manager (see ov_mem.h). */
#include "ov_mem.h"

#include <stdlib.h>

#include "ov_msg.h"

static ov_AllocateHook allocateHook = malloc;
static ov_ReallocateHook reallocateHook = realloc;
static ov_ZeroAllocateHook zeroAllocateHook = calloc;
static ov_ReleaseHook releaseHook = free;

/* Two translated parts of at most 256 characters each and a number. */
static TCHAR failureText[600];

void ov_MemoryManager_set(ov_AllocateHook allocate, ov_ReallocateHook reallocate,
                          ov_ZeroAllocateHook zeroAllocate, ov_ReleaseHook release) {
    if (allocate && allocate != malloc)
        allocateHook = allocate;
    if (reallocate && reallocate != realloc)
        reallocateHook = reallocate;
    if (zeroAllocate && zeroAllocate != calloc)
        zeroAllocateHook = zeroAllocate;
    if (release && release != free)
        releaseHook = release;
}

/* Composes "<first part> <size> <bytes of memory>" with both parts taken through ov_Msg.
 * ov_Msg answers in one static buffer, so the first part is copied before the second is
 * looked up. */
static void composeFailure(const char* text, const char* key, size_t size) {
    TCHAR first[300];
    _sntprintf(first, 300, _T("%s"), ov_Msg(text, key, 1));
    _sntprintf(failureText, sizeof failureText / sizeof failureText[0], _T("%s %lu %s"), first,
               static_cast<unsigned long>(size), ov_Msg("bytes of memory", "TOOL_217", 1));
}

void* ov_Malloc(size_t size) {
    void* block = allocateHook(size);
    if (!block)
        composeFailure("Unable to allocate", "TOOL_216", size);
    return block;
}

void* ov_Realloc(void* block, size_t size) {
    if (!block)
        return ov_Malloc(size);
    void* grown = reallocateHook(block, size);
    if (!grown)
        composeFailure("Unable to re-allocate", "TOOL_218", size);
    return grown;
}

void* ov_Calloc(size_t count, size_t size) {
    void* block = zeroAllocateHook(count, size);
    if (!block)
        composeFailure("Unable to callocate", "TOOL_219", size);
    return block;
}

void ov_Free(void* block) {
    if (block)
        releaseHook(block);
}

void ov_Memory_statistics(void) {}

/* One empty body under two names. */
extern "C" OV_TLS_API void ov_Memory_clear(void) __attribute__((alias("ov_Memory_statistics")));

const TCHAR* ov_Memory_failureText(void) {
    return failureText;
}
