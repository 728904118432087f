/* com.cpp - the COM-style runtime: class registry, object creation, COM texts and variants
 * (see os_com.h). */
#include "os_com.h"

#include "os_module.h"
#include "os_registry.h"

#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <vector>

namespace ov::os {

namespace {

struct ClassEntry {
    CLSID clsid;
    ComClassFactory factory;
};

// Guards the class list for registration, removal and lookup.
std::mutex classLock;
std::vector<ClassEntry>& classes() {
    static std::vector<ClassEntry> list;
    return list;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Returns a copy of the factory, so the caller invokes it after the lock is released.
ComClassFactory factoryOf(REFCLSID clsid) {
    std::lock_guard<std::mutex> guard(classLock);
    for (const ClassEntry& e : classes())
        if (e.clsid == clsid)
            return e.factory;
    return NULL;
}

/* The creation function of the in-process server that the registry names for a class, as
 * Windows finds it: the default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 is
 * the module name (os_module.h), and the module exports "ov_CreateComObject". The module
 * stays loaded. NULL when there is none. */
ComServerCreate serverOf(REFCLSID clsid) {
    // The key uses guidToString's braced, uppercase form.
    tstring key = _T("CLSID\\") + guidToString(clsid) + _T("\\InprocServer32");
    HKEY server = NULL;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &server) != ERROR_SUCCESS)
        return NULL;
    TCHAR module[512];
    // size is in bytes, as RegQueryValueEx expects, and a NULL value name reads the key's default
    // value.
    DWORD size = sizeof module;
    DWORD type = 0;
    LONG rc = RegQueryValueEx(server, NULL, NULL, &type, reinterpret_cast<BYTE*>(module), &size);
    RegCloseKey(server);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return NULL;
    HMODULE loaded = LoadLibrary(module);
    return loaded ? reinterpret_cast<ComServerCreate>(GetProcAddress(loaded, "ov_CreateComObject"))
                  : NULL;
}

} // namespace

bool guidFromString(const char* text, GUID* guid) {
    if (!text || !guid)
        return false;
    size_t length = strlen(text);
    // Accepts 36 characters, or 38 when wrapped in braces; any other length fails.
    bool braces = length == 38 && text[0] == '{' && text[37] == '}';
    if (!braces && length != 36)
        return false;
    const char* p = text + (braces ? 1 : 0);
    uint8_t bytes[16];
    int count = 0;
    for (int i = 0; i < 36; i++) {
        // Dashes must sit at these four places. Every other place starts a pair of hex digits, and
        // i++ skips the pair's second digit, so exactly 16 bytes are read.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (p[i] != '-')
                return false;
            continue;
        }
        int high = hexDigit(p[i]), low = hexDigit(p[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[count++] = static_cast<uint8_t>(high * 16 + low);
        i++;
    }
    // Fields are read most significant digit first. {00112233-4455-6677-8899-AABBCCDDEEFF} gives
    // Data1 0x00112233, Data2 0x4455, Data3 0x6677, and Data4 the bytes 88 through FF in order.
    guid->Data1 =
        (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
    guid->Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid->Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    memcpy(guid->Data4, bytes + 8, 8);
    return true;
}

tstring guidToString(const GUID& guid) {
    TCHAR text[40];
    // Uppercase hex in braces takes 38 characters plus the NUL, within the 40 of text.
    _sntprintf(text, 40, _T("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}"), guid.Data1,
               guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
               guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

void registerComClass(REFCLSID clsid, ComClassFactory factory) {
    std::lock_guard<std::mutex> guard(classLock);
    // Registering a CLSID again replaces its factory instead of adding a second entry.
    for (ClassEntry& e : classes())
        if (e.clsid == clsid) {
            e.factory = factory;
            return;
        }
    classes().push_back({clsid, factory});
}

void unregisterComClass(REFCLSID clsid) {
    std::lock_guard<std::mutex> guard(classLock);
    std::vector<ClassEntry>& list = classes();
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].clsid == clsid) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

} // namespace ov::os

// Nothing is set up per thread, so initialisation always succeeds and CoUninitialize does nothing.
HRESULT CoInitialize(void*) {
    return S_OK;
}

HRESULT CoInitializeEx(void*, DWORD) {
    return S_OK;
}

void CoUninitialize(void) {}

// A class registered in the process is tried first; only then is the registry asked for a server
// module.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = NULL;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    HRESULT hr;
    if (ComClassFactory factory = ov::os::factoryOf(clsid))
        hr = factory(iid, object);
    else if (ComServerCreate create = ov::os::serverOf(clsid))
        hr = create(clsid, iid, object);
    else
        return REGDB_E_CLASSNOTREG;
    // Any failure leaves *object NULL, whichever creator failed.
    if (FAILED(hr))
        *object = NULL;
    return hr;
}

// Only a null object fails.
HRESULT OleRun(IUnknown* object) {
    return object ? S_OK : E_INVALIDARG;
}

/* A COM text is stored after its length in characters, as Windows keeps it. */
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // The length is kept in a 64-bit word before the characters, and one extra OLECHAR holds the
    // terminator. The BSTR points just past the length word.
    size_t bytes = sizeof(uint64_t) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR);
    uint64_t* block = static_cast<uint64_t*>(malloc(bytes));
    if (!block)
        return NULL;
    *block = length;
    BSTR out = reinterpret_cast<BSTR>(block + 1);
    // With a NULL text the characters stay uninitialised; only the terminator is written.
    if (text)
        memcpy(out, text, length * sizeof(OLECHAR));
    out[length] = 0;
    return out;
}

BSTR SysAllocString(const OLECHAR* text) {
    return text ? SysAllocStringLen(text, static_cast<UINT>(wcslen(text))) : NULL;
}

// Only BSTRs from SysAllocStringLen may be passed here, since the block starts one word before the
// text.
void SysFreeString(BSTR text) {
    if (text)
        free(reinterpret_cast<uint64_t*>(text) - 1);
}

UINT SysStringLen(BSTR text) {
    return text ? static_cast<UINT>(*(reinterpret_cast<uint64_t*>(text) - 1)) : 0;
}

void VariantInit(VARIANT* value) {
    if (!value)
        return;
    memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
    if (!value)
        return E_INVALIDARG;
    // Owned contents are released before the variant is reset to VT_EMPTY.
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if ((value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) && value->punkVal)
        value->punkVal->Release();
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (!target || !source)
        return E_INVALIDARG;
    // Copying onto itself would clear the source first, so the call returns at once.
    if (target == source)
        return S_OK;
    VariantClear(target);
    *target = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        target->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!target->bstrVal) {
            VariantInit(target);
            return E_OUTOFMEMORY;
        }
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
        source->punkVal->AddRef();
    }
    return S_OK;
}
