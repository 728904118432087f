/* db_record.cpp - the table layer's navigation, appending, writing and deleting, and the
 * fields of the current record by name (see ov_db.h). */
#include "db_layer.h"
#include "ov_str.h"

using ov::xbase::Field;
using ov::xbase::Table;

// kUnregistered is the answer when a handle names no registered table or no such field. kCopyMax
// caps how much ov_Db_cpyFldN hands to ov_Str_ncpy, whatever max the caller gives.
enum {
    kFieldTextSize = 512, /* 511 characters and the terminator */
    kCopyMax = 512,
    kUnregistered = 1
};

// Shared by every ov_Db_getFldStr call. Each call overwrites it, so the pointer it returns holds
// only that call's text until the next call.
static TCHAR fieldText[kFieldTextSize];

/* ---- navigation ---- */

int ov_Db_topRec(int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    // Each navigation call first selects the tag, and a negative tag means record order. Tag 205
    // looks for TAG005 in the index registered under 200, then for TAG005, TAG205 and TAG0005 on
    // the table.
    dbSelectTag(t, tag);
    return t->top();
}

int ov_Db_botRec(int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    dbSelectTag(t, tag);
    return t->bottom();
}

int ov_Db_nextRec(int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    dbSelectTag(t, tag);
    return t->skip(1);
}

int ov_Db_prevRec(int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    dbSelectTag(t, tag);
    return t->skip(-1);
}

int ov_Db_seekStr(const TCHAR* key, int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    dbSelectTag(t, tag);
    // A NULL key goes to the engine as a NULL seek with no conversion. Any other key is turned
    // into the table's code page first.
    if (!key)
        return t->seek(NULL);
    std::string bytes = dbToTable(*t, key);
    return t->seek(bytes.data(), bytes.size());
}

int ov_Db_seekDouble(double value, int table, int tag) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    dbSelectTag(t, tag);
    return t->seekDouble(value);
}

int ov_Db_eof(int table) {
    Table* t = dbTable(table);
    // An unregistered handle reports 1 here, and in bof and deleted too, so a loop that runs until
    // eof still ends.
    return t ? t->eof() : 1;
}

int ov_Db_bof(int table) {
    Table* t = dbTable(table);
    return t ? t->bof() : 1;
}

int ov_Db_deleted(int table) {
    Table* t = dbTable(table);
    return t ? t->deleted() : 1;
}

long ov_Db_getRecordCount(int table) {
    Table* t = dbTable(table);
    // An unregistered handle gives 0 here, and in ov_Db_getRecordNo too.
    return t ? static_cast<long>(t->recordCount()) : 0;
}

long ov_Db_getRecordNo(int table) {
    Table* t = dbTable(table);
    return t ? static_cast<long>(t->recordNumber()) : 0;
}

/* ---- appending, writing, deleting ---- */

int ov_Db_appRec(int table) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    // The blank record is written at once so that it is in the file. If appendBlank fails, its
    // status comes back and nothing is written.
    int status = t->appendBlank();
    return status == ov::xbase::kOk ? t->write() : status;
}

int ov_Db_appendStart(int table) {
    Table* t = dbTable(table);
    // This starts a pending append. ov_Db_append adds it, and ov_Db_delRec and ov_Db_undelRec only
    // mark it.
    return t ? t->appendStart(true) : kUnregistered;
}

int ov_Db_append(int table) {
    Table* t = dbTable(table);
    return t ? t->append() : kUnregistered;
}

int ov_Db_writeRec(int table) {
    Table* t = dbTable(table);
    return t ? t->write() : kUnregistered;
}

/* Marks the current record (mark: delete or recall) and writes it, so that the answer says
 * whether the file holds the mark; a record being appended is only marked. */
static int markAndWrite(int table, int (Table::*mark)()) {
    Table* t = dbTable(table);
    if (!t)
        return kUnregistered;
    int status = (t->*mark)();
    // While an append is pending there is no record in the file to write, so only the mark is set.
    // Otherwise the answer is the write's status.
    return status == ov::xbase::kOk && !t->appendPending() ? t->write() : status;
}

int ov_Db_delRec(int table) {
    return markAndWrite(table, &Table::deleteRecord);
}

int ov_Db_undelRec(int table) {
    return markAndWrite(table, &Table::recall);
}

int ov_Db_packDb(int table) {
    Table* t = dbTable(table);
    return t ? t->pack() : kUnregistered;
}

