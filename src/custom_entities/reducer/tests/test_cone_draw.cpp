/* Tests of the reducer's drawing: the dispatch by draw-mode word, regeneration type and render
 * mode, the outline lines on the end circles, the centre line moved in front of the body, the
 * hidden shell's edges, the world drawings, the section variant and the copies into model
 * space. */
#include <algorithm>
#include <cmath>

#include "cust_settings.h"
#include "cust_test_util.h"
#include "db_3dsolid.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_cone.h"
#include "ov_cust_settings.h"

namespace {

using ovgi::PrimitiveKind;

struct ConeDrawTest : ZeroDrawModeTest<Ov_Cone> {
    void SetUp() override {
        ZeroDrawModeTest<Ov_Cone>::SetUp();
        settings.view.camera = AcGePoint3d(1, -40, 5); // from the front
        settings.view.target = AcGePoint3d(1, 0, 5);
        settings.view.up = AcGeVector3d(0, 0, 1);
    }
    void TearDown() override {
        ov_Cust_setCachingGraphicsFlag(0);
        ZeroDrawModeTest<Ov_Cone>::TearDown();
    }
};

/* Base (0,0,0) radius 2, apex (0,0,10) radius 1, the end circle moved by (2,0,0). */
Ov_Cone drawnEccentric(short drawStyle = 0) {
    return Ov_Cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), 1.0, AcGeVector3d(2, 0, 0), 2,
                   16, drawStyle, 0);
}

TEST_F(ConeDrawTest, DrawsAsTheDrawModeRegenTypeAndRenderModeSay) {
    const struct {
        int word;
        AcGiRegenType regen;
        int renderMode; // below 0: no full host
        short drawStyle;
        const char* outline;
    } cases[] = {
        {0x1, kAcGiStandardDisplay, -1, 0, "L1"},
        {0x1, kAcGiHideOrShadeCommand, -1, 0, "L1"},
        {0x41, kAcGiStandardDisplay, -1, 0, "L1"}, // 0x40 asks for no body
        {0x3, kAcGiStandardDisplay, -1, 0, "C2 C3 L3 L4 L1"},
        {0x2, kAcGiStandardDisplay, -1, 0x10, "C3 L3 L4"},
        {0x2, kAcGiStandardDisplay, 1, 0, ""},
        {0x2, kAcGiStandardDisplay, 4, 0, "M2"},
        {0x3, kAcGiStandardDisplay, 3, 0, "S2 C2 C3 L3 L4 L1"},
        {0x12, kAcGiStandardDisplay, -1, 0x3, "M2 ?5 ?6"},
        {0x2, kAcGiHideOrShadeCommand, 3, 0x3, "?5 ?6 S2"},
        {0x3, kAcGiHideOrShadeCommand, 3, 0, "S2 L1"},
        {0x3, kAcGiHideOrShadeCommand, 0, 0, ""}, // hide drawn with another render mode
        {0x3, kAcGiRenderCommand, -1, 0x1, "S2 M5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline);
        ov_CustomDrawMode_set(c.word);
        settings.regenType = c.regen;
        useRenderMode(c.renderMode);
        Ov_Cone cone = drawnEccentric(c.drawStyle);
        EXPECT_EQ(primitiveOutline(drawEntity(cone)), c.outline);
    }
}

/* Seen from the front, the outline lines join the end circles at their extreme points: from
 * (3,0,10) to (2,0,0) and from (1,0,10) to (-2,0,0). */
TEST_F(ConeDrawTest, OutlineLinesJoinTheEndCirclesWhereTheViewTouchesThem) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    Ov_Cone cone = drawnEccentric();
    const ovgi::DisplayList list = drawEntity(cone);
    std::vector<std::pair<double, double>> lines;
    for (const ovgi::Primitive& p : list.primitives) {
        if (p.kind != PrimitiveKind::kPolyline)
            continue;
        ASSERT_EQ(p.points.size(), 2u);
        EXPECT_NEAR(p.points[0].z, 10.0, 1e-9);
        EXPECT_NEAR(p.points[1].z, 0.0, 1e-9);
        lines.emplace_back(p.points[0].x, p.points[1].x);
    }
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].first, 1.0, 1e-9);
    EXPECT_NEAR(lines[0].second, -2.0, 1e-9);
    EXPECT_NEAR(lines[1].first, 3.0, 1e-9);
    EXPECT_NEAR(lines[1].second, 2.0, 1e-9);

    /* Seen along the axis, a straight pipe has no outline; moved sideways it has. */
    settings.view.camera = AcGePoint3d(0, 0, 40);
    settings.view.target = AcGePoint3d(0, 0, 0);
    settings.view.up = AcGeVector3d(0, 1, 0);
    Ov_Cone straight(AcGePoint3d(0, 0, 0), 1.0, AcGePoint3d(0, 0, 10), 1.0, AcGeVector3d(), 2, 16,
                     0, 0);
    EXPECT_EQ(primitiveOutline(drawEntity(straight)), "C2 C3");
    straight.setOffset(AcGeVector3d(3, 0, 0));
    EXPECT_EQ(primitiveOutline(drawEntity(straight)), "C2 C3 L3 L4");
}

