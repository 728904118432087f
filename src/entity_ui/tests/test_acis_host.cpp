/* The entity classes converted to the host's solids in the console host and handed on as DXF:
 * one drawing holds an entity of each class the module registers, each copied as solids by
 * COPYASACIS (the original then erased) and, where the class has it, one more replaced by its
 * solid with REPLACEWITHACIS; the drawing saved as DXF, every body in it is judged by the
 * judge of ACIS bodies (acis_judge.py) as another reader loads it. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "class_cases.h"
#include "custui_host_util.h"

namespace {

using custuitest::addJudgedPairs;
using custuitest::ClassCase;
using custuitest::isSchematicRun;
using custuitest::judgedClean;
using custuitest::kClasses;
using custuitest::kHelpers;
using custuitest::made;
using custuitest::occurrences;
using custuitest::runScript;
using custuitest::savedAround;
using custuitest::told;
using custuitest::undoJudged;
using custuitest::undoneShown;

TEST(CustUiAcis, EveryClassConvertedToSolidsSavesBodiesAnotherReaderLoads) {
    std::string script = kHelpers;
    for (const ClassCase& c : kClasses) {
        script += made(c) + "COPYASACIS\nL\n\n" + told(c, "copied", "(itoa (solids-after e))") +
                  "(entdel e)\n";
        if (c.replaced)
            script += made(c) + "REPLACEWITHACIS\nL\n\n" +
                      told(c, "replaced", "(cdr (assoc 0 (entget e)))");
    }
    script += "SAVEAS DXf acis_classes.dxf\n";
    int status = -1;
    const std::string log = runScript("acis_classes", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.label);
        const std::string label = std::string("\n") + c.label;
        EXPECT_EQ(occurrences(log, label + " copied: " + std::to_string(c.solids) + "\n"), 1u)
            << log;
        if (c.replaced) {
            EXPECT_EQ(occurrences(log, label + " replaced: 3DSOLID\n"), 1u) << log;
        }
    }
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/acis_judge.py", {"acis_classes.dxf"},
                                    nullptr, ovtest::Streams::findings),
              "== acis_classes.dxf\n");
}

/* Lisp that prints, for every 3D solid of the drawing, a line of the tag, its handle and its
 * volume as a live solid to 9 digits (nil for one that is not). */
const char kVolumes[] =
    "(defun volumes (tag / e v) (setq e (entnext)) (while e (if (= (cdr (assoc 0 (entget e))) "
    "\"3DSOLID\") (progn (setq v (ovt_solid_volume e)) (princ (strcat \"\\n\" tag \" \" "
    "(cdr (assoc 5 (entget e))) \" \" (if v (rtos v 1 8) \"nil\") \"\\n\")))) "
    "(setq e (entnext e))) (princ))\n";

// How near the volumes of one solid are, as the kernel integrates them (to 1e-6 of the
// volume: the faces of the same surfaces are parametrised apart once read back).
const double kSameVolume = 1e-6;

/* The volumes the log gives under the tag, by handle; a solid that was no live solid has
 * NaN. */
std::map<std::string, double> volumesOf(const std::string& log, const std::string& tag) {
    std::map<std::string, double> volumes;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string said, handle, volume;
        if (words >> said >> handle >> volume && said == tag)
            volumes[handle] = volume == "nil" ? std::nan("") : std::stod(volume);
    }
    return volumes;
}

/* A placement the classes are swept at: scaled about the origin, turned about an axis through
 * it (the z axis of the UCS whose X axis and XY plane the two points give) and moved. */
struct Placement {
    const char* scale;
    const char* onX;
    const char* onY;
    const char* angle;
    const char* place;
};

/* Sizes from a millionth to a thousand times the usual, off the axes at two rotations, and
 * plants drawn in millimetres at site coordinates: sizes 1 to 1000 at 5e5, 1e6 and 1e7 from the
 * origin, and size 1 at 1e8 (size 1 at the origin is swept by the tests above). */
const Placement kPlacements[] = {
    {"1e-6", "1,2,2", "-2,1,0", "37", "0,0,0"},    {"1e-6", "3,-1,2", "1,3,0", "113", "0,0,0"},
    {"1e-3", "1,2,2", "-2,1,0", "37", "0,0,0"},    {"1e3", "3,-1,2", "1,3,0", "113", "0,0,0"},
    {"100", "1,2,2", "-2,1,0", "37", "4e5,3e5,0"}, {"1", "1,2,2", "-2,1,0", "37", "4e5,3e5,0"},
    {"10", "3,-1,2", "1,3,0", "113", "4e5,3e5,0"}, {"1000", "1,2,2", "-2,1,0", "37", "4e5,3e5,0"},
    {"1", "1,2,2", "-2,1,0", "37", "8e5,6e5,0"},   {"10", "3,-1,2", "1,3,0", "113", "8e5,6e5,0"},
    {"100", "1,2,2", "-2,1,0", "37", "8e5,6e5,0"}, {"1000", "3,-1,2", "1,3,0", "113", "8e5,6e5,0"},
    {"1", "1,2,2", "-2,1,0", "37", "8e6,6e6,0"},   {"10", "3,-1,2", "1,3,0", "113", "8e6,6e6,0"},
    {"100", "1,2,2", "-2,1,0", "37", "8e6,6e6,0"}, {"1000", "3,-1,2", "1,3,0", "113", "8e6,6e6,0"},
    {"1", "1,2,2", "-2,1,0", "37", "8e7,6e7,0"},
};

