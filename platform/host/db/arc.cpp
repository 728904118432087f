/* arc.cpp - the host's arc entity: geometry, drawing, listing, editing, snaps, the curve
 * protocol and filing. */
#include <cmath>

#include "curve_geometry.h"
#include "db_arc.h"
#include "db_filer.h"
#include "entity_fields.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

namespace {

AcRxObject* makeArc() {
    return new AcDbArc;
}

/* The angle reduced into [0, 2 pi); 0 for an angle that is not finite. */
double reduced(double angle) {
    // A NaN or infinite angle gives 0 here, because std::fmod of such an angle would otherwise
    // carry NaN into the stored fields.
    if (!std::isfinite(angle))
        return 0.0;
    // std::fmod keeps the sign of its first argument, so -pi/2 comes out as -pi/2, and the step
    // below turns it into 3pi/2.
    double turned = std::fmod(angle, kTwoPi);
    if (turned < 0.0)
        turned += kTwoPi;
    // A tiny negative remainder such as -1e-20 plus kTwoPi rounds to exactly kTwoPi, which lies
    // outside the range, so it is folded to 0.
    return turned >= kTwoPi ? 0.0 : turned;
}
} // namespace

// Ties AcDbArc to its base AcDbCurve, the class name ARC and makeArc as the factory that makes a
// default arc.
OV_RX_DEFINE_MEMBERS(AcDbArc, AcDbCurve, _T("ARC"), makeArc)

AcDbArc::AcDbArc() = default;

// With no normal given, the arc lies in a plane whose normal is the z axis; the angles are reduced
// by the constructor it delegates to.
AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}

// Both angles pass through reduced, so a start of -pi/2 is stored as 3pi/2, and a non-finite angle
// is stored as 0.
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                 double startAngle, double endAngle)
    : Circular(center, normal, radius), m_startAngle(reduced(startAngle)),
      m_endAngle(reduced(endAngle)) {}

AcDbArc::~AcDbArc() = default;

double AcDbArc::startAngle() const {
    return ovdb::fieldOf(this, m_startAngle);
}

// An angle of 5 pi is passed on as pi. Whether the raw angle is finite goes along separately,
// since reduced alone would turn an infinite angle into an ordinary-looking 0.
Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
    return ovdb::setField(this, m_startAngle, reduced(angle), std::isfinite(angle));
}

double AcDbArc::endAngle() const {
    return ovdb::fieldOf(this, m_endAngle);
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
    return ovdb::setField(this, m_endAngle, reduced(angle), std::isfinite(angle));
}

// Counterclockwise span from start to end, in [0, 2 pi). For example, start 3pi/2 and end pi/2
// give pi/2 + 2pi - 3pi/2 = pi. Equal angles give 0, not a full circle.
double AcDbArc::sweep() const {
    return m_endAngle >= m_startAngle ? m_endAngle - m_startAngle
                                      : m_endAngle + kTwoPi - m_startAngle;
}

AcGeCircArc3d AcDbArc::arc() const {
    assertReadEnabled();
    // The end is passed as start plus sweep, so it may pass 2 pi (3pi/2 to 5pi/2) but never lies
    // below the start.
    return ovdb::planeArc(m_center, m_normal, m_radius, m_startAngle, m_startAngle + sweep());
}

bool AcDbArc::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGeCircArc3d shape = arc();
    const AcGeVector3d start = shape.startPoint() - m_center;
    // A true result from the geometry ends drawing at once, so the raised copy is never drawn
    // after an abort.
    if (mode->geometry().circularArc(m_center, m_radius, m_normal, start, sweep()))
        return true;
    // With a thickness, a second arc is drawn, shifted along the normal by the thickness; zero
    // thickness draws only the base arc.
    if (m_thickness != 0.0)
        mode->geometry().circularArc(m_center + m_normal * m_thickness, m_radius, m_normal, start,
                                     sweep());
    return true;
}