/* A cone with its point at the base: both outline lines run from the end circle to the
 * point; the meshes read the two rings only, whatever mDensity and nDensity a file gave. */
TEST_F(ConeDrawTest, PointedBaseOutlineAndMeshesOfFiledDensities) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    Ov_Cone pointed(AcGePoint3d(0, 0, 0), 0.0, AcGePoint3d(0, 0, 10), 2.0, AcGeVector3d(), 40, 0, 0,
                    0);
    ovgi::DisplayList list = drawEntity(pointed);
    int lines = 0;
    for (const ovgi::Primitive& p : list.primitives) {
        if (p.kind != PrimitiveKind::kPolyline)
            continue;
        ++lines;
        EXPECT_NEAR(std::fabs(p.points[0].x), 2.0, 1e-9);
        EXPECT_POINT_NEAR(p.points[1], 0, 0, 0);
    }
    EXPECT_EQ(lines, 2);
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    list = drawEntity(pointed);
    const ovgi::Primitive* mesh = firstPrimitive(list, PrimitiveKind::kMesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->rows, 2u);
    EXPECT_EQ(mesh->columns, 4u); // three segments at least
    EXPECT_EQ(mesh->points.size(), 8u);
}

TEST_F(ConeDrawTest, HiddenDisplayMovesTheCentreLineTowardsTheCamera) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    settings.regenType = kAcGiHideOrShadeCommand;
    useRenderMode(3);
    Ov_Cone straight(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), 1.0, AcGeVector3d(), 2, 16,
                     0x8, 0);
    ovgi::DisplayList list = drawEntity(straight);
    const ovgi::Primitive* line = firstPrimitive(list, PrimitiveKind::kPolyline);
    ASSERT_NE(line, nullptr);
    EXPECT_POINT_NEAR(line->points[0], 0, -2, 0); // by the larger radius / sin 90 degrees
    settings.view.camera = AcGePoint3d(0, 0, 40);
    settings.view.target = AcGePoint3d(0, 0, 0);
    settings.view.up = AcGeVector3d(0, 1, 0);
    list = drawEntity(straight);
    line = firstPrimitive(list, PrimitiveKind::kPolyline);
    ASSERT_NE(line, nullptr);
    EXPECT_POINT_NEAR(line->points[0], 0, 0, 0); // seen along the axis: unmoved
}

/* The hidden shell's edges per segment: the rims and the generators as silhouettes with the
 * edges bit, a pointed cone showing only its base circle and outline. */
