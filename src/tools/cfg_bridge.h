/* cfg_bridge.h - inside the tools library: the configuration server's service objects, COM
 * text conversions and the alert bridge to the common-dialog library. Not exported. */
#pragma once

#include "cfg_server.h"
#include "os_com.h"
#include "os_text.h"
#include "os_wintypes.h"

/* New references to the server and its services, connecting on the first request (one
 * connection per process until ov_Global_destroyData). NULL when the object is missing. The
 * caller releases what it gets. */
ICfgServer* ov_CfgServer_getMain();
IMsgTranslator* ov_CfgServer_getTranslator();
IIniService* ov_CfgServer_getIni();
IFileService* ov_CfgServer_getFileService();
/* Releases the server and its services; the next request connects again. */
void ov_CfgServer_destroy();

/* The file service's answers and revalidation (0 and nothing without a service). */
int ov_FileService_exists(const TCHAR* path);
int ov_FileService_dirExists(const TCHAR* path);
void ov_FileService_revalidate(const TCHAR* path);

/* A new COM text of a text of the build's width (NULL counts as empty); the caller frees it
 * with SysFreeString. NULL when memory runs out. */
BSTR ov_Bstr_fromText(const TCHAR* text);
/* A COM text in the build's width (NULL gives an empty text). */
ov::os::tstring ov_Bstr_toText(BSTR text);

/* A COM text of the caller's argument, freed when it goes out of scope. */
using ov::os::ComText;

/* Takes over a COM text: its text in the build's width, the COM text freed. */
inline ov::os::tstring takeText(BSTR text) {
    ov::os::tstring result = ov_Bstr_toText(text);
    SysFreeString(text);
    return result;
}

/* A variant holding a 32-bit index (nothing to clear). */
inline VARIANT indexVariant(LONG index) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

/* Shows a message box through the common-dialog library's alert (style: a Windows
 * message-box style) and returns its result; 0 when that library or its alert is missing,
 * after the library's own error box when it cannot be loaded. The library is released again
 * after the alert. */
int ov_Alert_show(const TCHAR* text, const TCHAR* caption, UINT style);
/* A new reference to the common-dialog library (loading it from the product's bin directory
 * when needed), which the caller releases with FreeLibrary; NULL after an error box when it
 * cannot be loaded. */
HMODULE ov_Alert_loadDialogLibrary();

/* Places of an alert's text and caption: three messages of at most 256 characters each. */
enum { kAlertTextSize = 1024 };
/* Appends ov_Msg(defaultText, key, format) to text (kAlertTextSize places), cut to fit. */
void ov_Alert_appendMessage(TCHAR* text, const char* defaultText, const char* key, int format);

/* A new reference to a module of the product: the module already loaded, else the one at
 * the full path of moduleName + ".dll" in the product's bin directory. The caller releases it
 * with FreeLibrary. NULL when it cannot be loaded. */
HMODULE ov_Module_loadFromBin(const TCHAR* moduleName);
