/* Tests of the shared drawing geometry: segment counts of circles for the view's deviation,
 * point rings, circles cut by a plane, and centre lines drawn (checked in the display list)
 * and made as host lines. */
#include <cmath>

#include "AcGeCircArc3d.h"
#include "cust_centerline.h"
#include "cust_highlight.h"
#include "cust_settings.h"
#include "cust_tessellation.h"
#include "cust_test_util.h"

namespace {

/* What a viewport drawing with the circle deviation sees for the radius. */
int segmentsDrawn(ovgi::DrawSettings settings, double deviation, double radius) {
    // Only the circle deviation in this copy of the settings is changed before drawing, so the
    // count reflects that deviation and the fixture's other view settings.
    settings.deviation[kAcGiMaxDevForCircle] = deviation;
    int count = -1;
    GateEntity probe;
    // The count is read inside the probe's draw callback because the segment count needs a live
    // viewport draw, which exists only while the recorder is drawing the entity.
    probe.probe = [&](AcGiViewportDraw* draw) {
        count = ov_Cust_getCircleSegmentCountForCircle(draw, radius);
    };
    ovgi::DisplayList list;
    // The display list is discarded; the recorder is used only so that the probe gets a viewport
    // draw whose deviation is the one set above.
    ovgi::Recorder(list, settings).draw(&probe);
    return count;
}

} // namespace

TEST_F(CustDrawTest, CircleSegmentsFollowTheViewsDeviation) {
    // Each row pairs a deviation and radius with the expected count. At deviation 0.01 the count
    // grows with the radius (1 gives 31, 10 gives 99, 100 gives 128), while a zero or negative
    // deviation, a tiny radius or a coarse deviation all expect 8.
    struct Case {
        double deviation, radius;
        int segments;
    } cases[] = {
        {0.0, 10.0, 8},   {0.01, 100.0, 128}, {0.01, 10.0, 99}, {0.01, 1.0, 31},
        {0.01, 0.039, 8}, {0.25, 1.0, 8},     {-1.0, 5.0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentsDrawn(settings, c.deviation, c.radius), c.segments)
            << c.deviation << " " << c.radius;
    // With no viewport draw there is no view deviation to read, and the expected count is 8 even
    // for a large radius.
    EXPECT_EQ(ov_Cust_getCircleSegmentCount(nullptr, 100.0, kAcGiMaxDevForCircle), 8);
}

TEST_F(CustDrawTest, RingsFaceEachOtherAndCloseOnTheirFirstPoints) {
    AcGePoint3dArray points;
    const AcGeVector3d axis(1, 1, 0);
    // With 8 segments each ring gets 9 points, the last repeating the first, so the two rings fill
    // 18 points: indices 0 to 8 around the first centre and 9 to 17 around the second.
    ov_Cust_getCircleRingPoints(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 0), axis, 1.0, 2.0, 8,
                                points);
    ASSERT_EQ(points.length(), 18);
    EXPECT_EQ(points[8], points[0]);
    EXPECT_EQ(points[17], points[9]);
    // Each point of the first ring lies at radius 1 and perpendicular to the axis. Its partner in
    // the second ring points the same way at twice the length, so halving it must give the same
    // vector.
    for (int k = 0; k < 8; ++k) {
        AcGeVector3d first = points[k] - AcGePoint3d(0, 0, 0);
        AcGeVector3d second = points[9 + k] - AcGePoint3d(3, 3, 0);
        EXPECT_NEAR(first.length(), 1.0, 1e-12);
        EXPECT_NEAR(first.dotProduct(axis), 0.0, 1e-12);
        EXPECT_TRUE((second / 2.0).isEqualTo(first)) << "point " << k << " faces its partner";
    }
    // Adjacent points are a full turn divided by the 8 segments apart, so pi/4.
    EXPECT_NEAR((points[1] - AcGePoint3d::kOrigin).angleTo(points[0] - AcGePoint3d::kOrigin),
                M_PI / 4.0, 1e-12);
}

TEST_F(CustDrawTest, ViewAlignedRingsHaveTheirSeamOnTheSilhouette) {
    struct Case {
        AcGePoint3d camera;
        AcGeVector3d seam;
    } cases[] = {
        {AcGePoint3d(0, -5, 0), AcGeVector3d(1, 0, 0)}, // side view: axis z x view -y
        {AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, 0)},  // axis at the viewer
    };
    // The camera is written into the fixture's settings, so each case's view carries into the next
    // draw and into any later use of these settings in this test.
    for (const Case& c : cases) {
        settings.view.camera = c.camera;
        AcGePoint3dArray points;
        GateEntity probe;
        probe.probe = [&](AcGiViewportDraw* draw) {
            ov_Cust_getViewAlignedRingPoints(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 4),
                                             AcGeVector3d(0, 0, 3), 2.0, 2.0, 6, points, draw);
        };
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&probe);
        // Six segments give 7 points per ring, so 14 points; the second ring starts at index 7.
        ASSERT_EQ(points.length(), 14);
        AcGeVector3d seam = points[0] - AcGePoint3d::kOrigin;
        EXPECT_NEAR(seam.length(), 2.0, 1e-12);
        EXPECT_NEAR(seam.z, 0.0, 1e-12) << "perpendicular to the axis";
        // When the axis points at the viewer the seam direction is not fixed, so only its length,
        // its z and its match with the second ring are checked.
        if (!c.seam.isZeroLength()) {
            EXPECT_TRUE((seam / 2.0).isEqualTo(c.seam));
        }
        // The second ring's seam has the same offset from its own centre as the first ring's, so
        // the two seams lie side by side along the axis.
        EXPECT_TRUE((points[7] - AcGePoint3d(0, 0, 4)).isEqualTo(seam));
    }
}

