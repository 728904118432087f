/* ov_dwgdata.h - drawing data: component data that belongs to a whole drawing, kept in the
 * drawing's named-object dictionary as one dictionary per application holding one xrecord
 * per record name. A record is a field list in the brace layout of extended data
 * (ov_xdata.h) without the application entry, each code translated to the xrecord's:
 * 1000 -> 1, 1005 -> 6, 1040 -> 40, 1070 -> 70, 1071 -> 90, 1010..1013 -> 10..13,
 * 1002 -> 2; other codes are kept.
 *
 * Drawings are named by a drawing identifier, null for the drawing being edited; the
 * database-level functions take the host database, null again for the working one. Results
 * are 1 for success and 0 for failure unless a function says otherwise. Host main thread
 * only. */
#pragma once

#include "ov_cadservice.h"
#include "ov_fld.h"
#include "ov_lnklist.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

class AcDbDatabase;

/* The product's application and record of drawing identity. */
#define OV_DWGDATA_APP _T("OV_VELKO_APP")
#define OV_DWGDATA_DWGINFO _T("DWGINFO")
#define OV_DWGDATA_DWGIDCODE _T("DWGIDCODE")

#ifdef __cplusplus
extern "C" {
#endif

/* ---- records of a drawing ---- */

/* Without a template a new list of the record's fields; with one, each template field found
 * takes the record's values, the others are removed, and the template (first field current)
 * is answered. Null for empty names or a missing record. */
OV_TLC_API ov_FldList* ov_DwgData_getFldList(ov_CADDwgId* dwg, const TCHAR* app,
                                             const TCHAR* record, ov_FldList* templ);
/* The record becomes the list's fields (replace) or the list is merged into it (listed
 * fields replaced in place, new ones appended); the application's dictionary is made when
 * missing. 0 for empty names, a null list, or a field the layout cannot hold (the record is
 * then unchanged). */
OV_TLC_API int ov_DwgData_setFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                     ov_FldList* list, int replace);
/* 1 when the record's entry was removed; 0 for empty names or a missing record. */
OV_TLC_API int ov_DwgData_deleteFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record);
/* A new list holding the one field, or null. */
OV_TLC_API ov_FldList* ov_DwgData_getFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                         const TCHAR* fld);
/* As ov_XData_setFld: replace makes the field hold only this value; otherwise the value is
 * added, with unique not when an equal one is there (answer 1). */
OV_TLC_API int ov_DwgData_setFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                 const TCHAR* fld, int type, const void* value, int replace,
                                 int unique);
/* 1 when the field was found and the record written back without it; 0 when the record or
 * the field is missing. */
OV_TLC_API int ov_DwgData_deleteFld(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                    const TCHAR* fld);
/* As ov_XData_deleteFldValue. */
OV_TLC_API int ov_DwgData_deleteFldValue(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                         const TCHAR* fld, int type, const void* value, int all);
/* A new string list of the application's record names (cursor at the start), or null when
 * there are none or the name is empty. */
OV_TLC_API ov_StrList* ov_DwgData_getXGroups(ov_CADDwgId* dwg, const TCHAR* app);
/* Switches the drawing's undo recording off (flag non-zero) or on. */
OV_TLC_API int ov_DwgData_disableUndoRecording(ov_CADDwgId* dwg, int flag);

/* ---- database level ---- */

/* A copy of the record's chain (xrecord codes), or null. */
OV_TLC_API resbuf* ov_AcXrecord_getFromDict(AcDbDatabase* db, const TCHAR* app,
                                            const TCHAR* record);
/* Stores the chain under the record name: an xrecord already there takes it in place (so
 * that undo sees one record change), else a new xrecord replaces what is there (also for a
 * null chain), the application's dictionary made when missing. */
OV_TLC_API int ov_AcXrecord_saveToDict(AcDbDatabase* db, const TCHAR* app, const TCHAR* record,
                                       const resbuf* chain);
/* 1 when the entry was removed or the application's dictionary is missing; 0 when the entry
 * is missing or the dictionaries cannot be opened. */
OV_TLC_API int ov_AcXrecord_removeFromDict(AcDbDatabase* db, const TCHAR* app, const TCHAR* record);
/* A new string list of the record names, or null (also for an empty dictionary). */
OV_TLC_API ov_StrList* ov_AcXrecord_GetKeysFromDict(AcDbDatabase* db, const TCHAR* app);
/* A new ov_LnkList of one field list per record (in the order of the names), or null; the
 * caller destroys each field list and the list. */
OV_TLC_API ov_LnkList* ov_AcDwgData_getDict(AcDbDatabase* db, const TCHAR* app);
/* A record chain (xrecord codes) read as a new field list, or null; the chain is left as it
 * was. */
OV_TLC_API ov_FldList* ov_AcDwgData_toFldList(resbuf* chain);
/* The writer: *chain (xrecord codes; null for none) gets the list's fields; replace starts
 * from an empty chain. */
OV_TLC_API int ov_AcDwgData_fromFldList(resbuf** chain, ov_FldList* list, int replace);
/* The template read of a record chain; answers 1. */
OV_TLC_API int ov_AcDwgData_updateFldList(resbuf* chain, ov_FldList* templ);
OV_TLC_API ov_FldList* ov_AcDwgData_getFldList(ov_CADDwgId* dwg, const TCHAR* app,
                                               const TCHAR* record, ov_FldList* templ);
OV_TLC_API ov_FldList* ov_AcDwgData_getFldListFromAcDbDatabase(AcDbDatabase* db, const TCHAR* app,
                                                               const TCHAR* record,
                                                               ov_FldList* templ);
OV_TLC_API ov_FldList* ov_AcDwgData_getFldFromAcDbDatabase(AcDbDatabase* db, const TCHAR* app,
                                                           const TCHAR* record, const TCHAR* fld);
OV_TLC_API int ov_AcDwgData_setFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record,
                                       ov_FldList* list, int replace);
OV_TLC_API int ov_AcDwgData_deleteFldList(ov_CADDwgId* dwg, const TCHAR* app, const TCHAR* record);
OV_TLC_API ov_StrList* ov_AcDwgData_getXGroups(ov_CADDwgId* dwg, const TCHAR* app);
/* Removes the application's whole dictionary: 1, also when it is missing; 0 when the
 * named-object dictionary cannot be opened. */
OV_TLC_API int ov_AcDwgData_delDict(AcDbDatabase* db, const TCHAR* app);

/* ---- drawing identity code ---- */

/* A new code in a static buffer: the milliseconds since 1970 in base 36, never beginning
 * with "CN" (its second character is then O). Null when empty. */
OV_TLC_API const TCHAR* ov_DwgIdCode_create(void);
/* The drawing's code (at most 9 characters, static buffer), or null when it has none. */
OV_TLC_API const TCHAR* ov_DwgIdCode_get(ov_CADDwgId* dwg);
/* Stores the code as the character field DWGIDCODE of record DWGINFO of OV_VELKO_APP. */
OV_TLC_API int ov_DwgIdCode_set(ov_CADDwgId* dwg, const TCHAR* code);
/* With force, or when the drawing has no code, a new code is made and set; otherwise 0. */
OV_TLC_API int ov_DwgIdCode_addToDrawing(ov_CADDwgId* dwg, int force);

#ifdef __cplusplus
}
#endif
