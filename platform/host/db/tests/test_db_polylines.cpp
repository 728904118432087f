/* test_db_polylines.cpp - the host's 2D and 3D polylines and splines: paths with bulges and
 * quadratic fits, drawing, explosion, parameters, transforms and fitting through points. */
#include <cmath>
#include <memory>

#include "db_line.h"
#include "db_arc.h"
#include "db_ellipse.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_spline.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "db_vertex.h"
#include "gi_displaylist.h"

namespace {

/* (0,0) bulge 1 to (2,0), straight to (2,2), at elevation 1. */
AcDb2dPolyline* bulgedPolyline() {
    // Bulge 1 makes the first segment a half circle over its chord, and 0 keeps the second segment
    // straight.
    AcGeDoubleArray bulges;
    bulges.append(1.0);
    bulges.append(0.0);
    // After the points come the elevation 1, not closed, start and end widths 0, and then the
    // bulges.
    return new AcDb2dPolyline(AcDb::k2dSimplePoly, pointsOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), 1.0,
                              false, 0.0, 0.0, &bulges);
}

// Explode hands back new entities that the caller owns; this deletes each one.
void deleteAll(AcDbVoidPtrArray& entities) {
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
}

} // namespace

TEST_F(DbTest, BulgedPolylineDrawsArcsAndLinesAndExplodesToThem) {
    std::unique_ptr<AcDb2dPolyline> polyline(bulgedPolyline());
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(polyline->drawable());
    // One arc for the bulged segment and one polyline for the straight segment.
    ASSERT_EQ(list.primitives.size(), 2u);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kCircularArc);
    // The chord from (0,0) to (2,0) with bulge 1 gives center (1,0), radius 1 and a sweep of pi,
    // lifted to elevation 1.
    expectNear(list.primitives[0].center, AcGePoint3d(1, 0, 1));
    EXPECT_NEAR(list.primitives[0].radius, 1.0, 1e-12);
    EXPECT_NEAR(list.primitives[0].sweepAngle, kPi, 1e-12);
    EXPECT_EQ(list.primitives[1].kind, ovgi::PrimitiveKind::kPolyline);

    // A positive bulge turns counter-clockwise: the half circle passes below the chord.
    AcGePoint3d point;
    // Parameter 0.5 is halfway through segment 0, which is the bottom of the half circle.
    ASSERT_EQ(polyline->getPointAtParam(0.5, point), Acad::eOk);
    expectNear(point, AcGePoint3d(1, -1, 1));
    // Parameter 1.5 is halfway along the straight leg from (2,0) to (2,2).
    ASSERT_EQ(polyline->getPointAtParam(1.5, point), Acad::eOk);
    expectNear(point, AcGePoint3d(2, 1, 1));
    double param = 0.0;
    ASSERT_EQ(polyline->getParamAtPoint(AcGePoint3d(1, -1, 1), param), Acad::eOk);
    EXPECT_NEAR(param, 0.5, 1e-9);
    // The end parameter is 2, so 2.5 is refused.
    EXPECT_EQ(polyline->getPointAtParam(2.5, point), Acad::eInvalidInput);
    AcDbExtents box;
    // The extents reach y=-1 at the bottom of the arc, below every vertex.
    ASSERT_EQ(polyline->getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), AcGePoint3d(0, -1, 1));
    expectNear(box.maxPoint(), AcGePoint3d(2, 2, 1));

    AcDbVoidPtrArray pieces;
    ASSERT_EQ(polyline->explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 2);
    // Pieces come in segment order: first the arc, which starts at the first vertex, then the
    // line.
    auto* arc = AcDbArc::cast(static_cast<AcDbEntity*>(pieces[0]));
    ASSERT_NE(arc, nullptr);
    expectNear(arc->center(), AcGePoint3d(1, 0, 1));
    AcGePoint3d start;
    arc->getStartPoint(start);
    expectNear(start, AcGePoint3d(0, 0, 1));
    ASSERT_NE(AcDbLine::cast(static_cast<AcDbEntity*>(pieces[1])), nullptr);
    deleteAll(pieces);
}

