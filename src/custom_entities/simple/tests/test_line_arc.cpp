/* Tests of the line and arc entities: drawing towards the viewer, grips, snaps, stretching,
 * transformation, explosion, and their records in a DXF drawing as an outside reader sees
 * them. */
#include <cmath>
#include <string>
#include <vector>

#include "db_line.h"
#include "entity_test_util.h"
#include "ov_arc.h"
#include "ov_line.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

// Registers the line and arc classes through their rxInit before every test, since each test
// constructs, draws or files these entities.
struct LineArcTest : ::testing::Test {
    void SetUp() override {
        Ov_Line::rxInit();
        Ov_Arc::rxInit();
    }
};

/* A line across the y axis, turned about the x axis through the origin. */
Ov_Line crossLine() {
    // The second and third arguments are the normal and run vector that the transform test reads
    // back, and the two later points are the start and end; centerPoint() returns the first point,
    // the origin.
    return Ov_Line(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                   AcGePoint3d(0, -1, 0), AcGePoint3d(0, 1, 0), 0, 0);
}

// From (0, 0, 1) the eye looks straight down the normal, so each regeneration type must give one
// two-point polyline with selection marker 1 at the stored ends.
TEST_F(LineArcTest, LineIsDrawnTurnedTowardsTheViewer) {
    Ov_Line line = crossLine();
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiRenderCommand}) {
        ovgi::DisplayList top = drawFrom(line, AcGePoint3d(0, 0, 1), type);
        ASSERT_EQ(top.primitives.size(), 1u);
        const ovgi::Primitive& drawn = top.primitives[0];
        EXPECT_EQ(drawn.kind, ovgi::PrimitiveKind::kPolyline);
        EXPECT_EQ(drawn.traits.selectionMarker, 1);
        ASSERT_EQ(drawn.points.size(), 2u);
        EXPECT_POINT_NEAR(drawn.points[0], 0, -1, 0); // seen along the normal: where it lies
        EXPECT_POINT_NEAR(drawn.points[1], 0, 1, 0);
    }
    /* Seen from (0, -1, 1): the view lies at 3/2 pi on the plane, the run vector at 0, and
     * the view is a quarter of a right angle... half of it from the normal: turned by 3/4 pi
     * about x. */
    ovgi::DisplayList tilted = drawFrom(line, AcGePoint3d(0, -1, 1));
    ASSERT_EQ(tilted.primitives.size(), 1u);
    // With kPi as pi, 90 × 0.01745329251994 is about pi / 2, so the quotient is 1.5 pi × 0.25 pi /
    // (pi / 2) = 0.75 pi, the turn about x named above.
    const double turn = 1.5 * kPi * (0.25 * kPi) / (90.0 * 0.01745329251994);
    // cos and sin of 0.75 pi are about -0.707 and 0.707, so the end (0, 1, 0) lands near (0,
    // -0.707, 0.707) and the start at the mirror point.
    EXPECT_POINT_NEAR(tilted.primitives[0].points[1], 0, std::cos(turn), std::sin(turn));
    EXPECT_POINT_NEAR(tilted.primitives[0].points[0], 0, -std::cos(turn), -std::sin(turn));
}

