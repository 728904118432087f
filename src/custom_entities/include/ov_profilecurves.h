/* ov_profilecurves.h - the curves of the profile solids' profiles and paths: the four kinds a
 * curve list may hold and their one-character type codes, the record that files one curve in
 * DWG and DXF, and what the solids do with single curves (host entities made from them,
 * points sampled along them, the centroid of a point list, a spline centre line through a
 * point list, the listing line). Free functions without state; main thread only.
 *
 * Type codes: '1' AcGePolyline3d (its control points), '3' AcGeCircArc3d, '4'
 * AcGeEllipArc3d, '5' AcGeLineSeg3d. Any other curve has no code (0).
 *
 * Bodies, after the type code that the owner files itself (DWG Int8, DXF group 280):
 *   '1' Int16 count N (DXF group 70), N control points (DXF 10);
 *   '3' centre, normal, reference vector (DXF 10 each), radius, start and end angle (DXF 40);
 *   '4' centre, major axis, minor axis, major and minor radius, start and end angle;
 *   '5' start and end point.
 * The DXF reader takes the items by position, whatever their group codes. */
#pragma once

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"
#include "db_dxffiler.h"
#include "db_entity.h"
#include "db_filer.h"
#include "gi_draw.h"
#include "ov_cust_export.h"

/* The most control points a polyline record can hold (its count is a signed 16-bit value). */
const int kOvMaxPolylineRecordPoints = 32767;

/* The curve's type code ('1', '3', '4' or '5'), or 0 for null or a curve of another kind. */
OV_CUSTDB_API char getCurveTypeCode(const AcGeEntity3d* curve);

/* Writes the curve's DWG body (nothing for a curve without a code). Answers the filer's
 * status; a polyline of more than kOvMaxPolylineRecordPoints points writes nothing and sets
 * eInvalidCount, so that no record is filed with a wrapped count. */
OV_CUSTDB_API Acad::ErrorStatus dwgOutCurve(AcDbDwgFiler* filer, const AcGeEntity3d* curve);
/* Reads the DWG body of the code and answers a new curve (the caller owns it), or null: for
 * a code of no kind (nothing read), when the body cannot be read (the filer keeps the
 * error; a negative count or one larger than the data left is eInvalidCount) or when memory
 * runs out. */
OV_CUSTDB_API AcGeCurve3d* dwgInCurve(AcDbDwgFiler* filer, char code);

/* Writes the curve's DXF body (nothing for a curve without a code) with the polyline count
 * under countCode and the reals under realCode (the groups of the record above by default;
 * owners whose records use other groups pass theirs). Answers the filer's status; a
 * polyline too long for its count is refused with eInvalidCount as in dwgOutCurve. */
OV_CUSTDB_API Acad::ErrorStatus dxfOutCurve(AcDbDxfFiler* filer, const AcGeEntity3d* curve,
                                            int countCode = 70, int realCode = 40);
/* Reads the DXF body of the code, item by item. A point or real item that cannot be read,
 * or that holds another kind of value, leaves its value as it was (the origin or the zero
 * vector, a polyline's previous control point); a polyline count that cannot be read or is
 * negative refuses the record (the filer's status becomes eBadDxfSequence). Answers a new
 * curve (the caller owns it), or null for a code of no kind (nothing read), a refused
 * record or when memory runs out. */
OV_CUSTDB_API AcGeCurve3d* dxfInCurve(AcDbDxfFiler* filer, char code);

/* Appends to entities, for each curve in order, a new host entity in no database (which
 * the array's owner then owns): a 3D polyline through a polyline's control points, a circle
 * for a closed arc, an arc otherwise, an ellipse (a full one when the angles differ by less
 * than 0.0001), a line for a segment. Curves without a code, and entities that cannot be
 * made, are skipped. */
OV_CUSTDB_API void curveToEntities(AcDbVoidPtrArray& entities, const AcArray<AcGeCurve3d*>& curves);

/* The number of equal parameter steps a curve is cut into when the caller leaves the choice:
 * an arc or ellipse takes the circle segment count of its (major) radius for the deviation
 * type in the drawing context (8 without one), scaled for an open one by 1.25 times the
 * angle between its end radii over a full turn and raised to an even number (it may come out
 * 0); a line segment 1; a polyline (taken at its control points) and other curves 0. */
OV_CUSTDB_API int chooseCurveSegmentCount(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                                          AcGiDeviationType type);

/* Appends points along the curve, from its end back to its start, and answers 1. A polyline
 * gives its control points. Other curves are cut into count equal parameter steps; a count
 * of 0 (or below) lets the function choose: an arc or ellipse takes the circle segment
 * count of its (major) radius in the drawing context (8 without one), scaled for an open
 * arc by 1.25 times the angle between its end radii over a full turn and raised to an even
 * number; a line segment takes 1 step. An arc left at 0 steps gives its two end points. */
OV_CUSTDB_API int sampleCurvePoints(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                                    AcGePoint3dArray& points, int count);

/* The average of the list's distinct points (equal within the global tolerance count once);
 * the origin for an empty list. */
OV_CUSTDB_API AcGePoint3d getCentroid(const AcGePoint3dArray& points);

/* Replaces the points by points along the cubic spline through them, at every 2 units of
 * the spline's parameter from its start, and its end point. Fewer than two distinct points
 * leave the list unchanged. */
OV_CUSTDB_API void splineCenterLinePoints(AcGePoint3dArray& points);

/* Prints the curve's listing line: its kind's label and the real 0. Nothing for a curve
 * without a code. */
OV_CUSTDB_API void listCurves(const AcGeEntity3d* curve);

/* Deletes every curve of the array and empties it. */
OV_CUSTDB_API void ov_Cust_deleteCurves(AcArray<AcGeCurve3d*>& curves);
/* Replaces target's curves (deleting them) by copies of source's; null elements stay null. */
OV_CUSTDB_API void ov_Cust_copyCurves(AcArray<AcGeCurve3d*>& target,
                                      const AcArray<AcGeCurve3d*>& source);
