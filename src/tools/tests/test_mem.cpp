/* Tests of the memory manager: hook replacement rules and failure texts. */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "ov_mem.h"
#include "os_text.h"

namespace {

int allocations, releases;
bool failNext;

void* countingMalloc(size_t size) {
    allocations++;
    if (failNext) {
        failNext = false;
        return nullptr;
    }
    return malloc(size);
}
void* countingRealloc(void* block, size_t size) {
    if (failNext) {
        failNext = false;
        return nullptr;
    }
    return realloc(block, size);
}
void* countingCalloc(size_t count, size_t size) {
    if (failNext) {
        failNext = false;
        return nullptr;
    }
    return calloc(count, size);
}
void countingFree(void* block) {
    releases++;
    free(block);
}

ov::os::tstring failure() {
    return ov_Memory_failureText();
}

} // namespace

/* The hooks are process-wide and the runtime's functions cannot restore them, so the tests
 * run in this order within one process. */
TEST(Memory, RuntimeFunctionsChangeNoHook) {
    ov_MemoryManager_set(malloc, realloc, calloc, free);
    ov_MemoryManager_set(nullptr, nullptr, nullptr, nullptr);
    void* block = ov_Malloc(16);
    ASSERT_NE(block, nullptr);
    ov_Free(block);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(releases, 0);
}

TEST(Memory, ForeignAllocateAloneIsInstalled) {
    ov_MemoryManager_set(countingMalloc, realloc, calloc, free);
    void* block = ov_Malloc(8);
    EXPECT_EQ(allocations, 1);
    ov_Free(block);
    EXPECT_EQ(releases, 0); /* release hook still the runtime's */
}

TEST(Memory, AllFourForeignHooksAreInstalled) {
    ov_MemoryManager_set(countingMalloc, countingRealloc, countingCalloc, countingFree);
    releases = 0;
    void* block = ov_Calloc(4, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0);
    ov_Free(block);
    EXPECT_EQ(releases, 1);
    ov_Free(nullptr);
    EXPECT_EQ(releases, 1);
    /* passing the runtime's functions now does not restore the defaults */
    ov_MemoryManager_set(malloc, realloc, calloc, free);
    block = ov_Malloc(1);
    ov_Free(block);
    EXPECT_EQ(releases, 2);
}

TEST(Memory, FailuresLeaveTheirText) {
    struct Case {
        int call;
        const TCHAR* text;
    } cases[] = {
        {0, _T("Unable to allocate 100 bytes of memory")},
        {1, _T("Unable to re-allocate 200 bytes of memory")},
        {2, _T("Unable to callocate 12 bytes of memory")}, /* element size, not the product */
        {3, _T("Unable to allocate 50 bytes of memory")},  /* realloc of NULL is a malloc */
    };
    for (const Case& c : cases) {
        void* kept = ov_Malloc(4);
        ASSERT_NE(kept, nullptr);
        failNext = true;
        void* result = nullptr;
        switch (c.call) {
        case 0:
            result = ov_Malloc(100);
            break;
        case 1:
            result = ov_Realloc(kept, 200);
            break;
        case 2:
            result = ov_Calloc(7, 12);
            break;
        case 3:
            result = ov_Realloc(nullptr, 50);
            break;
        }
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(failure(), c.text);
        ov_Free(kept); /* a failed re-allocation leaves the old block to the caller */
    }
}

TEST(Memory, StatisticsAndClearDoNothing) {
    int before = allocations;
    ov_Memory_statistics();
    ov_Memory_clear();
    EXPECT_EQ(allocations, before);
}
