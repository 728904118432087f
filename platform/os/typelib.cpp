/* typelib.cpp - type-library records and their registration (see os_typelib.h). */
#include "os_typelib.h"

#include <stdlib.h>
#include <string.h>

#include "os_module.h"
#include "os_path.h"
#include "os_registry.h"
#include "os_resource.h"
#include "os_wholefile.h"

namespace ov::os {

namespace {

// Largest record, in bytes, read from a plain file: 1 << 16 = 65536.
const size_t kMostRecord = 1u << 16;
// Root under HKEY_CLASSES_ROOT of every key written or deleted here; versionKey and
// UnRegisterTypeLib build their paths from it.
const TCHAR* const kTypeLibKey = _T("TypeLib");

// A null pointer gives an empty text, so optional COM strings such as helpDir or a returned BSTR
// can be passed straight in.
tstring textOf(LPCOLESTR text) {
    return text ? fromDisk(toUtf8(text)) : tstring();
}

/* A decimal number below limit; false for anything else. */
bool numberOf(const std::string& text, unsigned long limit, unsigned long* out) {
    // Rejects "" and any trailing character through *end ("12a" fails), and a leading '-' that
    // strtoul would wrap. With limit 0xFFFF, "70000" fails and "12" gives 12.
    char* end;
    unsigned long n = strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end || text[0] == '-' || n > limit)
        return false;
    *out = n;
    return true;
}

// Reads KEY=VALUE lines, accepting CRLF and skipping blank lines. A line without '=', an unknown
// key or a malformed value rejects the whole record. LIBID and VERSION are required; a repeated
// key overwrites the earlier one. NAME is optional and leaves *name untouched when absent.
bool parseRecord(const std::string& record, TLIBATTR* attributes, tstring* name) {
    // Zeroing gives LCID and FLAGS a default of 0 when the record omits them.
    memset(attributes, 0, sizeof *attributes);
    attributes->syskind = SYS_WIN32;
    bool haveId = false, haveVersion = false;
    for (size_t start = 0; start < record.size();) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        std::string line = record.substr(start, end - start);
        // Without a final newline, end equals size, so start becomes size + 1 and the loop ends.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        unsigned long major, minor, n;
        if (key == "LIBID") {
            haveId = guidFromString(value.c_str(), &attributes->guid);
            if (!haveId)
                return false;
        } else if (key == "VERSION") {
            // Splits at the first dot, so "1.2" gives 1 and 2, while "1.2.3" leaves "2.3" as the
            // minor part and is rejected.
            size_t dot = value.find('.');
            haveVersion = dot != std::string::npos &&
                          numberOf(value.substr(0, dot), 0xFFFF, &major) &&
                          numberOf(value.substr(dot + 1), 0xFFFF, &minor);
            if (!haveVersion)
                return false;
            attributes->wMajorVerNum = static_cast<WORD>(major);
            attributes->wMinorVerNum = static_cast<WORD>(minor);
        } else if (key == "LCID" && numberOf(value, 0xFFFFFFFFul, &n)) {
            attributes->lcid = static_cast<LCID>(n);
        } else if (key == "FLAGS" && numberOf(value, 0xFFFF, &n)) {
            attributes->wLibFlags = static_cast<WORD>(n);
        } else if (key == "NAME") {
            *name = fromDisk(value);
        } else {
            return false;
        }
    }
    return haveId && haveVersion;
}

/* The record of a file: the TYPELIB 1 resource of a module, else the file's own text. */
std::string recordOf(const tstring& file) {
    // Loaded as a data file, the module's resources can be read without its code running; a file
    // that is not a module fails here and is read as text instead.
    HMODULE module = LoadLibraryEx(file.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    std::string record;
    if (module) {
        HRSRC found = FindResource(module, MAKEINTRESOURCE(1), _T("TYPELIB"));
        // The bytes are copied before FreeLibrary, because the resource memory belongs to the
        // loaded module.
        if (found)
            record.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                          SizeofResource(module, found));
        FreeLibrary(module);
        if (found)
            return record;
    }
    // A file that cannot be read, or is larger than kMostRecord, gives "", which parseRecord
    // rejects for lacking LIBID.
    if (!readWholeFile(nativePath(file), &record, kMostRecord))
        return std::string();
    return record;
}

