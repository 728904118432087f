/* ov_cust_dict.h - the entity module's exported services over two dictionaries of the
 * drawing's named-objects dictionary:
 *
 * "OV_VIEWPORTDRAWMODE" holds one xrecord per viewport, keyed by the viewport key of the
 * user-interface module, whose one group 70 is the draw-mode word the entities use in that
 * viewport instead of the module-wide word (ov_cust_settings.h).
 *
 * "OV_BROKENPIPE" holds the break data of pipes, one xrecord per entity and viewport, keyed
 * by the entity's handle, "$", the viewport part, "$" and the drawing's file name written
 * backwards. The keys follow the file names of the drawing and of its external references.
 *
 * All work on the host's working database; keys come from the user-interface module and are
 * empty without it. Main thread only. */
#pragma once

#include "ov_cust_export.h"
#include "rx_status.h"
#include "tchar.h"

#define OV_CUST_VIEWPORTDRAWMODE_DICT _T("OV_VIEWPORTDRAWMODE")
#define OV_CUST_BROKENPIPE_DICT _T("OV_BROKENPIPE")

extern "C" {

/* Gives the current viewport the draw mode: its entry (made with the dictionary when missing)
 * holds exactly one group 70 with the mode afterwards. Host failures are not reported;
 * nothing is written without a working database or named-objects dictionary. */
OV_CUSTDB_API void ov_Cust_createViewportDrawModeXrecord(int mode);
/* Removes the current viewport's entry, so that the viewport follows the module-wide word
 * again. Answers the status of opening the named-objects dictionary when that fails, else
 * the status of closing it; a missing entry or dictionary changes nothing. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_deleteViewportDrawModeXrecord(void);

/* Once-per-drawing key maintenance: keys (in upper case, holding "$GWD_") whose drawing part
 * holds the path of an external reference beyond its name are cut back to the reference's
 * file key ("$GWD_" and its reversed base name). Answers eOk, or the status of the open that
 * failed; a drawing without the dictionary changes nothing. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_updateBrokenPipeDictionary(void);
/* Re-keying at a save from oldFileName to newFileName: the entries of the drawing's own
 * file (a drawing or an exchange file: "$GWD_" or "$FXD_"), and those still named after a
 * template or an automatic save file, take the new file's reversed base name (upper case,
 * cut to 30 characters). Entries of other drawings stay. A rename the host refuses (key taken)
 * leaves that entry. Answers eOk, or the status of the open that failed; eInvalidInput for a null
 * name. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_updateBrokenPipeDictionaryOnSave(const TCHAR* oldFileName,
                                                                         const TCHAR* newFileName);
}
