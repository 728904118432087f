/* binary_value.cpp - reading and writing the binary number fields of Visual FoxPro. */
#include "binary_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "xbase_convert.h"
#include "xbase_expression.h"

namespace ov::xbase {

// Converts the binary number fields I, Y, B and T between their little-endian bytes, a double, and
// text. Text can also be parsed back into bytes. The readers assemble bytes into a 64-bit integer
// and then reinterpret it by type: a signed 32-bit number, ten-thousandths, double bits, or a day
// plus milliseconds. Currency text is parsed digit by digit in integers, so no amount passes
// through a double. Every store reports with false when a value does not fit or does not read.
static const int64_t kCurrencyScale = 10000;
static const uint32_t kMillisecondsPerDay = 86400000;
static const size_t kDateDigits = 8;
static const size_t kMillisecondDigits = 3;

// Reads from the last byte down, shifting each byte in, so the first byte ends up lowest: the
// bytes 01 02 read as 0x0201.
static uint64_t readLittleEndian(const char* bytes, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; i--)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

static void putLittleEndian(char* bytes, uint64_t value, int size) {
    for (int i = 0; i < size; i++)
        bytes[i] = static_cast<char>(value >> (8 * i));
}

static double readDouble(const char* bytes) {
    uint64_t bits = readLittleEndian(bytes, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool isBinaryNumberType(char type, unsigned width) {
    return type == 'I' || type == 'Y' || type == 'T' || (type == 'B' && width == 8);
}

double binaryNumber(char type, const char* bytes) {
    switch (type) {
    case 'I':
        // The low 32 bits are narrowed to a signed integer, so FF FF FF FF reads as -1.
        return double(int32_t(uint32_t(readLittleEndian(bytes, 4))));
    case 'Y':
        // Stored ten-thousandths: 12345 reads as 1.2345.
        return double(int64_t(readLittleEndian(bytes, 8))) / double(kCurrencyScale);
    case 'B':
        return readDouble(bytes);
    default: /* T: the day, with the time of day as its fraction */
        // Day 2451545 with 43200000 milliseconds reads as 2451545.5, half a day.
        return double(readLittleEndian(bytes, 4)) +
               double(readLittleEndian(bytes + 4, 4)) / double(kMillisecondsPerDay);
    }
}

/* The date-time's text: milliseconds beyond a day carry into the day. */
static std::string dateTimeText(const char* bytes) {
    uint64_t day = readLittleEndian(bytes, 4);
    uint64_t milliseconds = readLittleEndian(bytes + 4, 4);
    // Day 0 is the empty date-time and has no text.
    if (day == 0)
        return std::string();
    // Milliseconds of a whole day or more carry into the day: 90000000 becomes one more day and
    // 3600000, which prints as 010000.
    day += milliseconds / kMillisecondsPerDay;
    milliseconds %= kMillisecondsPerDay;
    std::string date = julianToDate(long(day));
    // A date text starting with a blank is treated as no date, giving empty text.
    if (date[0] == ' ')
        return std::string();
    char text[32];
    unsigned seconds = unsigned(milliseconds / 1000);
    std::snprintf(text, sizeof text, "%s%02u%02u%02u", date.c_str(), seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    std::string result = text;
    if (milliseconds % 1000 != 0) {
        std::snprintf(text, sizeof text, ".%03u", unsigned(milliseconds % 1000));
        result += text;
    }
    return result;
}

std::string binaryText(char type, const char* bytes) {
    char text[64];
    switch (type) {
    case 'I':
        return std::to_string(int32_t(uint32_t(readLittleEndian(bytes, 4))));
    case 'Y': {
        int64_t value = int64_t(readLittleEndian(bytes, 8));
        // The magnitude is taken in unsigned arithmetic, so INT64_MIN does not overflow.
        uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
        // -5 prints as "-0.0005", and 12345 as "1.2345".
        std::snprintf(text, sizeof text, "%s%llu.%04llu", value < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude / kCurrencyScale),
                      static_cast<unsigned long long>(magnitude % kCurrencyScale));
        return text;
    }
    case 'B': {
        // to_chars with no format gives the shortest text that reads back as the same double.
        std::to_chars_result result = std::to_chars(text, text + sizeof text, readDouble(bytes));
        return std::string(text, result.ptr);
    }
    default:
        return dateTimeText(bytes);
    }
}

bool storeBinaryNumber(char type, double value, char* bytes) {
    switch (type) {
    case 'I': {
        double rounded = std::round(value);
        // The negated test also refuses NaN, since every comparison with NaN is false.
        if (!(rounded >= double(INT32_MIN) && rounded <= double(INT32_MAX)))
            return false;
        putLittleEndian(bytes, uint32_t(int32_t(rounded)), 4);
        return true;
    }
    case 'Y': {
        double scaled = std::round(value * double(kCurrencyScale));
        /* 2^63 is exactly representable; the largest double below it fits. */
        if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
            return false;
        putLittleEndian(bytes, uint64_t(int64_t(scaled)), 8);
        return true;
    }
    case 'B': {
        uint64_t bits;
        // B stores the double's bits unchanged.
        std::memcpy(&bits, &value, sizeof bits);
        putLittleEndian(bytes, bits, 8);
        return true;
    }
    default:
        return false;
    }
}

bool storeBinaryLong(char type, long value, char* bytes) {
    switch (type) {
    case 'I':
        // long may be wider than 32 bits, so the range is checked before narrowing.
        if (value < INT32_MIN || value > INT32_MAX)
            return false;
        putLittleEndian(bytes, uint32_t(int32_t(value)), 4);
        return true;
    case 'Y': {
        int64_t scaled;
        // Scaling to ten-thousandths can overflow for large values, which is refused.
        if (__builtin_mul_overflow(int64_t(value), kCurrencyScale, &scaled))
            return false;
        putLittleEndian(bytes, uint64_t(scaled), 8);
        return true;
    }
    case 'B':
        return storeBinaryNumber(type, double(value), bytes);
    default:
        return false;
    }
}

/* Reads an amount exactly: sign, digits, and up to 4 decimals (a fifth rounds). */
static bool currencyFromText(const char* text, size_t length, int64_t* amount) {
    size_t at = 0;
    // A leading sign is consumed only when present. '+' is skipped, and only '-' makes the amount
    // negative.
    bool negative = at < length && (text[at] == '-' || text[at] == '+') && text[at++] == '-';
    uint64_t value = 0;
    bool digits = false;
    // Integer digits are accumulated with overflow checks; the digits flag records that at least
    // one digit was read.
    for (; at < length && text[at] >= '0' && text[at] <= '9'; at++, digits = true) {
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, uint64_t(text[at] - '0'), &value))
            return false;
    }
    int decimals = 0;
    bool roundUp = false;
    if (at < length && text[at] == '.') {
        for (at++; at < length && text[at] >= '0' && text[at] <= '9'; at++, digits = true) {
            // Up to four decimals join the value. The fifth decides rounding, and later digits are
            // read but ignored: "1.23456" gives 12345, rounded up to 12346.
            if (decimals < 4) {
                if (__builtin_mul_overflow(value, 10u, &value) ||
                    __builtin_add_overflow(value, uint64_t(text[at] - '0'), &value))
                    return false;
                decimals++;
            } else if (decimals == 4) {
                roundUp = text[at] >= '5';
                decimals = 5;
            }
        }
    }
    // Only trailing spaces may follow the number; any other character makes at differ from length
    // and the text is refused.
    while (at < length && text[at] == ' ')
        at++;
    if (!digits || at != length)
        return false;
    // Scales to exactly four decimals: "1.5" has 15 after one decimal and becomes 15000.
    for (int i = decimals > 4 ? 4 : decimals; i < 4; i++) {
        if (__builtin_mul_overflow(value, 10u, &value))
            return false;
    }
    if (roundUp && __builtin_add_overflow(value, 1u, &value))
        return false;
    // A negative amount may reach INT64_MAX + 1, the magnitude of INT64_MIN.
    uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (value > limit)
        return false;
    *amount = negative ? int64_t(0 - value) : int64_t(value);
    return true;
}

/* Takes count digits from text at *at (skipping separators before them) into *value. */
static bool takeDigits(const char* text, size_t length, size_t* at, size_t count, unsigned* value) {
    // The '\0' test is needed because strchr also finds the string's terminator, which would
    // otherwise count a NUL as a separator.
    while (*at < length && std::strchr(" -:T/", text[*at]) && text[*at] != '\0')
        (*at)++;
    *value = 0;
    for (size_t i = 0; i < count; i++, (*at)++) {
        if (*at >= length || text[*at] < '0' || text[*at] > '9')
            return false;
        *value = *value * 10 + unsigned(text[*at] - '0');
    }
    return true;
}

static bool dateTimeFromText(const char* text, size_t length, uint32_t* day,
                             uint32_t* milliseconds) {
    // The date is the first 8 characters and is read by dateToJulian; a Julian day of 0 or less is
    // refused.
    if (length < kDateDigits)
        return false;
    long julian = dateToJulian(std::string(text, kDateDigits).c_str());
    if (julian <= 0)
        return false;
    size_t at = kDateDigits;
    unsigned time = 0, fraction = 0;
    while (at < length && text[at] == ' ')
        at++;
    // A time is optional. When present it is exactly hh, mm and ss, then optionally '.' and
    // exactly three digits: "123045.500" gives 45045 seconds and 45045500 milliseconds.
    if (at < length) {
        unsigned hour, minute, second;
        if (!takeDigits(text, length, &at, 2, &hour) ||
            !takeDigits(text, length, &at, 2, &minute) ||
            !takeDigits(text, length, &at, 2, &second) || hour > 23 || minute > 59 || second > 59)
            return false;
        time = (hour * 60 + minute) * 60 + second;
        if (at < length && text[at] == '.') {
            at++;
            if (!takeDigits(text, length, &at, kMillisecondDigits, &fraction))
                return false;
        }
        while (at < length && text[at] == ' ')
            at++;
        // Anything left after the time and trailing blanks makes the text unreadable.
        if (at != length)
            return false;
    }
    *day = uint32_t(julian);
    *milliseconds = time * 1000 + fraction;
    return true;
}

bool storeBinaryText(char type, const char* text, size_t length, char* bytes) {
    // Leading spaces and tabs, and trailing spaces and NULs, are trimmed first, so a field padded
    // with NULs still reads.
    while (length > 0 && (*text == ' ' || *text == '\t')) {
        text++;
        length--;
    }
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0'))
        length--;
    unsigned size = type == 'I' ? 4 : 8;
    if (length == 0) {
        // Blank text stores zeros, the empty value; this holds for every type.
        std::memset(bytes, 0, size);
        return true;
    }
    if (type == 'Y') {
        int64_t amount;
        if (!currencyFromText(text, length, &amount))
            return false;
        putLittleEndian(bytes, uint64_t(amount), 8);
        return true;
    }
    if (type == 'T') {
        uint32_t day, milliseconds;
        if (!dateTimeFromText(text, length, &day, &milliseconds))
            return false;
        putLittleEndian(bytes, day, 4);
        putLittleEndian(bytes + 4, milliseconds, 4);
        return true;
    }
    return storeBinaryNumber(type, textToDouble(text, length), bytes);
}

} // namespace ov::xbase
