/* tab_module.cpp - an application module for the Options dialog tests: it adds the tab
 * "Test" to the host's Options dialog with a highlight check box and luminosity trackbar
 * (applied by OK and Apply), a colour (kept until applied) and a linetype (written at once),
 * and defines the Lisp function TABSTATE, which prints the applied settings and how often the
 * dialog's Help reached the tab and the dialog's end was announced. */
#include <stdlib.h>

#include "ap_dialogs.h"
#include "ap_options.h"
#include "ed_api.h"
#include "lisp_app.h"
#include "os_module.h"
#include "rx_host.h"

namespace {

const UINT kTabTemplate = 152;
const int kColorButton = 2148, kLinetypeButton = 2150;

/* The applied settings; how often the dialog's Help reached the tab and the dialog ended. */
int highlight = 1, luminosity = 50, color = 1, applied = 0, helped = 0, ended = 0;
TCHAR linetype[100] = _T("Continuous");

class TestTab : public CAcUiTabChildDialog {
public:
    int check = 0, level = 0, pickedColor = 0;

    BOOL OnInitDialog() override {
        check = highlight;
        level = luminosity;
        pickedColor = color;
        CAcUiTabChildDialog::OnInitDialog();
        SetDirty(TRUE);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Check(dx, 2116, check);
        DDX_Slider(dx, 2117, level);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kColorButton) {
            acedSetColorDialog(pickedColor, false, 7);
        } else if (LOWORD(wParam) == kLinetypeButton) {
            TCHAR* name = nullptr;
            AcDbObjectId id;
            if (acedLinetypeDialog(AcDbObjectId(), true, name, id)) {
                _tcsncpy(linetype, name, 99);
                free(name);
            }
        }
        return CAcUiTabChildDialog::OnCommand(wParam, lParam);
    }
    void apply() {
        UpdateData(TRUE);
        highlight = check;
        luminosity = level;
        color = pickedColor;
        applied++;
    }
    void OnMainDialogOK() override { apply(); }
    void OnMainDialogApply() override {
        apply();
        SetDirty(TRUE);
    }
    void OnMainDialogHelp() override { helped++; }
};

TestTab tab;

int tabState() {
    acutPrintf(_T("highlight=%d luminosity=%d color=%d linetype=%s applied=%d help=%d ended=%d\n"),
               highlight, luminosity, color, linetype, applied, helped, ended);
    return acedRetVoid();
}

} // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    if (message == AcRx::kInitAppMsg) {
        acrxUnlockApplication(packet);
        acedRegisterExtendedTab(_T("ovtesttab.arx"), OV_OPTIONS_DIALOG_NAME);
    } else if (message == AcRx::kLoadDwgMsg) {
        acedDefun(_T("TABSTATE"), 1);
        acedRegFunc(tabState, 1);
    } else if (message == AcRx::kInitDialogMsg) {
        auto* manager = static_cast<CAdUiTabExtensionManager*>(packet);
        if (_tcscmp(manager->GetDialogName(), OV_OPTIONS_DIALOG_NAME) == 0)
            manager->AddTab(GetModuleHandle(_T("ovtesttab.arx")), kTabTemplate, _T("Test"), &tab);
    } else if (message == AcRx::kEndDialogMsg) {
        ended++;
    }
    return AcRx::kRetOK;
}
