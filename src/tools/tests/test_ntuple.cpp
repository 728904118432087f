/* Tests of the n-tuples: element access and ranges, arithmetic of equal sizes only, the
 * printed form and the out-of-memory paths. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "alloc_fault.h"
#include "ov_ntuple.h"

namespace {

// Creates a tuple of the vector's size, then sets each element in turn. An empty vector asks for
// size 0, which gives null, as the first test shows.
ov_Ntuple* tupleOf(const std::vector<double>& values) {
    ov_Ntuple* t = ov_Ntuple_create(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); i++)
        ov_Ntuple_setElement(t, static_cast<int>(i), values[i]);
    return t;
}

std::vector<double> valuesOf(const ov_Ntuple* t) {
    // Reads the n stored doubles straight from values, so the checks see the elements without
    // going through ov_Ntuple_getElement.
    return std::vector<double>(t->values, t->values + t->n);
}

/* What ov_Ntuple_print writes to a file. */
std::string printed(const ov_Ntuple* t) {
    // tmpfile gives an anonymous file. The rewind after printing moves back to its start so that
    // fread reads what was written.
    FILE* file = tmpfile();
    ov_Ntuple_print(t, file);
    rewind(file);
    // The buffer is zeroed and at most 255 bytes are read. std::string(buffer, n) then takes
    // exactly the bytes read.
    char buffer[256] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    return std::string(buffer, n);
}

} // namespace

TEST(Ntuple, ElementsStartAtZeroAndStayInRange) {
    ov_Ntuple* t = ov_Ntuple_create(3);
    ASSERT_NE(t, nullptr);
    // A new tuple's elements all start at zero.
    EXPECT_EQ(valuesOf(t), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(ov_Ntuple_setElement(t, 2, 4.5), 1);
    double value = -1;
    EXPECT_EQ(ov_Ntuple_getElement(&value, t, 2), 1);
    EXPECT_EQ(value, 4.5);
    EXPECT_EQ(ov_Ntuple_setElement(t, 3, 1), 0);
    EXPECT_EQ(ov_Ntuple_setElement(t, -1, 1), 0);
    EXPECT_EQ(ov_Ntuple_getElement(&value, t, 3), 0);
    EXPECT_EQ(value, 4.5);
    ov_Ntuple_destroy(t);
    // A size of zero or below gives no tuple at all.
    EXPECT_EQ(ov_Ntuple_create(0), nullptr);
    EXPECT_EQ(ov_Ntuple_create(-2), nullptr);

    const double xyz[3] = {1, -2, 3};
    t = ov_Ntuple_fromVector(xyz);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(valuesOf(t), (std::vector<double>{1, -2, 3}));
    ov_Ntuple_destroy(t);
    EXPECT_EQ(ov_Ntuple_fromVector(nullptr), nullptr);
}

TEST(Ntuple, ArithmeticNeedsEqualSizes) {
    ov_Ntuple* a = tupleOf({1, 2, 3, 4});
    ov_Ntuple* b = tupleOf({0.5, -1, 2, 0});
    ov_Ntuple* small = tupleOf({7, 7});
    ov_Ntuple* out = ov_Ntuple_create(4);
    // Elementwise sum: (1+0.5, 2-1, 3+2, 4+0) = (1.5, 1, 5, 4).
    EXPECT_EQ(ov_Ntuple_add(out, a, b), 1);
    EXPECT_EQ(valuesOf(out), (std::vector<double>{1.5, 1, 5, 4}));
    EXPECT_EQ(ov_Ntuple_subtract(out, a, b), 1); /* the first minus the second */
    EXPECT_EQ(valuesOf(out), (std::vector<double>{0.5, 3, 1, 4}));
    // The output may be the same tuple as both inputs, and a - a clears it to zeros.
    EXPECT_EQ(ov_Ntuple_subtract(a, a, a), 1);
    EXPECT_EQ(valuesOf(a), (std::vector<double>{0, 0, 0, 0}));
    double dot = -1;
    // out is (0.5, 3, 1, 4) and b is (0.5, -1, 2, 0), giving 0.25 - 3 + 2 + 0 = -0.75.
    EXPECT_EQ(ov_Ntuple_dotProduct(&dot, out, b), 1);
    EXPECT_EQ(dot, 0.25 - 3 + 2 + 0);
    // Scales in place: (0.5, 3, 1, 4) times -2 is (-1, -6, -2, -8).
    EXPECT_EQ(ov_Ntuple_scale(out, -2), 1);
    EXPECT_EQ(valuesOf(out), (std::vector<double>{-1, -6, -2, -8}));
    EXPECT_EQ(ov_Ntuple_copy(a, out), 1);
    EXPECT_EQ(valuesOf(a), valuesOf(out));

    EXPECT_EQ(ov_Ntuple_add(out, a, small), 0);
    EXPECT_EQ(ov_Ntuple_add(small, a, b), 0);
    EXPECT_EQ(ov_Ntuple_copy(small, a), 0);
    EXPECT_EQ(ov_Ntuple_dotProduct(&dot, a, small), 0);
    EXPECT_EQ(valuesOf(small), (std::vector<double>{7, 7}));
    EXPECT_EQ(ov_Ntuple_scale(nullptr, 2), 0);
    for (ov_Ntuple* t : {a, b, small, out})
        ov_Ntuple_destroy(t);
}

TEST(Ntuple, PrintsCommaSeparatedToAStreamOrTheConsole) {
    ov_Ntuple* t = tupleOf({1.5, -2, 0});
    // Each element is printed with six decimals, separated by ", " and ended by a newline.
    EXPECT_EQ(printed(t), "1.500000, -2.000000, 0.000000\n");
    testing::internal::CaptureStdout();
    // A null stream sends the same text to standard output.
    ov_Ntuple_print(t, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1.500000, -2.000000, 0.000000\n");
    ov_Ntuple_destroy(t);
    t = tupleOf({3});
    // A single element prints without any separator.
    EXPECT_EQ(printed(t), "3.000000\n");
    ov_Ntuple_destroy(t);
}

TEST(Ntuple, OutOfMemoryGivesNoTuple) {
    /* the sanitizer build reports a record left behind when its values could not be had */
    int failures = alloc_fault::failEachAllocation([] {
        ov_Ntuple* t = ov_Ntuple_create(5);
        // When an allocation fails, create gives null, so the destroy below must accept null.
        if (t) {
            EXPECT_EQ(valuesOf(t), (std::vector<double>(5, 0.0)));
        }
        ov_Ntuple_destroy(t);
    });
    // Two induced failures, one for the record and one for its values.
    EXPECT_EQ(failures, 2);
}
