/* ov_env_li.h - the Lisp forms of ini files, session variables, files, folders and file
 * names (ov_ini.h, ov_env.h, ov_file.h).
 *
 * Each form is defined under the export's name less "_li". Arguments are strings unless
 * said otherwise and are taken whole; a missing or mistyped argument never prints: the form
 * answers nil or the default named here. Results of the tools calls that answer 0 on
 * success keep that sense; where the arguments do not fit, those forms answer their
 * failure code, never 0. */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the main ini file and session variables ---- */

/* (ov_Env_getIni group key) -> the value or nil. */
OV_TLC_API int ov_Env_getIni_li(void);
/* (ov_Env_getIniGroup group) -> the group as a field list in Lisp form, or nil. */
OV_TLC_API int ov_Env_getIniGroup_li(void);
/* (ov_Env_setIni group key [value]) -> the value, nil when it is empty or missing or when the
 * write failed; the value (empty when missing) is written once group and key are strings. */
OV_TLC_API int ov_Env_setIni_li(void);
/* (ov_Env_getSes [name]) -> the value or nil; without argument the list of every variable
 * ("name = value" strings) or nil. */
OV_TLC_API int ov_Env_getSes_li(void);
/* (ov_Env_setSes name [value]) -> the value, nil when empty; a name that is not a string
 * sets the empty name. */
OV_TLC_API int ov_Env_setSes_li(void);
/* (ov_Env_resetSes) -> nil; every session variable is deleted. */
OV_TLC_API int ov_Env_resetSes_li(void);
/* (ov_Env_split text) -> the ';'-separated items as strings, or nil. */
OV_TLC_API int ov_Env_split_li(void);
/* (ov_Env_parse "name = value") -> (name value). */
OV_TLC_API int ov_Env_parse_li(void);
/* (ov_Env_expandStr text) -> the text with its "%NAME%" references expanded. */
OV_TLC_API int ov_Env_expandStr_li(void);

/* ---- ini files ---- */

/* (ov_Ini_get file group key) -> the value (expanded) or nil. */
OV_TLC_API int ov_Ini_get_li(void);
/* (ov_Ini_getAbsolute file group key) -> the value without expansion, or nil. */
OV_TLC_API int ov_Ini_getAbsolute_li(void);
/* (ov_Ini_set file group key [value]) -> the value, nil when empty or when the write failed;
 * written once the three names are strings. */
OV_TLC_API int ov_Ini_set_li(void);
/* (ov_Ini_getGroup file group) -> the group as a field list in Lisp form, or nil. */
OV_TLC_API int ov_Ini_getGroup_li(void);
/* (ov_Ini_setGroup file group ((name value) ...)) -> T when every field was written. */
OV_TLC_API int ov_Ini_setGroup_li(void);
/* (ov_Ini_removeGroup file group) -> T when the group was removed, else nil. */
OV_TLC_API int ov_Ini_removeGroup_li(void);
/* (ov_Ini_viewCache), (ov_Ini_resetCache) -> no value. */
OV_TLC_API int ov_Ini_viewCache_li(void);
OV_TLC_API int ov_Ini_resetCache_li(void);

/* ---- files and folders ---- */

/* (ov_File_delete pattern [list-flag]) -> the number of files deleted (0 when the pattern
 * is not a string). */
OV_TLC_API int ov_File_delete_li(void);
/* (ov_File_move from to) -> 0 when moved, -1 otherwise. */
OV_TLC_API int ov_File_move_li(void);
/* (ov_File_copy from to), (ov_File_append target source) -> 0 when done, 1 otherwise. */
OV_TLC_API int ov_File_copy_li(void);
OV_TLC_API int ov_File_append_li(void);
/* (ov_File_exists file) -> T or nil. */
OV_TLC_API int ov_File_exists_li(void);
/* (ov_File_length file) -> the length in bytes as a real, nil when it cannot be read. */
OV_TLC_API int ov_File_length_li(void);
/* (ov_File_getTime file) -> the modification time (seconds since 1970) as a real, or nil. */
OV_TLC_API int ov_File_getTime_li(void);
/* (ov_File_setTime file time) -> 0 when set, -1 when it failed, 1 (nothing done) when the
 * arguments do not fit or the time is not above 0. */
OV_TLC_API int ov_File_setTime_li(void);
/* (ov_File_cmpTime a b) -> -1, 0 or 1 (see ov_File_cmpTime), or nil. */
OV_TLC_API int ov_File_cmpTime_li(void);
/* (ov_Dir_create dir), (ov_Dir_delete dir) -> 0 when done, -1 otherwise. */
OV_TLC_API int ov_Dir_create_li(void);
OV_TLC_API int ov_Dir_delete_li(void);
/* (ov_Dir_exists dir) -> T or nil. */
OV_TLC_API int ov_Dir_exists_li(void);
/* (ov_Dir_change dir) -> 0 or -1; nil when the argument is not a string. */
OV_TLC_API int ov_Dir_change_li(void);
/* (ov_Dir_current) -> the current folder or nil. */
OV_TLC_API int ov_Dir_current_li(void);
/* (ov_Dir_getParent dir) -> the parent folder or nil. */
OV_TLC_API int ov_Dir_getParent_li(void);
/* (ov_Dir_list pattern) -> the names found, or nil. */
OV_TLC_API int ov_Dir_list_li(void);

/* ---- file names (nil when the first argument is not a string) ---- */

/* (ov_Fname_fixDir dir) -> dir with a trailing '\'. */
OV_TLC_API int ov_Fname_fixDir_li(void);
/* (ov_Fname_addExt name [ext]) -> the name with the extension put in place. */
OV_TLC_API int ov_Fname_addExt_li(void);
/* (ov_Fname_extractPath name), (ov_Fname_rmvPath name), (ov_Fname_extractExt name),
 * (ov_Fname_rmvExt name) -> the path part / the name without path / the extension / the
 * name without extension. */
OV_TLC_API int ov_Fname_extractPath_li(void);
OV_TLC_API int ov_Fname_rmvPath_li(void);
OV_TLC_API int ov_Fname_extractExt_li(void);
OV_TLC_API int ov_Fname_rmvExt_li(void);
/* (ov_Fname_fullPath [name]) -> the absolute path (of the empty name without argument). */
OV_TLC_API int ov_Fname_fullPath_li(void);
/* (ov_Fname_createTemp) -> a new temporary file name, or nil. */
OV_TLC_API int ov_Fname_createTemp_li(void);

#ifdef __cplusplus
}
#endif
