/* The stretch filter in the console host: a drawing written by ezdxf (one plant group of two
 * lines, one of them with two 1011 positions, and a line of no group) is opened with the
 * filter loaded, each case's script edits and saves it as DXF, and ezdxf judges the result
 * (stretch_dxf.py; undo_judge.py for the saves around U). */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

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

// Every selection form of STRETCH, one after another (each saved, then taken back by U),
// with the current layer as it comes, locked, frozen or off: each member and its positions
// move together, no temporary point is saved, and no locked layer is reported (the members
// lie on layer 0; the temporary points are the filter's own). With layer 0 locked nothing
// moves, positions included, and the locked-layer count is at most the three lines. A
// cancelled STRETCH ends each run.
TEST(StretchFilterInHost, EverySelectionFormOnEveryCurrentLayer) {
    const struct {
        const char* name;
        const char* script;
    } forms[] = {
        {"stretch", "STRETCH\nC\n7,4\n11,6\n\n0,0\n3,0\n"},
        {"cpolygon", "STRETCH\nCP\n7,4\n11,4\n11,6\n7,6\n\n\n0,0\n3,0\n"},
        {"preselected", "(sssetfirst nil (ssget \"_C\" '(-1 4) '(3 6)))\nSTRETCH\n0,0\n3,0\n"},
        {"window", "STRETCH\nW\n-1,4\n11,6\n\n0,0\n3,0\n"},
        {"wpolygon", "STRETCH\nWP\n-1,4\n11,4\n11,6\n-1,6\n\n\n0,0\n3,0\n"},
        {"pick", "STRETCH\n5,5\n\n0,0\n3,0\n"},
        {"pick_a", "STRETCH\n5,0\n\n0,0\n3,0\n"},
        {"fence", "STRETCH\nF\n5,-1\n5,6\n\n\n0,0\n3,0\n"},
    };
    std::ofstream("cancel_stretch.scr")
        << "(command \"_.STRETCH\" \"_C\" \"7,4\" \"11,6\" \"\" \"0,0\")\n";
    for (const std::string state : {"plain", "locked", "frozen", "off", "zero_locked"}) {
        const bool membersLocked = state == "zero_locked";
        SCOPED_TRACE(state);
        const std::string drawing = state + ".dxf";
        ASSERT_EQ(run("/usr/bin/python3", {checker(), "make", drawing, state}), 0);
        std::ofstream script(state + ".scr");
        std::vector<std::string> judged = {checker(), "check"};
        for (const auto& form : forms) {
            const std::string saved = state + "_" + form.name + ".dxf";
            std::remove(saved.c_str());
            script << form.script << "SAVEAS DXF " << saved << "\nU\n";
            judged.insert(judged.end(), {membersLocked ? "cancelled" : form.name, saved});
        }
        const std::string cancelled = state + "_cancelled.dxf";
        std::remove(cancelled.c_str());
        script << "SCRIPT cancel_stretch\nSAVEAS DXF " << cancelled << "\n";
        script.close();
        judged.insert(judged.end(), {"cancelled", cancelled});
        const std::string log = state + ".log";
        EXPECT_EQ(
            ovtest::runHost({"--open", drawing, "--load", kModule, "--log", log, state + ".scr"}),
            1)
            << readFile(log);
        EXPECT_EQ(run("/usr/bin/python3", judged), 0) << readFile(log);
        const std::string said = readFile(log);
        const std::regex lockedCount("(\\d+) were on a locked layer");
        int counted = 0;
        for (auto found = std::sregex_iterator(said.begin(), said.end(), lockedCount);
             found != std::sregex_iterator(); ++found) {
            EXPECT_LE(std::stoi((*found)[1]), 3) << said;
            ++counted;
        }
        EXPECT_EQ(counted > 0, membersLocked) << said;
    }
}

// One U takes the whole STRETCH (a crossing window) back, its points written back and erased
// at its end included: the save after it is the save before, record by record, and U names
// the command. REDO gives the stretch back.
TEST(StretchFilterInHost, OneUndoGivesBackTheDrawingBeforeTheStretch) {
    ASSERT_EQ(run("/usr/bin/python3", {checker(), "make", "undone.dxf"}), 0);
    const Case& stretch = *std::find_if(std::begin(kCases), std::end(kCases), [](const Case& c) {
        return c.name == std::string("stretch");
    });
    std::ofstream("undone.scr") << "SAVEAS DXF undone_before.dxf\n"
                                << stretch.script << "U\nSAVEAS DXF undone_u.dxf\n"
                                << "REDO\nSAVEAS DXF undone_redo.dxf\n";
    ASSERT_EQ(ovtest::runHost(
                  {"--open", "undone.dxf", "--load", kModule, "--log", "undone.log", "undone.scr"}),
              0);
    const std::string log = readFile("undone.log");
    EXPECT_NE(log.find("\nSTRETCH\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("GROUP"), std::string::npos) << log;
    const std::string judge = fromEnv("OV_TEST_SOURCE_DIR") + "/src/entity_ui/tests/undo_judge.py";
    EXPECT_EQ(run("/usr/bin/python3", {judge, "undone_before.dxf", "undone_u.dxf"}), 0) << log;
    EXPECT_EQ(run("/usr/bin/python3", {checker(), "check", "stretch", "undone_redo.dxf"}), 0)
        << log;
}

} // namespace
