/* Tests of the vessel head's drawing: what each draw mode, regeneration type and shade mode
 * draws, the meridian profiles and the side outline on their curves, the sizes of the mesh
 * and the shell, DISPSILH put back after hiding, proxy graphics and the world drawing. */
#include <cmath>
#include <string>

#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_dome.h"

namespace {

/* Opens the protected drawing members to the tests. */
class DrawnDomeProbe : public Ov_Dome {
public:
    using Ov_Dome::drawNonSilhItems;
    using Ov_Dome::drawShell;
    using Ov_Dome::Ov_Dome;
    using Ov_Dome::viewportDrawNonSilhItems;
    using Ov_Dome::viewportDrawShell;
    using Ov_Dome::viewportDrawWireFrame;
    using Ov_Dome::worldDrawNonSilhItems;
};

class DomeDrawTest : public ZeroDrawModeTest<Ov_Dome> {
protected:
    /* Records what one member draws into a viewport drawing. */
    template <class Member> ovgi::DisplayList drawnBy(Member member) {
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        member(recorder.viewportDraw());
        return list;
    }
};

/* A head on (1, 2, 3) bulging along +z, radius 2 and height 1. */
DrawnDomeProbe drawnDome(short type, short nDensity = 8, short drawStyle = 0) {
    return DrawnDomeProbe(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 2.0, 1.0, type, 16, nDensity,
                          drawStyle, 0);
}

TEST_F(DomeDrawTest, DrawsAsTheDispatchTableSays) {
    const int both = OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME;
    const std::string profiles = "A3 A3 A3 A3"; // the hemispherical head's four meridians
    const struct {
        int word;
        AcGiRegenType regen;
        int shade; // -1: no full host (the shade mode follows the regeneration type)
        short type;
        std::string expected;
        int edges; // visibility of every shell or mesh edge, -1 when there is none
    } cases[] = {
        {OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_MESH, kAcGiStandardDisplay, -1, 0, "M2", 1},
        {OV_CUSTDRAW_CENTERLINE, kAcGiHideOrShadeCommand, -1, 0, "L1", -1},
        {both, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, 3, "C3 L1", -1},
        {both, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, 0, "S2 L1", 2},
        {OV_CUSTDRAW_WIREFRAME, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, 0, "S2", 2},
        {both, kAcGiHideOrShadeCommand, AcGsView::kHiddenLine, 0, "", -1},
        /* Without a full host every caller's shade mode is that of a standard display. */
        {both, kAcGiHideOrShadeCommand, -1, 0, "", -1},
        {both, kAcGiRenderCommand, -1, 0, "S2", 2},
        {both, kAcGiRenderCommand, AcGsView::kGouraudShaded, 0, "", -1},
        {both, kAcGiStandardDisplay, -1, 0, "C3 " + profiles + " L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kHiddenLine, 1, "C3 L3 L3 L3 L3 L1", -1},
        {both, kAcGiStandardDisplay, -1, 2, "C3 A3 A3 A3 A3 A3 A3 A3 A3 L1", -1},
        {both, kAcGiStandardDisplay, -1, 3, "C3 L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kWireframe, 0, "L1", -1},
        {both, kAcGiStandardDisplay, AcGsView::kFlatShaded, 0, "S2 A2 A2 A2 A2 C3 L1", 0},
        {both, kAcGiStandardDisplay, AcGsView::kGouraudShaded, 0, "M2 L1", 1},
        {both, kAcGiStandardDisplay, AcGsView::kNone, 3, "M2 L1", 1},
        {both, kAcGiForExplode, -1, 0, "", -1},
        /* A type without a profile has no vertex list: no mesh, no shell, no profiles. */
        {both, kAcGiStandardDisplay, AcGsView::kGouraudShaded, 7, "L1", -1},
        {both, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, -2, "L1", -1},
        {both, kAcGiStandardDisplay, -1, 5, "C3 L1", -1},
    };
    for (const auto& c : cases) {
        ov_CustomDrawMode_set(c.word);
        settings.regenType = c.regen;
        useRenderMode(c.shade);
        DrawnDomeProbe dome = drawnDome(c.type);
        const ovgi::DisplayList list = drawEntity(dome);
        EXPECT_EQ(primitiveOutline(list), c.expected) << c.word << " " << c.regen << " " << c.shade;
        for (const ovgi::Primitive& p : list.primitives) {
            if (p.kind != ovgi::PrimitiveKind::kShell && p.kind != ovgi::PrimitiveKind::kMesh)
                continue;
            ASSERT_FALSE(p.edgeVisibility.empty());
            for (Adesk::UInt8 visibility : p.edgeVisibility)
                ASSERT_EQ(visibility, c.edges) << c.word << " " << c.regen << " " << c.shade;
        }
    }
}

TEST_F(DomeDrawTest, HidingTurnsSilhouettesOnOnlyForTheShell) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    settings.regenType = kAcGiHideOrShadeCommand;
    showInWindow(AcGsView::kFlatShaded);
    for (bool former : {false, true}) {
        db->setDispSilh(former);
        DrawnDomeProbe dome = drawnDome(1);
        EXPECT_EQ(primitiveOutline(drawEntity(dome)), "S2");
        EXPECT_EQ(db->dispSilh(), former);
        EXPECT_EQ(
            primitiveOutline(drawnBy([&dome](AcGiViewportDraw* d) { dome.viewportDrawShell(d); })),
            "S2");
        EXPECT_EQ(db->dispSilh(), former);
    }
}

TEST_F(DomeDrawTest, ProfilesLieOnTheirCurvesInFourMeridians) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    /* Hemispherical: quarter circles from the apex about the centre; the first on the head
     * frame's -x side, the others a quarter turn on. */
    DrawnDomeProbe hemisphere = drawnDome(0);
    ovgi::DisplayList list = drawEntity(hemisphere);
    ASSERT_EQ(primitiveOutline(list), "C3 A3 A3 A3 A3");
    EXPECT_POINT_NEAR(list.primitives[0].center, 1, 2, 3);
    EXPECT_EQ(list.primitives[0].radius, 2.0);
    AcGeVector3d ends[4];
    for (int i = 0; i < 4; ++i) {
        const ovgi::Primitive& arc = list.primitives[1 + i];
        EXPECT_EQ(arc.radius, 2.0);
        EXPECT_POINT_NEAR(arc.startVector, 0, 0, 1);
        EXPECT_NEAR(arc.sweepAngle, std::acos(-1.0) / 2.0, 1e-12);
        ends[i] = AcGeVector3d(arc.startVector).rotateBy(arc.sweepAngle, arc.normal);
        EXPECT_NEAR(ends[i].z, 0.0, 1e-12);
    }
    EXPECT_POINT_NEAR(ends[0], -1, 0, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(ends[i].angleTo(ends[i - 1]), std::acos(-1.0) / 2.0, 1e-12);

    /* Elliptical: nDensity + 1 points from the apex to the rim on the ellipse of semi-axes
     * radius and height. */
    for (double height : {1.0, 3.0}) {
        DrawnDomeProbe ellipse = drawnDome(1, 6);
        ellipse.setHeight(height);
        list = drawEntity(ellipse);
        ASSERT_EQ(primitiveOutline(list), "C3 L3 L3 L3 L3");
        for (int i = 1; i <= 4; ++i) {
            const auto& points = list.primitives[i].points;
            ASSERT_EQ(points.size(), 7u);
            EXPECT_POINT_NEAR(points.front(), 1, 2, 3 + height);
            EXPECT_NEAR(points.back().z, 3.0, 1e-9);
            for (const AcGePoint3d& p : points) {
                const double x = std::hypot(p.x - 1, p.y - 2), y = p.z - 3;
                EXPECT_NEAR(x * x / 4.0 + y * y / (height * height), 1.0, 1e-9);
            }
        }
        EXPECT_POINT_NEAR(list.primitives[1].points.back(), -1, 2, 3);
    }

    /* Semi-elliptical: the crown from the apex, the knuckle on from where it ends. */
    DrawnDomeProbe semi = drawnDome(2);
    list = drawEntity(semi);
    ASSERT_EQ(primitiveOutline(list), "C3 A3 A3 A3 A3 A3 A3 A3 A3");
    for (int i = 0; i < 4; ++i) {
        const ovgi::Primitive& crown = list.primitives[1 + 2 * i];
        const ovgi::Primitive& knuckle = list.primitives[2 + 2 * i];
        EXPECT_NEAR(crown.radius, 2 * 1.6726497, 1e-6);
        EXPECT_NEAR(knuckle.radius, 0.5, 1e-12);
        const AcGePoint3d apex = crown.center + crown.startVector * crown.radius;
        EXPECT_NEAR(apex.distanceTo(AcGePoint3d(1, 2, 3 + 2 * 0.4405989)), 0.0, 1e-6);
        const AcGePoint3d crownEnd =
            crown.center +
            AcGeVector3d(crown.startVector).rotateBy(crown.sweepAngle, crown.normal) * crown.radius;
        EXPECT_NEAR(crownEnd.distanceTo(knuckle.center + knuckle.startVector * knuckle.radius), 0.0,
                    1e-9);
        const AcGePoint3d rim =
            knuckle.center +
            AcGeVector3d(knuckle.startVector).rotateBy(knuckle.sweepAngle, knuckle.normal) *
                knuckle.radius;
        EXPECT_NEAR(rim.z, 3.0, 1e-9);
        EXPECT_NEAR(std::hypot(rim.x - 1, rim.y - 2), 2 * 0.9613249, 1e-6);
    }
}

TEST_F(DomeDrawTest, MeshAndShellSizes) {
    /* The mesh sweeps mDensity steps, or the view's facet count (8 without a deviation)
     * while the module draws wireframes. */
    const struct {
        int word;
        short type, nDensity;
        Adesk::UInt32 rows, columns;
    } meshes[] = {{OV_CUSTDRAW_MESH, 0, 8, 17, 9},
                  {OV_CUSTDRAW_MESH | OV_CUSTDRAW_WIREFRAME, 0, 8, 9, 9},
                  {OV_CUSTDRAW_MESH, 3, 8, 2, 18},
                  {OV_CUSTDRAW_MESH | OV_CUSTDRAW_WIREFRAME, 3, 8, 2, 10}};
    for (const auto& c : meshes) {
        ov_CustomDrawMode_set(c.word);
        DrawnDomeProbe dome = drawnDome(c.type, c.nDensity);
        const ovgi::DisplayList list = drawEntity(dome);
        const ovgi::Primitive* mesh = firstPrimitive(list, ovgi::PrimitiveKind::kMesh);
        ASSERT_NE(mesh, nullptr) << c.word << " " << c.type;
        EXPECT_EQ(mesh->rows, c.rows);
        EXPECT_EQ(mesh->columns, c.columns);
        EXPECT_EQ(mesh->points.size(), c.rows * c.columns);
        EXPECT_EQ(mesh->edgeVisibility.size(), c.rows * (c.columns - 1) + (c.rows - 1) * c.columns);
    }

    /* The shell takes the view's facet count made even: a deviation giving 9 segments
     * gives 10 strips, each with 2 n - 1 triangles (one at the apex); the flat head a fan
     * of strips + 1 triangles. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    const double deviation = 2.0 * (1.0 - std::cos(2.0 * std::acos(-1.0) / 9.5)) / 2.0;
    const struct {
        double deviation;
        short type, nDensity;
        int vertices, triangles;
    } shells[] = {{deviation, 0, 8, 11 * 9, 10 * 15},
                  {0.0, 0, 8, 9 * 9, 8 * 15},
                  {deviation, 1, 1, 11 * 2, 10},
                  {deviation, 3, 8, 24, 11}};
    for (const auto& c : shells) {
        settings.deviation[kAcGiMaxDevForFacet] = c.deviation;
        DrawnDomeProbe dome = drawnDome(c.type, c.nDensity);
        const ovgi::DisplayList list =
            drawnBy([&dome](AcGiViewportDraw* d) { dome.drawShell(d, kAcGiVisible); });
        const ovgi::Primitive* shell = firstPrimitive(list, ovgi::PrimitiveKind::kShell);
        ASSERT_NE(shell, nullptr) << c.type << " " << c.deviation;
        EXPECT_EQ(static_cast<int>(shell->points.size()), c.vertices);
        EXPECT_EQ(static_cast<int>(shell->faceList.size()), 4 * c.triangles);
        EXPECT_EQ(static_cast<int>(shell->edgeVisibility.size()), 3 * c.triangles);
        for (size_t i = 1; i < shell->faceList.size(); ++i)
            ASSERT_LT(shell->faceList[i], static_cast<int>(shell->points.size()));
    }
}

TEST_F(DomeDrawTest, SideViewWithOrthoIsolinesShowsTheOutline) {
    settings.view.camera = AcGePoint3d(0, -10, 0); // looking along +y, the axis across
    settings.view.up = AcGeVector3d(0, 0, 1);
    const struct {
        short type, drawStyle;
        const char* expected;
    } cases[] = {{0, 0x1, "A0"},
                 {1, 0x1, "L0 L0"},
                 {2, 0x1, "A0 A0 A0 A0"},
                 {0, 0, "A0 A0 A0 A0"},
                 {3, 0x1, ""}};
    for (const auto& c : cases) {
        DrawnDomeProbe dome = drawnDome(c.type, 8, c.drawStyle);
        const ovgi::DisplayList list =
            drawnBy([&dome](AcGiViewportDraw* d) { dome.viewportDrawNonSilhItems(d); });
        ASSERT_EQ(primitiveOutline(list), c.expected) << c.type << " " << c.drawStyle;
        /* The outline lies in the plane through the centre normal to the view, above the
         * base, and reaches the rim on both sides. */
        if (c.drawStyle == 0 || list.primitives.empty())
            continue;
        for (const ovgi::Primitive& p : list.primitives) {
            if (p.kind == ovgi::PrimitiveKind::kCircularArc) {
                EXPECT_POINT_NEAR(p.normal.normal().crossProduct(AcGeVector3d(0, 1, 0)), 0, 0, 0);
                EXPECT_NEAR(p.center.y, 2.0, 1e-12);
            }
            for (const AcGePoint3d& point : p.points) {
                EXPECT_NEAR(point.y, 2.0, 1e-9);
                EXPECT_GE(point.z, 3.0 - 1e-9);
            }
        }
    }
    DrawnDomeProbe half = drawnDome(0, 8, 0x1);
    const ovgi::DisplayList list =
        drawnBy([&half](AcGiViewportDraw* d) { half.viewportDrawNonSilhItems(d); });
    const ovgi::Primitive& arc = list.primitives.at(0);
    EXPECT_NEAR(arc.sweepAngle, std::acos(-1.0), 1e-12);
    const AcGePoint3d top =
        arc.center + AcGeVector3d(arc.startVector).rotateBy(arc.sweepAngle / 2, arc.normal) * 2.0;
    EXPECT_POINT_NEAR(top, 1, 2, 5);
}

TEST_F(DomeDrawTest, WorldDrawingLeavesTheDrawingToTheViewportUnlessAborted) {
    DrawnDomeProbe dome = drawnDome(0);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, settings);
    EXPECT_FALSE(dome.worldDraw(&recorder.worldDraw()));
    EXPECT_TRUE(list.primitives.empty());
    recorder.setRegenAbort(true);
    EXPECT_TRUE(dome.worldDraw(&recorder.worldDraw()));
}

