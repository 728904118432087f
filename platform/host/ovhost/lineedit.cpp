/* lineedit.cpp - the terminal's line editor. Keys arrive as the bytes a terminal sends:
 * printable text and tabs, DEL or BS, ESC [ A/B/C/D/H/F and ESC [ n ~ sequences (ESC O A/B/C/
 * D/H/F as ESC [ ones; Home as ESC [ 1 ~ or 7 ~, End as ESC [ 4 ~ or 8 ~, Delete ESC [ 3 ~),
 * Escape alone, Ctrl-A, Ctrl-C, Ctrl-D and Ctrl-E; any other sequence (Insert, function keys,
 * Alt and a key, mouse reports) is read whole, however long, and passed over, and so is a
 * control string (a terminal's answer or a title, to its BEL or ST; one ending otherwise is Alt
 * and a key such as Alt+], and the text after it typing). A C1 control character
 * or a byte that starts no UTF-8 character is left out of the line, never drawn. Enter is CR,
 * LF, or CR LF as pasted text brings it, the LF however late it comes. The cursor moves over
 * whole UTF-8 characters.
 *
 * The screen: a line wider than the terminal wraps onto more rows, as the terminal wraps it. The
 * editor keeps the position of each character of the line (a row times the width plus a column,
 * characters two columns wide and tabs taken into account) and draws only what changed: after
 * the keys read at once (a paste comes as one read), the line from its first character changed
 * to its end, so that typing at the line's end writes just what is typed, however long the
 * line. A line taller than the screen scrolls: a move to a row above the screen's first brings
 * the rows down again, one below its last brings them up, each drawn anew.
 *
 * A resize draws the text before the line, the prompt and the line anew at the new width from
 * the line's first row. Terminals differ in where that row is then: some keep their rows as
 * they were drawn (xterm, the Linux console) and the cursor on its row, others rewrap them as
 * one line (tmux, VTE) and move the cursor with its character (one past a full last row at that
 * row's end; when its row went into the history, to the screen's first row and column). After
 * each resize the editor asks the terminal where its cursor is (a cursor position report): the
 * column tells the kinds apart wherever the two put it differently, and the kind learned is kept
 * for the rest of the session; the row tells how many of the line's rows a rewrapping terminal
 * took into its history, which stay there as it rewrapped them while the rest is drawn from the
 * screen's first row. Where the cursor's own row went into the history (the terminal then puts
 * the cursor at the screen's first row and column), the line's last row is where it was on the
 * screen, the empty rows below it unchanged: once the terminal is known to rewrap, each line's
 * place on the screen is asked when its prompt is printed, and the rows of the line still on
 * the screen follow; the cursor goes to the first character the screen shows. Where no answer told
 * the kind yet (it does not tell, or none came within the wait), the line is drawn from the lower
 * of the two rows, and the output above the line stays at either kind. An answer that comes after
 * the wait is read among the keys and dropped, telling the kind all the same; until it came the
 * terminal is not asked again, so that a terminal that never answers is asked once and a late
 * answer is never taken for a later question's. A wide character that does not fit at a row's
 * end is left to the terminal to wrap, its last column only cleared: a space written there would
 * stay in the line of a terminal that rewraps its rows, which then would run longer. The
 * rows inside the line are kept one line for a rewrapping terminal: nothing is cleared from a row's
 * first column but the line's first row, and Enter after a line that fills its last row clears the
 * row below from its first column, so that the output after it is a line of its own. */
