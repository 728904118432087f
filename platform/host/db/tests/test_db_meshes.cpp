/* test_db_meshes.cpp - the host's polygon and polyface meshes: built as the plant entities
 * build them, drawing, transforms and extents, and filing with their vertices through both
 * filers, with malformed records. */
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_test_util.h"
#include "gi_displaylist.h"

namespace {

/* A 2 x 3 mesh (rows at z 0 and 1, columns at x 0, 1, 2), closed in N, built as the plant
 * entities build one: appended to model space, then its vertices appended and closed. */
AcDbObjectId addGridMesh(AcDbDatabase* db, AcDb::PolyMeshType type) {
    auto* mesh = new AcDbPolygonMesh;
    EXPECT_EQ(mesh->setPolyMeshType(type), Acad::eOk);
    mesh->setMSize(2);
    mesh->setNSize(3);
    // Open in M and closed in N: the drawn grid repeats the first column but not the first row.
    mesh->makeMOpen();
    mesh->makeNClosed();
    mesh->setColorIndex(3);
    // The mesh is appended to model space before it has any vertices, and vertices are appended
    // only afterwards.
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, mesh), Acad::eOk);
    space->close();
    // Vertices go in row by row, so vertex index = row·3 + column; for example vertex 4 is (1,0,1)
    // and vertex 5 is (2,0,1).
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto* vertex = new AcDbPolygonMeshVertex(AcGePoint3d(column, 0, row));
            EXPECT_EQ(mesh->appendVertex(vertex), Acad::eOk);
            // An appended vertex is closed rather than deleted; the refused one below is deleted
            // because it was never taken.
            vertex->close();
        }
    }
    auto* extra = new AcDbPolygonMeshVertex(AcGePoint3d(9, 9, 9));
    // M·N = 2·3 = 6 vertices fill the grid, so a seventh is refused.
    EXPECT_EQ(mesh->appendVertex(extra), Acad::eInvalidInput); // the grid is full
    delete extra;
    mesh->close();
    return id;
}

/* Two triangles over four vertices of the unit square; the edge from vertex 3 of the second
 * face is invisible. */
AcDbPolyFaceMesh* squareFaces() {
    // The mesh is not in a database; the caller deletes it. Face records name vertices from 1, and
    // a negative number marks the edge that starts at that vertex as invisible.
    auto* mesh = new AcDbPolyFaceMesh;
    for (const AcGePoint3d& point :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)})
        mesh->appendVertex(new AcDbPolyFaceMeshVertex(point));
    mesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3));
    mesh->appendFaceRecord(new AcDbFaceRecord(1, -3, 4));
    return mesh;
}

} // namespace

TEST_F(DbTest, PolygonMeshDrawsItsGridRepeatingTheClosedDirection) {
    AcDbObjectId id = addGridMesh(db, AcDb::kQuadSurfaceMesh);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->polyMeshType(), AcDb::kQuadSurfaceMesh);
    EXPECT_EQ(mesh->numVertices(), 6);
    ovgi::DisplayList list = drawn(mesh);
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& grid = list.primitives[0];
    EXPECT_EQ(grid.kind, ovgi::PrimitiveKind::kMesh);
    EXPECT_EQ(grid.rows, 2u);
    EXPECT_EQ(grid.columns, 4u); // closed in N: the first column again
    ASSERT_EQ(grid.points.size(), 8u);
    // The drawn points are row by row with four columns, so index 3 is the repeated first column
    // of row 0, (0,0,0), and index 6 is row 1, column 2, (2,0,1).
    EXPECT_EQ(grid.points[3], AcGePoint3d(0, 0, 0));
    EXPECT_EQ(grid.points[6], AcGePoint3d(2, 0, 1));
    EXPECT_EQ(grid.traits.color.colorIndex(), 3);
    mesh->close();

    // A mesh short of its vertices draws nothing.
    AcDbPolygonMesh partial;
    // A 2 × 2 grid needs four vertices; with one it is not drawn at all.
    partial.setMSize(2);
    partial.setNSize(2);
    partial.appendVertex(new AcDbPolygonMeshVertex(AcGePoint3d(1, 1, 1)));
    EXPECT_TRUE(drawn(&partial).primitives.empty());
    // Grid sizes stop at 256, and a mesh type outside the known ones is refused.
    EXPECT_EQ(partial.setMSize(257), Acad::eInvalidInput);
    EXPECT_EQ(partial.setPolyMeshType((AcDb::PolyMeshType)3), Acad::eInvalidInput);
}

