/* os_msgbox.h - the Windows message box, answered by the answerer (os_answer.h).
 *
 * The style word and the results have their Windows values. The buttons of a style are
 * the question's choices, named "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No";
 * the default button (MB_DEFBUTTON1..3) is the default answer. A plain box with MB_HELP
 * offers no answer "Help": help is not a way to close it. The indirect box, which names a
 * help callback, offers "Help" among its choices: the answer runs the callback and the box
 * is asked again, as the real box stays open. */
#pragma once

#include "os_export.h"
#include "os_wintypes.h"

#define MB_OK 0x0000u
#define MB_OKCANCEL 0x0001u
#define MB_ABORTRETRYIGNORE 0x0002u
#define MB_YESNOCANCEL 0x0003u
#define MB_YESNO 0x0004u
#define MB_RETRYCANCEL 0x0005u
#define MB_TYPEMASK 0x000Fu

#define MB_ICONHAND 0x0010u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x0020u
#define MB_ICONEXCLAMATION 0x0030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x0040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0u

#define MB_DEFBUTTON1 0x0000u
#define MB_DEFBUTTON2 0x0100u
#define MB_DEFBUTTON3 0x0200u
#define MB_DEFMASK 0x0F00u

#define MB_APPLMODAL 0x0000u
#define MB_SYSTEMMODAL 0x1000u
#define MB_TASKMODAL 0x2000u
#define MB_HELP 0x4000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* What a help request tells the help callback. */
#define HELPINFO_WINDOW 0x0001
typedef struct tagHELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    void* hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO;
typedef void (*MSGBOXCALLBACK)(HELPINFO* help);

/* A message box described in full. */
typedef struct tagMSGBOXPARAMS {
    UINT cbSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCTSTR lpszText;
    LPCTSTR lpszCaption;
    DWORD dwStyle;
    LPCTSTR lpszIcon;
    DWORD_PTR dwContextHelpId;
    MSGBOXCALLBACK lpfnMsgBoxCallback;
    DWORD dwLanguageId;
} MSGBOXPARAMS;

/* The control id of the Help button, as the help callback reports it. */
#define IDHELP 9

#ifdef __cplusplus
extern "C" {
#endif

/* Shows a message box: asks the answerer with kind "message", the caption (NULL gives
 * "Error", as Windows does), the text (NULL is empty) and the buttons of the style; returns
 * the ID of the button answered. The owner window plays no part. An unknown button set in
 * the style is taken as MB_OK. */
OV_OS_API int MessageBox(HWND owner, const TCHAR* text, const TCHAR* caption, UINT style);

/* Shows the box a record describes, as MessageBox does; owner, instance, icon and language
 * play no part. With MB_HELP in the style and a callback, the answer "Help" calls the
 * callback with a HELPINFO (HELPINFO_WINDOW, control IDHELP, the record's context id) and
 * asks again; "Help" is never the default. 0 for a NULL record or one whose cbSize is not
 * sizeof(MSGBOXPARAMS), nothing shown. */
OV_OS_API int MessageBoxIndirect(const MSGBOXPARAMS* params);

#ifdef __cplusplus
}
#endif
