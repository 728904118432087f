/* test_db_hatch_dxf.cpp - hatches as other writers give them (patterns of several dashed line
 * families, elliptic and spline edges, polyline loops with bulges, seeds, gradients, source
 * objects, groups left out) open as hatches, save back group by group as ezdxf reads them,
 * directly and through the drawing file, and draw the lines of the pattern read. */
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "db_hatch.h"
#include "db_line.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "gi_displaylist.h"
#include "hatch_test_lines.h"

namespace {

/* A DXF file of release 2004 whose ENTITIES section holds the records. */
std::string hatchDxfFile(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

/* A HATCH record's start up to its subclass marker. */
std::string hatchStart(const char* handle) {
    return std::string("0\nHATCH\n5\n") + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n";
}

const std::string kPlane = "10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n";

/* A loop of the four sides of the rectangle (0,0) (4,3). */
const std::string kRectangleEdges =
    "92\n1\n93\n4\n72\n1\n10\n0\n20\n0\n11\n4\n21\n0\n72\n1\n10\n4\n20\n0\n11\n4\n21\n3\n"
    "72\n1\n10\n4\n20\n3\n11\n0\n21\n3\n72\n1\n10\n0\n20\n3\n11\n0\n21\n0\n97\n0\n";

const struct HatchForm {
    const char* name;
    std::string file;
    std::vector<double> directions; // of the lines drawn, in degrees from 0 to 180
    double longestAt30;             // the longest line drawn along 30 degrees (0: any)
    double box[4];                  // the lowest and highest x, then y, of the outer loop
} kForms[] = {
    {"ANSI37, two line families",
     hatchDxfFile(hatchStart("30") + kPlane + "2\nANSI37\n70\n0\n71\n0\n91\n1\n" + kRectangleEdges +
                  "75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n2\n"
                  "53\n45\n43\n0\n44\n0\n45\n-0.0883883476483184\n46\n0.0883883476483184\n79\n0\n"
                  "53\n135\n43\n0\n44\n0\n45\n-0.0883883476483184\n46\n-0.0883883476483184\n79\n0\n"
                  "98\n1\n10\n1\n20\n1\n"),
     {45.0, 135.0},
     0.0,
     {0, 4, 0, 3}},
    // The outer loop: the upper half of an ellipse, closed by a rational spline below with
    // neither fit points nor their count; the island: a spline of degree 1 with fit points
    // and tangents.
    {"elliptic and spline edges",
     hatchDxfFile(
         hatchStart("30") + kPlane + "2\nANSI31\n70\n0\n71\n0\n91\n2\n" +
         "92\n1\n93\n2\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n"
         "72\n4\n94\n3\n73\n1\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
         "40\n1\n40\n1\n10\n-2\n20\n0\n42\n1\n10\n-1\n20\n-2\n42\n2\n10\n1\n20\n-2\n42\n2\n"
         "10\n2\n20\n0\n42\n1\n97\n0\n"
         "92\n0\n93\n1\n72\n4\n94\n1\n73\n0\n74\n0\n95\n7\n96\n5\n40\n0\n40\n0\n40\n1\n40\n2\n"
         "40\n3\n40\n4\n40\n4\n10\n-0.5\n20\n-0.8\n10\n0.5\n20\n-0.8\n10\n0.5\n20\n-0.3\n"
         "10\n-0.5\n20\n-0.3\n10\n-0.5\n20\n-0.8\n97\n2\n11\n-0.5\n21\n-0.8\n11\n0.5\n21\n"
         "-0.8\n12\n1\n22\n0\n13\n0\n23\n-1\n97\n0\n"
         "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n"
         "53\n45\n43\n0\n44\n0\n45\n-0.0883883476483184\n46\n0.0883883476483184\n79\n0\n"
         "98\n0\n"),
     {45.0},
     0.0,
     {-2, 2, -2, 1}},
    // A double user-defined pattern whose first family is dashed.
    {"polyline loop with bulges",
     hatchDxfFile(
         hatchStart("30") + kPlane + "2\n_USER\n70\n0\n71\n0\n91\n1\n" +
         "92\n3\n72\n1\n73\n1\n93\n4\n10\n0\n20\n0\n42\n0\n10\n4\n20\n0\n42\n0.5\n"
         "10\n4\n20\n3\n42\n0\n10\n0\n20\n3\n42\n-0.25\n97\n0\n"
         "75\n0\n76\n0\n52\n30\n41\n1\n77\n1\n78\n2\n"
         "53\n30\n43\n0.5\n44\n0\n45\n-0.5\n46\n0.8660254037844386\n79\n2\n49\n0.5\n49\n-0.25\n"
         "53\n120\n43\n0.1\n44\n0.05\n45\n-0.8660254037844386\n46\n-0.5\n79\n0\n98\n0\n"),
     {30.0, 120.0},
     0.5,
     {0, 4.8, 0, 3}},
    // Associative, its loop made from the circle before it; solid, with a gradient; its seed
    // given with a z group, as some writers give it.
    {"gradient, seeds and source objects",
     hatchDxfFile(
         "0\nCIRCLE\n5\n31\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n10\n20\n10\n30\n0\n"
         "40\n2\n" +
         hatchStart("32") + kPlane + "2\nSOLID\n70\n1\n71\n1\n91\n1\n" +
         "92\n5\n93\n1\n72\n2\n10\n10\n20\n10\n40\n2\n50\n0\n51\n360\n73\n1\n97\n1\n330\n31\n"
         "75\n1\n76\n1\n47\n0.0125\n98\n1\n10\n10\n20\n10\n30\n0\n"
         "450\n1\n451\n0\n452\n0\n453\n2\n460\n0.5\n461\n0\n462\n0\n463\n0\n63\n5\n421\n255\n"
         "463\n1\n63\n2\n421\n16776960\n470\nCYLINDER\n"),
     {},
     0.0,
     {8, 12, 8, 12}},
    // A writer that leaves out the pattern's name, associativity, style and type, the loop's
    // source count and the seed count.
    {"chip layout",
     hatchDxfFile(
         hatchStart("30") + kPlane + "70\n0\n91\n1\n" +
         "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n10\n0\n20\n3\n"
         "52\n0\n41\n1\n77\n0\n78\n1\n"
         "53\n0\n43\n0\n44\n0\n45\n0\n46\n0.25\n79\n0\n"),
     {0.0},
     0.0,
     {0, 4, 0, 3}},
};

std::string formFileName(const HatchForm& form) {
    std::string name = form.name;
    for (char& c : name)
        c = std::isalnum((unsigned char)c) ? c : '_';
    return "hatch_" + name + ".dxf";
}

/* The lines the hatches of the drawing's model space draw. */
HatchLines drawnLines(AcDbDatabase& db) {
    HatchLines lines;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    if (space == nullptr)
        return lines;
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbHatch* hatch = nullptr;
        if (acdbOpenObject(hatch, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, ovgi::DrawSettings());
        recorder.draw(hatch->drawable());
        hatch->close();
        for (const ovgi::Primitive& primitive : list.primitives) {
            EXPECT_EQ(primitive.points.size(), 2u);
            if (primitive.points.size() == 2)
                lines.emplace_back(primitive.points[0], primitive.points[1]);
        }
    }
    return lines;
}

/* The direction of a line in degrees from 0 to 180, to a millionth. */
double lineDirection(const std::pair<AcGePoint3d, AcGePoint3d>& line) {
    const AcGeVector3d along = line.second - line.first;
    double degrees = std::atan2(along.y, along.x) * 180.0 / 3.14159265358979323846;
    degrees = std::fmod(degrees + 360.0, 180.0);
    degrees = std::round(degrees * 1e6) / 1e6;
    return degrees == 180.0 ? 0.0 : degrees;
}

} // namespace

/* Each form saves back, directly and through the drawing file, to DXF whose hatch ezdxf reads
 * as it read the form's (paths, edges, pattern lines, seeds, gradient, sources and every
 * attribute); the save opened and saved again is the same file. */
TEST_F(DbTest, HatchFormsOfOtherWritersSaveBackGroupByGroup) {
    std::vector<SavedBack> saved;
    for (const HatchForm& form : kForms) {
        writeText(formFileName(form), form.file);
        saved.push_back(openAndSave(formFileName(form)));
        saved.push_back(openAndSave(formFileName(form), true));
    }
    const std::vector<std::string> differences = judgeSavedBack("roundtrip_judge.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "") << saved[i].original << (i % 2 ? " (drawing file)" : "");
    for (size_t i = 0; i < saved.size(); i += 2) {
        ASSERT_EQ(saved[i].error, "");
        const SavedBack again = openAndSave(saved[i].saved);
        ASSERT_EQ(again.error, "");
        EXPECT_TRUE(savedText(again.saved) == savedText(saved[i].saved)) << saved[i].original;
    }
}

/* Each form, read from DXF and from the drawing file saved of it, draws the lines of the
 * pattern it gives: in the directions of its pattern lines, dashes no longer than the dash
 * given, within the loops (none in an island); a solid fill draws none. */
TEST_F(DbTest, HatchFormsDrawTheLinesOfThePatternRead) {
    for (const HatchForm& form : kForms) {
        SCOPED_TRACE(form.name);
        writeText(formFileName(form), form.file);
        AcDbDatabase fromDxf(false);
        ASSERT_EQ(fromDxf.dxfIn(ov::os::fromDisk(formFileName(form)).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        const std::string drawing = formFileName(form) + ".dwg";
        ASSERT_EQ(fromDxf.saveAs(ov::os::fromDisk(drawing).c_str()), Acad::eOk);
        AcDbDatabase fromDrawing(false);
        ASSERT_EQ(fromDrawing.readDwgFile(ov::os::fromDisk(drawing).c_str()), Acad::eOk);
        for (AcDbDatabase* db : {&fromDxf, &fromDrawing}) {
            const auto lines = drawnLines(*db);
            std::set<double> directions;
            for (const auto& line : lines) {
                directions.insert(lineDirection(line));
                const AcGePoint3d middle = line.first + (line.second - line.first) * 0.5;
                const double* box = form.box;
                EXPECT_TRUE(middle.x >= box[0] && middle.x <= box[1] && middle.y >= box[2] &&
                            middle.y <= box[3])
                    << middle.x << "," << middle.y;
                // None in the island of the elliptic form.
                EXPECT_FALSE(middle.x > -0.5 && middle.x < 0.5 && middle.y > -0.8 &&
                             middle.y < -0.3)
                    << middle.x << "," << middle.y;
                if (form.longestAt30 > 0.0 && lineDirection(line) == 30.0) {
                    EXPECT_LE(line.first.distanceTo(line.second), form.longestAt30 + 1e-9);
                }
            }
            EXPECT_EQ(directions, std::set<double>(form.directions.begin(), form.directions.end()));
            EXPECT_EQ(lines.empty(), form.directions.empty());
        }
    }
}

/* A hatch of elliptic and spline edges, and one of a polyline with bulges and a dashed double
 * pattern, turned, scaled and moved, or mirrored, draw the lines they drew, transformed. */
TEST_F(DbTest, TransformedHatchesOfEveryEdgeKindDrawTheTransformedLines) {
    const AcGeMatrix3d transforms[] = {
        AcGeMatrix3d::translation(AcGeVector3d(3, -2, 0)) * AcGeMatrix3d::scaling(2.0) *
            AcGeMatrix3d::rotation(0.7, AcGeVector3d::kZAxis),
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0))),
        AcGeMatrix3d::rotation(0.4, AcGeVector3d(1, 2, 3)),
    };
    for (const HatchForm& form : {kForms[1], kForms[2]}) {
        SCOPED_TRACE(form.name);
        writeText(formFileName(form), form.file);
        for (const AcGeMatrix3d& transform : transforms) {
            AcDbDatabase read(false);
            ASSERT_EQ(read.dxfIn(ov::os::fromDisk(formFileName(form)).c_str()), Acad::eOk);
            AcDbBlockTableRecord* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
            const AcDbObjectIdArray ids = space->entityIds();
            space->close();
            AcDbHatch* hatch = nullptr;
            ASSERT_EQ(acdbOpenObject(hatch, ids[0], AcDb::kForWrite), Acad::eOk);
            auto expected = explodedLines(*hatch);
            ASSERT_GT(expected.size(), 10u);
            for (auto& line : expected) {
                line.first.transformBy(transform);
                line.second.transformBy(transform);
            }
            EXPECT_EQ(hatch->transformBy(transform), Acad::eOk);
            EXPECT_TRUE(sameLines(explodedLines(*hatch), expected));
            hatch->close();
        }
    }
}

/* A pattern of lines 0.0001 apart that are nothing but gaps 0.0001 long would have the host
 * look at a billion dashes over the rectangle: the hatch opens with its pattern at once and
 * draws no lines. */
TEST_F(DbTest, AHatchOfTooManyDashesOpensAndDrawsNoLines) {
    const std::string name = "hatch_of_gaps.dxf";
    writeText(name, hatchDxfFile(hatchStart("30") + kPlane + "2\nGAPS\n70\n0\n71\n0\n91\n1\n" +
                                 kRectangleEdges + "75\n0\n76\n2\n52\n0\n41\n1\n77\n0\n78\n1\n" +
                                 "53\n0\n43\n0\n44\n0\n45\n0\n46\n0.0001\n79\n1\n49\n-0.0001\n"));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(ov::os::fromDisk(name).c_str()), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    AcDbHatch* hatch = nullptr;
    ASSERT_EQ(acdbOpenObject(hatch, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(hatch->numPatternDefinitions(), 1);
    EXPECT_EQ(hatch->numHatchLines(), 0);
    hatch->close();
}
