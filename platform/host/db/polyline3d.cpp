/* polyline3d.cpp - the host's 3D polyline: vertices, path, drawing, editing, the curve
 * protocol and filing. */
#include "db_polyline3d.h"

#include "curve_geometry.h"
#include "db_filer.h"
#include "entity_fields.h"
#include "entity_filing.h"
#include "entity_values.h"
#include "gi_draw.h"
#include "polyline_segments.h"
#include "rx_define.h"
#include "rx_host.h"

namespace {

// Factory handed to the class registration below; it builds a 3D polyline with no vertices.
AcRxObject* make3dPolyline() {
    return new AcDb3dPolyline;
}

/* The DXF flag (group 70) of a 3D polyline. */
const Adesk::Int16 k3dFlag = 8;

} // namespace

// Shares the DXF name "POLYLINE" with the 2D polyline.
OV_RX_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, _T("POLYLINE"), make3dPolyline)

AcDb3dPolyline::AcDb3dPolyline() = default;

// The type is set before the vertices are appended because appendVertex marks each new vertex by
// the current type. An invalid type is rejected by setPolyType and the status is not checked.
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : OvDbPolylineCurve(closed) {
    setPolyType(type);
    for (int i = 0; i < vertices.length(); ++i)
        appendVertex(new AcDb3dPolylineVertex(vertices[i]));
}

AcDb3dPolyline::~AcDb3dPolyline() {
    clearVertices();
}

void AcDb3dPolyline::clearVertices() {
    ovdb::deleteVertices(m_vertices);
}

// A vertex appended to a quadratic spline is marked as a control vertex. On a simple polyline the
// vertex keeps the type it was built with.
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
    const Acad::ErrorStatus status = ovdb::appendVertex(this, m_vertices, vertex);
    if (status == Acad::eOk && m_type == AcDb::k3dQuadSplinePoly)
        vertex->setVertexType(AcDb::k3dControlVertex);
    return status;
}

int AcDb3dPolyline::numVerts() const {
    assertReadEnabled();
    return (int)m_vertices.size();
}

const AcDb3dPolylineVertex* AcDb3dPolyline::vertexAt(int index) const {
    return ovdb::vertexAt(this, m_vertices, index);
}

AcDb::Poly3dType AcDb3dPolyline::polyType() const {
    return ovdb::fieldOf(this, m_type);
}

// Any type other than simple or quadratic spline is refused before the write check. A change
// re-marks every existing vertex as simple or control, and drops the kept fit data.
Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
    if (type != AcDb::k3dSimplePoly && type != AcDb::k3dQuadSplinePoly)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = type;
    forgetKeptFit();
    for (AcDb3dPolylineVertex* vertex : m_vertices)
        vertex->setVertexType(type == AcDb::k3dSimplePoly ? AcDb::k3dSimpleVertex
                                                          : AcDb::k3dControlVertex);
    return Acad::eOk;
}

// Builds the point chain that drawing, projection and the segments share. A spline gives its
// quadratic fit. A simple polyline gives its vertices, with the first repeated at the end when it
// is closed and has more than one vertex: a closed triangle A, B, C gives A, B, C, A.
AcGePoint3dArray AcDb3dPolyline::pathPoints() const {
    AcGePoint3dArray vertices;
    for (const AcDb3dPolylineVertex* vertex : m_vertices)
        vertices.append(vertex->position());
    if (m_type == AcDb::k3dQuadSplinePoly)
        return ovdb::quadraticFit(vertices, m_closed, ovdb::kQuadraticSpanPoints);
    if (m_closed && vertices.length() > 1)
        vertices.append(vertices[0]);
    return vertices;
}

ovdb::Segments AcDb3dPolyline::pathSegments() const {
    // closed is passed as false because pathPoints already holds the closing point. Zero-length
    // legs are dropped here but not in worldDraw.
    return ovdb::chainSegments(pathPoints(), false);
}

// The point chain is drawn as one polyline, repeated points included. The drawing call's result is
// ignored.
bool AcDb3dPolyline::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGePoint3dArray points = pathPoints();
    mode->geometry().polyline((Adesk::UInt32)points.length(), points.asArrayPtr());
    return true;
}

void AcDb3dPolyline::list() const {
    AcDbEntity::list();
    ovrx_print(m_closed ? _T("                  Closed\n") : _T("                  Open\n"));
    for (const AcDb3dPolylineVertex* vertex : m_vertices)
        ovdb::listPoint(_T("at point,"), vertex->position());
}

// Only the vertex positions are boxed. Each fitted point has non-negative weights that sum to 1
// over control points and leg midpoints, so the spline lies inside this box.
Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    if (m_vertices.empty())
        return Acad::eInvalidExtents;
    AcDbExtents box;
    for (const AcDb3dPolylineVertex* vertex : m_vertices)
        box.addPoint(vertex->position());
    extents = box;
    return Acad::eOk;
}

