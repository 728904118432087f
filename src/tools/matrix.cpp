/* matrix.cpp - general matrices stored by columns (see ov_matrix.h). */
#include "ov_matrix.h"

#include "ov_diag.h"
#include "ov_mem.h"
#include "tchar.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_MATRIX, name)

// The row count is read from column 0, which exists because ov_Matrix_create rejects a column
// count of 0.
static unsigned int rowsOf(const ov_Matrix* m) {
    return m->column[0]->n;
}

// Columns are stored one Ntuple each, so a cell is values[row] of its column and the reference
// allows assignment.
static double& at(const ov_Matrix* m, unsigned int row, unsigned int column) {
    return m->column[column]->values[row];
}

// Negative indices are rejected before the unsigned casts, so -1 cannot wrap to a large valid
// index.
static bool validCell(const ov_Matrix* m, int row, int column) {
    return m && row >= 0 && column >= 0 && static_cast<unsigned int>(row) < rowsOf(m) &&
           static_cast<unsigned int>(column) < m->columns;
}

static bool sameSize(const ov_Matrix* a, const ov_Matrix* b) {
    return a && b && a->columns == b->columns && rowsOf(a) == rowsOf(b);
}

// Each column c below the row count gets 1.0 at row c, which lays the identity on the leading
// diagonal: for 2 rows and 3 columns, cells (0,0) and (1,1) are set and column 2 gets no 1.0. A
// failed column allocation destroys the partial matrix.
ov_Matrix* ov_Matrix_create(int rows, int columns) {
    TRACE("ov_Matrix_create");
    if (rows <= 0 || columns <= 0)
        return NULL;
    ov_Matrix* m = static_cast<ov_Matrix*>(ov_Malloc(sizeof(ov_Matrix)));
    if (!m)
        return NULL;
    m->column =
        static_cast<ov_Ntuple**>(ov_Calloc(static_cast<size_t>(columns), sizeof(ov_Ntuple*)));
    if (!m->column) {
        ov_Free(m);
        return NULL;
    }
    m->columns = static_cast<unsigned int>(columns);
    for (int c = 0; c < columns; c++) {
        m->column[c] = ov_Ntuple_create(rows);
        if (!m->column[c]) {
            ov_Matrix_destroy(m);
            return NULL;
        }
        if (c < rows)
            m->column[c]->values[c] = 1.0;
    }
    return m;
}

void ov_Matrix_destroy(ov_Matrix* m) {
    TRACE("ov_Matrix_destroy");
    if (!m)
        return;
    for (unsigned int c = 0; c < m->columns; c++)
        ov_Ntuple_destroy(m->column[c]);
    ov_Free(m->column);
    ov_Free(m);
}

int ov_Matrix_numberRows(int* out, const ov_Matrix* m) {
    TRACE("ov_Matrix_numberRows");
    if (!out || !m)
        return 0;
    *out = static_cast<int>(rowsOf(m));
    return 1;
}

int ov_Matrix_numberColumns(int* out, const ov_Matrix* m) {
    TRACE("ov_Matrix_numberCols");
    if (!out || !m)
        return 0;
    *out = static_cast<int>(m->columns);
    return 1;
}

int ov_Matrix_getElement(double* out, const ov_Matrix* m, int row, int column) {
    TRACE("ov_Matrix_getElement");
    if (!out || !validCell(m, row, column))
        return 0;
    *out = at(m, row, column);
    return 1;
}

int ov_Matrix_setElement(ov_Matrix* m, int row, int column, double value) {
    TRACE("ov_Matrix_setElement");
    if (!validCell(m, row, column))
        return 0;
    at(m, row, column) = value;
    return 1;
}

// Only the column index is checked here; fitting tuple to the column's length is left to
// ov_Ntuple_copy, whose result is returned.
int ov_Matrix_getColumn(ov_Ntuple* tuple, const ov_Matrix* m, int column) {
    TRACE("ov_Matrix_getColumn");
    if (!validCell(m, 0, column))
        return 0;
    return ov_Ntuple_copy(tuple, m->column[column]);
}

int ov_Matrix_setColumn(ov_Matrix* m, int column, const ov_Ntuple* tuple) {
    TRACE("ov_Matrix_setColumn");
    if (!validCell(m, 0, column))
        return 0;
    return ov_Ntuple_copy(m->column[column], tuple);
}

// tuple must have exactly as many values as the matrix has columns, or nothing is copied.
int ov_Matrix_getRow(ov_Ntuple* tuple, const ov_Matrix* m, int row) {
    TRACE("ov_Matrix_getRow");
    if (!tuple || !validCell(m, row, 0) || tuple->n != m->columns)
        return 0;
    for (unsigned int c = 0; c < m->columns; c++)
        tuple->values[c] = at(m, row, c);
    return 1;
}

