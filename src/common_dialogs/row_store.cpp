/* row_store.cpp - the row picker's store of rows and its saved placement. */
#include "ov_mfc.h"
#include "row_picker.h"

namespace ovmfc {

// The store is a function-local static, so it is built on first use and the same one serves every
// caller in the process.
RowStore& rowStore() {
    static RowStore store;
    return store;
}

} // namespace ovmfc

using ovmfc::rowStore;

void ov_ListCtrlBegin(void) {
    // Replaces the whole store with a default one, so rows, records and the saved placement of an
    // earlier picker are all dropped.
    rowStore() = ovmfc::RowStore();
}

// Each field becomes one cell keyed by its name, so a repeated name keeps the last field's cell;
// the row and its record are appended together, keeping both vectors on the same index.
void ov_ListCtrlAddRow(ov_DbFldList* record) {
    ovmfc::DbRow row;
    for (ov_DbFldList_start(record); !ov_DbFldList_eol(record); ov_DbFldList_next(record)) {
        ovmfc::DbCell cell;
        cell.text = ov_DbFldList_getCurrStr(record);
        cell.length = cell.text.size();
        cell.decimals = ov_DbFldList_getCurrPrec(record);
        cell.character = ov_DbFldList_getCurrType(record) == _T('C');
        row[ov_DbFldList_getCurrName(record)] = cell;
    }
    rowStore().rows.push_back(row);
    rowStore().records.push_back(record);
}

// Empties rows and records but, unlike ov_ListCtrlBegin, keeps the saved placement.
void ov_ListCtrlEnd(void) {
    rowStore().rows.clear();
    rowStore().records.clear();
}

RECT* ov_ListGetCurrentState(void) {
    return &rowStore().placement;
}

// A null placement leaves the saved one as it was.
void ov_ListSetCurrentState(const RECT* placement) {
    if (placement)
        rowStore().placement = *placement;
}
