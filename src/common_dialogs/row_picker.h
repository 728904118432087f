/* row_picker.h - the row picker's store of table rows and its sorting of report-list rows. */
#pragma once

#include <unordered_map>
#include <vector>

#include "os_controls.h"
#include "ov_dbfld.h"

namespace ovmfc {

using ov::os::tstring;

/* One cell of a row: its text, length, decimals and whether it is a character field. */
struct DbCell {
    size_t length = 0;
    unsigned decimals = 0;
    bool character = false;
    tstring text;
};

using DbRow = std::unordered_map<tstring, DbCell>;

/* The rows to pick from (one store per process), the callers' records in the same order and
 * the picker's saved placement. */
struct RowStore {
    std::vector<DbRow> rows;
    std::vector<ov_DbFldList*> records;
    RECT placement = {0, 0, 0, 0};
};

RowStore& rowStore();

/* Sorts the rows of the picker's report list (filled from the row store, each row's item
 * data its store index) by one of its columns (field names): as texts (exact, by character
 * code) or as numbers (single precision), ascending or descending. Each row moves whole:
 * its texts, item data and state. Nothing happens for a column the list does not have. */
void sortReportRows(HWND list, const std::vector<tstring>& columns, int column, bool asText,
                    bool ascending);

} // namespace ovmfc
