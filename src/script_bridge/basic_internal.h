/* basic_internal.h - helpers shared by the bridge's sources. */
#pragma once

#include <string>

#include "basic_npb.h"
#include "ov_basic.h"
#include "ov_diag.h"
#include "tchar.h"

namespace ov_bsc {

using tstring = std::basic_string<TCHAR>;

/* Characters of a path the module builds or is told. */
constexpr size_t kPathSize = 1024;

/* ov_Msg of the default text and key laid out by format, then filled like printf. */
tstring message(const char* text, const char* key, int format, ...);
/* Prints a message (as message()) on the host's command line. */
void printMessage(const char* text, const char* key, int format, ...);
/* Shows an error box owned by the host main window, titled "Orvane Message". */
void showErrorBox(const tstring& text);

/* file with "ext" added when it has no extension. */
tstring withDefaultExt(const TCHAR* file, const TCHAR* ext);

/* The run-block of a function of compiled code, with the instance and the stack size. */
ov_basic_RunBlock runBlock(uint32_t instance, uint32_t code);
/* Sets the user return status to 1 and runs the block: 1 when it ran without run-time
 * error; a run that did not start prints failure (a message of the caller's key). */
int runAndReport(ov_basic_RunBlock& block, const tstring& notStarted);

/* The most characters a script may have (the engine's limit), and so the largest script or
 * dialog file read. */
constexpr size_t kScriptFileLimit = 0x200000;

/* A script or dialog file as read, with what an editor needs to write it back unchanged. */
struct TextFile {
    tstring text;        /* read in text mode (CR LF arrives as LF), one character per byte */
    bool hasNul = false; /* it holds a NUL byte, where the engine's and editors' texts end */
    bool crLf = false;   /* its first line ends in CR LF */
};
/* Reads a regular file of at most kScriptFileLimit bytes, checking its kind and size before
 * reading: 0, or the errno of the failure (ENOENT missing, EISDIR a folder, EINVAL not a
 * regular file, EFBIG too large, EACCES not readable). */
int readTextFile(const TCHAR* path, TextFile* file);
/* Why a file could not be read, for a message ("it is a folder"). */
tstring readProblem(int error);
/* readTextFile for running or debugging a script: a failure prints "Script file %s not found."
 * or why the file cannot be read, and answers false. */
bool readScriptFile(const TCHAR* path, TextFile* file);
/* What an editor's Save writes to path for its edited text: the text with the file's line
 * ends (CR LF where its first line ends so). False when there is nothing to write, as the file
 * holds that very text: every byte of it stays as it was. */
bool textToSave(const TCHAR* path, const TCHAR* edited, tstring* out);
/* Reads bytes as a text of one character per byte (sign-extended in the wide builds). */
tstring widenBytes(const char* bytes, size_t length);
/* Keeps each character's low 8 bits. */
std::string narrowChars(const TCHAR* text);

/* Entry and exit trace of an operation: "Entering <name>..." when made and "Returning from
 * <name>..." when it goes out of scope, at level 2 under the bridge's condition bit. */
class BasicTrace {
public:
    BasicTrace(const TCHAR* name, const TCHAR* file, int line)
        : name_(name), file_(file), line_(line) {
        if (OV_DIAG_ON(2, OV_DIAG_BASIC))
            ov_Diag_printf(file_, line_, _T("Entering %s..."), name_);
    }
    ~BasicTrace() {
        if (OV_DIAG_ON(2, OV_DIAG_BASIC))
            ov_Diag_printf(file_, line_, _T("Returning from %s..."), name_);
    }
    BasicTrace(const BasicTrace&) = delete;
    BasicTrace& operator=(const BasicTrace&) = delete;

private:
    const TCHAR* name_;
    const TCHAR* file_;
    int line_;
};

} // namespace ov_bsc

#define OV_BASIC_TRACE(name) ov_bsc::BasicTrace basicTrace_(_T(name), _T(__FILE__), __LINE__)

/* Frees the dialog editor's returned text (engine termination). */
void ov_Basic_freeDialogEditorText(void);
