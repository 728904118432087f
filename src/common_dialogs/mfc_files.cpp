/* mfc_files.cpp - the open and save dialogs: one file, or several files to open. */
#include <string.h>

#include <algorithm>
#include <vector>

#include "mfc_module.h"
#include "os_filedlg.h"
#include "ov_file.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_mfc.h"
#include "ov_str.h"

enum {
    kPathSize = 513,   /* places per file of the several-files answer */
    kFolderSize = 512, /* the folder read before the dialog */
};

namespace {

/* The filter in the dialog's form: "desc|pattern|...||" with each '|' a terminator. */
ov::os::tstring dialogFilter(const TCHAR* filter) {
    ov::os::tstring out = filter ? filter : _T("");
    for (TCHAR& c : out)
        if (c == _T('|'))
            c = 0;
    out.push_back(0);
    return out;
}

/* "*.<extension>", or empty without one. */
ov::os::tstring initialName(const TCHAR* extension) {
    return extension && *extension ? ov::os::tstring(_T("*.")) + extension : ov::os::tstring();
}

} // namespace

int ov_mfcDlgFile(TCHAR* path, int pathSize, int open, const TCHAR* extension,
                  const TCHAR* filter) {
    if (!path || pathSize < 1)
        return 0;
    MfcModuleState state;
    std::vector<TCHAR> chosen(kPathSize, 0);
    ov_Str_ncpy(chosen.data(), initialName(extension).c_str(), kPathSize - 1);
    ov::os::tstring filterText = dialogFilter(filter);
    OPENFILENAME dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filterText.c_str();
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = kPathSize;
    dialog.lpstrDefExt = extension;
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    BOOL ok = open ? GetOpenFileName(&dialog) : GetSaveFileName(&dialog);
    if (!ok)
        return 0;
    ov_Str_ncpy(path, chosen.data(), pathSize - 1);
    return 1;
}

/* The paths of a several-files answer: the folder (the text before the first name) with a
 * closing backslash, followed by each name up to the empty one; at most maxFiles of them, the
 * first in the dialog's order. */
static ov_StrList* splitChosenFiles(const TCHAR* answer, int nameOffset, int maxFiles) {
    TCHAR folder[kPathSize] = {0};
    if (nameOffset > 1) {
        ov_Str_ncpy(folder, answer, std::min(nameOffset - 1, kPathSize - 2));
        ov_Str_rtb(folder);
        ov_Fname_fixDir(folder);
    }
    ov_StrList* list = NULL;
    int taken = 0;
    for (const TCHAR* name = answer + nameOffset; *name && taken < maxFiles;
         name += _tcslen(name) + 1, ++taken) {
        ov::os::tstring path = ov::os::tstring(folder) + name;
        if (!list)
            list = ov_StrList_create(path.c_str(), NULL);
        else
            ov_StrList_insEnd(list, path.c_str());
    }
    return list;
}

ov_StrList* ov_mfcDlgOpenFiles(int maxFiles, const TCHAR* initialFolder, const TCHAR* extension,
                               const TCHAR* filter) {
    if (maxFiles < 1)
        return NULL;
    MfcModuleState state;
    TCHAR before[kFolderSize] = {0};
    bool haveBefore = false;
    bool inFolder = false;
    if (initialFolder) {
        if (const TCHAR* current = ov_Dir_current()) {
            ov_Str_ncpy(before, current, kFolderSize - 1);
            haveBefore = true;
        }
        inFolder = ov_Dir_change(initialFolder) == 0;
    }
    size_t size = static_cast<size_t>(maxFiles) * kPathSize;
    TCHAR* answer = static_cast<TCHAR*>(ov_Malloc(size * sizeof(TCHAR)));
    ov_StrList* list = NULL;
    if (answer) {
        memset(answer, 0, size * sizeof(TCHAR));
        ov_Str_ncpy(answer, initialName(extension).c_str(), kPathSize - 1);
        ov::os::tstring filterText = dialogFilter(filter);
        ov::os::tstring title = ov_Msg("Select Files", "TOOL", 1);
        OPENFILENAME dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFilter = filterText.c_str();
        dialog.lpstrFile = answer;
        dialog.nMaxFile = static_cast<DWORD>(size);
        dialog.lpstrInitialDir = inFolder ? initialFolder : NULL;
        dialog.lpstrTitle = title.c_str();
        dialog.lpstrDefExt = extension;
        dialog.Flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                       OFN_OVERWRITEPROMPT | OFN_EXPLORER;
        if (GetOpenFileName(&dialog))
            list = splitChosenFiles(answer, dialog.nFileOffset, maxFiles);
        ov_Free(answer);
    }
    if (haveBefore)
        ov_Dir_change(before);
    return list;
}
