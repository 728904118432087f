/* Tests of the round elbow's drawing on the recording drawing context: the dispatch by
 * viewport draw mode, regeneration type and shade mode, the cached world graphics, the outline
 * (end circles, silhouette lines found on the tube, the silhouette shell of the plan), the
 * shells' edges on hide and the section drawing with its drawables. */
#include <cmath>
#include <set>

#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_torus.h"
#include "cust_angles.h"

namespace {

using ovgi::PrimitiveKind;

struct TorusDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Torus::rxInit();
        custUi<void*>("ov_AcCustUtil_getCurrViewDir");
    }
    void TearDown() override {
        custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
        custUi<void (*)(double, double, double)>("ovtestCustUi_setSectionViewDir")(0, 0, 0);
        custUi<void (*)(double, double, double)>("ovtestCustUi_setViewDir")(0, 0, 1);
        CustDrawTest::TearDown();
    }
};

/* A reducing quarter bend about (1, 2, 3) in the plane z = 3, both rims on. */
Ov_Torus drawnTorus(double rS = 2.0, double rE = 1.0) {
    return Ov_Torus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                    kPi / 2.0, kPi / 2.0, rS, rE, 8, 16, 0x3, 0);
}

std::multiset<int> markersOf(const ovgi::DisplayList& list, PrimitiveKind kind) {
    std::multiset<int> markers;
    for (const ovgi::Primitive& primitive : list.primitives)
        if (primitive.kind == kind)
            markers.insert(static_cast<int>(primitive.traits.selectionMarker));
    return markers;
}

const ovgi::Primitive* first(const ovgi::DisplayList& list, PrimitiveKind kind) {
    for (const ovgi::Primitive& primitive : list.primitives)
        if (primitive.kind == kind)
            return &primitive;
    return nullptr;
}

TEST_F(TorusDrawTest, CachedGraphicsAreViewIndependent) {
    Ov_Torus torus = drawnTorus();
    ov_Cust_setCachingGraphicsFlag(1);
    const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(0, 0, 50));
    for (const ovgi::Primitive& primitive : list.primitives)
        EXPECT_FALSE(primitive.inViewportDraw);
    const ovgi::Primitive* shell = first(list, PrimitiveKind::kShell);
    ASSERT_NE(shell, nullptr);
    for (Adesk::UInt8 visibility : shell->edgeVisibility)
        ASSERT_EQ(visibility, kAcGiInvisible);
    EXPECT_EQ(markersOf(list, PrimitiveKind::kCircle).size(), 2u);
    EXPECT_EQ(markersOf(list, PrimitiveKind::kCircularArc).size(), 4u);
    /* The upper arc runs over the tube's top, its height the tube radius at each end. */
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind != PrimitiveKind::kCircularArc || primitive.center.z <= 3.5)
            continue;
        EXPECT_NEAR(primitive.radius, 10.0, 0.1);
    }
}

/* Which routines a viewport draws for the draw-mode word and the regeneration type (without a
 * full host the shade mode is 0: a hide drawing then draws nothing but a mesh or a lone
 * centre line). */
TEST_F(TorusDrawTest, DispatchByDrawModeAndRegeneration) {
    struct Case {
        int word;
        AcGiRegenType regen;
        std::multiset<int> meshes, shells, circles, arcs, polylines;
    } cases[] = {
        {OV_CUSTDRAW_MESH | OV_CUSTDRAW_CENTERLINE, kAcGiHideOrShadeCommand, {2}, {}, {}, {}, {}},
        {OV_CUSTDRAW_CENTERLINE, kAcGiStandardDisplay, {}, {}, {}, {1}, {}},
        {OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME,
         kAcGiStandardDisplay,
         {},
         {2},
         {5, 6},
         {1},
         {}},
        {OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_CENTERLINE,
         kAcGiHideOrShadeCommand,
         {},
         {},
         {},
         {},
         {}},
        {OV_CUSTDRAW_WIREFRAME, kAcGiRenderCommand, {}, {2}, {}, {}, {}},
    };
    ov_Cust_setTorusCenterlineMode(1);
    for (const Case& c : cases) {
        ov_CustomDrawMode_set(c.word);
        Ov_Torus torus = drawnTorus();
        const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(0, 0, 50), c.regen);
        EXPECT_EQ(markersOf(list, PrimitiveKind::kMesh), c.meshes) << c.word;
        EXPECT_EQ(markersOf(list, PrimitiveKind::kShell), c.shells) << c.word;
        EXPECT_EQ(markersOf(list, PrimitiveKind::kCircle), c.circles) << c.word;
        EXPECT_EQ(markersOf(list, PrimitiveKind::kCircularArc), c.arcs) << c.word;
        EXPECT_EQ(markersOf(list, PrimitiveKind::kPolyline), c.polylines) << c.word;
    }
}

