/* curve_entities.cpp - the geometry helpers that make or read the host's curve entities:
 * projection of a curve into a new entity, and intersections of arcs with lines and arcs. */
#include <cmath>

#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"
#include "curve_geometry.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polyline3d.h"

namespace ovdb {

namespace {

const double kTwoPi = 6.28318530717958647692;

/* The entity for a projected elliptical arc: a circle or an arc when it is circular. */
AcDbCurve* entityOf(const AcGeEllipArc3d& arc) {
    const AcGeVector3d normal = arc.normal();
    if (arc.isCircular()) {
        if (arc.isClosed())
            return new AcDbCircle(arc.center(), normal, arc.majorRadius());
        const double start = planeAngle(normal, arc.startPoint() - arc.center());
        const double end = planeAngle(normal, arc.endPoint() - arc.center());
        return new AcDbArc(arc.center(), normal, arc.majorRadius(), start, end);
    }
    double start = arc.startAng();
    double end = arc.endAng();
    if (arc.isClosed()) {
        start = 0.0;
        end = kTwoPi;
    }
    auto* ellipse = new AcDbEllipse;
    // The parameters of the projection are those of the ellipse made from it.
    const AcGeVector3d major = arc.majorAxis() * arc.majorRadius();
    AcDbEllipse probe(arc.center(), normal, major, arc.minorRadius() / arc.majorRadius());
    ellipse->set(arc.center(), normal, major, arc.minorRadius() / arc.majorRadius(),
                 probe.angleAtParam(start), probe.angleAtParam(end));
    return ellipse;
}

/* The points where two coplanar circles meet (none for other pairs). */
int circleCircle(const AcGeCircArc3d& one, const AcGeCircArc3d& two, AcGePoint3d points[2]) {
    const AcGeVector3d between = two.center() - one.center();
    if (!one.normal().isParallelTo(two.normal()) ||
        std::fabs(between.dotProduct(one.normal())) > AcGeContext::gTol.equalPoint())
        return 0;
    const double distance = between.length();
    const double r1 = one.radius();
    const double r2 = two.radius();
    const double tolerance = AcGeContext::gTol.equalPoint();
    if (distance <= tolerance || distance > r1 + r2 + tolerance ||
        distance < std::fabs(r1 - r2) - tolerance)
        return 0;
    const AcGeVector3d along = between / distance;
    const double a = (r1 * r1 - r2 * r2 + distance * distance) / (2.0 * distance);
    const double h = std::sqrt(std::fmax(r1 * r1 - a * a, 0.0));
    const AcGePoint3d foot = one.center() + along * a;
    const AcGeVector3d across = one.normal().crossProduct(along) * h;
    points[0] = foot + across;
    points[1] = foot - across;
    return h <= tolerance ? 1 : 2;
}

} // namespace

Acad::ErrorStatus projectCurve(const AcGeCurve3d& curve, const AcGePlane& plane,
                               const AcGeVector3d& direction, const AcDbEntity* from,
                               AcDbCurve*& projected) {
    projected = nullptr;
    if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal()))
        return Acad::eInvalidInput;
    AcGeEntity3d* image = curve.project(plane, direction);
    if (image == nullptr)
        return Acad::eInvalidInput;
    AcDbCurve* made = nullptr;
    if (image->type() == AcGe::kLineSeg3d) {
        const auto* segment = static_cast<const AcGeLineSeg3d*>(image);
        AcGePoint3d start;
        AcGePoint3d end;
        segment->hasStartPoint(start);
        segment->hasEndPoint(end);
        if (!start.isEqualTo(end)) {
            auto* line = new AcDbLine(start, end);
            line->setNormal(plane.normal());
            made = line;
        }
    } else if (image->type() == AcGe::kEllipArc3d) {
        made = entityOf(*static_cast<const AcGeEllipArc3d*>(image));
    } else if (image->type() == AcGe::kPolyline3d) {
        const auto* polyline = static_cast<const AcGePolyline3d*>(image);
        AcGePoint3dArray points;
        for (int i = 0; i < polyline->numFitPoints(); ++i)
            points.append(polyline->fitPointAt(i));
        made = new AcDb3dPolyline(AcDb::k3dSimplePoly, points, curve.isClosed());
    }
    delete image;
    if (made == nullptr)
        return Acad::eInvalidInput;
    made->setPropertiesFrom(from);
    projected = made;
    return Acad::eOk;
}

Acad::ErrorStatus intersectArc(const AcGeCircArc3d& arc, const AcDbEntity* other,
                               AcDb::Intersect type, AcGePoint3dArray& points) {
    const bool extendThis = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
    const bool extendArg = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
    const AcGeCircArc3d mine =
        extendThis ? AcGeCircArc3d(arc.center(), arc.normal(), arc.refVec(), arc.radius()) : arc;
    int count = 0;
    AcGePoint3d found[2];
    if (const AcDbLine* line = AcDbLine::cast(other)) {
        const AcGePoint3d start = line->startPoint();
        const AcGePoint3d end = line->endPoint();
        if (start.isEqualTo(end))
            return Acad::eOk;
        if (extendArg)
            mine.intersectWith(AcGeLine3d(start, end), count, found[0], found[1]);
        else
            mine.intersectWith(AcGeLineSeg3d(start, end), count, found[0], found[1]);
    } else {
        AcGeCircArc3d theirs;
        if (const AcDbCircle* circle = AcDbCircle::cast(other))
            theirs = planeArc(circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi);
        else if (const AcDbArc* otherArc = AcDbArc::cast(other))
            theirs = otherArc->arc();
        else
            return Acad::eNotApplicable;
        if (extendArg)
            theirs.setAngles(0.0, kTwoPi);
        AcGePoint3d candidates[2];
        const int meeting = circleCircle(mine, theirs, candidates);
        for (int i = 0; i < meeting; ++i) {
            if (mine.isOn(candidates[i]) && theirs.isOn(candidates[i]))
                found[count++] = candidates[i];
        }
    }
    for (int i = 0; i < count; ++i)
        points.append(found[i]);
    return Acad::eOk;
}

} // namespace ovdb