// Grip 0 moves the start and grip 2 is the centre; the stretch points hold only the two ends,
// index 1 being the end.
TEST_F(LineArcTest, LineGripsStretchAndExplode) {
    Ov_Line line = crossLine();
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(line.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_POINT_NEAR(grips[2], 0, 0, 0);

    AcDbIntArray start;
    start.append(0);
    // An offset that would put the start exactly on the end (0, 1, 0) still reports eOk but leaves
    // the start where it was.
    EXPECT_EQ(line.moveGripPointsAt(start, AcGeVector3d(0, 2, 0)), Acad::eOk); // onto the end
    EXPECT_POINT_NEAR(line.startPoint(), 0, -1, 0);
    EXPECT_EQ(line.moveGripPointsAt(start, AcGeVector3d(5, 0, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(line.startPoint(), 5, -1, 0);
    EXPECT_POINT_NEAR(line.centerPoint(), 0, 0, 0); // an end grip leaves the centre

    AcDbIntArray middle;
    middle.append(2);
    // The centre grip moves both ends and the centre by (0, 0, 3); the centre stays the stored
    // point, not the midpoint of the ends, which would be (2.5, 0, 3).
    EXPECT_EQ(line.moveGripPointsAt(middle, AcGeVector3d(0, 0, 3)), Acad::eOk);
    EXPECT_POINT_NEAR(line.startPoint(), 5, -1, 3);
    EXPECT_POINT_NEAR(line.endPoint(), 0, 1, 3);
    EXPECT_POINT_NEAR(line.centerPoint(), 0, 0, 3);

    AcGePoint3dArray stretch;
    ASSERT_EQ(line.getStretchPoints(stretch), Acad::eOk);
    ASSERT_EQ(stretch.length(), 2);
    AcDbIntArray end;
    end.append(1);
    // Stretch index 1 moves only the end: (0, 1, 3) + (1, 0, 0) = (1, 1, 3).
    EXPECT_EQ(line.moveStretchPointsAt(end, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(line.endPoint(), 1, 1, 3);
    AcDbIntArray both;
    both.append(0);
    both.append(1);
    EXPECT_EQ(line.moveStretchPointsAt(both, AcGeVector3d(0, 0, 0)), Acad::eOk); // no offset
    // Moving both stretch points by (0, 0, -3) brings both ends back to z = 0.
    EXPECT_EQ(line.moveStretchPointsAt(both, AcGeVector3d(0, 0, -3)), Acad::eOk);
    EXPECT_POINT_NEAR(line.startPoint(), 5, -1, 0);
    EXPECT_POINT_NEAR(line.endPoint(), 1, 1, 0);

    AcDbVoidPtrArray parts;
    // Exploding yields one host line with the same ends; the caller owns that part, hence the
    // delete below.
    ASSERT_EQ(line.explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 1);
    auto* host = static_cast<AcDbEntity*>(parts[0]);
    ASSERT_NE(AcDbLine::cast(host), nullptr);
    EXPECT_POINT_NEAR(AcDbLine::cast(host)->startPoint(), 5, -1, 0);
    EXPECT_POINT_NEAR(AcDbLine::cast(host)->endPoint(), 1, 1, 0);
    delete host;
}

TEST_F(LineArcTest, LineTransformNormalisesItsVectors) {
    Ov_Line line = crossLine();
    // The product applies the rotation first: the run vector (1, 0, 0) turns to (0, 1, 0) and must
    // stay a unit vector despite the scaling, while the end (0, 1, 0) turns to (-1, 0, 0) and
    // scales to (-3, 0, 0).
    ASSERT_EQ(line.transformBy(AcGeMatrix3d::scaling(3.0, AcGePoint3d(0, 0, 0)) *
                               AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d(0, 0, 1))),
              Acad::eOk);
    EXPECT_POINT_NEAR(line.runVec(), 0, 1, 0);
    EXPECT_POINT_NEAR(line.normal(), 0, 0, 1);
    EXPECT_POINT_NEAR(line.endPoint(), -3, 0, 0);
}

TEST_F(LineArcTest, LineSnaps) {
    const Ov_Line line(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                       AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), 0, 0);
    /* The view looks along x: the line is seen end-on. */
    AcGeMatrix3d view;
    // Only the third row of the identity matrix is changed, to (1, 0, 0).
    view(2, 0) = 1.0;
    view(2, 1) = 0.0;
    view(2, 2) = 0.0;
    struct Case {
        AcDb::OsnapMode mode;
        Adesk::GsMarker marker;
        std::vector<AcGePoint3d> points;
    } cases[] = {
        {AcDb::kOsModeEnd, 1, {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)}},
        {AcDb::kOsModeMid, 1, {AcGePoint3d(1, 0, 0)}},
        {AcDb::kOsModeCen, 1, {}},
        {AcDb::kOsModePerp, 1, {AcGePoint3d(7, 0, 0)}},  // beyond the segment
        {AcDb::kOsModeNear, 1, {AcGePoint3d(-4, 0, 0)}}, // the pick point's own x
        {AcDb::kOsModeEnd, 0, {}},
    };
    // Every case uses pick point (-4, 1, 1) and last point (7, 3, 0): the perpendicular foot (7,
    // 0, 0) lies past the segment's end at x = 2, the nearest point keeps x = -4 without clamping,
    // centre snaps give nothing, and marker 0 gives no end points.
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        EXPECT_EQ(line.getOsnapPoints(c.mode, c.marker, AcGePoint3d(-4, 1, 1), AcGePoint3d(7, 3, 0),
                                      view, points, ids),
                  Acad::eOk);
        // Streaming the mode names the failing case in the test output.
        ASSERT_EQ(points.length(), static_cast<int>(c.points.size())) << c.mode;
        for (int i = 0; i < points.length(); ++i)
            EXPECT_POINT_NEAR(points[i], c.points[i].x, c.points[i].y, c.points[i].z);
    }
}

/* A quarter arc of radius 2 about (1, 0, 0) from the y axis. */
Ov_Arc quarterArc() {
    // The start axis (1, 0, 0) turned by the start angle pi / 2 about z points along (0, 1, 0), so
    // the arc runs from (1, 2, 0) through a sweep of pi / 2 to (-1, 0, 0); the grips, end snaps
    // and drawn start vector below rest on these points.
    return Ov_Arc(AcGePoint3d(1, 0, 0), 2.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                  AcGeVector3d(1, 0, 0), kPi / 2, kPi / 2, 0, 0);
}

// From (1, 0, 5), above the plane, each regeneration type must draw one circular arc carrying the
// stored centre, radius, normal and start direction, with selection marker 1.
TEST_F(LineArcTest, ArcIsDrawnInItsPlaneFromAboveAndFlippedFromBelow) {
    Ov_Arc arc = quarterArc();
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiRenderCommand}) {
        ovgi::DisplayList top = drawFrom(arc, AcGePoint3d(1, 0, 5), type);
        ASSERT_EQ(top.primitives.size(), 1u);
        const ovgi::Primitive& drawn = top.primitives[0];
        EXPECT_EQ(drawn.kind, ovgi::PrimitiveKind::kCircularArc);
        EXPECT_EQ(drawn.traits.selectionMarker, 1);
        EXPECT_POINT_NEAR(drawn.center, 1, 0, 0);
        EXPECT_EQ(drawn.radius, 2.0);
        EXPECT_POINT_NEAR(drawn.normal, 0, 0, 1);
        EXPECT_POINT_NEAR(drawn.startVector, 0, 1, 0);
        EXPECT_NEAR(drawn.sweepAngle, kPi / 2, 1e-12);
    }
    /* From below the normal is negated, so the start angle turns the other way. */
    ovgi::DisplayList below = drawFrom(arc, AcGePoint3d(1, 0, -5));
    ASSERT_EQ(below.primitives.size(), 1u);
    // Turning the start axis (1, 0, 0) by pi / 2 about (0, 0, -1) gives (0, -1, 0).
    EXPECT_POINT_NEAR(below.primitives[0].normal, 0, 0, -1);
    EXPECT_POINT_NEAR(below.primitives[0].startVector, 0, -1, 0);

    // A default-constructed arc must draw nothing at all.
    Ov_Arc unset;
    EXPECT_TRUE(drawFrom(unset, AcGePoint3d(0, 0, 1)).primitives.empty());
}

