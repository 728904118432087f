/* basic_help.cpp - help of the engine's windows: three help files under the network
 * directory and the help-topic tables of the start-up application's resources. Every read
 * of a table is checked against the resource's size. */
#include <cstring>

#include "basic_internal.h"
#include "ov_basic_li.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_sys.h"
#include "os_resource.h"

using namespace ov_bsc;

namespace {

/* Requests of the engine's windows. */
constexpr unsigned kDialogEditorRequest = 44;
constexpr unsigned kKeywordRequest = 46;
constexpr unsigned kDebuggerTopicRequests[] = {49, 50, 55};
/* Dialog-editor information values that ask for the topic page. */
constexpr intptr_t kDialogEditorTopicFirst = 1;
constexpr intptr_t kDialogEditorTopicLast = 2;
/* The answer of a keyword lookup without the table. */
constexpr long kNoKeywordTable = -1;
/* Characters of a keyword compared at most. */
constexpr size_t kKeywordSize = 160;
constexpr int kHelpPathSize = 512;

HMODULE helpModule = nullptr;

struct HelpFiles {
    tstring language, debugger, dialogEditor;
};

/* The help files, formed on the first request. */
const HelpFiles& helpFiles() {
    static HelpFiles files;
    static bool formed = false;
    if (!formed) {
        formed = true;
        /* A name that does not fit is empty: no help file. */
        const auto netName = [](const TCHAR* file) {
            TCHAR path[kHelpPathSize] = {};
            ov_Sys_getNetName(path, file);
            return tstring(path);
        };
        files.language = netName(_T("help\\bscript.chm"));
        files.debugger = netName(_T("help\\ebs_edit.chm"));
        files.dialogEditor = netName(_T("help\\dlg_edit.chm"));
    }
    return files;
}

/* The bytes of a named RCDATA table; false when it is missing. */
bool table(const TCHAR* name, const uint8_t** bytes, size_t* size) {
    HRSRC resource = helpModule ? FindResource(helpModule, name, RT_RCDATA) : nullptr;
    HGLOBAL data = resource ? LoadResource(helpModule, resource) : nullptr;
    *bytes = data ? static_cast<const uint8_t*>(LockResource(data)) : nullptr;
    *size = *bytes ? SizeofResource(helpModule, resource) : 0;
    return *bytes != nullptr;
}

uint16_t word(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

/* Entry index - 1 of a table of 16-bit ids; the index itself when the table is missing, 0
 * for an index outside the table. */
long topicOf(const TCHAR* name, intptr_t index) {
    const uint8_t* bytes;
    size_t size;
    if (!table(name, &bytes, &size))
        return static_cast<long>(index);
    if (index < 1 || static_cast<size_t>(index) > size / 2)
        return 0;
    return word(bytes + 2 * (index - 1));
}

/* The context id of a keyword: -1 without the table, else the table's default id unless a
 * record's keyword equals it without regard to case. */
long keywordId(const TCHAR* keyword) {
    const uint8_t* bytes;
    size_t size;
    if (!table(_T("BSCRIPT_KEYWORDS"), &bytes, &size))
        return kNoKeywordTable;
    if (size < 2)
        return 0;
    const long fallback = word(bytes);
    size_t at = 2;
    while (at < size && bytes[at] != 0) {
        const void* end = std::memchr(bytes + at, 0, size - at);
        if (!end)
            break;
        const size_t length = static_cast<const uint8_t*>(end) - (bytes + at);
        const size_t idAt = at + length + 1;
        if (idAt + 2 > size)
            break;
        const tstring name = widenBytes(reinterpret_cast<const char*>(bytes + at),
                                        length < kKeywordSize ? length : kKeywordSize);
        if (keyword && _tcsicmp(name.c_str(), keyword) == 0)
            return word(bytes + idAt);
        at = idAt + 2;
    }
    return fallback;
}

} // namespace

void ov_Basic_setHelpModule(HMODULE module) {
    helpModule = module;
}

int ov_Basic_handleHelpMessage(HWND window, unsigned request, intptr_t information) {
    const HelpFiles& files = helpFiles();
    HWND main = ov_acad_WinHandle();
    if (request == kDialogEditorRequest) {
        const TCHAR* title = _T("BasicScript Dialog Help");
        if (information >= kDialogEditorTopicFirst && information <= kDialogEditorTopicLast)
            return ov_Help_DisplayTopic(main, files.dialogEditor.c_str(), title);
        const long id = topicOf(_T("DIALOGEDITOR_HELPTOPICS"), information);
        return id != 0 ? ov_Help_DisplayContext(main, files.dialogEditor.c_str(), title, id) : 0;
    }
    if (request == kKeywordRequest) {
        const long id = keywordId(reinterpret_cast<const TCHAR*>(information));
        const TCHAR* title = _T("BasicScript Help");
        return id == kNoKeywordTable
                   ? ov_Help_DisplayTopic(main, files.language.c_str(), title)
                   : ov_Help_DisplayContext(main, files.language.c_str(), title, id);
    }
    const TCHAR* title = _T("BasicScript Debugger Help");
    for (unsigned topic : kDebuggerTopicRequests)
        if (request == topic)
            return ov_Help_DisplayTopic(window, files.debugger.c_str(), title);
    const long id = topicOf(_T("DEBUGGER_HELPTOPICS"), static_cast<intptr_t>(request));
    return id != 0 ? ov_Help_DisplayContext(window, files.debugger.c_str(), title, id) : 0;
}

void ov_Basic_closeHelpFiles(void) {}
