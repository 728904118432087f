/* ov_cadcommand.h - changes to the drawing environment made through the host's own commands
 * (acedCommand), so that they behave as when the user types them: coordinate systems, zoom
 * and view, undo marks, points and block insertion, and the drawing files (save, save as,
 * open, create with the product's drawing data, delete, copy, DXF to DWG).
 *
 * Points are the caller's values copied unchanged (no local coordinate conversion). Command
 * functions answer 1 when the (last) host command answered RTNORM, else 0, unless they say
 * another thing. Host main thread only. */
#pragma once

#include "ov_tlc_export.h"
#include "rx_resbuf.h"
#include "tchar.h"

/* Types of ov_CADCommand_ucs, _zoom, _view and _undo. */
#define OV_CAD_UCS_VIEW 1
#define OV_CAD_UCS_PREVIOUS 2
#define OV_CAD_UCS_WORLD 3
#define OV_CAD_ZOOM_EXTENT 1
#define OV_CAD_ZOOM_PREVIOUS 2
#define OV_CAD_VIEW_UCS 1
#define OV_CAD_VIEW_PREVIOUS 2
#define OV_CAD_UNDO_ONE 1
#define OV_CAD_UNDO_BACK 2
#define OV_CAD_UNDO_GROUP 3
#define OV_CAD_UNDO_END 4
#define OV_CAD_UNDO_ALL 5

/* Answers of ov_CADDrawing_create, _delete and _copy besides 1 (done) and 0 (final save
 * failed). */
#define OV_CAD_DWG_EXISTS (-1)
#define OV_CAD_DWG_NOT_REPLACED (-2)
#define OV_CAD_DWG_NOT_WRITTEN (-4)

/* The application and record of the project data a new drawing carries. */
#define OV_VELKO_APP _T("OV_VELKO_APP")
#define OV_VELKO_APP_DB _T("OV_VELKO_APP_DB")

