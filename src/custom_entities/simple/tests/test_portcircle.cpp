/* Tests of the port circle entity: its drawing in the display modes and views,
 * its invisibility, the host circle's filing and editing, and the records of
 * both circles in a DXF drawing as an outside reader sees them. */

#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_portcircle.h"

namespace {

// Only the port circle class needs registering before each test.
struct PortCircleTest : ::testing::Test {
    void SetUp() override { Ov_PortCircle::rxInit(); }
};

TEST_F(PortCircleTest, Registration) {
    EXPECT_STREQ(Ov_PortCircle::desc()->myParent()->name(), _T("AcDbCircle"));
    EXPECT_STREQ(Ov_PortCircle::desc()->dxfName(), _T("OV_PORTCIRCLE"));
    // The app name must contain this padded label text exactly, so the count of blanks matters to
    // the find.
    EXPECT_NE(ov::os::tstring(Ov_PortCircle::desc()->appName()).find(_T("|Company:         O")),
              ov::os::tstring::npos); // nine blanks
}

TEST_F(PortCircleTest, PortCircleDrawing) {
    Ov_PortCircle port(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    ovgi::DisplayList standard = drawFrom(port, AcGePoint3d(0, 0, 1));
    ASSERT_EQ(standard.primitives.size(), 1u);
    EXPECT_EQ(standard.primitives[0].kind, ovgi::PrimitiveKind::kCircle);
    EXPECT_EQ(standard.primitives[0].traits.selectionMarker, 1);

    // A hide or shade regeneration draws the circle as a polygon of 8 to 128 points, each on the
    // radius 2; the exact count is left open.
    ovgi::DisplayList hidden = drawFrom(port, AcGePoint3d(0, 0, 1), kAcGiHideOrShadeCommand);
    ASSERT_EQ(hidden.primitives.size(), 1u);
    EXPECT_EQ(hidden.primitives[0].kind, ovgi::PrimitiveKind::kPolygon);
    EXPECT_GE(hidden.primitives[0].points.size(), 8u);
    EXPECT_LE(hidden.primitives[0].points.size(), 128u);
    for (const AcGePoint3d& point : hidden.primitives[0].points)
        EXPECT_NEAR(point.distanceTo(AcGePoint3d(0, 0, 0)), 2.0, 1e-9);

    // A camera on the y axis sees the circle edge-on, and neither regeneration type then draws
    // anything.
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand})
        EXPECT_TRUE(drawFrom(port, AcGePoint3d(0, 5, 0), type).primitives.empty()); // edge-on
    // Saving the world draw for a proxy also draws nothing.
    EXPECT_TRUE(
        drawFrom(port, AcGePoint3d(0, 0, 1), kAcGiSaveWorldDrawForProxy).primitives.empty());
}

TEST_F(PortCircleTest, PortCircleHonoursInvisibility) {
    Ov_PortCircle port(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    port.setVisibility(AcDb::kInvisible);
    EXPECT_TRUE(drawFrom(port, AcGePoint3d(0, 0, 1)).primitives.empty());
}

TEST_F(PortCircleTest, PortCircleIsTheHostCircleInFilingAndEditing) {
    // The normal (0, 0, 2) is passed unnormalised and must come back as (0, 0, 1).
    const double centre[3] = {1, 1, 0}, normal[3] = {0, 0, 2};
    Ov_PortCircle* port = ov_PortCircle_new(centre, normal, 2.0);
    ASSERT_NE(port, nullptr);
    EXPECT_POINT_NEAR(port->normal(), 0, 0, 1);
    Ov_PortCircle read;
    // A DWG round trip keeps the radius, and grip editing on the read copy acts as on a host
    // circle: moving grip 2 by (0, 1, 0) grows the radius from 2 to 3.
    ASSERT_EQ(readDwg(read, dwgBytes(*port)), Acad::eOk);
    EXPECT_EQ(read.radius(), 2.0);
    AcDbIntArray quadrant;
    quadrant.append(2);
    ASSERT_EQ(read.moveGripPointsAt(quadrant, AcGeVector3d(0, 1, 0)), Acad::eOk);
    EXPECT_EQ(read.radius(), 3.0);
    delete port;
    // A null centre array makes the C entry point return null instead of an entity.
    EXPECT_EQ(ov_PortCircle_new(nullptr, normal, 1.0), nullptr);
}

TEST_F(PortCircleTest, DxfRecordIsTheHostCirclesUnderItsOwnName) {
    // The record keeps the host circle's subclass and only its centre and radius codes, under the
    // port circle's own DXF name.
    expectOutsideReaderFinds({new Ov_PortCircle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 2.0)},
                             {_T("OV_PORTCIRCLE:AcDbCircle:10,40")});
}

/* In a full CAD host whose window shows flat shading (shade mode 3) a standard display draws
 * the polygon; a render regeneration there too; wireframe keeps the circle. */
class PortCircleShadedTest : public CustDrawTest {};

TEST_F(PortCircleShadedTest, ShadeModeThreeDrawsThePolygon) {
    // This fixture does not register the class, so the test does it first.
    Ov_PortCircle::rxInit();
    Ov_PortCircle port(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    const struct {
        AcGsView::RenderMode mode;
        AcGiRegenType type;
        ovgi::PrimitiveKind drawn;
    } cases[] = {
        {AcGsView::kFlatShaded, kAcGiStandardDisplay, ovgi::PrimitiveKind::kPolygon},
        {AcGsView::kFlatShaded, kAcGiRenderCommand, ovgi::PrimitiveKind::kPolygon},
        {AcGsView::kWireframe, kAcGiStandardDisplay, ovgi::PrimitiveKind::kCircle},
        {AcGsView::kWireframe, kAcGiHideOrShadeCommand, ovgi::PrimitiveKind::kPolygon},
    };
    for (const auto& c : cases) {
        // The window's render mode is set before each draw: flat shading gives the polygon for
        // standard and render regenerations, while wireframe keeps the circle for standard display
        // and the polygon for hide.
        showInWindow(c.mode);
        ovgi::DisplayList list = drawFrom(port, AcGePoint3d(0, 0, 1), c.type);
        // Streaming the mode and type names the failing case.
        ASSERT_EQ(list.primitives.size(), 1u) << c.mode << " " << c.type;
        EXPECT_EQ(list.primitives[0].kind, c.drawn) << c.mode << " " << c.type;
    }
}

} // namespace