/* At any size: the crossings are found with a tolerance relative to the radius. */
TEST_F(CustDrawTest, CircleCutByAPlaneGivesTheHalfBetweenTheCrossings) {
    AcGePoint3dArray points;
    // The same array is reused for every size, so the length check on each pass also expects each
    // call to replace the earlier points rather than add to them. Tolerances scale with size, so a
    // radius of 2e-9 and one of 2e9 are held to the same relative accuracy.
    for (double size : {1.0, 1e-9, 1e-6, 1e6, 1e9}) {
        SCOPED_TRACE(size);
        const AcGePoint3d center(size, size, 0.0);
        // The circle lies in the XY plane and the cutting plane has the X axis as its normal,
        // through the centre. The crossings therefore have x equal to the centre's x, and the
        // middle of five points is a full radius away in x.
        ov_Cust_getCirclePointsCutByPlane(center, 2.0 * size, AcGeVector3d::kZAxis,
                                          AcGeVector3d::kXAxis, 5, points);
        ASSERT_EQ(points.length(), 5);
        for (int i = 0; i < points.length(); ++i)
            EXPECT_NEAR(points[i].distanceTo(center), 2.0 * size, 1e-9 * size);
        EXPECT_NEAR(points[0].x, size, 1e-9 * size) << "starts on the plane";
        EXPECT_NEAR(points[4].x, size, 1e-9 * size) << "ends on the plane";
        EXPECT_NEAR(std::fabs(points[2].x - size), 2.0 * size, 1e-9 * size)
            << "the half away from it between";
    }

    /* A plane parallel to the circle never crosses it: parameters 0 to pi. */
    ov_Cust_getCirclePointsCutByPlane(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis,
                                      AcGeVector3d::kZAxis, 3, points);
    ASSERT_EQ(points.length(), 3);
    AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    EXPECT_TRUE(points[0].isEqualTo(circle.evalPoint(0.0)));
    EXPECT_TRUE(points[2].isEqualTo(circle.evalPoint(M_PI)));
}

// Linetypes are looked up by name, so a name the drawing lacks comes back as a null id.
TEST_F(CustDrawTest, CentreLinesDrawInTheirColourAndLinetypeAndPutTheTraitsBack) {
    AcDbObjectId continuous = ov_Cust_getLinetypeId(_T("CONTINUOUS"));
    ASSERT_FALSE(continuous.isNull());
    EXPECT_TRUE(ov_Cust_getLinetypeId(_T("PHANTOM")).isNull());
    GateEntity* entity = nullptr;
    AcDbObjectId id = addEntity(3, &entity);
    const AcGePoint3d start(0, 0, 0), end(0, 0, 5);
    auto drawCentreLine = [&](AcDbObjectId* entityId) {
        GateEntity probe;
        probe.probe = [&](AcGiViewportDraw* draw) {
            draw->subEntityTraits().setColor(3);
            if (entityId != nullptr)
                ov_Cust_drawEntityCenterLine(*entityId, draw, start, end);
            else
                ov_Cust_drawCenterLine(draw, start, end);
            // A polyline drawn after the centre line, with the same points, records the traits as
            // they stand once the centre-line call has returned, which shows whether the colour
            // and linetype were put back.
            const AcGePoint3d after[2] = {start, end};
            draw->geometry().polyline(2, after);
        };
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&probe);
        return list;
    };

    /* By layer (256, at load): the entity's colour; the drawing lacks PHANTOM. */
    ovgi::DisplayList list = drawCentreLine(nullptr);
    // One primitive is the centre line and one is the polyline after it. The centre line's
    // selection marker is expected to be 1, and its second point is the given end.
    ASSERT_EQ(list.primitives.size(), 2u);
    EXPECT_EQ(list.primitives[0].traits.color.colorIndex(), 3);
    EXPECT_EQ(list.primitives[0].traits.selectionMarker, 1);
    EXPECT_EQ(list.primitives[0].points[1], end);

    /* A palette colour and a linetype the drawing has; both are put back afterwards. */
    /* The user-interface module names TESTLINE as the centre-line linetype. */
    auto setBackground = custUi<void (*)(Adesk::UInt32)>("ovtestCustUi_setBackground");
    // The background is set through an export of the user-interface module looked up by name; the
    // test stops if that module does not provide it.
    ASSERT_NE(setBackground, nullptr);
    setBackground(0x000000);
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db->getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLinetypeTableRecord;
    record->setName(_T("TESTLINE"));
    AcDbObjectId testLine;
    // The table takes ownership of the record once it is added, so the test only closes it.
    ASSERT_EQ(table->add(testLine, record), Acad::eOk);
    record->close();
    table->close();
    ov_Cust_setCenterLineColor(5);
    list = drawCentreLine(nullptr);
    EXPECT_EQ(list.primitives[0].traits.color.colorIndex(), 5);
    EXPECT_EQ(list.primitives[0].traits.linetypeId, testLine);
    // The polyline after the centre line keeps the colour 3 the probe set and has no linetype, so
    // both traits were restored.
    EXPECT_EQ(list.primitives[1].traits.color.colorIndex(), 3);
    EXPECT_TRUE(list.primitives[1].traits.linetypeId.isNull());

    /* In highlight mode the centre line of an entity outside the set is dimmed. */
    AcDbObjectId chosen = addEntity(1);
    ov_Cust_HighlightArrayAppend(chosen);
    ov_Cust_HighlightModeOn();
    // The entity `id` is not in the highlight set, so its centre line is expected in the dimmed
    // true colour rather than palette colour 5. The chosen entity's centre line keeps colour 5.
    list = drawCentreLine(&id);
    EXPECT_EQ(list.primitives[0].traits.color, AcCmEntityColor(0, 0, 63)); // 5 is blue
    EXPECT_EQ(list.primitives[1].traits.color.colorIndex(), 3);
    list = drawCentreLine(&chosen);
    EXPECT_EQ(list.primitives[0].traits.color.colorIndex(), 5);
    // Highlight mode, the highlight set and the centre-line colour are all reset, so later tests
    // see the defaults.
    ov_Cust_HighlightModeOff();
    ov_Cust_resetHighlightState();
    ov_Cust_setCenterLineColor(256);
}

