/* render_internal.h - the plot's private parts: the view plane, the scene (a display list
 * projected onto the view plane with its colours resolved) and the drawing of a scene with
 * cairo. */
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "AcGeVector2d.h"
#include "os_wholefile.h"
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

enum class ShapeKind : unsigned char { kStroke, kFill, kText };

/* A circle or arc on the view plane, kept as what its chords are worked out from instead of
 * their ends (a circle's ends take 2 KB): the ends turn from center + u by the step's angle
 * each. A sector ends at the centre; a full circle leaves out its last end, which is its first
 * again. */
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

/* What the plot works out for a mesh's or shell's face or run of edges, or a text; lines,
 * outlines and arcs are drawn from the display list's own points instead. */
struct Shape {
    /* Whether the one loop is a run of segments: each two points a line of its own (a mesh's or
     * shell's edges, one allocation rather than one an edge). */
    bool segments = false;
    /* The loops of a face, inner loops being holes, or the one run of edges. */
    std::vector<std::vector<AcGePoint2d>> loops;
    /* A text, kept apart so that faces and edges do not carry its room. */
    std::unique_ptr<TextShape> text;
};

/* One thing the plot draws, in order: a primitive of the display list (a polyline, polygon,
 * circle or arc) projected onto the view plane as it is drawn, or a shape the scene holds. */
struct SceneItem {
    ShapeKind kind = ShapeKind::kStroke;
    /* kStroke: whether its loops close. kFill: the (closed) loops of one area, inner loops being
     * holes (even-odd rule), filled and outlined in the colour: the outline keeps an area seen
     * edge-on visible and closes the hairline gaps antialiasing leaves between neighbouring
     * faces. */
    bool closed = false;
    bool held = false;         // a shape of the scene, else a primitive of the list
    std::uint32_t source = 0;  // the index of the shape, or of the primitive in the list
    std::uint32_t color = 0;   // the index of its colour in the scene
    std::uint32_t pattern = 0; // kStroke: the index of its dash pattern in the scene
};

/* A display list seen along the view direction: what the plot draws, in the colours it is
 * drawn in. The items refer to the list's primitives, which must outlive the scene and stay
 * unchanged; colours are held once each, dash patterns once for a run of items that share them. */
class Scene {
public:
    /* The scene of the list: its primitives in order, those with non-finite coordinates or on
     * hidden layers left out. */
    Scene(const ovgi::DisplayList& list, const PlotView& view, const ViewPlane& plane);

    const std::vector<SceneItem>& items() const { return m_items; }
    const Rgb& color(const SceneItem& item) const { return m_colors[item.color]; }
    /* The linetype's dash pattern in view plane units (a dash above 0, a gap below, a dot 0),
     * starting again on each loop; empty for a continuous line. */
    const std::vector<double>& dashes(const SceneItem& item) const {
        return m_patterns[item.pattern];
    }
    /* Null for an item without a text. */
    const TextShape* text(const SceneItem& item) const {
        return item.held ? m_shapes[item.source].text.get() : nullptr;
    }

    /* Calls visit(points, count) with each loop of the item's points: a shape's loops, each
     * pair of a run of segments, or the points of a primitive of the list on the view plane
     * (in loopBuffer, so visit draws no other item of the list while it runs). */
    template <class Visit> void forEachLoop(const SceneItem& item, Visit visit) const {
        if (!item.held) {
            const std::vector<AcGePoint2d>& points = primitiveLoop(item);
            visit(points.data(), points.size());
            return;
        }
        const Shape& shape = m_shapes[item.source];
        const std::size_t step = shape.segments ? 2 : 0;
        for (const std::vector<AcGePoint2d>& loop : shape.loops) {
            if (step == 0)
                visit(loop.data(), loop.size());
            else
                for (std::size_t i = 0; i + step <= loop.size(); i += step)
                    visit(loop.data() + i, step);
        }
    }