TEST_F(LineArcTest, ArcGripsMoveTheWholeArcAndTransformScalesTheRadius) {
    Ov_Arc arc = quarterArc();
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(arc.getGripPoints(grips, modes, ids), Acad::eOk);
    // The grips are the centre, then the start point (1, 2, 0), then the end point (-1, 0, 0).
    ASSERT_EQ(grips.length(), 3);
    EXPECT_POINT_NEAR(grips[0], 1, 0, 0);
    EXPECT_POINT_NEAR(grips[1], 1, 2, 0);
    EXPECT_POINT_NEAR(grips[2], -1, 0, 0);

    AcDbIntArray one;
    one.append(2);
    // Moving only the end grip by (0, 0, 4) shifts the whole arc: the centre goes to (1, 0, 4)
    // while the radius and start angle stay.
    ASSERT_EQ(arc.moveGripPointsAt(one, AcGeVector3d(0, 0, 4)), Acad::eOk);
    EXPECT_POINT_NEAR(arc.centerPoint(), 1, 0, 4);
    EXPECT_EQ(arc.radius(), 2.0);
    EXPECT_EQ(arc.startAngle(), kPi / 2);

    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::scaling(2.0, arc.centerPoint())), Acad::eOk);
    EXPECT_NEAR(arc.radius(), 4.0, 1e-12);
    // A quarter turn about x through the origin sends the normal (0, 0, 1) to (0, -1, 0) and the
    // centre (1, 0, 4) to (1, -4, 0), with the radius kept at 4.
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d(1, 0, 0))), Acad::eOk);
    EXPECT_NEAR(arc.radius(), 4.0, 1e-12);
    EXPECT_POINT_NEAR(arc.normal(), 0, -1, 0);
    EXPECT_POINT_NEAR(arc.centerPoint(), 1, -4, 0);

    // The extents are seeded with (9, 9, 9) and must come back holding only that point, so the arc
    // adds nothing to them.
    AcDbExtents extents;
    extents.addPoint(AcGePoint3d(9, 9, 9));
    ASSERT_EQ(arc.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), 9, 9, 9);
    EXPECT_POINT_NEAR(extents.maxPoint(), 9, 9, 9);
}

