/* custui_hideshade.cpp - HIDEALL and SHADEALL: the host's HIDE or SHADE run in every viewport
 * in turn, and in a layout in paper space last. */
#include "custui_module.h"
#include "ed_api.h"
#include "ed_commands.h"

namespace {

/* The window number of paper space. */
const int kPaperWindow = 1;
/* The first window number of a model-space viewport. */
const int kFirstModelWindow = 2;

/* The short value of a host variable; false when it cannot be read. */
bool readShort(const TCHAR* name, int& value) {
    resbuf item{};
    if (acedGetVar(name, &item) != RTNORM || item.restype != RTSHORT)
        return false;
    value = item.resval.rint;
    return true;
}

bool setWindow(int window) {
    resbuf item{};
    item.restype = RTSHORT;
    item.resval.rint = static_cast<short>(window);
    return acedSetVar(_T("CVPORT"), &item) == RTNORM;
}

} // namespace

void ov_CustUi_runInAllViewports(const TCHAR* name) {
    int lastWindow = 0;
    int current = 0;
    if (!readShort(_T("MAXACTVP"), lastWindow) || !readShort(_T("CVPORT"), current))
        return;
    if (current == kPaperWindow)
        acedCommand(RTSTR, _T("_.MSPACE"), RTNONE);
    const CustUiText command = CustUiText(_T("_.")) + name;
    for (int window = kFirstModelWindow; window <= lastWindow; ++window) {
        if (setWindow(window))
            acedCommand(RTSTR, command.c_str(), RTNONE);
    }
    setWindow(current);
    if (current == kPaperWindow) {
        acedCommand(RTSTR, _T("_.PSPACE"), RTNONE);
        acedCommand(RTSTR, command.c_str(), RTNONE);
    }
}

void ov_CustUi_hideAllCommand() {
    ov_CustUi_runInAllViewports(_T("HIDE"));
}

void ov_CustUi_shadeAllCommand() {
    ov_CustUi_runInAllViewports(_T("SHADE"));
}
