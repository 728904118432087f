/* fullhost.cpp - what the entity module finds out about its host: whether it runs in a full
 * CAD host, where the host's and the product's modules lie, and the registered path of an
 * application module. */
#include "cust_draw.h"
#include "cust_settings.h"
#include "cust_startup.h"
#include "db_database.h"
#include "os_module.h"
#include "os_registry.h"

using ov::os::tstring;

namespace {

/* The folder of a module's file ('\' at its end), or an empty text. */
tstring folderOf(HMODULE module) {
    TCHAR path[1024];
    DWORD length = GetModuleFileName(module, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0] - 1)
        return tstring();
    tstring file(path, length);
    size_t slash = file.find_last_of(_T('\\'));
    return slash == tstring::npos ? tstring() : file.substr(0, slash + 1);
}

/* A drive with its root ("D:\") or a network name ("\\server\share\"). */
bool isFullWindowsPath(const TCHAR* path) {
    bool letter =
        (path[0] >= _T('A') && path[0] <= _T('Z')) || (path[0] >= _T('a') && path[0] <= _T('z'));
    bool drive = letter && path[1] == _T(':') && path[2] == _T('\\');
    bool network = path[0] == _T('\\') && path[1] == _T('\\') && path[2] != 0;
    return drive || network;
}

} // namespace

unsigned char ov_Cust_isFullCadHost() {
    const TCHAR* product = acdbHostApplicationServices()->product();
    if (product != nullptr && _tcscmp(product, _T("Fernlight")) == 0)
        ov_Cust_setAlternateHost(1);
    return ov_Cust_getGsViewFunction() != nullptr ? 1 : 0;
}

const TCHAR* ov_Cust_applicationsRegistryKey() {
#if OV_RELEASE == 16
    return _T("Software\\Autodesk\\ObjectDBX\\R16.0\\Applications");
#elif OV_RELEASE == 17
    return _T("Software\\Autodesk\\ObjectDBX\\R17.0\\Applications");
#else
    return _T("Software\\Autodesk\\ObjectDBX\\R18.0\\Applications");
#endif
}

const TCHAR* ov_Cust_findRegisteredModule(const TCHAR* applicationName) {
    static TCHAR modulePath[512];
    modulePath[0] = 0;
    TCHAR key[1024];
    _sntprintf(key, sizeof key / sizeof key[0], _T("%s\\%s\\%s"), ov_Cust_applicationsRegistryKey(),
               applicationName, _T("Self"));
    key[sizeof key / sizeof key[0] - 1] = 0;
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return nullptr;
    /* Room for the terminator is kept back, so the text always ends inside the buffer. */
    DWORD type = REG_NONE;
    DWORD size = sizeof modulePath - sizeof modulePath[0];
    LONG result = RegQueryValueEx(handle, _T("MODULE"), nullptr, &type,
                                  reinterpret_cast<BYTE*>(modulePath), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS) {
        modulePath[0] = 0;
        return nullptr;
    }
    modulePath[size / sizeof modulePath[0]] = 0;
    if (type != REG_SZ || !isFullWindowsPath(modulePath)) {
        modulePath[0] = 0;
        return nullptr;
    }
    return modulePath;
}

tstring ov_Cust_hostFile(const TCHAR* fileName) {
    tstring folder = folderOf(GetModuleHandle(nullptr));
    return folder.empty() ? folder : folder + fileName;
}

tstring ov_Cust_productFile(const TCHAR* fileName) {
    HMODULE self = GetModuleHandle(_T("ov_custdb.dbx"));
    tstring folder = self != nullptr ? folderOf(self) : tstring();
    return folder.empty() ? folder : folder + fileName;
}