#include "lineedit.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>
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
// How long the rest of a control string, or of an awaited answer to the cursor question, may
// take: a terminal's answer or a string relayed over a slow link comes in pieces, and what has
// started is read to its end, so that none of it is typed. A longer pause ends it, so that a
// string never completed holds up no key typed after it for long. The other sequences come at
// once, each byte within kSequenceWaitMs of the one before.
constexpr int kPieceWaitMs = 1500;
// The bytes of a control sequence kept: a longer one is read to its end all the same, the
// bytes past these passed over, so that it is still one key however long it is.
constexpr size_t kLongestSequence = 32;
// How much is read from the terminal at once.
constexpr size_t kReadSize = 4096;
// Clears from the cursor to the screen's end; at a row's start, the row and then the rest from
// its second column: tmux takes a clear from the screen's first row and column for one of the
// whole screen, whose rows it keeps in its history. A clear from a row's first column ends the
// line the row above wraps into, in a terminal that rewraps its rows; inside the line, a space
// written there and a clear from the second column keep the rows one line.
constexpr const char* kClearBelow = "\x1b[J";
// Clears the row from the cursor on: what a column left empty showed before.
constexpr const char* kClearRow = "\x1b[K";
constexpr const char* kClearBelowFromRowStart = "\x1b[K\x1b[C\x1b[J\r";
constexpr const char* kClearBelowInLine = " \x1b[J\r";
// How often the cursor's place is asked after one resize, while the width changes meanwhile.
constexpr size_t kLargestAsks = 8;
// A terminal may tell its programs of a resize a while after it made it (tmux, of resizes that
// follow closely, up to a quarter of a second), so an answer that came later than a near
// terminal's does (a slow link) may find it resized further and not told yet: its width is
// taken again once that while after the resize has passed.
constexpr auto kNearAnswer = std::chrono::milliseconds(100);
constexpr auto kResizeToldWithin = std::chrono::milliseconds(300);
// How long the terminal may take to answer where its cursor is (a link far away included).
constexpr int kReportWaitMs = 500;
// The largest row or column a cursor position report is read to.
constexpr size_t kLargestReported = 100000;
// The bytes of a control sequence after ESC [: parameters (kFirstParameterDigit to
// kLastParameter), then intermediates (kFirstParameter up to the parameters), then a final byte
// (kFirstFinal to kLastFinal). After ESC O only parameters come before the final byte.
constexpr char kFirstParameter = 0x20, kFirstParameterDigit = 0x30, kLastParameter = 0x3f,
               kFirstFinal = 0x40, kLastFinal = 0x7e;
// A mouse report: ESC [ M and three characters (the button, the column and the row), each one
// byte or, where a terminal sends large coordinates in UTF-8, one character of two bytes.
constexpr char kMouseReport = 'M';
// The final byte of a cursor position report (ESC [ row ; column R).
constexpr char kCursorReport = 'R';
constexpr size_t kMouseReportCharacters = 3;
// What follows Escape to start a control string: OSC, DCS, APC, PM and SOS; and what ends one
// (BEL, or ST, the C1 character 0x9C, whose UTF-8 starts with kC1Lead).
constexpr const char* kStringIntroducers = "]P_^X";
constexpr char kBell = '\x07';
constexpr unsigned char kStringTerminator = 0x9c, kC1Lead = 0xc2, kDeleteByte = 0x7f;
// The longest text of a control string held to be typed, should the string turn out to be a
// key and typing: far longer than a line a person types.
constexpr size_t kLongestHeldString = 65536;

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
// which moves past it: a tab as itself (Tabs::kPrinted) or as spaces to its stop. A wide
// character that does not fit at a row's end is written there all the same, and the terminal
// takes it to the next row as it wraps text, the last column left empty: only cleared, never
// written (a terminal that rewraps its rows keeps a space written there in the line, and its
// rows would then run longer than they are laid out). The text flows on from row to row as the
// terminal wraps it, so that a terminal that rewraps its rows on a resize keeps it one line.
void appendRows(std::string& out, size_t& position, const std::string& text, size_t from,
                size_t width, Tabs tabs) {
    for (size_t at = from; at < text.size(); at += characterLength(text, at)) {
        const Placement placed = place(position, text, at, width, tabs);
        if (text[at] == '\t' && tabs == Tabs::kSpaces) {
            out.append(placed.end - position, ' ');
        } else if (text[at] == '\t') {
            // A full row leaves the cursor at its end, where a printed tab would stay.
            if (position > 0 && position % width == 0)
                out += "\r\n";
            out += '\t';
        } else {
            if (placed.start > position)
                out += kClearRow;
            out.append(text, at, characterLength(text, at));
        }
        position = placed.end;
    }
}

// Takes a cursor position report (ESC [ row ; column R) out of bytes read, from a byte on:
// true with its row and column (from 0) when one is there.
bool takeCursorReport(std::string& bytes, size_t from, size_t& row, size_t& column) {
    for (size_t at = bytes.find("\x1b[", from); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        size_t numbers[2] = {0, 0};
        bool whole = true;
        for (size_t& number : numbers) {
            const size_t digits = end;
            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9' &&
                   number < kLargestReported)
                number = number * 10 + size_t(bytes[end++] - '0');
            const char after = &number == &numbers[0] ? ';' : 'R';
            if (end == digits || end >= bytes.size() || bytes[end] != after) {
                whole = false;
                break;
            }
            ++end;
        }
        if (whole && numbers[0] > 0 && numbers[1] > 0) {
            row = numbers[0] - 1;
            column = numbers[1] - 1;
            bytes.erase(at, end - at);
            return true;
        }
    }
    return false;
}

} // namespace

