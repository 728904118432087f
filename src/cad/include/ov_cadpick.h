/* ov_cadpick.h - entity picks and nested transforms: the two picks that make object
 * identifiers with their nested state and transform, the extended data of an identifier
 * with its point fields moved into the drawing being edited, and the drawing an entity
 * comes from.
 *
 * A pick answers the entity that carries the component data: the innermost of the picked
 * entity (for a vertex or attribute its owner) and the block references that hold it, going
 * outward, that carries extended data; when none does, the picked entity or its owner. The
 * state is 1 for a pick outside attached drawings (also inside plain block references), 2
 * for a pick inside an attached drawing, whose identifier then owns the pick's transform.
 * Pick failures queue the host's error text as custom error 11 and answer null; nothing is
 * printed. Points are in the product's local coordinate system. Host main thread only. */
#pragma once

#include "ov_cadobjid.h"
#include "ov_fld.h"
#include "ov_rotmatrix.h"
#include "ov_tlc_export.h"

class AcDbEntity;

/* The characters of the buffer ov_CADObjId_getDrawingName writes, terminator included. */
#define OV_CADPICK_PATH_SIZE 512

#ifdef __cplusplus
extern "C" {
#endif

/* A new identifier of the entity at the point, or null (null point, nothing there, no local
 * coordinate system). */
OV_TLC_API ov_CADObjId* ov_CADObjId_getAtPoint(const double* point);
/* A new identifier of the entity the user picks (prompt null: the host's), the pick point
 * into point when given; null when nothing was picked. */
OV_TLC_API ov_CADObjId* ov_CADObjId_select(const TCHAR* prompt, double* point);
/* The transform of the identifier into the drawing being edited: its own transform for a
 * pick (attached := 1 in state 2, else 0), otherwise the CAD service's transform of the
 * entity's drawing. 1 when origin and rotation were written. attached may be null. */
OV_TLC_API int ov_CADObjId_getDwgTransform(int* attached, double* origin, ov_RotMatrix* rotation,
                                           const ov_CADObjId* id);
/* ov_XData_getFldList of the identifier's entity (a given list is filled as a template);
 * for an entity of an attached drawing whose transform is not the identity, the point,
 * Mpoint, Dpoint and vector fields are moved into the drawing being edited. Null when
 * absent. */
OV_TLC_API ov_FldList* ov_CADObj_getXDataFldList(const ov_CADObjId* id, ov_FldList* list,
                                                 const TCHAR* app);
/* ov_XData_initFldList / ov_XData_modFldList / ov_XData_deleteFldList. */
OV_TLC_API int ov_CADObj_initXDataFldList(const ads_name ent, ov_FldList* list, const TCHAR* app);
OV_TLC_API int ov_CADObj_modXDataFldList(const ads_name ent, ov_FldList* list, const TCHAR* app);
OV_TLC_API int ov_CADObj_deleteXDataFldList(const ads_name ent, const TCHAR* app);
/* A new drawing identifier of the drawing that holds the entity (destroy it through the CAD
 * service), or null. */
OV_TLC_API ov_CADDwgId* ov_CADObjId_getDwgId(const ov_CADObjId* id);
/* 1 when the full name of the drawing that holds the entity was written into name
 * (OV_CADPICK_PATH_SIZE characters; a longer name is cut). */
OV_TLC_API int ov_CADObjId_getDrawingName(TCHAR* name, const ov_CADObjId* id);
/* A new text (ov_Free) with the full path of the drawing of the object / the open entity:
 * the working drawing's file (or current name), an attached drawing found through the block
 * table (xref := 1) or, with searchAttached, through the CAD service's drawings
 * (attached := 1). Null when none is found. */
OV_TLC_API TCHAR* ov_AcCAD_getDwgNameFromEntObjId(AcDbObjectId objectId, int* xref, int* attached,
                                                  int searchAttached);
OV_TLC_API TCHAR* ov_AcCAD_getDwgNameFromEnt(const AcDbEntity* entity, int* xref, int* attached,
                                             int searchAttached);

#ifdef __cplusplus
}
#endif
