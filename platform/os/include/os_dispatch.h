/* os_dispatch.h - COM automation: IDispatch (members called by name through dispatch ids)
 * and error information (IErrorInfo, SetErrorInfo and GetErrorInfo), with the base that
 * lets a component answer both its own interface and IDispatch from one table of names.
 *
 * Error information is kept per thread: a component that fails sets it (reportComError)
 * just before it answers the failure; the caller takes it with GetErrorInfo, which clears
 * it. Invoke hands a failing member's error information back in its EXCEPINFO. */
#pragma once

#include <string>
#include <vector>

#include "os_com.h"

typedef LONG DISPID;

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPID_UNKNOWN (-1)
#define DISPID_PROPERTYPUT (-3)

#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007)

/* The arguments of a call, last argument first, as Windows passes them. */
struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

/* What a failing member reported. The caller frees the texts. */
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    void* pfnDeferredFillIn;
    HRESULT scode;
};

struct ITypeInfo;

struct IDispatch : IUnknown {
    /* {00020400-0000-0000-C000-000000000046} */
    static constexpr IID iid = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    /* 0: the objects here describe their members by name only. */
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    /* E_NOTIMPL (no type information). */
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    /* The dispatch ids of count member names (found without regard to case); the names
     * after the first (argument names) are not known: DISPID_UNKNOWN and
     * DISP_E_UNKNOWNNAME, as for an unknown member. */
    virtual HRESULT GetIDsOfNames(REFIID reserved, const OLECHAR* const* names, UINT count,
                                  LCID lcid, DISPID* ids) = 0;
    /* Calls a member: a method, a property read (result in *result) or a property write (the
     * value the single named argument DISPID_PROPERTYPUT). DISP_E_MEMBERNOTFOUND for an
     * unknown id or a kind of call the member does not take, DISP_E_BADPARAMCOUNT,
     * DISP_E_TYPEMISMATCH for arguments that do not fit; DISP_E_EXCEPTION with *exception
     * filled when the member failed with error information and exception is given. */
    virtual HRESULT Invoke(DISPID id, REFIID reserved, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
};

struct IErrorInfo : IUnknown {
    /* {1CF2B120-547D-101B-8E65-08002B2BD119} */
    static constexpr IID iid = {
        0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
    /* {22F03340-547D-101B-8E65-08002B2BD119} */
    static constexpr IID iid = {
        0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(const OLECHAR* source) = 0;
    virtual HRESULT SetDescription(const OLECHAR* description) = 0;
    virtual HRESULT SetHelpFile(const OLECHAR* helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

#ifdef __cplusplus
extern "C" {
#endif

/* A new, empty error information object (it answers IErrorInfo as well). */
OV_OS_API HRESULT CreateErrorInfo(ICreateErrorInfo** info);
/* Makes info (NULL: none) this thread's error information, taking a reference. */
OV_OS_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
/* Hands this thread's error information to the caller and clears it; S_FALSE (and NULL)
 * when there is none. */
OV_OS_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Sets this thread's error information (source, description; the interface iid) and
 * answers code, so that a failing member ends "return reportComError(...)". */
OV_OS_API HRESULT reportComError(HRESULT code, REFIID iid, const std::wstring& source,
                                 const std::wstring& description);

/* A member of a dispatch table. */
struct DispatchMember {
    const OLECHAR* name;
    DISPID id;
};

/* The dispatch id of name in a table (without regard to case); DISPID_UNKNOWN when absent. */
OV_OS_API DISPID dispatchIdOf(const std::vector<DispatchMember>& members, const OLECHAR* name);

/* The integer a variant holds (VT_I2, VT_I4, VT_UI1); false for any other type. */
OV_OS_API bool variantInteger(const VARIANT& value, long* number);
/* A variant holding a new COM text of text (VT_BSTR); VT_EMPTY when memory runs out. */
OV_OS_API VARIANT textVariant(const std::wstring& text);

/* The automation of an object with one dual interface (derived from IDispatch): it answers
 * IUnknown, IDispatch and Interface; names come from members(); Invoke hands its
 * arguments, first argument first, to invoke(). A property write comes with its value as
 * the only argument. */
template <class Interface> class DispatchObject : public ComObject<Interface> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object && iid == IDispatch::iid) {
            *object = static_cast<IDispatch*>(this);
            this->AddRef();
            return S_OK;
        }
        return ComObject<Interface>::QueryInterface(iid, object);
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, UINT count, LCID,
                          DISPID* ids) override {
        if (!names || !ids)
            return E_POINTER;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; i++) {
            ids[i] = i == 0 ? dispatchIdOf(members(), names[i]) : DISPID_UNKNOWN;
            if (ids[i] == DISPID_UNKNOWN)
                hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT*) override {
        std::vector<VARIANT> arguments;
        if (params) {
            bool put = flags & DISPATCH_PROPERTYPUT;
            if (params->cNamedArgs > (put ? 1u : 0u) ||
                (put && (params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
                         params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)))
                return DISP_E_NONAMEDARGS;
            if (params->cArgs && !params->rgvarg)
                return E_POINTER;
            for (UINT i = params->cArgs; i > 0; i--)
                arguments.push_back(params->rgvarg[i - 1]);
        }
        VARIANT ignored;
        VariantInit(&ignored);
        VARIANT* out = result ? result : &ignored;
        VariantInit(out);
        HRESULT hr = invoke(id, flags, arguments, out);
        VariantClear(&ignored);
        return FAILED(hr) && exception ? exceptionOf(hr, exception) : hr;
    }

protected:
    virtual const std::vector<DispatchMember>& members() const = 0;
    /* Calls member id (flags as Invoke has them) with arguments, first first; a result
     * goes into *result (empty on entry). */
    virtual HRESULT invoke(DISPID id, WORD flags, const std::vector<VARIANT>& arguments,
                           VARIANT* result) = 0;

private:
    static HRESULT exceptionOf(HRESULT hr, EXCEPINFO* exception) {
        IErrorInfo* info = NULL;
        if (GetErrorInfo(0, &info) != S_OK || !info)
            return hr;
        *exception = EXCEPINFO();
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
        exception->scode = hr;
        info->Release();
        return DISP_E_EXCEPTION;
    }
};

} // namespace ov::os
