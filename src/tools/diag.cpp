/* diag.cpp - the diagnostics log (see ov_diag.h). */
#include "ov_diag.h"

#include <errno.h>

#include "at_unload.h"
#include "os_crt.h"
#include "ov_file.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"

// Mode 1 writes to the console, 2 to the log file, 3 to both; under 0, or any other value,
// ov_Diag_putOutput writes nothing.
short OV_DiagCurrentOutput = 1;
// ov_Diag_setLevel keeps this between 0 and 3.
short OV_DiagCurrentLevel = 0;
unsigned int OV_DiagCurrentCondition = 0;
// ov_Diag_putOutput prints this buffer, not its buffer argument, so a message must be formatted
// into it first, as ov_Diag_printf and ov_Diag_putOutputMsg do.
TCHAR OV_DiagMsgBuf[OV_DIAG_BUFFER_SIZE];
// Owned copy made by ov_Diag_setFileName. It is freed when it is replaced and when the library
// unloads.
TCHAR* OV_DiagCurrentFileName = NULL;
// Points at the log only while appendToFile has it open, and is NULL again afterwards.
FILE* OV_DiagOutputStream = NULL;

static const TCHAR kDefaultLogName[] = _T("OV_DIAG.LOG");
static const TCHAR kOpenFailure[] = _T("Failed to open the diagnostics output file\n");
static const TCHAR kWriteFailure[] = _T("Failed to write the diagnostics output file");

/* What became of a line for the log file. */
enum LineFate { kLineWritten, kFileNotOpened, kLineNotWritten };

/* Appends "<shown> (<line>) <shared buffer>" to the log file, opened and closed for the line.
 * A line that cannot be written whole (a full disk, a file size limit) is cut off again, so
 * that the file holds whole lines only; errno then tells why. */
static LineFate appendToFile(const TCHAR* shown, int line) {
    // The file is opened and closed for each line, so nothing stays open between messages. Without
    // a file name the line counts as not opened.
    FILE* log = OV_DiagCurrentFileName ? _tfopen(OV_DiagCurrentFileName, _T("a")) : NULL;
    if (!log)
        return kFileNotOpened;
    OV_DiagOutputStream = log;
    /* unbuffered, so that a failed write leaves nothing behind to be written at closing */
    setvbuf(log, NULL, _IONBF, 0);
    // The size before the write is what a failed line is cut back to. When it cannot be learnt
    // (-1), nothing is cut.
    long before = fseek(log, 0, SEEK_END) == 0 ? ftell(log) : -1;
    bool written = _ftprintf(log, _T("%s (%d) %s\n"), shown, line, OV_DiagMsgBuf) >= 0;
    // errno is kept at once, because _chsize and fclose may change it before it is reported.
    int error = errno;
    if (!written && before >= 0)
        _chsize(_fileno(log), before);
    // A failed close counts only when the print had succeeded, and then its errno is the one
    // reported.
    if (fclose(log) != 0 && written) {
        written = false;
        error = errno;
    }
    OV_DiagOutputStream = NULL;
    if (!written)
        errno = error;
    return written ? kLineWritten : kLineNotWritten;
}

short ov_Diag_getLevel(void) {
    return OV_DiagCurrentLevel;
}
unsigned int ov_Diag_getCondition(void) {
    return OV_DiagCurrentCondition;
}
TCHAR* ov_Diag_getDiagMsgBuf(void) {
    return OV_DiagMsgBuf;
}

// Shows the source name after ov_Fname_rmvPath and in lower case. If the copy cannot be made, an
// empty name is shown.
void ov_Diag_putOutput(int length, const TCHAR* buffer, const TCHAR* sourceFile, int line) {
    TCHAR* name = ov_Str_dup(sourceFile ? sourceFile : _T(""));
    const TCHAR* shown = name ? name : _T("");
    if (name) {
        ov_Fname_rmvPath(name);
        ov_Str_toLower(name, name);
    }
    // The notice is formatted into the shared buffer and goes out through this same function. It
    // appears only at level 3 with some condition bit set.
    if (length > OV_DIAG_BUFFER_SIZE && OV_DiagCurrentLevel == 3 && OV_DiagCurrentCondition) {
        int n = _sntprintf(OV_DiagMsgBuf, OV_DIAG_BUFFER_SIZE,
                           _T("Buffer size %d too big for diagnostics in %s at %d\n"), length,
                           shown, line);
        ov_Diag_putOutput(n, OV_DiagMsgBuf, _T(__FILE__), __LINE__);
    }
    bool console = OV_DiagCurrentOutput == 1 || OV_DiagCurrentOutput == 3;
    if (OV_DiagCurrentOutput == 2 || OV_DiagCurrentOutput == 3) {
        LineFate fate = appendToFile(shown, line);
        if (fate != kLineWritten) {
            /* said once: the line is not lost, it and every later line go to the console */
            _tperror(fate == kFileNotOpened ? kOpenFailure : kWriteFailure);
            OV_DiagCurrentOutput = 1;
            console = true;
        }
    }
    if (console) {
        _tprintf(_T("%s (%d) %s\n"), shown, line, OV_DiagMsgBuf);
        fflush(stdout);
    }
    ov_Free(name);
}

