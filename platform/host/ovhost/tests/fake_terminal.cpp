/* fake_terminal.cpp - the screen a test plays and the editor reading at it. The rewrapping
 * screen follows tmux: a row that text wrapped out of is marked so, a clear from a row's first
 * column ends the line of the row above, and a resize joins each line's rows and splits them
 * at the new width, the screen being the last rows of all (so that text that grows pushes the
 * rows above into the history), the cursor kept on its character, or at its line's end when it
 * stood past its row's text. */
#include "fake_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <limits>

#include "ovhost_run.h"

namespace ovtest {

namespace {

constexpr char kEscape = '\x1b';
constexpr size_t kTabStop = 8;
// The longest the editor may take to draw what it was given: far beyond what it needs.
constexpr int kSettleMs = 20000;
// The system call the editor waits for keys in: a poll of the terminal and the resize watch.
constexpr long kPollCall = SYS_poll;
constexpr unsigned long kWaitedDescriptors = 2;
// How long the editor waits for keys unchanged once settled.
constexpr useconds_t kSettledUs = 50;
// How long output printed past the editor takes to reach the screen, at most.
constexpr int kPrintedMs = 1;

} // namespace

FakeScreen::FakeScreen(Kind kind, size_t width, size_t height)
    : m_kind(kind), m_width(width), m_height(height), m_rows(height) {}

void FakeScreen::lineFeed() {
    if (m_y + 1 < m_height)
        ++m_y;
    else
        m_rows.emplace_back();
}

void FakeScreen::print(char c) {
    if (m_x >= m_width) { // past the last column: the text goes on in the next row
        if (m_kind == kRewrapsRows)
            row().wrapped = true;
        lineFeed();
        m_x = 0;
    }
    std::string& cells = row().cells;
    if (cells.size() <= m_x)
        cells.resize(m_x + 1, ' ');
    cells[m_x++] = c;
}

void FakeScreen::clearRowFromCursor() {
    std::string& cells = row().cells;
    if (m_x < cells.size())
        cells.resize(m_x);
    const size_t at = m_rows.size() - m_height + m_y;
    if (m_x == 0 && at > 0)
        m_rows[at - 1].wrapped = false;
}

void FakeScreen::control(const std::string& parameters, char final, std::string& answers) {
    const size_t n = parameters.empty() ? 1 : std::max<size_t>(1, std::stoul(parameters));
    switch (final) {
    case 'A':
        m_y -= std::min(m_y, n);
        break;
    case 'B':
        m_y = std::min(m_y + n, m_height - 1);
        break;
    case 'C':
        m_x = std::min(m_x + n, m_width - 1);
        break;
    case 'D':
        m_x -= std::min(m_x, n);
        break;
    case 'K':
        clearRowFromCursor();
        break;
    case 'J':
        clearRowFromCursor();
        for (size_t y = m_y + 1; y < m_height; ++y)
            m_rows[m_rows.size() - m_height + y] = Row();
        break;
    case 'n':
        if (parameters == "6")
            answers += "\x1b[" + std::to_string(m_y + 1) + ";" + std::to_string(m_x + 1) + "R";
        break;
    default:
        break;
    }
}

void FakeScreen::feed(const std::string& bytes, std::string& answers) {
    const std::string text = m_unfinished + bytes;
    m_unfinished.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == kEscape) {
            if (at + 1 >= text.size()) {
                m_unfinished = text.substr(at);
                return;
            }
            if (text[at + 1] == 'M') { // reverse index: at the top a row comes in above
                if (m_y > 0) {
                    --m_y;
                } else {
                    m_rows.insert(m_rows.end() - long(m_height), Row());
                    m_rows.erase(m_rows.end() - 1);
                }
                ++at;
                continue;
            }
            if (text[at + 1] != '[') {
                ++at;
                continue;
            }
            size_t end = at + 2;
            while (end < text.size() &&
                   ((text[end] >= '0' && text[end] <= '9') || text[end] == ';'))
                ++end;
            if (end >= text.size()) {
                m_unfinished = text.substr(at);
                return;
            }
            control(text.substr(at + 2, end - at - 2), text[end], answers);
            at = end;
        } else if (c == '\r') {
            m_x = 0;
        } else if (c == '\n') {
            lineFeed();
        } else if (c == '\b') {
            m_x -= std::min<size_t>(m_x, 1);
        } else if (c == '\t') {
            m_x = std::min((m_x / kTabStop + 1) * kTabStop, m_width - 1);
        } else if (c >= ' ' && c < '\x7f') {
            print(c);
        }
    }
}

