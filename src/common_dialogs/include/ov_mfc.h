/* ov_mfc.h - the common-dialog library ov_mfc<release>an: alerts, message boxes with help,
 * file choosers, the busy box, directory selection, the ini-file editor, the row picker and
 * control fonts, behind flat functions. Nothing links the library: the tools library and
 * the applications load it at run time and bind these functions by name. Texts are TCHAR
 * (8-bit in release 16, wide otherwise). Every function runs on the caller's thread and,
 * except ov_mfcMsgBox, ov_mfcDlg_getDirectorySelection and ov_MfcDlg_setControlFont, makes
 * dialogs from this library's own templates. */
#pragma once

#include "os_gdi.h"
#include "os_window.h"
#include "ov_dbfld.h"
#include "ov_strlist.h"

#define OV_MFC_API extern "C" __attribute__((visibility("default")))

/* ---- alerts, message boxes and files ---- */

/* A message box without owner: text, caption (NULL: the library's name) and the message-box
 * style. The id of the button pressed. */
OV_MFC_API int ov_mfcDlgAlert(const TCHAR* text, const TCHAR* caption, UINT style);
/* A message box whose Help button (MB_HELP) calls ov_Help_DisplayContext with helpFile and
 * the context id; a NULL helpFile makes help do nothing. The language id's low 16 bits are
 * passed on. The id of the button pressed. */
OV_MFC_API int ov_mfcMsgBox(HWND owner, const TCHAR* text, const TCHAR* caption, UINT style,
                            DWORD languageId, DWORD helpContextId, const TCHAR* helpFile);
/* An open (open non-zero) or save dialog starting with the name "*.<extension>" (empty for a
 * NULL extension), with the filter "desc|pattern|...||". 1 with the full path copied into
 * path (pathSize places, cut to fit), else 0 with path untouched. */
OV_MFC_API int ov_mfcDlgFile(TCHAR* path, int pathSize, int open, const TCHAR* extension,
                             const TCHAR* filter);
/* An open dialog for up to maxFiles existing files, shown in initialFolder when given (the
 * current folder is changed to it for the dialog and restored after). A new list of full
 * paths in the dialog's order that the caller destroys, or NULL when cancelled. */
OV_MFC_API ov_StrList* ov_mfcDlgOpenFiles(int maxFiles, const TCHAR* initialFolder,
                                          const TCHAR* extension, const TCHAR* filter);

/* ---- the busy box: one per process ---- */

/* Shows the busy box (reusing the one open) with title and text when not NULL, with the
 * wait cursor. reserved is not used. 1. */
OV_MFC_API int ov_mfcDlgBusy_open(void* reserved, const TCHAR* text, const TCHAR* title);
/* Changes the busy box's text (when not NULL). 1; nothing happens without a box. */
OV_MFC_API int ov_mfcDlgBusy_setText(const TCHAR* text);
/* Closes the busy box and ends its wait cursor. 1; nothing happens without a box. */
OV_MFC_API int ov_mfcDlgBusy_close(void);

/* ---- directory selection ---- */

/* Asks the directory-selection component for a folder (title, start folder). The chosen
 * folder in the library's buffer (valid until the next call), or NULL when cancelled or the
 * component failed (a message box tells why). */
OV_MFC_API const TCHAR* ov_mfcDlg_getDirectorySelection(const TCHAR* title,
                                                        const TCHAR* startFolder);

/* ---- the ini-file editor ---- */

/* Edits one ini file in a property sheet (caption, page title); several files, one page
 * each titled with its file's name. After OK and the confirmation, each changed file is
 * rewritten changing only the edited lines. The sheet's result (1 OK, 2 Cancel), or 0 when
 * a file could not be read. */
OV_MFC_API int ov_mfcIniEdit(const TCHAR* caption, const TCHAR* title, const TCHAR* iniFile);
OV_MFC_API int ov_mfcMultiIniEdit(const TCHAR* caption, ov_StrList* iniFiles);

/* ---- the row picker: one row store per process ---- */

/* Empties the row store and forgets the saved placement. */
OV_MFC_API void ov_ListCtrlBegin(void);
/* Adds a record as a row (the record stays the caller's and must live until the end). */
OV_MFC_API void ov_ListCtrlAddRow(ov_DbFldList* record);
/* Runs the picker over the rows with the named columns. OK or the third button: *position
 * gets the chosen row (-1 for none), *button 1 or 3, and the chosen record is answered;
 * Cancel: *button 2 and NULL. Empty texts keep the buttons' own texts; an empty third text
 * hides the third button, a help context of 0 the Help button. */
OV_MFC_API ov_DbFldList* ov_ListCtrlSelect(int* position, int* button, const TCHAR* title,
                                           const TCHAR* okText, const TCHAR* cancelText,
                                           const TCHAR* thirdText, int helpContext,
                                           const TCHAR* helpFile, ov_StrList* columns);
/* Empties the row store (the placement stays). */
OV_MFC_API void ov_ListCtrlEnd(void);
/* The saved placement of the picker (screen rectangle; all zero for none). */
OV_MFC_API RECT* ov_ListGetCurrentState(void);
OV_MFC_API void ov_ListSetCurrentState(const RECT* placement);

/* ---- control fonts ---- */

/* A new font for window and its direct children from the window's font, the user's locale
 * and the main ini file's group MfcFont; set on them and answered (the caller deletes it when
 * the window is gone). NULL, nothing changed, when neither applies or the window has no font. */
OV_MFC_API HFONT ov_MfcDlg_setControlFont(HWND window);
