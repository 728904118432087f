/* hatch.cpp - the host's hatch: pattern and plane, loops, drawing, editing and explode. The
 * hatch lines are worked out in hatch_pattern.cpp, the loops taken by points in
 * hatch_edges.cpp, filing is in hatch_filing.cpp and hatch_dxf.cpp. */
#include <algorithm>
#include <cmath>

#include "db_hatch.h"
#include "db_line.h"
#include "gi_draw.h"
#include "hatch_internal.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

// Runtime-class factory: registered below under the DXF name HATCH, it makes a default hatch for
// the class system.
static AcRxObject* makeHatch() {
    return new AcDbHatch;
}

OV_RX_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, _T("HATCH"), makeHatch)

namespace {

// Turns the vector counter-clockwise by angle radians, e.g. (1,0) turned by pi/2 gives (0,1), up
// to rounding.
AcGeVector2d rotatedVector(const AcGeVector2d& vector, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGeVector2d(vector.x * c - vector.y * s, vector.x * s + vector.y * c);
}

} // namespace

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;

AcDbHatch::HatchPatternType AcDbHatch::patternType() const {
    assertReadEnabled();
    return m_patternType;
}

const TCHAR* AcDbHatch::patternName() const {
    assertReadEnabled();
    return m_patternName.c_str();
}

// Only the predefined line pattern is accepted, with its name in any case; anything else returns
// eInvalidInput before the write check, leaving the hatch unchanged. The stored name is the
// library's own spelling, and the pattern lines are rebuilt as one line from the present scale,
// angle and origin.
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const TCHAR* name) {
    if (type != kPreDefined || name == nullptr || _tcsicmp(name, ovdb::kLinePattern) != 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_patternType = type;
    m_patternName = ovdb::kLinePattern;
    m_solidFill = false;
    m_patternLines = {ovdb::linePatternLine(m_patternScale, m_patternAngle, m_origin)};
    return Acad::eOk;
}

double AcDbHatch::patternScale() const {
    assertReadEnabled();
    return m_patternScale;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
    // The negated comparison also refuses NaN, and isfinite refuses infinity, so the scale stays
    // above zero and can divide below.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Pattern lines are scaled about the origin by new over old: from 2 to 3 the factor is 1.5, so
    // a base at origin+(2,0) moves to origin+(3,0) and offsets and dashes grow by half.
    const double factor = scale / m_patternScale;
    const AcGePoint2d origin = m_origin;
    ovdb::carryPatternLines(
        m_patternLines,
        [&](const AcGePoint2d& point) { return origin + (point - origin) * factor; },
        [&](const AcGeVector2d& vector) { return vector * factor; });
    m_patternScale = scale;
    return Acad::eOk;
}

double AcDbHatch::patternAngle() const {
    assertReadEnabled();
    return m_patternAngle;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Pattern lines turn about the origin by the difference only, e.g. from 0.5 to 0.8 radians
    // they turn by 0.3.
    const double turn = angle - m_patternAngle;
    const AcGePoint2d origin = m_origin;
    ovdb::carryPatternLines(
        m_patternLines,
        [&](const AcGePoint2d& point) { return origin + rotatedVector(point - origin, turn); },
        [&](const AcGeVector2d& vector) { return rotatedVector(vector, turn); });
    m_patternAngle = angle;
    return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const {
    assertReadEnabled();
    return m_solidFill;
}

int AcDbHatch::numPatternDefinitions() const {
    assertReadEnabled();
    return (int)m_patternLines.size();
}

Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX,
                                                    double& baseY, double& offsetX, double& offsetY,
                                                    AcGeDoubleArray& dashes) const {
    assertReadEnabled();
    if (index < 0 || (size_t)index >= m_patternLines.size())
        return Acad::eInvalidInput;
    const PatternLine& line = m_patternLines[index];
    angle = line.angle;
    baseX = line.base.x;
    baseY = line.base.y;
    offsetX = line.offset.x;
    offsetY = line.offset.y;
    // The caller's array is emptied first, so it holds this line's dashes alone.
    dashes.setLogicalLength(0);
    for (double dash : line.dashes)
        dashes.append(dash);
    return Acad::eOk;
}

AcGePoint2d AcDbHatch::originPoint() const {
    assertReadEnabled();
    return m_origin;
}

Acad::ErrorStatus AcDbHatch::setOriginPoint(const AcGePoint2d& origin) {
    assertWriteEnabled();
    // A new origin shifts each pattern line's points; directions and offsets are vectors and stay
    // as they are.
    const AcGeVector2d shift = origin - m_origin;
    ovdb::carryPatternLines(
        m_patternLines, [&](const AcGePoint2d& point) { return point + shift; },
        [](const AcGeVector2d& vector) { return vector; });
    m_origin = origin;
    return Acad::eOk;
}

AcDbHatch::HatchStyle AcDbHatch::hatchStyle() const {
    assertReadEnabled();
    return m_style;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
    if (style != kNormal && style != kOuter && style != kIgnore)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_style = style;
    return Acad::eOk;
}

double AcDbHatch::elevation() const {
    assertReadEnabled();
    return m_elevation;
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
    if (!std::isfinite(elevation))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_elevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
    if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length())
        return Acad::eInvalidInput;
    Loop loop;
    // The polyline bit is cleared because this call always builds a loop of edges, never of
    // vertices.
    loop.type = loopType & ~kPolyline;
    for (int i = 0; i < edgePtrs.length(); ++i) {
        // The edges come as geometry entities; one of another kind than its type says is
        // refused rather than misread.
        const auto* curve = static_cast<const AcGeEntity3d*>(edgePtrs[i]);
        // An edge type other than kLine expects a circular arc here; a kEllArc whose curve is an
        // arc passes this test and is refused by the last branch.
        if (curve == nullptr ||
            curve->type() != (edgeTypes[i] == kLine ? AcGe::kLineSeg3d : AcGe::kCircArc3d))
            return Acad::eInvalidInput;
        Edge edge;
        if (edgeTypes[i] == kLine) {
            const auto* segment = static_cast<const AcGeLineSeg3d*>(curve);
            edge.start = AcGePoint2d(segment->startPoint().x, segment->startPoint().y);
            edge.end = AcGePoint2d(segment->endPoint().x, segment->endPoint().y);
        } else if (edgeTypes[i] == kCirArc) {
            const auto* arc = static_cast<const AcGeCircArc3d*>(curve);
            edge.type = kCirArc;
            edge.center = AcGePoint2d(arc->center().x, arc->center().y);
            edge.radius = arc->radius();
            // The arc's own normal sets its direction: a normal with negative z means clockwise in
            // the hatch plane.
            edge.counterClockwise = arc->normal().z >= 0.0;
            // Angles from the plane's x axis (mirrored for a clockwise arc).
            const AcGeVector3d reference = arc->refVec();
            // The 3D arc counts its angles from its reference vector; adding that vector's angle
            // measures them from the plane's x axis. A reference (0,1) gives pi/2, so a
            // counter-clockwise arc starting at 0 starts at pi/2.
            const double offset = std::atan2(reference.y, reference.x);
            const double from = edge.counterClockwise ? offset : -offset;
            edge.startAngle = from + arc->startAng();
            edge.endAngle = from + arc->endAng();
        } else {
            return Acad::eInvalidInput;
        }
        if (!ovdb::isSoundEdge(edge))
            return Acad::eInvalidInput;
        loop.edges.push_back(edge);
    }
    // All edges are checked before the write check, so a refused loop leaves the hatch untouched;
    // z of every point is dropped.
    assertWriteEnabled();
    m_loops.push_back(loop);
    return Acad::eOk;
}

