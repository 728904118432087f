/* mfc_module.cpp - the library's module, its string table, boxes and wait cursor. */
#include "mfc_module.h"

#include "os_module.h"
#include "os_msgbox.h"
#include "os_resource.h"

enum { kStringSize = 512 };

HMODULE ov_mfc_module() {
    return GetModuleHandle(OV_MFC_MODULE_NAME);
}

const TCHAR* ov_mfc_appName() {
    return OV_MFC_MODULE_NAME;
}

ov::os::tstring ov_mfc_string(UINT id) {
    TCHAR text[kStringSize];
    LoadString(ov_mfc_module(), id, text, kStringSize);
    return text;
}

int ov_mfc_box(const ov::os::tstring& text, UINT style) {
    return MessageBox(NULL, text.c_str(), ov_mfc_appName(), style);
}

// Calls nest. The first +1 saves the current cursor and shows the wait cursor, and the -1 that
// brings the level back to 0 restores the saved one. 0 shows the wait cursor again only while some
// caller holds it, so two opens and one close keep the wait cursor.
void ov_mfc_waitCursor(int change) {
    static int level;
    static HCURSOR before;
    if (change > 0 && level++ == 0)
        before = SetCursor(LoadCursor(NULL, IDC_WAIT));
    else if (change < 0 && level > 0 && --level == 0)
        SetCursor(before);
    else if (change == 0 && level > 0)
        SetCursor(LoadCursor(NULL, IDC_WAIT));
}
