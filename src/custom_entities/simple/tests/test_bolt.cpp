/* Tests of the bolt symbol: its orientation by view, the hide bit, proxy graphics, filing,
 * edits, the cached host entities, the needle frustum, the listing and the DXF record as an
 * outside reader sees it. */
#include <cmath>
#include <string>

#include "db_circle.h"
#include "db_line.h"
#include "db_point.h"
#include "entity_test_util.h"
#include "ov_bolt.h"
#include "rx_host.h"

namespace {

// Checks the bolt symbol, a stem line and a head circle, through the host's drawing, filing,
// editing and listing calls. The fixture registers the class before each test. sampleBolt places
// one at (1,1,0), passing 2.0 and 0.5 (read back later as stem length and radius) and a zero last
// argument, in the direction given. Drawing goes through drawFrom with an eye point and an
// optional regen type. Filing checks compare the bytes written after a DWG read or a DXF copy with
// the original record's bytes.
struct BoltTest : ::testing::Test {
    void SetUp() override { Ov_Bolt::rxInit(); }
};

Ov_Bolt sampleBolt(const AcGeVector3d& direction = AcGeVector3d(0, 1, 0)) {
    return Ov_Bolt(AcGePoint3d(1, 1, 0), direction, 2.0, 0.5, 0);
}

TEST_F(BoltTest, SymbolFollowsTheView) {
    // Seen from the side: the stem runs across view and direction, the head faces the eye.
    Ov_Bolt side = sampleBolt();
    // Seen from +z with direction +y, the stem runs 2 along -x from (1,1,0) to (-1,1,0), and the
    // head is centred a further radius 0.5 beyond, at (-1.5,1,0), with its normal towards the eye.
    const ovgi::DisplayList faced = drawFrom(side, AcGePoint3d(0, 0, 1));
    ASSERT_EQ(faced.primitives.size(), 2u);
    EXPECT_EQ(faced.primitives[0].kind, ovgi::PrimitiveKind::kPolyline);
    EXPECT_POINT_NEAR(faced.primitives[0].points[1], -1, 1, 0);
    EXPECT_EQ(faced.primitives[1].kind, ovgi::PrimitiveKind::kCircle);
    EXPECT_POINT_NEAR(faced.primitives[1].center, -1.5, 1, 0);
    EXPECT_POINT_NEAR(faced.primitives[1].normal, 0, 0, 1);
    EXPECT_EQ(faced.primitives[1].traits.selectionMarker, 1);

    // Seen along its direction: the stem takes a perpendicular of the view and the head lies
    // across the direction; seen obliquely, the head lies across the direction too.
    Ov_Bolt along = sampleBolt(AcGeVector3d(0, 0, 3));
    const ovgi::DisplayList across = drawFrom(along, AcGePoint3d(0, 0, 1));
    ASSERT_EQ(across.primitives.size(), 2u);
    EXPECT_POINT_NEAR(across.primitives[1].normal, 0, 0, 1);
    // The stem keeps its length of 2 and stays in the z = 0 plane even though the direction is +z.
    EXPECT_NEAR(across.primitives[0].points[0].distanceTo(across.primitives[0].points[1]), 2.0,
                1e-9);
    EXPECT_NEAR(across.primitives[0].points[1].z, 0.0, 1e-9);
    const ovgi::DisplayList oblique = drawFrom(along, AcGePoint3d(0, 1, 1));
    ASSERT_EQ(oblique.primitives.size(), 2u);
    EXPECT_POINT_NEAR(oblique.primitives[1].normal, 0, 0, 1);
    // From the eye (0,1,1) the stem instead ends at (3,1,0), 2 along +x from the insertion point.
    EXPECT_POINT_NEAR(oblique.primitives[0].points[1], 3, 1, 0);

    Ov_Bolt hidden = sampleBolt();
    // Bit 0x2 drops the whole symbol for a hide or shade command only; a render still gets both
    // primitives.
    hidden.setDrawStyle(0x2);
    EXPECT_TRUE(drawFrom(hidden, AcGePoint3d(0, 0, 1), kAcGiHideOrShadeCommand).primitives.empty());
    EXPECT_EQ(drawFrom(hidden, AcGePoint3d(0, 0, 1), kAcGiRenderCommand).primitives.size(), 2u);

    // Proxy graphics are drawn as seen from +z whatever the view.
    const ovgi::DisplayList proxy =
        drawFrom(side, AcGePoint3d(5, 0, 0), kAcGiSaveWorldDrawForProxy);
    ASSERT_EQ(proxy.primitives.size(), 2u);
    EXPECT_POINT_NEAR(proxy.primitives[1].normal, 0, 0, 1);
}

TEST_F(BoltTest, FilesInBothFilersAndRefusesACutRecord) {
    const Ov_Bolt bolt(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 4.0, 0.25, 0x2);
    const std::vector<unsigned char> bytes = dwgBytes(bolt);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Bolt read;
        // Filer 0 reads the DWG bytes and filer 1 copies through DXF; either way the result must
        // file out to the very same bytes.
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(bolt, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
    }
    // Every prefix shorter than the full record, the empty one included, must be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Bolt read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    expectOutsideReaderFinds({new Ov_Bolt(bolt)}, {_T("OV_BOLT:Ov_Bolt:280,10,11,140,141,170")});
}

TEST_F(BoltTest, EditsCachesNeedleAndListing) {
    Ov_Bolt bolt = sampleBolt();
    AcDbIntArray indices;
    indices.append(5);
    // Both the grip move and the stretch with an empty index array shift the insertion point,
    // taking (1,1,0) to (2,2,0).
    ASSERT_EQ(bolt.moveGripPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
    ASSERT_EQ(bolt.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(0, 1, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(bolt.insPt(), 2, 2, 0);
    // Scaling by 2 about the origin doubles the insertion point and the direction vector but
    // leaves stem length and radius as they were.
    ASSERT_EQ(bolt.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_POINT_NEAR(bolt.insPt(), 4, 4, 0);
    EXPECT_POINT_NEAR(bolt.dirVec(), 0, 2, 0);
    EXPECT_EQ(bolt.stemLength(), 2.0);
    EXPECT_EQ(bolt.radius(), 0.5);

    ovgi::DisplayList list;
    ovgi::DrawSettings settings; // seen from +z
    ovgi::Recorder recorder(list, settings);
    bolt.getDrawables(recorder.viewportDraw());
    bolt.getDrawables(recorder.viewportDraw()); // the cache is rebuilt, not grown
    // After two calls the cache holds exactly one line and one circle, in that order.
    ASSERT_EQ(bolt.drawables().length(), 2);
    const AcDbLine* stem = AcDbLine::cast(bolt.drawables()[0]);
    ASSERT_NE(stem, nullptr);
    // The cached stem ends 2 along -x from (4,4,0), and the head is centred 0.5 beyond, at
    // (1.5,4,0).
    EXPECT_POINT_NEAR(stem->endPoint(), 2, 4, 0);
    ASSERT_NE(AcDbCircle::cast(bolt.drawables()[1]), nullptr);
    EXPECT_POINT_NEAR(AcDbCircle::cast(bolt.drawables()[1])->center(), 1.5, 4, 0);
    Ov_Bolt copy(bolt);
    // A copy starts with an empty cache and does not share the original's.
    EXPECT_EQ(copy.drawables().length(), 0);

    // An empty subentity path yields a point at the insertion point, and the caller must delete
    // it.
    AcDbEntity* point = bolt.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbPoint::cast(point), nullptr);
    EXPECT_POINT_NEAR(AcDbPoint::cast(point)->position(), 4, 4, 0);
    delete point;

    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    ASSERT_EQ(bolt.getOsnapPoints(AcDb::kOsModeCen, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                  snaps, ids),
              Acad::eOk);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_POINT_NEAR(snaps[0], 4, 4, 0);

    AcDb3dSolid* needle =
        bolt.getFrustumSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 3), 0.0, 0.0, 1);
    ASSERT_NE(needle, nullptr);
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents extents;
    ASSERT_EQ(
        needle->getMassProp(volume, centroid, moments, products, principal, axes, radii, extents),
        Acad::eOk);
    EXPECT_NEAR(volume, M_PI * 1e-8 * 3.0 / 3.0, 1e-12);
    EXPECT_EQ(needle->colorIndex(), 1);
    delete needle;

    capturedListing().clear();
    // The printer is redirected for this listing only and reset to null afterwards, so later tests
    // print normally.
    ovrx_setPrinter(captureListingText);
    bolt.list();
    ovrx_setPrinter(nullptr);
    EXPECT_NE(capturedListing().find(std::string(18, ' ') + "Version No       :"),
              std::string::npos)
        << capturedListing();
    // The bolt's listing shows an 18-blank indented version line but no radius line.
    EXPECT_EQ(capturedListing().find("Radius"), std::string::npos);
}

} // namespace
