/* lineedit.h - line editing at the terminal: the line being typed with its cursor, the keys
 * that change it (characters and tabs, backspace, delete, left and right, home and end, up and
 * down through the lines typed before, Escape and Ctrl-C cancelling it, Ctrl-D) and reading a
 * line in the terminal's raw mode, drawn as it changes. */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "os_text.h"

namespace ovhost {

class ResizeWatch;

class LineEditor {
public:
    enum Outcome { kEditing, kLine, kCancel, kQuit, kEnd };

    /* plain: the output cannot take cursor moves (the terminal names itself dumb, or the output
     * is no terminal): readLine prints the prompt and reads the line's keys one by one as they
     * come, however long the line, echoed by the terminal as it echoes them, and edits the line
     * as at any terminal (Enter, Escape, Ctrl-C, Ctrl-D as below), writing nothing more and
     * asking nothing. */
    explicit LineEditor(bool plain = false) : m_plain(plain) {}

    /* Applies one key (the bytes the terminal sends for it, UTF-8 text as it comes):
     * kLine when Enter (CR, LF, or CR and LF read together) ends the line (line() holds it,
     * and it joins the history), kCancel for Escape alone or Ctrl-C, kQuit for Ctrl-D on an
     * empty line, kEditing otherwise. Other control characters (C1 ones too), bytes that form
     * no UTF-8 character and escape sequences the editor does not know change nothing, so the
     * line never holds what a terminal cannot show; a tab is kept in the line. */
    Outcome key(const std::string& bytes);
    const std::string& line() const { return m_line; }
    size_t cursor() const { return m_cursor; }
    /* Starts a new line. */
    void clear();

    /* Prints the prompt and reads one line from the terminal (input in raw mode, the line
     * drawn on output as it changes, at the input terminal's width, in its locale's character
     * set as the keys are read in it; text printed before the prompt stays): kLine with the
     * line, kCancel when Escape or Ctrl-C cancelled it and kQuit for Ctrl-D on an empty line
     * (both leave the cursor after the text typed), kEnd at the end of input or when the input
     * is no terminal. before is the text printed on the row before the prompt (since the last
     * line break): with the prompt it gives the column where the line starts, and a resize of
     * the terminal draws it again with the prompt and the line at the new width. A prompt
     * holding line breaks (a question of several lines) is printed once up to its last line
     * break, and only its last line shares the row with the line (before is then on a row
     * above). A line longer
     * than the terminal is wide wraps onto more rows; characters take their display width
     * and a tab goes to the next tab stop. An Escape followed by no more bytes within a short
     * wait is Escape alone; bytes that follow at once form one key: a control sequence
     * (ESC [ parameters and a final byte, the Linux console's ESC [ [ x, a mouse report ESC [ M
     * and three characters, each a byte or a UTF-8 character), ESC O, parameters and a byte, or
     * Alt and a key (ESC x, ESC ESC [ A); those the editor does not know are read whole, however
     * long, and change nothing. A control string (ESC ], ESC P, ESC _, ESC ^ or ESC X and its
     * text, to BEL or ST) is passed over, however long; one that ends otherwise (Enter or another
     * control character, another key's Escape, a longer pause than between pieces) was Alt and a
     * key (Alt+] sends ESC ]) and typing, which is taken as keys. Once a string's introducer is
     * read, the rest may come in pieces up to 1.5 s apart; a sequence's bytes come at once, and
     * a key that comes later after ESC [ or ESC O (Alt+[ or Alt+O) is typing, and so are the bytes
     * after them that end no valid sequence (a byte that cannot go on one, or none more in time:
     * keys typed closely after Alt+[ read together). The answer to the
     * editor's cursor question is never typed, however late or split: while one is awaited, an
     * Escape alone waits as long for the rest of it. A LF right after a CR is
     * part of that Enter, however late it comes. Keys read after the line ends are kept for the
     * next line. A continue after a stop draws the prompt and the line again from the cursor's row,
     * as the shell left the screen. Where a resize took the cursor's character into the terminal's
     * history, the cursor goes to the first character the screen shows.
     */
    Outcome readLine(int input, FILE* output, const std::string& before, const std::string& prompt,
                     std::string& line);

private:
    // Reads a line at a terminal that cannot move its cursor.
    Outcome readPlainLine(int input, FILE* output, const std::string& prompt, std::string& line);

    void moveLeft();
    void moveRight();
    void recall(int step);
    // Notes that the line changed from a byte on, for the next draw.
    void changedFrom(size_t byte);

    // Writes text (UTF-8) to the terminal in its character set.
    void write(FILE* output, const std::string& text);

    // Reading: bytes come through a buffer, as UTF-8; what is read past the line's end is kept.
    // fill reads what the terminal has (nothing more may be whole yet): false at the input's end.
    bool fill(int input);
    bool pending(int input);
    bool readByte(int input, int waitMs, char& c);
    bool readKey(int input, std::string& key);
    void readSequence(int input, std::string& key);
    bool readAwaitedReport(int input, char& c);
    // Takes the cursor position reports read, the answers to the questions asked, the oldest
    // first: true with the row and column of the last question's answer once it is there.
    bool takeAnswer(size_t& row, size_t& column);
    bool readSequenceByte(int input, const std::string& key, char& c);
    void readControlSequence(int input, std::string& key);
    void typeAfterIntroducer(std::string& key, const std::string& typed);
    void passControlString(int input);
    // Waits for input or a resize; false at the end of the input.
    bool waitForInput(int input, const ResizeWatch& resizes);

