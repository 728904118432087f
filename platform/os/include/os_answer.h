/* os_answer.h - the answerer: the one place where the product asks the user something.
 *
 * Message boxes, file dialogs, dialog-language dialogs and script dialogs all put their
 * question here. The answer comes, in this order, from
 *  1. the queue of scripted answers (tests, an answers file), else
 *  2. the terminal, when one is attached (the interactive console host), else
 *  3. the question's default (batch runs).
 * Every question and its answer is recorded in the transcript, which tests read and the
 * console host can write to a file. Nothing here opens a window.
 *
 * Process-wide state; all functions are safe to call from several threads. */
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

namespace ov::os {

/* One question put to the user. */
struct Question {
    tstring kind;                 /* "message", "file", "dialog", ... (for the transcript) */
    tstring caption;              /* title of the box or dialog */
    tstring text;                 /* what the user reads */
    std::vector<tstring> choices; /* allowed answers, compared without regard to case;
                                     empty: any text */
    tstring defaultAnswer;        /* given when nobody answers */
    tstring enterAnswer;          /* at the terminal, what an empty line answers (a dialog's
                                     default button); empty: the default */
    UINT style = 0;               /* Windows style word of a message box, else 0 */
    tstring hint;                 /* at the terminal, a short note in the prompt of what may
                                     be typed; empty: none */
    tstring help;                 /* at the terminal, everything that may be typed, shown
                                     when "?" is typed; empty: "?" is an answer like any */
};

/* Where an answer came from. */
enum class AnswerSource { scripted, terminal, byDefault };

/* One line of the transcript. */
struct TranscriptEntry {
    Question question;
    tstring answer;
    AnswerSource source;
    tstring refused; /* a scripted answer that was not among the choices, else empty */
};

/* Asks a question and returns the answer, always one of the choices when there are any
 * (spelled as in choices). A scripted answer that is not a choice is consumed, recorded as
 * refused, and the default is given instead. On the terminal a wrong answer is asked again;
 * the end of input gives the default. */
OV_OS_API tstring ask(const Question& question);

/* True when an answer to a question for a file or a folder cancels it: nothing, or the word
 * Cancel (any case, blanks around it ignored) as the dialog's Cancel button is named. A name in
 * double quotes never cancels, so a file named Cancel is answered "Cancel". */
OV_OS_API bool cancelsChooser(const tstring& answer);

/* A label as the user reads it: without the '&' that marks its mnemonic. Answers name
 * buttons and tiles by such labels. */
OV_OS_API tstring withoutMnemonic(const tstring& label);

/* Records something shown to the user that asks nothing (a program opened for the user, a
 * note): a transcript entry with an empty answer given by default. Uses no scripted answer. */
OV_OS_API void recordEvent(const tstring& kind, const tstring& caption, const tstring& text);

/* Records that the answer just given could not be taken (a dialog action, file name or color
 * that does not fit): an event of the kind (ending in " error") as recordEvent records it, and,
 * when that answer came from the scripted queue, one more refused answer. */
OV_OS_API void recordRefusedAnswer(const tstring& kind, const tstring& caption,
                                   const tstring& problem);

/* Appends answers to the scripted queue. */
OV_OS_API void addAnswer(const tstring& answer);
/* Appends the answers of a file, one a line (UTF-8 in the wide build); empty lines and lines
 * starting with '#' are skipped. The name is a Windows path. False when it cannot be read. */
OV_OS_API bool loadAnswers(const tstring& path);
/* Scripted answers not yet used. */
OV_OS_API size_t remainingAnswers();
/* Questions that took their default because nobody answered: no scripted answer was left and
 * no terminal was attached, or the terminal's input had ended. A refused scripted answer
 * does not count. */
OV_OS_API size_t unansweredQuestions();

/* Scripted answers refused so far: none of a question's choices, or not taken by the
 * question's dialog (recordRefusedAnswer). */
OV_OS_API size_t refusedAnswers();

/* Where the user reads why an answer was not taken, besides the transcript (the host's
 * command line): a scripted answer that is none of a question's choices ("answer refused:
 * <caption>: ..."), and the events recorded with a kind ending in " error" ("<kind>:
 * <caption>: <text>": a dialog action, file name or color that could not be taken, a
 * dialog that could not be made). Each comes as one line ending in a line break. NULL: the
 * transcript only. */
OV_OS_API void setRefusalPrinter(void (*print)(const TCHAR* line));

/* Attaches a terminal: questions are written to output and answers read a line at a time
 * from input. NULL for both detaches it. The streams stay the caller's.
 *
 * At the terminal a question whose answer is none of its choices says what is taken and is
 * asked again; a question with a help text shows it for "?". With a line reader (a line
 * editor) Escape and Ctrl-C cancel: they answer the question's Cancel choice, the one
 * choice of a box with one button, or the default of a question of any text (which for
 * dialogs, files and folders is cancelling); a box with choices but no Cancel is asked
 * again. The answer so taken is shown after the prompt. */
OV_OS_API void setTerminal(FILE* input, FILE* output);

/* What a terminal's line reader found: a line, a cancel (Escape or Ctrl-C) or the end of
 * the input. */
enum class TerminalRead { line, cancel, end };
/* Prints the prompt on the terminal and reads one line typed after it (without its line
 * break). */
typedef TerminalRead (*TerminalLineReader)(const tstring& prompt, tstring* line);
/* Reads the attached terminal's answers through reader (a line editor) instead of a line at
 * a time from its input; NULL goes back to that. */
OV_OS_API void setTerminalLineReader(TerminalLineReader reader);

/* The questions asked so far. */
OV_OS_API std::vector<TranscriptEntry> transcript();
/* The transcript as text, one entry a line:
 *   kind | caption | text | answer (scripted|terminal|default)
 * where a message box's kind is followed by its style ("message 0x1010"), line breaks in
 * texts are written as "\n" and a refused scripted answer is added as "[refused x]". */
OV_OS_API tstring transcriptText();
/* Also writes each entry, as it is made, to this file (a Windows path; empty stops). False
 * when the file cannot be opened, or when the file it replaces (or stops) could not be
 * written whole (a full disk). */
OV_OS_API bool setTranscriptFile(const tstring& path);

/* Test hook: empties the queue and the transcript, detaches terminal, line reader,
 * transcript file and refusal printer. */
OV_OS_API void resetAnswerer();

} // namespace ov::os