void LineEditor::write(FILE* output, const std::string& text) {
    const std::string bytes = ov::os::toTerminal(text, fileno(output));
    std::fwrite(bytes.data(), 1, bytes.size(), output);
}

bool LineEditor::fill(int input) {
    m_unread.erase(0, m_unreadAt);
    m_unreadAt = 0;
    char buffer[kReadSize];
    ssize_t n;
    while ((n = read(input, buffer, sizeof buffer)) < 0 && errno == EINTR)
        ;
    if (n <= 0)
        return false;
    m_unread += m_keys.decode(std::string(buffer, size_t(n)));
    return true;
}

bool LineEditor::pending(int input) {
    if (m_unreadAt < m_unread.size())
        return true;
    pollfd ready = {input, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
}

bool LineEditor::readByte(int input, int waitMs, char& c) {
    while (m_unreadAt >= m_unread.size()) {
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
        if (ready[0].revents != 0 && !fill(input))
            return false;
    }
    return true;
}

// The rest of a key after its Escape: nothing more within the wait (Escape alone), a control
// sequence (readControlSequence), ESC O, parameters and a byte, a control string (ESC ], P, _,
// ^ or X: its text to its end is passed over), Escape and a key that starts with Escape (Alt
// and the key: ESC ESC [ A is Alt+Up), or Escape and one character (Alt and a key). Once the
// byte after Escape tells the kind, the rest may come in pieces. A byte that cannot go on a
// control sequence ends it and is the next key.
void LineEditor::readSequence(int input, std::string& key) {
    char c;
    if (!readByte(input, kSequenceWaitMs, c) && !readAwaitedReport(input, c))
        return;
    key += c;
    if (c == kEscape) {
        // Alt and a key that is itself a sequence; a third Escape starts the next key.
        if (readByte(input, kSequenceWaitMs, c)) {
            --m_unreadAt;
            if (c != kEscape)
                readSequence(input, key);
        }
    } else if (c == 'O') {
        // Parameters (ESC O 1;5P) and a final byte; any other byte, or none in time, ends no
        // sequence.
        std::string after;
        bool read;
        while ((read = readByte(input, kSequenceWaitMs, c)) && c >= kFirstParameterDigit &&
               c <= kLastParameter) {
            after += c;
            if (key.size() < kLongestSequence)
                key += c;
        }
        if (read && c >= kFirstFinal && c <= kLastFinal) {
            key += c;
            return;
        }
        if (read)
            --m_unreadAt;
        typeAfterIntroducer(key, after);
    } else if (c == '[') {
        readControlSequence(input, key);
    } else if (std::string_view(kStringIntroducers).find(c) != std::string_view::npos) {
        passControlString(input);
    } else {
        for (size_t rest = expectedLength(c) - 1; rest > 0; --rest)
            if (readByte(input, kSequenceWaitMs, c))
                key += c;
    }
}

// After an Escape that came alone while the answer to a cursor question is awaited (it came too
// late for the question): true with the '[' of that answer, split right after its Escape, read
// into c, so that its rest is read as a sequence. Another byte within the wait for a piece
// leaves the Escape alone, that byte the next key. An Escape that nothing follows is a person's,
// and no answer is awaited any longer: at a terminal that never answers, only one Escape waits.
bool LineEditor::readAwaitedReport(int input, char& c) {
    if (m_awaitedReports == 0)
        return false;
    if (!readByte(input, kPieceWaitMs, c)) {
        m_awaitedReports = 0;
        return false;
    }
    if (c == '[')
        return true;
    --m_unreadAt;
    return false;
}

// The next byte of a control sequence after ESC [ (key so far): a terminal sends a sequence at
// once, so a byte that comes later than the wait is a key typed after Alt+[. The answer to a
// cursor question awaited may come in pieces over a slow link: a byte that goes on with one
// (its digits, ';' and R) is read however late, up to the wait for a piece.
bool LineEditor::readSequenceByte(int input, const std::string& key, char& c) {
    if (readByte(input, kSequenceWaitMs, c))
        return true;
    const bool reportSoFar =
        m_awaitedReports > 0 && key.find_first_not_of("0123456789;", 2) == std::string::npos;
    if (!reportSoFar || !readByte(input, kPieceWaitMs, c))
        return false;
    if ((c >= '0' && c <= '9') || c == ';' || c == kCursorReport)
        return true;
    --m_unreadAt;
    return false;
}

// The rest of a control sequence after ESC [: ESC [ [ and a final byte (the Linux console's
// function keys), a mouse report (ESC [ M and three characters), or parameters, intermediates
// and a final byte. A byte that cannot go on a sequence, or none more in time, ends none: the
// bytes after ESC [ were keys typed after Alt+[, read together with it (a busy system), and are
// given back to be typed; a cursor report awaited and cut off is dropped, never typed.
void LineEditor::readControlSequence(int input, std::string& key) {
    char c;
    if (!readSequenceByte(input, key, c))
        return;
    if (c == '[') {
        if (readByte(input, kSequenceWaitMs, c)) {
            if (c >= kFirstFinal && c <= kLastFinal) {
                key += std::string("[") + c;
                return;
            }
            --m_unreadAt;
        }
        typeAfterIntroducer(key, "[");
        return;
    }
    if (c == kMouseReport) {
        key += c;
        for (size_t i = 0; i < kMouseReportCharacters && readByte(input, kSequenceWaitMs, c); ++i) {
            key += c;
            for (size_t rest = expectedLength(c) - 1; rest > 0; --rest) {
                if (!readByte(input, kSequenceWaitMs, c))
                    return;
                if (!continuation(c)) { // a byte of its own: the next coordinate
                    --m_unreadAt;
                    break;
                }
                key += c;
            }
        }
        return;
    }
    std::string after; // the bytes read after ESC [ so far, the final one not among them
    bool intermediates = false;
    for (;;) {
        if (c >= kFirstFinal && c <= kLastFinal) {
            key += c;
            return;
        }
        const bool parameter = c >= kFirstParameterDigit && c <= kLastParameter;
        if ((parameter && intermediates) || c < kFirstParameter || c > kLastParameter) {
            --m_unreadAt;
            break;
        }
        intermediates = !parameter;
        after += c;
        if (key.size() < kLongestSequence)
            key += c;
        if (!readSequenceByte(input, key, c))
            break;
    }
    const bool reportCut =
        m_awaitedReports > 0 && after.find_first_not_of("0123456789;") == std::string::npos;
    typeAfterIntroducer(key, reportCut ? std::string() : after);
}

// Alt+[ or Alt+O (key's ESC [ or ESC O) followed by bytes that end no sequence: the key is
// Alt and that character alone, and the bytes (typed) are read again as keys.
void LineEditor::typeAfterIntroducer(std::string& key, const std::string& typed) {
    key.resize(2);
    m_unread.insert(m_unreadAt, typed);
}

// A control string's text after its introducer, to its end: BEL, or the string terminator (ESC
// \, or the C1 character ST as one byte or in UTF-8) where a character starts; the string is
// then passed over. A terminal's string holds no other control character and its pieces follow
// one another closely, while Alt and ] (or P, _, ^, X) sends the introducer alone: so a string
// ending otherwise (Enter, Backspace or another control character, the Escape of another key, a
// pause longer than the wait for a piece) was that key followed by typing, and its text is read
// again as keys, before what ended it. The text is held up to kLongestHeldString bytes; a longer
// one is a string and is passed over, however it ends.
void LineEditor::passControlString(int input) {
    std::string held;
    bool holding = true;
    // Gives the text held back to be read as keys, followed by bytes.
    auto typed = [&](const std::string& after) {
        m_unread.insert(m_unreadAt, (holding ? held : std::string()) + after);
    };
    size_t rest = 0; // the continuation bytes of the character at hand still to come
    bool c1 = false; // the character at hand is a C1 one (its lead byte 0xC2)
    char c;
    while (readByte(input, kPieceWaitMs, c)) {
        const auto byte = static_cast<unsigned char>(c);
        if (rest > 0 && continuation(c)) {
            --rest;
            if (c1 && byte == kStringTerminator)
                return;
        } else if (c == kBell || byte == kStringTerminator) {
            return;
        } else if (c == kEscape) {
            // ST, or the next key's Escape (given back before the byte after it); an Escape
            // that nothing follows is a key alone.
            if (readByte(input, kPieceWaitMs, c)) {
                if (c == '\\')
                    return;
                --m_unreadAt;
            }
            typed(std::string(1, kEscape));
            return;
        } else if (byte < kFirstParameter || byte == kDeleteByte) {
            --m_unreadAt;
            typed("");
            return;
        } else {
            rest = expectedLength(c) - 1;
            c1 = byte == kC1Lead;
        }
        holding = holding && held.size() < kLongestHeldString;
        if (holding)
            held += c;
    }
    typed("");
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

size_t LineEditor::shownAt(size_t byte) const {
    return byte < m_line.size() ? place(m_cells[byte], m_line, byte, m_width, Tabs::kSpaces).start
                                : m_cells[byte];
}

void LineEditor::appendRow(std::string& out, size_t row) const {
    const size_t rowStart = row * m_width, rowEnd = rowStart + m_width;
    size_t written = rowStart; // where what is appended ends
    // Appends the characters of text from a byte on that show on the row; a combining mark
    // shows with the character before it.
    auto appendFrom = [&](const std::string& text, size_t at, size_t position, Tabs tabs) {
        for (; at < text.size() && position <= rowEnd; at += characterLength(text, at)) {
            const Placement placed = place(position, text, at, m_width, tabs);
            const bool shows = placed.end > placed.start
                                   ? placed.start >= rowStart && placed.start < rowEnd
                                   : text[at] != '\t' && placed.start > rowStart &&
                                         placed.start <= rowEnd && placed.start == written;
            if (shows) {
                out.append(placed.start - written, ' ');
                if (text[at] == '\t')
                    out.append(placed.end - placed.start, ' ');
                else
                    out.append(text, at, characterLength(text, at));
                written = placed.end;
            }
            position = placed.end;
        }
    };
    appendFrom(m_before, 0, 0, Tabs::kPrinted);
    // From the character before the first placed from the row's start on: a wide one may
    // have been pushed onto the row.
    size_t first =
        size_t(std::lower_bound(m_cells.begin(), m_cells.end() - 1, rowStart) - m_cells.begin());
    if (first > 0)
        --first;
    while (first > 0 && continuation(m_line[first]))
        --first;
    appendFrom(m_line, first, m_cells[first], Tabs::kSpaces);
}

size_t LineEditor::topRow() const {
    return m_lowest >= m_height ? m_lowest + 1 - m_height : 0;
}

void LineEditor::moveTo(FILE* output, size_t to) {
    if (to == m_shown)
        return;
    size_t fromRow = m_shown / m_width;
    const size_t toRow = to / m_width, top = topRow();
    std::string out;
    auto up = [&](size_t rows) {
        if (rows > 0)
            out += "\x1b[" + std::to_string(rows) + "A";
    };
    auto down = [&](size_t rows) {
        if (rows > 0)
            out += "\x1b[" + std::to_string(rows) + "B";
    };
    if (toRow < top) {
        // Above the screen: from its first row, the rows up to the position's come back down
        // (reverse index), each drawn again; as many rows go off the screen's bottom.
        up(fromRow - top);
        for (size_t row = top; row-- > toRow;) {
            out += "\r\x1bM";
            appendRow(out, row);
        }
        m_lowest = toRow + m_height - 1;
        fromRow = toRow;
    } else if (toRow > m_lowest) {
        // Below the screen (its rows went off its bottom): the rows come up again, each drawn.
        down(m_lowest - fromRow);
        for (size_t row = m_lowest + 1; row <= toRow; ++row) {
            out += "\r\n";
            appendRow(out, row);
        }
        m_lowest = fromRow = toRow;
    }
    up(fromRow > toRow ? fromRow - toRow : 0);
    down(toRow > fromRow ? toRow - fromRow : 0);
    out += "\r";
    if (to % m_width > 0)
        out += "\x1b[" + std::to_string(to % m_width) + "C";
    write(output, out);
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
        // Text that fills its last row leaves the cursor at that row's end until the next
        // character: a space takes it on to the next row as the row wraps, and the cursor goes
        // back over it, where it is taken to be.
        if (position > from && position % m_width == 0)
            drawn += " \r";
        if (position < m_drawnEnd) // the line got shorter: clear what it covered
            drawn += position % m_width == 0 ? kClearBelowInLine : kClearBelow;
        write(output, drawn);
        m_shown = m_drawnEnd = position;
        m_lowest = std::max(m_lowest, position / m_width);
        m_changed = kNone;
    }
    moveTo(output, shownAt(m_cursor));
    std::fflush(output);
}

void LineEditor::startLine(FILE* output, const std::string& printed) {
    m_width = terminalWidth(m_input);
    m_height = terminalHeight(m_input);
    size_t position = positionAfter(0, m_before.substr(0, m_before.size() - printed.size()),
                                    m_width, Tabs::kPrinted);
    std::string shown;
    appendRows(shown, position, printed, 0, m_width, Tabs::kPrinted);
    m_origin = position;
    if (m_origin > 0 && m_origin % m_width == 0) // the prompt fills its row: text starts below
        shown += " \r";
    write(output, shown);
    m_shown = m_drawnEnd = m_origin;
    m_lowest = m_origin / m_width;
    m_placed = false;
    m_cells.assign(1, m_origin);
    changedFrom(0);
}

bool LineEditor::askCursor(int input, FILE* output, size_t& row, size_t& column) {
    std::fputs("\x1b[6n", output);
    std::fflush(output);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportWaitMs);
    // Keys typed meanwhile are kept to be read; the answer is taken out from among them, after
    // the late answers to the questions asked before it.
    ++m_awaitedReports;
    while (!takeAnswer(row, column)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd ready = {input, POLLIN, 0};
        const int n = left > 0 ? poll(&ready, 1, int(left)) : 0;
        if (n == 0 || (n < 0 && errno != EINTR) || (n > 0 && !fill(input)))
            return false;
    }
    return true;
}

