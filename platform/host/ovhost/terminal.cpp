/* terminal.cpp - the terminal's modes, width and resizes. A resize is told through a pipe of
 * the watch's own, which the signal's handler writes to: a wait on the keys and the pipe wakes
 * for either, with no window for the signal to come unseen. */
#include "terminal.h"

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ovhost {

namespace {

// The width of a terminal that does not tell its own.
constexpr size_t kDefaultWidth = 80;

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

} // namespace

TerminalMode::TerminalMode(int fd, Kind kind) : m_fd(fd) {
    if (tcgetattr(fd, &m_saved) != 0)
        return;
    termios mode = m_saved;
    mode.c_lflag &= tcflag_t(~(ICANON | ECHO));
    if (kind == kRaw) // Ctrl-C comes as a key, cancelling the line, instead of as an interrupt
        mode.c_lflag &= tcflag_t(~ISIG);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    m_ok = tcsetattr(fd, TCSANOW, &mode) == 0;
}

TerminalMode::~TerminalMode() {
    if (m_ok)
        tcsetattr(m_fd, TCSANOW, &m_saved);
}

size_t terminalWidth(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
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
