/* polyline2d.cpp - the host's 2D polyline: vertices, bulged segments, drawing, editing,
 * the curve protocol and filing. */
#include "db_polyline2d.h"

#include <cmath>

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

// Factory handed to the class registration below; it builds a polyline with no vertices, the type
// and fields left at their declared defaults.
AcRxObject* make2dPolyline() {
    return new AcDb2dPolyline;
}

} // namespace

// The 3D polyline registers under the same DXF name, "POLYLINE", so the name alone does not tell
// the two classes apart.
OV_RX_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, _T("POLYLINE"), make2dPolyline)

AcDb2dPolyline::AcDb2dPolyline() = default;

// Each input point is flattened to z = 0 because the height is held once in m_elevation and added
// back by vertexPosition. A null or short bulge array gives 0 for the missing vertices, and every
// vertex takes the two default widths.
AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices,
                               double elevation, bool closed, double defaultStartWidth,
                               double defaultEndWidth, const AcGeDoubleArray* bulges)
    : OvDbPolylineCurve(closed), m_elevation(elevation), m_startWidth(defaultStartWidth),
      m_endWidth(defaultEndWidth) {
    // The type goes through setPolyType so that it is checked against the two supported types and
    // the kept fit data is cleared. The returned status is not checked here.
    setPolyType(type);
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
        const AcGePoint3d flat(vertices[i].x, vertices[i].y, 0.0);
        appendVertex(new AcDb2dVertex(flat, bulge, defaultStartWidth, defaultEndWidth));
    }
}

// The polyline holds its vertex objects in m_vertices and hands them to ovdb::deleteVertices when
// it is destroyed.
AcDb2dPolyline::~AcDb2dPolyline() {
    clearVertices();
}

void AcDb2dPolyline::clearVertices() {
    ovdb::deleteVertices(m_vertices);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
    return ovdb::appendVertex(this, m_vertices, vertex);
}

int AcDb2dPolyline::numVerts() const {
    assertReadEnabled();
    return (int)m_vertices.size();
}

const AcDb2dVertex* AcDb2dPolyline::vertexAt(int index) const {
    return ovdb::vertexAt(this, m_vertices, index);
}

// A vertex stores only plane-local x and y. The z is replaced by the polyline's elevation, and the
// point is then carried into world space by the plane of m_normal. For example, local (1, 2, 0)
// with elevation 5 becomes plane point (1, 2, 5) before the mapping.
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const {
    assertReadEnabled();
    const AcGePoint3d local = vertex.position();
    return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(local.x, local.y, m_elevation);
}

AcDb::Poly2dType AcDb2dPolyline::polyType() const {
    return ovdb::fieldOf(this, m_type);
}

// Only k2dSimplePoly and k2dQuadSplinePoly pass the check. On success, the curve-fit and
// spline-fit bits and the curve type kept from DXF are dropped, so a stale fit is not written back
// after an explicit type change.
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
    const Acad::ErrorStatus status = ovdb::setField(
        this, m_type, type, type == AcDb::k2dSimplePoly || type == AcDb::k2dQuadSplinePoly);
    if (status == Acad::eOk)
        forgetKeptFit();
    return status;
}

double AcDb2dPolyline::elevation() const {
    return ovdb::fieldOf(this, m_elevation);
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
    return ovdb::setField(this, m_elevation, elevation);
}

double AcDb2dPolyline::defaultStartWidth() const {
    return ovdb::fieldOf(this, m_startWidth);
}

double AcDb2dPolyline::defaultEndWidth() const {
    return ovdb::fieldOf(this, m_endWidth);
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
    return ovdb::setField(this, m_startWidth, width);
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
    return ovdb::setField(this, m_endWidth, width);
}

// Builds the drawn path in world space; drawing, extents, snaps, parameters and explosion all
// start from it.
ovdb::Segments AcDb2dPolyline::pathSegments() const {
    AcGePoint3dArray points;
    for (const AcDb2dVertex* vertex : m_vertices)
        points.append(vertexPosition(*vertex));
    // For a quadratic spline the bulges are ignored. The fitted points are chained as line
    // segments with closed set to false, because quadraticFit already ends a closed fit back at
    // its starting point.
    if (m_type == AcDb::k2dQuadSplinePoly)
        return ovdb::chainSegments(ovdb::quadraticFit(points, m_closed, ovdb::kQuadraticSpanPoints),
                                   false);
    AcGeDoubleArray bulges;
    for (const AcDb2dVertex* vertex : m_vertices)
        bulges.append(vertex->bulge());
    // Any other type gives one line or arc per vertex, with arcs taken from the bulges in the
    // plane of m_normal.
    return ovdb::bulgedSegments(points, bulges, m_closed, m_normal);
}

