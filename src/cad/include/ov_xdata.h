/* ov_xdata.h - extended data of one registered application on a drawing entity, read and
 * written as a field list.
 *
 * Layout of an application's block: 1001 application name, then per field 1002 "{", 1000
 * field name, one buffer per value (by type: C 1000, H 1005, I 1070, L 1071, N 1040, P 1010,
 * M 1011, D 1012, O 1013, none for U, V the values of its elements), 1002 "}". Field names
 * match without regard to case; fields keep their order; a merge replaces a field's values
 * in place and appends new fields. A write that meets a field it cannot store (S and
 * unknown letters) or a block it cannot read back (a field name without closing brace)
 * answers 0 and leaves the entity unchanged.
 *
 * Entities are named by the host's entity name; the obj forms take an ov_CADObjId, whose
 * first member is that name. Results are 1 for success and 0 for failure unless a function
 * says otherwise. Traces go to the diagnostics log under OV_DIAG_MSG. Host main thread only. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_fld.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- whole lists ---- */

/* The block becomes exactly the list's fields. 0 also for an empty application name. */
OV_TLC_API int ov_XData_initFldList(const ads_name ent, ov_FldList* list, const TCHAR* app);
/* Merge: listed fields get their new values in place, new fields are appended. */
OV_TLC_API int ov_XData_modFldList(const ads_name ent, ov_FldList* list, const TCHAR* app);
/* ov_XData_initFldList when clear is non-zero, else ov_XData_modFldList. */
OV_TLC_API int ov_XData_setFldList(const ads_name ent, ov_FldList* list, const TCHAR* app,
                                   int clear);
/* The application is registered first. Without a template: a new list of every field (null
 * when the block has none). With one: each template field found takes the block's values,
 * the others are removed from the template, and the template is answered. Null for a null
 * entity name, an empty application name or a block that cannot be read. */
OV_TLC_API ov_FldList* ov_XData_getFldList(const ads_name ent, ov_FldList* templ, const TCHAR* app);
/* As ov_XData_getFldList; an erased entity is read as well. */
OV_TLC_API ov_FldList* ov_XData_getFldListAlways(const ads_name ent, ov_FldList* templ,
                                                 const TCHAR* app);
/* Removes the application's data; 0 when the entity has none. */
OV_TLC_API int ov_XData_deleteFldList(const ads_name ent, const TCHAR* app);

/* ---- single fields ---- */

/* Sets or adds one value: value is the text for C and H, else a pointer to the value (int
 * for I and L, double for N, three doubles for P, M, D and O). replace: the field holds only
 * this value; otherwise the value is added (the field made when absent), and with unique an
 * equal value already there is not added again (answer 1). 0 for a zero type, a null value
 * or an empty field name. */
OV_TLC_API int ov_XData_setFld(const ads_name ent, int type, const void* value, const TCHAR* fld,
                               const TCHAR* app, int replace, int unique);
/* A new list of the one field (every field for a null or empty name); null when none. */
OV_TLC_API ov_FldList* ov_XData_getFld(const ads_name ent, const TCHAR* fld, const TCHAR* app);
/* Removes the field; 1 also when the block or the field is absent. */
OV_TLC_API int ov_XData_deleteFld(const ads_name ent, const TCHAR* fld, const TCHAR* app);
/* Removes the first value equal to the given one (every equal one with all); a field left
 * without values is deleted. 0 when nothing equal was found or an argument is missing. */
OV_TLC_API int ov_XData_deleteFldValue(const ads_name ent, int type, const void* value,
                                       const TCHAR* fld, const TCHAR* app, int all);
/* Handle fields: ov_XData_setFld with type H and the unique flag / ov_XData_getFld /
 * ov_XData_deleteFldValue with type H, first match only. */
OV_TLC_API int ov_XData_setHandle(const ads_name ent, const TCHAR* handle, const TCHAR* fld,
                                  const TCHAR* app, int replace);
