/* Tests of several documents in one session of the console host, run as a separate program:
 * one file is held by one document only, a cancelled QUIT or CLOSE leaves the drawing current
 * before current, a question nobody answers stops the run where it says, a Lisp expression
 * whose drawing closed stops. Each saved drawing is judged by ezdxf. */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

using ovtest::readFile;
using ovtest::runHost;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/* The far ends' x of the lines ezdxf reads from a DXF file, in order, as "1 2 "; "unreadable"
 * when it cannot read the file. */
std::string lineEnds(const std::string& path) {
    int status = -1;
    const std::string out =
        ovtest::outputOf("/usr/bin/python3",
                         {"-c",
                          "import sys, ezdxf\n"
                          "ends = sorted(round(e.dxf.end.x) for e in "
                          "ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'))\n"
                          "print(''.join('%d ' % x for x in ends), end='')",
                          path},
                         &status);
    return status == 0 ? out : "unreadable";
}

/* A DXF drawing of one line from 0,0 to 1,1 under the name. */
void makeDxf(const std::string& name) {
    std::remove(name.c_str());
    writeFile("make.scr", "LINE 0,0 1,1\n\nSAVEAS DXf " + name + "\n");
    ASSERT_EQ(runHost({"make.scr"}), 0);
    ASSERT_EQ(lineEnds(name), "1 ");
}

/* Runs the host with the script, answers and a log; answers its exit status. */
int runScript(const std::string& script, const std::string& answers, const std::string& log) {
    writeFile("documents.scr", script);
    writeFile("documents.answers", answers);
    std::remove(log.c_str());
    return runHost({"--answers", "documents.answers", "--log", log, "documents.scr"});
}

} // namespace

// A file one document holds, opened in a second, is read-only there: its save onto the file
// (QSAVE, or SAVEAS under the name or through a link) is refused, naming the document that holds
// it, and QUIT's question tells the two apart. The document that holds it saves it as before,
// the second saves under another name.
TEST(OvhostDocuments, AFileOpenTwiceIsReadOnlyInTheSecondDocument) {
    makeDxf("held.dxf");
    std::remove("link.dxf");
    std::filesystem::create_symlink("held.dxf", "link.dxf");
    std::remove("other.dxf");
    std::remove("held.txt");
    writeFile("documents.scr", "OPEN held.dxf\nLINE 0,0 2,2\n\nNEW\nOPEN held.dxf\n"
                               "LINE 0,0 3,3\n\nQSAVE\nSAVEAS DXf link.dxf\nQUIT\n"
                               "SAVEAS DXf other.dxf\nCLOSE\nQSAVE\nQUIT\n");
    writeFile("documents.answers", "No\nCancel\n");
    EXPECT_EQ(runHost({"--answers", "documents.answers", "--log", "held.log", "--transcript",
                       "held.txt", "documents.scr"}),
              1); // the refusals and the cancelled QUIT fail their commands
    const std::string log = readFile("held.log");
    const std::string path = std::filesystem::absolute("held.dxf").string();
    EXPECT_EQ(ovtest::countOf(log, "\"held.dxf\" is open already as the drawing held.dxf; it is "
                                   "opened read-only: it is not saved onto that file."),
              1u)
        << log;
    EXPECT_EQ(ovtest::countOf(log, "the open drawing held.dxf holds that file; the drawing is "
                                   "not saved."),
              2u)
        << log;
    const std::string questions = readFile("held.txt");
    EXPECT_NE(questions.find("| Save changes to " + path + "?"), std::string::npos) << questions;
    EXPECT_NE(questions.find("| Save changes to " + path + " (opened again, read-only)?"),
              std::string::npos)
        << questions;
    EXPECT_EQ(lineEnds("held.dxf"), "1 2 ");  // the first document's work, saved by QSAVE
    EXPECT_EQ(lineEnds("other.dxf"), "1 3 "); // the second's, saved under another name
}

