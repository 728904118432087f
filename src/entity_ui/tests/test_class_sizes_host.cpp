/* The entity classes at sizes far from the usual in the console host: every class scaled by a
 * billionth to a billion reopens whole from the drawing file and plots in every draw mode as at
 * its own size, scaled, and every class at a millionth keeps its sizes when moved a billion
 * units away and back. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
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

/* A stroke of an SVG plot: its style (the colour names the class drawn) and the commands of
 * its path with their coordinates on the view box. */
struct Stroke {
    std::string style;
    std::string commands;
    std::vector<double> coordinates;
};

/* The value of the attribute in the element that starts at the position; empty without one. */
std::string attribute(const std::string& svg, size_t element, const std::string& name) {
    const size_t close = svg.find('>', element), at = svg.find(" " + name + "=\"", element);
    if (at == std::string::npos || at > close)
        return std::string();
    const size_t from = at + name.size() + 3;
    return svg.substr(from, svg.find('"', from) - from);
}

/* The strokes of an SVG plot, each path in order. */
std::vector<Stroke> strokesOf(const std::string& svgFile) {
    const std::string svg = cadtest::readFile(svgFile);
    std::vector<Stroke> found;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
        Stroke stroke;
        stroke.style = attribute(svg, at, "style");
        std::istringstream words(attribute(svg, at, "d"));
        for (std::string word; words >> word;) {
            if (std::isalpha(static_cast<unsigned char>(word[0])))
                stroke.commands += word;
            else
                stroke.coordinates.push_back(std::stod(word));
        }
        found.push_back(std::move(stroke));
    }
    return found;
}

/* The colour a stroke is drawn in, as its style gives it. */
std::string strokeColour(const Stroke& stroke) {
    const size_t at = stroke.style.find("stroke:rgb(");
    return at == std::string::npos
               ? stroke.style
               : stroke.style.substr(at + 7, stroke.style.find(')', at) - at - 6);
}

/* How a plot differs from the one it is compared with, stroke by stroke (a plot zooms to the
 * extents, so the plot of a drawing scaled is the same on the view box): empty when every
 * stroke runs through the same commands within a twentieth of the line width, else the first
 * difference with the colour of the stroke. */
std::string strokeDifference(const std::vector<Stroke>& plot, const std::vector<Stroke>& expected) {
    const double kTolerance = 0.05;
    if (plot.size() != expected.size())
        return std::to_string(plot.size()) + " strokes, " + std::to_string(expected.size()) +
               " at size 1";
    for (size_t i = 0; i < plot.size(); ++i) {
        const std::string stroke =
            "stroke " + std::to_string(i) + " in " + strokeColour(expected[i]) + " ";
        if (plot[i].commands != expected[i].commands)
            return stroke + "runs " + plot[i].commands + ", at size 1 " + expected[i].commands;
        for (size_t k = 0; k < plot[i].coordinates.size(); ++k) {
            if (std::fabs(plot[i].coordinates[k] - expected[i].coordinates[k]) > kTolerance)
                return stroke + "coordinate " + std::to_string(k) + " is " +
                       std::to_string(plot[i].coordinates[k]) + ", at size 1 " +
                       std::to_string(expected[i].coordinates[k]);
        }
    }
    return std::string();
}

const char* const kScales[] = {"1", "1e-9", "1e-6", "1e-3", "1e3", "1e6", "1e9"};

/* Whether a scaling keeps the class's symbol sizes, as the class defines it (the single-line
 * runs' line radius, the tripod's shaft and head sizes, the bolt's stem and head): its plot at
 * another size is then not its plot at size 1 scaled. */
bool keepsSymbolSizes(const ClassCase& c) {
    for (const char* name : {"OV_SINGLELINE", "OV_SINGLEARC", "OV_UCS", "OV_BOLT"})
        if (std::string(c.name) == name)
            return true;
    return false;
}

/* The Lisp that makes one entity of each class that keeps its symbol sizes, or of each that
 * does not, in the colour index of its place in the cases plus 1 (a stroke's colour names its
 * class). */
