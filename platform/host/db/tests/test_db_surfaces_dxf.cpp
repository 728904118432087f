/* test_db_surfaces_dxf.cpp - ezdxf reads the DXF records of the host's polygon and
 * polyface meshes (with their vertex records), hatches and viewports as written here. */
#include <fstream>

#include "db_blockreference.h"
#include "db_hatch.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "db_viewport.h"
#include "dxf_test_util.h"

namespace {} // namespace

// A minimal file is written by hand: a header giving only $ACADVER, then an ENTITIES section built
// with writeRecord. ezdxf_entities.py prints one summary line per entity, and the whole output
// must match.
TEST_F(DbTest, EzdxfReadsMeshHatchAndViewportGroups) {
    const char* path = "surfaces.dxf";
    {
        std::ofstream file(path);
        // A version from AC1015 on: older files keep viewports in extended data.
        file << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
        file << "0\nSECTION\n2\nENTITIES\n";

        // A 2 x 2 quad surface mesh closed in N only, which ezdxf reports as type=5
        // closed=False,True.
        AcDbPolygonMesh grid;
        grid.setLayer(_T("0"));
        grid.setPolyMeshType(AcDb::kQuadSurfaceMesh);
        grid.setMSize(2);
        grid.setNSize(2);
        grid.makeNClosed();
        for (int i = 0; i < 4; ++i)
            grid.appendVertex(new AcDbPolygonMeshVertex(AcGePoint3d(i % 2, i / 2, i)));
        // A mesh is filed as its own record, then one record per vertex, then a sequence end. The
        // polyface mesh below follows the same order with its face record added.
        writeRecord(file, &grid, db);
        for (int i = 0; i < grid.numVertices(); ++i)
            writeRecord(file, grid.vertexAt(i), db);
        writeSequenceEnd(file, db);

        AcDbPolyFaceMesh faces;
        faces.setLayer(_T("0"));
        for (const AcGePoint3d& point : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0),
                                         AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)})
            faces.appendVertex(new AcDbPolyFaceMeshVertex(point));
        // Face indices are 1-based into the four vertices. The negative second index marks that
        // edge invisible, and ezdxf reads it back as -2.
        faces.appendFaceRecord(new AcDbFaceRecord(1, -2, 3, 4));
        writeRecord(file, &faces, db);
        for (int i = 0; i < faces.numVertices(); ++i)
            writeRecord(file, faces.vertexAt(i), db);
        writeRecord(file, faces.faceAt(0), db);
        writeSequenceEnd(file, db);

        AcDbHatch hatch;
        hatch.setLayer(_T("0"));
        hatch.setPattern(AcDbHatch::kPreDefined, _T("LINE"));
        // The LINE pattern's lines are 0.125 apart. Scale 2 and angle 30 degrees give the printed
        // offset 0.25 x (-sin 30, cos 30) = (-0.125,0.216506).
        hatch.setPatternScale(2.0);
        // kPi / 6 radians is printed as 30 degrees.
        hatch.setPatternAngle(kPi / 6);
        hatch.setElevation(1.5);
        // An arc of radius 3 about (1,2) from 0 to pi runs from (4,2) to (-2,2). The chord joins
        // those two ends and closes the loop.
        AcGeCircArc3d arc(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 3.0,
                          0.0, kPi);
        AcGeLineSeg3d chord(AcGePoint3d(-2, 2, 0), AcGePoint3d(4, 2, 0));
        AcGeVoidPointerArray edges;
        edges.append(&arc);
        edges.append(&chord);
        AcGeIntArray types;
        types.append(AcDbHatch::kCirArc);
        types.append(AcDbHatch::kLine);
        ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
        writeRecord(file, &hatch, db);

        AcDbViewport viewport;
        viewport.setLayer(_T("0"));
        viewport.setCenterPoint(AcGePoint3d(5, 3, 0));
        viewport.setWidth(4.0);
        viewport.setHeight(2.0);
        viewport.setNumber(2);
        viewport.setViewDirection(AcGeVector3d(1, 1, 1));
        viewport.setViewTarget(AcGePoint3d(10, 20, 30));
        viewport.setViewHeight(12.0);
        viewport.setTwistAngle(kPi / 2);
        // Only the front clip is switched on, yet both clip distances are written and read back as
        // 4.5,-2.
        viewport.setFrontClipOn();
        viewport.setFrontClipDistance(4.5);
        viewport.setBackClipDistance(-2.0);
        writeRecord(file, &viewport, db);
        file << "0\nENDSEC\n0\nEOF\n";
    }
    // exitCode starts at -1, so a run that never sets it fails the check.
    int exitCode = -1;
    const std::string output = runTestScript("ezdxf_entities.py", {path}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(output, "MESH 2x2 type=5 closed=False,True (0,0,0) (1,0,1) (0,1,2) (1,1,3)\n"
                      "POLYFACE (0,0,0) (1,0,0) (1,1,0) (0,1,0) faces [1,-2,3,4]\n"
                      "HATCH LINE scale=2 angle=30 n=(0,0,1) elevation=1.5 "
                      "[arc(1,2) r=3 0..180 ccw=True line(-2,2)(4,2)] "
                      "pattern=30 (0,0) (-0.125,0.216506)\n"
                      "VIEWPORT (5,3,0) 4x2 id=2 dir=(1,1,1) target=(10,20,30) height=12 "
                      "twist=90 clip=2 4.5,-2\n");
}