/* The classes whose solids have planar faces on their sides (the box, the ducts and the square to
 * round), also swept at size 1 off the axes 1e8 out above z = 0, turned about two axes: there
 * their conversion was once refused in most directions. */
const char* const kPlanarSided[] = {"box", "duct", "duct bend", "square to round"};
const Placement kPlanarSidedPlacements[] = {
    {"1", "1,2,2", "-2,1,0", "37", "6e7,-8e7,3e7"},
    {"1", "3,-1,2", "1,3,0", "113", "-5e7,5e7,7e7"},
    {"1", "1,2,2", "-2,1,0", "113", "4e7,6e7,8e7"},
};

/* The script lines that make the case's entity at the placement. */
std::string placed(const ClassCase& c, const Placement& at) {
    return made(c) + "SCALE\nL\n\n0,0,0\n" + at.scale + "\nUCS\n3point\n0,0,0\n" + at.onX + "\n" +
           at.onY + "\nROTATE\nL\n\n0,0,0\n" + at.angle + "\nUCS\nWorld\nMOVE\nL\n\n0,0,0\n" +
           at.place + "\n";
}

/* Every class converted at every placement of the sweep, saved as DXF and as a drawing file,
 * each opened again: each solid comes back live with its volume from both, and the DXF saved
 * again from the DXF read holds the same bodies, record for record, under the same
 * identifiers. */
TEST(CustUiAcis, EveryClassConvertedToSolidsReopensLiveAndSavesTheSameBodies) {
    std::string script = std::string(kHelpers) + "(arxload \"ovtestcustui.arx\")\n" + kVolumes;
    size_t solids = 0;
    for (const Placement& at : kPlacements) {
        for (const ClassCase& c : kClasses) {
            if (c.solids == 0 || isSchematicRun(c))
                continue;
            script += placed(c, at) + "COPYASACIS\nL\n\n(entdel e)\n";
            solids += (size_t)c.solids;
        }
    }
    for (const Placement& at : kPlanarSidedPlacements) {
        for (const ClassCase& c : kClasses) {
            if (std::find_if(std::begin(kPlanarSided), std::end(kPlanarSided),
                             [&](const char* label) { return label == std::string(c.label); }) ==
                std::end(kPlanarSided))
                continue;
            script += placed(c, at) + "COPYASACIS\nL\n\n" +
                      told(c, "at 1e8", "(itoa (solids-after e))") + "(entdel e)\n";
            solids += (size_t)c.solids;
        }
    }
    const std::string reload =
        std::string(kHelpers) + "(arxload \"ovtestcustui.arx\")\n" + kVolumes;
    script += "(volumes \"made\")\nSAVEAS DXf acis_reopen_1.dxf\nSAVEAS Dwg acis_reopen.dwg\n"
              "OPEN acis_reopen_1.dxf\n" +
              reload +
              "(volumes \"reopened\")\nSAVEAS DXf acis_reopen_2.dxf\n"
              "SAVEAS Dwg acis_reopen_2.dwg\nOPEN acis_reopen_2.dwg\nSAVEAS DXf acis_reopen_3.dxf\n"
              "OPEN acis_reopen.dwg\n" +
              reload + "(volumes \"opened\")\n";
    int status = -1;
    const std::string log = runScript("acis_reopen", script, &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("does not read back"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
    // A conversion whose solid would not come back says so and makes nothing (one vessel head
    // of one solid at a millionth of its size, at each rotation); every other makes its solids.
    const auto made = volumesOf(log, "made");
    EXPECT_EQ(made.size() + occurrences(log, " cannot be converted to a solid: nothing is made"),
              solids)
        << log;
    EXPECT_LE(occurrences(log, " cannot be converted to a solid: nothing is made"), 2u) << log;
    for (const char* label : kPlanarSided)
        EXPECT_EQ(occurrences(log, std::string("\n") + label + " at 1e8: 1\n"),
                  std::size(kPlanarSidedPlacements))
            << label;
    for (const char* tag : {"reopened", "opened"}) {
        const auto reopened = volumesOf(log, tag);
        EXPECT_EQ(reopened.size(), made.size()) << tag;
        for (const auto& [handle, volume] : made) {
            SCOPED_TRACE(std::string(tag) + " " + handle);
            ASSERT_EQ(reopened.count(handle), 1u);
            EXPECT_GT(volume, 0.0);
            EXPECT_NEAR(reopened.at(handle), volume, kSameVolume * volume);
        }
    }
    // Saved as DXF again from the drawing file the DXF read saved, the bodies are the same.
    for (const char* again : {"acis_reopen_2.dxf", "acis_reopen_3.dxf"}) {
        EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/same_bodies.py",
                                        {"acis_reopen_1.dxf", again}, nullptr,
                                        ovtest::Streams::findings),
                  std::string("== ") + again + "\n");
    }
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/acis_judge.py", {"acis_reopen_2.dxf"},
                                    nullptr, ovtest::Streams::findings),
              "== acis_reopen_2.dxf\n");
}

/* A place far from the origin the solids are carried to and edited at. */
struct FarPlace {
    double x, y, z;
};

