/* Tests of the square-to-round transition's drawing: what each draw-mode word, regeneration
 * type and shade mode draws, the shells of both forms and their sizes, the hidden-line shell,
 * the lifted centre line, proxy graphics and the section drawing with its cache. */
#include <cmath>
#include <string>

#include "cust_test_util.h"
#include "db_line.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_sq2rd.h"

namespace {

/* Opens the protected drawing members to the tests. */
class Sq2RdProbe : public Ov_Sq2Rd {
public:
    using Ov_Sq2Rd::drawShell;
    using Ov_Sq2Rd::getDrawables;
    using Ov_Sq2Rd::Ov_Sq2Rd;
    using Ov_Sq2Rd::viewportDrawCenterLineOnHide;
    using Ov_Sq2Rd::viewportDrawWireFrame;
    using Ov_Sq2Rd::worldDrawCenterLine;
    using Ov_Sq2Rd::worldDrawNonSilhItems;
};

class Sq2RdDrawTest : public ZeroDrawModeTest<Ov_Sq2Rd> {};

/* Along z from the origin to (0, 0, 10): W 3 along x, H 2, R 1. */
Sq2RdProbe drawnSq2Rd(short drawStyle = 0, short nDensity = 16) {
    return Sq2RdProbe(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10)), AcGeVector3d(),
                      3.0, 2.0, 1.0, AcGeVector3d(1, 0, 0), nDensity, drawStyle, 0);
}

TEST_F(Sq2RdDrawTest, DrawsByDrawModeRegenerationAndShadeMode) {
    const int both = OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME;
    const struct {
        int drawMode;
        AcGiRegenType regen;
        int shade; // -1: no full host (standard display shows 2D optimised)
        bool oval;
        const char* expected;
        int edges; // visibility of the shell's edges, -1 when no shell
    } cases[] = {
        {OV_CUSTDRAW_CENTERLINE, kAcGiStandardDisplay, -1, false, "L1", -1},
        {OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_MESH, kAcGiStandardDisplay, -1, false, "S2", 1},
        {OV_CUSTDRAW_WIREFRAME, kAcGiStandardDisplay, -1, false, "C3 L4 L5", -1},
        {both, kAcGiStandardDisplay, -1, false, "C3 L4 L5 L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kHiddenLine, false, "C3 L4 L5 L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kWireframe, false, "L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kFlatShaded, false, "C3 L4 L5 S2 L1", 0},
        {both, kAcGiStandardDisplay, AcGsView::kGouraudShaded, false, "S2 L1", 1},
        {both, kAcGiStandardDisplay, AcGsView::kNone, false, "S2 L1", 1},
        {both, kAcGiHideOrShadeCommand, -1, false, "S2 L1", 2},
        {both, kAcGiRenderCommand, -1, false, "S2", 0},
        {both, kAcGiForExplode, -1, false, "", -1},
        {OV_CUSTDRAW_WIREFRAME, kAcGiStandardDisplay, -1, true, "C3 L3 L3 A3 A3 L3 L3", -1},
        {OV_CUSTDRAW_MESH, kAcGiStandardDisplay, -1, true, "S0", 1},
    };
    for (const auto& c : cases) {
        ov_CustomDrawMode_set(c.drawMode);
        settings.regenType = c.regen;
        useRenderMode(c.shade);
        Sq2RdProbe transition = drawnSq2Rd(c.oval ? Ov_Sq2Rd::kOval2Rd : 0);
        const ovgi::DisplayList list = drawEntity(transition);
        EXPECT_EQ(primitiveOutline(list), c.expected)
            << c.drawMode << " " << c.regen << " " << c.shade;
        if (const ovgi::Primitive* shell = firstPrimitive(list, ovgi::PrimitiveKind::kShell)) {
            ASSERT_FALSE(shell->edgeVisibility.empty());
            for (Adesk::UInt8 visibility : shell->edgeVisibility)
                ASSERT_EQ(visibility, c.edges) << c.drawMode << " " << c.regen << " " << c.shade;
        }
    }
}

TEST_F(Sq2RdDrawTest, ShellsJoinTheRoundEndToTheSquareOrOvalEnd) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    const struct {
        bool oval;
        int nDensity, vertices, faces;
    } cases[] = {{false, 4, 9, 8},  {false, 6, 13, 12}, {false, 16, 21, 20}, {false, 0, 9, 8},
                 {false, -5, 9, 8}, {true, 4, 20, 18},  {true, 16, 68, 66},  {true, 0, 20, 18}};
    for (const auto& c : cases) {
        Sq2RdProbe transition = drawnSq2Rd(c.oval ? Ov_Sq2Rd::kOval2Rd : 0, c.nDensity);
        const ovgi::DisplayList list = drawEntity(transition);
        const ovgi::Primitive* shell = firstPrimitive(list, ovgi::PrimitiveKind::kShell);
        ASSERT_NE(shell, nullptr) << c.nDensity;
        EXPECT_EQ(static_cast<int>(shell->points.size()), c.vertices) << c.nDensity;
        EXPECT_EQ(static_cast<int>(shell->faceList.size()), 4 * c.faces) << c.nDensity;
        EXPECT_EQ(static_cast<int>(shell->edgeVisibility.size()), 3 * c.faces) << c.nDensity;
        if (c.oval)
            continue;
        // The ring lies on the round end; the corners close the shell.
        const int n = c.vertices - 5;
        for (int i = 0; i <= n; ++i) {
            EXPECT_NEAR(shell->points[i].z, 10.0, 1e-12);
            EXPECT_NEAR(AcGeVector3d(shell->points[i].x, shell->points[i].y, 0).length(), 1.0,
                        1e-12);
        }
        EXPECT_POINT_NEAR(shell->points[n + 1], 1.5, -1, 0);
        EXPECT_POINT_NEAR(shell->points[n + 4], 1.5, 1, 0);
    }

    // An oval shell without a round end stays finite: its half circles do not come from
    // scaling the round end.
    Sq2RdProbe pointed = drawnSq2Rd(Ov_Sq2Rd::kOval2Rd, 4);
    pointed.setRadius(0.0);
    const ovgi::DisplayList list = drawEntity(pointed);
    ASSERT_NE(firstPrimitive(list, ovgi::PrimitiveKind::kShell), nullptr);
    for (const AcGePoint3d& p : firstPrimitive(list, ovgi::PrimitiveKind::kShell)->points)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_POINT_NEAR(firstPrimitive(list, ovgi::PrimitiveKind::kShell)->points[5 + 2], -2.5, 0,
                      0); // the oval's far end
}

