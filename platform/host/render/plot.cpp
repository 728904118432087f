/* plot.cpp - the plot files: the input checked, the scene built and drawn onto a cairo image
 * written as PNG, or into an SVG drawing written as it is painted. Each plot is written through a
 * file replacement, so that a failed plot leaves neither a partial file nor a changed one. */
#include <cerrno>

#include "os_path.h"
#include "os_wholefile.h"
#include "render_internal.h"

namespace ovrender {

namespace {

/* The checks every plot makes: a usable direction, size and path. */
PlotStatus prepare(const PlotView& view, const PlotSize& size, const TCHAR* path, ViewPlane& plane,
                   std::string& nativePath) {
    if (path == nullptr || size.width < 1 || size.height < 1 || size.width > kMaxPlotSide ||
        size.height > kMaxPlotSide || !plane.set(view.direction))
        return PlotStatus::kInvalidInput;
    nativePath = ov::os::nativePath(path);
    return nativePath.empty() ? PlotStatus::kInvalidInput : PlotStatus::kOk;
}

/* Draws the list on the surface, or into the SVG drawing, through a scene that lives only
 * while it draws: its memory is free again when the surface is written out. */
cairo_status_t drawOn(cairo_surface_t* surface, const ovgi::DisplayList& list, const PlotView& view,
                      const ViewPlane& plane, const PlotSize& size, SvgWriter* svg = nullptr) {
    const Scene scene(list, view, plane);
    cairo_t* cairo = cairo_create(surface);
    const cairo_status_t status = drawScene(cairo, scene, size, svg);
    cairo_destroy(cairo);
    return status;
}

/* cairo's writer: the plot's bytes go to the file that replaces the target. */
cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<ov::os::FileReplacement*>(closure)->write(data, length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

/* Puts the finished file in place, or leaves the target as it was after a failure; a file
 * that could not be written leaves its reason in errno. */
PlotStatus finish(cairo_status_t status, ov::os::FileReplacement& file) {
    if (status == CAIRO_STATUS_SUCCESS && file.commit())
        return PlotStatus::kOk;
    if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
        return PlotStatus::kDrawFailed;
    errno = file.error() != 0 ? file.error() : EIO;
    return PlotStatus::kWriteFailed;
}

} // namespace

PlotStatus plotPng(const ovgi::DisplayList& list, const PlotView& view, const PlotSize& size,
                   const TCHAR* path) {
    ViewPlane plane;
    std::string nativePath;
    const PlotStatus status = prepare(view, size, path, plane, nativePath);
    if (status != PlotStatus::kOk)
        return status;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    cairo_status_t result = cairo_surface_status(surface);
    if (result == CAIRO_STATUS_SUCCESS)
        result = drawOn(surface, list, view, plane, size);
    ov::os::FileReplacement file(nativePath);
    if (result == CAIRO_STATUS_SUCCESS)
        result = file.ready() ? cairo_surface_write_to_png_stream(surface, writeTo, &file)
                              : CAIRO_STATUS_WRITE_ERROR;
    cairo_surface_destroy(surface);
    return finish(result, file);
}

PlotStatus plotSvg(const ovgi::DisplayList& list, const PlotView& view, const PlotSize& size,
                   const TCHAR* path) {
    ViewPlane plane;
    std::string nativePath;
    const PlotStatus status = prepare(view, size, path, plane, nativePath);
    if (status != PlotStatus::kOk)
        return status;
    ov::os::FileReplacement file(nativePath);
    if (!file.ready())
        return finish(CAIRO_STATUS_WRITE_ERROR, file);
    /* The paths and glyphs are worked out on a surface of one pixel and written to the file
     * as they are painted. */
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_status_t result = cairo_surface_status(surface);
    if (result == CAIRO_STATUS_SUCCESS) {
        SvgWriter svg(file, size);
        result = drawOn(surface, list, view, plane, size, &svg);
        if (!svg.finish() && result == CAIRO_STATUS_SUCCESS)
            result = CAIRO_STATUS_WRITE_ERROR;
    }
    cairo_surface_destroy(surface);
    return finish(result, file);
}

std::vector<std::vector<AcGePoint2d>> plotLines(const ovgi::DisplayList& list,
                                                const PlotView& view) {
    std::vector<std::vector<AcGePoint2d>> lines;
    ViewPlane plane;
    if (!plane.set(view.direction))
        return lines;
    const Scene scene(list, view, plane);
    for (const SceneItem& item : scene.items()) {
        if (item.kind == ShapeKind::kText)
            continue;
        scene.forEachLoop(item, [&](const AcGePoint2d* points, std::size_t count) {
            lines.emplace_back(points, points + count);
            if ((item.closed || item.kind == ShapeKind::kFill) && count > 0)
                lines.back().push_back(points[0]);
        });
    }
    return lines;
}

} // namespace ovrender
