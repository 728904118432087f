/* ov_cadxref.h - where drawings attached to the working drawing as external references or
 * overlays sit in it: the insertion point, rotation matrix and rotation angle of the block
 * references that show them, nested attachments followed up to the working drawing.
 *
 * Results are 1 for success and 0 for failure unless a function says otherwise. Host main
 * thread only; every call opens the host objects it needs and closes them again. */
#pragma once

#include "db_ids.h"
#include "ov_cadservice.h"
#include "ov_lnklist.h"
#include "ov_rotmatrix.h"
#include "ov_tlc_export.h"

class AcGeVector3d;

/* The placement of one block reference: its name (own copy or null), insertion point,
 * rotation matrix (the upper 3 by 3 part of its block transform, own copy or null) and
 * rotation angle in radians. */
typedef struct ov_CADBlockTransform {
    TCHAR* refName;
    double insertionPoint[3];
    ov_RotMatrix* rotation;
    double angle;
} ov_CADBlockTransform;

/* A list of placements that owns them. */
typedef ov_LnkList ov_CADBlockTransformList;

/* Kinds of attached drawings: attached (xref) and overlay; a query takes either or both,
 * and an attach record of both bits is attached as an overlay. */
#define OV_CAD_ATTACHED 2
#define OV_CAD_OVERLAY 4

/* One attached drawing: the block name under which it is attached (own copy or null), its
 * placement (owned, unnamed), the kind and the drawing's path (own copy or null). */
typedef struct ov_CADDwgAttachInfo {
    TCHAR* refName;
    ov_CADBlockTransform* placement;
    int attachType;
    TCHAR* dwgPath;
} ov_CADDwgAttachInfo;

/* A list of attach records that owns them. */
typedef ov_LnkList ov_CADDwgAttachInfoList;

