/* library.cpp - registering and unregistering one library's scripts or type library (see
 * ovreg.h). */
#include <stdio.h>

#include <string>

#include "os_crt.h"
#include "os_module.h"
#include "os_registrar.h"
#include "os_resource.h"
#include "os_typelib.h"
#include "ovreg.h"

using namespace ov::os;

namespace {

/* The longest library path, with its terminator, as the search gives it. */
const DWORD kPathSize = 261;
/* The longest current folder that is put back after a library. */
const int kFolderSize = 1024;

void print(const tstring& text) {
    fputs(toDisk(text + _T("\n")).c_str(), stdout);
}

/* What the resource enumeration carries from one script to the next. */
struct ScriptRun {
    LPCTSTR type;
    RegistrarAction action;
    RegistrarReplacements replacements;
    tstring path;
    bool ok;
};

/* A resource's name, or its number for a numbered one. */
tstring resourceName(LPCTSTR name) {
    if (IS_INTRESOURCE(name))
        return fromDisk(std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name))));
    return name;
}

BOOL applyScript(HMODULE module, LPCTSTR type, LPTSTR name, LONG_PTR param) {
    ScriptRun* run = reinterpret_cast<ScriptRun*>(param);
    HRSRC found = FindResource(module, name, type);
    if (!found) {
        print(_T("Warning - Could not find resource :") + resourceName(name) + _T(" in library :") +
              run->path);
        run->ok = false;
        return TRUE;
    }
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    if (!data) {
        print(_T("Warning - Could not load resource :") + resourceName(name) + _T(" in library :") +
              run->path);
        run->ok = false;
        return TRUE;
    }
    /* The script's bytes are text of the system's code page. */
    const std::string bytes(data, SizeofResource(module, found));
    const tstring script = fromCodePage(bytes.c_str());
    tstring why;
    if (!applyRegistryScript(script, run->replacements, run->action, &why)) {
        print((run->action == RegistrarAction::Register
                   ? _T("Warning - failed to register resource:")
                   : _T("Warning - failed to unregister resource:")) +
              resourceName(name) + _T(" - ") + why);
        run->ok = false;
    }
    return TRUE;
}

bool processScripts(const OvRegOptions& options, const tstring& path) {
    HMODULE module = LoadLibraryEx(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        print(_T("Error - Could not load library :") + path);
        return false;
    }
    const tstring type = options.resourceType.empty() ? _T("REGISTRY") : options.resourceType;
    /* The replacements are values of their own, never read as script text, so a quote, a
     * brace or a % in them cannot change what the script does. */
    ScriptRun run{type.c_str(),
                  options.unregister ? RegistrarAction::Unregister : RegistrarAction::Register,
                  {{_T("MODULE"), path},
                   {_T("ACADREGISTRYKEY"), options.registryKey},
                   {_T("INSTALLDIR"), options.installDir}},
                  path,
                  true};
    if (!EnumResourceNames(module, run.type, applyScript, reinterpret_cast<LONG_PTR>(&run))) {
        print(_T("Warning - Could not enumerate REGISTRY resources in library :") + path);
        run.ok = false;
    }
    FreeLibrary(module);
    return run.ok;
}

bool processTypeLibrary(const OvRegOptions& options, const tstring& path) {
    const std::wstring file = fromUtf8(toDisk(path));
    ITypeLib* library = NULL;
    HRESULT hr =
        LoadTypeLibEx(file.c_str(), options.unregister ? REGKIND_NONE : REGKIND_REGISTER, &library);
    if (SUCCEEDED(hr) && options.unregister) {
        TLIBATTR* a = NULL;
        hr = library->GetLibAttr(&a);
        if (SUCCEEDED(hr)) {
            hr = UnRegisterTypeLib(a->guid, a->wMajorVerNum, a->wMinorVerNum, a->lcid, a->syskind);
            library->ReleaseTLibAttr(a);
        }
    }
    if (library)
        library->Release();
    if (FAILED(hr))
        print(_T("Error - Could not load library :") + path);
    return SUCCEEDED(hr);
}

} // namespace

bool ov_Reg_processLibrary(const OvRegOptions& options, const tstring& library) {
    TCHAR found[kPathSize];
    DWORD length = SearchPath(NULL, library.c_str(), NULL, kPathSize, found, NULL);
    if (length == 0 || length >= kPathSize) {
        print(_T("Error - Could not get the library file name."));
        return false;
    }
    const tstring path = found;
    /* Work in the library's folder, as its loading expects, and come back after. */
    const int drive = _getdrive();
    TCHAR folder[kFolderSize];
    const bool folderRead = _tgetcwd(folder, kFolderSize) != NULL;
    _tchdir(path.substr(0, path.find_last_of(_T('\\')) + 1).c_str());
    const bool ok =
        options.typeLibrary ? processTypeLibrary(options, path) : processScripts(options, path);
    _chdrive(drive);
    if (folderRead)
        _tchdir(folder);
    return ok;
}