/* On the x axis 1e8 out, about 1e9 out off the axes and above z = 0, and 5e9 out off the axes
 * (a northing in millimetres). */
const FarPlace kFarPlaces[] = {{1e8, 0, 0}, {-6e8, 8e8, 1e8}, {3e9, -4e9, 0}};

/* How far from a far place its crossing window reaches on each side. */
const double kWindowReach = 1e6;

/* A point as the console takes it, to every digit. */
std::string pointText(double x, double y, double z) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", x, y, z);
    return text;
}

/* The script lines that edit everything at the far place: ROTATE, MIRROR (in the world and in
 * a UCS turned about two axes), SCALE 2, STRETCH of a crossing window round it, COPY with the
 * originals erased, SCALE 0.5. */
std::string editedAt(const FarPlace& p) {
    const std::string at = pointText(p.x, p.y, p.z);
    return "ROTATE\nALL\n\n" + at + "\n30\nMIRROR\nALL\n\n" + at + "\n" +
           pointText(p.x, p.y + 1, p.z) + "\nY\nUCS\n3point\n" + at + "\n" +
           pointText(p.x + 1, p.y + 2, p.z + 2) + "\n" + pointText(p.x - 2, p.y + 1, p.z) +
           "\nMIRROR\nALL\n\n0,0,0\n0,1,0\nY\nUCS\nWorld\nSCALE\nALL\n\n" + at +
           "\n2\nSTRETCH\nC\n" + pointText(p.x - kWindowReach, p.y - kWindowReach, 0) + "\n" +
           pointText(p.x + kWindowReach, p.y + kWindowReach, 0) +
           "\n\n0,0,0\n10,20,0\nCOPY\nALL\n\n0,0,0\n0,0,100\nERASE\nP\n\nSCALE\nALL\n\n" + at +
           "\n0.5\n";
}

/* Lisp that prints, for every 3D solid of the named block, a line as volumes prints them; and
 * those of the drawing, of the block far_solids and of the block acis_far_solids under the
 * tag, the tag with "_block" and the tag with "_inserted". */
const char kBlockVolumes[] =
    "(defun block-volumes (tag name / v) (foreach e (ovt_block_solids name) (setq v "
    "(ovt_solid_volume e)) (princ (strcat \"\\n\" tag \" \" (cdr (assoc 5 (entget e))) \" \" (if v "
    "(rtos v 1 8) \"nil\") \"\\n\"))) (princ))\n"
    "(defun all-volumes (tag) (volumes tag) (block-volumes (strcat tag \"_block\") \"far_solids\") "
    "(block-volumes (strcat tag \"_inserted\") \"acis_far_solids\"))\n";

/* The volumes the log gives under the tag, in order of size. */
std::vector<double> sortedVolumes(const std::string& log, const std::string& tag) {
    std::vector<double> volumes;
    for (const auto& [handle, volume] : volumesOf(log, tag))
        volumes.push_back(volume);
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

/* Every class's solids, made at sizes 1 and 1000 at the origin, carried from far place to far
 * place and edited at each (editedAt); at the last, copied in place, the originals made a
 * block (its base point there) inserted at another far place, and a DXF file of them saved
 * before inserted there as a block; saved as DXF, opened, saved as a drawing file, opened, and
 * moved back: every solid, those of the blocks too, is live with the volume it was made with
 * at each step (a COPY gives new handles: the volumes are compared in order of size). There a
 * SCALE by 3 about the origin, which would carry them beyond the readers' reach, is refused
 * with a message that says so and changes nothing. ezdxf judges the far bodies; saved again
 * from the drawing file they are the same. */
TEST(CustUiAcis, SolidsMovedFarAndEditedThereKeepTheirBodiesAndVolumes) {
    const std::string helpers =
        std::string(kHelpers) + "(arxload \"ovtestcustui.arx\")\n" + kVolumes + kBlockVolumes;
    std::string script = helpers;
    size_t solids = 0;
    for (const char* size : {"1", "1000"}) {
        for (const ClassCase& c : kClasses) {
            if (c.solids == 0 || isSchematicRun(c))
                continue;
            script += made(c) + "SCALE\nL\n\n0,0,0\n" + size + "\nCOPYASACIS\nL\n\n(entdel e)\n";
            solids += (size_t)c.solids;
        }
    }
    script += "(volumes \"made\")\n";
    std::vector<std::string> tags;
    std::string from = "0,0,0";
    for (const FarPlace& place : kFarPlaces) {
        const std::string at = pointText(place.x, place.y, place.z);
        const std::string tag = "at_" + std::to_string(tags.size());
        script += "MOVE\nALL\n\n" + from + "\n" + at + "\n" + editedAt(place) + "(volumes \"" +
                  tag + "\")\n";
        tags.push_back(tag);
        from = at;
    }
    // The DXF file is inserted after the drawing is saved under another name: a drawing does
    // not insert its own file.
    const std::string elsewhere = pointText(kFarPlaces[1].x, kFarPlaces[1].y, kFarPlaces[1].z);
    script += "(princ \"\\nout of reach:\\n\")\nSCALE\nALL\n\n0,0,0\n3\n"
              "SAVEAS DXf acis_far_solids.dxf\nSAVEAS Dwg acis_far_solids.dwg\nCOPY\nALL\n\n"
              "0,0,0\n0,0,0\nBLOCK\nfar_solids\n" +
              from + "\nP\n\nINSERT\nfar_solids\n" + elsewhere +
              "\n1\n30\nINSERT\nacis_far_solids.dxf\n" + elsewhere +
              "\n1\n0\n(all-volumes \"blocks\")\nSAVEAS DXf acis_far.dxf\nOPEN acis_far.dxf\n" +
              helpers + "(all-volumes \"DXF\")\nSAVEAS Dwg acis_far.dwg\nOPEN acis_far.dwg\n" +
              helpers +
              "(all-volumes \"drawing_file\")\nSAVEAS DXf acis_far_again.dxf\nMOVE\nALL\n\n" +
              from + "\n0,0,0\n(all-volumes \"back\")\n";
    for (const char* tag : {"blocks", "DXF", "drawing_file", "back"})
        for (const char* part : {"", "_block", "_inserted"})
            tags.push_back(std::string(tag) + part);
    int status = -1;
    const std::string log = runScript("acis_far", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (const char* fault : {"does not read back", "cannot be read", "kept as it is",
                              "cannot be converted", "Block not found"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    const std::vector<double> made = sortedVolumes(log, "made");
    ASSERT_EQ(made.size(), solids) << log;
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        const std::vector<double> volumes = sortedVolumes(log, tag);
        ASSERT_EQ(volumes.size(), made.size()) << log;
        for (size_t index = 0; index < made.size(); ++index) {
            EXPECT_GT(made[index], 0.0);
            EXPECT_NEAR(volumes[index], made[index], kSameVolume * made[index]);
        }
    }
    // The scale beyond reach changed none of them and said why.
    const size_t refused = log.find("\nout of reach:\n");
    ASSERT_NE(refused, std::string::npos) << log;
    EXPECT_NE(log.find("\n" + std::to_string(solids) +
                           " object(s) could not be changed: they would lie too far from the "
                           "origin.\n",
                       refused),
              std::string::npos)
        << log.substr(refused);
    EXPECT_EQ(log.find("kept as record(s)", refused), std::string::npos) << log.substr(refused);
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/same_bodies.py",
                                    {"acis_far.dxf", "acis_far_again.dxf"}, nullptr,
                                    ovtest::Streams::findings),
              "== acis_far_again.dxf\n");
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/acis_judge.py", {"acis_far.dxf"},
                                    nullptr, ovtest::Streams::findings),
              "== acis_far.dxf\n");
}

