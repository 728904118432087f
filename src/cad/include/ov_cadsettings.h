/* ov_cadsettings.h - the host's system variables the product reads and writes about the
 * drawing and the editor: names and versions, view, extents, space and modes, the current
 * layer, colour, linetype and width, and linear and angular units with the conversions
 * between numbers and texts in them.
 *
 * Text readers copy into the caller's buffer of size characters (the terminator included),
 * cut to fit; a failing acedGetVar of a text reader prints the variable and the host's
 * status on the command line and logs it at diagnostics level 1 under OV_DIAG_CADLISP.
 * Readers answer 1 when the variable was read and 0 otherwise unless they say another
 * thing. Points come in the product's local coordinate system (ov_cadservice.h). Host main
 * thread only. */
#pragma once

#include <stddef.h>

#include "ov_tlc_export.h"
#include "tchar.h"

/* The host's linear unit codes (LUNITS). */
#define OV_CAD_UNITS_SCIENTIFIC 1
#define OV_CAD_UNITS_DECIMAL 2
#define OV_CAD_UNITS_ENGINEERING 3
#define OV_CAD_UNITS_ARCHITECTURAL 4
#define OV_CAD_UNITS_FRACTIONAL 5
/* Characters of the number and angle texts, the terminator included. */
#define OV_CAD_NUMBER_TEXT_SIZE 133

#ifdef __cplusplus
extern "C" {
#endif

/* ---- names and versions ---- */

/* The drawing's full name: DWGPREFIX and DWGNAME (DWGNAME alone when it holds a folder),
 * with the extension dwg when it has none. 1 when DWGNAME was read. */
OV_TLC_API int ov_CAD_getDrawingName(TCHAR* name, size_t size);
/* SAVENAME, TEMPPREFIX, ACADVER, _VERNUM copied out. */
OV_TLC_API int ov_CAD_getSaveName(TCHAR* name, size_t size);
OV_TLC_API int ov_CAD_getTemporaryPathName(TCHAR* path, size_t size);
OV_TLC_API int ov_CAD_getVersion(TCHAR* version, size_t size);
OV_TLC_API int ov_CAD_getTVersion(TCHAR* version, size_t size);
/* 1 when the name is the current drawing's full name without regard to case; with
 * ignoreExtensions both extensions are dropped, otherwise a current name without one gets
 * ".dwg" when the given name has a dot. 0 for null or when the current name is unknown. */
OV_TLC_API int ov_CAD_isCurrentDrawing(const TCHAR* name, int ignoreExtensions);
/* 1 when the name without folder and extension is "UNNAMED" without regard to case. */
OV_TLC_API int ov_CAD_isUnnamedDwg(const TCHAR* name);
/* DWGTITLED. */
OV_TLC_API int ov_CAD_isDrawingTitled(void);

/* ---- view, extents, modes, space ---- */

/* VIEWCTR in the local system with z := 0 ((0,0,0) when unreadable); answers the
 * conversion's result. */
OV_TLC_API int ov_CAD_getViewCenter(double* point);
/* VIEWDIR rotated into the local system; answers the conversion's result. */
OV_TLC_API int ov_CAD_getViewDir(double* vector);
/* EXTMIN / EXTMAX in the local system; answer the conversion's result. */
OV_TLC_API int ov_CAD_getDrawingExtentsMin(double* point);
OV_TLC_API int ov_CAD_getDrawingExtentsMax(double* point);
/* Integer variables: ORTHOMODE, DIMZIN, OSMODE, TILEMODE, CVPORT, ERRNO (0 when not an
 * integer). The setters answer 1 when the host took the value. */
OV_TLC_API int ov_CAD_getOrthoMode(void);
OV_TLC_API int ov_CAD_getFeetInchSuppression(void);
OV_TLC_API int ov_CAD_getObjectSnapMode(void);
OV_TLC_API int ov_CAD_setObjectSnapMode(int mode);
OV_TLC_API int ov_CAD_getTileMode(void);
OV_TLC_API int ov_CAD_setTileMode(int mode);
OV_TLC_API int ov_CAD_getCurrViewPort(void);
OV_TLC_API int ov_Diag_acadErrorNo(void);
/* 1 when TILEMODE is 0 and CVPORT is 1 / the opposite. */
OV_TLC_API int ov_CAD_inPaperSpace(void);
OV_TLC_API int ov_CAD_inModelSpace(void);
/* TILEMODE 1 becomes 0, then "_.pspace" unless CVPORT is 1; answers 1. */
OV_TLC_API int ov_CAD_setPaperSpace(void);
/* With TILEMODE non-zero nothing; else "_.mspace", and TILEMODE := 1 when CVPORT is then 1;
 * answers 1. */
OV_TLC_API int ov_CAD_setModelSpace(void);
/* PICKBOX x VIEWSIZE / the height of SCREENSIZE; 0 when one is unreadable. */
OV_TLC_API double ov_CAD_getPickBoxSizeInDwgUnits(void);
/* Always 1. */
OV_TLC_API int ov_CAD_isHlrAvailable(void);

/* ---- current entity settings ---- */

/* PLINEWID as a number / as "%lf" text; CLAYER, CECOLOR, CELTYPE as texts; LTSCALE. 0 for a
 * null buffer. */
OV_TLC_API int ov_AcCADEngine_getPlineWid(double* width);
OV_TLC_API int ov_AcCADEngine_getLineWeight(TCHAR* text, size_t size);
OV_TLC_API int ov_AcCADEngine_getCurrLayer(TCHAR* layer, size_t size);
OV_TLC_API int ov_AcCADEngine_getColor(TCHAR* colour, size_t size);
OV_TLC_API int ov_AcCADEngine_getLineStyle(TCHAR* lineStyle, size_t size);
OV_TLC_API int ov_AcCADEngine_getLineStyleScale(double* scale);

/* ---- units ---- */

/* LUNITS when it is 2 to 5, else 2. */
OV_TLC_API int ov_CAD_getUnits(void);
/* LUPREC; 0 when not an integer. */
OV_TLC_API int ov_CAD_getUnitsPrec(void);
/* A distance as text in a process-wide buffer the next call overwrites. Units 0: the
 * current ones; precision -1: LUPREC, -2: 6 in engineering and architectural current
 * units, else LUPREC. Units outside 2 to 5 give "%lf"; decimal "%.<precision>lf";
 * engineering feet'-inches" with one sign in front for a negative value; architectural and
 * fractional the host's text (ok := 0 when it refuses). ok := 1 otherwise when given. */
OV_TLC_API const TCHAR* ov_CAD_strFromDouble(double value, int units, int precision, int* ok);
/* The distance of the text in the units (0: the current ones); ok := 0 when refused. */
OV_TLC_API double ov_CAD_strToDouble(const TCHAR* text, int units, int* ok);
/* An angle in radians as text in a process-wide buffer (units / precision -1: AUNITS /
 * AUPREC); ok := 0 when the host refuses. */
OV_TLC_API const TCHAR* ov_CAD_strFromAngle(double value, int units, int precision, int* ok);
/* The angle of the text in radians (units -1: AUNITS); ok := 0 when refused. */
OV_TLC_API double ov_CAD_strToAngle(const TCHAR* text, int units, int* ok);

#ifdef __cplusplus
}
#endif
