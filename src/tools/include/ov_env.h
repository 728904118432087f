/* ov_env.h - session variables and the expansion of "%NAME%" references.
 *
 * Session variables are named texts that live as long as the process and are shared by
 * every module loaded into it. Names are found without regard to case and keep the
 * spelling of their first setting; values are kept exactly as given. Static results stay
 * valid until the next call of the same function. */
#pragma once

#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- session variables ---- */

/* The value of the session variable in a static buffer, or NULL when it is not set. */
OV_TLS_API TCHAR* ov_Env_getSes(const TCHAR* name);
OV_TLS_API TCHAR* ov_Env_getSesLocal(const TCHAR* name);
/* Sets the variable to a copy of value; a NULL or empty value deletes it. 1 when the name
 * was not set before, 0 when it was (also when memory runs out: nothing changes then). */
OV_TLS_API int ov_Env_setSes(const TCHAR* name, const TCHAR* value);
OV_TLS_API int ov_Env_setSesLocal(const TCHAR* name, const TCHAR* value);
/* Deletes every session variable. */
OV_TLS_API void ov_Env_resetSes(void);
OV_TLS_API void ov_Env_resetSesLocal(void);
/* Every variable as a line "name = value", in the order they were first set, as a new
 * string list the caller destroys. NULL when no variable was ever set or memory runs out. */
OV_TLS_API ov_StrList* ov_Env_getSesList(void);
/* Marks the session as owned by an application. */
OV_TLS_API void ov_Env_setSesApp(void);

/* ---- expansion ---- */

/* A copy of text in a static buffer (at most 511 characters, longer results cut) with each
 * "%NAME%" replaced by ov_Env_expandVar's value and each "%%" by one '%'. Empty for NULL. */
OV_TLS_API TCHAR* ov_Env_expandStr(const TCHAR* text);
/* When text[*pos] is '%': reads the name up to the next '%' or the end (at most 255
 * characters count), moves *pos past it and its closing '%', and returns in a static buffer
 * the value of the first source that has the name: the session variable, the key of group
 * GENERAL of the main ini file (alias-expanded), the process environment. An empty text for
 * an empty or unknown name, or when text[*pos] is not '%' (*pos unchanged then). */
OV_TLS_API TCHAR* ov_Env_expandVar(const TCHAR* text, int* pos);
/* The items of text between ';', each trimmed, as a new string list the caller destroys
 * (an item between two ';' with only blanks is an empty text; a run of ';' gives nothing).
 * NULL for NULL, a text without items or when memory runs out. */
OV_TLS_API ov_StrList* ov_Env_split(const TCHAR* text);
/* The value of key in group of an ini file read by the operating system's own ini reader
 * (at most 255 characters) in a static buffer; NULL when it is empty or missing. */
OV_TLS_API TCHAR* ov_Env_getWin(const TCHAR* file, const TCHAR* group, const TCHAR* key);

#ifdef __cplusplus
}
#endif