/* A scale the classes are swept at: as the console takes it, and its value. */
struct Scale {
    const char* text;
    double factor;
};

/* A flat head of size 1 turned off the axes: its plate is 1.5e-5 thick. */
const ClassCase kTurnedFlatHead = {
    "turned flat head",
    "OV_DOME",
    "Ov_Dome",
    "(280 . 0) (10 -8 -16 0) (11 0.3 0.4 0.866) (140 . 1.5) (141 . 0.75) (170 . 3) (171 . 16) "
    "(172 . 8) (173 . 0) (174 . 0)",
    1,
    true};

/* Places 1e4 to 3.2e4 from the origin, within the usual places but far for a head of size 1. */
const char* const kFarForItsSize[] = {"0,0,3e4",    "-1e4,-2e4,-3e4",    "1.7e4,-2.3e4,1.1e4",
                                      "0,-3.2e4,0", "2.2e4,2.2e4,2.2e4", "1e4,1e4,1e4",
                                      "-3.1e4,0,0", "1.3e4,2.9e4,-0.7e4"};

/* The turned flat head's volume at size 1: its plate, a disc of radius 1.5 and 1.5e-5 thick. */
const double kTurnedFlatHeadVolume = M_PI * 1.5 * 1.5 * 1.5e-5;

/* A solid far out for its size reopens as it was made: the turned flat head, at sizes 1 and
 * 0.1, converted at each place makes its solid, of its plate's volume, which reopens live from
 * the DXF file and the drawing file with that volume, and whose DXF body another reader finds
 * sound. (Its plate's two circles have a vertex each, the plate's thickness apart: a reader
 * that took the body's size from its vertices alone judged it as a body of size 1e-5 and
 * refused it; and made where it lies, the plate of size 0.1 lost the last bits of its thickness
 * among the coordinates' and read back from the DXF file 2e-6 low.) */
