/* test_db_curves.cpp - the host's circle, arc, ellipse, point and text: drawing into a
 * display list, transforms, extents, grips, snaps, parameters, projection and
 * intersections. */
#include <cmath>
#include <memory>

#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_point.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "db_text.h"
#include "gi_displaylist.h"

namespace {} // namespace

TEST_F(DbTest, CurvesDrawTheirPrimitives) {
    // The normal (0, 0, 2) is not of unit length, yet the drawn circle keeps the centre and radius
    // exactly.
    AcDbCircle circle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 2), 4.0);
    ovgi::DisplayList list = drawn(&circle);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kCircle);
    EXPECT_EQ(list.primitives[0].center, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(list.primitives[0].radius, 4.0);

    // A quarter arc from 90 to 180 degrees about -z runs from (0,2) clockwise seen from +z.
    AcDbArc arc(AcGePoint3d::kOrigin, -AcGeVector3d::kZAxis, 2.0, kPi / 2, kPi);
    list = drawn(&arc);
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& piece = list.primitives[0];
    EXPECT_EQ(piece.kind, ovgi::PrimitiveKind::kCircularArc);
    // The sweep is the end angle minus the start angle: π − π/2 = π/2.
    EXPECT_NEAR(piece.sweepAngle, kPi / 2, 1e-12);
    AcGePoint3d start;
    ASSERT_EQ(arc.getStartPoint(start), Acad::eOk);
    expectNear(piece.center + piece.startVector * piece.radius, start);
    // The arbitrary-axis rule gives the normal -z the axes -x and +y.
    expectNear(start, AcGePoint3d(0, 2, 0));

    // The major axis is (4, 0, 0) at ratio 0.5, so the minor half-axis is 2. The ellipse is drawn
    // as a run of points from (4, 0) to (−4, 0), and each point must satisfy x²/16 + y²/4 = 1.
    AcDbEllipse ellipse(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0.0,
                        kPi);
    list = drawn(&ellipse);
    ASSERT_EQ(list.primitives.size(), 1u);
    const std::vector<AcGePoint3d>& points = list.primitives[0].points;
    ASSERT_GT(points.size(), 8u);
    expectNear(points.front(), AcGePoint3d(4, 0, 0));
    expectNear(points.back(), AcGePoint3d(-4, 0, 0));
    for (const AcGePoint3d& point : points)
        EXPECT_NEAR(point.x * point.x / 16 + point.y * point.y / 4, 1.0, 1e-9);

    AcDbText text(AcGePoint3d(1, 1, 0), _T("PUMP"), 2.5, kPi / 2);
    list = drawn(&text);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].text, _T("PUMP"));
    EXPECT_EQ(list.primitives[0].height, 2.5);
    // A rotation of π/2 turns the text direction from +x to +y.
    EXPECT_EQ(list.primitives[0].direction, AcGeVector3d::kYAxis);
}

TEST_F(DbTest, CircleAndArcTransformKeepShapeAndRefuseStretching) {
    AcDbCircle circle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0);
    // Rotating (1, 0, 0) about x leaves it where it is, and scaling by 3 gives (3, 0, 0). The same
    // turn takes the normal +z to −y, and the radius becomes 3.
    const AcGeMatrix3d turn =
        AcGeMatrix3d::scaling(3.0) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis);
    ASSERT_EQ(circle.transformBy(turn), Acad::eOk);
    expectNear(circle.center(), AcGePoint3d(3, 0, 0));
    EXPECT_EQ(circle.normal(), -AcGeVector3d::kYAxis);
    EXPECT_NEAR(circle.radius(), 3.0, 1e-12);

    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    ASSERT_TRUE(circle.isPlanar());
    ASSERT_EQ(circle.getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kYAxis));
    EXPECT_TRUE(plane.isOn(AcGePoint3d(3, 0, 0)));

    AcGeMatrix3d stretch = AcGeMatrix3d::kIdentity;
    stretch(0, 0) = 2.0;
    // A stretch along x alone would turn the circle into an ellipse. The circle refuses it and
    // keeps radius 3.
    EXPECT_EQ(circle.transformBy(stretch), Acad::eNotApplicable);
    EXPECT_NEAR(circle.radius(), 3.0, 1e-12);

    // A mirrored arc runs between the images of its ends, in the same order.
    AcDbArc arc(AcGePoint3d(1, 1, 0), 1.0, 0.0, kPi / 2);
    AcGePoint3d start, end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    const AcGeMatrix3d mirror =
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    AcGePoint3d movedStart, movedEnd;
    arc.getStartPoint(movedStart);
    arc.getEndPoint(movedEnd);
    expectNear(movedStart, mirror * start);
    expectNear(movedEnd, mirror * end);
    double endParam = 0.0, startParam = 0.0;
    arc.getStartParam(startParam);
    arc.getEndParam(endParam);
    // The sweep stays π/2 after the mirror.
    EXPECT_NEAR(endParam - startParam, kPi / 2, 1e-12);
}

