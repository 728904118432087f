/* Tests of the rectangular duct's conversions: solids against analytic volumes, polygon and
 * polyface meshes in model space, explode, the flat copy of the view, the hidden-line centre
 * line, and the section-command and proxy drawings. */
#include <cmath>
#include <vector>

#include "cust_test_util.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_duct.h"

namespace {

struct DuctConvertTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Duct::rxInit();
    }
    DrawModeKeeper drawModeKept;
};

// Reference vector +x, square ends, densities 2 and 4; only the ends, sizes and draw style vary.
Ov_Duct duct(const AcGePoint3d& start, const AcGePoint3d& end, double startWidth,
             double startHeight, double endWidth, double endHeight, short drawStyle = 0) {
    return Ov_Duct(start, end, startWidth, startHeight, endWidth, endHeight, AcGeVector3d(1, 0, 0),
                   AcGeVector3d(), AcGeVector3d(), 2, 4, drawStyle, 0);
}

TEST_F(DuctConvertTest, SolidsHaveTheirAnalyticVolumes) {
    const AcGePoint3d origin(0, 0, 0), four(0, 4, 0);
    AcDbExtents box;
    // A 1 by 1 section 4 long has volume 4 and spans ±0.5 across x and z.
    EXPECT_NEAR(takeSolidVolume(duct(origin, four, 1, 1, 1, 1).asAcDb3dSolid(), &box), 4.0, 1e-6);
    EXPECT_POINT_NEAR(box.minPoint(), -0.5, 0, -0.5);
    EXPECT_POINT_NEAR(box.maxPoint(), 0.5, 4, 0.5);

    /* The open-top duct is a tube of walls 0.05 thick, its inside 0.9 by 0.9 throughout,
     * the top wall kept. */
    EXPECT_NEAR(takeSolidVolume(duct(origin, four, 1, 1, 1, 1, 0x1).asAcDb3dSolid(), &box),
                4.0 - 0.81 * 4.0, 1e-6);
    // The expected 4 − 0.81·4 = 0.76 is the walls alone, and the kept top wall still reaches z
    // 0.5.
    EXPECT_POINT_NEAR(box.maxPoint(), 0.5, 4, 0.5);

    /* Tapering ducts against the prismatoid formula L/6 (A1 + 4 Am + A2). */
    struct Taper {
        double w1, h1, w2, h2, length;
    } tapers[] = {{2, 2, 1, 1, 3}, {2, 1, 1, 3, 6}};
    for (const Taper& t : tapers) {
        // middle is the section halfway along. For 2x2 to 1x1 over 3 it is 1.5·1.5 = 2.25, giving
        // 3/6·(4 + 9 + 1) = 7. For 2x1 to 1x3 over 6 it is 1.5·2 = 3, giving 17.
        const double middle = (t.w1 + t.w2) / 2.0 * (t.h1 + t.h2) / 2.0;
        const double expected = t.length / 6.0 * (t.w1 * t.h1 + 4.0 * middle + t.w2 * t.h2);
        EXPECT_NEAR(
            takeSolidVolume(
                duct(origin, AcGePoint3d(0, t.length, 0), t.w1, t.h1, t.w2, t.h2).asAcDb3dSolid()),
            expected, 1e-6)
            << t.w1 << "x" << t.h1 << " to " << t.w2 << "x" << t.h2;
    }

    /* An end cut at 45 degrees through the end point keeps the volume and reaches half the
     * width further on one side. */
    Ov_Duct mitred = duct(origin, four, 1, 1, 1, 1);
    // The face through the end point cuts away as much as it adds, so the volume stays 4 while the
    // far corner reaches 4 + 0.5.
    mitred.setEndNormal(AcGeVector3d(1, 1, 0));
    EXPECT_NEAR(takeSolidVolume(mitred.asAcDb3dSolid(), &box), 4.0, 1e-6);
    EXPECT_NEAR(box.maxPoint().y, 4.5, 1e-9);

    AcArray<void*> entities;
    // The overload taking a direction and an array appends one solid to the array.
    duct(origin, four, 1, 1, 1, 1).asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 1);
    EXPECT_NEAR(takeSolidVolume(static_cast<AcDb3dSolid*>(entities[0])), 4.0, 1e-6);
    EXPECT_EQ(duct(origin, four, 0, 1, 0, 1).asAcDb3dSolid(), nullptr); // no width, no solid
}

