/* curve_geometry.cpp - arcs in a plane, arc boxes, curve snaps and the circle-keeping test
 * shared by the host's curve entities. */
#include "curve_geometry.h"
#include "db_angles.h"

#include <cmath>

namespace ovdb {

namespace {}

AcGeCircArc3d planeArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                       double startAngle, double endAngle) {
    return AcGeCircArc3d(center, normal, normal.perpVector(), radius, startAngle, endAngle);
}

double planeAngle(const AcGeVector3d& normal, const AcGeVector3d& vector) {
    const AcGeVector3d xAxis = normal.perpVector();
    const AcGeVector3d yAxis = normal.normal().crossProduct(xAxis);
    const double angle = std::atan2(vector.dotProduct(yAxis), vector.dotProduct(xAxis));
    return angle < 0.0 ? angle + 2.0 * kPi : angle;
}

void addArcExtents(AcDbExtents& box, const AcGeEllipArc3d& arc) {
    const AcGeVector3d u = arc.majorAxis() * arc.majorRadius();
    const AcGeVector3d v = arc.minorAxis() * arc.minorRadius();
    const double start = arc.startAng();
    const double end = arc.endAng();
    box.addPoint(arc.evalPoint(start));
    box.addPoint(arc.evalPoint(end));
    // Along each axis the coordinate c + u cos t + v sin t is extreme where tan t = v / u.
    for (int axis = 0; axis < 3; ++axis) {
        const double extreme = std::atan2(v[axis], u[axis]);
        for (double t = extreme; t < end + kPi; t += kPi) {
            const double turns = std::ceil((start - t) / (2.0 * kPi));
            const double within = t + turns * 2.0 * kPi;
            if (within >= start && within <= end)
                box.addPoint(arc.evalPoint(within));
        }
    }
}

void curveSnaps(const AcGeCurve3d& curve, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                const AcGePoint3d& lastPoint, AcGePoint3dArray& snaps) {
    AcGeInterval interval;
    curve.getInterval(interval);
    const double lo = interval.lowerBound();
    const double hi = interval.upperBound();
    const bool isArc = curve.type() == AcGe::kCircArc3d || curve.type() == AcGe::kEllipArc3d;
    switch (mode) {
    case AcDb::kOsModeEnd:
        if (!curve.isClosed()) {
            snaps.append(curve.evalPoint(lo));
            snaps.append(curve.evalPoint(hi));
        }
        break;
    case AcDb::kOsModeMid:
        if (!curve.isClosed())
            snaps.append(curve.evalPoint((lo + hi) / 2.0));
        break;
    case AcDb::kOsModeCen:
        if (curve.type() == AcGe::kCircArc3d)
            snaps.append(static_cast<const AcGeCircArc3d&>(curve).center());
        else if (curve.type() == AcGe::kEllipArc3d)
            snaps.append(static_cast<const AcGeEllipArc3d&>(curve).center());
        break;
    case AcDb::kOsModeQuad:
        if (isArc) {
            const double quarter = kPi / 2.0;
            const double last = curve.isClosed() ? hi - quarter / 2.0 : hi;
            for (double t = std::ceil(lo / quarter - 1e-9) * quarter; t <= last + 1e-9;
                 t += quarter)
                snaps.append(curve.evalPoint(t));
        }
        break;
    case AcDb::kOsModeNear:
        snaps.append(curve.closestPointTo(pickPoint));
        break;
    case AcDb::kOsModePerp:
        snaps.append(curve.closestPointTo(lastPoint));
        break;
    default:
        break;
    }
}

bool keepsCircles(const AcGeMatrix3d& transform, const AcGeVector3d& normal) {
    const AcGeVector3d x = normal.perpVector();
    const AcGeVector3d y = normal.normal().crossProduct(x);
    const AcGeVector3d mappedX = transform * x;
    const AcGeVector3d mappedY = transform * y;
    const double lengthX = mappedX.length();
    const double lengthY = mappedY.length();
    const double tolerance = 1e-9 * std::fmax(lengthX, lengthY);
    return lengthX > 0.0 && std::fabs(lengthX - lengthY) <= tolerance &&
           std::fabs(mappedX.dotProduct(mappedY)) <= tolerance * lengthX;
}

bool isRimGripMove(AcDbObject* entity, const AcDbIntArray& indices, const AcGeVector3d& offset,
                   AcGePoint3d& center) {
    if (indices.length() == 0)
        return false;
    entity->assertWriteEnabled();
    if (indices.length() > 1 || indices[0] == 0) {
        center += offset;
        return false;
    }
    return true;
}

/* The vector scaled to length 1 at every length, however small (a vector's normal() leaves
 * one below the tolerance as it is); a zero vector stays zero. */
static AcGeVector3d unitLength(const AcGeVector3d& vector) {
    const double length = vector.length();
    return length > 0.0 && std::isfinite(length) ? vector / length : vector.normal();
}

PlaneImage planeImage(const AcGeMatrix3d& transform, const AcGeVector3d& normal) {
    const AcGeVector3d xAxis = normal.perpVector();
    const AcGeVector3d mappedX = transform * xAxis;
    const AcGeVector3d mappedY = transform * normal.crossProduct(xAxis);
    // Each axis at length 1 first, so that the normal of a plane scaled by 1e-9 or 1e9 is
    // neither lost below the tolerance nor overflowed.
    return {unitLength(unitLength(mappedX).crossProduct(unitLength(mappedY))), mappedX.length(),
            (transform * normal).length()};
}

} // namespace ovdb
