/* terminal.cpp - the terminal's modes, width and resizes. A resize is told through a pipe of
 * the watch's own, which the signal's handler writes to: a wait on the keys and the pipe wakes
 * for either, with no window for the signal to come unseen. A signal that ends the program
 * while a mode is set restores the terminal's mode from before first, in its handler, and then
 * ends the program as it would have; a stop gives the terminal back the same way, and the
 * continue after it sets the program's mode again and tells the watch, as a resize is told. */
#include "terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <utility>
#include <sys/ioctl.h>
#include <unistd.h>

#include "os_ending.h"

namespace ovhost {

namespace {

// The name of a terminal that cannot move its cursor.
constexpr const char* kDumbTerminal = "dumb";

// The width and height of a terminal that does not tell its own.
constexpr size_t kDefaultWidth = 80, kDefaultHeight = 24;

// What the watch's pipe tells: a resize, or a continue after a stop.
constexpr char kResizeByte = 1, kContinueByte = 2;

// The write end of the watch's pipe, for the signals' handlers; -1 without a watch.
volatile sig_atomic_t resizePipe = -1;
// Set when the pipe was told something since the watch read it last: asked at every key of a
// paste, it spares a read of the pipe for each.
volatile sig_atomic_t newsSent = 0;

void tellWatch(char byte) {
    const int fd = resizePipe;
    if (fd >= 0) {
        newsSent = 1;
        // The write fails only when thousands of changes wait untaken in the pipe already.
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

void noteResize(int) {
    const int saved = errno;
    tellWatch(kResizeByte);
    errno = saved;
}

// The signals whose default action goes on with the program or stops it: all others end it,
// after which the terminal is left in the mode it had before the program set one.
constexpr int kSignalsNotEnding[] = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                     SIGCONT, SIGCHLD, SIGURG,  SIGWINCH};

// The modes set, the terminal's file and mode from before the first of them (what a signal's
// handler restores) and the mode set last (what a continue after a stop sets again). The file
// is -1 while no mode is set; it is written after the mode before. The mode set last is kept
// twice, the copy in use named by an index turned after the other is written, so that a
// handler never reads one half written.
size_t modesSet = 0;
termios modeBefore{};
volatile sig_atomic_t modeBeforeFd = -1;
termios modeSet[2]{};
volatile sig_atomic_t modeSetIndex = 0;

void noteModeSet(const termios& mode) {
    const int next = 1 - modeSetIndex;
    modeSet[next] = mode;
    std::atomic_signal_fence(std::memory_order_release); // the mode before its index
    modeSetIndex = next;
}

// Whether the program's process group owns the terminal: only then is its mode the program's
// to change (a program in the background leaves it to the shell). Async-signal safe.
bool inForeground(int fd) {
    return tcgetpgrp(fd) == getpgrp();
}

// Restores the terminal's mode and ends the program by the signal's own action. Async-signal
// safe: tcsetattr, sigaction and raise only.
void restoreModeAndEnd(int signal) {
    ov::os::runEndingWorks(); // a save cut short leaves no temporary file, a table no room
    const int fd = modeBeforeFd;
    if (fd >= 0)
        tcsetattr(fd, TCSANOW, &modeBefore);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal); // delivered when the handler returns and the signal is unblocked
}

// A stop (Ctrl-Z while a command runs, or the shell's): gives the terminal back in the mode it
// had before, stops by the signal's own action, and once continued sets the program's mode
// again (the continue's handler does it too; a stop the system passes over, as it does for a
// program no shell can continue, comes back here at once). Async-signal safe.
void restoreModeAndStop(int signal) {
    const int saved = errno;
    const int fd = modeBeforeFd;
    const bool owned = fd >= 0 && inForeground(fd);
    if (owned)
        tcsetattr(fd, TCSANOW, &modeBefore);
    struct sigaction action {
    }, handler{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &handler);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signal);
    raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr); // stopped here until continued
    sigaction(signal, &handler, nullptr);
    if (owned && inForeground(fd))
        tcsetattr(fd, TCSANOW, &modeSet[modeSetIndex]);
    errno = saved;
}

