/* alert.cpp - loading the product's own modules from its bin directory, and alerts shown
 * through the common-dialog library, which is found at run time rather than linked. */
#include "cfg_bridge.h"
#include "os_module.h"
#include "os_msgbox.h"
#include "os_path.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "tool_sizes.h"

#if OV_RELEASE == 16
#define OV_DIALOG_LIBRARY _T("OV_MFC16AN")
#elif OV_RELEASE == 17
#define OV_DIALOG_LIBRARY _T("OV_MFC17AN")
#else
#define OV_DIALOG_LIBRARY _T("OV_MFC18AN")
#endif

typedef int (*AlertFunction)(const TCHAR* text, const TCHAR* caption, UINT style);

/* Only the full path in the bin directory is ever loaded: a bare name could be satisfied by
 * a library planted in the current folder or on the search path. The product's binaries
 * directory counts when it is a full path; when it is relative (no installation directory is
 * set) the folder of the platform's own modules is used instead of the current folder. A
 * module already loaded gets one more reference, so that it stays while the caller uses it. */
HMODULE ov_Module_loadFromBin(const TCHAR* moduleName) {
    if (HMODULE loaded = GetModuleHandle(moduleName))
        return ov::os::loadModuleFile(ov::os::moduleNativeFile(loaded));
    TCHAR path[kPathSize + 8]; /* the extension goes after a name of up to 511 characters */
    ov_Sys_getBinDir(path);
    bool full = (path[0] && path[1] == _T(':')) || path[0] == _T('\\') || path[0] == _T('/');
    if (!full) {
        ov_Str_ncpy(path, ov::os::windowsPath(ov::os::binDirectory()).c_str(), kPathSize - 2);
        ov_Fname_fixDir(path);
    }
    size_t used = _tcslen(path);
    ov_Str_ncpy(path + used, moduleName, static_cast<int>(kPathSize - 1 - used));
    ov_Fname_addExt(path, _T("dll"));
    return LoadLibrary(path);
}

void ov_Alert_appendMessage(TCHAR* text, const char* defaultText, const char* key, int format) {
    size_t used = _tcslen(text);
    ov_Str_ncpy(text + used, ov_Msg(defaultText, key, format),
                static_cast<int>(kAlertTextSize - 1 - used));
}

HMODULE ov_Alert_loadDialogLibrary() {
    HMODULE dialogLibrary = ov_Module_loadFromBin(OV_DIALOG_LIBRARY);
    if (dialogLibrary)
        return dialogLibrary;
    TCHAR text[kAlertTextSize] = {0};
    TCHAR caption[kAlertTextSize] = {0};
    ov_Alert_appendMessage(text, "Unable to load the Velko MFC Interface library", "TOOL_1608", 5);
    ov_Alert_appendMessage(
        text,
        "The most likely cause is that the correct MFC DLL does not exist in your "
        "system area",
        "TOOL", 5);
    ov_Alert_appendMessage(text,
                           "Please check the installation of this product from the Velko "
                           "distribution disk.",
                           "TOOL_1610", 5);
    ov_Alert_appendMessage(caption, "MFC Interface Error", "TOOL_1611", 1);
    MessageBox(NULL, text, caption, MB_SYSTEMMODAL | MB_ICONSTOP);
    return NULL;
}

/* The dialog library is held for the alert only: it links this library, so a reference kept
 * here would keep both loaded for good. */
int ov_Alert_show(const TCHAR* text, const TCHAR* caption, UINT style) {
    HMODULE dialogLibrary = ov_Alert_loadDialogLibrary();
    if (!dialogLibrary)
        return 0;
    AlertFunction dialogAlert =
        reinterpret_cast<AlertFunction>(GetProcAddress(dialogLibrary, "ov_mfcDlgAlert"));
    int answer = dialogAlert ? dialogAlert(text, caption, style) : 0;
    FreeLibrary(dialogLibrary);
    return answer;
}
