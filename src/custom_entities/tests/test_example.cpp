/* Tests of the entity module's example script: the console host loads the module, makes its
 * entities from their data lists, saves the drawing in both formats, reopens it and plots
 * it; an outside reader judges the DXF file. And plant entities in model and paper space,
 * saved as DXF, are found by an outside reader in their layouts; and a shaded plot shows the
 * nearer of two crossing pipes where they overlap, whichever was made first. */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

/* A pipe in model space and one in paper space (the current layout, Layout1) of a new drawing,
 * which has no LAYOUT objects, saved as DXF: an outside reader (ezdxf, strict and recovering)
 * finds each in its layout, in the save and in that save opened and saved again. */
TEST(EntitiesExample, PlantEntitiesAreFoundInTheirLayoutsByAnOutsideReader) {
    for (const char* file : {"plant_layouts.dxf", "plant_layouts_again.dxf"})
        std::remove(file);
    std::ofstream("plant_layouts.scr")
        << "(arxload \"ov_custdb.dbx\")\n"
           "(defun pipe (space) (entmake (list '(0 . \"OV_CYLINDER\") '(100 . \"AcDbEntity\") "
           "(cons 67 space) '(8 . \"0\") '(100 . \"Ov_Cylinder\") '(280 . 0) '(10 0 0 0) "
           "'(11 5 0 0) '(40 . 0.5) '(170 . 2) '(171 . 16) '(172 . 0) '(173 . 0))) "
           "(princ (strcat \"\\nplaced \" (if (= space 1) \"Layout1\" \"Model\") "
           "\" OV_CYLINDER \" (cdr (assoc 5 (entget (entlast)))) \"\\n\")) (princ))\n"
           "(pipe 0)\n(pipe 1)\n"
           "SAVEAS DXf plant_layouts.dxf\nOPEN plant_layouts.dxf\n"
           "SAVEAS DXf plant_layouts_again.dxf\n";
    ASSERT_EQ(ovtest::runHost({"--log", "plant_layouts.log", "plant_layouts.scr"}), 0)
        << readFile("plant_layouts.log");
    // Each pipe's layout, type and handle, as the script printed them.
    std::istringstream log(readFile("plant_layouts.log"));
    std::ofstream expected("plant_layouts.expected");
    int pipes = 0;
    for (std::string line; std::getline(log, line);) {
        const std::string kPlaced = "placed ";
        if (line.compare(0, kPlaced.size(), kPlaced) == 0) {
            expected << line.substr(kPlaced.size()) << "\n";
            ++pipes;
        }
    }
    expected.close();
    ASSERT_EQ(pipes, 2) << readFile("plant_layouts.log");
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    EXPECT_EQ(
        run("/usr/bin/python3", {source + "/platform/host/db/tests/layouts_judge.py", "--compare",
                                 "plant_layouts.expected", "plant_layouts.dxf", "--compare",
                                 "plant_layouts.expected", "plant_layouts_again.dxf"}),
        0)
        << "layouts_judge.py found differences (printed above)";
}

/* Two pipes that cross, one 2 units above the other, made in both orders: a shaded plot seen
 * from above shows the upper pipe where they overlap, and one seen from below the lower, in
 * either order (the plot paints faces by their depth, not in the order they were made). */
TEST(EntitiesExample, AShadedPlotShowsTheNearerOfTwoCrossingPipesMadeInEitherOrder) {
    const char* const lower = "(pipe '(-5 0 0) '(5 0 0) 1)\n"; // red, across the plot
    const char* const upper = "(pipe '(0 -2 2) '(0 2 2) 5)\n"; // blue, up the plot
    const struct {
        const char* name;
        const char* first;
        const char* second;
    } orders[] = {{"lower_first", lower, upper}, {"upper_first", upper, lower}};
    std::string script = "(arxload \"ov_custdb.dbx\")\n"
                         "(defun pipe (from to colour) (entmake (list '(0 . \"OV_CYLINDER\") "
                         "'(100 . \"AcDbEntity\") '(8 . \"0\") (cons 62 colour) "
                         "'(100 . \"Ov_Cylinder\") '(280 . 0) (cons 10 from) (cons 11 to) "
                         "'(40 . 0.5) '(170 . 2) '(171 . 16) '(172 . 0) '(173 . 0))))\n";
    std::vector<std::string> fromAbove = {"blue"}, fromBelow = {"red"};
    for (const auto& order : orders) {
        const std::string above = std::string("crossing_") + order.name + "_above.png";
        const std::string below = std::string("crossing_") + order.name + "_below.png";
        for (const std::string& plot : {above, below})
            std::remove(plot.c_str());
        script += std::string(order.first) + order.second + "PLOT\n" + above +
                  "\n0,0,1 Shaded\nPLOT\n" + below + "\n0,0,-1 Shaded\nERASE\nALL\n\n";
        fromAbove.push_back(above);
        fromBelow.push_back(below);
    }
    ASSERT_EQ(ovtest::runHost(ovtest::quitting({"--log", "crossing.log"}, "crossing", script)), 0)
        << readFile("crossing.log");
    const std::string judge = "src/custom_entities/tests/shaded_overlap.py";
    for (const std::vector<std::string>* plots : {&fromAbove, &fromBelow}) {
        std::string clean;
        for (size_t i = 1; i < plots->size(); ++i)
            clean += "== " + (*plots)[i] + "\n";
        EXPECT_EQ(ovtest::scriptOutput(judge, *plots, nullptr, ovtest::Streams::findings), clean);
    }
}
