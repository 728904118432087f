/* polyline_curve.cpp - the curve part of the host's 2D and 3D polylines: the closed flag and
 * the snaps, explosion, intersections and curve protocol of their path. */
#include "curve_geometry.h"
#include "db_entity_parts.h"
#include "db_polylinecurve.h"
#include "entity_filing.h"
#include "polyline_segments.h"

// Base of both polylines. It holds the closed flag and answers the curve protocol from the
// pathSegments each subclass builds.
OvDbPolylineCurve::OvDbPolylineCurve(bool closed) : m_closed(closed) {}

OvDbPolylineCurve::~OvDbPolylineCurve() = default;

// Decides whether the DXF flags and curve type describe a quadratic spline. For a spline, the
// curve type and spline-fit bit are not kept, because the type records them and dxfOutFields
// derives them again. Any other curve type is kept so it can be written back.
bool OvDbPolylineCurve::keepDxfFit(Adesk::Int16 flags, Adesk::Int16 curve) {
    const bool quadratic = ovdb::isQuadraticPolyline(flags, curve);
    m_keptFlags = Adesk::Int16(flags & ovdb::kPolylineKeptFlags);
    m_keptCurveType = quadratic ? Adesk::Int16(0) : curve;
    if (quadratic)
        m_keptFlags = Adesk::Int16(m_keptFlags & ~ovdb::kPolylineSplineFit);
    return quadratic;
}

// Called when the type changes, so curve-fit and spline-fit data read from DXF is not written out
// for a type it no longer matches.
void OvDbPolylineCurve::forgetKeptFit() {
    m_keptFlags = Adesk::Int16(m_keptFlags & ~(ovdb::kPolylineCurveFit | ovdb::kPolylineSplineFit));
    m_keptCurveType = 0;
}

bool OvDbPolylineCurve::isClosed() const {
    return ovdb::fieldOf(this, m_closed);
}

Acad::ErrorStatus OvDbPolylineCurve::makeClosed() {
    return ovdb::setField(this, m_closed, true);
}

Acad::ErrorStatus OvDbPolylineCurve::makeOpen() {
    return ovdb::setField(this, m_closed, false);
}

// Each path segment becomes a separate line or arc with the polyline's properties. The new
// entities are appended to the caller's array.
Acad::ErrorStatus OvDbPolylineCurve::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    ovdb::explodeSegments(pathSegments(), this, entities);
    return Acad::eOk;
}

// The snaps are those of the path segments, so a spline snaps to its fitted lines and not to its
// control points.
Acad::ErrorStatus OvDbPolylineCurve::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                                    const AcGePoint3d& pickPoint,
                                                    const AcGePoint3d& lastPoint,
                                                    const AcGeMatrix3d&, AcGePoint3dArray& snaps,
                                                    AcDbIntArray&) const {
    assertReadEnabled();
    ovdb::segmentsSnaps(pathSegments(), mode, pickPoint, lastPoint, snaps);
    return Acad::eOk;
}

Acad::ErrorStatus OvDbPolylineCurve::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                   AcGePoint3dArray& points, Adesk::GsMarker,
                                                   Adesk::GsMarker) const {
    assertReadEnabled();
    return ovdb::intersectCurves(this, other, type, points);
}

// Parameters run from 0 to the number of path segments, one unit per segment. The start is 0 even
// for an empty path.
Acad::ErrorStatus OvDbPolylineCurve::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

// Zero-length legs are not segments and add nothing. For example, an open polyline of 4 distinct
// vertices ends at 3, and a closed triangle also ends at 3.
Acad::ErrorStatus OvDbPolylineCurve::getEndParam(double& param) const {
    assertReadEnabled();
    param = (double)pathSegments().size();
    return Acad::eOk;
}

Acad::ErrorStatus OvDbPolylineCurve::getStartPoint(AcGePoint3d& point) const {
    return getPointAtParam(0.0, point);
}

// Uses the segment count as the end parameter; an empty path fails in getPointAtParam with
// eInvalidInput.
Acad::ErrorStatus OvDbPolylineCurve::getEndPoint(AcGePoint3d& point) const {
    double end = 0.0;
    getEndParam(end);
    return getPointAtParam(end, point);
}

Acad::ErrorStatus OvDbPolylineCurve::getPointAtParam(double param, AcGePoint3d& point) const {
    assertReadEnabled();
    return ovdb::segmentsPointAtParam(pathSegments(), param, point) ? Acad::eOk
                                                                    : Acad::eInvalidInput;
}

// Fails with eInvalidInput when the point lies on no segment.
Acad::ErrorStatus OvDbPolylineCurve::getParamAtPoint(const AcGePoint3d& point,
                                                     double& param) const {
    assertReadEnabled();
    return ovdb::segmentsParamAtPoint(pathSegments(), point, param) ? Acad::eOk
                                                                    : Acad::eInvalidInput;
}