// Arcs are drawn as true arcs and touching lines as merged polylines. The drawSegments abort
// result is ignored and the method always reports success.
bool AcDb2dPolyline::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    ovdb::drawSegments(pathSegments(), mode->geometry(), &m_normal);
    return true;
}

// Prints the open/closed state, then each vertex's world position; a bulge line is printed only
// for a non-zero bulge.
void AcDb2dPolyline::list() const {
    AcDbEntity::list();
    ovrx_print(m_closed ? _T("                  Closed\n") : _T("                  Open\n"));
    for (const AcDb2dVertex* vertex : m_vertices) {
        ovdb::listPoint(_T("at point,"), vertexPosition(*vertex));
        if (vertex->bulge() != 0.0)
            ovdb::listValue(_T("bulge"), vertex->bulge());
    }
}

// With no vertices there are no extents. The vertex positions are always boxed. The path box adds
// the parts of arcs that bulge past their vertices. A single vertex gives no segments, so its box
// is just that point.
Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    if (m_vertices.empty())
        return Acad::eInvalidExtents;
    AcDbExtents box;
    for (const AcDb2dVertex* vertex : m_vertices)
        box.addPoint(vertexPosition(*vertex));
    AcDbExtents path;
    if (ovdb::segmentsExtents(pathSegments(), path) == Acad::eOk)
        box.addExt(path);
    extents = box;
    return Acad::eOk;
}

// Only a transform for which keepsCircles holds is accepted, since the arcs must stay circular.
// Otherwise eNotApplicable is returned before the write check and nothing changes.
Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& transform) {
    if (!ovdb::keepsCircles(transform, m_normal))
        return Acad::eNotApplicable;
    assertWriteEnabled();
    const ovdb::PlaneImage image = ovdb::planeImage(transform, m_normal);
    const double scale = image.scale;
    // World positions and tangent directions are collected first because vertexPosition depends on
    // m_normal and m_elevation, which are rewritten below.
    std::vector<AcGePoint3d> world;
    // The curve-fit tangents turn with the plane: their world directions, transformed.
    std::vector<AcGeVector3d> tangents;
    const AcGeMatrix3d fromPlane = AcGeMatrix3d::planeToWorld(m_normal);
    for (const AcDb2dVertex* vertex : m_vertices) {
        world.push_back(transform * vertexPosition(*vertex));
        // The tangent is an angle in the polyline's plane. It becomes a direction vector there, is
        // turned to world space by fromPlane and is then transformed.
        const double angle = vertex->tangent();
        tangents.push_back(transform *
                           (fromPlane * AcGeVector3d(std::cos(angle), std::sin(angle), 0.0)));
    }
    // The thickness runs along the normal, so it scales by the plane image's rise factor rather
    // than by the in-plane scale.
    m_thickness *= image.riseScale;
    // Arcs turning counter-clockwise about the normal turn so about the image of the
    // plane's axes, also under a mirror: the bulges keep their sign.
    m_normal = image.normal;
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        const AcGePoint3d local = toPlane * world[i];
        // The transformed vertices lie in the image plane, so each gives the same plane-local z up
        // to rounding; the last vertex's value is the one kept.
        m_elevation = local.z;
        m_vertices[i]->setPosition(AcGePoint3d(local.x, local.y, 0.0));
        m_vertices[i]->setStartWidth(m_vertices[i]->startWidth() * scale);
        m_vertices[i]->setEndWidth(m_vertices[i]->endWidth() * scale);
        // Only tangents marked as used are rewritten. Each is read back as an angle in the new
        // plane with atan2.
        if (m_vertices[i]->isTangentUsed()) {
            const AcGeVector3d along = toPlane * tangents[i];
            m_vertices[i]->setTangent(std::atan2(along.y, along.x));
        }
    }
    // The default widths are scaled like the vertex widths, so newly added vertices match the
    // transformed ones.
    m_startWidth *= scale;
    m_endWidth *= scale;
    return xDataTransformBy(transform);
}