// Any matrix is accepted, unlike the 2D polyline, since the vertices are full 3D points that each
// transform themselves.
Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    for (AcDb3dPolylineVertex* vertex : m_vertices)
        vertex->transformBy(transform);
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDb3dPolyline::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                AcDbIntArray&) const {
    assertReadEnabled();
    for (const AcDb3dPolylineVertex* vertex : m_vertices) {
        points.append(vertex->position());
        osnapModes.append(AcDb::kOsModeEnd);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::moveGripPointsAt(const AcDbIntArray& indices,
                                                   const AcGeVector3d& offset) {
    assertWriteEnabled();
    // The whole 3D offset is applied to each listed vertex; out-of-range indices are skipped.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] >= 0 && indices[i] < (int)m_vertices.size()) {
            AcDb3dPolylineVertex* vertex = m_vertices[indices[i]];
            vertex->setPosition(vertex->position() + offset);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getProjectedCurve(const AcGePlane& plane,
                                                    const AcGeVector3d& direction,
                                                    AcDbCurve*& projected) const {
    assertReadEnabled();
    // For a spline the fitted points are projected, not the control points.
    return ovdb::projectPoints(pathPoints(), plane, direction, this, projected);
}

// Writes type, closed, kept flags, kept curve type and then the vertices; dwgInFields reads them
// in this order.
Acad::ErrorStatus AcDb3dPolyline::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeInt16((Adesk::Int16)m_type);
    filer->writeBool(m_closed);
    filer->writeInt16(m_keptFlags);
    filer->writeInt16(m_keptCurveType);
    return ovdb::dwgOutVertices(this, filer, m_vertices);
}

// As in the 2D polyline, fields are stored only after the vertices have been read, and older
// formats leave the kept values at 0.
Acad::ErrorStatus AcDb3dPolyline::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::Int16 type = 0;
    bool closed = false;
    filer->readInt16(&type);
    filer->readBool(&closed);
    Adesk::Int16 keptFlags = 0;
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups)
        filer->readInt16(&keptFlags);
    Adesk::Int16 keptCurveType = 0;
    if (filer->formatVersion() >= ovdb::format::kPolylineFitKept)
        filer->readInt16(&keptCurveType);
    const bool knownType = type == AcDb::k3dSimplePoly || type == AcDb::k3dQuadSplinePoly;
    if (ovdb::dwgInPolylineVertices(filer, knownType, m_vertices) != Acad::eOk)
        return filer->filerStatus();
    m_type = (AcDb::Poly3dType)type;
    m_closed = closed;
    m_keptFlags = Adesk::Int16(keptFlags & ovdb::kPolylineKeptFlags);
    m_keptCurveType = keptCurveType;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDb3dPolyline"));
    // The group-10 point is always the origin because a 3D polyline has no elevation.
    filer->writeItem(AcDb::kDxfXCoord, AcGePoint3d::kOrigin);
    // k3dFlag is always added to the kept flags, so the written flags mark the entity as a 3D
    // polyline.
    filer->writeItem(AcDb::kDxfInt16,
                     ovdb::polylineFlags(Adesk::Int16(k3dFlag | m_keptFlags), m_closed,
                                         m_type == AcDb::k3dQuadSplinePoly));
    // Unlike the 2D polyline, group 75 is always written, even when the kept curve type is 0.
    filer->writeItem(AcDb::kDxfInt16 + 5,
                     m_type == AcDb::k3dQuadSplinePoly ? ovdb::kQuadraticCurve : m_keptCurveType);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The flags start with the 3D bit, so a file without group 70 still reads as a 3D polyline.
    Adesk::Int16 flags = k3dFlag;
    Adesk::Int16 curve = 0;
    status = ovdb::dxfInSubclass(filer, _T("AcDb3dPolyline"), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
        case 66: // the vertices-follow flag of older files: read over
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        case AcDb::kDxfInt16 + 5:
            curve = item.resval.rint;
            return true;
        // A 3D polyline has no thickness or widths. Those groups, like the mesh groups, are passed
        // to isListedDefault with the value 0.
        default: // thickness, widths, mesh counts and densities at 0
            return ovdb::isListedDefault(
                item, {{39, 0}, {40, 0}, {41, 0}, {71, 0}, {72, 0}, {73, 0}, {74, 0}});
        }
    });
    if (status != Acad::eOk)
        return status;
    m_closed = (flags & ovdb::kPolylineClosed) != 0;
    m_type = keepDxfFit(flags, curve) ? AcDb::k3dQuadSplinePoly : AcDb::k3dSimplePoly;
    return Acad::eOk;
}
