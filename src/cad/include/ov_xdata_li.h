/* ov_xdata_li.h - Lisp-callable forms of extended data (ov_xdata.h), each defined under the
 * export's name less "_li". The entity is an entity name or a handle text; field lists are
 * in Lisp form (ov_rbfld.h); texts hold up to 256 characters, and an argument with a longer
 * text (a name, a value, a text in a field list) is refused, not cut. A refused argument prints
 * the form's usage text ("ERROR  (...") on the command line and answers nil; an entity name
 * or handle that names nothing answers nil with a trace. Flags default to 0. */
#pragma once

#include "ov_tlc_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* (ov_XData_initFldList ent fields app) -> T on success, else nil. */
OV_TLC_API int ov_XData_initFldList_li(void);
/* (ov_XData_modFldList ent fields app) -> T / nil. */
OV_TLC_API int ov_XData_modFldList_li(void);
/* (ov_XData_setFldList ent fields app [clear]) -> T / nil. */
OV_TLC_API int ov_XData_setFldList_li(void);
/* (ov_XData_deleteFldList ent app) -> T / nil. */
OV_TLC_API int ov_XData_deleteFldList_li(void);
/* (ov_XData_getFldList ent [template] app) -> the fields in Lisp form, or nil. */
OV_TLC_API int ov_XData_getFldList_li(void);
OV_TLC_API int ov_XData_getFldListAlways_li(void);
/* (ov_XData_setFld ent value fld app [clear [unique]]) -> T / nil. */
OV_TLC_API int ov_XData_setFld_li(void);
/* (ov_XData_getFld ent [fld] app) -> the values of the first field found: one value as
 * itself, several as a list, none as nil. ov_XData_getHandle_li is the same form. */
OV_TLC_API int ov_XData_getFld_li(void);
OV_TLC_API int ov_XData_getHandle_li(void);
/* (ov_XData_deleteFld ent fld app) -> T / nil. */
OV_TLC_API int ov_XData_deleteFld_li(void);
/* (ov_XData_deleteFldValue ent value fld app [all]) -> T / nil. */
OV_TLC_API int ov_XData_deleteFldValue_li(void);
/* (ov_XData_setHandle ent "handle" fld app [clear]) -> T / nil; a value that is not a text
 * prints its own message. */
OV_TLC_API int ov_XData_setHandle_li(void);
/* (ov_XData_deleteHandle ent "handle" fld app) -> T / nil; as ov_XData_setHandle_li. */
OV_TLC_API int ov_XData_deleteHandle_li(void);
/* (ov_Xdata_setFromEntList app entget-list) -> T when the list's extended data from the
 * application's 1001 entry on became the extended data of the list's first entity name;
 * nil, with nothing changed and no message, for a list without that application, a group
 * whose value does not fit its code, or an entity that cannot be written. */
OV_TLC_API int ov_Xdata_setFromEntList_li(void);

#ifdef __cplusplus
}
#endif
