/* curve_entities.cpp - the geometry helpers that make or read the host's curve entities:
 * projection of a curve into a new entity, and intersections of arcs with lines and arcs. */
#include <cmath>
#include <memory>
#include <vector>

#include "AcGeLinearEnt3d.h"
#include "AcGePolyline3d.h"
#include "curve_geometry.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_spline.h"
#include "db_angles.h"

namespace ovdb {

namespace {

/* The entity for a projected elliptical arc: a circle or an arc when it is circular. */
AcDbCurve* entityOf(const AcGeEllipArc3d& arc) {
    const AcGeVector3d normal = arc.normal();
    // A circular image becomes an AcDbCircle when closed, otherwise an AcDbArc.
    if (arc.isCircular()) {
        if (arc.isClosed())
            return new AcDbCircle(arc.center(), normal, arc.majorRadius());
        // The arc's angles are measured about the normal from the perpVector x axis, the same
        // frame planeArc uses.
        const double start = planeAngle(normal, arc.startPoint() - arc.center());
        const double end = planeAngle(normal, arc.endPoint() - arc.center());
        return new AcDbArc(arc.center(), normal, arc.majorRadius(), start, end);
    }
    double start = arc.startAng();
    double end = arc.endAng();
    // A closed ellipse is given the full turn, whatever start and end the image carries.
    if (arc.isClosed()) {
        start = 0.0;
        end = kTwoPi;
    }
    auto* ellipse = new AcDbEllipse;
    // The parameters of the projection are those of the ellipse made from it.
    const AcGeVector3d major = arc.majorAxis() * arc.majorRadius();
    AcDbEllipse probe(arc.center(), normal, major, arc.minorRadius() / arc.majorRadius());
    // AcDbEllipse::set takes angles while the AcGe arc carries parameters, so the probe converts
    // each end with angleAtParam.
    ellipse->set(arc.center(), normal, major, arc.minorRadius() / arc.majorRadius(),
                 probe.angleAtParam(start), probe.angleAtParam(end));
    return ellipse;
}

/* The points where two coplanar circles meet (none for other pairs). */
int circleCircle(const AcGeCircArc3d& one, const AcGeCircArc3d& two, AcGePoint3d points[2]) {
    const AcGeVector3d between = two.center() - one.center();
    // Returns no points unless the normals are parallel and the second centre lies in the first
    // circle's plane.
    if (!one.normal().isParallelTo(two.normal()) ||
        std::fabs(between.dotProduct(one.normal())) > AcGeContext::gTol.equalPoint())
        return 0;
    const double distance = between.length();
    const double r1 = one.radius();
    const double r2 = two.radius();
    const double tolerance = AcGeContext::gTol.equalPoint();
    // Rejects concentric circles (coincident ones included), circles too far apart and one circle
    // inside the other. For example, with r1 = 3, r2 = 4 and distance 5, a = (9 - 16 + 25) / 10 =
    // 1.8 and h = sqrt(9 - 3.24) = 2.4, giving two points.
    if (distance <= tolerance || distance > r1 + r2 + tolerance ||
        distance < std::fabs(r1 - r2) - tolerance)
        return 0;
    const AcGeVector3d along = between / distance;
    const double a = (r1 * r1 - r2 * r2 + distance * distance) / (2.0 * distance);
    // Near tangency, rounding can make r1² - a² slightly negative; fmax keeps the root real.
    const double h = std::sqrt(std::fmax(r1 * r1 - a * a, 0.0));
    const AcGePoint3d foot = one.center() + along * a;
    const AcGeVector3d across = one.normal().crossProduct(along) * h;
    points[0] = foot + across;
    points[1] = foot - across;
    // For tangent circles both computed points coincide, so only one is counted.
    return h <= tolerance ? 1 : 2;
}

} // namespace

Acad::ErrorStatus projectCurve(const AcGeCurve3d& curve, const AcGePlane& plane,
                               const AcGeVector3d& direction, const AcDbEntity* from,
                               AcDbCurve*& projected) {
    projected = nullptr;
    // A direction lying in the plane has no image on it, and a zero direction has no direction at
    // all.
    if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal()))
        return Acad::eInvalidInput;
    AcGeEntity3d* image = curve.project(plane, direction);
    if (image == nullptr)
        return Acad::eInvalidInput;
    AcDbCurve* made = nullptr;
    // A segment that projects to a single point yields no entity, so the call ends with
    // eInvalidInput.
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
    } else if (image->type() == AcGe::kCircArc3d) {
        // A circular image is turned into an elliptical arc first, so one conversion handles both
        // kinds.
        made = entityOf(AcGeEllipArc3d(*static_cast<const AcGeCircArc3d*>(image)));
    } else if (image->type() == AcGe::kPolyline3d) {
        const auto* polyline = static_cast<const AcGePolyline3d*>(image);
        AcGePoint3dArray points;
        // The polyline's fit points become the 3D polyline's vertices; whether it closes is taken
        // from the source curve.
        for (int i = 0; i < polyline->numFitPoints(); ++i)
            points.append(polyline->fitPointAt(i));
        made = new AcDb3dPolyline(AcDb::k3dSimplePoly, points, curve.isClosed());
    }
    // The image belongs to this function and is deleted on every path once converted. Image kinds
    // not handled above leave made null and fail.
    delete image;
    if (made == nullptr)
        return Acad::eInvalidInput;
    // Layer, colour and the other common properties come from the from entity before the result is
    // handed out.
    made->setPropertiesFrom(from);
    projected = made;
    return Acad::eOk;
}

