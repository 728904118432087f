/* lineedit.cpp - the terminal's line editor. Keys arrive as the bytes a terminal sends:
 * printable text, DEL or BS, ESC [ A/B/C/D/H/F and ESC [ n ~ sequences (ESC O A/B/C/D/H/F
 * as ESC [ ones; Home as ESC [ 1 ~ or 7 ~, End as ESC [ 4 ~ or 8 ~, Delete ESC [ 3 ~, Insert
 * ESC [ 2 ~ read and passed over), Escape alone, Ctrl-A, Ctrl-C, Ctrl-D and Ctrl-E. The cursor
 * moves over whole UTF-8 characters. A line wider than the terminal wraps onto more rows: the
 * editor keeps the screen position of its text (a column on the line's first row plus the
 * characters before), so that a redraw goes up to that row, and places the cursor by row
 * and column. */
#include "lineedit.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace ovhost {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
// How long the bytes of an escape sequence may take to follow its Escape: a terminal sends
// them at once, a person typing a key after Escape takes far longer.
constexpr int kSequenceWaitMs = 50;
// The longest escape sequence read; the bytes of a longer one are taken as keys.
constexpr size_t kLongestSequence = 16;
// The width of a terminal that does not tell its own.
constexpr size_t kDefaultWidth = 80;
// The last bytes of the keys' sequences that terminals send after ESC [ or ESC O: the cursor
// keys, Home and End, keypad 5, F1 to F4 and Shift-Tab; after ESC [ and parameters '~' ends
// the keys numbered so (Delete, Page Up, F5...).
constexpr const char* kKeyFinals = "ABCDEFGHPQRSZ";

// The keys' sequences as readKey gives them (ESC O x as ESC [ x): Home and End as xterm, the
// Linux console, tmux and screen (1~, 4~) and rxvt (7~, 8~) send them, with Ctrl-A and Ctrl-E;
// Delete. Insert (ESC [ 2 ~) is read as a key and changes nothing: typing always inserts.
constexpr const char* kHomeKeys[] = {"\x1b[H", "\x1b[1~", "\x1b[7~", "\x01"};
constexpr const char* kEndKeys[] = {"\x1b[F", "\x1b[4~", "\x1b[8~", "\x05"};
constexpr const char* kDelete = "\x1b[3~";

template <size_t n> bool isOneOf(const std::string& bytes, const char* const (&keys)[n]) {
    for (const char* key : keys)
        if (bytes == key)
            return true;
    return false;
}

// Whether the bytes after an Escape (starting with '[' or 'O') are a key's sequence: ESC O
// and one final, or ESC [, parameters (digits and ';') and a final.
bool keySequence(const std::string& bytes) {
    if (bytes.size() < 2 || bytes.back() == '\0') // strchr would find the string's end
        return false;
    const char final = bytes.back();
    if (bytes[0] == 'O')
        return bytes.size() == 2 && std::strchr(kKeyFinals, final) != nullptr;
    const std::string parameters = bytes.substr(1, bytes.size() - 2);
    if (parameters.find_first_not_of("0123456789;") != std::string::npos)
        return false;
    return std::strchr(kKeyFinals, final) != nullptr || (final == '~' && !parameters.empty());
}

