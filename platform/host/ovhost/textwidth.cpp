/* textwidth.cpp - the columns of UTF-8 text on a terminal. The width of a character is the C
 * library's (wcwidth) in the UTF-8 locale, whatever locale the program runs in: the console
 * host's text is UTF-8 always. */
#include "textwidth.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace ovhost {

namespace {

constexpr char32_t kFirstPrintable = 0x20, kDeleteCode = 0x7f, kFirstC1 = 0x80, kLastC1 = 0x9f;

// The UTF-8 locale of the C library, made once; null where it is missing (widths are then
// the program's locale's).
locale_t utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the character at text[at] of length bytes (length from characterLength).
char32_t codePoint(const std::string& text, size_t at, size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead;
    char32_t point = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return point;
}

// The columns of one character other than a tab: the C library's width, none for control
// characters, one for characters it knows no width of.
size_t columnsOf(char32_t point) {
    if (point < kFirstPrintable || point == kDeleteCode || (point >= kFirstC1 && point <= kLastC1))
        return 0;
    const locale_t utf8 = utf8Locale();
    const locale_t previous = utf8 ? uselocale(utf8) : locale_t(nullptr);
    const int width = wcwidth(static_cast<wchar_t>(point));
    if (utf8)
        uselocale(previous);
    return width < 0 ? 1 : size_t(width);
}

} // namespace

size_t characterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                                                        : 1;
    if (at + length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 1;
    return length;
}

bool takesNoColumn(const std::string& text, size_t at) {
    const size_t length = characterLength(text, at);
    return length > 1 && columnsOf(codePoint(text, at, length)) == 0;
}

Placement place(size_t position, const std::string& text, size_t at, size_t width, Tabs tabs) {
    const size_t column = position % width;
    if (text[at] == '\t') {
        const size_t stop = (column / kTabStop + 1) * kTabStop;
        if (tabs == Tabs::kSpaces)
            return {position, position + (stop < width ? stop : width) - column};
        return {position, position + (stop < width ? stop : width - 1) - column};
    }
    const size_t length = characterLength(text, at);
    // A byte that starts no character shows as one replacement character.
    const size_t columns = length == 1 && static_cast<unsigned char>(text[at]) >= kFirstC1
                               ? 1
                               : columnsOf(codePoint(text, at, length));
    const size_t start = columns > 1 && column + columns > width && width >= columns
                             ? position + width - column
                             : position;
    return {start, start + columns};
}

size_t lastRowStart(const std::string& text) {
    const size_t lastBreak = text.find_last_of("\r\n");
    return lastBreak == std::string::npos ? 0 : lastBreak + 1;
}

size_t positionAfter(size_t position, const std::string& text, size_t width, Tabs tabs) {
    for (size_t at = 0; at < text.size(); at += characterLength(text, at))
        position = place(position, text, at, width, tabs).end;
    return position;
}

} // namespace ovhost
