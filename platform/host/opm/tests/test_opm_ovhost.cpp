/* The Properties palette in the console host: a module adds properties to the round pipe's
 * class; PROPERTIES shows two selected pipes with "*VARIES*" where they differ, sets a value
 * on both, and shows nothing of the module once it is unloaded. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ovhost_run.h"

namespace {

// Runs ovhost on a script that changes the drawing, ended by QUIT answered No; answers its exit
// status, the log in log.
int runScript(const char* script, std::string& log) {
    std::remove("palette.log");
    const int status =
        ovtest::runHost(ovtest::quitting({"--log", "palette.log"}, "palette", script));
    log = ovtest::readFile("palette.log");
    return status;
}

const char kPipes[] =
    "(arxload \"ov_custdb.dbx\")\n"
    "(arxload \"ovtestopm.arx\")\n"
    "(foreach pipe '(((0 0 0) (10 0 0) 0.5) ((0 5 0) (10 5 0) 0.75))\n"
    "  (entmake (list '(0 . \"OV_CYLINDER\") '(100 . \"AcDbEntity\") '(8 . \"0\")\n"
    "                 '(100 . \"Ov_Cylinder\") '(280 . 0) (cons 10 (car pipe))\n"
    "                 (cons 11 (cadr pipe)) (cons 40 (caddr pipe)) '(170 . 2) '(171 . 16)\n"
    "                 '(172 . 0) '(173 . 0))))\n"
    "(setq pipes (ssget \"_X\" '((0 . \"OV_CYLINDER\"))))\n"
    "(sssetfirst nil pipes)\n";

} // namespace

TEST(PaletteInHost, ShowsTwoPipesAndSetsTheValueOnBoth) {
    std::string log;
    const std::string script =
        std::string(kPipes) +
        "PROPERTIES\n"
        "Radius = 1.25\n"
        "\n"
        "(foreach i '(0 1)\n"
        "  (if (/= (cdr (assoc 40 (entget (ssname pipes i)))) 1.25) (exit)))\n"
        "(princ \"\\nboth pipes changed\")\n"
        "(arxunload \"ovtestopm.arx\")\n"
        "PROPERTIES\n"
        "\n";
    ASSERT_EQ(runScript(script.c_str(), log), 0) << log;
    const char kShown[] = "Properties of 2 objects (Ov_Cylinder):\n"
                          "[Test properties]\n"
                          "  [Pipe]\n"
                          "    Radius = *VARIES*\n"
                          "    Segments = 16 (read-only)\n";
    const char kSet[] = "Properties of 2 objects (Ov_Cylinder):\n"
                        "[Test properties]\n"
                        "  [Pipe]\n"
                        "    Radius = 1.2500\n";
    const char kGone[] = "Properties of 2 objects (Ov_Cylinder):\n"
                         "Enter name=value";
    size_t shown = log.find(kShown);
    size_t set = log.find(kSet, shown);
    size_t changed = log.find("both pipes changed", set);
    ASSERT_NE(changed, std::string::npos) << log;
    // Once the module is gone its properties are too, removed by the host.
    EXPECT_NE(log.find(kGone, changed), std::string::npos) << log;
}

TEST(PaletteInHost, RefusedEditsEndTheCommandAsFailed) {
    std::string log;
    const std::string script = std::string(kPipes) + "PROPERTIES\n"
                                                     "Segments=3\n"
                                                     "Radius=wide\n"
                                                     "Radius\n"
                                                     "\n";
    EXPECT_EQ(runScript(script.c_str(), log), 1) << log;
    for (const char* complaint :
         {"\"Segments\" is read-only.", "\"wide\" is not a value of \"Radius\".",
          "Enter name=value, or an empty line to end."})
        EXPECT_NE(log.find(complaint), std::string::npos) << complaint << "\n" << log;
}
