/* ov_cfg.h - the bridge to the product's configuration server (configuration directory,
 * application group, base section name, file existence through its file service) and to
 * the help library.
 *
 * The server is a COM component found at run time on first use; nothing is created when the
 * library loads. Without a server every query answers empty or 0 and every file and folder
 * counts as missing. */
#pragma once

#include "os_wintypes.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Releases the configuration server and its services; the next request makes a new
 * connection (also after a connection that failed). Can't fail. */
OV_TLS_API void ov_Global_destroyData(void);

/* The configuration directory in dst (512 places), with a trailing backslash, as the server
 * spells it (lower-cased it could name a twin folder that differs only in case); empty
 * without a server, when the server has none, or when it does not fit. Asked of the server on
 * every call. Returns dst (NULL for a NULL dst). */
OV_TLS_API TCHAR* ov_Sys_getCfgDir(TCHAR* dst);
/* ov_Sys_getCfgDir followed by fileName lower-cased, in dst (512 places). Without a server
 * that is fileName alone. Returns dst; NULL, dst emptied, when the whole does not fit (a name
 * is never cut to the name of another file). */
OV_TLS_API TCHAR* ov_Sys_getCfgName(TCHAR* dst, const TCHAR* fileName);
/* Why the settings cannot be read or kept, as a sentence's end in dst (maxLen places, cut to
 * fit): the registered configuration folder is missing, a loop of links, a file or cannot be
 * written, or its ov.ini is a loop, no file, unreadable or binary data; or no folder is
 * registered because the registry file named (os_registry.h) does not exist. 1 with the
 * reason; 0 (dst emptied) when nothing is wrong, or no folder is registered otherwise. */
OV_TLS_API int ov_Sys_getCfgProblem(TCHAR* dst, int maxLen);
/* The server's application group, at most maxLen characters, in dst (maxLen + 1 places).
 * 1 when the server gave a non-empty group; 0 otherwise (dst empty; a NULL dst untouched). */
OV_TLS_API int ov_Sys_getApplicationGroup(TCHAR* dst, int maxLen);
/* Gives the server a new application group. 1 when handed over; 0 for a NULL name or
 * without a server. */
OV_TLS_API int ov_Sys_setApplicationGroup(const TCHAR* name);
/* The server's base section name in a buffer of the library (at most 255 characters),
 * asked once: after the first non-empty answer the buffer is returned as it is. Empty
 * (and asked again next time) without a server. Never NULL. */
OV_TLS_API const TCHAR* ov_Orvane_getBaseSectionName(void);

/* 1 when the server's file service knows path as an existing file (ov_File_exists) or
 * folder (ov_Dir_exists); 0 otherwise, and always 0 without a server: the file system
 * itself is not asked. */
OV_TLS_API int ov_File_exists(const TCHAR* path);
OV_TLS_API int ov_Dir_exists(const TCHAR* path);
/* Tells the file service that path changed (cached ini files there are read again).
 * Nothing happens without a server. */
OV_TLS_API void ov_File_revalidate(const TCHAR* path);

/* The help library's functions of the same names, loaded on demand from the product's bin
 * directory. Each answers the help function's result; 0 when the library or the function is
 * missing (a missing library, or missing HTML support, is told to the user in an alert
 * first; a missing function is not). */
OV_TLS_API int ov_Help_Initialize(void);
OV_TLS_API int ov_Help_DisplayContext(HWND parent, const TCHAR* helpFile, const TCHAR* text,
                                      LONG context);
OV_TLS_API int ov_Help_DisplayTopic(HWND parent, const TCHAR* helpFile, const TCHAR* text);
/* The address of an export of the help library (loading it as above), NULL when missing. */
OV_TLS_API void* ov_Help_getProc(const TCHAR* name);

#ifdef __cplusplus
}
#endif
