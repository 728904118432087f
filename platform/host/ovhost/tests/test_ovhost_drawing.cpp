/* Tests of the console host where scripts meet the drawing as the host keeps it: the name
 * and state after a save, the viewports CVPORT accepts, groups in saved files, undo of header
 * variables, object snaps, and DXF files of other writers opened and saved back. Each runs
 * the host on a script and reads its log; outside readers (ezdxf) judge the files. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

namespace fs = std::filesystem;

/* Runs the host on the script written to folder/name.scr; its log, and its exit status in
 * *status. */
std::string runScript(const std::string& folder, const std::string& name, const std::string& script,
                      int* status) {
    const std::string base = folder + "/" + name;
    std::ofstream(base + ".scr") << script;
    *status = ovtest::runHost({"--log", base + ".log", base + ".scr"});
    return ovtest::readFile(base + ".log");
}

/* A fresh folder for a test's files, under the folder the tests run in. */
std::string freshFolder(const std::string& name) {
    fs::remove_all(name);
    fs::create_directories(name);
    return name;
}

/* Runs one of the test folder's Python scripts with the argument; what it printed, and its
 * exit status in *status. */
std::string python(const std::string& script, const std::string& argument, int* status) {
    return ovtest::outputOf(
        "/usr/bin/python3",
        {ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/ovhost/tests/" + script, argument},
        status);
}

/* Lisp that prints a labelled line: "\nlabel=text\n". */
std::string show(const std::string& label, const std::string& text) {
    return "(princ (strcat \"\\n" + label + "=\" " + text + " \"\\n\"))\n";
}

} // namespace

/* SAVEAS to DXF gives the drawing the file's name and leaves it unchanged, so the OPEN and
 * QUIT that follow ask nothing (no answers are given: a question would stop the run). A
 * drawing saved or opened by a relative name knows its whole folder, as a full Windows name
 * (drive C at the root when no drive is mapped). */
