/* Tests of the console host at a terminal: sessions typed into a pseudo-terminal, judged by
 * what the screen and the command-line log show. */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sstream>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "ovhost_run.h"

namespace {

// How long the screen may take to show what a step waits for: far beyond what a session
// needs, so that a fault fails the test instead of hanging it.
constexpr int kScreenWaitMs = 60000;

// Reads the terminal's screen until it shows the text after from (false at its end or when
// nothing more comes within the wait).
bool readUntil(int master, std::string& screen, size_t from, const std::string& text) {
    char buffer[256];
    pollfd ready = {master, POLLIN, 0};
    while (screen.find(text, from) == std::string::npos) {
        if (poll(&ready, 1, kScreenWaitMs) <= 0)
            return false;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        screen.append(buffer, size_t(n));
    }
    return true;
}

// Waits until the terminal's local modes of the mask are those wanted; false when they do not
// come.
bool awaitModes(int master, tcflag_t mask, tcflag_t wanted) {
    termios mode{};
    for (int tick = 0; tick < kScreenWaitMs / 10; ++tick, usleep(10000))
        if (tcgetattr(master, &mode) == 0 && (mode.c_lflag & mask) == wanted)
            return true;
    return false;
}

// Waits until the program's line editor reads the terminal key by key (raw, or echoed at a
// terminal that cannot move its cursor): before that a Ctrl-C typed interrupts instead of
// coming as a key.
void awaitLineEditor(int master) {
    awaitModes(master, ICANON | ISIG, 0);
}

// One step of a session: once the screen shows the text (after what the step before typed)
// and the line editor reads, the keys are typed; with columns, the terminal is first resized
// to that width; ahead, the keys are typed at once, while a command may still run; with a
// pause, they are typed that long after the screen showed the text.
struct Step {
    std::string shown;
    std::string typed;
    unsigned short columns = 0;
    bool ahead = false;
    int pauseMs = 0;
};

// Where the output stands when the terminal took a width.
struct Resize {
    size_t at;
    unsigned short columns;
};

// The size of the sessions' terminal, and its tab stops.
constexpr unsigned short kColumns = 80, kRows = 24;
constexpr size_t kTabStop = 8;

// The terminal the sessions name (TERM), whatever terminal the tests run at: one that moves its
// cursor.
constexpr const char* kSessionTerminal = "xterm";

// Runs the console host with the arguments in this process, as a terminal's session starts it:
// every signal's action the default one, no core file left, TERM the terminal's name (not set
// when null); with a tee log, its standard output a pipe to tee writing that log (ovhost | tee).
[[noreturn]] void runHostHere(const std::vector<std::string>& arguments, const char* terminal,
                              const std::string& teeLog = "") {
    int piped[2];
    if (!teeLog.empty() && pipe(piped) == 0) {
        if (fork() == 0) {
            // The host leads the terminal's session here, so its end hangs the terminal up:
            // tee, as a shell's pipeline member would, writes the output to its end all the same.
            std::signal(SIGHUP, SIG_IGN);
            dup2(piped[0], STDIN_FILENO);
            close(piped[0]);
            close(piped[1]);
            execlp("tee", "tee", teeLog.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        dup2(piped[1], STDOUT_FILENO);
        close(piped[0]);
        close(piped[1]);
    }
    if (terminal != nullptr)
        setenv("TERM", terminal, 1);
    else
        unsetenv("TERM");
    const std::string program = ovtest::fromEnv("OV_BIN_DIR") + "/ovhost";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (int signal = 1; signal < NSIG; ++signal)
        std::signal(signal, SIG_DFL);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Starts the console host with the arguments on a new pseudo-terminal of the sessions' size
// (as runHostHere runs it); answers its process (-1 when it could not start) and the
// terminal's master side in master. As a job, it is started as a shell with job control
// starts one: in a process group of its own that owns the terminal, its parent (playing the
// shell, waiting for it to end and ending with its status) in the terminal's session, so that
// a stop reaches it (the system passes over the stops of a process group no shell could
// continue).
pid_t startAtTerminal(const std::vector<std::string>& arguments, int& master, bool asJob = false,
                      const char* terminal = kSessionTerminal, const std::string& teeLog = "") {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    int job[2] = {-1, -1}; // the host's process, told by its parent
    if (asJob && pipe(job) != 0)
        return -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return -1;
    }
    if (pid == 0 && !asJob)
        runHostHere(arguments, terminal, teeLog);
    if (pid == 0) {
        const pid_t host = fork();
        if (host == 0) {
            setpgid(0, 0);
            std::signal(SIGTTOU, SIG_IGN); // taking the terminal from the background
            tcsetpgrp(STDIN_FILENO, getpid());
            runHostHere(arguments, terminal);
        }
        [[maybe_unused]] const ssize_t told = write(job[1], &host, sizeof host);
        int status = 0;
        while (host > 0 && waitpid(host, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    if (!asJob)
        return pid;
    close(job[1]);
    pid_t host = -1;
    if (read(job[0], &host, sizeof host) != ssize_t(sizeof host))
        host = -1;
    close(job[0]);
    return host;
}

// Whether the terminal is in the mode a program started at it finds: echo, lines, signals
// and CR taken as LF.
bool modeAsFound(int master) {
    termios mode{};
    return tcgetattr(master, &mode) == 0 &&
           (mode.c_lflag & (ECHO | ICANON | ISIG)) == tcflag_t(ECHO | ICANON | ISIG) &&
           (mode.c_iflag & ICRNL) == tcflag_t(ICRNL);
}

// Waits until the process is stopped; false when it does not stop.
bool awaitStop(pid_t pid) {
    for (int tick = 0; tick < kScreenWaitMs / 10; ++tick, usleep(10000)) {
        const std::string stat = ovtest::readFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t state = stat.rfind(") ");
        if (state != std::string::npos && stat.compare(state + 2, 1, "T") == 0)
            return true;
    }
    return false;
}

// Runs the console host with the arguments on a new pseudo-terminal (its output piped through
// tee to teeLog where that is given) and types the steps; answers its exit status (-1 when it
// did not end by itself), the screen in screen and the resizes in resizes. A step whose text
// never shows fails the test and ends the session.
int typeAtTerminal(const std::vector<std::string>& arguments, const std::vector<Step>& steps,
                   std::string& screen, std::vector<Resize>& resizes,
                   const char* terminal = kSessionTerminal, const std::string& teeLog = "") {
    int master = -1;
    const pid_t pid = startAtTerminal(arguments, master, false, terminal, teeLog);
    if (pid < 0)
        return -1;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    size_t from = 0; // where the output since the last keys typed starts
    bool shown = true;
    for (const Step& step : steps) {
        shown = readUntil(master, screen, from, step.shown);
        if (!shown) {
            ADD_FAILURE() << "the screen never showed \"" << step.shown << "\":\n" << screen;
            kill(pid, SIGKILL);
            break;
        }
        if (!step.ahead)
            awaitLineEditor(master);
        usleep(useconds_t(step.pauseMs) * 1000);
        from = screen.size();
        if (step.columns != 0) {
            size.ws_col = step.columns;
            ioctl(master, TIOCSWINSZ, &size);
            resizes.push_back({from, step.columns});
        }
        if (write(master, step.typed.data(), step.typed.size()) != ssize_t(step.typed.size()))
            ADD_FAILURE() << "cannot type " << step.typed;
    }
    if (shown)
        readUntil(master, screen, from, "\x01"); // never shown: reads to the end of the output
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int typeAtTerminal(const std::vector<std::string>& arguments, const std::vector<Step>& steps,
                   std::string& screen) {
    std::vector<Resize> resizes;
    return typeAtTerminal(arguments, steps, screen, resizes);
}

// The folder of the tests' scripts.
std::string scriptFolder() {
    return ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/ovhost/tests";
}

// The rows a terminal of the sessions' size shows after the output (a terminal emulator
// plays the terminal, resized where the session resized it), blanks at their ends removed.
std::vector<std::string> rowsShown(const std::string& output,
                                   const std::vector<Resize>& resizes = {}) {
    std::ofstream("terminal_output.bin", std::ios::binary) << output;
    std::ofstream("terminal_rows.py") << R"(import sys
sys.path.insert(0, sys.argv[4])
import pyte
from wide_wrapping_screen import Screen
screen = Screen(int(sys.argv[1]), int(sys.argv[2]))
stream = pyte.ByteStream(screen)
output = open(sys.argv[3], "rb").read()
done = 0
for resize in sys.argv[5:]:
    at, columns = map(int, resize.split(":"))
    stream.feed(output[done:at])
    screen.resize(screen.lines, columns)
    done = at
stream.feed(output[done:])
print("\n".join(row.rstrip() for row in screen.display))
)";
    std::vector<std::string> arguments{"terminal_rows.py", std::to_string(kColumns),
                                       std::to_string(kRows), "terminal_output.bin",
                                       scriptFolder()};
    for (const Resize& resize : resizes)
        arguments.push_back(std::to_string(resize.at) + ":" + std::to_string(resize.columns));
    std::istringstream shown(ovtest::outputOf("/usr/bin/python3", arguments));
    std::vector<std::string> rows;
    for (std::string row; std::getline(shown, row);)
        rows.push_back(row);
    return rows;
}

// A terminal that rewraps its rows when it is resized, as tmux and VTE do: a tmux server of
// the test's own runs the console host in a window resized at will, and reads its pane's rows.
// With late, its answers to where the cursor is come that many seconds late or "never" (a slow
// link between: late_answers.py runs the host).
class RewrappingTerminal {
public:
    explicit RewrappingTerminal(unsigned short columns, const std::string& late = "")
        : m_socket("/tmp/ovhost-rewrap-" + std::to_string(getpid()) + ".sock") {
        char directory[4096];
        const std::string here = getcwd(directory, sizeof directory) ? directory : ".";
        std::vector<std::string> command{
            "new-session",        "-d", "-c", here, "-x", std::to_string(columns), "-y",
            std::to_string(kRows)};
        if (!late.empty())
            command.insert(command.end(),
                           {"/usr/bin/python3", scriptFolder() + "/late_answers.py", late});
        // The host with arguments: tmux runs a command of more than one word without a shell.
        command.insert(command.end(),
                       {ovtest::fromEnv("OV_BIN_DIR") + "/ovhost", "--log", "rewrapping.log", ";",
                        "set-option", "-g", "window-size", "manual"});
        tmux(command, &m_started);
    }
    ~RewrappingTerminal() {
        tmux({"kill-server"});
        std::remove(m_socket.c_str());
    }
    RewrappingTerminal(const RewrappingTerminal&) = delete;
    RewrappingTerminal& operator=(const RewrappingTerminal&) = delete;
    bool started() const { return m_started; }

    // The pane's rows, those scrolled off it first, blanks at their ends and the empty rows
    // after the last text removed.
    std::vector<std::string> rows() const {
        std::istringstream shown(tmux({"capture-pane", "-p", "-S", "-"}));
        std::vector<std::string> rows;
        for (std::string row; std::getline(shown, row);)
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }
    // Waits until the last row shows the text at its end; false when it does not come.
    bool ends(const std::string& text) const {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWaitMs);
        for (; std::chrono::steady_clock::now() < deadline; usleep(10000)) {
            const std::vector<std::string> shown = rows();
            if (!shown.empty() && shown.back().size() >= text.size() &&
                shown.back().compare(shown.back().size() - text.size(), text.size(), text) == 0)
                return true;
        }
        return false;
    }
    // The rows the pane shows now, without those scrolled off it, blanks at their ends removed.
    std::vector<std::string> screen() const {
        std::istringstream shown(tmux({"capture-pane", "-p"}));
        std::vector<std::string> rows;
        for (std::string row; std::getline(shown, row);)
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        return rows;
    }
    // Where the cursor stands: its column and its row, counted as rows() counts them (and as
    // screen() does with scrolled is false).
    std::pair<size_t, size_t> cursor(bool scrolled = true) const {
        std::istringstream shown(
            tmux({"display-message", "-p", "#{cursor_x} #{cursor_y} #{history_size}"}));
        size_t column = 0, row = 0, history = 0;
        shown >> column >> row >> history;
        return {column, row + (scrolled ? history : 0)};
    }
    // Waits until a test of the pane holds; false when it does not come.
    bool shows(const std::function<bool()>& holds) const {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWaitMs);
        for (; std::chrono::steady_clock::now() < deadline; usleep(10000))
            if (holds())
                return true;
        return false;
    }
    void type(const std::string& keys) { tmux({"send-keys", "-l", keys}); }
    // Resizes the window and waits until the console host's terminal has the new width (tmux
    // tells its programs a little after it rewrapped its rows): keys typed after it come after
    // the resize. False when the width does not come.
    bool resize(unsigned short columns) { return resize(std::vector<unsigned short>{columns}); }
    // Resizes the window to each width in turn in one command of the server, or in commands
    // apartMs apart (as a window's edge dragged gives them), and waits until the console host's
    // terminal has the last.
    bool resize(const std::vector<unsigned short>& widths, int apartMs = 0) {
        const std::string tty = tmux({"display-message", "-p", "#{pane_tty}"});
        bool resized = true;
        std::vector<std::string> commands;
        for (unsigned short width : widths) {
            if (!commands.empty())
                commands.push_back(";");
            for (const std::string& word :
                 {std::string("resize-window"), std::string("-x"), std::to_string(width)})
                commands.push_back(word);
            if (apartMs > 0 && width != widths.back()) {
                bool done = false;
                tmux(commands, &done);
                resized = resized && done;
                commands.clear();
                usleep(useconds_t(apartMs) * 1000);
            }
        }
        bool done = false;
        tmux(commands, &done);
        resized = resized && done;
        const unsigned short columns = widths.back();
        if (!resized || tty.empty())
            return false;
        const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_RDONLY | O_NOCTTY);
        winsize size{};
        for (int tick = 0; fd >= 0 && tick < kScreenWaitMs / 10; ++tick, usleep(10000))
            if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col == columns)
                break;
        if (fd >= 0)
            close(fd);
        return size.ws_col == columns;
    }

private:
    // Runs a command of the test's tmux server: what it printed, and in *done whether it did it.
    std::string tmux(std::vector<std::string> arguments, bool* done = nullptr) const {
        arguments.insert(arguments.begin(), {"-S", m_socket, "-f", "/dev/null"});
        int status = -1;
        std::string output = ovtest::outputOf("tmux", arguments, &status);
        if (done != nullptr)
            *done = status == 0;
        return output;
    }

    std::string m_socket;
    bool m_started = false;
};

// Text of one column a character as a terminal of a width wraps it into rows.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> rows;
    for (size_t at = 0; at < text.size() || at == 0; at += width)
        rows.push_back(text.substr(at, width));
    return rows;
}

// The rows after the first that is the row above, and the cursor's place among them (rows
// and cursor as RewrappingTerminal tells them): empty when no row is the one above.
struct LineShown {
    std::vector<std::string> rows;
    std::pair<size_t, size_t> cursor;
    bool operator==(const LineShown& other) const {
        return rows == other.rows && cursor == other.cursor;
    }
};
void PrintTo(const LineShown& shown, std::ostream* out) {
    *out << ::testing::PrintToString(shown.rows) << " cursor at column " << shown.cursor.first
         << " of row " << shown.cursor.second;
}
LineShown lineBelow(const std::vector<std::string>& rows, std::pair<size_t, size_t> cursor,
                    const std::string& above) {
    const auto row = std::find(rows.begin(), rows.end(), above);
    if (row == rows.end())
        return {rows, cursor};
    const size_t first = size_t(row - rows.begin()) + 1;
    return {{row + 1, rows.end()}, {cursor.first, cursor.second - first}};
}

} // namespace

