/* os_filedlg.h - the Windows open and save dialogs, answered by the answerer (os_answer.h).
 *
 * The dialog is one question of kind "file open" or "file save": its caption is the
 * dialog's title ("Open" or "Save As" without one), its text the folder it shows, the name
 * it starts with and the filter's description. The answer is what a user types into the
 * dialog's file-name box:
 *  - a file name, relative to the folder shown or a full Windows path;
 *  - several names, each in double quotes ("a.dwg" "b.dwg"), where the dialog allows
 *    several files;
 *  - "Cancel" (in any case), or no answer at all, to cancel the dialog. A file really named
 *    Cancel is given in quotes.
 * An answer the dialog would not take (a file that must exist and does not, a folder that
 * does not exist, several files where one is allowed, files of several folders) is noted in
 * the transcript (kind "file error") and the question asked again; when nobody answers, the
 * dialog is cancelled. A save dialog with OFN_OVERWRITEPROMPT asks, in a message box with
 * Yes and No (No by default), whether an existing file may be replaced; No asks for the
 * name again. The current folder is never changed (as with OFN_NOCHANGEDIR). */
#pragma once

#include "os_export.h"
#include "os_window.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u

/* CommDlgExtendedError. */
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define FNERR_BUFFERTOOSMALL 0x3003u

/* The description of an open or save dialog. */
typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCTSTR lpstrFilter; /* pairs of description and pattern, each terminated, then a
                            terminator: "Drawings\0*.dwg\0All\0*.*\0\0" */
    LPTSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;    /* the pair shown, from 1 (0: the first) */
    LPTSTR lpstrFile;      /* in: the name to start with; out: the choice */
    DWORD nMaxFile;        /* characters of lpstrFile */
    LPTSTR lpstrFileTitle; /* out, when given: the chosen file's name without folder */
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir; /* the folder shown; NULL or missing: the current folder */
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    /* out: where the (first) name starts in lpstrFile */
    WORD nFileExtension; /* out: where the extension starts after its '.' (on the
                            terminator for none; 0 when several files are chosen) */
    LPCTSTR lpstrDefExt; /* added, after a '.', to a name without an extension */
    LPARAM lCustData;
    void* lpfnHook;
    LPCTSTR lpTemplateName;
} OPENFILENAME;

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for a file to open. On a choice of one file, lpstrFile holds its full Windows path;
 * with OFN_ALLOWMULTISELECT and several files, it holds the folder, a terminator, each name
 * followed by a terminator, and one terminator more, with nFileOffset on the first name.
 * Answers TRUE on a choice. FALSE when cancelled, with CommDlgExtendedError 0 and nothing
 * written; FALSE with CDERR_STRUCTSIZE for a wrong lStructSize, CDERR_INITIALIZATION for a
 * NULL lpstrFile or nMaxFile 0, or FNERR_BUFFERTOOSMALL when the choice does not fit
 * lpstrFile (its first two bytes then hold the characters needed). */
OV_OS_API BOOL GetOpenFileName(OPENFILENAME* dialog);
/* Asks for the name to save to, as GetOpenFileName asks for one file. */
OV_OS_API BOOL GetSaveFileName(OPENFILENAME* dialog);
/* The error of the last file dialog of the thread, 0 after a choice or a cancel. */
OV_OS_API DWORD CommDlgExtendedError(void);

#ifdef __cplusplus
}
#endif
