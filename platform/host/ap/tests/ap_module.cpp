/* ap_module.cpp - an application module for the document tests: in every drawing it hears of
 * it defines the Lisp function APLOADS, which answers how many drawing-load messages the
 * module has had; it prints "drawing unloaded" at each drawing-unload message, and what its
 * editor reactor hears of drawing files. */
#include "ed_api.h"
#include "ed_editor.h"
#include "lisp_app.h"
#include "rx_host.h"

namespace {
int loads = 0;
int answerLoads() {
    return acedRetInt(loads);
}

struct FileWatcher : AcEditorReactor {
    void dwgFileOpened(AcDbDatabase*, const TCHAR* name) override {
        acutPrintf(_T("opened %s\n"), name);
    }
    void beginSave(AcDbDatabase*, const TCHAR* name) override {
        acutPrintf(_T("saving %s\n"), name);
    }
    void saveComplete(AcDbDatabase*, const TCHAR* name) override {
        acutPrintf(_T("saved %s\n"), name);
    }
};
FileWatcher watcher;
} // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxUnlockApplication(appId);
        acedEditor()->addReactor(&watcher);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedEditor()->removeReactor(&watcher);
    } else if (message == AcRx::kLoadDwgMsg) {
        ++loads;
        acedDefun(_T("APLOADS"), 1);
        acedRegFunc(answerLoads, 1);
    } else if (message == AcRx::kUnloadDwgMsg) {
        acutPrintf(_T("drawing unloaded\n"));
    }
    return AcRx::kRetOK;
}
