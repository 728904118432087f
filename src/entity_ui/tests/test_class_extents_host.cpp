/* The extents of every entity class in the console host: each gives its box (but the arc and
 * the tripod, which by their rule add none), ZOOM Extents of a drawing of it alone sets EXTMIN
 * and EXTMAX to that box, and the box of a class that converts to solids takes them in, but
 * for the chords its surfaces are drawn with. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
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
using custuitest::told;

/* Lisp: boxed gives a box (x0 y0 z0 x1 y1 z1) as text, to every digit ("none" for nil);
 * solids-box the box of the 3D solids after the mark, which it erases. */
const char kBoxHelpers[] =
    "(arxload \"ovtestcustui.arx\")\n"
    "(defun boxed (b) (if b (apply 'strcat (mapcar '(lambda (x) (strcat \" \" (ovt_digits x))) "
    "b)) \"none\"))\n"
    "(defun joined (a b) (if a (append (mapcar 'min (list (nth 0 a) (nth 1 a) (nth 2 a)) (list "
    "(nth 0 b) (nth 1 b) (nth 2 b))) (mapcar 'max (list (nth 3 a) (nth 4 a) (nth 5 a)) (list "
    "(nth 3 b) (nth 4 b) (nth 5 b)))) b))\n"
    "(defun solids-box (mark / e n b) (setq e (entnext mark)) (while e (setq n (entnext e)) (if "
    "(= (cdr (assoc 0 (entget e))) \"3DSOLID\") (progn (setq b (joined b (ovt_extents e))) "
    "(entdel e))) (setq e n)) b)\n";

/* The six numbers the log shows after "key: ", none when it shows "none" or no six. */
std::vector<double> boxShown(const std::string& log, const std::string& key) {
    std::istringstream words(cadtest::shown(log, key));
    std::vector<double> box;
    for (double value; words >> value;)
        box.push_back(value);
    return box.size() == 6 ? box : std::vector<double>();
}

/* How far a class's solids may reach beyond its box, in parts of its largest side: its arcs
 * are drawn as chords, which stay within the surface (a sixteenth of a turn's chord 2% of the
 * radius inside its arc), and a mitered pipe's cut ends reach past its axis's ends. */
const double kChordTolerance = 0.05;
/* How near EXTMIN and EXTMAX are to the entity's box, in parts of its largest side. */
const double kSameExtents = 1e-9;
/* The extents of a drawing of nothing that has extents. */
const double kNoExtents = 1e20;
/* The classes that add no extents. */
const char* const kWithoutExtents[] = {"arc", "tripod"};

TEST(CustUiExtents, EveryClassGivesItsBoxAndZoomExtentsTakesItIn) {
    std::string script = std::string(kHelpers) + kBoxHelpers;
    for (const ClassCase& c : kClasses) {
        script += made(c) + "ZOOM\nE\n" +
                  told(c, "extents", "(boxed (append (getvar \"EXTMIN\") (getvar \"EXTMAX\")))") +
                  told(c, "box", "(boxed (ovt_extents e))");
        if (c.solids > 0)
            script += "COPYASACIS\n!e\n\n" + told(c, "solids", "(boxed (solids-box e))");
        script += "(entdel e)\n";
    }
    int status = -1;
    const std::string log = runScript("class_extents", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.label);
        const std::string label = c.label;
        const std::vector<double> box = boxShown(log, label + " box"),
                                  extents = boxShown(log, label + " extents");
        ASSERT_EQ(box.size(), 6u) << cadtest::shown(log, label + " box");
        ASSERT_EQ(extents.size(), 6u) << cadtest::shown(log, label + " extents");
        if (std::find(std::begin(kWithoutExtents), std::end(kWithoutExtents), label) !=
            std::end(kWithoutExtents)) {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(extents[i], i < 3 ? kNoExtents : -kNoExtents) << i;
            continue;
        }
        double side = 0.0;
        for (int axis = 0; axis < 3; ++axis)
            side = std::fmax(side, box[axis + 3] - box[axis]);
        EXPECT_GT(side, 0.0);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(extents[i], box[i], kSameExtents * side) << i;
        if (c.solids == 0)
            continue;
        const std::vector<double> solids = boxShown(log, label + " solids");
        ASSERT_EQ(solids.size(), 6u) << cadtest::shown(log, label + " solids");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(solids[axis], box[axis] - kChordTolerance * side) << axis;
            EXPECT_LE(solids[axis + 3], box[axis + 3] + kChordTolerance * side) << axis;
        }
    }
}

} // namespace
