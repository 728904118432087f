/* dxf_groups.cpp - splitting DXF text into group pairs, DXF numbers, and binary DXF as
 * text. */
#include "dxf_groups.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>

namespace {

// sizeof counts the string's terminating zero, so the sentinel is 22 bytes, the same as
// kBinaryDxfSentinelSize in the header; isBinaryDxf and binaryDxfText both rely on that zero being
// part of it.
const char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a"; // and a zero byte
const size_t kSentinelSize = sizeof kBinarySentinel;         // with that zero

bool inRange(int code, int first, int last) {
    return code >= first && code <= last;
}

/* How binary DXF holds the value of a group code. */
enum class BinaryKind { kText, kChunk, kInt8, kInt16, kInt32, kInt64, kReal };

// The checks run in this order, so the first matching range decides. For example, 1004 is a chunk
// and 1071 is an int32 because the int16 range ends at 1070. Any code no range claims, such as 0,
// 100 or 1000, is a text ending at a zero byte.
BinaryKind binaryKind(int code) {
    if (inRange(code, 310, 319) || code == 1004)
        return BinaryKind::kChunk;
    if (inRange(code, 290, 299))
        return BinaryKind::kInt8;
    if (inRange(code, 60, 79) || inRange(code, 170, 179) || inRange(code, 270, 289) ||
        inRange(code, 370, 389) || inRange(code, 400, 409) || inRange(code, 1060, 1070))
        return BinaryKind::kInt16;
    if (inRange(code, 90, 99) || inRange(code, 420, 429) || inRange(code, 440, 459) || code == 1071)
        return BinaryKind::kInt32;
    if (inRange(code, 160, 169))
        return BinaryKind::kInt64;
    if (inRange(code, 10, 59) || inRange(code, 110, 149) || inRange(code, 210, 239) ||
        inRange(code, 460, 469) || inRange(code, 1010, 1059))
        return BinaryKind::kReal;
    return BinaryKind::kText;
}

/* Reads size bytes little-endian from bytes at at (moved on); false past the end. */
bool littleEndian(const std::vector<unsigned char>& bytes, size_t& at, size_t size,
                  unsigned long long& value) {
    // The caller keeps at no greater than bytes.size(), so this subtraction cannot wrap. For
    // example, reading 2 bytes with only 1 left fails without moving at.
    if (bytes.size() - at < size)
        return false;
    value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= (unsigned long long)bytes[at + i] << (8 * i);
    at += size;
    return true;
}

void appendNumber(std::string& text, long long value) {
    // 24 characters cover any long long: 19 digits plus a sign.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

bool isGroupBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

bool ovdb::opensBraces(std::string_view value) {
    const std::string_view name = trimmedGroup(value);
    return !name.empty() && name.front() == '{';
}

std::string_view ovdb::trimmedGroup(std::string_view value) {
    // A loop of its own: the values are short, and a search for either blank calls memchr
    // once per character.
    const char* begin = value.data();
    const char* end = begin + value.size();
    // Only spaces and tabs are blanks; a carriage return or other character stops the trimming.
    while (begin < end && isGroupBlank(*begin))
        ++begin;
    if (begin == end)
        return std::string_view();
    // Needs no bound check: the first loop stopped at a non-blank character, so this loop stops
    // there at the latest.
    while (isGroupBlank(end[-1]))
        --end;
    return std::string_view(begin, (size_t)(end - begin));
}

namespace {

/* A real of the form most values have (a minus sign, at most 15 digits with a decimal point
 * among them) into value, read as from_chars reads it: its digits and the power of ten of
 * its point are exact doubles, and their quotient is rounded once, as from_chars rounds.
 * False, leaving value, for any other form. */
bool quickReal(std::string_view text, double& value) {
    const size_t kMostDigits = 15;
    // Every power up to 1e15 and every integer of up to 15 digits is exactly representable in a
    // double, since both are below 2^53. The single division is then the only rounding.
    static const double kPowersOfTen[kMostDigits + 1] = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    unsigned long long digits = 0;
    size_t count = 0, decimals = 0;
    bool point = false;
    for (; at < end; ++at) {
        // A second point is not skipped: it fails the digit test below, so "1.2.3" goes to
        // from_chars, which rejects it too.
        if (*at == '.' && !point) {
            point = true;
            continue;
        }
        // Characters below '0' wrap to large unsigned values, so one comparison with 9 rejects
        // every non-digit, including 'e' and a second '-'.
        const unsigned digit = (unsigned)(unsigned char)*at - '0';
        if (digit > 9 || ++count > kMostDigits)
            return false;
        digits = digits * 10 + digit;
        decimals += point ? 1 : 0;
    }
    // A text with no digits, such as "-" or ".", is left to from_chars, which also rejects it.
    if (count == 0)
        return false;
    // For "-12.50": digits is 1250 and decimals is 2, so 1250 / 1e2 gives 12.5, which is then
    // negated.
    const double magnitude = (double)digits / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

/* A number of a DXF value: blanks around it and a plus sign before it allowed. */
template <class Number> bool dxfNumber(std::string_view text, Number& value) {
    text = ovdb::trimmedGroup(text);
    // from_chars accepts a leading minus but not a plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    if constexpr (std::is_same_v<Number, double>) {
        if (quickReal(text, value))
            return true;
    }
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed. "12x" fails, and an integer too large for long long
    // fails with result_out_of_range.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

bool ovdb::dxfInteger(std::string_view text, long long& value) {
    return dxfNumber(text, value);
}

bool ovdb::dxfReal(std::string_view text, double& value) {
    return dxfNumber(text, value);
}

bool ovdb::isBinaryDxf(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= kSentinelSize &&
           memcmp(bytes.data(), kBinarySentinel, kSentinelSize) == 0;
}

bool ovdb::binaryDxfText(const std::vector<unsigned char>& bytes, std::string& text,
                         std::string& message) {
    // Files of release 12 and before give a code one byte (255: two more follow); later
    // ones two. The first group (0 SECTION) tells which.
    size_t at = kSentinelSize;
    // The first group is 0 SECTION. With two-byte codes its code's second byte is zero; with
    // one-byte codes that byte is the first letter of the name, which is never zero.
    const bool wideCodes = bytes.size() > at + 1 && bytes[at + 1] == 0;
    text.clear();
    text.reserve(bytes.size() * 2);
    // Each pass turns one group into two text lines, code then value. This is the layout
    // DxfGroups::next reads.
    while (at < bytes.size()) {
        const size_t start = at;
        unsigned long long code = 0;
        bool good = true;
        if (wideCodes) {
            good = littleEndian(bytes, at, 2, code);
        } else {
            code = bytes[at++];
            // In one-byte files a code byte of 255 is followed by the real code in two
            // little-endian bytes.
            if (code == 255)
                good = littleEndian(bytes, at, 2, code);
        }
        unsigned long long raw = 0;
        // A code that could not be read is routed to the text case, which then fails through the
        // good check and reports the group's start offset.
        switch (good ? binaryKind((int)code) : BinaryKind::kText) {
        case BinaryKind::kText: {
            const void* zero = good ? memchr(bytes.data() + at, 0, bytes.size() - at) : nullptr;
            good = zero != nullptr;
            if (!good)
                break;
            appendNumber(text, (long long)code);
            text += '\n';
            // The value is the bytes up to the zero, and reading resumes after the zero.
            size_t end = (size_t)((const unsigned char*)zero - bytes.data());
            text.append((const char*)bytes.data() + at, end - at);
            text += '\n';
            at = end + 1;
            continue;
        }
        case BinaryKind::kChunk: {
            // The length byte plus that many data bytes must fit in what is left. For example,
            // length 3 needs 4 bytes from at.
            good = at < bytes.size() && bytes.size() - at - 1 >= bytes[at];
            if (!good)
                break;
            size_t length = bytes[at++];
            appendNumber(text, (long long)code);
            text += '\n';
            const char digits[] = "0123456789ABCDEF";
            for (size_t i = 0; i < length; ++i) {
                // Each byte becomes two uppercase hex digits, so the bytes 0x0A 0xFF become
                // "0AFF".
                text += digits[bytes[at + i] >> 4];
                text += digits[bytes[at + i] & 15];
            }
            text += '\n';
            at += length;
            continue;
        }
        case BinaryKind::kInt8:
            good = littleEndian(bytes, at, 1, raw);
            // Each integer is sign-extended from its width: the byte 0xFF gives -1, and the 16-bit
            // value 0xFFFE gives -2.
            raw = (unsigned long long)(long long)(signed char)raw;
            break;
        case BinaryKind::kInt16:
            good = littleEndian(bytes, at, 2, raw);
            raw = (unsigned long long)(long long)(short)raw;
            break;
        case BinaryKind::kInt32:
            good = littleEndian(bytes, at, 4, raw);
            raw = (unsigned long long)(long long)(int)raw;
            break;
        case BinaryKind::kInt64:
            good = littleEndian(bytes, at, 8, raw);
            break;
        case BinaryKind::kReal: {
            good = littleEndian(bytes, at, 8, raw);
            if (!good)
                break;
            double real = 0.0;
            // The eight bytes are the bits of an IEEE double. to_chars writes its shortest form
            // that reads back to the same value.
            memcpy(&real, &raw, sizeof real);
            char digits[32];
            appendNumber(text, (long long)code);
            text += '\n';
            text.append(digits, std::to_chars(digits, digits + sizeof digits, real).ptr);
            text += '\n';
            continue;
        }
        }
        if (!good) {
            message = "the binary DXF ends inside the group at byte " + std::to_string(start);
            return false;
        }
        appendNumber(text, (long long)code);
        text += '\n';
        appendNumber(text, (long long)raw);
        text += '\n';
    }
    return true;
}

bool ovdb::DxfGroups::refill() {
    // A text in memory has no file, so it can never grow; a file that hit its end or an error is
    // not read again.
    if (m_file == nullptr || std::feof(m_file) || std::ferror(m_file))
        return false;
    const size_t kPiece = 1 << 16;
    // Already consumed text is dropped and the unread tail is kept at the front, so a line split
    // across pieces is joined. Views returned before this call no longer point into m_text, which
    // is why a group's value is only valid until the next group is read.
    m_buffer.erase(0, m_at);
    m_at = 0;
    const size_t kept = m_buffer.size();
    m_buffer.resize(kept + kPiece);
    const size_t got = std::fread(&m_buffer[kept], 1, kPiece, m_file);
    m_buffer.resize(kept + got);
    // m_text must be re-pointed after every resize, because the buffer's storage may have moved.
    m_text = m_buffer;
    return got > 0;
}

bool ovdb::DxfGroups::nextLine(std::string_view& line) {
    // Most lines are a few characters long: they are looked through here, longer ones by
    // memchr.
    const size_t kShortLine = 16;
    const char* newline = nullptr;
    for (;;) {
        const char* from = m_text.data() + m_at;
        // Guarded so that m_at at or past the end gives zero, with no wrapped subtraction.
        const size_t left = m_at < m_text.size() ? m_text.size() - m_at : 0;
        const size_t near = std::min(left, kShortLine);
        for (size_t i = 0; i < near && newline == nullptr; ++i)
            newline = from[i] == '\n' ? from + i : nullptr;
        if (newline == nullptr && left > near)
            newline = (const char*)memchr(from + near, '\n', left - near);
        // After a refill the search restarts from the start of the unread text, which may now sit
        // at a different address.
        if (newline != nullptr || !refill())
            break;
    }
    if (m_at >= m_text.size())
        return false;
    const char* begin = m_text.data() + m_at;
    // A last line with no newline is still returned, up to the text's end.
    size_t length = newline != nullptr ? (size_t)(newline - begin) : m_text.size() - m_at;
    m_at += length + (newline != nullptr ? 1 : 0);
    // Only one carriage return directly before the newline is removed, so "8\r\r\n" keeps one.
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    line = std::string_view(begin, length);
    ++m_line;
    return true;
}

namespace {

// Any code line that reads as a number outside -5 to 1071 makes next return kBadCode.
const int kLowestCode = -5, kHighestCode = 1071;

/* The group code of a code line: a whole number from kLowestCode to kHighestCode, read as
 * dxfInteger reads it; false for anything else. */
bool groupCodeOf(std::string_view line, int& code) {
    long long value = 0;
    if (!ovdb::dxfInteger(line, value) || value < kLowestCode || value > kHighestCode)
        return false;
    code = (int)value;
    return true;
}

} // namespace

bool ovdb::DxfGroups::quickCode(int& code) {
    const size_t kMostDigits = 4;
    const char* at = m_text.data() + m_at;
    const char* const end = m_text.data() + m_text.size();
    while (at < end && *at == ' ')
        ++at;
    const char* const digits = at;
    int value = 0;
    // Only up to four digits are taken. A fifth digit is left where a newline is required, so
    // "10000" falls back to the full path.
    while (at < end && (size_t)(at - digits) < kMostDigits && (unsigned char)(*at - '0') <= 9)
        value = value * 10 + (*at++ - '0');
    // Negative codes, a code above 1071, and a line cut off at the end of the text at hand all
    // return false. In those cases nextLine, which can refill, and groupCodeOf read the line
    // instead.
    if (at == digits || value > kHighestCode || at == end)
        return false;
    if (*at == '\r' && at + 1 < end && at[1] == '\n')
        ++at;
    if (*at != '\n')
        return false;
    // Only a complete line is consumed; on every earlier failure m_at and m_line stay unchanged.
    m_at = (size_t)(at + 1 - m_text.data());
    ++m_line;
    code = value;
    return true;
}

ovdb::DxfGroups::Result ovdb::DxfGroups::next(DxfGroup& group) {
    const int kComment = 999;
    for (;;) {
        int code = 0;
        // The fast path only tries the text already at hand. At the start of a file m_text is
        // empty, so nextLine does the first refill.
        if (!quickCode(code)) {
            std::string_view codeLine;
            if (!nextLine(codeLine))
                return kEnd;
            if (!groupCodeOf(codeLine, code))
                return kBadCode;
        }
        // The value is read even for a comment, so that a comment's text is never taken as the
        // next code.
        if (!nextLine(group.value))
            return kNoValue;
        if (code == kComment)
            continue;
        group.code = code;
        // m_line now counts the value line, so a group records the line of its value.
        group.line = m_line;
        return kGroup;
    }
}
