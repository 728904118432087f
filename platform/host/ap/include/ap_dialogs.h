/* ap_dialogs.h - the host's small dialogs that applications call: the alert box, the file
 * dialog, the colour dialog and the linetype dialog. Each asks the answerer (os_answer.h), so
 * a script, the terminal user or the default answers it and the transcript records it. */
#pragma once

#include "ap_export.h"
#include "db_ids.h"
#include "rx_resbuf.h"

/* acedGetFileD flags. */
#define OV_GETFILED_SAVE 1 /* a new file (a save dialog asking before replacing a file) */

/* Shows text in a message box with an OK button, captioned with the host's name. RTNORM, or
 * RTERROR for a NULL text. */
HOST_AP_API int acedAlert(const TCHAR* text);

/* Asks for a file: an open dialog for an existing file, or with OV_GETFILED_SAVE a save
 * dialog. title NULL gives the dialog's own; defaultName is the name (or folder\name) it
 * starts with; extension ("dwg", several as "dwg;dxf", NULL or empty for any) makes its
 * filter and is added to a name without one. RTNORM with the full Windows path as an RTSTR
 * in result (its old text freed), RTCAN when cancelled, RTERROR for a NULL result. */
HOST_AP_API int acedGetFileD(const TCHAR* title, const TCHAR* defaultName, const TCHAR* extension,
                             int flags, resbuf* result);

/* The colour dialog: a question of kind "color" whose answer is a colour index 1..255,
 * "ByLayer" (256) or "ByBlock" (0) where allowMetaColor, or "Cancel". color is the colour it
 * starts with and gets the one chosen; currentLayerColor is shown for ByLayer. true when a
 * colour was chosen; an answer that is no such colour is noted ("color error") and asked
 * again; when nobody answers the dialog is cancelled. */
HOST_AP_API bool acedSetColorDialog(int& color, bool allowMetaColor, int currentLayerColor);

/* The linetype dialog on the working database: a question of kind "linetype" whose choices
 * are the database's linetypes (ByLayer and ByBlock only with includeByBlockByLayer), then
 * the linetype library's that the database lacks (a choice among them loads it), and
 * "Cancel" (the default), starting from linetype current. On a choice, newName gets the name
 * as a new text (malloc; the caller frees it), newId its record, and the answer is true;
 * false, both untouched, when cancelled or there is no working database. */
HOST_AP_API bool acedLinetypeDialog(AcDbObjectId current, bool includeByBlockByLayer,
                                    TCHAR*& newName, AcDbObjectId& newId);
