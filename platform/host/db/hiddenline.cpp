/* hiddenline.cpp - the host's hidden-line module: a database extension that offers the
 * host's hidden-line service. Loaded, it registers the service under the name applications
 * test ("ASDK_HLR_API_SERVICES"); unloaded, it removes it again. */
#include "rx_dictionary.h"
#include "rx_linker.h"

#define HLR_SERVICE _T("ASDK_HLR_API_SERVICES")

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxRegisterService(HLR_SERVICE);
        acrxUnlockApplication(appId);
    } else if (message == AcRx::kUnloadAppMsg) {
        delete acrxServiceDictionary()->remove(HLR_SERVICE);
    }
    return AcRx::kRetOK;
}