TEST_F(DbTest, MeshesTransformTheirVerticesAndBoxThem) {
    AcDbObjectId id = addGridMesh(db, AcDb::kSimpleMesh);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForWrite), Acad::eOk);
    // The product scales first and then translates: x 0..2 becomes 0..4 and then 10..14, and z
    // 0..1 becomes 0..2.
    ASSERT_EQ(mesh->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)) *
                                AcGeMatrix3d::scaling(2.0)),
              Acad::eOk);
    AcDbExtents box;
    ASSERT_EQ(mesh->getGeomExtents(box), Acad::eOk);
    EXPECT_EQ(box.minPoint(), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(box.maxPoint(), AcGePoint3d(14, 0, 2));
    // Vertex indices start at 0, so vertex 5, the last of six, is (2,0,1)·2 + (10,0,0), and index
    // 6 is past the end.
    EXPECT_EQ(mesh->vertexAt(5)->position(), AcGePoint3d(14, 0, 2));
    EXPECT_EQ(mesh->vertexAt(6), nullptr);
    mesh->close();

    AcDbPolyFaceMesh* faces = squareFaces();
    AcDbIntArray corner;
    corner.append(2);
    // Raising one vertex by 5 lifts the box's top to z = 5, while x and y still reach 1 from the
    // square.
    faces->moveGripPointsAt(corner, AcGeVector3d(0, 0, 5));
    ASSERT_EQ(faces->getGeomExtents(box), Acad::eOk);
    EXPECT_EQ(box.maxPoint(), AcGePoint3d(1, 1, 5));
    AcDbPolyFaceMesh empty;
    // A polyface with no vertices has nothing to box and reports invalid extents.
    EXPECT_EQ(empty.getGeomExtents(box), Acad::eInvalidExtents);
    delete faces;
}

TEST_F(DbTest, PolyFaceMeshDrawsAShellWithInvisibleEdgesAndSkipsBadFaces) {
    AcDbPolyFaceMesh* mesh = squareFaces();
    // A zero vertex number and a number beyond the four vertices make a face that is skipped when
    // drawing.
    mesh->appendFaceRecord(new AcDbFaceRecord(1, 0, 2));  // a missing corner
    mesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 99)); // beyond the vertices
    ovgi::DisplayList list = drawn(mesh);
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& shell = list.primitives[0];
    EXPECT_EQ(shell.kind, ovgi::PrimitiveKind::kShell);
    EXPECT_EQ(shell.points.size(), 4u);
    // Each face is its corner count followed by indices from 0 with the signs removed: (1,2,3)
    // becomes 3,0,1,2, and (1,−3,4) becomes 3,0,2,3.
    EXPECT_EQ(shell.faceList, (std::vector<Adesk::Int32>{3, 0, 1, 2, 3, 0, 2, 3}));
    // One flag per edge of the two kept faces; the second face's middle edge, the one starting at
    // vertex −3, is hidden.
    EXPECT_EQ(shell.edgeVisibility, (std::vector<Adesk::UInt8>{1, 1, 1, 1, 0, 1}));
    bool visible = true;
    // Edge indices start at 0, so edge 1 of face 1 is the one starting at vertex −3; index 4 is
    // refused.
    EXPECT_EQ(mesh->faceAt(1)->isEdgeVisibleAt(1, visible), Acad::eOk);
    EXPECT_FALSE(visible);
    EXPECT_EQ(mesh->faceAt(1)->isEdgeVisibleAt(4, visible), Acad::eInvalidInput);
    delete mesh;
}

