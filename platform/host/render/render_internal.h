/* render_internal.h - the plot's private parts: the view plane, the scene (a display list
 * projected onto the view plane with its colours resolved) and the drawing of a scene with
 * cairo. */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "AcGeVector2d.h"
#include "render_plot.h"

namespace ovrender {

struct Rgb {
    double red = 0.0, green = 0.0, blue = 0.0;
};

/* The plane the view looks at, through the origin and normal to the view direction. */
class ViewPlane {
public:
    /* false (plane unchanged) for a zero or non-finite direction. */
    bool set(const AcGeVector3d& direction);
    AcGePoint2d project(const AcGePoint3d& point) const;
    AcGeVector2d project(const AcGeVector3d& vector) const;
    /* The distance toward the viewer. */
    double depth(const AcGePoint3d& point) const;
    const AcGeVector3d& toViewer() const { return m_z; }
    /* The plane's up axis in world coordinates. */
    const AcGeVector3d& up() const { return m_y; }

private:
    AcGeVector3d m_x = AcGeVector3d::kXAxis, m_y = AcGeVector3d::kYAxis, m_z = AcGeVector3d::kZAxis;
};

enum class ShapeKind { kStroke, kFill, kText };

/* A circle or arc on the view plane, kept as what its chords are worked out from instead of
 * their ends (a circle's ends take 2 KB): the ends turn from center + u by the step's angle
 * each; chords 0 for no arc. A sector ends at the centre; a full
 * circle leaves out its last end, which is its first again. */
struct ArcPath {
    AcGePoint2d center;
    AcGeVector2d u, v;
    double step = 0.0; // the angle of a chord
    int chords = 0;
    bool sector = false, circle = false;
};

/* The chord ends of the arc, in place of the points held. */
void arcPoints(const ArcPath& arc, std::vector<AcGePoint2d>& points);

/* A text: the insertion point, the plane vectors of one text height along the baseline (width
 * factor applied) and up the glyphs (slanted by the oblique angle), and the text in UTF-8. */
struct TextShape {
    AcGePoint2d origin;
    AcGeVector2d along, rise;
    std::string utf8;
};

/* One thing the plot draws, in view plane coordinates. */
struct Shape {
    ShapeKind kind = ShapeKind::kStroke;
    /* Whether the loops close (kStroke), and whether the one loop is a run of segments: each two
     * points a line of its own (a mesh's or shell's edges, one allocation rather than one an
     * edge). Kept beside the kind, where they take no room of their own. */
    bool closed = false;
    bool segments = false;
    Rgb color;
    /* kStroke: polylines, closed when closed is set. kFill: the (closed) loops of one area,
     * inner loops being holes (even-odd rule), filled and outlined in the colour: the outline keeps
     * an area seen edge-on visible and closes the hairline gaps antialiasing leaves between
     * neighbouring faces. */
    std::vector<std::vector<AcGePoint2d>> loops;
    /* In place of loops, the one loop of a circle or arc (when its chords are above 0). */
    ArcPath arc;
    /* kStroke: the linetype's dash pattern in view plane units (a dash above 0, a gap below,
     * a dot 0), starting again on each loop; empty for a continuous line. */
    std::vector<double> dashes;
    /* kText: the text, kept apart so that the many lines and arcs do not carry its room. */
    std::unique_ptr<TextShape> text;
};

typedef std::vector<Shape> Scene;

/* The buffer arcs' chord ends are worked out in, kept by the thread so that it is allocated
 * once rather than for every arc. */
std::vector<AcGePoint2d>& arcBuffer();

/* Calls visit(points, count) with each loop of the shape's points: the loops held, each pair
 * of a run of segments, or the arc's chord ends (in arcBuffer, so visit draws no other arc
 * while it runs). */
template <class Visit> void forEachLoop(const Shape& shape, Visit visit) {
    if (shape.arc.chords > 0) {
        const std::vector<AcGePoint2d>& points = arcBuffer();
        arcPoints(shape.arc, arcBuffer());
        visit(points.data(), points.size());
        return;
    }
    const std::size_t step = shape.segments ? 2 : 0;
    for (const std::vector<AcGePoint2d>& loop : shape.loops) {
        if (step == 0)
            visit(loop.data(), loop.size());
        else
            for (std::size_t i = 0; i + step <= loop.size(); i += step)
                visit(loop.data() + i, step);
    }
}

/* The palette colour of an index 1 to 255 (7 drawn black on the white plot); other indices
 * give the fallback. */
Rgb paletteColor(int index, const Rgb& fallback);
/* The colour a primitive is drawn in; false when it is not drawn (its layer in the view's
 * database is off or frozen). */
bool resolveColor(const ovgi::Traits& traits, AcDbDatabase* database, Rgb& color);

/* The dash pattern a primitive's lines are plotted with (Shape::dashes): its linetype's, by
 * layer through the layer in the database, scaled by the primitive's linetype scale and the
 * database's LTSCALE. Empty (continuous) without a database, for by block, or a linetype
 * without dashes. */
std::vector<double> resolveDashes(const ovgi::Traits& traits, AcDbDatabase* database);

/* Appends the shapes of a mesh or shell primitive: its faces when filled (shaded view or
 * fill type always), and its edges that are visible (silhouette edges where they lie on the
 * outline). */
void addFacets(const ovgi::PrimitiveView& primitive, const Rgb& color, const ViewPlane& plane,
               bool shaded, Scene& scene);

/* The scene of a display list: primitives in order, those with non-finite coordinates or on
 * hidden layers left out. */
Scene buildScene(const ovgi::DisplayList& list, const PlotView& view, const ViewPlane& plane);

/* Draws the scene on a white background of the size, zoomed to the scene's extents with a
 * margin. Answers the context's status afterwards (success, or why cairo failed). */
cairo_status_t drawScene(cairo_t* cairo, const Scene& scene, const PlotSize& size);

} // namespace ovrender