LineEditor::AnswerTold LineEditor::learnKind(const CursorResized& expected, size_t row,
                                             size_t column) {
    const size_t width = expected.width, rewrapped = expected.rewrapped;
    AnswerTold told{column == rewrapped % width, rewrapped / width, false};
    const bool kept =
        column == expected.keptColumn || column == std::min(expected.keptColumn, width - 1);
    const bool atRowEnd = column == width || (column == kNone && expected.pastText);
    if (atRowEnd && rewrapped % width == 0 && told.rewrappedRow > 0) {
        --told.rewrappedRow;
        told.rewrapping = column == width;
    }
    // A rewrapping terminal that pushed the cursor's row into its history puts the cursor at the
    // screen's first row and column (and moves it on with the character there at a later
    // resize before the line is drawn). So an answer there tells that kind wherever the cursor
    // stood past the line's first position, unless one that keeps its rows would put it there too.
    told.atTop = row == 0 && column == 0 && rewrapped > 0;
    if (m_rewrapping == Rewrapping::kUnknown && kept != (told.rewrapping || told.atTop))
        m_rewrapping = kept ? Rewrapping::kKeepsRows : Rewrapping::kRewrapsRows;
    return told;
}

bool LineEditor::takeLateAnswer(const std::string& key) {
    std::string rest = key;
    size_t row = 0, column = 0;
    if (m_awaitedReports == 0 || !takeCursorReport(rest, 0, row, column) || !rest.empty())
        return false;
    if (--m_awaitedReports == 0 && m_askedResized)
        learnKind(m_asked, row, column);
    return true;
}

