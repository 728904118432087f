/* ov_cadservice.h - the functions of the outside CAD service (host service OV_CADSERVICE)
 * and of the start-up application's session service (OV_START), bound by name at run time
 * through the host's service dictionary: the library never links either module.
 *
 * Every binding looks its target up on first use under its own name. A missing service or
 * symbol prints the family's message on the command line ("... service not loaded." or
 * "... not registered in service ...") and the binding answers 0 (null for pointers,
 * nothing for void); the next call looks up again. A target found stays bound while the
 * module that registered the service stays loaded; once that module is unloaded the address
 * is forgotten and the next call looks up afresh. Main thread only. */
#pragma once

#include <stdint.h>

#include "ov_lnklist.h"
#include "ov_rotmatrix.h"
#include "ov_strlist.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A drawing identifier: a record the CAD service makes, owns and frees (ov_caddwgid.h). */
typedef struct OvCadDwgRecord ov_CADDwgId;
/* A list of drawing identifiers, walked only through the service. */
typedef void ov_CADDwgIdList;
/* An ov_LnkList of object identifiers that owns them (ov_cadobjid.h). */
typedef ov_LnkList ov_CADObjIdList;

/* ---- drawings, block insertion (ov_CADFuncPtr_get) ---- */

/* A drawing identifier of the named drawing (null: the drawing being edited) or null. Mode
 * 64 looks up a drawing already known, 16 opens a file. The caller destroys it. */
OV_TLC_API ov_CADDwgId* ov_CADDwgId_create(const TCHAR* name, int mode);
OV_TLC_API void ov_CADDwgId_destroy(ov_CADDwgId* drawingId);
OV_TLC_API void ov_CADDwgId_destroyAll(void);
/* 1 when the drawing's full name was written (the buffer holds a full path). */
OV_TLC_API int ov_CADDwgId_getName(TCHAR* name, ov_CADDwgId* drawingId);
/* 1 when origin and rotation were written; attached := 1 for a drawing attached to the
 * current one. The fourth argument is ignored by the callers. */
OV_TLC_API int ov_CADDwgId_getTransform(int* attached, double* origin, ov_RotMatrix* rotation,
                                        void* unused, ov_CADDwgId* drawingId);
/* Non-zero when both name the same drawing. */
OV_TLC_API int ov_CADDwgId_isEqual(ov_CADDwgId* first, ov_CADDwgId* second);
OV_TLC_API int ov_CADDwgId_isInEditor(ov_CADDwgId* drawingId);
OV_TLC_API int ov_CADDwgId_isAttached(ov_CADDwgId* drawingId);
OV_TLC_API int ov_CADDwgId_isValid(ov_CADDwgId* drawingId);
OV_TLC_API int ov_CADDwgId_getRefCount(ov_CADDwgId* drawingId);
/* 1 when saved. */
OV_TLC_API int ov_CADDwgId_save(ov_CADDwgId* drawingId);
OV_TLC_API int ov_CADDwgId_saveAs(ov_CADDwgId* drawingId, const TCHAR* fileName);
/* New object-identifier lists of the drawing's entities, or 0. */
OV_TLC_API ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromColor(ov_CADDwgId* drawingId,
                                                                 const TCHAR* colour);
OV_TLC_API ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromLayer(ov_CADDwgId* drawingId,
                                                                 const TCHAR* layer);
OV_TLC_API ov_CADObjIdList* ov_CADDwgId_getCADObjIdListFromAttributes(ov_CADDwgId* drawingId,
                                                                      const TCHAR* attributes,
                                                                      int mode);
