/* fake_terminal.h - a terminal played in the test's own process, for sweeps of the line editor:
 * a screen of one of the two kinds terminals come in (one that keeps its rows as drawn when it
 * is resized, as pyte and xterm do; one that rewraps them as one line, as tmux does), fed what
 * the editor writes to a pseudo-terminal, and the editor reading a line there in a thread of
 * its own. */
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lineedit.h"

namespace ovtest {

/* A terminal's screen and the rows scrolled off it, for printable ASCII text, CR, LF, BS,
 * tab, cursor movement (ESC [ A B C D, ESC M), clears (ESC [ K, ESC [ J) and the cursor
 * position report (ESC [ 6 n); anything else is passed over. */
class FakeScreen {
public:
    enum Kind { kKeepsRows, kRewrapsRows };
    FakeScreen(Kind kind, size_t width, size_t height);

    /* Takes bytes written to the terminal; what the terminal answers is appended to answers. */
    void feed(const std::string& bytes, std::string& answers);
    /* Takes a new width: rows kept and cut (the cursor left where it was, as pyte leaves it), or
     * rewrapped as tmux rewraps them (the rows above pushed into the history when the text
     * grows, the cursor moved with its character; one past a full last row left at its end). */
    void resize(size_t width);

    size_t width() const { return m_width; }
    size_t height() const { return m_height; }
    /* All rows, those scrolled off first, blanks at their ends removed, the empty rows after the
     * last text dropped. */
    std::vector<std::string> rows() const;
    /* The rows scrolled off the screen's top (the first of rows()). */
    size_t scrolledOff() const { return m_rows.size() - m_height; }
    /* The cursor's column and row, the row counted as rows() counts them. */
    std::pair<size_t, size_t> cursor() const;

private:
    struct Row {
        std::string cells;
        bool wrapped = false; // the text goes on in the row below (a rewrapping terminal's)
    };
    Row& row() { return m_rows[m_rows.size() - m_height + m_y]; }
    void print(char c);
    void lineFeed();
    void control(const std::string& parameters, char final, std::string& answers);
    void clearRowFromCursor();
    void rewrap(size_t width);

    Kind m_kind;
    size_t m_width, m_height;
    std::vector<Row> m_rows;  // the history, then the screen's rows
    size_t m_x = 0, m_y = 0;  // the cursor on the screen; m_x == m_width: past the last column
    std::string m_unfinished; // an escape sequence whose end has not come yet
};

/* The line editor reading lines at a pseudo-terminal whose other side a FakeScreen plays, the
 * screen's answers given (lateMs after the question, as over a slow link) or withheld. */
class EditorAtTerminal {
public:
    EditorAtTerminal(FakeScreen& screen, bool answers, int lateMs = 0);
    ~EditorAtTerminal();
    EditorAtTerminal(const EditorAtTerminal&) = delete;
    EditorAtTerminal& operator=(const EditorAtTerminal&) = delete;

    /* Starts reading a line with the prompt, the editor given (kept for the session). */
    void start(ovhost::LineEditor& editor, const std::string& prompt);
    /* Types keys, in pieces a pause apart (none: at once). */
    void type(const std::string& keys, const std::vector<size_t>& cuts = {}, int pauseMs = 0);
    /* Resizes the terminal to each width in turn, then tells the editor once. */
    void resize(const std::vector<size_t>& widths);
    /* Gives the editor every answer held back, each when it is due, and lets it take them, as
     * a person typing on only once a slow terminal has answered. */
    void answerHeld();
    /* Writes output as a program does, the editor not reading. */
    void print(const std::string& text);
    /* Lets the screen take all the editor writes until it waits for keys again after having
     * slept a number of times (or the line ended): false when it does not within a long wait. */
    bool settle(size_t sleptBefore);
    /* Waits for the line read: true with it when one was. */
    bool finish(std::string& line);

private:
    // Gives the editor the screen's answers held back whose time has come.
    void giveAnswersDue();
    // Gives the screen what the editor wrote, waiting up to a while for the first of it, and
    // the editor the screen's answers as they are due.
    void pump(int waitMs);
    // Gives the screen what the editor writes for a while.
    void pause(int ms);
    bool waitingForKeys() const;
    // How often the editor's thread went to sleep.
    size_t sleeps() const;

    FakeScreen& m_screen;
    bool m_answers;
    int m_lateMs;
    // The answers held back, each with when it is given.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_held;
    int m_master = -1, m_slave = -1;
    std::FILE* m_output = nullptr;
    std::thread m_reader;
    std::atomic<int> m_readerTid{0};
    std::atomic<bool> m_done{false};
    ovhost::LineEditor::Outcome m_outcome = ovhost::LineEditor::kEnd;
    std::string m_line;
};

} // namespace ovtest
