/* sysdir.cpp - the product's directories: network, local, temp (with the process's own
 * subfolder), specs and binaries, and file names in them. */
#include <errno.h>

#include "os_files.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_str.h"
#include "ov_sys.h"

enum {
    kDirSize = 512,        /* directory and name results, terminator included */
    kSessionFolders = 1000 /* numbers tried for the process's temp subfolder */
};

/* Appends text to dst, keeping dst within kDirSize places. */
static TCHAR* append(TCHAR* dst, const TCHAR* text) {
    size_t used = _tcslen(dst);
    ov_Str_ncpy(dst + used, text, static_cast<int>(kDirSize - 1 - used));
    return dst;
}

/* Ends a non-empty dst with a backslash when there is room for it. */
static void endDir(TCHAR* dst) {
    size_t used = _tcslen(dst);
    if (used > 0 && dst[used - 1] != _T('\\') && dst[used - 1] != _T('/'))
        append(dst, _T("\\"));
}

/* dst = value with a trailing backslash. */
static void setDir(TCHAR* dst, const TCHAR* value) {
    ov_Str_ncpy(dst, value, kDirSize - 2);
    endDir(dst);
}

/* The session variable, else the key of the main ini file's group GENERAL; NULL when
 * neither has it. *fromIni tells which. */
static const TCHAR* setting(const TCHAR* key, bool* fromIni) {
    *fromIni = false;
    const TCHAR* value = ov_Env_getSes(key);
    if (value)
        return value;
    *fromIni = true;
    return ov_Env_getIni(_T("GENERAL"), key);
}

TCHAR* ov_Sys_getNetDir(TCHAR* dst) {
    if (!dst)
        return NULL;
    bool fromIni;
    const TCHAR* value = setting(_T("OX"), &fromIni);
    dst[0] = 0;
    if (value)
        setDir(dst, value);
    ov_Str_toLower(dst, dst);
    return dst;
}

TCHAR* ov_Sys_getLocalDir(TCHAR* dst) {
    if (!dst)
        return NULL;
    bool fromIni;
    const TCHAR* value = setting(_T("OXWS"), &fromIni);
    if (value)
        setDir(dst, value);
    else
        ov_Sys_getNetDir(dst);
    ov_Str_toLower(dst, dst);
    return dst;
}

/* Makes the process's temp subfolder below dir (which exists or is created first) and
 * keeps its number as OXSES. Creating the folder is the test: a number whose folder exists
 * already, made by anybody, is passed over, so no two processes share one. */