TEST_F(DbTest, ExtentsAreTheCurvesOwnBoxes) {
    struct Case {
        const char* name;
        AcDbEntity* entity;
        AcGePoint3d min, max;
    };
    const double s = std::sqrt(0.5);
    // Each box is the curve's own extent, not the box of its ends. The arc from 1.5π to π/2
    // crosses angle 0 and so reaches x = 1. The tilted circle with normal (0, 1, 1) spans ±√0.5 in
    // y and z. The half ellipse runs from (0, 2) through (−1, 0) to (0, −2). For the text, two
    // characters of height 2 are expected to be 4 wide.
    Case cases[] = {
        {"quarter arc", new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.0, kPi / 2), {1, 1, 0}, {3, 3, 0}},
        {"arc over the 360 line",
         new AcDbArc(AcGePoint3d::kOrigin, 1.0, 1.5 * kPi, kPi / 2),
         {0, -1, 0},
         {1, 1, 0}},
        {"tilted circle",
         new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 1), 1.0),
         {-1, -s, -s},
         {1, s, s}},
        {"half ellipse",
         new AcDbEllipse(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(0, 2, 0), 0.5,
                         0.0, kPi),
         {-1, -2, 0},
         {0, 2, 0}},
        {"text", new AcDbText(AcGePoint3d(1, 0, 0), _T("AB"), 2.0), {1, 0, 0}, {5, 2, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbExtents box;
        ASSERT_EQ(c.entity->getGeomExtents(box), Acad::eOk);
        expectNear(box.minPoint(), c.min);
        expectNear(box.maxPoint(), c.max);
        delete c.entity;
    }
}

TEST_F(DbTest, GripsMoveCentresRadiiAndArcEnds) {
    AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    circle.getGripPoints(grips, modes, ids);
    // A circle has five grips, and grip 2 sits at the top, (0, 1, 0).
    ASSERT_EQ(grips.length(), 5);
    expectNear(grips[2], AcGePoint3d(0, 1, 0));
    AcDbIntArray quadrant;
    quadrant.append(2);
    // Moving that grip up by 2 puts it at (0, 3), so the radius becomes 3.
    circle.moveGripPointsAt(quadrant, AcGeVector3d(0, 2, 0));
    EXPECT_NEAR(circle.radius(), 3.0, 1e-12);
    AcDbIntArray centre;
    centre.append(0);
    // Grip 0 is the centre, and moving it shifts the whole circle.
    circle.moveGripPointsAt(centre, AcGeVector3d(1, 1, 1));
    EXPECT_EQ(circle.center(), AcGePoint3d(1, 1, 1));

    // Dragging the end of a quarter arc to the far side makes a half circle.
    AcDbArc arc(AcGePoint3d::kOrigin, 1.0, 0.0, kPi / 2);
    AcDbIntArray end;
    end.append(3);
    // The end grip moves from (0, 1) to (−1, 0). The arc keeps its centre and radius and now ends
    // at angle π.
    ASSERT_EQ(arc.moveGripPointsAt(end, AcGeVector3d(-1, -1, 0)), Acad::eOk);
    AcGePoint3d point;
    arc.getEndPoint(point);
    expectNear(point, AcGePoint3d(-1, 0, 0));
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    expectNear(arc.center(), AcGePoint3d::kOrigin);
}

