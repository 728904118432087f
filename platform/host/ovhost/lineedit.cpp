/* lineedit.cpp - the terminal's line editor. Keys arrive as the bytes a terminal sends:
 * printable text and tabs, DEL or BS, ESC [ A/B/C/D/H/F and ESC [ n ~ sequences (ESC O A/B/C/
 * D/H/F as ESC [ ones; Home as ESC [ 1 ~ or 7 ~, End as ESC [ 4 ~ or 8 ~, Delete ESC [ 3 ~),
 * Escape alone, Ctrl-A, Ctrl-C, Ctrl-D and Ctrl-E; any other sequence (Insert, function keys,
 * Alt and a key, mouse reports) is read whole, however long, and passed over, and so is a
 * control string (a terminal's answer or a title, to its BEL or ST). A C1 control character
 * or a byte that starts no UTF-8 character is left out of the line, never drawn. Enter is CR,
 * LF, or CR LF as pasted text brings it, the LF however late it comes. The cursor moves over
 * whole UTF-8 characters.
 *
 * The screen: a line wider than the terminal wraps onto more rows. The editor keeps the
 * position of each character of the line (a row times the width plus a column, characters
 * two columns wide and tabs taken into account) and draws only what changed: after the keys
 * read at once (a paste comes as one read), the line from its first character changed to its
 * end, so that typing at the line's end writes just what is typed, however long the line. A
 * resize draws the line anew at the new width. Terminals differ there: some keep their rows as
 * they were drawn (xterm, the Linux console), others rewrap them (tmux, VTE) and put the
 * cursor where its character went. Each row the line fills ends in a line break, so that a
 * wider terminal of either kind keeps the rows as drawn: the text before the line, the prompt
 * and the line are drawn again from the row they start on. At a narrower width the editor
 * cannot tell the kinds apart, so the line is drawn again from its second row on, below its
 * first row, whose start both kinds show as drawn: a terminal that keeps its rows then shows
 * the line exactly, one that rewraps them the line with one stale piece of it, and neither
 * loses the output above. */
#include "lineedit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "terminal.h"
#include "textwidth.h"

namespace ovhost {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlD = '\x04';
constexpr size_t kNone = std::string::npos;
// How long the bytes of an escape sequence may take to follow its Escape: a terminal sends
// them at once, a person typing a key after Escape takes far longer.
constexpr int kSequenceWaitMs = 50;
// The bytes of a control sequence kept: a longer one is read to its end all the same, the
// bytes past these passed over, so that it is still one key however long it is.
constexpr size_t kLongestSequence = 32;
// How much is read from the terminal at once.
constexpr size_t kReadSize = 4096;
// The bytes of a control sequence after ESC [: parameters and intermediates, then a final
// byte, which comes after them up to kLastFinal. After ESC O only parameters (digits and
// separators, from kFirstParameterDigit) come before the final byte.
constexpr char kFirstParameter = 0x20, kFirstParameterDigit = 0x30, kLastParameter = 0x3f,
               kLastFinal = 0x7e;
// A mouse report: ESC [ M and three bytes (the button, the column and the row).
constexpr char kMouseReport = 'M';
constexpr size_t kMouseReportBytes = 3;
// What follows Escape to start a control string: OSC, DCS, APC, PM and SOS; and what ends one
// (BEL, or ST, the C1 character 0x9C, whose UTF-8 starts with kC1Lead).
constexpr const char* kStringIntroducers = "]P_^X";
constexpr char kBell = '\x07';
constexpr unsigned char kStringTerminator = 0x9c, kC1Lead = 0xc2;

// The keys' sequences as readKey gives them (ESC O x as ESC [ x): Home and End as xterm, the
// Linux console, tmux and screen (1~, 4~) and rxvt (7~, 8~) send them, with Ctrl-A and Ctrl-E;
// Delete.
constexpr const char* kHomeKeys[] = {"\x1b[H", "\x1b[1~", "\x1b[7~", "\x01"};
constexpr const char* kEndKeys[] = {"\x1b[F", "\x1b[4~", "\x1b[8~", "\x05"};
constexpr const char* kDelete = "\x1b[3~";
// Enter: CR, LF, or CR and LF together, as text pasted with CR LF line ends brings it.
constexpr const char* kEnterKeys[] = {"\r", "\n", "\r\n"};

template <size_t n> bool isOneOf(const std::string& bytes, const char* const (&keys)[n]) {
    for (const char* key : keys)
        if (bytes == key)
            return true;
    return false;
}

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character a lead byte starts (1 for any other byte).
size_t expectedLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
}