// One grip per vertex, each offered with the endpoint snap mode. The third array is left
// untouched.
Acad::ErrorStatus AcDb2dPolyline::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                AcDbIntArray&) const {
    assertReadEnabled();
    for (const AcDb2dVertex* vertex : m_vertices) {
        points.append(vertexPosition(*vertex));
        osnapModes.append(AcDb::kOsModeEnd);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::moveGripPointsAt(const AcDbIntArray& indices,
                                                   const AcGeVector3d& offset) {
    assertWriteEnabled();
    // The drag offset is moved into plane coordinates and only its x and y are applied. Any part
    // along the normal is dropped, so the vertices stay in the polyline's plane.
    const AcGeVector3d local = AcGeMatrix3d::worldToPlane(m_normal) * offset;
    for (int i = 0; i < indices.length(); ++i) {
        // Indices outside the vertex range are skipped silently, and eOk is still returned.
        if (indices[i] >= 0 && indices[i] < (int)m_vertices.size()) {
            AcDb2dVertex* vertex = m_vertices[indices[i]];
            vertex->setPosition(vertex->position() + AcGeVector3d(local.x, local.y, 0.0));
        }
    }
    return Acad::eOk;
}

// The path is sampled into one point chain and the chain is projected. Arcs are sampled to a
// tolerance of one thousandth of their radius; lines use a tolerance of 1.
Acad::ErrorStatus AcDb2dPolyline::getProjectedCurve(const AcGePlane& plane,
                                                    const AcGeVector3d& direction,
                                                    AcDbCurve*& projected) const {
    assertReadEnabled();
    AcGePoint3dArray points;
    for (const auto& segment : pathSegments()) {
        AcGeInterval interval;
        segment->getInterval(interval);
        AcGePoint3dArray sampled;
        AcGeDoubleArray params;
        const double tolerance = segment->type() == AcGe::kCircArc3d
                                     ? static_cast<const AcGeCircArc3d&>(*segment).radius() * 1e-3
                                     : 1.0;
        segment->getSamplePoints(interval.lowerBound(), interval.upperBound(), tolerance, sampled,
                                 params);
        // After the first segment, each segment's first sample is skipped because it repeats the
        // previous segment's end. For example, lines A–B and B–C give A, B, C rather than A, B, B,
        // C.
        for (int i = points.length() == 0 ? 0 : 1; i < sampled.length(); ++i)
            points.append(sampled[i]);
    }
    return ovdb::projectPoints(points, plane, direction, this, projected);
}

// Writes type, closed, elevation, normal, thickness, start width, end width, kept flags, kept
// curve type and then the vertices. dwgInFields reads in exactly this order, so the two must
// change together.
Acad::ErrorStatus AcDb2dPolyline::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeInt16((Adesk::Int16)m_type);
    filer->writeBool(m_closed);
    filer->writeDouble(m_elevation);
    filer->writeVector3d(m_normal);
    filer->writeDouble(m_thickness);
    filer->writeDouble(m_startWidth);
    filer->writeDouble(m_endWidth);
    filer->writeInt16(m_keptFlags);
    filer->writeInt16(m_keptCurveType);
    return ovdb::dwgOutVertices(this, filer, m_vertices);
}

// Fields are read into locals and stored only after the vertices have been read without error. A
// failed read therefore leaves the type, flags, widths and normal as they were.
Acad::ErrorStatus AcDb2dPolyline::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::Int16 type = 0;
    bool closed = false;
    double elevation = 0.0;
    AcGeVector3d normal;
    double values[3] = {0.0, 0.0, 0.0};
    filer->readInt16(&type);
    filer->readBool(&closed);
    filer->readDouble(&elevation);
    if (ovdb::readDwgNormal(filer, normal) != Acad::eOk)
        return filer->filerStatus();
    // The three doubles are thickness, default start width and default end width, in the order
    // dwgOutFields writes them.
    for (double& value : values)
        filer->readDouble(&value);
    Adesk::Int16 keptFlags = 0;
    // Older formats lack the kept flags and kept curve type, which then stay 0.
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups)
        filer->readInt16(&keptFlags);
    Adesk::Int16 keptCurveType = 0;
    if (filer->formatVersion() >= ovdb::format::kPolylineFitKept)
        filer->readInt16(&keptCurveType);
    const bool knownType = type == AcDb::k2dSimplePoly || type == AcDb::k2dQuadSplinePoly;
    if (ovdb::dwgInPolylineVertices(filer, knownType, m_vertices) != Acad::eOk)
        return filer->filerStatus();
    m_type = (AcDb::Poly2dType)type;
    m_closed = closed;
    m_elevation = elevation;
    m_normal = normal;
    m_thickness = values[0];
    m_startWidth = values[1];
    m_endWidth = values[2];
    // Only the bits in kPolylineKeptFlags are stored, whatever the file holds.
    m_keptFlags = Adesk::Int16(keptFlags & ovdb::kPolylineKeptFlags);
    m_keptCurveType = keptCurveType;
    return Acad::eOk;
}