/* On hide the shell's edges are silhouettes with the silhouettes displayed, the rings at its
 * ends visible; the drawing's own silhouette setting is back afterwards. */
TEST_F(TorusDrawTest, HideShellShowsSilhouettesAndRims) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    db->setDispSilh(false);
    showInWindow(AcGsView::kFlatShaded);
    Ov_Torus torus = drawnTorus();
    const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(0, 0, 50), kAcGiHideOrShadeCommand);
    EXPECT_FALSE(db->dispSilh());
    const ovgi::Primitive* shell = first(list, PrimitiveKind::kShell);
    ASSERT_NE(shell, nullptr);
    const size_t faces = shell->faceList.size() / 4;
    ASSERT_EQ(shell->edgeVisibility.size(), 3 * faces);
    int visible = 0;
    const AcGePoint3d start = torus.getStartPoint(), end = torus.getEndPoint();
    for (size_t e = 0; e < shell->edgeVisibility.size(); ++e) {
        EXPECT_NE(shell->edgeVisibility[e], kAcGiInvisible);
        if (shell->edgeVisibility[e] != kAcGiVisible)
            continue;
        ++visible;
        const size_t f = e / 3, k = e % 3;
        for (size_t corner : {k, (k + 1) % 3}) {
            const AcGePoint3d p = shell->points[shell->faceList[4 * f + 1 + corner]];
            const bool onRing = std::fabs(p.distanceTo(start) - 2.0) < 1e-9 ||
                                std::fabs(p.distanceTo(end) - 1.0) < 1e-9;
            EXPECT_TRUE(onRing) << e;
        }
    }
    EXPECT_GT(visible, 0);

    /* Centre lines on hide: the arc's points moved out of the (larger) tube toward the
     * viewer, just above its top. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_CENTERLINE);
    ov_Cust_setTorusCenterlineMode(1);
    torus.setShowCenterlineOnHide(1);
    const ovgi::DisplayList withLine =
        drawFrom(torus, AcGePoint3d(0, 0, 50), kAcGiHideOrShadeCommand);
    const ovgi::Primitive* line = first(withLine, PrimitiveKind::kPolyline);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->traits.selectionMarker, 1);
    for (const AcGePoint3d& point : line->points)
        EXPECT_NEAR(point.z, 3.0 + 1.01 * 2.0, 1e-6);

    torus.setDrawStyle(0x3 | 0x8 | 0x10); // both rims invisible
    const ovgi::DisplayList hidden =
        drawFrom(torus, AcGePoint3d(0, 0, 50), kAcGiHideOrShadeCommand);
    for (Adesk::UInt8 visibility : first(hidden, PrimitiveKind::kShell)->edgeVisibility)
        EXPECT_NE(visibility, kAcGiVisible);
}

/* Seen in plan, the silhouette shell's visible bend edges are the inner and outer equator of
 * the tube. */
TEST_F(TorusDrawTest, SilhouetteShellOfThePlan) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    ov_CustomHiddenLineView_set(1);
    Ov_Torus torus = drawnTorus(2.0, 2.0);
    const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(1, 2, 50));
    const ovgi::Primitive* shell = first(list, PrimitiveKind::kShell);
    ASSERT_NE(shell, nullptr);
    int visible = 0;
    for (size_t f = 0; f < shell->faceList.size() / 4; ++f) {
        for (int k = 0; k < 3; ++k) {
            if (shell->edgeVisibility[3 * f + k] != kAcGiVisible)
                continue;
            ++visible;
            const AcGePoint3d a = shell->points[shell->faceList[4 * f + 1 + k]];
            const AcGePoint3d b = shell->points[shell->faceList[4 * f + 1 + (k + 1) % 3]];
            EXPECT_NEAR(a.z, 3.0, 1e-9);
            EXPECT_NEAR(b.z, 3.0, 1e-9);
        }
    }
    EXPECT_GT(visible, 0);
}

