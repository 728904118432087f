/* ed_host.h - what the rest of the host (the console host, the drawing layer, tests) does
 * to the editor: feeding the prompts' input, keeping system variables up to date, resets. */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db_ids.h"
#include "ed_export.h"
#include "rx_resbuf.h"

class AcDbDatabase;

namespace hosted {

typedef std::basic_string<TCHAR> tstring;

/* The host's name: its main window's text and the caption of its alerts. */
inline constexpr const TCHAR* kHostName = _T("ovhost");

/* The alert (Lisp's alert, acedAlert): a message box with its OK button, put to the answerer,
 * which takes OK from the answers file, the terminal or by default. Its text is printed on
 * the command line too, on a line of its own, unless the terminal showed it in the box. */
HOST_ED_API void alert(const tstring& text);

/* Appends text to the input the prompts read (a script's text; "\n" ends a line). */
HOST_ED_API void feedInput(const tstring& text);
/* What a source of input answers when the prompts want more: text appended, the read at
 * hand cancelled by the user (Escape or Ctrl-C at the terminal; nothing appended), or the
 * end of the input. */
enum class SourceRead { kText, kCancel, kEnd };
/* The prompt of the command prompt. */
inline constexpr const TCHAR* kCommandPrompt = _T("Command: ");
/* Where prompts read more input once the fed text is used up (the terminal, a script file).
 * prompt is what the source shows, on a line of its own, before it reads: kCommandPrompt when
 * a command is read at the command prompt; inside a Lisp expression that is not complete yet
 * (typed at any prompt), the pending prompt: a '(' for each bracket open, a '"' inside an
 * unclosed string, then "_> " ("((_> ", "(\"_> "); empty at any other prompt, which has
 * printed its own text. A cancel makes the prompt at hand answer RTCAN (a Lisp prompt
 * function fails with "Function cancelled") and drops the expression pending; at the command
 * prompt "*Cancel*" is printed and the next command read. Null: the input ends with the fed
 * text. shown: the source already shows what is typed (a terminal), so the prompts do not
 * echo the answers read from it a second time. */
HOST_ED_API void
setInputSource(std::function<SourceRead(tstring& more, const tstring& prompt)> source,
               bool shown = false);
/* Drops the unread input and the next prompt's acedInitGet settings. */
HOST_ED_API void clearInput();

/* The prompt of every command that asks for a file name. A name in double quotes is taken
 * without them, blanks and all ("sub dir/plan one.dwg"); one without them runs to the end of
 * the line (wholeLine), or to its first blank at a prompt that takes a name or a file (INSERT's
 * block name). An answer "(expression)" or "!symbol" gives its value, as at any command's
 * prompt. RTNORM with the name (empty for Enter), or RTCAN. */
HOST_ED_API int askFileName(const TCHAR* prompt, tstring& name, bool wholeLine = true);

/* True when the last part of a file name (after its folder) has an extension, a '.' in it. */
HOST_ED_API bool hasExtension(const tstring& name);

/* Runs one command by name (prefixes "_" and "." allowed): an application's command from
 * the command stack, else a Lisp function "C:name" of the current document, else the host's
 * own ("." goes to the host's own at once). Its prompts read the current input. CMDNAMES
 * shows the command while it runs. RTNORM when it completed, RTCAN when it was cancelled,
 * RTERROR (with "Unknown command" printed) when no command has the name. */
HOST_ED_API int runCommand(const tstring& name);
/* The command loop: runs what the current input holds, as typed at the command prompt,
 * until it ends: a Lisp expression (from an opening bracket to the matching closing one) is
 * evaluated and its value shown, "!name" shows the value of a symbol, a blank line does
 * nothing and any other word runs that command, whose prompts read what follows. Lisp
 * expressions queued with ads_queueexpr run whenever the outermost loop is back at the
 * command prompt. A failure does not end the loop; the answer tells the first one: RTNORM
 * when everything ran, RTERROR after an unknown command or a Lisp error, RTCAN after a
 * cancelled command. */
HOST_ED_API int runCommands();

/* Runs the text through a command loop of its own, as if typed at the command prompt: its
 * commands read their answers from the text only. The answer is that of runCommands. */
HOST_ED_API int runTyped(const tstring& text);

/* Runs a task of the host's own at a safe point: at once when no command loop runs, else when
 * the outermost command loop is next back at the command prompt (no command and no Lisp of
 * it running), before the queued Lisp expressions. */
HOST_ED_API void atCommandPrompt(std::function<void()> task);

/* Adds one of the host's own commands under its global name: a function answering RTNORM
 * or RTCAN. A later definition of the name replaces the earlier one. */
HOST_ED_API void addHostCommand(const tstring& name, std::function<int()> command);

/* The names of the host's own commands (addHostCommand), in alphabetical order. */
HOST_ED_API std::vector<tstring> hostCommandNames();
/* The commands the applications registered (acedRegCmds): each one's group and global name,
 * the group searched first first, each group's commands in the order they were added. */
HOST_ED_API std::vector<std::pair<tstring, tstring>> registeredCommandNames();

/* Whether the running command was asked to show its dialog (acedInitDialog). */
HOST_ED_API bool commandShowsDialog();
/* The dialog form of LINETYPE, which the documents layer provides: it lets the user choose
 * the current linetype among the drawing's and the linetype library's and answers its name,
 * false when cancelled. Null removes it (LINETYPE then always asks on the command line). */
HOST_ED_API void setLinetypeDialog(std::function<bool(tstring& chosen)> dialog);
/* The names of the linetypes in the host's linetype library (acad.lin on the support path),
 * each once, as the file spells it first; empty when it cannot be read. */
HOST_ED_API std::vector<tstring> libraryLinetypes();
/* The working drawing's linetype of the name (without regard to case), loaded from the
 * library's first definition of it when the drawing has none: its record, null when neither
 * has it. */
HOST_ED_API AcDbObjectId loadLibraryLinetype(const tstring& name);

/* The host's support path, searched by acedFindFile after the drawing's folder: the folders
 * of the profile's value "ACAD" (separated by ';'), else the host's support folder "support"
 * in the bin directory and the bin directory itself, where the product is installed. */
HOST_ED_API std::vector<tstring> supportFolders();
/* The support path as the system variable ACADPREFIX shows it: each folder with a separator
 * at its end and a ';' after it. */
HOST_ED_API tstring supportPathText();
/* Test hooks: folders searched in place of the profile's support path, and back to the
 * profile's. */
HOST_ED_API void setSupportFolders(const std::vector<tstring>& folders);
HOST_ED_API void resetSupportFolders();

/* The current folder as a full Windows name with its trailing separator: the folder of a
 * drawing never saved (DWGPREFIX). */
HOST_ED_API tstring workingFolder();
/* Sets a system variable whatever its read-only flag (the host's own updates: DWGNAME,
 * CMDNAMES, DBMOD ...). Same checks and answers as acedSetVar otherwise. */
HOST_ED_API int setSystemVariable(const TCHAR* name, const resbuf* value);
/* Test hook: every system variable back to its default, the editor's UCS and view with
 * their histories too. */
HOST_ED_API void resetSystemVariables();
/* The running command is no step of undo (a save): when it changed nothing undo would take
 * back it leaves the log, as U takes the step before it. Every other command is a step, also
 * when it changed nothing. Called from the command itself. */
HOST_ED_API void noStepOfUndo();
/* Forgets the undo records of a database (it is going away). */
HOST_ED_API void forgetUndo(const AcDbDatabase* database);
/* Test hook: forgets every database's undo records. */
HOST_ED_API void resetUndo();
/* What acedRedraw did to an entity's display: hidden (mode 2 since the last redraw) and
 * highlighted (mode 3 and no mode 4 since). */
HOST_ED_API bool isHidden(AcDbObjectId entity);
HOST_ED_API bool isHighlighted(AcDbObjectId entity);
/* Test hook: no entity hidden or highlighted. */
HOST_ED_API void resetDisplay();

/* The pickfirst set (acedSSSetFirst): its members that are still entities of the working
 * drawing and not erased, in order. */
HOST_ED_API std::vector<AcDbObjectId> pickfirstSet();

/* Test hook: frees every selection set and forgets the previous selection. */
HOST_ED_API void resetSelectionSets();

} // namespace hosted
