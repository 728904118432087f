/* convert.cpp - field text to numbers, and code-page marks to code pages. */
#include "xbase_convert.h"

#include <charconv>
#include <climits>

namespace ov::xbase {

// Turns the text of number fields into double, long and int values, and maps code-page marks to
// code pages. textToDouble and textToLong each cut the text to a fixed length, skip leading blanks
// and tabs, take an optional sign, and stop at the first character outside the number; textToInt
// clamps the result of textToLong to the int range. Null text, or text with no digits, gives zero.
static const size_t kDoubleLimit = 49;
static const size_t kLongLimit = 127;

static size_t skipBlanks(const char* text, size_t length) {
    size_t at = 0;
    while (at < length && (text[at] == ' ' || text[at] == '\t'))
        at++;
    return at;
}

static bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double textToDouble(const char* text, size_t length) {
    if (!text)
        return 0.0;
    if (length > kDoubleLimit)
        length = kDoubleLimit;
    /* Take exactly the xBase number syntax, so from_chars never sees "inf", "nan" or hex. */
    size_t at = skipBlanks(text, length);
    // start moves past the sign so from_chars sees only the digits; the sign is applied afterwards
    // through negative.
    size_t start = at;
    bool negative = at < length && text[at] == '-';
    if (at < length && (text[at] == '-' || text[at] == '+'))
        start = ++at;
    size_t digits = 0;
    while (at < length && isDigit(text[at]))
        at++, digits++;
    if (at < length && text[at] == '.') {
        at++;
        while (at < length && isDigit(text[at]))
            at++, digits++;
    }
    if (digits == 0)
        return 0.0;
    // An exponent is taken only when a digit follows the e and its optional sign, so "1.5e" and
    // "2e-" parse as 1.5 and 2.
    if (at < length && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < length && (text[exponent] == '-' || text[exponent] == '+'))
            exponent++;
        if (exponent < length && isDigit(text[exponent])) {
            while (exponent < length && isDigit(text[exponent]))
                exponent++;
            at = exponent;
        }
    }
    double value = 0.0;
    std::from_chars(text + start, text + at, value);
    return negative ? -value : value;
}

long textToLong(const char* text, size_t length) {
    if (!text)
        return 0;
    if (length > kLongLimit)
        length = kLongLimit;
    size_t at = skipBlanks(text, length);
    bool negative = at < length && text[at] == '-';
    if (at < length && (text[at] == '-' || text[at] == '+'))
        at++;
    unsigned long value = 0;
    // For a negative number the limit is the size of LONG_MIN, worked out in unsigned arithmetic
    // because it is one more than LONG_MAX.
    const unsigned long limit = negative ? 0UL - static_cast<unsigned long>(LONG_MIN) : LONG_MAX;
    for (; at < length && isDigit(text[at]); at++) {
        unsigned digit = unsigned(text[at] - '0');
        // This holds exactly when value * 10 + digit would pass limit; the result then stays at
        // the limit, so twenty nines give LONG_MAX, or LONG_MIN after a minus sign.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? static_cast<long>(0UL - value) : static_cast<long>(value);
}

int textToInt(const char* text, size_t length) {
    long value = textToLong(text, length);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A linear search of the table; a mark that is not in it gives 0.
unsigned codePageOfMark(uint8_t mark) {
    static const struct {
        uint8_t mark;
        unsigned codePage;
    } kMarks[] = {
        {0x01, 437},  {0x02, 850},  {0x26, 866},  {0x03, 1252},  {0x04, 10000}, {0x57, 1252},
        {0x58, 1252}, {0x59, 1252}, {0x64, 852},  {0x65, 866},   {0x66, 865},   {0x67, 861},
        {0x6a, 737},  {0x6b, 857},  {0x78, 950},  {0x79, 949},   {0x7a, 936},   {0x7b, 932},
        {0x7c, 874},  {0x7d, 1255}, {0x7e, 1256}, {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
        {0xc8, 1250}, {0xc9, 1251}, {0xca, 1254}, {0xcb, 1253},  {0xcc, 1257},
    };
    for (const auto& entry : kMarks) {
        if (entry.mark == mark)
            return entry.codePage;
    }
    return 0;
}

} // namespace ov::xbase
