/* os_typelib.h - type libraries and their registration in the registry store.
 *
 * A type library here is a small record of "Name=Value" lines (UTF-8):
 *     LIBID={8F0C0A4E-...}     the library's identifier (required)
 *     VERSION=1.0              major.minor, decimal (required)
 *     LCID=0                   locale, decimal (optional, 0)
 *     NAME=Plant Tools 1.0     the text registered for the library (optional)
 *     FLAGS=0                  library flags, decimal (optional, 0)
 * kept either as a file of its own or as the resource TYPELIB 1 of a module (ov_add_resources
 * TYPELIB <file>); a module's record is read from the file, no code of it runs.
 *
 * Registration writes, as Windows does, below HKEY_CLASSES_ROOT\TypeLib\{libid}\<major.minor>
 * (hexadecimal): the default value NAME, "<lcid>\win32" = the library's full path, "FLAGS"
 * and "HELPDIR" (the library's folder). Unregistering removes the version's key and the
 * library's key when no other version is left. */
#pragma once

#include "os_com.h"

typedef const OLECHAR* LPCOLESTR;

enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };
enum REGKIND { REGKIND_DEFAULT = 0, REGKIND_REGISTER = 1, REGKIND_NONE = 2 };

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

#define TYPE_E_REGISTRYACCESS ((HRESULT)0x8002801C)
#define TYPE_E_LIBNOTREGISTERED ((HRESULT)0x8002801D)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802B)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4A)

/* A loaded type library. */
struct ITypeLib : IUnknown {
    /* {00020402-0000-0000-C000-000000000046} */
    static constexpr IID iid = {0x00020402, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    /* The library's attributes in *attributes, released with ReleaseTLibAttr. */
    virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;
    /* With index -1, the library's documentation: *docString its NAME; name, help context
     * and help file are empty. Any out argument may be NULL. TYPE_E_ELEMENTNOTFOUND for
     * another index (the record describes no types). */
    virtual HRESULT GetDocumentation(int index, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
};

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the type library of a file (a record or a module holding one, Windows path) into
 * *library; with REGKIND_REGISTER (or REGKIND_DEFAULT) it is registered too.
 * TYPE_E_CANTLOADLIBRARY when the file cannot be read or holds no valid record,
 * TYPE_E_REGISTRYACCESS when the registration fails; E_POINTER for NULL arguments. */
OV_OS_API HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library);
/* Registers a loaded library under the file fullPath (Windows path) with helpDir (NULL:
 * the file's folder). */
OV_OS_API HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDir);
/* Removes the registration of a library version. TYPE_E_LIBNOTREGISTERED when it is not
 * registered. */
OV_OS_API HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                    SYSKIND syskind);

#ifdef __cplusplus
}
#endif
