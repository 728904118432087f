/* field.cpp - reading and assigning the value of a field in the current record. */
#include "xbase_field.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "memo_file.h"
#include "xbase_context.h"
#include "xbase_convert.h"
#include "xbase_table.h"

namespace ov::xbase {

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

std::string_view Field::text() const {
    if (type_ == 'M') {
        if (loadMemo() != kOk)
            return std::string_view();
        return memo_;
    }
    return std::string_view(table_->buffer_.data() + offset_, width_);
}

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

double Field::toDouble() const {
    std::string_view value = text();
    if (type_ == 'L')
        return isTrue(value[0]) ? 1.0 : 0.0;
    return textToDouble(value.data(), value.size());
}

long Field::toLong() const {
    std::string_view value = text();
    if (type_ == 'L')
        return isTrue(value[0]) ? 1 : 0;
    return textToLong(value.data(), value.size());
}

int Field::toInt() const {
    std::string_view value = text();
    if (type_ == 'L')
        return isTrue(value[0]) ? 1 : 0;
    return textToInt(value.data(), value.size());
}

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
    table_->changed_ = true;
    return kOk;
}

/* Fills the field with '*', as xBase shows a number that does not fit. */
int Field::overflow() {
    std::memset(table_->buffer_.data() + offset_, '*', width_);
    table_->changed_ = true;
    return table_->fail(kErrFieldValue,
                        (std::string("field ") + name_ + ": the number does not fit").c_str());
}

/* Stores a number's text right-aligned. */
int Field::assignNumberText(const char* digits, size_t length) {
    if (length > width_)
        return overflow();
    char* at = table_->buffer_.data() + offset_;
    table_->changed_ = true;
    std::memset(at, ' ', width_ - length);
    std::memcpy(at + width_ - length, digits, length);
    return kOk;
}

int Field::assign(const char* text) {
    return text ? assign(text, std::strlen(text)) : table_->fail(kErrArgument, "NULL text");
}

int Field::assign(const char* text, size_t length) {
    if (!text)
        return table_->fail(kErrArgument, "NULL text");
    int status = checkWritable();
    if (status != kOk)
        return status;
    size_t first = 0;
    while (first < length && (text[first] == ' ' || text[first] == '\t'))
        first++;
    switch (type_) {
    case 'N':
    case 'F':
        if (first == length)
            return assignBytes("", 0);
        return assignDouble(textToDouble(text + first, length - first));
    case 'L': {
        char value = '?';
        if (first == length)
            value = ' ';
        else if (isTrue(text[first]))
            value = 'T';
        else if (text[first] != '\0' && std::strchr("FfNn", text[first]))
            value = 'F';
        return assignBytes(&value, 1);
    }
    case 'M':
        try {
            memo_.assign(text, length);
        } catch (const std::bad_alloc&) {
            return table_->fail(kErrMemory, "no memory for a memo");
        }
        memoLoaded_ = true;
        memoChanged_ = true;
        table_->changed_ = true;
        return kOk;
    default:
        return assignBytes(text, length);
    }
}

/* Drops the sign of a number text that rounded to zero ("-0.00"). */
static size_t withoutNegativeZero(char* text, size_t length) {
    if (length == 0 || text[0] != '-')
        return length;
    for (size_t i = 1; i < length; i++) {
        if (text[i] != '0' && text[i] != '.')
            return length;
    }
    std::memmove(text, text + 1, length - 1);
    return length - 1;
}

int Field::assignDouble(double value) {
    int status = checkWritable();
    if (status != kOk)
        return status;
    if (type_ == 'D' || type_ == 'M')
        return table_->fail(
            kErrFieldValue,
            (std::string("field ") + name_ + ": a number cannot be assigned").c_str());
    if (type_ == 'L')
        return assignBytes(value != 0 ? "T" : "F", 1);
    if (!std::isfinite(value))
        return overflow();
    char digits[400];
    std::to_chars_result result = type_ == 'C'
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
    if (type_ == 'D' || type_ == 'M')
        return table_->fail(
            kErrFieldValue,
            (std::string("field ") + name_ + ": a number cannot be assigned").c_str());
    if (type_ == 'L')
        return assignBytes(value != 0 ? "T" : "F", 1);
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