TEST_F(DbTest, TwoDimensionalPolylineTransformsKeepItsPath) {
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        std::unique_ptr<AcDb2dPolyline> polyline(bulgedPolyline());
        // The mirror plane passes through (0,0,3) with normal (1,0,1), so it is tilted and changes
        // the polyline's plane; the rotation is combined with a scale by 2.
        const AcGeMatrix3d transform =
            mirror ? AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 3), AcGeVector3d(1, 0, 1)))
                   : AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(1, 1, 0), AcGePoint3d(1, 2, 3)) *
                         AcGeMatrix3d::scaling(2.0);
        AcGePoint3d before[3];
        for (int i = 0; i < 3; ++i)
            polyline->getPointAtParam(i * 0.75, before[i]);
        ASSERT_EQ(polyline->transformBy(transform), Acad::eOk);
        for (int i = 0; i < 3; ++i) {
            AcGePoint3d after;
            ASSERT_EQ(polyline->getPointAtParam(i * 0.75, after), Acad::eOk);
            // Each sample must land where the transform sends its old point, so a bulge turned to
            // the wrong side of its chord would fail the 0.75 sample.
            expectNear(after, transform * before[i], 1e-9);
        }
    }
}

/* A vertex's curve-fit tangent (a direction in the polyline's plane) turns with its polyline
 * under a rotation and a mirror. */
TEST_F(DbTest, VertexTangentsTurnWithTheirPolyline) {
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        AcDb2dPolyline polyline;
        auto* first = new AcDb2dVertex(AcGePoint3d(1, 0, 0));
        // The tangent is an angle in the polyline's plane; worldTangent turns it into a world
        // direction.
        ASSERT_EQ(first->setTangent(kPi / 6), Acad::eOk);
        ASSERT_EQ(polyline.appendVertex(first), Acad::eOk);
        ASSERT_EQ(polyline.appendVertex(new AcDb2dVertex(AcGePoint3d(4, 2, 0))), Acad::eOk);
        const AcGeMatrix3d transform =
            mirror ? AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 3), AcGeVector3d(1, 0, 1)))
                   : AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(1, 1, 0), AcGePoint3d(1, 2, 3));
        // Maps the stored angle through planeToWorld of the current normal, so it also gives the
        // direction after a transform.
        const auto worldTangent = [&polyline]() {
            const double angle = polyline.vertexAt(0)->tangent();
            return AcGeMatrix3d::planeToWorld(polyline.normal()) *
                   AcGeVector3d(std::cos(angle), std::sin(angle), 0.0);
        };
        // Taken before the transform: the old world tangent carried by the matrix is where the new
        // tangent must point.
        const AcGeVector3d expected = transform * worldTangent();
        ASSERT_EQ(polyline.transformBy(transform), Acad::eOk);
        EXPECT_TRUE(polyline.vertexAt(0)->isTangentUsed());
        // The expected vector is normalized because worldTangent always builds a unit vector from
        // cos and sin.
        EXPECT_TRUE(worldTangent().isEqualTo(expected.normal()));
    }
}

