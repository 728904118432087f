/* Tests of the meshes built in model space (read back from the database and from their
 * recorded drawing), of the projections of curves added there, and of the feature edges of
 * triangle meshes. */
#include "cust_flatview.h"
#include "cust_meshes.h"
#include "cust_test_util.h"
#include "db_line.h"

namespace {

/* The entity of the id drawn into a display list by its world drawing. */
ovgi::DisplayList drawModelSpaceEntity(AcDbObjectId id, const ovgi::DrawSettings& settings) {
    ovgi::DisplayList list;
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    if (entity != nullptr) {
        EXPECT_EQ(entity->ownerId(), entity->database()->modelSpaceId());
        ovgi::Recorder(list, settings).draw(entity);
        entity->close();
    }
    return list;
}

std::vector<Adesk::Int16> faceNumbers(const AcDbPolyFaceMesh* mesh, int face) {
    std::vector<Adesk::Int16> numbers(4);
    for (Adesk::UInt16 corner = 0; corner < 4; ++corner)
        mesh->faceAt(face)->getVertexAt(corner, numbers[corner]);
    return numbers;
}

} // namespace

TEST_F(CustDrawTest, PolyfaceMeshInModelSpaceWithFacesAndInvisibleEdges) {
    AcGePoint3dArray points;
    for (int i = 0; i < 7; ++i)
        points.append(AcGePoint3d(i % 2, i / 2, i % 3));
    /* A quadrilateral, a triangle with indices 4, 5, 6, and a count of 5 read as a triangle. */
    AcArray<Adesk::Int32> faces;
    for (Adesk::Int32 value : {4, 0, 1, 3, 2, 3, 4, 5, 6, 5, 0, 2, 4})
        faces.append(value);
    AcArray<Adesk::UInt8> visibility;
    for (Adesk::UInt8 value : {1, 1, 1, 1, 1, 0, 1, 0, 1, 1})
        visibility.append(value);
    AcDbObjectId id = ov_Cust_makePolyFaceMesh(points, 3, faces, &visibility);
    ASSERT_FALSE(id.isNull());

    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->numVertices(), 7);
    ASSERT_EQ(mesh->numFaces(), 3);
    EXPECT_EQ(faceNumbers(mesh, 0), (std::vector<Adesk::Int16>{1, 2, 4, 3}));
    EXPECT_EQ(faceNumbers(mesh, 1), (std::vector<Adesk::Int16>{5, -6, 7, 0}));
    EXPECT_EQ(faceNumbers(mesh, 2), (std::vector<Adesk::Int16>{-1, 3, 5, 0}));
    EXPECT_EQ(mesh->vertexAt(6)->position(), points[6]);
    mesh->close();

    ovgi::DisplayList list = drawModelSpaceEntity(id, settings);
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& shell = list.primitives[0];
    EXPECT_EQ(shell.kind, ovgi::PrimitiveKind::kShell);
    EXPECT_EQ(shell.points.size(), 7u);
    EXPECT_EQ(shell.faceList, (std::vector<Adesk::Int32>{4, 0, 1, 3, 2, 3, 4, 5, 6, 3, 0, 2, 4}));
    EXPECT_EQ(shell.edgeVisibility, (std::vector<Adesk::UInt8>{1, 1, 1, 1, 1, 0, 1, 0, 1, 1}));

    /* No faces: all the vertices, no face records. */
    id = ov_Cust_makePolyFaceMesh(points, 0, faces, nullptr);
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->numVertices(), 7);
    EXPECT_EQ(mesh->numFaces(), 0);
    mesh->close();
    /* Face data that runs out ends the faces there. */
    faces.setLogicalLength(7);
    id = ov_Cust_makePolyFaceMesh(points, 3, faces, nullptr);
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(mesh->numFaces(), 1);
    EXPECT_EQ(ov_Cust_appendFaceRecord(mesh, 2, 3, 1), Acad::eOk);
    ASSERT_EQ(mesh->numFaces(), 2);
    EXPECT_EQ(faceNumbers(mesh, 1), (std::vector<Adesk::Int16>{2, 3, 1, 0}));
    mesh->close();

    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(ov_Cust_makePolyFaceMesh(points, 0, faces, nullptr).isNull());
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(CustDrawTest, PolygonMeshAndEntitiesAppendedToModelSpace) {
    AcGePoint3dArray points;
    for (int i = 0; i < 6; ++i)
        points.append(AcGePoint3d(i % 3, i / 3, 0));
    auto* mesh = new AcDbPolygonMesh;
    mesh->setMSize(2);
    mesh->setNSize(3);
    AcDbObjectId id;
    EXPECT_EQ(ov_Cust_appendPolygonMesh(id, mesh, points), 1);
    ovgi::DisplayList list = drawModelSpaceEntity(id, settings);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
    EXPECT_EQ(list.primitives[0].rows, 2u);
    EXPECT_EQ(list.primitives[0].columns, 3u);
    EXPECT_EQ(list.primitives[0].points[5], points[5]);

    /* Too few points: the failure is answered (the mesh stays, incomplete, in model
     * space). */
    mesh = new AcDbPolygonMesh;
    mesh->setMSize(3);
    mesh->setNSize(3);
    EXPECT_EQ(ov_Cust_appendPolygonMesh(id, mesh, points), 0);

    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ASSERT_TRUE(ov_Cust_appendToModelSpace(id, line));
    EXPECT_EQ(drawModelSpaceEntity(id, settings).primitives.size(), 1u);
    EXPECT_FALSE(ov_Cust_appendToModelSpace(id, nullptr));
}

