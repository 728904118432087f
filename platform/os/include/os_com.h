/* os_com.h - COM-style objects on Linux: class and interface identifiers, reference-counted
 * interfaces, creation through a factory keyed by class identifier, COM strings (BSTR) and
 * variants as far as the product uses them.
 *
 * There is no out-of-process server, apartment or marshalling: every object lives in the
 * calling process and may be used from any thread. A component makes its classes known with
 * registerComClass, normally when its library is loaded. */
#pragma once

#include <stdint.h>

#include <atomic>
#include <new>

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           a.Data4[0] == b.Data4[0] && a.Data4[1] == b.Data4[1] && a.Data4[2] == b.Data4[2] &&
           a.Data4[3] == b.Data4[3] && a.Data4[4] == b.Data4[4] && a.Data4[5] == b.Data4[5] &&
           a.Data4[6] == b.Data4[6] && a.Data4[7] == b.Data4[7];
}
inline bool operator!=(const GUID& a, const GUID& b) {
    return !(a == b);
}

/* Result codes. */
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

/* Creation contexts (accepted and ignored: every object is in the process). */
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_ALL 0x17
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0

/* COM text: always wide, whatever the build's text width. A BSTR knows its length. */
typedef wchar_t OLECHAR;
typedef OLECHAR* BSTR;

/* Truths of COM: any non-zero value means yes; VARIANT_TRUE is what components answer. */
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

typedef uint16_t VARTYPE;
enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
};

struct IUnknown;
struct IDispatch;

/* A value of one of the types above. Owns its BSTR and its reference of an IUnknown or
 * IDispatch (an IDispatch is an IUnknown: punkVal reaches it too). */
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        BYTE bVal;
        short iVal;
        LONG lVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
    };
};

/* The base of every interface. */
struct IUnknown {
    /* Gives a new reference to the interface iid of this object in *object; E_NOINTERFACE
     * (and NULL) when the object has none, E_POINTER for a NULL object pointer. */
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    /* Counts one reference more; returns the new count. */
    virtual ULONG AddRef() = 0;
    /* Counts one reference less, deleting the object at zero; returns the new count. */
    virtual ULONG Release() = 0;
};

/* {00000000-0000-0000-C000-000000000046} */
inline constexpr IID IID_IUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/* Makes one object of a class, answering the interface iid (see CoCreateInstance). */
typedef HRESULT (*ComClassFactory)(REFIID iid, void** object);
/* The export "ov_CreateComObject" of a module serving classes: makes one object of class
 * clsid; REGDB_E_CLASSNOTREG for a class the module does not serve. */
typedef HRESULT (*ComServerCreate)(REFCLSID clsid, REFIID iid, void** object);

#ifdef __cplusplus
extern "C" {
#endif

/* Thread set-up and tear-down; kept for the callers' sake, they do nothing and succeed. */
OV_OS_API HRESULT CoInitialize(void* reserved);
OV_OS_API HRESULT CoInitializeEx(void* reserved, DWORD mode);
OV_OS_API void CoUninitialize(void);

/* Creates an object of a registered class and gives its interface iid in *object. A class
 * not registered is looked up in the registry: the default value of
 * HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names the module that serves it, which is
 * loaded and asked through its export "ov_CreateComObject" (a ComServerCreate).
 * REGDB_E_CLASSNOTREG for an unknown class, CLASS_E_NOAGGREGATION when outer is given,
 * E_POINTER for a NULL object pointer; otherwise the factory's result. *object is NULL on
 * every failure. */
OV_OS_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                   void** object);
/* Puts an object into its running state: in-process objects always are. E_INVALIDARG for
 * NULL. */
OV_OS_API HRESULT OleRun(IUnknown* object);

/* A new COM text copied from text (NULL gives NULL); NULL when memory runs out. */
OV_OS_API BSTR SysAllocString(const OLECHAR* text);
/* A new COM text of length characters copied from text (uninitialised, terminated, when
 * text is NULL). NULL when memory runs out. */
OV_OS_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
/* Frees a COM text; NULL is allowed. */
OV_OS_API void SysFreeString(BSTR text);
/* The length of a COM text in characters; 0 for NULL. */
OV_OS_API UINT SysStringLen(BSTR text);

/* Makes a variant empty (VT_EMPTY) without freeing anything. */
OV_OS_API void VariantInit(VARIANT* value);
/* Frees what a variant owns and makes it empty. E_INVALIDARG for NULL. */
OV_OS_API HRESULT VariantClear(VARIANT* value);
/* Clears target and makes it a copy of source (a new BSTR, a new reference). */
OV_OS_API HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Reads "{53D34AA7-32B0-4188-9B01-67BE1C455AE2}" (braces optional, either case). False, with
 * *guid unchanged, for anything else. */
OV_OS_API bool guidFromString(const char* text, GUID* guid);

/* "{53D34AA7-32B0-4188-9B01-67BE1C455AE2}": a GUID as the registry writes it. */
OV_OS_API tstring guidToString(const GUID& guid);

/* Makes a class known to CoCreateInstance; a second registration replaces the first. */
OV_OS_API void registerComClass(REFCLSID clsid, ComClassFactory factory);
/* Forgets a class (tests use it to take a component away). */
OV_OS_API void unregisterComClass(REFCLSID clsid);

/* The reference counting and QueryInterface of an object with one or more interfaces. Each
 * interface declares its identifier as "static constexpr IID iid"; IUnknown is answered
 * through the first. Objects start with one reference, the creator's. */
template <class First, class... Rest> class ComObject : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object =
            iid == IID_IUnknown ? static_cast<First*>(this) : interfaceOf<First, Rest...>(iid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    /* The interface of identifier iid among Interface and More; NULL when none. */
    template <class Interface, class... More> void* interfaceOf(REFIID iid) {
        if (iid == Interface::iid)
            return static_cast<Interface*>(this);
        if constexpr (sizeof...(More) > 0)
            return interfaceOf<More...>(iid);
        else
            return nullptr;
    }
    std::atomic<ULONG> references{1};
};

/* A new COM text of a text of the build's width (NULL counts as empty); the caller frees it
 * with SysFreeString. NULL when memory runs out. */
inline BSTR comTextOf(const TCHAR* text) {
#ifdef _UNICODE
    return SysAllocString(text ? text : L"");
#else
    return SysAllocString(fromUtf8(text ? text : "").c_str());
#endif
}

/* A COM text of a text of the build's width (NULL counts as empty), freed when it goes. */
class ComText {
public:
    explicit ComText(const TCHAR* text) : m_text(comTextOf(text)) {}
    ~ComText() { SysFreeString(m_text); }
    ComText(const ComText&) = delete;
    ComText& operator=(const ComText&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

/* Gives the creator's reference of a new object as interface iid: the factory body of a
 * class with one interface. */
template <class Object> HRESULT createComObject(REFIID iid, void** object) {
    Object* made = new (std::nothrow) Object();
    if (!made)
        return E_OUTOFMEMORY;
    HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

} // namespace ov::os
