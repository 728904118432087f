/* Tests of the plant example, run as the main job runs it: the console host starts the
 * product, draws and groups a small plant, files its data from the component table, moves a
 * group, shows the Properties palette, saves, reopens and plots it per draw mode; outside
 * readers (ezdxf, dbfread) judge the DXF file against the table. */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ovhost_run.h"

namespace {

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

const char kPng[] = "\x89PNG\r\n\x1a\n";

} // namespace

TEST(PlantExample, DrawsGroupsFillsMovesSavesReopensAndPlotsThePlant) {
    const std::string plant = fromEnv("OV_TEST_SOURCE_DIR") + "/examples/plant";
    for (const char* file : {"plant.dwg", "plant.dxf", "plant_single_line.png",
                             "plant_double_line.png", "plant_solid.png"})
        std::remove(file);
    std::filesystem::copy_file(plant + "/components.dbf", "components.dbf",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(ovtest::runHost({"--log", "plant.log", plant + "/plant.scr"}), 0)
        << readFile("plant.log");
    const std::string log = readFile("plant.log");
    EXPECT_NE(log.find("drew, grouped, filled, stretched, saved, reopened and plotted the plant"),
              std::string::npos)
        << log;
    // The palette shows the run's data for members selected without their master.
    EXPECT_NE(log.find("Properties of 3 objects (Ov_Cylinder, Ov_Cone):\n[Orvane Properties]\n"
                       "  [OV_SPEC]\n    TAG = P-101 (read-only)\n"),
              std::string::npos)
        << log;
    const std::string single = readFile("plant_single_line.png");
    const std::string doubleLine = readFile("plant_double_line.png");
    const std::string solid = readFile("plant_solid.png");
    for (const std::string* plot : {&single, &doubleLine, &solid})
        EXPECT_EQ(plot->substr(0, 8), kPng);
    EXPECT_NE(single, doubleLine);
    EXPECT_NE(doubleLine, solid);
    EXPECT_NE(single, solid);
    EXPECT_EQ(run("/usr/bin/python3",
                  {plant + "/check_plant_dxf.py", "plant.dxf", plant + "/components.dbf"}),
              0)
        << "check_plant_dxf.py found differences (printed above)";
}