    // Drawing. A position is a row times the terminal's width plus a column, the rows counted
    // from the one the text before the prompt starts on.
    // Prints text after the prompt's start and takes the line's start from before and prompt.
    void startLine(FILE* output, const std::string& printed);
    // Places the line's characters from a byte on (m_cells).
    void layOut(size_t from);
    // Where the cursor shows when it stands before a byte: on its character's first column.
    size_t shownAt(size_t byte) const;
    // Appends what one row shows: its part of the text before the line and of the line.
    void appendRow(std::string& out, size_t row) const;
    // The first row the screen shows: the rows above it scrolled off its top.
    size_t topRow() const;
    // Moves the terminal's cursor from where it is (m_shown) to a position, scrolling the
    // line's rows into the screen when the position is above or below it.
    void moveTo(FILE* output, size_t to);
    // Draws what changed since the last draw, and puts the cursor where it is in the text.
    void draw(FILE* output);
    // Draws the prompt and the line again at the terminal's new width.
    void redrawResized(int input, FILE* output);
    // Takes the width and height of the terminal the keys are read from and lays the line out at
    // them.
    void takeWidth();
    // The rows between the line's first row and the terminal's cursor after a resize from a
    // width at which the cursor stood at a position; screenRow is the cursor's row on the
    // screen when the terminal told it (npos otherwise), sure whether the rows are known (the
    // terminal's kind known and the cursor where it puts it) rather than guessed.
    // lastOnScreen is the screen row the line's last row was on before the resize (npos when
    // not known).
    size_t rowsAboveCursorResized(int input, FILE* output, size_t drawnWidth, size_t drawnAt,
                                  size_t lastOnScreen, size_t& screenRow, bool& sure);
    // Draws the line from a row of it at the screen's first row (the cursor there), the rows
    // above it left as they are.
    void drawFromRow(FILE* output, size_t first);
    // Asks the terminal where its cursor is (row and column from 0): false when no answer comes
    // within a short wait (the answer is then awaited: m_awaitedReports).
    bool askCursor(int input, FILE* output, size_t& row, size_t& column);
    // Where the two kinds of terminal put the cursor after a resize to a width, before the line
    // is drawn again: one that keeps its rows leaves it on its column (some take it to their new
    // last one), one that rewraps them moves it with its character to a position at the width;
    // a cursor past its row's text (at the end of a line that did not fill its last row) goes to
    // the line's end, which is the end of the row above where the line fills its last row.
    struct CursorResized {
        size_t keptColumn;
        size_t rewrapped;
        size_t width;
        bool pastText;
    };
    // What an answer (the cursor's row and column; npos for none) after a resize tells: whether
    // the cursor is where a rewrapping terminal puts it, and the row it stands on then (the one
    // before the position's, where it is left past the end of a full row: answered so, or
    // expected so where no answer came); whether it is at the screen's first row and column,
    // past the line's first position.
    struct AnswerTold {
        bool rewrapping;
        size_t rewrappedRow;
        bool atTop;
    };
    // Reads an answer after a resize, learning the terminal's kind where the two kinds put the
    // cursor apart.
    AnswerTold learnKind(const CursorResized& expected, size_t row, size_t column);
    // Takes a key that is the late answer to the question awaited (learning the terminal's kind
    // from it where the question followed a resize): true when it was that answer.
    bool takeLateAnswer(const std::string& key);
    // At a terminal known to rewrap its rows, asks where the line starts on the screen, so that a
    // resize that pushes the cursor's row into the history tells which of the line's rows the
    // screen still shows.
    void placeLine(int input, FILE* output);
    // Draws the text before the line, the prompt and the line again from the cursor's row.
    void redrawContinued(FILE* output);

    bool m_plain;
    std::string m_line;
    size_t m_cursor = 0;
    std::vector<std::string> m_history;
    size_t m_recalled = 0;        // index into the history while walking it; size() is the new line
    ov::os::TerminalInput m_keys; // the terminal's bytes to UTF-8
    int m_input = 0;              // the terminal whose keys are read, and whose width is taken
    std::string m_unread;         // bytes read and not taken yet
    size_t m_unreadAt = 0;        // the next of them
    size_t m_changed = 0; // the first byte drawn differently since the last draw; npos: none
    // The key read last was a CR: a LF read next is part of its Enter.
    bool m_afterCR = false;
    // The cursor questions asked whose answers have not been read: they may come late, split.
    // While one is awaited the terminal is not asked again: its answer, when it comes, is read
    // among the keys and dropped, never taken for that of a later question; a terminal that
    // never answers is asked once (until a person's Escape ends the wait).
    size_t m_awaitedReports = 0;

    // While a line is read: the text before the line (before and the prompt), the terminal's
    // width, the position of the line's text, of each byte's character (m_cells[size()] the
    // end's) and of the cursor, and the end of what is drawn.
    std::string m_before;
    size_t m_width = 0;
    size_t m_origin = 0;
    std::vector<size_t> m_cells;
    size_t m_shown = 0;
    size_t m_drawnEnd = 0;
    // The terminal's height, and the lowest row the cursor went to: the screen's last row once
    // the line reached it (rows scrolled back below the screen are no longer reached).
    size_t m_height = 0;
    size_t m_lowest = 0;
    // Whether m_lowest is the line's row at the screen's last row, as the terminal told it.
    bool m_placed = false;
    // Whether the terminal rewraps its rows on a resize, once a resize told.
    enum class Rewrapping { kUnknown, kKeepsRows, kRewrapsRows };
    Rewrapping m_rewrapping = Rewrapping::kUnknown;
    // Whether the last question of where the cursor is followed a resize, and what each kind of
    // terminal would answer then: an answer to it that comes late still tells the kind.
    bool m_askedResized = false;
    CursorResized m_asked{};
};

} // namespace ovhost