// The bytes of the UTF-8 character at text[at] when it is whole and encoded in its shortest
// form, neither a surrogate nor past U+10FFFF; 0 when the bytes there form no character.
size_t wellFormedLength(const std::string& text, size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80)
        return 1;
    const size_t length = expectedLength(text[at]);
    if (length == 1 || first > 0xF4 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
        if (!continuation(text[at + i]))
            return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const bool shortest = !(first == 0xE0 && second < 0xA0) && !(first == 0xF0 && second < 0x90);
    const bool scalar = !(first == 0xED && second >= 0xA0) && !(first == 0xF4 && second >= 0x90);
    return shortest && scalar ? length : 0;
}

// Whether a key is text to insert: tabs and characters a terminal shows. A control character
// is none: C0 and DEL, and C1 (U+0080 to U+009F, U+009B the 8-bit CSI), which a terminal that
// honours it would act on; nor are bytes that form no character. A key holding any of those
// is left out of the line, so that the line and its history never hold what cannot be shown.
bool isText(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = wellFormedLength(bytes, at);
        const auto first = static_cast<unsigned char>(bytes[at]);
        const bool control =
            length == 1 ? (first < 0x20 && first != '\t') || first == 0x7f
                        : first == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
        if (length == 0 || control)
            return false;
        at += length;
    }
    return !bytes.empty();
}

// Appends text from a byte on as it goes on a terminal width columns wide from a position,
// which moves past it: a tab as itself (Tabs::kPrinted) or as spaces to its stop, a column a
// wide character leaves empty at a row's end as a space, and a line break after each row the
// text fills, so that a terminal that rewraps its rows on a resize keeps the row when it
// widens.
void appendRows(std::string& out, size_t& position, const std::string& text, size_t from,
                size_t width, Tabs tabs) {
    size_t row = position / width;
    // Starts the row of what goes at a position when it is below the row written last.
    auto startRow = [&](size_t at) {
        if (at / width > row) {
            out += "\r\n";
            row = at / width;
        }
    };
    for (size_t at = from; at < text.size(); at += characterLength(text, at)) {
        const Placement placed = place(position, text, at, width, tabs);
        if (text[at] == '\t') {
            startRow(position);
            if (tabs == Tabs::kSpaces)
                out.append(placed.end - position, ' ');
            else
                out += '\t';
        } else if (placed.end > placed.start) {
            startRow(position);
            out.append(placed.start - position, ' ');
            startRow(placed.start);
            out.append(text, at, characterLength(text, at));
        } else { // a combining mark goes on the character before it
            out.append(text, at, characterLength(text, at));
        }
        position = placed.end;
    }
}

} // namespace

bool LineEditor::fill(int input) {
    m_unread.erase(0, m_unreadAt);
    m_unreadAt = 0;
    char buffer[kReadSize];
    ssize_t n;
    while ((n = read(input, buffer, sizeof buffer)) < 0 && errno == EINTR)
        ;
    if (n <= 0)
        return false;
    m_unread.append(buffer, size_t(n));
    return true;
}

