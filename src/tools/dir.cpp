/* dir.cpp - folders and drives: creating, removing (also whole trees), listing, the current
 * folder and drive, and parent folders. */
#include <sys/stat.h>
#include <unistd.h>

#include "os_crt.h"
#include "os_path.h"
#include "ov_file.h"
#include "ov_str.h"
#include "tool_sizes.h"

/* Copies path as it is spelt into copy (kPathSize + 1 places, room for a backslash); false
 * when it is NULL or does not fit. The path reaches the folder it spells: a name is found
 * without regard to case only when no entry has it exactly (os_path.h). */
static bool fittingCopy(TCHAR* copy, const TCHAR* path) {
    if (!path || _tcslen(path) >= kPathSize - 1)
        return false;
    _tcscpy(copy, path);
    return true;
}

int ov_Dir_create(const TCHAR* path) {
    TCHAR copy[kPathSize + 1];
    if (!fittingCopy(copy, path))
        return -1;
    ov_Fname_fixDir(copy);
    ov_File_revalidate(copy);
    int result = -1;
    for (TCHAR* p = copy; *p; p++) {
        if (*p != _T('\\') && *p != _T('/'))
            continue;
        TCHAR keep = p[1];
        p[1] = 0;
        if (GetFileAttributes(copy) == INVALID_FILE_ATTRIBUTES)
            result = _tmkdir(copy) == 0 ? 0 : -1;
        p[1] = keep;
    }
    return result;
}

/* Drops one trailing separator. */
static void dropTrailingSeparator(TCHAR* path) {
    size_t length = _tcslen(path);
    if (length > 0 && (path[length - 1] == _T('\\') || path[length - 1] == _T('/')))
        path[length - 1] = 0;
}

int ov_Dir_delete(const TCHAR* path) {
    TCHAR copy[kPathSize + 1];
    if (!fittingCopy(copy, path))
        return -1;
    ov_File_revalidate(copy);
    dropTrailingSeparator(copy);
    return _trmdir(copy) == 0 ? 0 : -1;
}

/* Removes path itself when it is a symbolic link (to anything, or to nothing): true when it
 * was one. The tree it may point to is not entered. */
static bool removeIfLink(const TCHAR* path) {
    std::string native = ov::os::nativePath(path);
    struct stat status;
    if (native.empty() || lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    if (unlink(native.c_str()) == 0)
        ov_File_revalidate(path);
    return true;
}

int ov_Dir_deleteTree(const TCHAR* path) {
    if (!path || _tcslen(path) >= kPathSize - 2)
        return -1;
    TCHAR folder[kPathSize];
    _tcscpy(folder, path);
    dropTrailingSeparator(folder);
    if (removeIfLink(folder))
        return 0;
    TCHAR pattern[kPathSize + 1];
    _sntprintf(pattern, kPathSize + 1, _T("%s\\*"), folder);
    ov_File_delete(pattern, 0);
    ov_StrList* left = ov_Dir_list(pattern);
    /* Each entry is taken whole: one too long to be a path here stays (and so does the
     * folder), never cut to the name of another. */
    for (int more = ov_StrList_start(left); more; more = ov_StrList_next(left)) {
        const ov::os::tstring entry = ov_StrList_getCurr(left);
        const ov::os::tstring name = entry.substr(entry.find_last_of(_T("\\/:")) + 1);
        if (name == _T(".") || name == _T(".."))
            continue;
        if (!removeIfLink(entry.c_str()))
            ov_Dir_deleteTree(entry.c_str());
    }
    ov_StrList_destroy(left);
    return ov_Dir_delete(folder);
}

ov_StrList* ov_Dir_list(const TCHAR* pattern) {
    if (!pattern || _tcslen(pattern) >= kPathSize)
        return NULL;
    TCHAR folder[kPathSize];
    ov_Fname_extractPath(pattern, folder);
    struct _tfinddata_t found;
    intptr_t search = _tfindfirst(pattern, &found);
    if (search == -1)
        return NULL;
    ov_StrList* list = ov_StrList_create(NULL);
    TCHAR entry[kPathSize + kFoundNameSize];
    for (int more = 0; list && more == 0; more = _tfindnext(search, &found)) {
        _sntprintf(entry, kPathSize + kFoundNameSize, _T("%s%s"), folder, found.name);
        if (!ov_StrList_insEnd(list, entry)) {
            ov_StrList_destroy(list);
            list = NULL;
        }
    }
    _findclose(search);
    return list;
}

int ov_Drive_num(TCHAR letter) {
    TCHAR upper = (letter >= _T('a') && letter <= _T('z')) ? letter - _T('a') + _T('A') : letter;
    return static_cast<int>(upper) - 64;
}

int ov_Drive_set(int number) {
    if (number < 1)
        return -1;
    _chdrive(number);
    return 0;
}

int ov_Drive_get(void) {
    return _getdrive();
}

int ov_Dir_change(const TCHAR* path) {
    TCHAR copy[kPathSize + 1];
    if (!fittingCopy(copy, path) || !copy[0])
        return -1;
    size_t length = _tcslen(copy);
    if (length > 1 && (copy[length - 1] == _T('\\') || copy[length - 1] == _T('/')) &&
        copy[length - 2] != _T(':'))
        copy[length - 1] = 0;
    if (copy[0] == 0 || copy[1] != _T(':'))
        return _tchdir(copy) == 0 ? 0 : -1;
    /* A failed change leaves the drive that was current. */
    int before = ov_Drive_get();
    if (_chdrive(ov_Drive_num(copy[0])) != 0)
        return -1;
    if (copy[2] == 0)
        return 0;
    if (_tchdir(copy) == 0)
        return 0;
    ov_Drive_set(before);
    return -1;
}

const TCHAR* ov_Dir_current(void) {
    static TCHAR result[kPathSize];
    return _tgetcwd(result, kPathSize);
}

const TCHAR* ov_Dir_getParent(const TCHAR* path) {
    static TCHAR result[kPathSize];
    const TCHAR* full = ov_Fname_fullPath(path);
    if (!full || !full[0])
        return NULL;
    _tcscpy(result, full);
    dropTrailingSeparator(result);
    TCHAR* last = NULL;
    for (TCHAR* p = result; *p; p++)
        if (*p == _T('\\') || *p == _T('/') || *p == _T(':'))
            last = p;
    if (!last || *last == _T(':'))
        return NULL;
    last[1] = 0;
    return result;
}