// At the terminal the line editor shows what is typed; the prompt shows the answer once.
TEST(OvhostTerminal, AnAnswerTypedAtTheTerminalShowsOnce) {
    for (const char* file : {"typed.log", "typed.dxf"})
        std::remove(file);
    std::string screen;
    EXPECT_EQ(typeAtTerminal({"--log", "typed.log"},
                             {{"Command: ", "SAVEAS\r"},
                              {"<Dwg>: ", "dxf\r"},
                              {"as: ", "typed.dxf\r"},
                              {"Command: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    std::string log = ovtest::readFile("typed.log");
    EXPECT_NE(log.find("Save drawing as: typed.dxf\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("typed.dxf\ntyped.dxf"), std::string::npos) << log;
    size_t first = screen.find("typed.dxf");
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_EQ(screen.find("typed.dxf", first + 1), std::string::npos) << screen;
    EXPECT_TRUE(std::ifstream("typed.dxf").good());
}

// Enter alone at the command prompt repeats the last command, which shows on a line of its
// own; before any command it does nothing, and a Lisp expression typed between is no command.
TEST(OvhostTerminal, EnterAloneRepeatsTheLastCommand) {
    const std::string again = "\r\nLINE\r\nSpecify first point: ", repeated = "Command: " + again;
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "\r"},
                              {"\r\nCommand: ", "LINE\r"},
                              {"Specify first point: ", "0,0\r"},
                              {"[Undo]: ", "10,0\r"},
                              {"[Undo]: ", "\r"},
                              {"Command: ", "\r"},
                              {again, "0,0\r"},
                              {"[Undo]: ", "0,5\r"},
                              {"[Undo]: ", "\r"},
                              {"Command: ", "(+ 1 2)\r"},
                              {"3\r\nCommand: ", "\r"},
                              {again, "5,5\r"},
                              {"[Undo]: ", "6,6\r"},
                              {"[Undo]: ", "\r"},
                              {"Command: ", "(sslength (ssget \"X\"))\r"},
                              {"3\r\nCommand: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "N\r"}},
                             screen),
              0)
        << screen;
    EXPECT_EQ(ovtest::countOf(screen, repeated), 2u) << screen;
    EXPECT_EQ(screen.find("Unknown command"), std::string::npos) << screen;
}

// Answers typed on one line with their command are shown after the prompts that take them,
// as a script line's are; the answer typed at a prompt shows once.
TEST(OvhostTerminal, AnswersTypedWithTheirCommandShowAfterTheirPrompts) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "LINE 0,0 10,0\r"},
                              {"10,0\r\nSpecify next point or [Undo]: ", "10,5\r"},
                              {"[Undo]: ", "\r"},
                              {"Command: ", "FILEDIA 0\r"},
                              {"Command: ", "(getvar \"FILEDIA\")\r"},
                              {"0\r\nCommand: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "N\r"}},
                             screen),
              0)
        << screen;
    const std::vector<std::string> rows = rowsShown(screen);
    for (const char* row :
         {"Command: LINE 0,0 10,0", "Specify first point: 0,0",
          "Specify next point or [Undo]: 10,0", "Specify next point or [Undo]: 10,5",
          "Command: FILEDIA 0", "Enter new value for FILEDIA <1>: 0"})
        EXPECT_EQ(std::count(rows.begin(), rows.end(), row), 1) << row << "\n" << screen;
}

// Escape alone and Ctrl-C cancel the line or prompt at hand; a Lisp prompt shows alone, and a
// cancel fails that Lisp call at once.
TEST(OvhostTerminal, EscapeAndCtrlCCancelThePromptAtHand) {
    std::remove("cancel.log");
    const std::string cancelled = "*Cancel*\r\nCommand: ";
    std::string screen;
    EXPECT_EQ(typeAtTerminal(
                  {"--log", "cancel.log"},
                  {{"Command: ", "\x1b"},                   // Escape alone at the command prompt
                   {cancelled, "LINE\r"},                   // then a command, typed later
                   {"Specify first point: ", "\x1b"},       // Escape at a command's prompt
                   {cancelled, "LINE\r"},                   //
                   {"Specify first point: ", "\x03"},       // Ctrl-C at a command's prompt
                   {cancelled, "LAYER\r"},                  //
                   {"Enter an option [", "\x03"},           // and at its keyword prompt
                   {cancelled, "(getstring \"Name: \")\r"}, // a command typed at a Lisp prompt
                   {"\r\nName: ", "LINE\r"},                // is its answer
                   {"\"LINE\"\r\nCommand: ", "(ssget)\r"},  //
                   {"Select objects: ", "\r"},              //
                   {"Command: ", "(vl-catch-all-error-message (vl-catch-all-apply 'getstring "
                                 "'(\"Name: \")))\r"},                   //
                   {"\r\nName: ", "\x03"},                               // cancels that call
                   {"\"Function cancelled\"\r\nCommand: ", "(+ 1 2)\r"}, // and nothing after it
                   {"3\r\nCommand: ", "QUIT\r"}},
                  screen),
              1) // the commands cancelled count as failures
        << screen;
    for (const char* wrong : {"Name: Command:", "Select objects: Command:", "Unknown command"})
        EXPECT_EQ(screen.find(wrong), std::string::npos) << wrong << "\n" << screen;
    const std::string log = ovtest::readFile("cancel.log");
    EXPECT_NE(log.find("Name: *Cancel*\n\"Function cancelled\"\n(+ 1 2)\n3\n"), std::string::npos)
        << log;
}

// A message box answered at the terminal takes its buttons' first letters: Cancel keeps the
// session going, No ends it.
TEST(OvhostTerminal, AMessageBoxTakesTheButtonsFirstLetters) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "LINE 0,0 10,0\r"},
                              {"Specify next point", "\r"},
                              {"Command: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "c\r"}, // Cancel: the session goes on
                              {"Command: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "N\r"}},
                             screen),
              1) // the QUIT cancelled counts as a failure
        << screen;
}

