/* ov_cust_custui.h - the entity module's exported services that the user-interface module
 * (ov_custui) provides: the centre-line linetype, the drawing's preferences and the highlight
 * commands.
 *
 * Each forwards to the user-interface module's function of ov_custui_exports.h, bound by name
 * while that module is loaded. Without the module or the function a call does nothing and
 * answers its fallback, so the entity module works, with fewer display services, in a host
 * without the user interface. Main thread only. */
#pragma once

#include "ov_cust_export.h"
#include "ov_fld.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The centre-line linetype name: the user-interface module's text, "PHANTOM" without it. */
OV_CUSTDB_API const TCHAR* ov_Cust_getCenterLineType(void);
/* Makes the name the centre-line linetype; nothing without the user-interface module. */
OV_CUSTDB_API void ov_Cust_setCenterLineType(const TCHAR* name);

/* Applies the current drawing's stored preferences through this module's setters, and
 * stores them from its getters; nothing without the user-interface module. */
OV_CUSTDB_API void ov_Cust_loadPrefs(void);
OV_CUSTDB_API void ov_Cust_savePrefs(void);
/* Applies display preferences from a field list (the configuration variant once a drawing
 * unless force is set); nothing without the user-interface module. */
OV_CUSTDB_API void ov_Cust_loadDisplayPrefs(ov_FldList* preferences);
OV_CUSTDB_API void ov_Cust_loadConfigDisplayPrefs(int ignored, ov_FldList* preferences,
                                                  unsigned char force);

/* The highlight commands; nothing without the user-interface module. A constraint is a text
 * the selection service reads; pipingOnly limits it to piping and nozzle components. */
OV_CUSTDB_API void ov_Cust_turnHighlightModeOn(void);
OV_CUSTDB_API void ov_Cust_turnHighlightModeOff(void);
OV_CUSTDB_API void ov_Cust_setHighlightLuminosity(void);
OV_CUSTDB_API void ov_Cust_zoomToSelectionConstraint(const TCHAR* constraint);
OV_CUSTDB_API void ov_Cust_setHighlightSelectionConstraint(const TCHAR* constraint,
                                                           unsigned char pipingOnly);
/* Fills the plan extents of the constraint's components; nothing is filled without the
 * user-interface module or when there are no components. */
OV_CUSTDB_API void ov_Cust_getSelectionExtents(const TCHAR* constraint, double* minX, double* minY,
                                               double* maxX, double* maxY,
                                               unsigned char pipingOnly);

#ifdef __cplusplus
}
#endif
