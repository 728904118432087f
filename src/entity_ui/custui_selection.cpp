/* custui_selection.cpp - the bindings by name of the outside selection service and of the
 * common-dialog library's control font. */
#include "custui_selection.h"

#include <string>

#include "ed_api.h"
#include "os_module.h"
#include "os_msgbox.h"
#include "os_path.h"
#include "ov_file.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "rx_dictionary.h"
#include "rx_linker.h"

namespace {

// Name of the service that ov_SelectionFuncPtr_get asks the host for; its functions are looked up
// by name within it.
const TCHAR* const kService = _T("OV_SELECT");
const TCHAR* const kSelectionModule = _T("bin/OV_SELEC.arx");
/* Room of a module path, terminator included. */
const int kPathSize = 512;

#if OV_RELEASE == 16
const TCHAR* const kDialogLibrary = _T("OV_MFC16AN");
#elif OV_RELEASE == 17
const TCHAR* const kDialogLibrary = _T("OV_MFC17AN");
#else
const TCHAR* const kDialogLibrary = _T("OV_MFC18AN");
#endif

/* Loads the selection module from the product's network directory, every "\" as "/". */
bool loadSelectionModule() {
    TCHAR path[kPathSize] = _T("");
    ov_Sys_getNetDir(path);
    ov_Fname_fixDir(path);
    const size_t used = _tcslen(path);
    // The copy is bounded by the room left after the directory, one place kept for the terminator.
    ov_Str_ncpy(path + used, kSelectionModule, static_cast<int>(kPathSize - 1 - used));
    for (TCHAR* c = path; *c != 0; ++c) {
        if (*c == _T('\\'))
            *c = _T('/');
    }
    // True when the host loads the module; the caller then looks the service up again by name.
    return acrxLoadModule(path, true, false);
}

/* The wrapper's function, bound on first use and kept once found. */
template <typename Function> Function bound(Function& slot, const TCHAR* name) {
    // A null slot is looked up again at every call, so a function that the service registers later
    // is still found; a found address is never looked up again.
    if (slot == nullptr)
        slot = reinterpret_cast<Function>(ov_SelectionFuncPtr_get(name));
    return slot;
}

/* Defines a wrapper with a result (0 when unbound) and one without. */
#define SELECTION_CALL(name, result, parameters, arguments)                                        \
    result name parameters {                                                                       \
        static decltype(&name) function = nullptr;                                                 \
        return bound(function, _T(#name)) != nullptr ? function arguments                          \
                                                     : static_cast<result>(0);                     \
    }
// Each generated wrapper has its own static slot, typed from its own signature with decltype, so
// the service's function must have the same parameters and result as the wrapper.
#define SELECTION_VOID(name, parameters, arguments)                                                \
    void name parameters {                                                                         \
        static decltype(&name) function = nullptr;                                                 \
        if (bound(function, _T(#name)) != nullptr)                                                 \
            function arguments;                                                                    \
    }

/* The common-dialog library, loaded once: already loaded, else from the product's bin
 * directory; an error box when it cannot be had. */
HMODULE dialogLibrary() {
    // An instance the process already holds is used as it is, without loading it again.
    HMODULE library = GetModuleHandle(kDialogLibrary);
    if (library == nullptr) {
        // The eight extra places leave room for ov_Fname_addExt to append the extension after a
        // directory and name that fill kPathSize.
        TCHAR path[kPathSize + 8] = _T("");
        ov_Sys_getBinDir(path);
        ov_Fname_fixDir(path);
        const size_t used = _tcslen(path);
        ov_Str_ncpy(path + used, kDialogLibrary, static_cast<int>(kPathSize - 1 - used));
        ov_Fname_addExt(path, _T("dll"));
        library = LoadLibrary(path);
    }
    // Last try by bare name, which LoadLibrary completes with ".dll" and looks for along the
    // system's search path.
    if (library == nullptr)
        library = LoadLibrary(kDialogLibrary);
    if (library != nullptr)
        return library;
    // Nothing is cached, so every call that finds no library shows this box again.
    std::basic_string<TCHAR> text;
    text += ov_Msg("Unable to load the Velko MFC Interface library", "TOOL_1608", 5);
    text += ov_Msg("The most likely cause is that the correct MFC DLL does not exist in your "
                   "system area",
                   "TOOL", 5);
    text += ov_Msg("Please check the installation of this product from the Velko distribution "
                   "disk.",
                   "TOOL_1610", 5);
    const std::basic_string<TCHAR> caption = ov_Msg("MFC Interface Error", "TOOL_1611", 1);
    // System-modal with no owner window, so it stays in front whatever window is active.
    MessageBox(NULL, text.c_str(), caption.c_str(), MB_SYSTEMMODAL | MB_ICONSTOP);
    return nullptr;
}

} // namespace

void* ov_SelectionFuncPtr_get(const TCHAR* name) {
    // The selection module is loaded only when the service is not yet registered; if the load
    // succeeds but the service still lacks the name, the second message is printed.
    if (!acrxServiceIsRegistered(kService) && !loadSelectionModule()) {
        acutPrintf(ov_Msg("ov_SelectionFuncPtr_get: %s service not loaded.", "SEL_73", 7),
                   kService);
        return nullptr;
    }
    void* address = acrxGetServiceSymbolAddr(kService, name);
    if (address == nullptr)
        acutPrintf(ov_Msg("ov_SelectionFuncPtr_get: %s not registered in service %s.", "SEL_72", 7),
                   name, kService);
    return address;
}

// For example, while unbound, ov_SelectionData_create answers a null data handle, and the set and
// add calls answer 0.
SELECTION_CALL(ov_SelectionData_create, void*, (int unused), (unused))
SELECTION_VOID(ov_SelectionData_destroy, (void* data), (data))
SELECTION_CALL(ov_SelectionData_setCaption, int, (void* data, const TCHAR* caption),
               (data, caption))
SELECTION_CALL(ov_SelectionData_setCurrDwg, int, (void* data, int flag), (data, flag))
SELECTION_CALL(ov_SelectionData_setEnableMultDwgOption, int, (void* data, int flag), (data, flag))
SELECTION_CALL(ov_SelectionData_setDomain, int, (void* data, int domain), (data, domain))
SELECTION_CALL(ov_SelectionData_setTableTypes, int, (void* data, void* types), (data, types))
SELECTION_CALL(ov_SelectionData_addTableType, int, (void* data, const TCHAR* type), (data, type))
SELECTION_CALL(ov_SelectionData_setInteractive, int, (void* data, int flag), (data, flag))
SELECTION_CALL(ov_SelectionData_addDocumentConstraints, int,
               (void* data, const TCHAR* path, const TCHAR* constraint), (data, path, constraint))
SELECTION_CALL(ov_SelectionData_setSelectionMode, int, (void* data, int mode), (data, mode))
SELECTION_CALL(ov_Selection_create, void*, (void* data), (data))
SELECTION_CALL(ov_Selection_getComponentIDList, void*, (void* selection), (selection))
SELECTION_VOID(ov_Selection_destroy, (void* selection), (selection))

HFONT ov_MfcDlg_setControlFontBound(HWND window) {
    HMODULE library = dialogLibrary();
    if (library == nullptr)
        return nullptr;
    // Looked up at every call; the exported name is narrow text, as GetProcAddress always takes
    // it.
    auto function =
        reinterpret_cast<HFONT (*)(HWND)>(GetProcAddress(library, "ov_MfcDlg_setControlFont"));
    return function != nullptr ? function(window) : nullptr;
}
