/* Tests of the sphere's drawing: its vertex lists and faces, the dispatch by drawStyle bits,
 * regeneration type, shade mode and draw mode, the view-facing markers (starburst, filled and
 * hatched disc, crossed circle), the cached world graphics, the section drawing and the
 * solid. */
#include <cmath>
#include <string>

#include "cust_settings.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_sphere.h"
#include "cust_angles.h"

namespace {

struct SphereDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Sphere::rxInit();
    }
    void TearDown() override {
        // Tests below change the caching flag and the relative sphere size; both go back to 0 and
        // 5.0 before the base tear-down runs.
        ov_Cust_setCachingGraphicsFlag(0);
        ov_Cust_setSphereRelativeSizePercent(5.0);
        CustDrawTest::TearDown();
    }
    // Copies the fixture's settings, overrides only the regeneration type, and records one draw of
    // the sphere into a fresh list.
    ovgi::DisplayList record(Ov_Sphere& sphere, AcGiRegenType regenType = kAcGiStandardDisplay) {
        ovgi::DisplayList list;
        ovgi::DrawSettings drawSettings = settings;
        drawSettings.regenType = regenType;
        ovgi::Recorder(list, drawSettings).draw(&sphere);
        return list;
    }
    /* What the sphere draws, one token a primitive, runs of a token as their count: P
     * polygon, D sector arc, O simple arc, w wireframe circle (marker 3), C other circle, c
     * centre line, l other polyline, m mesh and s shell with their first edge visibility
     * when they have edge data. */
    std::string drawn(Ov_Sphere& sphere, AcGiRegenType regenType = kAcGiStandardDisplay) {
        // Six marker-3 circles followed by a marker-1 polyline give "6w c"; a shell whose first
        // edge visibility is 0 gives "s0"; nothing drawn gives "".
        std::string summary, last;
        int run = 0;
        // Appends the pending run, with its count only when above 1, then resets the run.
        auto flush = [&] {
            if (run > 0)
                summary += (run > 1 ? std::to_string(run) : "") + last + " ";
            run = 0;
        };
        for (const ovgi::Primitive& p : record(sphere, regenType).primitives) {
            std::string token;
            switch (p.kind) {
            case ovgi::PrimitiveKind::kPolygon:
                token = "P";
                break;
            case ovgi::PrimitiveKind::kCircularArc:
                token = p.arcType == kAcGiArcSector ? "D" : "O";
                break;
            case ovgi::PrimitiveKind::kCircle:
                token = p.traits.selectionMarker == 3 ? "w" : "C";
                break;
            case ovgi::PrimitiveKind::kPolyline:
                token = p.traits.selectionMarker == 1 ? "c" : "l";
                break;
            case ovgi::PrimitiveKind::kMesh:
            case ovgi::PrimitiveKind::kShell:
                token = p.kind == ovgi::PrimitiveKind::kMesh ? "m" : "s";
                // A mesh or shell without edge data stays a bare "m" or "s".
                if (!p.edgeVisibility.empty())
                    token += std::to_string(p.edgeVisibility[0]);
                break;
            default:
                token = "?";
            }
            // On the first primitive last is empty and run is 0, so this flush adds nothing.
            if (token != last)
                flush();
            last = token;
            ++run;
        }
        flush();
        // Drops the trailing space left by the last flush.
        if (!summary.empty())
            summary.pop_back();
        return summary;
    }
    DrawModeKeeper drawModeKept;
};

// Centre (1,2,3), axis (1,1,1), radius 2, densities 16 and 16, with the given draw style.
Ov_Sphere drawnSphere(short drawStyle = 0) {
    return Ov_Sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 1), 2.0, 16, 16, drawStyle, 0);
}

