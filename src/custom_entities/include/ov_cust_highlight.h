/* ov_cust_highlight.h - highlight mode: a set of the system's entities shown in their own
 * colours while every other entity of the system is dimmed towards the background, or not
 * drawn at all. In shaded views the materials "OV_CUSTHIGHLIGHT" and "OV_CUSTDIMMED" of the
 * drawing make the chosen entities stand out.
 *
 * One set and one group of switches for the whole process; the user-interface module's
 * commands fill the set and switch the mode. Main thread only. */
#pragma once

#include "db_ids.h"
#include "ov_cust_export.h"

extern "C" {

/* Appends the id unless the set holds it already. */
OV_CUSTDB_API void ov_Cust_HighlightArrayAppend(AcDbObjectId id);
/* Removes the id; an id not in the set changes nothing. */
OV_CUSTDB_API void ov_Cust_HighlightArrayRemove(AcDbObjectId id);
/* Copies the set into ids (which it replaces). */
OV_CUSTDB_API void ov_Cust_getHighlightArray(AcDbObjectIdArray& ids);
/* Replaces the set by a copy of ids, then lets the user-interface module switch the mode on,
 * announce it and regenerate (ov_Cust_turnHighlightModeOn). */
OV_CUSTDB_API void ov_Cust_setHighlightArray(const AcDbObjectIdArray& ids);

/* The mode flag alone: nothing else is done. */
OV_CUSTDB_API void ov_Cust_HighlightModeOn(void);
OV_CUSTDB_API void ov_Cust_HighlightModeOff(void);
OV_CUSTDB_API unsigned char ov_Cust_HighlightModeIsOn(void);
/* 1 while the mode is off, else 0. */
OV_CUSTDB_API int ov_Cust_HighlightModeIsOff(void);

/* The luminance (0.25 at load: how far the dimmed colour lies from the background towards
 * the entity's colour, and the dimmed material's diffuse factor) and the dimmed material's
 * opacity (transparency, 0.5 at load). A value outside 0 to 1 (or not a number, or a null
 * pointer) is ignored; an accepted one is stored and, while materials are enabled, the
 * drawing's highlight materials are made again with it. */
OV_CUSTDB_API void ov_Cust_setLuminance(const double* luminance);
OV_CUSTDB_API void ov_Cust_setTransparency(const double* transparency);
OV_CUSTDB_API double ov_Cust_getLuminance(void);
OV_CUSTDB_API double ov_Cust_getTransparency(void);

/* Switches; each setter answers the value stored. Materials in shaded views (1 at load);
 * entities outside the set not drawn at all (0 at load); the user-interface module zooms to
 * a newly set highlight set (0 at load). */
OV_CUSTDB_API unsigned char ov_Cust_HighlightMaterialsEnabled(void);
OV_CUSTDB_API unsigned char ov_Cust_HighlightMaterialsEnabledSet(unsigned char enabled);
OV_CUSTDB_API unsigned char ov_Cust_HighlightNoDisplayNonSelected(void);
OV_CUSTDB_API unsigned char ov_Cust_Set_HighlightNoDisplayNonSelected(unsigned char noDisplay);
OV_CUSTDB_API unsigned char ov_Cust_HighlightAutoZoomSelection(void);
OV_CUSTDB_API unsigned char ov_Cust_Set_HighlightAutoZoomSelection(unsigned char autoZoom);
}