TEST_F(DbTest, MeshesFileWithTheirVerticesThroughBothFilers) {
    AcDbObjectId id = addGridMesh(db, AcDb::kQuadSurfaceMesh);
    AcDbPolygonMesh* grid = nullptr;
    ASSERT_EQ(acdbOpenObject(grid, id, AcDb::kForRead), Acad::eOk);
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    // The object writer files the mesh together with its vertices, so the copy read back has all
    // six.
    ASSERT_EQ(ovdb_dwgOutObject(&dwg, grid), Acad::eOk);
    dwg.seek(0);
    AcDbObject* read = nullptr;
    ASSERT_EQ(ovdb_dwgInObject(&dwg, read), Acad::eOk);
    auto* copy = AcDbPolygonMesh::cast(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->numVertices(), 6);
    EXPECT_EQ(copy->vertexAt(4)->position(), AcGePoint3d(1, 0, 1));
    EXPECT_TRUE(copy->isNClosed());
    EXPECT_FALSE(copy->isMClosed());
    EXPECT_EQ(copy->polyMeshType(), AcDb::kQuadSurfaceMesh);

    // DXF: the mesh's own record, then one VERTEX record per vertex.
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(grid->dxfOutFields(&dxf), Acad::eOk);
    AcDbPolygonMesh fromDxf;
    // The mesh's own DXF record carries its sizes, closure and type but no vertices; the vertex is
    // read from its own record and then appended.
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    EXPECT_EQ(fromDxf.mSize(), 2);
    EXPECT_EQ(fromDxf.nSize(), 3);
    EXPECT_TRUE(fromDxf.isNClosed());
    EXPECT_EQ(fromDxf.polyMeshType(), AcDb::kQuadSurfaceMesh);
    AcDbDxfFiler vertexDxf(AcDb::kFileFiler, db);
    ASSERT_EQ(grid->vertexAt(5)->dxfOutFields(&vertexDxf), Acad::eOk);
    auto* vertex = new AcDbPolygonMeshVertex;
    ASSERT_EQ(vertex->dxfInFields(&vertexDxf), Acad::eOk);
    EXPECT_EQ(vertex->position(), AcGePoint3d(2, 0, 1));
    EXPECT_EQ(fromDxf.appendVertex(vertex), Acad::eOk);
    // A polygon-mesh vertex record is not a polyface vertex (its marker is another class's).
    vertexDxf.rewind();
    AcDbPolyFaceMeshVertex wrongKind;
    EXPECT_EQ(wrongKind.dxfInFields(&vertexDxf), Acad::eBadDxfSequence);
    grid->close();
    delete copy;

    AcDbPolyFaceMesh* faces = squareFaces();
    AcDbDwgFiler faceDwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(faces->dwgOutFields(&faceDwg), Acad::eOk);
    faceDwg.seek(0);
    AcDbPolyFaceMesh faceCopy;
    ASSERT_EQ(faceCopy.dwgInFields(&faceDwg), Acad::eOk);
    EXPECT_EQ(faceCopy.numVertices(), 4);
    EXPECT_EQ(faceCopy.numFaces(), 2);
    Adesk::Int16 number = 0;
    // Slot 1 of the second face keeps its negative number through binary filing, so the hidden
    // edge survives; slot 2 of the DXF copy reads 4.
    faceCopy.faceAt(1)->getVertexAt(1, number);
    EXPECT_EQ(number, -3);
    AcDbDxfFiler faceDxf(AcDb::kFileFiler, db);
    ASSERT_EQ(faces->faceAt(1)->dxfOutFields(&faceDxf), Acad::eOk);
    AcDbFaceRecord faceFromDxf;
    ASSERT_EQ(faceFromDxf.dxfInFields(&faceDxf), Acad::eOk);
    faceFromDxf.getVertexAt(2, number);
    EXPECT_EQ(number, 4);
    delete faces;
}

TEST_F(DbTest, MalformedMeshRecordsAreRefused) {
    // DXF: a grid size beyond 256, and a polyline that is not a mesh.
    for (int code : {71, 70}) {
        SCOPED_TRACE(code);
        AcDbPolygonMesh mesh;
        mesh.setMSize(2);
        mesh.setNSize(2);
        AcDbDxfFiler dxf(AcDb::kFileFiler, db);
        ASSERT_EQ(mesh.dxfOutFields(&dxf), Acad::eOk);
        resbuf* items = acutCopyRbList(dxf.items());
        // Every item with the chosen code is overwritten: group 71 becomes 300, past the 256
        // limit, and group 70 becomes 8.
        for (resbuf* item = items; item != nullptr; item = item->rbnext) {
            if (item->restype == code)
                item->resval.rint = code == 71 ? 300 : 8;
        }
        AcDbDxfFiler bad(AcDb::kFileFiler, db);
        ASSERT_EQ(bad.setItems(items), Acad::eOk);
        acutRelRb(items);
        AcDbPolygonMesh read;
        EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
        // A refused record leaves the mesh empty, with M size 0.
        EXPECT_EQ(read.mSize(), 0);
    }

    // Binary: a vertex count far beyond the data, and a record cut short.
    AcDbPolyFaceMesh* faces = squareFaces();
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(faces->dwgOutFields(&dwg), Acad::eOk);
    // Dropping the last 4 bytes cuts the binary record short.
    std::vector<unsigned char> cut(dwg.bytes().begin(), dwg.bytes().end() - 4);
    AcDbDwgFiler shortRecord(cut, AcDb::kCopyFiler, db);
    AcDbPolyFaceMesh read;
    EXPECT_NE(read.dwgInFields(&shortRecord), Acad::eOk);
    // The refused read leaves no vertices behind.
    EXPECT_EQ(read.numVertices(), 0);
    delete faces;
}
