/* sysproc.cpp - starting programs, and the versions of loaded modules and of installed
 * products. */
#include <errno.h>

#include <vector>

#include "os_files.h"
#include "os_module.h"
#include "os_process.h"
#include "os_registry.h"
#include "os_version.h"
#include "ov_mem.h"
#include "ov_msg.h"
#include "ov_str.h"
#include "ov_sys.h"

using ov::os::tstring;

enum {
    kModulePathSize = 512, /* a module's file path, terminator included */
    kRegistryChars = 256,  /* characters of a registry text or key name read */
    kVersionSize = 64      /* a module version text, terminator included */
};

/* The program part of a command line: command itself, in double quotes when it holds a
 * blank, so that a program path with blanks stays one path. */
static tstring quotedProgram(const tstring& command) {
    if (command.empty() || command[0] == _T('"') || command.find(_T(' ')) == tstring::npos)
        return command;
    return _T("\"") + command + _T("\"");
}

/* With arguments, command is the program path whatever it holds. Without, command may be a
 * whole command line; it is taken as one program path only when it names a file. */
static tstring commandLine(const TCHAR* command, const TCHAR* args) {
    ov::os::FileStatus status;
    if (args)
        return quotedProgram(command) + _T(" ") + args;
    if (ov::os::fileStatus(command, &status) && !status.folder)
        return quotedProgram(command);
    return command;
}

/* 1 when started; else 0 with the failure's text in errBuf (when given). */
static int startedOrReported(bool started, int error, const TCHAR* command, TCHAR* errBuf,
                             int errLen) {
    if (started)
        return 1;
    if (errBuf && errLen > 0) {
        tstring text = ov_Msg("Unable to start the new process:", "TOOL", 5);
        text += command ? command : _T("");
        text += _T("\n") + ov::os::systemErrorText(error);
        ov_Str_ncpy(errBuf, text.c_str(), errLen - 1);
    }
    return 0;
}

int ov_Sys_createProcess(const TCHAR* command, const TCHAR* args, int wait, TCHAR* errBuf,
                         int errLen) {
    if (errBuf && errLen > 0)
        errBuf[0] = 0;
    int exitCode = 0, error = EINVAL;
    bool started = command && ov::os::startCommandLine(commandLine(command, args), wait != 0,
                                                       &exitCode, &error);
    return startedOrReported(started, error, command, errBuf, errLen);
}

int ov_Sys_createProcessArgv(const TCHAR* command, const TCHAR* const* args, int argCount, int wait,
                             TCHAR* errBuf, int errLen) {
    if (errBuf && errLen > 0)
        errBuf[0] = 0;
    int exitCode = 0, error = EINVAL;
    bool started = false;
    if (command && *command && argCount >= 0 && (args || argCount == 0)) {
        std::vector<tstring> arguments;
        for (int i = 0; i < argCount; i++)
            arguments.push_back(args[i] ? args[i] : _T(""));
        started = ov::os::startProcess(command, arguments, wait != 0, &exitCode, &error);
    }
    return startedOrReported(started, error, command, errBuf, errLen);
}

TCHAR* ov_Sys_getVersionNumber(const TCHAR* moduleName) {
    static TCHAR version[kVersionSize];
    if (!moduleName)
        return NULL;
    HMODULE module = GetModuleHandle(moduleName);
    TCHAR path[kModulePathSize];
    if (!module || !GetModuleFileName(module, path, kModulePathSize))
        return NULL;
    DWORD size = GetFileVersionInfoSize(path, NULL);
    void* block = size ? ov_Malloc(size) : NULL;
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    bool found = block && GetFileVersionInfo(path, 0, size, block) &&
                 VerQueryValue(block, _T("\\"), reinterpret_cast<void**>(&fixed), &length) &&
                 length >= sizeof(VS_FIXEDFILEINFO) && fixed->dwSignature == 0xFEEF04BD;
    if (found)
        _sntprintf(version, kVersionSize, _T("%02hd.%02hd.%02hd.%02hd"),
                   static_cast<short>(fixed->dwProductVersionMS >> 16),
                   static_cast<short>(fixed->dwProductVersionMS & 0xFFFF),
                   static_cast<short>(fixed->dwProductVersionLS >> 16),
                   static_cast<short>(fixed->dwProductVersionLS & 0xFFFF));
    ov_Free(block);
    return found ? version : NULL;
}

/* A text value of a registry key into buf (kRegistryChars places, always terminated). */
static bool registryText(HKEY key, const TCHAR* name, TCHAR* buf) {
    DWORD type = 0, size = (kRegistryChars - 1) * sizeof(TCHAR);
    buf[0] = 0;
    LONG status = RegQueryValueEx(key, name, NULL, &type, reinterpret_cast<BYTE*>(buf), &size);
    buf[kRegistryChars - 1] = 0;
    return status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
}

TCHAR* ov_Sys_getProductVersion(const TCHAR* displayName) {
    static TCHAR result[kRegistryChars];
    result[0] = 0;
    HKEY uninstall = NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                     _T("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"), 0, KEY_READ,
                     &uninstall) != ERROR_SUCCESS)
        return NULL;
    TCHAR subName[kRegistryChars];
    for (DWORD index = 0;; index++) {
        DWORD nameLength = kRegistryChars;
        if (RegEnumKeyEx(uninstall, index, subName, &nameLength, NULL, NULL, NULL, NULL) !=
            ERROR_SUCCESS)
            break;
        HKEY product = NULL;
        if (RegOpenKeyEx(uninstall, subName, 0, KEY_READ, &product) != ERROR_SUCCESS)
            continue;
        TCHAR text[kRegistryChars];
        bool match = registryText(product, _T("DisplayName"), text) && displayName &&
                     ov_Str_cmpi(text, displayName) == 0;
        if (match && registryText(product, _T("DisplayVersion"), text)) {
            _tcscpy(result, text);
            size_t length = _tcslen(result);
            if (length >= 3) /* a shorter version has no place for the dot */
                result[length - 3] = _T('.');
        }
        RegCloseKey(product);
        if (match)
            break;
    }
    RegCloseKey(uninstall);
    return result;
}
