/* End-to-end tests through the console host: a script (cad_forms.scr; each result printed
 * on a line of its own as "name: value") loads the test application and calls
 * the library's Lisp forms in a drawing whose line carries extended data with a binary
 * chunk of another application. */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cad_test_util.h"
#include "db_database.h"
#include "host_script.h"

using cadtest::fromEnv;
using cadtest::readFile;
using cadtest::runHost;
using cadtest::shown;

// Builds a drawing whose line carries another application's extended data, runs the form script
// against it, and checks each printed result.
TEST(CadConsoleHost, ScriptsReachTheLispFormsOfTheLibrary) {
    {
        // The drawing: one line with extended data of another application holding a chunk.
        cadtest::Drawing drawing;
        // The high byte 0xff must come out as FF in the dump, not sign-extended.
        char bytes[] = {1, 2, char(0xff)};
        ads_binary chunk = {3, bytes};
        // The string after the binary chunk (1004) checks that readers step over the chunk to
        // reach "after".
        resbuf* xdata = acutBuildList(1001, _T("OTHERAPP"), 1004, &chunk, 1000, _T("after"), 0);
        ads_name line;
        drawing.addLine(line, xdata);
        acutRelRb(xdata);
        // Removes a file left from an earlier run before saving.
        std::remove("cad_chunk.dwg");
        // The block ends here, so the drawing is gone before the host opens the saved file.
        ASSERT_EQ(drawing.db->saveAs(_T("cad_chunk.dwg")), Acad::eOk);
    }
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    std::remove("cad_forms.log");
    // Supplies the answer the host's QUIT prompt asks for, so the run ends without saving.
    std::ofstream("cad_forms.answers") << ovtest::notSaving(1); // the script's QUIT asks
    ASSERT_EQ(runHost({"--open", "cad_chunk.dwg", "--answers", "cad_forms.answers", "--log",
                       "cad_forms.log", source + "/src/cad/host/tests/cad_forms.scr"}),
              0)
        << readFile("cad_forms.log");
    const std::string log = readFile("cad_forms.log");
    // One field of each type the forms read, in the written order.
    EXPECT_EQ(shown(log, "fields"), "((\"A\" 1) (\"B\" 2.5) (\"C\" \"abc\") (\"D\") (\"V\" 1 2 3) "
                                    "(\"P\" (1.0 2.0 3.0)) (\"N\" 7.0) (\"L\" 100000))");
    EXPECT_EQ(shown(log, "xdata"),
              "((\"C\" \"text\") (\"H\" \"1F\") (\"I\" 5) (\"L\" 70000) (\"N\" 0.5) "
              "(\"P\" (1.0 2.0 3.0)) (\"M\" (4.0 5.0 6.0)) (\"D\" (7.0 8.0 9.0)) "
              "(\"O\" (0.0 0.0 1.0)) (\"U\") (\"V\" 1 2))");
    // The xdata form was printed on its way: every type under its own code.
    for (const char* line :
         {"Xhandle(1005)         1F", "Xint(1070)            5", "Xlong(1071)           70000",
          "X3dPoint(1010)        1.000000", "XworldPt(1011)        4.000000",
          "XworldDist(1012)      7.000000", "XworldVect(1013)      0.000000,0.000000,1.000000"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The remaining lines check single results of the script's forms, each under its own name.
    EXPECT_EQ(shown(log, "refused"), "nil");
    EXPECT_EQ(shown(log, "long argument"), "(131072 511)");
    EXPECT_EQ(shown(log, "point"), "(1.0 2.0 3.0)");
    EXPECT_EQ(shown(log, "flat point"), "(1.0 2.0 2.5)");
    EXPECT_EQ(shown(log, "int"), "4464");
    EXPECT_EQ(shown(log, "between"), "T");
    EXPECT_EQ(shown(log, "cross"), "(0.0 0.0 1.0)");
    EXPECT_EQ(shown(log, "real setter"), "nil");
    EXPECT_NE(shown(log, "handle"), "nil");
    EXPECT_EQ(shown(log, "chunk"), "T");
    // The dump must show the other application's chunk as 3 bytes in hex, with the following
    // string on the next line.
    EXPECT_NE(log.find("Xapp(1001)            OTHERAPP\n"
                       "Xbinary(1004)         <Binary chunk: 3 bytes> 0102FF\n"
                       "Xstring(1000)         after\n"),
              std::string::npos)
        << log;
}

// The script writes extended and drawing data to a DXF file; a Python checker reads the file and
// prints its tags for comparison.
TEST(CadConsoleHost, ExtendedAndDrawingDataFormsWriteWhatEzdxfReads) {
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    std::remove("xdata_forms.log");
    std::remove("xdata_forms.dxf");
    ASSERT_EQ(runHost({"--log", "xdata_forms.log", source + "/src/cad/host/tests/xdata_forms.scr"}),
              0)
        << readFile("xdata_forms.log");
    const std::string log = readFile("xdata_forms.log");
    EXPECT_EQ(shown(log, "values"), "(1 7)");
    // NaN and infinities are refused by every writer; the tags below are as before.
    EXPECT_EQ(shown(log, "no nan"), "(nil nil nil nil)");
    EXPECT_EQ(shown(log, "dwg no nan"), "(nil nil)");
    EXPECT_EQ(shown(log, "dwg refused"), "nil");
    EXPECT_EQ(shown(log, "dwg read"), "((\"A\" \"text\") (\"B\" 5) (\"C\" 1.5) (\"L\" 100000) "
                                      "(\"P\" (1.0 2.0 3.0)) (\"DWGIDCODE\" \"ABC12345\"))");

    // Starts at -1, so a checker that never sets it fails the check below.
    int status = -1;
    const std::string tags =
        cadtest::judged("host/tests/xdata_tags.py", {"xdata_forms.dxf"}, &status);
    EXPECT_EQ(status, 0) << tags;
    // Extended data groups sit between 1002 braces; drawing data groups sit between code 2 braces,
    // one line per kind.
    EXPECT_EQ(tags, "1002:{ 1000:F1 1070:1 1070:7 1002:} 1002:{ 1000:F2 1000:new 1002:} "
                    "1002:{ 1000:F3 1040:2.5 1002:} 1002:{ 1000:F4 1011:1,2,3 1002:} "
                    "1002:{ 1000:L 1071:70000 1002:} 1002:{ 1000:H 1005:1F 1002:}\n"
                    "2:{ 1:A 1:text 2:} 2:{ 1:B 70:5 2:} 2:{ 1:C 40:1.5 2:} 2:{ 1:L 90:100000 2:} "
                    "2:{ 1:P 10:1,2,3 2:} 2:{ 1:DWGIDCODE 1:ABC12345 2:}\n");
}

TEST(CadConsoleHost, PropertyFormsMakeLayersColoursAndBlocksAnOutsideReaderSees) {
    const std::string source = fromEnv("OV_TEST_SOURCE_DIR");
    std::remove("props_forms.log");
    std::remove("props_forms.dxf");
    ASSERT_EQ(runHost({"--load", "ov_cadsvc.arx", "--log", "props_forms.log",
                       source + "/src/cad/host/tests/props_forms.scr"}),
              0)
        << readFile("props_forms.log");
    const std::string log = readFile("props_forms.log");
    EXPECT_EQ(shown(log, "layer made again"), "nil");
    EXPECT_EQ(shown(log, "layer colour 256"), "nil");
    EXPECT_EQ(shown(log, "read layer"), "\"PIPES\"");
    EXPECT_EQ(shown(log, "read colour"), "\"3\"");
    EXPECT_EQ(shown(log, "hidden mark"), "1");
    // The text is printed as it stands, format directives and all.
    EXPECT_EQ(shown(log, "printed"), "100%s %d");

    // A line break is put in front so that the checker's first line, like every line of the host
    // log, follows a line break.
    const std::string found =
        "\n" + cadtest::judged("host/tests/check_props_dxf.py", {"props_forms.dxf"}, nullptr);
    EXPECT_EQ(shown(found, "layer PIPES colour"), "1");
    EXPECT_EQ(shown(found, "line"), "layer PIPES colour 3");
    EXPECT_EQ(shown(found, "line OV_HLR"), "1002:{ 1000:HIDDEN 1070:1 1002:}");
    EXPECT_EQ(shown(found, "master block"), "[('POINT', 0)]");
    // "*" and "MARK.1" erase only references of blocks of exactly that name.
    EXPECT_EQ(shown(found, "inserts MARK-1"), "2");
    EXPECT_EQ(shown(found, "inserts MARK.1"), "0");
}

// 300 empty selections exceed the host's 128 sets several times over, so a set that was not freed
// would exhaust them.
TEST(CadConsoleHost, EmptySelectionsDoNotUseUpTheHostsSets) {
    // Each selection picks the line and removes it again: the host makes an empty set, which
    // must be freed, or the host's 128 sets run out.
    const int kSelections = 300;
    std::ostringstream script;
    script << "(arxload \"ovtestcad.arx\")\n"
           << "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value)"
              " (princ \"\\n\") (princ))\n"
           << "LINE 0,0 10,0\n\n";
    // Each round selects ALL, then removes ALL, leaving an empty set.
    for (int i = 0; i < kSelections; ++i)
        script << "(setq last (ovt_select))ALL Remove ALL\n\n";
    // A last selection with the line kept shows that sets can still be made.
    script << "(show \"last empty\" last)\n"
           << "(show \"selected\" (ovt_select))ALL\n\n"
           << "(show \"remaining\" (ov_CADSelSet_getNumRemaining))\n";
    std::remove("empty_selections.log");
    ASSERT_EQ(runHost(ovtest::quitting({"--log", "empty_selections.log"}, "empty_selections",
                                       script.str())),
              0);
    const std::string log = readFile("empty_selections.log");
    EXPECT_EQ(shown(log, "last empty"), "nil");
    EXPECT_EQ(shown(log, "selected"), "1");
    // All 128 sets being free shows that every empty set was released.
    EXPECT_EQ(shown(log, "remaining"), "128");
}

// The pick point (9.9, 0.05) lies nearest the end (10,0) of a line from (0,0) to (10,0).
TEST(CadConsoleHost, SnapPointTriesTheModesInTurn) {
    std::ostringstream script;
    script << "(arxload \"ovtestcad.arx\")\n"
           << "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value)"
              " (princ \"\\n\") (princ))\n"
           << "LINE 0,0 10,0\n\n"
           << "(show \"end\" (ovt_snap '(9.9 0.05 0.0) \"_end\"))\n"
           << "(show \"end first\" (ovt_snap '(9.9 0.05 0.0) \"_end;_mid\"))\n"
           << "(show \"mid first\" (ovt_snap '(9.9 0.05 0.0) \"mid,end\"))\n"
           << "(show \"fallback\" (ovt_snap '(9.9 0.05 0.0) \"_cen;_end\"))\n"
           << "(show \"nothing\" (ovt_snap '(50.0 50.0 0.0) \"_end\"))\n";
    std::remove("snap_point.log");
    ASSERT_EQ(runHost(ovtest::quitting({"--load", "ov_cadsvc.arx", "--log", "snap_point.log"},
                                       "snap_point", script.str())),
              0)
        << readFile("snap_point.log");
    const std::string log = readFile("snap_point.log");
    EXPECT_EQ(shown(log, "end"), "(10.0 0.0 0.0)");
    EXPECT_EQ(shown(log, "end first"), "(10.0 0.0 0.0)");
    // With mid listed first, the midpoint (5,0,0) wins even though the end is nearer.
    EXPECT_EQ(shown(log, "mid first"), "(5.0 0.0 0.0)");
    // A line has no centre, so the next mode, end, is used.
    EXPECT_EQ(shown(log, "fallback"), "(10.0 0.0 0.0)");
    // No mode finds a point near (50,50), so the answer is nil.
    EXPECT_EQ(shown(log, "nothing"), "nil");
}