Acad::ErrorStatus projectPoints(const AcGePoint3dArray& points, const AcGePlane& plane,
                                const AcGeVector3d& direction, const AcDbEntity* from,
                                AcDbCurve*& projected) {
    projected = nullptr;
    if (points.length() < 2)
        return Acad::eInvalidInput;
    // Reuses projectCurve on a temporary polyline through the points.
    return projectCurve(AcGePolyline3d(points), plane, direction, from, projected);
}

namespace {

using Pieces = std::vector<std::unique_ptr<AcGeCurve3d>>;

/* The pieces of a curve entity's path as geometry curves; false for other entities. */
bool piecesOf(const AcDbEntity* entity, bool extend, Pieces& pieces) {
    // Each handled kind returns true even when it adds no pieces, such as a zero-length line. Only
    // unhandled kinds return false.
    if (const AcDbLine* line = AcDbLine::cast(entity)) {
        const AcGePoint3d start = line->startPoint();
        const AcGePoint3d end = line->endPoint();
        if (!start.isEqualTo(end)) {
            if (extend)
                pieces.emplace_back(new AcGeLine3d(start, end));
            else
                pieces.emplace_back(new AcGeLineSeg3d(start, end));
        }
        return true;
    }
    // A circle is always taken whole, so extend changes nothing for it.
    if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
        pieces.emplace_back(new AcGeCircArc3d(
            planeArc(circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi)));
        return true;
    }
    if (const AcDbArc* arc = AcDbArc::cast(entity)) {
        AcGeCircArc3d shape = arc->arc();
        // Extending an arc replaces its angles with the full turn, making it the whole circle.
        if (extend)
            shape.setAngles(0.0, kTwoPi);
        pieces.emplace_back(new AcGeCircArc3d(shape));
        return true;
    }
    if (const AcDbEllipse* ellipse = AcDbEllipse::cast(entity)) {
        AcGeEllipArc3d shape = ellipse->ellipArc();
        if (extend)
            shape.setAngles(0.0, kTwoPi);
        pieces.emplace_back(new AcGeEllipArc3d(shape));
        return true;
    }
    // Polylines are exploded into segment entities. Each segment is taken unextended and deleted
    // once its pieces are made.
    if (AcDb2dPolyline::cast(entity) != nullptr || AcDb3dPolyline::cast(entity) != nullptr) {
        AcDbVoidPtrArray segments;
        entity->explode(segments);
        for (int i = 0; i < segments.length(); ++i) {
            auto* segment = static_cast<AcDbEntity*>(segments[i]);
            piecesOf(segment, false, pieces);
            delete segment;
        }
        return true;
    }
    if (const AcDbSpline* spline = AcDbSpline::cast(entity)) {
        double lo = 0.0;
        double hi = 0.0;
        if (spline->getStartParam(lo) != Acad::eOk || spline->getEndParam(hi) != Acad::eOk)
            return true;
        // A spline becomes chords at equal parameter steps, 64 per control point; 4 control points
        // give 256 chords. When its parameters cannot be read it adds no pieces but still counts
        // as handled.
        const int count = 64 * spline->numControlPoints();
        AcGePoint3d from;
        spline->getPointAtParam(lo, from);
        for (int i = 1; i <= count; ++i) {
            AcGePoint3d to;
            spline->getPointAtParam(lo + (hi - lo) * i / count, to);
            // Chords of zero length are skipped.
            if (!to.isEqualTo(from))
                pieces.emplace_back(new AcGeLineSeg3d(from, to));
            from = to;
        }
        return true;
    }
    return false;
}

