/* End-to-end tests of highlight mode in the console host: components picked through the
 * outside selection service (loaded from the product's network directory) or named by a
 * constraint become the highlight set; plots show the other pipes dimmed, an outside reader
 * (ezdxf) finds the module's materials beside an unchanged global material, and the zooms
 * move the view to the components. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "custui_host_util.h"

namespace {

using cadtest::fromEnv;
using cadtest::readFile;
using cadtest::shown;
using custuitest::occurrences;
using custuitest::plot;
using custuitest::runScript;

/* The product's network directory written with backslashes, as a Lisp string's text (a
 * backslash and a double quote escaped): the folder above the modules, whose "bin" holds the
 * selection module. */
std::string networkDirectory() {
    std::string folder = fromEnv("OV_BIN_DIR");
    folder = folder.substr(0, folder.rfind('/'));
    std::string written;
    for (char c : folder)
        written += c == '/'   ? std::string("\\\\")
                   : c == '"' ? std::string("\\\"")
                              : std::string(1, c);
    return written;
}

/* The helpers, defined again in every new drawing. */
std::string defuns() {
    return "(defun pipe (y c) (entmake (list '(0 . \"OV_CYLINDER\") '(100 . \"AcDbEntity\") "
           "'(8 . \"0\") (cons 62 c) '(100 . \"Ov_Cylinder\") '(280 . 0) (list 10 0.0 y 0.0) "
           "(list 11 5.0 y 0.0) '(40 . 0.5) '(170 . 2) '(171 . 16) '(172 . 0) '(173 . 0))) "
           "(entlast))\n"
           "(defun marker (y) (entmake (list '(0 . \"LINE\") (list 10 -2.0 y 0.0) "
           "(list 11 -1.0 y 0.0))) (entlast))\n"
           "(defun show (name value) (princ (strcat \"\\n\" name \": \")) (prin1 value) "
           "(princ \"\\n\") (princ))\n";
}

/* Loads the modules, names the network directory and defines the helpers: pipes of length 5
 * along x at height y in a colour, marker lines for the groups' masters, and show. */
std::string setUp() {
    return "(arxload \"ov_custdb.dbx\")\n"
           "(arxload \"ovtestcad.arx\")\n"
           "(arxload \"ovtestcustui.arx\")\n"
           "(ov_Env_setSes \"OX\" \"" +
           networkDirectory() + "\")\n" + defuns();
}

/* Plant group OV_K1_1 holds a red pipe at height 0, OV_K1_2 a green one at 10; each group's
 * master is a marker line. */
const char* const kTwoGroups =
    "(ov_Group_createFromSelSet \"PIPE\" \"OV_K1_1\" nil (marker 0.0) (ssadd (pipe 0.0 1)))\n"
    "(ov_Group_createFromSelSet \"PIPE\" \"OV_K1_2\" nil (marker 10.0) (ssadd (pipe 10.0 3)))\n";

/* Runs the script with the CAD service loaded and the answers, ended by QUIT answered No for
 * each of the drawings it leaves changed. The stretch filter is built beside the modules, so the
 * user interface loads it without an alert. */
std::string runWithAnswers(const std::string& name, const std::string& script,
                           const std::string& answers, int* status, size_t changed) {
    return runScript(name, script, status, {"--load", "ov_cadsvc.arx"}, changed, answers);
}

/* Strokes of the plot drawn in the colour ("r%,g%,b%" as the plot writes it). */
size_t strokesIn(const std::string& svgFile, const std::string& colour) {
    return occurrences(readFile(svgFile), "stroke:rgb(" + colour + ")");
}

std::string materials(const std::string& dxfFile) {
    return cadtest::scriptOutput("src/entity_ui/tests/check_materials.py", {dxfFile});
}

const char* const kRed = "100%,0%,0%";
const char* const kGreen = "0%,100%,0%";
/* Green a quarter and a half of the way from the black background. */
const char* const kGreenDimmed = "0%,24.705882%,0%";
const char* const kGreenHalfDimmed = "0%,49.803922%,0%";

/* OV_HIGHLIGHTSET picks OV_K1_1: its pipe keeps its colour while the other is dimmed by the
 * luminosity, which OV_HIGHLIGHTLUMINOSITY changes (Enter keeps it, 2 is ignored); the
 * dimmed material carries the dimming and the global material stays as it was saved. */
