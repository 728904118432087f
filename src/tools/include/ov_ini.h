/* ov_ini.h - ini files and aliases.
 *
 * An ini file is text in named groups of "key = value" lines; group and key names compare
 * without regard to case. Most operations go through the configuration server's ini service
 * (which caches and writes the files); the ov_Ini_* functions marked "direct" read or
 * rewrite the file themselves. Values read through the service pass through alias
 * expansion: a process-wide table of aliases replaces each "%NAME%" in a value.
 *
 * Without the ini service every read gives NULL and every write reports failure in its own
 * convention (noted per function: ov_Ini_set answers 0 when written). Static results stay
 * valid until the next call that fills the same buffer. */
#pragma once

#include <stdio.h>

#include "ov_fld.h"
#include "ov_strlist.h"
#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- values through the ini service ---- */

/* The service's value of key in group of file, at most maxLen characters (maxLen above
 * 1024 counts as 1024), alias-expanded when expand is non-zero, with leading white space
 * removed, in the library's value buffer (shared with ov_Ini_get, ov_Ini_getAbsolute and
 * ov_Env_getIni). NULL without a service, when the value is missing or when it is empty
 * after trimming. */
OV_TLS_API TCHAR* ov_Ini_getValue(const TCHAR* file, const TCHAR* group, const TCHAR* key,
                                  int expand, int maxLen);
/* ov_Ini_getValue with expansion (get) or without (getAbsolute), at most 512 characters. */
OV_TLS_API TCHAR* ov_Ini_get(const TCHAR* file, const TCHAR* group, const TCHAR* key);
OV_TLS_API TCHAR* ov_Ini_getAbsolute(const TCHAR* file, const TCHAR* group, const TCHAR* key);
/* Sets the value (adding group, key and file as needed). 0 when written; 1 when the service
 * refused or is missing. */
OV_TLS_API int ov_Ini_set(const TCHAR* file, const TCHAR* group, const TCHAR* key,
                          const TCHAR* value);
/* ov_Ini_set (its result stored through statusOut when given), then reads the value back
 * without expansion: 1 when it equals value without regard to case, else 0. */
OV_TLS_API int ov_Ini_setAndVerify(const TCHAR* file, const TCHAR* group, const TCHAR* key,
                                   const TCHAR* value, int* statusOut);

/* ---- groups through the ini service ---- */

/* The items of a group as a new field list of character fields (upper-cased key names, in
 * the service's order) that the caller destroys with ov_FldList_destroy. Items with an
 * empty name are left out, and so are items with an empty value unless withNulls is
 * non-zero; values are alias-expanded (at most 1024 characters) when expand is non-zero.
 * NULL without a service, for a missing group, a group without items or when memory runs
 * out. */
OV_TLS_API ov_FldList* ov_IniService_getGroup(const TCHAR* file, const TCHAR* group, int expand,
                                              int withNulls);
/* ov_IniService_getGroup with (expand, withNulls) = (1, 0), (1, 1), (0, 0), (expand, 0). */
OV_TLS_API ov_FldList* ov_Ini_getGroup(const TCHAR* file, const TCHAR* group);
OV_TLS_API ov_FldList* ov_Ini_getGroupWithNulls(const TCHAR* file, const TCHAR* group);
OV_TLS_API ov_FldList* ov_Ini_getGroupAbsolute(const TCHAR* file, const TCHAR* group);
OV_TLS_API ov_FldList* ov_Ini_getGroupValues(const TCHAR* file, const TCHAR* group, int expand);
/* The names of the file's groups that begin with prefix (without regard to case; a NULL or
 * empty prefix takes all), in the service's order, as a new string list the caller destroys
 * (it may be empty). NULL when the file has no groups, without a service or when memory
 * runs out. */
OV_TLS_API ov_StrList* ov_Ini_findPrefixGroups(const TCHAR* file, const TCHAR* prefix);
OV_TLS_API ov_StrList* ov_Ini_findAllGroups(const TCHAR* file);
/* Adds an empty group: 1 when added; 0 when it exists, the service refused or is missing. */
OV_TLS_API int ov_Ini_addGroup(const TCHAR* file, const TCHAR* group);
/* Removes a group with its items: 1 when removed, else 0 (note: the opposite sense of
 * ov_Ini_set). */
OV_TLS_API int ov_Ini_removeGroup(const TCHAR* file, const TCHAR* group);
/* Replaces the group by the fields of list (each field's text form, at most 1024
 * characters; fields without one are left out). 1 when the group exists afterwards and
 * every field was written; 0 otherwise. */
OV_TLS_API int ov_Ini_setGroupEx(const TCHAR* file, const TCHAR* group, ov_FldList* list);
/* Empties the group (adding it when missing), then puts the fields of list into it as
 * ov_Ini_setGroupEx does. 1 when done; 0 when the group cannot be added, found or emptied,
 * or a field cannot be written. */
OV_TLS_API int ov_Ini_updateGroup(const TCHAR* file, const TCHAR* group, ov_FldList* list);
/* Writes each field of list (its text form, at most 512 characters) with ov_Ini_set; with
 * onlyExisting non-zero only fields whose key already has a value. 0 when the file is not
 * writable, or when any field had no readable name, no text form or could not be written
 * (the other fields are still written); otherwise 1. */
OV_TLS_API int ov_Ini_setGroup(const TCHAR* file, const TCHAR* group, ov_FldList* list,
                               int onlyExisting);