void FakeScreen::rewrap(size_t width) {
    // Where the cursor stands in its line (tmux: the end of the line when it stood past its
    // row's text), and which line it is.
    const size_t cursorRow = m_rows.size() - m_height + m_y,
                 atEnd = std::numeric_limits<size_t>::max();
    size_t offset = 0, line = 0;
    for (size_t y = 0; y < cursorRow; ++y) {
        if (m_rows[y].wrapped) {
            offset += m_rows[y].cells.size();
        } else {
            offset = 0;
            ++line;
        }
    }
    offset = m_x >= m_rows[cursorRow].cells.size() ? atEnd : offset + m_x;
    // Each line's rows joined and split at the new width.
    std::vector<Row> rows;
    std::vector<size_t> lineStarts;
    for (size_t y = 0; y < m_rows.size();) {
        std::string text;
        for (; y < m_rows.size(); ++y) {
            text += m_rows[y].cells;
            if (!m_rows[y].wrapped) {
                ++y;
                break;
            }
        }
        lineStarts.push_back(rows.size());
        for (size_t at = 0; at < text.size() || at == 0; at += width)
            rows.push_back({text.substr(at, width), at + width < text.size()});
    }
    while (rows.size() < m_height)
        rows.emplace_back();
    // The cursor back on its character, or at its line's end.
    size_t y = lineStarts[line];
    if (offset == atEnd) {
        while (rows[y].wrapped)
            ++y;
        offset = rows[y].cells.size();
    } else {
        while (rows[y].wrapped && offset >= rows[y].cells.size())
            offset -= rows[y++].cells.size();
    }
    m_rows = std::move(rows);
    m_x = offset;
    const size_t top = m_rows.size() - m_height;
    m_y = y >= top ? y - top : 0;
    if (y < top)
        m_x = 0;
}

void FakeScreen::resize(size_t width) {
    if (width == m_width)
        return;
    if (m_kind == kRewrapsRows) {
        rewrap(width);
    } else {
        for (Row& row : m_rows)
            if (row.cells.size() > width)
                row.cells.resize(width);
    }
    m_width = width;
}

std::vector<std::string> FakeScreen::rows() const {
    std::vector<std::string> rows;
    for (const Row& row : m_rows)
        rows.push_back(row.cells.substr(0, row.cells.find_last_not_of(' ') + 1));
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

std::pair<size_t, size_t> FakeScreen::cursor() const {
    return {m_x, m_rows.size() - m_height + m_y};
}

EditorAtTerminal::EditorAtTerminal(FakeScreen& screen, bool answers, int lateMs)
    : m_screen(screen), m_answers(answers), m_lateMs(lateMs) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(screen.width());
    size.ws_row = static_cast<unsigned short>(screen.height());
    if (openpty(&m_master, &m_slave, nullptr, nullptr, &size) != 0)
        return;
    m_output = fdopen(dup(m_slave), "w");
}

