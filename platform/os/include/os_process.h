/* os_process.h - starting programs as Windows does, without a shell.
 *
 * A command line is split into the program and its arguments by the Windows rules (blanks
 * separate, double quotes group, backslashes count only before a quote). The program is a
 * Windows path, or a bare name looked for in the product's bin directory and then in the
 * folders of PATH, never in the current folder. A name ending in ".exe" also finds the file
 * without that ending. Nothing goes through a shell, so no text of the line is ever run as
 * a command. */
#pragma once

#include <string>
#include <vector>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

namespace ov::os {

/* The arguments of a Windows command line, the program first. */
OV_OS_API std::vector<tstring> splitCommandLine(const tstring& commandLine);

/* Starts the program (see above) with the arguments. With wait, waits until it ends and
 * gives its exit code in *exitCode (128 + the signal number when a signal ended it), the
 * program sharing the caller's standard files and terminal meanwhile. Without, the process
 * runs on apart from the caller's terminal, as a program with a window of its own does, and
 * is reaped when it ends: in a session of its own, its standard input, output and error the
 * null device, so that it neither reads the keys typed to the caller nor writes among the
 * caller's lines. Either way the program gets none of the caller's open files but its
 * standard input, output and error. False when it could not be
 * started, with the error number in *error (ENOENT for a program not found). */
OV_OS_API bool startProcess(const tstring& program, const std::vector<tstring>& arguments,
                            bool wait, int* exitCode, int* error);

/* startProcess of a command line split by splitCommandLine. EINVAL for an empty line. */
OV_OS_API bool startCommandLine(const tstring& commandLine, bool wait, int* exitCode, int* error);

/* The system's text for an error number, without a trailing line break. */
OV_OS_API tstring systemErrorText(int error);

/* The arguments joined into one Windows command line that splitCommandLine reads back as
 * they were. An argument is quoted when it is empty or holds a blank, a tab, a line break or
 * a double quote; a quote inside it is written \" (backslashes before it doubled), and
 * backslashes at its end stay outside the closing quote, so a reader that only toggles
 * quoting at '"' gets every argument without a quote back as well. */
OV_OS_API tstring joinCommandLine(const std::vector<tstring>& arguments);

} // namespace ov::os

#ifdef __cplusplus
extern "C" {
#endif

/* The process's whole command line as Windows gives it: the program's arguments as the
 * process was started with them (its own name first), joined by joinCommandLine. Valid for
 * the life of the process; the caller must not change it. */
OV_OS_API LPTSTR GetCommandLine(void);

#ifdef __cplusplus
}
#endif
