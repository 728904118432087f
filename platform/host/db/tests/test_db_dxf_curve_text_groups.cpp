/* test_db_dxf_curve_text_groups.cpp - what other writers give of ellipses, splines, texts,
 * attributes, polylines, meshes and their SEQEND records opens to the host's classes and saves
 * back, directly and through the host's drawing file, group by group as ezdxf reads it: full
 * ellipses whatever their start or rounding of a turn, arcs across the parameter's start, a
 * spline's weights without its rational flag, its tangents (zero too), normal (zero too), flags and
 * tolerances, a fit through end tangents as ezdxf fits it, text generation flags, a polyline's
 * linetype generation, curve-fit and spline-fit flags and curve type, its vertices' tangents
 * and identifiers, every vertex flag of each kind and fit, a mesh's smoothing and a SEQEND's
 * own groups. */
#include <sstream>
#include <string>

#include "db_blockreference.h"
#include "db_ellipse.h"
#include "db_spline.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

/* DXF text from its groups given as words (codes and values, none with blanks), one a line. */
std::string dxfLines(const std::string& words) {
    std::istringstream in(words);
    std::string word, text;
    while (in >> word)
        text += word + "\n";
    return text;
}

/* A full ellipse (handle, start and end parameter as the file gives them) of major radius 2
 * and ratio 0.5 at the origin. */
std::string ellipse(const char* handle, const char* start, const char* end) {
    return dxfLines(std::string("0 ELLIPSE 5 ") + handle +
                    " 100 AcDbEntity 8 0 100 AcDbEllipse 10 0 20 0 30 0 11 2 21 0 31 0 40 0.5 41 " +
                    start + " 42 " + end);
}

/* A file of release 2000 (markers and handles) with a block B of one circle. */
std::string dxfFile(const std::string& entities) {
    return dxfLines("0 SECTION 2 HEADER 9 $ACADVER 1 AC1015 9 $HANDSEED 5 100 0 ENDSEC "
                    "0 SECTION 2 BLOCKS 0 BLOCK 5 20 100 AcDbEntity 8 0 100 AcDbBlockBegin 2 B "
                    "70 0 10 0 20 0 30 0 0 CIRCLE 5 21 100 AcDbEntity 8 0 100 AcDbCircle 10 0 "
                    "20 0 30 0 40 1 0 ENDBLK 5 22 100 AcDbEntity 8 0 100 AcDbBlockEnd 0 ENDSEC "
                    "0 SECTION 2 ENTITIES") +
           entities + dxfLines("0 ENDSEC 0 EOF");
}

/* Full ellipses starting at 0, 1, 3 and 5.9 with a turn rounded as writers give it, and an
 * ellipse crossing its major axis. */
const std::string kEllipses = ellipse("30", "0", "6.28318530718") +
                              ellipse("31", "1.0", "7.28318530718") +
                              ellipse("32", "3.0", "9.28318530718") +
                              ellipse("33", "5.9", "12.18318530718") + ellipse("34", "5.0", "1.0");

/* Arcs across the parameter's start as writers give them (the end below the start), an arc
 * starting at -0 and one starting a rounding below a turn. */
const std::string kEllipseArcs = ellipse("35", "6.2831", "1.5631") + ellipse("36", "-0", "1.0") +
                                 ellipse("37", "6.2831853071795", "2.0");

/* A spline with weights its flags (1064: planar and others, not rational) do not announce,
 * tangents, a normal and tolerances of its own. */
const std::string kSpline =
    dxfLines("0 SPLINE 5 40 100 AcDbEntity 8 0 100 AcDbSpline 210 0 220 0 230 -1 70 1064 "
             "71 2 72 6 73 3 74 0 42 1e-09 43 1e-08 44 1e-07 12 1 22 0 32 0 13 1 23 -1 33 0 "
             "40 0 40 0 40 0 40 1 40 1 40 1 41 1 41 2 41 1 10 0 20 0 30 0 10 1 20 1 30 0 "
             "10 2 20 0 30 0");

/* A spline with a zero normal (a writer's way of giving none), and splines given by their fit
 * points and end tangents (the second's not of unit length). */