TEST_F(DbTest, SnapsOfAnArc) {
    AcDbArc arc(AcGePoint3d(1, 0, 0), 2.0, 0.0, kPi);
    struct Case {
        AcDb::OsnapMode mode;
        std::vector<AcGePoint3d> expected;
    };
    // The arc has centre (1, 0), radius 2 and runs from 0 to π. Only three quadrant points lie on
    // it, since (1, −2) does not. The perpendicular snap is taken from (5, 4), whose direction
    // from the centre is (4, 4). That gives (1, 0) + 2·(√0.5, √0.5) = (1 + √2, √2).
    const Case cases[] = {
        {AcDb::kOsModeEnd, {{3, 0, 0}, {-1, 0, 0}}},
        {AcDb::kOsModeMid, {{1, 2, 0}}},
        {AcDb::kOsModeCen, {{1, 0, 0}}},
        {AcDb::kOsModeQuad, {{3, 0, 0}, {1, 2, 0}, {-1, 0, 0}}},
        {AcDb::kOsModePerp, {{1 + std::sqrt(2.0), std::sqrt(2.0), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AcGePoint3dArray snaps;
        AcDbIntArray ids;
        ASSERT_EQ(arc.getOsnapPoints(c.mode, 0, AcGePoint3d(3, 3, 0), AcGePoint3d(5, 4, 0),
                                     AcGeMatrix3d::kIdentity, snaps, ids),
                  Acad::eOk);
        ASSERT_EQ(snaps.length(), (int)c.expected.size());
        for (int i = 0; i < snaps.length(); ++i)
            expectNear(snaps[i], c.expected[i]);
    }
}

TEST_F(DbTest, ParametersOfCirclesArcsAndEllipses) {
    AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2.0);
    AcGePoint3d point;
    ASSERT_EQ(circle.getPointAtParam(kPi / 2, point), Acad::eOk);
    expectNear(point, AcGePoint3d(1, 3, 0));
    double param = 0.0;
    ASSERT_EQ(circle.getParamAtPoint(AcGePoint3d(-1, 1, 0), param), Acad::eOk);
    EXPECT_NEAR(param, kPi, 1e-12);
    // (0, 1) lies 1 from the centre, not 2, so it is off the circle and refused.
    EXPECT_EQ(circle.getParamAtPoint(AcGePoint3d(0, 1, 0), param), Acad::eInvalidInput);

    AcDbArc arc(AcGePoint3d::kOrigin, 1.0, 1.5 * kPi, kPi / 2);
    ASSERT_EQ(arc.getParamAtPoint(AcGePoint3d(1, 0, 0), param), Acad::eOk);
    // The arc runs from 1.5π past 0 to π/2. Its parameters count on from the start, so the point
    // at angle 0 has parameter 2π.
    EXPECT_NEAR(param, 2 * kPi, 1e-12);
    // π lies outside the arc's span, so both the parameter and the point (−1, 0) are refused.
    EXPECT_EQ(arc.getPointAtParam(kPi, point), Acad::eInvalidInput);
    EXPECT_EQ(arc.getParamAtPoint(AcGePoint3d(-1, 0, 0), param), Acad::eInvalidInput);

    // Angles and parameters agree on the axes only.
    AcDbEllipse ellipse(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5,
                        kPi / 4, kPi / 2);
    double start = 0.0;
    ellipse.getStartParam(start);
    // At angle π/4 the point has x = y. With x = 2cos t and y = sin t this needs tan t = 2, so the
    // parameter is atan2(1, 0.5).
    EXPECT_NEAR(start, std::atan2(1.0, 0.5), 1e-12);
    EXPECT_NEAR(ellipse.startAngle(), kPi / 4, 1e-12);
    ellipse.getStartPoint(point);
    EXPECT_NEAR(point.x, point.y, 1e-12);
    EXPECT_FALSE(ellipse.isClosed());
    // A radius ratio above 1 is refused. So is a normal along x for a major axis that is also
    // along x.
    EXPECT_EQ(ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 0), 1.5),
              Acad::eInvalidInput);
    EXPECT_EQ(ellipse.set(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d(1, 0, 0), 0.5),
              Acad::eInvalidInput);
    // Both failed set() calls leave the ratio at 0.5.
    EXPECT_NEAR(ellipse.radiusRatio(), 0.5, 0.0);
}

