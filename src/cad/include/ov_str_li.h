/* ov_str_li.h - the Lisp forms of system queries and strings, the string-list converters
 * between ov_StrList and Lisp, the host's wildcard match and the timer and memory reports.
 *
 * Each form is defined under the export's name less "_li". Unless said otherwise a missing
 * or mistyped argument is passed on as an empty text or a 0 flag, without a message. Texts
 * and widths are taken whole: any width works (a short or a long), up to 16 Mi characters;
 * a wider width answers nil. */
#pragma once

#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- string lists and matching ---- */

/* 1 when both are given and the host's wildcard match answers RTNORM, else 0. */
OV_TLC_API int ov_Str_wcMatch(const TCHAR* text, const TCHAR* pattern);
/* Answers Lisp with the list's strings as a list; nil for a null or empty list. */
OV_TLC_API int ov_StrList_toLisp(ov_StrList* list);
/* A new chain RTLB, one RTSTR per string, RTLE; null for a null list or when memory runs
 * out. The caller releases it. */
OV_TLC_API resbuf* ov_StrList_toRb(ov_StrList* list);
/* A new list (empty for a null cursor or nil; null only when memory runs out) of the texts
 * from the cursor up to the end of the list (RTLE or RTDOTE), an opening bracket stepped
 * over and other entries skipped; the cursor is left on the list end. */
OV_TLC_API ov_StrList* ov_StrList_fromLisp(resbuf** cursor);
/* Prints the seconds of the timer (ov_Timer_check) as "label %10.5f" or "%10.5f" without
 * label, and returns them. */
OV_TLC_API double ov_Timer_display(const TCHAR* timer, const TCHAR* label);
/* Prints the memory status on the command line: the structure's length, the memory load and
 * the total and free kilobytes of physical memory, paging file and virtual memory. */
OV_TLC_API void ov_Sys_displayMemoryUsage(void);
/* Prints only the free kilobytes of virtual memory. */
OV_TLC_API void ov_Sys_displayVirtualMemory(void);

/* ---- strings ---- */

/* (ov_Str_rlb text), (ov_Str_rtb text) -> the text without leading / trailing blanks; nil
 * when it is not a string. */
OV_TLC_API int ov_Str_rlb_li(void);
OV_TLC_API int ov_Str_rtb_li(void);
/* (ov_Str_pad text [width]) -> the text filled with blanks to the width, never shortened;
 * (ov_Str_lj / ov_Str_rj / ov_Str_cj text [width]) -> the text left-, right- or
 * centre-justified in exactly the width (a longer text keeps its first width characters).
 * The text unchanged without width; a text that is not a string counts as empty. */
OV_TLC_API int ov_Str_pad_li(void);
OV_TLC_API int ov_Str_lj_li(void);
OV_TLC_API int ov_Str_rj_li(void);
OV_TLC_API int ov_Str_cj_li(void);
/* (ov_Str_cmp a b [count]), (ov_Str_cmpi a b [count]) -> -1, 0 or 1: whole texts for a
 * count missing or below 1, else the first count characters; cmpi without regard to case. */
OV_TLC_API int ov_Str_cmp_li(void);
OV_TLC_API int ov_Str_cmpi_li(void);
/* (ov_Str_substr text [start [length]]) -> up to length characters from position start
 * (from 1; below 1 counts as 1); the text unchanged without start. */
OV_TLC_API int ov_Str_substr_li(void);
/* (ov_Str_strstr text pattern) -> the rest of the text from the pattern, or nil. */
OV_TLC_API int ov_Str_strstr_li(void);
/* (ov_Str_strtok text-or-nil delimiters) -> the next token or nil; a text starts a new
 * tokenising, nil continues the text of the earlier call (one per process). */
OV_TLC_API int ov_Str_strtok_li(void);
/* (ov_Str_replaceChar text old new) -> the text with every old replaced by new; a missing or
 * mistyped argument prints which and answers nil. */
OV_TLC_API int ov_Str_replaceChar_li(void);

/* ---- system queries ---- */

/* (ov_Sys_getTempDir [per-session short]) -> the temp directory. */
OV_TLC_API int ov_Sys_getTempDir_li(void);
/* (ov_Sys_getTempName name [per-session short]) -> the temp directory plus name. */
OV_TLC_API int ov_Sys_getTempName_li(void);
/* () -> the configuration, network, local or binaries directory. */
OV_TLC_API int ov_Sys_getCfgDir_li(void);
OV_TLC_API int ov_Sys_getNetDir_li(void);
OV_TLC_API int ov_Sys_getLocalDir_li(void);
OV_TLC_API int ov_Sys_getBinDir_li(void);
/* (name) -> that directory plus the name. */
OV_TLC_API int ov_Sys_getCfgName_li(void);
OV_TLC_API int ov_Sys_getNetName_li(void);
OV_TLC_API int ov_Sys_getLocalName_li(void);
OV_TLC_API int ov_Sys_getBinName_li(void);
/* (ov_Sys_getSpecDir sub) -> the specs directory for the name. */
OV_TLC_API int ov_Sys_getSpecDir_li(void);
/* (ov_Sys_getSpecName sub name) -> the specs file. */
OV_TLC_API int ov_Sys_getSpecName_li(void);
/* (ov_Sys_getVersionBinName name [flag]) -> the release's binaries file; the flag is 0 when
 * missing, nil or the short 0, else 1. */
OV_TLC_API int ov_Sys_getVersionBinName_li(void);
/* (ov_Sys_getApplicationGroup) -> the group, or no value. */
OV_TLC_API int ov_Sys_getApplicationGroup_li(void);
/* (ov_Sys_setApplicationGroup name) -> T when set, else no value. */
OV_TLC_API int ov_Sys_setApplicationGroup_li(void);
/* (ov_Sys_createProcess program [arguments [wait short]]) -> no value; a missing or
 * mistyped program prints why, a failed start shows the reason in a message box. */
OV_TLC_API int ov_Sys_createProcess_li(void);
/* (ov_Sys_getVersionNumber module) -> the version text or no value; a missing or mistyped
 * name prints why. */
OV_TLC_API int ov_Sys_getVersionNumber_li(void);
/* (ov_Sys_getProductVersion name) -> the version text, or nil when missing or empty. */
OV_TLC_API int ov_Sys_getProductVersion_li(void);

#ifdef __cplusplus
}
#endif
