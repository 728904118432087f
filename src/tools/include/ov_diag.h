/* ov_diag.h - the diagnostics log: one process-wide log shared by every module that links the
 * tools library.
 *
 * A writer tests the level and its module's bit in the condition mask, formats its text into
 * the shared buffer and hands it to ov_Diag_putOutput with its source file and line. The log
 * writes "<source file> (<line>) <text>\n" (file name without folder, lower case) to the
 * console (standard output), to the log file, or both. OV_DIAG and the trace helpers below do
 * all of that with a bounded formatter that cuts instead of overrunning the buffer. */
#pragma once

#include <stdio.h>

#include "ov_tools_export.h"
#include "tchar.h"

#define OV_DIAG_BUFFER_SIZE 4096

/* Module bits of the condition mask. */
#define OV_DIAG_CAD 0x1
#define OV_DIAG_STRLIST 0x2
#define OV_DIAG_LNKLIST 0x4
#define OV_DIAG_POINT 0x8
#define OV_DIAG_MATRIX 0x10
#define OV_DIAG_VECTOR 0x20
#define OV_DIAG_ARRAY 0x40
#define OV_DIAG_NTUPLE 0x80
#define OV_DIAG_ERRLIST 0x100
#define OV_DIAG_DBFLD 0x200
#define OV_DIAG_MSG 0x400
#define OV_DIAG_BASIC 0x800
#define OV_DIAG_CADLISP 0x1000
#define OV_DIAG_GROUP 0x4000
#define OV_DIAG_TREE 0x200000

#ifdef __cplusplus
extern "C" {
#endif

/* Process-wide settings, exported as data so every module sees the same values. */
OV_TLS_API extern short OV_DiagCurrentOutput;           /* 0 none, 1 console, 2 file, 3 both */
OV_TLS_API extern short OV_DiagCurrentLevel;            /* 0 to 3 */
OV_TLS_API extern unsigned int OV_DiagCurrentCondition; /* module bits */
OV_TLS_API extern TCHAR OV_DiagMsgBuf[OV_DIAG_BUFFER_SIZE];
OV_TLS_API extern TCHAR* OV_DiagCurrentFileName; /* owned copy or NULL */
OV_TLS_API extern FILE* OV_DiagOutputStream;     /* the log file while a line is written */

OV_TLS_API short ov_Diag_getLevel(void);
OV_TLS_API unsigned int ov_Diag_getCondition(void);
OV_TLS_API TCHAR* ov_Diag_getDiagMsgBuf(void);

/* Writes the shared buffer as one log line. length is the number of characters the caller
 * put there; above 4096, at level 3 with a non-zero mask, a "Buffer size ... too big" line
 * is written first and replaces the text. The buffer argument is not used: the shared
 * buffer is always the one written. A log file that cannot be opened, or that cannot take the
 * whole line (a full disk), is reported once on standard error and sets the console mode;
 * the line goes to the console instead, and a part of it written to the file is cut off
 * again, so that the file holds whole lines only. */
OV_TLS_API void ov_Diag_putOutput(int length, const TCHAR* buffer, const TCHAR* sourceFile,
                                  int line);

/* Copies a non-empty text into the shared buffer (cut to 4095 characters) and writes it
 * with its full length. NULL or empty writes nothing. */
OV_TLS_API void ov_Diag_putOutputMsg(const TCHAR* text, const TCHAR* sourceFile, int line);

/* Formats into the shared buffer, cut to its size, and writes it as ov_Diag_putOutput does
 * with the length the whole text has. Tests neither level nor mask: see OV_DIAG. */
OV_TLS_API void ov_Diag_printf(const TCHAR* sourceFile, int line, const TCHAR* format, ...);

/* Mode 0 or 1: stored, 1. Mode 2 or 3: the log file is name (NULL or empty: "OV_DIAG.LOG",
 * with two console messages), created or emptied at once; 1 when that worked, otherwise
 * console mode and 0. Any other mode: console mode and 0. */
OV_TLS_API int ov_Diag_setOutput(int mode, const TCHAR* fileName);

/* The mode; in modes 2 and 3 the log file name is copied into nameOut (empty when there is
 * none), in other modes nameOut is emptied. nameOut must hold the name
 * (ov_Diag_getFileName). A NULL nameOut is allowed. */
OV_TLS_API int ov_Diag_getOutput(TCHAR* nameOut);

/* A level of 0 to 3 is stored and the previous level returned; any other value changes
 * nothing and returns the current level. */
OV_TLS_API int ov_Diag_setLevel(int level);
/* Stores the mask, returns the previous one. */
OV_TLS_API unsigned int ov_Diag_setCondition(unsigned int mask);
/* Level 0, then mask 0; returns the previous mask. */
OV_TLS_API unsigned int ov_Diag_disable(void);

/* Raw accessors that check nothing. */
OV_TLS_API int ov_Diag_setDiagOutput(int mode);
OV_TLS_API int ov_Diag_getDiagOutput(void);
/* Releases the current name and keeps a copy of a non-empty one (NULL or empty: none). */
OV_TLS_API void ov_Diag_setFileName(const TCHAR* name);
OV_TLS_API const TCHAR* ov_Diag_getFileName(void);
OV_TLS_API FILE* ov_Diag_setOutputStream(FILE* stream);
OV_TLS_API FILE* ov_Diag_getOutputStream(void);

#ifdef __cplusplus
}
#endif

/* True when a message of this level for this module is written. */
#define OV_DIAG_ON(level, bit)                                                                     \
    (ov_Diag_getLevel() >= (level) && (level) > 0 && (ov_Diag_getCondition() & (bit)) != 0)

/* Writes a formatted line when the level and module bit pass. */
#define OV_DIAG(level, bit, ...)                                                                   \
    do {                                                                                           \
        if (OV_DIAG_ON(level, bit))                                                                \
            ov_Diag_printf(_T(__FILE__), __LINE__, __VA_ARGS__);                                   \
    } while (0)

#ifdef __cplusplus
/* Entry and exit trace of one operation at level 3: "Entering <name>." when made and
 * "<word> <name>." when it goes out of scope, where word is "Exiting" (lists, arrays, trees)
 * or "Leaving" (geometry modules). */
class OvDiagTrace {
public:
    OvDiagTrace(unsigned int bit, const TCHAR* name, const TCHAR* exitWord, const TCHAR* file,
                int line)
        : bit_(bit), name_(name), exitWord_(exitWord), file_(file), line_(line) {
        if (OV_DIAG_ON(3, bit_))
            ov_Diag_printf(file_, line_, _T("Entering %s."), name_);
    }
    ~OvDiagTrace() {
        if (OV_DIAG_ON(3, bit_))
            ov_Diag_printf(file_, line_, _T("%s %s."), exitWord_, name_);
    }
    OvDiagTrace(const OvDiagTrace&) = delete;
    OvDiagTrace& operator=(const OvDiagTrace&) = delete;

private:
    unsigned int bit_;
    const TCHAR* name_;
    const TCHAR* exitWord_;
    const TCHAR* file_;
    int line_;
};

#define OV_TRACE_EXITING(bit, name)                                                                \
    OvDiagTrace ovDiagTrace_((bit), _T(name), _T("Exiting"), _T(__FILE__), __LINE__)
#define OV_TRACE_LEAVING(bit, name)                                                                \
    OvDiagTrace ovDiagTrace_((bit), _T(name), _T("Leaving"), _T(__FILE__), __LINE__)
#endif
