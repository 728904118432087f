/* terminal.cpp - the terminal's modes, width and resizes. A resize is told through a pipe of
 * the watch's own, which the signal's handler writes to: a wait on the keys and the pipe wakes
 * for either, with no window for the signal to come unseen. A signal that ends the program
 * while a mode is set restores the terminal's mode from before first, in its handler, and then
 * ends the program as it would have. */
#include "terminal.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ovhost {

namespace {

// The width and height of a terminal that does not tell its own.
constexpr size_t kDefaultWidth = 80, kDefaultHeight = 24;

// The write end of the watch's pipe, for the signal's handler; -1 without a watch.
volatile sig_atomic_t resizePipe = -1;

void noteResize(int) {
    const int fd = resizePipe;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already tells of a resize; nothing is lost when this write fails.
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

// The signals that end the program (a kill, the terminal closing, a Ctrl-\ typed), after which
// the terminal is left in the mode it had before the program set one.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// The modes set, and the terminal's file and mode from before the first of them: what a
// signal's handler restores. The file is -1 while no mode is set; it is written after the mode.
size_t modesSet = 0;
termios modeBefore{};
volatile sig_atomic_t modeBeforeFd = -1;

// Restores the terminal's mode and ends the program by the signal's own action. Async-signal
// safe: tcsetattr, sigaction and raise only.
void restoreModeAndEnd(int signal) {
    const int fd = modeBeforeFd;
    if (fd >= 0)
        tcsetattr(fd, TCSANOW, &modeBefore);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal); // delivered when the handler returns and the signal is unblocked
}

// Handles the ending signals once, each that is not ignored (a program started to ignore the
// terminal's hangup goes on ignoring it). SIGTTOU is blocked in the handler, so that a program
// in the background restores the mode instead of being stopped for it.
void restoreModeOnEndingSignals() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const int signal : kEndingSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = restoreModeAndEnd;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGTTOU);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

TerminalMode::TerminalMode(int fd, Kind kind) : m_fd(fd) {
    if (tcgetattr(fd, &m_saved) != 0)
        return;
    termios mode = m_saved;
    mode.c_lflag &= tcflag_t(~(ICANON | ECHO));
    // A CR comes as the terminal sends it, so that a CR LF pasted is told from two Enters.
    mode.c_iflag &= tcflag_t(~ICRNL);
    if (kind == kRaw) // Ctrl-C comes as a key, cancelling the line, instead of as an interrupt
        mode.c_lflag &= tcflag_t(~ISIG);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    m_ok = tcsetattr(fd, TCSANOW, &mode) == 0;
    if (m_ok && modesSet++ == 0) {
        modeBefore = m_saved;
        std::atomic_signal_fence(std::memory_order_release); // the mode before the file
        modeBeforeFd = fd;
        restoreModeOnEndingSignals();
    }
}

TerminalMode::~TerminalMode() {
    if (!m_ok)
        return;
    tcsetattr(m_fd, TCSANOW, &m_saved);
    if (--modesSet == 0) // the mode before is restored already
        modeBeforeFd = -1;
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

bool ResizeWatch::resized() {
    bool any = false;
    char bytes[16];
    if (m_pipe[0] >= 0)
        while (read(m_pipe[0], bytes, sizeof bytes) > 0)
            any = true;
    return any;
}

} // namespace ovhost
