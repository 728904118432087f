/* scene.cpp - a display list seen along the view direction: each primitive projected onto the
 * view plane as the lines, areas and texts the plot draws, in the colours it is drawn in. */
#include <algorithm>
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

Shape stroke(const Rgb& color, std::vector<AcGePoint2d> points, bool closed) {
    Shape shape;
    shape.color = color;
    shape.closed = closed;
    shape.loops.push_back(std::move(points));
    return shape;
}

Shape fill(const Rgb& color, std::vector<AcGePoint2d> points) {
    Shape shape = stroke(color, std::move(points), false);
    shape.kind = ShapeKind::kFill;
    return shape;
}

std::vector<AcGePoint2d> projected(const ovgi::Span<AcGePoint3d>& points, const ViewPlane& plane) {
    std::vector<AcGePoint2d> result;
    result.reserve(points.size());
    for (const AcGePoint3d& point : points)
        result.push_back(plane.project(point));
    return result;
}

/* An area: filled (and outlined), or its outline only. */
void addArea(Scene& scene, const Rgb& color, std::vector<AcGePoint2d> outline, bool filled) {
    scene.push_back(filled ? fill(color, std::move(outline))
                           : stroke(color, std::move(outline), true));
}

/* Circles and arcs: chords along the curve; a sector adds the two radii, a chord closes the
 * arc. Circles, sectors and chords are areas, filled by the fill type. */
void addArc(const ovgi::PrimitiveView& primitive, const Rgb& color, const ViewPlane& plane,
            Scene& scene) {
    const bool circle = primitive.kind == ovgi::PrimitiveKind::kCircle;
    const double sweep =
        circle ? kTwoPi : std::max(-kTwoPi, std::min(kTwoPi, primitive.sweepAngle));
    if (!(primitive.radius > 0.0) || sweep == 0.0 || primitive.startVector.isZeroLength())
        return;
    const AcGeVector3d normal = primitive.hasNormal ? primitive.normal : AcGeVector3d::kZAxis;
    const AcGeVector3d u = primitive.startVector.normal() * primitive.radius;
    const AcGeVector3d v = normal.crossProduct(primitive.startVector).normal() * primitive.radius;
    Shape shape;
    shape.color = color;
    ArcPath& arc = shape.arc;
    arc.chords = std::max(4, (int)std::ceil(std::fabs(sweep) / kTwoPi * kChordsPerTurn));
    arc.step = sweep / arc.chords;
    arc.center = plane.project(primitive.center);
    arc.u = plane.project(u);
    arc.v = plane.project(v);
    arc.circle = circle;
    arc.sector = !circle && primitive.arcType == kAcGiArcSector;
    const bool chord = !circle && primitive.arcType == kAcGiArcChord;
    if (circle || arc.sector || chord) {
        shape.closed = true;
        if (primitive.traits.fillType == kAcGiFillAlways) {
            shape.kind = ShapeKind::kFill;
            shape.closed = false;
        }
    }
    scene.push_back(std::move(shape));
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
    Shape shape;
    shape.kind = ShapeKind::kText;
    shape.color = color;
    shape.text.reset(new TextShape);
    TextShape& text = *shape.text;
    text.origin = plane.project(primitive.center);
    text.along = plane.project(direction * (primitive.height * primitive.widthFactor));
    text.rise = plane.project((up.normal() + direction * std::tan(oblique)) * primitive.height);
    /* Text of the 8-bit build may hold bytes that are not UTF-8; they are read as Latin-1. */
    text.utf8 = ov::os::toUtf8(ov::os::fromUtf8(ov::os::toDisk(*primitive.text)));
    scene.push_back(std::move(shape));
}

} // namespace

std::vector<AcGePoint2d>& arcBuffer() {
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

Scene buildScene(const ovgi::DisplayList& list, const PlotView& view, const ViewPlane& plane) {
    Scene scene;
    scene.reserve(list.primitives.size()); // about a shape a primitive
    for (std::size_t index = 0; index < list.primitives.size(); ++index) {
        const ovgi::PrimitiveView primitive = list.primitives.view(index);
        Rgb color;
        if (!finite(primitive) || !resolveColor(primitive.traits, view.database, color))
            continue;
        const size_t first = scene.size();
        switch (primitive.kind) {
        case ovgi::PrimitiveKind::kPolyline:
            if (!primitive.points.empty())
                scene.push_back(stroke(color, projected(primitive.points, plane), false));
            break;
        case ovgi::PrimitiveKind::kPolygon:
            if (!primitive.points.empty())
                addArea(scene, color, projected(primitive.points, plane),
                        primitive.traits.fillType == kAcGiFillAlways);
            break;
        case ovgi::PrimitiveKind::kCircle:
        case ovgi::PrimitiveKind::kCircularArc:
            addArc(primitive, color, plane, scene);
            break;
        case ovgi::PrimitiveKind::kMesh:
        case ovgi::PrimitiveKind::kShell:
            addFacets(primitive, color, plane, view.shaded, scene);
            break;
        case ovgi::PrimitiveKind::kText:
            addText(primitive, color, plane, scene);
            break;
        }
        /* Lines and outlines follow the linetype; faces and edges of meshes and shells do not. */
        const bool lines = primitive.kind != ovgi::PrimitiveKind::kMesh &&
                           primitive.kind != ovgi::PrimitiveKind::kShell;
        if (lines && first < scene.size()) {
            const std::vector<double> dashes = resolveDashes(primitive.traits, view.database);
            for (size_t i = first; i < scene.size(); ++i)
                if (scene[i].kind == ShapeKind::kStroke)
                    scene[i].dashes = dashes;
        }
    }
    return scene;
}

} // namespace ovrender
