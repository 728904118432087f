/* ed_input.h - private: the prompts' input and the settings of acedInitGet. */
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ed_host.h"

namespace hosted {

struct PromptSettings {
    int bits = 0;
    std::vector<std::pair<tstring, tstring>> keywords; // local form, global form
    bool quotedBlanks = false; // a blank between double quotes does not end the answer
};

/* The answer of a program's list that hands its prompt to the user (Lisp's pause). */
inline constexpr const TCHAR* kPauseAnswer = _T("\\");

/* Makes a list of answers (each one whole, blanks and all), or the text of a script file,
 * the only input of the prompts until popInput; they nest. A pause in a list hands that
 * prompt to the user: its answer comes from the user's input (the innermost script file run,
 * else the script or terminal at the bottom). With userAfter, the prompts go on reading the
 * user's input once the list has run out, as a command a Lisp program left active goes on
 * at its prompt; else a prompt finds the input ended. */
void pushAnswers(const std::vector<tstring>& answers, bool userAfter = false);
void pushScript(const tstring& text);
void popInput();
/* When the prompts read a script file now, its text is replaced by another script's (the
 * rest of the first one is dropped) and true answered; false otherwise. */
bool replaceScript(const tstring& text);
/* The next answer: the next item of the innermost answer list (the user's at a pause or
 * after a list the user goes on after), or else the script input up to a line end (or also a
 * blank unless lineOnly, and with quotedBlanks a blank outside double quotes only: an answer
 * that begins with a double quote ends at a blank after its closing one, lineOnly or not, so
 * the answers after a quoted name on its line go to the prompts that follow); with
 * expressions, a whole Lisp expression when the script input continues with an opening
 * bracket. False when the input has run out. */
bool readAnswer(bool lineOnly, tstring& answer, bool expressions = false,
                bool quotedBlanks = false);
/* Runs commands from a list of items as acedCmd does (ed_commands.h); with userAfter, a
 * command the items leave active goes on at its prompt with the user's input (Lisp's
 * command). */
int runCommandItems(const resbuf* items, bool userAfter);
/* True when the next answer comes from a program's answer list (acedCommand and friends),
 * not from the user at a pause or after the list. */
bool readingAnswerList();
/* True when the next answer comes from the bottom input's source that shows what is typed,
 * read from it at the prompt (not left over from a line read before). */
bool readingShownInput();
/* True while the innermost input is a program's answer list with answers left. */
bool answersLeft();
/* What readCommand read: a command's name (or "!symbol"), a Lisp expression, or Enter alone
 * on a line typed at the command prompt of a source that shows what is typed (a terminal),
 * which repeats the last command. */
enum class CommandText { kWord, kLisp, kEnter };
/* The next command of the input: a whole Lisp expression when the input continues with an
 * opening bracket, else the next answer. Blanks and line ends before it are passed over (an
 * empty line of a script too), but for Enter alone at a terminal's command prompt; the blank
 * or line end after an expression ends it, so the prompts it makes read the input that
 * follows. False at the end of the input. */
bool readCommand(tstring& command, CommandText& kind);
/* How many prompts have been cancelled so far: a command that cancelled a prompt counts as
 * cancelled itself. */
int cancelledPrompts();
void countCancelledPrompt();
/* acedInitGet's settings, which hold for one prompt: taking them clears them. */
PromptSettings takeSettings();
/* The global keyword the answer stands for; false when it names none. */
bool findKeyword(const PromptSettings& settings, const tstring& answer, tstring& keyword);
/* A prompt's reading of one non-empty answer: true with the value taken, or false with the
 * complaint to print (an empty complaint prints the keyword complaint). */
typedef std::function<bool(const tstring& answer, tstring& complaint)> Parser;
/* The prompt loop every prompt shares: prints the prompt, reads and echoes an answer and
 * asks again after an invalid one. With lispAnswers, an answer "(expression)" or "!symbol"
 * typed (not one of a program's answer list) is evaluated and its value taken as the answer
 * (nil as Enter; an entity or selection set as its name answer, see ed_sets.h). With CMDECHO 0,
 * prompts and answers of a program's answer list are not shown. RTNORM when the parser took it,
 * RTNONE for Enter (unless RSG_NONULL), RTKWORD for a keyword (or any answer with
 * RSG_OTHER), RTCAN when the input ran out. */
int ask(const TCHAR* prompt, bool lineOnly, const PromptSettings& settings, const Parser& parse,
        bool lispAnswers = true);
/* A text prompt (acedGetString's): with lispAnswers, as at a command's prompt, an answer
 * "(expression)" or "!symbol" gives its value; without, as at Lisp's getstring, every text is
 * taken as typed. RTNORM with the text (cut to length - 1 characters; Enter gives the empty
 * text), RTCAN, or RTERROR for no buffer. */
int askText(bool allowBlanks, const TCHAR* prompt, TCHAR* result, size_t length, bool lispAnswers);
/* A file name as typed: without the double quotes around it, when it has them. */
tstring unquotedFileName(const tstring& typed);
/* A point answer in the UCS: "x,y[,z]", "@dx,dy[,dz]", "@d<angle", "d<angle" (degrees); z
 * from ELEVATION when left out (relative answers from the last point). */
bool parsePoint(const tstring& answer, ads_point out);

/* The whole text of a file (UTF-8 in the wide build) of at most 64 MiB: scripts and Lisp
 * files. False when it cannot be read or is larger. */
bool readTextFile(const tstring& path, tstring& text);

/* The file a name typed at a command's file prompt stands for: the extension (".dwg",
 * ".scr") is added to the name when it has none, then the file is found as acedFindFile finds
 * it. True with its path in found, or false (found empty); onSupportPath, when asked, tells
 * that it was found in a support folder only. */
bool findNamedFile(tstring& name, const TCHAR* extension, tstring& found,
                   bool* onSupportPath = nullptr);

/* Remembers the keyword (or other answer) acedGetInput gives. */
void setKeywordAnswer(const tstring& keyword);

} // namespace hosted
