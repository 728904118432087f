/* Tests of the extruded profile solid's drawing: the path sampled into one run (joints,
 * orientation on copies, densities), the sweep's rings checked against planes computed here
 * and the taper's scales, and what each regeneration type and shade mode draws on the
 * recording context, with the centre line, proxy graphics and the alternate host. */
#include "cust_settings.h"
#include "cust_test_util.h"
#include "extruded_test_util.h"

namespace {

struct ExtrudedDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Extruded::rxInit();
    }
    void TearDown() override {
        ov_CustomDrawMode_set(0);
        ov_Cust_setAlternateHost(0);
        CustDrawTest::TearDown();
    }
    /* What the solid draws in the settings' view and regeneration type. */
    ovgi::DisplayList drawn(Ov_Extruded& solid, AcGiRegenType regenType) {
        settings.regenType = regenType;
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&solid);
        return list;
    }
};

AcGePoint3dArray pathOf(const Ov_Extruded& solid, const AcGiCommonDraw* draw = nullptr,
                        const AcGePoint3d* start = nullptr) {
    AcGePoint3dArray points;
    EXPECT_EQ(ExtrudedProbe(solid).getPathPoints(draw, points, start), 1);
    return points;
}

int countKind(const ovgi::DisplayList& list, ovgi::PrimitiveKind kind) {
    int count = 0;
    for (const ovgi::Primitive& primitive : list.primitives)
        count += primitive.kind == kind ? 1 : 0;
    return count;
}

TEST_F(ExtrudedDrawTest, PathRunsAsOneWithoutTurningTheStoredCurves) {
    // A segment of density 0 is cut in 2 steps.
    AcGePoint3dArray points = pathOf(straightSquare());
    ASSERT_EQ(points.length(), 3);
    EXPECT_POINT_NEAR(points[1], 5, 0, 0);

    // Head to head: the second segment is taken backwards, the joint once; the stored
    // segment keeps its direction.
    Ov_Extruded joined =
        extrudedOf({squareProfile()}, {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                                       segment(AcGePoint3d(20, 0, 0), AcGePoint3d(10, 0, 0))});
    points = pathOf(joined);
    ASSERT_EQ(points.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_POINT_NEAR(points[i], 5.0 * i, 0, 0);
    drawn(joined, kAcGiStandardDisplay);
    EXPECT_POINT_NEAR(static_cast<AcGeLineSeg3d*>(joined.curvePathArray()[1])->startPoint(), 20, 0,
                      0);

    // The first curve starts at its end nearer the start point given; a polyline joins.
    Ov_Extruded bent = extrudedOf({squareProfile()},
                                  {segment(AcGePoint3d(5, 0, 0), AcGePoint3d(0, 0, 0)),
                                   polylineThrough({AcGePoint3d(5, 0, 0), AcGePoint3d(5, 4, 0)})});
    const AcGePoint3d origin;
    points = pathOf(bent, nullptr, &origin);
    ASSERT_EQ(points.length(), 4);
    EXPECT_POINT_NEAR(points[0], 0, 0, 0);
    EXPECT_POINT_NEAR(points[1], 2.5, 0, 0);
    EXPECT_POINT_NEAR(points[3], 5, 4, 0);

    // An arc of density 0: its ends without a context, steps for the view with one.
    Ov_Extruded arcPath = extrudedOf(
        {squareProfile()}, {new AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1),
                                              AcGeVector3d(1, 0, 0), 100.0, 0.0, kPi / 2)});
    EXPECT_EQ(pathOf(arcPath).length(), 2);
    ovgi::DisplayList list;
    settings.deviation[kAcGiMaxDevForCircle] = 0.01;
    ovgi::Recorder recorder(list, settings);
    points = pathOf(arcPath, &recorder.worldDraw());
    ASSERT_EQ(points.length(), 41); // 128 steps scaled by a quarter turn and 1.25
    for (int i = 0; i < points.length(); ++i)
        EXPECT_NEAR(points[i].distanceTo(AcGePoint3d(0, 0, 0)), 100.0, 1e-9);
}

