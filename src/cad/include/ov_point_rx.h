/* ov_point_rx.h - the tools library's geometry records meet the host's: points and vectors
 * (three doubles) to and from the host's point, the 4 by 4 transform to and from the host's
 * matrix, points between the current user coordinate system and the world, and point lists
 * to and from result-buffer chains.
 *
 * Each answers 1 on success and 0 otherwise unless it says another thing. The point
 * converters write "Entering <name>." and "Leaving <name>." traces at diagnostics level 3
 * under OV_DIAG_POINT, the matrix converter under OV_DIAG_MATRIX. */
#pragma once

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "ov_pointlist.h"
#include "ov_tlc_export.h"
#include "ov_tmatrix.h"
#include "rx_resbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copy x, y and z from the host's point / into it; 0 for a null argument. */
OV_TLC_API int ov_Point_fromADSPoint(double* point, const ads_point adsPoint);
OV_TLC_API int ov_Point_toADSPoint(ads_point adsPoint, const double* point);
OV_TLC_API int ov_Vector_fromADSPoint(double* vector, const ads_point adsPoint);
OV_TLC_API int ov_Vector_toADSPoint(ads_point adsPoint, const double* vector);
/* Fills the host's point and answers it (null for a null point). */
OV_TLC_API double* ov_ADSPoint_set(ads_point adsPoint, double x, double y, double z);
/* A point of the current user coordinate system in world coordinates / the reverse, through
 * the host's coordinate transform (as positions, not displacements); 1 when the host
 * answers RTNORM. */
OV_TLC_API int ov_Point_transUCStoWorld(double* world, const ads_point ucsPoint);
OV_TLC_API int ov_Point_transWorldtoUCS(ads_point ucsPoint, const double* world);
/* The 16 elements row by row into the host's matrix; 0 for a null argument. */
OV_TLC_API int ov_TMatrix_toADSMatrix(ads_matrix adsMatrix, const ov_TMatrix* matrix);
/* The 16 elements row by row from the host's matrix, stopping at the first element the
 * matrix refuses (whose answer is returned); 0 for a null argument. */
OV_TLC_API int ov_TMatrix_fromADSMatrix(ov_TMatrix* matrix, const ads_matrix adsMatrix);
/* A new chain with one RT3DPOINT per point (null for a null or empty list). The caller
 * releases it. */
OV_TLC_API resbuf* ov_PointList_toRb(ov_PointList* list);
/* A new list of the point entries (any point type) from the cursor up to the list end; an
 * opening bracket at the cursor is skipped, other entries are passed over, and the cursor
 * ends behind the list end. Null when no point was read. The caller destroys the list. */
OV_TLC_API ov_PointList* ov_PointList_fromRb(resbuf** cursor);

/* The host point with the point's three coordinates, written into *out; answers out (null,
 * nothing written, when either argument is null). */
OV_TLC_API AcGePoint3d* ov_Point_asAcGePoint3d(AcGePoint3d* out, const double* point);
/* The three coordinates of the host point / vector copied into out; answers out (null,
 * nothing written, when either argument is null). */
OV_TLC_API double* ov_Point_asOv_Point(double* out, const AcGePoint3d* point);
OV_TLC_API double* ov_Vector_asOv_Vector(double* out, const AcGeVector3d* vector);

#ifdef __cplusplus
}
#endif