TEST_F(ConeDrawTest, HiddenShellEdgesFollowTheEdgesBitAndTheRadii) {
    settings.regenType = kAcGiHideOrShadeCommand;
    useRenderMode(3);
    const struct {
        int word;
        double apexRadius;
        short drawStyle;
        std::vector<int> edges;
    } cases[] = {
        {OV_CUSTDRAW_WIREFRAME, 1.0, 0, {2, 2, 2, 2, 2, 2}},
        {OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES, 1.0, 0x10, {0, 2, 2, 2, 2, 1}},
        {OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_EDGES, 0.0, 0, {1, 2, 2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ov_CustomDrawMode_set(c.word); // sets the edges bit with the others
        ov_CustomEdges_set((c.word & OV_CUSTDRAW_EDGES) != 0 ? 1 : 0);
        Ov_Cone cone(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(0, 0, 10), c.apexRadius,
                     AcGeVector3d(1, 0, 0), 2, 16, c.drawStyle, 0);
        const ovgi::DisplayList list = drawEntity(cone);
        const ovgi::Primitive* shell = firstPrimitive(list, PrimitiveKind::kShell);
        ASSERT_NE(shell, nullptr);
        const size_t n = (shell->points.size() - 2) / 2;
        EXPECT_EQ(n % 2, 0u);
        EXPECT_EQ(shell->faceList.size(), 8 * n);
        ASSERT_EQ(shell->edgeVisibility.size(), 6 * n);
        for (size_t i = 0; i < 6 * n; ++i)
            EXPECT_EQ(shell->edgeVisibility[i], c.edges[i % 6]) << i;
    }
}

TEST_F(ConeDrawTest, WorldDrawingsProxyGraphicsAndSection) {
    Ov_Cone cone = drawnEccentric(0x3);
    ovgi::DisplayList list;
    {
        ovgi::Recorder recorder(list, settings);
        EXPECT_FALSE(cone.worldDraw(&recorder.worldDraw()));
    }
    EXPECT_TRUE(list.primitives.empty());
    ov_Cust_setCachingGraphicsFlag(1);
    {
        ovgi::Recorder recorder(list, settings);
        EXPECT_TRUE(cone.worldDraw(&recorder.worldDraw()));
    }
    ASSERT_EQ(list.primitives.size(), 9u); // shell, two caps, two circles, four generators
    EXPECT_EQ(list.primitives[0].kind, PrimitiveKind::kShell);
    for (size_t i = 5; i < 9; ++i) {
        const ovgi::Primitive& generator = list.primitives[i];
        ASSERT_EQ(generator.kind, PrimitiveKind::kPolyline);
        EXPECT_NEAR(generator.points[0].distanceTo(AcGePoint3d(0, 0, 0)), 2.0, 1e-9);
        EXPECT_NEAR(generator.points[1].distanceTo(AcGePoint3d(2, 0, 10)), 1.0, 1e-9);
    }
    ov_Cust_setCachingGraphicsFlag(0);

    EXPECT_EQ(primitiveOutline(proxyGraphicsOf(cone, 1)), "M2 M5 M6");
    EXPECT_TRUE(proxyGraphicsOf(cone, 0).primitives.empty());

    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    Ov_Cone section = drawnEccentric();
    const double pi = 3.14159265358979323846;
    const double solid = pi * 10.0 * (4.0 + 2.0 + 1.0) / 3.0;
    const double volume = drawSectionTwice(section, true);
    EXPECT_GT(volume, 0.0);
    EXPECT_LT(volume, 0.01 * solid); // a wall of a thousandth of the base radius
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
}

TEST_F(ConeDrawTest, CopiesAsMeshAndAsTheViewOutline) {
    ASSERT_EQ(drawnEccentric().copyAsMesh(), 1);
    std::vector<AcDbObjectId> ids = modelSpaceIds(db);
    ASSERT_EQ(ids.size(), 1u);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->polyMeshType(), AcDb::kQuadSurfaceMesh);
    EXPECT_EQ(mesh->nSize(), 16);
    EXPECT_TRUE(mesh->isNClosed());
    EXPECT_FALSE(mesh->isMClosed());
    mesh->close();

    /* Without a user interface the view is the plan view: along the axis only the two
     * circles, seen from the side also the outline lines. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    ASSERT_EQ(drawnEccentric().copyAs2DView(), 1);
    ids = modelSpaceIds(db);
    EXPECT_EQ(ids.size(), 1u + 3u); // the mesh, two circles and the centre line
    Ov_Cone lying(AcGePoint3d(0, 0, 0), 2.0, AcGePoint3d(10, 0, 0), 1.0, AcGeVector3d(0, 1, 0), 2,
                  16, 0, 0);
    ASSERT_EQ(lying.copyAs2DView(), 1);
    int lines = 0;
    for (const AcDbObjectId& id : modelSpaceIds(db)) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        if (AcDbLine* line = AcDbLine::cast(entity)) {
            EXPECT_NEAR(line->startPoint().z, 0.0, 1e-9); // in the plan view's plane
            ++lines;
        }
        entity->close();
    }
    /* The first centre line, then two outline lines, the two rims seen edge-on (projected
     * onto lines) and the centre line. */
    EXPECT_EQ(lines, 1 + 2 + 2 + 1);
}

} // namespace
