/* test_db_dxf_record_forms.cpp - records in the forms other writers give them (groups in
 * another order than the host's, groups no class here reads, values at the edges of their
 * ranges, sequences without their end) open to the host's classes with the values read, and
 * save back, directly and through the host's drawing file, to DXF that ezdxf reads strictly
 * with the same values and audits clean; records whose points DXF gives in the coordinates of
 * their extrusion's plane open and save back where ezdxf places them. */
#include <cmath>
#include <cstdio>
#include <string>

#include "rx_host.h"

#include "db_arc.h"
#include "db_blockreference.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_files.h"
#include "db_hatch.h"
#include "db_line.h"
#include "db_point.h"
#include "db_polyfacemesh.h"
#include "db_polyline2d.h"
#include "db_spline.h"
#include "db_test_util.h"
#include "db_text.h"
#include "dxf_test_util.h"

namespace {

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string pointText(const AcGePoint3d& point) {
    return "(" + number(point.x) + "," + number(point.y) + "," + number(point.z) + ")";
}

/* The entity as the test compares it: its class and the values the record gave. */
std::string entityText(AcDbEntity* entity) {
    std::string text = ov::os::toDisk(entity->isA()->name());
    if (auto* arc = AcDbArc::cast(entity)) {
        text += " " + pointText(arc->center()) + " r=" + number(arc->radius()) +
                " thickness=" + number(arc->thickness());
    } else if (auto* polyline = AcDb2dPolyline::cast(entity)) {
        text += " vertices=" + std::to_string(polyline->numVerts());
    } else if (auto* spline = AcDbSpline::cast(entity)) {
        // The middle of the curve tells a rational spline's weights.
        double start = 0.0, end = 0.0;
        AcGePoint3d middle;
        spline->getStartParam(start);
        spline->getEndParam(end);
        spline->getPointAtParam((start + end) / 2.0, middle);
        text += " middle=" + pointText(middle);
    } else if (auto* reference = AcDbBlockReference::cast(entity)) {
        const AcGeScale3d scale = reference->scaleFactors();
        text += " scale=" + pointText(AcGePoint3d(scale.sx, scale.sy, scale.sz));
    } else if (auto* mesh = AcDbPolyFaceMesh::cast(entity)) {
        text += " vertices=" + std::to_string(mesh->numVertices()) +
                " faces=" + std::to_string(mesh->numFaces());
    } else if (auto* point = AcDbPoint::cast(entity)) {
        text += " " + pointText(point->position());
    } else if (auto* hatch = AcDbHatch::cast(entity)) {
        text += " " + ov::os::toDisk(hatch->patternName()) +
                " loops=" + std::to_string(hatch->numLoops()) +
                " elevation=" + number(hatch->elevation());
    } else if (auto* ellipse = AcDbEllipse::cast(entity)) {
        double start = 0.0, end = 0.0;
        ellipse->getStartParam(start);
        ellipse->getEndParam(end);
        text += " params=" + number(start) + ".." + number(end);
    }
    return text;
}

/* The entities of model space, one a line. */
std::string modelSpace(AcDbDatabase& db) {
    return modelSpaceLines(db, entityText);
}

/* A file of release 12 (no subclass markers, no handles) with a block B of one circle. */
std::string oldFile(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

/* A file of release 2000 (subclass markers, handles up to 2F) with a block B of one circle,
 * and the tables given (none: those of a new drawing). */
std::string dxfFile(const std::string& entities, const std::string& tables = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n" +
           (tables.empty() ? "" : "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n") +
           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n100\nAcDbEntity\n8\n0\n"
           "100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nCIRCLE\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n"
           "40\n1\n0\nENDBLK\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

/* A VERTEX record of a polyface mesh of release 2000: a corner of the mesh. */
std::string faceVertex(const char* handle, const char* x, const char* y) {
    return std::string("0\nVERTEX\n5\n") + handle +
           "\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n10\n" + x +
           "\n20\n" + y + "\n30\n0\n70\n192\n";
}

/* A polyface mesh of a triangle: three vertices and one face. */
const std::string kPolyface =
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n3\n72\n1\n"
    "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n192\n"
    "0\nVERTEX\n8\n0\n10\n4\n20\n0\n30\n0\n70\n192\n"
    "0\nVERTEX\n8\n0\n10\n0\n20\n3\n30\n0\n70\n192\n"
    "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n";
const std::string kVertex = "0\nVERTEX\n8\n0\n100\nAcDbEntity\n100\nAcDbVertex\n"
                            "100\nAcDb2dVertex\n10\n";

/* A VERTEX record marked as a 3D polyline's, with its flags and the groups after them. */
std::string vertex3d(const char* handle, const char* flagsAndMore) {
    return std::string("0\nVERTEX\n5\n") + handle +
           "\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n1\n20\n"
           "1\n30\n0\n70\n" +
           flagsAndMore + "\n";
}

/* A hatch of a triangle with the LINE pattern, after its elevation point (given, or none). */
std::string hatchOfTriangle(const std::string& elevation) {
    return "0\nHATCH\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n" + elevation +
           "2\nLINE\n70\n0\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n"
           "10\n4\n20\n0\n10\n0\n20\n3\n97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n"
           "53\n45\n43\n0\n44\n0\n45\n-0.0883883476\n46\n0.0883883476\n79\n0\n98\n0\n";
}

/* Each form opens to its class with the values read, and saves back (directly and through the
 * drawing file) to DXF that ezdxf reads strictly with those values and audits clean; the save
 * opened and saved again gives the same file. */
TEST_F(DbTest, RecordFormsOfOtherWritersOpenToTheirClassesAndSaveBackStrictlyValid) {
    const struct {
        const char* name;
        std::string file;
        const char* host;  // the entities read, as entityText gives them
        const char* ezdxf; // the entities of each saved file, as ezdxf_entities.py gives them
        const char* codes = nullptr; // the groups ezdxf_entities.py lists with each entity
    } cases[] = {
        {"arc of release 12 with its thickness after its angles",
         oldFile("0\nARC\n8\n0\n10\n20.0\n20\n2.5\n40\n20.0\n50\n60.0\n51\n187.0\n39\n2\n"),
         "AcDbArc (20,2.5,0) r=20 thickness=2\n", "ARC (20,2.5,0) r=20 60..187\n"},
        {"arc with its thickness after the arc's marker",
         dxfFile("0\nARC\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n"
                 "40\n3\n100\nAcDbArc\n50\n0\n51\n90\n39\n4\n"),
         "AcDbArc (1,2,0) r=3 thickness=4\n", "ARC (1,2,0) r=3 0..90\n"},
        {"polyline with its name in group 3",
         dxfFile("0\nPOLYLINE\n5\nA1\n100\nAcDbEntity\n3\nA1\n8\n0\n62\n256\n"
                 "100\nAcDb2dPolyline\n" +
                 kVertex + "1\n20\n2\n30\n0\n" + kVertex + "3\n20\n4\n30\n0\n" +
                 "0\nSEQEND\n8\n0\n"),
         "AcDb2dPolyline vertices=2\n",
         "POLYLINE AcDb2dPolyline closed=False elevation=0 (1,2,0) (3,4,0) bulges=0,0 | 3=A1\n",
         "3"},
        {"rational spline with weights",
         dxfFile("0\nSPLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n70\n12\n71\n2\n"
                 "72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n41\n1\n41\n2\n"
                 "41\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n"),
         "AcDbSpline middle=(1,0.666666666667,0)\n",
         "SPLINE degree=2 knots=6 controls=3 fits=0 end=(2,0,0) flags=12 weights=1,2,1\n"},
        {"rational spline without weights",
         oldFile("0\nSPLINE\n8\n0\n70\n4\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n"
                 "40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n"),
         "AcDbSpline middle=(1,0.5,0)\n",
         "SPLINE degree=2 knots=6 controls=3 fits=0 end=(2,0,0) flags=4 weights=1,1,1\n"},
        {"rational spline with a zero weight, kept as it is",
         oldFile("0\nSPLINE\n8\n0\n70\n4\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n"
                 "40\n1\n40\n1\n41\n1\n41\n0\n41\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n"
                 "30\n0\n10\n2\n20\n0\n30\n0\n"),
         "AcDbProxyEntity\n",
         "SPLINE degree=2 knots=6 controls=3 fits=0 end=(2,0,0) flags=4 weights=1,0,1\n"},
        {"insert with a zero z scale",
         oldFile("0\nINSERT\n8\n0\n2\nB\n10\n5\n20\n6\n30\n0\n41\n1\n42\n1\n43\n0\n"),
         "AcDbBlockReference scale=(1,1,0)\n", "INSERT B (5,6,0) rot=0 scale=(1,1,0)\n"},
        {"insert with spacing but no counts",
         oldFile("0\nINSERT\n8\n0\n2\nB\n10\n5\n20\n6\n30\n0\n44\n1.0\n45\n1.0\n"),
         "AcDbBlockReference scale=(1,1,1)\n", "INSERT B (5,6,0) rot=0\n"},
        {"polyface mesh without SEQEND",
         oldFile(kPolyface + "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"),
         "AcDbPolyFaceMesh vertices=3 faces=1\nAcDbLine\n",
         "POLYFACE (0,0,0) (4,0,0) (0,3,0) faces [1,2,3,0]\nLINE\n"},
        {"polyface mesh with markers without SEQEND",
         dxfFile("0\nPOLYLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyFaceMesh\n66\n1\n"
                 "10\n0\n20\n0\n30\n0\n70\n64\n71\n3\n72\n1\n" +
                 faceVertex("31", "0", "0") + faceVertex("32", "4", "0") +
                 faceVertex("33", "0", "3") +
                 "0\nVERTEX\n5\n34\n100\nAcDbEntity\n8\n0\n100\nAcDbFaceRecord\n10\n0\n20\n0\n"
                 "30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n" +
                 "0\nLINE\n5\n35\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n"
                 "11\n1\n21\n1\n31\n0\n"),
         "AcDbPolyFaceMesh vertices=3 faces=1\nAcDbLine\n",
         "POLYFACE (0,0,0) (4,0,0) (0,3,0) faces [1,2,3,0]\nLINE\n"},
        {"polyface mesh kept as it is, without SEQEND",
         oldFile("0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n3\n72\n1\n210\n0\n220\n0\n230\n0\n"
                 "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n192\n"
                 "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"),
         "AcDbProxyEntity\nAcDbLine\n", "POLYFACE (0,0,0) faces \nLINE\n"},
        {"insert kept as it is, with attributes but without SEQEND",
         oldFile("0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n5\n20\n6\n30\n0\n41\n0\n"
                 "0\nATTRIB\n8\n0\n10\n5\n20\n6\n30\n0\n40\n1\n1\nP-101\n2\nTAG\n70\n0\n"
                 "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"),
         "AcDbProxyEntity\nAcDbLine\n", "INSERT B (5,6,0) rot=0 scale=(0,1,1)\nLINE\n"},
        {"point with its z after a group no class reads",
         dxfFile("0\nPOINT\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbPoint\n10\n7\n20\n8\n"
                 "3\n2\n30\n3\n40\n2.5\n"),
         "AcDbPoint (7,8,3)\n", "POINT (7,8,3) | 3=2 40=2.5\n", "3,40"},
        {"line with groups no class reads: an angle, integers and a pointer",
         dxfFile("0\nLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n"
                 "30\n0\n11\n1\n21\n1\n31\n0\n51\n30\n71\n-3\n91\n70000\n160\n9\n"
                 "340\n21\n"),
         "AcDbLine\n", "LINE | 51=30 71=-3 91=70000 160=9 340=21\n", "51,71,91,160,340"},
        {"ellipse crossing its major axis, ellipse ending at 0",
         dxfFile("0\nELLIPSE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n0\n20\n0\n"
                 "30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n6.28310450355\n42\n1.56313293638\n"
                 "0\nELLIPSE\n5\n31\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n0\n20\n0\n"
                 "30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n4.71238898038\n42\n0\n"),
         "AcDbEllipse params=6.28310450355..7.84631824356\n"
         "AcDbEllipse params=4.71238898038..6.28318530718\n",
         "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 6.2831..1.56313 drawn=2.407\n"
         "ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 4.71239..6.28318 drawn=2.422\n"},
        {"hatch without its extrusion direction", dxfFile(hatchOfTriangle("10\n0\n20\n0\n30\n2\n")),
         "AcDbHatch LINE loops=1 elevation=2\n",
         "HATCH LINE scale=1 angle=0 n=(0,0,1) elevation=2 [polyline closed=1 (0,0,0) "
         "(4,0,0) (0,3,0)] pattern=45 (0,0) (-0.088388,0.088388)\n"},
        {"hatch without its elevation point and extrusion direction", dxfFile(hatchOfTriangle("")),
         "AcDbHatch LINE loops=1 elevation=0\n",
         "HATCH LINE scale=1 angle=0 n=(0,0,1) elevation=0 [polyline closed=1 (0,0,0) "
         "(4,0,0) (0,3,0)] pattern=45 (0,0) (-0.088388,0.088388)\n"},
        {"spline without its counts",
         oldFile("0\nSPLINE\n8\n0\n70\n8\n71\n2\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
                 "40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n"),
         "AcDbSpline middle=(1,0.5,0)\n",
         "SPLINE degree=2 knots=6 controls=3 fits=0 end=(2,0,0) flags=8\n"},
        {"polyface mesh flagged so but marked as a 3D polyline, without SEQEND",
         dxfFile("0\nPOLYLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n"
                 "10\n0\n20\n0\n30\n0\n70\n64\n71\n3\n72\n1\n" +
                 vertex3d("31", "192") + vertex3d("32", "192") + vertex3d("33", "192") +
                 vertex3d("34", "128\n71\n1\n72\n2\n73\n-3") +
                 "0\nLINE\n5\n35\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n"
                 "11\n1\n21\n1\n31\n0\n"),
         "AcDbPolyFaceMesh vertices=3 faces=1\nAcDbLine\n",
         "POLYFACE (1,1,0) (1,1,0) (1,1,0) faces [1,2,-3,0]\nLINE\n"},
        {"3D polyline flagged so but marked as a 2D polyline",
         dxfFile("0\nPOLYLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n"
                 "10\n0\n20\n0\n30\n0\n70\n8\n" +
                 kVertex + "1\n20\n2\n30\n3\n" + kVertex + "4\n20\n5\n30\n6\n" +
                 "0\nSEQEND\n8\n0\n"),
         "AcDb3dPolyline\n",
         "POLYLINE AcDb3dPolyline closed=False elevation=0 (1,2,3) (4,5,6) "
         "bulges=0,0\n"},
        {"arc of release 12 with the arc's marker alone",
         oldFile("0\nARC\n8\n0\n100\nAcDbArc\n10\n1\n20\n2\n30\n0\n40\n3\n50\n0\n51\n90\n"),
         "AcDbArc (1,2,0) r=3 thickness=0\n", "ARC (1,2,0) r=3 0..90\n"},
        {"arc with its radius after the arc's marker and no circle marker",
         dxfFile("0\nARC\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbArc\n10\n1\n20\n2\n30\n0\n"
                 "50\n0\n51\n90\n40\n3\n39\n4\n"),
         "AcDbArc (1,2,0) r=3 thickness=4\n", "ARC (1,2,0) r=3 0..90\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("form.dxf", c.file);
        AcDbDatabase read(false);
        ASSERT_EQ(read.dxfIn(_T("form.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(modelSpace(read), c.host);
        ASSERT_EQ(read.dxfOut(_T("form-saved.dxf")), Acad::eOk);
        // The save opened and saved unchanged is the same file: handles and seed stay (the
        // dates and identifier of each save apart).
        AcDbDatabase again(false);
        ASSERT_EQ(again.dxfIn(_T("form-saved.dxf")), Acad::eOk);
        ASSERT_EQ(again.dxfOut(_T("form-again.dxf")), Acad::eOk);
        EXPECT_TRUE(savedText("form-again.dxf") == savedText("form-saved.dxf"));
        ASSERT_EQ(read.saveAs(_T("form.dwg")), Acad::eOk);
        AcDbDatabase drawing(false);
        ASSERT_EQ(drawing.readDwgFile(_T("form.dwg")), Acad::eOk);
        ASSERT_EQ(drawing.dxfOut(_T("form-drawing.dxf")), Acad::eOk);
        for (const char* saved : {"form-saved.dxf", "form-drawing.dxf"}) {
            int exitCode = -1;
            std::vector<std::string> arguments = {"--audit", saved};
            if (c.codes)
                arguments.push_back(c.codes);
            const std::string output = runTestScript("ezdxf_entities.py", arguments, exitCode);
            EXPECT_EQ(exitCode, 0) << saved;
            EXPECT_EQ(output, c.ezdxf) << saved;
        }
    }
}

/* The world points of the model space's arcs, circles and texts, one a line, as
 * world_points.py gives them. */
std::string worldPoints(AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    // Rounded to 6 places, as the script rounds them.
    const auto point = [](const AcGePoint3d& at) {
        std::string text = "(";
        for (int axis = 0; axis < 3; ++axis) {
            char number[40];
            std::snprintf(number, sizeof number, "%g", std::round(at[axis] * 1e6) / 1e6 + 0.0);
            text += (axis > 0 ? "," : "") + std::string(number);
        }
        return text + ")";
    };
    std::string text;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            return text + "not opened\n";
        if (auto* arc = AcDbArc::cast(entity)) {
            double start = 0.0, end = 0.0;
            AcGePoint3d first, middle, last;
            arc->getStartParam(start);
            arc->getEndParam(end);
            arc->getStartPoint(first);
            arc->getPointAtParam((start + end) / 2.0, middle);
            arc->getEndPoint(last);
            text += "ARC " + point(first) + " " + point(middle) + " " + point(last) + "\n";
        } else if (auto* circle = AcDbCircle::cast(entity)) {
            text += "CIRCLE " + point(circle->center()) + " r=" + number(circle->radius()) + "\n";
        } else if (auto* words = AcDbText::cast(entity)) {
            text += "TEXT " + point(words->position());
            if (words->horizontalMode() != AcDb::kTextLeft ||
                words->verticalMode() != AcDb::kTextBase)
                text += " " + point(words->alignmentPoint());
            text += "\n";
        }
        entity->close();
    }
    return text;
}

/* DXF gives the points of arcs, circles and texts in the coordinates of the plane of their
 * extrusion (the arbitrary axis algorithm): such records open where ezdxf places them in the
 * world, and save back (directly and through the drawing file) to records ezdxf places there
 * again, reading them strictly with a clean audit. */
TEST_F(DbTest, PointsOfExtrudedRecordsAreInTheCoordinatesOfTheirPlane) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"arc mirrored by another writer (extrusion 0,0,-1)",
         dxfFile("0\nARC\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n5\n20\n0\n"
                 "30\n0\n40\n2\n210\n0\n220\n0\n230\n-1\n100\nAcDbArc\n50\n0\n51\n90\n")},
        {"arc and circle on a tilted plane",
         dxfFile("0\nARC\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n"
                 "30\n3\n40\n2\n210\n0\n220\n-0.6\n230\n0.8\n100\nAcDbArc\n50\n300\n"
                 "51\n45\n"
                 "0\nCIRCLE\n5\n31\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n"
                 "30\n3\n40\n1.5\n210\n0\n220\n-0.6\n230\n0.8\n")},
        {"justified text on a plane facing x",
         dxfFile("0\nTEXT\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n2\n"
                 "30\n3\n40\n1\n1\nP-101\n50\n30\n72\n1\n11\n4\n21\n5\n31\n3\n"
                 "210\n1\n220\n0\n230\n0\n100\nAcDbText\n73\n2\n")},
        {"arc, circle and text of +z, the circle's given",
         dxfFile("0\nARC\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n5\n20\n0\n"
                 "30\n1\n40\n2\n100\nAcDbArc\n50\n0\n51\n90\n"
                 "0\nCIRCLE\n5\n31\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n"
                 "30\n3\n40\n1.5\n210\n0\n220\n0\n230\n1\n"
                 "0\nTEXT\n5\n32\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n2\n"
                 "30\n3\n40\n1\n1\nP-101\n100\nAcDbText\n")},
        {"circle and arc of release 12 with an elevation and extrusion 0,0,-1",
         oldFile("0\nCIRCLE\n8\n0\n10\n1\n20\n2\n38\n3\n40\n1\n210\n0\n220\n0\n230\n-1\n"
                 "0\nARC\n8\n0\n10\n1\n20\n2\n38\n3\n40\n1\n50\n90\n51\n180\n"
                 "210\n0\n220\n0\n230\n-1\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("plane.dxf", c.file);
        AcDbDatabase read(false);
        ASSERT_EQ(read.dxfIn(_T("plane.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        const std::string host = worldPoints(read);
        ASSERT_FALSE(host.empty());
        ASSERT_EQ(read.dxfOut(_T("plane-saved.dxf")), Acad::eOk);
        ASSERT_EQ(read.saveAs(_T("plane.dwg")), Acad::eOk);
        AcDbDatabase drawing(false);
        ASSERT_EQ(drawing.readDwgFile(_T("plane.dwg")), Acad::eOk);
        ASSERT_EQ(drawing.dxfOut(_T("plane-drawing.dxf")), Acad::eOk);
        int exitCode = -1;
        const std::string judged = runTestScript(
            "world_points.py", {"plane.dxf", "plane-saved.dxf", "plane-drawing.dxf"}, exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(judged, "-- 0\n" + host + "-- 1\n" + host + "-- 2\n" + host);
    }
}

std::string notesPrinted;
void captureNotes(const TCHAR* text) {
    notesPrinted += ov::os::toDisk(text);
}

/* A LTYPE record of the name with one dash and one gap (and its handle). */
std::string linetype(const char* handle, const char* name, const char* dash) {
    return std::string("0\nLTYPE\n5\n") + handle +
           "\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\n" + name +
           "\n70\n0\n3\n\n72\n65\n73\n2\n40\n1\n49\n" + dash + "\n74\n0\n49\n-0.25\n74\n0\n";
}

/* A table with a second record of a name opens: the first keeps the name (an entity naming it
 * has it), the second is kept under a name of its own, a note says so, and the save is valid. */
TEST_F(DbTest, ASecondTableRecordOfANameIsKeptUnderANameOfItsOwn) {
    writeText("twice.dxf",
              dxfFile("0\nLINE\n5\n30\n100\nAcDbEntity\n8\n0\n6\nDASHED\n100\nAcDbLine\n10\n0\n"
                      "20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n",
                      "0\nTABLE\n2\nLTYPE\n5\n40\n100\nAcDbSymbolTable\n70\n2\n" +
                          linetype("41", "DASHED", "0.5") + linetype("42", "DASHED", "0.75") +
                          "0\nENDTAB\n"));
    notesPrinted.clear();
    ovrx_setPrinter(captureNotes);
    AcDbDatabase db(false);
    const Acad::ErrorStatus status = db.dxfIn(_T("twice.dxf"));
    ovrx_setPrinter(nullptr);
    ASSERT_EQ(status, Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    EXPECT_NE(notesPrinted.find("LTYPE 42 is a second record named DASHED: it is kept as DASHED_2"),
              std::string::npos)
        << notesPrinted;
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db.getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
    const struct {
        const TCHAR* name;
        double dash;
    } records[] = {{_T("DASHED"), 0.5}, {_T("DASHED_2"), 0.75}};
    AcDbObjectId first;
    for (const auto& record : records) {
        AcDbLinetypeTableRecord* linetype = nullptr;
        ASSERT_EQ(linetypes->getAt(record.name, linetype, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(linetype->dashLengthAt(0), record.dash);
        if (first.isNull())
            first = linetype->objectId();
        linetype->close();
    }
    linetypes->close();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectId lineId = space->entityIds()[0];
    space->close();
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->linetypeId(), first);
    line->close();
    ASSERT_EQ(db.dxfOut(_T("twice-saved.dxf")), Acad::eOk);
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--audit", "twice-saved.dxf"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "LINE\n");
}

} // namespace
