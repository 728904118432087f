/* Tests of the coordinate tripod: the arrow solids against their volumes, the pull-back and
 * end-on cross by view direction, constant screen size, the ignore bits, filing, edits, the
 * listing and the DXF record as an outside reader sees it. */
#include <cmath>
#include <string>

#include "entity_test_util.h"
#include "ov_ucs.h"
#include "rx_host.h"

namespace {

// Registers the tripod class before every test.
struct UcsTest : ::testing::Test {
    void SetUp() override { Ov_Ucs::rxInit(); }
};

// Draws the tripod into a recorder from the given camera with a viewport of width by height,
// leaving the entity's drawable cache filled for the test to inspect.
ovgi::DisplayList drawTripod(Ov_Ucs& tripod, const AcGePoint3d& camera,
                             AcGiRegenType type = kAcGiStandardDisplay, double width = 800.0,
                             double height = 600.0) {
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    settings.regenType = type;
    settings.view.camera = camera;
    // Keeps the up vector off the view direction: a camera on the z axis takes y as up, any other
    // camera takes z.
    settings.view.up = AcGeVector3d(camera.x, camera.y, 0.0).isZeroLength()
                           ? AcGeVector3d(0.0, 1.0, 0.0)
                           : AcGeVector3d(0.0, 0.0, 1.0);
    settings.view.upperRight = AcGePoint2d(width, height);
    ovgi::Recorder recorder(list, settings);
    recorder.draw(&tripod);
    return list;
}

// Mass properties need every output buffer even though only the volume is used; a failed call is
// recorded without stopping the test.
double solidVolume(const AcDb3dSolid* solid) {
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents extents;
    EXPECT_EQ(
        solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, extents),
        Acad::eOk);
    return volume;
}

AcDbExtents extentsOf(const AcDb3dSolid* solid) {
    AcDbExtents extents;
    EXPECT_EQ(solid->getGeomExtents(extents), Acad::eOk);
    return extents;
}

int polylines(const ovgi::DisplayList& list) {
    int count = 0;
    for (const auto& primitive : list.primitives)
        count += primitive.kind == ovgi::PrimitiveKind::kPolyline ? 1 : 0;
    return count;
}