TEST(CustUiAcis, ASolidFarOutForItsSizeConvertsAndReopensWithItsVolume) {
    const Scale sizes[] = {{"0.1", 0.1}, {"1", 1.0}}; // the smaller first, as volumes sort
    std::string script = std::string(kHelpers) + "(arxload \"ovtestcustui.arx\")\n" + kVolumes;
    for (const Scale& size : sizes) {
        for (const char* place : kFarForItsSize)
            script += made(kTurnedFlatHead) + "SCALE\nL\n\n0,0,0\n" + size.text +
                      "\nMOVE\nL\n\n0,0,0\n" + place + "\nCOPYASACIS\nL\n\n(entdel e)\n";
    }
    const std::string reload =
        std::string(kHelpers) + "(arxload \"ovtestcustui.arx\")\n" + kVolumes;
    script += "(volumes \"made\")\nSAVEAS DXf acis_head.dxf\nSAVEAS Dwg acis_head.dwg\n"
              "OPEN acis_head.dxf\n" +
              reload + "(volumes \"DXF\")\nOPEN acis_head.dwg\n" + reload +
              "(volumes \"drawing_file\")\n";
    int status = -1;
    const std::string log = runScript("acis_head", script, &status, {}, 1);
    ASSERT_EQ(status, 0) << log;
    for (const char* fault : {"does not read back", "cannot be read", "cannot be converted"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    for (const char* tag : {"made", "DXF", "drawing_file"}) {
        SCOPED_TRACE(tag);
        std::vector<double> volumes;
        for (const auto& [handle, volume] : volumesOf(log, tag))
            volumes.push_back(volume);
        std::sort(volumes.begin(), volumes.end());
        ASSERT_EQ(volumes.size(), std::size(sizes) * std::size(kFarForItsSize)) << log;
        for (size_t index = 0; index < volumes.size(); ++index) {
            const double size = sizes[index / std::size(kFarForItsSize)].factor;
            const double expected = kTurnedFlatHeadVolume * size * size * size;
            EXPECT_NEAR(volumes[index], expected, kSameVolume * expected) << index;
        }
    }
    EXPECT_EQ(cadtest::scriptOutput("platform/host/db/tests/acis_judge.py", {"acis_head.dxf"},
                                    nullptr, ovtest::Streams::findings),
              "== acis_head.dxf\n");
}

const Scale kScales[] = {{"1e-9", 1e-9}, {"1e-6", 1e-6}, {"1", 1.0}, {"1e6", 1e6}, {"1e9", 1e9}};

/* The volumes are compared within this part of the volume at size 1 times the scale cubed. */
const double kVolumeTolerance = 1e-4;

/* What the helpers print of solids: their count and total volume ("2 1.5E+01"), "empty" for
 * a solid without a body; and of an entity, its name and handle ("OV_BOX 2A"). */
const char kSolidHelpers[] =
    "(arxload \"ovtestcustui.arx\")\n"
    "(defun volume-text (e / v) (if (setq v (ovt_solid_volume e)) (rtos v 1 8) \"empty\"))\n"
    "(defun solids-made (mark / e n v bad) (setq n 0 v 0.0 e (entnext mark)) (while e (if (= "
    "(cdr (assoc 0 (entget e))) \"3DSOLID\") (progn (setq n (1+ n)) (if (ovt_solid_volume e) "
    "(setq v (+ v (ovt_solid_volume e))) (setq bad T)))) (setq e (entnext e))) (if bad "
    "\"empty\" (strcat (itoa n) \" \" (rtos v 1 8))))\n"
    "(defun list-solids (tag / e) (setq e (entnext)) (while e (if (= (cdr (assoc 0 (entget e))) "
    "\"3DSOLID\") (princ (strcat \"\\n\" tag \" \" (cdr (assoc 5 (entget e))) \": \" "
    "(volume-text e)))) (setq e (entnext e))) (princ))\n"
    "(defun named (e) (strcat (cdr (assoc 0 (entget e))) \" \" (cdr (assoc 5 (entget e)))))\n";

/* The Lisp and script lines that make the case's entity and scale it about the origin. */
std::string madeAt(const ClassCase& c, const Scale& scale) {
    return made(c) + "SCALE\nL\n\n0,0,0\n" + scale.text + "\n";
}

/* The count and volume the log shows after "label what: ", split; the count -1 when the log
 * shows none. */
void shownSolids(const std::string& log, const std::string& key, int& count, double& volume) {
    const std::string shown = cadtest::shown(log, key);
    std::istringstream words(shown);
    count = -1;
    volume = 0.0;
    if (!(words >> count >> volume))
        count = -1;
}

/* The lines of the log part that start with the tag, without it. */
std::set<std::string> taggedLines(const std::string& part, const std::string& tag) {
    std::set<std::string> lines;
    std::istringstream in(part);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, tag.size() + 1, tag + " ") == 0)
            lines.insert(line.substr(tag.size() + 1));
    }
    return lines;
}

/* The volumes that the lines of list-solids under the tag give, by handle; a solid without a
 * body has NaN. */
std::map<std::string, double> listedVolumes(const std::string& part, const std::string& tag) {
    std::map<std::string, double> volumes;
    for (const std::string& line : taggedLines(part, tag)) {
        const size_t colon = line.find(": ");
        const std::string volume = line.substr(colon + 2);
        volumes[line.substr(0, colon)] = volume == "empty" ? std::nan("") : std::stod(volume);
    }
    return volumes;
}

/* Whether the log says that the entity ("OV_BOX 2A": its name and handle) cannot be converted;
 * the message names its class ("Ov_Box 2A"). */
bool refusedInLog(const std::string& log, const std::string& entity) {
    const std::string handle = entity.substr(entity.find(' ') + 1);
    return log.find(" " + handle + " cannot be converted to a solid: nothing is made of it.\n") !=
           std::string::npos;
}

/* The pipe drawn out to x = 1e10, beyond which no coordinate of a body is read. */
const ClassCase kFarPipe = {
    "far pipe",
    "OV_CYLINDER",
    "Ov_Cylinder",
    "(280 . 0) (10 0 0 0) (11 1e10 0 0) (40 . 0.5) (170 . 2) (171 . 16) (172 . 0) (173 . 0)",
    1,
    true};

/* The volume above which a solid is one of the sweep's at a billion times its size. */
const double kLargeVolume = 1e18;

