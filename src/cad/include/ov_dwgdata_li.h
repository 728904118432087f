/* ov_dwgdata_li.h - Lisp-callable forms of drawing data (ov_dwgdata.h), each defined under
 * the export's name less "_li". The optional drawing argument is a drawing identifier as Lisp
 * carries it (ov_cadobjid.h); without it the drawing being edited is meant, and a name that
 * is not a live drawing identifier answers nil. Refused arguments answer nil without a
 * message (the argument readers trace them). Flags default to 0. */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* (ov_DwgData_getFldList app record [dwg]) -> the record's fields in Lisp form, or nil. */
OV_TLC_API int ov_DwgData_getFldList_li(void);
/* (ov_DwgData_setFldList app record fields [replace [dwg]]) -> no value, or nil. */
OV_TLC_API int ov_DwgData_setFldList_li(void);
/* (ov_DwgData_deleteFldList app record [dwg]) -> no value, or nil. */
OV_TLC_API int ov_DwgData_deleteFldList_li(void);
/* (ov_DwgData_getFld app record [fld [dwg]]) -> the field in Lisp form (the whole record
 * without a field name), or nil. */
OV_TLC_API int ov_DwgData_getFld_li(void);
/* (ov_DwgData_setFld app record fld "type" "value" [replace [unique [dwg]]]) -> no value, or
 * nil. The forms serve character and handle fields: the type's first letter is C or H and
 * the value a text; anything else is refused. */
OV_TLC_API int ov_DwgData_setFld_li(void);
/* (ov_DwgData_deleteFld app record fld [dwg]) -> no value, or nil. */
OV_TLC_API int ov_DwgData_deleteFld_li(void);
/* (ov_DwgData_deleteFldValue app record fld "type" "value" [all [dwg]]) -> no value, or nil;
 * type and value as for ov_DwgData_setFld_li. */
OV_TLC_API int ov_DwgData_deleteFldValue_li(void);
/* (ov_DwgData_getXGroups [app [dwg]]) -> the application's record names (the product's
 * application OV_VELKO_APP without one), or nil. */
OV_TLC_API int ov_DwgData_getXGroups_li(void);

#ifdef __cplusplus
}
#endif
