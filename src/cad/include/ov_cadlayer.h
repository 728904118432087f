/* ov_cadlayer.h - layers, colours, symbol names and marker blocks of the drawing being
 * edited: layer existence, current layer and colour, layer-name comparison, the colour-name
 * table every colour operation of the library shares, symbol-name validation and repair,
 * the master-entity block and the position-marker block.
 *
 * Results are 1 for success and 0 for failure unless a function says otherwise. Host main
 * thread only. */
#pragma once

#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Characters (with the end) of the colour and name texts the functions below write. */
#define OV_CAD_COLOR_SIZE 64
#define OV_CAD_NAME_SIZE 256

/* The number text of a colour name of the table (any case: BYBLOCK 0, RED 1 ... LTGRAY 9,
 * BYLAYER 256); any other text copied unchanged, cut to OV_CAD_COLOR_SIZE characters. 0 for
 * a null argument. */
OV_TLC_API int ov_CAD_translateColor(TCHAR* out, const TCHAR* colour);
/* The colour index of a translated colour text: "USE_CADENGINE_DEFAULT" stands for the
 * current colour (CECOLOR), "BYLAYER" 256, "BYBLOCK" 0 (any case), any other text its
 * integer value (0 when it is not a number). 0 for null (logged). */
OV_TLC_API int ov_AcCAD_xlatedColorToACADColorIndex(const TCHAR* colour);
/* A new list of the 11 colour names (numbers 0) or their number texts, in table order;
 * null when it can't be made (logged). */
OV_TLC_API ov_StrList* ov_CAD_getStandardColors(int numbers);
/* The current colour CECOLOR into out (OV_CAD_COLOR_SIZE characters). */
OV_TLC_API int ov_CAD_ColorGet(TCHAR* out);
/* Sets the working drawing's current entity colour from a colour text (translated); 0 for
 * null or a colour the drawing refuses. */
OV_TLC_API int ov_CAD_ColorSet(const TCHAR* colour);

/* 1 when the layer table has the name. */
OV_TLC_API int ov_CAD_LayerExists(const TCHAR* layer);
/* The current layer CLAYER into out (OV_CAD_NAME_SIZE characters). */
OV_TLC_API int ov_CAD_LayerGet(TCHAR* out);
/* ov_CAD_setLayer / ov_CAD_createLayer (ov_cadprops.h) in the working drawing. */
OV_TLC_API int ov_CAD_LayerSet(const TCHAR* layer);
OV_TLC_API int ov_CAD_LayerCreate(const TCHAR* layer);
/* 0 when either is null. With ignorePrefix each text is taken from after its last "|".
 * With wildcards: 1 when the name matches the pattern (host wildcards, any case); else 1
 * when they are equal without regard to case. */
OV_TLC_API int ov_CAD_LayerIsEqual(const TCHAR* name, const TCHAR* pattern, int wildcards,
                                   int ignorePrefix);
/* The layer's flags (group 70); 0 for an empty or missing layer. */
OV_TLC_API int ov_AcCAD_getLayerFlags(const TCHAR* layer);
/* The flags (group 70) of the block named like the drawing file (folder and extension
 * removed); 0 when there is none or the path is empty. */
OV_TLC_API int ov_AcCAD_getDrawingXrefType(const TCHAR* path);

/* Copies the name into out: letters, digits, "$", "-" and "_" stay, any other character
 * becomes the replacement (dropped when it is 0). At most max characters are written, then
 * the end (out holds max + 1). 0 when out or name is null or max is negative. */
OV_TLC_API int ov_CAD_fixLayerName(TCHAR* out, const TCHAR* name, TCHAR replacement, int max);
/* 1 when the name is not empty and the host accepts it as a symbol name (pipes is the
 * host's pipe test: 0 allows "|"). */
OV_TLC_API int ov_CAD_isValidSymbolName(const TCHAR* name, int pipes);
/* A valid symbol name made from the name in a process-wide buffer the next call
 * overwrites: trimmed; then with blanks as "_"; then a new drawing identity code; empty
 * when that is not valid either. */
OV_TLC_API const TCHAR* ov_CAD_validateSymbolName(const TCHAR* name, int pipes);

/* Makes sure the working drawing has the master-entity block of the name (one point at the
 * origin, colour by block). 1 when it exists or was made whole; 0 for a null name or when
 * it can't be made (nothing of it is left in the drawing). */
OV_TLC_API int ov_CAD_MasterEntityBlock_create(const TCHAR* name);
/* Inserts the master-entity block (made when missing) at the point through the CAD
 * service; the answer of adding the reference to the drawing, 0 when either is null. */
OV_TLC_API int ov_CAD_MasterEntityBlock_insert(const TCHAR* name, const double* point);
/* ov_CAD_MasterEntityBlock_create, then when it answered 1 ..._insert. */
OV_TLC_API int ov_CAD_MasterEntity_create(const TCHAR* name, const double* point);
/* Makes the position-marker block of the name (a point at the origin) when the drawing
 * has none, and with a point (local coordinates) inserts a reference of it there. */
OV_TLC_API void ov_CAD_highlightPosition(const double* point, const TCHAR* name);
/* Erases every reference of the named block (the name is matched literally, wildcard
 * characters included). */
OV_TLC_API void ov_CAD_dehighlightPosition(const TCHAR* name);

#ifdef __cplusplus
}
#endif
