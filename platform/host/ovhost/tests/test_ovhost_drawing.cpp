/* Tests of the console host where scripts meet the drawing as the host keeps it: the name
 * and state after a save, the viewports CVPORT accepts, groups in saved files, undo of header
 * variables, object snaps, DXF files of other writers opened and saved back, and a drawing
 * on locked layers opened, inserted, attached and undone across. Each runs the host on a
 * script and reads its log; outside readers (ezdxf) judge the files. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

namespace fs = std::filesystem;

/* Runs the host on the script written to folder/name.scr, ended by QUIT answered No for each
 * of the drawings it leaves changed; its log, and its exit status in *status. */
std::string runScript(const std::string& folder, const std::string& name, const std::string& script,
                      int* status, size_t changed = 0) {
    const std::string base = folder + "/" + name;
    *status = ovtest::runHost(ovtest::quitting({"--log", base + ".log"}, base, script, changed));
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

/* Judges each pair of an original DXF file and a save of it with dxf_writers.py (pairs:
 * its --compare arguments): the judge finds no difference in any save of saved. */
void expectSavedAsRead(const std::vector<std::string>& pairs,
                       const std::vector<std::string>& saved) {
    // The judge prints "== <saved>" before what it found different in each file.
    int status = -1;
    const std::string found = ovtest::scriptOutput("platform/host/db/tests/dxf_writers.py", pairs,
                                                   &status, ovtest::Streams::findings);
    for (const std::string& file : saved) {
        const std::string header = "== " + file + "\n";
        const size_t at = found.find(header);
        ASSERT_NE(at, std::string::npos) << found;
        const size_t from = at + header.size();
        EXPECT_EQ(found.substr(from, found.find("== ", from) - from), "") << file;
    }
    EXPECT_EQ(status, 0) << found;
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

/* SAVEAS adds the format's extension to a name without one, and OPEN finds the drawing under
 * it; OPEN tells a drawing file, text DXF and binary DXF by their content, whatever the name's
 * extension says. */
TEST(OvhostDrawing, DrawingsOpenByTheirContentWhateverTheirName) {
    const std::string folder = freshFolder("any_names");
    int status = -1;
    ovtest::outputOf("/usr/bin/python3",
                     {"-c",
                      "import sys, ezdxf\n"
                      "d = ezdxf.new()\nd.modelspace().add_line((0, 0), (3, 4))\n"
                      "d.saveas(sys.argv[1], fmt='bin')",
                      folder + "/binary.dwg"},
                     &status);
    ASSERT_EQ(status, 0);
    const std::string count = "(itoa (sslength (ssget \"X\" '((0 . \"LINE\")))))";
    const std::string names = "(getvar \"DWGNAME\") \"|\" " + count;
    const std::string log = runScript(
        folder, "names",
        "LINE 0,0 3,4\n\nSAVEAS DXf " + folder + "/Mixed Case\nSAVEAS Dwg " + folder +
            "/plain\nSAVEAS DXf " + folder + "/wrongext.dwg\nOPEN " + folder + "/Mixed Case\n" +
            show("mixed", names) + "OPEN " + folder + "/plain\n" + show("plain", names) + "OPEN " +
            folder + "/wrongext.dwg\n" + show("wrongext", names) + "OPEN " + folder +
            "/binary.dwg\n" + show("binary", names),
        &status);
    EXPECT_EQ(status, 0) << log;
    for (const char* shown : {"mixed=Mixed Case.dxf|1\n", "plain=plain.dwg|1\n",
                              "wrongext=wrongext.dwg|1\n", "binary=binary.dwg|1\n"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
    EXPECT_TRUE(fs::exists(folder + "/Mixed Case.dxf"));
    EXPECT_TRUE(fs::exists(folder + "/plain.dwg"));
    EXPECT_EQ(ovtest::readFile(folder + "/wrongext.dwg").substr(0, 12), "  0\nSECTION\n"); // DXF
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
                  &status, 1);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("made=PIPES PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("set=0 PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("undone once=PIPES PIPES\n"), std::string::npos) << log;
    EXPECT_NE(log.find("undone twice=0\n"), std::string::npos) << log;
}

/* BLOCK with nothing selected makes no block and says so: nothing picked, or no selection set
 * left to pick with (Lisp holding every set). The line stays in model space (ezdxf judges). */
TEST(OvhostDrawing, BlockWithNothingSelectedMakesNoBlock) {
    const std::string folder = freshFolder("noblock");
    const std::string script = "LINE 0,0 10,0\n\n"
                               "BLOCK\nPICKED\n0,0\n\n"
                               "(repeat 128 (setq held (cons (ssadd) held)))\n"
                               "BLOCK\nNOSET\n0,0\n"
                               "(setq held nil)\n"
                               "SAVEAS DXf " +
                               folder + "/after.dxf\n";
    int status = -1;
    const std::string log = runScript(folder, "noblock", script, &status);
    EXPECT_EQ(status, 1) << log; // the refused commands are cancelled
    EXPECT_EQ(ovtest::countOf(log, "No objects selected: the block is not made."), 2u) << log;
    EXPECT_NE(log.find("No selection set is left"), std::string::npos) << log;
    EXPECT_EQ(ovtest::outputOf("/usr/bin/python3",
                               {"-c", "import ezdxf; d = ezdxf.readfile('" + folder +
                                          "/after.dxf'); print([b.name for b in d.blocks "
                                          "if not b.name.startswith('*')], "
                                          "[e.dxftype() for e in d.modelspace()])"}),
              "[] ['LINE']\n");
}

/* A drawing whose every entity lies on a locked layer (dxf_corpus.py writes it: each kind the
 * host reads or keeps, in blocks and both spaces) is stored data, which the lock does not
 * stop: it opens from DXF, saves as DXF and as a drawing file that open again, is inserted
 * into a drawing and attached to one, and undo and redo (and LINE's Undo) go over entities on
 * locked layers. A user's edits stay refused there: ERASE and entdel leave every entity. The
 * saves keep every group read (roundtrip_judge.py); the inserted block holds every entity of
 * the drawing's model space, of the same kind on the same layer, after an undo and a redo of
 * the insert. */
TEST(OvhostDrawing, ADrawingOnLockedLayersOpensInsertsAttachesAndUndoes) {
    const std::string folder = freshFolder("locked");
    int status = -1;
    ovtest::scriptOutput("platform/host/db/tests/dxf_corpus.py", {"--write", folder}, &status);
    ASSERT_EQ(status, 0);
    const std::string base = folder + "/locked";
    const std::string count = "(itoa (if (ssget \"X\") (sslength (ssget \"X\")) 0))";
    // How many entities the space shows, and whether the line drawn is erased (undo erases
    // it: not only taken out of the space).
    const std::string lineState = count + " (if (entget line) \" live\" \" erased\")";
    const std::string script =
        "OPEN " + base + ".dxf\n" + show("opened", count) + "ERASE ALL\n\n" +
        show("erased", count) + show("entdel", "(if (entdel (entnext)) \"done\" \"refused\")") +
        "SAVEAS DXf " + base + "-saved.dxf\nSAVEAS Dwg " + base + ".dwg\nOPEN " + base +
        "-saved.dxf\n" + show("saved", count) + "OPEN " + base + ".dwg\n" +
        show("drawing file", count) + "SAVEAS DXf " + base + "-drawing-saved.dxf\n" +
        // A line drawn on the locked current layer (its second segment taken back at once),
        // undone and redone.
        "NEW\nLAYER LOck 0\n\nLINE 0,0 1,1 2,2 Undo\n\n(setq line (entlast))\n" +
        show("drawn", lineState) + "U\n" + show("undone", lineState) + "REDO\n" +
        show("redone", lineState) +
        // The drawing file inserted as a block, the insert undone and redone.
        "INSERT " + base + "\n0,0\n1\n0\nU\n" +
        show("insert undone", "(if (tblsearch \"BLOCK\" \"locked\") \"block\" \"none\")") +
        "REDO\nSAVEAS DXf " + folder + "/inserted.dxf\n" +
        // Attached: the line from (0,0) to (10,5) on the locked layer Pipes is drawn through (8,4).
        "NEW\nXREF Attach locked=" + base + ".dwg\n0,0 1 1 0\n" +
        show("attached", "(cdr (assoc 8 (entget (car (nentselp \"\" '(8 4 0))))))") + "U\n" +
        show("attach undone", count) + "REDO\n" +
        show("attach redone", "(cdr (assoc 8 (entget (car (nentselp \"\" '(8 4 0))))))");
    const std::string log = runScript(folder, "locked", script, &status, 1);
    ASSERT_EQ(status, 0) << log;
    for (const char* shown :
         {"opened=27", "erased=27", "entdel=refused", "saved=27", "drawing file=27", "drawn=1 live",
          "undone=0 erased", "redone=1 live", "insert undone=none", "attached=Pipes",
          "attach undone=0", "attach redone=Pipes"})
        EXPECT_NE(log.find(std::string("\n") + shown + "\n"), std::string::npos) << shown << "\n"
                                                                                 << log;
    const std::string judged =
        ovtest::scriptOutput("platform/host/db/tests/roundtrip_judge.py",
                             {"--compare", base + ".dxf", base + "-saved.dxf", "--compare-drawing",
                              base + ".dxf", base + "-drawing-saved.dxf"},
                             &status, ovtest::Streams::findings);
    EXPECT_EQ(status, 0) << judged;
    const std::string inserted = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import sys, ezdxf\n"
         "read, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])\n"
         "def kinds(entities): return sorted((e.dxftype(), e.dxf.layer) for e in entities)\n"
         "block = saved.blocks.get('locked')\n"
         "print(kinds(read.modelspace()) == kinds(block),\n"
         "      all(saved.layers.get(e.dxf.layer).is_locked() for e in block))\n",
         base + ".dxf", folder + "/inserted.dxf"},
        &status, ovtest::Streams::findings);
    EXPECT_EQ(inserted, "True True\n");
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
    std::vector<std::string> pairs, saved;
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
    expectSavedAsRead(pairs, saved);
}

/* Header variables the host does not model (units, limits, dimension variables, an angle, a
 * text, a pointer) and the groups of layers it does not model (lineweight, plot flag, plot
 * style, material, visual style, true colour, extended data) and a complex linetype's
 * pattern are saved back as read, as DXF and as DXF again after the drawing file: ezdxf
 * reads the same values (dxf_writers.py judges). The entities of the layer marked not to plot are
 * left out of a plot, before the trip and after. */
TEST(OvhostDrawing, HeaderVariablesAndLayerGroupsAreSavedAsRead) {
    const std::string folder = freshFolder("kept_tables");
    const std::string base = folder + "/tables";
    const char* const variables[][2] = {
        {"$INSUNITS", " 70\n6\n"},
        {"$MEASUREMENT", " 70\n1\n"},
        {"$LIMMIN", " 10\n-5.5\n 20\n0.25\n"},
        {"$LIMMAX", " 10\n420\n 20\n297\n"},
        {"$PLIMMIN", " 10\n0\n 20\n0\n"},
        {"$DIMSCALE", " 40\n0.1\n"},
        {"$DIMASZ", " 40\n2.5\n"},
        {"$DIMBLK", "  1\nArchTick\n"},
        {"$ANGBASE", " 50\n90\n"},
        {"$MENU", "  1\n.\n"},
        {"$PUCSORG", " 10\n1\n 20\n2\n 30\n3\n"},
        {"$CMATERIAL", "347\nF1\n"},
        {"$PROJECTNAME", "  1\nPlant\n"},
    };
    std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n";
    for (const auto& variable : variables)
        header += std::string("  9\n") + variable[0] + "\n" + variable[1];
    auto layer = [](const std::string& handle, const std::string& name, const std::string& color,
                    const std::string& groups) {
        return "  0\nLAYER\n  5\n" + handle +
               "\n330\n2\n100\nAcDbSymbolTableRecord\n"
               "100\nAcDbLayerTableRecord\n  2\n" +
               name + "\n 70\n0\n 62\n" + color + "\n  6\nContinuous\n" + groups;
    };
    // Layer "Wide" has every group the host keeps without modelling it (390, 347 and 348 name
    // a plot style placeholder, a material and an object standing for a visual style) and a
    // true colour (with its nearest palette colour); "Hidden" is not plotted.
    const std::string wide = layer("20", "Wide", "30",
                                   "370\n100\n390\nF0\n347\nF1\n348\nF2\n420\n16744448\n"
                                   "1001\nOVTEST\n1000\nkept\n1070\n7\n");
    const std::string hidden = layer("21", "Hidden", "3", "290\n0\n");
    std::ofstream(base + ".dxf")
        << header << "  0\nENDSEC\n"
        << "  0\nSECTION\n  2\nTABLES\n"
           // A complex linetype, its text in a style the host keeps as the record it is.
           "  0\nTABLE\n  2\nLTYPE\n  5\n5\n330\n0\n100\nAcDbSymbolTable\n 70\n2\n"
           "  0\nLTYPE\n  5\n41\n330\n5\n100\nAcDbSymbolTableRecord\n"
           "100\nAcDbLinetypeTableRecord\n  2\nContinuous\n 70\n0\n  3\nSolid\n"
           " 72\n65\n 73\n0\n 40\n0\n"
           "  0\nLTYPE\n  5\n42\n330\n5\n100\nAcDbSymbolTableRecord\n"
           "100\nAcDbLinetypeTableRecord\n  2\nGAS\n 70\n0\n  3\nGas ---GAS---\n"
           " 72\n65\n 73\n3\n 40\n0.95\n 49\n0.5\n 74\n0\n 49\n-0.2\n 74\n2\n 75\n0\n"
           "340\n40\n 46\n0.1\n 50\n0\n 44\n-0.1\n 45\n-0.05\n  9\nGAS\n 49\n-0.25\n"
           " 74\n0\n  0\nENDTAB\n"
           "  0\nTABLE\n  2\nSTYLE\n  5\n6\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "  0\nSTYLE\n  5\n40\n330\n6\n100\nAcDbSymbolTableRecord\n"
           "100\nAcDbTextStyleTableRecord\n  2\nStandard\n 70\n0\n 40\n0\n 41\n1\n 50\n0\n"
           " 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n  0\nENDTAB\n"
           "  0\nTABLE\n  2\nAPPID\n  5\n3\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "  0\nAPPID\n  5\n22\n330\n3\n100\nAcDbSymbolTableRecord\n"
           "100\nAcDbRegAppTableRecord\n  2\nOVTEST\n 70\n0\n  0\nENDTAB\n"
           "  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n2\n"
        << wide << hidden
        << "  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  5\n30\n100\nAcDbEntity\n  8\nWide\n100\nAcDbLine\n"
           " 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
           "  0\nLINE\n  5\n31\n100\nAcDbEntity\n  8\nHidden\n100\nAcDbLine\n"
           " 10\n0\n 20\n5\n 30\n0\n 11\n10\n 21\n5\n 31\n0\n"
           "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
           "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n"
           "  3\nACAD_MATERIAL\n350\nD\n  3\nACAD_PLOTSTYLENAME\n350\nE\n"
           "  0\nDICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n"
           "  3\nSteel\n350\nF1\n"
           "  0\nACDBDICTIONARYWDFLT\n  5\nE\n330\nC\n100\nAcDbDictionary\n281\n1\n"
           "  3\nNormal\n350\nF0\n100\nAcDbDictionaryWithDefault\n340\nF0\n"
           "  0\nACDBPLACEHOLDER\n  5\nF0\n330\nE\n"
           "  0\nMATERIAL\n  5\nF1\n330\nD\n100\nAcDbMaterial\n  1\nSteel\n"
           "  0\nXRECORD\n  5\nF2\n330\nC\n100\nAcDbXrecord\n  1\nstyle\n"
           "  0\nENDSEC\n  0\nEOF\n";
    int status = -1;
    auto plotTo = [](const std::string& file) { return "PLOT\n" + file + "\n0,0,1 Wireframe\n"; };
    const std::string log =
        runScript(folder, "tables",
                  "OPEN " + base + ".dxf\n" + plotTo(base + "-read.svg") + "SAVEAS DXf " + base +
                      "-saved.dxf\nSAVEAS Dwg " + base + ".dwg\nOPEN " + base + ".dwg\n" +
                      plotTo(base + "-drawing.svg") + "SAVEAS DXf " + base + "-drawing-saved.dxf\n",
                  &status);
    ASSERT_EQ(status, 0) << log;
    // The line on "Wide" alone is drawn.
    EXPECT_EQ(ovtest::countOf(ovtest::readFile(base + "-read.svg"), "<path"), 1u) << log;
    EXPECT_EQ(ovtest::countOf(ovtest::readFile(base + "-drawing.svg"), "<path"), 1u) << log;
    expectSavedAsRead({"--compare", base + ".dxf", base + "-saved.dxf", "--compare-drawing",
                       base + ".dxf", base + "-drawing-saved.dxf"},
                      {base + "-saved.dxf", base + "-drawing-saved.dxf"});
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

/* A block reference a file gave a zero z scale (a flat block) moves, copies, rotates, scales
 * and mirrors as any other, and keeps its zero z scale through the drawing file and the DXF
 * saved after it: ezdxf finds the block's line where the edit put it. The mirrored reference
 * (its normal turned over, its position in the coordinates of that normal's plane) opens
 * again where it was and moves on. */
TEST(OvhostDrawing, AReferenceWithAZeroZScaleIsEditedAndKeepsIt) {
    const std::string folder = freshFolder("flat_reference");
    // A line from 0,0 to 2,0 in the block, placed at 5,5.
    std::ofstream(folder + "/flat.dxf")
        << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nFLAT\n 70\n0\n"
           " 10\n0\n 20\n0\n 30\n0\n  3\nFLAT\n"
           "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n"
           "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nINSERT\n  8\n0\n  2\nFLAT\n 10\n5\n 20\n5\n 30\n0\n 43\n0\n"
           "  0\nENDSEC\n  0\nEOF\n";
    struct Case {
        const char* name;
        const char* source; // the file edited: flat, or one saved by a case before
        const char* edit;
        const char* placed; // by placed_lines.py
    };
    const Case cases[] = {
        {"move", "flat", "MOVE !s  0,0 3,4", "z=0.0 (8.0, 9.0, 0.0)-(10.0, 9.0, 0.0)\n"},
        {"copy", "flat", "COPY !s  0,0 3,4",
         "z=0.0 (5.0, 5.0, 0.0)-(7.0, 5.0, 0.0)\nz=0.0 (8.0, 9.0, 0.0)-(10.0, 9.0, 0.0)\n"},
        {"rotate", "flat", "ROTATE !s  5,5 90", "z=0.0 (5.0, 5.0, 0.0)-(5.0, 7.0, 0.0)\n"},
        {"scale", "flat", "SCALE !s  0,0 2", "z=0.0 (10.0, 10.0, 0.0)-(14.0, 10.0, 0.0)\n"},
        {"mirror", "flat", "MIRROR !s  0,0 0,1 Y", "z=0.0 (-5.0, 5.0, 0.0)-(-7.0, 5.0, 0.0)\n"},
        {"moved", "mirror", "MOVE !s  0,0 0,2", "z=0.0 (-5.0, 7.0, 0.0)-(-7.0, 7.0, 0.0)\n"},
    };
    std::string script;
    for (const Case& c : cases) {
        const std::string saved = folder + "/" + c.name;
        script += "OPEN " + folder + "/" + c.source + ".dxf\n(setq s (ssget \"X\"))\n" + c.edit +
                  "\nSAVEAS Dwg " + saved + ".dwg\nOPEN " + saved + ".dwg\nSAVEAS DXf " + saved +
                  ".dxf\n";
    }
    int status = -1;
    const std::string log = runScript(folder, "edits", script, &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("could not be changed"), std::string::npos) << log;
    for (const Case& c : cases) {
        int checked = -1;
        EXPECT_EQ(python("placed_lines.py", folder + "/" + c.name + ".dxf", &checked), c.placed)
            << c.name;
        EXPECT_EQ(checked, 0) << c.name;
    }
}

/* A mirrored arc and an arc made by entmake from a list with an extrusion and a centre in the
 * coordinates of its plane (as entget gives them, and DXF) are saved where they lie: ezdxf,
 * placing them by their extrusion, finds their points there. */
TEST(OvhostDrawing, MirroredAndExtrudedArcsAreSavedWhereTheyLie) {
    const std::string folder = freshFolder("extruded_arcs");
    const std::string base = folder + "/arc";
    // An arc about 5,0 of radius 2 from 0 to 90 degrees.
    std::ofstream(base + ".dxf") << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
                                    "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                    "  0\nARC\n  8\n0\n 10\n5\n 20\n0\n 30\n0\n 40\n2\n"
                                    " 50\n0\n 51\n90\n  0\nENDSEC\n  0\nEOF\n";
    const std::string made = "(entmake '((0 . \"ARC\") (8 . \"0\") (10 1.0 2.0 3.0) (40 . 1.0) "
                             "(50 . 0.0) (51 . 1.5707963267948966) (210 0.0 0.0 -1.0)))\n";
    const std::string centre = "(vl-prin1-to-string (mapcar '(lambda (c) (cdr (assoc c "
                               "(entget (entlast))))) '(10 210)))";
    int status = -1;
    const std::string log = runScript(folder, "mirror",
                                      "OPEN " + base +
                                          ".dxf\n(setq s (ssget \"X\"))\n"
                                          "MIRROR !s  0,0 0,1 Y\n" +
                                          show("mirrored", centre) + made + show("made", centre) +
                                          "SAVEAS DXf " + base + "-saved.dxf\n",
                                      &status);
    ASSERT_EQ(status, 0) << log;
    // entget gives the DXF values: the centres in the coordinates of the plane of -z.
    EXPECT_NE(log.find("\nmirrored=((5.0 0.0 0.0) (0.0 0.0 -1.0))\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nmade=((1.0 2.0 3.0) (0.0 0.0 -1.0))\n"), std::string::npos) << log;
    // Start, middle and end: the arc read, then the mirrored one and the one made, in the saved
    // file (read strictly with a clean audit).
    int judged = -1;
    const std::string points = ovtest::scriptOutput("platform/host/db/tests/world_points.py",
                                                    {base + ".dxf", base + "-saved.dxf"}, &judged);
    EXPECT_EQ(judged, 0);
    EXPECT_EQ(points, "-- 0\nARC (7,0,0) (6.41421,1.41421,0) (5,2,0)\n"
                      "-- 1\nARC (-7,0,0) (-6.41421,1.41421,0) (-5,2,0)\n"
                      "ARC (-2,2,-3) (-1.70711,2.70711,-3) (-1,3,-3)\n");
}

/* Whatever entget answers, entmod takes back unchanged: 64-bit integer groups a file gave
 * (one that fits Lisp's integers, one beyond the reals' exact integers, the smallest one) and
 * binary extended data. The DXF saved after holds the same values, byte for byte. */
TEST(OvhostDrawing, EntmodTakesBack64BitAndBinaryGroupsExactly) {
    const std::string folder = freshFolder("exact_groups");
    const std::string base = folder + "/exact";
    std::ofstream(base + ".dxf")
        << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nAPPID\n"
           "  0\nAPPID\n  2\nPLANT\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
           " 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n3\n 31\n0\n"
           "160\n5\n161\n9007199254740993\n162\n-9223372036854775808\n"
           "  0\nLINE\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
           " 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n3\n 31\n0\n"
           "1001\nPLANT\n1004\n0A1B00FF\n"
           "  0\nENDSEC\n  0\nEOF\n";
    const std::string read = "(setq a (entget (handent \"2A\")) b (entget (handent \"2B\") "
                             "'(\"*\")))\n";
    // The lists as they are, and with a point changed, so that entmod is seen to take them.
    const std::string back =
        show("back", "(vl-prin1-to-string (list (and (entmod a) (entmod b) t)"
                     " (and (entmod (subst '(10 1.0 1.0 0.0) (assoc 10 a) a))"
                     " (entmod (subst '(10 2.0 2.0 0.0) (assoc 10 b) b)) t)))");
    const std::string groups =
        show("groups", "(vl-prin1-to-string (append (mapcar '(lambda (c) (assoc c a)) "
                       "'(160 161 162)) (list (assoc -3 b))))");
    // A value that is no 64-bit integer, or no text of bytes, is refused.
    const std::string refused =
        show("refused", "(vl-prin1-to-string (mapcar '(lambda (g) (vl-catch-all-error-message "
                        "(vl-catch-all-apply 'entmod (list (subst g (assoc (car g) a) a))))) "
                        "'((160 . \"9223372036854775808\") (160 . 1.5))))");
    int status = -1;
    const std::string log = runScript(folder, "exact",
                                      "OPEN " + base + ".dxf\n" + read + groups + back + read +
                                          groups + refused + "SAVEAS DXf " + base + "-saved.dxf\n",
                                      &status);
    ASSERT_EQ(status, 0) << log;
    const std::string shown = "\ngroups=((160 . 5) (161 . \"9007199254740993\") (162 . "
                              "\"-9223372036854775808\") (-3 (\"PLANT\" (1004 . \"0A1B00FF\"))))\n";
    const size_t first = log.find(shown);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(shown, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("\nback=(T T)\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find("\nrefused=(\"bad argument type: consp: (160 . \\\"9223372036854775808\\\")\""
                 " \"bad argument type: consp: (160 . 1.5)\")\n"),
        std::string::npos)
        << log;
    // ezdxf reads the file strictly with a clean audit: the groups' values as written, the
    // binary data's bytes, and the lines moved.
    const std::string saved = base + "-saved.dxf";
    const std::string judged = ovtest::outputOf(
        "/usr/bin/python3",
        {"-c",
         "import ezdxf, sys; from ezdxf.lldxf.tagger import ascii_tags_loader; "
         "d = ezdxf.readfile(sys.argv[1]); a = d.entitydb['2A']; b = d.entitydb['2B']; "
         "print(d.audit().has_errors, tuple(a.dxf.start), tuple(b.dxf.start), "
         "[t.value.hex().upper() for t in b.get_xdata('PLANT')]); "
         "tags = list(ascii_tags_loader(open(sys.argv[1]))); at = tags.index((5, '2A')); "
         "print([(t.code, t.value) for t in tags[at:] if 160 <= t.code <= 169][:3])",
         saved});
    EXPECT_EQ(judged, "False (1.0, 1.0, 0.0) (2.0, 2.0, 0.0) ['0A1B00FF']\n"
                      "[(160, '5'), (161, '9007199254740993'), (162, '-9223372036854775808')]\n");
}

/* The editing commands on a drawing of lines, texts, a block reference with an attribute, a
 * record (an attribute definition) and a line on a locked layer, with a line and a viewport in
 * a paper-space layout (edit_judge.py writes it and judges each save against the same
 * transform applied by ezdxf). ALL takes model space alone: "7 found"; each command leaves the
 * locked line out and says so, and counts the record it cannot change apart; every layout
 * stays as it was; a mirrored text reads forward within the mirror image of its box, and a
 * move, turn or mirror keeps its height and width factor to the bit. U gives back the plain
 * save entity for entity, and REDO the edit. */
TEST(OvhostDrawing, EditingCommandsTakeTheSpaceLeaveLockedLayersAndMirrorTextsIntoPlace) {
    const std::string folder = freshFolder("edits");
    int status = -1;
    ovtest::scriptOutput("platform/host/ovhost/tests/edit_judge.py", {"--write", folder}, &status);
    ASSERT_EQ(status, 0);
    struct Case {
        const char* name;
        const char* edit;
        const char* kind;      // how the judge takes the edit (see edit_judge.py)
        const char* transform; // the transform it expects, as edit_judge.py reads it
        bool all;              // selected with ALL: the 7 entities of model space, not Layout1's
        bool record;           // the record is refused, with its count
    };
    const Case cases[] = {
        {"move", "MOVE ALL\n\n0,0 5,5\n", "inplace", "t 5 5", true, true},
        {"copy", "COPY ALL\n\n0,0 5,5\n", "copy", "t 5 5", true, true},
        {"rotate", "ROTATE ALL\n\n0,0 90\n", "inplace", "r 90", true, true},
        {"scale", "SCALE ALL\n\n0,0 2\n", "inplace", "s 2", true, true},
        {"mirror", "MIRROR ALL\n\n0,0 0,1 N\n", "copy", "m 0 0 0 1", true, true},
        {"mirror across", "MIRROR ALL\n\n0,-1 10,-1 Y\n", "inplace", "m 0 -1 10 -1", true, true},
        {"mirror aslant", "MIRROR ALL\n\n0,0 1,3 Y\n", "inplace", "m 0 0 1 3", true, true},
        {"stretch", "STRETCH C -100,-100 100,100\n\n0,0 5,5\n", "inplace", "t 5 5", false, false},
        {"erase", "ERASE ALL\n\n", "erase", "", true, false},
        {"block", "BLOCK BK 5,5 ALL\n\n", "block:BK", "t -5 -5", true, true},
    };
    const std::string source = folder + "/edits.dxf";
    std::string script = "OPEN " + source + "\nSAVEAS DXf " + folder + "/plain.dxf\n";
    for (const Case& c : cases) {
        const std::string saved = folder + "/" + c.name;
        script += "OPEN " + source + "\n" + show("case", std::string("\"") + c.name + "\"") +
                  c.edit + "SAVEAS DXf " + saved + ".dxf\nU\nSAVEAS DXf " + saved +
                  "-undone.dxf\nREDO\nSAVEAS DXf " + saved + "-redone.dxf\n";
    }
    const std::string log = runScript(folder, "edits", script + show("case", "\"end\""), &status);
    ASSERT_EQ(status, 0) << log;
    const auto judge = [&](std::vector<std::string> arguments) {
        int judged = -1;
        const std::string found =
            ovtest::scriptOutput("platform/host/ovhost/tests/edit_judge.py", arguments, &judged,
                                 ovtest::Streams::findings);
        EXPECT_EQ(judged, 0) << found;
        return found;
    };
    const std::string plain = judge({"--dump", folder + "/plain.dxf"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = folder + "/" + c.name;
        const size_t from = log.find(std::string("\ncase=") + c.name + "\n");
        ASSERT_NE(from, std::string::npos) << log;
        const std::string said = log.substr(from, log.find("\ncase=", from + 1) - from);
        EXPECT_NE(said.find("1 was on a locked layer.\n"), std::string::npos) << said;
        if (c.all) {
            EXPECT_NE(said.find("7 found\n"), std::string::npos) << said;
        }
        EXPECT_EQ(said.find("1 object(s) could not be changed: kept as record(s).\n") !=
                      std::string::npos,
                  c.record)
            << said;
        EXPECT_EQ(judge({"--judge", folder + "/plain.dxf", saved + ".dxf", c.kind, c.transform}),
                  "");
        EXPECT_EQ(judge({"--dump", saved + "-undone.dxf"}), plain);
        EXPECT_EQ(judge({"--dump", saved + "-redone.dxf"}), judge({"--dump", saved + ".dxf"}));
    }
}

/* Last and Previous take the objects of the current space. In model space, with a line of
 * Layout1 made after the last line of model space, MOVE Last moves that model-space line
 * alone. After MOVE ALL in paper space, MSPACE makes model space current: MOVE Previous finds
 * nothing there and moves nothing. An outside reader judges the saves against the drawing
 * before each move. */
TEST(OvhostDrawing, LastAndPreviousTakeTheObjectsOfTheCurrentSpace) {
    const std::string folder = freshFolder("space_picks");
    int status = -1;
    ovtest::scriptOutput("platform/host/ovhost/tests/edit_judge.py", {"--write", folder}, &status);
    ASSERT_EQ(status, 0);
    const std::string base = folder + "/";
    std::string script = "OPEN " + base + "edits.dxf\n";
    // The last line of model space, then the drawing's last line, in Layout1.
    script += "LINE 50,50 60,50\n\n" + show("model", "(cdr (assoc 5 (entget (entlast))))");
    script += "(setvar \"TILEMODE\" 0)\nPSPACE\nLINE 0,0 1,0\n\n(setvar \"TILEMODE\" 1)\n";
    script += "SAVEAS DXf " + base + "last-before.dxf\nMOVE L\n\n0,0 5,5\n";
    script += "SAVEAS DXf " + base + "last.dxf\n";
    // Layout1's objects moved, then Previous asked for in model space.
    script += "(setvar \"TILEMODE\" 0)\nPSPACE\nMOVE ALL\n\n0,0 0,1\n";
    script += "SAVEAS DXf " + base + "previous-before.dxf\n";
    script += "MSPACE\n" + show("cvport", "(itoa (getvar \"CVPORT\"))") + "MOVE P\n\n";
    script += "SAVEAS DXf " + base + "previous.dxf\n";
    const std::string log = runScript(folder, "picks", script, &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("\ncvport=2\n"), std::string::npos) << log;
    const size_t at = log.find("\nmodel=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at + 7, log.find('\n', at + 1) - at - 7);
    const auto moved = [&](const std::string& name, const char* dx, const char* dy,
                           std::vector<std::string> handles) {
        std::vector<std::string> arguments = {"--moved", base + name + "-before.dxf",
                                              base + name + ".dxf", dx, dy};
        arguments.insert(arguments.end(), handles.begin(), handles.end());
        int judged = -1;
        const std::string found =
            ovtest::scriptOutput("platform/host/ovhost/tests/edit_judge.py", arguments, &judged,
                                 ovtest::Streams::findings);
        EXPECT_EQ(judged, 0) << found;
        return found;
    };
    EXPECT_EQ(moved("last", "5", "5", {line}), "");
    EXPECT_EQ(moved("previous", "0", "0", {}), "");
}
