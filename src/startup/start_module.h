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
