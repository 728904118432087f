/* bsctest_module.cpp - a test-only host application (ovtestbsc.arx) that defines Lisp
 * functions over the bridge's operations, so that console-host scripts reach them:
 *   (ovt_bsc_execute "file" ["function"]) -> T when the script ran without error
 *   (ovt_bsc_debug "file" ["function"])   -> T when the editor window opened */
#include <cstdlib>

#include "lisp_app.h"
#include "ov_app.h"
#include "ov_basic.h"
#include "ov_basic_editor.h"
#include "ov_mem.h"
#include "rx_resbuf.h"

namespace {

/* The string arguments of the call: file and function (NULL when not given). */
bool fileAndFunction(const TCHAR** file, const TCHAR** function) {
    const resbuf* args = acedGetArgs();
    if (!args || args->restype != RTSTR)
        return false;
    *file = args->resval.rstring;
    *function =
        args->rbnext && args->rbnext->restype == RTSTR ? args->rbnext->resval.rstring : nullptr;
    return true;
}

int executeForm() {
    const TCHAR *file, *function;
    if (!fileAndFunction(&file, &function))
        return acedRetNil();
    return ov_Basic_executeScript(file, function) ? acedRetT() : acedRetNil();
}

int debugForm() {
    const TCHAR *file, *function;
    if (!fileAndFunction(&file, &function))
        return acedRetNil();
    return ov_Basic_debugScript(file, function) ? acedRetT() : acedRetNil();
}

class BscTestApp : public COv_App {
public:
    int onInitApp() override {
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        return AcRx::kRetOK;
    }
    void addLispFunctions() override {
        addLispFunction(_T("ovt_bsc_execute"), executeForm);
        addLispFunction(_T("ovt_bsc_debug"), debugForm);
    }
    int onUnloadApp() override {
        ov_Basic_terminate();
        return AcRx::kRetOK;
    }
};

BscTestApp* theApp = nullptr;

struct Attachment {
    Attachment() { theApp = new BscTestApp; }
    ~Attachment() {
        delete theApp;
        theApp = nullptr;
    }
} attachment;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp, message, packet, _T("OV_BSCTESTSERVICE"));
}
