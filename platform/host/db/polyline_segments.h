/* polyline_segments.h - the geometry of the host's polylines as a list of segments (line
 * segments and circular arcs): drawing, extents, snaps, parameters, explosion, and the
 * quadratic fit of control points. Parameter i + f lies on segment i at the fraction f of
 * its own parameter range, so whole parameters fall on the vertices. */
#pragma once

#include <memory>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "db_polylinecurve.h"

class AcGiGeometry;

namespace ovdb {

/* The segments between consecutive world points in the plane of normal (and from the last to
 * the first when closed): each the arc of the bulge given at its first point (the tangent of a
 * quarter of its included angle, counter-clockwise about the normal when positive; a bulge
 * not given is 0), a line for a bulge of 0; coincident neighbours give no segment. */
Segments bulgedSegments(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges, bool closed,
                        const AcGeVector3d& normal);
/* Line segments between consecutive points (and from the last to the first when closed);
 * coincident neighbours give no segment. */
Segments chainSegments(const AcGePoint3dArray& points, bool closed);
/* The points per span of the quadratic fit the polylines draw. */
const int kQuadraticSpanPoints = 8;

/* The points of the quadratic B-spline of the control points: open, from the first to the
 * last control point; closed, a loop. spanPoints points per span. Fewer than 3 control
 * points are returned as they are (closed: the first repeated). */
AcGePoint3dArray quadraticFit(const AcGePoint3dArray& control, bool closed, int spanPoints);

/* Draws lines as polylines (runs of segments joined end to end in one) and arcs as arcs. */
bool drawSegments(const Segments& segments, AcGiGeometry& geometry, const AcGeVector3d* normal);
/* eInvalidExtents (box unchanged) for no segments. */
Acad::ErrorStatus segmentsExtents(const Segments& segments, AcDbExtents& extents);
/* End snaps at the ends of every segment, middle snaps at their middles; nearest, centre and
 * quadrant snaps of the segment nearest the pick point (centre and quadrants of an arc
 * segment); the perpendicular foot on the segment nearest the last point. */
void segmentsSnaps(const Segments& segments, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                   const AcGePoint3d& lastPoint, AcGePoint3dArray& snaps);
/* false for a parameter outside [0, segment count] or not finite. */
bool segmentsPointAtParam(const Segments& segments, double param, AcGePoint3d& point);
/* false for a point off every segment. */
bool segmentsParamAtPoint(const Segments& segments, const AcGePoint3d& point, double& param);
/* New lines and arcs (in no database, owned by the caller) with the properties of from, one
 * per segment, appended to entities. */
void explodeSegments(const Segments& segments, const AcDbEntity* from, AcDbVoidPtrArray& entities);

} // namespace ovdb