/* Whether the sweep replaces the case's entity at the scale: REPLACEWITHACIS converts by the
 * path COPYASACIS takes, so it is swept at the ends and at size 1 only. */
bool replacedAt(const ClassCase& c, const Scale& scale) {
    return c.replaced && (scale.factor < 1e-6 || scale.factor == 1.0 || scale.factor > 1e6);
}

/* Every class at a billionth to a billion times its usual size, and the far pipe, through both
 * conversion commands: each conversion either makes its solids, live with the volume of those
 * at size 1 times the scale cubed (the schematic runs, above: live), or says the entity cannot
 * be converted and makes nothing, REPLACEWITHACIS keeping the entity. The drawing saved as a
 * drawing file and as DXF opens again from each with every solid live at its volume. */
TEST(CustUiAcis, EveryClassAtEverySizeConvertsToItsSolidOrSaysItCannot) {
    std::string script = std::string(kHelpers) + kSolidHelpers;
    std::vector<std::pair<const ClassCase*, const Scale*>> cases;
    for (const Scale& scale : kScales) {
        for (const ClassCase& c : kClasses)
            cases.emplace_back(&c, &scale);
    }
    const Scale unit = {"1", 1.0};
    cases.emplace_back(&kFarPipe, &unit);
    for (const auto& [c, scale] : cases) {
        const std::string at = std::string(" at ") + scale->text;
        script += madeAt(*c, *scale) + told(*c, "entity" + at, "(named e)") + "COPYASACIS\nL\n\n" +
                  told(*c, "copied" + at, "(solids-made e)") + "(entdel e)\n";
        if (replacedAt(*c, *scale))
            script += madeAt(*c, *scale) + "REPLACEWITHACIS\nL\n\n" +
                      told(*c, "replaced" + at,
                           "(strcat (named e) \" \" (if (= (cdr (assoc 0 "
                           "(entget e))) \"3DSOLID\") (volume-text e) \"-\"))");
    }
    script +=
        std::string("(list-solids \"saved\")\nSAVEAS DXf acis_sizes.dxf\n") +
        "SAVEAS Dwg acis_sizes.dwg\nOPEN acis_sizes.dwg\n(princ \"\\n== drawing file\\n\")\n" +
        kSolidHelpers + "(list-solids \"opened\")\n" +
        // Saved under another name, so that opening the DXF asks nothing of the drawing.
        "SAVEAS Dwg acis_sizes_opened.dwg\nOPEN acis_sizes.dxf\n" + "(princ \"\\n== DXF\\n\")\n" +
        kSolidHelpers + "(list-solids \"opened\")\n";
    int status = -1;
    const std::string log = runScript("acis_sizes", script, &status);
    ASSERT_EQ(status, 0) << log;
    size_t refused = 0;
    for (const auto& [c, scale] : cases) {
        const std::string label = c->label, at = std::string(" at ") + scale->text;
        SCOPED_TRACE(label + at);
        int unitCount = 0;
        double unitVolume = 0.0;
        shownSolids(log, label + " copied at 1", unitCount, unitVolume);
        const bool scalesAsACube = !isSchematicRun(*c) && c != &kFarPipe;
        const double expected = unitVolume * std::pow(scale->factor, 3);
        int count = 0;
        double volume = 0.0;
        shownSolids(log, label + " copied" + at, count, volume);
        const std::string entity = cadtest::shown(log, label + " entity" + at);
        if (count == c->solids && c->solids > 0) {
            EXPECT_FALSE(refusedInLog(log, entity)) << entity;
            EXPECT_GT(volume, 0.0);
            if (scalesAsACube) {
                EXPECT_NEAR(volume, expected, kVolumeTolerance * expected);
            }
        } else if (c->solids > 0) {
            EXPECT_EQ(count, 0) << cadtest::shown(log, label + " copied" + at);
            EXPECT_TRUE(refusedInLog(log, entity)) << entity;
            ++refused;
        } else {
            EXPECT_EQ(count, 0);
        }
        if (!replacedAt(*c, *scale))
            continue;
        // The solid takes the entity's handle, or the entity is kept with it.
        std::istringstream replaced(cadtest::shown(log, label + " replaced" + at));
        std::string name, handle, replacedVolume;
        ASSERT_TRUE(replaced >> name >> handle >> replacedVolume);
        if (name == "3DSOLID") {
            EXPECT_FALSE(refusedInLog(log, name + " " + handle));
            const double value = std::stod(replacedVolume);
            EXPECT_GT(value, 0.0);
            if (scalesAsACube) {
                EXPECT_NEAR(value, expected, kVolumeTolerance * expected);
            }
        } else {
            EXPECT_EQ(name, c->name);
            EXPECT_EQ(replacedVolume, "-");
            EXPECT_TRUE(refusedInLog(log, name + " " + handle)) << handle;
        }
    }
    std::printf("\n%zu of %zu conversions by COPYASACIS said they cannot be made\n", refused,
                cases.size());
    const size_t drawingFile = log.find("\n== drawing file\n"), dxf = log.find("\n== DXF\n");
    ASSERT_NE(drawingFile, std::string::npos) << log;
    ASSERT_NE(dxf, std::string::npos) << log;
    const auto saved = listedVolumes(log.substr(0, drawingFile), "saved");
    EXPECT_FALSE(saved.empty());
    // The helper measures a solid on a copy scaled to unit size, which a body read from the
    // DXF at a billion times its size does not always give: such a volume is not compared.
    size_t unmeasured = 0;
    for (const bool fromDxf : {false, true}) {
        const auto opened =
            fromDxf ? listedVolumes(log.substr(dxf), "opened")
                    : listedVolumes(log.substr(drawingFile, dxf - drawingFile), "opened");
        EXPECT_EQ(opened.size(), saved.size());
        for (const auto& [handle, volume] : saved) {
            SCOPED_TRACE(handle);
            ASSERT_EQ(opened.count(handle), 1u);
            EXPECT_GT(volume, 0.0);
            if (fromDxf && std::isnan(opened.at(handle)) && volume > kLargeVolume) {
                ++unmeasured;
                continue;
            }
            EXPECT_NEAR(opened.at(handle), volume, kSameVolume * volume);
        }
    }
    std::printf("%zu solids opened from the DXF at a billion times their size not measured\n",
                unmeasured);
    EXPECT_EQ(log.find("does not read back"), std::string::npos) << log;
}