// Escape or Ctrl-C at ssget's "Select objects:" fails the call as at any other prompt, and
// vl-catch-all-apply catches it; Enter alone selects nothing and answers nil.
TEST(OvhostTerminal, CancellingSsgetFailsTheCall) {
    const std::string caught = "(vl-catch-all-error-message (vl-catch-all-apply 'ssget nil))\r";
    const std::string failed = "\"Function cancelled\"\r\nCommand: ";
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", caught},
                              {"Select objects: ", "\x1b"},
                              {failed, caught},
                              {"Select objects: ", "\x03"},
                              {failed, "(ssget)\r"},
                              {"Select objects: ", "\r"},
                              {"nil\r\nCommand: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
}

// A message box at the terminal is read by the line editor: Escape chooses Cancel, an answer
// that is none of the buttons is told what is taken, and the arrow keys edit the answer.
TEST(OvhostTerminal, AMessageBoxIsAnsweredThroughTheLineEditor) {
    std::remove("box.txt");
    std::string screen;
    EXPECT_EQ(typeAtTerminal({"--transcript", "box.txt"},
                             {{"Command: ", "LINE 0,0 10,0\r"},
                              {"Specify next point", "\r"},
                              {"Command: ", "CLOSE\r"},
                              {"(default Cancel)? ", "\x1b"},
                              {"Command: ", "QUIT\r"},
                              {"(default Cancel)? ", "maybe\r"},
                              {"(default Cancel)? ", "o\x1b[DN\r"}}, // "o", left, "N": No
                             screen),
              1) // the CLOSE cancelled counts as a failure
        << screen;
    EXPECT_NE(screen.find("(default Cancel)? Cancel\r\nCommand: "), std::string::npos) << screen;
    EXPECT_NE(screen.find("\"maybe\" is none of Yes/No/Cancel: type one of them or its first "
                          "letters, or nothing for Cancel."),
              std::string::npos)
        << screen;
    const std::string transcript = ovtest::readFile("box.txt");
    EXPECT_NE(transcript.find("| Cancel (terminal)\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("| No (terminal)\n"), std::string::npos) << transcript;
}

// A dialog at the terminal says what may be typed, lists it all for "?", and Escape cancels
// it: a dialog-language dialog and a window's dialog.
TEST(OvhostTerminal, ADialogSaysWhatMayBeTypedAndEscapeCancelsIt) {
    std::ofstream("terminal.dcl") << "terminal : dialog { label = \"Terminal\"; ok_cancel; }\n";
    const struct {
        const char* command;
        const char* hint;
        const char* listed;
        const char* cancelled;
    } dialogs[] = {
        {"(progn (new_dialog \"terminal\" (load_dialog \"terminal.dcl\")) (start_dialog))\r",
         "[OK, cancel or an action on a tile; ? lists them] (default OK)? ",
         "double <key> <position>    double-click a list item", "cancel\r\n0\r\nCommand: "},
        {"OPTIONS\r", "[OK, Cancel or an action on a control; ? lists them] (default OK)? ",
         "page <tab>                 show a page of the tabs", "Cancel\r\nCommand: "},
    };
    for (const auto& dialog : dialogs) {
        std::string screen;
        typeAtTerminal({},
                       {{"Command: ", dialog.command},
                        {dialog.hint, "?\r"},
                        {dialog.hint, "\x1b"},
                        {dialog.cancelled, "QUIT\r"}},
                       screen);
        EXPECT_NE(screen.find(dialog.listed), std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string(dialog.hint) + dialog.cancelled), std::string::npos)
            << screen;
        EXPECT_EQ(screen.find("error"), std::string::npos) << screen;
    }
}

// Enter in a dialog presses its default button: the note typed in a dialog-language dialog
// is kept, and OPTIONS ends with OK on the page chosen by its number.
TEST(OvhostTerminal, EnterInADialogPressesItsDefaultButton) {
    const std::string examples = ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/examples/host/";
    for (const char* file : {"pick_item.lsp", "pick_item.dcl"})
        std::ofstream(file, std::ios::binary) << ovtest::readFile(examples + file);
    std::remove("enter.tr");
    std::string screen;
    EXPECT_EQ(typeAtTerminal({"--load", "ovtesttab.arx", "--transcript", "enter.tr"},
                             {{"Command: ", "(load \"pick_item\")\r"},
                              {"Command: ", "PICKITEM\r"},
                              {"(default OK)? ", "type note pump seal\r"},
                              {"(default OK)? ", "\r"},
                              {"Command: ", "OPTIONS\r"},
                              {"(default OK)? ", "page 2\r"},
                              {"(default OK)? ", "\r"},
                              {"Command: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    EXPECT_NE(screen.find("Chosen: DN50, note: pump seal"), std::string::npos) << screen;
    const std::string transcript = ovtest::readFile("enter.tr");
    // The page chosen shows, and Enter answered it with OK.
    const size_t page = transcript.find("tabs \"Test\" of {System|Test}");
    ASSERT_NE(page, std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("| OK (terminal)\n", page) + std::string("| OK (terminal)").size(),
              transcript.find('\n', page))
        << transcript;
    EXPECT_EQ(transcript.find("error"), std::string::npos) << transcript;
}

// A line wider than the terminal wraps onto the rows below; typed, and edited across its
// rows (Home, End), it shows once as it stands, whether it ends inside a row or at the end
// of one.
TEST(OvhostTerminal, ALineWiderThanTheTerminalShowsOnce) {
    const std::string before = "Command: (+ 1 (strlen \"", after = "\"))";
    for (size_t rows : {1, 2, 3}) {
        // The line ends at the end of its last row, or half a row before it.
        for (size_t shorter : {size_t(0), size_t(kColumns / 2)}) {
            const std::string text(rows * kColumns - shorter - before.size() - after.size(), 'x');
            std::string screen;
            EXPECT_EQ(
                typeAtTerminal({},
                               {{"Command: ", "(strlen \"" + text + "\")\x1b[H(+ 1 \x1b[F)\r"},
                                {"\r\nCommand: ", "QUIT\r"}},
                               screen),
                0);
            const std::vector<std::string> shown = rowsShown(screen);
            const auto first =
                std::find(shown.begin(), shown.end(), (before + text + after).substr(0, kColumns));
            ASSERT_NE(first, shown.end()) << screen;
            std::string line;
            for (auto row = first; row != shown.end() && row != first + long(rows); ++row)
                line += *row;
            EXPECT_EQ(line, before + text + after) << screen;
            ASSERT_LT(size_t(first - shown.begin()) + rows, shown.size());
            EXPECT_EQ(first[long(rows)], std::to_string(text.size() + 1)) << screen;
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                    [](const std::string& row) {
                                        return row.find("strlen") != std::string::npos;
                                    }),
                      1)
                << screen;
        }
    }
}

// The keys the line editor does not know are read whole and change nothing, and no key after
// them is lost: each is typed inside a string whose length shows what the line held. A tab is
// kept, and drawn to the next tab stop.
TEST(OvhostTerminal, UnknownKeysAreReadWholeAndATabIsKept) {
    const struct {
        const char* key;
        const char* name;
        size_t length; // of "a<key>b"
    } keys[] = {
        {"\x1b"
         "b",
         "Alt-b", 2},
        {"\x1b[[A", "F1 of the Linux console", 2},
        {"\x1bOP", "F1 of xterm", 2},
        {"\x1b[15~", "F5", 2},
        {"\x1b[1;5C", "Ctrl-Right", 2},
        {"\x1b[Z", "Shift-Tab", 2},
        {"\x1b\x7f", "Alt-Backspace", 2},
        {"\x1bOO", "Escape and O typed at once", 2},
        {"\x1b\xc3\xa4", "Alt-\xc3\xa4", 2},
        {"\t", "tab", 3},
    };
    std::vector<Step> steps;
    std::string shown = "Command: ";
    for (const auto& key : keys) {
        steps.push_back({shown, std::string("(strlen \"a") + key.key + "b\")\r"});
        shown = std::to_string(key.length) + "\r\nCommand: ";
    }
    steps.push_back({shown, "QUIT\r"});
    std::string screen;
    EXPECT_EQ(typeAtTerminal({}, steps, screen), 0) << screen;
    for (const auto& key : keys) {
        const std::string answer = "\")\r\n" + std::to_string(key.length) + "\r\n";
        EXPECT_NE(screen.find(answer), std::string::npos) << key.name << "\n" << screen;
    }
    for (const char* wrong : {"Unknown command", "*Cancel*", "error"})
        EXPECT_EQ(screen.find(wrong), std::string::npos) << wrong << "\n" << screen;
    const std::string typed = "Command: (strlen \"a";
    const std::string tab(kTabStop - typed.size() % kTabStop, ' ');
    const std::vector<std::string> rows = rowsShown(screen);
    EXPECT_NE(std::find(rows.begin(), rows.end(), typed + tab + "b\")"), rows.end()) << screen;
}

// A prompt holding a tab stays as the terminal showed it while the answer is typed, and the
// answer's tab is kept and drawn to the next tab stop.
TEST(OvhostTerminal, APromptHoldingATabStaysWhileTheAnswerIsTyped) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "(getstring T \"\\tName: \")\r"},
                              {"Name: ", "Al\tBo\x1b[D\x1b[Dx\r"},
                              {"Command: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    const std::vector<std::string> rows = rowsShown(screen);
    const std::string prompt = std::string(kTabStop, ' ') + "Name: Al"; // 16 columns
    EXPECT_NE(std::find(rows.begin(), rows.end(), prompt + std::string(kTabStop, ' ') + "xBo"),
              rows.end())
        << screen;
    EXPECT_NE(screen.find("\"Al\\txBo\""), std::string::npos) << screen;
}

// Keys typed while a command runs are not echoed among its output: the prompt that takes them
// shows them, once.
TEST(OvhostTerminal, KeysTypedAheadShowOnceAtThePromptThatTakesThem) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "(repeat 300000 (setq i 1))\r"},
                              {"(setq i 1))\r\n", "(+ 1 2)\r", 0, true},
                              {"3\r\nCommand: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    const std::vector<std::string> rows = rowsShown(screen);
    EXPECT_EQ(std::count_if(
                  rows.begin(), rows.end(),
                  [](const std::string& row) { return row.find("(+ 1 2)") != std::string::npos; }),
              1)
        << screen;
    const auto typed = std::find(rows.begin(), rows.end(), "Command: (+ 1 2)");
    ASSERT_NE(typed, rows.end()) << screen;
    ASSERT_NE(typed + 1, rows.end());
    EXPECT_EQ(typed[1], "3") << screen;
}

// Ctrl-D on an empty line quits at the command prompt as QUIT does, asking about the changes
// not saved, and cancels any other prompt as Escape does: a point prompt and the question.
TEST(OvhostTerminal, CtrlDQuitsAtTheCommandPromptAndCancelsAnyOther) {
    std::remove("ctrl-d.log");
    const std::string cancelled = "*Cancel*\r\nCommand: ";
    std::string screen;
    EXPECT_EQ(typeAtTerminal({"--log", "ctrl-d.log"},
                             {{"Command: ", "LINE 0,0 10,0\r"},
                              {"Specify next point", "\r"},
                              {"Command: ", "LINE\r"},
                              {"Specify first point: ", "\x04"}, // cancels the point prompt
                              {cancelled, "ab\x04"},             // on a line typed: nothing
                              {"ab", "\x7f\x7f\x04"},            // on the line emptied: quits
                              {"(default Cancel)? ", "\x04"},    // cancels the question
                              {"Command: ", "\x04"},             //
                              {"(default Cancel)? ", "N\r"}},
                             screen),
              1) // the LINE and the QUIT cancelled count as failures
        << screen;
    EXPECT_NE(screen.find("Specify first point: " + cancelled), std::string::npos) << screen;
    const std::vector<std::string> rows = rowsShown(screen);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Command: QUIT"), 2) << screen;
    EXPECT_NE(screen.find("(default Cancel)? Cancel\r\nCommand: "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("not saved"), std::string::npos) << screen;
    const std::string log = ovtest::readFile("ctrl-d.log");
    EXPECT_EQ(ovtest::countOf(log, "\nQUIT\n"), 2u) << log;
}

// A line drawn at one width is drawn again at the terminal's new width when it is resized,
// and edited there: it shows once, wrapped at the new width. The terminal keeps its rows as
// drawn (as xterm and the Linux console do) and never answers where its cursor is; after each
// resize but the last a digit is typed, so that each is drawn before the next comes. Its kind
// never told, the line is drawn again from the row right for both kinds: where the terminal was
// widened, stale rows of the line may stay above it, never below.
TEST(OvhostTerminal, AResizedTerminalShowsTheLineOnceAtItsNewWidth) {
    const std::string text(80, 'x'); // "Command: (strlen \"" and the text: 98 columns in all
    const std::vector<std::vector<unsigned short>> resizes = {
        {60}, {30}, {100}, {120, 60, 40}, {60, 120}};
    for (const std::vector<unsigned short>& widths : resizes) {
        std::vector<Step> steps{{"Command: ", "(strlen \"" + text}};
        std::string digits, shown = "xxxx";
        for (size_t i = 0; i + 1 < widths.size(); ++i) {
            digits += char('1' + i);
            steps.push_back({shown, digits.substr(i), widths[i]});
            shown = digits.substr(i);
        }
        steps.push_back({shown, "\"\x1b[H(+ 1 \x1b[F))\r", widths.back()});
        steps.push_back({"\r\nCommand: ", "QUIT\r"});
        const std::string line = "Command: (+ 1 (strlen \"" + text + digits + "\"))";
        const size_t columns = widths.back();
        std::string screen;
        std::vector<Resize> resized;
        EXPECT_EQ(typeAtTerminal({}, steps, screen, resized), 0) << screen;
        std::vector<std::string> rows = rowsShown(screen, resized);
        const size_t rowsOfLine = (line.size() + columns - 1) / columns;
        const auto first = std::find(rows.begin(), rows.end(), line.substr(0, columns));
        ASSERT_NE(first, rows.end()) << columns << "\n" << screen;
        ASSERT_LT(size_t(first - rows.begin()) + rowsOfLine, rows.size());
        std::string drawn;
        for (auto row = first; row != first + long(rowsOfLine); ++row)
            drawn += *row;
        EXPECT_EQ(drawn, line) << columns << "\n" << screen;
        EXPECT_EQ(first[long(rowsOfLine)], std::to_string(text.size() + digits.size() + 1))
            << screen;
        auto holdsText = [](const std::string& row) { return row.find('x') != std::string::npos; };
        EXPECT_EQ(std::count_if(first, rows.end(), holdsText), long(rowsOfLine)) << screen;
        unsigned short before = kColumns;
        bool widened = false;
        for (unsigned short width : widths) {
            widened = widened || width > before;
            before = width;
        }
        if (!widened) {
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(), holdsText), long(rowsOfLine))
                << columns << "\n"
                << screen;
        }
    }
}

// Characters two columns wide take two columns: the cursor stands where the keys go, and one
// that does not fit at a row's end starts the next row, as the terminal puts it.
TEST(OvhostTerminal, WideCharactersTakeTwoColumns) {
    const std::string wide = "\xe4\xb8\xad\xe6\x96\x87"; // two characters, four columns
    const std::string fill(kColumns - 1 - std::string("Command: (strcat \"").size(), 'x');
    const struct {
        std::string typed;
        std::vector<std::string> rows; // the line as it shows
        std::string value;             // the string strcat answers
    } cases[] = {
        // Left over ")", "\"" and both wide characters; then typed before them.
        {"(strcat \"" + wide + "\")\x1b[D\x1b[D\x1b[D\x1b[Dab\r",
         {"Command: (strcat \"ab" + wide + "\")"},
         "ab" + wide},
        // The first wide character would take the row's last column and the next row's first;
        // the whole line is drawn again after Home.
        {"(strcat \"" + fill + wide + "\")\x1b[H\x1b[3~(\x1b[F\r",
         {"Command: (strcat \"" + fill, wide + "\")"},
         fill + wide},
    };
    for (const auto& c : cases) {
        std::string screen;
        EXPECT_EQ(typeAtTerminal({}, {{"Command: ", c.typed}, {"\r\nCommand: ", "QUIT\r"}}, screen),
                  0)
            << screen;
        const std::vector<std::string> rows = rowsShown(screen);
        const auto first = std::find(rows.begin(), rows.end(), c.rows[0]);
        ASSERT_NE(first, rows.end()) << screen;
        ASSERT_LT(size_t(first - rows.begin()) + c.rows.size(), rows.size());
        for (size_t i = 1; i < c.rows.size(); ++i)
            EXPECT_EQ(first[long(i)], c.rows[i]) << screen;
        EXPECT_EQ(first[long(c.rows.size())], "\"" + c.value + "\"") << screen;
    }
}

// A Lisp expression not complete at the end of a line shows that it is pending: a prompt of
// its open brackets (and a '"' inside a string) asks for the rest; Escape drops it and the
// command prompt comes back; a line typed after it goes on with it.
TEST(OvhostTerminal, AnExpressionNotCompleteShowsThePendingPrompt) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "(+ 1 2\r"},
                              {"\r\n(_> ", "(strcat \"a\r"},
                              {"\r\n((\"_> ", "\x1b"},
                              {"*Cancel*\r\nCommand: ", "(+ 1 2\r"},
                              {"\r\n(_> ", "3)\r"},
                              {"6\r\nCommand: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    EXPECT_EQ(screen.find("error"), std::string::npos) << screen;
}