int AcDbHatch::numLoops() const {
    assertReadEnabled();
    return (int)m_loops.size();
}

Adesk::Int32 AcDbHatch::loopTypeAt(int index) const {
    assertReadEnabled();
    // An index out of range gives type 0 instead of an error.
    return index >= 0 && (size_t)index < m_loops.size() ? m_loops[index].type : 0;
}

int AcDbHatch::numHatchLines() const {
    assertReadEnabled();
    return (int)m_lines.size();
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int index, AcGePoint2d& start,
                                                AcGePoint2d& end) const {
    assertReadEnabled();
    if (index < 0 || (size_t)index >= m_lines.size())
        return Acad::eInvalidInput;
    // Hatch lines are plane points kept by the hatch's evaluation; they are read as stored, not
    // recomputed here.
    start = m_lines[index].first;
    end = m_lines[index].second;
    return Acad::eOk;
}

namespace {

/* A point of the hatch's plane in world coordinates. */
AcGePoint3d toWorld(const AcGeMatrix3d& plane, const AcGePoint2d& point, double elevation) {
    // Elevation is the z of the plane coordinates; the plane-to-world matrix then places the point
    // on the plane of the normal.
    return plane * AcGePoint3d(point.x, point.y, elevation);
}

} // namespace

bool AcDbHatch::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    for (const auto& line : m_lines) {
        const AcGePoint3d points[2] = {toWorld(plane, line.first, m_elevation),
                                       toWorld(plane, line.second, m_elevation)};
        // Each hatch line is drawn as a two-point polyline; the loop stops as soon as polyline
        // answers true.
        if (mode->geometry().polyline(2, points, &m_normal))
            break;
    }
    return true;
}

void AcDbHatch::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    const size_t size = sizeof line / sizeof line[0];
    // The angle is stored in radians and printed in degrees.
    _sntprintf(line, size, _T("%18s  Pattern: %s  Scale: %10.4f  Angle: %g%s\n"), _T(""),
               m_patternName.c_str(), m_patternScale, m_patternAngle * 180.0 / kPi,
               m_solidFill ? _T("  Solid fill") : _T(""));
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  %d loops  %d pattern lines  %d hatch lines\n"), _T(""),
               (int)m_loops.size(), (int)m_patternLines.size(), (int)m_lines.size());
    ovrx_print(line);
}