TEST(HighlightHost, HighlightSetDimsTheOtherPipesAndLeavesTheGlobalMaterialAlone) {
    int status = -1;
    const std::string log = runWithAnswers(
        "hlset",
        setUp() + kTwoGroups + "SAVEAS DXf hlset_before.dxf\n" + "OV_HIGHLIGHTSET\n" +
            plot("hlset_on.svg") + "SAVEAS DXf hlset_on.dxf\n" +
            "OV_HIGHLIGHTLUMINOSITY\n0.5\nOV_HIGHLIGHTLUMINOSITY\n\nOV_HIGHLIGHTLUMINOSITY\n2\n" +
            plot("hlset_half.svg") + "SAVEAS DXf hlset_half.dxf\n" +
            "OV_HIGHLIGHTON\nOV_HIGHLIGHTOFF\n" + plot("hlset_off.svg"),
        "OV_K1_1\n", &status, 0);
    ASSERT_EQ(status, 0) << log;
    /* The module came from the network directory's bin folder, by a path with "/" only. */
    const size_t loaded = log.find("/bin/OV_SELEC.arx loaded.");
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_EQ(log.rfind('\\', loaded), log.rfind('\\', log.rfind('\n', loaded))) << log;
    /* Announced once: not again by the second switch inside the command, nor by
     * OV_HIGHLIGHTON while on. */
    EXPECT_EQ(occurrences(log, "\n Highlight Mode is now ON."), 1u) << log;
    EXPECT_EQ(occurrences(log, "\n Highlight Mode is now OFF."), 1u) << log;
    EXPECT_EQ(occurrences(log, "non-selected components:<0.25>:"), 1u) << log;
    EXPECT_EQ(occurrences(log, "non-selected components:<0.50>:"), 2u) << log;

    const struct {
        const char* file;
        const char* colour;
    } plots[] = {{"hlset_on.svg", kGreenDimmed},
                 {"hlset_half.svg", kGreenHalfDimmed},
                 {"hlset_off.svg", kGreen}};
    for (const auto& p : plots) {
        EXPECT_EQ(strokesIn(p.file, kRed), 4u) << p.file;
        EXPECT_EQ(strokesIn(p.file, p.colour), 4u) << p.file;
    }
    EXPECT_EQ(materials("hlset_before.dxf"), "Global 1 1\n");
    EXPECT_EQ(materials("hlset_on.dxf"),
              "Global 1 1\nOV_CUSTDIMMED 0.25 0.5\nOV_CUSTHIGHLIGHT 1 1\n");
    EXPECT_EQ(materials("hlset_half.dxf"),
              "Global 1 1\nOV_CUSTDIMMED 0.5 0.5\nOV_CUSTHIGHLIGHT 1 1\n");
}

/* OV_HIGHLIGHTSET leaves the view while auto zoom is off and zooms once it is on;
 * OV_HIGHLIGHTSETWITHZOOM and OV_HIGHLIGHTZOOMTOCURRENTSELECTION zoom to the set's pipe. */
TEST(HighlightHost, TheZoomCommandsShowTheHighlightedPipe) {
    int status = -1;
    const std::string log = runWithAnswers(
        "hlzoom",
        setUp() + kTwoGroups + "ZOOM Extents\n(show \"start\" (getvar \"VIEWCTR\"))\n" +
            "OV_HIGHLIGHTSET\n(show \"set\" (getvar \"VIEWCTR\"))\n" +
            "OV_HIGHLIGHTSETWITHZOOM\n(show \"with zoom\" (getvar \"VIEWCTR\"))\n" +
            "ZOOM Extents\nOV_HIGHLIGHTZOOMTOCURRENTSELECTION\n" +
            "(show \"current\" (getvar \"VIEWCTR\"))\n" +
            "(ovt_highlight_autozoom 1)\nOV_HIGHLIGHTSET\n(show \"auto zoom\" (getvar "
            "\"VIEWCTR\"))\n",
        "OV_K1_1\nOV_K1_2\nOV_K1_1\n", &status, 1);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(shown(log, "set"), shown(log, "start")) << log;
    EXPECT_EQ(shown(log, "with zoom"), "(2.5 10.0 0.0)") << log;
    EXPECT_EQ(shown(log, "current"), "(2.5 10.0 0.0)") << log;
    EXPECT_EQ(shown(log, "auto zoom"), "(2.5 0.0 0.0)") << log;
}

