/* console.cpp - the console host's command line: its text goes to standard output and to
 * the log file; commands and answers are read a line at a time from standard input, with
 * line editing when it is a terminal (the answerer's questions too). At a terminal, keys typed
 * while a command runs are not echoed: the line editor shows them at the prompt that takes
 * them. Ctrl-D on an empty line quits at the command prompt, as QUIT does, and cancels any
 * other prompt, as Escape does. A terminal that names itself dumb (or has no name), and a
 * standard output that is no terminal (a pipe to tee), get no cursor moves and no questions:
 * the terminal echoes the keys, which the line editor reads one by one; the terminal keeps
 * those settings while commands run, and the host reads the keys then too, taking Ctrl-C and
 * Ctrl-Z itself (the terminal would signal every program of the pipeline). The terminal is
 * written in its locale's character set, a pipe and the log in UTF-8. */
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "ed_host.h"
#include "lineedit.h"
#include "os_answer.h"
#include "os_interrupt.h"
#include "ovhost.h"
#include "rx_host.h"
#include "terminal.h"
#include "textwidth.h"

namespace ovhost {

namespace {
FILE* logFile = nullptr;
bool logFailed = false; // a write to the log did not go through
// The text standard output printed on its row since the last line break, which the line
// editor's prompt and text follow.
std::string rowText;

// What Ctrl-D on an empty line at the command prompt runs.
constexpr const char* kQuitCommand = "QUIT";

// Whether the output takes no cursor moves: the terminal cannot move its cursor, by the name
// TERM gives it, or the output is no terminal.
bool plainOutput() {
    return !movesCursor(std::getenv("TERM")) || !isatty(STDOUT_FILENO);
}

// Where the line editor reads the keys: the terminal, or the pipe the keys' relay feeds.
int keyInput = STDIN_FILENO;
// Whether the line editor is reading a line (Ctrl-C then cancels the line, not a command).
std::atomic<bool> atPrompt{false};

// The keys a terminal sends for Ctrl-C and Ctrl-Z.
constexpr char kInterruptKey = '\x03', kStopKey = '\x1a';

// Writes bytes to a pipe whole; false when it is gone.
bool writeWhole(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

// Reads the terminal's keys for the whole session and passes them to the line editor through
// the pipe, all but the interrupt and stop keys typed while a command runs: the host does
// with them what the terminal would (Ctrl-C stops the running Lisp or BASIC, Ctrl-Z stops
// the job), as the terminal's own signals would reach the other programs of a pipeline too
// (`ovhost | tee log`: tee ended, the rest of the session's output lost). The pipe closes at
// the end of the terminal's input.
void relayKeys(int pipeEnd) {
    char bytes[256];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        std::string keys(bytes, size_t(got));
        if (!atPrompt.load()) {
            std::string passed;
            for (char key : keys) {
                if (key == kInterruptKey)
                    ov::os::interruptScript();
                else if (key == kStopKey)
                    kill(0, SIGTSTP);
                else
                    passed += key;
            }
            keys.swap(passed);
        }
        if (!writeWhole(pipeEnd, keys.data(), keys.size()))
            break;
    }
    close(pipeEnd);
}

// At a terminal whose output takes no cursor moves, the terminal keeps the host's settings
// while commands print too: keys come one by one (a line of any length is kept, not cut at
// the kernel's line length), echoed, and Ctrl-C is the host's to handle (relayKeys).
void holdEchoedTerminal() {
    static const TerminalMode echoed(STDIN_FILENO, TerminalMode::kEchoed);
    int relay[2];
    if (!echoed.ok() || pipe2(relay, O_CLOEXEC) != 0)
        return;
    keyInput = relay[0];
    std::thread(relayKeys, relay[1]).detach();
}

// The terminal's line editor: the commands, the prompts and the answerer's questions share
// its history and the keys typed ahead.
LineEditor& editor() {
    static LineEditor lineEditor(plainOutput());
    return lineEditor;
}

// Notes the text on the output's row after bytes printed.
void advanceRow(const std::string& bytes) {
    const size_t rowStart = lastRowStart(bytes);
    if (rowStart == 0)
        rowText += bytes;
    else
        rowText.assign(bytes, rowStart, std::string::npos);
}

// Reads a line at the terminal through the line editor; the output then stands at the start
// of a row (after a cancel, what is printed next ends it, and the host's command line is where
// it was before).
LineEditor::Outcome editLine(const std::string& prompt, std::string& line) {
    atPrompt.store(true);
    const LineEditor::Outcome outcome = editor().readLine(keyInput, stdout, rowText, prompt, line);
    atPrompt.store(false);
    rowText.clear();
    if (outcome != LineEditor::kCancel && outcome != LineEditor::kQuit)
        ovrx_lineEnded();
    return outcome;
}

// The answerer's questions at the terminal, read through the line editor.
ov::os::TerminalRead readAnswer(const tstring& prompt, tstring* answer) {
    std::string line;
    switch (editLine(ov::os::toDisk(prompt), line)) {
    case LineEditor::kLine:
        *answer = ov::os::fromDisk(line);
        return ov::os::TerminalRead::line;
    case LineEditor::kCancel:
    case LineEditor::kQuit:
        return ov::os::TerminalRead::cancel;
    default:
        return ov::os::TerminalRead::end;
    }
}

// Writes the output's bytes. Output that cannot be written (its reader went away, a full
// disk) never ends the session, which may hold unsaved work: standard error says once that
// the output is gone, and the session goes on without it.
void writeOutput(const std::string& bytes) {
    static bool gone = false;
    if (gone)
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0)
        return;
    gone = true;
    const std::string message = std::string("ovhost: the output cannot be written (") +
                                std::strerror(errno) + "): the session goes on without it\n";
    std::fputs(ov::os::toTerminal(message, STDERR_FILENO).c_str(), stderr);
}

// Writes bytes to the log, noting a failure.
void writeLog(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), logFile) != bytes.size() ||
        std::fflush(logFile) != 0)
        logFailed = true;
}
} // namespace

