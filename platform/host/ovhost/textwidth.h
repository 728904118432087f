/* textwidth.h - where UTF-8 text stands on a terminal: the bytes of each character, the
 * columns it takes (two for wide characters such as CJK ones, none for combining marks) and
 * the position after it on a terminal of a given width, with its tab stops and wrapping. */
#pragma once

#include <cstddef>
#include <string>

namespace ovhost {

// The terminals' tab stops: every eighth column.
constexpr size_t kTabStop = 8;

/* The bytes of the UTF-8 character starting at text[at]: 1 for a byte that starts none (a
 * stray continuation byte, a malformed or cut sequence), which a terminal shows as one
 * replacement character. at is below text.size(). */
size_t characterLength(const std::string& text, size_t at);

/* Whether the character at text[at] takes no column: a combining mark, which a terminal puts
 * on the character before it. */
bool takesNoColumn(const std::string& text, size_t at);

/* How a tab is placed: as the terminal places a tab printed to it (to the next stop, at most
 * to the row's last column), or as spaces up to the next stop that may fill the row. */
enum class Tabs { kPrinted, kSpaces };

/* Where one character goes on a terminal width columns wide (width > 0). A position is a
 * row times the width plus a column, the rows counted from any row. A character two columns
 * wide that does not fit on the row leaves its last column empty and starts the next row. */
struct Placement {
    size_t start; // where the character is drawn (after a column left empty)
    size_t end;   // where the next character goes
};
Placement place(size_t position, const std::string& text, size_t at, size_t width, Tabs tabs);

/* Where the last row of text starts: the byte after its last line break (CR or LF), 0 when
 * it holds none. */
size_t lastRowStart(const std::string& text);

/* The position after text printed from position (text holds no line break). */
size_t positionAfter(size_t position, const std::string& text, size_t width, Tabs tabs);

} // namespace ovhost
