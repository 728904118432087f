/* xbase_context.h - the engine context: its settings, the tables it has open, and the
 * last failure.
 *
 * A program normally keeps one context. It owns every table it opens or creates; closing
 * a table (or the context) frees it. */
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "xbase_export.h"
#include "xbase_field.h"
#include "xbase_status.h"
#include "xbase_table.h"

namespace ov::xbase {

struct Settings {
    /* Also write each failure to standard error as "xbase: <text>". With false, failures
     * come back only as statuses and errorCode(). */
    bool reportErrors = true;
    /* Create replaces an existing table (and its memo file) of the same name. With false,
     * create refuses with kErrExists when the table or a memo file of its name exists. */
    bool replaceOnCreate = false;
    /* Code-page mark written into new tables: 0x03 is Windows code page 1252. */
    uint8_t codePageMark = 0x03;
    /* Block size of new memo files, 1 to 16384 bytes. */
    unsigned memoBlockSize = 64;
    /* Called with each step (from 1) of a pack's replacement of a table and its memo file,
     * so that tests can stop a pack there; NULL otherwise. */
    void (*packStep)(int step) = nullptr;
};

class OV_XBASE_API Context {
public:
    Context();
    /* Closes every table still open. */
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    /* Creates the table at path (".dbf" added when the name has no extension) with the
     * given fields, in order, and a memo file beside it when a field is a memo; opens it
     * for reading and writing at end of file (it has no record). Index files are neither
     * made nor opened. Returns the table (owned by the context), or NULL with errorCode()
     * set: kErrFieldSpec (no field, more than 255, a bad name, type, width or decimals, a
     * duplicate name), kErrExists, kErrCreate, kErrWrite. */
    Table* create(const std::string& path, const std::vector<FieldSpec>& fields);

    /* Opens the table at path (".dbf" added when the name has no extension), with its
     * memo file found beside it under the same base name whatever the case of the
     * names. readOnly opens both files for reading only. The table's index files are not
     * opened. The table is on its first record (at end of file when it has none). Returns
     * the table, or NULL with errorCode() set: kErrOpen, kErrRead, kErrHeader,
     * kErrRecordCount, kErrMemo, kErrLock (a pack of the table went on for seconds). A pack
     * that is replacing the table and its memo file is waited for, and one that ended halfway
     * is settled first: the opening gets the old pair or the new one, never one of each. */
    Table* open(const std::string& path, bool readOnly = false);

    /* Writes the table's pending changes, closes its files and frees it (also when the
     * writing fails). Returns the status of the writing; kErrArgument for a table that is
     * not open in this context. */
    int close(Table* table);
    /* Closes every open table; returns kOk or the first failure. */
    int closeAll();
    /* The open tables, oldest first. */
    std::vector<Table*> tables() const;

    /* The last failure of any operation of this context (kOk when none since the last
     * clearError), and its text with the file or field concerned. */
    int errorCode() const { return errorCode_; }
    const std::string& errorText() const { return errorText_; }
    void clearError();

private:
    friend class Table;
    friend class Field;
    int fail(int status, const std::string& detail);

    Settings settings_;
    std::list<std::unique_ptr<Table>> tables_;
    int errorCode_ = kOk;
    std::string errorText_;
};

} // namespace ov::xbase