    /* Building, for the shapes of meshes and shells. */
    std::size_t size() const { return m_items.size(); }
    const SceneItem& back() const { return m_items.back(); }
    /* Appends an item drawn from a new shape of the scene; the shape, to be filled in. */
    Shape& addShape(ShapeKind kind, bool closed, const Rgb& color);
    /* The shape of the last item, which is held. */
    Shape& lastShape() { return m_shapes[m_items.back().source]; }
    /* Marks the items from first to the last one as a face and its edges at the depth (the
     * distance toward the viewer): a shaded scene draws the faces of all its meshes and shells
     * back to front, whichever primitive made them. */
    void markFace(std::size_t first, double depth);

private:
    /* A face and its edges: the items first up to end, at the depth. */
    struct FaceItems {
        double depth;
        std::uint32_t first, end;
    };
    /* Puts the faces marked back to front, then the other items (lines, texts) in the order
     * they were made, over them. */
    void sortFaces();

    void addPrimitive(std::size_t index, ShapeKind kind, bool closed, const Rgb& color);
    std::uint32_t colorIndex(const Rgb& color);
    std::uint32_t patternIndex(std::vector<double> dashes);
    /* The item's primitive on the view plane, in loopBuffer. */
    const std::vector<AcGePoint2d>& primitiveLoop(const SceneItem& item) const;

    const ovgi::PrimitiveList& m_primitives;
    const ViewPlane m_plane;
    std::vector<SceneItem> m_items;
    std::deque<Shape> m_shapes;
    std::vector<Rgb> m_colors;
    std::map<std::array<double, 3>, std::uint32_t> m_colorIndex; // a colour's place in m_colors
    std::vector<std::vector<double>> m_patterns{{}};             // the first continuous
    std::vector<FaceItems> m_faces;                              // in the order of their items
};

/* The buffer a primitive's points on the view plane are worked out in, kept by the thread so
 * that it is allocated once rather than for every primitive. */
std::vector<AcGePoint2d>& loopBuffer();

/* The palette colour of an index 1 to 255 (7 drawn black on the white plot); other indices
 * give the fallback. */
Rgb paletteColor(int index, const Rgb& fallback);
/* The colour a primitive is drawn in; false when it is not drawn (its layer in the view's
 * database is off, frozen or not plotted). */
bool resolveColor(const ovgi::Traits& traits, AcDbDatabase* database, Rgb& color);

/* The dash pattern a primitive's lines are plotted with (Scene::dashes): its linetype's, by
 * layer through the layer in the database, scaled by the primitive's linetype scale and the
 * database's LTSCALE. Empty (continuous) without a database, for by block, or a linetype
 * without dashes. */
std::vector<double> resolveDashes(const ovgi::Traits& traits, AcDbDatabase* database);

/* Appends the shapes of a mesh or shell primitive: its faces when filled (shaded view or
 * fill type always), and its edges that are visible (silhouette edges where they lie on the
 * outline). */
void addFacets(const ovgi::PrimitiveView& primitive, const Rgb& color, const ViewPlane& plane,
               bool shaded, Scene& scene);

/* An SVG drawing of the size written to the file as it is painted, a path element a path
 * (cairo's SVG surface holds the whole drawing, twice over, until it ends). */
class SvgWriter {
public:
    /* Begins the drawing: its size and view box, and the white sheet. */
    SvgWriter(ov::os::FileReplacement& file, const PlotSize& size);
    /* Writes the context's current path (in device space) as one element, filled in the
     * source colour by the fill rule, stroked in it with the line width and dashes, or both,
     * and clears the path. */
    void path(cairo_t* cairo, bool fill, bool stroke);
    /* Ends the drawing; false when a write failed (the file's error tells why). */
    bool finish();

private:
    void flush();
    ov::os::FileReplacement& m_file;
    std::string m_buffer; // what goes to the file next
    bool m_failed = false;
};

/* Draws the scene on a white background of the size, zoomed to the scene's extents with a
 * margin: onto the context's surface, or with svg given, into the SVG drawing (the context
 * then only works out paths and glyphs, on a surface of any size). Answers the context's
 * status afterwards (success, or why cairo failed). */
cairo_status_t drawScene(cairo_t* cairo, const Scene& scene, const PlotSize& size,
                         SvgWriter* svg = nullptr);

} // namespace ovrender
