/* tool_answers.h - what the Lisp-callable forms of the tools library's functions (tables,
 * diagnostics, messages, ini files, session variables, files, system queries and strings)
 * share beside the argument reader (lisp_args.h), whose match... tests they read their
 * arguments with: chains built for answers, case conversion, messages and list answers. */
#pragma once

#include <string>

#include "lisp_app.h"
#include "lisp_args.h"
#include "ov_strlist.h"

namespace ovcad {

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

/* Answers the strings of the list (ov_StrList_toLisp), then destroys it. */
int answerStrList(ov_StrList* list);

} // namespace ovcad
