/* curve_geometry.h - geometry shared by the host's curve entities: circular arcs in the
 * plane of a normal, exact boxes of elliptical arcs, object snaps along a curve, the test
 * for transforms that keep circles circular, and projection of a curve into a new entity. */
#pragma once

#include "AcGeEllipArc3d.h"
#include "db_curve.h"

namespace ovdb {

/* The arc about center in the plane of normal, its angles measured from the plane's x axis
 * (the arbitrary-axis rule, AcGeVector3d::perpVector). */
AcGeCircArc3d planeArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                       double startAngle, double endAngle);
/* The angle of vector about normal from the plane's x axis, in [0, 2 pi). */
double planeAngle(const AcGeVector3d& normal, const AcGeVector3d& vector);

/* Widens box by the exact box of the arc (its ends and the extremes within its range). */
void addArcExtents(AcDbExtents& box, const AcGeEllipArc3d& arc);

/* Object snaps of a curve: end (the ends of an open curve), middle (the point at the middle
 * parameter), centre (of a circular or elliptical arc), quadrant (parameters at multiples of
 * a quarter turn within the range, for those arcs), nearest (to the pick point) and
 * perpendicular (the foot from the last point). Other modes add nothing. Points are
 * appended to snaps. */
void curveSnaps(const AcGeCurve3d& curve, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                const AcGePoint3d& lastPoint, AcGePoint3dArray& snaps);

/* True when the transform maps the plane of normal onto a plane with lengths scaled alike
 * in all directions (a circle stays a circle). */
bool keepsCircles(const AcGeMatrix3d& transform, const AcGeVector3d& normal);

/* The grip moves the circle and the arc share: no grips change nothing; the centre grip (index
 * 0), or several grips, move the centre by the offset. Answers true only for one other grip,
 * which the class moves itself. Asserts write on the entity when a grip moves. */
bool isRimGripMove(AcDbObject* entity, const AcDbIntArray& indices, const AcGeVector3d& offset,
                   AcGePoint3d& center);

/* The image of the plane of a unit normal under a transform that keeps circles in it: the unit
 * normal that the image of a counter-clockwise turn runs counter-clockwise about (also under a
 * mirror), the scale of lengths in the plane and the scale of the normal (a thickness). */
struct PlaneImage {
    AcGeVector3d normal;
    double scale;
    double riseScale;
};
PlaneImage planeImage(const AcGeMatrix3d& transform, const AcGeVector3d& normal);

/* The curve projected onto the plane along the direction, as a new entity with the
 * properties of from, in no database; the caller owns it. A circular projection becomes a
 * circle or an arc, an elliptical one an ellipse, a segment a line, a polyline a 3D
 * polyline. eInvalidInput (null result) for a zero direction or one parallel to the plane,
 * or when the projection has no extent. */
Acad::ErrorStatus projectCurve(const AcGeCurve3d& curve, const AcGePlane& plane,
                               const AcGeVector3d& direction, const AcDbEntity* from,
                               AcDbCurve*& projected);
/* projectCurve of the simple 3D polyline through the points; eInvalidInput (null result) for
 * fewer than two points. */
Acad::ErrorStatus projectPoints(const AcGePoint3dArray& points, const AcGePlane& plane,
                                const AcGeVector3d& direction, const AcDbEntity* from,
                                AcDbCurve*& projected);

/* Appends the points where two curve entities meet: lines, circles, arcs, ellipses, 2D and
 * 3D polylines and splines. kExtendThis takes self's infinite line or full circle or
 * ellipse, kExtendArg the other's, kExtendBoth both (polylines and splines are not
 * extended). Lines, circles and arcs meet exactly (circles and arcs only in one plane);
 * ellipses and splines are followed within a millionth of their size, so their points are
 * that close. Points within the global point tolerance of each other count once.
 * eNotApplicable (nothing appended) when either entity is of another kind. */
Acad::ErrorStatus intersectCurves(const AcDbEntity* self, const AcDbEntity* other,
                                  AcDb::Intersect type, AcGePoint3dArray& points);

} // namespace ovdb
