/* start_app.cpp - the start-up application object and the module's entry point: the service
 * OV_START, start-up (allocator, hidden-line module, help, the editor reactor of the
 * document-management commands), the command that lists the Lisp functions, and at every
 * drawing load the Lisp functions defined in the drawing, the script engine, the session's
 * application and the application list. */
#include <cstdlib>

#include "ed_api.h"
#include "ed_commands.h"
#include "os_module.h"
#include "ov_basic.h"
#include "ov_basic_li.h"
#include "ov_cfg.h"
#include "ov_env.h"
#include "ov_mem.h"
#include "start_module.h"

namespace {

const TCHAR kService[] = _T("OV_START");
const TCHAR kModule[] = _T("ov_start.arx");
const TCHAR kCommandGroup[] = _T("OV_START_COMMANDS");
const TCHAR kDisplayCommand[] = _T("OV_START_DISPLAYLISP");
const TCHAR kHiddenLineService[] = _T("ASDK_HLR_API_SERVICES");
const TCHAR kHiddenLineModule[] = _T("AsdkHlrApi17.dbx");
const int kProblemSize = 1024;

/* Says once, as the product starts, what keeps its settings from being read or kept. */
void reportSettingsProblem() {
    TCHAR problem[kProblemSize];
    if (ov_Sys_getCfgProblem(problem, kProblemSize))
        acutPrintf(_T("\nThe product's settings cannot be read or kept as they should: %s.\n"),
                   problem);
}

class OvAppStart : public COv_App {
public:
    int onInitApp() override {
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        if (!acrxServiceIsRegistered(kHiddenLineService))
            acrxDynamicLinker()->loadModule(kHiddenLineModule, false, true);
        ov_Help_Initialize();
        ov_Basic_setHelpModule(GetModuleHandle(kModule));
        ov_Start_addEditorReactor();
        reportSettingsProblem();
        return AcRx::kRetOK;
    }
    int onUnloadApp() override {
        ov_Start_removeEditorReactor();
        ov_Basic_terminate();
        ov_AppList_clearLoadedApps();
        ov_AppList_clearReloadApps();
        return AcRx::kRetOK;
    }
    int onLoadDwg() override {
        ov_Basic_init();
        ov_Env_setSesApp();
        ov_AppList_reset();
        return AcRx::kRetOK;
    }
    void registerCommands() override;
    void unregisterCommands() override { acedRegCmds()->removeGroup(kCommandGroup); }
    void addLispFunctions() override {
        size_t count = 0;
        const OvStartLispFunction* table = ov_Start_lispTable(&count);
        for (size_t i = 0; i < count; ++i)
            addLispFunction(table[i].name, table[i].handler);
    }
};

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<OvAppStart> theApp;

/* OV_START_DISPLAYLISP: the names of the Lisp functions, one a line. */
void displayLispFunctions() {
    if (theApp.get() != nullptr)
        theApp.get()->printLispFunctions();
}

void OvAppStart::registerCommands() {
    acedRegCmds()->addCommand(kCommandGroup, kDisplayCommand, kDisplayCommand, ACRX_CMD_MODAL,
                              displayLispFunctions);
}

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, kService);
}
