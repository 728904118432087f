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
 * companion .fpt file), and the Visual FoxPro types 'I' integer (32 bits), 'Y' currency
 * (64-bit integer of ten-thousandths), 'B' double, 'T' date-time (Julian day and
 * milliseconds), 'G' general and 'W' blob (binary memos), 'V' varchar and 'Q' varbinary
 * (up to the width, the length kept when shorter). Widths of L, D, M, I, Y, B, T, G and W
 * are fixed by the format (1, 8, 4, 4, 8, 8, 8, 4, 4) and the width given for them is not
 * used. */
struct FieldSpec {
    std::string name;      /* 1 to 10 characters: letters, digits and '_', not starting with a
                              digit; stored upper-cased */
    char type;             /* one of the letters above (either case) */
    unsigned width;        /* C: 1 to 65534 (above 254 the high byte goes into the decimals
                              byte, as FoxPro and Clipper write it); V, Q: 1 to 254; N and F:
                              1 to 20 */
    unsigned decimals;     /* N and F: 0, or at most width - 2; B: 0 to 18; others: 0 */
    bool nullable = false; /* the field may hold the null value (_NullFlags field) */
};

class OV_XBASE_API Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    /* The name as stored in the table (at most 10 bytes, NUL-terminated). */
    const char* name() const { return name_; }
    /* The table the field belongs to. */
    Table& table() const { return *table_; }
    /* The type letter, upper case. */
    char type() const { return type_; }
    /* The width in the record (for a memo: the size of its block pointer). */
    unsigned width() const { return width_; }
    unsigned decimals() const { return decimals_; }
    /* Where the value starts in the record bytes (the deleted flag is byte 0). */
    unsigned offset() const { return offset_; }

    /* The value in the current record: for C, N, F, L and D exactly width() bytes,
     * blank-padded, as stored; for V and Q the bytes of the value (shorter than the width
     * when its length is kept); for a memo (M, G, W, B of 4 or 10 bytes), the memo's bytes
     * (empty when it has none); for I, Y, B and T their text: the integer, the amount
     * with 4 decimals, the shortest text that reads back as the double, and
     * "YYYYMMDDhhmmss" (with ".fff" when there are milliseconds; empty for an empty
     * date-time). A null value is empty text. At end of file: a blank record's value.
     * When a memo cannot be read the result is empty and the failure is recorded as the
     * context's error (Context::errorCode). The view stays valid until the record or the
     * value changes. */
    std::string_view text() const;
    /* text() with the status of reading it: kOk, or the failure of reading a memo (kErrMemo,
     * kErrRead, kErrMemory), *value then empty. */
    int readText(std::string_view* value) const;

    /* True when the field may hold the null value, and when it does in the current record
     * (its bit in the table's _NullFlags field). */
    bool nullable() const { return nullBit_ >= 0; }
    bool isNull() const;
    /* Sets the field to the null value (its stored bytes blanked). kErrFieldValue for a
     * field that is not nullable; other results as assign. Any other assignment clears
     * the null flag. */
    int assignNull();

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
     * M, G, W and memo B: the memo's new bytes, any length;
     * V, Q: the bytes, cut at the width; a shorter value keeps its length;
     * I, Y, B, T: the text forms that text() gives (I and B any number; Y exact to 4
     * decimals; T "YYYYMMDD", optionally "hhmmss" and ".fff"); blank text stores the
     * empty value; text that does not read gives kErrFieldValue (field unchanged).
     * Returns kOk; kErrArgument for NULL text; kErrReadOnly; kErrNoRecord when there is no
     * current record (and no append is pending); kErrFieldValue for a number that does
     * not fit (the field is then filled with '*', as xBase shows an overflow). */
    int assign(const char* text);
    int assign(const char* text, size_t length);

    /* Assigns a number: N and F get it right-aligned in the width, rounded to the field's
     * decimals; C gets the shortest text that reads back as the value, right-aligned;
     * L gets 'T' for non-zero and 'F' for zero; I, Y and B the value (I rounded, Y to
     * ten-thousandths); V the text form. D, T, M, G, W and Q refuse numbers
     * (kErrFieldValue, field unchanged). A value that does not fit, NaN or infinity gives
     * kErrFieldValue with the field filled with '*' (I and Y: left unchanged). Other
     * results as assign. */
    int assignDouble(double value);
    int assignLong(long value);
    int assignInt(int value);

private:
    friend class Table;
    Field() = default;

    int assignBytes(const char* bytes, size_t length);
    int assignVariable(const char* bytes, size_t length);
    int assignNumberText(const char* digits, size_t length);
    int assignBinary(bool stored);
    int refuseNumber();
    int overflow();
    int checkWritable() const;
    int loadMemo() const;
    /* The value of a field that is neither null nor a memo (see text()). */
    std::string_view plainText() const;
    void markChanged();
    bool isMemo() const;
    bool flag(int bit) const;
    void setFlag(int bit, bool on);
    /* Writes the value of a blank record (binary types zero, V and Q empty). */
    void blankValue();

    Table* table_ = nullptr;
    char name_[11] = {};
    char type_ = 'C';
    unsigned width_ = 0;
    unsigned decimals_ = 0;
    unsigned offset_ = 0;        /* position in the record, after the deleted flag */
    bool binaryPointer_ = false; /* memo pointer as 4 binary bytes (else 10 digits) */
    int nullBit_ = -1;           /* bit in the _NullFlags field; -1: not nullable */
    int varBit_ = -1;            /* V, Q: bit telling that the last byte holds the length */
    mutable std::string text_;   /* text form of a binary value */

    /* Memo of the current record: loaded on first use, written with the record. */
    mutable std::string memo_;
    mutable bool memoLoaded_ = false;
    bool memoChanged_ = false;
};

} // namespace ov::xbase