// Default axes are unit vectors with shaft radius 0.1, head radius 0.25 and the default head
// length; from (1, 2, 3) no axis lies along the view, so each shaft starts at the origin.
TEST_F(UcsTest, ArrowsAreShaftAndConeOfTheirVolumes) {
    Ov_Ucs tripod;
    drawTripod(tripod, AcGePoint3d(1, 2, 3)); // along no axis: no pull-back
    ASSERT_EQ(tripod.drawables().length(), 3);
    const double head = 0.8660254037844386;
    // A cylinder of radius 0.1 over the shaft length 1 - head plus a cone of radius 0.25 and
    // height head: π r² h + π R² h / 3.
    const double expected = M_PI * 0.1 * 0.1 * (1.0 - head) + M_PI * 0.25 * 0.25 * head / 3.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(solidVolume(tripod.drawables()[i]), expected, 1e-6 * expected);
        EXPECT_EQ(tripod.drawables()[i]->colorIndex(), (i == 0 ? 1 : i == 1 ? 3 : 5));
    }
    EXPECT_NEAR(extentsOf(tripod.drawables()[0]).maxPoint().x, 1.0, 1e-6);
    EXPECT_NEAR(extentsOf(tripod.drawables()[0]).minPoint().x, 0.0, 1e-6);

    // An axis shorter than its head is all head: a cone from the origin.
    Ov_Ucs stubby(AcGePoint3d(), AcGeVector3d(0.5, 0, 0), AcGeVector3d(0, 1, 0),
                  AcGeVector3d(0, 0, 1));
    drawTripod(stubby, AcGePoint3d(1, 2, 3));
    ASSERT_EQ(stubby.drawables().length(), 3);
    EXPECT_NEAR(extentsOf(stubby.drawables()[0]).minPoint().x, 0.0, 1e-6);
    // The head is cut to the axis length 0.5, giving a cone of volume π × 0.25² × 0.5 / 3, 0.0625
    // being 0.25².
    EXPECT_NEAR(solidVolume(stubby.drawables()[0]), M_PI * 0.0625 * 0.5 / 3.0, 1e-6);

    // The shared frustum: base radius r1 on p1, top r2 on p2.
    AcDb3dSolid* frustum =
        tripod.getFrustumSolid(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 4, 1), 2.0, 1.0, 7);
    ASSERT_NE(frustum, nullptr);
    // A frustum of height 3 has volume π h (r1² + r1 r2 + r2²) / 3 = π × 3 × (4 + 2 + 1) / 3.
    EXPECT_NEAR(solidVolume(frustum), M_PI * 3.0 * (4.0 + 2.0 + 1.0) / 3.0, 1e-6);
    EXPECT_NEAR(extentsOf(frustum).minPoint().y, 1.0, 1e-6);
    EXPECT_NEAR(extentsOf(frustum).maxPoint().y, 4.0, 1e-6);
    EXPECT_EQ(frustum->colorIndex(), 7);
    delete frustum;

    // One arrow outside the cache, scaled and set back from the origin: a shaft of radius 0.2
    // from x 1 to 7 and a head of radius 0.5 from 7 to the tip at 8.
    AcDb3dSolid* arrow = nullptr;
    // The head is min(4, 0.5) = 0.5; the tip is at 4 × 2 = 8, the start at 0.5 × 2 = 1 and the
    // head base at 8 - 0.5 × 2 = 7, with the radii 0.1 and 0.25 doubled.
    ASSERT_EQ(tripod.getAxisDrawable(arrow, 0.1, 0.25, 0.5, AcGeVector3d(4, 0, 0), 0.5, 2.0, 2),
              Acad::eOk);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(solidVolume(arrow), M_PI * 0.04 * 6.0 + M_PI * 0.25 * 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(extentsOf(arrow).minPoint().x, 1.0, 1e-6);
    EXPECT_NEAR(extentsOf(arrow).maxPoint().x, 8.0, 1e-6);
    EXPECT_EQ(arrow->colorIndex(), 2);
    delete arrow;
    // The point form hands the same solid out as a drawable.
    AcGiDrawable* drawable = nullptr;
    ASSERT_EQ(tripod.getAxisDrawable(arrow, drawable, AcGePoint3d(), AcGePoint3d(0, 0, 2),
                                     AcGePoint3d(0, 0, 3), 0.1, 0.3, 4),
              Acad::eOk);
    // Both outputs name one solid, so it is deleted only once.
    EXPECT_EQ(drawable, static_cast<AcGiDrawable*>(arrow));
    EXPECT_NEAR(solidVolume(arrow), M_PI * 0.01 * 2.0 + M_PI * 0.09 / 3.0, 1e-6);
    delete arrow;
}

TEST_F(UcsTest, AxisAlongTheViewPullsShaftsBackAndAgainstItDrawsACross) {
    // Axes of length 3 with default radii; a view along any axis sets the shaft gap to 0.25,
    // whether or not a cross is drawn.
    Ov_Ucs tripod(AcGePoint3d(), AcGeVector3d(3, 0, 0), AcGeVector3d(0, 3, 0),
                  AcGeVector3d(0, 0, 3));
    EXPECT_EQ(polylines(drawTripod(tripod, AcGePoint3d(0, 0, 1))), 0); // Z towards the eye
    ASSERT_EQ(tripod.drawables().length(), 3);
    // The X shaft starts at the gap 0.25 rather than at the origin.
    EXPECT_NEAR(extentsOf(tripod.drawables()[0]).minPoint().x, 0.25, 1e-6);

    // From (0, 0, -1) the Z axis runs against the view, so two arms in its colour 5 cross at the
    // origin, each reaching 1.5 × max(0.1, 0.25) = 0.375 on both sides.
    const ovgi::DisplayList against = drawTripod(tripod, AcGePoint3d(0, 0, -1));
    ASSERT_EQ(polylines(against), 2);
    for (int arm = 0; arm < 2; ++arm) {
        const auto& line = against.primitives[arm];
        EXPECT_EQ(line.traits.color.colorIndex(), 5);
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_NEAR(line.points[0].distanceTo(line.points[1]), 2 * 0.375, 1e-9);
        EXPECT_NEAR(std::fabs(line.points[0].x), std::fabs(line.points[0].y), 1e-9); // diagonal
    }
    ASSERT_EQ(tripod.drawables().length(), 3);
    // The gap here is the Z axis's head radius, which is also 0.25.
    EXPECT_NEAR(extentsOf(tripod.drawables()[1]).minPoint().y, 0.25, 1e-6);
}