TEST_F(DomeDrawTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    DrawnDomeProbe dome = drawnDome(0);
    for (Adesk::Int16 save : {0, 1})
        EXPECT_EQ(primitiveOutline(proxyGraphicsOf(dome, save)), save == 1 ? "M2" : "") << save;
}

TEST_F(DomeDrawTest, OtherFormsOfTheWireFrame) {
    DrawnDomeProbe dome = drawnDome(2);
    EXPECT_EQ(
        primitiveOutline(drawnBy([&dome](AcGiViewportDraw* d) { dome.viewportDrawWireFrame(d); })),
        "C3 A3 A3 A3 A3 A3 A3 A3 A3");
    ovgi::DisplayList world;
    {
        ovgi::Recorder recorder(world, settings);
        dome.worldDrawNonSilhItems(&recorder.worldDraw());
    }
    EXPECT_EQ(primitiveOutline(world), "C3 A3 A3 A3 A3 A3 A3 A3 A3");

    /* Two profiles half a turn apart: their planes face opposite ways. */
    DrawnDomeProbe hemisphere = drawnDome(0);
    const ovgi::DisplayList two =
        drawnBy([&hemisphere](AcGiViewportDraw* d) { hemisphere.drawNonSilhItems(d, false); });
    ASSERT_EQ(primitiveOutline(two), "A0 A0");
    EXPECT_POINT_NEAR(two.primitives[0].normal + two.primitives[1].normal, 0, 0, 0);
}

} // namespace
