/* app_module.cpp - an application built on the framework, loaded by the framework's tests
 * through the host's linker. Its application object lives from the module's load to its
 * release; every hook writes "[hook]" on the command line. It registers two classes (the
 * child first, so the hierarchy must be rebuilt), the command OVTESTAPPLIST that lists its Lisp
 * functions, and at each drawing load the Lisp functions "ovt_b" (twice: the second handler
 * wins), "OVT_A", "bad name" (refused by the host) and "ovt_a"; each answers its number. */
#include "ed_api.h"
#include "ed_commands.h"
#include "lisp_app.h"
#include "ov_app.h"

namespace {

void say(const TCHAR* hook) {
    acutPrintf(_T("[%s]"), hook);
}

/* Answers the number the function was defined under. */
int answerNumber() {
    acedRetInt(acedGetFunCode());
    return RSRSLT;
}

/* The handler that a later one of the same name replaces. */
int replaced() {
    acedRetInt(-1);
    return RSRSLT;
}

void listFunctions();

class TestApp : public COv_App {
public:
    int onInitApp() override {
        say(_T("onInitApp"));
        return AcRx::kRetOK;
    }
    int onUnloadApp() override {
        say(_T("onUnloadApp"));
        return AcRx::kRetOK;
    }
    int onLoadDwg() override {
        say(_T("onLoadDwg"));
        return AcRx::kRetOK;
    }
    void registerClasses() override {
        say(_T("registerClasses"));
        m_child = newAcRxClass(_T("OvTestAppChild"), _T("OvTestAppBase"));
        m_base = newAcRxClass(_T("OvTestAppBase"), _T("AcRxObject"));
    }
    void unregisterClasses() override {
        say(_T("unregisterClasses"));
        deleteAcRxClass(m_child);
        deleteAcRxClass(m_base);
    }
    void registerCommands() override {
        say(_T("registerCommands"));
        acedRegCmds()->addCommand(_T("OVTESTAPP"), _T("OVTESTAPPLIST"), _T("OVTESTAPPLIST"),
                                  ACRX_CMD_MODAL, listFunctions);
    }
    void unregisterCommands() override {
        say(_T("unregisterCommands"));
        acedRegCmds()->removeGroup(_T("OVTESTAPP"));
    }
    void addLispFunctions() override {
        say(_T("addLispFunctions"));
        addLispFunction(_T("ovt_b"), replaced);
        addLispFunction(_T("OVT_A"), answerNumber);
        addLispFunction(_T("bad name"), answerNumber);
        addLispFunction(_T("ovt_a"), answerNumber);
        addLispFunction(_T("ovt_b"), answerNumber);
    }
    void onBeforeUnload() override { say(_T("onBeforeUnload")); }

private:
    AcRxClass* m_child = nullptr;
    AcRxClass* m_base = nullptr;
};

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<TestApp> theApp;

void listFunctions() {
    theApp.get()->printLispFunctions();
}

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, _T("OVTESTAPPSERVICE"));
}
