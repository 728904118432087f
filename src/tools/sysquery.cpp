/* sysquery.cpp - questions about the system: the versions of loaded modules, the
 * operating system's generation, and opening a text file in the user's editor (see
 * ov_version.h). */
#include <vector>

#include "os_env.h"
#include "os_module.h"
#include "os_path.h"
#include "os_process.h"
#include "ov_cfg.h"
#include "ov_ini.h"
#include "ov_str.h"
#include "ov_version.h"

using ov::os::tstring;

enum {
    kVersionTextSize = 256, /* a version text: 255 characters and the terminator */
    kEditorStarted = 42,    /* results of opening a file, as the shell's open request has them */
    kEditorNotFound = 2,
    kNoEditor = 31
};

/* The text of a loaded module's version resource with ',' made '.' and blanks removed. */
static TCHAR* moduleVersion(const TCHAR* moduleName, CFileVersionInfo::Text name, TCHAR* result) {
    result[0] = 0;
    HMODULE module = moduleName ? GetModuleHandle(moduleName) : NULL;
    CFileVersionInfo info;
    if (!module || !info.Create(module))
        return result;
    ov_Str_ncpy(result, info.GetText(name).c_str(), kVersionTextSize - 1);
    for (TCHAR* c = result; *c; c++)
        if (*c == _T(','))
            *c = _T('.');
    ov_Str_strip(result);
    return result;
}

TCHAR* ov_Global_getModuleFileVersion(const TCHAR* moduleName) {
    static TCHAR result[kVersionTextSize];
    return moduleVersion(moduleName, CFileVersionInfo::FileVersion, result);
}

TCHAR* ov_Global_getModuleProductVersion(const TCHAR* moduleName) {
    static TCHAR result[kVersionTextSize];
    return moduleVersion(moduleName, CFileVersionInfo::ProductVersion, result);
}

/* The editor's command line: the ini setting, else the environment's EDITOR; empty when
 * neither is set. */
static tstring editorCommand() {
    const TCHAR* setting = ov_Env_getIni(_T("GENERAL"), _T("TEXT_EDITOR"));
    if (setting)
        return setting;
    tstring editor;
    ov::os::getEnvironment(_T("EDITOR"), &editor);
    return editor;
}

int ov_Global_openFileinNotepad(const TCHAR* path) {
    if (!path || !ov_File_exists(path))
        return 0;
    std::vector<tstring> arguments = ov::os::splitCommandLine(editorCommand());
    if (arguments.empty())
        return kNoEditor;
    tstring program = arguments.front();
    arguments.erase(arguments.begin());
    arguments.push_back(ov::os::fromDisk(ov::os::nativePath(path)));
    int error = 0;
    return ov::os::startProcess(program, arguments, false, NULL, &error) ? kEditorStarted
                                                                         : kEditorNotFound;
}

/* The operating-system facts, read on the first question of the process. */
static bool osVersionRead = false;
static OSVERSIONINFOEX osVersion;

/* Reads the basic version record and, on platform NT from version 5, the extended one. */
static void ov_Global_getOsVersion() {
    osVersion = OSVERSIONINFOEX{};
    osVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    OSVERSIONINFO* basic = reinterpret_cast<OSVERSIONINFO*>(&osVersion);
    if (!GetVersionEx(basic))
        return;
    osVersionRead = true;
    if (osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT && osVersion.dwMajorVersion >= 5) {
        osVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
        GetVersionEx(basic);
    }
}

int ov_Global_isVista(void) {
    if (!osVersionRead)
        ov_Global_getOsVersion();
    return osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT && osVersion.dwMajorVersion == 6 &&
           osVersion.dwMinorVersion == 0;
}

int ov_Global_isOSWithUACSupport(void) {
    if (!osVersionRead)
        ov_Global_getOsVersion();
    return osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT && osVersion.dwMajorVersion >= 6;
}
