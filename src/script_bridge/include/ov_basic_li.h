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

/* ---- the script buffer ---- */

/* Each answers nil for a missing or wrongly typed argument. Names and texts are strings;
 * numbers shorts, longs or reals; points and vectors 3D points; string lists lists of
 * strings. */

/* (ov_ScriptBuffer_clear): destroys the buffer; no value. */
OV_BSC_API int ov_ScriptBuffer_clear_li(void);
/* (ov_ScriptBuffer_getString "name") -> the text or nil. */
OV_BSC_API int ov_ScriptBuffer_getString_li(void);
/* (ov_ScriptBuffer_putString "value" "name") -> T or nil. */
OV_BSC_API int ov_ScriptBuffer_putString_li(void);
/* (ov_ScriptBuffer_getInteger "name") -> the integer or nil. */
OV_BSC_API int ov_ScriptBuffer_getInteger_li(void);
/* (ov_ScriptBuffer_putInteger value "name") -> T or nil; a real is truncated toward zero
 * (nil outside the integer range). */
OV_BSC_API int ov_ScriptBuffer_putInteger_li(void);
/* (ov_ScriptBuffer_getReal "name") -> the real or nil. */
OV_BSC_API int ov_ScriptBuffer_getReal_li(void);
/* (ov_ScriptBuffer_putReal value "name") -> T or nil. */
OV_BSC_API int ov_ScriptBuffer_putReal_li(void);
/* (ov_ScriptBuffer_getPoint "name") -> the point or nil. */
OV_BSC_API int ov_ScriptBuffer_getPoint_li(void);
/* (ov_ScriptBuffer_putPoint point "name"), putMPoint, putDPoint: stored as a plain, M- or
 * D-point -> T or nil. */
OV_BSC_API int ov_ScriptBuffer_putPoint_li(void);
OV_BSC_API int ov_ScriptBuffer_putMPoint_li(void);
OV_BSC_API int ov_ScriptBuffer_putDPoint_li(void);
/* (ov_ScriptBuffer_getVector "name") -> the vector as a point or nil. */
OV_BSC_API int ov_ScriptBuffer_getVector_li(void);
/* (ov_ScriptBuffer_putVector vector "name") -> T or nil. */
OV_BSC_API int ov_ScriptBuffer_putVector_li(void);
/* (ov_ScriptBuffer_getStrList "name") -> the list of strings or nil. */
OV_BSC_API int ov_ScriptBuffer_getStrList_li(void);
/* (ov_ScriptBuffer_putStrList list "name"): appends a new field -> T or nil. */
OV_BSC_API int ov_ScriptBuffer_putStrList_li(void);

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
