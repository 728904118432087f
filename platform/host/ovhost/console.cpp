/* console.cpp - the console host's command line: its text goes to standard output and to
 * the log file; commands and answers are read a line at a time from standard input, with
 * line editing when it is a terminal (the answerer's questions too). */
#include <cstdio>
#include <string>
#include <unistd.h>

#include "ed_host.h"
#include "lineedit.h"
#include "os_answer.h"
#include "ovhost.h"
#include "rx_host.h"

namespace ovhost {

namespace {
FILE* logFile = nullptr;
bool logFailed = false; // a write to the log did not go through
// Where standard output stands on its row: the characters printed since the last line break,
// where the line editor's text starts.
size_t outputColumn = 0;

// The terminal's line editor: the commands, the prompts and the answerer's questions share
// its history and the keys typed ahead.
LineEditor& editor() {
    static LineEditor lineEditor;
    return lineEditor;
}

// Notes where the output stands after bytes printed.
void advanceColumn(const std::string& bytes) {
    const size_t lastBreak = bytes.find_last_of("\r\n");
    if (lastBreak != std::string::npos)
        outputColumn = 0;
    for (size_t i = lastBreak == std::string::npos ? 0 : lastBreak + 1; i < bytes.size(); ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) // a character's first byte
            ++outputColumn;
}

// Reads a line at the terminal through the line editor; the output then stands at the start
// of a row (after a cancel, what is printed next ends it, and the host's command line is where
// it was before).
LineEditor::Outcome editLine(const std::string& prompt, std::string& line) {
    const LineEditor::Outcome outcome = editor().readLine(0, stdout, prompt, outputColumn, line);
    outputColumn = 0;
    if (outcome != LineEditor::kCancel)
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
        return ov::os::TerminalRead::cancel;
    default:
        return ov::os::TerminalRead::end;
    }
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
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
    advanceColumn(bytes);
    if (logFile)
        writeLog(bytes);
}

void useTerminal() {
    auto readLine = [](tstring& more, const tstring& prompt) {
        if (quitting())
            return hosted::SourceRead::kEnd;
        // Other prompts have printed themselves; the command prompt and the pending prompt of a
        // Lisp expression are shown here, on a line of their own.
        if (!prompt.empty())
            ovrx_endLine();
        std::string line;
        if (isatty(0)) {
            LineEditor::Outcome outcome = editLine(ov::os::toDisk(prompt), line);
            if (outcome == LineEditor::kCancel)
                return hosted::SourceRead::kCancel;
            if (outcome != LineEditor::kLine)
                return hosted::SourceRead::kEnd;
            if (logFile) // what was typed belongs to the session's record
                writeLog(line + "\n");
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
    if (isatty(0))
        ov::os::setTerminalLineReader(readAnswer);
}

} // namespace ovhost