bool LineEditor::pending(int input) {
    if (m_unreadAt < m_unread.size())
        return true;
    pollfd ready = {input, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
}

bool LineEditor::readByte(int input, int waitMs, char& c) {
    if (m_unreadAt >= m_unread.size()) {
        pollfd ready = {input, POLLIN, 0};
        int n = 1;
        while (waitMs >= 0 && (n = poll(&ready, 1, waitMs)) < 0 && errno == EINTR)
            ; // a resize while a sequence comes: its bytes are still awaited
        if (n <= 0)
            return false;
        if (!fill(input))
            return false;
    }
    c = m_unread[m_unreadAt++];
    return true;
}

bool LineEditor::waitForInput(int input, const ResizeWatch& resizes) {
    while (m_unreadAt >= m_unread.size()) {
        pollfd ready[] = {{input, POLLIN, 0}, {resizes.fd(), POLLIN, 0}};
        const int n = poll(ready, 2, -1);
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        if (ready[1].revents != 0) // drawn anew before the keys that came with it are read
            return true;
        if (ready[0].revents != 0)
            return fill(input);
    }
    return true;
}

// The rest of a key after its Escape: nothing more within the wait (Escape alone), ESC [ [ and
// a byte (the Linux console's function keys), ESC [, parameters and a final byte (ESC [ M and
// the three bytes of a mouse report after it), ESC O, parameters and a byte, a control string
// (ESC ], P, _, ^ or X: its text to its end is passed over), Escape and a key that starts with
// Escape (Alt and the key: ESC ESC [ A is Alt+Up), or Escape and one character (Alt and a key).
// A byte that cannot go on a control sequence ends it and is the next key.
void LineEditor::readSequence(int input, std::string& key) {
    char c;
    if (!readByte(input, kSequenceWaitMs, c))
        return;
    key += c;
    if (c == kEscape) {
        // Alt and a key that is itself a sequence; a third Escape starts the next key.
        if (readByte(input, kSequenceWaitMs, c)) {
            --m_unreadAt;
            if (c != kEscape)
                readSequence(input, key);
        }
    } else if (c == 'O' && readByte(input, kSequenceWaitMs, c)) {
        while (c >= kFirstParameterDigit && c <= kLastParameter) { // ESC O 1;5P
            if (key.size() < kLongestSequence)
                key += c;
            if (!readByte(input, kSequenceWaitMs, c))
                return;
        }
        if (c >= kFirstParameter && c != '\x7f')
            key += c;
        else // a control character is a key of its own
            --m_unreadAt;
    } else if (c == '[' && readByte(input, kSequenceWaitMs, c)) {
        key += c;
        if (c == '[') {
            if (readByte(input, kSequenceWaitMs, c))
                key += c;
            return;
        }
        if (c == kMouseReport) {
            for (size_t i = 0; i < kMouseReportBytes && readByte(input, kSequenceWaitMs, c); ++i)
                key += c;
            return;
        }
        if (c < kFirstParameter || c > kLastFinal) { // no sequence: the byte is a key
            key.pop_back();
            --m_unreadAt;
            return;
        }
        while (c <= kLastParameter) {
            if (!readByte(input, kSequenceWaitMs, c))
                return;
            if (c < kFirstParameter || c > kLastFinal) {
                --m_unreadAt;
                return;
            }
            if (key.size() < kLongestSequence || c > kLastParameter)
                key += c;
        }
    } else if (std::string_view(kStringIntroducers).find(c) != std::string_view::npos) {
        passControlString(input);
    } else {
        for (size_t rest = expectedLength(c) - 1; rest > 0; --rest)
            if (readByte(input, kSequenceWaitMs, c))
                key += c;
    }
}

// A control string's text after its introducer, to its end: BEL, or the string terminator (ESC
// \, or the C1 character ST as one byte or in UTF-8) where a character starts. An Escape of
// another sequence ends it too, and starts the next key (the terminator's ESC \ is then read
// as a key that changes nothing); so does a pause in the text longer than the wait. Read byte
// by byte and kept nowhere, however long it is.
void LineEditor::passControlString(int input) {
    size_t rest = 0; // the continuation bytes of the character at hand still to come
    bool c1 = false; // the character at hand is a C1 one (its lead byte 0xC2)
    char c;
    while (readByte(input, kSequenceWaitMs, c)) {
        const auto byte = static_cast<unsigned char>(c);
        if (rest > 0 && continuation(c)) {
            --rest;
            if (c1 && byte == kStringTerminator)
                return;
            continue;
        }
        if (c == kBell || byte == kStringTerminator)
            return;
        if (c == kEscape) {
            --m_unreadAt;
            return;
        }
        rest = expectedLength(c) - 1;
        c1 = byte == kC1Lead;
    }
}

// The bytes of one key: a character (all its UTF-8 bytes), a control character, Escape alone
// or an escape sequence (ESC O x given as ESC [ x); none for the LF of a CR LF whose CR was the
// key before, however late the LF came after it (a paste delivered in pieces).
bool LineEditor::readKey(int input, std::string& key) {
    key.clear();
    char c;
    if (!readByte(input, -1, c))
        return false;
    if (std::exchange(m_afterCR, c == '\r') && c == '\n')
        return true;
    key += c;
    if (c == '\r')
        return true;
    if (c != kEscape) {
        for (size_t rest = expectedLength(c) - 1; rest > 0; --rest) {
            if (!readByte(input, kSequenceWaitMs, c))
                break;
            if (!continuation(c)) { // a cut character: the byte after it is a key of its own
                --m_unreadAt;
                break;
            }
            key += c;
        }
        return true;
    }
    readSequence(input, key);
    if (key.size() == 3 && key[1] == 'O')
        key[1] = '[';
    return true;
}

void LineEditor::clear() {
    m_line.clear();
    m_cursor = 0;
    m_recalled = m_history.size();
    m_changed = 0;
}

void LineEditor::changedFrom(size_t byte) {
    if (m_changed == kNone || byte < m_changed)
        m_changed = byte;
}

// The cursor moves over a character with the combining marks after it, as they show.
void LineEditor::moveLeft() {
    do {
        while (m_cursor > 0) {
            --m_cursor;
            if (!continuation(m_line[m_cursor]))
                break;
        }
    } while (m_cursor > 0 && takesNoColumn(m_line, m_cursor));
}

void LineEditor::moveRight() {
    do {
        if (m_cursor < m_line.size())
            ++m_cursor;
        while (m_cursor < m_line.size() && continuation(m_line[m_cursor]))
            ++m_cursor;
    } while (m_cursor < m_line.size() && takesNoColumn(m_line, m_cursor));
}

void LineEditor::recall(int step) {
    if (step < 0 && m_recalled == 0)
        return;
    if (step > 0 && m_recalled >= m_history.size())
        return;
    m_recalled = size_t(int(m_recalled) + step);
    m_line = m_recalled < m_history.size() ? m_history[m_recalled] : std::string();
    m_cursor = m_line.size();
    changedFrom(0);
}

LineEditor::Outcome LineEditor::key(const std::string& bytes) {
    if (bytes.empty())
        return kEditing;
    if (isOneOf(bytes, kEnterKeys)) {
        if (!m_line.empty() && (m_history.empty() || m_history.back() != m_line))
            m_history.push_back(m_line);
        m_recalled = m_history.size();
        return kLine;
    }
    if (bytes == std::string(1, kCtrlD))
        return m_line.empty() ? kQuit : kEditing;
    if (bytes == std::string(1, kEscape) || bytes == std::string(1, kCtrlC))
        return kCancel;
    if (bytes == "\x7f" || bytes == "\b") {
        size_t end = m_cursor;
        moveLeft();
        m_line.erase(m_cursor, end - m_cursor);
        changedFrom(m_cursor);
    } else if (bytes == kDelete) {
        size_t start = m_cursor;
        moveRight();
        m_line.erase(start, m_cursor - start);
        m_cursor = start;
        changedFrom(m_cursor);
    } else if (bytes == "\x1b[D") {
        moveLeft();
    } else if (bytes == "\x1b[C") {
        moveRight();
    } else if (isOneOf(bytes, kHomeKeys)) {
        m_cursor = 0;
    } else if (isOneOf(bytes, kEndKeys)) {
        m_cursor = m_line.size();
    } else if (bytes == "\x1b[A") {
        recall(-1);
    } else if (bytes == "\x1b[B") {
        recall(1);
    } else if (isText(bytes)) {
        m_line.insert(m_cursor, bytes);
        changedFrom(m_cursor);
        m_cursor += bytes.size();
    }
    return kEditing;
}

void LineEditor::layOut(size_t from) {
    m_cells.resize(m_line.size() + 1);
    size_t position = from == 0 ? m_origin : m_cells[from];
    for (size_t at = from; at < m_line.size();) {
        const size_t next = at + characterLength(m_line, at);
        for (size_t byte = at; byte < next; ++byte)
            m_cells[byte] = position;
        position = place(position, m_line, at, m_width, Tabs::kSpaces).end;
        at = next;
    }
    m_cells[m_line.size()] = position;
}

void LineEditor::moveTo(FILE* output, size_t to) {
    if (to == m_shown)
        return;
    const size_t fromRow = m_shown / m_width, toRow = to / m_width;
    if (toRow < fromRow)
        std::fprintf(output, "\x1b[%zuA", fromRow - toRow);
    else if (toRow > fromRow)
        std::fprintf(output, "\x1b[%zuB", toRow - fromRow);
    std::fputs("\r", output);
    if (to % m_width > 0)
        std::fprintf(output, "\x1b[%zuC", to % m_width);
    m_shown = to;
}

void LineEditor::draw(FILE* output) {
    if (m_changed != kNone) {
        layOut(m_changed);
        const size_t from = m_cells[m_changed];
        moveTo(output, from);
        std::string drawn;
        size_t position = from;
        appendRows(drawn, position, m_line, m_changed, m_width, Tabs::kSpaces);
        std::fwrite(drawn.data(), 1, drawn.size(), output);
        m_shown = position;
        // Text that fills its last row leaves the cursor at that row's end until the next
        // character: start the next row, where the cursor is taken to be.
        if (position > from && position % m_width == 0)
            std::fputs("\r\n", output);
        if (position < m_drawnEnd) // the line got shorter: clear what it covered
            std::fputs("\x1b[J", output);
        m_drawnEnd = position;
        m_changed = kNone;
    }
    moveTo(output, m_cells[m_cursor]);
    std::fflush(output);
}

void LineEditor::startLine(FILE* output, const std::string& printed) {
    m_width = terminalWidth(fileno(output));
    size_t position = positionAfter(0, m_before.substr(0, m_before.size() - printed.size()),
                                    m_width, Tabs::kPrinted);
    std::string shown;
    appendRows(shown, position, printed, 0, m_width, Tabs::kPrinted);
    std::fwrite(shown.data(), 1, shown.size(), output);
    m_origin = position;
    if (m_origin > 0 && m_origin % m_width == 0) // the prompt fills its row: text starts below
        std::fputs("\r\n", output);
    m_shown = m_drawnEnd = m_origin;
    m_cells.assign(1, m_origin);
    changedFrom(0);
}

size_t LineEditor::bytesOnKeptRow(const std::vector<size_t>& drawnCells, size_t drawnOrigin) const {
    if (m_origin != drawnOrigin || m_origin >= m_width)
        return 0;
    size_t byte = 0;
    while (byte < m_line.size() && m_cells[byte] < m_width && m_cells[byte] == drawnCells[byte])
        ++byte;
    const bool rowEndsAlike =
        byte < m_line.size() && m_cells[byte] == m_width && drawnCells[byte] == m_width;
    return rowEndsAlike ? byte : 0;
}

void LineEditor::redrawResized(FILE* output) {
    const std::vector<size_t> drawnCells = m_cells;
    const size_t drawnWidth = m_width, drawnOrigin = m_origin, shownRow = m_shown / m_width;
    m_width = terminalWidth(fileno(output));
    m_origin = positionAfter(0, m_before, m_width, Tabs::kPrinted);
    layOut(0);
    const size_t kept = m_width < drawnWidth ? bytesOnKeptRow(drawnCells, drawnOrigin) : 0;
    if (kept > 0) {
        // Narrower: the line's second row goes on the row after its first as the cursor's row
        // counts where rows are kept; where they are rewrapped the cursor is that many rows
        // or more below the first row, and the rows above it stay.
        if (shownRow == 0)
            std::fputs("\r\n", output);
        else if (shownRow > 1)
            std::fprintf(output, "\x1b[%zuA\r", shownRow - 1);
        else
            std::fputs("\r", output);
        std::fputs("\x1b[J", output);
        m_shown = m_drawnEnd = m_width;
        m_changed = kept;
    } else {
        m_width = drawnWidth;
        moveTo(output, 0);
        std::fputs("\x1b[J", output);
        startLine(output, m_before);
    }
    draw(output);
}

void LineEditor::redrawContinued(FILE* output) {
    std::fputs("\r\x1b[J", output);
    startLine(output, m_before);
    draw(output);
}

LineEditor::Outcome LineEditor::readLine(int input, FILE* output, const std::string& before,
                                         const std::string& prompt, std::string& line) {
    TerminalMode raw(input, TerminalMode::kRaw);
    if (!raw.ok())
        return kEnd;
    ResizeWatch resizes;
    clear();
    // The lines of the prompt before its last are output, printed once; its last line shares
    // the row with the line typed.
    const size_t lastRow = lastRowStart(prompt);
    std::fwrite(prompt.data(), 1, lastRow, output);
    m_before = (lastRow == 0 ? before : std::string()) + prompt.substr(lastRow);
    startLine(output, prompt.substr(lastRow));
    draw(output);
    std::string bytes;
    Outcome outcome = kEditing;
    while (outcome == kEditing) {
        if (!waitForInput(input, resizes)) {
            outcome = kEnd;
            break;
        }
        if (resizes.continued()) {
            redrawContinued(output);
            continue;
        }
        if (resizes.resized()) {
            redrawResized(output);
            continue;
        }
        // The keys read at once are drawn together.
        do
            outcome = readKey(input, bytes) ? key(bytes) : kEnd;
        while (outcome == kEditing && pending(input));
        draw(output);
    }
    moveTo(output, m_cells[m_line.size()]);
    if (outcome == kCancel || outcome == kQuit) {
        // What follows (the host's "*Cancel*") goes after the text typed.
        std::fflush(output);
        return outcome;
    }
    // Text that ended its row has started the next one already.
    if (m_line.empty() || m_shown % m_width != 0)
        std::fputs("\n", output);
    std::fflush(output);
    if (outcome != kLine)
        return kEnd;
    line = m_line;
    return kLine;
}

} // namespace ovhost
