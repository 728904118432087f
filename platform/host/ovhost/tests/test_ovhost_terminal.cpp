/* Tests of the console host at a terminal: sessions typed into a pseudo-terminal, judged by
 * what the screen and the command-line log show. */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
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

// Waits until the program reads the terminal in raw mode (its line editor): keys typed
// before that would be echoed by the terminal itself.
void awaitLineEditor(int master) {
    termios mode{};
    for (int tick = 0;
         tick < kScreenWaitMs / 10 && tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO);
         ++tick)
        usleep(10000);
}

// One step of a session: once the screen shows the text (after what the step before typed),
// the keys are typed; a line editor's step waits for the line editor to read first (false
// for a question of the answerer, which reads whole lines as the terminal gives them).
struct Step {
    std::string shown;
    std::string typed;
    bool lineEditor = true;
};

// Runs the console host with the arguments on a new pseudo-terminal and types the steps;
// answers its exit status (-1 when it did not end by itself), and the screen in screen. A
// step whose text never shows fails the test and ends the session.
int typeAtTerminal(const std::vector<std::string>& arguments, const std::vector<Step>& steps,
                   std::string& screen) {
    const std::string program = ovtest::fromEnv("OV_BIN_DIR") + "/ovhost";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return -1;
    }
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    size_t from = 0; // where the output since the last keys typed starts
    bool shown = true;
    for (const Step& step : steps) {
        shown = readUntil(master, screen, from, step.shown);
        if (!shown) {
            ADD_FAILURE() << "the screen never showed \"" << step.shown << "\":\n" << screen;
            kill(pid, SIGKILL);
            break;
        }
        if (step.lineEditor)
            awaitLineEditor(master);
        from = screen.size();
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

// Escape alone and Ctrl-C cancel the line or prompt at hand, and no key typed after Escape
// is lost; a Lisp prompt shows alone, and a cancel fails that Lisp call at once.
TEST(OvhostTerminal, EscapeAndCtrlCCancelThePromptAtHand) {
    std::remove("cancel.log");
    const std::string cancelled = "*Cancel*\r\nCommand: ";
    std::string screen;
    EXPECT_EQ(typeAtTerminal(
                  {"--log", "cancel.log"},
                  {{"Command: ", "\x1b"},                   // Escape alone at the command prompt
                   {cancelled, "LINE\r"},                   // then a command, typed later
                   {"Specify first point: ", "\x1bLINE\r"}, // Escape and a command typed at once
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
                              {"[Yes/No/Cancel]", "c\r", false}, // Cancel: the session goes on
                              {"Command: ", "QUIT\r"},
                              {"[Yes/No/Cancel]", "N\r", false}},
                             screen),
              1) // the QUIT cancelled counts as a failure
        << screen;
}
