/* The stretch filter in the console host: a drawing written by ezdxf (one plant group of two
 * lines, one of them with two 1011 positions, and a line of no group) is opened with the
 * filter loaded, each case's script edits and saves it as DXF, and ezdxf judges the result
 * (stretch_dxf.py). */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ovhost_run.h"

namespace {

using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::run;

const std::string kModule = OV_STRETCH_MODULE;

std::string checker() {
    return fromEnv("OV_TEST_SOURCE_DIR") + "/src/group_stretch/tests/stretch_dxf.py";
}

struct Case {
    const char* name;
    std::string script; // before saving the drawing as <name>.dxf
    int status = 0;     // of the console host
};

const Case kCases[] = {
    // One member picked: the whole group moves, the line of no group stays.
    {"move", "MOVE\n5,0\n\n0,0\n0,20\n"},
    // A crossing window over B's right end and its second position: the end and the
    // position move, A (brought in by the group, outside the window) stays.
    {"stretch", "STRETCH\nC\n7,4\n11,6\n\n0,0\n3,0\n"},
    // A crossing window over B's left end and first position: given at the prompt, or
    // selected with before STRETCH (also as a polygon), it stretches alike.
    {"left", "STRETCH\nC\n-1,4\n3,6\n\n0,0\n3,0\n"},
    {"preselected", "(sssetfirst nil (ssget \"_C\" '(-1 4) '(3 6)))\nSTRETCH\n0,0\n3,0\n"},
    {"prepolygon",
     "(sssetfirst nil (ssget \"_CP\" '((-1 4) (3 4) (3 6) (-1 6))))\nSTRETCH\n0,0\n3,0\n"},
    // B picked: it moves whole, and its positions follow by its displacement.
    {"pick", "STRETCH\n5,5\n\n0,0\n3,0\n"},
    // A script ends with the command at its second point: the command is cancelled and its
    // temporary points go (the Lisp error makes the run end with 1, after saving).
    {"cancelled", "SCRIPT cancel_stretch\n", 1},
    // The group comes in with A and goes out with B; C, added after, moves alone.
    {"removed", "MOVE\n5,0\nRemove\n5,5\nAdd\n25,0\n\n0,0\n0,20\n"},
    // Unloaded, the filter is gone from the selection: A moves alone.
    {"unloaded", "(arxunload \"" + kModule + "\")\nMOVE\n5,0\n\n0,0\n0,20\n"},
};

TEST(StretchFilterInHost, GroupsMoveAndStretchWhole) {
    ASSERT_EQ(run("/usr/bin/python3", {checker(), "make", "group.dxf"}), 0);
    std::ofstream("cancel_stretch.scr")
        << "(command \"_.STRETCH\" \"_C\" \"7,4\" \"11,6\" \"\" \"0,0\")\n";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        std::ofstream(name + ".scr") << c.script << "SAVEAS DXF " << name << ".dxf\n";
        std::remove((name + ".dxf").c_str());
        EXPECT_EQ(ovtest::runHost({"--open", "group.dxf", "--load", kModule, "--log", name + ".log",
                                   name + ".scr"}),
                  c.status)
            << readFile(name + ".log");
        EXPECT_EQ(run("/usr/bin/python3", {checker(), "check", name, name + ".dxf"}), 0)
            << readFile(name + ".log");
    }
}

} // namespace