TEST_F(DuctConvertTest, PolyfaceAndPolygonMeshesInModelSpace) {
    // Closed: 10 vertices (two rings of five) and 8 faces; open: 8 vertices and 6 faces.
    for (short style : {0, 1}) {
        AcArray<AcDbObjectId> ids;
        duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1, style)
            .asAcDbPolyFaceMesh(16, ids);
        ASSERT_EQ(ids.length(), 1);
        AcDbPolyFaceMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(mesh->numVertices(), style == 1 ? 8 : 10);
        ASSERT_EQ(mesh->numFaces(), style == 1 ? 6 : 8);
        Adesk::Int16 numbers[3];
        // Reads the first face's three vertex numbers.
        for (Adesk::UInt16 corner = 0; corner < 3; ++corner)
            mesh->faceAt(0)->getVertexAt(corner, numbers[corner]);
        const int sides = style == 1 ? 3 : 4;
        // Vertex numbers count from 1. The third, sides + 2, is the first corner of the other
        // end's ring: 6 closed, 5 open.
        EXPECT_EQ(numbers[0], 1);
        EXPECT_EQ(numbers[1], -2); // the diagonal from 2 back to the first is hidden
        EXPECT_EQ(numbers[2], sides + 2);
        mesh->close();
    }

    Ov_Duct closed = duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1);
    const size_t before = modelSpaceIds(db).size();
    // One polygon mesh is added to model space: 2 by 5, the columns including the repeated first
    // corner, with neither direction flagged closed.
    EXPECT_EQ(closed.copyAsMesh(), 1);
    const std::vector<AcDbObjectId> after = modelSpaceIds(db);
    ASSERT_EQ(after.size(), before + 1);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, after.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 2);
    EXPECT_EQ(mesh->nSize(), 5);
    EXPECT_EQ(mesh->numVertices(), 10);
    EXPECT_FALSE(mesh->isMClosed() || mesh->isNClosed());
    mesh->close();

    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(closed.copyAsMesh(), 0); // no model space to add it to
    AcArray<AcDbObjectId> none;
    // The polyface conversion adds no id either.
    closed.asAcDbPolyFaceMesh(16, none);
    EXPECT_EQ(none.length(), 0);
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(DuctConvertTest, ExplodeByTheModuleWordLeavesModelSpaceAlone) {
    // Word 0x3 explodes into lines: 12 edges plus the centre line closed, 10 plus it open. 0x10
    // gives a mesh alone; 0x11 on the open duct gives one line and one mesh.
    struct Case {
        int word;
        short style;
        int lines;
        int meshes;
    } cases[] = {{0x3, 0, 13, 0}, {0x3, 1, 11, 0}, {0x10, 0, 0, 1}, {0x11, 1, 1, 1}};
    for (const Case& c : cases) {
        ov_CustomDrawMode_set(c.word);
        const size_t before = modelSpaceIds(db).size();
        AcDbVoidPtrArray entities;
        ASSERT_EQ(
            duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1, c.style).explode(entities),
            Acad::eOk);
        int lines = 0, meshes = 0;
        for (int i = 0; i < entities.length(); ++i) {
            auto* entity = static_cast<AcDbEntity*>(entities[i]);
            // Exploded pieces belong to no drawing, and model space keeps its size.
            EXPECT_EQ(entity->database(), nullptr);
            if (AcDbLine::cast(entity) != nullptr)
                ++lines;
            if (AcDbPolygonMesh* mesh = AcDbPolygonMesh::cast(entity)) {
                ++meshes;
                EXPECT_EQ(mesh->numVertices(), c.style == 1 ? 8 : 10);
            }
            delete entity;
        }
        EXPECT_EQ(lines, c.lines) << c.word;
        EXPECT_EQ(meshes, c.meshes) << c.word;
        EXPECT_EQ(modelSpaceIds(db).size(), before);
    }

    Ov_Duct coloured = duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1);
    coloured.setColorIndex(3);
    // An empty subentity path gives the axis as a line carrying the duct's colour.
    AcDbEntity* axis = coloured.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbLine::cast(axis), nullptr);
    EXPECT_EQ(AcDbLine::cast(axis)->endPoint(), AcGePoint3d(0, 4, 0));
    EXPECT_EQ(axis->colorIndex(), 3);
    delete axis;
}

