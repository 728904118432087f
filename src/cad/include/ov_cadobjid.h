/* ov_cadobjid.h - object identifiers: the library's name of a drawing entity, with the
 * transform of a pick inside an attached drawing; their lists; entity names, handle texts,
 * object ids and databases; drawing identifiers as they cross Lisp.
 *
 * Results are 1 for success and 0 for failure unless a function says otherwise. Host main
 * thread only. */
#pragma once

#include "db_ids.h"
#include "ov_cadservice.h"
#include "ov_rotmatrix.h"
#include "ov_tlc_export.h"
#include "ov_tmatrix.h"
#include "rx_resbuf.h"

class AcDbDatabase;

#ifdef __cplusplus
extern "C" {
#endif

/* How an identifier was made. */
enum {
    OV_CADOBJID_FROM_NAME = 0,     /* a name, handle or object id */
    OV_CADOBJID_PICKED = 1,        /* a user pick outside attached drawings */
    OV_CADOBJID_PICKED_NESTED = 2, /* a pick inside an attached drawing; the transform is set */
};

/* The entity name is the first member, so the record passes where the host wants a name. */
typedef struct ov_CADObjId {
    ads_name entityName;   /* both words 0: no entity */
    ov_TMatrix* transform; /* owned; only for a pick inside an attached drawing */
    int nestedState;
} ov_CADObjId;

/* ---- identifiers (taken with ov_Malloc; the caller destroys them) ---- */

/* A new identifier; with a handle, ov_CADObjId_set is applied (not found: a null
 * identifier). Null only when memory runs out. */
OV_TLC_API ov_CADObjId* ov_CADObjId_create(const TCHAR* handle);
/* A new identifier set by ov_CADObjId_setFromDwgId (the lookup's result is not reported). */
OV_TLC_API ov_CADObjId* ov_CADObjId_createFromDwgId(const TCHAR* handle, ov_CADDwgId* drawingId);
/* Clears name, transform pointer (without freeing it) and state. */
OV_TLC_API int ov_CADObjId_init(ov_CADObjId* id);
/* Null id: 0. Null handle: 1, unchanged. Else the handle's entity in the working drawing:
 * stored and 1, or 0 and unchanged. */
OV_TLC_API int ov_CADObjId_set(ov_CADObjId* id, const TCHAR* handle);
/* As ov_CADObjId_set in the drawing's database (the working one for a null drawing id or
 * one without database); an empty handle leaves the id unchanged and answers 1. */
OV_TLC_API int ov_CADObjId_setFromDwgId(ov_CADObjId* id, const TCHAR* handle,
                                        ov_CADDwgId* drawingId);
/* A new identifier with the same name, a copy of the transform and the same state; null for
 * null. */
OV_TLC_API ov_CADObjId* ov_CADObjId_copy(const ov_CADObjId* id);
/* Frees the transform and the record; nothing for null. */
OV_TLC_API void ov_CADObjId_destroy(ov_CADObjId* id);
/* 1 for a null pointer or a name of two zero words. */
OV_TLC_API int ov_CADObjId_isNull(const ov_CADObjId* id);
/* The same test for a selection-set wrapper (its set name is its first member). */
OV_TLC_API int ov_CADSelSetId_isNull(const void* set);
/* 1 for the same pointer, or two non-null identifiers of the same name (transform and state
 * are not compared). */
OV_TLC_API int ov_CADObjId_isEqual(const ov_CADObjId* first, const ov_CADObjId* second);
/* A new identifier (state 0) of the entity name / of the object id (null when the host
 * has no name for it). */
OV_TLC_API ov_CADObjId* ov_CADObjId_fromADSEname(const ads_name name);
OV_TLC_API ov_CADObjId* ov_CADObjId_fromAcDbObjectId(AcDbObjectId objectId);
/* The object id of the entity; 0 for a null id or when the host fails (the host's error is
 * logged at diagnostics level 1 under OV_DIAG_CADLISP). */
OV_TLC_API int ov_CADObjId_getAcDbObjectId(AcDbObjectId* objectId, const ov_CADObjId* id);
OV_TLC_API int ov_CADObjId_setNestedState(ov_CADObjId* id, int state);
/* 0 for a null pointer. */
OV_TLC_API int ov_CADObjId_getNestedState(const ov_CADObjId* id);
/* Frees the old transform and takes the new one (null allowed); 0 for a null id. */
OV_TLC_API int ov_CADObjId_setTMatrix(ov_CADObjId* id, ov_TMatrix* transform);
/* The owned transform itself, null when none. */
OV_TLC_API ov_TMatrix* ov_CADObjId_getTMatrix(const ov_CADObjId* id);
/* A new copy of the transform, null when none or the copy fails. */
OV_TLC_API ov_TMatrix* ov_CADObjId_getTMatrixCopy(const ov_CADObjId* id);
/* Set the origin / rotation part of the transform, made as the identity when absent. */
OV_TLC_API int ov_CADObjId_setOrigin(ov_CADObjId* id, const double* origin);
OV_TLC_API int ov_CADObjId_setRMatrix(ov_CADObjId* id, const ov_RotMatrix* rotation);
/* The origin / rotation part; 0 when a pointer is null or there is no transform. */
OV_TLC_API int ov_CADObjId_getOrigin(double* origin, const ov_CADObjId* id);
OV_TLC_API int ov_CADObjId_getRMatrix(ov_RotMatrix* rotation, const ov_CADObjId* id);
/* Destination's transform := a copy of the source's, state := the source's; answers 0. */
OV_TLC_API int ov_CADObjId_cloneTMatrixAndState(ov_CADObjId* destination,
                                                const ov_CADObjId* source);
/* acedRedraw with mode 1 to 4 (any other mode as 0); answers the host's status. */
OV_TLC_API int ov_CADObjId_redrawObject(const ov_CADObjId* id, int mode);
/* 0 for a null id; 1 for a null, empty or "*..." layer text; else 1 when the entity's layer
 * is the text without regard to case (no wildcards). */
OV_TLC_API int ov_CADObjId_isOnLayer(const ov_CADObjId* id, const TCHAR* layer);

/* ---- names, handles, object ids, databases ---- */

/* The live entity of the handle in the working drawing; else the name is 0,0 and 0. */
OV_TLC_API int ov_Ename_fromHandle(ads_name name, const TCHAR* handle);
/* The entity's handle in a process-wide buffer the next call overwrites; null when the
 * entity or its handle is missing. */
OV_TLC_API const TCHAR* ov_Ename_toHandle(const ads_name name);
/* The object id of the handle in the database (the working one for null). */
OV_TLC_API int ov_AcCAD_getAcDbObjIdFromHandle(AcDbObjectId* objectId, const TCHAR* handle,
                                               AcDbDatabase* database);
/* The entity name of the handle in the database (the working one for null). */
OV_TLC_API int ov_AcCAD_getEntNameFromHandle(ads_name name, const TCHAR* handle,
                                             AcDbDatabase* database);
/* The handle text of the object (the buffer holds 17 characters). */
OV_TLC_API int ov_AcCAD_getHandleFromAcDbObjectId(TCHAR* handle, AcDbObjectId objectId);
/* The entity name of the handle in the drawing's database (the working one for null). */
OV_TLC_API int ov_Ename_fromHandleInDwgId(ads_name name, const TCHAR* handle,
                                          ov_CADDwgId* drawingId);
/* The database holding the object / the entity; null on failure. */
OV_TLC_API AcDbDatabase* ov_AcCAD_getAcDbDatabaseFromAcDbObjectId(AcDbObjectId objectId);
OV_TLC_API AcDbDatabase* ov_AcCAD_getAcDbDatabaseFromEname(const ads_name name);
/* The drawing's database; null for a null id. */
OV_TLC_API AcDbDatabase* ov_AcCADDwgId_getAcDbDatabase(const ov_CADDwgId* drawingId);

/* ---- drawing identifiers in Lisp: an entity name whose first word is the identifier's
 * key in the registry of live objects and whose second word is 0 ---- */

/* The record when it is not null and, with checkTag, begins with the drawing tag; else
 * null. */
OV_TLC_API ov_CADDwgId* ov_CADDwgId_check(ov_CADDwgId* drawingId, int checkTag);
/* The live drawing identifier the name carries, checked as above; null for a name that is
 * not the key of a live identifier (forged, stale or of another kind). */
OV_TLC_API ov_CADDwgId* ov_CADDwgId_fromADSName(const ads_name name, int checkTag);
/* Writes the identifier's key and 0 into the name; a null or unregistered identifier
 * leaves the name as the caller set it. */
OV_TLC_API void ov_CADDwgId_toADSName(ads_name name, const ov_CADDwgId* drawingId);

/* ---- lists (ov_LnkList of ov_CADObjId*, owning them) ---- */

/* A new list of the given identifiers (ownership passes), ended by null. */
OV_TLC_API ov_CADObjIdList* ov_CADObjIdList_create(ov_CADObjId* first, ...);
OV_TLC_API int ov_CADObjIdList_insEnd(ov_CADObjIdList* list, ov_CADObjId* id);
OV_TLC_API int ov_CADObjIdList_start(ov_CADObjIdList* list);
OV_TLC_API int ov_CADObjIdList_next(ov_CADObjIdList* list);
OV_TLC_API int ov_CADObjIdList_eol(ov_CADObjIdList* list);
OV_TLC_API ov_CADObjId* ov_CADObjIdList_getCurr(ov_CADObjIdList* list);
OV_TLC_API int ov_CADObjIdList_length(ov_CADObjIdList* list);
/* Moves the other list's identifiers to the end of the list. */
OV_TLC_API int ov_CADObjIdList_join(ov_CADObjIdList* list, ov_CADObjIdList* other);
OV_TLC_API int ov_CADObjIdList_delNth(ov_CADObjIdList* list, int n);
/* Frees every identifier and keeps the list. */
OV_TLC_API int ov_CADObjIdList_delAll(ov_CADObjIdList* list);
/* Frees every identifier and the list. */
OV_TLC_API int ov_CADObjIdList_destroy(ov_CADObjIdList* list);
/* A second name of ov_CADObjIdList_destroy: frees the whole list, not only the current
 * element. */
OV_TLC_API int ov_CADObjIdList_delCurr(ov_CADObjIdList* list);
/* -1 when list or id is null or nothing equals the id; else the list's length (the walk
 * runs to the end and leaves the cursor there). */
OV_TLC_API int ov_CADObjIdList_search(ov_CADObjIdList* list, const ov_CADObjId* id);
/* 0 for a null list; 1 for a null, empty or "*..." text; else 1 at the first identifier on
 * the layer, 0 when none is. */
OV_TLC_API int ov_CADObjIdList_isOnLayer(ov_CADObjIdList* list, const TCHAR* layer);
/* The CAD service's list of the drawing's entities of the colour / layer / attributes
 * (drawing name null: the drawing being edited); 0 for a null or empty text or null
 * attributes. */
OV_TLC_API ov_CADObjIdList* ov_CADObjIdList_fromColor(const TCHAR* drawingName,
                                                      const TCHAR* colour);
OV_TLC_API ov_CADObjIdList* ov_CADObjIdList_fromLayer(const TCHAR* drawingName, const TCHAR* layer);
OV_TLC_API ov_CADObjIdList* ov_CADObjIdList_fromAttributes(const TCHAR* drawingName,
                                                           const TCHAR* attributes, int mode);

#ifdef __cplusplus
}
#endif