const std::string kSplines =
    dxfLines("0 SPLINE 5 41 100 AcDbEntity 8 0 100 AcDbSpline 210 0 220 0 230 0 70 8 71 3 "
             "72 8 73 4 74 0 40 0 40 0 40 0 40 0 40 1 40 1 40 1 40 1 10 0 20 0 30 0 "
             "10 1 20 2 30 0 10 3 20 2 30 0 10 4 20 0 30 0 "
             "0 SPLINE 5 42 100 AcDbEntity 8 0 100 AcDbSpline 70 8 71 3 72 0 73 0 74 4 "
             "44 1e-10 12 1 22 0 32 0 13 0 23 1 33 0 11 0 21 0 31 0 11 3 21 4 31 0 "
             "11 6 21 0 31 0 11 9 21 1 31 0 "
             "0 SPLINE 5 43 100 AcDbEntity 8 0 100 AcDbSpline 70 8 71 3 72 0 73 0 74 3 "
             "44 1e-10 12 0 22 2 32 0 13 3 23 -3 33 0 11 0 21 0 31 0 11 5 21 1 31 0 "
             "11 10 21 0 31 0");

/* A text written backward, and a reference to B with an attribute upside down whose SEQEND
 * has a colour and lineweight of its own. */
const std::string kTexts =
    dxfLines("0 TEXT 5 50 100 AcDbEntity 8 0 100 AcDbText 10 1 20 2 30 0 40 2.5 1 back 71 2 "
             "100 AcDbText "
             "0 INSERT 5 60 100 AcDbEntity 8 0 100 AcDbBlockReference 66 1 2 B 10 5 20 6 30 0 "
             "0 ATTRIB 5 61 100 AcDbEntity 8 0 100 AcDbText 10 5 20 6 30 0 40 1 1 P-101 71 4 "
             "100 AcDbAttribute 280 0 2 TAG 70 0 "
             "0 SEQEND 5 62 100 AcDbEntity 8 0 62 3 370 25");

/* A 2D polyline generating its linetype through its vertices, whose vertices have curve-fit
 * tangents and identifiers, and whose SEQEND has a colour, linetype, lineweight and true
 * colour of its own; a 3D polyline of the same flag with identified vertices; a polygon mesh
 * fitted with a cubic surface of its own densities. */
const std::string kPolylines =
    dxfLines("0 POLYLINE 5 70 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 "
             "70 129 "
             "0 VERTEX 5 71 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 2 50 45 91 7 "
             "0 VERTEX 5 72 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 4 20 3 30 0 "
             "70 3 50 90 91 8 "
             "0 SEQEND 5 73 100 AcDbEntity 8 0 6 CONTINUOUS 62 1 370 30 420 16711680 "
             "0 POLYLINE 5 80 100 AcDbEntity 8 0 100 AcDb3dPolyline 66 1 10 0 20 0 30 0 70 136 "
             "0 VERTEX 5 81 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 0 "
             "20 0 30 0 70 32 91 5 "
             "0 VERTEX 5 82 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 1 "
             "20 2 30 3 70 32 91 6 "
             "0 SEQEND 5 83 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 90 100 AcDbEntity 8 0 100 AcDbPolygonMesh 66 1 10 0 20 0 30 0 70 20 "
             "71 2 72 2 73 6 74 8 75 6 "
             "0 VERTEX 5 91 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 0 "
             "20 0 30 0 70 64 "
             "0 VERTEX 5 92 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 0 "
             "20 1 30 0 70 64 "
             "0 VERTEX 5 93 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 1 "
             "20 0 30 0 70 64 "
             "0 VERTEX 5 94 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 1 "
             "20 1 30 1 70 64 "
             "0 SEQEND 5 95 100 AcDbEntity 8 0");

/* A 2D polyline fitted with curve-fit vertices (one with a tangent); 2D polylines fitted with
 * cubic and Bezier splines and a 3D polyline with a cubic one, each of control and fit
 * vertices. */
const std::string kFittedPolylines =
    dxfLines("0 POLYLINE 5 A0 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 70 2 "
             "0 VERTEX 5 A1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "42 0.2 70 0 "
             "0 VERTEX 5 A2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 2 20 1 30 0 "
             "42 0.2 70 3 50 30 "
             "0 VERTEX 5 A3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 4 20 0 30 0 "
             "70 0 "
             "0 SEQEND 5 A4 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 B0 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 70 4 "
             "75 6 "
             "0 VERTEX 5 B1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 16 "
             "0 VERTEX 5 B2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 2 20 3 30 0 "
             "70 16 "
             "0 VERTEX 5 B3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 4 20 0 30 0 "
             "70 16 "
             "0 VERTEX 5 B4 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 8 "
             "0 VERTEX 5 B5 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 2 20 1.5 "
             "30 0 70 8 "
             "0 VERTEX 5 B6 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 4 20 0 30 0 "
             "70 8 "
             "0 SEQEND 5 B7 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 C0 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 70 5 "
             "75 8 "
             "0 VERTEX 5 C1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 16 "
             "0 VERTEX 5 C2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 1 20 2 30 0 "
             "70 16 "
             "0 VERTEX 5 C3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 8 "
             "0 SEQEND 5 C4 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 D0 100 AcDbEntity 8 0 100 AcDb3dPolyline 66 1 10 0 20 0 30 0 70 12 "
             "75 6 "
             "0 VERTEX 5 D1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 0 "
             "20 0 30 0 70 48 "
             "0 VERTEX 5 D2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 1 "
             "20 2 30 3 70 48 "
             "0 VERTEX 5 D3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 2 "
             "20 0 30 1 70 48 "
             "0 VERTEX 5 D4 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 0 "
             "20 0 30 0 70 40 "
             "0 VERTEX 5 D5 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 2 "
             "20 0 30 1 70 40 "
             "0 SEQEND 5 D6 100 AcDbEntity 8 0");

