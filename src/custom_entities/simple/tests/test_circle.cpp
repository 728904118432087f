/* Tests of the circle entity: filing with its embedded circle kept in step, drawing filled
 * or not, grips, snaps and edits answered by the embedded circle. */
#include <string>

#include "entity_test_util.h"
#include "ov_circle.h"
#include "rx_host.h"

namespace {

// Checks the circle entity, which keeps its own centre, normal and radius alongside an embedded
// circle that answers extents, grips, snaps and transformations. The fixture registers the class
// before each test. sampleCircle builds one at (1,2,0) facing +z with radius 3, filled, on iso
// plane 3. The tests show that setRadius changes only the entity's own field, which drawing uses
// at once. The embedded circle is brought back in step when the entity is filed in, and its radius
// wins at the next transformation.
struct CircleTest : ::testing::Test {
    void SetUp() override { Ov_Circle::rxInit(); }
};

Ov_Circle sampleCircle() {
    return Ov_Circle(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, 1), 3.0, true, kOvIsoPlane3);
}

TEST_F(CircleTest, ConstructorsAndIsoPlane) {
    Ov_Circle plain;
    // A default circle has version 1, radius 1 and a +z normal; the full constructor gives version
    // 0, and the class files as DWG version 25.
    EXPECT_EQ(plain.version(), 1);
    EXPECT_EQ(plain.radius(), 1.0);
    EXPECT_POINT_NEAR(plain.normal(), 0, 0, 1);
    EXPECT_EQ(sampleCircle().version(), 0);
    int dwgVersion = 0, maintenance = 0;
    Ov_Circle::desc()->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 25);

    // Values 0 to 3 are kept as the iso plane and anything else, here 7 or -1, falls back to 0.
    for (short value : {0, 1, 2, 3, 7, -1}) {
        plain.setIsoPlaneFromShort(value);
        EXPECT_EQ(plain.isoPlane(), value >= 0 && value <= 3 ? value : 0);
    }
}

TEST_F(CircleTest, CircleFilesInBothFilersAndRebuildsItsEmbeddedCircle) {
    const Ov_Circle circle = sampleCircle();
    const std::vector<unsigned char> bytes = dwgBytes(circle);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Circle read;
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(circle, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        EXPECT_EQ(read.isoPlane(), kOvIsoPlane3);
        EXPECT_TRUE(read.isFilled());
        AcDbExtents extents; // answered by the embedded circle
        ASSERT_EQ(read.getGeomExtents(extents), Acad::eOk);
        // The minimum corner (-2,-1,0) is the centre (1,2,0) less radius 3 in x and y, so the
        // embedded circle was rebuilt from the record.
        EXPECT_POINT_NEAR(extents.minPoint(), -2, -1, 0);
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Circle read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    // A zero normal and a negative radius file out, but reading them back is refused: eDwgCorrupt
    // from DWG and eBadDxfSequence from DXF.
    Ov_Circle flat = sampleCircle();
    flat.setNormal(AcGeVector3d(0, 0, 0));
    Ov_Circle negative = sampleCircle();
    negative.setRadius(-2.0);
    for (const Ov_Circle* bad : {&flat, &negative}) {
        Ov_Circle dwg, dxf;
        EXPECT_EQ(readDwg(dwg, dwgBytes(*bad)), Acad::eDwgCorrupt);
        EXPECT_EQ(dxfCopy(*bad, dxf), Acad::eBadDxfSequence);
    }
}

TEST_F(CircleTest, CircleDrawsItsOwnFieldsFilledOrNot) {
    Ov_Circle circle = sampleCircle();
    circle.setRadius(5.0); // drawn at once, though the embedded circle keeps 3
    // Every regen type draws one circle of the new radius 5, filled always while the entity is
    // filled.
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiRenderCommand}) {
        ovgi::DisplayList list = drawFrom(circle, AcGePoint3d(0, 0, 1), type);
        ASSERT_EQ(list.primitives.size(), 1u);
        EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kCircle);
        EXPECT_EQ(list.primitives[0].radius, 5.0);
        EXPECT_EQ(list.primitives[0].traits.fillType, kAcGiFillAlways);
    }
    circle.setIsFilled(false);
    EXPECT_EQ(drawFrom(circle, AcGePoint3d(0, 0, 1)).primitives[0].traits.fillType, kAcGiFillNever);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(circle.getGripPoints(grips, modes, ids), Acad::eOk);
    // Five grips come from the embedded circle, so grip 1 still sits at (4,2,0), centre plus the
    // old radius 3 along x.
    ASSERT_EQ(grips.length(), 5);
    EXPECT_POINT_NEAR(grips[1], 4, 2, 0); // still radius 3
}

