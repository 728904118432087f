/* bsctest_module.cpp - a test-only host application (ovtestbsc.arx) that defines the
 * bridge's Lisp-callable forms as Lisp functions, as the start-up application does, and
 * carries help-topic tables for the help routing, so that console-host scripts reach them.
 * Its own form:
 *   (ovt_bsc_help request information) -> T when help was shown; information is a number,
 *                                         or a keyword text for request 46 */
#include <cstdint>
#include <cstdlib>

#include "lisp_app.h"
#include "os_module.h"
#include "ov_app.h"
#include "ov_basic.h"
#include "ov_basic_li.h"
#include "ov_mem.h"
#include "rx_resbuf.h"

namespace {

int helpForm() {
    const resbuf* args = acedGetArgs();
    if (!args || args->restype != RTSHORT || !args->rbnext)
        return acedRetNil();
    const resbuf* info = args->rbnext;
    const intptr_t information = info->restype == RTSTR
                                     ? reinterpret_cast<intptr_t>(info->resval.rstring)
                                     : static_cast<intptr_t>(info->resval.rint);
    return ov_Basic_handleHelpMessage(nullptr, static_cast<unsigned>(args->resval.rint),
                                      information) != 0
               ? acedRetT()
               : acedRetNil();
}

/* A form under its Lisp name: the export name less "_li". */
#define LISP_FORM(name) addLispFunction(_T(#name), name##_li)

class BscTestApp : public COv_App {
public:
    int onInitApp() override {
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        ov_Basic_setHelpModule(GetModuleHandle(_T("ovtestbsc.arx")));
        return AcRx::kRetOK;
    }
    void addLispFunctions() override {
        LISP_FORM(ov_Basic_displayStatus);
        LISP_FORM(ov_Basic_reset);
        LISP_FORM(ov_Basic_executeScript);
        LISP_FORM(ov_Basic_debugScript);
        LISP_FORM(ov_Basic_loadScript);
        LISP_FORM(ov_Basic_executeDialog);
        LISP_FORM(ov_Basic_executeDlgEdit);
        LISP_FORM(ov_Basic_exeLoadedFunc);
        LISP_FORM(ov_Basic_dbgLoadedFunc);
        LISP_FORM(ov_Basic_UnLoadScript);
        LISP_FORM(ov_Basic_unloadAllScripts);
        LISP_FORM(ov_Basic_getUserReturnStatus);
        LISP_FORM(ov_ScriptBuffer_clear);
        LISP_FORM(ov_ScriptBuffer_getString);
        LISP_FORM(ov_ScriptBuffer_putString);
        LISP_FORM(ov_ScriptBuffer_getInteger);
        LISP_FORM(ov_ScriptBuffer_putInteger);
        LISP_FORM(ov_ScriptBuffer_getReal);
        LISP_FORM(ov_ScriptBuffer_putReal);
        LISP_FORM(ov_ScriptBuffer_getPoint);
        LISP_FORM(ov_ScriptBuffer_putPoint);
        LISP_FORM(ov_ScriptBuffer_putMPoint);
        LISP_FORM(ov_ScriptBuffer_putDPoint);
        LISP_FORM(ov_ScriptBuffer_getVector);
        LISP_FORM(ov_ScriptBuffer_putVector);
        LISP_FORM(ov_ScriptBuffer_getStrList);
        LISP_FORM(ov_ScriptBuffer_putStrList);
        addLispFunction(_T("ovt_bsc_help"), helpForm);
    }
    int onUnloadApp() override {
        ov_Basic_terminate();
        return AcRx::kRetOK;
    }
};

#undef LISP_FORM

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<BscTestApp> theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, _T("OV_BSCTESTSERVICE"));
}
