/* ap_module.cpp - an application module for the document tests: in every drawing it hears of
 * it defines the Lisp function APLOADS, which answers how many drawing-load messages the
 * module has had, and APASK, which asks "Go on? [Yes/No]: " and answers the keyword (nil for
 * Enter); it prints "drawing unloaded" at each drawing-unload message, and what its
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

const int kAnswerLoads = 1;
const int kAsk = 2;

int ask() {
    acedInitGet(0, _T("Yes No"));
    TCHAR keyword[133];
    int status = acedGetKword(_T("Go on? [Yes/No]: "), keyword);
    if (status == RTNONE)
        return acedRetNil();
    return status == RTNORM ? acedRetStr(keyword) : status;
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
        acedDefun(_T("APLOADS"), kAnswerLoads);
        acedRegFunc(answerLoads, kAnswerLoads);
        acedDefun(_T("APASK"), kAsk);
        acedRegFunc(ask, kAsk);
    } else if (message == AcRx::kUnloadDwgMsg) {
        acutPrintf(_T("drawing unloaded\n"));
    }
    return AcRx::kRetOK;
}
