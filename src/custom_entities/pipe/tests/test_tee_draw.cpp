/* Tests of the tee's drawing: the choice by shade mode, the wireframe's silhouettes and hidden
 * halves, the mesh whose branch ends on the run's wall (judged against both cylinders), its
 * edges and rims, unsound densities from a record, and the empty proxy graphics. */
#include <cmath>
#include <string>

#include "cust_centerline.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_tee.h"

namespace {

struct TeeDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Tee::rxInit();
    }
    ovgi::DisplayList drawn(Ov_Tee& tee, AcGiRegenType regenType = kAcGiStandardDisplay) {
        ovgi::DisplayList list;
        ovgi::DrawSettings drawSettings = settings;
        drawSettings.regenType = regenType;
        ovgi::Recorder(list, drawSettings).draw(&tee);
        return list;
    }
};

/* A run from (1, 0, 0) along x, 10 long, tapering from radius 2 to 1.5; a branch 3 from the
 * start along y, 5 long, radius 1. */
Ov_Tee drawnTee(short nDensity = 16, double branchRadius = 1.0) {
    return Ov_Tee(AcGePoint3d(1, 0, 0), AcGeVector3d(10, 0, 0), AcGeVector3d(0, 5, 0), 3.0, 2.0,
                  1.5, branchRadius, branchRadius, 2, nDensity, 0, 0);
}

/* One letter a primitive, runs counted: c centre line, a arc, e eye-coordinate polyline,
 * m mesh, p polygon. */
std::string summary(const ovgi::DisplayList& list) {
    std::string letters;
    for (const ovgi::Primitive& primitive : list.primitives) {
        switch (primitive.kind) {
        case ovgi::PrimitiveKind::kPolyline:
            letters += primitive.fromEye ? 'e' : primitive.traits.selectionMarker == 1 ? 'c' : '?';
            break;
        case ovgi::PrimitiveKind::kCircularArc:
            letters += 'a';
            break;
        case ovgi::PrimitiveKind::kMesh:
            letters += 'm';
            break;
        case ovgi::PrimitiveKind::kPolygon:
            letters += 'p';
            break;
        default:
            letters += '?';
        }
    }
    std::string counted;
    for (size_t i = 0; i < letters.size();) {
        size_t j = i;
        while (j < letters.size() && letters[j] == letters[i])
            ++j;
        counted += (j - i > 1 ? std::to_string(j - i) : std::string()) + letters[i] + " ";
        i = j;
    }
    if (!counted.empty())
        counted.pop_back();
    return counted;
}

/* The distance of the point from the line through origin along axis. */
double distanceFromAxis(const AcGePoint3d& point, const AcGePoint3d& origin,
                        const AcGeVector3d& axis) {
    const AcGeVector3d offset = point - origin;
    return (offset - axis.normal() * offset.dotProduct(axis.normal())).length();
}

TEST_F(TeeDrawTest, DrawsByShadeModeAndKeepsAHideRegenerationAfterwards) {
    struct Case {
        int renderMode; // -1: no full host (the shade mode follows the regeneration type)
        AcGiRegenType regenType;
        int word;
        const char* expected;
    } cases[] = {
        {-1, kAcGiStandardDisplay, 0x0, "6a 4e"},
        {-1, kAcGiStandardDisplay, 0x1, "2c 6a 4e"},
        {-1, kAcGiHideOrShadeCommand, 0x1, "2m"},
        {-1, kAcGiHideOrShadeCommand, 0x101, "p 2m"},
        {-1, kAcGiRenderCommand, 0x101, "2m"},
        {AcGsView::k2DOptimized, kAcGiStandardDisplay, 0x1, "2c 6a 4e"},
        {AcGsView::kWireframe, kAcGiStandardDisplay, 0x1, ""},
        {AcGsView::kHiddenLine, kAcGiStandardDisplay, 0x1, "2c 6a 4e"},
        {AcGsView::kHiddenLine, kAcGiStandardDisplay, 0x0, "6a 4e"},
        {AcGsView::kFlatShaded, kAcGiStandardDisplay, 0x1, "2m"},
        {AcGsView::kGouraudShadedWithWireframe, kAcGiStandardDisplay, 0x1, "2m"},
        {AcGsView::kNone, kAcGiStandardDisplay, 0x1, "2m"},
    };
    for (const Case& c : cases) {
        ovgs_exportGetGsView(c.renderMode >= 0);
        ov_Cust_forgetGsViewFunction();
        if (c.renderMode >= 0)
            showInWindow(static_cast<AcGsView::RenderMode>(c.renderMode));
        ov_CustomDrawMode_set(c.word);
        Ov_Tee tee = drawnTee();
        EXPECT_EQ(summary(drawn(tee, c.regenType)), c.expected)
            << c.renderMode << " " << c.regenType << " " << c.word;
    }

    /* A viewport drawing without a world drawing before it takes the regeneration type as a
     * hide drawing: after construction, and after any viewport drawing. */
    ovgs_exportGetGsView(false);
    ov_Cust_forgetGsViewFunction();
    ov_CustomDrawMode_set(0);
    Ov_Tee tee = drawnTee();
    for (int pass = 0; pass < 2; ++pass) {
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        tee.viewportDraw(recorder.viewportDraw());
        EXPECT_EQ(summary(list), "2m") << pass;
        EXPECT_EQ(summary(drawn(tee)), "6a 4e") << pass;
    }
}