TEST_F(SphereDrawTest, VertexListsLieOnTheSphereFromPoleToPole) {
    const Ov_Sphere sphere = drawnSphere();
    // The north pole is the centre plus 2 (1,1,1)/√3, about (1.155,1.155,1.155) from it.
    const AcGePoint3d north = sphere.getNorthPole(), south = sphere.getSouthPole();
    EXPECT_POINT_NEAR(north, 1 + 2 / std::sqrt(3.0), 2 + 2 / std::sqrt(3.0),
                      3 + 2 / std::sqrt(3.0));
    AcGePoint3dArray points;
    sphere.getSphereVertexList(&points, 15); // odd: rounded up to 16
    // 17 meridians of 17 points: meridian j starts at j × 17, its point 0 is the north pole and
    // point 16 the south pole.
    ASSERT_EQ(points.length(), 17 * 17);
    for (int j = 0; j < 17; ++j) {
        EXPECT_POINT_NEAR(points[j * 17], north.x, north.y, north.z);
        EXPECT_POINT_NEAR(points[j * 17 + 16], south.x, south.y, south.z);
        for (int i = 0; i < 17; ++i)
            EXPECT_NEAR(points[j * 17 + i].distanceTo(sphere.centerPoint()), 2.0, 1e-9);
        /* Point i of every meridian lies on the same latitude. */
        EXPECT_NEAR(
            (points[j * 17 + 4] - sphere.centerPoint()).dotProduct(sphere.normal().normal()),
            2.0 * std::cos(kPi / 4.0), 1e-9);
    }
    // Meridian 16 repeats meridian 0, closing the ring.
    EXPECT_POINT_NEAR(points[16 * 17 + 3], points[3].x, points[3].y, points[3].z);
    /* The meridians are 22.5 degrees apart. */
    const AcGeVector3d axis = sphere.normal().normal();
    // Point 8 lies on the equator; with the axis part removed, neighbouring meridians differ by
    // 2π/16 = π/8.
    const AcGeVector3d a = (points[8] - sphere.centerPoint()).orthoProject(axis);
    const AcGeVector3d b = (points[17 + 8] - sphere.centerPoint()).orthoProject(axis);
    EXPECT_NEAR(a.angleTo(b), kPi / 8.0, 1e-9);

    /* Densities from a file that make no body are raised to the fewest that do. */
    for (int n : {0, -7, 1, 3}) {
        sphere.getSphereVertexList(&points, n);
        EXPECT_EQ(points.length(), 25) << n;
    }
    // 32767 stops at 128, giving 129 × 129 points.
    sphere.getSphereVertexList(&points, 32767);
    EXPECT_EQ(points.length(), 129 * 129);

    AcGePoint3dArray meridians;
    // This overload gives 16 meridians of 17 points, 272 points, without a repeated closing
    // meridian.
    sphere.getSphereVertexList(16, 16, meridians);
    ASSERT_EQ(meridians.length(), 16 * 17);
    for (int k = 0; k < 16; ++k) {
        EXPECT_POINT_NEAR(meridians[k * 17], north.x, north.y, north.z);
        EXPECT_POINT_NEAR(meridians[k * 17 + 16], south.x, south.y, south.z);
        for (int i = 0; i < 17; ++i)
            EXPECT_NEAR(meridians[k * 17 + i].distanceTo(sphere.centerPoint()), 2.0, 1e-9);
    }
    // Densities -1 and 0 give 3 meridians of 3 points.
    sphere.getSphereVertexList(-1, 0, meridians);
    EXPECT_EQ(meridians.length(), 3 * 3);

    AcArray<Adesk::Int32> faces;
    // Density 16 gives 512 triangles, each stored as the count 3 and three indices, 2048 ints;
    // every index below 289 addresses the 17 × 17 list.
    Ov_Sphere::getSphereFaceList(16, faces);
    ASSERT_EQ(faces.length(), 8 * 16 * 16);
    for (int f = 0; f < faces.length(); f += 4) {
        EXPECT_EQ(faces[f], 3);
        for (int v = 1; v < 4; ++v)
            EXPECT_LT(faces[f + v], 17 * 17);
    }
}