std::string colouredEntities(bool symbolClasses) {
    std::string lisp;
    for (size_t i = 0; i < std::size(kClasses); ++i) {
        if (keepsSymbolSizes(kClasses[i]) == symbolClasses)
            lisp += made(kClasses[i], "(62 . " + std::to_string(i + 1) + ")");
    }
    return lisp;
}

/* Every class scaled about the origin by a billionth to a billion plots, in every draw mode,
 * wireframe or shaded, as it plots at its own size: a drawing of one entity of each class, in
 * colours of their own, scaled, gives a plot that is stroke by stroke the same on the view box as
 * the drawing's plot at size 1, seen from off the axes (a port circle seen edge-on draws nothing at
 * any size). Dash patterns are left out of the comparison: a linetype's dashes are lengths of the
 * drawing, the same at every size of the entities. */
TEST(CustUiSizes, EveryClassPlotsAtEverySizeAsAtItsOwnSizeScaled) {
    const struct {
        const char* label;
        const char* commands;
        const char* plotMode;
    } modes[] = {
        {"wireframe", "SETWIREFRAME\n", "Wireframe"},
        {"centre line", "SETCENTERLINE\n", "Wireframe"},
        {"centre line and wireframe", "SETCENTERWIREFRAME\n", "Wireframe"},
        {"mesh", "SETMESH\n", "Wireframe"},
        {"shaded", "SETCENTERWIREFRAME\n", "Shaded"},
    };
    const std::string entities = colouredEntities(false);
    std::string script = kHelpers;
    for (const char* scale : kScales) {
        script += entities + "SCALE\nALL\n\n0,0,0\n" + scale + "\n";
        for (size_t m = 0; m < std::size(modes); ++m)
            script += std::string(modes[m].commands) + "PLOT class_sizes_" + std::to_string(m) +
                      "_" + scale + ".svg\n1,-2,3\n" + modes[m].plotMode + "\n";
        script += "ERASE\nALL\n\n";
    }
    int status = -1;
    const std::string log = runScript("class_sizes", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (size_t m = 0; m < std::size(modes); ++m) {
        const std::string stem = "class_sizes_" + std::to_string(m) + "_";
        const std::vector<Stroke> own = strokesOf(stem + "1.svg");
        EXPECT_FALSE(own.empty()) << modes[m].label;
        for (size_t k = 1; k < std::size(kScales); ++k)
            EXPECT_EQ(strokeDifference(strokesOf(stem + kScales[k] + ".svg"), own), "")
                << modes[m].label << " at " << kScales[k];
    }
}

/* The colours a plot's strokes are drawn in. */
std::set<std::string> strokeColours(const std::vector<Stroke>& strokes) {
    std::set<std::string> colours;
    for (const Stroke& stroke : strokes)
        colours.insert(strokeColour(stroke));
    return colours;
}

/* Every class that keeps its symbol sizes plots strokes at every size: a drawing of one entity
 * of each, in colours of their own (the tripod draws its axes in theirs), scaled, plots strokes
 * in every colour it plots in at size 1, one at least for each class. */
TEST(CustUiSizes, ClassesKeepingTheirSymbolSizesPlotAtEverySize) {
    const std::string symbols = colouredEntities(true);
    std::string script = kHelpers;
    for (const char* scale : kScales)
        script += symbols + "SCALE\nALL\n\n0,0,0\n" + scale + "\nPLOT symbol_sizes_" + scale +
                  ".svg\n1,-2,3\nWireframe\nERASE\nALL\n\n";
    int status = -1;
    const std::string log = runScript("symbol_sizes", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    const std::set<std::string> own = strokeColours(strokesOf("symbol_sizes_1.svg"));
    EXPECT_GE(own.size(), static_cast<size_t>(std::count_if(std::begin(kClasses),
                                                            std::end(kClasses), keepsSymbolSizes)));
    for (const char* scale : kScales)
        EXPECT_EQ(strokeColours(strokesOf(std::string("symbol_sizes_") + scale + ".svg")), own)
            << scale;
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
    const std::string log = runScript("class_moves", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (const ClassCase& c : kClasses)
        EXPECT_EQ(cadtest::shown(log, std::string(c.label) + " sizes moved"), "kept") << c.label;
}

} // namespace
