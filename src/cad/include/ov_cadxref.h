/* ov_cadxref.h - where drawings attached to the working drawing as external references or
 * overlays sit in it: the insertion point, rotation matrix and rotation angle of the block
 * references that show them, nested attachments followed up to the working drawing.
 *
 * Results are 1 for success and 0 for failure unless a function says otherwise. Host main
 * thread only; every call opens the host objects it needs and closes them again. */
#pragma once

#include "db_ids.h"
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

#ifdef __cplusplus
}
#endif

/* The tools library's vector as the host's geometry vector; answers out. */
OV_TLC_API AcGeVector3d* ov_Vector_asAcGeVector3d(AcGeVector3d* out, const double* vector);