/* Polylines whose vertices carry every flag of their kind and fit: a 3D polyline fitted with a
 * quadratic spline, of control and fit vertices; a 2D one of the same fit; a 2D polyline of
 * curve-fit vertices (one made by the fit, tangents given); a polygon mesh fitted with a
 * quadratic surface, of control and fit vertices; a polyface mesh. */
const std::string kVertexFlags =
    dxfLines("0 POLYLINE 5 E0 100 AcDbEntity 8 0 100 AcDb3dPolyline 66 1 10 0 20 0 30 0 70 12 "
             "75 5 "
             "0 VERTEX 5 E1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 0 "
             "20 0 30 0 70 48 "
             "0 VERTEX 5 E2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 1 "
             "20 2 30 3 70 48 "
             "0 VERTEX 5 E3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 2 "
             "20 0 30 1 70 48 "
             "0 VERTEX 5 E4 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 0.5 "
             "20 1 30 1.5 70 40 "
             "0 VERTEX 5 E5 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb3dPolylineVertex 10 1.5 "
             "20 1 30 2 70 40 "
             "0 SEQEND 5 E6 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 F0 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 70 4 "
             "75 5 "
             "0 VERTEX 5 F1 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 16 "
             "0 VERTEX 5 F2 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 2 20 3 30 0 "
             "70 16 "
             "0 VERTEX 5 F3 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 1 20 1.5 "
             "30 0 70 8 "
             "0 SEQEND 5 F4 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 F5 100 AcDbEntity 8 0 100 AcDb2dPolyline 66 1 10 0 20 0 30 0 70 2 "
             "0 VERTEX 5 F6 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 0 20 0 30 0 "
             "70 2 50 10 "
             "0 VERTEX 5 F7 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 1 20 1 30 0 "
             "70 1 "
             "0 VERTEX 5 F8 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDb2dVertex 10 2 20 0 30 0 "
             "70 2 50 20 "
             "0 SEQEND 5 F9 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 FA 100 AcDbEntity 8 0 100 AcDbPolygonMesh 66 1 10 0 20 0 30 0 70 20 "
             "71 2 72 2 73 6 74 6 75 5 "
             "0 VERTEX 5 FB 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 0 "
             "20 0 30 0 70 80 "
             "0 VERTEX 5 FC 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 0 "
             "20 1 30 0 70 80 "
             "0 VERTEX 5 FD 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 1 "
             "20 0 30 0 70 72 "
             "0 VERTEX 5 FE 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolygonMeshVertex 10 1 "
             "20 1 30 1 70 72 "
             "0 SEQEND 5 FF 100 AcDbEntity 8 0 "
             "0 POLYLINE 5 100 100 AcDbEntity 8 0 100 AcDbPolyFaceMesh 66 1 10 0 20 0 30 0 "
             "70 64 71 3 72 1 "
             "0 VERTEX 5 101 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolyFaceMeshVertex 10 0 "
             "20 0 30 0 70 192 "
             "0 VERTEX 5 102 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolyFaceMeshVertex 10 1 "
             "20 0 30 0 70 192 "
             "0 VERTEX 5 103 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbPolyFaceMeshVertex 10 1 "
             "20 1 30 0 70 192 "
             "0 VERTEX 5 104 100 AcDbEntity 8 0 100 AcDbVertex 100 AcDbFaceRecord 10 0 20 0 "
             "30 0 70 128 71 1 72 2 73 -3 "
             "0 SEQEND 5 105 100 AcDbEntity 8 0");

/* Splines given by their fit points with end tangents of zero (none for the fit): both ends,
 * and the start alone beside a given end tangent. */