// An in-memory library holding only the parsed attributes and name.
class TypeLibrary : public ComObject<ITypeLib> {
public:
    TypeLibrary(const TLIBATTR& attributes, const tstring& name)
        : attributes(attributes), name(name) {}
    // Each call hands out a new heap copy, which the caller returns through ReleaseTLibAttr so
    // that it is deleted.
    HRESULT GetLibAttr(TLIBATTR** out) override {
        if (!out)
            return E_POINTER;
        *out = new (std::nothrow) TLIBATTR(attributes);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    void ReleaseTLibAttr(TLIBATTR* out) override { delete out; }
    HRESULT GetDocumentation(int index, BSTR* libraryName, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override {
        // Only index -1 (the library itself) is documented: the name goes to docString, which
        // RegisterTypeLib reads; libraryName and helpFile come back NULL.
        if (index != -1)
            return TYPE_E_ELEMENTNOTFOUND;
        std::wstring text = fromUtf8(toDisk(name));
        if (libraryName)
            *libraryName = NULL;
        if (docString && !(*docString = SysAllocString(text.c_str())))
            return E_OUTOFMEMORY;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = NULL;
        return S_OK;
    }

private:
    TLIBATTR attributes;
    tstring name;
};

// Builds "TypeLib\{guid}\major.minor" with the numbers in hex, so version 1.10 becomes "1.a"; the
// largest, "ffff.ffff", fits the 16-character buffer.
tstring versionKey(const GUID& libid, WORD major, WORD minor) {
    TCHAR version[16];
    _sntprintf(version, 16, _T("%x.%x"), major, minor);
    return tstring(kTypeLibKey) + _T("\\") + guidToString(libid) + _T("\\") + version;
}

// Sets the default (unnamed) value of a key under HKEY_CLASSES_ROOT, creating the key as needed;
// the byte count includes the terminator.
bool setText(const tstring& key, const tstring& text) {
    HKEY opened;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, NULL, &opened, NULL) != ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueEx(opened, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(TCHAR)));
    RegCloseKey(opened);
    return rc == ERROR_SUCCESS;
}

} // namespace

} // namespace ov::os

using namespace ov::os;

// Every failure leaves *library NULL. Unless kind is REGKIND_NONE, the new object is also
// registered under its full path, and a failed registration releases it instead of returning it.
HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library) {
    if (!file || !library)
        return E_POINTER;
    *library = NULL;
    tstring path = fullPath(textOf(file));
    TLIBATTR attributes;
    tstring name;
    if (!parseRecord(recordOf(path), &attributes, &name))
        return TYPE_E_CANTLOADLIBRARY;
    TypeLibrary* made = new (std::nothrow) TypeLibrary(attributes, name);
    if (!made)
        return E_OUTOFMEMORY;
    if (kind != REGKIND_NONE) {
        std::wstring wide = fromUtf8(toDisk(path));
        HRESULT hr = RegisterTypeLib(made, wide.c_str(), NULL);
        if (FAILED(hr)) {
            made->Release();
            return hr;
        }
    }
    *library = made;
    return S_OK;
}

// Writes four values under the version key: the name as its default value, the path under
// "\lcid\win32", FLAGS in decimal and HELPDIR.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPathText, LPCOLESTR helpDir) {
    if (!library || !fullPathText)
        return E_POINTER;
    TLIBATTR* a;
    HRESULT hr = library->GetLibAttr(&a);
    if (FAILED(hr))
        return hr;
    tstring key = versionKey(a->guid, a->wMajorVerNum, a->wMinorVerNum);
    tstring path = textOf(fullPathText);
    // Without helpDir, the folder is the path up to its last separator ("C:\a\b.tlb" gives
    // "C:\a"); a path with no separator is used whole.
    tstring folder = helpDir ? textOf(helpDir) : path.substr(0, path.find_last_of(_T("\\/")));
    TCHAR locale[16], flags[16];
    // The LCID is written in hex, so 0x409 gives "\409\win32".
    _sntprintf(locale, 16, _T("\\%x\\win32"), a->lcid);
    _sntprintf(flags, 16, _T("%u"), a->wLibFlags);
    // Every value needed from the attributes is copied into key, locale and flags before they are
    // released.
    library->ReleaseTLibAttr(a);
    BSTR text = NULL;
    hr = library->GetDocumentation(-1, NULL, &text, NULL, NULL);
    if (FAILED(hr))
        return hr;
    tstring name = textOf(text);
    SysFreeString(text);
    // Stops at the first failed write; keys written before it stay in place.
    bool ok = setText(key, name) && setText(key + locale, path) &&
              setText(key + _T("\\FLAGS"), flags) && setText(key + _T("\\HELPDIR"), folder);
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

// The LCID and SYSKIND arguments are ignored. The whole version subtree is deleted, then the GUID
// key as well once no other version is left under it.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID, SYSKIND) {
    tstring library = tstring(kTypeLibKey) + _T("\\") + guidToString(libid);
    tstring key = versionKey(libid, major, minor);
    if (RegDeleteTree(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    HKEY parent;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, library.c_str(), 0, KEY_ALL_ACCESS, &parent) ==
        ERROR_SUCCESS) {
        TCHAR child[512];
        DWORD length = 512;
        // A failure to read subkey 0, for any reason, is taken to mean the GUID key is empty.
        bool empty =
            RegEnumKeyEx(parent, 0, child, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS;
        RegCloseKey(parent);
        if (empty)
            RegDeleteKey(HKEY_CLASSES_ROOT, library.c_str());
    }
    return S_OK;
}
