/* test_border.cpp - border nodes as users meet them: the console host runs scripts that use
 * the Lisp functions and the editing dialog (answered from an answers file), and ezdxf
 * judges the drawings they save (border_dxf.py). */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host_script.h"

namespace {

using cadtest::shown;
using ovtest::fromEnv;
using ovtest::readFile;
using ovtest::runHost;

std::string testSource() {
    return fromEnv("OV_TEST_SOURCE_DIR") + "/src/startup/tests/";
}

/* Runs the console host with the CAD service and the start-up application on the script
 * <name>.scr, answering from <name>.answers; the log and transcript are <name>.log and
 * <name>.transcript. The files the script writes are removed first. Answers the host's exit
 * status. */
int runBorderScript(const std::string& name, const std::vector<std::string>& written) {
    for (const std::string& file : written)
        std::remove(file.c_str());
    std::remove((name + ".log").c_str());
    std::remove((name + ".transcript").c_str());
    return runHost({"--load", "ov_cadsvc.arx", "--load", "ov_start.arx", "--log", name + ".log",
                    "--transcript", name + ".transcript", "--answers",
                    testSource() + name + ".answers", testSource() + name + ".scr"});
}

/* What ezdxf finds of border nodes in the DXF file (border_dxf.py). */
std::string judged(const std::string& dxf) {
    return ovtest::scriptOutput("src/startup/tests/border_dxf.py", {dxf}, nullptr,
                                ovtest::Streams::findings);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(BorderNodes, EditingDialogWritesTheNodesIntoTheDrawing) {
    ASSERT_EQ(runBorderScript("border_dialog", {"border_dialog.dxf"}), 0)
        << readFile("border_dialog.log");
    const std::string log = readFile("border_dialog.log");
    // added, moved, renamed (once refused) and deleted; no marker stays after the dialog
    EXPECT_EQ(judged("border_dialog.dxf"), "nodes: N1=1,2,0 N4=6,6,0\nmarkers: \npdmode: 3\n")
        << log;
    EXPECT_EQ(shown(log, "pdmode"), "3");
    const std::string transcript = readFile("border_dialog.transcript");
    EXPECT_EQ(countOf(transcript, "A border node named N1"), 1u) << transcript;
    EXPECT_NE(transcript.find("Edit Border Nodes"), std::string::npos);
}

TEST(BorderNodes, LispFunctionsKeepOneFieldAndOneMarkerPerNode) {
    const std::vector<std::string> written = {"border_shown.dxf", "border_deleted.dxf",
                                              "border_other.dwg", "border_updated.dxf"};
    ASSERT_EQ(runBorderScript("border_forms", written), 0) << readFile("border_forms.log");
    const std::string log = readFile("border_forms.log");
    EXPECT_EQ(shown(log, "no nodes"), "(nil nil nil)");
    EXPECT_EQ(shown(log, "add again"), "T");
    EXPECT_EQ(shown(log, "usage"), "nil");
    EXPECT_EQ(shown(log, "node"), "(4.0 5.0 6.0)");
    EXPECT_EQ(shown(log, "unknown node"), "nil");
    EXPECT_EQ(shown(log, "show twice"), "(T T)");
    EXPECT_EQ(shown(log, "show unknown"), "T");
    EXPECT_EQ(shown(log, "hide"), "T");
    EXPECT_EQ(shown(log, "after delete"), "nil");
    EXPECT_EQ(shown(log, "update unknown"), "nil");
    EXPECT_EQ(shown(log, "update"), "T");
    // one field per name with the last point; one marker per shown node, none for C
    EXPECT_EQ(judged("border_shown.dxf"),
              "nodes: A=4,5,6 B=10,0,0 C=20,0,0\nmarkers: 10,0,0 4,5,6\npdmode: 0\n");
    // deleting the last node in the dialog removes the record; the dialog leaves no marker
    EXPECT_EQ(judged("border_deleted.dxf"), "nodes: none\nmarkers: \npdmode: 0\n");
    // the other drawing's nodes replace those of the same name and join the others
    EXPECT_EQ(judged("border_updated.dxf"),
              "nodes: A=4,5,6 D=30,0,0 B=10,0,0\nmarkers: \npdmode: 0\n");
    // the usage alert, wrapped on two lines
    const std::string transcript = readFile("border_forms.transcript");
    EXPECT_NE(
        transcript.find("\"Usage: (ov_Border_addNode nodeName\"\\n<dtext1> \"nodeLocation)\""),
        std::string::npos)
        << transcript;
}

} // namespace
