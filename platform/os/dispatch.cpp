/* dispatch.cpp - error information and the helpers of automation objects (see
 * os_dispatch.h). */
#include "os_dispatch.h"

#include <wctype.h>

namespace ov::os {

namespace {

// Copies by explicit length, so embedded NUL characters survive; the result is null when the
// allocation fails, and callers must check for that.
BSTR copyText(const std::wstring& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Each call hands the caller a fresh BSTR that the caller then owns; a failed allocation leaves
// *out null and gives E_OUTOFMEMORY.
HRESULT giveText(const std::wstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = copyText(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

/* Error information: made through ICreateErrorInfo, read through IErrorInfo. */
class ErrorInfo : public ComObject<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(GUID* out) override {
        if (!out)
            return E_POINTER;
        *out = guid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* out) override { return giveText(source, out); }
    HRESULT GetDescription(BSTR* out) override { return giveText(description, out); }
    HRESULT GetHelpFile(BSTR* out) override { return giveText(helpFile, out); }
    HRESULT GetHelpContext(DWORD* out) override {
        if (!out)
            return E_POINTER;
        *out = helpContext;
        return S_OK;
    }
    HRESULT SetGUID(REFGUID value) override {
        guid = value;
        return S_OK;
    }
    HRESULT SetSource(const OLECHAR* value) override { return set(&source, value); }
    HRESULT SetDescription(const OLECHAR* value) override { return set(&description, value); }
    HRESULT SetHelpFile(const OLECHAR* value) override { return set(&helpFile, value); }
    HRESULT SetHelpContext(DWORD value) override {
        helpContext = value;
        return S_OK;
    }

private:
    // A null value is stored as an empty string, so the getters later return an empty BSTR rather
    // than an error.
    static HRESULT set(std::wstring* field, const OLECHAR* value) {
        *field = value ? value : L"";
        return S_OK;
    }
    GUID guid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    std::wstring source, description, helpFile;
    DWORD helpContext = 0;
};

/* This thread's error information; the reference is released with the thread. */
struct ThreadError {
    // Holds one reference owned by this thread's slot; SetErrorInfo replaces it and GetErrorInfo
    // hands it over.
    IErrorInfo* info = nullptr;
    ~ThreadError() {
        if (info)
            info->Release();
    }
};
// Each thread sees only the error information it set itself; the destructor drops the reference
// when the thread exits.
thread_local ThreadError threadError;

} // namespace

// If the error object cannot be made, nothing is published, but the code is still returned, so
// callers can write return reportComError(...). SetErrorInfo takes its own reference, so releasing
// info and made afterwards leaves the object alive only in the thread slot.
HRESULT reportComError(HRESULT code, REFIID iid, const std::wstring& source,
                       const std::wstring& description) {
    ICreateErrorInfo* made = NULL;
    if (SUCCEEDED(CreateErrorInfo(&made))) {
        made->SetGUID(iid);
        made->SetSource(source.c_str());
        made->SetDescription(description.c_str());
        IErrorInfo* info = NULL;
        if (SUCCEEDED(made->QueryInterface(IErrorInfo::iid, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        made->Release();
    }
    return code;
}

// A linear, case-insensitive search where the first match wins when names repeat; a null name
// gives DISPID_UNKNOWN.
DISPID dispatchIdOf(const std::vector<DispatchMember>& members, const OLECHAR* name) {
    if (!name)
        return DISPID_UNKNOWN;
    for (const DispatchMember& m : members)
        if (equalIgnoringCase(m.name, name))
            return m.id;
    return DISPID_UNKNOWN;
}

// Only VT_I2, VT_I4 and VT_UI1 are accepted, with no by-reference or wider types; on false,
// *number is left untouched.
bool variantInteger(const VARIANT& value, long* number) {
    switch (value.vt) {
    case VT_I2:
        *number = value.iVal;
        return true;
    case VT_I4:
        *number = value.lVal;
        return true;
    case VT_UI1:
        *number = value.bVal;
        return true;
    default:
        return false;
    }
}

// If the copy fails, the variant stays VT_EMPTY as VariantInit left it; otherwise the caller owns
// the BSTR inside it.
VARIANT textVariant(const std::wstring& text) {
    VARIANT v;
    VariantInit(&v);
    if ((v.bstrVal = copyText(text)))
        v.vt = VT_BSTR;
    return v;
}

} // namespace ov::os

using namespace ov::os;

// The nothrow allocation turns an out-of-memory failure into E_OUTOFMEMORY instead of an
// exception.
HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (!info)
        return E_POINTER;
    *info = new (std::nothrow) ErrorInfo();
    return *info ? S_OK : E_OUTOFMEMORY;
}

// The new object gets its reference before the old one is released, so setting the same object
// again cannot free it in between; a null info clears the slot. The first argument is ignored.
HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    if (info)
        info->AddRef();
    if (threadError.info)
        threadError.info->Release();
    threadError.info = info;
    return S_OK;
}

// Moves the slot's reference to the caller, who must Release it, and empties the slot, so a second
// call gives S_FALSE with a null pointer.
HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (!info)
        return E_POINTER;
    *info = threadError.info;
    threadError.info = nullptr;
    return *info ? S_OK : S_FALSE;
}
