/* Tests of the general matrices: the identity over the square part, rows and columns,
 * products and transposes against hand-computed results (also with the output over an
 * input), size checks, the printed form, out-of-memory paths and the trace names. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "alloc_fault.h"
#include "ov_diag.h"
#include "ov_matrix.h"

namespace {

// A matrix written row by row, used both to build inputs and to compare a whole result at once
// with EXPECT_EQ.
typedef std::vector<std::vector<double>> Rows;

// Builds a matrix of the nested vector's size and sets every element from it, so the identity that
// ov_Matrix_create starts with is overwritten. The column count comes from the first row, so there
// must be at least one row and every row should have the first row's length.
ov_Matrix* matrixOf(const Rows& rows) {
    ov_Matrix* m =
        ov_Matrix_create(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t c = 0; c < rows[r].size(); c++)
            ov_Matrix_setElement(m, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    return m;
}

// Reads the size first and then every element back, relying on the getters to write through their
// out pointers.
Rows rowsOf(const ov_Matrix* m) {
    int rows, columns;
    ov_Matrix_numberRows(&rows, m);
    ov_Matrix_numberColumns(&columns, m);
    Rows out(rows, std::vector<double>(columns));
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
            ov_Matrix_getElement(&out[r][c], m, r, c);
    return out;
}

} // namespace

// Only the diagonal of the leading square block is 1: for 2x3 that is (0,0) and (1,1), and for 3x2
// the third row stays all zero. The count functions return 1 and pass the size out through the
// pointer, and a matrix with zero rows is refused with NULL.
TEST(Matrix, NewMatricesAreTheIdentityOverTheirSquarePart) {
    ov_Matrix* m = ov_Matrix_create(2, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(rowsOf(m), (Rows{{1, 0, 0}, {0, 1, 0}}));
    int count = 0;
    EXPECT_EQ(ov_Matrix_numberRows(&count, m), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ov_Matrix_numberColumns(&count, m), 1);
    EXPECT_EQ(count, 3);
    ov_Matrix_destroy(m);
    m = ov_Matrix_create(3, 2);
    EXPECT_EQ(rowsOf(m), (Rows{{1, 0}, {0, 1}, {0, 0}}));
    ov_Matrix_destroy(m);
    EXPECT_EQ(ov_Matrix_create(0, 3), nullptr);
}

// Indices outside 0..rows-1 or 0..columns-1 are refused with 0, whether too large (row 2, column
// 3) or negative.
TEST(Matrix, ElementsRowsAndColumnsStayInRange) {
    ov_Matrix* m = matrixOf({{1, 2, 3}, {4, 5, 6}});
    double value = -1;
    EXPECT_EQ(ov_Matrix_getElement(&value, m, 1, 2), 1);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(ov_Matrix_getElement(&value, m, 2, 0), 0);
    EXPECT_EQ(ov_Matrix_setElement(m, 0, 3, 9), 0);
    EXPECT_EQ(ov_Matrix_setElement(m, -1, 0, 9), 0);

    ov_Ntuple* column = ov_Ntuple_create(2);
    ov_Ntuple* row = ov_Ntuple_create(3);
    EXPECT_EQ(ov_Matrix_getColumn(column, m, 1), 1);
    EXPECT_EQ(column->values[0], 2);
    EXPECT_EQ(column->values[1], 5);
    EXPECT_EQ(ov_Matrix_getRow(row, m, 1), 1);
    EXPECT_EQ(std::vector<double>(row->values, row->values + 3), (std::vector<double>{4, 5, 6}));
    // The order matters. setColumn(0, {2,5}) gives {{2,2,3},{5,5,6}}, and setRow(0, {4,5,6}) then
    // overwrites row 0, so only row 1 keeps the column's 5.
    EXPECT_EQ(ov_Matrix_setColumn(m, 0, column), 1);
    EXPECT_EQ(ov_Matrix_setRow(m, 0, row), 1);
    EXPECT_EQ(rowsOf(m), (Rows{{4, 5, 6}, {5, 5, 6}}));
    /* tuples of the wrong size are refused */
    EXPECT_EQ(ov_Matrix_getColumn(row, m, 0), 0);
    EXPECT_EQ(ov_Matrix_setRow(m, 1, column), 0);
    // Row 2 is out of range even though the tuple has the right length.
    EXPECT_EQ(ov_Matrix_getRow(row, m, 2), 0);
    // None of the refused calls wrote anything into the matrix.
    EXPECT_EQ(rowsOf(m), (Rows{{4, 5, 6}, {5, 5, 6}}));
    ov_Ntuple_destroy(column);
    ov_Ntuple_destroy(row);
    ov_Matrix_destroy(m);
}

