/* line.cpp - the host's line entity: geometry, drawing, listing, editing, the curve protocol
 * and filing. */
#include <cmath>

#include "db_dxffiler.h"
#include "AcGeLinearEnt3d.h"
#include "curve_geometry.h"
#include "db_filer.h"
#include "db_line.h"
#include "entity_fields.h"
#include "gi_draw.h"
#include "rx_define.h"
#include "rx_host.h"

// Drawings hold lines by the million, each first touched by the read that makes it: the
// rare parts of an object stay out of line.
static_assert(sizeof(AcDbLine) <= 176, "a line is small");

// Creates an empty line for the class registration below.
static AcRxObject* makeLine() {
    return new AcDbLine;
}

OV_RX_DEFINE_MEMBERS(AcDbLine, AcDbCurve, _T("LINE"), makeLine)

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
AcDbLine::~AcDbLine() = default;

AcGePoint3d AcDbLine::startPoint() const {
    assertReadEnabled();
    return m_start;
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    m_start = point;
    return Acad::eOk;
}

AcGePoint3d AcDbLine::endPoint() const {
    assertReadEnabled();
    return m_end;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    m_end = point;
    return Acad::eOk;
}

// A line with no thickness is drawn as two points with its normal. Otherwise it is extruded by
// normal × thickness into a four-sided polygon. For example, (0,0,0) to (1,0,0) with normal z and
// thickness 2 gives (0,0,0), (1,0,0), (1,0,2), (0,0,2).
bool AcDbLine::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    if (m_thickness == 0.0) {
        const AcGePoint3d points[2] = {m_start, m_end};
        mode->geometry().polyline(2, points, &m_normal);
    } else {
        const AcGeVector3d rise = m_normal * m_thickness;
        const AcGePoint3d points[4] = {m_start, m_end, m_end + rise, m_start + rise};
        mode->geometry().polygon(4, points);
    }
    return true;
}

void AcDbLine::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    // The size is counted in TCHARs, as _sntprintf expects. Each "%18s" given an empty string
    // indents the line by eighteen blanks.
    const size_t size = sizeof line / sizeof line[0];
    _sntprintf(line, size, _T("%18s  from point, X=%10.4f  Y=%10.4f  Z=%10.4f\n"), _T(""),
               m_start.x, m_start.y, m_start.z);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s    to point, X=%10.4f  Y=%10.4f  Z=%10.4f\n"), _T(""), m_end.x,
               m_end.y, m_end.z);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  Length = %10.4f\n"), _T(""), m_start.distanceTo(m_end));
    ovrx_print(line);
    if (m_thickness != 0.0) {
        _sntprintf(line, size, _T("%18s  Thickness = %10.4f\n"), _T(""), m_thickness);
        ovrx_print(line);
    }
}

// The thickness vector stretches the box of both ends, so the raised copy of the line lies inside
// it as well.
Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcDbExtents box;
    box.addPoint(m_start);
    box.addPoint(m_end);
    if (m_thickness != 0.0)
        box.expandBy(m_normal * m_thickness);
    extents = box;
    return Acad::eOk;
}

// The normal is transformed as a vector and its new length scales the thickness: a uniform scale
// by 2 doubles the thickness and leaves a unit normal. A transform that crushes the normal to zero
// keeps the old normal and thickness. The status returned is that of transforming the extended
// data.
Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    m_start.transformBy(transform);
    m_end.transformBy(transform);
    // The thickness is a vector along the normal: it takes the transform as a vector does.
    const AcGeVector3d normal = transform * m_normal;
    if (!normal.isZeroLength()) {
        m_thickness *= normal.length();
        m_normal = normal.normal();
    }
    return xDataTransformBy(transform);
}

// Grips are 0 start, 1 midpoint and 2 end. moveGripPointsAt reads the same indices.
Acad::ErrorStatus AcDbLine::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    points.append(m_start);
    points.append(m_start + (m_end - m_start) * 0.5);
    points.append(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::moveGripPointsAt(const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) {
    assertWriteEnabled();
    for (int i = 0; i < indices.length(); ++i) {
        // Index 1, the midpoint, moves both ends, so the whole line slides. A repeated index is
        // applied once for each time it appears.
        if (indices[i] == 0 || indices[i] == 1)
            m_start += offset;
        if (indices[i] == 1 || indices[i] == 2)
            m_end += offset;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    points.append(m_start);
    points.append(m_end);
    return Acad::eOk;
}

// Index 0 is the start and 1 the end, as getStretchPoints gives them; any other index is ignored.
Acad::ErrorStatus AcDbLine::moveStretchPointsAt(const AcDbIntArray& indices,
                                                const AcGeVector3d& offset) {
    assertWriteEnabled();
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0)
            m_start += offset;
        else if (indices[i] == 1)
            m_end += offset;
    }
    return Acad::eOk;
}

