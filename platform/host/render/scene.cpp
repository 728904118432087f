/* scene.cpp - a display list seen along the view direction: each primitive projected onto the
 * view plane as the lines, areas and texts the plot draws, in the colours it is drawn in. */
#include <algorithm>
#include <array>
#include <cmath>

#include "os_text.h"
#include "render_internal.h"

namespace ovrender {

namespace {

const double kTwoPi = 6.28318530717958647692;
/* Arcs are drawn as chords, this many to a full turn: a chord strays from the circle by
 * 0.03% of the radius, under a pixel for circles up to 6,000 pixels across. */
const int kChordsPerTurn = 128;
/* Steeper oblique angles are taken as this one (85 degrees), as text styles limit them. */
const double kMaxOblique = 1.48352986419518;

bool finite(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool finite(const AcGeVector3d& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

/* Whether every number the primitive is drawn from is finite. */
bool finite(const ovgi::PrimitiveView& primitive) {
    for (const AcGePoint3d& point : primitive.points)
        if (!finite(point))
            return false;
    return finite(primitive.center) && finite(primitive.normal) && finite(primitive.startVector) &&
           finite(primitive.direction) && std::isfinite(primitive.radius) &&
           std::isfinite(primitive.sweepAngle) && std::isfinite(primitive.height) &&
           std::isfinite(primitive.widthFactor) && std::isfinite(primitive.oblique);
}

/* The arc's path on the view plane: chords along the curve, a sector adding the two radii.
 * false for an arc that is not drawn (no radius, sweep or start direction). */
bool arcPath(const ovgi::PrimitiveView& primitive, const ViewPlane& plane, ArcPath& arc) {
    const bool circle = primitive.kind == ovgi::PrimitiveKind::kCircle;
    const double sweep =
        circle ? kTwoPi : std::max(-kTwoPi, std::min(kTwoPi, primitive.sweepAngle));
    if (!(primitive.radius > 0.0) || sweep == 0.0 || primitive.startVector.isZeroLength())
        return false;
    const AcGeVector3d normal = primitive.hasNormal ? primitive.normal : AcGeVector3d::kZAxis;
    const AcGeVector3d u = primitive.startVector.normal() * primitive.radius;
    const AcGeVector3d v = normal.crossProduct(primitive.startVector).normal() * primitive.radius;
    arc.chords = std::max(4, (int)std::ceil(std::fabs(sweep) / kTwoPi * kChordsPerTurn));
    arc.step = sweep / arc.chords;
    arc.center = plane.project(primitive.center);
    arc.u = plane.project(u);
    arc.v = plane.project(v);
    arc.circle = circle;
    arc.sector = !circle && primitive.arcType == kAcGiArcSector;
    return true;
}

/* A text in its plane: along the direction (the plane's arbitrary x axis when none is given),
 * up the normal crossed with it. A text whose direction lies along its normal, of no
 * height or width, or empty, is not drawn. */
void addText(const ovgi::PrimitiveView& primitive, const Rgb& color, const ViewPlane& plane,
             Scene& scene) {
    const AcGeVector3d normal = primitive.hasNormal ? primitive.normal : AcGeVector3d::kZAxis;
    const AcGeVector3d direction =
        primitive.direction.isZeroLength() ? normal.perpVector() : primitive.direction.normal();
    const AcGeVector3d up = normal.crossProduct(direction);
    if (primitive.text == nullptr || primitive.text->empty() || !(primitive.height > 0.0) ||
        !(primitive.widthFactor > 0.0) || up.isZeroLength())
        return;
    const double oblique = std::max(-kMaxOblique, std::min(kMaxOblique, primitive.oblique));
    Shape& shape = scene.addShape(ShapeKind::kText, false, color);
    shape.text.reset(new TextShape);
    TextShape& text = *shape.text;
    text.origin = plane.project(primitive.center);
    text.along = plane.project(direction * (primitive.height * primitive.widthFactor));
    text.rise = plane.project((up.normal() + direction * std::tan(oblique)) * primitive.height);
    /* Text of the 8-bit build may hold bytes that are not UTF-8; they are read as Latin-1. */
    text.utf8 = ov::os::toUtf8(ov::os::fromUtf8(ov::os::toDisk(*primitive.text)));
}

} // namespace

std::vector<AcGePoint2d>& loopBuffer() {
    thread_local std::vector<AcGePoint2d> buffer;
    return buffer;
}

void arcPoints(const ArcPath& arc, std::vector<AcGePoint2d>& points) {
    points.clear();
    points.reserve(arc.chords + 2);
    /* The chord ends turn by one step each: the cosine and sine of the step once, then a turn
     * by it from the last (rounding stays far below a pixel for the few chords of a turn). */
    const double stepCos = std::cos(arc.step), stepSin = std::sin(arc.step);
    double c = 1.0, s = 0.0;
    for (int i = 0; i <= arc.chords; ++i) {
        points.push_back(arc.center + arc.u * c + arc.v * s);
        const double next = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = next;
    }
    if (arc.sector)
        points.push_back(arc.center);
    if (arc.circle)
        points.pop_back(); // the last point is the first again
}

bool ViewPlane::set(const AcGeVector3d& direction) {
    if (!finite(direction) || direction.isZeroLength())
        return false;
    /* Scaled first, so that a long direction cannot overflow its length. */
    const double largest =
        std::max(std::fabs(direction.x), std::max(std::fabs(direction.y), std::fabs(direction.z)));
    AcGePoint3d origin;
    AcGeMatrix3d::planeToWorld(direction / largest).getCoordSystem(origin, m_x, m_y, m_z);
    return true;
}

AcGePoint2d ViewPlane::project(const AcGePoint3d& point) const {
    const AcGeVector3d fromOrigin = point - AcGePoint3d::kOrigin;
    return AcGePoint2d(fromOrigin.dotProduct(m_x), fromOrigin.dotProduct(m_y));
}

AcGeVector2d ViewPlane::project(const AcGeVector3d& vector) const {
    return AcGeVector2d(vector.dotProduct(m_x), vector.dotProduct(m_y));
}

double ViewPlane::depth(const AcGePoint3d& point) const {
    return (point - AcGePoint3d::kOrigin).dotProduct(m_z);
}

Scene::Scene(const ovgi::DisplayList& list, const PlotView& view, const ViewPlane& plane)
    : m_primitives(list.primitives), m_plane(plane) {
    m_items.reserve(m_primitives.size()); // about an item a primitive
    for (std::size_t index = 0; index < m_primitives.size(); ++index) {
        const ovgi::PrimitiveView primitive = m_primitives.view(index);
        Rgb color;
        if (!finite(primitive) || !resolveColor(primitive.traits, view.database, color))
            continue;
        const std::size_t first = m_items.size();
        const bool filled = primitive.traits.fillType == kAcGiFillAlways;
        switch (primitive.kind) {
        case ovgi::PrimitiveKind::kPolyline:
            if (!primitive.points.empty())
                addPrimitive(index, ShapeKind::kStroke, false, color);
            break;
        case ovgi::PrimitiveKind::kPolygon:
            /* An area: filled (and outlined), or its outline only. */
            if (!primitive.points.empty())
                addPrimitive(index, filled ? ShapeKind::kFill : ShapeKind::kStroke, !filled, color);
            break;
        case ovgi::PrimitiveKind::kCircle:
        case ovgi::PrimitiveKind::kCircularArc: {
            /* Circles, sectors and chords are areas, filled by the fill type. */
            ArcPath arc;
            if (!arcPath(primitive, plane, arc))
                break;
            const bool area = arc.circle || arc.sector || primitive.arcType == kAcGiArcChord;
            addPrimitive(index, area && filled ? ShapeKind::kFill : ShapeKind::kStroke,
                         area && !filled, color);
            break;
        }
        case ovgi::PrimitiveKind::kMesh:
        case ovgi::PrimitiveKind::kShell:
            addFacets(primitive, color, plane, view.shaded, *this);
            break;
        case ovgi::PrimitiveKind::kText:
            addText(primitive, color, plane, *this);
            break;
        }
        /* Lines and outlines follow the linetype; faces and edges of meshes and shells do not. */
        const bool lines = primitive.kind != ovgi::PrimitiveKind::kMesh &&
                           primitive.kind != ovgi::PrimitiveKind::kShell;
        if (lines && first < m_items.size()) {
            const std::uint32_t pattern =
                patternIndex(resolveDashes(primitive.traits, view.database));
            for (std::size_t i = first; i < m_items.size(); ++i)
                if (m_items[i].kind == ShapeKind::kStroke)
                    m_items[i].pattern = pattern;
        }
    }
    sortFaces();
}

void Scene::markFace(std::size_t first, double depth) {
    m_faces.push_back(
        {depth, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(m_items.size())});
}

void Scene::sortFaces() {
    if (m_faces.empty())
        return;
    // The faces by depth, as their numbers in m_faces (a large plot holds millions).
    std::vector<std::uint32_t> byDepth(m_faces.size());
    for (std::size_t i = 0; i < byDepth.size(); ++i)
        byDepth[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(byDepth.begin(), byDepth.end(), [this](std::uint32_t a, std::uint32_t b) {
        return m_faces[a].depth < m_faces[b].depth;
    });
    std::vector<SceneItem> items;
    items.reserve(m_items.size());
    for (std::uint32_t one : byDepth)
        items.insert(items.end(), m_items.begin() + m_faces[one].first,
                     m_items.begin() + m_faces[one].end);
    // Lines and texts over the faces, in the order they were made: a centre line shows over
    // the body around it, whichever was made first.
    std::size_t next = 0; // the next face in the order marked
    for (std::size_t at = 0; at < m_items.size();) {
        if (next < m_faces.size() && at == m_faces[next].first)
            at = m_faces[next++].end;
        else
            items.push_back(m_items[at++]);
    }
    m_items.swap(items);
    std::vector<FaceItems>().swap(m_faces);
}

Shape& Scene::addShape(ShapeKind kind, bool closed, const Rgb& color) {
    SceneItem item;
    item.kind = kind;
    item.closed = closed;
    item.held = true;
    item.source = static_cast<std::uint32_t>(m_shapes.size());
    item.color = colorIndex(color);
    m_items.push_back(item);
    m_shapes.emplace_back();
    return m_shapes.back();
}

void Scene::addPrimitive(std::size_t index, ShapeKind kind, bool closed, const Rgb& color) {
    SceneItem item;
    item.kind = kind;
    item.closed = closed;
    item.source = static_cast<std::uint32_t>(index);
    item.color = colorIndex(color);
    m_items.push_back(item);
}

/* Each colour is held once: a shaded plot's faces take a few shades each, in every order. */
std::uint32_t Scene::colorIndex(const Rgb& color) {
    const auto found = m_colorIndex
                           .emplace(std::array<double, 3>{color.red, color.green, color.blue},
                                    static_cast<std::uint32_t>(m_colors.size()))
                           .first;
    if (found->second == m_colors.size())
        m_colors.push_back(color);
    return found->second;
}

std::uint32_t Scene::patternIndex(std::vector<double> dashes) {
    if (dashes.empty())
        return 0;
    if (dashes != m_patterns.back())
        m_patterns.push_back(std::move(dashes));
    return static_cast<std::uint32_t>(m_patterns.size() - 1);
}

const std::vector<AcGePoint2d>& Scene::primitiveLoop(const SceneItem& item) const {
    const ovgi::PrimitiveView primitive = m_primitives.view(item.source);
    std::vector<AcGePoint2d>& points = loopBuffer();
    if (primitive.kind == ovgi::PrimitiveKind::kCircle ||
        primitive.kind == ovgi::PrimitiveKind::kCircularArc) {
        ArcPath arc;
        arcPath(primitive, m_plane, arc); // drawn, so it has a path
        arcPoints(arc, points);
        return points;
    }
    points.clear();
    points.reserve(primitive.points.size());
    for (const AcGePoint3d& point : primitive.points)
        points.push_back(m_plane.project(point));
    return points;
}

} // namespace ovrender
