/* ov_sys.h - the product's directories, starting processes, versions and two process-wide
 * markers for other modules.
 *
 * The directories come from session variables (ov_env.h), the group GENERAL of the main
 * ini file "ov.ini" and each other:
 *   OX       network (installation) directory, empty when not set;
 *   OXWS     local directory, else the network directory;
 *   OXTMP    temp directory, else the local directory + "oxtmp\";
 *   OXSES    the number of this process's temp subfolder (session variable only);
 *   OXSPECS  specs directory, else the network directory + "specs";
 *   OV_DEV_BIN_DIR, OV_BIN_DIR  binaries directory (ini only), else network + "bin".
 * Every directory returned ends with a backslash and is lower-cased, and so is every name
 * built from one. Directory results go to a caller buffer of 512 places (text cut at 511
 * characters); each function returns that buffer, but a name built from a directory that
 * does not fit is refused (NULL), never cut. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- directories ---- */

OV_TLS_API TCHAR* ov_Sys_getNetDir(TCHAR* dst);
OV_TLS_API TCHAR* ov_Sys_getLocalDir(TCHAR* dst);
/* The temp directory; with perSession non-zero its subfolder of this process, made on the
 * first such call under the first number from 1 to 1000 whose folder this call could
 * create (a folder another process made is never shared) and kept for the process as the
 * session variable OXSES. The folder returned is created when missing (the path is
 * returned also when that fails). An OXTMP from the ini file is kept as session variable. */
OV_TLS_API TCHAR* ov_Sys_getTempDir(TCHAR* dst, int perSession);
/* The specs directory, followed by subDir and a backslash when subDir is not
 * empty. The directory found in the ini file or made by default is kept as the session
 * variable OXSPECS. */
OV_TLS_API TCHAR* ov_Sys_getSpecDir(TCHAR* dst, const TCHAR* subDir);
OV_TLS_API TCHAR* ov_Sys_getBinDir(TCHAR* dst);
/* The directory followed by fileName (these and ov_Sys_getTempName lower-case the whole);
 * NULL, with dst empty, when the whole would not fit 512 places. */
OV_TLS_API TCHAR* ov_Sys_getNetName(TCHAR* dst, const TCHAR* fileName);
OV_TLS_API TCHAR* ov_Sys_getLocalName(TCHAR* dst, const TCHAR* fileName);
OV_TLS_API TCHAR* ov_Sys_getBinName(TCHAR* dst, const TCHAR* fileName);
OV_TLS_API TCHAR* ov_Sys_getSpecName(TCHAR* dst, const TCHAR* subDir, const TCHAR* fileName);
/* The temp directory (as ov_Sys_getTempDir) followed by fileName when it is not NULL; NULL,
 * with dst empty, when the whole would not fit. */
OV_TLS_API TCHAR* ov_Sys_getTempName(TCHAR* dst, const TCHAR* fileName, int perSession);
/* A file of the binaries subfolder of the host release (the session variable ACADVER; the
 * binaries directory itself when not set). With useFallback non-zero and a fileName, the
 * binaries directory's file when the subfolder has none. Without the fallback the subfolder
 * is created when missing. dst receives the path. */
OV_TLS_API void ov_Sys_getVersionBinName(TCHAR* dst, const TCHAR* fileName, int useFallback);

/* ---- settings, processes and versions ---- */

/* 1 when ini GENERAL/ShowModeSelectionGUI is "1", else 0. */
OV_TLS_API int ov_Sys_getShowModeSelectGUI(void);
/* Writes "1" (on non-zero) or "0" there: 0 when written, 1 on failure. */
OV_TLS_API int ov_Sys_setShowModeSelectGUI(int on);
/* Starts the program command (a path, which may hold blanks) with the arguments args (a
 * Windows command line, or NULL), never through a shell; with wait non-zero waits until it
 * ends. 1 when it was started; 0 otherwise, with "Unable to start the new process:", the
 * command and the system's reason in errBuf when given (errLen places, terminator
 * included). */
OV_TLS_API int ov_Sys_createProcess(const TCHAR* command, const TCHAR* args, int wait,
                                    TCHAR* errBuf, int errLen);
/* As ov_Sys_createProcess, with the arguments as argCount texts of args (a NULL entry is
 * an empty text), each reaching the program as one argument exactly as it stands: blanks
 * and double quotes are not read as separators or quoting. 0 with the error text also for
 * an empty command or a negative count. */
OV_TLS_API int ov_Sys_createProcessArgv(const TCHAR* command, const TCHAR* const* args,
                                        int argCount, int wait, TCHAR* errBuf, int errLen);
/* The product version "vv.vv.vv.vv" of a module loaded in the process, from its version
 * record, in a static buffer; NULL for NULL, a module not loaded or one without a record. */
OV_TLS_API TCHAR* ov_Sys_getVersionNumber(const TCHAR* moduleName);
/* The installed version of the product of that display name, as its uninstall entry holds
 * it with the character three places before the end made a '.' (versions shorter than 3
 * characters are given as they are), in a static buffer: empty when no entry matches,
 * NULL when the uninstall entries cannot be read. */
OV_TLS_API TCHAR* ov_Sys_getProductVersion(const TCHAR* displayName);

/* ---- markers for other modules ---- */

/* Remembers a copy of drawingName and flag (replacing what was remembered); returns the
 * remembered name (NULL when memory ran out or for NULL). */
OV_TLS_API TCHAR* ov_Drawing_IgnoreSaveEvents(const TCHAR* drawingName, char flag);
/* The remembered flag when drawingName equals the remembered name without regard to case,
 * else 0. */
OV_TLS_API char ov_Drawing_IsSaveIgnored(const TCHAR* drawingName);
typedef unsigned int (*ov_FuncTrackObject)(unsigned int a, unsigned int b, unsigned int c);
/* Stores the hook (NULL allowed) and returns it. */
OV_TLS_API ov_FuncTrackObject ov_RM_setFuncTrackObject(ov_FuncTrackObject fn);
/* The stored hook's result for (a, b, c); 0 without a hook. */
OV_TLS_API unsigned int ov_RM_callFuncTrackObject(unsigned int a, unsigned int b, unsigned int c);

#ifdef __cplusplus
}
#endif
