/* fname_system.cpp - file names that depend on the system: full paths, new temporary names
 * and network names of mapped drives. */
#include <errno.h>

#include <random>

#include "os_crt.h"
#include "ov_file.h"
#include "ov_str.h"
#include "tool_sizes.h"

enum {
    kTempAttempts = 100 /* names tried before giving up on a full folder */
};

const TCHAR* ov_Fname_fullPath(const TCHAR* path) {
    static TCHAR result[kPathSize];
    if (!path)
        return NULL;
    if (_tfullpath(result, path, kPathSize))
        return result;
    /* A path the system cannot resolve is given back as it is, when it fits; a full form
     * that does not fit is refused, never cut. */
    if (errno == ERANGE || _tcslen(path) >= kPathSize)
        return NULL;
    return _tcscpy(result, path);
}

/* A name is only safe to use when making the file is what tells us it was free: another
 * process may be choosing names from the same folder at the same moment. */
const TCHAR* ov_Fname_createTemp(void) {
    static TCHAR result[16];
    static std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<int> number(0, 32766);
    for (int attempt = 0; attempt < kTempAttempts; attempt++) {
        _sntprintf(result, 16, _T("ov_%05d"), number(generator));
        FILE* file = _tfopen(result, _T("wbx"));
        if (file) {
            fclose(file);
            return result;
        }
        if (errno != EEXIST)
            break;
    }
    return NULL;
}

const TCHAR* ov_File_getUNCPathName(const TCHAR* path) {
    static TCHAR result[kPathSize];
    result[0] = 0;
    if (!path)
        return result;
    ov_Str_ncpy(result, path, kPathSize - 1);
    const TCHAR* colon = _tcschr(path, _T(':'));
    if (!colon || colon - path >= kPathSize - 1)
        return result;
    TCHAR drive[kPathSize];
    ov_Str_ncpy(drive, path, static_cast<int>(colon - path + 1));
    TCHAR remote[kPathSize];
    DWORD length = kPathSize;
    if (WNetGetConnection(drive, remote, &length) != NO_ERROR)
        return result;
    _sntprintf(result, kPathSize, _T("%s%s"), remote, colon + 1);
    return result;
}
