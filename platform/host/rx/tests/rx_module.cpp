/* rx_module.cpp - an application module for the linker tests. Its entry point registers the
 * service "OVTESTRX" and the class "OvTestThing", unlocks itself unless OVTESTRX_LOCKED is
 * set, refuses to initialise when OVTESTRX_FAIL is set and reports every message on the
 * command line as "[msg N]". */
#include <cstdlib>

#include "rx_host.h"

namespace {

class OvTestThing : public AcRxObject {
public:
    static AcRxClass* gDesc;
    AcRxClass* isA() const override { return gDesc; }
};

AcRxClass* OvTestThing::gDesc = nullptr;

AcRxObject* makeThing() {
    return new OvTestThing;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int ovtestrx_answer() {
    return 42;
}

// Registers a service outside the linker's initialisation, as a library the program links.
extern "C" __attribute__((visibility("default"))) void ovtestrx_registerLater() {
    acrxRegisterService(_T("OVTESTRXLATER"));
}

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    TCHAR text[40];
    _sntprintf(text, 40, _T("[msg %d]"), (int)message);
    ovrx_printOn(text); // the module's output, the messages one after another
    switch (message) {
    case AcRx::kInitAppMsg:
        if (getenv("OVTESTRX_FAIL") != nullptr)
            return AcRx::kRetError;
        acrxRegisterService(_T("OVTESTRX"));
        OvTestThing::gDesc = newAcRxClass(_T("OvTestThing"), _T("AcRxObject"), 21, 0, 0, makeThing,
                                          _T("OVTESTTHING"), _T("OvTestApp"));
        if (getenv("OVTESTRX_LOCKED") == nullptr)
            acrxUnlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        break;
    case AcRx::kUnloadAppMsg:
        if (getenv("OVTESTRX_KEEP") != nullptr)
            return AcRx::kRetError;
        deleteAcRxClass(OvTestThing::gDesc);
        OvTestThing::gDesc = nullptr;
        delete acrxServiceDictionary()->remove(_T("OVTESTRX"));
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
