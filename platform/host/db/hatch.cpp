/* hatch.cpp - the host's hatch: pattern and plane, loops, the hatch lines of the "LINE"
 * pattern, drawing, editing and explode. Filing is in hatch_filing.cpp. */
#include <algorithm>
#include <cmath>

#include "db_hatch.h"
#include "db_line.h"
#include "gi_draw.h"
#include "hatch_internal.h"
#include "rx_define.h"
#include "rx_host.h"
#include "db_angles.h"

static AcRxObject* makeHatch() {
    return new AcDbHatch;
}

OV_RX_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, _T("HATCH"), makeHatch)

namespace {

// The "LINE" pattern: lines along the pattern angle, this far apart at scale 1.
const double kLineSpacing = 0.125;
// More hatch lines than this are refused (a scale far too small for the area).
const size_t kMaxLines = 100000;
// Lines times boundary segments beyond this are refused too, so that a hatch read from a
// file with a huge boundary cannot keep the host busy.
const double kMaxCrossingTests = 5e7;

AcGePoint2d rotated(const AcGePoint2d& point, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGePoint2d(point.x * c - point.y * s, point.x * s + point.y * c);
}

} // namespace

namespace ovdb {

const TCHAR* const kLinePattern = _T("LINE");

bool isSoundEdge(const AcDbHatch::Edge& edge) {
    if (edge.type == AcDbHatch::kLine)
        return std::isfinite(edge.start.x) && std::isfinite(edge.start.y) &&
               std::isfinite(edge.end.x) && std::isfinite(edge.end.y);
    return edge.type == AcDbHatch::kCirArc && edge.radius > 0.0 && std::isfinite(edge.radius) &&
           std::isfinite(edge.startAngle) && std::isfinite(edge.endAngle) &&
           std::isfinite(edge.center.x) && std::isfinite(edge.center.y);
}

void flattenEdge(const AcDbHatch::Edge& edge, std::vector<AcGePoint2d>& points) {
    if (edge.type == AcDbHatch::kLine) {
        points.push_back(edge.start);
        points.push_back(edge.end);
        return;
    }
    // Arcs as chords, 256 to the full turn; the angles run counter-clockwise from the x
    // axis, clockwise arcs from their start backwards.
    double sweep = edge.endAngle - edge.startAngle;
    if (sweep <= 0.0)
        sweep += 2.0 * kPi * std::max(1.0, std::ceil(-sweep / (2.0 * kPi)));
    sweep = std::min(sweep, 2.0 * kPi);
    const int steps = std::max(8, (int)std::ceil(sweep / (2.0 * kPi) * 256.0));
    for (int i = 0; i <= steps; ++i) {
        const double angle = edge.startAngle + sweep * i / steps;
        const double turned = edge.counterClockwise ? angle : -angle;
        points.push_back(AcGePoint2d(edge.center.x + edge.radius * std::cos(turned),
                                     edge.center.y + edge.radius * std::sin(turned)));
    }
}

} // namespace ovdb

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

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const TCHAR* name) {
    if (type != kPreDefined || name == nullptr || _tcsicmp(name, ovdb::kLinePattern) != 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_patternType = type;
    m_patternName = ovdb::kLinePattern;
    return Acad::eOk;
}

double AcDbHatch::patternScale() const {
    assertReadEnabled();
    return m_patternScale;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Acad::eInvalidInput;
    assertWriteEnabled();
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
    m_patternAngle = angle;
    return Acad::eOk;
}

AcGePoint2d AcDbHatch::originPoint() const {
    assertReadEnabled();
    return m_origin;
}

Acad::ErrorStatus AcDbHatch::setOriginPoint(const AcGePoint2d& origin) {
    assertWriteEnabled();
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
    assertWriteEnabled();
    m_elevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
    if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length())
        return Acad::eInvalidInput;
    Loop loop;
    loop.type = loopType;
    for (int i = 0; i < edgePtrs.length(); ++i) {
        // The edges come as geometry entities; one of another kind than its type says is
        // refused rather than misread.
        const auto* curve = static_cast<const AcGeEntity3d*>(edgePtrs[i]);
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
            edge.counterClockwise = arc->normal().z >= 0.0;
            // Angles from the plane's x axis (mirrored for a clockwise arc).
            const AcGeVector3d reference = arc->refVec();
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
    return index >= 0 && (size_t)index < m_loops.size() ? m_loops[index].type : 0;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
    assertWriteEnabled();
    m_lines.clear();
    if (_tcsicmp(m_patternName.c_str(), ovdb::kLinePattern) != 0 || m_loops.empty())
        return Acad::eOk;
    // Work in the pattern's frame, where the hatch lines run along x at y = k * spacing.
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> segments;
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const Loop& loop : m_loops) {
        for (const Edge& edge : loop.edges) {
            std::vector<AcGePoint2d> points;
            ovdb::flattenEdge(edge, points);
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const AcGePoint2d from = rotated(points[i], -m_patternAngle);
                const AcGePoint2d to = rotated(points[i + 1], -m_patternAngle);
                segments.emplace_back(from, to);
                low = std::min(low, std::min(from.y, to.y));
                high = std::max(high, std::max(from.y, to.y));
            }
        }
    }
    const double spacing = kLineSpacing * m_patternScale;
    const double base = rotated(m_origin, -m_patternAngle).y;
    const double first = std::ceil((low - base) / spacing);
    const double last = std::floor((high - base) / spacing);
    if (!(last - first < (double)kMaxLines) ||
        (last - first + 1.0) * (double)segments.size() > kMaxCrossingTests)
        return Acad::eInvalidInput;
    std::vector<double> crossings;
    // Counted apart from the lines' numbers: far from the origin a number plus one is the
    // same number, and a loop over the numbers would not end.
    const size_t lines = last >= first ? size_t(last - first) + 1 : 0;
    for (size_t line = 0; line < lines; ++line) {
        const double y = base + (first + double(line)) * spacing;
        crossings.clear();
        // A segment counts where y lies in [lower end, upper end): a vertex on the line is
        // counted once, a horizontal segment never.
        for (const auto& segment : segments) {
            const AcGePoint2d& a = segment.first;
            const AcGePoint2d& b = segment.second;
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            if (crossings[i + 1] - crossings[i] > 1e-12 * spacing)
                m_lines.emplace_back(rotated(AcGePoint2d(crossings[i], y), m_patternAngle),
                                     rotated(AcGePoint2d(crossings[i + 1], y), m_patternAngle));
        }
    }
    return Acad::eOk;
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
    start = m_lines[index].first;
    end = m_lines[index].second;
    return Acad::eOk;
}