OV_TLC_API ov_FldList* ov_XData_getHandle(const ads_name ent, const TCHAR* fld, const TCHAR* app);
OV_TLC_API int ov_XData_deleteHandle(const ads_name ent, const TCHAR* handle, const TCHAR* fld,
                                     const TCHAR* app);

/* ---- the same for object identifiers ---- */

OV_TLC_API int ov_XData_objInitFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app);
OV_TLC_API int ov_XData_objModFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app);
OV_TLC_API int ov_XData_objSetFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app,
                                      int clear);
OV_TLC_API ov_FldList* ov_XData_objGetFldList(const ov_CADObjId* obj, ov_FldList* templ,
                                              const TCHAR* app);
OV_TLC_API int ov_XData_objDeleteFldList(const ov_CADObjId* obj, const TCHAR* app);
OV_TLC_API int ov_XData_objSetFld(const ov_CADObjId* obj, int type, const void* value,
                                  const TCHAR* fld, const TCHAR* app, int replace, int unique);
OV_TLC_API ov_FldList* ov_XData_objGetFld(const ov_CADObjId* obj, const TCHAR* fld,
                                          const TCHAR* app);
OV_TLC_API int ov_XData_objDeleteFld(const ov_CADObjId* obj, const TCHAR* fld, const TCHAR* app);
OV_TLC_API int ov_XData_objDeleteFldValue(const ov_CADObjId* obj, int type, const void* value,
                                          const TCHAR* fld, const TCHAR* app, int all);
OV_TLC_API int ov_XData_objSetHandle(const ov_CADObjId* obj, const TCHAR* handle, const TCHAR* fld,
                                     const TCHAR* app, int replace);
OV_TLC_API ov_FldList* ov_XData_objGetHandle(const ov_CADObjId* obj, const TCHAR* fld,
                                             const TCHAR* app);
OV_TLC_API int ov_XData_objDeleteHandle(const ov_CADObjId* obj, const TCHAR* handle,
                                        const TCHAR* fld, const TCHAR* app);

/* ---- chains ---- */

/* A new chain of the entity's extended data (erased entities included): the application's
 * block, or every application's with a null name; null when there is none. */
OV_TLC_API resbuf* ov_Xdata_getFromEnt(const ads_name ent, const TCHAR* app);
/* Sets the entity's extended data from a chain that begins with a 1001 entry (erased
 * entities included). */
OV_TLC_API int ov_Xdata_setFromEnt(const ads_name ent, const resbuf* chain);
/* Cuts an entity-get chain down to one application's block (everything up to and including
 * the -3 marker, before the application's 1001 entry and from the next 1001 entry on is
 * released). 0, with an empty chain, when the application is absent; a null name keeps all
 * the extended data; an empty chain answers 1. */
OV_TLC_API int ov_XData_getAppXData(resbuf** chain, const TCHAR* app);
/* The application's 1001 buffer behind the chain's -3 marker (name without case); when
 * absent and create is set the application is registered and a marker (when missing) and a
 * new 1001 entry are appended and answered; else null. */
OV_TLC_API resbuf* ov_XData_getPointer(resbuf* chain, const TCHAR* app, int create);
/* The text buffer of the field name that directly follows a 1002 "{" (name without case). */
OV_TLC_API int ov_Xdata_findField(resbuf** nameBuffer, const TCHAR* fld, resbuf* chain);
/* The writer: the chain begins with the block's 1001 buffer; replace releases everything
 * behind it first. 1 when every field was written; 0 for a field that cannot be stored or a
 * field name without closing brace (the chain is then not fit to be stored). */
OV_TLC_API int ov_XData_fromFldList(resbuf* chain, ov_FldList* list, int replace);
/* The chain behind the application's 1001 entry read as a new field list; null when absent
 * or unreadable. */
OV_TLC_API ov_FldList* ov_XData_toFldList(resbuf* chain, const TCHAR* app);
/* The template read of a block's fields (the chain from behind its 1001 entry); answers 1. */
OV_TLC_API int ov_XData_updateFldList(resbuf* chain, ov_FldList* templ);

#ifdef __cplusplus
}
#endif
