/* cust_tessellation.h - the geometry the entity classes share for drawing: how many
 * segments a circle gets in a viewport, the point rings from which circular shapes are
 * meshed, the user-coordinate and view planes, projections of curves and the part of a
 * circle on one side of a plane. */
#pragma once

#include "AcGePlane.h"
#include "AcGePoint3d.h"
#include "db_curve.h"
#include "gi_draw.h"

/* The number of segments (8 to 128) for a circle of the radius in the drawing context: 8
 * without a context or without a deviation of the type, else as many as keep the chord
 * within twice the deviation. */
int ov_Cust_getCircleSegmentCount(const AcGiCommonDraw* draw, double radius,
                                  AcGiDeviationType type);
/* The same with the deviation for circles. */
int ov_Cust_getCircleSegmentCountForCircle(const AcGiCommonDraw* draw, double radius);

/* Two rings of count points about the common normal, one at each centre with its radius,
 * each closed by repeating its first point: the array is set to 2 count + 2 points. Both
 * rings start at the reference direction the host derives from the normal, so point k of
 * one faces point k of the other. Answers 1. */
int ov_Cust_getCircleRingPoints(const AcGePoint3d& center1, const AcGePoint3d& center2,
                                const AcGeVector3d& normal, double radius1, double radius2,
                                int count, AcGePoint3dArray& points);
/* As ov_Cust_getCircleRingPoints, but the rings start at the normal crossed with the view
 * direction of the viewport drawing (the seam on the silhouette), or at the normal's
 * perpendicular when the axis points at the viewer. Answers 1. */
int ov_Cust_getViewAlignedRingPoints(const AcGePoint3d& center1, const AcGePoint3d& center2,
                                     const AcGeVector3d& normal, double radius1, double radius2,
                                     int count, AcGePoint3dArray& points, AcGiViewportDraw* draw);

/* The plane through the origin with the normal, in the current user coordinate system of
 * the working database (world coordinates without one). */
AcGePlane ov_Cust_getUcsPlane(const AcGeVector3d& normal);
/* ov_Cust_getUcsPlane of the current view direction. */
AcGePlane ov_Cust_getViewPlane();
/* Appends to projected the orthographic projection onto the plane of every curve of curves
 * that has one (new curves, owned by the caller); answers 0. */
int ov_Cust_projectCurves(AcArray<AcDbCurve*>& projected, const AcArray<AcDbCurve*>& curves,
                          const AcGePlane& plane);
/* count points, both ends included, along the half of the circle between its two crossings
 * with the plane through the centre with the plane normal (from the smaller parameter to the
 * larger); without crossings along parameters 0 to pi. Answers 1. */
int ov_Cust_getCirclePointsCutByPlane(const AcGePoint3d& center, double radius,
                                      const AcGeVector3d& circleNormal,
                                      const AcGeVector3d& planeNormal, int count,
                                      AcGePoint3dArray& points);