static void makeSessionFolder(const TCHAR* dir) {
    ov_Dir_create(dir);
    for (int n = 1; n <= kSessionFolders; n++) {
        TCHAR number[16];
        _sntprintf(number, 16, _T("%d"), n);
        TCHAR folder[kDirSize];
        ov_Str_ncpy(folder, dir, kDirSize - 1);
        append(folder, number);
        if (ov::os::makeFolder(folder)) {
            ov_File_revalidate(folder);
            ov_Env_setSes(_T("OXSES"), number);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

TCHAR* ov_Sys_getTempDir(TCHAR* dst, int perSession) {
    if (!dst)
        return NULL;
    bool fromIni;
    const TCHAR* value = setting(_T("OXTMP"), &fromIni);
    if (value) {
        setDir(dst, value);
        if (fromIni)
            ov_Env_setSes(_T("OXTMP"), value);
    } else {
        ov_Sys_getLocalDir(dst);
        append(dst, _T("oxtmp\\"));
    }
    ov_Str_toLower(dst, dst);
    if (perSession) {
        if (!ov_Env_getSes(_T("OXSES")))
            makeSessionFolder(dst);
        const TCHAR* session = ov_Env_getSes(_T("OXSES"));
        if (session && session[0]) {
            append(dst, session);
            append(dst, _T("\\"));
        }
    }
    ov_Dir_create(dst);
    ov_Str_toLower(dst, dst);
    return dst;
}

TCHAR* ov_Sys_getSpecDir(TCHAR* dst, const TCHAR* subDir) {
    if (!dst)
        return NULL;
    bool fromIni;
    const TCHAR* value = setting(_T("OXSPECS"), &fromIni);
    if (value) {
        if (fromIni)
            ov_Env_setSes(_T("OXSPECS"), value);
        setDir(dst, value);
    } else {
        ov_Sys_getNetDir(dst);
        append(dst, _T("specs"));
        ov_Env_setSes(_T("OXSPECS"), dst);
        append(dst, _T("\\"));
    }
    if (subDir && subDir[0]) {
        append(dst, subDir);
        endDir(dst);
    }
    ov_Str_toLower(dst, dst);
    return dst;
}

TCHAR* ov_Sys_getBinDir(TCHAR* dst) {
    if (!dst)
        return NULL;
    const TCHAR* value = ov_Env_getIni(_T("GENERAL"), _T("OV_DEV_BIN_DIR"));
    if (!value)
        value = ov_Env_getIni(_T("GENERAL"), _T("OV_BIN_DIR"));
    if (value) {
        setDir(dst, value);
    } else {
        ov_Sys_getNetDir(dst);
        append(dst, _T("bin\\"));
    }
    ov_Str_toLower(dst, dst);
    return dst;
}

/* dst followed by fileName, lower-cased; NULL, dst emptied, when the whole does not fit
 * kDirSize places: a name is never cut to the name of another file. */
static TCHAR* withName(TCHAR* dst, const TCHAR* fileName) {
    if (fileName && _tcslen(dst) + _tcslen(fileName) >= kDirSize) {
        dst[0] = 0;
        return NULL;
    }
    if (fileName)
        append(dst, fileName);
    ov_Str_toLower(dst, dst);
    return dst;
}

TCHAR* ov_Sys_getNetName(TCHAR* dst, const TCHAR* fileName) {
    return dst ? withName(ov_Sys_getNetDir(dst), fileName) : NULL;
}

TCHAR* ov_Sys_getLocalName(TCHAR* dst, const TCHAR* fileName) {
    return dst ? withName(ov_Sys_getLocalDir(dst), fileName) : NULL;
}

TCHAR* ov_Sys_getBinName(TCHAR* dst, const TCHAR* fileName) {
    return dst ? withName(ov_Sys_getBinDir(dst), fileName) : NULL;
}

TCHAR* ov_Sys_getSpecName(TCHAR* dst, const TCHAR* subDir, const TCHAR* fileName) {
    return dst ? withName(ov_Sys_getSpecDir(dst, subDir), fileName) : NULL;
}

TCHAR* ov_Sys_getTempName(TCHAR* dst, const TCHAR* fileName, int perSession) {
    return dst ? withName(ov_Sys_getTempDir(dst, perSession), fileName) : NULL;
}

void ov_Sys_getVersionBinName(TCHAR* dst, const TCHAR* fileName, int useFallback) {
    if (!dst)
        return;
    TCHAR name[kDirSize] = {0};
    ov_Str_ncpy(name, fileName, kDirSize - 1);
    ov_Str_toLower(name, name);
    TCHAR bin[kDirSize];
    ov_Sys_getBinDir(bin);
    ov_Str_ncpy(dst, bin, kDirSize - 1);
    const TCHAR* release = ov_Env_getSes(_T("ACADVER"));
    if (release) {
        append(dst, release);
        endDir(dst);
    }
    /* The subfolder is made under the lower-case name the result gives. */
    ov_Str_toLower(dst, dst);
    if (name[0] && useFallback) {
        append(dst, name);
        if (!ov_File_exists(dst)) {
            ov_Str_ncpy(dst, bin, kDirSize - 1);
            append(dst, name);
        }
    } else {
        if (!ov_Dir_exists(dst))
            ov_Dir_create(dst);
        append(dst, name);
    }
    ov_Str_toLower(dst, dst);
}

int ov_Sys_getShowModeSelectGUI(void) {
    const TCHAR* value = ov_Env_getIni(_T("GENERAL"), _T("ShowModeSelectionGUI"));
    return value && ov_Str_cmpi(value, _T("1")) == 0 ? 1 : 0;
}

int ov_Sys_setShowModeSelectGUI(int on) {
    return ov_Env_setIni(_T("GENERAL"), _T("ShowModeSelectionGUI"), on ? _T("1") : _T("0"));
}