// A continue after a stop: the shell may have set its own mode meanwhile and printed its
// lines, so the program's mode is set again and the watch told (the line is drawn anew).
// Continued in the background, the terminal stays the shell's. Async-signal safe.
void setModeAgain(int) {
    const int saved = errno;
    const int fd = modeBeforeFd;
    if (fd >= 0 && inForeground(fd)) {
        tcsetattr(fd, TCSANOW, &modeSet[modeSetIndex]);
        tellWatch(kContinueByte);
    }
    errno = saved;
}

// Handles the signals once, each whose action is the default one: a signal ignored (a program
// started to ignore the terminal's hangup goes on ignoring it) or handled already (by the
// sanitizers, by the program's own handler of Ctrl-C) is left as it is. SIGTTOU is blocked in
// the handlers, so that a program in the background restores the mode instead of being
// stopped for it.
void handleSignals() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        struct sigaction before {};
        // The handler of an ending signal that gives back what the libraries hold is taken
        // over: the one here gives it back too.
        if (sigaction(signal, nullptr, &before) != 0 ||
            (before.sa_handler != SIG_DFL && before.sa_handler != ov::os::endingSignalHandler))
            continue;
        const bool ending = std::find(std::begin(kSignalsNotEnding), std::end(kSignalsNotEnding),
                                      signal) == std::end(kSignalsNotEnding);
        struct sigaction action {};
        action.sa_handler = signal == SIGTSTP   ? restoreModeAndStop
                            : signal == SIGCONT ? setModeAgain
                            : ending            ? restoreModeAndEnd
                                                : nullptr;
        if (action.sa_handler == nullptr)
            continue;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGTTOU);
        action.sa_flags = ending ? 0 : SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

TerminalMode::TerminalMode(int fd, Kind kind) : m_fd(fd) {
    if (tcgetattr(fd, &m_saved) != 0)
        return;
    termios mode = m_saved;
    // Keys come one by one, not held to a line of the kernel's length.
    mode.c_lflag &= tcflag_t(~ICANON);
    if (kind != kEchoed) {
        mode.c_lflag &= tcflag_t(~ECHO);
        // A CR comes as the terminal sends it, so that a CR LF pasted is told from two Enters.
        mode.c_iflag &= tcflag_t(~ICRNL);
    }
    if (kind != kQuiet) // Ctrl-C comes as a key, cancelling the line, instead of as an interrupt
        mode.c_lflag &= tcflag_t(~ISIG);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    noteModeSet(mode); // before it is set: a continue meanwhile sets it
    m_ok = tcsetattr(fd, TCSANOW, &mode) == 0;
    if (!m_ok) {
        noteModeSet(m_saved);
    } else if (modesSet++ == 0) {
        modeBefore = m_saved;
        std::atomic_signal_fence(std::memory_order_release); // the mode before the file
        modeBeforeFd = fd;
        handleSignals();
    }
}

TerminalMode::~TerminalMode() {
    if (!m_ok)
        return;
    noteModeSet(m_saved);
    tcsetattr(m_fd, TCSANOW, &m_saved);
    if (--modesSet == 0) // the mode before is restored already
        modeBeforeFd = -1;
}

bool movesCursor(const char* name) {
    return name != nullptr && *name != '\0' && std::strcmp(name, kDumbTerminal) != 0;
}

size_t terminalWidth(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
}

size_t terminalHeight(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
        return size.ws_row;
    return kDefaultHeight;
}

ResizeWatch::ResizeWatch() {
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    newsSent = 0;
    resizePipe = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = noteResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &m_before);
}

ResizeWatch::~ResizeWatch() {
    if (m_pipe[0] < 0)
        return;
    sigaction(SIGWINCH, &m_before, nullptr);
    resizePipe = -1;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void ResizeWatch::takeNews() {
    newsSent = 0; // before the read: news told meanwhile sets it again
    char bytes[16];
    ssize_t n;
    if (m_pipe[0] >= 0)
        while ((n = read(m_pipe[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                (bytes[i] == kContinueByte ? m_continued : m_resized) = true;
}

bool ResizeWatch::resized() {
    takeNews();
    return std::exchange(m_resized, false);
}

bool ResizeWatch::hasNews() const {
    return m_resized || m_continued || newsSent != 0;
}

bool ResizeWatch::continued() {
    takeNews();
    if (m_continued) // the line is drawn anew at the width it has then
        m_resized = false;
    return std::exchange(m_continued, false);
}

} // namespace ovhost
