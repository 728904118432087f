/* The far sweep: every class converted to solids at sizes 1e-3 to 1000, placed 1,000 to 32,767
 * times its size out on the six half-axes, beside a twin converted at the origin. Each solid
 * keeps its twin's volume, reopens with it from the DXF file and the drawing file, has a
 * transform record in the DXF file exactly where it lies far out for its size (or 32,768 units
 * out), and lies, placed by that record, within its extents in the host (acis_judge.py);
 * the DXF file opened and saved again gives the same bodies, and that file opened and saved
 * once more the same file but for what a save stamps on it (same_file.py; the first open of a
 * drawing saved without its preferences read does the entity module's once-a-drawing upkeep). */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "class_cases.h"
#include "custui_host_util.h"

namespace {

using custuitest::ClassCase;
using custuitest::isSchematicRun;
using custuitest::kClasses;
using custuitest::kHelpers;
using custuitest::made;
using custuitest::runScript;

/* Lisp: the middle and the largest side of a box (x0 y0 z0 x1 y1 z1); sized sets b, c and f
 * for an entity: its extents, their middle and the factor that makes their largest side s;
 * solids-of the handles of the 3D solids after the mark; and solid-lines a line for each 3D
 * solid of the drawing: the tag, its handle, its volume and its extents, to every digit. */
const char kSweepHelpers[] =
    "(arxload \"ovtestcustui.arx\")\n"
    "(defun box-middle (b) (list (/ (+ (nth 0 b) (nth 3 b)) 2.0) (/ (+ (nth 1 b) (nth 4 b)) "
    "2.0) (/ (+ (nth 2 b) (nth 5 b)) 2.0)))\n"
    "(defun box-side (b) (max (- (nth 3 b) (nth 0 b)) (- (nth 4 b) (nth 1 b)) (- (nth 5 b) "
    "(nth 2 b))))\n"
    "(defun sized (e s) (setq b (ovt_extents e) c (box-middle b) f (/ s (box-side b))))\n"
    "(defun solids-of (mark / e h) (setq h \"\" e (entnext mark)) (while e (if (= (cdr (assoc 0 "
    "(entget e))) \"3DSOLID\") (setq h (strcat h \" \" (cdr (assoc 5 (entget e)))))) (setq e "
    "(entnext e))) h)\n"
    "(defun digits (v) (ovt_digits v))\n"
    "(defun solid-lines (tag / e b v) (setq e (entnext)) (while e (if (= (cdr (assoc 0 (entget "
    "e))) \"3DSOLID\") (progn (setq v (ovt_solid_volume e) b (ovt_extents e)) (princ (strcat "
    "\"\\n\" tag \" \" (cdr (assoc 5 (entget e))) \" \" (if v (digits v) \"nil\") (if b (apply "
    "'strcat (mapcar '(lambda (x) (strcat \" \" (digits x))) b)) \"\") \"\\n\")))) (setq e "
    "(entnext e))) (princ))\n";

/* The sizes (largest sides of the entity's box) and how far out the box's middle is placed,
 * in multiples of the size: just below far for its size, past it, and just below 32,768. A
 * solid's size is the largest side of the kernel's quick box of its geometry, which is no
 * smaller than its extents and larger for curved and B-spline faces: past far for its size
 * lies well past, at four times its bound. */
const double kSweepSizes[] = {1e-3, 0.1, 1, 1000};
const double kMultiples[] = {1000, 4096, 32767};
/* How far out, in multiples of its size, a solid lies far out for its size; and how far out
 * any solid lies far out. */
const double kFarMultiple = 1024, kFarDistance = 32768;
const double kHalfAxes[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

/* How near the volumes of a solid and its twin, or of a solid reopened, are. */
const double kTwinVolume = 1e-6;
/* One entity of the sweep: its class, size and place. */
struct SweepCase {
    const ClassCase* c;
    double size;
    double place[3];
};

/* How the DXF file must write a solid of the extents (x0 y0 z0 x1 y1 z1) whose box's middle the
 * conversion placed at the distance (the largest coordinate): with a transform record 32,768
 * or more out, without one nearer than 1,024 times its extents' largest side (its quick box is
 * no smaller), with one from four times that on, and either way between. */
const char* placeWord(double distance, const std::vector<double>& box) {
    double side = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        side = std::fmax(side, box[axis + 3] - box[axis]);
    if (distance >= kFarDistance || distance >= 4 * kFarMultiple * side)
        return "placed";
    return distance < kFarMultiple * side ? "made-there" : "either";
}

/* A number to every digit. */
std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/* A point as the console takes it, to every digit. */
std::string pointAt(const double (&p)[3]) {
    return numberText(p[0]) + "," + numberText(p[1]) + "," + numberText(p[2]);
}

/* An eccentric reducer whose ends are of one radius. */
const ClassCase kEvenEccentricReducer = {
    "even eccentric reducer",
    "OV_CONE",
    "Ov_Cone",
    "(280 . 0) (10 0 0 0) (140 . 1.0) (11 0 0 3) (141 . 1.0) (12 0.4 0 0) (170 . 2) (171 . 16) "
    "(172 . 0) (173 . 0)",
    1,
    true};
/* The classes whose geometry read from a DXF file measures otherwise than the geometry made,
 * swept about far for their size (1,023 to 1,025 times their size): a save of the file read
 * once lost the transform records there. */
const char* const kNearTheBound[] = {"tall head", "semi-elliptical head", "vessel head"};
const double kNearTheBoundMultiples[] = {1023, 1024, 1025};

/* The cases: every class at every size, its multiple and half-axis taken in turn, so that each
 * size meets every multiple and each multiple every half-axis; the flat head of size 1e-3 96
 * units out on the y axis both ways (once refused there); and the classes near the bound, with
 * the even eccentric reducer, at sizes 0.1 and 1 about far for their size. */
std::vector<SweepCase> sweepCases() {
    std::vector<SweepCase> cases;
    size_t turn = 0;
    for (const ClassCase& c : kClasses) {
        if (c.solids == 0 || isSchematicRun(c))
            continue;
        for (const double size : kSweepSizes) {
            const double multiple = kMultiples[turn % std::size(kMultiples)];
            const double(&axis)[3] = kHalfAxes[(turn / std::size(kMultiples)) % 6];
            ++turn;
            SweepCase one{&c, size, {}};
            for (int i = 0; i < 3; ++i)
                one.place[i] = axis[i] * multiple * size;
            cases.push_back(one);
        }
    }
    for (const ClassCase& c : kClasses)
        if (std::string(c.label) == "flat head")
            for (const double y : {96.0, -96.0})
                cases.push_back({&c, 1e-3, {0, y, 0}});
    std::vector<const ClassCase*> nearTheBound = {&kEvenEccentricReducer};
    for (const ClassCase& c : kClasses)
        if (std::find(std::begin(kNearTheBound), std::end(kNearTheBound), std::string(c.label)) !=
            std::end(kNearTheBound))
            nearTheBound.push_back(&c);
    for (const ClassCase* c : nearTheBound)
        for (const double size : {0.1, 1.0})
            for (const double multiple : kNearTheBoundMultiples)
                cases.push_back({c, size, {multiple * size, 0, 0}});
    return cases;
}

/* The script lines that make the case's entity, size it and move its box's middle to the
 * point, convert it and print the handles of its solids under the tag. */
std::string convertedAt(const SweepCase& one, const std::string& point, const std::string& tag) {
    return made(*one.c) + "(sized e " + numberText(one.size) +
           ")\nSCALE\n!e\n\n!c\n!f\nMOVE\n!e\n\n!c\n" + point +
           "\nCOPYASACIS\n!e\n\n(princ (strcat \"\\n" + tag + ":\" (solids-of e) \"\\n\"))\n" +
           "(entdel e)\n";
}

/* What solid-lines printed under the tag, by handle: the volume (NaN for none) and extents. */
struct SolidLine {
    double volume = std::nan("");
    std::vector<double> box;
};
std::map<std::string, SolidLine> solidLines(const std::string& log, const std::string& tag) {
    std::map<std::string, SolidLine> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string said, handle, volume;
        if (!(words >> said >> handle >> volume) || said != tag)
            continue;
        SolidLine& solid = lines[handle];
        solid.volume = volume == "nil" ? std::nan("") : std::stod(volume);
        for (double corner; words >> corner;)
            solid.box.push_back(corner);
    }
    return lines;
}

/* The handles the log lists after "tag:". */
std::vector<std::string> handlesOf(const std::string& log, const std::string& tag) {
    std::vector<std::string> handles;
    std::istringstream words(cadtest::shown(log, tag));
    for (std::string handle; words >> handle;)
        handles.push_back(handle);
    return handles;
}

TEST(CustUiAcis, SolidsFarOutForTheirSizeAreWrittenPlacedAtEverySize) {
    const std::string helpers = std::string(kHelpers) + kSweepHelpers;
    const std::vector<SweepCase> cases = sweepCases();
    std::string script = helpers;
    for (size_t n = 0; n < cases.size(); ++n) {
        const std::string tag = "case " + std::to_string(n);
        script += convertedAt(cases[n], pointAt(cases[n].place), tag + " far") +
                  convertedAt(cases[n], "0,0,0", tag + " origin");
    }
    script += "(solid-lines \"made\")\nSAVEAS DXf acis_sweep.dxf\nSAVEAS Dwg acis_sweep.dwg\n"
              "OPEN acis_sweep.dxf\n" +
              helpers +
              "(solid-lines \"DXF\")\nSAVEAS DXf acis_sweep_again.dxf\nOPEN acis_sweep_again.dxf\n"
              "SAVEAS DXf acis_sweep_third.dxf\nOPEN acis_sweep.dwg\n" +
              helpers + "(solid-lines \"drawing_file\")\n";
    int status = -1;
    const std::string log = runScript("acis_sweep", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (const char* fault : {"does not read back", "cannot be read", "cannot be converted"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    const auto madeLines = solidLines(log, "made");
    std::ofstream places("acis_sweep_places.txt");
    for (size_t n = 0; n < cases.size(); ++n) {
        const SweepCase& one = cases[n];
        SCOPED_TRACE(std::string(one.c->label) + " of size " + std::to_string(one.size) + " at " +
                     pointAt(one.place));
        const std::string tag = "case " + std::to_string(n);
        const std::vector<std::string> far = handlesOf(log, tag + " far"),
                                       origin = handlesOf(log, tag + " origin");
        ASSERT_EQ(far.size(), (size_t)one.c->solids) << log;
        ASSERT_EQ(origin.size(), far.size()) << log;
        double farVolume = 0.0, originVolume = 0.0;
        for (size_t i = 0; i < far.size(); ++i) {
            ASSERT_EQ(madeLines.count(far[i]), 1u);
            ASSERT_EQ(madeLines.count(origin[i]), 1u);
            farVolume += madeLines.at(far[i]).volume;
            originVolume += madeLines.at(origin[i]).volume;
            const double distance =
                std::fmax(std::fabs(one.place[0]),
                          std::fmax(std::fabs(one.place[1]), std::fabs(one.place[2])));
            for (const auto& [handle, at] :
                 {std::pair(far[i], distance), std::pair(origin[i], 0.0)}) {
                const std::vector<double>& box = madeLines.at(handle).box;
                ASSERT_EQ(box.size(), 6u);
                places << handle << " " << placeWord(at, box);
                for (const double corner : box)
                    places << " " << numberText(corner);
                places << "\n";
            }
        }
        EXPECT_GT(originVolume, 0.0);
        EXPECT_NEAR(farVolume, originVolume, kTwinVolume * originVolume);
    }
    places.close();
    for (const char* tag : {"DXF", "drawing_file"}) {
        SCOPED_TRACE(tag);
        const auto reopened = solidLines(log, tag);
        EXPECT_EQ(reopened.size(), madeLines.size());
        for (const auto& [handle, solid] : madeLines) {
            ASSERT_EQ(reopened.count(handle), 1u) << handle;
            EXPECT_NEAR(reopened.at(handle).volume, solid.volume, kTwinVolume * solid.volume)
                << handle;
        }
    }
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/acis_judge.py",
                                    {"--places", "acis_sweep_places.txt", "acis_sweep.dxf"},
                                    nullptr, ovtest::Streams::findings),
              "== acis_sweep.dxf\n");
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/same_bodies.py",
                                    {"acis_sweep.dxf", "acis_sweep_again.dxf"}, nullptr,
                                    ovtest::Streams::findings),
              "== acis_sweep_again.dxf\n");
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/same_file.py",
                                    {"acis_sweep_again.dxf", "acis_sweep_third.dxf"}, nullptr,
                                    ovtest::Streams::findings),
              "== acis_sweep_third.dxf\n");
}

} // namespace