TEST_F(CircleTest, CircleGripsAndTransform) {
    Ov_Circle circle = sampleCircle();
    AcDbIntArray quadrant;
    quadrant.append(1); // at (4, 2, 0)
    // Moving quadrant grip 1 from (4,2,0) by +1 in x makes the radius 4.
    ASSERT_EQ(circle.moveGripPointsAt(quadrant, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_EQ(circle.radius(), 4.0);
    // The quadrant now sits at (5,2,0), so -4 in x puts it on the centre; the call still succeeds
    // and the radius stays 4.
    ASSERT_EQ(circle.moveGripPointsAt(quadrant, AcGeVector3d(-4, 0, 0)), Acad::eOk); // to centre
    EXPECT_EQ(circle.radius(), 4.0);
    AcDbIntArray centre;
    centre.append(0);
    // Grip 0 moves the centre; an empty index array moves nothing but still returns eOk.
    ASSERT_EQ(circle.moveGripPointsAt(centre, AcGeVector3d(0, 0, 2)), Acad::eOk);
    EXPECT_POINT_NEAR(circle.centerPoint(), 1, 2, 2);
    EXPECT_EQ(circle.moveGripPointsAt(AcDbIntArray(), AcGeVector3d(1, 1, 1)), Acad::eOk);
    EXPECT_POINT_NEAR(circle.centerPoint(), 1, 2, 2);

    circle.setRadius(10.0); // lost at the next transformation, as the embedded circle has 4
    ASSERT_EQ(circle.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eOk);
    // The translation yields the embedded radius 4 rather than 10, and the centre moves from
    // (1,2,2) to (2,2,2).
    EXPECT_EQ(circle.radius(), 4.0);
    EXPECT_POINT_NEAR(circle.centerPoint(), 2, 2, 2);

    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    ASSERT_EQ(circle.getOsnapPoints(AcDb::kOsModeCen, 0, AcGePoint3d(), AcGePoint3d(),
                                    AcGeMatrix3d(), snaps, ids),
              Acad::eOk);
    // The centre snap gives exactly one point, the translated centre.
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_POINT_NEAR(snaps[0], 2, 2, 2);

    Ov_Circle copy(circle);
    // Transforming the copy must leave the original's centre where it was.
    ASSERT_EQ(copy.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))), Acad::eOk);
    EXPECT_POINT_NEAR(circle.centerPoint(), 2, 2, 2); // the copy's embedded circle is its own
}

TEST_F(CircleTest, FactoryTakesThreeDoubles) {
    const double centre[3] = {1, 1, 0}, axis[3] = {0, 0, 1};
    // The factory reads the centre and axis from three doubles each and gives version 0.
    Ov_Circle* circle = ov_Circle_new(centre, axis, 2.0, false, kOvIsoPlane2);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->isoPlane(), kOvIsoPlane2);
    EXPECT_EQ(circle->radius(), 2.0);
    EXPECT_EQ(circle->version(), 0);
    delete circle;
    // A null array gives a null entity instead.
    EXPECT_EQ(ov_Circle_new(centre, nullptr, 2.0, false, kOvIsoPlane2), nullptr);
}

/* The labels are always translated (the version's laid out with a trailing blank), and the
 * number lines end at the value, without the blank the other classes print. */
TEST_F(CircleTest, ListingShowsVersionCentreNormalAndRadius) {
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    sampleCircle().list();
    ovrx_setPrinter(nullptr);
    const std::string blanks(18, ' ');
    // Each search includes the 18 blanks, so a label only counts when it is indented as expected.
    const size_t version = capturedListing().find(blanks + "Version No       :  0\n");
    const size_t centre = capturedListing().find(blanks + "Center Point     : X = ");
    const size_t normal = capturedListing().find(blanks + "Normal Vector    : X = ");
    const size_t radius = capturedListing().find(blanks + "Radius           : 3");
    ASSERT_NE(version, std::string::npos) << capturedListing();
    EXPECT_LT(version, centre);
    EXPECT_LT(centre, normal);
    EXPECT_LT(normal, radius);
    EXPECT_NE(radius, std::string::npos) << capturedListing();
    // The filled flag is not part of the listing.
    EXPECT_EQ(capturedListing().find("Filled"), std::string::npos);
}

TEST_F(CircleTest, DxfDrawingIsReadByAnOutsideReader) {
    // The outside reader finds the class record with these group codes in this order.
    expectOutsideReaderFinds({new Ov_Circle(sampleCircle())},
                             {_T("OV_CIRCLE:Ov_Circle:280,10,11,140,170,171")});
}

} // namespace
