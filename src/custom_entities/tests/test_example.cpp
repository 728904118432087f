/* Tests of the entity module's example script: the console host loads the module, makes its
 * entities from their data lists, saves the drawing in both formats, reopens it and plots
 * it; an outside reader judges the DXF file. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ovhost_run.h"

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

TEST(EntitiesExample, DrawsSavesReopensAndPlotsTheEntities) {
    const char* outputs[] = {"simple_entities.dwg",
                             "simple_entities.dxf",
                             "simple_entities_wireframe.png",
                             "simple_entities_shaded.png",
                             "simple_entities_single_line.png",
                             "simple_entities_double_line.png",
                             "simple_entities_mesh.png"};
    for (const char* file : outputs)
        std::remove(file);
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    ASSERT_EQ(ovtest::runHost(
                  {"--log", "example.log", source + "/examples/entities/simple_entities.scr"}),
              0)
        << readFile("example.log");
    EXPECT_NE(readFile("example.log").find("drew, saved, reopened and plotted the plant entities"),
              std::string::npos);
    const std::string wireframe = readFile("simple_entities_wireframe.png");
    const std::string shaded = readFile("simple_entities_shaded.png");
    EXPECT_EQ(wireframe.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(shaded.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(wireframe, shaded);
    /* The viewport's own draw modes: single line, double line and mesh plot differently. */
    const std::string single = readFile("simple_entities_single_line.png");
    const std::string doubleLine = readFile("simple_entities_double_line.png");
    const std::string mesh = readFile("simple_entities_mesh.png");
    for (const std::string* plot : {&single, &doubleLine, &mesh})
        EXPECT_EQ(plot->substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(single, doubleLine);
    EXPECT_NE(mesh, shaded);
    EXPECT_EQ(run("/usr/bin/python3", {source + "/src/custom_entities/tests/check_example_dxf.py",
                                       "simple_entities.dxf"}),
              0)
        << "check_example_dxf.py found differences (printed above)";
}