/* In a standard display shaded hidden-line, the two silhouette lines lie on the tube where
 * its surface turns away from the viewer, at the tapering radius. */
TEST_F(TorusDrawTest, SilhouetteLinesLieOnTheTube) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    showInWindow(AcGsView::kFlatShaded);
    Ov_Torus torus = drawnTorus(2.0, 1.0);
    const AcGePoint3d camera(30, -40, 50);
    const AcGeVector3d eye = (camera - AcGePoint3d::kOrigin).normal();
    const ovgi::DisplayList list = drawFrom(torus, camera);
    int lines = 0;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind != PrimitiveKind::kPolyline ||
            (primitive.traits.selectionMarker != 3 && primitive.traits.selectionMarker != 4))
            continue;
        ++lines;
        const size_t count = primitive.points.size();
        ASSERT_GT(count, 2u);
        for (size_t i = 0; i < count; ++i) {
            const double angle = kPi / 2.0 + (kPi / 2.0) * i / (count - 1);
            const AcGePoint3d axis(1 + 10 * std::cos(angle), 2 + 10 * std::sin(angle), 3);
            const double tube = 2.0 - 1.0 * i / (count - 1);
            EXPECT_NEAR(primitive.points[i].distanceTo(axis), tube, 1e-9) << i;
            EXPECT_LE(std::fabs((primitive.points[i] - axis).dotProduct(eye)), 0.01) << i;
        }
    }
    EXPECT_EQ(lines, 2);
}

/* In a section command the world drawing holds the solid (and the arc for centre lines on
 * hide); the viewport adds the centre line as lines, replaced at every viewport drawing. */
TEST_F(TorusDrawTest, SectionDrawingKeepsItsDrawablesBounded) {
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    Ov_Torus torus = drawnTorus(2.0, 2.0);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    drawFrom(torus, AcGePoint3d(0, 0, 50));
    ASSERT_EQ(torus.drawables().length(), 1);
    EXPECT_NE(AcDb3dSolid::cast(torus.drawables()[0]), nullptr);

    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    torus.setShowCenterlineOnHide(1);
    ov_Cust_setTorusCenterlineMode(0);
    custUi<void (*)(double, double, double)>("ovtestCustUi_setSectionViewDir")(0, 0, -1);
    for (int pass = 0; pass < 3; ++pass) {
        const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(0, 0, 50));
        EXPECT_EQ(torus.drawables().length(), 1 + 2) << pass; // solid and two legs
    }
    Ov_Torus copy(torus);
    EXPECT_EQ(copy.drawables().length(), 0);
}

/* Elbows read from a file with densities, sweeps and radii that make no body are drawn in
 * every regeneration type and shade mode without a grid that runs past its points, and
 * convert without failing. */
