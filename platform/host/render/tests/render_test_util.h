/* render_test_util.h - what the plot tests share: display lists made by hand, PNG files read
 * back with cairo, and outside programs run for their output. */
#pragma once

#include <cstdint>
#include <string>

#include "../../db/tests/db_test_util.h"
#include "render_plot.h"

namespace render_test {

struct Pixel {
    int red = 255, green = 255, blue = 255;
    bool white() const { return red == 255 && green == 255 && blue == 255; }
};

/* The rectangle of image pixels that are not white (empty when there are none). */
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

/* A PNG file read back. */
class Image {
public:
    /* false when the file is no readable PNG. */
    bool load(const std::string& path);
    int width() const { return m_width; }
    int height() const { return m_height; }
    Pixel at(int x, int y) const;
    InkBox ink() const;

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

/* A primitive in a palette colour (or by layer on a layer) with its points. */
ovgi::Primitive polyline(std::vector<AcGePoint3d> points, int colorIndex);
/* A square of side 2 * half about the centre in the xy plane, filled or not. */
ovgi::Primitive square(const AcGePoint3d& center, double half, int colorIndex, bool filled);

/* The path of a file in this folder of the sources. */
std::string testSource(const char* file);

} // namespace render_test