// The elevation goes out as the z of a group-10 point whose x and y are 0. Thickness, widths and
// normal are written only when they differ from their defaults, which dxfInFields assumes when a
// group is absent.
Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbCurve::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDb2dPolyline"));
    filer->writeItem(AcDb::kDxfXCoord, AcGePoint3d(0.0, 0.0, m_elevation));
    if (m_thickness != 0.0)
        filer->writeItem(AcDb::kDxfThickness, m_thickness);
    // The flag word is rebuilt from the kept flags, the closed state and whether the type is a
    // quadratic spline.
    filer->writeItem(AcDb::kDxfInt16,
                     ovdb::polylineFlags(m_keptFlags, m_closed, m_type == AcDb::k2dQuadSplinePoly));
    if (m_startWidth != 0.0)
        filer->writeItem(AcDb::kDxfReal, m_startWidth);
    if (m_endWidth != 0.0)
        filer->writeItem(AcDb::kDxfReal + 1, m_endWidth);
    // Group 75 always gives kQuadraticCurve for a spline. Otherwise it repeats a non-zero curve
    // type kept from an earlier DXF read.
    if (m_type == AcDb::k2dQuadSplinePoly)
        filer->writeItem(AcDb::kDxfInt16 + 5, ovdb::kQuadraticCurve);
    else if (m_keptCurveType != 0)
        filer->writeItem(AcDb::kDxfInt16 + 5, m_keptCurveType);
    if (m_normal != AcGeVector3d::kZAxis)
        filer->writeItem(AcDb::kDxfNormalX, m_normal);
    return filer->filerStatus();
}

// Values start at their DXF defaults and are committed only after the whole subclass has been
// read. If dxfInSubclass fails, the polyline keeps its old fields.
Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbCurve::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    double elevation = 0.0;
    double thickness = 0.0;
    Adesk::Int16 flags = 0;
    Adesk::Int16 curve = 0;
    double widths[2] = {0.0, 0.0};
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    status = ovdb::dxfInSubclass(filer, _T("AcDb2dPolyline"), [&](const resbuf& item) {
        switch (item.restype) {
        case AcDb::kDxfXCoord:
            elevation = item.resval.rpoint[2];
            return true;
        case AcDb::kDxfThickness:
            thickness = item.resval.rreal;
            return true;
        case AcDb::kDxfInt16:
            flags = item.resval.rint;
            return true;
        case AcDb::kDxfInt16 + 5:
            curve = item.resval.rint;
            return true;
        case AcDb::kDxfReal:
        case AcDb::kDxfReal + 1:
            // The group offset picks the slot: kDxfReal fills the start width at index 0 and
            // kDxfReal + 1 the end width at index 1.
            widths[item.restype - AcDb::kDxfReal] = item.resval.rreal;
            return true;
        case AcDb::kDxfNormalX:
            ovdb::takeDxfNormal(filer, item, normal, _T("a polyline"));
            return true;
        case 66: // the vertices-follow flag of older files: read over
            return true;
        // Any other group is answered by isListedDefault, which is given groups 71 to 74 with the
        // value 0.
        default: // the mesh counts and densities at 0
            return ovdb::isListedDefault(item, {{71, 0}, {72, 0}, {73, 0}, {74, 0}});
        }
    });
    if (status != Acad::eOk)
        return status;
    m_elevation = elevation;
    m_thickness = thickness;
    m_closed = (flags & ovdb::kPolylineClosed) != 0;
    // keepDxfFit both chooses the type and records the fit flags and curve type that the type
    // alone cannot hold, so they can be written back.
    m_type = keepDxfFit(flags, curve) ? AcDb::k2dQuadSplinePoly : AcDb::k2dSimplePoly;
    m_startWidth = widths[0];
    m_endWidth = widths[1];
    m_normal = normal;
    return Acad::eOk;
}