TEST_F(LineArcTest, ArcSnapsLieOnTheStoredArc) {
    const Ov_Arc arc = quarterArc();
    AcGeMatrix3d view; // looks along z
    struct Case {
        AcDb::OsnapMode mode;
        std::vector<AcGePoint3d> points;
    } cases[] = {
        {AcDb::kOsModeEnd, {AcGePoint3d(1, 2, 0), AcGePoint3d(-1, 0, 0)}},
        {AcDb::kOsModeMid, {AcGePoint3d(1 - std::sqrt(2.0), std::sqrt(2.0), 0)}},
        {AcDb::kOsModeCen, {}},
        {AcDb::kOsModeNode, {}},
        {AcDb::kOsModePerp, {AcGePoint3d(3, 0, 0)}}, // on the full circle
        {AcDb::kOsModeNear, {AcGePoint3d(1, 2, 0)}}, // the arc's nearest end
        {AcDb::kOsModeQuad, {}},
    };
    // With pick point (5, 1, 7), last point (8, 0, 0) and an identity view: the midpoint at angle
    // 3/4 pi is (1 - √2, √2, 0); the perpendicular foot at radius 2 towards (8, 0, 0) is (3, 0,
    // 0), outside the quarter sweep; (1, 2, 0) is the nearer end, at squared distance 66 against
    // 86.
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        EXPECT_EQ(arc.getOsnapPoints(c.mode, 1, AcGePoint3d(5, 1, 7), AcGePoint3d(8, 0, 0), view,
                                     points, ids),
                  Acad::eOk);
        ASSERT_EQ(points.length(), static_cast<int>(c.points.size())) << c.mode;
        for (int i = 0; i < points.length(); ++i)
            EXPECT_POINT_NEAR(points[i], c.points[i].x, c.points[i].y, c.points[i].z);
    }
}

// The line, given draw style 5 and draw persistant -7, must list the version, ends, style and
// persistant in that order, and no centre line even though it stores a centre.
TEST_F(LineArcTest, ListingsShowTheirFieldsInOrder) {
    Ov_Line line = crossLine();
    line.setDrawStyle(5);
    line.setDrawPersistant(-7);
    const std::string lineListing = listingOf(line);
    EXPECT_TRUE(listsInOrder(lineListing, {"Version No       : 0 \n", "Start Point      : X = ",
                                           "End Point        : X = ", "Draw Style       : 5 \n",
                                           "Draw Persistant  : -7 \n"}));
    EXPECT_EQ(lineListing.find("Center"), std::string::npos);

    // The arc lists nine labelled lines in order, with style and persistant both 0.
    EXPECT_TRUE(listsInOrder(
        listingOf(quarterArc()),
        {"Version No       : 0 \n", "Center Point     : X = ", "Radius           : ",
         "Normal Vector    : X = ", "Start Axis Vector: X = ", "Start Angle      : ",
         "Sweep Angle      : ", "Draw Style       : 0 \n", "Draw Persistant  : 0 \n"}));
}

TEST_F(LineArcTest, DxfDrawingIsReadByAnOutsideReader) {
    // Each expected string is the DXF name, the subclass name and the group codes, the same form
    // the tripod's record takes from its field table.
    expectOutsideReaderFinds({new Ov_Line(crossLine()), new Ov_Arc(quarterArc())},
                             {_T("OV_LINE:Ov_Line:280,10,11,12,13,14,170,171"),
                              _T("OV_ARC:Ov_Arc:280,10,140,11,12,13,141,142,170,171")});
}

} // namespace