int ov_d4write(Table* table, long recordNumber) {
    if (!table)
        return ov::xbase::kErrArgument;
    // The range is checked before narrowing to uint32_t. Without it, -1 or anything above
    // UINT32_MAX would wrap to another record number.
    if (recordNumber < 0 || recordNumber > static_cast<long>(UINT32_MAX))
        return ov::xbase::kErrRecordNumber;
    return table->write(static_cast<uint32_t>(recordNumber));
}

/* ---- fields ---- */

/* The named field of the table of the handle; NULL when either is missing. */
static Field* fieldOf(int table, const TCHAR* name) {
    Table* t = dbTable(table);
    // The name is looked up by the low byte of each character, as dbLowBytes gives it.
    return (t && name) ? t->field(dbLowBytes(name).c_str()) : NULL;
}

/* 0 for a done assignment, else the engine's failure status. */
static int assigned(int status) {
    return status == ov::xbase::kOk ? 0 : status;
}

int ov_Db_assignFldStr(int table, const TCHAR* fieldName, const TCHAR* value) {
    Field* field = fieldOf(table, fieldName);
    if (!field)
        return kUnregistered;
    // A NULL value goes to assign(NULL), and its status is returned as it stands.
    if (!value)
        return field->assign(NULL);
    std::string bytes = dbToTable(field->table(), value);
    return assigned(field->assign(bytes.data(), bytes.size()));
}

int ov_Db_assignFldStrN(int table, const TCHAR* fieldName, const TCHAR* value, int length) {
    Field* field = fieldOf(table, fieldName);
    if (!field)
        return kUnregistered;
    if (!value || length < 0)
        return field->assign(NULL);
    // The length is clamped to the text's real length. With "abc", a length of 10 converts 3
    // characters and a length of 2 converts "ab".
    size_t available = _tcslen(value);
    std::string bytes = dbToTable(
        field->table(), value,
        static_cast<size_t>(length) < available ? static_cast<size_t>(length) : available);
    return assigned(field->assign(bytes.data(), bytes.size()));
}

int ov_Db_assignFldDouble(int table, const TCHAR* fieldName, double value) {
    Field* field = fieldOf(table, fieldName);
    return field ? assigned(field->assignDouble(value)) : kUnregistered;
}

int ov_Db_assignFldInt(int table, const TCHAR* fieldName, int value) {
    Field* field = fieldOf(table, fieldName);
    return field ? assigned(field->assignInt(value)) : kUnregistered;
}

const TCHAR* ov_Db_getFldStr(int table, const TCHAR* fieldName) {
    // The buffer is cleared first, so a missing table or field gives "" rather than the previous
    // call's text.
    fieldText[0] = 0;
    const Field* field = fieldOf(table, fieldName);
    if (field) {
        std::string_view bytes = field->text();
        ov::os::tstring text = dbFromTable(field->table(), bytes.data(), bytes.size());
        // At most 511 characters are copied, leaving room for the terminator in the 512-entry
        // buffer.
        ov_Str_ncpy(fieldText, text.c_str(), kFieldTextSize - 1);
        ov_Str_rtb(fieldText);
    }
    return fieldText;
}

double ov_Db_getFldDouble(int table, const TCHAR* fieldName) {
    const Field* field = fieldOf(table, fieldName);
    return field ? field->toDouble() : 0.0;
}

int ov_Db_getFldInt(int table, const TCHAR* fieldName) {
    const Field* field = fieldOf(table, fieldName);
    return field ? field->toInt() : 0;
}

int ov_Db_cpyFldN(int table, const TCHAR* fieldName, TCHAR* dst, int max) {
    if (!dst)
        return 0;
    dst[0] = 0;
    const Field* field = fieldOf(table, fieldName);
    // dst is always emptied first, so a missing field or a max of 0 or below leaves "" and answers
    // 0.
    if (!field || max <= 0)
        return 0;
    std::string_view bytes = field->text();
    ov::os::tstring text = dbFromTable(field->table(), bytes.data(), bytes.size());
    // The copy is capped at the smaller of max and kCopyMax, so a max of 1000 copies at most 512.
    // The answer is the length that landed in dst.
    ov_Str_ncpy(dst, text.c_str(), max < kCopyMax ? max : kCopyMax);
    return static_cast<int>(_tcslen(dst));
}

int ov_Db_padVal(TCHAR* value, int table, const TCHAR* fieldName) {
    const Field* field = fieldOf(table, fieldName);
    if (!field || !value)
        return kUnregistered;
    // The caller's buffer is padded in place by ov_Str_pad to the field's width. The answer is 0
    // when done, or kUnregistered for a missing field or a NULL value.
    ov_Str_pad(value, static_cast<int>(field->width()));
    return 0;
}
