/* hiddenline_module.cpp - a stand-in of the host's hidden-line module for the entity
 * module's tests: loaded, it registers its service and unlocks itself. */
#include "rx_linker.h"

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxRegisterService(_T("ASDK_HLR_API_SERVICES"));
        acrxUnlockApplication(appId);
    }
    return AcRx::kRetOK;
}