TEST_F(DuctConvertTest, FlatViewCopyProjectsTheEdgesOntoTheViewPlane) {
    custUi<void (*)(int)>("ovtestCustUi_setViewDirMissing"); // loaded: the view is along z
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    // The first duct at z 5 along y, seen from +z: 12 edges less the 4 seen end-on leave 8 lines,
    // plus the centre line. The second runs along the view and leaves only its 8 end edges.
    struct Case {
        AcGePoint3d start, end;
        size_t added;
        bool centreLine;
    } cases[] = {
        {{0, 0, 5}, {0, 4, 5}, 9, true},  // the 4 edges along the height are seen end-on
        {{0, 0, 0}, {0, 0, 4}, 8, false}, // no lengthwise edges, no centre line
    };
    for (const Case& c : cases) {
        const size_t before = modelSpaceIds(db).size();
        EXPECT_EQ(duct(c.start, c.end, 1, 1, 1, 1).copyAs2DView(), 1);
        const std::vector<AcDbObjectId> after = modelSpaceIds(db);
        ASSERT_EQ(after.size(), before + c.added);
        for (size_t i = before; i < after.size(); ++i) {
            AcDbLine* line = nullptr;
            ASSERT_EQ(acdbOpenObject(line, after[i], AcDb::kForRead), Acad::eOk);
            // Each copied line lies flat on z = 0.
            EXPECT_NEAR(line->startPoint().z, 0.0, 1e-12);
            EXPECT_NEAR(line->endPoint().z, 0.0, 1e-12);
            // The last line added is the centre line, on the current layer in the centre-line
            // colour.
            if (i + 1 == after.size() && c.centreLine) {
                EXPECT_EQ(line->layerId(), db->clayer());
                EXPECT_EQ(line->colorIndex(), ov_Cust_getCenterLineColor());
            }
            line->close();
        }
    }
}

TEST_F(DuctConvertTest, HiddenLineCentreLineIsLiftedTowardsTheViewer) {
    const double root = std::sqrt(0.75);
    // The lift runs along the view direction, scaled so it rises 2 across the axis: (0,0,1)·2 and
    // (0, √0.75, 0.5)·4 both reach z 2. Word 0x2, or style 0, gives no line.
    struct Case {
        int word;
        short style;
        AcGeVector3d view;
        int count;
        AcGeVector3d lift;
    } cases[] = {
        {0x1, 0x2, {0, 0, 1}, 1, {0, 0, 2}},
        {0x1, 0x2, {0, root, 0.5}, 1, {0, root * 4.0, 2}}, // 30 degrees off the axis
        {0x1, 0x2, {0, -3, 0}, 1, {0, 0, 0}},              // along the axis: not lifted
        {0x1, 0x2, {0, 1, 0.001}, 1, {0, 0, 0}},           // within 0.01 of it
        {0x1, 0x2, {0, 0, 0}, 1, {0, 0, 0}},
        {0x2, 0x2, {0, 0, 1}, 0, {}},
        {0x1, 0x0, {0, 0, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        ov_CustomDrawMode_set(c.word);
        AcArray<void*> entities;
        duct(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 4, 0), 2, 1, 1.5, 0.5, c.style)
            .getAcDbCenterlineForHide(7, c.view, entities);
        // The line is handed back in the array, and the test deletes it.
        ASSERT_EQ(entities.length(), c.count);
        if (c.count == 0)
            continue;
        auto* line = static_cast<AcDbLine*>(entities[0]);
        EXPECT_POINT_NEAR(line->startPoint(), 1 + c.lift.x, c.lift.y, c.lift.z);
        EXPECT_POINT_NEAR(line->endPoint(), 1 + c.lift.x, 4 + c.lift.y, c.lift.z);
        delete line;
    }
}

TEST_F(DuctConvertTest, SectionCommandDrawsTheHollowedSolidAndCopiesShareNoCache) {
    Ov_Duct body = duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 2, 1, 2, 1);
    ovgi::DisplayList plain;
    ovgi::Recorder(plain, settings).draw(&body);
    EXPECT_EQ(body.drawables().length(), 0); // an ordinary drawing builds no cache

    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AEC2DSECTIONRESULTUPDATE"));
    // The 2 by 1 by 4 box holds 8, less an inside 0.002 smaller each way: 8 − 1.998·0.998·3.998.
    EXPECT_NEAR(drawSectionTwice(body, true), 8.0 - 1.998 * 0.998 * 3.998,
                1e-6); // walls 0.001 thick

    // Copy construction does not take the body's cache.
    Ov_Duct copy(body);
    EXPECT_EQ(copy.drawables().length(), 0);
    Ov_Duct assigned;
    ovgi::DisplayList again;
    // Drawing while the section command is current gives this duct a cache of one.
    ovgi::Recorder(again, settings).draw(&assigned);
    ASSERT_EQ(assigned.drawables().length(), 1);
    // Assignment leaves the target with no cache.
    assigned = body;
    EXPECT_EQ(assigned.drawables().length(), 0);
    // The command name is cleared again for the tests that follow.
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
}

TEST_F(DuctConvertTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    Ov_Duct body = duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1, 0x1);
    // Save value 0 gives no proxy drawing; 1 gives a single mesh of the open duct's 4 columns with
    // its first edge visible.
    for (Adesk::Int16 save : {0, 1}) {
        const ovgi::DisplayList list = proxyGraphicsOf(body, save);
        ASSERT_EQ(list.primitives.size(), save == 1 ? 1u : 0u);
        if (save == 1) {
            EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(list.primitives[0].columns, 4u);
            EXPECT_EQ(list.primitives[0].edgeVisibility.at(0), kAcGiVisible);
        }
    }
}

} // namespace