TEST_F(SphereDrawTest, DrawsAsTheDispatchTableSays) {
    // Each case sets the render mode, the draw mode word and the draw style, then compares the
    // summary; the rows show 0x40 winning over the 0x01 disc, 0x04 turning the starburst off, 0x20
    // giving two bars and a circle, word bit 0x1 the centre line, 0x2 six marker-3 circles, 0x10
    // the mesh, flat shading adding a shell first, and a proxy save drawing nothing.
    struct Case {
        short drawStyle;
        int word;
        AcGiRegenType regenType;
        int shadeMode; // -1: no full host (the shade mode follows the regeneration type)
        const char* expected;
    } cases[] = {
        {0x41, 0x2, kAcGiStandardDisplay, -1, "P"},
        {0x45, 0x2, kAcGiStandardDisplay, -1, "D"}, // 0x04 turns the starburst off
        {0x21, 0x2, kAcGiStandardDisplay, -1, "D"}, // the disc before the crossed circle
        {0x21, 0x2, kAcGiRenderCommand, -1, "D"},
        {0x20, 0x2, kAcGiStandardDisplay, -1, "2l C"},
        {0x20, 0x2, kAcGiRenderCommand, -1, "2l C"},
        {0x0, 0x10, kAcGiStandardDisplay, -1, "m"},
        {0x0, 0x11, kAcGiHideOrShadeCommand, -1, "m"},
        {0x0, 0x11, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "m1"},
        {0x0, 0x12, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "m2"},
        {0x0, 0x1, kAcGiStandardDisplay, -1, "c"},
        {0x0, 0x1, kAcGiRenderCommand, -1, "c"},
        {0x0, 0x3, kAcGiStandardDisplay, -1, "6w c"},
        {0x0, 0x2, kAcGiHideOrShadeCommand, -1, ""},
        {0x0, 0x2, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "m2"},
        {0x0, 0x80, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "m1"},
        {0x0, 0x2, kAcGiRenderCommand, -1, ""},
        {0x0, 0x3, kAcGiStandardDisplay, AcGsView::kWireframe, "c"},
        {0x0, 0x2, kAcGiStandardDisplay, AcGsView::kHiddenLine, "6w"},
        {0x0, 0x3, kAcGiStandardDisplay, AcGsView::kFlatShaded, "s0 6w c"},
        {0x0, 0x2, kAcGiStandardDisplay, AcGsView::kFlatShadedWithWireframe, "m"},
        {0x0, 0x2, kAcGiStandardDisplay, AcGsView::kNone, "m"},
        {0x0, 0x2, kAcGiHideOrShadeCommand, AcGsView::k2DOptimized, ""},
        {0x0, 0x2, kAcGiRenderCommand, AcGsView::k2DOptimized, ""},
        {0x0, 0x2, kAcGiSaveWorldDrawForProxy, -1, ""},
    };
    for (const Case& c : cases) {
        // The render mode is set before the word and the sphere, so each case starts from its own
        // host state.
        useRenderMode(c.shadeMode);
        ov_CustomDrawMode_set(c.word);
        Ov_Sphere sphere = drawnSphere(c.drawStyle);
        EXPECT_EQ(drawn(sphere, c.regenType), c.expected)
            << "drawStyle " << c.drawStyle << " word " << c.word << " regen " << c.regenType
            << " shade " << c.shadeMode;
    }
}

TEST_F(SphereDrawTest, StarburstLiesInTheViewPlaneThroughTheCentre) {
    // Camera at (5,-3,4) with z up; the star's plane must be normal to that direction normalised.
    settings.view.camera = AcGePoint3d(5, -3, 4);
    settings.view.up = AcGeVector3d(0, 0, 1);
    const AcGeVector3d view = AcGeVector3d(5, -3, 4).normal();
    // 0xc0 adds bit 0x80 to the starburst bit, sizing it from the viewport instead of the radius.
    for (short drawStyle : {0x40, 0xc0}) {
        for (bool dragging : {false, true}) {
            settings.dragging = dragging;
            Ov_Sphere sphere = drawnSphere(drawStyle);
            const ovgi::DisplayList list = record(sphere);
            ASSERT_EQ(list.primitives.size(), 1u);
            const ovgi::Primitive& star = list.primitives[0];
            ASSERT_EQ(star.kind, ovgi::PrimitiveKind::kPolygon);
            // Always filled, except while dragging, where it is never filled.
            EXPECT_EQ(star.traits.fillType, dragging ? kAcGiFillNever : kAcGiFillAlways);
            ASSERT_EQ(star.points.size(), 24u);
            /* Scaled by the radius, or by a tenth of the larger side of the 800 x 600
             * viewport: the first point (-0.4103, 0.5362) at that distance times its own
             * length from the centre. */
            const double scale = drawStyle == 0xc0 ? 80.0 : 2.0;
            // hypot(-0.4103,0.5362) ≈ 0.675, so the first point is ≈ 1.350 from the centre at
            // scale 2 and ≈ 54.0 at scale 80.
            EXPECT_NEAR(star.points[0].distanceTo(sphere.centerPoint()),
                        scale * std::hypot(-0.4103, 0.5362), 1e-9);
            // No point of the star has a component along the view direction from the centre.
            for (const AcGePoint3d& point : star.points)
                EXPECT_NEAR((point - sphere.centerPoint()).dotProduct(view), 0.0, 1e-9);
        }
    }
}