TEST_F(Sq2RdDrawTest, HideShellsShowSilhouettesAndRestoreTheDrawingsSetting) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    db->setDispSilh(false);
    settings.regenType = kAcGiHideOrShadeCommand;
    Sq2RdProbe transition = drawnSq2Rd();
    EXPECT_EQ(primitiveOutline(drawEntity(transition)), "S2");
    EXPECT_FALSE(db->dispSilh());

    // The square-form shell of the view: 8 segments without a deviation, ring and side edges
    // visible, the rest silhouettes, then the sides.
    ovgi::DisplayList list;
    {
        ovgi::Recorder recorder(list, settings);
        transition.drawShell(recorder.viewportDraw());
    }
    EXPECT_FALSE(db->dispSilh());
    ASSERT_EQ(primitiveOutline(list), "S2 L2");
    const std::vector<Adesk::UInt8>& edges = list.primitives[0].edgeVisibility;
    ASSERT_EQ(edges.size(), 36u);
    for (size_t i = 0; i < edges.size(); ++i) {
        const bool real = i >= 24 || (i % 3 == 0);
        EXPECT_EQ(edges[i], real ? kAcGiVisible : kAcGiSilhouette) << i;
    }
    EXPECT_EQ(list.primitives[1].points.size(), 9u);

    // A world drawing takes nDensity; other objects are not drawn at all.
    ovgi::DisplayList world, none;
    settings.regenType = kAcGiStandardDisplay;
    {
        ovgi::Recorder recorder(world, settings);
        transition.drawShell(&recorder.worldDraw());
        ovgi::Recorder other(none, settings);
        AcDbLine notADrawing;
        transition.drawShell(&notADrawing);
    }
    ASSERT_EQ(primitiveOutline(world), "S0");
    EXPECT_EQ(world.primitives[0].points.size(), 21u);
    EXPECT_TRUE(world.primitives[0].edgeVisibility.empty());
    EXPECT_TRUE(none.primitives.empty());

    // The wireframe is the square form's outline whatever the form.
    ovgi::DisplayList wireframe;
    Sq2RdProbe oval = drawnSq2Rd(Ov_Sq2Rd::kOval2Rd);
    {
        ovgi::Recorder recorder(wireframe, settings);
        oval.viewportDrawWireFrame(recorder.viewportDraw());
    }
    EXPECT_EQ(primitiveOutline(wireframe), "C3 L4 L5");

    // The world drawings draw the same outline and centre line.
    ovgi::DisplayList worldOutline;
    {
        ovgi::Recorder recorder(worldOutline, settings);
        oval.worldDrawNonSilhItems(&recorder.worldDraw());
        transition.worldDrawNonSilhItems(&recorder.worldDraw());
        transition.worldDrawCenterLine(&recorder.worldDraw());
    }
    ASSERT_EQ(primitiveOutline(worldOutline), "C3 L3 L3 A3 A3 L3 L3 C3 L4 L5 L1");
    // The oval's half circles of diameter H on the ends of its flat sides, and the lines
    // from its far ends to the round end.
    EXPECT_POINT_NEAR(worldOutline.primitives[3].center, 1.5, 0, 0);
    EXPECT_POINT_NEAR(worldOutline.primitives[4].center, -1.5, 0, 0);
    EXPECT_NEAR(worldOutline.primitives[3].radius, 1.0, 1e-12);
    EXPECT_POINT_NEAR(worldOutline.primitives[5].points[0], -2.5, 0, 0);
    EXPECT_POINT_NEAR(worldOutline.primitives[5].points[1], -1, 0, 10);
}