TEST_F(ExtrudedDrawTest, RingsLieOnTheMitrePlanesAndFollowTheTaper) {
    // Round a right-angled corner: the corner ring lies in the plane halving the turn, each
    // point reached from the profile along the first segment.
    Ov_Extruded corner =
        extrudedOf({squareProfile()}, {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                                       segment(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0))});
    AcGePoint3dArray profile, rings;
    sampleCurvePoints(nullptr, corner.curveArray()[0], profile, 0);
    ASSERT_EQ(ExtrudedProbe(corner).getVertexList(nullptr, nullptr, profile, rings), 5);
    ASSERT_EQ(rings.length(), 25);
    const AcGeVector3d mitre = AcGeVector3d(1, 1, 0).normal();
    for (int j = 0; j < 5; ++j) {
        EXPECT_POINT_NEAR(rings[j], profile[j].x, profile[j].y, profile[j].z);
        EXPECT_POINT_NEAR(rings[5 + j], profile[j].x + 5, profile[j].y, profile[j].z);
        const AcGePoint3d& atCorner = rings[10 + j];
        EXPECT_NEAR((atCorner - AcGePoint3d(10, 0, 0)).dotProduct(mitre), 0.0, 1e-9);
        EXPECT_NEAR(atCorner.y, profile[j].y, 1e-9);
        EXPECT_NEAR(atCorner.z, profile[j].z, 1e-9);
        EXPECT_NEAR(rings[20 + j].y, 10.0, 1e-9); // the end plane
    }

    // Taper 0.5 over 3 path points: 1, 0.75, 0.5; taper 0 ends in the last path point.
    for (double taper : {0.5, 0.0}) {
        rings.setLogicalLength(0);
        ASSERT_EQ(
            ExtrudedProbe(straightSquare(taper)).getVertexList(nullptr, nullptr, profile, rings),
            3);
        for (int r = 0; r < 3; ++r) {
            const double scale = 1.0 + r * (taper - 1.0) / 2.0;
            for (int j = 0; j < 5; ++j)
                EXPECT_POINT_NEAR(rings[5 * r + j], 5.0 * r, scale * profile[j].y,
                                  scale * profile[j].z);
        }
    }

    // A path ending in an arc or an ellipse ends in the plane across its end tangent, here
    // (0, 1, 0) at (15, 5, 0), also when the arc is sampled into its two ends alone.
    for (AcGeCurve3d* last :
         {static_cast<AcGeCurve3d*>(new AcGeCircArc3d(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 0, 1),
                                                      AcGeVector3d(0, -1, 0), 5.0, 0.0, kPi / 2)),
          static_cast<AcGeCurve3d*>(
              new AcGeEllipArc3d(AcGePoint3d(10, 5, 0), AcGeVector3d(0, -1, 0),
                                 AcGeVector3d(1, 0, 0), 5.0, 5.0, 0.0, kPi / 2))}) {
        Ov_Extruded turning = extrudedOf(
            {squareProfile()}, {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), last});
        rings.setLogicalLength(0);
        const int n = ExtrudedProbe(turning).getVertexList(nullptr, nullptr, profile, rings);
        ASSERT_GE(n, 4);
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(rings[5 * (n - 1) + j].y, 5.0, 1e-9);
    }

    // A single path point sweeps nothing.
    Ov_Extruded point = extrudedOf({squareProfile()}, {polylineThrough({AcGePoint3d()})});
    rings.setLogicalLength(0);
    EXPECT_EQ(ExtrudedProbe(point).getVertexList(nullptr, nullptr, profile, rings), 1);
    EXPECT_TRUE(rings.isEmpty());
    EXPECT_TRUE(drawn(point, kAcGiStandardDisplay).primitives.empty());
}

TEST_F(ExtrudedDrawTest, StandardDisplayDrawsLinesAndRimsAndTheCentreLine) {
    Ov_Extruded square = straightSquare();
    ovgi::DisplayList list = drawn(square, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 7u); // 5 longitudinal lines, 2 rims
    for (const ovgi::Primitive& line : list.primitives) {
        EXPECT_EQ(line.kind, ovgi::PrimitiveKind::kPolyline);
        EXPECT_EQ(line.traits.selectionMarker, 2);
    }
    EXPECT_EQ(list.primitives[0].points.size(), 3u);
    EXPECT_POINT_NEAR(list.primitives[6].points[0], 10, -1, -1);

    // A circle of 9 points: lines through points 0, 4 and 8, and 8 again.
    Ov_Extruded round = extrudedOf({new AcGeCircArc3d(AcGePoint3d(), AcGeVector3d(1, 0, 0), 1.0)},
                                   {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
    EXPECT_EQ(countKind(drawn(round, kAcGiStandardDisplay), ovgi::PrimitiveKind::kPolyline), 6);

    ov_CustomDrawMode_set(0x1);
    list = drawn(square, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 8u);
    EXPECT_EQ(list.primitives[7].traits.selectionMarker, 1);
    EXPECT_EQ(list.primitives[7].points.size(), 3u);
    // A hide drawing without flat shading draws the centre line only.
    list = drawn(square, kAcGiHideOrShadeCommand);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].traits.selectionMarker, 1);
}

