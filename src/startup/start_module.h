/* start_module.h - the start-up application's parts as its own files see each other: the
 * Lisp table, the handlers of its own Lisp functions and the module's internal calls. Host
 * main thread only. */
#pragma once

#include <cstddef>
#include <string>

#include "ov_app.h"
#include "ov_fld.h"
#include "ov_start.h"
#include "tchar.h"

using tstring = std::basic_string<TCHAR>;

/* The message key of the application's texts, and the message format that prints a text as
 * it stands. */
inline constexpr char kStartMessageKey[] = "STRT";
inline constexpr int kMessageAsItIs = 1;

/* ---- the Lisp table ---- */

/* One Lisp function the application defines in every drawing. */
struct OvStartLispFunction {
    const TCHAR* name;
    OvLispHandler handler;
};

/* The application's Lisp functions in the order they are added; their number in *count. */
const OvStartLispFunction* ov_Start_lispTable(size_t* count);

/* ---- the application list ---- */

/* Destroy the loaded list / the reload list (null afterwards). */
void ov_AppList_clearLoadedApps(void);
void ov_AppList_clearReloadApps(void);
/* The reload choice: a new field list (the caller destroys it) with one integer field per
 * name of the reload list, in its order: 1 to load the application again, 0 not to, as the
 * main ini file's GENERAL/APP_RELOAD_FLAG says (1 none, 2 the user's choice in the two-list
 * dialog, anything else all). NULL when there is no reload list. */
ov_FldList* ov_AppList_getReloadChoice(void);

/* Lisp functions of the application list (each answers the host's status). */
int ov_AppList_addApp_li(void);
int ov_AppList_delApp_li(void);
int ov_AppList_getLoadedApps_li(void);
int ov_AppList_getReloadApps_li(void);
int ov_AppList_clearLoadedApps_li(void);
int ov_AppList_clearReloadApps_li(void);
int ov_AppList_reset_li(void);

/* ---- the document-management commands ---- */

/* Makes the editor reactor that runs the document-management system's script when DMSINIT
 * or DMSTB ends (removing an earlier one first) and adds it to the editor. */
void ov_Start_addEditorReactor(void);
/* Deletes the scripts the document-management system left, then detaches the reactor from
 * the editor and deletes it; nothing when there is none. */
void ov_Start_removeEditorReactor(void);
/* The text as a Lisp string literal: in double quotes, with backslashes and double quotes
 * escaped. */
tstring ov_Start_lispString(const tstring& text);

/* ---- border nodes ---- */

/* Lisp functions of the border nodes (border_lisp.cpp; each answers the host's status):
 *   (ov_Border_addNode "name" point)   T when written; other arguments: a usage alert, nil
 *   (ov_Border_getNodes)               ((name point) ...) or nil
 *   (ov_Border_getNode "name")         the point or nil
 *   (ov_Border_showNode "name")        erases the node's markers, then inserts one at it
 *   (ov_Border_hideNode "name")        erases the node's markers
 *   (ov_Border_showNodes) / (ov_Border_hideNodes)   the same for every node
 *        these four answer T when the drawing has border nodes at all, else nil
 *   (ov_Border_editNodes)              the editing dialog; T
 *   (ov_Border_updateDrawingWithBorderNodes path)   T when the other drawing's nodes were
 *                                      written into the current one, else nil */
int ov_Border_addNode_li(void);
int ov_Border_getNodes_li(void);
int ov_Border_getNode_li(void);
int ov_Border_showNodes_li(void);
int ov_Border_updateDrawingWithBorderNodes_li(void);
int ov_Border_editNodes_li(void);
int ov_Border_showNode_li(void);
int ov_Border_hideNode_li(void);
int ov_Border_hideNodes_li(void);

/* ---- the application's own handlers: presence, aliases, errors, outside programs ---- */

/* (ov_Start_isLoaded) -> T. */
int ov_Start_isLoaded_li(void);
/* (ov_Alias_get "name") -> the alias text (at most 512 characters), or nil. */
int ov_Alias_get_li(void);
/* (ov_Alias_put "name" ["value"]) -> T when the tools library answers 1, else nil; a
 * missing or non-text value deletes the alias. */
int ov_Alias_put_li(void);
/* (ov_Alias_putFromFldList fieldlist) -> T when every field was set as an alias, else nil. */
int ov_Alias_putFromFldList_li(void);

/* The error list of the application's own error module (its list, default outputs and log
 * file name, "OV_ERROR.LOG" at first; no other module queues into it). A wrong argument
 * prints the form's usage with "Insufficient" (none) or "Incorrect" (wrong kind). No value,
 * except ov_Error_setDefaultOutput: the earlier default, or nil on a wrong argument. */
int ov_ErrorLogFile_set_li(void);
int ov_Error_setDefaultOutput_li(void);
int ov_Error_clearAll_li(void);
int ov_Error_outputCurr_li(void);
int ov_Error_outputAll_li(void);
int ov_Error_outputAllToStdErr_li(void);
int ov_Error_outputAllToLogFile_li(void);
int ov_Error_outputAllToDialog_li(void);

/* The commands that start outside programs without waiting, each argument passed as one
 * (C:ov_VelkoLanternview, C:ov_VelkoClasher, C:ov_VelkoStewardry,
 * C:ov_VelkoConfigurationEditor, C:ov_OXRelationshipManager, C:ov_VelkoClassEditor); a
 * program that cannot be found or started is reported in a box. No value. */
int ov_VelkoLanternview_li(void);
int ov_VelkoClasher_li(void);
int ov_VelkoStewardry_li(void);
int ov_VelkoConfigurationEditor_li(void);
int ov_OXRelationshipManager_li(void);
int ov_VelkoClassEditor_li(void);

/* (ov_GetAcadLangCode) -> the host's product locale id in lower-case hexadecimal. */
int ov_GetAcadLangCode_li(void);
/* (ov_GetWayfarerPath) -> ov_Start_viewerPath, or nil when it is empty. */
int ov_GetWayfarerPath_li(void);
/* True when version is newer than the other: their decimal numbers separated by dots, read
 * from the start up to the first other character, compared in order, a missing number
 * counting as 0 (10.0 is newer than 9.0, 9.0 newer than 8.11, 9 and 9.0 are the same). */
bool ov_Start_versionIsNewer(const tstring& version, const tstring& than);
/* The program path of the newest viewer registered under HKEY_LOCAL_MACHINE
 * "Software\Harlenby\Wayfarer" (its "ProgramPath", a backslash added when missing, and
 * "Wayfarer.exe"); empty when no version above 0 with a path is registered. */
tstring ov_Start_viewerPath(void);