void AcDbArc::list() const {
    AcDbEntity::list();
    ovdb::listPoint(_T("center point,"), m_center);
    ovdb::listValue(_T("radius"), m_radius);
    // Factor from radians to degrees: a stored 3pi/2 lists as 270. The length is radius times
    // sweep, so radius 2 and sweep pi list as about 6.2832.
    const double degrees = 360.0 / kTwoPi;
    ovdb::listValue(_T("start angle"), m_startAngle * degrees);
    ovdb::listValue(_T("  end angle"), m_endAngle * degrees);
    ovdb::listValue(_T("length"), m_radius * sweep());
    if (m_thickness != 0.0)
        ovdb::listValue(_T("Thickness"), m_thickness);
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcDbExtents box;
    // The box covers the arc taken as an elliptical arc, then is extended along the normal by the
    // thickness; the result is always eOk.
    ovdb::addArcExtents(box, AcGeEllipArc3d(arc()));
    ovdb::addRaised(box, m_normal, m_thickness);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& transform) {
    // When ovdb::keepsCircles rejects the transform for this normal, nothing changes and no write
    // access is asserted.
    if (!ovdb::keepsCircles(transform, m_normal))
        return Acad::eNotApplicable;
    assertWriteEnabled();
    // The end points are taken before any field changes, because arc() is built from the current
    // center, normal, radius and angles.
    AcGeCircArc3d shape = arc();
    AcGePoint3d start = shape.startPoint();
    AcGePoint3d end = shape.endPoint();
    const ovdb::PlaneImage image = ovdb::planeImage(transform, m_normal);
    m_thickness *= image.riseScale;
    m_radius *= image.scale;
    m_normal = image.normal;
    m_center.transformBy(transform);
    start.transformBy(transform);
    end.transformBy(transform);
    // The images of the ends keep their order about the image of the normal.
    m_startAngle = ovdb::planeAngle(m_normal, start - m_center);
    m_endAngle = ovdb::planeAngle(m_normal, end - m_center);
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbArc::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    const AcGeCircArc3d shape = arc();
    points.append(m_center);
    points.append(shape.startPoint());
    // The middle grip sits halfway along the sweep: start 0 and sweep pi/2 put it at pi/4. The
    // snap modes are appended in the same order as the points.
    points.append(shape.evalPoint(m_startAngle + sweep() / 2.0));
    points.append(shape.endPoint());
    osnapModes.append(AcDb::kOsModeCen);
    osnapModes.append(AcDb::kOsModeEnd);
    osnapModes.append(AcDb::kOsModeMid);
    osnapModes.append(AcDb::kOsModeEnd);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    // Only grips 1 to 3 (start, middle, end) refit the arc, and only the first index is used; any
    // other request returns eOk with the arc unchanged.
    if (!ovdb::isRimGripMove(this, indices, offset, m_center) || indices[0] < 1 || indices[0] > 3)
        return Acad::eOk;
    AcGePoint3dArray points;
    AcDbIntArray modes;
    AcDbIntArray ids;
    // The grips are rebuilt so that each index names the same point as in getGripPoints.
    getGripPoints(points, modes, ids);
    points[indices[0]] += offset;
    const AcGePoint3d &start = points[1], &middle = points[2], &end = points[3];
    // If the three points are collinear or two coincide, no circle passes through them, so the
    // edit is dropped and eOk is returned.
    if ((middle - start).crossProduct(end - start).isZeroLength())
        return Acad::eOk;
    // The circle through start, middle and end fixes the new center, radius and normal; the angles
    // are then measured about that normal.
    const AcGeCircArc3d through(start, middle, end);
    m_center = through.center();
    m_radius = through.radius();
    m_normal = through.normal();
    m_startAngle = ovdb::planeAngle(m_normal, start - m_center);
    m_endAngle = ovdb::planeAngle(m_normal, end - m_center);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    const AcGeCircArc3d shape = arc();
    points.append(shape.startPoint());
    points.append(shape.endPoint());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::moveStretchPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    bool start = false;
    bool end = false;
    // Marks which of the two stretch points (0 start, 1 end) are named; duplicate indices change
    // nothing.
    for (int i = 0; i < indices.length(); ++i) {
        start = start || indices[i] == 0;
        end = end || indices[i] == 1;
    }
    AcDbIntArray grips;
    // Both ends map to grip 0, the center. One end maps to its own grip, 1 for the start or 3 for
    // the end: indices {1} become grips {3}.
    if (start && end)
        grips.append(0);
    else if (start || end)
        grips.append(start ? 1 : 3);
    return moveGripPointsAt(grips, offset);
}

Acad::ErrorStatus AcDbArc::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                          const AcGePoint3d& pickPoint,
                                          const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                          AcGePoint3dArray& snaps, AcDbIntArray&) const {
    ovdb::curveSnaps(arc(), mode, pickPoint, lastPoint, snaps);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                         AcGePoint3dArray& points, Adesk::GsMarker,
                                         Adesk::GsMarker) const {
    return ovdb::intersectCurves(this, other, type, points);
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
    // The parameter is the angle itself, so the start parameter lies in [0, 2 pi).
    param = startAngle();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
    // The end parameter is start plus sweep: start 3pi/2 and end pi/2 give parameters 3pi/2 and
    // 5pi/2, so the range always increases.
    param = startAngle() + sweep();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const {
    point = arc().startPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const {
    point = arc().endPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
    const AcGeCircArc3d shape = arc();
    const double tolerance = 1e-10;
    // A parameter within 1e-10 of [start, start + sweep] is accepted. On an arc from 3pi/2 to
    // 5pi/2, pi/2 is rejected even though 5pi/2 names the same point. The negated test also
    // rejects NaN.
    if (!(param >= m_startAngle - tolerance && param <= m_startAngle + sweep() + tolerance))
        return Acad::eInvalidInput;
    point = shape.evalPoint(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const AcGeCircArc3d shape = arc();
    if (!shape.isOn(point))
        return Acad::eInvalidInput;
    double angle = ovdb::planeAngle(m_normal, point - m_center);
    // An angle below the start is lifted by 2 pi: on that arc, a point at pi/4 gets 9pi/4.
    // std::fmin clamps a point a rounding step past the end back to the end parameter.
    if (angle < m_startAngle)
        angle += kTwoPi;
    param = std::fmin(angle, m_startAngle + sweep());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                             AcDbCurve*& projected) const {
    return ovdb::projectCurve(arc(), plane, direction, this, projected);
}

std::vector<ovdb::EntityField> AcDbArc::filedFields() const {
    using F = ovdb::EntityField;
    // The const_cast lets one table of field pointers serve both writing and reading, and reading
    // stores through these pointers.
    auto* self = const_cast<AcDbArc*>(this);
    std::vector<F> fields =
        ovdb::circleFields(self->m_center, self->m_radius, self->m_thickness, self->m_normal);
    fields.push_back({F::kSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbArc")});
    // The angles read are kept in [0, 2 pi).
    fields.push_back(
        {F::kReal, 50, &self->m_startAngle, 4, true, _T("angle"), ovdb::isFinite, 0.0, reduced});
    fields.push_back(
        {F::kReal, 51, &self->m_endAngle, 5, true, _T("angle"), ovdb::isFinite, 0.0, reduced});
    return fields;
}

OVDB_DEFINE_TABLE_FILING(AcDbArc, AcDbCurve, _T("an arc"))

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    assertReadEnabled();
    // An arc always lies in one plane: the one through its center with its normal.
    plane = AcGePlane(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}
