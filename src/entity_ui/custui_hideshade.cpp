/* custui_hideshade.cpp - HIDEALL and SHADEALL: the host's HIDE or SHADE run in every viewport
 * in turn, and in a layout in paper space last. */
#include "custui_module.h"
#include "ed_api.h"
#include "ed_commands.h"

namespace {

/* The window number of paper space. */
/* The first window number of a model-space viewport. */
const int kFirstModelWindow = 2;

} // namespace

void ov_CustUi_runInAllViewports(const TCHAR* name) {
    /* Neither is ever 0 when it can be read. */
    const int lastWindow = ov_CustUi_shortVariable(_T("MAXACTVP"), 0);
    const int current = ov_CustUi_shortVariable(_T("CVPORT"), 0);
    if (lastWindow == 0 || current == 0)
        return;
    if (current == kPaperWindow)
        acedCommand(RTSTR, _T("_.MSPACE"), RTNONE);
    const CustUiText command = CustUiText(_T("_.")) + name;
    for (int window = kFirstModelWindow; window <= lastWindow; ++window) {
        if (ov_CustUi_setShortVariable(_T("CVPORT"), window))
            acedCommand(RTSTR, command.c_str(), RTNONE);
    }
    ov_CustUi_setShortVariable(_T("CVPORT"), current);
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