TEST_F(SphereDrawTest, FilledDiscFacesTheViewerAtItsSize) {
    struct Case {
        short drawStyle;
        double percent;
        double radius;
    } cases[] = {{0x01, 5.0, 2.0}, {0x81, 5.0, 15.0}, {0x81, 10.0, 30.0}, {0x81, 0.0, 2.0}};
    // With the camera at (0,-4,0) the disc's normal is (0,-1,0).
    settings.view.camera = AcGePoint3d(0, -4, 0);
    settings.view.up = AcGeVector3d(0, 0, 1);
    for (const Case& c : cases) {
        ov_Cust_setSphereRelativeSizePercent(c.percent);
        Ov_Sphere sphere = drawnSphere(c.drawStyle);
        const ovgi::DisplayList list = record(sphere);
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& disc = list.primitives[0];
        EXPECT_EQ(disc.kind, ovgi::PrimitiveKind::kCircularArc);
        EXPECT_EQ(disc.arcType, kAcGiArcSector);
        EXPECT_EQ(disc.traits.fillType, kAcGiFillAlways);
        EXPECT_DOUBLE_EQ(disc.radius, c.radius);
        // A filled sector sweeping the full 2π, so a whole disc.
        EXPECT_NEAR(disc.sweepAngle, 2.0 * kPi, 1e-9);
        EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + disc.normal, 0, -1, 0);
    }
}

TEST_F(SphereDrawTest, HatchedDiscHasParallelLinesInsideItsOutline) {
    settings.view.camera = AcGePoint3d(3, 0, 0);
    settings.view.up = AcGeVector3d(0, 0, 1);
    Ov_Sphere sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 1.0, 16, 16, 0x01, 0);
    // The hatch factor is 0.1 for this one draw only; the previous value is put back straight
    // after.
    const double factor = ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(0.1);
    // A hide or shade regeneration draws the hatched disc: hatch lines first, the outline arc
    // last.
    const ovgi::DisplayList list = record(sphere, kAcGiHideOrShadeCommand);
    ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(factor);
    ASSERT_GT(list.primitives.size(), 10u);
    const ovgi::Primitive& outline = list.primitives.back();
    EXPECT_EQ(outline.kind, ovgi::PrimitiveKind::kCircularArc);
    EXPECT_EQ(outline.arcType, kAcGiArcSimple);
    EXPECT_DOUBLE_EQ(outline.radius, 1.0);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + outline.normal, 1, 0, 0);
    /* Lines of the pattern 0.125 x 2 x 0.1 / 8 apart across a circle of radius 1. */
    const size_t lines = list.primitives.size() - 1;
    // Spacing 0.125 × 2 × 0.1 / 8 = 0.003125 across diameter 2 gives about 640 lines, within 2.
    EXPECT_NEAR(static_cast<double>(lines), 2.0 / (0.125 * 0.025), 2.0);
    AcGeVector3d direction;
    for (size_t i = 0; i < lines; ++i) {
        const ovgi::Primitive& line = list.primitives[i];
        ASSERT_EQ(line.kind, ovgi::PrimitiveKind::kPolyline);
        ASSERT_EQ(line.points.size(), 2u);
        for (const AcGePoint3d& end : line.points) {
            // Each end stays within the radius and lies in the plane x = 1 through the centre;
            // every line is parallel to the first.
            EXPECT_LE(end.distanceTo(sphere.centerPoint()), 1.0 + 1e-9);
            EXPECT_NEAR(end.x, 1.0, 1e-9); // in the view plane through the centre
        }
        const AcGeVector3d along = (line.points[1] - line.points[0]).normal();
        if (i == 0)
            direction = along;
        EXPECT_TRUE(along.isParallelTo(direction)) << i;
    }
}

