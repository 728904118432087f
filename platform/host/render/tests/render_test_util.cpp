/* render_test_util.cpp - display lists made by hand and PNG files read back with cairo. */
#include "render_test_util.h"

#include <cairo.h>
#include <cstdlib>

namespace render_test {

// Reads the PNG through cairo and copies each pixel as one 32-bit word into m_pixels, row after
// row with no padding; on failure the earlier size and pixels stay as they were.
bool Image::load(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        // Flushed before its data is read directly, as cairo requires.
        cairo_surface_flush(surface);
        m_width = cairo_image_surface_get_width(surface);
        m_height = cairo_image_surface_get_height(surface);
        // A row may be wider in memory than 4 bytes a pixel, so each row is found by the stride,
        // not by the width.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        m_pixels.resize((std::size_t)m_width * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_pixels[(std::size_t)y * m_width + x] =
                    *reinterpret_cast<const std::uint32_t*>(data + (std::size_t)y * stride + 4 * x);
    }
    cairo_surface_destroy(surface);
    return ok;
}

Pixel Image::at(int x, int y) const {
    const std::uint32_t value = m_pixels.at((std::size_t)y * m_width + x);
    Pixel pixel;
    // Cairo keeps each pixel as a native 32-bit word with red in bits 16 to 23, green in 8 to 15
    // and blue in 0 to 7; the top byte is dropped.
    pixel.red = value >> 16 & 0xFF;
    pixel.green = value >> 8 & 0xFF;
    pixel.blue = value & 0xFF;
    return pixel;
}

InkBox Image::ink() const {
    // Starts inverted so that an image with no ink stays empty: a 100 by 100 blank image gives
    // left 100 and right -1.
    InkBox box{m_width, m_height, -1, -1};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (!at(x, y).white()) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

ovgi::Primitive polyline(std::vector<AcGePoint3d> points, int colorIndex) {
    ovgi::Primitive primitive;
    primitive.kind = ovgi::PrimitiveKind::kPolyline;
    primitive.points = std::move(points);
    primitive.traits.color.setColorIndex((Adesk::Int16)colorIndex);
    return primitive;
}

ovgi::Primitive square(const AcGePoint3d& center, double half, int colorIndex, bool filled) {
    // The corners run counter-clockwise in the xy plane from the lower left; the polyline's kind
    // is then changed to a polygon.
    ovgi::Primitive primitive =
        polyline({center + AcGeVector3d(-half, -half, 0), center + AcGeVector3d(half, -half, 0),
                  center + AcGeVector3d(half, half, 0), center + AcGeVector3d(-half, half, 0)},
                 colorIndex);
    primitive.kind = ovgi::PrimitiveKind::kPolygon;
    primitive.traits.fillType = filled ? kAcGiFillAlways : kAcGiFillNever;
    return primitive;
}

std::string testSource(const char* file) {
    // Without OV_TEST_SOURCE_DIR the path is taken from the current folder.
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/platform/host/render/tests/" + file;
}

} // namespace render_test