/* Entities whose conversion makes no solid: a head of no known type (the class gives a solid
 * without a body) and a box of no width or length (the class gives none). */
const ClassCase kUnconvertible[] = {
    {"head of no type", "OV_DOME", "Ov_Dome",
     "(280 . 0) (10 -8 4 0) (11 0 0 1) (140 . 1.5) (141 . 0.75) (170 . 6) (171 . 16) "
     "(172 . 8) (173 . 0) (174 . 0)",
     0, true},
    {"flat box", "OV_BOX", "Ov_Box",
     "(280 . 1) (10 -4 4 0) (140 . 0.0) (141 . 0.0) (11 -4 4 2.5) (142 . 0.0) (143 . 0.0) "
     "(12 0 0 0) (13 1 0 0) (170 . 6) (171 . 3) (172 . 0) (173 . 0)",
     0, true},
};

/* A conversion that cannot make the entity's solid says so and makes nothing: COPYASACIS adds
 * no solid, REPLACEWITHACIS keeps the entity, and the DXF saved holds no 3DSOLID. */
TEST(CustUiAcis, AConversionThatMakesNoSolidSaysSoAndKeepsTheEntity) {
    std::string script = kHelpers;
    for (const ClassCase& c : kUnconvertible) {
        script += made(c) + "COPYASACIS\nL\n\n" + told(c, "copied", "(itoa (solids-after e))") +
                  "REPLACEWITHACIS\nL\n\n" + told(c, "kept", "(cdr (assoc 0 (entget e)))");
    }
    script += "SAVEAS DXf acis_refused.dxf\n";
    int status = -1;
    const std::string log = runScript("acis_refused", script, &status);
    ASSERT_EQ(status, 0) << log;
    for (const ClassCase& c : kUnconvertible) {
        SCOPED_TRACE(c.label);
        const std::string label = std::string("\n") + c.label;
        EXPECT_EQ(occurrences(log, label + " copied: 0\n"), 1u) << log;
        EXPECT_EQ(occurrences(log, label + " kept: " + c.name + "\n"), 1u) << log;
    }
    EXPECT_EQ(occurrences(log, " cannot be converted to a solid: nothing is made of it.\n"),
              2 * std::size(kUnconvertible))
        << log;
    EXPECT_EQ(occurrences(cadtest::readFile("acis_refused.dxf"), "\n3DSOLID\n"), 0u);
}

/* A box of 3e-6 by 2e-6 by 2.5e-6 converts to its own solid (not the block it is cut from),
 * which a drawing file saves and opens again with the drawing's other entities; or, while a
 * file of the host would not give a body of that size back, the conversion says so and makes
 * nothing. */
TEST(CustUiAcis, ASmallBoxConvertsToItsSolidAndOpensAgainFromADrawingFile) {
    const std::string script =
        std::string(kHelpers) + kSolidHelpers +
        "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0 0 0) (11 1 1 0)))\n"
        "(setq e (make '((0 . \"OV_BOX\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . "
        "\"Ov_Box\") (280 . 1) (10 -4e-06 4e-06 0) (140 . 3e-06) (141 . 2e-06) (11 -4e-06 "
        "4e-06 2.5e-06) (142 . 3e-06) (143 . 2e-06) (12 0 0 0) (13 1 0 0) (170 . 6) (171 . 3))))\n"
        "COPYASACIS\nL\n\n(princ (strcat \"\\nsmall box: \" (solids-made e) \"\\n\"))\n"
        "SAVEAS Dwg acis_small.dwg\nOPEN acis_small.dwg\n"
        "(setq x (entnext) kinds \"\") (while x (setq kinds (strcat kinds \" \" (cdr (assoc 0 "
        "(entget x)))) x (entnext x)))\n(princ (strcat \"\\nopened:\" kinds \"\\n\"))\n";
    int status = -1;
    const std::string log = runScript("acis_small", script, &status);
    ASSERT_EQ(status, 0) << log;
    int count = 0;
    double volume = 0.0;
    shownSolids(log, "small box", count, volume);
    const double expected = 3e-6 * 2e-6 * 2.5e-6;
    EXPECT_EQ(count, 1) << log;
    EXPECT_NEAR(volume, expected, kVolumeTolerance * expected);
    EXPECT_EQ(cadtest::shown(log, "opened"), "LINE OV_BOX 3DSOLID") << log;
    EXPECT_EQ(occurrences(log, "cannot be read"), 0u) << log;
}

