/* mfc_boxes.cpp - the alert and the message box whose Help button reaches the help library. */
#include "mfc_module.h"
#include "os_msgbox.h"
#include "ov_cfg.h"
#include "ov_mfc.h"

/* The help file of the last ov_mfcMsgBox, for its help callback. */
static const TCHAR* messageBoxHelpFile;

static void messageBoxHelp(HELPINFO* help) {
    if (messageBoxHelpFile)
        ov_Help_DisplayContext(NULL, messageBoxHelpFile, _T(""),
                               static_cast<LONG>(help->dwContextId));
}

int ov_mfcDlgAlert(const TCHAR* text, const TCHAR* caption, UINT style) {
    MfcModuleState state;
    return MessageBox(NULL, text, caption ? caption : ov_mfc_appName(), style);
}

int ov_mfcMsgBox(HWND owner, const TCHAR* text, const TCHAR* caption, UINT style, DWORD languageId,
                 DWORD helpContextId, const TCHAR* helpFile) {
    MSGBOXPARAMS params = {};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = AfxGetResourceHandle();
    params.lpszText = text;
    params.lpszCaption = caption;
    params.dwStyle = style;
    params.dwContextHelpId = helpContextId;
    params.lpfnMsgBoxCallback = messageBoxHelp;
    params.dwLanguageId = languageId & 0xFFFF;
    messageBoxHelpFile = helpFile;
    return MessageBoxIndirect(&params);
}