// Axis lengths 1, 2 and 4 make Z the longest, and the viewport is wider than tall, so in
// screen-size mode the expected factor width / 40 doubles from 40 to 80, taking the Z tip and head
// radius with it.
TEST_F(UcsTest, ScreenSizeAndIgnoreBits) {
    Ov_Ucs tripod(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 2, 0),
                  AcGeVector3d(0, 0, 4));
    for (bool screen : {false, true}) {
        // Style bit 0x1 turns screen-size scaling on; without it the factor stays 1.
        tripod.setDrawStyle(screen ? 0x1 : 0);
        for (double width : {40.0, 80.0}) {
            drawTripod(tripod, AcGePoint3d(1, 2, 3), kAcGiStandardDisplay, width, width * 0.75);
            ASSERT_EQ(tripod.drawables().length(), 3);
            const double factor = screen ? width / 40.0 : 1.0;
            EXPECT_NEAR(extentsOf(tripod.drawables()[2]).maxPoint().z, 4.0 * factor, 1e-6);
            EXPECT_NEAR(extentsOf(tripod.drawables()[2]).maxPoint().x, 0.25 * factor, 1e-6);
        }
    }
    // With no shading window, bit 0x4 suppresses only the hide regeneration and bit 0x8 only the
    // render one.
    Ov_Ucs hidden;
    hidden.setDrawStyle(0x4);
    EXPECT_TRUE(
        drawTripod(hidden, AcGePoint3d(1, 2, 3), kAcGiHideOrShadeCommand).primitives.empty());
    EXPECT_FALSE(drawTripod(hidden, AcGePoint3d(1, 2, 3)).primitives.empty());
    hidden.setDrawStyle(0x8);
    EXPECT_TRUE(drawTripod(hidden, AcGePoint3d(1, 2, 3), kAcGiRenderCommand).primitives.empty());
    EXPECT_FALSE(
        drawTripod(hidden, AcGePoint3d(1, 2, 3), kAcGiHideOrShadeCommand).primitives.empty());

    hidden.setVisibility(AcDb::kInvisible);
    EXPECT_TRUE(drawTripod(hidden, AcGePoint3d(1, 2, 3)).primitives.empty());
}

// setXYAxis keeps X and Y as given and sets Z to their cross product: (2,0,0) × (0,3,0) = (0,0,6),
// (1,1,0) × (0,2,1) = (1,-1,2), and parallel axes give a zero Z.
TEST_F(UcsTest, SetXYAxisTakesZAsTheirCrossProductUnnormalised) {
    Ov_Ucs tripod;
    tripod.setColors(2, 4, 6);
    const struct {
        AcGeVector3d x, y, z;
    } cases[] = {
        {AcGeVector3d(2, 0, 0), AcGeVector3d(0, 3, 0), AcGeVector3d(0, 0, 6)},
        {AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, -1)},
        // Neither orthogonal nor of unit length: kept as given.
        {AcGeVector3d(1, 1, 0), AcGeVector3d(0, 2, 1), AcGeVector3d(1, -1, 2)},
        {AcGeVector3d(1, 0, 0), AcGeVector3d(3, 0, 0), AcGeVector3d(0, 0, 0)},
    };
    for (const auto& c : cases) {
        tripod.setXYAxis(c.x, c.y);
        EXPECT_POINT_NEAR(tripod.XAxis().axis, c.x.x, c.x.y, c.x.z);
        EXPECT_POINT_NEAR(tripod.YAxis().axis, c.y.x, c.y.y, c.y.z);
        EXPECT_POINT_NEAR(tripod.ZAxis().axis, c.z.x, c.z.y, c.z.z);
    }
    // The rest of each axis record stays.
    EXPECT_EQ(tripod.ZAxis().color, 6);
    EXPECT_EQ(tripod.ZAxis().shaftRadius, 0.1);
    // The arrows follow: the X arrow of (2, 0, 0) reaches x = 2.
    tripod.setXYAxis(AcGeVector3d(2, 0, 0), AcGeVector3d(0, 1, 0));
    drawTripod(tripod, AcGePoint3d(1, 2, 3));
    ASSERT_EQ(tripod.drawables().length(), 3);
    EXPECT_NEAR(extentsOf(tripod.drawables()[0]).maxPoint().x, 2.0, 1e-6);
    EXPECT_NEAR(extentsOf(tripod.drawables()[2]).maxPoint().z, 2.0, 1e-6);
}

