/* The entity classes at sizes far from the usual in the console host: every class scaled by a
 * billionth to a billion reopens whole from the drawing file, every class scaled by a
 * billionth to a hundred-thousandth plots something, and every class at a millionth keeps its
 * sizes when moved a billion units away and back. */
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

/* Lisp that answers the real values of the entity's data list (its sizes, with any angles), in
 * order, and the word "kept" when each value of the second such list is within a billionth of
 * the first's, else each value that moved with what it became. */
const char kSizes[] =
    "(defun sizes (e / r) (foreach p (entget e) (if (eq (type (cdr p)) 'REAL) (setq r (cons "
    "(cdr p) r)))) (reverse r))\n"
    "(defun drifted (a b / s) (setq s \"\") (while a (if (> (abs (- (car a) (car b))) (* 1e-9 "
    "(abs (car a)))) (setq s (strcat s (rtos (car a) 1 8) \">\" (rtos (car b) 1 8) \" \"))) "
    "(setq a (cdr a) b (cdr b))) (if (= s \"\") \"kept\" s))\n";

/* Every class at a millionth of its size (scaled about the origin) moved a billion units along
 * each axis and back keeps its sizes: a move is exact on sizes however far out it goes. */
TEST(CustUiSizes, EveryClassAtASmallSizeMovedFarAndBackKeepsItsSizes) {
    std::string script = std::string(kHelpers) + kSizes;
    for (const ClassCase& c : kClasses) {
        script += made(c) + "SCALE\nL\n\n0,0,0\n1e-6\n(setq before (sizes e))\n" +
                  "MOVE\nL\n\n0,0,0\n1e9,1e9,1e9\nMOVE\nL\n\n0,0,0\n-1e9,-1e9,-1e9\n" +
                  told(c, "sizes moved", "(drifted before (sizes e))") + "(entdel e)\n";
    }
    int status = -1;
    const std::string log = runScript("class_moves", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (const ClassCase& c : kClasses)
        EXPECT_EQ(cadtest::shown(log, std::string(c.label) + " sizes moved"), "kept") << c.label;
}

} // namespace