bool LineEditor::takeAnswer(size_t& row, size_t& column) {
    while (takeCursorReport(m_unread, m_unreadAt, row, column))
        if (--m_awaitedReports == 0)
            return true;
    return false;
}

void LineEditor::takeWidth() {
    m_width = terminalWidth(m_input);
    m_height = terminalHeight(m_input);
    m_origin = positionAfter(0, m_before, m_width, Tabs::kPrinted);
    layOut(0);
}

size_t LineEditor::rowsAboveCursorResized(int input, FILE* output, size_t drawnWidth,
                                          size_t drawnAt, size_t lastOnScreen, size_t& screenRow,
                                          bool& sure) {
    screenRow = kNone;
    size_t column = kNone;
    // A terminal that keeps its rows as drawn leaves the cursor on its row and column (some
    // take the column to their new last one); one that rewraps them (the line's rows flow on
    // as one line) moves it with its character to where the line laid out at the new width
    // puts it, and one past the end of a full last row is left at that row's end. The answer
    // tells where the terminal stands after every resize it took before it: while the width
    // changes meanwhile (a window's edge dragged), it is asked again. A terminal whose answer to
    // an earlier question has not come is not asked.
    const bool pastText = m_cursor == m_line.size() && m_drawnEnd % drawnWidth != 0;
    auto expected = [&] {
        return CursorResized{drawnAt % drawnWidth, shownAt(m_cursor), m_width, pastText};
    };
    const auto resizedAt = std::chrono::steady_clock::now();
    for (size_t asked = 0; m_awaitedReports == 0 && asked < kLargestAsks; ++asked) {
        m_asked = expected();
        m_askedResized = true;
        const auto askedAt = std::chrono::steady_clock::now();
        if (!askCursor(input, output, screenRow, column))
            screenRow = column = kNone;
        else if (std::chrono::steady_clock::now() - askedAt > kNearAnswer)
            std::this_thread::sleep_until(resizedAt + kResizeToldWithin);
        if (terminalWidth(m_input) == m_width)
            break;
        // Resized again while the answer was awaited: the rows are taken at the width the
        // terminal has now (asked again where it answered), an answer from before left aside.
        takeWidth();
        screenRow = column = kNone;
    }
    const size_t keptRow = drawnAt / drawnWidth;
    const AnswerTold told = learnKind(expected(), screenRow, column);
    const size_t rewrappedRow = told.rewrappedRow;
    sure = m_rewrapping != Rewrapping::kUnknown;
    if (m_rewrapping == Rewrapping::kRewrapsRows && column != kNone &&
        (told.atTop || !told.rewrapping)) {
        // The rows below the line are empty and stay as they are, so the line's last row stays
        // on its screen row as the rows above it are pushed into the history: the screen's first
        // row is the line's row that many above its last. The space written after a line that
        // filled its last row is part of the terminal's line.
        const size_t end = m_cells[m_line.size()] + (m_drawnEnd % drawnWidth == 0 ? 1 : 0),
                     last = end > 0 ? (end - 1) / m_width : 0;
        sure = screenRow == 0 && column == 0 && lastOnScreen != kNone &&
               last >= lastOnScreen + rewrappedRow;
        return sure ? last - lastOnScreen : 0;
    }
    // Where neither an answer nor one before told the kind, the line is drawn from the lower of
    // the rows the two kinds put it on: the output above stays at both.
    if (m_rewrapping == Rewrapping::kUnknown)
        return std::min(keptRow, rewrappedRow);
    return m_rewrapping == Rewrapping::kRewrapsRows ? rewrappedRow : keptRow;
}