// Home and End in every form terminals send them (xterm, tmux, screen and the Linux console,
// rxvt, application mode), Delete and Insert: each line below is typed as "1 <n>", Home,
// "(+ ", End, ")" and Enter, and adds up only when Home and End moved the cursor.
TEST(OvhostTerminal, HomeAndEndWorkInEveryFormTerminalsSendThem) {
    const struct {
        const char* home;
        const char* end;
    } keys[] = {
        {"\x1b[H", "\x1b[F"}, {"\x1b[1~", "\x1b[4~"}, {"\x1b[7~", "\x1b[8~"}, {"\x1bOH", "\x1bOF"}};
    std::vector<Step> steps;
    std::string shown = "Command: ";
    int n = 2;
    for (const auto& key : keys) {
        steps.push_back({shown, "1 " + std::to_string(n) + key.home + "(+ " + key.end + ")\r"});
        shown = std::to_string(1 + n++) + "\r\nCommand: ";
    }
    // Delete takes the "x" Home goes back to; Insert types on where the cursor is.
    steps.push_back({shown, "x(+ 1 7)\x1b[1~\x1b[3~\r"});
    steps.push_back({"8\r\nCommand: ", "(+ 1 8\x1b[2~)\r"});
    steps.push_back({"9\r\nCommand: ", "QUIT\r"});
    std::string screen;
    EXPECT_EQ(typeAtTerminal({}, steps, screen), 0) << screen;
    EXPECT_EQ(screen.find("error"), std::string::npos) << screen;
}

// A prompt or message of the host starts a line of its own after output a program left open:
// (princ "abc") answered at LINE's point prompt shows "abc", then "Invalid point." and the
// prompt each on their own line.
TEST(OvhostTerminal, PromptsAndMessagesStartTheirOwnLine) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "LINE\r"},
                              {"Specify first point: ", "(princ \"abc\")\r"},
                              {"Invalid point.\r\nSpecify first point: ", "\x1b"},
                              {"Command: ", "QUIT\r"}},
                             screen),
              1) // the LINE cancelled counts as a failure
        << screen;
    EXPECT_NE(screen.find("(princ \"abc\")\r\nabc\r\nInvalid point.\r\nSpecify first point: "),
              std::string::npos)
        << screen;
}

// Lisp's alert shows its text at the terminal in a box whose OK Enter takes.
TEST(OvhostTerminal, AnAlertShowsItsTextAndTakesItsOK) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "(alert \"Pump room ready\")\r"},
                              {"Pump room ready\r\n[OK] (default OK)? ", "\r"},
                              {"nil\r\nCommand: ", "QUIT\r"}},
                             screen),
              0)
        << screen;
    EXPECT_EQ(ovtest::countOf(screen, "\r\nPump room ready\r\n"), 1u) << screen; // shown once
}

// A question whose prompt holds line breaks (a message box, a dialog at the terminal, an
// alert) is edited on the prompt's last line: a line typed is left for the line before it
// (Up) and back for an empty one (Down), the answer is typed with a key in the middle of it
// deleted by Delete, its first letter put before it after Home, a letter typed at End and
// taken back by Backspace, the cursor moved left, and the terminal resized before Enter. The
// screen shows the prompt's last line with the answer taken, and the lines before it once.
TEST(OvhostTerminal, AQuestionOfSeveralLinesShowsTheAnswerTaken) {
    const struct {
        const char* command;
        const char* before;   // a line of the prompt before its last
        const char* lastLine; // the prompt's last line
        std::string answer;
        unsigned short columns; // the terminal's width when Enter is typed
    } questions[] = {
        {"QUIT\r", "Save changes to Drawing1.dwg?", "[Yes/No/Cancel] (default Cancel)? ", "Cancel",
         60},
        {"OPTIONS\r", "Dialog \"Options\"",
         "[OK, Cancel or an action on a control; ? lists them] (default OK)? ", "Cancel", 50},
        {"(alert \"Pump room ready\")\r", "Pump room ready", "[OK] (default OK)? ", "OK", 100},
    };
    const std::string home = "\x1b[H", end = "\x1b[F", left = "\x1b[D", right = "\x1b[C",
                      up = "\x1b[A", down = "\x1b[B", del = "\x1b[3~", backspace = "\x7f";
    for (const auto& q : questions) {
        std::remove("question.tr");
        const std::string& answer = q.answer;
        // The answer without its first letter and with an X after its second, then mended.
        const std::string typed = "zz" + up + down + answer.substr(1, 1) + "X" + answer.substr(2) +
                                  home + right + del + home + answer[0] + end + "x";
        std::string screen;
        std::vector<Resize> resizes;
        typeAtTerminal({"--transcript", "question.tr"},
                       {{"Command: ", "LINE 0,0 10,0\r"},
                        {"Specify next point", "\r"},
                        {"Command: ", q.command},
                        {q.lastLine, typed},
                        {"x", backspace + left},
                        {"", "\r", q.columns},
                        {"Command: ", "QUIT\r"},
                        {"(default Cancel)? ", "N\r"}},
                       screen, resizes);
        const std::vector<std::string> rows = rowsShown(screen, resizes);
        const std::string shown = q.lastLine + answer;
        const auto first = std::find(rows.begin(), rows.end(), shown.substr(0, q.columns));
        ASSERT_NE(first, rows.end()) << q.command << "\n" << screen;
        std::string joined;
        for (auto row = first; row != rows.end() && joined.size() < shown.size(); ++row)
            joined += *row;
        EXPECT_EQ(joined, shown) << q.command << "\n" << screen;
        const std::string command = "Command: " + std::string(q.command, strlen(q.command) - 1);
        const auto asked = std::find(std::make_reverse_iterator(first), rows.rend(), command);
        ASSERT_NE(asked, rows.rend()) << q.command << "\n" << screen;
        EXPECT_EQ(std::count(asked.base(), first, q.before), 1) << q.command << "\n" << screen;
        const std::string transcript = ovtest::readFile("question.tr");
        EXPECT_NE(transcript.find("| " + answer + " (terminal)\n"), std::string::npos)
            << q.command << "\n"
            << transcript;
    }
}

// At a terminal that rewraps its rows on a resize, the line drawn again at the new width never
// overwrites the output above it, and leaves no stale piece of the line: widening while the
// line wraps, narrowing twice, and widening at a question whose prompt wraps. After
// each resize a digit is typed and shown, so that each is drawn before the next comes; what
// Enter takes is what shows.
TEST(OvhostTerminal, ATerminalThatRewrapsItsRowsKeepsTheOutputAboveTheLine) {
    std::string text; // letters in turn, so that a stale piece shows where it comes from
    for (char letter = 0; text.size() < 80; letter = char((letter + 1) % 26))
        text += char('a' + letter);
    const std::string lisp = "(strlen \"" + text;
    const struct {
        const char* command; // typed first
        const char* above;   // the row of output it leaves above the line
        const char* prompt;
        std::string typed;
        bool lisp;              // a string whose length Enter shows; else a question Escape cancels
        unsigned short columns; // the width the line is typed at
        std::vector<unsigned short> resizes;
    } cases[] = {
        {"(+ 1 2)\r", "3", "Command: ", lisp, true, 60, {120}},
        {"(+ 1 2)\r", "3", "Command: ", lisp, true, 120, {60, 40}},
        {"(+ 1 2)\r", "3", "Command: ", lisp, true, 40, {120, 60}},
        {"OPTIONS\r",
         "9 push button \"&Help\"",
         "[OK, Cancel or an action on a control; ? lists them] (default OK)? ",
         "page " + text,
         false,
         60,
         {120}},
    };
    for (const auto& c : cases) {
        RewrappingTerminal terminal(c.columns);
        ASSERT_TRUE(terminal.started()) << "tmux runs the terminal (scripts/setup installs it)";
        ASSERT_TRUE(terminal.ends("Command:"));
        terminal.type(c.command);
        // The prompt may wrap: the row it ends on ends with its last word.
        const std::string prompt = c.prompt;
        const size_t lastWord = prompt.rfind(' ', prompt.size() - 2) + 1;
        ASSERT_TRUE(terminal.ends(prompt.substr(lastWord, prompt.size() - 1 - lastWord)))
            << ::testing::PrintToString(terminal.rows());
        terminal.type(c.typed);
        ASSERT_TRUE(terminal.ends(text.substr(text.size() - 4)));
        std::string digits;
        for (unsigned short columns : c.resizes) {
            ASSERT_TRUE(terminal.resize(columns)) << columns;
            digits += char('1' + digits.size());
            terminal.type(digits.substr(digits.size() - 1));
            ASSERT_TRUE(terminal.ends(digits)) << columns;
        }
        const std::string closing = c.lisp ? "\")" : "";
        terminal.type(closing);
        ASSERT_TRUE(terminal.ends(digits + closing));
        const std::string line = c.prompt + c.typed + digits + closing;
        const std::vector<std::string> expected = wrapped(line, c.resizes.back());
        const LineShown shown = lineBelow(terminal.rows(), terminal.cursor(), c.above);
        EXPECT_EQ(shown,
                  (LineShown{expected,
                             {line.size() % c.resizes.back(), line.size() / c.resizes.back()}}));
        terminal.type(c.lisp ? "\r" : "\x1b");
        EXPECT_TRUE(terminal.ends("Command:"));
        std::vector<std::string> rows = terminal.rows();
        ASSERT_GE(rows.size(), 2u);
        if (c.lisp) {
            EXPECT_EQ(rows[rows.size() - 2], std::to_string(text.size() + digits.size()));
        }
    }
}

