/* error.cpp - the process-wide error queue and its outputs (see ov_error.h). */
#include <string>

#include "ed_api.h"
#include "os_path.h"
#include "os_text.h"
#include "os_wholefile.h"
#include "ov_dlgbox.h"
#include "ov_error.h"
#include "ov_lnklist.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_strlist.h"

namespace {

struct ErrorEntry {
    const ov_ErrorGroup* group; /* null for a custom error */
    int code;
    TCHAR* helpFile;
    TCHAR* helpTopic;
    TCHAR* customText;
};

const int kAllOutputs = OV_ERROR_OUT_CMDLINE | OV_ERROR_OUT_LOGFILE | OV_ERROR_OUT_DIALOG;
/* The OK box's alignment: centered. */
const int kBoxAlignment = 1;

ov_LnkList* queue = nullptr;
int defaultMask = OV_ERROR_OUT_CMDLINE;
TCHAR* logFileName = nullptr;

void destroyEntry(void* element) {
    auto* entry = static_cast<ErrorEntry*>(element);
    ov_Free(entry->helpFile);
    ov_Free(entry->helpTopic);
    ov_Free(entry->customText);
    ov_Free(entry);
}

/* Copies a text that may be null; false when a non-null text could not be copied. */
bool copyText(const TCHAR* text, TCHAR** out) {
    *out = text ? ov_Str_dup(text) : nullptr;
    return !text || *out;
}

int queueEntry(const ov_ErrorGroup* group, int code, const TCHAR* text, const TCHAR* helpFile,
               const TCHAR* helpTopic) {
    auto* entry = static_cast<ErrorEntry*>(ov_Malloc(sizeof(ErrorEntry)));
    if (!entry)
        return 0;
    *entry = ErrorEntry{group, code, nullptr, nullptr, nullptr};
    bool copied = copyText(helpFile, &entry->helpFile) && copyText(helpTopic, &entry->helpTopic) &&
                  copyText(text, &entry->customText);
    if (copied && !queue)
        queue = ov_LnkList_create(nullptr);
    if (!copied || !queue || !ov_LnkList_insStart(queue, entry)) {
        destroyEntry(entry);
        return 0;
    }
    return 1;
}

/* The text of an entry: its custom text, else the group's text of its code, else empty. */
ov::os::tstring entryText(const ErrorEntry* entry) {
    if (entry->customText)
        return entry->customText;
    const TCHAR* text = ov_ErrorMsg_getFromTable(entry->group, entry->code);
    return text ? text : _T("");
}

/* The line of an entry: "<code>, <text>" and a line break. */
ov::os::tstring entryLine(const ErrorEntry* entry) {
    return ov::os::fromCodePage(std::to_string(entry->code).c_str()) + _T(", ") + entryText(entry) +
           _T("\n");
}

void toCommandLine(const ErrorEntry* entry) {
    acutPrintf(_T("%s"), entryLine(entry).c_str());
}

/* Replaces the log file with the lines of the entries, newest first (only the newest when
 * onlyNewest is set). A file without a name or that cannot be written is skipped. */
void toLogFile(bool onlyNewest) {
    if (!logFileName || !queue)
        return;
    std::string bytes;
    for (ov_LnkList_start(queue); !ov_LnkList_eol(queue); ov_LnkList_next(queue)) {
        bytes += ov::os::toDisk(entryLine(static_cast<ErrorEntry*>(ov_LnkList_getCurr(queue))));
        if (onlyNewest)
            break;
    }
    ov::os::FileReplacement file(ov::os::nativePath(logFileName));
    if (file.ready() && file.write(bytes.data(), bytes.size()))
        file.commit();
}

void toDialog(const ErrorEntry* entry) {
    ov::os::tstring text = entryText(entry);
    if (text.empty())
        return;
    ov_StrList* lines = ov_StrList_create(text.c_str(), nullptr);
    ov_Dlg_ok_help(ov_Msg("Orvane Error", "TOOL_182", 1), lines, nullptr, kBoxAlignment,
                   entry->helpFile, entry->helpTopic);
    ov_StrList_destroy(lines);
}

int effectiveMask(int mask) {
    return mask == 0 ? defaultMask : mask;
}

/* Writes the entries (all, or the newest only) to the destinations of the mask. */
void output(int mask, bool onlyNewest) {
    if (!queue)
        return;
    mask = effectiveMask(mask);
    for (int destination : {OV_ERROR_OUT_CMDLINE, OV_ERROR_OUT_LOGFILE, OV_ERROR_OUT_DIALOG}) {
        if (!(mask & destination))
            continue;
        if (destination == OV_ERROR_OUT_LOGFILE) {
            toLogFile(onlyNewest);
            continue;
        }
        for (ov_LnkList_start(queue); !ov_LnkList_eol(queue); ov_LnkList_next(queue)) {
            auto* entry = static_cast<ErrorEntry*>(ov_LnkList_getCurr(queue));
            if (destination == OV_ERROR_OUT_CMDLINE)
                toCommandLine(entry);
            else
                toDialog(entry);
            if (onlyNewest)
                break;
        }
    }
}

} // namespace

int ov_Error_submit(const ov_ErrorGroup* group, int code, const TCHAR* helpFile,
                    const TCHAR* helpTopic) {
    return queueEntry(group, code, nullptr, helpFile, helpTopic);
}

int ov_Error_submitCustomError(const TCHAR* text, int code, const TCHAR* helpFile,
                               const TCHAR* helpTopic) {
    return queueEntry(nullptr, code, text, helpFile, helpTopic);
}

int ov_Error_isOk(void) {
    return !queue || ov_LnkList_length(queue) == 0;
}

void ov_Error_clearAll(void) {
    if (queue)
        ov_LnkList_destroy(queue, destroyEntry);
    queue = nullptr;
}

int ov_Error_setDefaultOutput(int mask) {
    int previous = defaultMask;
    if (mask > 0 && mask <= kAllOutputs)
        defaultMask = mask;
    return previous;
}

void ov_Error_outputAll(int mask) {
    output(mask, false);
}

int ov_Error_outputCurr(int mask) {
    if (ov_Error_isOk())
        return 0;
    output(mask, true);
    return 1;
}

void ov_Error_outputAllToStdErr(void) {
    output(OV_ERROR_OUT_CMDLINE, false);
}

void ov_Error_outputAllToLogFile(void) {
    output(OV_ERROR_OUT_LOGFILE, false);
}

void ov_Error_outputAllToDialog(void) {
    output(OV_ERROR_OUT_DIALOG, false);
}

int ov_ErrorLogFile_set(const TCHAR* name) {
    bool valid = name && *name;
    TCHAR* copy = ov_Str_dup(valid ? name : OV_ERROR_LOG_DEFAULT);
    if (copy) {
        ov_Free(logFileName);
        logFileName = copy;
    }
    if (!valid) {
        acutPrintf(_T("%s"),
                   ov_Msg("ov_ErrorLogFile_set: Error log file name specified is invalid.",
                          "TOOL_1075", 3));
        acutPrintf(ov_Msg("Defaulting to log file: %s", "TOOL_1076", 7), OV_ERROR_LOG_DEFAULT);
    }
    return 1;
}