void LineEditor::drawFromRow(FILE* output, size_t first) {
    const size_t end = m_cells[m_line.size()], last = end / m_width;
    std::string out;
    // The rows flow on as one line from the row above the screen: each but the last is full,
    // but for the last column a wide character that did not fit left empty (the terminal wraps
    // it on as it did).
    for (size_t row = first; row <= last; ++row)
        appendRow(out, row);
    if (end % m_width == 0 && end > first * m_width)
        out += " \r";
    write(output, out);
    m_shown = m_drawnEnd = std::max(end, first * m_width);
    m_lowest = std::max(last, first + m_height - 1);
    m_changed = kNone;
    draw(output);
}

void LineEditor::redrawResized(int input, FILE* output) {
    const size_t drawnWidth = m_width, drawnAt = m_shown, drawnHeight = m_height;
    // The screen row of the line's last row as drawn, where the terminal told the line's place.
    const size_t drawnLast = m_drawnEnd / m_width;
    size_t lastOnScreen = m_placed && m_lowest <= drawnLast + m_height - 1
                              ? drawnLast + m_height - 1 - m_lowest
                              : kNone;
    takeWidth();
    if (m_height != drawnHeight)
        lastOnScreen = kNone;
    size_t screenRow = kNone;
    bool sure = false;
    const size_t rows =
        rowsAboveCursorResized(input, output, drawnWidth, drawnAt, lastOnScreen, screenRow, sure);
    // The line's rows above the screen's first (a rewrapping terminal took them into its
    // history) stay as the terminal rewrapped them; the rest is drawn anew from the line's first
    // row on the screen: the text before the line, the prompt and the line. Where the rows are
    // not sure, the line is drawn whole from no higher than the screen's first row.
    const size_t above = sure && screenRow != kNone && rows > screenRow ? rows - screenRow : 0;
    if (rows > above)
        std::fprintf(output, "\x1b[%zuA", rows - above);
    std::fputs("\r", output);
    if (above > 0) {
        // A cursor whose character went into the history is taken to the first one the screen
        // shows: brought back there, the line's rows would show twice.
        while (m_cursor < m_line.size() && shownAt(m_cursor) < above * m_width)
            moveRight();
        std::fputs(kClearBelowInLine, output);
        drawFromRow(output, above);
        m_placed = true;
        return;
    }
    std::fputs(kClearBelowFromRowStart, output);
    startLine(output, m_before);
    draw(output);
    // The row of the line at the screen's last, where the answer told the cursor's row.
    if (screenRow != kNone && screenRow < m_height) {
        m_lowest = std::max(m_lowest, m_height - 1 - (screenRow - std::min(rows, screenRow)));
        m_placed = true;
    }
}