TEST_F(SphereDrawTest, CrossedCircleFacesTheViewer) {
    Ov_Sphere sphere = drawnSphere(0x20);
    const ovgi::DisplayList list = record(sphere);
    // Two bars, then the circle.
    ASSERT_EQ(list.primitives.size(), 3u);
    // Each bar reaches 1.25 × radius 2 = 2.5 on either side of the centre, so it is 5 long.
    const double half = 1.25 * 2.0;
    for (int i = 0; i < 2; ++i) {
        const ovgi::Primitive& bar = list.primitives[i];
        EXPECT_NEAR(bar.points[0].distanceTo(bar.points[1]), 2.0 * half, 1e-9);
        EXPECT_NEAR(bar.points[0].z, 3.0, 1e-9); // seen from above: in the plane z = 3
        const AcGeVector3d d = bar.points[0] - sphere.centerPoint();
        // Equal |dx| and |dy| from the centre put each bar on a diagonal.
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-9); // at 45 degrees to the view axes
    }
    // The circle's radius is the sphere's, 2.
    EXPECT_DOUBLE_EQ(list.primitives[2].radius, 2.0);
}

TEST_F(SphereDrawTest, CachedGraphicsDrawInTheWorldDrawing) {
    ov_CustomDrawMode_set(0);
    // Word 0 with styles 0, 0x02, 0x04 and 0x08, each with caching off and on.
    for (short drawStyle : {0x0, 0x02, 0x04, 0x08}) {
        for (unsigned char caching : {0, 1}) {
            ov_Cust_setCachingGraphicsFlag(caching);
            Ov_Sphere sphere = drawnSphere(drawStyle);
            ovgi::DisplayList list;
            ovgi::Recorder recorder(list, settings);
            // worldDraw returns true exactly when caching is on, for every style tried.
            EXPECT_EQ(sphere.worldDraw(&recorder.worldDraw()), caching != 0);
            // Only style 0 with caching records anything: one mesh of 17 rows with its first edge
            // invisible, then five primitives with marker 3.
            const bool drawsCache = caching != 0 && drawStyle == 0;
            ASSERT_EQ(list.primitives.size(), drawsCache ? 6u : 0u);
            if (!drawsCache)
                continue;
            EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(list.primitives[0].rows, 17u);
            EXPECT_EQ(list.primitives[0].edgeVisibility.at(0), kAcGiInvisible);
            for (size_t i = 1; i < 6; ++i)
                EXPECT_EQ(list.primitives[i].traits.selectionMarker, 3);
        }
    }
}

TEST_F(SphereDrawTest, SolidSectionDrawingAndCopiesOwningTheirDrawables) {
    Ov_Sphere sphere = drawnSphere();
    AcDb3dSolid* solid = sphere.asAcDb3dSolid();
    ASSERT_NE(solid, nullptr);
    const SolidMeasures measures = measureSolid(*solid);
    // Radius 2 gives 4/3 π × 8 ≈ 33.51, with the centroid at the centre.
    EXPECT_NEAR(measures.volume, 4.0 / 3.0 * kPi * 8.0, 1e-6);
    EXPECT_POINT_NEAR(measures.centroid, 1, 2, 3);
    delete solid;
    // Draw style 0x40 and the default sphere of radius 0 both give no solid.
    EXPECT_EQ(drawnSphere(0x40).asAcDb3dSolid(), nullptr);
    EXPECT_EQ(Ov_Sphere().asAcDb3dSolid(), nullptr); // radius 0

    // With the command name AECBLDGSECTIONUPDATE set, drawing the section twice yields the volume
    // of the shell between radius 2 and 1.998, about 0.1004.
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    EXPECT_NEAR(drawSectionTwice(sphere, false), 4.0 / 3.0 * kPi * (8.0 - std::pow(1.998, 3)),
                1e-6);
    Ov_Sphere copy(sphere);
    // The copy constructor leaves the copy with no drawables.
    EXPECT_EQ(copy.drawables().length(), 0);
    Ov_Sphere assigned = drawnSphere();
    // Recording a default-style sphere leaves it one drawable; assigning from sphere leaves it
    // none.
    record(assigned);
    ASSERT_EQ(assigned.drawables().length(), 1);
    assigned = sphere;
    EXPECT_EQ(assigned.drawables().length(), 0);
    Ov_Sphere starburst = drawnSphere(0x40);
    // Here the starburst records nothing and keeps no drawable.
    EXPECT_TRUE(record(starburst).primitives.empty());
    EXPECT_EQ(starburst.drawables().length(), 0);
    // The command name is cleared before the test ends.
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
}

} // namespace