// At a terminal that rewraps its rows, the screen shows the line as it stands after any
// resize, whatever row of it the cursor is on, at Command: and at a question: the rows after
// the output above are the prompt and the line wrapped at the last width, with the cursor on
// its character, and Enter takes what shows. Each step resizes the terminal (no width: none)
// and types keys; the keys of the last step show once the line stands as expected.
TEST(OvhostTerminal, ATerminalThatRewrapsItsRowsShowsTheLineAfterAnyResize) {
    std::string text; // letters in turn, so that a stale piece shows where it comes from
    for (char letter = 0; text.size() < 300; letter = char((letter + 1) % 26))
        text += char('a' + letter);
    const std::string home = "\x1b[H", del = "\x1b[3~", up = "\x1b[A", right = "\x1b[C";
    auto repeated = [](const std::string& key, size_t times) {
        std::string keys;
        while (times-- > 0)
            keys += key;
        return keys;
    };
    const std::string question = "[Yes/No/Cancel] (default Cancel)? ";
    const std::string strlen104 = "(strlen \"" + text.substr(0, 104) + "\")";
    const std::string strlen200 = "(strlen \"" + text.substr(0, 200);
    constexpr size_t kAtItsEnd = std::string::npos;
    const struct {
        const char* name;
        unsigned short columns;            // the width the session starts at
        std::vector<std::string> commands; // typed first, each shown done by Command:
        const char* above;                 // the row of output right above the line
        std::vector<std::pair<unsigned short, std::string>> steps;
        std::string line;  // the prompt and the line as they stand at the end
        size_t cursor;     // where the cursor stands in it (kAtItsEnd: after it)
        const char* enter; // typed to take the line
        std::string taken; // the row after it then (the next prompt follows)
    } cases[] = {
        {"a line of two rows narrowed with the cursor on its second, then Home, Delete and (",
         100,
         {"(+ 1 2)\r"},
         "3",
         {{0, strlen104}, {80, home + del + "("}},
         "Command: " + strlen104,
         10,
         "\r",
         "104"},
        {"a recalled line of two rows at a question, narrowed, cleared and Cancel typed",
         80,
         {"LINE 0,0 10,0\r\r", strlen104 + "\r"},
         "Save changes to Drawing1.dwg?",
         {{0, "QUIT\r" + up + up}, {60, std::string(strlen104.size(), '\x7f') + "Cancel"}},
         question + "Cancel",
         question.size() + 6,
         "\r",
         question + "Cancel"},
        {"a line of three rows narrowed once",
         100,
         {"(+ 1 2)\r"},
         "3",
         {{0, strlen200}, {80, "1\")"}},
         "Command: " + strlen200 + "1\")",
         kAtItsEnd,
         "\r",
         "201"},
        {"a line of three rows narrowed several times, twice in a row",
         100,
         {"(+ 1 2)\r"},
         "3",
         {{0, strlen200}, {80, "1"}, {60, ""}, {45, "2\")"}},
         "Command: " + strlen200 + "12\")",
         kAtItsEnd,
         "\r",
         "202"},
        {"a line of three rows narrowed with the cursor on its second row",
         100,
         {"(+ 1 2)\r"},
         "3",
         {{0, strlen200 + "\")" + home + repeated(right, 100)}, {45, "1"}},
         "Command: " + strlen200.substr(0, 100) + "1" + strlen200.substr(100) + "\")",
         110,
         "\r",
         "201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewrappingTerminal terminal(c.columns);
        ASSERT_TRUE(terminal.started()) << "tmux runs the terminal (scripts/setup installs it)";
        ASSERT_TRUE(terminal.ends("Command:"));
        for (const std::string& command : c.commands) {
            const size_t before = terminal.rows().size();
            terminal.type(command);
            ASSERT_TRUE(terminal.shows([&] {
                const std::vector<std::string> rows = terminal.rows();
                return rows.size() > before && rows.back() == "Command:";
            })) << ::testing::PrintToString(terminal.rows());
        }
        for (const auto& [columns, keys] : c.steps) {
            if (columns != 0) {
                ASSERT_TRUE(terminal.resize(columns)) << columns;
            }
            terminal.type(keys);
        }
        const size_t width = c.steps.back().first;
        const size_t cursor = c.cursor == kAtItsEnd ? c.line.size() : c.cursor;
        const LineShown expected{wrapped(c.line, width), {cursor % width, cursor / width}};
        EXPECT_TRUE(terminal.shows([&] {
            return lineBelow(terminal.rows(), terminal.cursor(), c.above) == expected;
        })) << ::testing::PrintToString(lineBelow(terminal.rows(), terminal.cursor(), c.above));
        terminal.type(c.enter);
        ASSERT_TRUE(terminal.ends("Command:"));
        const std::vector<std::string> rows = terminal.rows();
        EXPECT_EQ(rows[rows.size() - 2], c.taken) << ::testing::PrintToString(rows);
    }
}

// The cursor stands on the character it is before, as the terminal shows it: after Left onto
// a wide character pushed to the next row, on that row's first column; after Home in a line
// taller than the screen, on the line's first character, with the line's first rows shown
// from the screen's top. Enter then takes the line, mended at the cursor.
TEST(OvhostTerminal, TheCursorStandsOnItsCharacterInAWrappedOrTallLine) {
    const std::string wide = "\xe4\xb8\xad\xe6\x96\x87"; // two characters, four columns
    const std::string concatenate = "(strcat \"";
    const std::string fill(kColumns - 1 - std::string("Command: ").size() - concatenate.size(),
                           'x');
    const std::string tall(2000, 'y'), left = "\x1b[D";
    std::vector<std::string> tallTop = wrapped("Command: (strlen \"" + tall, kColumns);
    tallTop.resize(kRows);
    const struct {
        std::string typed;
        std::vector<std::string> top; // the screen's first rows then
        std::pair<size_t, size_t> cursor;
        std::string mend; // typed at the cursor, then End, the closing and Enter
        std::string closing;
        std::string taken; // the row Enter shows
    } cases[] = {
        {concatenate + fill + wide + "\")" + left + left + left + left,
         {"Command: " + concatenate + fill, wide + "\")"},
         {0, 1},
         "ab",
         "",
         "\"" + fill + "ab" + wide + "\""},
        {"(strlen \"" + tall + "\")\x1b[H", tallTop, {9, 0}, "(+ 1 ", ")", "2001"},
    };
    for (const auto& c : cases) {
        RewrappingTerminal terminal(kColumns);
        ASSERT_TRUE(terminal.started()) << "tmux runs the terminal (scripts/setup installs it)";
        ASSERT_TRUE(terminal.ends("Command:"));
        // The screen's rows from the first that shows the line, and the cursor among them.
        auto shown = [&] {
            const std::vector<std::string> rows = terminal.screen();
            const auto first = std::find(rows.begin(), rows.end(), c.top.front());
            const size_t at = size_t(first - rows.begin());
            const std::pair<size_t, size_t> cursor = terminal.cursor(false);
            return LineShown{
                {first, first + long(std::min(c.top.size(), size_t(rows.end() - first)))},
                {cursor.first, cursor.second - std::min(at, cursor.second)}};
        };
        terminal.type(c.typed);
        const LineShown expected{c.top, c.cursor};
        EXPECT_TRUE(terminal.shows([&] { return shown() == expected; }))
            << ::testing::PrintToString(shown());
        terminal.type(c.mend + "\x1b[F" + c.closing + "\r");
        ASSERT_TRUE(terminal.ends("Command:"));
        const std::vector<std::string> rows = terminal.rows();
        EXPECT_EQ(rows[rows.size() - 2], c.taken) << ::testing::PrintToString(rows);
    }
}

// A program startapp starts runs apart from the terminal: the lines typed after it go to the
// host, not to the program (cat reads nothing from its input), and what the program writes
// to its output and error shows nowhere on the host's screen. It has no file open but those
// three: not the host's log nor its transcript (ls lists its files, the folder it reads
// among them).
TEST(OvhostTerminal, AProgramStartappStartsNeitherReadsNorWritesTheTerminal) {
    for (const char* file : {"apart.in", "apart.done", "apart.fds"})
        std::remove(file);
    const std::string program =
        R"((startapp "sh" "-c \"cat > apart.in; echo LEAK''ED; echo LEAK''ED >&2; )"
        R"(ls -l /proc/self/fd > apart.fds; touch apart.done\""))";
    std::string screen;
    EXPECT_EQ(
        typeAtTerminal({"--log", "apart.log", "--transcript", "apart.tr"},
                       {{"Command: ", program + "\r"},
                        {"1\r\nCommand: ", "(+ 1 2)\r"},
                        {"3\r\nCommand: ", "(progn (while (not (findfile \"apart.done\"))) 4)\r"},
                        {"4\r\nCommand: ", "(+ 2 3)\r"},
                        {"5\r\nCommand: ", "QUIT\r"}},
                       screen),
        0)
        << screen;
    EXPECT_TRUE(std::ifstream("apart.done").good());
    EXPECT_EQ(ovtest::readFile("apart.in"), "");
    EXPECT_EQ(screen.find("LEAKED"), std::string::npos) << screen;
    std::istringstream fds(ovtest::readFile("apart.fds"));
    std::vector<std::string> open;
    for (std::string entry; std::getline(fds, entry);) {
        const size_t arrow = entry.find(" -> ");
        if (arrow == std::string::npos)
            continue;
        const size_t name = entry.rfind(' ', arrow - 1) + 1;
        const std::string fd = entry.substr(name, arrow - name);
        if (fd != "0" && fd != "1" && fd != "2" && entry.find(" -> /proc/", arrow) != arrow)
            open.push_back(entry);
        else
            open.push_back(fd);
    }
    EXPECT_EQ(open, (std::vector<std::string>{"0", "1", "2", "3"}))
        << ovtest::readFile("apart.fds");
}

// Text pasted with CR LF, CR or LF line ends, at the prompt or while a command runs, gives one
// Enter a line: no empty line in between repeats the last command (LINE). So does a paste
// delivered in pieces, each LF a while after its CR (20 ms, or once the line ran).
TEST(OvhostTerminal, PastedLinesGiveOneEnterALineWhateverTheirEnds) {
    const struct {
        const char* end;
        bool ahead;    // pasted while a command runs
        int lfLaterMs; // each LF typed this long after the text before it (0: all at once)
    } cases[] = {{"\r\n", false, 0}, {"\r\n", true, 0},   {"\r", false, 0},
                 {"\n", false, 0},   {"\r\n", false, 20}, {"\r\n", false, 500}};
    for (const auto& c : cases) {
        const std::string pasted = std::string("(+ 1 2)") + c.end + "(+ 3 4)" + c.end;
        std::vector<Step> steps = {{"Command: ", "LINE 0,0 10,0\r"}, {"Specify next point", "\r"}};
        if (c.lfLaterMs > 0) {
            steps.push_back({"Command: ", "(+ 1 2)\r"});
            steps.push_back({"", "\n(+ 3 4)\r", 0, true, c.lfLaterMs});
            steps.push_back({"", "\n", 0, true, c.lfLaterMs});
        } else if (c.ahead) {
            steps.push_back({"Command: ", "(repeat 300000 (setq i 1))\r"});
            steps.push_back({"(setq i 1))\r\n", pasted, 0, true});
        } else {
            steps.push_back({"Command: ", pasted});
        }
        steps.push_back({"7\r\nCommand: ", "QUIT\r"});
        steps.push_back({"[Yes/No/Cancel]", "N\r"});
        std::string screen;
        EXPECT_EQ(typeAtTerminal({}, steps, screen), 0) << screen;
        const std::vector<std::string> rows = rowsShown(screen);
        const std::vector<std::string> expected = {"Command: (+ 1 2)", "3", "Command: (+ 3 4)", "7",
                                                   "Command: QUIT"};
        EXPECT_NE(std::search(rows.begin(), rows.end(), expected.begin(), expected.end()),
                  rows.end())
            << screen;
        EXPECT_EQ(ovtest::countOf(screen, "Specify first point"), 1u) << screen;
    }
}