TEST_F(DbTest, ThreeDimensionalPolylinesSimpleClosedAndQuadraticFit) {
    AcDb3dPolyline square(AcDb::k3dSimplePoly,
                          pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}), true);
    double end = 0.0;
    // A closed polyline with four vertices has four segments, counting the closing one.
    square.getEndParam(end);
    EXPECT_EQ(end, 4.0);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(square.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 4);
    // The closing segment ends back at the first vertex.
    EXPECT_EQ(AcDbLine::cast(static_cast<AcDbEntity*>(pieces[3]))->endPoint(),
              AcGePoint3d(0, 0, 0));
    deleteAll(pieces);

    // A copy owns vertices of its own.
    AcDbEntity* copy = nullptr;
    ASSERT_EQ(square.getTransformedCopy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5)), copy),
              Acad::eOk);
    std::unique_ptr<AcDbEntity> ownedCopy(copy);
    ASSERT_EQ(AcDb3dPolyline::cast(copy)->numVerts(), 4);
    // The copy's vertex (1,1,1) moved up 5 becomes (1,1,6), while the original's vertex stays put,
    // so the two polylines share no vertices.
    EXPECT_EQ(AcDb3dPolyline::cast(copy)->vertexAt(2)->position(), AcGePoint3d(1, 1, 6));
    EXPECT_EQ(square.vertexAt(2)->position(), AcGePoint3d(1, 1, 1));

    // The quadratic path starts and ends on the end vertices and passes through the middles
    // of the inner legs, touching them there.
    AcDb3dPolyline fitted;
    for (const AcGePoint3d& point :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(3, 1, 1)})
        ASSERT_EQ(fitted.appendVertex(new AcDb3dPolylineVertex(point)), Acad::eOk);
    // Switching to the quadratic fit turns the appended vertices into control vertices.
    ASSERT_EQ(fitted.setPolyType(AcDb::k3dQuadSplinePoly), Acad::eOk);
    EXPECT_EQ(fitted.vertexAt(1)->vertexType(), AcDb::k3dControlVertex);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(fitted.drawable());
    ASSERT_EQ(list.primitives.size(), 1u);
    const std::vector<AcGePoint3d>& path = list.primitives[0].points;
    expectNear(path.front(), AcGePoint3d(0, 0, 0));
    expectNear(path.back(), AcGePoint3d(3, 1, 1));
    bool throughMiddle = false;
    for (const AcGePoint3d& point : path)
        throughMiddle = throughMiddle || point.isEqualTo(AcGePoint3d(1.5, 0.5, 0));
    EXPECT_TRUE(throughMiddle);
    fitted.getEndParam(end);
    // Parameters count drawn segments, which is one less than the number of path points.
    EXPECT_EQ(end, (double)path.size() - 1);

    // A null vertex is refused, and so is a switch to the cubic fit.
    EXPECT_EQ(fitted.appendVertex(nullptr), Acad::eInvalidInput);
    EXPECT_EQ(fitted.setPolyType(AcDb::k3dCubicSplinePoly), Acad::eInvalidInput);
}

