/* ovhost.h - the console host's parts: its options, its command-line output, its own
 * drawing commands and its input. */
#pragma once

#include <string>
#include <vector>

#include "os_text.h"

class AcApDocument;

namespace ovhost {

using ov::os::tstring;

struct Options {
    tstring open;                 // a drawing to open, else a new drawing
    std::vector<tstring> modules; // --load, in order
    tstring startup;              // a file listing modules, one a line
    tstring answers;              // scripted answers of the answerer
    tstring transcript;           // where the answerer's transcript goes
    tstring log;                  // where the command line's text goes too
    tstring script;               // commands and Lisp to run, else the terminal
    double scriptTime = 0;        // seconds one Lisp expression or BASIC run may take; 0: any
    bool help = false;            // --help: print the usage and options, run nothing
    bool version = false;         // --version: print the version, run nothing
};

/* Reads the command line; false (with the complaint in error) for an unknown option, a
 * missing value, a --script-time that is not a number of seconds or a second script. */
bool parseOptions(const std::vector<tstring>& arguments, Options& options, tstring& error);
/* The modules a start-up list names: one a line, blank lines and lines starting with '#' or
 * ';' passed over. False when the file cannot be read. */
bool readModuleList(const tstring& path, std::vector<tstring>& modules);
/* The whole text of a file (UTF-8 in the wide build); false when it cannot be read. */
bool readText(const tstring& path, tstring& text);

/* Sends the host's command-line text to standard output and, when open, to the log file.
 * closeLog answers false when the log could not be written whole (a full disk). */
bool openLog(const tstring& path);
bool closeLog();
void print(const TCHAR* text);

/* Adds the host program's own commands: NEW, CLOSE and QUIT. */
void addDrawingCommands();
/* Adds the drawing-file commands: OPEN, SAVE, QSAVE and SAVEAS. */
void addFileCommands();
/* True when text ends with ending, regardless of case (a file name's extension). */
bool endsWith(const tstring& text, const TCHAR* ending);
/* Opens a drawing file (binary or DXF, told by its content) as the current document in place
 * of the document current before, which is closed; the drawing starts unchanged with nothing
 * to undo once the applications and editor reactors set it up. False (with the reason
 * printed, and the current document left) when it cannot be read. */
bool openInPlace(const tstring& fileName);
/* Before a drawing goes (QUIT, CLOSE, OPEN): when it has unsaved changes, asks "Save changes
 * to <name>?" (the file by its path on this system, "/tmp/plant/d.dxf"; a drawing never
 * saved by its title) (Yes, No, Cancel; Cancel when nobody answers) through the answerer, so a
 * script's answers, the terminal or the batch default answer it. Yes saves the drawing (to
 * its file, or the name asked for next), No lets its changes go. True when the drawing may
 * go; false for Cancel or a save that failed. When nobody answered (a batch run with no
 * answer left, the terminal's input ended), the reason is printed, the unread input dropped
 * and false answered, and the run stopped (stopRun), so it ends with a failure there and nothing
 * is dropped without a word. The document current before is current again afterwards. */
bool settleChanges(AcApDocument* document);
/* The caption of the console host's own message boxes. */
inline constexpr const TCHAR* kHostCaption = _T("ovhost");
/* Adds HELP and "?", which list the commands, the host's own and the applications'. */
void addHelpCommand();
/* Adds the PLOT command. */
void addPlotCommand();
/* Installs the Properties palette (applications add dynamic properties to it) and adds
 * the PROPERTIES command. */
void addPropertiesCommand();
/* Opens a new drawing as a document of its own and makes it current; false when it cannot be
 * made. */
bool openNewDrawing();
/* True once QUIT has run. */
bool quitting();
/* Ends the run where it stands: no further line of the input (a script, standard input, the
 * terminal) is read. runStopped answers true once it has. */
void stopRun();
bool runStopped();
/* True when an open drawing has changes not saved. */
bool unsavedChanges();

/* Reads the terminal a line at a time as the input of commands and prompts; at a terminal the
 * answerer's questions (message boxes, dialogs) are read through the same line editor. */
void useTerminal();

} // namespace ovhost
