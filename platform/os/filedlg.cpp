/* filedlg.cpp - the open and save dialogs through the answerer (os_filedlg.h). */
#include "os_filedlg.h"

#include <string.h>

#include <vector>

#include "os_answer.h"
#include "os_files.h"
#include "os_msgbox.h"
#include "os_path.h"

using ov::os::tstring;

namespace {

// Kept per thread, reset to 0 at the start of each dialog, and reported by CommDlgExtendedError.
thread_local DWORD lastDialogError = 0;

/* The dialog's folder: the initial folder when it exists, else the current one. */
tstring shownFolder(const OPENFILENAME& d) {
    ov::os::FileStatus status;
    // An empty initial folder, one that cannot be stat'ed, or one that is not a folder falls back
    // to the current folder.
    if (d.lpstrInitialDir && *d.lpstrInitialDir && ov::os::fileStatus(d.lpstrInitialDir, &status) &&
        status.folder)
        return ov::os::fullPath(d.lpstrInitialDir);
    return ov::os::currentFolder();
}

/* The description of the filter pair shown, or empty. */
tstring filterShown(const OPENFILENAME& d) {
    if (!d.lpstrFilter)
        return tstring();
    // An nFilterIndex of 0 is treated as the first pair.
    DWORD index = d.nFilterIndex ? d.nFilterIndex : 1;
    const TCHAR* p = d.lpstrFilter;
    // The filter is a list of description and pattern strings, each pair ending in NUL and the
    // list ending in a double NUL. With "Text\0*.txt\0All\0*.*\0\0" and index 2, pair 1 skips past
    // "*.txt" and pair 2 returns "All". A description with no pattern ends the walk.
    for (DWORD pair = 1; *p; pair++) {
        const TCHAR* pattern = p + _tcslen(p) + 1;
        if (pair == index)
            return p;
        if (!*pattern)
            break;
        p = pattern + _tcslen(pattern) + 1;
    }
    return tstring();
}

tstring questionText(const OPENFILENAME& d, const tstring& folder) {
    tstring text = folder;
    size_t n = 0;
    // The scan is bounded by nMaxFile because the caller's initial name need not be terminated
    // inside the buffer.
    while (n < d.nMaxFile && d.lpstrFile[n])
        n++;
    if (n > 0)
        text += _T("  name: ") + tstring(d.lpstrFile, n);
    tstring filter = filterShown(d);
    if (!filter.empty())
        text += _T("  type: ") + filter;
    if (d.Flags & OFN_ALLOWMULTISELECT)
        text += _T("  (several files allowed, each in double quotes)");
    return text;
}

tstring trim(const tstring& text) {
    // Only spaces and tabs count as blanks here.
    size_t start = text.find_first_not_of(_T(" \t"));
    if (start == tstring::npos)
        return tstring();
    return text.substr(start, text.find_last_not_of(_T(" \t")) - start + 1);
}

/* Splits an answer into names: one name, or several each in double quotes. False, with
 * the reason, when quotes are unbalanced or text stands outside them. */
bool splitNames(const tstring& answer, std::vector<tstring>* names, tstring* problem) {
    // With no quote at all, the whole answer is one name, spaces included.
    if (answer.find(_T('"')) == tstring::npos) {
        names->push_back(answer);
        return true;
    }
    for (size_t at = 0; at < answer.size();) {
        TCHAR c = answer[at];
        if (c == _T(' ') || c == _T('\t')) {
            at++;
            continue;
        }
        // A character outside quotes, or an opening quote with no closing one, rejects the whole
        // answer: "\"a.txt\" \"b.txt\"" gives two names, while "\"a.txt\" b" fails.
        size_t close = c == _T('"') ? answer.find(_T('"'), at + 1) : tstring::npos;
        if (close == tstring::npos) {
            *problem = _T("Give each file name in double quotes.");
            return false;
        }
        tstring name = answer.substr(at + 1, close - at - 1);
        // Quoted names that are blank are dropped; if every one is blank, the problem becomes
        // "Give a file name."
        if (!trim(name).empty())
            names->push_back(name);
        at = close + 1;
    }
    if (names->empty())
        *problem = _T("Give a file name.");
    return !names->empty();
}

/* The full path of a name typed into the dialog showing folder. */
tstring resolve(const tstring& name, const tstring& folder, const TCHAR* defaultExtension) {
    tstring path = ov::os::fullPathIn(folder, name);
    size_t slash = path.find_last_of(_T("\\/"));
    size_t dot = path.rfind(_T('.'));
    // Only a dot after the last separator counts as an extension. For "C:\dir.v2\file" with
    // default extension "txt", the path becomes "C:\dir.v2\file.txt".
    bool hasExtension = dot != tstring::npos && (slash == tstring::npos || dot > slash);
    if (!hasExtension && defaultExtension && *defaultExtension)
        path += _T(".") + tstring(defaultExtension);
    return path;
}

tstring folderPart(const tstring& path) {
    size_t slash = path.find_last_of(_T("\\/"));
    return slash == tstring::npos ? tstring() : path.substr(0, slash);
}

tstring namePart(const tstring& path) {
    size_t slash = path.find_last_of(_T("\\/"));
    return slash == tstring::npos ? path : path.substr(slash + 1);
}

/* Why the dialog would not take these paths, or empty when it takes them. */
tstring refusal(const OPENFILENAME& d, bool open, const std::vector<tstring>& paths) {
    // The checks run in order, and the first one that fails is the reason given.
    if (paths.size() > 1 && !(d.Flags & OFN_ALLOWMULTISELECT))
        return _T("Only one file can be chosen.");
    for (const tstring& path : paths) {
        ov::os::FileStatus folder;
        tstring where = folderPart(path);
        // A bare drive such as "C:" is taken as an existing root without a stat.
        bool inRoot = where.size() == 2 && where[1] == _T(':');
        if (!inRoot && (!ov::os::fileStatus(where, &folder) || !folder.folder))
            return path + _T("\nPath does not exist.\nCheck the path and try again.");
        ov::os::FileStatus status;
        bool exists = ov::os::fileStatus(path, &status);
        if (exists && status.folder)
            return path + _T("\nThis is a folder, not a file.");
        if (!exists && open && (d.Flags & OFN_FILEMUSTEXIST))
            return path + _T("\nFile not found.\nCheck the file name and try again.");
        // Every path's folder is compared case-insensitively with the folder of the first path.
        if (_tcsicmp(where.c_str(), folderPart(paths[0]).c_str()) != 0)
            return _T("The files must be in one folder.");
    }
    return tstring();
}

/* True when a save may go to path: it does not exist, or the user lets it be replaced. */
bool mayReplace(const OPENFILENAME& d, const tstring& caption, const tstring& path) {
    ov::os::FileStatus status;
    // No prompt is shown when OFN_OVERWRITEPROMPT is absent or the path cannot be stat'ed.
    if (!(d.Flags & OFN_OVERWRITEPROMPT) || !ov::os::fileStatus(path, &status))
        return true;
    tstring text = namePart(path) + _T(" already exists.\nDo you want to replace it?");
    // MB_DEFBUTTON2 makes No the default button.
    return MessageBox(d.hwndOwner, text.c_str(), caption.c_str(),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

/* Writes the choice into the caller's record; false (FNERR_BUFFERTOOSMALL) when it does not
 * fit. */
bool writeChoice(OPENFILENAME* d, const std::vector<tstring>& paths) {
    tstring out;
    size_t offset, extension = 0;
    if (paths.size() == 1) {
        out = paths[0];
        // For "C:\a\b.txt", the name starts at offset 5 and the last dot is at 6, so
        // nFileExtension is 7. With no dot in the name, it points at the terminating NUL.
        offset = out.size() - namePart(out).size();
        size_t dot = out.rfind(_T('.'));
        extension = dot != tstring::npos && dot >= offset ? dot + 1 : out.size();
        out += tstring(1, 0);
    } else {
        tstring folder = folderPart(paths[0]);
        // For several files, the layout is: folder, NUL, each name followed by NUL, then a final
        // NUL. nFileExtension stays 0 in this case.
        if (folder.size() == 2)
            folder += _T("\\"); /* a drive's root */
        out = folder + tstring(1, 0);
        offset = out.size();
        for (const tstring& path : paths)
            out += namePart(path) + tstring(1, 0);
        out += tstring(1, 0);
    }
    if (out.size() > d->nMaxFile) {
        // When the buffer is too small, its first WORD receives the needed size in characters,
        // capped at 0xFFFF, provided the buffer can hold a WORD.
        if (d->nMaxFile * sizeof(TCHAR) >= sizeof(WORD)) {
            WORD needed = static_cast<WORD>(out.size() > 0xFFFF ? 0xFFFF : out.size());
            memcpy(d->lpstrFile, &needed, sizeof needed);
        }
        lastDialogError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    out.copy(d->lpstrFile, out.size());
    d->nFileOffset = static_cast<WORD>(offset);
    d->nFileExtension = static_cast<WORD>(extension);
    // The title is written only for a single choice and is cut short to fit, always with a
    // terminator.
    if (d->lpstrFileTitle && d->nMaxFileTitle > 0 && paths.size() == 1) {
        tstring name = namePart(paths[0]);
        size_t n = name.size() < d->nMaxFileTitle - 1 ? name.size() : d->nMaxFileTitle - 1;
        name.copy(d->lpstrFileTitle, n);
        d->lpstrFileTitle[n] = 0;
    }
    return true;
}

BOOL runDialog(OPENFILENAME* d, bool open) {
    lastDialogError = 0;
    if (!d || d->lStructSize != sizeof(OPENFILENAME)) {
        lastDialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!d->lpstrFile || d->nMaxFile == 0) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    tstring folder = shownFolder(*d);
    ov::os::Question q;
    q.kind = open ? _T("file open") : _T("file save");
    q.caption = d->lpstrTitle ? d->lpstrTitle : (open ? _T("Open") : _T("Save As"));
    q.text = questionText(*d, folder);
    // The question repeats until an answer is taken or cancelled; each refusal is recorded, and a
    // No to replacing asks again.
    for (;;) {
        tstring answer = trim(ov::os::ask(q));
        if (ov::os::cancelsChooser(answer))
            return FALSE;
        std::vector<tstring> names, paths;
        tstring problem;
        if (splitNames(answer, &names, &problem)) {
            for (const tstring& name : names)
                paths.push_back(resolve(trim(name), folder, d->lpstrDefExt));
            problem = refusal(*d, open, paths);
        }
        if (!problem.empty()) {
            ov::os::recordRefusedAnswer(_T("file error"), q.caption, problem);
            continue;
        }
        if (!open && !mayReplace(*d, q.caption, paths[0]))
            continue;
        return writeChoice(d, paths) ? TRUE : FALSE;
    }
}

} // namespace

// Runs the shared dialog loop in open mode, where OFN_FILEMUSTEXIST applies.
BOOL GetOpenFileName(OPENFILENAME* dialog) {
    return runDialog(dialog, true);
}

// Runs the shared dialog loop in save mode, where OFN_OVERWRITEPROMPT may ask before replacing the
// first path.
BOOL GetSaveFileName(OPENFILENAME* dialog) {
    return runDialog(dialog, false);
}

// Returns the calling thread's code from its last dialog, or 0 after a success or a cancel.
DWORD CommDlgExtendedError(void) {
    return lastDialogError;
}
