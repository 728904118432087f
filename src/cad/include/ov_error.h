/* ov_error.h - error groups and the process-wide error queue.
 *
 * Functions of the library that fail queue an entry naming an error group (a table of codes
 * and texts) and a code, or a custom text; the caller later writes the queued entries to the
 * host command line, the error log file or message boxes, or clears them. Entries stay queued
 * until ov_Error_clearAll; outputs do not remove them. The queue, the output mask, the log
 * file name and the static text slot are process-wide: host main thread only. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ov_tlc_export.h"
#include "tchar.h"

/* One row of an error group; a group is an array of rows ended by a row of code
 * OV_ERROR_GROUP_END. Text and id are handed to ov_Msg with the format code. */
typedef struct {
    int32_t code;
    const TCHAR* text;
    const TCHAR* id;
    int32_t format;
} ov_ErrorGroup;

#define OV_ERROR_GROUP_END (-1)

/* Output destinations (bits of the output mask). */
#define OV_ERROR_OUT_CMDLINE 1
#define OV_ERROR_OUT_LOGFILE 2
#define OV_ERROR_OUT_DIALOG 4

/* The log file used when ov_ErrorLogFile_set is given no name. */
#define OV_ERROR_LOG_DEFAULT _T("OV_ERROR.LOG")

/* The general error group: codes 0 to 14 (6 and 11 unused). */
OV_TLC_EXTERN OV_TLC_API const ov_ErrorGroup ov_ErrorGroupGeneral[];

#ifdef __cplusplus
extern "C" {
#endif

/* Queues an entry {group, code, help file, help topic} at the head of the queue (texts
 * copied, null help data allowed). 1 when queued, 0 when memory ran out. */
OV_TLC_API int ov_Error_submit(const ov_ErrorGroup* group, int code, const TCHAR* helpFile,
                               const TCHAR* helpTopic);
/* Queues an entry without a group whose text is the given one. 1 / 0 as above. */
OV_TLC_API int ov_Error_submitCustomError(const TCHAR* text, int code, const TCHAR* helpFile,
                                          const TCHAR* helpTopic);
/* 1 when no entry is queued, else 0. */
OV_TLC_API int ov_Error_isOk(void);
/* Destroys every entry and the queue. */
OV_TLC_API void ov_Error_clearAll(void);
/* Replaces the default output mask by a mask of 1 to 7 (any other value leaves it); answers
 * the previous mask. */
OV_TLC_API int ov_Error_setDefaultOutput(int mask);
/* Writes every entry, newest first, to each destination of the mask (0: the default mask):
 * command line, then log file, then message boxes. */
OV_TLC_API void ov_Error_outputAll(int mask);
/* The same for the newest entry only; 0 when the queue is empty, else 1. The log file then
 * holds only that entry. */
OV_TLC_API int ov_Error_outputCurr(int mask);
/* One destination each, every entry, newest first. */
OV_TLC_API void ov_Error_outputAllToStdErr(void);
OV_TLC_API void ov_Error_outputAllToLogFile(void);
OV_TLC_API void ov_Error_outputAllToDialog(void);
/* Names the error log file (a copy is kept); a null or empty name selects OV_ERROR_LOG_DEFAULT
 * and says so on the command line. Answers 1. */
OV_TLC_API int ov_ErrorLogFile_set(const TCHAR* name);
/* The message text of the code in the group (through ov_Msg), or null for a null group or an
 * unknown code. The text lives in a static slot until the next call. */
OV_TLC_API const TCHAR* ov_ErrorMsg_getFromTable(const ov_ErrorGroup* group, int code);

/* Writes "ADS function <name> returned <status>." into buffer (size characters with the
 * terminator; a longer text is cut), the status named for RTNORM and the RT error codes, else
 * as a number; a null name is written "<Unknown>". Nothing for a null buffer or size 0. */
OV_TLC_API void ov_Error_getADSErrorMsg(TCHAR* buffer, size_t size, const TCHAR* function,
                                        int status);
/* Writes "ARX function <name> returned error status: <status>." the same way. */
OV_TLC_API void ov_Error_getARXErrorMsg(TCHAR* buffer, size_t size, const TCHAR* function,
                                        int status);

#ifdef __cplusplus
}
#endif
