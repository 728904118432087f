/* canvas.cpp - a scene drawn with cairo: the white sheet, the scene's extents on the view
 * plane fitted into the image with a margin, then its strokes, filled areas and texts. */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "render_internal.h"

namespace ovrender {

namespace {

/* The margin around the extents, as a part of the image's smaller side. */
const double kMargin = 0.05;
/* Lines are this wide in pixels (or view-box units). */
const double kLineWidth = 1.0;
/* The cap height of the plot's font when the font cannot be measured (a part of its size). */
const double kFallbackCapHeight = 0.72;

struct Box {
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    void add(const AcGePoint2d& point) {
        minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
    }
    bool empty() const { return minX > maxX; }
};

/* The view plane's mapping into the image: the extents' centre at the image's centre, plane y
 * up, image y down. */
struct Fit {
    double scale = 1.0, centerX = 0.0, centerY = 0.0, imageX = 0.0, imageY = 0.0;
    /* false when the point lands on no finite image coordinate. */
    bool toImage(const AcGePoint2d& point, double& x, double& y) const {
        x = imageX + scale * (point.x - centerX);
        y = imageY - scale * (point.y - centerY);
        return std::isfinite(x) && std::isfinite(y);
    }
};

/* cairo and fontconfig keep the fonts plots have used in caches that live as long as the
 * process. They are handed back when this library is unloaded or the process ends, which is
 * after the last plot (plots leave no cairo object alive), so that a leak check at exit
 * finds nothing left of them. */
struct FontCaches {
    ~FontCaches() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const FontCaches fontCaches;

/* A point of a text's own space (x along the baseline, y down the glyphs, one unit one text
 * height) on the view plane. */
AcGePoint2d textPoint(const TextShape& text, double x, double y) {
    return text.origin + (text.along * x - text.rise * y);
}

/* Sets up the font so that one user unit is one text height (the cap height). Hinting is
 * off: glyphs are drawn at any scale and their metrics must not be rounded to pixels. */
void setUpFont(cairo_t* cairo) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, 1.0);
    cairo_text_extents_t capital;
    cairo_text_extents(cairo, "H", &capital);
    const double capHeight = -capital.y_bearing > 0.0 ? -capital.y_bearing : kFallbackCapHeight;
    cairo_set_font_size(cairo, 1.0 / capHeight);
}

Box extentsOf(cairo_t* cairo, const Scene& scene) {
    Box box;
    for (const SceneItem& item : scene.items()) {
        scene.forEachLoop(item, [&box](const AcGePoint2d* points, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                box.add(points[i]);
        });
        const TextShape* text = scene.text(item);
        if (text == nullptr)
            continue;
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, text->utf8.c_str(), &extents);
        const double left = extents.x_bearing, right = left + extents.width;
        const double top = extents.y_bearing, bottom = top + extents.height;
        box.add(textPoint(*text, left, top));
        box.add(textPoint(*text, right, top));
        box.add(textPoint(*text, left, bottom));
        box.add(textPoint(*text, right, bottom));
    }
    return box;
}

/* Zooms to the extents: the largest scale at which both sides fit inside the margin. A side of
 * no size does not limit the scale; extents of no size at all are drawn at one unit a pixel. */
Fit fitInto(const Box& box, const PlotSize& size) {
    Fit fit;
    const double margin = kMargin * std::min(size.width, size.height);
    const double usableWidth = size.width - 2.0 * margin, usableHeight = size.height - 2.0 * margin;
    const double spanX = box.maxX - box.minX, spanY = box.maxY - box.minY;
    double scale = DBL_MAX;
    if (spanX > 0.0)
        scale = std::min(scale, usableWidth / spanX);
    if (spanY > 0.0)
        scale = std::min(scale, usableHeight / spanY);
    fit.scale = scale == DBL_MAX || !std::isfinite(scale) ? 1.0 : scale;
    fit.centerX = box.minX / 2.0 + box.maxX / 2.0;
    fit.centerY = box.minY / 2.0 + box.maxY / 2.0;
    fit.imageX = size.width / 2.0;
    fit.imageY = size.height / 2.0;
    return fit;
}

/* Sets the dash pattern (Scene::dashes) for the next stroke, in pixels: dashes and dots drawn, gaps
 * left, a pattern that begins with a gap started that far into it. A line with no dashes, or
 * whose pattern is shorter than kFinestPattern pixels (it would look continuous anyway, and
 * cost a stroke step per pixel), is drawn continuous. */
const double kFinestPattern = 3.0;