/* Size 1000 turned off the axes 1e6 from the origin: a plant drawn in millimetres at site
 * coordinates, where a direction's last bit is easily set anew. */
const Placement kFarUndonePlacement = {"1000", "3,-1,2", "1,3,0", "113", "8e5,6e5,0"};
/* The classes whose data hold curves and directions that a record read back could set anew:
 * profiles of arcs, axes given as two points, bends. */
const char* const kFarUndoneClasses[] = {
    "eccentric reducer", "extruded profile", "swept torus", "revolved profile", "elbow",
    "square to round"};

/* U after each conversion gives back the drawing before it, object for object and owners
 * included, to the last bit of each number and body: after REPLACEWITHACIS the entity under its
 * handle with its data, its plant group and that group's extended data, and no solid; after
 * COPYASACIS the drawing without the copies. REDO gives back the drawing after it. A conversion
 * that makes nothing is a step of its own, as every command: U after it names it and takes
 * nothing back (the MOVE before it stays). Every class at size 1 and at 1e3, each entity in a
 * plant group of its own, in a drawing of its own; and the classes of curves and directions
 * far out in one drawing, replaced at once, and the solids then rotated (U and REDO give back
 * the bodies as saved). */
TEST(CustUiAcis, UndoAndRedoOfEachConversionGiveBackTheDrawingsBeforeAndAfter) {
    // Each case in a new drawing of its own, its helpers defined again there.
    const std::string helpers =
        std::string(kHelpers) + "(arxload \"ovtestcad.arx\")\n" +
        "(defun grouped (e n) (entmake '((0 . \"LINE\") (10 0 0 0) (11 0 1 "
        "0))) (ov_Group_createFromSelSet \"PIPE\" n nil (entlast) (ssadd e)))\n";
    std::string script;
    std::vector<std::string> pairs;
    struct Checked {
        std::string base, label, command;
        const char* kind; // what the entity is after the command, its U and its REDO
    };
    std::vector<Checked> checked;
    // The command, run after the lines that draw a new drawing (none: on the drawing the REDO of
    // the case before left); kind is what e is after it.
    const auto convert = [&](const std::string& label, const std::string& drawing,
                             const std::string& command, const char* kind) {
        const std::string name = command.substr(0, command.find('\n'));
        const std::string base =
            "acis_undo_" + std::to_string(checked.size()) + "_" + name.substr(0, 4);
        script += (drawing.empty() ? "" : "NEW\n" + helpers + drawing) +
                  savedAround(base, command) + "(princ (strcat \"\\n" + base +
                  " kind: \" (cdr (assoc 0 (entget e))) \"\\n\"))\n";
        addJudgedPairs(base, pairs);
        checked.push_back({base, label, name, kind});
    };
    // The lines that put e in a plant group of its own.
    const auto grouped = [&checked](size_t index) {
        return "(grouped e \"OV_U" + std::to_string(checked.size()) + "_" + std::to_string(index) +
               "\")\n";
    };
    const std::string copied = "COPYASACIS\n!e\n\n", replaced = "REPLACEWITHACIS\n!e\n\n";
    for (const char* size : {"1", "1e3"}) {
        for (const ClassCase& c : kClasses) {
            const std::string drawn =
                made(c) +
                (std::string(size) == "1" ? "" : "SCALE\nL\n\n0,0,0\n" + std::string(size) + "\n") +
                grouped(0);
            const std::string label = std::string(c.label) + " at " + size;
            if (c.solids > 0)
                convert(label, drawn, copied, c.name);
            if (c.replaced)
                convert(label, drawn, replaced, "3DSOLID");
        }
    }
    for (const ClassCase& c : kUnconvertible) {
        for (const std::string& command : {copied, replaced})
            convert(c.label, made(c) + grouped(0) + "MOVE\n!e\n\n0,0,0\n1,2,3\n", command, c.name);
    }
    // The classes whose data hold curves and directions, far out in one drawing, the last one e:
    // replaced by their solids at once, and those rotated.
    std::string far;
    for (size_t index = 0; index < std::size(kClasses); ++index) {
        const std::string label = kClasses[index].label;
        for (const char* directed : kFarUndoneClasses)
            if (label == directed)
                far += placed(kClasses[index], kFarUndonePlacement) + grouped(index);
    }
    convert("far", far, "REPLACEWITHACIS\nALL\n\n", "3DSOLID");
    convert("far", "", "ROTATE\nALL\n\n0,0,0\n37\n", "3DSOLID");
    int status = -1;
    const std::string log = runScript("acis_undo", script, &status, {"--load", "ov_cadsvc.arx"});
    ASSERT_EQ(status, 0) << log;
    for (const Checked& each : checked) {
        SCOPED_TRACE(each.label + " " + each.command);
        EXPECT_NE(undoneShown(log, each.base).find("\n" + each.command + "\n"), std::string::npos)
            << undoneShown(log, each.base);
        EXPECT_EQ(cadtest::shown(log, each.base + " kind"), each.kind);
    }
    EXPECT_EQ(undoJudged(pairs), judgedClean(pairs));
}

} // namespace