// A C1 control character (U+009B the 8-bit CSI), bytes that form no UTF-8 character, a
// control sequence of any length, a control string (a title, a terminal's answer) of any
// length to its end, a mouse report and keys the line editor does not know (Alt+Up: it
// cancels nothing; Alt+], whose ESC ] starts no string the keys after it end) are never written
// to the terminal nor kept in the line or its history: each typed inside a string leaves "ab",
// and the line recalled shows and runs the same.
TEST(OvhostTerminal, WhatCannotBeShownIsLeftOutAndLongSequencesAreReadWhole) {
    const struct {
        std::string key;
        const char* name;
    } keys[] = {
        {"\xc2\x9b", "U+009B, the 8-bit CSI"},
        {"\xc2\x85", "U+0085"},
        {"\x9b", "a lone 0x9B byte"},
        {"\xc2", "a cut character"},
        {"\xed\xa0\x80", "a surrogate"},
        {"\xe0\x80\xa1", "an overlong !"},
        {"\x1b[" + std::string(100, '9') + "~", "a sequence of 103 bytes"},
        {"\x1b[" + std::string(5000, '1') + "A", "a sequence longer than a read"},
        {"\x1b]0;title\x1b\\", "a title ending in ESC \\"},
        {"\x1b]0;title\x07", "a title ending in BEL"},
        {"\x1b]2;\xc5\x9c\xc2\x9c", "a title of U+015C ending in the C1 ST"},
        {"\x1b]2;title\x9c", "a title ending in a lone ST byte"},
        {"\x1b]2;" + std::string(10000, 't') + "\x07", "a title longer than a read"},
        {"\x1b_apc text\x1b\\", "an application program command"},
        {"\x1bP1$r0m\x1b\\", "a device control string"},
        {"\x1b^pm\x1b\\", "a privacy message"},
        {"\x1bXsos\x1b\\", "a start of string"},
        {"\x1bO5P", "Ctrl-F1 of older xterms"},
        {"\x1bO1;5P", "Ctrl-F1 of older xterms, with parameters"},
        {"\x1b[M !!", "a mouse report"},
        {"\x1b[M#\xff\xff", "a mouse report at column 223"},
        {"\x1b\x1b[A", "Alt+Up"},
        {"\x1b]", "Alt+], a string's start that Enter shows to be none"},
        {"\x1bX", "Alt+Shift+X, the same"},
    };
    std::vector<Step> steps;
    std::string shown = "Command: ";
    for (const auto& key : keys) {
        steps.push_back({shown, "(strlen \"a" + key.key + "b\")\r"});
        shown = "2\r\nCommand: ";
        steps.push_back({shown, "\x1b[A\r"}); // the line from the history, run again
    }
    steps.push_back({shown, "QUIT\r"});
    std::string screen;
    EXPECT_EQ(typeAtTerminal({}, steps, screen), 0) << screen;
    EXPECT_EQ(ovtest::countOf(screen, "\r\n2\r\n"), 2 * std::size(keys)) << screen;
    for (const char* wrong : {"Unknown command", "9~", "error"})
        EXPECT_EQ(screen.find(wrong), std::string::npos) << wrong << "\n" << screen;
    // Nothing but ASCII was written: no C1 character, raw or encoded, and no stray byte.
    EXPECT_EQ(std::count_if(screen.begin(), screen.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              0)
        << screen;
    // The lines the terminal shows at the end, each typed or recalled, are all the same.
    const std::vector<std::string> rows = rowsShown(screen);
    const long typed = std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
        return row.find("strlen") != std::string::npos;
    });
    EXPECT_GT(typed, 0) << screen;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Command: (strlen \"ab\")"), typed) << screen;
}

// A kill (SIGTERM), the terminal's hangup (SIGHUP), Ctrl-\ (SIGQUIT) and every other signal
// whose default action ends the host end it by their signal with the terminal's modes
// restored first: echo, lines and signals as before it started, whether the line editor reads
// or a command runs.
TEST(OvhostTerminal, EndingSignalsRestoreTheTerminalsModes) {
    const char* const reading = "(+ 1";
    const char* const running = "(repeat 100000000 (setq i 1))\r";
    const struct {
        int signal;
        const char* typed; // before the signal
        const char* shown; // once the signal may come
    } cases[] = {
        {SIGTERM, reading, "(+ 1"},
        {SIGHUP, reading, "(+ 1"},
        {SIGQUIT, reading, "(+ 1"},
        {SIGTERM, running, "(setq i 1))\r\n"},
        {SIGUSR1, reading, "(+ 1"},
        {SIGUSR2, reading, "(+ 1"},
        {SIGALRM, reading, "(+ 1"},
        {SIGVTALRM, reading, "(+ 1"},
        {SIGPROF, reading, "(+ 1"},
        {SIGXCPU, reading, "(+ 1"},
        {SIGXFSZ, reading, "(+ 1"},
        {SIGPOLL, reading, "(+ 1"},
        {SIGSYS, reading, "(+ 1"},
        {SIGRTMIN, reading, "(+ 1"},
        {SIGUSR1, running, "(setq i 1))\r\n"},
        {SIGALRM, running, "(setq i 1))\r\n"},
    };
    for (const auto& c : cases) {
        int master = -1;
        const pid_t pid = startAtTerminal({}, master);
        ASSERT_GE(pid, 0);
        std::string screen;
        ASSERT_TRUE(readUntil(master, screen, 0, "Command: ")) << screen;
        awaitLineEditor(master);
        ASSERT_EQ(write(master, c.typed, strlen(c.typed)), ssize_t(strlen(c.typed)));
        ASSERT_TRUE(readUntil(master, screen, 0, c.shown)) << screen;
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal;
        EXPECT_TRUE(modeAsFound(master)) << c.signal << "\n" << screen;
        close(master);
    }
}

// A stop gives the terminal back as the host found it, and a continue takes it again. Ctrl-Z
// while a command runs stops the host; fg (the shell's modes set meanwhile) continues it, and
// the keys typed while the command goes on show once, at the prompt that takes them. A stop
// at the prompt (the shell's SIGTSTP, or SIGSTOP that no program can catch) and its continue
// give the line editor its mode again and draw the line again, which is then typed on.
TEST(OvhostTerminal, AStoppedHostGivesTheTerminalBackAndTakesItAgain) {
    std::remove("stop.go");
    int master = -1;
    const pid_t host = startAtTerminal({}, master, true);
    ASSERT_GT(host, 0);
    std::string screen;
    ASSERT_TRUE(readUntil(master, screen, 0, "Command: ")) << screen;
    awaitLineEditor(master);
    const std::string command = "(progn (while (not (findfile \"stop.go\"))) 4)\r";
    ASSERT_EQ(write(master, command.data(), command.size()), ssize_t(command.size()));
    ASSERT_TRUE(awaitModes(master, ECHO | ISIG, ISIG)); // the command runs
    ASSERT_EQ(write(master, "\x1a", 1), 1);             // Ctrl-Z
    ASSERT_TRUE(awaitStop(host)) << screen;
    EXPECT_TRUE(modeAsFound(master)) << screen;
    kill(host, SIGCONT); // fg: the shell left its own modes, those the host found
    ASSERT_TRUE(awaitModes(master, ECHO | ICANON | ISIG, ISIG)) << screen;
    const std::string ahead = "(+ 1 2)\r";
    ASSERT_EQ(write(master, ahead.data(), ahead.size()), ssize_t(ahead.size()));
    std::ofstream("stop.go") << "go\n";
    ASSERT_TRUE(readUntil(master, screen, 0, "3\r\nCommand: ")) << screen;
    for (const int stop : {SIGTSTP, SIGSTOP}) {
        awaitLineEditor(master);
        ASSERT_EQ(write(master, "(+ 1", 4), 4);
        const size_t typed = screen.size();
        ASSERT_TRUE(readUntil(master, screen, typed, "(+ 1")) << screen;
        kill(host, stop);
        ASSERT_TRUE(awaitStop(host)) << stop;
        if (stop == SIGTSTP) { // SIGSTOP cannot be caught: the terminal stays as the host set it
            EXPECT_TRUE(modeAsFound(master)) << screen;
        }
        termios found{};
        ASSERT_EQ(tcgetattr(master, &found), 0);
        found.c_lflag |= ECHO | ICANON | ISIG; // the shell's modes
        found.c_iflag |= ICRNL;
        ASSERT_EQ(tcsetattr(master, TCSANOW, &found), 0);
        const size_t stopped = screen.size();
        kill(host, SIGCONT);
        ASSERT_TRUE(awaitModes(master, ECHO | ICANON | ISIG, 0)) << stop;
        ASSERT_TRUE(readUntil(master, screen, stopped, "Command: (+ 1")) << stop << screen;
        ASSERT_EQ(write(master, " 2)\r", 4), 4);
        ASSERT_TRUE(readUntil(master, screen, stopped, "3\r\nCommand: ")) << screen;
    }
    ASSERT_EQ(write(master, "QUIT\r", 5), 5);
    readUntil(master, screen, screen.size(), "\x01"); // to the end of the output
    close(master);
    int status = -1;
    wait(&status); // the host's parent, which ends with it
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
    // The keys typed ahead were not echoed, and each line redrawn shows once, where it was.
    const std::vector<std::string> rows = rowsShown(screen);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Command: (+ 1 2)"), 3) << screen;
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(),
                      [](const std::string& row) { return row.find("(+ 1") != std::string::npos; }),
        3)
        << screen;
}

// -LINETYPE Load answered with Enter for the file loads from the host's linetype library, as
// the dialog does.
TEST(OvhostTerminal, LinetypeLoadTakesTheLibraryForEnter) {
    std::string screen;
    EXPECT_EQ(typeAtTerminal({},
                             {{"Command: ", "-LINETYPE\r"},
                              {"Enter an option [", "L\r"},
                              {"to load: ", "DASHDOT\r"},
                              {"linetype file: ", "\r"},
                              {"Enter an option [", "\r"},
                              {"Command: ", "(tblsearch \"LTYPE\" \"DASHDOT\")\r"},
                              {"Command: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "N\r"}},
                             screen),
              0)
        << screen;
    EXPECT_NE(screen.find("Linetype \"DASHDOT\" loaded."), std::string::npos) << screen;
    EXPECT_NE(screen.find("((0 . \"LTYPE\") (2 . \"DASHDOT\")"), std::string::npos) << screen;
}
namespace {

// A character of a line in the resize sweeps: its bytes and the columns a terminal gives it.
struct Glyph {
    std::string bytes;
    size_t columns;
};

// Lines of n characters: letters in turn (so that a stale piece shows where it comes from), CJK
// characters and emoji (two columns each), and letters with a combining acute accent after every
// other one (one column each).
std::vector<Glyph> letterGlyphs(size_t n) {
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < n; ++i)
        glyphs.push_back({std::string(1, char('a' + i % 26)), 1});
    return glyphs;
}
std::vector<Glyph> cjkGlyphs(size_t n) {
    const char* const characters[] = {"\xe6\xbc\xa2", "\xe5\xad\x97", "\xe4\xb8\xad",
                                      "\xe6\x96\x87"};
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < n; ++i)
        glyphs.push_back({characters[i % std::size(characters)], 2});
    return glyphs;
}
std::vector<Glyph> emojiGlyphs(size_t n) {
    const char* const characters[] = {"\xf0\x9f\x98\x80", "\xf0\x9f\x8e\x89", "\xf0\x9f\x9a\x80"};
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < n; ++i)
        glyphs.push_back({characters[i % std::size(characters)], 2});
    return glyphs;
}
std::vector<Glyph> accentedGlyphs(size_t n) {
    std::vector<Glyph> glyphs = letterGlyphs(n);
    for (size_t i = 0; i < n; i += 2)
        glyphs[i].bytes += "\xcc\x81";
    return glyphs;
}

// A line as terminals wrap it at a width (a character two columns wide that does not fit at a
// row's end starts the next row, the last column left empty): its rows, blanks at their ends
// removed, and the cell (column, row) of each character and of the line's end (past a full last
// row, the next row's first column).
struct LaidOut {
    std::vector<std::string> rows;
    std::vector<std::pair<size_t, size_t>> cells;
};
LaidOut layOut(const std::vector<Glyph>& glyphs, size_t width) {
    LaidOut laid{{""}, {}};
    size_t column = 0;
    for (const Glyph& glyph : glyphs) {
        if (column + glyph.columns > width) {
            laid.rows.emplace_back();
            column = 0;
        }
        laid.cells.push_back({column, laid.rows.size() - 1});
        laid.rows.back() += glyph.bytes;
        column += glyph.columns;
    }
    laid.cells.push_back(column == width ? std::make_pair(size_t(0), laid.rows.size())
                                         : std::make_pair(column, laid.rows.size() - 1));
    for (std::string& row : laid.rows)
        row.erase(row.find_last_not_of(' ') + 1);
    return laid;
}

std::vector<Glyph> glyphsOf(const std::string& ascii) {
    std::vector<Glyph> glyphs;
    for (char c : ascii)
        glyphs.push_back({std::string(1, c), 1});
    return glyphs;
}

// One case of the resize sweeps: the line "(strlen \"TEXT\")" typed at a width after the output
// "3", the cursor moved left over so many characters from the end, resized (each group of widths
// at once).
struct ResizeCase {
    const char* name;
    unsigned short columns;
    std::vector<Glyph> text;
    size_t left;
    std::vector<std::vector<unsigned short>> resizes;
    // In tmux, the resizes of a group come that many milliseconds apart (0: in one command).
    int apartMs = 0;
};

const std::string kSweepPrompt = "Command: ";

// The line's characters with the prompt's, and the keys that type it.
std::vector<Glyph> lineOf(const ResizeCase& c) {
    std::vector<Glyph> line = glyphsOf(kSweepPrompt + "(strlen \"");
    line.insert(line.end(), c.text.begin(), c.text.end());
    for (const Glyph& glyph : glyphsOf("\")"))
        line.push_back(glyph);
    return line;
}
std::string keysOf(const ResizeCase& c) {
    std::string keys = "(strlen \"";
    for (const Glyph& glyph : c.text)
        keys += glyph.bytes;
    keys += "\")";
    for (size_t i = 0; i < c.left; ++i)
        keys += "\x1b[D";
    return keys;
}