/* The factory refuses what the host would take only as an empty mesh; a mesh handed to model
 * space is the caller's no longer, whether it was taken whole, in part or not at all. */
TEST_F(CustDrawTest, PolygonMeshesMadeAndHandedOverToModelSpace) {
    AcGePoint3dArray points;
    for (int i = 0; i < 6; ++i)
        points.append(AcGePoint3d(i % 3, i / 3, 0));
    EXPECT_EQ(ov_Cust_newPolygonMesh(257, 2, false, false), nullptr); // above the host's 256
    EXPECT_EQ(ov_Cust_newPolygonMesh(-1, 2, false, false), nullptr);
    EXPECT_EQ(ov_Cust_newPolygonMesh(3, 3, false, false, &points), nullptr); // 6 of 9 points
    AcDbPolygonMesh* mesh = ov_Cust_newPolygonMesh(3, 2, true, false, &points);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->numVertices(), 6);
    EXPECT_TRUE(mesh->isMClosed());
    EXPECT_FALSE(mesh->isNClosed());
    delete mesh;

    AcDbObjectId id;
    EXPECT_EQ(ov_Cust_addPolygonMesh(id, ov_Cust_newPolygonMesh(2, 3, false, true), points), 1);
    EXPECT_EQ(modelSpaceIds(db), std::vector<AcDbObjectId>{id});
    EXPECT_EQ(ov_Cust_addPolygonMesh(id, nullptr, points), 0);
    for (OvCustPartialMesh partial : {OvCustPartialMesh::kKeep, OvCustPartialMesh::kErase}) {
        AcDbObjectId partId;
        EXPECT_EQ(ov_Cust_addPolygonMesh(partId, ov_Cust_newPolygonMesh(3, 3, false, false), points,
                                         partial),
                  0);
        ASSERT_FALSE(partId.isNull());
        EXPECT_EQ(partId.isErased(), partial == OvCustPartialMesh::kErase);
    }
}

TEST_F(CustDrawTest, ProjectionsOfCurvesJoinModelSpaceOnTheLayerGiven) {
    const AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    const AcDbLine slanted(AcGePoint3d(0, 0, 1), AcGePoint3d(2, 0, 5));
    const AcDbLine endOn(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 4));
    EXPECT_FALSE(ov_Cust_addProjectionToModelSpace(&endOn, plane));
    EXPECT_FALSE(ov_Cust_addProjectionToModelSpace(nullptr, plane));
    EXPECT_TRUE(modelSpaceIds(db).empty());

    /* A layer other than the current one, which model space would give anyway. */
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord;
    record->setName(_T("FLAT"));
    AcDbObjectId layer;
    ASSERT_EQ(layers->add(layer, record), Acad::eOk);
    record->close();
    layers->close();
    ASSERT_NE(layer, db->clayer());

    AcArray<AcDbCurve*> curves;
    curves.append(const_cast<AcDbLine*>(&slanted));
    curves.append(const_cast<AcDbLine*>(&endOn));
    ov_Cust_addProjectionsToModelSpace(curves, plane, layer);
    const std::vector<AcDbObjectId> ids = modelSpaceIds(db);
    ASSERT_EQ(ids.size(), 1u);
    AcDbLine* projected = nullptr;
    ASSERT_EQ(acdbOpenObject(projected, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_POINT_NEAR(projected->startPoint(), 0, 0, 0);
    EXPECT_POINT_NEAR(projected->endPoint(), 2, 0, 0);
    EXPECT_EQ(projected->layerId(), layer);
    projected->close();
}

TEST(FeatureEdges, OnlyTheEdgesOfACubeAreMarkedNotTheDiagonalsOfItsFaces) {
    AcGePoint3dArray points;
    for (int i = 0; i < 8; ++i)
        points.append(AcGePoint3d(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    /* Each side of the cube as two triangles a b c and a c d, corners in order around it. */
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    AcArray<Adesk::Int32> faces;
    for (const auto& side : sides) {
        for (Adesk::Int32 value : {3, side[0], side[1], side[2], 3, side[0], side[2], side[3]})
            faces.append(value);
    }
    AcArray<Adesk::UInt8> groups, visibility;
    for (int face = 0; face < 12; ++face)
        groups.append(7);
    for (int edge = 0; edge < 36; ++edge)
        visibility.append(0);
    ov_Cust_hideSharedFaceEdges(12, groups, faces, points, visibility);
    for (int face = 0; face < 12; ++face) {
        /* Triangle a b c: edges ab and bc are cube edges, ca the diagonal; a c d: cd and da
         * are cube edges, ac the diagonal. */
        bool first = face % 2 == 0;
        EXPECT_EQ(visibility[3 * face + 0], first ? 1 : 0) << face;
        EXPECT_EQ(visibility[3 * face + 1], 1) << face;
        EXPECT_EQ(visibility[3 * face + 2], first ? 0 : 1) << face;
    }

    /* Two coplanar triangles, or triangles of different groups, keep the bytes given. */
    groups[1] = 8;
    for (int edge = 0; edge < 36; ++edge)
        visibility[edge] = 2;
    ov_Cust_hideSharedFaceEdges(2, groups, faces, points, visibility);
    for (int edge = 0; edge < 6; ++edge)
        EXPECT_EQ(visibility[edge], 2);
}