TEST_F(DbTest, SplinePassesThroughItsFitPointsAtChordLengths) {
    const AcGePoint3dArray fits = pointsOf({{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {6, 0, 2}, {9, 1, 2}});
    AcDbSpline spline(fits, 4, 0.0);
    EXPECT_EQ(spline.numFitPoints(), 4); // the repeated point counts once
    // Order 4 with 4 fit points gives 6 control points, two more than the fit points.
    EXPECT_EQ(spline.numControlPoints(), 6);
    double start = -1.0, end = 0.0;
    ASSERT_EQ(spline.getStartParam(start), Acad::eOk);
    ASSERT_EQ(spline.getEndParam(end), Acad::eOk);
    EXPECT_EQ(start, 0.0);
    // Parameters are cumulative chord lengths: |(3,4,0)| = 5, the chord from (3,4,0) to (6,0,2) is
    // sqrt(9+16+4) = sqrt(29), and the chord from (6,0,2) to (9,1,2) is sqrt(9+1) = sqrt(10).
    const double chords[] = {0.0, 5.0, 5.0 + std::sqrt(29.0),
                             5.0 + std::sqrt(29.0) + std::sqrt(10.0)};
    EXPECT_NEAR(end, chords[3], 1e-12);
    const AcGePoint3d through[] = {{0, 0, 0}, {3, 4, 0}, {6, 0, 2}, {9, 1, 2}};
    for (int i = 0; i < 4; ++i) {
        AcGePoint3d point;
        ASSERT_EQ(spline.getPointAtParam(chords[i], point), Acad::eOk);
        expectNear(point, through[i]);
        double param = -1.0;
        ASSERT_EQ(spline.getParamAtPoint(through[i], param), Acad::eOk);
        // The reverse lookup is checked to a looser tolerance of 1e-6.
        EXPECT_NEAR(param, chords[i], 1e-6);
    }
    // Natural ends: no curvature at the start, so the curve leaves along a straight line.
    AcGePoint3d a, b, c;
    spline.getPointAtParam(0.0, a);
    spline.getPointAtParam(1e-3, b);
    spline.getPointAtParam(2e-3, c);
    // b lies halfway between a and c, so the curve is straight, to this tolerance, over its first
    // 2e-3.
    expectNear(b, a + (c - a) * 0.5, 1e-9);
    AcGePoint3d point;
    EXPECT_EQ(spline.getPointAtParam(end + 0.1, point), Acad::eInvalidInput);

    // Moving a fit grip refits through the moved point.
    AcDbIntArray grip;
    grip.append(1);
    // Grip 1 is the second fit point, (3,4,0), moved to (3,5,0); end is reused here only as the
    // output.
    spline.moveGripPointsAt(grip, AcGeVector3d(0, 1, 0));
    ASSERT_EQ(spline.getParamAtPoint(AcGePoint3d(3, 5, 0), end), Acad::eOk);

    AcDbCurve* projected = nullptr;
    // Projects straight onto the plane z=-1, so each fit point keeps its x and y and takes z=-1:
    // (9,1,2) becomes (9,1,-1).
    ASSERT_EQ(spline.getOrthoProjectedCurve(AcGePlane(AcGePoint3d(0, 0, -1), AcGeVector3d::kZAxis),
                                            projected),
              Acad::eOk);
    std::unique_ptr<AcDbCurve> owned(projected);
    AcGePoint3d fit;
    AcDbSpline::cast(projected)->getFitPointAt(3, fit);
    EXPECT_EQ(fit, AcGePoint3d(9, 1, -1));
    double param = 0.0;
    EXPECT_EQ(projected->getParamAtPoint(AcGePoint3d(6, 0, -1), param), Acad::eOk);

    AcDbSpline cubicOnly(fits, 3, 0.0);
    // A spline built with order 3 instead of 4 gives no parameters.
    EXPECT_EQ(cubicOnly.getStartParam(start), Acad::eInvalidInput);
    // Points so far apart that their chord lengths overflow give no curve.
    AcDbSpline overflowing(pointsOf({{-1e308, 0, 0}, {0, 0, 0}, {1e308, 0, 0}}), 4, 0.0);
    EXPECT_EQ(overflowing.numControlPoints(), 0);
}

TEST_F(DbTest, CurvesOfEveryKindMeetWhereTheyTouchOrCross) {
    // Profile pieces joined end to end, as chains of curves are.
    AcDbLine line(AcGePoint3d(-3, 0, 0), AcGePoint3d(3, 0, 0));
    AcDbArc arc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kPi); // from (2,0) to (-2,0)
    // Major radius 2 and ratio 0.5, swept from 0 to pi: the upper half, from (2,0) to (-2,0).
    AcDbEllipse ellipse(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.0,
                        kPi);
    AcDb3dPolyline polyline(AcDb::k3dSimplePoly, pointsOf({{2, 0, 0}, {2, -2, 0}, {5, -2, 0}}));
    // The three fit points lie on the line y = 2x - 1, and the expected crossing with y=0 is at
    // x=0.5.
    AcDbSpline spline(pointsOf({{0, -1, 0}, {1, 1, 0}, {2, 3, 0}}), 4, 0.0);
    // This line is parallel to line, at y=10, so the two do not meet even when extended.
    AcDbLine far(AcGePoint3d(10, 10, 0), AcGePoint3d(11, 10, 0));
    struct Case {
        const char* name;
        const AcDbCurve* self;
        const AcDbEntity* other;
        AcDb::Intersect type;
        std::vector<AcGePoint3d> expected;
    };
    const Case cases[] = {
        {"line and arc", &line, &arc, AcDb::kOnBothOperands, {{-2, 0, 0}, {2, 0, 0}}},
        {"arc and polyline at a shared end", &arc, &polyline, AcDb::kOnBothOperands, {{2, 0, 0}}},
        {"ellipse and line", &ellipse, &line, AcDb::kOnBothOperands, {{2, 0, 0}, {-2, 0, 0}}},
        {"polyline and line", &polyline, &line, AcDb::kOnBothOperands, {{2, 0, 0}}},
        {"spline and line", &spline, &line, AcDb::kOnBothOperands, {{0.5, 0, 0}}},
        {"far lines", &line, &far, AcDb::kOnBothOperands, {}},
        {"far lines extended", &line, &far, AcDb::kExtendBoth, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGePoint3dArray points;
        ASSERT_EQ(c.self->intersectWith(c.other, c.type, points), Acad::eOk);
        // Counts must match exactly, and each point found must lie within 1e-5 of some expected
        // point, in any order.
        ASSERT_EQ(points.length(), (int)c.expected.size());
        for (int i = 0; i < points.length(); ++i) {
            bool expected = false;
            for (const AcGePoint3d& point : c.expected)
                expected = expected || points[i].distanceTo(point) < 1e-5;
            EXPECT_TRUE(expected) << points[i].x << ", " << points[i].y;
        }
    }
}