// Hand computation: out[0][0] = 1*7 + 2*9 + 3*11 = 58 and out[1][1] = 4*8 + 5*10 + 6*12 = 154.
TEST(Matrix, ProductsAgainstHandComputedResults) {
    ov_Matrix* a = matrixOf({{1, 2, 3}, {4, 5, 6}});
    ov_Matrix* b = matrixOf({{7, 8}, {9, 10}, {11, 12}});
    ov_Matrix* out = ov_Matrix_create(2, 2);
    EXPECT_EQ(ov_Matrix_multiply(out, a, b), 1);
    EXPECT_EQ(rowsOf(out), (Rows{{58, 64}, {139, 154}}));
    /* sizes that do not fit: nothing changes */
    EXPECT_EQ(ov_Matrix_multiply(out, a, a), 0);
    // a*a fails because a has 3 columns but only 2 rows; b*a is 3x3 and does not fit the 2x2
    // output.
    EXPECT_EQ(ov_Matrix_multiply(out, b, a), 0);
    EXPECT_EQ(rowsOf(out), (Rows{{58, 64}, {139, 154}}));
    ov_Matrix_destroy(a);
    ov_Matrix_destroy(b);
    ov_Matrix_destroy(out);

    a = matrixOf({{1, 2, 0}, {0, 1, 3}, {2, 0, 1}});
    b = matrixOf({{0, 1, 1}, {1, 0, 2}, {3, 1, 0}});
    // Row 0 of a*b is {1*0+2*1+0*3, 1*1+2*0+0*1, 1*1+2*2+0*0} = {2,1,5}. This is only right if the
    // product is not written into a while a is still being read.
    EXPECT_EQ(ov_Matrix_multiply(a, a, b), 1); /* a := a b */
    EXPECT_EQ(rowsOf(a), (Rows{{2, 1, 5}, {10, 3, 2}, {3, 3, 2}}));
    // With the new a, b[0] becomes {2*0+1*1+5*3, 2*1+1*0+5*1, 2*1+1*2+5*0} = {16,7,4}; here the
    // output aliases the second factor.
    EXPECT_EQ(ov_Matrix_multiply(b, a, b), 1); /* b := a b */
    EXPECT_EQ(rowsOf(b), (Rows{{16, 7, 4}, {9, 12, 16}, {9, 5, 9}}));
    ov_Matrix_destroy(a);
    ov_Matrix_destroy(b);
}

