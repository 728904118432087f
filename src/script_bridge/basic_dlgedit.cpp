/* basic_dlgedit.cpp - the dialog editor: its window on a template text, editing a template
 * file, and starting the editor as a program of its own. */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "basic_internal.h"
#include "basic_windows.h"
#include "ov_basic_editor.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "os_window.h"
#include "ov_sys.h"

using namespace ov_bsc;

TCHAR* master_dlg_buffer = nullptr;

namespace {

/* Dialog-editor callback event that hands over the edited text. */
constexpr int kTextHandedOver = 0;
/* Bytes of the settings the editor's request carries. */
constexpr size_t kRequestSettings = sizeof(ov_basic_DialogEditorRequest::settings);
/* Characters of a program path and of a start error, terminator included. */
constexpr int kErrorSize = 512;

int dialogEditorCallback(void*, int event, const TCHAR* text, intptr_t) {
    if (event == kTextHandedOver) {
        ov_Basic_freeDialogEditorText();
        const size_t length = text ? _tcslen(text) : 0;
        master_dlg_buffer = static_cast<TCHAR*>(ov_Calloc(length + 1, sizeof(TCHAR)));
        if (master_dlg_buffer && text)
            std::memcpy(master_dlg_buffer, text, length * sizeof(TCHAR));
        return 1;
    }
    // Events 1, 2 and 4 are accepted; closing (5) and every other event are not.
    return event == 1 || event == 2 || event == 4 ? 1 : 0;
}

} // namespace

void ov_Basic_freeDialogEditorText(void) {
    ov_Free(master_dlg_buffer);
    master_dlg_buffer = nullptr;
}

TCHAR* ov_Basic_executeDlgEdit(const TCHAR* text) {
    OV_BASIC_TRACE("ov_Basic_executeDlgEdit");
    ov_Basic_freeDialogEditorText();
    uint8_t settings[OV_BASIC_DLG_SETTINGS_SIZE];
    dlgSettInitValues(settings);
    if (!ov_Basic_init())
        return nullptr;
    ov_basic_DialogEditorRequest request;
    std::memset(&request, 0, sizeof request);
    request.kind = 1;
    request.mainWindow = ov_acad_WinHandle();
    request.flags = 1;
    std::memcpy(request.settings, settings, kRequestSettings);
    request.reserved1 = 1;
    request.title = _T("Orvane Dialog Editor");
    request.text = text;
    request.callback = dialogEditorCallback;
    request.reserved4 = 1;
    HWND host = ov_acad_WinHandle();
    EnableWindow(host, FALSE);
    ndg_openDialogEditor(&request);
    EnableWindow(host, TRUE);
    SetFocus(host);
    std::memcpy(settings, request.settings, kRequestSettings);
    dlgSaveInitValues(settings);
    return master_dlg_buffer;
}

int ov_Basic_editDialogFile(const TCHAR* file) {
    const tstring path = withDefaultExt(file, _T("dlg"));
    TextFile dialog;
    const int error = readTextFile(path.c_str(), &dialog);
    // A file that exists is edited only when it can be read and kept whole: it is never
    // replaced by a new template.
    if (error == ENOENT) {
        printMessage("WARNING  Dialog file '%s' not found, new file will be created.", "TOOL_370",
                     3, path.c_str());
    } else if (error != 0) {
        printMessage("WARNING  Dialog file '%s' cannot be read: %s.", "", 3, path.c_str(),
                     readProblem(error).c_str());
        return 0;
    } else if (dialog.hasNul) {
        printMessage("WARNING  Dialog file '%s' holds a NUL byte: the editor cannot keep it.", "",
                     3, path.c_str());
        return 0;
    }
    const TCHAR* edited = ov_Basic_executeDlgEdit(error == 0 ? dialog.text.c_str() : nullptr);
    if (!edited)
        return 0;
    tstring saved;
    if (!textToSave(path.c_str(), edited, &saved))
        return 1;
    FILE* out = _tfopen(path.c_str(), _T("wb"));
    if (!out) {
        printMessage("WARNING  Dialog file '%s' cannot be written.", "TOOL_371", 3, path.c_str());
        return 0;
    }
    const std::string bytes = narrowChars(saved.c_str());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written ? 1 : 0;
}

int ov_Basic_executeDialogEditor(void) {
    TCHAR program[kPathSize] = {0};
    const TCHAR* configured = ov_Env_getIni(_T("BasicScript Engine"), _T("DialogEditor"));
    if (configured)
        _tcsncpy(program, configured, kPathSize - 1);
    else
        ov_Sys_getVersionBinName(program, _T("dlg_edit.exe"), 1);
    if (!ov_File_exists(program))
        ov_Sys_getBinName(program, _T("dlg_edit.exe"));
    TCHAR error[kErrorSize] = {0};
    if (!ov_Sys_createProcess(program, nullptr, 0, error, kErrorSize))
        showErrorBox(error);
    return 0;
}
