/* Tests of what a DXF drawing of another program's keeps when the console host opens it and
 * saves it: the saved extents take in the entities kept as records, and a 3D solid's body data
 * (the ACDSDATA section) comes back byte for byte, saved straight and through the drawing
 * file. ezdxf judges the saves (dxf_keeps.py). */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

/* Runs dxf_keeps.py with the arguments: what it found (empty when nothing; a library's
 * warnings are no findings), and its exit status in *status. */
std::string judge(const std::vector<std::string>& arguments, int* status) {
    return ovtest::scriptOutput("platform/host/ovhost/tests/dxf_keeps.py", arguments, status,
                                ovtest::Streams::findings);
}

/* Opens the drawing in the host and runs the commands; the host's exit status. */
int openAndRun(const std::string& drawing, const std::string& commands) {
    std::ofstream("keeps.scr", std::ios::binary) << commands;
    return ovtest::runHost({"--open", drawing, "--log", "keeps.log", "keeps.scr"});
}

TEST(OvhostDxfKeeps, SavedExtentsTakeInTheEntitiesKeptAsRecords) {
    int status = -1;
    ASSERT_EQ(judge({"--write-far", "far.dxf"}, &status), "");
    ASSERT_EQ(status, 0);
    std::remove("far-saved.dxf");
    ASSERT_EQ(openAndRun("far.dxf", "SAVEAS DXf far-saved.dxf\n"), 0)
        << ovtest::readFile("keeps.log");
    EXPECT_EQ(judge({"--extents", "far-saved.dxf"}, &status), "");
    EXPECT_EQ(status, 0);
}

TEST(OvhostDxfKeeps, ASolidsBodyComesBackThroughDxfAndTheDrawingFile) {
    const std::string solid =
        ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/db/tests/files/solid_acdsdata.dxf";
    for (const char* file : {"solid-saved.dxf", "solid.dwg", "solid-drawing.dxf"})
        std::remove(file);
    ASSERT_EQ(openAndRun(solid, "SAVEAS DXf solid-saved.dxf\nSAVEAS Dwg solid.dwg\n"), 0)
        << ovtest::readFile("keeps.log");
    ASSERT_EQ(openAndRun("solid.dwg", "SAVEAS DXf solid-drawing.dxf\n"), 0)
        << ovtest::readFile("keeps.log");
    int status = -1;
    EXPECT_EQ(judge({"--bodies", solid, "solid-saved.dxf", solid, "solid-drawing.dxf"}, &status),
              "");
    EXPECT_EQ(status, 0);
}

} // namespace
