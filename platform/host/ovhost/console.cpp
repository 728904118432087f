/* console.cpp - the console host's command line: its text goes to standard output and to
 * the log file; commands and answers are read a line at a time from standard input, with
 * line editing when it is a terminal. */
#include <cstdio>
#include <string>
#include <unistd.h>

#include "ed_host.h"
#include "lineedit.h"
#include "ovhost.h"

namespace ovhost {

namespace {
FILE* logFile = nullptr;
bool logFailed = false;      // a write to the log did not go through
bool outputLineEnded = true; // standard output is at the start of a line
bool logLineEnded = true;    // and so is the log

// Writes bytes to the log, noting a failure.
void writeLog(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), logFile) != bytes.size() ||
        std::fflush(logFile) != 0)
        logFailed = true;
    if (!bytes.empty())
        logLineEnded = bytes.back() == '\n';
}

// Ends the line the last output left open (a program's princ, an echo), on standard output and
// in the log, so that what comes next starts a line of its own.
void endOpenLine() {
    if (!outputLineEnded) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        outputLineEnded = true;
    }
    if (logFile && !logLineEnded)
        writeLog("\n");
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
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
    if (!bytes.empty())
        outputLineEnded = bytes.back() == '\n';
    if (logFile)
        writeLog(bytes);
}

void useTerminal() {
    auto readLine = [](tstring& more, bool commandPrompt) {
        static LineEditor editor;
        if (quitting())
            return hosted::SourceRead::kEnd;
        // The prompts have printed themselves; at the command prompt the host asks, on a line
        // of its own.
        const std::string prompt = commandPrompt ? "Command: " : "";
        if (commandPrompt)
            endOpenLine();
        std::string line;
        if (isatty(0)) {
            LineEditor::Outcome outcome = editor.readLine(0, stdout, prompt, line);
            outputLineEnded = true; // the editor ends the line it read
            if (outcome == LineEditor::kCancel)
                return hosted::SourceRead::kCancel;
            if (outcome != LineEditor::kLine)
                return hosted::SourceRead::kEnd;
        } else {
            if (!prompt.empty())
                print(ov::os::fromDisk(prompt).c_str());
            int c;
            while ((c = std::fgetc(stdin)) != EOF && c != '\n')
                line += char(c);
            if (c == EOF && line.empty())
                return hosted::SourceRead::kEnd;
        }
        if (logFile) // what was typed belongs to the session's record
            writeLog(line + "\n");
        more = ov::os::fromDisk(line) + _T("\n");
        return hosted::SourceRead::kText;
    };
    // At a terminal the line editor shows what is typed, so the prompts do not echo it.
    hosted::setInputSource(readLine, isatty(0) != 0);
}

} // namespace ovhost
