/* mfc_dirselect.cpp - a folder chosen through the outside directory-selection component. */
#include <stdio.h>

#include "dir_select.h"
#include "mfc_module.h"
#include "os_com.h"
#include "os_msgbox.h"
#include "os_system.h"
#include "ov_mfc.h"
#include "ov_msg.h"
#include "ov_str.h"

// The size of the returned folder buffer, also used for the system's failure text.
enum { kSelectedFolderSize = 512 };

/* The chosen folder, valid until the next call. */
static TCHAR chosenFolder[kSelectedFolderSize];

namespace {

using ov::os::ComText;

/* The system's text for a failure code without its closing line break; for codes it has no
 * text for, the dispatch-error number or the code itself. */
ov::os::tstring failureText(HRESULT code) {
    TCHAR text[kSelectedFolderSize] = {0};
    // FormatMessage returns 0 when the system has no text for the code, which leads to the
    // fallback below.
    DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, NULL, static_cast<DWORD>(code), 0,
                                 text, kSelectedFolderSize, NULL);
    if (length > 0) {
        ov::os::tstring out = text;
        // The system's texts end in a line break, which would otherwise appear at the end of the
        // box's text.
        while (!out.empty() && (out.back() == _T('\n') || out.back() == _T('\r')))
            out.pop_back();
        return out;
    }
    char fallback[64];
    DWORD value = static_cast<DWORD>(code);
    // Codes in this range are shown as their offset from its start: 0x80040205 gives "IDispatch
    // error #5". Any other code is shown as its hex value.
    if (value >= 0x80040200u && value <= 0x8004FFFFu)
        snprintf(fallback, sizeof fallback, "IDispatch error #%d",
                 static_cast<int>(value - 0x80040200u));
    else
        snprintf(fallback, sizeof fallback, "Unknown error 0x%0lX",
                 static_cast<unsigned long>(value));
    return ov::os::fromCodePage(fallback);
}

} // namespace

const TCHAR* ov_mfcDlg_getDirectorySelection(const TCHAR* title, const TCHAR* startFolder) {
    // Cleared first, so that a cancel, a failure or an empty folder all end with NULL.
    chosenFolder[0] = 0;
    IDirectorySelection* selection = NULL;
    // When creation fails, an explanation is shown and the function returns at once; there is no
    // object to release then.
    if (FAILED(CoCreateInstance(CLSID_DirectorySelection, NULL, CLSCTX_ALL,
                                IDirectorySelection::iid, reinterpret_cast<void**>(&selection)))) {
        ov::os::tstring text = ov_Msg("Unable to access the directory selection object", "TOOL", 5);
        text += ov_Msg("Make sure the directory selection DLL (OXBrowse.dll) is installed and "
                       "registered",
                       "TOOL", 1);
        ov_mfc_box(text, MB_OK);
        return NULL;
    }
    ComText titleText(title);
    ComText folderText(startFolder);
    LONG count = 0;
    VARIANT_BOOL chosen = VARIANT_FALSE;
    HRESULT result = selection->Browse(titleText, folderText, &count, &chosen);
    // A cancelled browse succeeds with chosen false. result then stays successful, and the
    // function returns NULL without a box.
    if (SUCCEEDED(result) && chosen == VARIANT_TRUE) {
        BSTR folder = NULL;
        result = selection->get_Folder(&folder);
        if (SUCCEEDED(result) && folder) {
            // The folder is converted to UTF-8 and then to the program's text form, and it is
            // copied with a count one below the buffer's size.
            ov::os::tstring text = ov::os::fromDisk(ov::os::toUtf8(folder));
            ov_Str_ncpy(chosenFolder, text.c_str(), kSelectedFolderSize - 1);
        }
        SysFreeString(folder);
    }
    // The object is released before any box is shown; result holds the failure of whichever of
    // Browse and get_Folder failed.
    selection->Release();
    if (FAILED(result)) {
        ov_mfc_box(ov::os::tstring(ov_Msg("Error occured while selecting directory", "TOOL", 5)) +
                       failureText(result),
                   MB_OK);
        return NULL;
    }
    return chosenFolder[0] ? chosenFolder : NULL;
}
