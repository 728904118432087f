/* Tests of the plant example, run as the main job runs it: the console host starts the
 * product, draws and groups a small plant, files its data from the component table, moves a
 * group, shows the Properties palette, saves, reopens and plots it per draw mode; outside
 * readers (ezdxf, dbfread) judge the DXF file against the table. */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ovhost_run.h"

namespace {

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

const std::uint32_t kWhite = 0xFFFFFF; // the colour bits of a cairo RGB24 or ARGB32 pixel
const int kBytesPerPixel = 4;

/* How many pixels of a plot are drawn on (not white); -1 when it is no readable PNG. */
long inkedPixels(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long inked = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + kBytesPerPixel * x,
                            sizeof pixel);
                inked += (pixel & kWhite) != kWhite;
            }
    }
    cairo_surface_destroy(surface);
    return inked;
}

} // namespace

TEST(PlantExample, DrawsGroupsFillsMovesSavesReopensAndPlotsThePlant) {
    const std::string plant = fromEnv("OV_TEST_SOURCE_DIR") + "/examples/plant";
    for (const char* file : {"plant.dwg", "plant.dxf", "plant_single_line.png",
                             "plant_double_line.png", "plant_solid.png"})
        std::remove(file);
    std::filesystem::copy_file(plant + "/components.dbf", "components.dbf",
                               std::filesystem::copy_options::overwrite_existing);
    // Installed as the main job installs it: the user interface's module path registered.
    std::remove("plant_registry.txt");
    setenv("OV_REGISTRY_FILE",
           (std::filesystem::current_path() / "plant_registry.txt").string().c_str(), 1);
    std::string module = "C:" + fromEnv("OV_BIN_DIR") + "/ov_custui.arx";
    std::replace(module.begin(), module.end(), '/', '\\');
    ASSERT_EQ(run(fromEnv("OV_BIN_DIR") + "/ovreg", {module}), 0);
    ASSERT_EQ(ovtest::runHost({"--log", "plant.log", plant + "/plant.scr"}), 0)
        << readFile("plant.log");
    unsetenv("OV_REGISTRY_FILE");
    const std::string log = readFile("plant.log");
    // The log reads as a user would want it: every module loads, every file is read, and the
    // closing message comes once.
    const std::string closing =
        "drew, grouped, filled, stretched, saved, reopened and plotted the plant";
    const size_t closed = log.find(closing);
    EXPECT_NE(closed, std::string::npos) << log;
    EXPECT_EQ(log.find(closing, closed + 1), std::string::npos) << log;
    // The user interface loads the palette on releases 17 and 18 only, and says so on 16.
    std::string checked = log;
    if (OV_RELEASE == 16) {
        const std::string palette = "Ov_CadProperties.arx failed to load.\n";
        const size_t at = checked.find(palette);
        EXPECT_NE(at, std::string::npos) << log;
        if (at != std::string::npos)
            checked.erase(at, palette.size());
    }
    for (const char* complaint :
         {"failed to load", "Unable to load", "Cannot read", "Unknown command"})
        EXPECT_EQ(checked.find(complaint), std::string::npos) << complaint << "\n" << log;
    // The palette shows the run's data for members selected without their master.
    EXPECT_NE(log.find("Properties of 3 objects (Ov_Cylinder, Ov_Cone):\n[Orvane Properties]\n"
                       "  [OV_SPEC]\n    TAG = P-101 (read-only)\n"),
              std::string::npos)
        << log;
    // Single line draws the centre lines, double line the outlines, solid the shaded faces.
    const long single = inkedPixels("plant_single_line.png");
    const long doubleLine = inkedPixels("plant_double_line.png");
    const long solid = inkedPixels("plant_solid.png");
    EXPECT_GT(single, 0);
    EXPECT_LT(single, doubleLine);
    EXPECT_LT(doubleLine, solid);
    EXPECT_EQ(run("/usr/bin/python3",
                  {plant + "/check_plant_dxf.py", "plant.dxf", plant + "/components.dbf"}),
              0)
        << "check_plant_dxf.py found differences (printed above)";
}