// A parameter is the distance from the start point, so the range runs from 0 to the line's length.
Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
    assertReadEnabled();
    param = m_start.distanceTo(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
    point = startPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
    point = endPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
    assertReadEnabled();
    const double length = m_start.distanceTo(m_end);
    const double tolerance = AcGeContext::gTol.equalPoint();
    // The parameter may stray from 0..length by the point tolerance. A NaN fails the comparison
    // and is refused. For example, with (0,0,0) to (4,0,0), parameter 1 gives (1,0,0), and a
    // zero-length line gives its start for any accepted parameter.
    if (!(param >= -tolerance && param <= length + tolerance))
        return Acad::eInvalidInput;
    point = length > 0.0 ? m_start + (m_end - m_start) * (param / length) : m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    assertReadEnabled();
    const double length = m_start.distanceTo(m_end);
    // The point is projected onto the line and clamped to the segment. It is accepted only when it
    // lies on that foot. With (0,0,0) to (4,0,0), the point (1,2,0) has foot (1,0,0) and fails,
    // and (5,0,0) clamps to (4,0,0) and fails.
    const double along =
        length > 0.0 ? (point - m_start).dotProduct(m_end - m_start) / length : 0.0;
    const double clamped = std::fmin(std::fmax(along, 0.0), length);
    const AcGePoint3d foot =
        length > 0.0 ? m_start + (m_end - m_start) * (clamped / length) : m_start;
    if (!foot.isEqualTo(point))
        return Acad::eInvalidInput;
    param = clamped;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& direction,
                                              AcDbCurve*& projected) const {
    assertReadEnabled();
    projected = nullptr;
    // A zero direction, or one lying in the plane, cannot project onto the plane.
    if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal()))
        return Acad::eInvalidInput;
    const AcGePoint3d start = m_start.project(plane, direction);
    const AcGePoint3d end = m_end.project(plane, direction);
    // A line running along the direction projects to one point, which makes no line.
    if (start.isEqualTo(end))
        return Acad::eInvalidInput;
    // The new line belongs to the caller. It takes this line's properties and the plane's unit
    // normal.
    auto* line = new AcDbLine(start, end);
    line->setPropertiesFrom(this);
    line->m_normal = plane.normal().normal();
    projected = line;
    return Acad::eOk;
}

std::vector<ovdb::EntityField> AcDbLine::filedFields() const {
    using F = ovdb::EntityField;
    // The table carries writable pointers to the members, so a const line casts its constness away
    // to build it.
    auto* self = const_cast<AcDbLine*>(this);
    // The last flag on the thickness and normal rows holds them to non-default values: a thickness
    // other than 0 and a normal other than the z axis. The points go under codes 10 and 11.
    return {{F::kSubclass, AcDb::kDxfSubclass, nullptr, F::kNoDwg, true, _T("AcDbLine")},
            {F::kReal, AcDb::kDxfThickness, &self->m_thickness, 2, m_thickness != 0.0},
            {F::kPoint, AcDb::kDxfXCoord, &self->m_start, 0},
            {F::kPoint, AcDb::kDxfXCoord + 1, &self->m_end, 1},
            {F::kNormal, AcDb::kDxfNormalX, &self->m_normal, 3, m_normal != AcGeVector3d::kZAxis}};
}

OVDB_DEFINE_TABLE_FILING(AcDbLine, AcDbCurve, _T("a line"))

Acad::ErrorStatus AcDbLine::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker,
                                           const AcGePoint3d& pickPoint,
                                           const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                           AcGePoint3dArray& snaps, AcDbIntArray&) const {
    assertReadEnabled();
    // Snap points are worked out on the plain segment from start to end.
    ovdb::curveSnaps(AcGeLineSeg3d(m_start, m_end), mode, pickPoint, lastPoint, snaps);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                          AcGePoint3dArray& points, Adesk::GsMarker,
                                          Adesk::GsMarker) const {
    assertReadEnabled();
    // Intersections are left to the routine shared by all curves.
    return ovdb::intersectCurves(this, other, type, points);
}
