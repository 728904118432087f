/* mfc_busy.cpp - the busy box: one modeless box per process, with the wait cursor while it
 * is open. */
#include "mfc_module.h"
#include "ov_mfc.h"

enum {
    kBusyTemplate = 134,
    kBusyText = 1023,
};

/* The one busy box; NULL while none is open. */
static CDialog* busyBox;

int ov_mfcDlgBusy_open(void* reserved, const TCHAR* text, const TCHAR* title) {
    MfcModuleState state;
    if (!busyBox) {
        CDialog* box = new CDialog(kBusyTemplate);
        if (!box->Create(kBusyTemplate)) {
            delete box;
            return 1;
        }
        busyBox = box;
        ov_mfc_waitCursor(+1);
    }
    ShowWindow(busyBox->GetSafeHwnd(), SW_SHOW);
    if (title)
        SetWindowText(busyBox->GetSafeHwnd(), title);
    if (text)
        SetDlgItemText(busyBox->GetSafeHwnd(), kBusyText, text);
    return 1;
}

int ov_mfcDlgBusy_setText(const TCHAR* text) {
    MfcModuleState state;
    if (!busyBox)
        return 1;
    if (text)
        SetDlgItemText(busyBox->GetSafeHwnd(), kBusyText, text);
    ov_mfc_waitCursor(0);
    return 1;
}

int ov_mfcDlgBusy_close(void) {
    MfcModuleState state;
    if (!busyBox)
        return 1;
    busyBox->DestroyWindow();
    delete busyBox;
    busyBox = NULL;
    ov_mfc_waitCursor(-1);
    return 1;
}
