/* The entity classes at sizes far from the usual in the console host: every class scaled by a
 * billionth to a billion reopens whole from the drawing file, and every class scaled by a
 * billionth to a hundred-thousandth plots something. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_cases.h"
#include "custui_host_util.h"

namespace {

using custuitest::ClassCase;
using custuitest::kClasses;
using custuitest::kHelpers;
using custuitest::made;
using custuitest::runScript;
using custuitest::strokes;
using custuitest::told;

/* Lisp that prints a line of the tag and, for every entity of the drawing, its handle and
 * name. */
const char kListed[] =
    "(defun listed (tag / e s) (setq s tag e (entnext)) (while e (setq s (strcat s \" \" (cdr "
    "(assoc 5 (entget e))) \"=\" (cdr (assoc 0 (entget e)))) e (entnext e))) (princ (strcat "
    "\"\\n\" s \"\\n\")) (princ))\n";

/* Every class scaled about the origin by a billionth to a billion (each vector and normal it
 * holds of length 1 still) saves into a drawing file that opens again whole: every entity of
 * its class under its handle, none kept as a proxy. */
TEST(CustUiSizes, EveryClassScaledFarFromItsSizeReopensWholeFromADrawingFile) {
    const char* const scales[] = {"1e-9", "3e-6", "1e-3", "1e3", "1e6", "1e9"};
    std::string script = std::string(kHelpers) + kListed;
    for (const char* scale : scales) {
        for (const ClassCase& c : kClasses)
            script += made(c) + "SCALE\nL\n\n0,0,0\n" + scale + "\n";
    }
    script += "(listed \"saved\")\nSAVEAS Dwg class_scales.dwg\nOPEN class_scales.dwg\n" +
              std::string(kListed) + "(listed \"opened\")\n";
    int status = -1;
    const std::string log = runScript("class_scales", script, &status);
    ASSERT_EQ(status, 0) << log;
    const std::string saved = cadtest::shown(log, "saved");
    EXPECT_EQ(saved.find("ACAD_PROXY"), std::string::npos) << saved;
    EXPECT_EQ(cadtest::shown(log, "opened"), saved) << log;
    EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
}

/* Every class scaled about the origin by a billionth to a hundred-thousandth (sizes it
 * converts and saves at) plots at least one stroke, alone in the drawing, seen from off the
 * axes (a port circle seen edge-on draws nothing at any size). */
TEST(CustUiSizes, EveryClassPlotsAtTheSmallestSizes) {
    const char* const scales[] = {"1e-9", "1e-7", "1e-5"};
    std::string script = kHelpers;
    std::vector<std::string> plots;
    for (const char* scale : scales) {
        for (const ClassCase& c : kClasses) {
            plots.push_back(std::string("class_plot_") + std::to_string(plots.size()) + ".svg");
            script += made(c) + "SCALE\nL\n\n0,0,0\n" + scale + "\n" + "PLOT " + plots.back() +
                      "\n1,-2,3\nWireframe\n(entdel e)\n";
        }
    }
    int status = -1;
    const std::string log = runScript("class_plots", script, &status);
    ASSERT_EQ(status, 0) << log;
    size_t at = 0;
    for (const char* scale : scales) {
        for (const ClassCase& c : kClasses) {
            SCOPED_TRACE(std::string(c.label) + " at " + scale);
            EXPECT_GT(strokes(plots[at++]), 0u);
        }
    }
}

} // namespace
