/* error_module.cpp - one instance of the error module: its entries and their outputs (see
 * ov_error_module.h). */
#include <string>

#include "ed_api.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ov_dlgbox.h"
#include "ov_error_module.h"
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
/* Format codes of the two messages about an invalid log file name. */
const int kInvalidNameFormat = 3;
const int kDefaultNameFormat = 7;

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

void toDialog(const ErrorEntry* entry) {
    ov::os::tstring text = entryText(entry);
    if (text.empty())
        return;
    ov_StrList* lines = ov_StrList_create(text.c_str(), nullptr);
    ov_Dlg_ok_help(ov_Msg("Orvane Error", "TOOL_182", 1), lines, nullptr, kBoxAlignment,
                   entry->helpFile, entry->helpTopic);
    ov_StrList_destroy(lines);
}

} // namespace

OvErrorModule::OvErrorModule(const char* invalidNameKey, const char* defaultNameKey,
                             const TCHAR* logFileName)
    : invalidNameKey_(invalidNameKey), defaultNameKey_(defaultNameKey),
      logFileName_(logFileName ? logFileName : _T("")) {}

OvErrorModule::~OvErrorModule() {
    clearAll();
}

int OvErrorModule::submit(const ov_ErrorGroup* group, int code, const TCHAR* text,
                          const TCHAR* helpFile, const TCHAR* helpTopic) {
    auto* entry = static_cast<ErrorEntry*>(ov_Malloc(sizeof(ErrorEntry)));
    if (!entry)
        return 0;
    *entry = ErrorEntry{group, code, nullptr, nullptr, nullptr};
    bool copied = copyText(helpFile, &entry->helpFile) && copyText(helpTopic, &entry->helpTopic) &&
                  copyText(text, &entry->customText);
    if (copied && !entries_)
        entries_ = ov_LnkList_create(nullptr);
    if (!copied || !entries_ || !ov_LnkList_insStart(entries_, entry)) {
        destroyEntry(entry);
        return 0;
    }
    return 1;
}

int OvErrorModule::isOk() const {
    return !entries_ || ov_LnkList_length(entries_) == 0;
}

void OvErrorModule::clearAll() {
    if (entries_)
        ov_LnkList_destroy(entries_, destroyEntry);
    entries_ = nullptr;
}

int OvErrorModule::setDefaultOutput(int mask) {
    int previous = defaultMask_;
    if (mask > 0 && mask <= kAllOutputs)
        defaultMask_ = mask;
    return previous;
}

void OvErrorModule::outputAll(int mask) {
    output(mask, false);
}

int OvErrorModule::outputCurr(int mask) {
    if (isOk())
        return 0;
    output(mask, true);
    return 1;
}

int OvErrorModule::setLogFile(const TCHAR* name) {
    bool valid = name && *name;
    logFileName_ = valid ? name : OV_ERROR_LOG_DEFAULT;
    if (!valid) {
        acutPrintf(_T("%s"),
                   ov_Msg("ov_ErrorLogFile_set: Error log file name specified is invalid.",
                          invalidNameKey_, kInvalidNameFormat));
        acutPrintf(ov_Msg("Defaulting to log file: %s", defaultNameKey_, kDefaultNameFormat),
                   OV_ERROR_LOG_DEFAULT);
    }
    return 1;
}

/* Replaces the log file with the lines of the entries, newest first (only the newest when
 * onlyNewest is set). A file without a name or that cannot be written is skipped. */
void OvErrorModule::toLogFile(bool onlyNewest) {
    if (logFileName_.empty() || !entries_)
        return;
    std::string bytes;
    for (ov_LnkList_start(entries_); !ov_LnkList_eol(entries_); ov_LnkList_next(entries_)) {
        bytes += ov::os::toDisk(entryLine(static_cast<ErrorEntry*>(ov_LnkList_getCurr(entries_))));
        if (onlyNewest)
            break;
    }
    ov::os::FileReplacement file(ov::os::nativePath(logFileName_));
    if (file.ready() && file.write(bytes.data(), bytes.size()))
        file.commit();
}

/* Writes the entries (all, or the newest only) to the destinations of the mask. */
void OvErrorModule::output(int mask, bool onlyNewest) {
    if (!entries_)
        return;
    mask = mask == 0 ? defaultMask_ : mask;
    for (int destination : {OV_ERROR_OUT_CMDLINE, OV_ERROR_OUT_LOGFILE, OV_ERROR_OUT_DIALOG}) {
        if (!(mask & destination))
            continue;
        if (destination == OV_ERROR_OUT_LOGFILE) {
            toLogFile(onlyNewest);
            continue;
        }
        for (ov_LnkList_start(entries_); !ov_LnkList_eol(entries_); ov_LnkList_next(entries_)) {
            auto* entry = static_cast<ErrorEntry*>(ov_LnkList_getCurr(entries_));
            if (destination == OV_ERROR_OUT_CMDLINE)
                toCommandLine(entry);
            else
                toDialog(entry);
            if (onlyNewest)
                break;
        }
    }
}