#ifdef __cplusplus
extern "C" {
#endif

/* The placement of the first reference of the named block in the working drawing. The
 * outputs (each may be null, not all) are first reset to the origin, the identity and 0.
 * A second reference prints and queues (general code 11) a warning that the result may be
 * ambiguous; the first one's placement is answered all the same. 1 when a reference was
 * found and read, else 0 (also for a null name or no output). */
OV_TLC_API int ov_CAD_getBlockTransform(double* insertionPoint, ov_RotMatrix* rotation,
                                        double* angle, const TCHAR* blockName);
/* A new list of the placements of every reference of the named block in the working
 * drawing, each named after the block when withName is non-zero; null when the block or
 * its references cannot be read or it has none. */
OV_TLC_API ov_CADBlockTransformList* ov_CAD_getAllBlockTransforms(const TCHAR* blockName,
                                                                  int withName);
OV_TLC_API int ov_CADBlockTransformList_destroy(ov_CADBlockTransformList* list);
OV_TLC_API ov_CADBlockTransform* ov_CADBlockTransformList_getCurr(ov_CADBlockTransformList* list);
OV_TLC_API ov_CADBlockTransform* ov_CADBlockTransformList_getNth(ov_CADBlockTransformList* list,
                                                                 int n);

/* ---- attach records ---- */

/* A new record with copies of the names, the point (origin when null) and the matrix
 * (none when null); null when memory runs out. */
OV_TLC_API ov_CADDwgAttachInfo* ov_CADDwgAttachInfo_create(const TCHAR* refName, int attachType,
                                                           const TCHAR* dwgPath,
                                                           const double* insertionPoint,
                                                           const ov_RotMatrix* rotation,
                                                           double angle);
OV_TLC_API void ov_CADDwgAttachInfo_destroy(ov_CADDwgAttachInfo* record);
OV_TLC_API ov_CADDwgAttachInfo* ov_CADDwgAttachInfo_copy(const ov_CADDwgAttachInfo* record);
OV_TLC_API const TCHAR* ov_CADDwgAttachInfo_getRefName(const ov_CADDwgAttachInfo* record);
OV_TLC_API const TCHAR* ov_CADDwgAttachInfo_getDwgPath(const ov_CADDwgAttachInfo* record);
/* 0 for a null record. */
OV_TLC_API int ov_CADDwgAttachInfo_getAttachType(const ov_CADDwgAttachInfo* record);
/* The point inside the placement; null without one. */
OV_TLC_API const double* ov_CADDwgAttachInfo_getInsertionPoint(const ov_CADDwgAttachInfo* record);
OV_TLC_API const ov_RotMatrix* ov_CADDwgAttachInfo_getRMatrix(const ov_CADDwgAttachInfo* record);
/* 0.0 without a placement. */
OV_TLC_API double ov_CADDwgAttachInfo_getRadAngle(const ov_CADDwgAttachInfo* record);
OV_TLC_API ov_CADDwgAttachInfoList* ov_CADDwgAttachInfoList_create(void);
/* 0 for a null list or record. */
OV_TLC_API int ov_CADDwgAttachInfoList_insEnd(ov_CADDwgAttachInfoList* list,
                                              ov_CADDwgAttachInfo* record);
/* Deep copies (records that cannot be copied are dropped); the cursor stays. */
OV_TLC_API ov_CADDwgAttachInfoList* ov_CADDwgAttachInfoList_copy(ov_CADDwgAttachInfoList* list);
OV_TLC_API int ov_CADDwgAttachInfoList_destroy(ov_CADDwgAttachInfoList* list);
OV_TLC_API ov_CADDwgAttachInfo* ov_CADDwgAttachInfoList_getCurr(ov_CADDwgAttachInfoList* list);
OV_TLC_API ov_CADDwgAttachInfo* ov_CADDwgAttachInfoList_getNth(ov_CADDwgAttachInfoList* list,
                                                               int n);

/* ---- attached drawings ---- */

/* A new list of the drawings attached to the drawing (the working one for null) of the
 * kinds, one record per reference: of the one block named (a name not empty and not
 * beginning with "*"), else of every block, then only those of the path when one is given
 * (not empty, not beginning with "*"). Drawings whose file the host cannot find are left
 * out. Null when the kinds hold neither kind or nothing qualifies. */
OV_TLC_API ov_CADDwgAttachInfoList* ov_CADDwgId_getAttachedDrawings(ov_CADDwgId* drawing, int kinds,
                                                                    const TCHAR* blockName,
                                                                    const TCHAR* path);
/* Attaches the record's drawing with the host's XREF command at its placement, on a layer
 * named like the reference (made when missing, frozen and locked as before or as the flags
 * ask); the current layer stays current unless it was that layer ("0" then). 1 once the
 * command ran (or for the current drawing itself); 0 for a null record, another kind, a
 * missing path or placement, a missing file, a reference name that is no valid symbol
 * name, or a command the host refused. */
OV_TLC_API int ov_CAD_attachDrawing(const ov_CADDwgAttachInfo* record, int freeze, int lock);
/* Detaches every drawing of the list (asking unless noPrompt), then attaches each record,
 * in model space. 1 when every attach answered 1, else 0. */
OV_TLC_API int ov_CAD_attachDrawings(ov_CADDwgAttachInfoList* list, int noPrompt, int freeze,
                                     int lock);
/* Detaches the attached drawing of the reference name; unless noPrompt, only an xref block
 * and only when the user agrees. 1 (also when declined), -2 when cancelled, 0 for a null
 * name, an input error or a reference the host did not detach. */
OV_TLC_API int ov_CAD_detachDrawingByRefName(const TCHAR* refName, int noPrompt);
/* Every attached drawing of the path and kinds detached without asking; the last detach's
 * answer, 0 when none qualified. */
OV_TLC_API int ov_CAD_detachDrawing(const TCHAR* path, int kinds);
/* Detaches each record's reference name once; 1, or the last answer other than 1. */
OV_TLC_API int ov_CAD_detachDrawings(ov_CADDwgAttachInfoList* list, int noPrompt);
/* Gives every reference of the record's block in the drawing (the working one for null)
 * the record's placement; 1 when all were updated. */
OV_TLC_API int ov_CAD_updateAttachedDrawings(ov_CADDwgId* drawing,
                                             const ov_CADDwgAttachInfo* record);
/* A valid block name of at most 31 characters made from the drawing path's file name,
 * asking the user once when it is not valid (static buffer; empty when none results). */
OV_TLC_API const TCHAR* ov_CAD_getSymbolNameFromDrawingName(const TCHAR* path,
                                                            const TCHAR* message);

/* The tools library's vector as the host's geometry vector; answers out. */
OV_TLC_API AcGeVector3d* ov_Vector_asAcGeVector3d(AcGeVector3d* out, const double* vector);

#ifdef __cplusplus
}
#endif