void setDashes(cairo_t* cairo, const std::vector<double>& dashes, const Fit& fit) {
    /* A leading gap moves to the end of the pattern, which then starts that far from its end. */
    std::vector<double> pattern = dashes;
    double leadingGap = 0.0;
    while (!pattern.empty() && pattern.front() < 0.0) {
        leadingGap += -pattern.front() * fit.scale;
        pattern.push_back(pattern.front());
        pattern.erase(pattern.begin());
        if (leadingGap > 0.0 &&
            std::all_of(pattern.begin(), pattern.end(), [](double dash) { return dash < 0.0; }))
            break; // gaps only: nothing drawn would be a pattern; drawn continuous
    }
    std::vector<double> pixels; // on, off, on, off ... lengths
    double total = 0.0;
    for (double dash : pattern) {
        const bool on = dash >= 0.0;
        const double length = std::fabs(dash) * fit.scale;
        total += length;
        if (!pixels.empty() && (pixels.size() % 2 == 1) == on)
            pixels.back() += length; // two dashes or two gaps in a row
        else
            pixels.push_back(length);
    }
    if (pixels.size() % 2 == 1)
        pixels.push_back(0.0);
    const bool drawn = !pattern.empty() && pattern.front() >= 0.0;
    if (!drawn || !(total >= kFinestPattern) || !std::isfinite(total)) {
        cairo_set_dash(cairo, nullptr, 0, 0.0);
        return;
    }
    cairo_set_dash(cairo, pixels.data(), int(pixels.size()),
                   leadingGap > 0.0 ? total - leadingGap : 0.0);
}

/* The item's loops as the current path; false (path cleared) when a point is off every
 * finite image coordinate. */
bool tracePath(cairo_t* cairo, const Scene& scene, const SceneItem& item, const Fit& fit) {
    cairo_new_path(cairo);
    bool traced = true;
    scene.forEachLoop(item, [&](const AcGePoint2d* points, std::size_t count) {
        for (std::size_t i = 0; i < count && traced; ++i) {
            double x = 0.0, y = 0.0;
            traced = fit.toImage(points[i], x, y);
            if (!traced)
                cairo_new_path(cairo);
            else if (i == 0)
                cairo_move_to(cairo, x, y);
            else
                cairo_line_to(cairo, x, y);
        }
        if (traced && (item.closed || item.kind == ShapeKind::kFill))
            cairo_close_path(cairo);
    });
    return traced;
}

/* Paints the current path: stroked, or filled and outlined, on the surface or into the SVG
 * drawing; the path is cleared after. */
void paintPath(cairo_t* cairo, SvgWriter* svg, bool fill, bool stroke) {
    if (svg != nullptr)
        return svg->path(cairo, fill, stroke);
    if (fill && stroke)
        cairo_fill_preserve(cairo);
    if (stroke)
        cairo_stroke(cairo);
    else
        cairo_fill(cairo);
}

/* The glyphs' outlines filled. A text seen edge-on (its axes fall on one line in the image)
 * is not drawn. */
void drawText(cairo_t* cairo, const TextShape& text, const Fit& fit, SvgWriter* svg) {
    double originX = 0.0, originY = 0.0;
    if (!fit.toImage(text.origin, originX, originY))
        return;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, fit.scale * text.along.x, -fit.scale * text.along.y,
                      -fit.scale * text.rise.x, fit.scale * text.rise.y, originX, originY);
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_save(cairo);
    cairo_set_matrix(cairo, &matrix);
    cairo_new_path(cairo);
    cairo_move_to(cairo, 0.0, 0.0);
    cairo_text_path(cairo, text.utf8.c_str());
    cairo_restore(cairo);
    paintPath(cairo, svg, true, false);
}

} // namespace

cairo_status_t drawScene(cairo_t* cairo, const Scene& scene, const PlotSize& size, SvgWriter* svg) {
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    cairo_paint(cairo);
    /* Fonts are looked up only for a scene with text: a plot without text needs none. */
    const std::vector<SceneItem>& items = scene.items();
    if (std::any_of(items.begin(), items.end(),
                    [](const SceneItem& item) { return item.kind == ShapeKind::kText; }))
        setUpFont(cairo);
    const Box box = extentsOf(cairo, scene);
    if (box.empty())
        return cairo_status(cairo);
    const Fit fit = fitInto(box, size);
    cairo_set_line_width(cairo, kLineWidth);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    for (const SceneItem& item : items) {
        const Rgb& color = scene.color(item);
        cairo_set_source_rgb(cairo, color.red, color.green, color.blue);
        switch (item.kind) {
        case ShapeKind::kStroke:
            setDashes(cairo, scene.dashes(item), fit);
            if (tracePath(cairo, scene, item, fit))
                paintPath(cairo, svg, false, true);
            break;
        case ShapeKind::kFill:
            cairo_set_dash(cairo, nullptr, 0, 0.0);
            if (tracePath(cairo, scene, item, fit))
                paintPath(cairo, svg, true, true);
            break;
        case ShapeKind::kText:
            drawText(cairo, *scene.text(item), fit, svg);
            break;
        }
    }
    return cairo_status(cairo);
}

} // namespace ovrender
