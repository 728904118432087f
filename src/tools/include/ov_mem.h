/* ov_mem.h - the memory manager: the one allocator behind every block that the tools
 * library hands across a library boundary.
 *
 * Four process-wide hooks, initially the C runtime's malloc, realloc, calloc and free.
 * Allocation failure never aborts: the call returns NULL and leaves a failure text behind. */
#pragma once

#include <stddef.h>

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* (*ov_AllocateHook)(size_t size);
typedef void* (*ov_ReallocateHook)(void* block, size_t size);
typedef void* (*ov_ZeroAllocateHook)(size_t count, size_t size);
typedef void (*ov_ReleaseHook)(void* block);

/* Replaces each hook by its argument, except that an argument which is the C runtime's own
 * function for that hook (malloc, realloc, calloc, free) leaves that hook as it is: passing
 * the runtime's function never restores the default. A NULL argument also leaves its hook
 * as it is, so that no hook can ever be missing. The four are taken independently. */
OV_TLS_API void ov_MemoryManager_set(ov_AllocateHook allocate, ov_ReallocateHook reallocate,
                                     ov_ZeroAllocateHook zeroAllocate, ov_ReleaseHook release);

/* Allocates size bytes through the allocate hook. NULL on failure, with the failure text
 * "Unable to allocate <size> bytes of memory". */
OV_TLS_API void* ov_Malloc(size_t size);

/* A NULL block acts as ov_Malloc(size). Otherwise resizes through the reallocate hook; on
 * failure returns NULL, leaves the failure text, and the old block stays valid and owned by
 * the caller. */
OV_TLS_API void* ov_Realloc(void* block, size_t size);

/* Zeroed count * size bytes through the zero-allocate hook. NULL on failure; the failure
 * text names the element size, not the product. */
OV_TLS_API void* ov_Calloc(size_t count, size_t size);

/* Releases a block through the release hook; NULL is ignored (the hook is not called). */
OV_TLS_API void ov_Free(void* block);

/* Kept for callers of older releases; they do nothing. */
OV_TLS_API void ov_Memory_statistics(void);
OV_TLS_API void ov_Memory_clear(void);

/* The failure text of the last failed allocation (empty before the first); a static buffer
 * of the library that no operation of the system reads; for diagnostics and tests. */
OV_TLS_API const TCHAR* ov_Memory_failureText(void);

#ifdef __cplusplus
}
#endif