// A 2x3 matrix transposes into a separate 3x2 one, where out[c][r] = m[r][c].
TEST(Matrix, TransposeIntoTheOtherShapeOrInPlace) {
    ov_Matrix* m = matrixOf({{1, 2, 3}, {4, 5, 6}});
    ov_Matrix* out = ov_Matrix_create(3, 2);
    EXPECT_EQ(ov_Matrix_transpose(out, m), 1);
    EXPECT_EQ(rowsOf(out), (Rows{{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(ov_Matrix_transpose(m, m), 0); /* not square */
    ov_Matrix_destroy(m);
    ov_Matrix_destroy(out);
    m = matrixOf({{1, 2}, {3, 4}});
    // In place is allowed only for a square matrix.
    EXPECT_EQ(ov_Matrix_transpose(m, m), 1);
    EXPECT_EQ(rowsOf(m), (Rows{{1, 3}, {2, 4}}));
    ov_Matrix_destroy(m);
}

TEST(Matrix, SumsDifferencesScalingAndCopies) {
    ov_Matrix* a = matrixOf({{1, 2}, {3, 4}});
    ov_Matrix* b = matrixOf({{0.5, 0}, {-1, 2}});
    ov_Matrix* out = ov_Matrix_create(2, 2);
    ov_Matrix* wide = ov_Matrix_create(2, 3);
    ov_Matrix* tall = ov_Matrix_create(3, 2);
    EXPECT_EQ(ov_Matrix_add(out, a, b), 1);
    EXPECT_EQ(rowsOf(out), (Rows{{1.5, 2}, {2, 6}}));
    EXPECT_EQ(ov_Matrix_subtract(out, a, b), 1); /* the first minus the second */
    EXPECT_EQ(rowsOf(out), (Rows{{0.5, 2}, {4, 2}}));
    EXPECT_EQ(ov_Matrix_scale(out, a, -2), 1);
    EXPECT_EQ(rowsOf(out), (Rows{{-2, -4}, {-6, -8}}));
    EXPECT_EQ(ov_Matrix_copy(b, a), 1);
    EXPECT_EQ(rowsOf(b), rowsOf(a));
    // Each of these is refused for a shape mismatch: a wide output, a tall second operand, a copy
    // into a tall matrix and a scale into a wide one.
    EXPECT_EQ(ov_Matrix_add(wide, a, b), 0);
    EXPECT_EQ(ov_Matrix_subtract(out, a, tall), 0);
    EXPECT_EQ(ov_Matrix_copy(tall, a), 0);
    EXPECT_EQ(ov_Matrix_scale(wide, a, 2), 0);
    // out still holds the scaled result, so the refused subtraction did not write into it.
    EXPECT_EQ(rowsOf(out), (Rows{{-2, -4}, {-6, -8}}));
    for (ov_Matrix* m : {a, b, out, wide, tall})
        ov_Matrix_destroy(m);
}

// Each element is printed with six decimals and a trailing space, each row ends with a newline,
// and one more newline follows the last row. A tmpfile is used so the output can be rewound and
// read back.
TEST(Matrix, PrintsRowByRow) {
    ov_Matrix* m = matrixOf({{1, -2}, {0.25, 4}});
    FILE* file = tmpfile();
    ov_Matrix_print(m, file);
    rewind(file);
    char buffer[256] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    EXPECT_EQ(std::string(buffer, n), "1.000000 -2.000000 \n0.250000 4.000000 \n\n");
    ov_Matrix_destroy(m);
}

// The lambda must cope with a NULL result from create and passes that NULL to ov_Matrix_destroy as
// well. Any matrix that was created must still be the identity; the helper's returned count of
// failures must exceed 2.
TEST(Matrix, OutOfMemory) {
    int failures = alloc_fault::failEachAllocation([] {
        ov_Matrix* m = ov_Matrix_create(3, 4);
        if (m) {
            EXPECT_EQ(rowsOf(m), (Rows{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}));
        }
        ov_Matrix_destroy(m);
    });
    EXPECT_GT(failures, 2);

    /* products and transposes fail without their temporary and change nothing */
    ov_Matrix* a = matrixOf({{1, 2}, {3, 4}});
    ov_Matrix* b = matrixOf({{0, 1}, {1, 0}});
    // One failure is armed before each operation, and both return 0; failAllocation(0) is called
    // before a is read back, which shows a kept its values.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_Matrix_multiply(a, a, b), 0);
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_Matrix_transpose(a, a), 0);
    alloc_fault::failAllocation(0);
    EXPECT_EQ(rowsOf(a), (Rows{{1, 2}, {3, 4}}));
    ov_Matrix_destroy(a);
    ov_Matrix_destroy(b);
}

// Level 3 with the OV_DIAG_MATRIX condition makes the column count trace its entry and exit to
// stdout under the name ov_Matrix_numberCols. Tracing is disabled before destroy so that only the
// traced call's output is captured and later tests are not traced.
TEST(Matrix, TheColumnCountTracesUnderItsShortName) {
    ov_Matrix* m = ov_Matrix_create(1, 1);
    int count;
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_MATRIX);
    testing::internal::CaptureStdout();
    ov_Matrix_numberColumns(&count, m);
    std::string console = testing::internal::GetCapturedStdout();
    ov_Diag_disable();
    ov_Matrix_destroy(m);
    EXPECT_NE(console.find(") Entering ov_Matrix_numberCols.\n"), std::string::npos) << console;
    EXPECT_NE(console.find(") Leaving ov_Matrix_numberCols.\n"), std::string::npos) << console;
}
