/* Tests of the editing example script: the console host loads the entity module, lists one
 * entity of each class, moves, stretches, rotates, mirrors and scales plant entities and
 * saves the drawing as DXF; an outside reader judges the geometry. */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

// The lines LIST wrote for the entity of a DXF type: its header line and the indented lines
// after it, up to the next header.
std::vector<std::string> listing(const std::string& log, const std::string& type) {
    std::vector<std::string> lines;
    std::string header = std::string(18 - type.size(), ' ') + type + "  Layer:";
    size_t at = log.find(header);
    if (at == std::string::npos)
        return lines;
    std::istringstream in(log.substr(at));
    std::string line;
    std::getline(in, line);
    lines.push_back(line);
    while (std::getline(in, line) && line.compare(0, 18, std::string(18, ' ')) == 0)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(EditingExample, EditsPlantEntitiesAndListsEachClass) {
    std::remove("edit_entities.dxf");
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    ASSERT_EQ(
        ovtest::runHost({"--log", "editing.log", source + "/examples/editing/edit_entities.scr"}),
        0)
        << readFile("editing.log");
    const std::string log = readFile("editing.log");
    EXPECT_NE(log.find("moved, stretched, rotated, mirrored and scaled the plant entities"),
              std::string::npos)
        << log;
    // Each class lists the entity part (layer, handle) and then its own labelled fields.
    for (const char* type :
         {"OV_LINE", "OV_ARC", "OV_CIRCLE", "OV_PORTCIRCLE", "OV_BOLT", "OV_UCS", "OV_DUCT",
          "OV_SQ2RD", "OV_BOX", "OV_SPHERE", "OV_DOME", "OV_REPAD", "OV_CYLINDER", "OV_TORUS"}) {
        std::vector<std::string> lines = listing(log, type);
        EXPECT_GE(lines.size(), 3u) << type << " listed:\n" << log;
    }
    const std::vector<std::string> pipe = listing(log, "OV_CYLINDER");
    EXPECT_TRUE(pipe.size() > 4 && pipe[4].find("Start Point") != std::string::npos &&
                pipe[4].find("Y = -10.0000") != std::string::npos)
        << log;
    EXPECT_EQ(run("/usr/bin/python3",
                  {source + "/examples/editing/check_edit_dxf.py", "edit_entities.dxf"}),
              0)
        << "check_edit_dxf.py found differences (printed above)";
}
