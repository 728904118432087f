/* ov_matrix.h - general matrices of doubles, stored column by column as n-tuples.
 *
 * Element (row r, column c) is element r of column c; the row count is the length of the
 * columns. A matrix and its columns come from the memory manager and belong to whoever made
 * it; release it with ov_Matrix_destroy. Rows and columns count from 0. Operations answer 1
 * when done and 0 when refused (a NULL argument, an index out of range, sizes that do not
 * fit, or no memory for a temporary), and a refused operation changes nothing. The
 * operations are meant for a few transforms at a time: every access goes through the
 * columns, and products and transposes build a temporary matrix. */
#pragma once

#include <stdio.h>

#include "ov_ntuple.h"
#include "ov_tools_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ov_Matrix {
    unsigned int columns;
    ov_Ntuple** column; /* column pointers, each an n-tuple of the row count */
} ov_Matrix;

/* A new rows by columns matrix that is the identity over its square part: element (j, j)
 * is 1.0, every other 0.0. NULL for a size of 0 or when memory runs out. */
OV_TLS_API ov_Matrix* ov_Matrix_create(int rows, int columns);
/* Releases m and its columns; NULL is ignored. */
OV_TLS_API void ov_Matrix_destroy(ov_Matrix* m);

/* The row count (numberRows) or column count (numberColumns) into out. */
OV_TLS_API int ov_Matrix_numberRows(int* out, const ov_Matrix* m);
OV_TLS_API int ov_Matrix_numberColumns(int* out, const ov_Matrix* m);

OV_TLS_API int ov_Matrix_getElement(double* out, const ov_Matrix* m, int row, int column);
OV_TLS_API int ov_Matrix_setElement(ov_Matrix* m, int row, int column, double value);
/* Column of m into or from tuple, which has the row count of m. */
OV_TLS_API int ov_Matrix_getColumn(ov_Ntuple* tuple, const ov_Matrix* m, int column);
OV_TLS_API int ov_Matrix_setColumn(ov_Matrix* m, int column, const ov_Ntuple* tuple);
/* Row of m into or from tuple, which has the column count of m. */
OV_TLS_API int ov_Matrix_getRow(ov_Ntuple* tuple, const ov_Matrix* m, int row);
OV_TLS_API int ov_Matrix_setRow(ov_Matrix* m, int row, const ov_Ntuple* tuple);

/* dst := src; both of the same size. */
OV_TLS_API int ov_Matrix_copy(ov_Matrix* dst, const ov_Matrix* src);
/* out := the transpose of m; out has as many rows as m has columns and as many columns as
 * m has rows. out may be m when m is square. */
OV_TLS_API int ov_Matrix_transpose(ov_Matrix* out, const ov_Matrix* m);
/* out := a b; a has as many columns as b has rows, out has a's rows and b's columns. out
 * may be a or b. */
OV_TLS_API int ov_Matrix_multiply(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b);
/* out := a + b and out := a - b; all three of the same size. */
OV_TLS_API int ov_Matrix_add(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b);
OV_TLS_API int ov_Matrix_subtract(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b);
/* out := m * factor; both of the same size. */
OV_TLS_API int ov_Matrix_scale(ov_Matrix* out, const ov_Matrix* m, double factor);

/* Prints m row by row, each element as "%lf ", a line end after each row and one more at
 * the end, to stream, or to the console when stream is NULL. A NULL m prints nothing. */
OV_TLS_API void ov_Matrix_print(const ov_Matrix* m, FILE* stream);

#ifdef __cplusplus
}
#endif