// QUIT or CLOSE cancelled at a question about a drawing leaves the drawing current before it
// current: the next line and QSAVE go to that drawing (never saved, so QSAVE asks its name),
// and the drawing asked about keeps its file as it was.
TEST(OvhostDocuments, ACancelledQuitOrCloseKeepsTheCurrentDrawing) {
    for (const char* command : {"QUIT", "CLOSE"}) {
        SCOPED_TRACE(command);
        makeDxf("w1.dxf");
        std::remove("d2.dxf");
        EXPECT_EQ(runScript(std::string("OPEN w1.dxf\nLINE 0,0 4,4\n\nNEW\nLINE 0,0 5,5\n\n") +
                                command + "\nLINE 0,0 6,6\n\nQSAVE d2.dxf\n" +
                                "(princ (getvar \"DWGNAME\"))\nQUIT\n",
                            "Cancel\nNo\n", "cancel.log"),
                  1) // the cancelled command
            << readFile("cancel.log");
        EXPECT_EQ(lineEnds("w1.dxf"), "1 ");
        EXPECT_EQ(lineEnds("d2.dxf"), "5 6 ");
        EXPECT_NE(readFile("cancel.log").find("d2.dxf\"d2.dxf\""), std::string::npos)
            << readFile("cancel.log");
    }
}

// Piped input: QUIT with nobody to answer whether to save stops the run there, as it says; the
// lines after it are not run, and no file is written.
TEST(OvhostDocuments, AQuestionNobodyAnswersStopsPipedInput) {
    makeDxf("p1.dxf");
    std::remove("late.dxf");
    writeFile("piped.txt", "OPEN p1.dxf\nLINE 0,0 2,2\n\nNEW\nLINE 0,0 5,5\n\nQUIT\n"
                           "(princ \"STILL RUNNING\")\nQSAVE\nSAVEAS DXf late.dxf\n");
    int status = -1;
    const std::string out = ovtest::outputOf(
        "/bin/sh", {"-c", "\"$0\" < piped.txt", ovtest::fromEnv("OV_BIN_DIR") + "/ovhost"},
        &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("; the run stops here and the changes are not saved.\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("STILL RUNNING"), std::string::npos) << out;
    EXPECT_EQ(out.find("The input ended before QUIT"), std::string::npos) << out;
    EXPECT_EQ(lineEnds("p1.dxf"), "1 ");
    EXPECT_FALSE(std::filesystem::exists("late.dxf"));
}

// A Lisp expression that closes its own drawing stops there and says so: its entmake after
// CLOSE is not run in the drawing then current. One that makes a NEW drawing goes on in the new
// drawing, which stays current.
TEST(OvhostDocuments, ALispExpressionWhoseDrawingClosedStops) {
    makeDxf("l1.dxf");
    makeDxf("l2.dxf");
    std::remove("n.dxf");
    const std::string line7 =
        "(entmake (list (cons 0 \"LINE\") (cons 10 (list 0 0 0)) (cons 11 (list 7 7 0))))";
    EXPECT_EQ(runScript("OPEN l1.dxf\nNEW\nOPEN l2.dxf\n(progn (command \"_.CLOSE\") " + line7 +
                            " (princ \"AFTER\"))\nQSAVE\n(progn (command \"_.NEW\") " + line7 +
                            ")\nSAVEAS DXf n.dxf\nQUIT\n",
                        "", "lisp.log"),
              1); // the expression stopped with an error
    const std::string log = readFile("lisp.log");
    EXPECT_NE(log.find("; error: the drawing of this expression was closed; the rest of it is "
                       "not run"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("AFTER"), std::string::npos) << log;
    EXPECT_EQ(lineEnds("l1.dxf"), "1 ");
    EXPECT_EQ(lineEnds("l2.dxf"), "1 ");
    EXPECT_EQ(lineEnds("n.dxf"), "7 ");
}

// A script file that ends with unsaved work says so and fails, as standard input does: without
// QUIT, with two drawings changed, and after QUIT answered Yes for the first drawing (saved) and
// Cancel for the second (its changes kept, unsaved).
TEST(OvhostDocuments, AScriptEndingWithUnsavedWorkSaysSoAndFails) {
    const std::string ended = "The input ended before QUIT: the changes to the open drawings are "
                              "not saved.\n";
    for (const char* quit : {"", "QUIT\n"}) {
        SCOPED_TRACE(quit);
        makeDxf("e1.dxf");
        EXPECT_EQ(
            runScript(std::string("OPEN e1.dxf\nLINE 0,0 2,2\n\nNEW\nLINE 0,0 3,3\n\n") + quit,
                      "Yes\nCancel\n", "ended.log"),
            1);
        const std::string log = readFile("ended.log");
        EXPECT_EQ(ovtest::countOf(log, ended), 1u) << log;
        EXPECT_EQ(lineEnds("e1.dxf"), *quit ? "1 2 " : "1 ");
    }
}