TEST_F(Sq2RdDrawTest, HiddenLineCentreLineLiesInFrontUnlessSeenAlongTheAxis) {
    Sq2RdProbe transition = drawnSq2Rd();
    const struct {
        AcGePoint3d camera;
        double shift;
    } cases[] = {{{0, -1, 5}, -3.0}, {{0, 0, 1}, 0.0}};
    for (const auto& c : cases) {
        settings.view.camera = c.camera;
        settings.view.target = AcGePoint3d(0, 0, c.camera.z == 5 ? 5 : 0);
        ovgi::DisplayList list;
        {
            ovgi::Recorder recorder(list, settings);
            transition.viewportDrawCenterLineOnHide(recorder.viewportDraw());
        }
        ASSERT_EQ(primitiveOutline(list), "L1");
        EXPECT_POINT_NEAR(list.primitives[0].points[0], 0, c.shift, 0);
        EXPECT_POINT_NEAR(list.primitives[0].points[1], 0, c.shift, 10);
    }
}

TEST_F(Sq2RdDrawTest, ProxyGraphicsAreTheShellWhenTheDrawingSavesThem) {
    Sq2RdProbe transition = drawnSq2Rd();
    for (Adesk::Int16 save : {0, 1}) {
        EXPECT_EQ(primitiveOutline(proxyGraphicsOf(transition, save)), save == 1 ? "S0" : "")
            << save;
    }
}

TEST_F(Sq2RdDrawTest, SectionDrawingCachesTheSolidAndCopiesDoNotShareIt) {
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    Sq2RdProbe transition = drawnSq2Rd();
    const ovgi::DisplayList list = drawEntity(transition);
    ASSERT_EQ(transition.drawables().length(), 1);
    ASSERT_NE(AcDb3dSolid::cast(transition.drawables()[0]), nullptr);
    ASSERT_NE(firstPrimitive(list, ovgi::PrimitiveKind::kShell), nullptr);
    EXPECT_FALSE(list.primitives[0].inViewportDraw);

    const Sq2RdProbe copy(transition);
    EXPECT_EQ(copy.drawables().length(), 0);
    Sq2RdProbe assigned = drawnSq2Rd(Ov_Sq2Rd::kOval2Rd);
    assigned.getDrawables();
    const AcDbEntity* own = assigned.drawables()[0];
    assigned = transition;
    ASSERT_EQ(assigned.drawables().length(), 1);
    EXPECT_EQ(assigned.drawables()[0], own);
    EXPECT_EQ(assigned.isOval2Rd(), 0);
}

} // namespace
