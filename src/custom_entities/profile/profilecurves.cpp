/* profilecurves.cpp - what the profile solids do with single profile curves: host entities
 * made from them, points sampled along them, the centroid of a point list, the spline centre
 * line, the listing line, and the copying and release of curve lists. */
#include <cmath>
#include <new>

#include "cust_list.h"
#include "cust_tessellation.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polyline3d.h"
#include "db_spline.h"
#include "ov_cust_entity.h"
#include "ov_profilecurves.h"
#include "rx_dictionary.h"
#include "cust_angles.h"

namespace {

/* Angles of an elliptical arc closer than this make a full ellipse. */
const double kFullEllipseAngle = 0.0001;

/* The arc's host entity: a circle when it closes on itself, else an arc in its own plane. */
AcDbEntity* arcEntity(const AcGeCircArc3d& arc) {
    // A closed arc becomes a circle with the same centre, normal and radius.
    if (arc.isClosed())
        return new (std::nothrow) AcDbCircle(arc.center(), arc.normal(), arc.radius());
    // The arc is built at the origin in XY with the same radius and angles, then placed with x
    // along refVec and z along the normal. With refVec +y and normal +z, an arc from 0 to pi/2
    // runs from the +y direction to −x.
    auto* entity = new (std::nothrow) AcDbArc(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis,
                                              arc.radius(), arc.startAng(), arc.endAng());
    if (entity == nullptr)
        return nullptr;
    AcGeMatrix3d placement;
    placement.setCoordSystem(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()),
                             arc.normal());
    // If the placement fails, the entity is freed and null is returned, so the caller never gets a
    // half-placed arc.
    if (entity->transformBy(placement) != Acad::eOk) {
        delete entity;
        return nullptr;
    }
    return entity;
}

// Angles closer than kFullEllipseAngle (say 1.0 and 1.00005) become a full ellipse from 0 to
// kTwoPi. The major axis is passed as a vector scaled by the major radius, with minor/major as the
// ratio. A zero major radius is refused before the division.
AcDbEntity* ellipseEntity(const AcGeEllipArc3d& ellipse) {
    double start = ellipse.startAng();
    double end = ellipse.endAng();
    if (std::fabs(start - end) < kFullEllipseAngle) {
        start = 0.0;
        end = kTwoPi;
    }
    auto* entity = new (std::nothrow) AcDbEllipse;
    if (entity == nullptr)
        return nullptr;
    if (ellipse.majorRadius() == 0.0 ||
        entity->set(ellipse.center(), ellipse.normal(), ellipse.majorAxis() * ellipse.majorRadius(),
                    ellipse.minorRadius() / ellipse.majorRadius(), start, end) != Acad::eOk) {
        delete entity;
        return nullptr;
    }
    return entity;
}

AcDbEntity* polylineEntity(const AcGePolyline3d& polyline) {
    AcGePoint3dArray points;
    for (int i = 0; i < polyline.numControlPoints(); ++i)
        points.append(polyline.controlPointAt(i));
    return new (std::nothrow) AcDb3dPolyline(AcDb::k3dSimplePoly, points);
}

/* The angle between the vectors from the centre to the two points (0 to pi). */
double endRadiiAngle(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end) {
    return (start - center).angleTo(end - center);
}

/* A chosen step count scaled for an open arc by its end radii, then made even. */
int scaledCount(int count, bool scale, double angle) {
    // The end-radii angle is at most pi, so an open arc's count shrinks to at most 0.625 of the
    // full count. For example, 32 at pi/2 gives 10, and 20 at 1.0 rad truncates to 3 and is then
    // raised to 4.
    if (scale)
        count = static_cast<int>(count * (angle / kTwoPi) * 1.25);
    return count % 2 != 0 ? count + 1 : count;
}

} // namespace

// Each supported curve gives one new entity in order. Failed allocations and unknown codes are
// skipped, so the entity list can be shorter than the curve list and its indices need not match.
void curveToEntities(AcDbVoidPtrArray& entities, const AcArray<AcGeCurve3d*>& curves) {
    for (int i = 0; i < curves.length(); ++i) {
        const AcGeCurve3d* curve = curves[i];
        AcDbEntity* entity = nullptr;
        switch (getCurveTypeCode(curve)) {
        case '1':
            entity = polylineEntity(*static_cast<const AcGePolyline3d*>(curve));
            break;
        case '3':
            entity = arcEntity(*static_cast<const AcGeCircArc3d*>(curve));
            break;
        case '4':
            entity = ellipseEntity(*static_cast<const AcGeEllipArc3d*>(curve));
            break;
        case '5': {
            const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
            entity = new (std::nothrow) AcDbLine(segment->startPoint(), segment->endPoint());
            break;
        }
        default:
            break;
        }
        if (entity != nullptr)
            entities.append(entity);
    }
}

// An arc counts as open when it is not closed. An ellipse counts as open when its start and end
// points differ, and it is sized by its major radius. A segment needs one step; polylines and
// other codes give 0.
int chooseCurveSegmentCount(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                            AcGiDeviationType type) {
    switch (getCurveTypeCode(curve)) {
    case '3': {
        const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
        return scaledCount(ov_Cust_getCircleSegmentCount(draw, arc->radius(), type),
                           !arc->isClosed(),
                           endRadiiAngle(arc->center(), arc->startPoint(), arc->endPoint()));
    }
    case '4': {
        const auto* ellipse = static_cast<const AcGeEllipArc3d*>(curve);
        return scaledCount(
            ov_Cust_getCircleSegmentCount(draw, ellipse->majorRadius(), type),
            ellipse->startPoint() != ellipse->endPoint(),
            endRadiiAngle(ellipse->center(), ellipse->startPoint(), ellipse->endPoint()));
    }
    case '5':
        return 1;
    default:
        return 0;
    }
}