TEST_F(DbTest, EllipseTransformKeepsItsPoints) {
    AcDbEllipse ellipse(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.2,
                        2.0);
    AcGeMatrix3d squash = AcGeMatrix3d::kIdentity;
    squash(0, 0) = 0.1; // the major axis becomes the shorter one
    // This moves everything 5 along z, while the x scale shrinks the major axis from 2 to 0.2
    // below the minor 1.
    squash(2, 3) = 5.0;
    AcGePoint3d before[3];
    double params[3] = {0.0, 0.0, 0.0};
    ellipse.getStartParam(params[0]);
    ellipse.getEndParam(params[2]);
    params[1] = (params[0] + params[2]) / 2.0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ellipse.getPointAtParam(params[i], before[i]), Acad::eOk);
    ASSERT_EQ(ellipse.transformBy(squash), Acad::eOk);
    // The transformed ellipse must swap its axes so that the ratio stays at most 1.
    EXPECT_LE(ellipse.radiusRatio(), 1.0);
    AcGePoint3d start, end;
    ellipse.getStartPoint(start);
    ellipse.getEndPoint(end);
    expectNear(start, squash * before[0]);
    expectNear(end, squash * before[2]);
    double param = 0.0;
    // The image of the mid point must still lie on the transformed ellipse.
    EXPECT_EQ(ellipse.getParamAtPoint(squash * before[1], param), Acad::eOk);
}

/* An ellipse far below size 1 turns as one of size 1: its normal comes from the directions of
 * its axes, not from their lengths' product. */
TEST_F(DbTest, SmallEllipsesTurnAsLargeOnes) {
    const AcGeMatrix3d quarter = AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d::kZAxis);
    for (double size : {1e-9, 1e-6, 1.0}) {
        SCOPED_TRACE(size);
        AcDbEllipse ellipse(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis,
                            AcGeVector3d(2.0 * size, 0, 0), 0.5, 0.0, kPi / 2.0);
        AcGePoint3d start, end;
        ellipse.getStartPoint(start);
        ellipse.getEndPoint(end);
        ASSERT_EQ(ellipse.transformBy(quarter), Acad::eOk);
        AcGePoint3d turnedStart, turnedEnd;
        ellipse.getStartPoint(turnedStart);
        ellipse.getEndPoint(turnedEnd);
        // The tolerance scales with size, so the tiniest ellipse is held to the same relative
        // accuracy.
        EXPECT_LT(turnedStart.distanceTo(quarter * start), 1e-12 * size);
        EXPECT_LT(turnedEnd.distanceTo(quarter * end), 1e-12 * size);
    }
}

TEST_F(DbTest, ProjectedCirclesBecomeCirclesEllipsesOrLines) {
    // The normal (1, 0, 1) tilts the circle 45° from the ground.
    AcDbCircle circle(AcGePoint3d(0, 0, 5), AcGeVector3d(1, 0, 1), 2.0);
    circle.setColorIndex(3);
    const AcGePlane ground(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);

    AcDbCurve* projected = nullptr;
    ASSERT_EQ(circle.getOrthoProjectedCurve(ground, projected), Acad::eOk);
    std::unique_ptr<AcDbCurve> owned(projected);
    auto* ellipse = AcDbEllipse::cast(projected);
    ASSERT_NE(ellipse, nullptr);
    // Projected onto the ground, the radius along y stays 2 and the other direction shrinks by cos
    // 45°, giving ratio √0.5.
    EXPECT_NEAR(ellipse->majorAxis().length(), 2.0, 1e-9);
    EXPECT_NEAR(ellipse->radiusRatio(), std::sqrt(0.5), 1e-9);
    EXPECT_TRUE(ellipse->isClosed());
    // The projected curve keeps the circle's colour.
    EXPECT_EQ(ellipse->colorIndex(), 3);

    const AcGePlane parallel(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 1));
    ASSERT_EQ(circle.getOrthoProjectedCurve(parallel, projected), Acad::eOk);
    owned.reset(projected);
    ASSERT_NE(AcDbCircle::cast(projected), nullptr);
    EXPECT_NEAR(AcDbCircle::cast(projected)->radius(), 2.0, 1e-9);

    const AcGePlane edgeOn(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0));
    // The plane with normal y sees the circle edge-on, so it projects to a line along (1, 0, −1)
    // as long as the diameter, 4.
    ASSERT_EQ(circle.getOrthoProjectedCurve(edgeOn, projected), Acad::eOk);
    owned.reset(projected);
    auto* line = AcDbLine::cast(projected);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->startPoint().distanceTo(line->endPoint()), 4.0, 1e-9);

    // The direction x lies in the ground plane, so nothing can be projected along it. The call
    // refuses and sets the result to nullptr.
    EXPECT_EQ(circle.getProjectedCurve(ground, AcGeVector3d::kXAxis, projected),
              Acad::eInvalidInput);
    EXPECT_EQ(projected, nullptr);
}

