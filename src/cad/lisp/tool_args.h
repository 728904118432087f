/* tool_args.h - the argument tests of the Lisp-callable forms of the tools library's
 * functions (tables, diagnostics, messages, ini files, session variables, files, system
 * queries and strings). These forms test the buffers of the argument chain themselves and
 * never print about a refused argument: a take... call that does not fit leaves the cursor
 * where it was and the form falls back to its default. Texts are taken whole, without a
 * length limit. */
#pragma once

#include <string>

#include "lisp_app.h"
#include "ov_strlist.h"

namespace ovcad {

typedef std::basic_string<TCHAR> Text;

class ToolArgs {
public:
    ToolArgs() : cursor_(acedGetArgs()) {}
    explicit ToolArgs(const resbuf* chain) : cursor_(chain) {}

    /* The buffer under the cursor (null at the end). */
    const resbuf* peek() const { return cursor_; }
    /* Steps over one buffer, whatever it is. */
    void skip();
    /* A text (RTSTR) only. */
    bool takeText(Text& out);
    /* count texts in a row; false (the cursor on the first that did not fit) otherwise. */
    bool takeTexts(Text* out, int count);
    /* A short integer (RTSHORT) only. */
    bool takeShort(int& out);
    /* A real, short or long (RTREAL, RTSHORT, RTLONG) as a double. */
    bool takeNumber(double& out);
    /* True when an argument is present and not nil; it is stepped over either way. */
    bool takeFlag();

private:
    const resbuf* cursor_;
};

/* A chain built at its end. The first buffer that cannot be made (memory) fails the whole
 * chain, which is then released once. */
class ChainBuilder {
public:
    ChainBuilder() = default;
    ~ChainBuilder();
    ChainBuilder(const ChainBuilder&) = delete;
    ChainBuilder& operator=(const ChainBuilder&) = delete;
    /* A buffer of the code holding a copy of the value (ov_Rb_create). */
    void add(int code, const void* value);
    /* RTSTR of the text (null as empty). */
    void addText(const TCHAR* text);
    /* An integer: RTSHORT when it fits in 16 bits, else RTLONG (value within 32 bits). */
    void addInteger(long value);
    /* The chain, now the caller's; null when empty or a buffer could not be made. */
    resbuf* release();

private:
    resbuf* head_ = nullptr;
    resbuf* tail_ = nullptr;
    bool failed_ = false;
};

/* The text upper-cased / lower-cased as the tools library does it. */
Text upperText(const Text& text);
Text lowerText(const Text& text);

/* The layouts of ov_Msg that the forms print with: as it is, a line, a line of its own. */
const int kMsgAsItIs = 1;
const int kMsgLine = 5;
const int kMsgOwnLine = 7;

/* Prints the message (ov_Msg of text under key, laid out by format) on the command line. */
void printMessage(const char* text, const char* key, int format);

/* Answers no value. */
int answerVoid();
/* Answers the text, or nil for null. */
int answerText(const TCHAR* text);
/* Answers the strings of the list (ov_StrList_toLisp), then destroys it. */
int answerStrList(ov_StrList* list);

} // namespace ovcad
