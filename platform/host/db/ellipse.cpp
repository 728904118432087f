/* ellipse.cpp - the host's ellipse entity: geometry, drawing, listing, editing, snaps, the
 * curve protocol and filing. */
#include <charconv>
#include <cmath>
#include <utility>

#include "curve_geometry.h"
#include "db_ellipse.h"
#include "db_filer.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

namespace {

// Gives the class registration a way to create an empty ellipse.
AcRxObject* makeEllipse() {
    return new AcDbEllipse;
}

/* The angle (or parameter) reduced into [0, 2 pi). */
double reducedParameter(double angle) {
    // fmod keeps the sign of the angle, so a negative rest is moved up a turn.
    double turned = std::fmod(angle, kTwoPi);
    if (turned < 0.0)
        turned += kTwoPi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi, which would break the half-open
    // range, so it becomes 0.
    return turned >= kTwoPi ? 0.0 : turned;
}

/* How far a span may miss a whole turn (or none) and still be a full ellipse: writers give
 * 2 pi rounded (6.28318530718 misses it by 4e-13). */
const double kFullTurnTolerance = 1e-9;

/* The start parameter kept for one given: reduced into [0, 2 pi), where a start within
 * kFullTurnTolerance of a whole turn other than none (2 pi as writers round it) is 0, and so
 * is -0 (DXF gives the start within 0 to 2 pi). */
double startParameter(double given) {
    // For example, 6.28318530718 gives turns 1 and misses 2 pi by about 4e-13, so the start is 0.
    // For -0 the quotient rounds to -0, which compares equal to zero, so this test is skipped.
    const double turns = std::nearbyint(given / kTwoPi);
    if (turns != 0.0 && std::fabs(given - turns * kTwoPi) <= kFullTurnTolerance)
        return 0.0;
    const double reduced = reducedParameter(given);
    // A start just under a turn, such as 2 pi - 1e-12, is taken as 0 too. Adding 0.0 turns a -0
    // from fmod into +0.
    return reduced >= kTwoPi - kFullTurnTolerance ? 0.0 : reduced + 0.0;
}

/* The end DXF gives for an end kept a turn above it (an arc across the parameter's start): of
 * the numbers a turn below it that come back to it a turn on, the one of fewest digits, which
 * is the one a file gave rather than a neighbour the turn's rounding left. */
double endBelowTurn(double end) {
    const double exact = end - kTwoPi; // within a factor two of each other: exact
    const int kMostDigits = 17;
    // Tries 1 to 16 significant digits and takes the first decimal that lands back on the end. If
    // the end was stored as 1.0 plus 2 pi, the one-digit text 1e+00 already passes, and 1.0 is
    // returned instead of the difference rounding left.
    for (int digits = 1; digits < kMostDigits; ++digits) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, exact,
                                           std::chars_format::scientific, digits - 1);
        double candidate = 0.0;
        std::from_chars(text, written.ptr, candidate);
        // A negative candidate would fall outside DXF's 0 to 2 pi. When no length passes, the
        // exact difference is returned.
        if (candidate >= 0.0 && candidate + kTwoPi == end)
            return candidate;
    }
    return exact;
}

bool isRatio(double ratio) {
    // Allows (0, 1] only; NaN and infinities fail the isfinite test.
    return std::isfinite(ratio) && ratio > 0.0 && ratio <= 1.0;
}

/* The parameter for an angle, or the angle for a parameter: both keep the quadrant and
 * whole turns (2 pi stays 2 pi). */
double convert(double value, double sine, double cosine) {
    // floor splits off whole turns, even for negative values. For -pi/2 this gives turns -1 and
    // rest 3 pi/2; atan2 gives -pi/2, moved up to 3 pi/2, and adding the turn back gives -pi/2.
    const double turns = std::floor(value / kTwoPi);
    const double rest = value - turns * kTwoPi;
    // With sine 1 and cosine r this maps an angle to a parameter, since tan(parameter) =
    // tan(angle) / r. For r = 0.5 and an angle of pi/4, atan2(0.707, 0.354) is about 1.107.
    // Swapped factors give the inverse.
    double converted = std::atan2(sine * std::sin(rest), cosine * std::cos(rest));
    if (converted < 0.0)
        converted += kTwoPi;
    // For 2 pi the rest is 0 and one turn is added back, so 2 pi stays 2 pi rather than becoming
    // 0.
    return converted + turns * kTwoPi;
}
} // namespace

OV_RX_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, _T("ELLIPSE"), makeEllipse)