// The terminal's width in columns.
size_t widthOf(FILE* output) {
    winsize size{};
    if (ioctl(fileno(output), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
}

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The characters of a stretch of UTF-8 text.
size_t characters(const std::string& text, size_t from, size_t to) {
    size_t count = 0;
    for (size_t i = from; i < to; ++i)
        count += continuation(text[i]) ? 0 : 1;
    return count;
}

// Puts the terminal in raw mode for a scope and restores it.
class RawMode {
public:
    explicit RawMode(int fd) : m_fd(fd) {
        m_ok = tcgetattr(fd, &m_saved) == 0;
        if (!m_ok)
            return;
        termios raw = m_saved;
        // Ctrl-C comes as a key, cancelling the line, instead of as an interrupt.
        raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        m_ok = tcsetattr(fd, TCSANOW, &raw) == 0;
    }
    ~RawMode() {
        if (m_ok)
            tcsetattr(m_fd, TCSANOW, &m_saved);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd;
    termios m_saved{};
    bool m_ok = false;
};

} // namespace

bool LineEditor::readByte(int input, int waitMs, char& c) {
    if (!m_unread.empty()) {
        c = m_unread[0];
        m_unread.erase(0, 1);
        return true;
    }
    pollfd ready = {input, POLLIN, 0};
    if (waitMs >= 0 && poll(&ready, 1, waitMs) <= 0)
        return false;
    return read(input, &c, 1) == 1;
}

// The bytes of one key: a byte, Escape alone, or an escape sequence (ESC [ parameters and a
// final byte, or ESC O and one byte, both given as ESC [ ones). Bytes after an Escape that
// form no key's sequence are Escape alone and the keys typed after it, kept for the next
// keys.
bool LineEditor::readKey(int input, std::string& key) {
    key.clear();
    char c;
    if (!readByte(input, -1, c))
        return false;
    key += c;
    if (c != kEscape || !readByte(input, kSequenceWaitMs, c))
        return true;
    std::string sequence(1, c);
    if (c == 'O') {
        if (readByte(input, kSequenceWaitMs, c))
            sequence += c;
    } else if (c == '[') {
        // Parameter and intermediate bytes run up to a final byte from '@' to '~'.
        while (sequence.size() < kLongestSequence && readByte(input, kSequenceWaitMs, c)) {
            sequence += c;
            if (c >= '@' && c <= '~')
                break;
        }
    }
    if (!keySequence(sequence)) {
        m_unread.insert(0, sequence);
        return true;
    }
    key += '[';
    key += sequence.substr(1);
    return true;
}

void LineEditor::clear() {
    m_line.clear();
    m_cursor = 0;
    m_recalled = m_history.size();
}

void LineEditor::moveLeft() {
    while (m_cursor > 0) {
        --m_cursor;
        if (!continuation(m_line[m_cursor]))
            break;
    }
}

void LineEditor::moveRight() {
    if (m_cursor < m_line.size())
        ++m_cursor;
    while (m_cursor < m_line.size() && continuation(m_line[m_cursor]))
        ++m_cursor;
}

void LineEditor::recall(int step) {
    if (step < 0 && m_recalled == 0)
        return;
    if (step > 0 && m_recalled >= m_history.size())
        return;
    m_recalled = size_t(int(m_recalled) + step);
    m_line = m_recalled < m_history.size() ? m_history[m_recalled] : std::string();
    m_cursor = m_line.size();
}

LineEditor::Outcome LineEditor::key(const std::string& bytes) {
    if (bytes.empty())
        return kEditing;
    if (bytes == "\r" || bytes == "\n") {
        if (!m_line.empty() && (m_history.empty() || m_history.back() != m_line))
            m_history.push_back(m_line);
        m_recalled = m_history.size();
        return kLine;
    }
    if (bytes == "\x04")
        return m_line.empty() ? kEnd : kEditing;
    if (bytes == std::string(1, kEscape) || bytes == std::string(1, kCtrlC))
        return kCancel;
    if (bytes == "\x7f" || bytes == "\b") {
        size_t end = m_cursor;
        moveLeft();
        m_line.erase(m_cursor, end - m_cursor);
    } else if (bytes == kDelete) {
        size_t start = m_cursor;
        moveRight();
        m_line.erase(start, m_cursor - start);
        m_cursor = start;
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
    } else if (static_cast<unsigned char>(bytes[0]) >= 0x20 && bytes[0] != '\x7f' &&
               bytes[0] != kEscape) {
        m_line.insert(m_cursor, bytes);
        m_cursor += bytes.size();
    }
    return kEditing;
}

size_t LineEditor::position(size_t byte) const {
    return m_origin + characters(m_line, 0, byte);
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

void LineEditor::redraw(FILE* output) {
    // From where the text starts, whatever was printed before it on that row stays.
    moveTo(output, m_origin);
    std::fprintf(output, "\x1b[J%s", m_line.c_str());
    m_shown = position(m_line.size());
    // Text that fills its last row leaves the cursor at that row's end until the next
    // character: start the next row, where the cursor is taken to be.
    if (m_shown > m_origin && m_shown % m_width == 0)
        std::fputs("\r\n", output);
    moveTo(output, position(m_cursor));
    std::fflush(output);
}

void LineEditor::moveToEnd(FILE* output) {
    moveTo(output, position(m_line.size()));
}

LineEditor::Outcome LineEditor::readLine(int input, FILE* output, const std::string& prompt,
                                         size_t column, std::string& line) {
    RawMode raw(input);
    if (!raw.ok())
        return kEnd;
    clear();
    std::fputs(prompt.c_str(), output);
    m_width = widthOf(output);
    const size_t lastBreak = prompt.rfind('\n');
    m_origin = (lastBreak == std::string::npos ? column + characters(prompt, 0, prompt.size())
                                               : characters(prompt, lastBreak + 1, prompt.size()));
    if (m_origin > 0 && m_origin % m_width == 0) // the prompt fills its row: text starts below
        std::fputs("\r\n", output);
    m_origin %= m_width;
    m_shown = m_origin;
    std::fflush(output);
    std::string bytes;
    Outcome outcome = kEnd;
    while (readKey(input, bytes)) {
        outcome = key(bytes);
        if (outcome != kEditing)
            break;
        redraw(output);
    }
    moveToEnd(output);
    if (outcome == kCancel) {
        // What follows (the host's "*Cancel*") goes after the text typed.
        std::fflush(output);
        return kCancel;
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
