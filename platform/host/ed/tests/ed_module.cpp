/* ed_module.cpp - an application module for the editor tests: it adds the command MODCMD
 * (which prints "module command ran") when it is loaded and, carelessly, leaves it behind
 * when it is unloaded. */
#include "ed_api.h"
#include "ed_commands.h"
#include "rx_host.h"

namespace {
void moduleCommand() {
    acutPrintf(_T("module command ran\n"));
}
} // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxUnlockApplication(appId);
        acedRegCmds()->addCommand(_T("EDTEST_MODULE"), _T("MODCMD"), _T("MODCMD"), 0,
                                  moduleCommand);
    }
    return AcRx::kRetOK;
}