TEST_F(CustDrawTest, CentreLinesMadeAsHostLines) {
    ov_Cust_setCenterLineColor(2);
    AcGePoint3dArray points;
    // An empty point array gives no line.
    EXPECT_EQ(ov_Cust_newCenterLineFromSegment(points), nullptr);
    points.append(AcGePoint3d(1, 0, 0));
    points.append(AcGePoint3d(5, 5, 5));
    points.append(AcGePoint3d(2, 0, 0));
    AcArray<AcDbEntity*> lines;
    // With three points the line runs from the first point to the last; the middle point at (5, 5,
    // 5) is not used.
    lines.append(ov_Cust_newCenterLineFromSegment(points));
    // A null entry is placed between the lines, so setting properties on the array is expected to
    // skip it.
    lines.append(nullptr);
    lines.append(ov_Cust_newCenterLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    auto* first = AcDbLine::cast(lines[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->startPoint(), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(first->endPoint(), AcGePoint3d(2, 0, 0));
    EXPECT_EQ(first->colorIndex(), 2);

    ov_Cust_setCenterLineColor(4);
    ov_Cust_setCenterLinePropertiesOfArray(lines);
    EXPECT_EQ(lines[2]->colorIndex(), 4);
    ov_Cust_deleteEntityArray(lines);
    // Deleting the entities also empties the array.
    EXPECT_EQ(lines.length(), 0);
    ov_Cust_setCenterLineColor(256);
}

TEST_F(CustDrawTest, PlanesFollowTheUserCoordinatesAndCurvesProjectOntoThem) {
    // The UCS origin is (0, 0, 5) with its x axis along world y, so a plane whose normal is the
    // UCS x axis has world normal (0, 1, 0) and passes through z = 5.
    ASSERT_EQ(db->setUcs(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)),
              Acad::eOk);
    AcGePlane plane = ov_Cust_getUcsPlane(AcGeVector3d::kXAxis);
    EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(plane.isOn(AcGePoint3d(7, 0, 5)));

    AcDbLine slanted(AcGePoint3d(0, 1, 0), AcGePoint3d(3, 4, 2));
    AcDbLine alongNormal(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 3, 0));
    AcArray<AcDbCurve*> curves, projected;
    curves.append(&slanted);
    curves.append(nullptr);
    curves.append(&alongNormal); // projects to a point: no curve
    // The return value is 0 although the null entry and the line along the normal produce no
    // curve. Only the slanted line gives a projected curve, with its y coordinates dropped onto
    // the plane y = 0.
    EXPECT_EQ(ov_Cust_projectCurves(projected, curves, plane), 0);
    ASSERT_EQ(projected.length(), 1);
    AcGePoint3d start, end;
    projected[0]->getStartPoint(start);
    projected[0]->getEndPoint(end);
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(end.isEqualTo(AcGePoint3d(3, 0, 2)));
    // The projected curve is owned by the caller, so the test deletes it.
    delete projected[0];
}
