/* mfc_module.h - the library's own module: its handle, its name, its string table and the
 * switch to its resources that every dialog export makes. */
#pragma once

#include "os_dialog.h"
#include "os_text.h"

#if OV_RELEASE == 16
#define OV_MFC_MODULE_NAME _T("ov_mfc16an")
#elif OV_RELEASE == 17
#define OV_MFC_MODULE_NAME _T("ov_mfc17an")
#else
#define OV_MFC_MODULE_NAME _T("ov_mfc18an")
#endif

/* This library's module handle. */
HMODULE ov_mfc_module();
/* The library's name, the caption of boxes that name none. */
const TCHAR* ov_mfc_appName();
/* Entry id of the library's string table ("" when missing). */
ov::os::tstring ov_mfc_string(UINT id);
/* A message box of the library: caption the library's name. */
int ov_mfc_box(const ov::os::tstring& text, UINT style);

/* While alive, dialogs are made from this library's templates; the caller's module is made
 * current again at the end. */
class MfcModuleState {
public:
    MfcModuleState() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(ov_mfc_module()); }
    ~MfcModuleState() { AfxSetResourceHandle(m_previous); }
    MfcModuleState(const MfcModuleState&) = delete;
    MfcModuleState& operator=(const MfcModuleState&) = delete;

private:
    HINSTANCE m_previous;
};

/* The wait cursor of the library's application: shown while the level is above 0. */
void ov_mfc_waitCursor(int change);
