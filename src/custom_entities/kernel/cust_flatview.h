/* cust_flatview.h - the flat copy of a view that several entity classes make: their curves
 * projected onto a plane and added to model space. */
#pragma once

#include "AcGePlane.h"
#include "db_curve.h"

/* Adds to model space the orthographic projection of the curve onto the plane, put on the
 * layer unless it is null. False, adding nothing, for a null curve, a curve without a
 * projection (a line seen end-on) and a projection that model space refuses (it is deleted).
 * The curve stays the caller's. */
bool ov_Cust_addProjectionToModelSpace(const AcDbCurve* curve, const AcGePlane& plane,
                                       const AcDbObjectId& layer = AcDbObjectId::kNull);
/* ov_Cust_addProjectionToModelSpace of every curve of curves, in their order. */
void ov_Cust_addProjectionsToModelSpace(const AcArray<AcDbCurve*>& curves, const AcGePlane& plane,
                                        const AcDbObjectId& layer = AcDbObjectId::kNull);