bool isLinear(const AcGeCurve3d& curve) {
    return curve.isKindOf(AcGe::kLinearEnt3d);
}

/* The line segments along an elliptical arc within a millionth of its major radius. */
Pieces chordsOf(const AcGeEllipArc3d& arc) {
    AcGePoint3dArray points;
    AcGeDoubleArray params;
    // The sample tolerance scales with the arc; a major radius of 10 allows a deviation of 1e-5.
    arc.getSamplePoints(arc.startAng(), arc.endAng(), arc.majorRadius() * 1e-6, points, params);
    Pieces chords;
    for (int i = 1; i < points.length(); ++i)
        chords.emplace_back(new AcGeLineSeg3d(points[i - 1], points[i]));
    return chords;
}

/* Appends the points where two pieces meet. */
void meet(const AcGeCurve3d& one, const AcGeCurve3d& two, AcGePoint3dArray& points) {
    // An elliptical piece is replaced by its chords and each chord is met recursively. When both
    // pieces are elliptical, the second is chorded one level deeper, so every piece met below this
    // point is linear or circular.
    if (one.type() == AcGe::kEllipArc3d || two.type() == AcGe::kEllipArc3d) {
        const bool first = one.type() == AcGe::kEllipArc3d;
        for (const auto& chord : chordsOf(static_cast<const AcGeEllipArc3d&>(first ? one : two)))
            meet(*chord, first ? two : one, points);
        return;
    }
    AcGePoint3d found[2];
    int count = 0;
    // Two linear pieces meet in at most one point.
    if (isLinear(one) && isLinear(two)) {
        count = static_cast<const AcGeLinearEnt3d&>(one).intersectWith(
                    static_cast<const AcGeLinearEnt3d&>(two), found[0])
                    ? 1
                    : 0;
    } else if (isLinear(one) || isLinear(two)) {
        // Pieces from piecesOf are lines, segments, circular or elliptical arcs. With ellipses
        // already handled, the non-linear piece here is a circular arc.
        const AcGeCurve3d& arc = isLinear(one) ? two : one;
        const AcGeCurve3d& line = isLinear(one) ? one : two;
        static_cast<const AcGeCircArc3d&>(arc).intersectWith(
            static_cast<const AcGeLinearEnt3d&>(line), count, found[0], found[1]);
    } else {
        const auto& arc1 = static_cast<const AcGeCircArc3d&>(one);
        const auto& arc2 = static_cast<const AcGeCircArc3d&>(two);
        AcGePoint3d candidates[2];
        // circleCircle works on the full circles, so each candidate is kept only when it lies on
        // both arcs.
        const int meeting = circleCircle(arc1, arc2, candidates);
        for (int i = 0; i < meeting; ++i) {
            if (arc1.isOn(candidates[i]) && arc2.isOn(candidates[i]))
                found[count++] = candidates[i];
        }
    }
    // A point is appended only when it differs from every point already in the array, including
    // those added by earlier pairs or present before the call.
    for (int i = 0; i < count; ++i) {
        bool known = false;
        for (int j = 0; j < points.length() && !known; ++j)
            known = points[j].isEqualTo(found[i]);
        if (!known)
            points.append(found[i]);
    }
}

} // namespace

Acad::ErrorStatus intersectCurves(const AcDbEntity* self, const AcDbEntity* other,
                                  AcDb::Intersect type, AcGePoint3dArray& points) {
    const bool extendThis = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
    const bool extendArg = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
    Pieces mine;
    Pieces theirs;
    // When self is of an unhandled kind, other is not even examined; in either failure nothing
    // reaches points.
    if (!piecesOf(self, extendThis, mine) || !piecesOf(other, extendArg, theirs))
        return Acad::eNotApplicable;
    // Every piece of self is met against every piece of other, so the work grows with the product
    // of the two piece counts.
    for (const auto& one : mine) {
        for (const auto& two : theirs)
            meet(*one, *two, points);
    }
    return Acad::eOk;
}

} // namespace ovdb
