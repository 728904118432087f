/* circle.cpp - the host's circle entity: geometry, drawing, listing, editing, snaps, the
 * curve protocol and filing. */
#include <cmath>

#include "curve_geometry.h"
#include "db_circle.h"
#include "db_filer.h"
#include "entity_fields.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

namespace {

AcRxObject* makeCircle() {
    return new AcDbCircle;
}
} // namespace

// makeCircle is given here as the way to make a default circle for the class named CIRCLE.
OV_RX_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, _T("CIRCLE"), makeCircle)

AcDbCircle::AcDbCircle() = default;

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : Circular(center, normal, radius) {}

AcDbCircle::~AcDbCircle() = default;

double AcDbCircle::circumference() const {
    assertReadEnabled();
    // The circumference of a circle of radius 2 is about 12.566.
    return kTwoPi * m_radius;
}

bool AcDbCircle::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    // When this first circle call returns true, the raised copy is not drawn.
    if (mode->geometry().circle(m_center, m_radius, m_normal))
        return true;
    // A circle with thickness also gets a second circle, shifted along the normal by the
    // thickness.
    if (m_thickness != 0.0)
        mode->geometry().circle(m_center + m_normal * m_thickness, m_radius, m_normal);
    return true;
}

void AcDbCircle::list() const {
    AcDbEntity::list();
    ovdb::listPoint(_T("center point,"), m_center);
    ovdb::listValue(_T("radius"), m_radius);
    ovdb::listValue(_T("circumference"), kTwoPi * m_radius);
    // This is pi times the radius squared. With radius 2 the area is about 12.566, the same figure
    // as the circumference.
    ovdb::listValue(_T("area"), kTwoPi / 2.0 * m_radius * m_radius);
    if (m_thickness != 0.0)
        ovdb::listValue(_T("Thickness"), m_thickness);
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcDbExtents box;
    // The extents come from the full turn of the arc, from 0 to two pi. addRaised is then given
    // the normal and thickness.
    ovdb::addArcExtents(box,
                        AcGeEllipArc3d(ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi)));
    ovdb::addRaised(box, m_normal, m_thickness);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& transform) {
    // The transform is tested before assertWriteEnabled, so a transform that fails keepsCircles
    // returns eNotApplicable without the circle being opened for writing.
    if (!ovdb::keepsCircles(transform, m_normal))
        return Acad::eNotApplicable;
    assertWriteEnabled();
    const ovdb::PlaneImage image = ovdb::planeImage(transform, m_normal);
    // Radius and thickness are scaled separately, by the scale within the plane and by the scale
    // along the normal. The centre is transformed as a point.
    m_radius *= image.scale;
    m_thickness *= image.riseScale;
    m_normal = image.normal;
    m_center.transformBy(transform);
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbCircle::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                            AcDbIntArray&) const {
    assertReadEnabled();
    // Grip 0 is the centre, and grips 1 to 4 are the quadrant points. moveGripPointsAt depends on
    // this order.
    points.append(m_center);
    osnapModes.append(AcDb::kOsModeCen);
    const AcGeCircArc3d arc = ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        // The quadrants lie at parameters 0, pi/2, pi and 3pi/2 on the arc that planeArc builds.
        points.append(arc.evalPoint(quadrant * kTwoPi / 4.0));
        osnapModes.append(AcDb::kOsModeQuad);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::moveGripPointsAt(const AcDbIntArray& indices,
                                               const AcGeVector3d& offset) {
    // Only a move that isRimGripMove accepts, of a quadrant grip from 1 to 4, changes the circle.
    // Any other move returns eOk and leaves it as it was.
    if (!ovdb::isRimGripMove(this, indices, offset, m_center) || indices[0] < 1 || indices[0] > 4)
        return Acad::eOk;
    const AcGeCircArc3d arc = ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi);
    // The grip's quadrant point is moved by the offset, and the new radius is its distance from
    // the centre. For example, with radius 5, an offset of 2 outward along grip 1's direction
    // gives radius 7.
    const AcGePoint3d moved = arc.evalPoint((indices[0] - 1) * kTwoPi / 4.0) + offset;
    const double distance = moved.distanceTo(m_center);
    // A moved point within 1e-5 of the centre keeps the old radius, so the radius never drops to
    // about zero.
    if (distance > 1e-5)
        m_radius = distance;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                             const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                             AcGePoint3dArray& snaps, AcDbIntArray&) const {
    assertReadEnabled();
    // Every snap mode is handed to curveSnaps on the full arc. The marker and view matrix are not
    // used.
    ovdb::curveSnaps(ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi), mode, pickPoint,
                     lastPoint, snaps);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                            AcGePoint3dArray& points, Adesk::GsMarker,
                                            Adesk::GsMarker) const {
    assertReadEnabled();
    // The two markers are not used, and the whole intersection is left to intersectCurves.
    return ovdb::intersectCurves(this, other, type, points);
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
    // The parameters are fixed at 0 to two pi, so the two parameter methods read no member and
    // skip assertReadEnabled.
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
    param = kTwoPi;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& point) const {
    return getPointAtParam(0.0, point);
}

Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const {
    // The circle is closed, so the end point is the point at parameter 0, the same as the start.
    return getPointAtParam(0.0, point);
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
    assertReadEnabled();
    // Only a NaN or infinite parameter is rejected. Any finite value, including one outside 0 to
    // two pi, is evaluated on the arc.
    if (!std::isfinite(param))
        return Acad::eInvalidInput;
    point = ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi).evalPoint(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    assertReadEnabled();
    const AcGeCircArc3d arc = ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi);
    // A point not on the circle gets eInvalidInput and leaves param unchanged.
    if (!arc.isOn(point))
        return Acad::eInvalidInput;
    // The parameter is the angle of the point about the normal, measured from the centre.
    param = ovdb::planeAngle(m_normal, point - m_center);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getProjectedCurve(const AcGePlane& plane,
                                                const AcGeVector3d& direction,
                                                AcDbCurve*& projected) const {
    assertReadEnabled();
    // The circle itself is passed alongside its arc for projectCurve to use in making the
    // projected curve.
    return ovdb::projectCurve(ovdb::planeArc(m_center, m_normal, m_radius, 0.0, kTwoPi), plane,
                              direction, this, projected);
}

std::vector<ovdb::EntityField> AcDbCircle::filedFields() const {
    // The const is cast away so that circleFields is given the members of a non-const circle.
    auto* self = const_cast<AcDbCircle*>(this);
    return ovdb::circleFields(self->m_center, self->m_radius, self->m_thickness, self->m_normal);
}

OVDB_DEFINE_TABLE_FILING(AcDbCircle, AcDbCurve, _T("a circle"))

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    assertReadEnabled();
    plane = AcGePlane(m_center, m_normal);
    // A circle is always planar, in the plane through its centre with its normal.
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}