TEST_F(TorusDrawTest, FileDataThatMakesNoBodyIsDrawnSafely) {
    const struct {
        double sweep, rS, rE;
        int m, n;
    } cases[] = {{-kPi / 3.0, 2.0, 1.0, 8, 16},       {0.0, 2.0, 2.0, 8, 16},
                 {kPi / 2.0, 0.0, 0.0, 8, 16},        {kPi / 2.0, 2.0, 1.0, -4, 0},
                 {kPi / 2.0, 2.0, 1.0, 32767, 32767}, {40.0, 2.0, 1.0, 2, 3}};
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_CENTERLINE);
    for (const auto& c : cases) {
        Ov_Torus torus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                       0.0, c.sweep, c.rS, c.rE, static_cast<Adesk::Int16>(c.m),
                       static_cast<Adesk::Int16>(c.n), 0x1f, 0);
        for (int shade = 0; shade <= 7; ++shade) {
            showInWindow(static_cast<AcGsView::RenderMode>(shade));
            for (AcGiRegenType regen :
                 {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiRenderCommand}) {
                const ovgi::DisplayList list = drawFrom(torus, AcGePoint3d(30, -40, 50), regen);
                for (const ovgi::Primitive& primitive : list.primitives) {
                    if (primitive.kind == PrimitiveKind::kMesh) {
                        EXPECT_EQ(primitive.rows * primitive.columns, primitive.points.size());
                    }
                    for (size_t i = 0;
                         primitive.kind == PrimitiveKind::kShell && i < primitive.faceList.size();
                         i += 4)
                        EXPECT_LT(static_cast<size_t>(primitive.faceList[i + 3]),
                                  primitive.points.size());
                }
            }
        }
        AcArray<AcDbObjectId> ids;
        torus.asAcDbPolyFaceMesh(16, ids);
        AcDbVoidPtrArray exploded;
        EXPECT_EQ(torus.explode(exploded), Acad::eOk);
        for (int i = 0; i < exploded.length(); ++i)
            delete static_cast<AcDbEntity*>(exploded[i]);
        EXPECT_EQ(torus.copyAs2DView(), 1);
        delete torus.asAcDb3dSolid();
    }
}

/* The drawing members beyond the dispatch, reached as a derived class would. */
struct DrawingTorus : Ov_Torus {
    using Ov_Torus::drawRims;
    using Ov_Torus::Ov_Torus;
    using Ov_Torus::viewportDrawACIS;
    using Ov_Torus::viewportDrawMesh;
    using Ov_Torus::viewportDrawShell;
    using Ov_Torus::viewportDrawWireFrame;
    using Ov_Torus::worldDrawCenterLine;
    using Ov_Torus::worldDrawNonSilhItems;
    using Ov_Torus::worldDrawRims;
};

DrawingTorus drawingSample(double rS = 2.0, double rE = 1.0) {
    return DrawingTorus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                        kPi / 2.0, kPi / 2.0, rS, rE, 8, 16, 0x3, 0);
}

/* The distance of the point from the sample's bend circle. */
double fromBendCircle(const AcGePoint3d& point) {
    return std::hypot(std::hypot(point.x - 1.0, point.y - 2.0) - 10.0, point.z - 3.0);
}

/* Seen along the start tangent the wireframe begins its silhouette lines above and below the
 * start section and draws the half section there; its rims are the end circles. */
TEST_F(TorusDrawTest, WireFrameSeenAlongTheStartTangent) {
    const DrawingTorus torus = drawingSample();
    ovgi::DisplayList list;
    settings.view.camera = AcGePoint3d(1000, 0, 0);
    settings.view.up = AcGeVector3d(0, 0, 1);
    ovgi::Recorder recorder(list, settings);
    torus.viewportDrawWireFrame(recorder.viewportDraw());
    EXPECT_EQ(markersOf(list, PrimitiveKind::kCircle), (std::multiset<int>{5, 6}));
    const ovgi::Primitive* half = first(list, PrimitiveKind::kCircularArc);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->traits.selectionMarker, 2);
    EXPECT_POINT_NEAR(half->center, 1, 12, 3);
    EXPECT_NEAR(half->radius, 2.0, 1e-9);
    EXPECT_NEAR(half->sweepAngle, kPi, 1e-9);
    int lines = 0;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind != PrimitiveKind::kPolyline)
            continue;
        ++lines;
        EXPECT_NEAR(std::fabs(primitive.points.front().z - 3.0), 2.0, 1e-9);
        for (const AcGePoint3d& point : primitive.points)
            EXPECT_LE(fromBendCircle(point), 2.0 + 1e-9);
    }
    EXPECT_EQ(lines, 2);
}

/* The shade-mode shell: in shade mode 3 the rims as polygons and silhouette edges with
 * visible rings; otherwise FACETRES times the densities, never less than the densities. */
