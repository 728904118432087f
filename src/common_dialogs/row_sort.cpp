/* row_sort.cpp - sorting the rows of the row picker's report list by one column. */
#include <stdlib.h>

#include <utility>

#include "row_picker.h"

namespace ovmfc {

namespace {

/* A row of the list as it stands: its texts, item data and state. */
struct ListRow {
    std::vector<tstring> texts;
    LPARAM data = 0;
    UINT state = 0;
};

/* The list's rows; each row's texts are its stored cells (found through its item data), so
 * no text is cut to a buffer. */
std::vector<ListRow> readRows(HWND list, const std::vector<tstring>& columns) {
    const std::vector<DbRow>& stored = rowStore().rows;
    std::vector<ListRow> rows(static_cast<size_t>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)));
    for (size_t i = 0; i < rows.size(); i++) {
        LVITEM item = {};
        item.mask = LVIF_PARAM | LVIF_STATE;
        item.iItem = static_cast<int>(i);
        item.stateMask = ~0u;
        SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        rows[i].data = item.lParam;
        rows[i].state = item.state;
        for (const tstring& name : columns) {
            tstring text;
            if (item.lParam >= 0 && static_cast<size_t>(item.lParam) < stored.size()) {
                const DbRow& row = stored[static_cast<size_t>(item.lParam)];
                auto cell = row.find(name);
                if (cell != row.end())
                    text = cell->second.text;
            }
            rows[i].texts.push_back(text);
        }
    }
    return rows;
}

void writeRows(HWND list, std::vector<ListRow>& rows) {
    for (size_t i = 0; i < rows.size(); i++) {
        LVITEM item = {};
        for (size_t c = 0; c < rows[i].texts.size(); c++) {
            item.iSubItem = static_cast<int>(c);
            item.pszText = rows[i].texts[c].data();
            SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
        }
        item = {};
        item.mask = LVIF_PARAM | LVIF_STATE;
        item.iItem = static_cast<int>(i);
        item.lParam = rows[i].data;
        item.state = rows[i].state;
        item.stateMask = ~0u;
        SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
}

/* Quicksort of rows lo..hi by the texts of one column, compared by character code. */
void sortTexts(std::vector<ListRow>& rows, size_t column, int lo, int hi, bool ascending) {
    if (lo >= hi)
        return;
    auto text = [&](int i) -> const tstring& { return rows[static_cast<size_t>(i)].texts[column]; };
    tstring pivot = text((lo + hi) / 2);
    int i = lo;
    int j = hi;
    while (i <= j) {
        if (ascending) {
            while (i < hi && text(i) < pivot)
                i++;
            while (j > lo && text(j) > pivot)
                j--;
        } else {
            while (i < hi && text(i) > pivot)
                i++;
            while (j > lo && text(j) < pivot)
                j--;
        }
        if (i <= j) {
            if (text(i) != text(j))
                std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
            i++;
            j--;
        }
    }
    if (lo < j)
        sortTexts(rows, column, lo, j, ascending);
    if (i < hi)
        sortTexts(rows, column, i, hi, ascending);
}

/* Exchange sort of the rows by one column read as numbers in single precision. */
void sortNumbers(std::vector<ListRow>& rows, size_t column, bool ascending) {
    auto number = [&](size_t i) {
        return static_cast<float>(_tcstod(rows[i].texts[column].c_str(), NULL));
    };
    for (size_t i = 0; i < rows.size(); i++)
        for (size_t j = i + 1; j < rows.size(); j++) {
            float a = number(i);
            float b = number(j);
            if (ascending ? b < a : b > a)
                std::swap(rows[i], rows[j]);
        }
}

} // namespace

void sortReportRows(HWND list, const std::vector<tstring>& columns, int column, bool asText,
                    bool ascending) {
    if (column < 0 || static_cast<size_t>(column) >= columns.size())
        return;
    std::vector<ListRow> rows = readRows(list, columns);
    if (asText)
        sortTexts(rows, static_cast<size_t>(column), 0, static_cast<int>(rows.size()) - 1,
                  ascending);
    else
        sortNumbers(rows, static_cast<size_t>(column), ascending);
    writeRows(list, rows);
}

} // namespace ovmfc
