/* field.cpp - reading and assigning the value of a field in the current record. */
#include "xbase_field.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "binary_value.h"
#include "memo_file.h"
#include "table_header.h"
#include "xbase_context.h"
#include "xbase_convert.h"
#include "xbase_table.h"

namespace ov::xbase {

// Reads the memo into memo_ once and keeps it while memoLoaded_ stays set. The block number comes
// from the field's bytes in the record buffer, and the memo file reads that block. On any failure
// memo_ is emptied and memoLoaded_ stays false, so a later call tries again.
int Field::loadMemo() const {
    if (memoLoaded_)
        return kOk;
    memo_.clear();
    uint32_t block = 0;
    int status = readMemoPointer(table_->buffer_.data() + offset_, width_, &block);
    if (status == kOk)
        status = table_->memo_->read(block, &memo_);
    if (status != kOk) {
        memo_.clear();
        return table_->fail(status,
                            (std::string("field ") + name_ + ": cannot read the memo").c_str());
    }
    memoLoaded_ = true;
    return kOk;
}

bool Field::isMemo() const {
    return isMemoType(type_, width_);
}

// Null and length bits live in the record's null-flags bytes, bit n in byte n / 8 at bit n % 8:
// bit 10 is bit 2 of the second byte. A negative bit number means the field has no such flag, and
// it reads as false.
bool Field::flag(int bit) const {
    if (bit < 0)
        return false;
    unsigned char byte =
        static_cast<unsigned char>(table_->buffer_[table_->nullFlagsOffset_ + unsigned(bit) / 8]);
    return (byte >> (bit % 8)) & 1;
}

// Uses the same addressing as flag; a negative bit number changes nothing.
void Field::setFlag(int bit, bool on) {
    if (bit < 0)
        return;
    char& byte = table_->buffer_[table_->nullFlagsOffset_ + unsigned(bit) / 8];
    unsigned char mask = static_cast<unsigned char>(1u << (bit % 8));
    byte = static_cast<char>(on ? (byte | mask) : (byte & ~mask));
}

bool Field::isNull() const {
    return flag(nullBit_);
}

// Any stored value makes the field non-null, so the null bit is cleared here; assignNull sets that
// bit itself and so does not call this.
void Field::markChanged() {
    setFlag(nullBit_, false);
    table_->changed_ = true;
}

// Puts the empty value of the field's kind in the record bytes: a zero memo block, all-zero bytes
// for binary numbers, and blanks for other fields. Variable fields get zeros with the length bit
// set, so the last byte is 0 and the text reads as empty.
void Field::blankValue() {
    char* at = table_->buffer_.data() + offset_;
    if (isMemo()) {
        writeMemoPointer(at, width_, 0);
    } else if (isBinaryNumberType(type_, width_)) {
        std::memset(at, 0, width_);
    } else if (varBit_ >= 0) {
        std::memset(at, 0, width_);
        setFlag(varBit_, true);
    } else {
        std::memset(at, ' ', width_);
    }
}

std::string_view Field::text() const {
    std::string_view value;
    readText(&value);
    return value;
}

// A null field reads as empty and returns kOk. For a memo, the view points into memo_, so it lasts
// only until memo_ next changes.
int Field::readText(std::string_view* value) const {
    *value = std::string_view();
    if (isNull())
        return kOk;
    if (isMemo()) {
        int status = loadMemo();
        if (status == kOk)
            *value = memo_;
        return status;
    }
    *value = plainText();
    return kOk;
}

// Binary numbers are rendered into text_, so the view holds only until the next call. A set length
// bit takes the length from the last byte: width 10 with 4 there gives 4 bytes. Fixed fields give
// the whole width, padding included.
std::string_view Field::plainText() const {
    const char* at = table_->buffer_.data() + offset_;
    if (isBinaryNumberType(type_, width_)) {
        text_ = binaryText(type_, at);
        return text_;
    }
    if (flag(varBit_)) {
        /* The length in the last byte; one beyond the room left is taken as that room. */
        unsigned length = static_cast<unsigned char>(at[width_ - 1]);
        return std::string_view(at, length < width_ ? length : width_ - 1);
    }
    return std::string_view(at, width_);
}

// Copies at most size - 1 bytes and always ends with a terminator: size 5 with text abcdefg gives
// abcd and returns 4. A null dst or size 0 writes nothing.
size_t Field::copyText(char* dst, size_t size) const {
    if (!dst || size == 0)
        return 0;
    std::string_view value = text();
    size_t count = value.size() < size - 1 ? value.size() : size - 1;
    if (count > 0)
        std::memcpy(dst, value.data(), count);
    dst[count] = '\0';
    return count;
}

/* True for the logical values that read as true. */
static bool isTrue(char c) {
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// Logical fields read 1 only when their first character is T, t, Y or y. Binary numbers other than
// T are read straight from the record bytes, skipping their text form; a null one falls through to
// its empty text.
double Field::toDouble() const {
    std::string_view value = text();
    if (type_ == 'L')
        return !value.empty() && isTrue(value[0]) ? 1.0 : 0.0;
    if (isBinaryNumberType(type_, width_) && type_ != 'T' && !isNull())
        return binaryNumber(type_, table_->buffer_.data() + offset_);
    return textToDouble(value.data(), value.size());
}

long Field::toLong() const {
    std::string_view value = text();
    if (type_ == 'L')
        return !value.empty() && isTrue(value[0]) ? 1 : 0;
    return textToLong(value.data(), value.size());
}

int Field::toInt() const {
    std::string_view value = text();
    if (type_ == 'L')
        return !value.empty() && isTrue(value[0]) ? 1 : 0;
    return textToInt(value.data(), value.size());
}

// Every assignment needs a table open for writing and a current record; past the end of the table,
// that holds only while appending.
int Field::checkWritable() const {
    if (table_->readOnly_)
        return table_->fail(kErrReadOnly, "the table is open read-only");
    if (table_->eof_ && !table_->appending_)
        return table_->fail(kErrNoRecord, "there is no current record");
    return kOk;
}

/* Copies bytes into the field, cut at its width and padded with blanks. */
int Field::assignBytes(const char* bytes, size_t length) {
    char* at = table_->buffer_.data() + offset_;
    size_t count = length < width_ ? length : width_;
    std::memcpy(at, bytes, count);
    std::memset(at + count, ' ', width_ - count);
    markChanged();
    return kOk;
}

/* V and Q: a value shorter than the width keeps its length in the last byte and sets
 * the field's length bit; a full one fills the width. */
int Field::assignVariable(const char* bytes, size_t length) {
    char* at = table_->buffer_.data() + offset_;
    bool shorter = length < width_;
    size_t count = shorter ? length : width_;
    std::memcpy(at, bytes, count);
    if (shorter) {
        std::memset(at + count, 0, width_ - count);
        // The length byte is the last byte of the width, which a shorter value never reaches: abc
        // in width 10 is abc, six zeros, then 3. A full-width value clears the bit and keeps no
        // length byte.
        at[width_ - 1] = static_cast<char>(count);
    }
    setFlag(varBit_, shorter);
    markChanged();
    return kOk;
}

/* The result of storing a binary number in the record: the change marked, or refused. */
int Field::assignBinary(bool stored) {
    if (!stored)
        return table_->fail(kErrFieldValue,
                            (std::string("field ") + name_ + ": the value does not fit").c_str());
    markChanged();
    return kOk;
}

int Field::refuseNumber() {
    return table_->fail(kErrFieldValue,
                        (std::string("field ") + name_ + ": a number cannot be assigned").c_str());
}

// Only fields with a null bit can be null. The value is blanked first so the record holds a
// defined empty value, and a memo becomes empty, loaded and changed. markChanged would clear the
// null bit, so the table is marked changed directly and the bit is set last.
int Field::assignNull() {
    int status = checkWritable();
    if (status != kOk)
        return status;
    if (nullBit_ < 0)
        return table_->fail(kErrFieldValue,
                            (std::string("field ") + name_ + ": it cannot be null").c_str());
    blankValue();
    if (isMemo()) {
        memo_.clear();
        memoLoaded_ = true;
        memoChanged_ = true;
    }
    table_->changed_ = true;
    setFlag(nullBit_, true);
    return kOk;
}

/* Fills the field with '*', as xBase shows a number that does not fit. */
int Field::overflow() {
    // The stars stay in the record, and the table is marked changed, even though the call reports
    // failure.
    std::memset(table_->buffer_.data() + offset_, '*', width_);
    markChanged();
    return table_->fail(kErrFieldValue,
                        (std::string("field ") + name_ + ": the number does not fit").c_str());
}

/* Stores a number's text right-aligned. */
int Field::assignNumberText(const char* digits, size_t length) {
    // Variable-length fields store the digits left-aligned with their length; other fields are
    // padded on the left: 12.50 in width 8 becomes three blanks then 12.50.
    if (length > width_)
        return overflow();
    if (varBit_ >= 0)
        return assignVariable(digits, length);
    char* at = table_->buffer_.data() + offset_;
    markChanged();
    std::memset(at, ' ', width_ - length);
    std::memcpy(at + width_ - length, digits, length);
    return kOk;
}

int Field::assign(const char* text) {
    return text ? assign(text, std::strlen(text)) : table_->fail(kErrArgument, "NULL text");
}

// Leading blanks and tabs are skipped only for N, F and L; other text types keep the bytes as
// given. A memo only replaces memo_ and sets memoChanged_; the record's memo pointer is not
// touched here.
int Field::assign(const char* text, size_t length) {
    if (!text)
        return table_->fail(kErrArgument, "NULL text");
    int status = checkWritable();
    if (status != kOk)
        return status;
    if (isMemo()) {
        try {
            memo_.assign(text, length);
        } catch (const std::bad_alloc&) {
            return table_->fail(kErrMemory, "no memory for a memo");
        }
        memoLoaded_ = true;
        memoChanged_ = true;
        markChanged();
        return kOk;
    }
    if (isBinaryNumberType(type_, width_))
        return assignBinary(storeBinaryText(type_, text, length, table_->buffer_.data() + offset_));
    if (varBit_ >= 0)
        return assignVariable(text, length);
    size_t first = 0;
    while (first < length && (text[first] == ' ' || text[first] == '\t'))
        first++;
    switch (type_) {
    case 'N':
    case 'F':
        // All-blank text blanks the field. Any other text is parsed and stored through
        // assignDouble, so it is formatted with the field's decimals.
        if (first == length)
            return assignBytes("", 0);
        return assignDouble(textToDouble(text + first, length - first));
    case 'L': {
        // Blank text stores a blank, T/t/Y/y store T, F/f/N/n store F, and anything else stores ?.
        // The '\0' test is needed because strchr also finds the terminator.
        char value = '?';
        if (first == length)
            value = ' ';
        else if (isTrue(text[first]))
            value = 'T';
        else if (text[first] != '\0' && std::strchr("FfNn", text[first]))
            value = 'F';
        return assignBytes(&value, 1);
    }
    default:
        return assignBytes(text, length);
    }
}

/* Drops the sign of a number text that rounded to zero ("-0.00"). */
static size_t withoutNegativeZero(char* text, size_t length) {
    // For example, -0.00 becomes 0.00 with length 4, while -0.01 keeps its sign.
    if (length == 0 || text[0] != '-')
        return length;
    for (size_t i = 1; i < length; i++) {
        if (text[i] != '0' && text[i] != '.')
            return length;
    }
    std::memmove(text, text + 1, length - 1);
    return length - 1;
}

/* value with decimals places after the point, as std::to_chars writes it in fixed form (the
 * exact value rounded, a sign dropped where it rounds to zero), when value scaled by
 * 10^decimals lies within a quarter of a whole number below 2^52: that number is then the
 * exact value's nearest. Such values are most, and this is much cheaper; 0, nothing written,
 * for the rest. digits holds at least 40 bytes. */
static size_t fixedDigits(double value, unsigned decimals, char* digits) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static const double kExactLimit = 4503599627370496.0; /* 2^52 */
    if (decimals >= sizeof kPowers / sizeof kPowers[0])
        return 0;
    const double scaled = value * kPowers[decimals];
    // The comparison is negated so that a NaN fails it too and takes the slower path.
    if (!(std::fabs(scaled) < kExactLimit))
        return 0;
    const double whole = std::nearbyint(scaled);
    if (!(std::fabs(scaled - whole) < 0.25))
        return 0;
    uint64_t magnitude = uint64_t(std::fabs(whole));
    char reversed[24];
    size_t count = 0;
    // At least decimals + 1 digits are produced, so a zero precedes the point: 0.05 with 2
    // decimals gives scaled 5, reversed 5 0 0, and then 0.05.
    while (magnitude != 0 || count <= decimals) {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    size_t length = 0;
    // A value that rounds to zero gives nearbyint a negative zero, which is not below 0, so no
    // sign is written: -0.001 with 2 decimals gives 0.00. With 0 decimals no point is written.
    if (whole < 0)
        digits[length++] = '-';
    while (count > 0) {
        if (count == decimals)
            digits[length++] = '.';
        digits[length++] = reversed[--count];
    }
    return length;
}

// Dates, datetimes, Q fields and memos refuse numbers. Logical fields store T for any nonzero
// value, and binary numbers are stored in their own form. Infinities and NaN overflow text fields.
int Field::assignDouble(double value) {
    int status = checkWritable();
    if (status != kOk)
        return status;
    if (type_ == 'D' || type_ == 'T' || type_ == 'Q' || isMemo())
        return refuseNumber();
    if (type_ == 'L')
        return assignBytes(value != 0 ? "T" : "F", 1);
    if (isBinaryNumberType(type_, width_))
        return assignBinary(storeBinaryNumber(type_, value, table_->buffer_.data() + offset_));
    if (!std::isfinite(value))
        return overflow();
    char digits[400];
    // C and V fields skip the fixed form and take the shortest text that reads back as the same
    // double, with no set decimals; other text fields try the cheaper exact path first.
    if (type_ != 'C' && type_ != 'V') {
        size_t length = fixedDigits(value, decimals_, digits);
        if (length > 0)
            return assignNumberText(digits, length);
    }
    std::to_chars_result result = type_ == 'C' || type_ == 'V'
                                      ? std::to_chars(digits, digits + sizeof digits, value)
                                      : std::to_chars(digits, digits + sizeof digits, value,
                                                      std::chars_format::fixed, int(decimals_));
    if (result.ec != std::errc())
        return overflow();
    return assignNumberText(digits, withoutNegativeZero(digits, size_t(result.ptr - digits)));
}

int Field::assignLong(long value) {
    int status = checkWritable();
    if (status != kOk)
        return status;
    if (type_ == 'D' || type_ == 'T' || type_ == 'Q' || isMemo())
        return refuseNumber();
    if (type_ == 'L')
        return assignBytes(value != 0 ? "T" : "F", 1);
    if (isBinaryNumberType(type_, width_))
        return assignBinary(storeBinaryLong(type_, value, table_->buffer_.data() + offset_));
    // A long needs at most 20 characters, so writing into the first 24 bytes leaves room for the
    // point and zeros: 42 with 2 decimals gives 42.00, which is then padded on the left.
    char digits[64];
    char* end = std::to_chars(digits, digits + 24, value).ptr;
    if ((type_ == 'N' || type_ == 'F') && decimals_ > 0) {
        *end++ = '.';
        for (unsigned i = 0; i < decimals_ && end < digits + sizeof digits; i++)
            *end++ = '0';
    }
    return assignNumberText(digits, size_t(end - digits));
}

int Field::assignInt(int value) {
    return assignLong(value);
}

} // namespace ov::xbase
