/* lineedit.h - line editing at the terminal: the line being typed with its cursor, the keys
 * that change it (characters, backspace, delete, left and right, home and end, up and down
 * through the lines typed before, Escape and Ctrl-C cancelling it) and reading a line in the
 * terminal's raw mode. */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ovhost {

class LineEditor {
public:
    enum Outcome { kEditing, kLine, kCancel, kEnd };

    /* Applies one key (the bytes the terminal sends for it, UTF-8 text as it comes):
     * kLine when Enter ends the line (line() holds it, and it joins the history), kCancel
     * for Escape alone or Ctrl-C, kEnd for Ctrl-D on an empty line, kEditing otherwise. */
    Outcome key(const std::string& bytes);
    const std::string& line() const { return m_line; }
    size_t cursor() const { return m_cursor; }
    /* Starts a new line. */
    void clear();

    /* Prints the prompt and reads one line from the terminal (input in raw mode, echo and
     * redraw on output; text printed before the prompt stays): kLine with the line, kCancel
     * when Escape or Ctrl-C cancelled it (the cursor left after the text typed), kEnd at the
     * end of input or when the input is no terminal. column is where the output stands on
     * its row before the prompt (the characters printed since the last line break): a line
     * longer than the terminal is wide wraps onto more rows, and the redraw goes back to
     * its first row. An Escape followed by no more bytes within a short wait, or by bytes
     * that form no key's sequence, is Escape alone; the keys typed after it are kept for
     * the next line. */
    Outcome readLine(int input, FILE* output, const std::string& prompt, size_t column,
                     std::string& line);

private:
    void moveLeft();
    void moveRight();
    void recall(int step);
    bool readKey(int input, std::string& key);
    bool readByte(int input, int waitMs, char& c);
    // The screen position of the line's text: m_origin plus the characters before it.
    size_t position(size_t byte) const;
    // Moves the terminal's cursor from where it is (m_shown) to a position.
    void moveTo(FILE* output, size_t to);
    // Rewrites the line from its first row and puts the cursor where it is in the text.
    void redraw(FILE* output);
    // Leaves the cursor after the text, on the row where the line ends.
    void moveToEnd(FILE* output);

    std::string m_line;
    size_t m_cursor = 0;
    std::vector<std::string> m_history;
    size_t m_recalled = 0; // index into the history while walking it; size() is the new line
    std::string m_unread;  // bytes read after an Escape alone, which belong to the next keys
    // While a line is read: the terminal's width, the column of its first row where the text
    // starts, and the position (that column plus characters) where the cursor stands.
    size_t m_width = 0;
    size_t m_origin = 0;
    size_t m_shown = 0;
};

} // namespace ovhost