bool openLog(const tstring& path) {
    closeLog();
    logFile = std::fopen(ov::os::toDisk(path).c_str(), "wb");
    return logFile != nullptr;
}

bool closeLog() {
    bool written = !logFailed;
    if (logFile && std::fclose(logFile) != 0)
        written = false;
    logFile = nullptr;
    logFailed = false;
    return written;
}

void print(const TCHAR* text) {
    std::string bytes = ov::os::toDisk(text);
    writeOutput(ov::os::toTerminal(bytes, STDOUT_FILENO));
    advanceRow(bytes);
    if (logFile)
        writeLog(bytes);
}

void useTerminal() {
    auto readLine = [](tstring& more, const tstring& prompt) {
        if (quitting() || runStopped())
            return hosted::SourceRead::kEnd;
        // Other prompts have printed themselves; the command prompt and the pending prompt of a
        // Lisp expression are shown here, on a line of their own.
        if (!prompt.empty())
            ovrx_endLine();
        std::string line;
        if (isatty(0)) {
            LineEditor::Outcome outcome = editLine(ov::os::toDisk(prompt), line);
            if (outcome == LineEditor::kQuit && prompt == hosted::kCommandPrompt) {
                line = kQuitCommand;
                ovrx_printOn(ov::os::fromDisk(line + "\n").c_str()); // shown as if typed
            } else if (outcome == LineEditor::kCancel || outcome == LineEditor::kQuit) {
                return hosted::SourceRead::kCancel;
            } else if (outcome != LineEditor::kLine) {
                return hosted::SourceRead::kEnd;
            } else if (logFile) { // what was typed belongs to the session's record
                writeLog(line + "\n");
            }
        } else {
            ovrx_print(prompt.c_str());
            int c;
            while ((c = std::fgetc(stdin)) != EOF && c != '\n')
                line += char(c);
            if (c == EOF && line.empty())
                return hosted::SourceRead::kEnd;
            // Input that is no terminal shows nowhere: after the source's own prompt it is
            // shown on the command line, after another prompt that prompt echoes it.
            if (!prompt.empty())
                ovrx_printOn((ov::os::fromDisk(line) + _T("\n")).c_str());
            else if (logFile)
                writeLog(line + "\n");
        }
        more = ov::os::fromDisk(line) + _T("\n");
        return hosted::SourceRead::kText;
    };
    // At a terminal the line editor shows what is typed, so the prompts do not echo it.
    hosted::setInputSource(readLine, isatty(0) != 0);
    if (isatty(0)) {
        ov::os::setTerminalLineReader(readAnswer);
        // A terminal whose output takes no cursor moves echoes the keys; any other is quiet
        // until the program ends.
        if (plainOutput()) {
            holdEchoedTerminal();
        } else {
            static const TerminalMode quiet(0, TerminalMode::kQuiet);
        }
    }
}

} // namespace ovhost