TEST_F(TeeDrawTest, WireframeShowsSilhouettesAndTheFarHalfInTheHiddenLineStyle) {
    const AcDbObjectId byLayer = ov_Cust_getLinetypeId(_T("BYLAYER"));
    const AcDbObjectId continuous = ov_Cust_getLinetypeId(_T("CONTINUOUS"));
    ASSERT_FALSE(byLayer.isNull());
    ASSERT_FALSE(continuous.isNull());
    ov_CustomDrawMode_set(0);
    /* Views from either side of the run's and the branch's normal planes. */
    for (const AcGePoint3d camera :
         {AcGePoint3d(-5, -3, 10), AcGePoint3d(15, 3, 10), AcGePoint3d(0, 0, 10)}) {
        for (int hiddenLineView : {0, 1}) {
            ov_CustomHiddenLineView_set(hiddenLineView);
            Ov_Tee tee = drawnTee();
            ASSERT_EQ(tee.setLinetype(continuous), Acad::eOk);
            settings.view.camera = camera;
            const ovgi::DisplayList list = drawn(tee);
            ASSERT_EQ(summary(list), "6a 4e");
            const AcGeVector3d view = (camera - AcGePoint3d::kOrigin).normal();
            const AcGePoint3d runFar = view.x > 0 ? AcGePoint3d(1, 0, 0) : AcGePoint3d(11, 0, 0);
            int hidden = 0;
            for (int i = 0; i < 6; ++i) {
                const ovgi::Primitive& arc = list.primitives[i];
                const bool branch = i >= 4;
                EXPECT_DOUBLE_EQ(arc.radius, branch ? 1.0 : 2.0); // start radii only
                EXPECT_NEAR(arc.startVector.dotProduct(view), 0.0, 1e-9) << i;
                EXPECT_NEAR(arc.sweepAngle, M_PI, 1e-12);
                EXPECT_EQ(arc.traits.selectionMarker, 2);
                if (branch) {
                    EXPECT_POINT_NEAR(arc.center, 4, 5, 0);
                }
                if (arc.traits.linetypeId != byLayer) {
                    EXPECT_EQ(arc.traits.linetypeId, continuous) << i;
                    continue;
                }
                ++hidden;
                // The hidden half is the one at the far end that turns away from the viewer.
                AcGeVector3d middle = arc.startVector;
                middle.rotateBy(arc.sweepAngle / 2, arc.normal);
                middle *= arc.radius;
                EXPECT_LT(middle.dotProduct(view), -0.5) << i;
                EXPECT_POINT_NEAR(arc.center, branch ? 4 : runFar.x, branch ? 5 : 0, 0);
            }
            const int branchHidden = view.y <= 0 ? 1 : 0;
            EXPECT_EQ(hidden, hiddenLineView == 1 ? 1 + branchHidden : 0) << camera.x;

            /* The outlines lie on the cylinders of the start radii, across the view. */
            for (int i = 6; i < 10; ++i) {
                const ovgi::Primitive& line = list.primitives[i];
                const bool branch = i >= 8;
                const AcGePoint3d origin = branch ? AcGePoint3d(4, 0, 0) : AcGePoint3d(1, 0, 0);
                const AcGeVector3d axis = branch ? AcGeVector3d::kYAxis : AcGeVector3d::kXAxis;
                ASSERT_EQ(line.points.size(), 2u);
                EXPECT_NEAR((line.points[1] - line.points[0]).length(), branch ? 5.0 : 10.0, 1e-9);
                for (const AcGePoint3d& point : line.points) {
                    EXPECT_NEAR(distanceFromAxis(point, origin, axis), branch ? 1.0 : 2.0, 1e-9);
                    const AcGeVector3d radial =
                        (point - origin) - axis * (point - origin).dotProduct(axis);
                    EXPECT_NEAR(radial.dotProduct(view), 0.0, 1e-9) << i;
                }
            }
        }
    }
}

