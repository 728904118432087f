/* polyline_segments.cpp - polyline geometry as segments: drawing, extents, snaps,
 * parameters, explosion and the quadratic fit. */
#include "polyline_segments.h"

#include <cmath>

#include "curve_geometry.h"
#include "db_arc.h"
#include "db_line.h"
#include "gi_geometry.h"

namespace ovdb {

namespace {

/* The parameter range of a segment. */
void rangeOf(const AcGeCurve3d& segment, double& lo, double& hi) {
    // Gives the curve's own parameter interval. Arcs and lines map it differently, so callers
    // scale within it rather than assume 0 to 1.
    AcGeInterval interval;
    segment.getInterval(interval);
    lo = interval.lowerBound();
    hi = interval.upperBound();
}

/* The segment from one world point to the next with a bulge, in the plane of normal: a
 * line for no bulge, else the arc turning by 4 atan(bulge) (counter-clockwise about the
 * normal for a positive bulge). Null for coincident points. */
AcGeCurve3d* bulgedSegment(const AcGePoint3d& from, const AcGePoint3d& to, double bulge,
                           const AcGeVector3d& normal) {
    // Coincident points give no segment, and callers skip the null.
    if (from.isEqualTo(to))
        return nullptr;
    if (bulge == 0.0)
        return new AcGeLineSeg3d(from, to);
    const AcGeVector3d chord = to - from;
    const double half = chord.length() / 2.0;
    // A unit vector across the chord in the plane, pointing left of the chord when seen from the
    // normal's tip.
    const AcGeVector3d left = normal.crossProduct(chord).normal();
    // The centre lies off the chord's middle by half * (1 - b^2) / (2 b), to the left for a
    // positive bulge.
    const AcGePoint3d center =
        from + chord * 0.5 + left * (half * (1.0 - bulge * bulge) / (2.0 * bulge));
    // The absolute bulge keeps the radius and sweep positive. The sign of the bulge acts only
    // through the centre offset and the normal.
    const double radius = half * (1.0 + bulge * bulge) / (2.0 * std::fabs(bulge));
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    // A negative bulge flips the arc's normal, so the arc still starts at from with angle 0 and
    // sweeps positively about its own normal while turning clockwise about the polyline's.
    return new AcGeCircArc3d(center, bulge > 0.0 ? normal : -normal, from - center, radius, 0.0,
                             sweep);
}

} // namespace

// An open chain gives at most count − 1 segments. A closed one adds a last segment from the final
// point back to the first, using the final point's bulge. Fewer than two points give none, and
// missing bulges count as 0.
Segments bulgedSegments(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges, bool closed,
                        const AcGeVector3d& normal) {
    Segments segments;
    const int count = points.length();
    const int last = closed ? count : count - 1;
    for (int i = 0; i < last && count > 1; ++i) {
        const double bulge = i < bulges.length() ? bulges[i] : 0.0;
        AcGeCurve3d* segment = bulgedSegment(points[i], points[(i + 1) % count], bulge, normal);
        if (segment != nullptr)
            segments.emplace_back(segment);
    }
    return segments;
}

// Same chaining without bulges: every segment is a line and zero-length legs are dropped.
Segments chainSegments(const AcGePoint3dArray& points, bool closed) {
    Segments segments;
    const int count = points.length();
    const int last = closed ? count : count - 1;
    for (int i = 0; i < last && count > 1; ++i) {
        const AcGePoint3d& from = points[i];
        const AcGePoint3d& to = points[(i + 1) % count];
        if (!from.isEqualTo(to))
            segments.emplace_back(new AcGeLineSeg3d(from, to));
    }
    return segments;
}

AcGePoint3dArray quadraticFit(const AcGePoint3dArray& control, bool closed, int spanPoints) {
    const int count = control.length();
    AcGePoint3dArray points;
    // With fewer than three control points there is nothing to fit. The points are returned as
    // they are, with the first repeated when closed.
    if (count < 3) {
        points = control;
        if (closed && count > 0)
            points.append(control[0]);
        return points;
    }
    auto middle = [&](int i) {
        const AcGePoint3d& a = control[i % count];
        const AcGePoint3d& b = control[(i + 1) % count];
        return a + (b - a) * 0.5;
    };
    // Span i runs from the middle of legs i and i + 1 around control point i + 1; open
    // curves start and end on the end control points.
    const int spans = closed ? count : count - 2;
    for (int span = 0; span < spans; ++span) {
        const AcGePoint3d from = (!closed && span == 0) ? control[0] : middle(span);
        const AcGePoint3d pull = control[(span + 1) % count];
        const AcGePoint3d to =
            (!closed && span == spans - 1) ? control[count - 1] : middle(span + 1);
        // Every span after the first skips t = 0, which equals the previous span's end. An open
        // fit gives spans × spanPoints + 1 points; for 4 control points and 8 span points that is
        // 17.
        for (int step = span == 0 ? 0 : 1; step <= spanPoints; ++step) {
            const double t = (double)step / spanPoints;
            // Quadratic Bernstein weights. They sum to 1 and are never negative, so each point
            // lies between the span's three points.
            const double a = (1 - t) * (1 - t);
            const double b = 2 * t * (1 - t);
            const double c = t * t;
            points.append(AcGePoint3d(a * from.x + b * pull.x + c * to.x,
                                      a * from.y + b * pull.y + c * to.y,
                                      a * from.z + b * pull.z + c * to.z));
        }
    }
    return points;
}

// Touching line segments are gathered into one run and drawn as a single polyline; each arc ends
// the current run and is drawn as a true arc. A true result from any geometry call stops the
// drawing and is returned at once.
bool drawSegments(const Segments& segments, AcGiGeometry& geometry, const AcGeVector3d* normal) {
    AcGePoint3dArray run;
    auto flush = [&]() {
        bool aborted = false;
        // A run of one point draws nothing; it is simply discarded.
        if (run.length() > 1)
            aborted = geometry.polyline((Adesk::UInt32)run.length(), run.asArrayPtr(), normal);
        run.setLogicalLength(0);
        return aborted;
    };
    for (const auto& segment : segments) {
        double lo = 0.0;
        double hi = 0.0;
        rangeOf(*segment, lo, hi);
        if (segment->type() == AcGe::kCircArc3d) {
            if (flush())
                return true;
            const auto& arc = static_cast<const AcGeCircArc3d&>(*segment);
            if (geometry.circularArc(arc.center(), arc.radius(), arc.normal(),
                                     arc.startPoint() - arc.center(), hi - lo))
                return true;
            continue;
        }
        const AcGePoint3d from = segment->evalPoint(lo);
        // A line that does not start where the run ends begins a new run, so gaps are not bridged.
        if (run.length() == 0 || !run.last().isEqualTo(from)) {
            if (flush())
                return true;
            run.append(from);
        }
        run.append(segment->evalPoint(hi));
    }
    return flush();
}

// Arcs are boxed through an elliptical-arc copy so their bulge is counted. Lines need only their
// two ends.
Acad::ErrorStatus segmentsExtents(const Segments& segments, AcDbExtents& extents) {
    if (segments.empty())
        return Acad::eInvalidExtents;
    AcDbExtents box;
    for (const auto& segment : segments) {
        double lo = 0.0;
        double hi = 0.0;
        rangeOf(*segment, lo, hi);
        if (segment->type() == AcGe::kCircArc3d) {
            addArcExtents(box, AcGeEllipArc3d(static_cast<const AcGeCircArc3d&>(*segment)));
        } else {
            box.addPoint(segment->evalPoint(lo));
            box.addPoint(segment->evalPoint(hi));
        }
    }
    extents = box;
    return Acad::eOk;
}

void segmentsSnaps(const Segments& segments, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                   const AcGePoint3d& lastPoint, AcGePoint3dArray& snaps) {
    // Endpoint and midpoint snaps come from every segment.
    if (mode == AcDb::kOsModeEnd || mode == AcDb::kOsModeMid) {
        for (const auto& segment : segments)
            curveSnaps(*segment, mode, pickPoint, lastPoint, snaps);
        return;
    }
    if (mode != AcDb::kOsModeNear && mode != AcDb::kOsModePerp && mode != AcDb::kOsModeCen &&
        mode != AcDb::kOsModeQuad)
        return;
    // The perpendicular foot lies on the segment nearest the last point; the other snaps are
    // those of the segment nearest the pick point.
    const AcGePoint3d& target = mode == AcDb::kOsModePerp ? lastPoint : pickPoint;
    const AcGeCurve3d* nearest = nullptr;
    double best = 0.0;
    for (const auto& segment : segments) {
        const double distance = segment->distanceTo(target);
        if (nearest == nullptr || distance < best) {
            nearest = segment.get();
            best = distance;
        }
    }
    if (nearest != nullptr)
        curveSnaps(*nearest, mode, pickPoint, lastPoint, snaps);
}

bool segmentsPointAtParam(const Segments& segments, double param, AcGePoint3d& point) {
    const double count = (double)segments.size();
    // The negated test also rejects NaN. An empty path has no points.
    if (!(param >= 0.0 && param <= count) || segments.empty())
        return false;
    // The index is clamped to the last segment, so param equal to the segment count gives that
    // segment's end: with 3 segments, param 3 → index 2, fraction 1. Param 1.5 gives the middle of
    // segment 1's own interval.
    const int index = (int)std::fmin(std::floor(param), count - 1.0);
    double lo = 0.0;
    double hi = 0.0;
    rangeOf(*segments[index], lo, hi);
    point = segments[index]->evalPoint(lo + (param - index) * (hi - lo));
    return true;
}

bool segmentsParamAtPoint(const Segments& segments, const AcGePoint3d& point, double& param) {
    for (size_t i = 0; i < segments.size(); ++i) {
        double on = 0.0;
        // The first segment the point lies on wins. A shared vertex therefore gets the earlier
        // segment's end, i + 1, which is the same value as the next segment's start.
        if (!segments[i]->isOn(point, on))
            continue;
        double lo = 0.0;
        double hi = 0.0;
        rangeOf(*segments[i], lo, hi);
        // When the reported arc parameter lies past the end of the interval, it is taken one full
        // turn back.
        if (segments[i]->type() == AcGe::kCircArc3d && on > hi)
            on -= 6.28318530717958647692;
        // The fraction is clamped to 0–1 so rounding cannot push the parameter into a neighbouring
        // segment. A zero-length interval gives fraction 0.
        param = (double)i + (hi > lo ? std::fmin(std::fmax((on - lo) / (hi - lo), 0.0), 1.0) : 0.0);
        return true;
    }
    return false;
}

void explodeSegments(const Segments& segments, const AcDbEntity* from, AcDbVoidPtrArray& entities) {
    for (const auto& segment : segments) {
        AcDbCurve* piece = nullptr;
        double lo = 0.0;
        double hi = 0.0;
        rangeOf(*segment, lo, hi);
        if (segment->type() == AcGe::kCircArc3d) {
            const auto& arc = static_cast<const AcGeCircArc3d&>(*segment);
            const AcGeVector3d normal = arc.normal();
            // The start and end angles are measured with planeAngle in the arc's own plane.
            // Because bulgedSegment flips the normal for negative bulges, the arc runs
            // counter-clockwise from start to end about that normal.
            piece = new AcDbArc(arc.center(), normal, arc.radius(),
                                planeAngle(normal, arc.startPoint() - arc.center()),
                                planeAngle(normal, arc.endPoint() - arc.center()));
        } else {
            piece = new AcDbLine(segment->evalPoint(lo), segment->evalPoint(hi));
        }
        // Each piece takes its layer and other properties from the polyline. The array receives
        // the new entities and the polyline does not keep them.
        piece->setPropertiesFrom(from);
        entities.append(piece);
    }
}

} // namespace ovdb