// Points are appended and then only the appended run is reversed, so the new points go from the
// curve's end back to its start while earlier points are kept. The result is always 1.
int sampleCurvePoints(const AcGiCommonDraw* draw, const AcGeCurve3d* curve,
                      AcGePoint3dArray& points, int count) {
    const int first = points.length();
    const char code = getCurveTypeCode(curve);
    // A polyline gives its control points, and count is ignored.
    if (code == '1') {
        const auto* polyline = static_cast<const AcGePolyline3d*>(curve);
        for (int i = 0; i < polyline->numControlPoints(); ++i)
            points.append(polyline->controlPointAt(i));
    } else if (curve != nullptr) {
        AcGeInterval interval;
        curve->getInterval(interval);
        const double lo = interval.lowerBound();
        double hi = interval.upperBound();
        if (count <= 0)
            count = chooseCurveSegmentCount(draw, curve, kAcGiMaxDevForCircle);
        // An ellipse with an empty interval is sampled as a full turn.
        if (code == '4' && hi - lo == 0.0)
            hi = lo + kTwoPi;
        // Steps by index, so that rounding never adds or drops a point before the end.
        for (int i = 0; i < count; ++i) {
            // With count 4 on [0, pi] the loop gives 0, pi/4, pi/2 and 3pi/4, then hi adds pi, for
            // five points.
            const double t = lo + (hi - lo) * i / count;
            if (t < hi)
                points.append(curve->evalPoint(t));
        }
        // A zero count still gives both ends.
        if (count == 0)
            points.append(curve->evalPoint(lo));
        points.append(curve->evalPoint(hi));
    }
    // For example, [A] plus appended p0, p1, p2 becomes [A, p2, p1, p0].
    for (int i = first, j = points.length() - 1; i < j; ++i, --j)
        points.swap(i, j);
    return 1;
}

// Points equal within tolerance count once, so a closed ring that repeats its first point is not
// weighted twice. For example, (0,0,0), (2,0,0), (0,0,0) gives (1,0,0). An empty list gives the
// origin.
AcGePoint3d getCentroid(const AcGePoint3dArray& points) {
    AcGePoint3dArray distinct;
    double x = 0.0, y = 0.0, z = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        bool seen = false;
        for (int j = 0; j < distinct.length() && !seen; ++j)
            seen = distinct[j].isEqualTo(points[i]);
        if (seen)
            continue;
        distinct.append(points[i]);
        x += points[i].x;
        y += points[i].y;
        z += points[i].z;
    }
    if (distinct.isEmpty())
        return AcGePoint3d::kOrigin;
    const double n = distinct.length();
    return AcGePoint3d(x / n, y / n, z / n);
}

void splineCenterLinePoints(AcGePoint3dArray& points) {
    // The spline is sampled at every second parameter from the start while below the end, and then
    // at the end. Start 0 and end 5 gives 0, 2, 4 and 5. Points that fail to evaluate are dropped,
    // and if either end parameter fails the input stays as it was.
    const AcDbSpline spline(points, 4, 0.0);
    double start = 0.0, end = 0.0;
    if (spline.getStartParam(start) != Acad::eOk || spline.getEndParam(end) != Acad::eOk)
        return;
    AcGePoint3dArray along;
    AcGePoint3d point;
    for (int i = 0; start + 2.0 * i < end; ++i) {
        if (spline.getPointAtParam(start + 2.0 * i, point) == Acad::eOk)
            along.append(point);
    }
    if (spline.getPointAtParam(end, point) == Acad::eOk)
        along.append(point);
    points = along;
}

// Only a type label with the value 0.0 is listed; the label form depends on whether the OV_START
// service is registered. Unknown codes list nothing.
void listCurves(const AcGeEntity3d* curve) {
    static const OvCustListLine kLabels[] = {
        {"Polyline3d:", "CAD_885", OvCustField::kDouble, nullptr},
        {"Arc:", "CAD_886", OvCustField::kDouble, nullptr},
        {"Ellipse:", "CAD_887", OvCustField::kDouble, nullptr},
        {"Line:", "CAD_888", OvCustField::kDouble, nullptr},
    };
    int index = -1;
    switch (getCurveTypeCode(curve)) {
    case '1':
        index = 0;
        break;
    case '3':
        index = 1;
        break;
    case '4':
        index = 2;
        break;
    case '5':
        index = 3;
        break;
    default:
        return;
    }
    TCHAR buffer[256];
    ov_Cust_listReal(
        ov_Cust_listLabel(kLabels[index], false, acrxServiceIsRegistered(_T("OV_START")), buffer),
        0.0);
}

// Each curve is deleted and its slot nulled before the length drops to zero; null entries are
// harmless because deleting null does nothing.
void ov_Cust_deleteCurves(AcArray<AcGeCurve3d*>& curves) {
    for (int i = 0; i < curves.length(); ++i) {
        delete curves[i];
        curves[i] = nullptr;
    }
    curves.setLogicalLength(0);
}

// The target's curves are deleted first, so target and source must be different arrays. Null
// entries are copied as null, which keeps positions aligned.
void ov_Cust_copyCurves(AcArray<AcGeCurve3d*>& target, const AcArray<AcGeCurve3d*>& source) {
    ov_Cust_deleteCurves(target);
    for (int i = 0; i < source.length(); ++i)
        target.append(source[i] != nullptr ? static_cast<AcGeCurve3d*>(source[i]->copy())
                                           : nullptr);
}
