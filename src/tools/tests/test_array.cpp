/* Tests of the fixed-size array: bounds, the setNth and search results, destructors and
 * the out-of-memory paths. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_fault.h"
#include "ov_array.h"
#include "ov_diag.h"

namespace {

// Answers the difference of the slot's int and the key's int, so it is zero exactly when the slot
// holds the key; the search cases below look for that zero.
int compareInt(const void* slot, const void* key) {
    return *static_cast<const int*>(slot) - *static_cast<const int*>(key);
}

// Slots passed to recordSlot, in call order; every test in this program shares it, so each test
// clears it before the calls whose count it checks.
std::vector<int*> destroyedSlots;
void recordSlot(void* slot) {
    destroyedSlots.push_back(static_cast<int*>(slot));
}

// Reads the array back one slot at a time through ov_Array_getNth, so one comparison covers the
// size and every value; the slots are taken to hold ints.
std::vector<int> contents(ov_Array* array) {
    std::vector<int> out;
    for (unsigned int i = 0; i < ov_Array_size(array); i++)
        out.push_back(*static_cast<int*>(ov_Array_getNth(array, i)));
    return out;
}

// Builds an int array as large as the vector, created zero-filled and then set slot by slot with
// no destructor, e.g. {1, 2, 3} gives three slots holding 1, 2 and 3.
ov_Array* array4(std::vector<int> values) {
    int zero = 0;
    ov_Array* array = ov_Array_create(static_cast<unsigned>(values.size()), sizeof(int), &zero);
    for (unsigned int i = 0; i < values.size(); i++)
        ov_Array_setNth(array, i, &values[i], nullptr);
    return array;
}

} // namespace

TEST(Array, CreateFillsEverySlotAndBoundsAreChecked) {
    int zero = 0;
    ov_Array* array = ov_Array_create(100, 4, &zero);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(ov_Array_size(array), 100u);
    EXPECT_EQ(contents(array), std::vector<int>(100, 0));
    // Slots are packed at the element size: slot 99 of 4-byte elements starts 396 bytes into data.
    EXPECT_EQ(ov_Array_getNth(array, 99), static_cast<char*>(array->data) + 99 * 4);
    // Index 100 equals the size, the first index out of range, so both getNth and getAddress
    // answer null.
    EXPECT_EQ(ov_Array_getNth(array, 100), nullptr);
    EXPECT_EQ(ov_Array_getAddress(array, 99), ov_Array_getNth(array, 99));
    EXPECT_EQ(ov_Array_getAddress(array, 100), nullptr);
    ov_Array_destroy(array, nullptr);

    int seven = 7;
    array = ov_Array_create(3, sizeof(int), &seven);
    EXPECT_EQ(contents(array), (std::vector<int>{7, 7, 7}));
    ov_Array_destroy(array, nullptr);

    // Zero slots give null rather than an empty array, and a null array reads as size 0 with no
    // slots.
    EXPECT_EQ(ov_Array_create(0, 4, &zero), nullptr);
    EXPECT_EQ(ov_Array_size(nullptr), 0u);
    EXPECT_EQ(ov_Array_getNth(nullptr, 0), nullptr);
}

TEST(Array, SetNthAnswersZeroAndCallsTheDestructorFirst) {
    ov_Array* array = array4({1, 2, 3});
    int nine = 9;
    destroyedSlots.clear();
    EXPECT_EQ(ov_Array_setNth(array, 1, &nine, recordSlot), 0);
    EXPECT_EQ(contents(array), (std::vector<int>{1, 9, 3}));
    ASSERT_EQ(destroyedSlots.size(), 1u);
    // The destructor is given the address of the slot being replaced.
    EXPECT_EQ(destroyedSlots[0], ov_Array_getNth(array, 1));
    EXPECT_EQ(ov_Array_setNth(array, 3, &nine, recordSlot), 0); /* out of range: nothing */
    EXPECT_EQ(contents(array), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(destroyedSlots.size(), 1u);

    destroyedSlots.clear();
    // Destroy answers 1 and calls the destructor once for each slot, three here.
    EXPECT_EQ(ov_Array_destroy(array, recordSlot), 1);
    EXPECT_EQ(destroyedSlots.size(), 3u);
    EXPECT_EQ(ov_Array_destroy(nullptr, recordSlot), 0);
}

TEST(Array, SwapAndSearch) {
    ov_Array* array = array4({5, 6, 7});
    // Swap answers 1 when both indexes are in range and 0 otherwise, and in that case leaves the
    // contents as they were.
    EXPECT_EQ(ov_Array_swap(array, 0, 2), 1);
    EXPECT_EQ(contents(array), (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(ov_Array_swap(array, 0, 3), 0);
    EXPECT_EQ(contents(array), (std::vector<int>{7, 6, 5}));

    // Each key with the index the search should answer; 4 is in no slot and gives -1.
    struct {
        int key;
        int index;
    } cases[] = {{7, 0}, {6, 1}, {5, 2}, {4, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ov_Array_search(array, &c.key, compareInt), c.index) << "key " << c.key;
    EXPECT_EQ(ov_Array_search(nullptr, &cases[0].key, compareInt), -1);
    ov_Array_destroy(array, nullptr);
}

TEST(Array, OutOfMemory) {
    int zero = 0;
    // When the first allocation fails, creation answers null and no array exists.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_Array_create(4, 4, &zero), nullptr);
    alloc_fault::failAllocation(2); /* the data: an empty array comes back */
    ov_Array* array = ov_Array_create(4, 4, &zero);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(ov_Array_size(array), 0u);
    EXPECT_EQ(ov_Array_getNth(array, 0), nullptr);
    // The empty array left by the failed data allocation still destroys with 1.
    EXPECT_EQ(ov_Array_destroy(array, recordSlot), 1);

    array = array4({1, 2});
    alloc_fault::failAllocation(1); /* the temporary copy */
    // A swap that cannot get its temporary copy answers 0 and, as checked below, leaves both slots
    // unchanged.
    EXPECT_EQ(ov_Array_swap(array, 0, 1), 0);
    alloc_fault::failAllocation(0);
    EXPECT_EQ(contents(array), (std::vector<int>{1, 2}));
    ov_Array_destroy(array, nullptr);
}

TEST(Array, TracesUnderTheArrayBit) {
    ov_Array* array = array4({1});
    int two = 2;
    // Level 3 with the array condition set makes the setNth call trace to standard output;
    // diagnostics are turned off before destroy, so the destroy is not traced.
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_ARRAY);
    testing::internal::CaptureStdout();
    ov_Array_setNth(array, 0, &two, nullptr);
    std::string console = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    ov_Array_destroy(array, nullptr);
    EXPECT_NE(console.find(") Entering ov_Array_modNth.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Exiting ov_Array_modNth.\n"), std::string::npos) << console;
}
