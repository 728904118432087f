/* os_shell.h - the Windows shell's "open" request. Nothing is started on this platform: the
 * request is recorded in the answerer's transcript (kind "shell", caption the operation,
 * text the file and its parameters), where tests and the user see it. */
#pragma once

#include "os_export.h"
#include "os_wintypes.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

#ifdef __cplusplus
extern "C" {
#endif

/* Records the request; returns a value above 32, which callers read as "started", or 2
 * (file not found) for a NULL or empty file. The owner, folder and window state play no
 * part. */
OV_OS_API HINSTANCE ShellExecute(HWND owner, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters,
                                 LPCTSTR folder, int show);

#ifdef __cplusplus
}
#endif
