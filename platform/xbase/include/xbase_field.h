/* xbase_field.h - one field of an open table: its description, and the value it holds in
 * the table's current record.
 *
 * Field text is bytes in the table's code page (see Table::codePageMark); converting it to
 * any other text form is the caller's business. Fields belong to their table and stay
 * valid until the table is closed. Reading never changes the file; assigning changes the
 * table's record buffer, which reaches the file when the record is written (explicitly,
 * or on moving to another record, appending, packing or closing). */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xbase_export.h"

namespace ov::xbase {

class Table;

/* The description of one field, as given to Context::create. Types: 'C' character,
 * 'N' numeric, 'F' float, 'L' logical, 'D' date (YYYYMMDD), 'M' memo (text kept in the
 * companion .fpt file). Widths of L, D and M are fixed by the format (1, 8, 4) and the
 * width given for them is not used. */
struct FieldSpec {
    std::string name;  /* 1 to 10 characters: letters, digits and '_', not starting with a
                          digit; stored upper-cased */
    char type;         /* C, N, F, L, D or M (either case) */
    unsigned width;    /* C: 1 to 254; N and F: 1 to 20 */
    unsigned decimals; /* N and F: 0, or at most width - 2; other types: 0 */
};

class OV_XBASE_API Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    /* The name as stored in the table (at most 10 bytes, NUL-terminated). */
    const char* name() const { return name_; }
    /* The type letter, upper case. */
    char type() const { return type_; }
    /* The width in the record (for a memo: the size of its block pointer). */
    unsigned width() const { return width_; }
    unsigned decimals() const { return decimals_; }
    /* Where the value starts in the record bytes (the deleted flag is byte 0). */
    unsigned offset() const { return offset_; }

    /* The value in the current record: for every type but memo, exactly width() bytes,
     * blank-padded, as stored; for a memo, the memo's bytes (empty when it has none). At
     * end of file: blanks (or an empty memo). When a memo cannot be read the result is
     * empty and the failure is recorded as the context's error (Context::errorCode). The
     * view stays valid until the record or the value changes. */
    std::string_view text() const;

    /* Copies at most size - 1 bytes of text() to dst and ends them with a NUL; returns the
     * number of bytes copied. size 0 or a NULL dst copies nothing and returns 0. */
    size_t copyText(char* dst, size_t size) const;

    /* text() read as a number (textToDouble, textToLong, textToInt). A logical field gives
     * 1 for true ('T', 'Y') and 0 otherwise. */
    double toDouble() const;
    long toLong() const;
    int toInt() const;

    /* Assigns text (NUL-terminated, or the first length bytes) to the field:
     * C, D: copied, cut at the width, padded with blanks;
     * N, F: read as a number and stored as assignDouble does (blank text blanks the field);
     * L: 'T' for a first non-blank T/t/Y/y, 'F' for F/f/N/n, blank for blank text, else '?';
     * M: the memo's new bytes, any length.
     * Returns kOk; kErrArgument for NULL text; kErrReadOnly; kErrNoRecord when there is no
     * current record (and no append is pending); kErrFieldValue for a number that does
     * not fit (the field is then filled with '*', as xBase shows an overflow). */
    int assign(const char* text);
    int assign(const char* text, size_t length);

    /* Assigns a number: N and F get it right-aligned in the width, rounded to the field's
     * decimals; C gets the shortest text that reads back as the value, right-aligned;
     * L gets 'T' for non-zero and 'F' for zero. D and M refuse numbers
     * (kErrFieldValue, field unchanged). A value that does not fit, NaN or infinity gives
     * kErrFieldValue with the field filled with '*'. Other results as assign. */
    int assignDouble(double value);
    int assignLong(long value);
    int assignInt(int value);

private:
    friend class Table;
    Field() = default;

    int assignBytes(const char* bytes, size_t length);
    int assignNumberText(const char* digits, size_t length);
    int overflow();
    int checkWritable() const;
    int loadMemo() const;

    Table* table_ = nullptr;
    char name_[11] = {};
    char type_ = 'C';
    unsigned width_ = 0;
    unsigned decimals_ = 0;
    unsigned offset_ = 0;        /* position in the record, after the deleted flag */
    bool binaryPointer_ = false; /* memo pointer as 4 binary bytes (else 10 digits) */

    /* Memo of the current record: loaded on first use, written with the record. */
    mutable std::string memo_;
    mutable bool memoLoaded_ = false;
    bool memoChanged_ = false;
};

} // namespace ov::xbase