TEST_F(DbTest, IntersectionsOfArcsWithLinesAndCircles) {
    AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0);
    AcDbArc upper(AcGePoint3d::kOrigin, 1.0, 0.0, kPi);
    AcDbLine across(AcGePoint3d(-2, 0.5, 0), AcGePoint3d(2, 0.5, 0));
    AcDbLine below(AcGePoint3d(-2, -0.5, 0), AcGePoint3d(2, -0.5, 0));
    AcDbLine shortLine(AcGePoint3d(0, 0.5, 0), AcGePoint3d(2, 0.5, 0));
    AcDbCircle neighbour(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0);
    AcDbCircle tilted(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis, 1.0);
    AcDbPoint dot(AcGePoint3d::kOrigin);
    const double x = std::sqrt(0.75);
    struct Case {
        const char* name;
        const AcDbCurve* self;
        const AcDbEntity* other;
        AcDb::Intersect type;
        int count;
        double firstX;
    };
    const Case cases[] = {
        {"circle and line", &circle, &across, AcDb::kOnBothOperands, 2, -x},
        {"upper arc and lower line", &upper, &below, AcDb::kOnBothOperands, 0, 0},
        {"upper arc and lower line, arc extended", &upper, &below, AcDb::kExtendThis, 2, -x},
        {"circle and short line", &circle, &shortLine, AcDb::kOnBothOperands, 1, x},
        {"circle and short line, line extended", &circle, &shortLine, AcDb::kExtendArg, 2, -x},
        {"two circles", &circle, &neighbour, AcDb::kOnBothOperands, 2, 0.5},
        {"circles in other planes", &circle, &tilted, AcDb::kOnBothOperands, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGePoint3dArray points;
        ASSERT_EQ(c.self->intersectWith(c.other, c.type, points), Acad::eOk);
        ASSERT_EQ(points.length(), c.count);
        if (c.count > 0) {
            EXPECT_NEAR(points[0].x, c.firstX, 1e-9);
        }
        // Every point found lies on the unit circle.
        for (int i = 0; i < points.length(); ++i)
            EXPECT_NEAR(points[i].distanceTo(AcGePoint3d::kOrigin), 1.0, 1e-9);
    }
    AcGePoint3dArray points;
    // A point entity is not something a circle can be intersected with, so the call gives
    // eNotApplicable.
    EXPECT_EQ(circle.intersectWith(&dot, AcDb::kOnBothOperands, points), Acad::eNotApplicable);
}

TEST_F(DbTest, TextAndPointFollowTransforms) {
    AcDbText text(AcGePoint3d(1, 0, 0), _T("A"), 1.0);
    text.setWidthFactor(0.8);
    const AcGeMatrix3d turn =
        AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0);
    ASSERT_EQ(text.transformBy(turn), Acad::eOk);
    expectNear(text.position(), AcGePoint3d(0, 2, 0));
    EXPECT_NEAR(text.height(), 2.0, 1e-12);
    EXPECT_NEAR(text.rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(text.widthFactor(), 0.8, 1e-12);
    // A mirror keeps the text readable: it keeps its up direction and normal, and reads up to
    // the mirrored start point, right-justified there (its box 2 * 0.8 long).
    ASSERT_EQ(text.transformBy(
                  AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis))),
              Acad::eOk);
    EXPECT_EQ(text.normal(), AcGeVector3d::kZAxis);
    EXPECT_NEAR(text.rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(text.horizontalMode(), AcDb::kTextRight);
    expectNear(text.alignmentPoint(), AcGePoint3d(0, -2, 0));
    expectNear(text.position(), AcGePoint3d(0, -3.6, 0));

    AcDbPoint point(AcGePoint3d(1, 2, 3));
    // Scaling by 2 doubles the thickness as well as the position.
    point.setThickness(1.0);
    ASSERT_EQ(point.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_EQ(point.position(), AcGePoint3d(2, 4, 6));
    EXPECT_EQ(point.thickness(), 2.0);
}