void LineEditor::placeLine(int input, FILE* output) {
    size_t row = 0, column = 0;
    if (m_rewrapping != Rewrapping::kRewrapsRows || m_awaitedReports > 0)
        return;
    m_askedResized = false;
    if (!askCursor(input, output, row, column))
        return;
    if (row < m_height) {
        m_lowest = std::max(m_lowest, m_shown / m_width + m_height - 1 - row);
        m_placed = true;
    }
}

void LineEditor::redrawContinued(FILE* output) {
    std::fputs("\r", output);
    std::fputs(kClearBelowFromRowStart, output);
    startLine(output, m_before);
    draw(output);
}

LineEditor::Outcome LineEditor::readPlainLine(int input, FILE* output, const std::string& prompt,
                                              std::string& line) {
    clear();
    write(output, prompt);
    std::fflush(output);
    // The terminal shows the keys as it echoes them, read one by one (a line is not held to the
    // kernel's line length, Ctrl-C and Ctrl-D come as keys): they are taken as typed, so that
    // what the line may not hold is left out as from any line.
    const TerminalMode echoed(input, TerminalMode::kEchoed);
    std::string bytes;
    Outcome outcome = kEditing;
    while (outcome == kEditing)
        outcome = readKey(input, bytes) ? key(bytes) : kEnd;
    if (outcome == kLine)
        line = m_line;
    return outcome;
}