int ov_Matrix_setRow(ov_Matrix* m, int row, const ov_Ntuple* tuple) {
    TRACE("ov_Matrix_setRow");
    if (!tuple || !validCell(m, row, 0) || tuple->n != m->columns)
        return 0;
    for (unsigned int c = 0; c < m->columns; c++)
        at(m, row, c) = tuple->values[c];
    return 1;
}

// Both matrices must have equal row and column counts; results of the column copies are not
// checked.
int ov_Matrix_copy(ov_Matrix* dst, const ov_Matrix* src) {
    TRACE("ov_Matrix_copy");
    if (!sameSize(dst, src))
        return 0;
    for (unsigned int c = 0; c < dst->columns; c++)
        ov_Ntuple_copy(dst->column[c], src->column[c]);
    return 1;
}

int ov_Matrix_transpose(ov_Matrix* out, const ov_Matrix* m) {
    TRACE("ov_Matrix_transpose");
    // out must already have the transposed shape: for a 2 by 3 m, out must be 3 by 2.
    if (!out || !m || out->columns != rowsOf(m) || rowsOf(out) != m->columns)
        return 0;
    // The result is built in a temporary and copied at the end, so out may be the same matrix as m
    // when m is square.
    ov_Matrix* result = ov_Matrix_create(static_cast<int>(m->columns), static_cast<int>(rowsOf(m)));
    if (!result)
        return 0;
    for (unsigned int r = 0; r < rowsOf(m); r++) {
        for (unsigned int c = 0; c < m->columns; c++)
            at(result, c, r) = at(m, r, c);
    }
    ov_Matrix_copy(out, result);
    ov_Matrix_destroy(result);
    return 1;
}

int ov_Matrix_multiply(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b) {
    TRACE("ov_Matrix_multiply");
    // The shapes must chain: a with 2 rows and 3 columns times b with 3 rows and 4 columns needs a
    // 2 by 4 out.
    if (!out || !a || !b || a->columns != rowsOf(b) || rowsOf(out) != rowsOf(a) ||
        out->columns != b->columns)
        return 0;
    // Built in a temporary so out may also be a or b; each cell sums a->columns products, 3 in the
    // example above.
    ov_Matrix* result = ov_Matrix_create(static_cast<int>(rowsOf(a)), static_cast<int>(b->columns));
    if (!result)
        return 0;
    for (unsigned int r = 0; r < rowsOf(a); r++) {
        for (unsigned int c = 0; c < b->columns; c++) {
            double sum = 0.0;
            for (unsigned int k = 0; k < a->columns; k++)
                sum += at(a, r, k) * at(b, k, c);
            at(result, r, c) = sum;
        }
    }
    ov_Matrix_copy(out, result);
    ov_Matrix_destroy(result);
    return 1;
}

int ov_Matrix_add(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b) {
    TRACE("ov_Matrix_add");
    // All three matrices must share one shape; out may be a or b, as the work goes column by
    // column.
    if (!sameSize(out, a) || !sameSize(a, b))
        return 0;
    for (unsigned int c = 0; c < out->columns; c++)
        ov_Ntuple_add(out->column[c], a->column[c], b->column[c]);
    return 1;
}

int ov_Matrix_subtract(ov_Matrix* out, const ov_Matrix* a, const ov_Matrix* b) {
    TRACE("ov_Matrix_subtract");
    if (!sameSize(out, a) || !sameSize(a, b))
        return 0;
    for (unsigned int c = 0; c < out->columns; c++)
        ov_Ntuple_subtract(out->column[c], a->column[c], b->column[c]);
    return 1;
}

int ov_Matrix_scale(ov_Matrix* out, const ov_Matrix* m, double factor) {
    TRACE("ov_Matrix_scale");
    if (!sameSize(out, m))
        return 0;
    // m is copied into out column by column and then scaled in place, so out may be m itself.
    for (unsigned int c = 0; c < out->columns; c++) {
        ov_Ntuple_copy(out->column[c], m->column[c]);
        ov_Ntuple_scale(out->column[c], factor);
    }
    return 1;
}

void ov_Matrix_print(const ov_Matrix* m, FILE* stream) {
    TRACE("ov_Matrix_print");
    if (!m)
        return;
    FILE* to = stream ? stream : stdout; /* the console is the standard output */
    // Prints row by row, each value followed by a space, each row ended by a newline, and a blank
    // line after the matrix.
    for (unsigned int r = 0; r < rowsOf(m); r++) {
        for (unsigned int c = 0; c < m->columns; c++)
            _ftprintf(to, _T("%lf "), at(m, r, c));
        _ftprintf(to, _T("\n"));
    }
    _ftprintf(to, _T("\n"));
}

#undef TRACE
