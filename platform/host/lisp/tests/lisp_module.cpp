/* lisp_module.cpp - an application module for the Lisp tests. At each drawing load it
 * defines "modadd" (a registered handler adding its numbers) and "modwho" (answered through
 * its entry point's kInvkSubrMsg with the function code). */
#include "lisp_app.h"
#include "rx_host.h"

namespace {

int modAdd() {
    double sum = 0.0;
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) {
        if (rb->restype == RTSHORT)
            sum += rb->resval.rint;
        else if (rb->restype == RTREAL)
            sum += rb->resval.rreal;
        else
            return RSERR;
    }
    acedRetReal(sum);
    return RSRSLT;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        acrxUnlockApplication(appId);
        break;
    case AcRx::kLoadDwgMsg:
        if (acedDefun(_T("modadd"), 1) == RTNORM)
            acedRegFunc(modAdd, 1);
        acedDefun(_T("modwho"), 2);
        break;
    case AcRx::kInvkSubrMsg:
        acedRetInt(acedGetFunCode());
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