LineEditor::Outcome LineEditor::readLine(int input, FILE* output, const std::string& before,
                                         const std::string& prompt, std::string& line) {
    m_input = input;
    if (m_plain)
        return readPlainLine(input, output, prompt, line);
    TerminalMode raw(input, TerminalMode::kRaw);
    if (!raw.ok())
        return kEnd;
    ResizeWatch resizes;
    clear();
    // The lines of the prompt before its last are output, printed once; its last line shares
    // the row with the line typed.
    const size_t lastRow = lastRowStart(prompt);
    write(output, prompt.substr(0, lastRow));
    m_before = (lastRow == 0 ? before : std::string()) + prompt.substr(lastRow);
    startLine(output, prompt.substr(lastRow));
    draw(output);
    placeLine(input, output);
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
            redrawResized(input, output);
            continue;
        }
        // The keys read at once are drawn together, up to a resize (or continue): the keys that
        // come after it are taken once it is drawn, so that Enter typed right after a resize
        // leaves the line drawn at the new width. A key is readable only after the resize
        // before it was told (its signal is handled as the wait for the key returns).
        do
            outcome = !readKey(input, bytes) ? kEnd : takeLateAnswer(bytes) ? kEditing : key(bytes);
        while (outcome == kEditing && pending(input) && !resizes.hasNews());
        draw(output);
    }
    moveTo(output, m_cells[m_line.size()]);
    if (outcome == kCancel || outcome == kQuit) {
        // What follows (the host's "*Cancel*") goes after the text typed.
        std::fflush(output);
        return outcome;
    }
    // Text that ended its row has started the next one already: what the row holds is cleared
    // from its first column, so that a terminal that rewraps its rows takes what follows for a
    // line of its own.
    std::fputs(m_shown > 0 && m_shown % m_width == 0 ? "\x1b[K" : "\n", output);
    std::fflush(output);
    if (outcome != kLine)
        return kEnd;
    line = m_line;
    return kLine;
}

} // namespace ovhost
