/* dxf_text.cpp - DXF values in a code page and with "\U+XXXX" escapes to UTF-8 (iconv does
 * the code pages). */
#include "dxf_text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "os_text.h"

namespace ovdb {

namespace {

// iconv_open returns this value on failure, and setCodePage also uses it for a name iconvName
// refuses, so one test covers both cases.
const iconv_t kNoConversion = (iconv_t)-1;
const size_t kEscapeSize = 7; // "\U+" and four hexadecimal digits
// High surrogates run from 0xD800 to 0xDBFF and low ones from 0xDC00 to 0xDFFF; utf8 decodes an
// escaped unit in that range only as half of a pair.
const char32_t kFirstHighSurrogate = 0xD800, kFirstLowSurrogate = 0xDC00, kPastSurrogates = 0xE000;
const char32_t kFirstPrintable = 0x20;

// The code point's range picks one to four bytes, e.g. U+00E9 gives 0xC0|3 and 0x80|0x29, that is
// 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

/* The code unit of an escape "\U+XXXX" at the text's start (digits of either case), or
 * false. */
bool escapeAt(std::string_view text, char32_t& unit) {
    // Seven characters must remain, so an escape cut short at the end of the text stays as it is.
    if (text.size() < kEscapeSize || text[0] != '\\' || text[1] != 'U' || text[2] != '+')
        return false;
    unit = 0;
    for (size_t i = 3; i < kEscapeSize; ++i) {
        const char c = text[i];
        // Digits of either case count, so "\U+00e9" and "\U+00E9" both give 0xE9.
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        unit = unit * 16 + (char32_t)digit;
    }
    return true;
}

/* The iconv name of a $DWGCODEPAGE value ("ANSI_1253" is CP1253, "DOS850" CP850), or
 * empty. */
std::string iconvName(std::string_view codePage) {
    std::string upper;
    for (char c : codePage)
        upper += (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // For example, "ansi_1253" becomes "ANSI_1253", which matches "ANSI_" with number "1253" and
    // gives "CP1253"; a matched prefix with no digits, or with other characters after it, gives
    // empty.
    for (const char* prefix : {"ANSI_", "DOS"}) {
        const std::string_view start(prefix);
        if (upper.compare(0, start.size(), start) != 0)
            continue;
        const std::string number = upper.substr(start.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return std::string();
        // Code page 1200 is UTF-16, which never stands in a text file's values.
        return number == "1200" ? std::string() : "CP" + number;
    }
    return std::string();
}

} // namespace

DxfTextDecoder::~DxfTextDecoder() {
    if (m_convert != nullptr)
        iconv_close((iconv_t)m_convert);
}

bool DxfTextDecoder::setCodePage(std::string_view dwgCodePage) {
    const std::string name = iconvName(dwgCodePage);
    const iconv_t convert = name.empty() ? kNoConversion : iconv_open("UTF-8", name.c_str());
    if (convert == kNoConversion)
        return false;
    // The old descriptor is closed only once the new one has opened, so a failed call leaves the
    // previous code page in use.
    if (m_convert != nullptr)
        iconv_close((iconv_t)m_convert);
    m_convert = convert;
    return true;
}

bool DxfTextDecoder::needsDecoding(std::string_view value) {
    for (char c : value) {
        if ((unsigned char)c >= 0x80 || c == '\\')
            return true;
    }
    return false;
}

// A caret before a space gives a caret; before '@' to '_' it gives that byte minus 64 ("^J" is
// 0x0A). Any other caret, including a final one, is copied as it is.
std::string caretDecoded(std::string_view value) {
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : 0;
        if (value[i] == '^' && (next == ' ' || (next >= '@' && next <= '_'))) {
            plain += next == ' ' ? '^' : (char)(next - 64);
            ++i;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

std::string caretEncoded(std::string_view bytes) {
    std::string escaped;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        // A caret before a byte that would decode with it, or before a control byte that is about
        // to become "^X", is written "^ ", so bytes "^J" become "^ J". A final caret also
        // qualifies, because next is then 0.
        if (c == '^' && (next == ' ' || (next >= '@' && next <= '_') || (unsigned char)next < 32)) {
            escaped += "^ ";
        } else if ((unsigned char)c < 32) {
            escaped += '^';
            escaped += (char)(c + 64);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string DxfTextDecoder::converted(std::string_view bytes) const {
    // Bytes that are no UTF-8 are read as Latin-1, as every text of the file is.
    if (m_convert == nullptr)
        return ov::os::toUtf8(ov::os::fromUtf8(std::string(bytes)));
    iconv_t convert = (iconv_t)m_convert;
    // This resets the shift state, so a previous value's unfinished state cannot change how this
    // one reads.
    iconv(convert, nullptr, nullptr, nullptr, nullptr); // a fresh shift state
    std::string out;
    // The chunk has room for four output bytes per input byte. If it still fills, iconv stops with
    // E2BIG, the chunk is flushed and the loop resumes where iconv stopped.
    std::vector<char> chunk(4 * bytes.size() + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0) {
        char* to = chunk.data();
        size_t room = chunk.size();
        const size_t result = iconv(convert, &in, &left, &to, &room);
        out.append(chunk.data(), (size_t)(to - chunk.data()));
        // On any other error the byte at in is taken as its Latin-1 code point (0x81 becomes
        // U+0081) and skipped. The state is then reset so that conversion goes on after it.
        if (result == (size_t)-1 && errno != E2BIG) {
            // A byte (or an unfinished sequence) the code page has no character for.
            appendUtf8(out, (unsigned char)*in);
            ++in;
            --left;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string DxfTextDecoder::utf8(std::string_view value) const {
    const std::string text = converted(value);
    // With no backslash there are no escapes, and the converted text is returned unchanged.
    if (text.find('\\') == std::string::npos)
        return text;
    std::string out;
    const std::string_view view(text);
    for (size_t i = 0; i < view.size();) {
        char32_t unit = 0, low = 0;
        // A unit below 0x20 or a lone low surrogate is not decoded; only its backslash is copied,
        // and the scan goes on from the next character.
        if (!escapeAt(view.substr(i), unit) || unit < kFirstPrintable ||
            (unit >= kFirstLowSurrogate && unit < kPastSurrogates)) {
            out += view[i++];
            continue;
        }
        if (unit < kFirstHighSurrogate || unit >= kPastSurrogates) {
            appendUtf8(out, unit);
            i += kEscapeSize;
        } else if (escapeAt(view.substr(i + kEscapeSize), low) && low >= kFirstLowSurrogate &&
                   low < kPastSurrogates) {
            // "\U+D83D\U+DE00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both escapes,
            // fourteen characters, are consumed.
            appendUtf8(out,
                       0x10000 + ((unit - kFirstHighSurrogate) << 10) + (low - kFirstLowSurrogate));
            i += 2 * kEscapeSize;
        } else {
            // A high surrogate with no low one after it keeps its escape as text.
            out += view[i++];
        }
    }
    return out;
}

} // namespace ovdb