EditorAtTerminal::~EditorAtTerminal() {
    if (m_reader.joinable()) {
        close(m_master); // the editor reads the end of its input
        m_master = -1;
        m_reader.join();
    }
    if (m_output != nullptr)
        std::fclose(m_output);
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void EditorAtTerminal::start(ovhost::LineEditor& editor, const std::string& prompt) {
    m_done = false;
    m_readerTid = 0;
    m_reader = std::thread([this, &editor, prompt] {
        m_readerTid = int(syscall(SYS_gettid));
        m_outcome = editor.readLine(m_slave, m_output, "", prompt, m_line);
        m_done = true;
    });
    settle(0);
}

void EditorAtTerminal::giveAnswersDue() {
    const auto now = std::chrono::steady_clock::now();
    while (!m_held.empty() && m_held.front().first <= now) {
        const std::string& answer = m_held.front().second;
        [[maybe_unused]] const ssize_t n = write(m_master, answer.data(), answer.size());
        m_held.erase(m_held.begin());
    }
}

void EditorAtTerminal::pump(int waitMs) {
    char buffer[4096];
    for (;;) {
        giveAnswersDue();
        int wait = waitMs;
        if (!m_held.empty()) // woken to give the next answer held
            wait =
                std::min<int>(wait, int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            m_held.front().first - std::chrono::steady_clock::now())
                                            .count()) +
                                        1);
        pollfd ready = {m_master, POLLIN, 0};
        if (poll(&ready, 1, wait) <= 0) {
            giveAnswersDue();
            return;
        }
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        std::string answers;
        m_screen.feed(std::string(buffer, size_t(n)), answers);
        if (m_answers && !answers.empty())
            m_held.emplace_back(
                std::chrono::steady_clock::now() + std::chrono::milliseconds(m_lateMs), answers);
        waitMs = 0;
    }
}

void EditorAtTerminal::pause(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now())
        pump(int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()));
}

bool EditorAtTerminal::waitingForKeys() const {
    const int tid = m_readerTid;
    if (tid == 0)
        return false;
    std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    unsigned long fds = 0, count = 0;
    call >> number >> std::hex >> fds >> count;
    return number == kPollCall && count == kWaitedDescriptors;
}

size_t EditorAtTerminal::sleeps() const {
    const int tid = m_readerTid;
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stoul(line.substr(key.size()));
    return 0;
}

bool EditorAtTerminal::settle(size_t sleptBefore) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    // The editor has woken for what it was given and waits for keys again, with none unread,
    // and stays so a moment later.
    auto waiting = [&] {
        int unread = 0;
        ioctl(m_slave, FIONREAD, &unread);
        return m_done || (unread == 0 && sleeps() > sleptBefore && waitingForKeys());
    };
    while (std::chrono::steady_clock::now() < deadline) {
        pump(0);
        if (waiting()) {
            const size_t slept = sleeps();
            usleep(kSettledUs);
            pump(0);
            if (waiting() && (m_done || sleeps() == slept))
                return true;
            continue;
        }
        usleep(kSettledUs);
    }
    return false;
}

void EditorAtTerminal::type(const std::string& keys, const std::vector<size_t>& cuts, int pauseMs) {
    const size_t slept = sleeps();
    size_t done = 0;
    for (size_t cut : cuts) {
        if (cut <= done || cut >= keys.size())
            continue;
        [[maybe_unused]] const ssize_t n = write(m_master, keys.data() + done, cut - done);
        done = cut;
        pause(pauseMs);
    }
    [[maybe_unused]] const ssize_t n = write(m_master, keys.data() + done, keys.size() - done);
    settle(slept);
}

void EditorAtTerminal::resize(const std::vector<size_t>& widths) {
    const size_t slept = sleeps();
    winsize size{};
    ioctl(m_master, TIOCGWINSZ, &size);
    for (size_t width : widths) {
        m_screen.resize(width);
        size.ws_col = static_cast<unsigned short>(width);
        ioctl(m_master, TIOCSWINSZ, &size);
    }
    kill(getpid(), SIGWINCH);
    settle(slept);
}

void EditorAtTerminal::answerHeld() {
    if (m_held.empty())
        return;
    const size_t slept = sleeps();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    while (!m_held.empty() && std::chrono::steady_clock::now() < deadline)
        pump(kSettleMs);
    settle(slept);
}

void EditorAtTerminal::print(const std::string& text) {
    [[maybe_unused]] const ssize_t n = write(m_slave, text.data(), text.size());
    pause(kPrintedMs);
}

bool EditorAtTerminal::finish(std::string& line) {
    if (!m_reader.joinable())
        return false;
    m_reader.join();
    line = m_line;
    return m_outcome == ovhost::LineEditor::kLine;
}

} // namespace ovtest