TEST_F(TeeDrawTest, MeshBranchEndsOnTheRunWallAlongACurveOnBothCylinders) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_RIMS);
    Ov_Tee tee = drawnTee(12);
    const ovgi::DisplayList list = drawn(tee, kAcGiHideOrShadeCommand);
    ASSERT_EQ(summary(list), "p 2m");
    const ovgi::Primitive& rim = list.primitives[0];
    const ovgi::Primitive& run = list.primitives[1];
    const ovgi::Primitive& branch = list.primitives[2];
    EXPECT_EQ(rim.traits.fillType, kAcGiFillAlways);
    EXPECT_EQ(run.traits.fillType, kAcGiFillNever); // the fill is put back
    for (const ovgi::Primitive* mesh : {&run, &branch}) {
        EXPECT_EQ(mesh->rows, 2u);
        EXPECT_EQ(mesh->columns, 13u);
        EXPECT_EQ(mesh->traits.selectionMarker, 2);
        ASSERT_EQ(mesh->edgeVisibility.size(), 37u);
        for (size_t i = 0; i < 37; ++i)
            EXPECT_EQ(mesh->edgeVisibility[i], i < 24 ? 1 : i < 36 ? 2 : 0) << i;
    }

    /* The run's rings on its tapering surface, the branch's far ring on its own cylinder,
     * and its first ring where both cylinders meet, on the branch's side of the run. */
    const AcGePoint3d s(1, 0, 0), b(4, 0, 0);
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(distanceFromAxis(run.points[i], s, AcGeVector3d::kXAxis), 2.0, 1e-9);
        EXPECT_NEAR(run.points[i].x, 1.0, 1e-9);
        EXPECT_NEAR(distanceFromAxis(run.points[13 + i], s, AcGeVector3d::kXAxis), 1.5, 1e-9);
        EXPECT_NEAR(run.points[13 + i].x, 11.0, 1e-9);
        const AcGePoint3d& cut = branch.points[i];
        EXPECT_NEAR(distanceFromAxis(cut, s, AcGeVector3d::kXAxis), 2.0, 1e-9) << i;
        EXPECT_NEAR(distanceFromAxis(cut, b, AcGeVector3d::kYAxis), 1.0, 1e-9) << i;
        EXPECT_GT(cut.y, 1.7) << i;
        EXPECT_NEAR(distanceFromAxis(branch.points[13 + i], b, AcGeVector3d::kYAxis), 1.0, 1e-9);
        EXPECT_NEAR(branch.points[13 + i].y, 5.0, 1e-9);
        if (i < 12) {
            EXPECT_EQ(rim.points.at(i), cut);
        }
    }
    EXPECT_EQ(rim.points.size(), 12u);

    /* A render drawing: no edge data, no rims. */
    const ovgi::DisplayList rendered = drawn(tee, kAcGiRenderCommand);
    ASSERT_EQ(summary(rendered), "2m");
    EXPECT_TRUE(rendered.primitives[0].edgeVisibility.empty());
}

TEST_F(TeeDrawTest, BranchWiderThanTheRunKeepsTheRingPointsThatMissIt) {
    Ov_Tee tee = drawnTee(8, 3.0);
    const ovgi::DisplayList list = drawn(tee, kAcGiHideOrShadeCommand);
    ASSERT_EQ(summary(list), "2m");
    const ovgi::Primitive& branch = list.primitives[1];
    int moved = 0;
    for (int i = 0; i < 9; ++i) {
        const AcGePoint3d& point = branch.points[i];
        EXPECT_NEAR(distanceFromAxis(point, AcGePoint3d(4, 0, 0), AcGeVector3d::kYAxis), 3.0, 1e-9);
        if (std::fabs(point.y) > 1e-9) {
            ++moved;
            EXPECT_NEAR(distanceFromAxis(point, AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis), 2.0,
                        1e-9);
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 9);
}

TEST_F(TeeDrawTest, UnsoundDensitiesFromARecordStillDrawTwoRowMeshes) {
    for (short nDensity : {0, -5, 1}) {
        Ov_Tee tee = drawnTee(nDensity);
        tee.setMDensity(7);
        const ovgi::DisplayList list = drawn(tee, kAcGiHideOrShadeCommand);
        ASSERT_EQ(summary(list), "2m") << nDensity;
        EXPECT_EQ(list.primitives[0].rows, 2u);
        EXPECT_EQ(list.primitives[0].columns, 4u);
        EXPECT_EQ(list.primitives[0].edgeVisibility.size(), 10u);
    }
}

TEST_F(TeeDrawTest, SavesNoProxyGraphics) {
    ASSERT_EQ(db->setSaveproxygraphics(1), Acad::eOk);
    Ov_Tee tee = drawnTee();
    ovgi::DisplayList list;
    ovgi::DrawSettings proxy = settings;
    proxy.regenType = kAcGiSaveWorldDrawForProxy;
    proxy.hasViewport = false;
    ovgi::Recorder recorder(list, proxy);
    tee.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
    EXPECT_TRUE(list.primitives.empty());
}

} // namespace