/* The next free number for groups named "PREFIX.number": one more than the largest number
 * after the first '.' of the names that ov_Ini_findPrefixGroups finds (a part that is not
 * a number counts as 0), "0" when there is none; in a static buffer of its own. */
OV_TLS_API TCHAR* ov_Ini_getNextIncrSuffix(const TCHAR* file, const TCHAR* prefix);
/* The text after the first '.' of name, or name itself when it has none. */
OV_TLS_API const TCHAR* ov_Ini_getGroupNameSuffix(const TCHAR* name);
/* The service's cache: forget every file (reset), list it on standard output (view). */
OV_TLS_API void ov_Ini_resetCache(void);
OV_TLS_API void ov_Ini_viewCache(void);
/* Revalidates file with the file service and has the ini service read it again. */
OV_TLS_API void ov_Ini_reload(const TCHAR* file);

/* ---- direct file access ---- */

/* Reads lines from the stream's position up to a header "[group]" (without regard to case
 * and surrounding blanks): 1 with the stream after that line, 0 at the end of the file. */
OV_TLS_API int ov_Ini_findGroup(FILE* stream, const TCHAR* group);
/* Removes leading white space from line in place. 1 when it then begins with '[': the text
 * up to ']' or the end, trimmed, is copied into nameOut (room for the line); 0 otherwise,
 * nameOut empty. */
OV_TLS_API int ov_Ini_getGroupName(TCHAR* line, TCHAR* nameOut);
/* The lines of the group in file, each left-trimmed, without empty lines and (unless
 * keepComments is non-zero) without ';' comments, as a new string list the caller
 * destroys. NULL when the file cannot be opened, the group is missing or has no lines. */
OV_TLS_API ov_StrList* ov_Ini_getGroupLines(const TCHAR* file, const TCHAR* group,
                                            int keepComments);
/* The "key = value" lines of the group with a key and a value, as a new field list of
 * character fields the caller destroys; NULL when there is none. */
OV_TLS_API ov_FldList* ov_Ini_getGroupItems(const TCHAR* file, const TCHAR* group);
/* Splits "key = value": the key is the text before the first '=', the value the text after
 * the '=' and any blanks and further '=' following it; both trimmed. keyOut and valueOut
 * need room for the line. Nothing happens for a NULL argument. */
OV_TLS_API void ov_Ini_parse(const TCHAR* line, TCHAR* keyOut, TCHAR* valueOut);
/* Rewrites file with the group's lines replaced by "name=text" lines of the fields of list
 * (text forms of at most 1024 characters) and one empty line; a missing group is added at
 * the end, a missing file is created. Every other line is kept whole. The new file is
 * written beside the old under a unique name and renamed over it, and rewrites of files of
 * one folder by several processes take turns, so no rewrite loses another's change. 1 when
 * the file was replaced; 0 otherwise (the file as it was). */
OV_TLS_API int ov_Ini_setGroupItems(const TCHAR* file, const TCHAR* group, ov_FldList* list);
/* Prints "Error reading Ini File" with the file, group and key names on the console;
 * returns the print's result. */
OV_TLS_API int ov_Ini_displayError(const TCHAR* file, const TCHAR* group, const TCHAR* key);

/* ---- the main ini file "ov.ini" in the configuration directory ---- */

/* ov_Ini_get, ov_Ini_set (0 when written), ov_Ini_getGroup and ov_Ini_displayError on the
 * main ini file, whose path is asked of the configuration server on every call. */
OV_TLS_API TCHAR* ov_Env_getIni(const TCHAR* group, const TCHAR* key);
OV_TLS_API int ov_Env_setIni(const TCHAR* group, const TCHAR* key, const TCHAR* value);
OV_TLS_API ov_FldList* ov_Env_getIniGroup(const TCHAR* group);
OV_TLS_API int ov_Env_displayIniError(const TCHAR* group, const TCHAR* key);

/* ---- aliases ---- */

/* Sets alias name to a copy of value (a NULL value deletes it). The result of
 * ov_FldList_modChar or ov_FldList_delFld; 0 for a NULL name or when the alias table cannot
 * be made. The table lives until the process ends. */
OV_TLS_API int ov_Alias_put(const TCHAR* name, const TCHAR* value);
OV_TLS_API int ov_Alias_del(const TCHAR* name);
/* ov_Alias_put of every field of list with its text form (at most 512 characters; empty
 * when it has none). 1, or 0 for a NULL list. */
OV_TLS_API int ov_Alias_putFromFldList(ov_FldList* list);
/* The alias's value, at most maxLen characters, into dst (emptied first; maxLen + 1
 * places): 1 when found, -2 when there is no such alias, 0 for a NULL argument or when no
 * alias was ever set. */
OV_TLS_API int ov_Alias_get(TCHAR* dst, const TCHAR* name, int maxLen);
/* Copies text into dst (maxLen + 1 places; output stops at maxLen characters) replacing
 * each "%NAME%" by the alias's value (at most 256 characters, not expanded again). An alias
 * that is not set stays as written; "%%" gives nothing; a '%' without a closing one is
 * dropped with the name after it. Names are at most 255 characters. Nothing is done for a
 * NULL dst or text. Returns 0. */
OV_TLS_API int ov_Alias_expandStr(TCHAR* dst, const TCHAR* text, int maxLen);

#ifdef __cplusplus
}
#endif