// Extents come from the boundary loops, flattened into segments, not from the hatch lines; with no
// loops the box stays empty and extents are not written.
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    AcDbExtents box;
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> segments;
    for (const Loop& loop : m_loops)
        ovdb::flattenLoop(loop, segments);
    for (const auto& segment : segments) {
        box.addPoint(toWorld(plane, segment.first, m_elevation));
        box.addPoint(toWorld(plane, segment.second, m_elevation));
    }
    if (box.isEmpty())
        return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& transform) {
    const AcGeVector3d normal = transform * m_normal;
    // A transform that flattens the normal to zero length is refused before anything changes.
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    // The transform seen from the old plane's coordinates to the new plane's.
    const AcGeMatrix3d inPlane = AcGeMatrix3d::worldToPlane(normal.normal()) * transform *
                                 AcGeMatrix3d::planeToWorld(m_normal);
    const AcGeVector3d xImage = inPlane * AcGeVector3d::kXAxis;
    const AcGeVector3d yImage = inPlane * AcGeVector3d::kYAxis;
    const double scale = xImage.length();
    const double tolerance = 1e-9 * scale;
    // Only a uniform scale with rotation or mirror is kept: the images of the plane's axes must
    // stay in the new plane, at right angles and of equal length, within a tolerance relative to
    // the scale. A stretch returns eCannotScaleNonUniformly with nothing changed.
    if (std::fabs(xImage.z) > tolerance || std::fabs(yImage.z) > tolerance ||
        std::fabs(xImage.dotProduct(yImage)) > tolerance * scale ||
        std::fabs(yImage.length() - scale) > tolerance)
        return Acad::eCannotScaleNonUniformly;
    // A negative determinant of the axis images means a mirror: y to -y gives x image (1,0), y
    // image (0,-1) and determinant -1, with turn 0.
    const bool mirrored = xImage.x * yImage.y - xImage.y * yImage.x < 0.0;
    const double turn = std::atan2(xImage.y, xImage.x);
    auto moved = [&](const AcGePoint2d& point) {
        // The point is taken at the hatch's elevation so that moves along the normal reach it; its
        // new z becomes the elevation below.
        const AcGePoint3d image = inPlane * AcGePoint3d(point.x, point.y, m_elevation);
        return AcGePoint2d(image.x, image.y);
    };
    auto mapped = [&](const AcGeVector2d& vector) {
        const AcGeVector3d image = inPlane * AcGeVector3d(vector.x, vector.y, 0.0);
        return AcGeVector2d(image.x, image.y);
    };
    auto movedAll = [&](std::vector<AcGePoint2d>& points) {
        for (AcGePoint2d& point : points)
            point = moved(point);
    };
    assertWriteEnabled();
    for (Loop& loop : m_loops) {
        for (Vertex& vertex : loop.vertices) {
            vertex.point = moved(vertex.point);
            // A mirror reverses each arc segment, so the bulge changes sign.
            vertex.bulge = mirrored ? -vertex.bulge : vertex.bulge;
        }
        for (Edge& edge : loop.edges) {
            edge.start = moved(edge.start);
            edge.end = moved(edge.end);
            edge.center = moved(edge.center);
            edge.radius *= scale;
            edge.majorAxis = mapped(edge.majorAxis);
            movedAll(edge.controlPoints);
            movedAll(edge.fitPoints);
            edge.startTangent = mapped(edge.startTangent);
            edge.endTangent = mapped(edge.endTangent);
            // A clockwise arc counts its angles the other way round; a mirrored arc turns
            // into one running the other way. An elliptic arc's parameters count from its
            // major axis, which turns with it.
            const double shift = edge.counterClockwise != mirrored ? turn : -turn;
            if (edge.type == kCirArc) {
                edge.startAngle += shift;
                edge.endAngle += shift;
            }
            if (mirrored)
                edge.counterClockwise = !edge.counterClockwise;
        }
    }
    movedAll(m_seeds);
    ovdb::carryPatternLines(m_patternLines, moved, mapped);
    for (ovdb::KeptDxfGroup& group : m_gradient) {
        // The gradient angle follows the same rule as the pattern angle.
        if (group.code == ovdb::kGradientAngleCode)
            group.real = mirrored ? turn - group.real : group.real + turn;
    }
    m_origin = moved(m_origin);
    // The new elevation is the z in the new plane of the old plane's point at elevation on its
    // axis.
    m_elevation = (inPlane * AcGePoint3d(0.0, 0.0, m_elevation)).z;
    m_normal = normal.normal();
    m_patternScale *= scale;
    m_patternAngle = mirrored ? turn - m_patternAngle : m_patternAngle + turn;
    // Hatch lines are recomputed only after every boundary and pattern value has been carried
    // over.
    evaluateHatch();
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    // Each hatch line becomes a new line in world coordinates, with the hatch's properties and
    // normal; the caller owns what is appended, and a hatch without hatch lines appends nothing.
    for (const auto& hatchLine : m_lines) {
        auto* line = new AcDbLine(toWorld(plane, hatchLine.first, m_elevation),
                                  toWorld(plane, hatchLine.second, m_elevation));
        line->setPropertiesFrom(this);
        line->setNormal(m_normal);
        entities.append(line);
    }
    return Acad::eOk;
}