TEST(OvhostDrawing, SaveAsDxfNamesTheDrawingAndLeavesNothingToSave) {
    const std::string folder = freshFolder("saved_names");
    fs::create_directories(folder + "/sub");
    const std::string names = "(getvar \"DWGPREFIX\") \"|\" (getvar \"DWGNAME\") \"|\" "
                              "(itoa (getvar \"DBMOD\"))";
    int status = -1;
    const std::string log =
        runScript(folder, "save",
                  show("new", names) + "LINE 0,0 1,1\n\nSAVEAS DXf " + folder +
                      "/sub/drawing.dxf\n" + show("saved", names) + "OPEN ./" + folder +
                      "/sub/../sub/drawing.dxf\n" + show("opened", names) +
                      "LINE 0,0 2,2\n\nSAVEAS Dwg " + folder + "/sub/drawing.dwg\nQUIT\n",
                  &status);
    EXPECT_EQ(status, 0) << log;
    std::string prefix = "C:" + fs::absolute(folder + "/sub").string() + "/";
    std::replace(prefix.begin(), prefix.end(), '/', '\\');
    std::string working = "C:" + fs::current_path().string() + "/";
    std::replace(working.begin(), working.end(), '/', '\\');
    EXPECT_NE(log.find("new=" + working + "|Drawing1.dwg|0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("saved=" + prefix + "|drawing.dxf|0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("opened=" + prefix + "|drawing.dxf|0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Save changes"), std::string::npos) << log;
}

/* CVPORT takes only a viewport the drawing shows: model space has viewport 2 alone. */
TEST(OvhostDrawing, CvportRefusesAViewportThatDoesNotExist) {
    const std::string folder = freshFolder("cvport");
    int status = -1;
    const std::string log = runScript(folder, "cvport",
                                      "(setvar \"CVPORT\" 5)\n(setvar \"CVPORT\" 1)\n"
                                      "(setvar \"CVPORT\" 2)\n" +
                                          show("cvport", "(itoa (getvar \"CVPORT\"))"),
                                      &status);
    EXPECT_EQ(status, 1) << log; // the refused settings are errors
    EXPECT_NE(log.find("variable setting rejected: \"CVPORT\" 5"), std::string::npos) << log;
    EXPECT_NE(log.find("variable setting rejected: \"CVPORT\" 1"), std::string::npos) << log;
    EXPECT_NE(log.find("cvport=2\n"), std::string::npos) << log;
}

/* A group member the file does not hold is left out on reading, with a message; members
 * erased by ERASE and entdel are not saved, in DXF or in the binary file, so an outside
 * reader finds every member a saved group lists. */
TEST(OvhostDrawing, GroupsAreSavedWithTheirLiveMembersOnly) {
    const std::string folder = freshFolder("groups");
    int status = -1;
    python("make_group_drawing.py", folder + "/listed.dxf", &status);
    ASSERT_EQ(status, 0);
    const std::string log =
        runScript(folder, "groups",
                  "OPEN " + folder + "/listed.dxf\nSAVEAS DXf " + folder + "/read.dxf\n" +
                      "(entdel (entnext))\nERASE\n5,2\n\n" + "SAVEAS DXf " + folder +
                      "/erased.dxf\n" + "SAVEAS Dwg " + folder + "/erased.dwg\nOPEN " + folder +
                      "/erased.dwg\n" + "SAVEAS DXf " + folder + "/reopened.dxf\n",
                  &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("listed.dxf: group PAIR lists 1 member(s) the file does not hold; they "
                       "are left out.\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("erased.dwg: group"), std::string::npos) << log;
    const struct {
        const char* file;
        const char* expected;
    } files[] = {
        {"read.dxf", "PAIR listed=3 found=3\n"},
        {"erased.dxf", "PAIR listed=1 found=1\n"},
        {"reopened.dxf", "PAIR listed=1 found=1\n"},
    };
    for (const auto& f : files) {
        EXPECT_EQ(python("check_groups.py", folder + "/" + f.file, &status), f.expected) << f.file;
        EXPECT_EQ(status, 0) << f.file;
    }
}

/* U takes back the header variables a command changed: the current layer a LAYER Make set
 * goes back with the layer it made, and one a LAYER Set chose goes back too. */
TEST(OvhostDrawing, UndoSetsBackTheCurrentLayer) {
    const std::string folder = freshFolder("undo_layer");
    const std::string current =
        "(getvar \"CLAYER\") (if (tblsearch \"LAYER\" \"PIPES\") \" PIPES\" \"\")";
    int status = -1;
    const std::string log =
        runScript(folder, "undo",
                  "LAYER\nMake\nPIPES\n\n" + show("made", current) + "LAYER\nSet\n0\n\n" +
                      show("set", current) + "U\n" + show("undone once", current) + "U\n" +
                      show("undone twice", current),
                  &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("made=PIPES PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("set=0 PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("undone once=PIPES PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("undone twice=0\n"), std::string::npos) << log;
}

/* Object snaps on the host's entities: the entity under the aperture gives the snap of the
 * mode nearest the pick (its own ends, middle, centre, quadrants, node or insertion point);
 * intersections and several modes at once; "_" before a mode; nothing under the aperture
 * gives nil. */
TEST(OvhostDrawing, ObjectSnapsFindThePointsOfTheEntities) {
    const std::string folder = freshFolder("snaps");
    int status = -1;
    python("make_snap_drawing.py", folder + "/snaps.dxf", &status);
    ASSERT_EQ(status, 0);
    const struct {
        const char* label;
        const char* pick;
        const char* modes;
        const char* expected;
    } cases[] = {
        {"line end", "9.9 0.05", "_end", "10.0000,0.0000"},
        {"line far end", "3 0.05", "END", "0.0000,0.0000"},
        {"line middle", "3 0.05", "_mid", "5.0000,0.0000"},
        {"line nearest", "7 0.1", "nea", "7.0000,0.0000"},
        {"line perpendicular", "4 0.05", "_per", "5.0000,0.0000"},
        {"arc centre", "25.05 0.5", "cen", "20.0000,0.0000"},
        {"arc middle", "23.6 3.5", "mid", "23.5355,3.5355"},
        {"circle quadrant", "44.9 0.5", "qua", "45.0000,0.0000"},
        {"circle centre", "40 5.1", "_cen", "40.0000,0.0000"},
        {"point node", "60.05 0", "nod", "60.0000,0.0000"},
        {"intersection", "35.05 25", "int", "35.0000,25.0000"},
        {"insertion", "20.5 40.05", "_ins", "20.0000,40.0000"},
        {"line in a block", "21.9 40.05", "_end", "22.0000,40.0000"},
        {"polyline arc centre", "14.9 25.5", "cen", "10.0000,25.0000"},
        {"polyline end", "0.05 20.05", "endp", "0.0000,20.0000"},
        {"polyline middle", "5.2 20.05", "mid", "5.0000,20.0000"},
        {"two modes", "9.9 0.05", "_mid,_end", "10.0000,0.0000"},
        {"two modes, other", "5.2 0.05", "mid,end", "5.0000,0.0000"},
        {"nothing there", "100 100", "end", "nil"},
    };
    std::string script = "OPEN " + folder +
                         "/snaps.dxf\n(setvar \"LASTPOINT\" '(5 5 0))\n"
                         "(defun xy (p) (if p (strcat (rtos (car p) 2 4) \",\" "
                         "(rtos (cadr p) 2 4)) \"nil\"))\n";
    for (const auto& c : cases)
        script += show(c.label, std::string("(xy (osnap '(") + c.pick + ") \"" + c.modes + "\"))");
    const std::string log = runScript(folder, "snaps", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (const auto& c : cases)
        EXPECT_NE(log.find(std::string("\n") + c.label + "=" + c.expected + "\n"),
                  std::string::npos)
            << c.label << "\n"
            << log;
}

/* DXF files of other writers (a release-12 library, a point-cloud program through it, a
 * release-2.x era drawing, a 2018-format drawing of uncommon objects) open with their
 * entities read as the host's own, and save back, as DXF and as DXF again after the binary
 * drawing file, to files ezdxf reads whole: the same entities by type with their layers and
 * texts, the same names, a clean audit and every pointer naming an object of the file. */
TEST(OvhostDrawing, OutsideDxfFilesOpenAndSaveBackWhole) {
    const std::string folder = freshFolder("outside_dxf");
    const std::string source = ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/platform/host/db/tests/";
    std::vector<std::string> pairs = {source + "dxf_writers.py"}, saved;
    for (const std::string name : {"dxflib_R12", "cc_dxflib", "AC1003_LINE_Example", "uncommon"}) {
        const std::string original = source + "files/" + name + ".dxf";
        const std::string base = folder + "/" + name;
        int status = -1;
        const std::string log = runScript(
            folder, name,
            "OPEN " + original + "\nSAVEAS DXf " + base + "-saved.dxf\nSAVEAS Dwg " + base +
                ".dwg\nOPEN " + base + ".dwg\nSAVEAS DXf " + base + "-drawing-saved.dxf\n",
            &status);
        EXPECT_EQ(status, 0) << log;
        for (const char* type :
             {"LINE", "ARC", "CIRCLE", "POINT", "POLYLINE", "VERTEX", "TEXT", "INSERT", "ATTRIB"})
            EXPECT_EQ(log.find(std::string("records of type ") + type + " are kept"),
                      std::string::npos)
                << name << " " << type << " not read:\n"
                << log;
        pairs.insert(pairs.end(), {"--compare", original, base + "-saved.dxf", "--compare-drawing",
                                   original, base + "-drawing-saved.dxf"});
        saved.push_back(base + "-saved.dxf");
        saved.push_back(base + "-drawing-saved.dxf");
    }
    // The judge prints "== <saved>" before what it found different in each file.
    int status = -1;
    const std::string found =
        ovtest::outputOf("/usr/bin/python3", pairs, &status, ovtest::Streams::withErrors);
    for (size_t i = 0; i < saved.size(); ++i) {
        const std::string header = "== " + saved[i] + "\n";
        const size_t at = found.find(header);
        ASSERT_NE(at, std::string::npos) << found;
        const size_t from = at + header.size();
        EXPECT_EQ(found.substr(from, found.find("== ", from) - from), "") << saved[i];
    }
    EXPECT_EQ(status, 0) << found;
}

/* The groups a DXF file gave that the host keeps without using them (a lineweight, a
 * transparency and a group no class reads), and a text's style name, are still there after
 * the drawing was saved as a drawing file, opened again and the line moved by entmod: entget
 * shows them, and the DXF saved then writes them. */
TEST(OvhostDrawing, GroupsKeptFromDxfSurviveTheDrawingFile) {
    const std::string folder = freshFolder("kept_groups");
    const std::string base = folder + "/kept";
    std::ofstream(base + ".dxf")
        << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n370\n50\n440\n33554457\n"
           "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n3\n 31\n0\n  3\nN1\n"
           "  0\nTEXT\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n1\n 20\n1\n 30\n0\n"
           " 40\n2.5\n  1\nlabel\n  7\nNarrow\n100\nAcDbText\n"
           "  0\nENDSEC\n  0\nEOF\n";
    const std::string line = "(entget (handent \"2A\"))";
    const std::string groups =
        show("line", "(vl-prin1-to-string (list (assoc 370 " + line + ") (assoc 440 " + line +
                         ") (assoc 3 " + line + ") (assoc 7 (entget (handent \"2B\")))))");
    const std::string move =
        "(entmod (subst '(10 1.0 1.0 0.0) (assoc 10 " + line + ") " + line + "))\n";
    int status = -1;
    const std::string log =
        runScript(folder, "kept",
                  "OPEN " + base + ".dxf\n" + groups + "SAVEAS Dwg " + base + ".dwg\nOPEN " + base +
                      ".dwg\n" + move + groups + "SAVEAS DXf " + base + "-again.dxf\n",
                  &status);
    ASSERT_EQ(status, 0) << log;
    const std::string shown =
        "\nline=((370 . 50) (440 . 33554457) (3 . \"N1\") (7 . \"Narrow\"))\n";
    const size_t first = log.find(shown);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(shown, first + 1), std::string::npos) << log;
    // ezdxf reads the same values, and the line moved, from the DXF file saved after the
    // drawing file; the group no class reads is the line's.
    const std::string read = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import ezdxf, sys; from ezdxf.lldxf.tagger import ascii_tags_loader; "
         "d = ezdxf.readfile(sys.argv[1]); l = d.entitydb['2A']; t = d.entitydb['2B']; "
         "print(l.dxf.lineweight, l.dxf.transparency, tuple(l.dxf.start), t.dxf.style); "
         "tags = list(ascii_tags_loader(open(sys.argv[1]))); at = tags.index((5, '2A')); "
         "print([t.value for t in tags[at:] if t.code in (0, 3)][:2])",
         base + "-again.dxf"});
    EXPECT_EQ(read, "50 33554457 (1.0, 1.0, 0.0) Narrow\n['N1', 'TEXT']\n");
}
