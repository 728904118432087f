/* ov_basic_li.h - the Lisp-callable forms of the bridge and the help routing of the
 * engine's windows.
 *
 * Each form reads its arguments from the host's argument chain and answers Lisp; the host
 * application defines them as Lisp functions named as the form less "_li". A missing file
 * argument is asked in the host's file dialog, a missing name at the command line. Host
 * main thread only. */
#pragma once

#include "ov_bsc_export.h"
#include "os_wintypes.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* (ov_Basic_displayStatus): prints whether the engine is active (creating it); no value. */
OV_BSC_API int ov_Basic_displayStatus_li(void);
/* (ov_Basic_reset) -> T or nil. */
OV_BSC_API int ov_Basic_reset_li(void);
/* (ov_Basic_executeScript ["file" ["function"]]) -> T when it ran without error, else nil. */
OV_BSC_API int ov_Basic_executeScript_li(void);
/* (ov_Basic_debugScript ["file" ["function"]]) -> T or nil. */
OV_BSC_API int ov_Basic_debugScript_li(void);
/* (ov_Basic_loadScript ["file"]) -> T or nil. */
OV_BSC_API int ov_Basic_loadScript_li(void);
/* (ov_Basic_executeDialog ["dialogname" [def_list ["help_file" "help_topic"]]]) -> the
 * results as a Lisp field list (nil after Cancel), nil on failure. */
OV_BSC_API int ov_Basic_executeDialog_li(void);
/* (ov_Basic_executeDlgEdit ["dialogname"]): edits the dialog file; nil. */
OV_BSC_API int ov_Basic_executeDlgEdit_li(void);
/* (ov_Basic_exeLoadedFunc "function_name") -> T or nil. */
OV_BSC_API int ov_Basic_exeLoadedFunc_li(void);
/* (ov_Basic_dbgLoadedFunc "function_name") -> T or nil. */
OV_BSC_API int ov_Basic_dbgLoadedFunc_li(void);
/* (ov_Basic_UnLoadScript "script_name") -> nil. */
OV_BSC_API int ov_Basic_UnLoadScript_li(void);
/* (ov_Basic_unloadAllScripts) -> T or nil. */
OV_BSC_API int ov_Basic_unloadAllScripts_li(void);
/* (ov_Basic_getUserReturnStatus) -> T when the status is 1, else nil. */
OV_BSC_API int ov_Basic_getUserReturnStatus_li(void);

/* ---- help of the engine's windows ---- */

/* The module whose RCDATA resources hold the help-topic tables "DEBUGGER_HELPTOPICS",
 * "DIALOGEDITOR_HELPTOPICS" and "BSCRIPT_KEYWORDS" (the start-up application's); NULL
 * until told, when every table counts as missing. */
OV_BSC_API void ov_Basic_setHelpModule(HMODULE module);
/* Shows the help a window of the engine asks for: request 44 the dialog editor's (by
 * information), 46 a keyword's (information is the keyword text), 49, 50 and 55 the
 * debugger's topic page, any other request the debugger's context of that number. Answers
 * the help call's answer, 0 when nothing is shown. */
OV_BSC_API int ov_Basic_handleHelpMessage(HWND window, unsigned request, intptr_t information);
/* Does nothing: the help files need no closing. */
OV_BSC_API void ov_Basic_closeHelpFiles(void);

#ifdef __cplusplus
}
#endif
