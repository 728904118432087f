/* terminal.h - what the line editor asks of the terminal: its modes (no echo while commands
 * run, raw while a line is read), its width and height, and word of its resizes. */
#pragma once

#include <csignal>
#include <cstddef>
#include <termios.h>

namespace ovhost {

/* Sets a terminal's mode for a scope and restores the mode before at its end. Quiet: keys are
 * passed on as they come (a CR as a CR) and not echoed (the line editor shows them when it
 * reads them), Ctrl-C still interrupts. Raw: quiet, and Ctrl-C comes as a key too. Echoed (a
 * terminal that cannot move its cursor): keys are passed on one by one as they come, however
 * long the line, echoed and their CR taken as the terminal sets it, Ctrl-C and Ctrl-D coming
 * as keys. ok() is
 * false when the file is no terminal (nothing changed then). Modes nest, the scopes ending in
 * the reverse order; while one is set, every signal that ends the program by its default
 * action (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE and the rest) restores the
 * terminal's mode from before the first and then ends the program as it would have; only a
 * signal that cannot be caught leaves the terminal as the program set it, and a signal
 * ignored or handled already when the first mode is set is left so. A stop (SIGTSTP: Ctrl-Z
 * while the quiet mode lets it through, or the shell's) gives the terminal back in the mode
 * from before the first, then stops; a continue (SIGCONT) in the foreground sets the mode
 * set last again, whatever the shell set meanwhile. */
class TerminalMode {
public:
    enum Kind { kQuiet, kRaw, kEchoed };
    TerminalMode(int fd, Kind kind);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;
    bool ok() const { return m_ok; }

private:
    int m_fd;
    termios m_saved{};
    bool m_ok = false;
};

/* Whether a terminal of the name (TERM's value; null when TERM is not set) moves its cursor and
 * answers where it is: not one that names itself dumb (an editor's shell buffer) or has no
 * name. */
bool movesCursor(const char* name);

/* The terminal's width in columns; 80 when the file is no terminal or it does not tell. */
size_t terminalWidth(int fd);

/* The terminal's height in rows; 24 when the file is no terminal or it does not tell. */
size_t terminalHeight(int fd);

/* Notes the terminal's resizes (SIGWINCH) for a scope, and the continues after a stop while a
 * mode is set: fd() turns readable when one came, so that a wait for keys wakes for it too;
 * resized() answers whether a resize came since it was asked last, continued() whether a
 * continue came (the screen then holds what the shell printed meanwhile, at the width the
 * terminal has then: a resize before it is taken with it). One watch at a time; the resize
 * signal's handling before it is restored at its end. */
class ResizeWatch {
public:
    ResizeWatch();
    ~ResizeWatch();
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;
    int fd() const { return m_pipe[0]; }
    bool resized();
    bool continued();
    /* Whether a resize or a continue came that resized() or continued() has not answered yet;
     * it stays to be answered. */
    bool hasNews() const;

private:
    // Reads what the pipe tells into the flags.
    void takeNews();

    int m_pipe[2] = {-1, -1};
    struct sigaction m_before {};
    bool m_resized = false;
    bool m_continued = false;
};

} // namespace ovhost
