/* status.cpp - the texts of the engine's status codes, from one table. */
#include "xbase_status.h"

namespace ov::xbase {

// Each status code is paired with its text; the order of entries does not matter to the lookup.
static const struct {
    int status;
    const char* text;
} kTexts[] = {
    {kOk, "success"},
    {kBof, "beginning of file"},
    {kEof, "end of file"},
    {kAfter, "no match, on the next key"},
    {kPartial, "partial match"},
    {kErrOpen, "cannot open the file"},
    {kErrCreate, "cannot create the file"},
    {kErrExists, "the file exists"},
    {kErrRead, "read error"},
    {kErrWrite, "write error"},
    {kErrHeader, "corrupt or truncated table header"},
    {kErrRecordCount, "record count disagrees with the file size"},
    {kErrMemo, "memo file missing or corrupt"},
    {kErrFieldSpec, "invalid field description"},
    {kErrFieldName, "no such field"},
    {kErrFieldValue, "value does not fit the field"},
    {kErrFieldType, "field type not supported"},
    {kErrRecordNumber, "record number out of range"},
    {kErrNoRecord, "no current record"},
    {kErrAppend, "append without append start"},
    {kErrReadOnly, "table is open read-only"},
    {kErrLock, "file is locked"},
    {kErrMemory, "out of memory"},
    {kErrArgument, "invalid argument"},
    {kErrExpression, "expression error"},
    {kErrIndex, "corrupt index file"},
    {kErrTagSpec, "invalid tag description"},
    {kErrKeyType, "key does not fit the tag"},
    {kErrNoTag, "no tag selected"},
};

// A linear search takes the first entry with the code. A code missing from the table gets a fixed
// text, so the result is never null.
const char* statusText(int status) {
    for (const auto& entry : kTexts) {
        if (entry.status == status)
            return entry.text;
    }
    return "unknown status";
}

} // namespace ov::xbase
