/* file.cpp - files, folders and file names (see ov_file.h). */
#include "ov_file.h"

static int isSeparator(TCHAR c) {
    return c == _T('\\') || c == _T('/') || c == _T(':');
}

int ov_Fname_rmvPath(TCHAR* path) {
    if (!path)
        return 0;
    TCHAR* name = path;
    for (TCHAR* p = path; *p; p++)
        if (isSeparator(*p))
            name = p + 1;
    if (name != path)
        memmove(path, name, (_tcslen(name) + 1) * sizeof(TCHAR));
    return 0;
}
