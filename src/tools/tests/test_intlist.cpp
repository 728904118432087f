/* Tests of the integer list: creation from value pointers, copying and the out-of-memory
 * paths. */
#include <gtest/gtest.h>

#include <vector>

#include "alloc_fault.h"
#include "ov_intlist.h"

namespace {

std::vector<int> values(ov_IntList* list) {
    std::vector<int> out;
    for (ov_IntList_start(list); !ov_IntList_eol(list); ov_IntList_next(list))
        out.push_back(*ov_IntList_getCurr(list));
    return out;
}

} // namespace

TEST(IntList, CreateCopiesValuesInOrderWithFirstCurrent) {
    int a = 7, b = -3, c = 0;
    ov_IntList* list = ov_IntList_create(&a, &b, &c, nullptr);
    ASSERT_NE(list, nullptr);
    a = 99; /* the list holds copies */
    ASSERT_NE(ov_IntList_getCurr(list), nullptr);
    EXPECT_EQ(*ov_IntList_getCurr(list), 7);
    EXPECT_EQ(values(list), (std::vector<int>{7, -3, 0}));
    EXPECT_EQ(ov_IntList_length(list), 3);
    ov_IntList_destroy(list);

    list = ov_IntList_create(nullptr);
    EXPECT_EQ(ov_IntList_length(list), 0);
    EXPECT_EQ(ov_IntList_getCurr(list), nullptr);
    ov_IntList_destroy(list);
}

TEST(IntList, InsEndAndCopy) {
    ov_IntList* list = ov_IntList_create(nullptr);
    ov_IntList_insEnd(list, 1);
    ov_IntList_insEnd(list, 2);
    ov_IntList_insEnd(nullptr, 3);                /* ignored */
    EXPECT_EQ(ov_IntList_getCurr(list), nullptr); /* appending moves no position */
    ov_IntList* copy = ov_IntList_copy(list);
    ov_IntList_destroy(list);
    EXPECT_EQ(values(copy), (std::vector<int>{1, 2}));
    ov_IntList_destroy(copy);

    ov_IntList* empty = ov_IntList_copy(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ov_IntList_length(empty), 0);
    ov_IntList_destroy(empty);
}

TEST(IntList, RecordsAreTheElements) {
    ov_IntList* list = ov_IntList_create(nullptr);
    ov_LnkList_insEnd(list, ov_IntListNode_create(-5));
    ov_IntList_start(list);
    EXPECT_EQ(*ov_IntList_getCurr(list), -5);
    ov_IntList_destroy(list); /* releases the record: the sanitizer build sees no leak */
}

TEST(IntList, OutOfMemoryGivesNullOrDropsTheValue) {
    int a = 1, b = 2;
    /* a list is whole or not made at all */
    auto wholeOrNull = [](ov_IntList* list) {
        if (list) {
            EXPECT_EQ(values(list), (std::vector<int>{1, 2}));
        }
        ov_IntList_destroy(list);
    };
    int failures =
        alloc_fault::failEachAllocation([&] { wholeOrNull(ov_IntList_create(&a, &b, nullptr)); });
    EXPECT_EQ(failures, 5); /* the header, then a record and a node for each value */
    ov_IntList* source = ov_IntList_create(&a, &b, nullptr);
    failures = alloc_fault::failEachAllocation([&] { wholeOrNull(ov_IntList_copy(source)); });
    EXPECT_EQ(failures, 5);

    alloc_fault::failAllocation(1);
    ov_IntList_insEnd(source, 3);
    alloc_fault::failAllocation(0);
    EXPECT_EQ(values(source), (std::vector<int>{1, 2}));
    ov_IntList_destroy(source);
}