TEST_F(ExtrudedDrawTest, ShadeModesChooseShellsAndEdges) {
    Ov_Extruded square = straightSquare();
    // Rendering without the host's views: the rims and a shell without edge data.
    ovgi::DisplayList list = drawn(square, kAcGiRenderCommand);
    ASSERT_EQ(list.primitives.size(), 3u);
    EXPECT_EQ(list.primitives[2].kind, ovgi::PrimitiveKind::kShell);
    EXPECT_EQ(list.primitives[2].faceList.size(), 8u * 4 * 2);
    EXPECT_EQ(list.primitives[2].points.size(), 15u);
    EXPECT_TRUE(list.primitives[2].edgeVisibility.empty());
    EXPECT_EQ((std::vector<Adesk::Int32>(list.primitives[2].faceList.begin(),
                                         list.primitives[2].faceList.begin() + 8)),
              (std::vector<Adesk::Int32>{3, 0, 1, 5, 3, 5, 1, 6}));

    showInWindow(AcGsView::kWireframe);
    EXPECT_TRUE(drawn(square, kAcGiStandardDisplay).primitives.empty());
    showInWindow(AcGsView::kHiddenLine);
    EXPECT_EQ(drawn(square, kAcGiStandardDisplay).primitives.size(), 7u);
    showInWindow(AcGsView::kGouraudShaded);
    list = drawn(square, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_TRUE(list.primitives[0].edgeVisibility.empty());

    // Flat shading: every edge a silhouette in a standard or hide drawing; the drawing's
    // silhouette display is put back afterwards.
    showInWindow(AcGsView::kFlatShaded);
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand}) {
        list = drawn(square, type);
        ASSERT_EQ(list.primitives.size(), 3u);
        EXPECT_EQ(list.primitives[2].edgeVisibility,
                  std::vector<Adesk::UInt8>(3 * 16, kAcGiSilhouette));
        EXPECT_FALSE(db->dispSilh());
    }
    // Rendering in flat shading: ring and longitudinal edges of a straight profile show,
    // the diagonals do not; an arc's edges are silhouettes or feature edges.
    list = drawn(square, kAcGiRenderCommand);
    ASSERT_EQ(list.primitives.size(), 3u);
    std::vector<Adesk::UInt8> pairs;
    for (int i = 0; i < 8; ++i)
        pairs.insert(pairs.end(), {1, 0, 1, 0, 1, 1});
    EXPECT_EQ(list.primitives[2].edgeVisibility, pairs);
    Ov_Extruded round = extrudedOf({new AcGeCircArc3d(AcGePoint3d(), AcGeVector3d(1, 0, 0), 1.0)},
                                   {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
    list = drawn(round, kAcGiRenderCommand);
    ASSERT_EQ(countKind(list, ovgi::PrimitiveKind::kShell), 1);
    for (Adesk::UInt8 visibility : list.primitives.back().edgeVisibility)
        EXPECT_TRUE(visibility == kAcGiVisible || visibility == kAcGiSilhouette);
}

TEST_F(ExtrudedDrawTest, ProxyGraphicsAndTheAlternateHost) {
    Ov_Extruded square = straightSquare();
    ovgi::DisplayList list;
    {
        ovgi::Recorder recorder(list, settings);
        db->setSaveproxygraphics(0);
        square.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
        EXPECT_TRUE(list.primitives.empty());
        db->setSaveproxygraphics(1);
        square.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
    }
    ASSERT_EQ(countKind(list, ovgi::PrimitiveKind::kMesh), 1);
    const ovgi::Primitive& mesh = list.primitives.back();
    EXPECT_EQ(mesh.rows, 3u);
    EXPECT_EQ(mesh.columns, 5u);
    EXPECT_EQ(mesh.edgeVisibility, std::vector<Adesk::UInt8>(3 * 4 + 2 * 5, kAcGiVisible));

    // In the alternate host the world drawing draws the shell; in a hide drawing with the
    // rims and the edges of the visibility asked for.
    ov_Cust_setAlternateHost(1);
    list = drawn(square, kAcGiStandardDisplay);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_FALSE(list.primitives[0].inViewportDraw);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kShell);
    list = drawn(square, kAcGiHideOrShadeCommand);
    ASSERT_EQ(list.primitives.size(), 3u);
    EXPECT_EQ(list.primitives[2].edgeVisibility.size(), 3u * 16);
    EXPECT_EQ(list.primitives[2].edgeVisibility[2], 1);
    EXPECT_EQ(list.primitives[2].edgeVisibility[0], kAcGiInvisible);
}

} // namespace