// The rows after the output above the line (the row "3" after the sum's) and the cursor among
// them; no rows and the cursor nowhere when the output above is not there.
LineShown belowOutput(const std::vector<std::string>& rows, std::pair<size_t, size_t> cursor) {
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] == "3" && rows[i - 1] == kSweepPrompt + "(+ 1 2)")
            return {{rows.begin() + long(i) + 1, rows.end()},
                    {cursor.first, cursor.second - std::min(cursor.second, i + 1)}};
    return {{}, {std::string::npos, std::string::npos}};
}

// The rows after "3" and the cursor among them that the line should show after the resizes.
LineShown expectedAfterResizes(const ResizeCase& c) {
    const std::vector<Glyph> line = lineOf(c);
    const LaidOut laid = layOut(line, c.resizes.back().back());
    return {laid.rows, laid.cells[line.size() - c.left]};
}

// How long the host may take to draw the line after a resize: past its wait for the answer to
// where the cursor is, where the answer comes late.
useconds_t drawnAfterResizeUs(const std::string& late) {
    return late.empty() || late == "0" ? 300000 : 900000;
}

// Runs a case in tmux, its answers at once (late empty) or late: the rows after "3" and the
// cursor among them after the resizes (in screenTop, the screen's first row counted so). Enter
// then takes the line: its length (letters only, one byte each) shows on a row of its own, also
// when the window is widened after it.
LineShown inTmux(const ResizeCase& c, const std::string& late = "", size_t* screenTop = nullptr) {
    constexpr unsigned short kWidest = 200;
    RewrappingTerminal terminal(c.columns, late);
    EXPECT_TRUE(terminal.started()) << "tmux runs the terminal (scripts/setup installs it)";
    EXPECT_TRUE(terminal.ends("Command:"));
    terminal.type("(+ 1 2)\r");
    EXPECT_TRUE(terminal.shows([&] { return terminal.rows().back() == "Command:"; }));
    const std::vector<Glyph> line = lineOf(c);
    const std::pair<size_t, size_t> typedAt = layOut(line, c.columns).cells[line.size() - c.left];
    terminal.type(keysOf(c));
    EXPECT_TRUE(terminal.shows([&] { return terminal.cursor().first == typedAt.first; }));
    for (const std::vector<unsigned short>& group : c.resizes) {
        EXPECT_TRUE(terminal.resize(group, c.apartMs));
        usleep(drawnAfterResizeUs(late)); // drawn before the next resize
    }
    const LineShown expected = expectedAfterResizes(c);
    // Waits for the line's last row as it should show.
    terminal.shows([&] {
        const std::vector<std::string> rows = terminal.rows();
        return !rows.empty() && rows.back() == expected.rows.back();
    });
    usleep(drawnAfterResizeUs(late));
    const LineShown shown = belowOutput(terminal.rows(), terminal.cursor());
    if (screenTop != nullptr)
        *screenTop = shown.cursor.second - terminal.cursor(false).second;
    terminal.type("\r");
    EXPECT_TRUE(terminal.ends("Command:"));
    EXPECT_TRUE(terminal.resize(kWidest));
    std::vector<std::string> after = layOut(line, kWidest).rows;
    const bool letters = std::all_of(c.text.begin(), c.text.end(),
                                     [](const Glyph& glyph) { return glyph.bytes.size() == 1; });
    const std::vector<std::string> rows = terminal.rows();
    EXPECT_GE(rows.size(), after.size() + 2);
    if (rows.size() >= after.size() + 2) {
        EXPECT_TRUE(std::equal(after.begin(), after.end(), rows.end() - long(after.size() + 2)))
            << ::testing::PrintToString(rows);
        const std::string& length = rows[rows.size() - 2];
        if (letters)
            EXPECT_EQ(length, std::to_string(c.text.size()));
        else
            EXPECT_TRUE(!length.empty() &&
                        length.find_first_not_of("0123456789") == std::string::npos)
                << length;
        EXPECT_EQ(rows.back(), "Command:");
    }
    return shown;
}

// Runs a case at a terminal that keeps its rows (pyte's), its answers at once ("0"), that many
// seconds late or "never": the rows after "3" and the cursor among them after the resizes.
LineShown inPyte(const ResizeCase& c, const std::string& late) {
    std::vector<std::string> arguments{ovtest::fromEnv("OV_BIN_DIR") + "/ovhost",
                                       std::to_string(c.columns),
                                       std::to_string(kRows),
                                       late,
                                       "wait:Command:",
                                       "type:(+ 1 2)\r",
                                       "wait:3",
                                       "type:" + keysOf(c)};
    for (const std::vector<unsigned short>& group : c.resizes) {
        std::string widths;
        for (unsigned short w : group)
            widths += (widths.empty() ? "" : ",") + std::to_string(w);
        arguments.push_back("resize:" + widths);
    }
    std::istringstream out(
        ovtest::scriptOutput("platform/host/ovhost/tests/pyte_terminal.py", arguments));
    std::vector<std::string> rows;
    std::pair<size_t, size_t> cursor;
    for (std::string row; std::getline(out, row);) {
        if (row.compare(0, 7, "cursor ") == 0)
            std::istringstream(row.substr(7)) >> cursor.first >> cursor.second;
        else
            rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return belowOutput(rows, cursor);
}

// How a case came out: as it should; with stale rows of the line between the output above and
// the line (the line's rows last, the cursor on its character among them); or wrong (the output
// above lost or the line drawn wrong).
enum class Came { kRight, kStale, kWrong };
Came judge(const LineShown& shown, const LineShown& expected) {
    if (shown == expected)
        return Came::kRight;
    const size_t extra = shown.rows.size() - std::min(shown.rows.size(), expected.rows.size());
    const bool stale =
        extra > 0 &&
        std::equal(expected.rows.begin(), expected.rows.end(), shown.rows.begin() + long(extra)) &&
        shown.cursor == std::make_pair(expected.cursor.first, expected.cursor.second + extra);
    return stale ? Came::kStale : Came::kWrong;
}

} // namespace

// The line after resizes at the terminals users meet: tmux, which rewraps its rows, and a
// terminal that keeps them (pyte's screen), each answering where its cursor is at once. Each
// case types a line after the output "3", leaves the cursor at the end or moves it left, and
// resizes (each group of widths at once): the rows after "3" are the prompt and the line
// wrapped at the last width, the cursor on its character. In tmux, Enter then shows the
// length, on a row of its own also when the window is widened after it. Marked cases may leave
// stale rows of the line between the output and the line (only the line's rows and the cursor
// are judged there): at a session's first resize where the cursor's column is the same for
// both kinds, and in tmux where the cursor's own row went into the history.
TEST(OvhostTerminal, TheLineShowsOnceAfterResizesAtEveryKindOfTerminal) {
    const struct {
        ResizeCase line;
        bool staleInTmux, staleInPyte;
        // tmux takes the cursor's character into its history: the cursor goes to the screen's
        // first character.
        bool cursorToTopInTmux = false;
    } cases[] = {
        {{"filling its rows at the new width, widened a column at a time",
          60,
          letterGlyphs(140),
          0,
          {{70}, {78}, {79}, {80}}},
         false,
         false},
        {{"filling its rows at the new width, narrowed", 120, letterGlyphs(380), 0, {{50}}},
         false,
         false},
        {{"filling its rows at the new width, narrowed after a resize",
          120,
          letterGlyphs(380),
          0,
          {{100}, {50}}},
         false,
         false},
        {{"the cursor's column the same for both kinds, narrowed",
          80,
          letterGlyphs(139),
          0,
          {{40}}},
         true,
         false},
        {{"four rows narrowed to a quarter", 120, letterGlyphs(459), 0, {{30}}}, true, false},
        {{"widened to twice, the cursor's column the same", 40, letterGlyphs(89), 0, {{80}}},
         false,
         true},
        {{"widened to four times", 30, letterGlyphs(89), 0, {{120}}}, false, false},
        {{"two resizes at once", 120, letterGlyphs(189), 0, {{60, 90}}}, false, false},
        {{"three resizes at once", 100, letterGlyphs(239), 0, {{70, 45, 90}}}, false, false},
        {{"the cursor on the first row near the screen's top, narrowed",
          80,
          letterGlyphs(189),
          180,
          {{40}}},
         true,
         false},
        {{"the cursor on the second row, widened", 50, letterGlyphs(189), 150, {{100}}},
         false,
         false},
        {{"the cursor on the first row near the screen's top, narrowed in two steps",
          80,
          letterGlyphs(189),
          180,
          {{60}, {40}}},
         false,
         false,
         true},
    };
    size_t staleInTmux = 0, staleInPyte = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.name);
        const LineShown expected = expectedAfterResizes(c.line);
        auto pyte = std::async(std::launch::async, inPyte, c.line, std::string("0"));
        size_t screenTop = 0;
        const LineShown shown = inTmux(c.line, "", &screenTop);
        if (c.cursorToTopInTmux) {
            // The line's rows once, the first of them in the history; the cursor on the
            // screen's first character, below its own row.
            EXPECT_EQ(shown, (LineShown{expected.rows, {0, screenTop}})) << "tmux";
            EXPECT_GT(screenTop, expected.cursor.second) << "the cursor's row is in the history";
        } else if (c.staleInTmux) {
            const Came came = judge(shown, expected);
            EXPECT_NE(came, Came::kWrong) << ::testing::PrintToString(shown);
            staleInTmux += came == Came::kStale ? 1 : 0;
        } else {
            EXPECT_EQ(shown, expected) << "tmux";
        }
        const LineShown atPyte = pyte.get();
        if (c.staleInPyte) {
            const Came came = judge(atPyte, expected);
            EXPECT_NE(came, Came::kWrong) << ::testing::PrintToString(atPyte);
            staleInPyte += came == Came::kStale ? 1 : 0;
        } else {
            EXPECT_EQ(atPyte, expected) << "pyte";
        }
    }
    std::cout << "stale rows left: tmux " << staleInTmux << " cases, pyte " << staleInPyte << "\n";
}

namespace {

// Whether the answer to where the cursor is after a case's first resize fits both kinds of
// terminal: the cursor's column the same on the rows kept and on those rewrapped.
bool answerFitsBoth(const ResizeCase& c) {
    const std::vector<Glyph> line = lineOf(c);
    const size_t width = c.resizes.front().back(), at = line.size() - c.left;
    const size_t kept = layOut(line, c.columns).cells[at].first;
    const size_t rewrapped = layOut(line, width).cells[at].first;
    return kept == rewrapped || std::min(kept, width - 1) == rewrapped;
}

// The outcomes of cases at each kind of terminal and way of answering, run side by side (tmux
// and pyte at once): the stale cases counted and told; a wrong one fails, and so does a stale one
// at a terminal where stale rows are not allowed (where the kind is told in time).
struct SweepRun {
    const ResizeCase& line;
    const char* late; // "0": at once
    bool staleInTmux = true, staleInPyte = true;
};
void runSide(const std::vector<SweepRun>& runs, const char* sweep) {
    std::map<std::string, std::pair<size_t, size_t>> stale; // by terminal: stale, of all
    for (const SweepRun& run : runs) {
        SCOPED_TRACE(std::string(run.line.name) + ", answers " + run.late);
        const LineShown expected = expectedAfterResizes(run.line);
        auto atPyte = std::async(std::launch::async, inPyte, run.line, std::string(run.late));
        const LineShown inTmuxShown =
            inTmux(run.line, std::string(run.late) == "0" ? "" : run.late);
        const LineShown inPyteShown = atPyte.get();
        for (const auto& [terminal, shown] :
             {std::make_pair("tmux", inTmuxShown), std::make_pair("pyte", inPyteShown)}) {
            const Came came = judge(shown, expected);
            const bool staleAllowed =
                std::string(terminal) == "tmux" ? run.staleInTmux : run.staleInPyte;
            EXPECT_TRUE(came == Came::kRight || (came == Came::kStale && staleAllowed))
                << terminal << ": " << ::testing::PrintToString(shown) << "\nexpected "
                << ::testing::PrintToString(expected);
            auto& count = stale[std::string(terminal) + ", answers " + run.late];
            count.first += came == Came::kStale ? 1 : 0;
            ++count.second;
            if (came == Came::kStale)
                std::cout << "stale rows: " << run.line.name << ", " << terminal << ", answers "
                          << run.late << "\n";
        }
    }
    for (const auto& [terminal, count] : stale)
        std::cout << sweep << ", " << terminal << ": " << count.first << " of " << count.second
                  << " cases leave stale rows\n";
}

} // namespace