const std::string kZeroTangents =
    dxfLines("0 SPLINE 5 110 100 AcDbEntity 8 0 100 AcDbSpline 70 8 71 3 72 0 73 0 74 3 "
             "44 1e-10 12 0 22 0 32 0 13 0 23 0 33 0 11 0 21 0 31 0 11 5 21 1 31 0 "
             "11 10 21 0 31 0 "
             "0 SPLINE 5 111 100 AcDbEntity 8 0 100 AcDbSpline 70 8 71 3 72 0 73 0 74 3 "
             "44 1e-10 12 0 22 0 32 0 13 1 23 0 33 0 11 0 21 0 31 0 11 5 21 1 31 0 "
             "11 10 21 0 31 0");

/* The classes of the model space's entities, one a line. */
std::string modelSpaceClasses(AcDbDatabase& db) {
    return modelSpaceLines(
        db, [](AcDbEntity* entity) { return ov::os::toDisk(entity->isA()->name()); });
}

} // namespace

/* Each form opens to its class (none kept as a record the host does not draw) and saves back,
 * directly and through the drawing file, with every group ezdxf reads at the value read; the
 * save opened and saved again is the same file. */
TEST_F(DbTest, CurvesTextsAndSequencesOfOtherWritersSaveBackAsRead) {
    const struct {
        const char* name;
        std::string entities;
        const char* classes;
    } cases[] = {
        {"ellipses", kEllipses,
         "AcDbEllipse\nAcDbEllipse\nAcDbEllipse\nAcDbEllipse\nAcDbEllipse\n"},
        {"ellipse-arcs", kEllipseArcs, "AcDbEllipse\nAcDbEllipse\nAcDbEllipse\n"},
        {"spline", kSpline, "AcDbSpline\n"},
        {"splines", kSplines, "AcDbSpline\nAcDbSpline\nAcDbSpline\n"},
        {"texts", kTexts, "AcDbText\nAcDbBlockReference\n"},
        {"polylines", kPolylines, "AcDb2dPolyline\nAcDb3dPolyline\nAcDbPolygonMesh\n"},
        {"fitted-polylines", kFittedPolylines,
         "AcDb2dPolyline\nAcDb2dPolyline\nAcDb2dPolyline\nAcDb3dPolyline\n"},
        {"vertex-flags", kVertexFlags,
         "AcDb3dPolyline\nAcDb2dPolyline\nAcDb2dPolyline\nAcDbPolygonMesh\nAcDbPolyFaceMesh\n"},
        {"zero-tangents", kZeroTangents, "AcDbSpline\nAcDbSpline\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("groups-") + c.name + ".dxf";
        writeText(name, dxfFile(c.entities));
        AcDbDatabase read(false);
        ASSERT_EQ(read.dxfIn(ov::os::fromDisk(name).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(modelSpaceClasses(read), c.classes);
        const SavedBack straight = openAndSave(name);
        const SavedBack throughDrawing = openAndSave(name, true);
        ASSERT_EQ(straight.error, "");
        const SavedBack again = openAndSave(straight.saved);
        ASSERT_EQ(again.error, "");
        EXPECT_TRUE(savedText(again.saved) == savedText(straight.saved));
        for (const std::string& found :
             judgeSavedBack("roundtrip_judge.py", {straight, throughDrawing}))
            EXPECT_EQ(found, "");
    }
}

/* Full ellipses that start anywhere, or end at a turn rounded as writers give it, are written
 * with their span: ezdxf draws each whole (its full length, closed), and the arcs as the arcs
 * they are, with their parameters within 0 to 2 pi as DXF gives them: the end of an arc across
 * the parameter's start (the one crossing the major axis too) below its start, as read, a
 * start of -0 as 0 and one a rounding below a turn as 0. */
TEST_F(DbTest, EllipsesAreSavedWithinATurnAndDrawnWholeOrAsTheArcsRead) {
    writeText("ellipses.dxf", dxfFile(kEllipses + kEllipseArcs));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("ellipses.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    ASSERT_EQ(read.dxfOut(_T("ellipses-saved.dxf")), Acad::eOk);
    ASSERT_EQ(read.saveAs(_T("ellipses.dwg")), Acad::eOk);
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("ellipses.dwg")), Acad::eOk);
    ASSERT_EQ(drawing.dxfOut(_T("ellipses-drawing.dxf")), Acad::eOk);
    for (const char* saved : {"ellipses-saved.dxf", "ellipses-drawing.dxf"}) {
        int exitCode = -1;
        const std::string output =
            runTestScript("ezdxf_entities.py", {"--audit", saved, "41,42"}, exitCode);
        EXPECT_EQ(exitCode, 0) << saved;
        EXPECT_EQ(output,
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 0..6.28318 drawn=9.69 closed | "
                  "41=0 42=6.283185307179586\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 1..7.28318 drawn=9.69 closed | "
                  "41=1 42=7.283185307179586\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 3..9.28318 drawn=9.69 closed | "
                  "41=3 42=9.283185307179586\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 5.9..12.1832 drawn=9.69 closed | "
                  "41=5.9 42=12.183185307179587\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 5..1 drawn=3.179 | 41=5 42=1\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 6.2831..1.5631 drawn=2.407 | "
                  "41=6.2831 42=1.5631\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 0..1 drawn=1.326 | 41=0 42=1\n"
                  "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 0..2 drawn=3.261 | 41=0 42=2\n")
            << saved;
    }
}

/* A spline with a zero normal opens as a spline the host draws, and saves its normal as read,
 * directly and through the drawing file. */
TEST_F(DbTest, ASplineWithAZeroNormalIsDrawnAndSavesItsNormalAsRead) {
    writeText("splines.dxf", dxfFile(kSplines));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("splines.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    const auto drawn = [](AcDbEntity* entity) {
        AcDbExtents extents;
        return ov::os::toDisk(entity->isA()->name()) +
               (entity->getGeomExtents(extents) == Acad::eOk ? " drawn" : " not drawn");
    };
    EXPECT_EQ(modelSpaceLines(read, drawn),
              "AcDbSpline drawn\nAcDbSpline drawn\nAcDbSpline drawn\n");
    ASSERT_EQ(read.dxfOut(_T("splines-saved.dxf")), Acad::eOk);
    ASSERT_EQ(read.saveAs(_T("splines.dwg")), Acad::eOk);
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("splines.dwg")), Acad::eOk);
    ASSERT_EQ(drawing.dxfOut(_T("splines-drawing.dxf")), Acad::eOk);
    for (const char* saved : {"splines-saved.dxf", "splines-drawing.dxf"}) {
        int exitCode = -1;
        const std::string output =
            runTestScript("ezdxf_entities.py", {"--audit", saved, "210,220,230"}, exitCode);
        EXPECT_EQ(exitCode, 0) << saved;
        EXPECT_EQ(output.substr(0, output.find('\n') + 1),
                  "SPLINE degree=3 knots=8 controls=4 fits=0 end=(4,0,0) flags=8 | "
                  "210=0 220=0 230=0\n")
            << saved;
    }
}