AcDbEllipse::AcDbEllipse() = default;

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle) {
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

AcDbEllipse::~AcDbEllipse() = default;

bool AcDbEllipse::take(const AcGePoint3d& center, const AcGeVector3d& normal,
                       const AcGeVector3d& majorAxis, double ratio, double startParam,
                       double endParam) {
    // On any failure nothing is stored, so a caller can validate with a throwaway object. take
    // asserts no write access itself; its callers do.
    if (normal.isZeroLength() || majorAxis.isZeroLength() || !isRatio(ratio) ||
        !normal.isPerpendicularTo(majorAxis) || !std::isfinite(startParam) ||
        !std::isfinite(endParam))
        return false;
    m_center = center;
    // Only the normal's direction is kept. After this, the start is in [0, 2 pi) and the end lies
    // in (start, start + 2 pi].
    m_normal = normal.normal();
    // The major axis is kept exactly in the plane.
    m_majorAxis = majorAxis - m_normal * m_normal.dotProduct(majorAxis);
    m_ratio = ratio;
    m_startParam = startParameter(startParam);
    // For example, a start of 5 and an end of 1 give a span of 1 - 5 + 2 pi, about 2.283.
    double span = reducedParameter(endParam) - m_startParam;
    if (span < 0.0)
        span += kTwoPi;
    // A span near zero counts as full, so equal start and end, or 0 and 2 pi, make a whole
    // ellipse. An end between start and start + 2 pi is kept as given (start 1, end 7). An end in
    // [0, start) is raised a turn (start 5, end 1 becomes 1 + 2 pi). Any other end becomes start +
    // span.
    const bool full = span <= kFullTurnTolerance || span >= kTwoPi - kFullTurnTolerance;
    // An end already within the turn after the start is kept as given: a save read back
    // gives the same numbers.
    if (full)
        m_endParam = m_startParam + kTwoPi;
    else if (endParam > m_startParam && endParam < m_startParam + kTwoPi)
        m_endParam = endParam;
    else if (endParam >= 0.0 && endParam < m_startParam)
        m_endParam = endParam + kTwoPi; // an arc across the parameter's start, as DXF gives it
    else
        m_endParam = m_startParam + span;
    return true;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio,
                                   double startAngle, double endAngle) {
    // The ratio is checked before convert uses it to turn the angles into parameters.
    if (!isRatio(radiusRatio) || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return Acad::eInvalidInput;
    // The input is checked on a candidate, so rejected input leaves this entity unchanged and
    // write access is only asserted once it passes.
    AcDbEllipse candidate;
    if (!candidate.take(center, unitNormal, majorAxis, radiusRatio,
                        convert(startAngle, 1.0, radiusRatio), convert(endAngle, 1.0, radiusRatio)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    take(candidate.m_center, candidate.m_normal, candidate.m_majorAxis, candidate.m_ratio,
         candidate.m_startParam, candidate.m_endParam);
    return Acad::eOk;
}

AcGePoint3d AcDbEllipse::center() const {
    assertReadEnabled();
    return m_center;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
    assertWriteEnabled();
    m_center = center;
    return Acad::eOk;
}

AcGeVector3d AcDbEllipse::normal() const {
    assertReadEnabled();
    return m_normal;
}

AcGeVector3d AcDbEllipse::majorAxis() const {
    assertReadEnabled();
    return m_majorAxis;
}

AcGeVector3d AcDbEllipse::minorAxis() const {
    assertReadEnabled();
    // The minor axis is the major one turned a quarter about the normal and scaled by the ratio.
    return m_normal.crossProduct(m_majorAxis) * m_ratio;
}

double AcDbEllipse::radiusRatio() const {
    assertReadEnabled();
    return m_ratio;
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
    if (!isRatio(ratio))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_ratio = ratio;
    return Acad::eOk;
}

double AcDbEllipse::paramAtAngle(double angle) const {
    return convert(angle, 1.0, m_ratio);
}

double AcDbEllipse::angleAtParam(double param) const {
    return convert(param, m_ratio, 1.0);
}

double AcDbEllipse::startAngle() const {
    assertReadEnabled();
    return angleAtParam(m_startParam);
}

double AcDbEllipse::endAngle() const {
    assertReadEnabled();
    return angleAtParam(m_endParam);
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // take's result goes unchecked because every other field is already valid. The kept end is
    // measured again against the new start: with a start of 0 and an end of pi, a new start
    // parameter of 2 keeps the end at pi.
    take(m_center, m_normal, m_majorAxis, m_ratio, paramAtAngle(angle), m_endParam);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    take(m_center, m_normal, m_majorAxis, m_ratio, m_startParam, paramAtAngle(angle));
    return Acad::eOk;
}

AcGeEllipArc3d AcDbEllipse::ellipArc() const {
    assertReadEnabled();
    const double major = m_majorAxis.length();
    // The radii are passed separately, so the axis vectors given only set directions.
    return AcGeEllipArc3d(m_center, m_majorAxis, m_normal.crossProduct(m_majorAxis), major,
                          major * m_ratio, m_startParam, m_endParam);
}

bool AcDbEllipse::worldDraw(AcGiWorldDraw* mode) {
    const AcGeEllipArc3d arc = ellipArc();
    double deviation = mode->deviation(kAcGiMaxDevForCircle, m_center);
    // The negated test also catches a NaN deviation. The fallback is a thousandth of the major
    // radius.
    if (!(deviation > 0.0))
        deviation = m_majorAxis.length() * 1e-3;
    AcGePoint3dArray points;
    AcGeDoubleArray params;
    arc.getSamplePoints(m_startParam, m_endParam, deviation, points, params);
    mode->geometry().polyline((Adesk::UInt32)points.length(), points.asArrayPtr(), &m_normal);
    return true;
}

void AcDbEllipse::list() const {
    AcDbEntity::list();
    ovdb::listPoint(_T("Center:"), m_center);
    ovdb::listPoint(_T("Major Axis:"), AcGePoint3d::kOrigin + m_majorAxis);
    ovdb::listPoint(_T("Minor Axis:"), AcGePoint3d::kOrigin + minorAxis());
    ovdb::listValue(_T("Radius Ratio"), m_ratio);
    // Turns radians into degrees for the listing.
    const double degrees = 360.0 / kTwoPi;
    ovdb::listValue(_T("Start Angle"), startAngle() * degrees);
    ovdb::listValue(_T("End Angle"), endAngle() * degrees);
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
    AcDbExtents box;
    ovdb::addArcExtents(box, ellipArc());
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& transform) {
    // A singular matrix is rejected before anything changes.
    if (transform.isSingular())
        return Acad::eNotApplicable;
    AcGeEllipArc3d arc = ellipArc();
    arc.transformBy(transform);
    // The axes' directions and lengths apart: the normal is the cross product of the unit
    // directions, which an ellipse of any size has.
    AcGeVector3d major = arc.majorAxis(), minor = arc.minorAxis();
    double majorRadius = arc.majorRadius(), minorRadius = arc.minorRadius();
    double start = arc.startAng();
    double end = arc.endAng();
    // A non-uniform scale can leave the minor radius longer. The new minor axis is the negated old
    // major, so major × minor keeps the normal's direction. Since cos(t - pi/2) = sin t, the same
    // points come at parameters a quarter turn lower.
    if (minorRadius > majorRadius) {
        // The longer axis becomes the major one: the parameters turn back a quarter.
        const AcGeVector3d turned = -major;
        major = minor;
        minor = turned;
        std::swap(majorRadius, minorRadius);
        start -= kTwoPi / 4.0;
        end -= kTwoPi / 4.0;
    }
    assertWriteEnabled();
    // take reduces the shifted parameters again: a start of -pi/2 after the swap becomes 3 pi/2.
    take(arc.center(), major.crossProduct(minor), major * majorRadius, minorRadius / majorRadius,
         start, end);
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbEllipse::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                             AcDbIntArray&) const {
    assertReadEnabled();
    const AcGeVector3d minor = minorAxis();
    // Grip 0 is the centre, grips 1 to 4 the ends of the axes in turn; the snap modes line up with
    // them by index.
    points.append(m_center);
    points.append(m_center + m_majorAxis);
    points.append(m_center + minor);
    points.append(m_center - m_majorAxis);
    points.append(m_center - minor);
    osnapModes.append(AcDb::kOsModeCen);
    for (int i = 0; i < 4; ++i)
        osnapModes.append(AcDb::kOsModeQuad);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::moveGripPointsAt(const AcDbIntArray& indices,
                                                const AcGeVector3d& offset) {
    // Only grip 0 alone, or any set of several grips, moves the ellipse, and it is moved whole. A
    // single quadrant grip changes nothing.
    if (indices.length() == 0 || (indices.length() == 1 && indices[0] != 0))
        return Acad::eOk;
    assertWriteEnabled();
    m_center += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                              const AcGePoint3d& pickPoint,
                                              const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                              AcGePoint3dArray& snaps, AcDbIntArray&) const {
    ovdb::curveSnaps(ellipArc(), mode, pickPoint, lastPoint, snaps);
    return Acad::eOk;
}

bool AcDbEllipse::isClosed() const {
    assertReadEnabled();
    // take stores a full ellipse with an end exactly one turn past its start, so the tolerance
    // only absorbs rounding.
    return m_endParam - m_startParam >= kTwoPi - kFullTurnTolerance;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
    assertReadEnabled();
    param = m_startParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
    assertReadEnabled();
    param = m_endParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& point) const {
    // ellipArc asserts read access for these getters.
    point = ellipArc().startPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& point) const {
    point = ellipArc().endPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
    const AcGeEllipArc3d arc = ellipArc();
    const double tolerance = 1e-10;
    // The range is widened by 1e-10 at both ends; a NaN parameter fails the negated test.
    if (!(param >= m_startParam - tolerance && param <= m_endParam + tolerance))
        return Acad::eInvalidInput;
    point = arc.evalPoint(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const AcGeEllipArc3d arc = ellipArc();
    if (!arc.isOn(point))
        return Acad::eInvalidInput;
    // The parameter found is capped at the end parameter.
    param = std::fmin(arc.paramOf(point), m_endParam);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getProjectedCurve(const AcGePlane& plane,
                                                 const AcGeVector3d& direction,
                                                 AcDbCurve*& projected) const {
    return ovdb::projectCurve(ellipArc(), plane, direction, this, projected);
}

Acad::ErrorStatus AcDbEllipse::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The order written here is the order dwgInFields reads: centre, normal, major axis, ratio,
    // start, end.
    filer->writePoint3d(m_center);
    filer->writeVector3d(m_normal);
    filer->writeVector3d(m_majorAxis);
    filer->writeDouble(m_ratio);
    filer->writeDouble(m_startParam);
    filer->writeDouble(m_endParam);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d center;
    AcGeVector3d normal;
    AcGeVector3d major;
    // Values are read into locals and stored only through take, so a record take refuses leaves
    // the entity unchanged and marks the filer eDwgCorrupt.
    double values[3] = {0.0, 0.0, 0.0};
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readVector3d(&major);
    for (double& value : values)
        filer->readDouble(&value);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (!take(center, normal, major, values[0], values[1], values[2])) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return Acad::eDwgCorrupt;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbEllipse"));
    filer->writeItem(AcDb::kDxfXCoord, m_center);
    filer->writeItem(AcDb::kDxfXCoord + 1, m_majorAxis);
    filer->writeItem(AcDb::kDxfNormalX, m_normal);
    filer->writeItem(AcDb::kDxfReal, m_ratio);
    filer->writeItem(AcDb::kDxfReal + 1, m_startParam);
    // DXF gives a partial arc's parameters within 0 to 2 pi: the end of one across the
    // parameter's start lies below its start. A full ellipse keeps its start and a turn on.
    const bool across = !isClosed() && m_endParam > kTwoPi;
    filer->writeItem(AcDb::kDxfReal + 2, across ? endBelowTurn(m_endParam) : m_endParam);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d center;
    // These defaults stand for missing groups: a unit major axis along x, the z normal, ratio 1
    // and a full turn.
    AcGeVector3d major(1.0, 0.0, 0.0);
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double values[3] = {1.0, 0.0, kTwoPi};
    status = ovdb::dxfInSubclass(filer, _T("AcDbEllipse"), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            center = ovdb::pointOf(item);
            return true;
        case AcDb::kDxfXCoord + 1:
            major = ovdb::vectorOf(item);
            return true;
        case AcDb::kDxfNormalX:
            normal = ovdb::vectorOf(item);
            return true;
        case AcDb::kDxfReal:
        case AcDb::kDxfReal + 1:
        case AcDb::kDxfReal + 2:
            // The three real codes index ratio, start and end in that order.
            values[item.restype - AcDb::kDxfReal] = item.resval.rreal;
            return true;
        default:
            return false;
        }
    });
    if (status != Acad::eOk)
        return status;
    // Geometry that take refuses sets the filer's error and leaves the fields as they were.
    if (!take(center, normal, major, values[0], values[1], values[2]))
        filer->setError(Acad::eBadDxfSequence, _T("bad geometry of an ellipse"));
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    assertReadEnabled();
    plane = AcGePlane(m_center, m_normal);
    // Every ellipse lies in the plane through its centre normal to m_normal.
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                             AcGePoint3dArray& points, Adesk::GsMarker,
                                             Adesk::GsMarker) const {
    assertReadEnabled();
    return ovdb::intersectCurves(this, other, type, points);
}
