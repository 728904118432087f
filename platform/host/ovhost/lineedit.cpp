/* lineedit.cpp - the terminal's line editor. Keys arrive as the bytes a terminal sends:
 * printable text, DEL or BS, ESC [ A/B/C/D/H/F and ESC [ 3 ~ sequences (ESC O A/B/C/D/H/F
 * as ESC [ ones), Escape alone, Ctrl-A, Ctrl-C, Ctrl-D and Ctrl-E. The cursor moves over
 * whole UTF-8 characters. */
#include "lineedit.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ovhost {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
// How long the bytes of an escape sequence may take to follow its Escape: a terminal sends
// them at once, a person typing a key after Escape takes far longer.
constexpr int kSequenceWaitMs = 50;
// The longest escape sequence read; the bytes of a longer one are passed over as a key.
constexpr size_t kLongestSequence = 16;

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
// final byte, or ESC O and one byte). A byte after Escape that starts no sequence is kept
// for the next key.
bool LineEditor::readKey(int input, std::string& key) {
    key.clear();
    char c;
    if (!readByte(input, -1, c))
        return false;
    key += c;
    if (c != kEscape || !readByte(input, kSequenceWaitMs, c))
        return true;
    if (c != '[' && c != 'O') {
        m_unread.insert(m_unread.begin(), c);
        return true;
    }
    key += '[';
    if (c == 'O') {
        if (readByte(input, kSequenceWaitMs, c))
            key += c;
        return true;
    }
    // Parameter and intermediate bytes run up to a final byte from '@' to '~'.
    while (key.size() < kLongestSequence && readByte(input, kSequenceWaitMs, c)) {
        key += c;
        if (c >= '@' && c <= '~')
            break;
    }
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
    } else if (bytes == "\x1b[3~") {
        size_t start = m_cursor;
        moveRight();
        m_line.erase(start, m_cursor - start);
        m_cursor = start;
    } else if (bytes == "\x1b[D") {
        moveLeft();
    } else if (bytes == "\x1b[C") {
        moveRight();
    } else if (bytes == "\x1b[H" || bytes == "\x01") {
        m_cursor = 0;
    } else if (bytes == "\x1b[F" || bytes == "\x05") {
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

LineEditor::Outcome LineEditor::readLine(int input, FILE* output, const std::string& prompt,
                                         std::string& line) {
    RawMode raw(input);
    if (!raw.ok())
        return kEnd;
    clear();
    std::fputs(prompt.c_str(), output);
    std::fflush(output);
    std::string bytes;
    while (readKey(input, bytes)) {
        size_t before = characters(m_line, 0, m_cursor);
        Outcome outcome = key(bytes);
        if (outcome == kEnd)
            break;
        if (outcome == kLine) {
            std::fputs("\n", output);
            line = m_line;
            return kLine;
        }
        if (outcome == kCancel) {
            // What follows (the host's "*Cancel*") goes after the text typed.
            size_t after = characters(m_line, m_cursor, m_line.size());
            if (after > 0)
                std::fprintf(output, "\x1b[%zuC", after);
            std::fflush(output);
            return kCancel;
        }
        // Redraw the line from where it starts (whatever was printed before it stays) and put
        // the cursor back where it is in the text.
        if (before > 0)
            std::fprintf(output, "\x1b[%zuD", before);
        std::fprintf(output, "%s\x1b[K", m_line.c_str());
        size_t after = characters(m_line, m_cursor, m_line.size());
        if (after > 0)
            std::fprintf(output, "\x1b[%zuD", after);
        std::fflush(output);
    }
    std::fputs("\n", output);
    return kEnd;
}

} // namespace ovhost