/* A spline fitted through its end tangents keeps them when a grip moves a fit point: the
 * refitted curve still leaves its ends along them (its first and last control legs). */
TEST_F(DbTest, ASplineFittedThroughItsEndTangentsKeepsThemWhenAFitPointMoves) {
    writeText("tangents.dxf", dxfFile(kSplines));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("tangents.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    ASSERT_EQ(ids.length(), 3);
    AcDbSpline* spline = nullptr;
    ASSERT_EQ(acdbOpenObject(spline, ids[1], AcDb::kForWrite), Acad::eOk);
    AcDbIntArray moved;
    moved.append(1);
    ASSERT_EQ(spline->moveGripPointsAt(moved, AcGeVector3d(0, 2, 0)), Acad::eOk);
    AcGePoint3d fit;
    spline->getFitPointAt(1, fit);
    EXPECT_EQ(fit, AcGePoint3d(3, 6, 0));
    const int last = spline->numControlPoints() - 1;
    AcGePoint3d first[2], end[2];
    for (int i = 0; i < 2; ++i) {
        spline->getControlPointAt(i, first[i]);
        spline->getControlPointAt(last - 1 + i, end[i]);
    }
    spline->close();
    EXPECT_TRUE((first[1] - first[0]).isCodirectionalTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE((end[1] - end[0]).isCodirectionalTo(AcGeVector3d::kYAxis));
}

/* A spline whose flags do not say rational keeps the weights it was given, and the host draws
 * it with them as other readers do: its middle is that of the rational curve. */
TEST_F(DbTest, ASplineWithWeightsItsFlagsDoNotAnnounceIsDrawnWithThem) {
    writeText("spline.dxf", dxfFile(kSpline));
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("spline.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    ASSERT_EQ(ids.length(), 1);
    AcDbSpline* spline = nullptr;
    ASSERT_EQ(acdbOpenObject(spline, ids[0], AcDb::kForRead), Acad::eOk);
    AcGePoint3d middle;
    EXPECT_EQ(spline->getPointAtParam(0.5, middle), Acad::eOk);
    spline->close();
    // (w1 P1 / 2 + (w0 P0 + w2 P2) / 4) / (w1 / 2 + (w0 + w2) / 4) with weights 1, 2, 1.
    EXPECT_TRUE(middle.isEqualTo(AcGePoint3d(1.0, 2.0 / 3.0, 0.0))) << middle.x << "," << middle.y;
}