// NULL or empty text writes nothing.
void ov_Diag_putOutputMsg(const TCHAR* text, const TCHAR* sourceFile, int line) {
    if (!text || !*text)
        return;
    int length = _sntprintf(OV_DiagMsgBuf, OV_DIAG_BUFFER_SIZE, _T("%s"), text);
    ov_Diag_putOutput(length, OV_DiagMsgBuf, sourceFile, line);
}

void ov_Diag_printf(const TCHAR* sourceFile, int line, const TCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int length = _vsntprintf(OV_DiagMsgBuf, OV_DIAG_BUFFER_SIZE, format, args);
    va_end(args);
    // A negative length means the format failed, and nothing is written.
    if (length < 0)
        return;
    ov_Diag_putOutput(length, OV_DiagMsgBuf, sourceFile, line);
}

// Modes 2 and 3 open the file with "w", which empties any earlier log and proves it can be
// written. If that fails, output falls back to the console and 0 is returned. A mode outside 0 to
// 3 also falls back to the console.
int ov_Diag_setOutput(int mode, const TCHAR* fileName) {
    if (mode == 0 || mode == 1) {
        OV_DiagCurrentOutput = static_cast<short>(mode);
        return 1;
    }
    if (mode != 2 && mode != 3) {
        OV_DiagCurrentOutput = 1;
        return 0;
    }
    if (fileName && *fileName) {
        ov_Diag_setFileName(fileName);
    } else {
        ov_Diag_setFileName(kDefaultLogName);
        _tprintf(_T("%s"),
                 ov_Msg("ov_Diag_setOutput: Diagnostics log file name specified is invalid.",
                        "TOOL_1084", 3));
        _tprintf(_T("\n%s %s\n"), ov_Msg("Defaulting to log file:", "TOOL_1085", 1),
                 OV_DiagCurrentFileName ? OV_DiagCurrentFileName : _T(""));
        fflush(stdout);
    }
    FILE* log = OV_DiagCurrentFileName ? _tfopen(OV_DiagCurrentFileName, _T("w")) : NULL;
    if (!log) {
        _tperror(kOpenFailure);
        OV_DiagCurrentOutput = 1;
        return 0;
    }
    fclose(log);
    OV_DiagCurrentOutput = static_cast<short>(mode);
    return 1;
}

// nameOut must hold the whole file name. It stays empty unless the mode writes a file.
int ov_Diag_getOutput(TCHAR* nameOut) {
    if (nameOut) {
        nameOut[0] = 0;
        if ((OV_DiagCurrentOutput == 2 || OV_DiagCurrentOutput == 3) && OV_DiagCurrentFileName)
            _tcscpy(nameOut, OV_DiagCurrentFileName);
    }
    return OV_DiagCurrentOutput;
}

// A level outside 0 to 3 is ignored. The previous level is returned either way.
int ov_Diag_setLevel(int level) {
    int previous = OV_DiagCurrentLevel;
    if (level >= 0 && level <= 3)
        OV_DiagCurrentLevel = static_cast<short>(level);
    return previous;
}

unsigned int ov_Diag_setCondition(unsigned int mask) {
    unsigned int previous = OV_DiagCurrentCondition;
    OV_DiagCurrentCondition = mask;
    return previous;
}

// Returns the previous condition mask; the previous level is not returned.
unsigned int ov_Diag_disable(void) {
    ov_Diag_setLevel(0);
    return ov_Diag_setCondition(0);
}

// Unlike ov_Diag_setOutput, this neither checks the mode nor tests the file. A file mode without a
// usable file falls back to the console at the first line.
int ov_Diag_setDiagOutput(int mode) {
    OV_DiagCurrentOutput = static_cast<short>(mode);
    return mode;
}

int ov_Diag_getDiagOutput(void) {
    return OV_DiagCurrentOutput;
}

// A NULL or empty name leaves no file name, and then file modes fall back to the console.
void ov_Diag_setFileName(const TCHAR* name) {
    ov_Free(OV_DiagCurrentFileName);
    OV_DiagCurrentFileName = (name && *name) ? ov_Str_dup(name) : NULL;
}

/* The file name goes with the library. */
static const AtUnload releaseFileName([] { ov_Diag_setFileName(NULL); });

const TCHAR* ov_Diag_getFileName(void) {
    return OV_DiagCurrentFileName;
}

// appendToFile replaces this stream at each line and sets it back to NULL.
FILE* ov_Diag_setOutputStream(FILE* stream) {
    OV_DiagOutputStream = stream;
    return stream;
}

FILE* ov_Diag_getOutputStream(void) {
    return OV_DiagOutputStream;
}