/* Without the selection service a highlight command changes nothing: the service's line is
 * printed and, with diagnostics on, the failed check logged. With nothing highlighted the
 * zoom goes nowhere and says so on the host program's standard output, not its command
 * line. */
TEST(HighlightHost, WithoutTheServiceOrASetTheCommandsOnlySaySo) {
    std::remove("hlnone_diag.log");
    std::ofstream("hlnone.scr") << "(arxload \"ov_custdb.dbx\")\n(arxload \"ovtestcad.arx\")\n"
                                   "(ov_Diag_setOutput 2 \"hlnone_diag.log\")\n"
                                   "(ov_Diag_setLevel 1)\n(ov_Diag_setCondition 1)\n"
                                   "OV_HIGHLIGHTSETWITHZOOM\nOV_HIGHLIGHTZOOMTOCURRENTSELECTION\n";
    int status = -1;
    const std::string output = cadtest::outputOf(fromEnv("OV_BIN_DIR") + "/ovhost",
                                                 {"--log", "hlnone.log", "hlnone.scr"}, &status);
    ASSERT_EQ(status, 0) << output;
    const std::string log = readFile("hlnone.log");
    EXPECT_NE(log.find("ov_SelectionFuncPtr_get: OV_SELECT service not loaded."), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Highlight Mode"), std::string::npos) << log;
    EXPECT_NE(readFile("hlnone_diag.log").find("ov_cust.cpp (8122) OV_Assertion failed"),
              std::string::npos);
    EXPECT_NE(output.find("\nNo entities in selection."), std::string::npos) << output;
    EXPECT_EQ(log.find("No entities"), std::string::npos) << log;
}

/* A constraint names components of the drawing and of the drawing it attaches: their plan
 * extents, their highlighting (the attached drawing's pipe keeps its colour) and the zooms
 * to them. A constraint that names nothing, or a group without members, leaves the
 * extents as given. */
TEST(HighlightHost, ConstraintsReachTheAttachedDrawingsComponents) {
    int status = -1;
    const std::string log = runWithAnswers(
        "hlcon",
        setUp() +
            "(ov_Group_createFromSelSet \"PIPE\" \"OV_K2_1\" nil (marker 20.0) (ssadd (pipe 20.0 "
            "5)))\nSAVEAS Dwg hlcon_part.dwg\nNEW\n" +
            defuns() + kTwoGroups +
            "(ov_Group_createFromSelSet \"PIPE\" \"OV_K1_3\" nil (marker 30.0))\n"
            "XREF Attach part=hlcon_part.dwg\n0,0 1 1 0\nSAVEAS Dwg hlcon.dwg\n"
            "(show \"all\" (ovt_selection_extents \"OV_K*\" 1 2 3 4))\n"
            "(show \"none\" (ovt_selection_extents \"OV_NONE\" 1 2 3 4))\n"
            "(show \"no members\" (ovt_selection_extents \"OV_K1_3\" 1 2 3 4))\n"
            "(ovt_highlight_constraint \"OV_K2_*\" 1)\n" +
            plot("hlcon_attached.svg") +
            "(ovt_zoom_constraint \"OV_K1_2\")\n(show \"zoomed\" (getvar \"VIEWCTR\"))\n"
            "(ovt_highlight_autozoom 1)\n(ovt_highlight_constraint \"OV_K1_1\" 0)\n"
            "(show \"auto zoom\" (getvar \"VIEWCTR\"))\n",
        "", &status, 1);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(shown(log, "all"), "(0.0 -0.5 5.0 20.5)") << log;
    EXPECT_EQ(shown(log, "none"), "(1.0 2.0 3.0 4.0)") << log;
    EXPECT_EQ(shown(log, "no members"), "(1.0 2.0 3.0 4.0)") << log;
    EXPECT_EQ(strokesIn("hlcon_attached.svg", "0%,0%,100%"), 4u);
    EXPECT_EQ(strokesIn("hlcon_attached.svg", kGreenDimmed), 4u);
    EXPECT_EQ(strokesIn("hlcon_attached.svg", kRed), 0u);
    EXPECT_EQ(shown(log, "zoomed"), "(2.5 10.0 0.0)") << log;
    EXPECT_EQ(shown(log, "auto zoom"), "(2.5 0.0 0.0)") << log;
}

} // namespace