/* The drawings known to the service (callers pass 0, 0, 1), or 0. */
OV_TLC_API ov_CADDwgIdList* ov_CADDwgIdList_create(int first, int second, int third);
OV_TLC_API int ov_CADDwgIdList_start(ov_CADDwgIdList* list);
OV_TLC_API int ov_CADDwgIdList_next(ov_CADDwgIdList* list);
/* Non-zero at the end. */
OV_TLC_API int ov_CADDwgIdList_eol(ov_CADDwgIdList* list);
/* The current identifier, owned by the list. */
OV_TLC_API ov_CADDwgId* ov_CADDwgIdList_getCurr(ov_CADDwgIdList* list);
OV_TLC_API void ov_CADDwgIdList_destroy(ov_CADDwgIdList* list);
/* The names of the drawings attached to the named one (null: the current one), or 0. */
OV_TLC_API ov_StrList* ov_CAD_getAttachedDrawings(const TCHAR* name);
/* A new block reference not yet in a drawing, or null. */
OV_TLC_API void* ov_CADBlockIns3d_create(const TCHAR* blockName, const TCHAR* empty,
                                         const double* point, double xScale, double yScale,
                                         double zScale, const TCHAR* text);
/* Non-zero when the object was added to the drawing. */
OV_TLC_API int ov_CADObject_addToDrawing(void* object);

/* ---- the product's local coordinate system (ov_CoordFuncPtr_get) ---- */

OV_TLC_API int ov_CoordSys_transPointLocaltoUCS(double* ucsPoint, const double* localPoint);
OV_TLC_API int ov_CoordSys_transPointUCStoLocal(double* localPoint, const double* ucsPoint);
OV_TLC_API int ov_CoordSys_rotateVectorUCStoLocal(double* localVector, const double* ucsVector);
/* A new chain of host points (released with ov_ResBuf_release), or null. */
OV_TLC_API resbuf* ov_CoordSys_transPointListLocaltoUCS(ov_LnkList* pointList);
OV_TLC_API int ov_CoordSys_transformPointWorld(double* worldPoint, const double* localPoint);
OV_TLC_API int ov_CoordSys_fromView(const double* localPoint);
OV_TLC_API int ov_CoordSys_previous(void);
OV_TLC_API int ov_CoordSys_world(void);
OV_TLC_API int ov_CoordSys_fromVectorsXY(const double* origin, const double* xAxis,
                                         const double* yAxis);

/* ---- reactors (ov_GroupFuncPtr_get); group: a record whose first member is the group's
 * entity name ---- */

OV_TLC_API int ov_Group_attachMasterEntReactor(const intptr_t* master, const void* group);
OV_TLC_API int ov_Group_detachMasterEntReactor(const intptr_t* entity, const void* group);
OV_TLC_API int ov_Group_createReactor(int32_t first, int32_t second, int32_t third, int32_t fourth);
OV_TLC_API int ov_Reactor_disable(int reactor);
OV_TLC_API int ov_Reactor_enable(int reactor);
OV_TLC_API int ov_Reactor_isEnabled(int reactor);
/* Answers 0 silently when the CAD service is not registered. */
OV_TLC_API int ov_Reactor_remove(int reactor);
OV_TLC_API void ov_Reactor_removeAll(void);
OV_TLC_API void ov_Group_disableMasterEntReactor(void);
OV_TLC_API void ov_Group_restoreMasterEntReactor(void);
OV_TLC_API int ov_TagsReactor_create(int32_t value);
OV_TLC_API int ov_CommandReactor_create(int32_t first, int32_t second, int32_t third,
                                        int32_t fourth, int32_t fifth);
OV_TLC_API void ov_CommandReactor_setExternalDwgPath(const TCHAR* path);

/* ---- session variables of OV_START (ov_EnvFuncPtr_get) ---- */

/* The service's ov_Env_getSes / ov_Env_setSes / ov_Env_resetSes; 0 without it. */
OV_TLC_API intptr_t ov_Env_getSes_stub(const TCHAR* name);
OV_TLC_API intptr_t ov_Env_setSes_stub(const TCHAR* name, const TCHAR* value);
OV_TLC_API void ov_Env_resetSes_stub(void);
/* Not functional: print "ov_Env_setDwg is not currently functional." / "ov_Env_getDwg is not
 * currently functional." (a line break before) and answer 0. */
OV_TLC_API int ov_Env_setDwg(void);
OV_TLC_API int ov_Env_getDwg(void);

#ifdef __cplusplus
}
#endif