TEST_F(TorusDrawTest, ShellAtTheShadeModesDensityWithRims) {
    const DrawingTorus torus = drawingSample();
    showInWindow(AcGsView::kFlatShaded);
    ovgi::DisplayList shaded;
    {
        ovgi::Recorder recorder(shaded, settings);
        torus.viewportDrawShell(recorder.viewportDraw());
    }
    EXPECT_EQ(markersOf(shaded, PrimitiveKind::kPolygon), (std::multiset<int>{5, 6}));
    const ovgi::Primitive* shell = first(shaded, PrimitiveKind::kShell);
    ASSERT_NE(shell, nullptr);
    int visible = 0;
    for (Adesk::UInt8 visibility : shell->edgeVisibility)
        visible += visibility == kAcGiVisible ? 1 : 0;
    EXPECT_EQ(visible, 2 * static_cast<int>(first(shaded, PrimitiveKind::kPolygon)->points.size()));

    showInWindow(AcGsView::k2DOptimized);
    for (double facetres : {0.1, 2.0}) {
        ASSERT_EQ(db->setFacetres(facetres), Acad::eOk);
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        torus.viewportDrawShell(recorder.viewportDraw());
        const ovgi::Primitive* plain = first(list, PrimitiveKind::kShell);
        ASSERT_NE(plain, nullptr);
        const size_t f = facetres < 0.5 ? 1 : 4;
        EXPECT_EQ(plain->faceList.size(), 4 * 2 * (8 * f) * (16 * f)) << facetres;
        EXPECT_TRUE(plain->edgeVisibility.empty());
    }
}

TEST_F(TorusDrawTest, RimsMeshesAndSolidEdges) {
    const DrawingTorus torus = drawingSample();
    ov_Cust_setTorusCenterlineMode(1);
    AcGePoint3dArray grid;
    torus.getVertexList(&grid, 0, 0);
    ovgi::DisplayList world;
    {
        ovgi::Recorder recorder(world, settings);
        torus.worldDrawRims(&recorder.worldDraw(), &grid, 0, 0, kAcGiVisible);
        torus.worldDrawNonSilhItems(&recorder.worldDraw());
        torus.worldDrawCenterLine(&recorder.worldDraw());
    }
    EXPECT_EQ(markersOf(world, PrimitiveKind::kMesh), (std::multiset<int>{5, 6}));
    const ovgi::Primitive* disc = first(world, PrimitiveKind::kMesh);
    EXPECT_EQ(disc->rows, 2u);
    EXPECT_POINT_NEAR(disc->points.back(), 1, 12, 3); // the second row at the start centre
    EXPECT_EQ(markersOf(world, PrimitiveKind::kCircle), (std::multiset<int>{5, 6}));
    EXPECT_EQ(markersOf(world, PrimitiveKind::kCircularArc), (std::multiset<int>{1}));

    ovgi::DisplayList hide;
    settings.regenType = kAcGiHideOrShadeCommand;
    {
        ovgi::Recorder recorder(hide, settings);
        torus.viewportDrawMesh(recorder.viewportDraw());
        torus.viewportDrawACIS(recorder.viewportDraw());
    }
    const ovgi::Primitive* mesh = first(hide, PrimitiveKind::kMesh);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->edgeVisibility.size(), 9u * 16u + 8u * 17u);
    EXPECT_EQ(mesh->edgeMarkers.at(100), 100);
    int visible = 0;
    for (Adesk::UInt8 visibility : mesh->edgeVisibility)
        visible += visibility == kAcGiVisible ? 1 : 0;
    EXPECT_EQ(visible, 16 + 8);
    EXPECT_EQ(markersOf(hide, PrimitiveKind::kPolygon), (std::multiset<int>{5, 6}));
    int edges = 0;
    for (const ovgi::Primitive& primitive : hide.primitives) {
        if (primitive.kind != PrimitiveKind::kPolyline)
            continue;
        ++edges;
        EXPECT_EQ(primitive.traits.selectionMarker, 1);
        const double first = fromBendCircle(primitive.points.front());
        const double last = fromBendCircle(primitive.points.back());
        EXPECT_NEAR(first, 2.0, 1e-9);
        EXPECT_NEAR(last, 1.0, 1e-9);
    }
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(markersOf(hide, PrimitiveKind::kCircle), (std::multiset<int>{1, 1}));
}

} // namespace