TEST_F(UcsTest, FilingEditsAndListing) {
    // Each axis direction is normalised and multiplied by its length, so (2, 0, 0) with length 3
    // becomes (3, 0, 0) and (0, 0, 5) with length 2 becomes (0, 0, 2).
    Ov_Ucs tripod(AcGePoint3d(1, 2, 3), AcGeVector3d(2, 0, 0), 3.0, 0.5, 0.3, 0.2, 2,
                  AcGeVector3d(0, 1, 0), 1.0, 0.4, 0.2, 0.1, 4, AcGeVector3d(0, 0, 5), 2.0, 0.3,
                  0.2, 0.1, 6, 0x1);
    EXPECT_POINT_NEAR(tripod.XAxis().axis, 3, 0, 0);
    // Writing the read copy must give the same bytes, and every shorter prefix of them must fail
    // to read.
    const std::vector<unsigned char> bytes = dwgBytes(tripod);
    Ov_Ucs dwg;
    ASSERT_EQ(readDwg(dwg, bytes), Acad::eOk);
    EXPECT_EQ(dwgBytes(dwg), bytes);
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Ucs read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    Ov_Ucs dxf;
    // The DXF form carries only the version, origin and axis vectors, so the colour, radii and
    // draw style come back at the default constructor's values.
    ASSERT_EQ(dxfCopy(tripod, dxf), Acad::eOk);
    EXPECT_POINT_NEAR(dxf.origin(), 1, 2, 3);
    EXPECT_POINT_NEAR(dxf.ZAxis().axis, 0, 0, 2);
    EXPECT_EQ(dxf.XAxis().color, 1); // not in the DXF form
    EXPECT_EQ(dxf.XAxis().shaftRadius, 0.1);
    EXPECT_EQ(dxf.drawStyle(), 0);

    AcDbIntArray none;
    // Grip indices are ignored: an empty list still moves the origin by (1, 0, 0).
    ASSERT_EQ(tripod.moveGripPointsAt(none, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(tripod.origin(), 2, 2, 3);
    // Scaling about the origin takes the origin (2, 2, 3) to (4, 4, 6) and X to (6, 0, 0), but
    // leaves the shaft radius at 0.2.
    ASSERT_EQ(tripod.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_POINT_NEAR(tripod.XAxis().axis, 6, 0, 0);
    EXPECT_EQ(tripod.XAxis().shaftRadius, 0.2);
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    // An end snap returns the origin whatever the pick point and view.
    ASSERT_EQ(tripod.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                    AcGeMatrix3d(), snaps, ids),
              Acad::eOk);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_POINT_NEAR(snaps[0], 4, 4, 6);

    Ov_Ucs copy(tripod); // its own empty cache
    drawTripod(tripod, AcGePoint3d(1, 2, 3));
    // Drawing the original fills only its own cache.
    EXPECT_EQ(copy.drawables().length(), 0);

    capturedListing().clear();
    // The listing goes through a printer hook that is reset afterwards; it must show the version
    // line indented by 18 blanks and no origin line.
    ovrx_setPrinter(captureListingText);
    tripod.list();
    ovrx_setPrinter(nullptr);
    EXPECT_NE(capturedListing().find(std::string(18, ' ') + "Version No       :"),
              std::string::npos)
        << capturedListing();
    EXPECT_EQ(capturedListing().find("Origin"), std::string::npos);

    // The record's group codes are exactly those of the tripod's DXF field table.
    expectOutsideReaderFinds({new Ov_Ucs(tripod)}, {_T("OV_UCS:Ov_Ucs:280,10,11,12,13")});
}

} // namespace