// A terminal whose answer to where its cursor is comes late (a slow link) or never: until an
// answer told the kind of terminal, the line is drawn again from the row that is right for both
// kinds, so the output above it is never lost, at either kind (stale rows of the line may stay
// above it at the kind it was not); an answer that came late tells the kind for the resizes after
// it, and the terminal is asked again once it came. So too for a line that comes to fill its
// last row with the cursor at its end, and for resizes milliseconds apart (which tmux tells its
// programs a while after it made them).
TEST(OvhostTerminal, ALateOrMissingAnswerNeverLosesTheOutputAboveTheLine) {
    const ResizeCase widened{"widened to twice", 40, letterGlyphs(89), 0, {{80}}};
    const ResizeCase cursorUp{
        "the cursor on the second row, widened", 50, letterGlyphs(189), 150, {{100}}};
    const ResizeCase twoSteps{"widened in two steps", 45, letterGlyphs(189), 0, {{80}, {120}}};
    const ResizeCase narrowed{"narrowed", 120, letterGlyphs(380), 0, {{50}}};
    // The first resize drawn right for both kinds, the second right at the kind the late answer
    // to the first told.
    const ResizeCase narrowedWidened{
        "narrowed, then widened", 60, letterGlyphs(170), 0, {{47}, {90}}};
    const ResizeCase widenedNarrowed{
        "widened, then narrowed", 47, letterGlyphs(170), 0, {{90}, {60}}};
    // A line that comes to fill its last row once widened (176 columns with the prompt), the
    // cursor at its end: a rewrapping terminal leaves the cursor at that row's end.
    const ResizeCase fills{"filling its last row once widened", 71, letterGlyphs(156), 0, {{176}}};
    // The same after a resize whose late answer told the kind.
    const ResizeCase fillsLearned{"filling its last row once widened, the kind told",
                                  71,
                                  letterGlyphs(156),
                                  0,
                                  {{80}, {176}}};
    // A window's edge dragged: resizes milliseconds apart, the cursor inside the line.
    const ResizeCase dragged{"dragged", 45, letterGlyphs(100), 30, {{52, 176, 143}}, 3};
    runSide({{widened, "0.7"},
             {narrowedWidened, "0.7", true, false},
             {widenedNarrowed, "0.7", false, true},
             {widened, "2"},
             {twoSteps, "2"},
             {widened, "never"},
             {cursorUp, "never"},
             {narrowed, "never"},
             {fills, "0.7"},
             {fills, "2"},
             {fills, "never"},
             {fillsLearned, "0.7"},
             {dragged, "0.2"},
             {dragged, "0.7"},
             {dragged, "never"}},
            "late answers");
}

// Lines of characters two columns wide (CJK, emoji) and of letters with combining marks show once
// after resizes at both kinds of terminal: a wide character that does not fit at a row's end
// starts the next row, its last column left empty as the terminals leave it, and the rows are
// where the editor counts them.
TEST(OvhostTerminal, WideCharactersAndCombiningMarksShowOnceAfterResizes) {
    const ResizeCase cases[] = {
        {"CJK, widened", 60, cjkGlyphs(70), 0, {{100}}},
        {"CJK, narrowed with the cursor inside", 60, cjkGlyphs(70), 30, {{45}}},
        {"CJK, narrowed in two steps", 81, cjkGlyphs(70), 0, {{61}, {33}}},
        {"emoji, widened", 50, emojiGlyphs(40), 0, {{91}}},
        {"emoji, narrowed", 50, emojiGlyphs(40), 5, {{35}}},
        {"combining marks, widened", 60, accentedGlyphs(120), 0, {{100}}},
        {"combining marks, narrowed", 60, accentedGlyphs(120), 7, {{40}}},
        {"CJK, the cursor inside, resized three times", 60, cjkGlyphs(70), 20, {{70}, {50}, {90}}},
        {"emoji, resized three times", 50, emojiGlyphs(40), 0, {{64}, {41}, {77}}},
    };
    std::vector<SweepRun> runs;
    for (const ResizeCase& c : cases)
        runs.push_back({c, "0", answerFitsBoth(c), answerFitsBoth(c)});
    runs.push_back({cases[0], "0.7"});
    runSide(runs, "wide characters");
}

// At a terminal that names itself dumb, or has no name, the host writes no escape sequence (no
// cursor moves, clears or questions): the terminal echoes the lines typed, and they give the
// values they give elsewhere, a line longer than the kernel's line buffer (4,095) whole; Ctrl-C
// cancels the line and Ctrl-D at the command prompt quits. An example script run there prints
// none either, and the same as at a terminal that moves its cursor.
TEST(OvhostTerminal, ADumbTerminalGetsNoEscapeSequence) {
    const std::string longText(5000, 'x');
    const std::string examples = ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/examples/host/";
    std::map<std::string, std::string> scriptShown; // by the terminal's name
    for (const char* terminal : {"dumb", static_cast<const char*>(nullptr), kSessionTerminal}) {
        const std::string name = terminal != nullptr ? terminal : "no name";
        SCOPED_TRACE(name);
        std::vector<Resize> resizes;
        if (terminal != kSessionTerminal) {
            std::string screen;
            // Typed when the output shows, as into an editor's shell buffer: the terminal keeps
            // the line until Enter.
            EXPECT_EQ(typeAtTerminal(
                          {},
                          {{"Command: ", "(+ 1 2)\r", 0, true},
                           {"3\r\n", "(strcat \"ab\" \"cd\")\r", 0, true},
                           {"\"abcd\"\r\n", "(getstring (strcat \"Your \" \"name: \"))\r", 0, true},
                           {"Your name: ", "plain\r", 0, true},
                           {"\"plain\"\r\n", "(strlen \"" + longText + "\")\r"},
                           {"\r\n" + std::to_string(longText.size()) + "\r\n", "(+ 1\x03"},
                           {"*Cancel*\r\nCommand: ", "\x04"}},
                          screen, resizes, terminal),
                      0)
                << screen.substr(0, 1000);
            EXPECT_EQ(screen.find('\x1b'), std::string::npos);
            EXPECT_NE(screen.find("QUIT\r\n"), std::string::npos); // Ctrl-D quits as QUIT
        }
        for (const char* file :
             {"select_undo.dwg", "select_undo.dxf", "select_undo.png", "select_undo.svg"})
            std::remove(file);
        std::string& shown = scriptShown[name];
        EXPECT_EQ(typeAtTerminal({examples + "select_undo.scr"}, {}, shown, resizes, terminal), 0)
            << shown;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
        EXPECT_NE(shown.find("drawn, selected, undone, saved, reopened and plotted"),
                  std::string::npos)
            << shown;
    }
    EXPECT_EQ(scriptShown["dumb"], scriptShown[kSessionTerminal]);
    EXPECT_EQ(scriptShown["no name"], scriptShown[kSessionTerminal]);
}

namespace {

// Environment variables set for a scope (the programs started meanwhile take them), then
// removed.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& values)
        : m_values(values) {
        for (const auto& [name, value] : m_values)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (const auto& value : m_values)
            unsetenv(value.first.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_values;
};

} // namespace

// A terminal whose locale's character set is Latin-1 (a locale of it made in a folder of the
// test's own): the keys it sends are read in Latin-1, at a terminal that moves its cursor and a
// dumb one alike, and what the host shows is written in Latin-1; the log keeps UTF-8.
TEST(OvhostTerminal, ALatin1TerminalIsReadAndWrittenInItsCharacterSet) {
    char folder[4096];
    const std::string locales =
        std::string(getcwd(folder, sizeof folder) ? folder : ".") + "/latin1-locales";
    std::filesystem::create_directories(locales);
    std::ofstream("latin1.src") << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n";
    const std::string made = ovtest::outputOf(
        "localedef", {"-c", "-i", "latin1.src", "-f", "ISO-8859-1", locales + "/latin1"}, nullptr,
        ovtest::Streams::withErrors);
    if (!std::ifstream(locales + "/latin1/LC_CTYPE").good())
        GTEST_SKIP() << "localedef (the locales package scripts/setup installs) made no Latin-1 "
                        "locale: "
                     << made;
    const ScopedEnvironment latin1({{"LOCPATH", locales}, {"LC_ALL", "latin1"}});
    const std::string word = "Stra\xdf"
                             "e",
                      utf8Word = "Stra\xc3\x9f"
                                 "e";
    for (const char* terminal : {kSessionTerminal, "dumb"}) {
        SCOPED_TRACE(terminal);
        std::remove("latin1.log");
        std::string screen;
        std::vector<Resize> resizes;
        EXPECT_EQ(typeAtTerminal({"--log", "latin1.log"},
                                 {{"Command: ", "(strlen \"" + word + "\")\r"},
                                  {"\r\n6\r\n", "(princ \"" + word + "\")\r"},
                                  {word + "\"" + word + "\"\r\nCommand: ",
                                   "(princ (strcat \"a\" (chr 8364) \"\xe9\"))\r"},
                                  {"a?\xe9\"a?\xe9\"\r\nCommand: ", "QUIT\r"}},
                                 screen, resizes, terminal),
                  0)
            << screen;
        EXPECT_EQ(screen.find('\xc3'), std::string::npos) << screen;
        EXPECT_NE(ovtest::readFile("latin1.log").find("(strlen \"" + utf8Word + "\")\n6\n"),
                  std::string::npos)
            << ovtest::readFile("latin1.log");
    }
    // A failure at start names the script, typed in Latin-1, in Latin-1 on standard error.
    std::string screen;
    EXPECT_EQ(typeAtTerminal({word + ".scr"}, {}, screen), 2) << screen;
    EXPECT_NE(screen.find("cannot read the script " + word + ".scr"), std::string::npos) << screen;
    EXPECT_EQ(screen.find('\xc3'), std::string::npos) << screen;
}

// The host's output piped through tee at a terminal that moves its cursor (ovhost | tee log):
// the host writes no cursor move or question into the pipe, whatever the terminal's size, and
// the log holds the session's text alone; the terminal echoes the keys, Ctrl-C cancels the line
// and Ctrl-D at the command prompt quits. The terminal is held echoed for the whole session, so
// its mode never tells that the host reads a line: the keys wait for the prompt, which the host
// prints once it takes Ctrl-C as the line's (before, Ctrl-C would stop the command ending).
TEST(OvhostTerminal, AnOutputPipedThroughTeeGetsNoCursorMoves) {
    std::remove("teed.log");
    std::string screen;
    std::vector<Resize> resizes;
    typeAtTerminal({},
                   {{"Command: ", "(strlen \"abc\")\r"},
                    {"\r\n3\r\nCommand: ", "(+ 1\x03", 40},
                    {"*Cancel*\r\nCommand: ", "\x04"}},
                   screen, resizes, kSessionTerminal, "teed.log");
    EXPECT_EQ(screen.find('\x1b'), std::string::npos) << screen;
    const std::string log = ovtest::readFile("teed.log");
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_NE(log.find("Command: 3\nCommand: *Cancel*\nCommand: QUIT\n"), std::string::npos) << log;
}

// While a command prints into the pipe (ovhost | tee log), the terminal keeps the host's
// settings: Ctrl-C cancels the command and reaches no other program of the pipeline (tee goes
// on, the session too), and a line of 5,000 characters typed meanwhile is kept whole and runs
// after it.
TEST(OvhostTerminal, CtrlCWhileACommandPrintsIntoAPipeCancelsItAndLongLinesTypedAreKept) {
    std::remove("printing.log");
    const std::string line = "(strlen \"" + std::string(4989, 'x') + "\")";
    ASSERT_EQ(line.size(), 5000u);
    std::string screen;
    std::vector<Resize> resizes;
    const int status =
        typeAtTerminal({},
                       {{"Command: ", "(while t (princ \"printing \") (repeat 2000 (setq n 1)))\r"},
                        {"printing printing ", line + "\r", 0, true},
                        {"x\")", "\x03", 0, true},
                        {"4989\r\nCommand: ", "QUIT\r"}},
                       screen, resizes, kSessionTerminal, "printing.log");
    EXPECT_EQ(status, 1) << screen.substr(screen.size() > 3000 ? screen.size() - 3000 : 0);
    const std::string log = ovtest::readFile("printing.log");
    EXPECT_NE(log.find("printing *Cancel*\n; error: Function cancelled\nCommand: 4989\nCommand: "),
              std::string::npos)
        << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}