// Here the whole database is saved with dxfOut and read back with dxfIn, instead of being written
// record by record.
TEST_F(DbTest, DxfFilesCarryMeshVerticesBlockReferencesOverlaysAndAngles) {
    auto* faces = new AcDbPolyFaceMesh;
    addToModelSpace(faces);
    AcDbPolyFaceMesh* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, faces->objectId(), AcDb::kForWrite), Acad::eOk);
    for (const AcGePoint3d& point :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)})
        open->appendVertex(new AcDbPolyFaceMeshVertex(point));
    // A face of three vertices: the unused fourth index comes out as 0 in ezdxf's list.
    open->appendFaceRecord(new AcDbFaceRecord(1, -2, 3));
    open->close();
    auto* grid = new AcDbPolygonMesh;
    // No mesh type is set and nothing is closed, so the file gives type=0 closed=False,False.
    grid->setMSize(2);
    grid->setNSize(2);
    for (int i = 0; i < 4; ++i)
        grid->appendVertex(new AcDbPolygonMeshVertex(AcGePoint3d(i % 2, i / 2, i)));
    addToModelSpace(grid);
    auto* block = new AcDbBlockTableRecord;
    block->setName(_T("VALVE"));
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    table->close();
    block->close();
    auto* overlay = new AcDbBlockTableRecord;
    overlay->setName(_T("AREA1"));
    // An overlaid reference block with a path; the overlay flag and the path must both survive the
    // read.
    overlay->setPathName(_T("C:\\plant\\area1.dwg"));
    overlay->setOverlaid();
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(table->add(overlay), Acad::eOk);
    table->close();
    overlay->close();
    auto* reference = new AcDbBlockReference(AcGePoint3d(4, 5, 6), blockId);
    reference->setRotation(kPi / 2);
    addToModelSpace(reference);

    ASSERT_EQ(db->dxfOut(_T("surfaces_file.dxf")), Acad::eOk);
    int exitCode = -1;
    const std::string output = runTestScript("ezdxf_entities.py", {"surfaces_file.dxf"}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    // find is used because the output holds a line for every entity in the file.
    EXPECT_NE(output.find("POLYFACE (0,0,0) (1,0,0) (1,1,0) faces [1,-2,3,0]"), std::string::npos)
        << output;
    EXPECT_NE(output.find("MESH 2x2 type=0 closed=False,False"), std::string::npos) << output;
    EXPECT_NE(output.find("INSERT VALVE (4,5,6) rot=90"), std::string::npos) << output;

    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("surfaces_file.dxf")), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    ASSERT_EQ(ids.length(), 3); // vertices and SEQEND records are no entities of their own
    AcDbPolyFaceMesh* readFaces = nullptr;
    // ids follow model space's order of appending: faces, grid, then the reference. VALVE's own
    // block is not in model space.
    ASSERT_EQ(acdbOpenObject(readFaces, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(readFaces->numVertices(), 3);
    ASSERT_EQ(readFaces->numFaces(), 1);
    Adesk::Int16 number = 0;
    // Index 1 is the face's second corner; its negative sign survives the trip through the file.
    readFaces->faceAt(0)->getVertexAt(1, number);
    EXPECT_EQ(number, -2);
    readFaces->close();
    AcDbPolygonMesh* readGrid = nullptr;
    ASSERT_EQ(acdbOpenObject(readGrid, ids[1], AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(readGrid->numVertices(), 4);
    // Vertex 3 was placed at (1,1,3) by (i % 2, i / 2, i).
    EXPECT_EQ(readGrid->vertexAt(3)->position(), AcGePoint3d(1, 1, 3));
    readGrid->close();
    AcDbBlockReference* readReference = nullptr;
    ASSERT_EQ(acdbOpenObject(readReference, ids[2], AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(readReference->rotation(), kPi / 2, 1e-12);
    readReference->close();
    AcDbBlockTable* readTable = nullptr;
    ASSERT_EQ(read.getBlockTable(readTable, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* readOverlay = nullptr;
    ASSERT_EQ(readTable->getAt(_T("AREA1"), readOverlay, AcDb::kForRead), Acad::eOk);
    readTable->close();
    EXPECT_TRUE(readOverlay->isFromOverlayReference());
    EXPECT_STREQ(readOverlay->pathName(), _T("C:\\plant\\area1.dwg"));
    readOverlay->close();
}