#ifdef __cplusplus
extern "C" {
#endif

/* ---- commands ---- */

/* 1 "_.ucs" "_New" "_View"; 2 "_.ucs" "_prev"; 3 "_.ucs" "_world"; else 0, no command. */
OV_TLC_API int ov_CADCommand_ucs(int type);
/* "_.ucs" "_New" "_3point" and the points (Enter for a null one), object snapping off
 * meanwhile (OSMODE restored). */
OV_TLC_API int ov_CADCommand_ucs3CADP(const ads_point first, const ads_point second,
                                      const ads_point third);
OV_TLC_API int ov_CADCommand_ucs3P(const double* first, const double* second, const double* third);
/* 1 "._zoom" "_extent"; 2 "_.zoom" "_prev"; else 0. */
OV_TLC_API int ov_CADCommand_zoom(int type);
/* 1 "._view" "_ucs"; 2 "_.view" "_prev"; else 0. */
OV_TLC_API int ov_CADCommand_view(int type);
/* "._undo" and 1 "1", 2 "_back", 3 "_group", 4 "_end", 5 "_all"; else 0, no command. */
OV_TLC_API int ov_CADCommand_undo(int type);
/* "_.point" at the point. */
OV_TLC_API int ov_CADCommand_point(double x, double y, double z);
/* "._insert" name point and the defaults for scales and rotation. */
OV_TLC_API int ov_CADCommand_insertBlock(const TCHAR* block, const ads_point point);
/* "._insert" name point x-scale y-scale rotation (degrees, as typed). */
OV_TLC_API int ov_CADCommand_insertScaledBlock(const TCHAR* block, const ads_point point,
                                               double xScale, double yScale, double rotation);
/* The text alone as one command. */
OV_TLC_API int ov_CADCommand_execute(const TCHAR* command);
/* Calls the external function of that name registered with the host (acedInvoke); 1 when
 * it answered RTNORM. */
OV_TLC_API int ov_CADAPCommand_execute(const TCHAR* function);
/* "._zoom" "<factor>x". */
OV_TLC_API int ov_CAD_zoom(double factor);
OV_TLC_API int ov_CAD_zoomWindow(const ads_point first, const ads_point second);
/* "._zoom" "_c" centre height; a height up to 0.00001 keeps the current one. */
OV_TLC_API int ov_CAD_zoomCenter(const ads_point centre, double height);
OV_TLC_API int ov_CAD_zoomPrevious(void);
OV_TLC_API int ov_CAD_zoomExtents(void);
/* "._insert" name point x y rotation (degrees, as typed). A name with a folder gets ".dwg" when it
 * has no extension and must name an existing file (else 0 and no command); a name that does not fit
 * the host's path length answers 0. */
OV_TLC_API int ov_CAD_insertBlock(const TCHAR* block, const ads_point point, double xScale,
                                  double yScale, double rotation);

/* ---- undo marks (UNDOCTL) ---- */

/* 1 when UNDOCTL is an integer with bit 1 set and bit 2 clear. */
OV_TLC_API int ov_CAD_isUndoControlEnabled(void);
/* 1 when UNDOCTL has bit 8 set. */
OV_TLC_API int ov_CAD_isUndoGroupOpen(void);
/* These answer 1: open a group when undo is enabled; close an open group; close and open
 * again; close an open group and undo it; clear the undo record. */
OV_TLC_API int ov_CAD_undoGroup(void);
OV_TLC_API int ov_CAD_undoEnd(void);
OV_TLC_API int ov_CAD_undoEndGroup(void);
OV_TLC_API int ov_CAD_undoEndBack(void);
OV_TLC_API int ov_CAD_undoReset(void);

/* ---- drawing files ---- */

/* "_.qsave". */
OV_TLC_API int ov_CADDrawing_save(void);
/* "_.saveas" "" name with FILEDIA 0 meanwhile. */
OV_TLC_API int ov_CADDrawing_saveAs(const TCHAR* fileName);
/* "_.open" name, first answering whether to discard changes when DBMOD tells the drawing is
 * modified; FILEDIA 0 meanwhile. 0 when DBMOD cannot be read. */
OV_TLC_API int ov_CADDrawing_open(const TCHAR* fileName, int discardChanges);
/* Makes the drawing at path from the template (copied) or from nothing, writes the project
 * record OV_VELKO_APP_DB (PROJECTNAME, PROJECTID, FORMAT, FORCEMODE and, when given, NAME),
 * saves it and opens it. 1 done; OV_CAD_DWG_EXISTS without overwrite; the answer of
 * ov_CADDrawing_delete when it is replaced; OV_CAD_DWG_NOT_WRITTEN when the copy or the
 * first save failed; 0 when the CAD service could not open the new file, the record could
 * not be written or the final save failed; else the answer of ov_CADDrawing_open. */
OV_TLC_API int ov_CADDrawing_create(const TCHAR* templatePath, const TCHAR* path,
                                    const TCHAR* drawingName, const TCHAR* projectName,
                                    const TCHAR* projectId, int format, int discardChanges,
                                    int overwrite);
/* OV_CAD_DWG_NOT_REPLACED for the current drawing's file (named in any spelling: relative,
 * other case, with "." or "..") or a file that could not be deleted;
 * else 1. */
OV_TLC_API int ov_CADDrawing_delete(const TCHAR* path);
/* OV_CAD_DWG_EXISTS, OV_CAD_DWG_NOT_REPLACED, OV_CAD_DWG_NOT_WRITTEN or 1. */
OV_TLC_API int ov_CADDrawing_copy(const TCHAR* source, const TCHAR* target, int overwrite);
/* 1 when LONGFNAME is not an integer or is non-zero. */
OV_TLC_API int ov_CADDwg_isLongNameEnabled(void);
/* Reads the DXF file into a new database and saves it as the DWG; 1 when both worked. */
OV_TLC_API int ov_CAD_convertDXFtoDWG(const TCHAR* dxf, const TCHAR* dwg);

#ifdef __cplusplus
}
#endif