namespace {

/* A point of the hatch's plane in world coordinates. */
AcGePoint3d toWorld(const AcGeMatrix3d& plane, const AcGePoint2d& point, double elevation) {
    return plane * AcGePoint3d(point.x, point.y, elevation);
}

} // namespace

bool AcDbHatch::worldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    for (const auto& line : m_lines) {
        const AcGePoint3d points[2] = {toWorld(plane, line.first, m_elevation),
                                       toWorld(plane, line.second, m_elevation)};
        if (mode->geometry().polyline(2, points, &m_normal))
            break;
    }
    return true;
}

void AcDbHatch::list() const {
    AcDbEntity::list();
    TCHAR line[200];
    const size_t size = sizeof line / sizeof line[0];
    _sntprintf(line, size, _T("%18s  Pattern: %s  Scale: %10.4f  Angle: %g\n"), _T(""),
               m_patternName.c_str(), m_patternScale, m_patternAngle * 180.0 / kPi);
    ovrx_print(line);
    _sntprintf(line, size, _T("%18s  %d loops  %d hatch lines\n"), _T(""), (int)m_loops.size(),
               (int)m_lines.size());
    ovrx_print(line);
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    AcDbExtents box;
    for (const Loop& loop : m_loops) {
        for (const Edge& edge : loop.edges) {
            std::vector<AcGePoint2d> points;
            ovdb::flattenEdge(edge, points);
            for (const AcGePoint2d& point : points)
                box.addPoint(toWorld(plane, point, m_elevation));
        }
    }
    if (box.isEmpty())
        return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& transform) {
    const AcGeVector3d normal = transform * m_normal;
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    // The transform seen from the old plane's coordinates to the new plane's.
    const AcGeMatrix3d inPlane = AcGeMatrix3d::worldToPlane(normal.normal()) * transform *
                                 AcGeMatrix3d::planeToWorld(m_normal);
    const AcGeVector3d xImage = inPlane * AcGeVector3d::kXAxis;
    const AcGeVector3d yImage = inPlane * AcGeVector3d::kYAxis;
    const double scale = xImage.length();
    const double tolerance = 1e-9 * scale;
    if (std::fabs(xImage.z) > tolerance || std::fabs(yImage.z) > tolerance ||
        std::fabs(xImage.dotProduct(yImage)) > tolerance * scale ||
        std::fabs(yImage.length() - scale) > tolerance)
        return Acad::eCannotScaleNonUniformly;
    const bool mirrored = xImage.x * yImage.y - xImage.y * yImage.x < 0.0;
    const double turn = std::atan2(xImage.y, xImage.x);
    auto moved = [&](const AcGePoint2d& point) {
        const AcGePoint3d image = inPlane * AcGePoint3d(point.x, point.y, m_elevation);
        return AcGePoint2d(image.x, image.y);
    };
    assertWriteEnabled();
    for (Loop& loop : m_loops) {
        for (Edge& edge : loop.edges) {
            edge.start = moved(edge.start);
            edge.end = moved(edge.end);
            edge.center = moved(edge.center);
            edge.radius *= scale;
            // A clockwise arc counts its angles the other way round; a mirrored arc turns
            // into one running the other way.
            const double shift = edge.counterClockwise != mirrored ? turn : -turn;
            edge.startAngle += shift;
            edge.endAngle += shift;
            if (mirrored)
                edge.counterClockwise = !edge.counterClockwise;
        }
    }
    m_origin = moved(m_origin);
    m_elevation = (inPlane * AcGePoint3d(0.0, 0.0, m_elevation)).z;
    m_normal = normal.normal();
    m_patternScale *= scale;
    m_patternAngle = mirrored ? turn - m_patternAngle : m_patternAngle + turn;
    evaluateHatch();
    return xDataTransformBy(transform);
}

Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
    for (const auto& hatchLine : m_lines) {
        auto* line = new AcDbLine(toWorld(plane, hatchLine.first, m_elevation),
                                  toWorld(plane, hatchLine.second, m_elevation));
        line->setPropertiesFrom(this);
        line->setNormal(m_normal);
        entities.append(line);
    }
    return Acad::eOk;
}
