/* Tests of the extruded profile solid's editing and conversions: grips with the profile
 * following the path's first segment, snaps, transform, explosion, the path as a 2D
 * polyline, solids judged by their analytic volumes, and the mesh conversions' counts. */
#include "cust_test_util.h"
#include "db_3dsolid.h"
#include "ov_cust_settings.h"
#include "db_arc.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_region.h"
#include "extruded_test_util.h"

namespace {

// Runs the base fixture's set-up before registering Ov_Extruded's class, so every test here starts
// from the base state with the class registered.
struct ExtrudedEditTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Extruded::rxInit();
    }
};

// A full circle of radius 1 centred at the origin with its normal along x, so it lies in the YZ
// plane across a path that starts along +x. Its area π gives the circle cases' expected volumes.
AcGeCurve3d* unitCircleAcrossX() {
    return new AcGeCircArc3d(AcGePoint3d(), AcGeVector3d(1, 0, 0), 1.0);
}

/* A quarter turn of radius 5 from (10, 0, 0) to (15, 5, 0), counter-clockwise about +z. */
AcGeCurve3d* quarterTurn() {
    // Angle 0 lies on the reference direction, so the start is (10, 5, 0) + 5·(0, -1, 0) = (10, 0,
    // 0), where a 10-long segment from the origin ends. Such a path is 10 + 5π/2 long.
    return new AcGeCircArc3d(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0),
                             5.0, 0.0, kPi / 2);
}

// A three-point path gives one grip per vertex, three in all. The square's first control point
// starts at (0, -1, -1), as the unturned check at the end of this test shows.
TEST_F(ExtrudedEditTest, GripsMoveThePathAndTheProfileFollowsItsFirstSegment) {
    Ov_Extruded solid = extrudedOf(
        {squareProfile()},
        {polylineThrough({AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)})});
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(solid.getGripPoints(grips, modes, ids), Acad::eOk);
    EXPECT_EQ(grips.length(), 3);

    // Grip 1 turns the first segment by 90 degrees: the profile turns about the start.
    AcDbIntArray one;
    one.append(1);
    // Vertex 1 goes from (10, 0, 0) to (0, 10, 0), so the first segment turns from +x to +y. That
    // is a quarter turn about z through the start, taking (0, -1, -1) to (1, 0, -1).
    ASSERT_EQ(solid.moveGripPointsAt(one, AcGeVector3d(-10, 10, 0)), Acad::eOk);
    auto* profile = static_cast<AcGePolyline3d*>(solid.curveArray()[0]);
    EXPECT_POINT_NEAR(profile->controlPointAt(0), 1, 0, -1);
    EXPECT_POINT_NEAR(profile->controlPointAt(1), -1, 0, -1);
    EXPECT_POINT_NEAR(static_cast<AcGePolyline3d*>(solid.curvePathArray()[0])->controlPointAt(1), 0,
                      10, 0);

    // Grip 0 sideways: the profile moves with the start and turns with the segment.
    Ov_Extruded straight = extrudedOf(
        {squareProfile()}, {polylineThrough({AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)})});
    AcDbIntArray zero;
    zero.append(0);
    // Moving the start by (0, 10, 0) makes the segment run from (0, 10, 0) to (10, 0, 0), along
    // (1, -1, 0). The profile is carried up by 10 and turned by -45 degrees about z.
    ASSERT_EQ(straight.moveGripPointsAt(zero, AcGeVector3d(0, 10, 0)), Acad::eOk);
    profile = static_cast<AcGePolyline3d*>(straight.curveArray()[0]);
    const AcGeVector3d along = AcGeVector3d(1, -1, 0).normal();
    // Each control point must lie in the plane through the new start perpendicular to the new
    // direction: its offset from (0, 10, 0) has no component along the segment.
    for (int k = 0; k < profile->numControlPoints(); ++k)
        EXPECT_NEAR((profile->controlPointAt(k) - AcGePoint3d(0, 10, 0)).dotProduct(along), 0.0,
                    1e-9);
    // Turning (0, -1, -1) by -45 degrees about z gives (-√0.5, -√0.5, -1). Adding the start's move
    // of 10 in y gives the expected point.
    EXPECT_POINT_NEAR(profile->controlPointAt(0), -std::sqrt(0.5), 10 - std::sqrt(0.5), -1);

    // An arc's grips: start, centre, end, middle. The middle grip re-forms it through its
    // ends; the centre grip moves it whole; neither turns the profile.
    Ov_Extruded arcPath = extrudedOf({squareProfile()}, {quarterTurn()});
    // Cleared before reuse so the count and the indices below describe the arc path alone.
    grips.setLogicalLength(0);
    ASSERT_EQ(arcPath.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 4);
    EXPECT_POINT_NEAR(grips[1], 10, 5, 0);
    EXPECT_POINT_NEAR(grips[2], 15, 5, 0);
    // The middle grip sits at half the sweep, π/4 from the start direction (0, -1, 0), about
    // (13.54, 1.46, 0).
    EXPECT_POINT_NEAR(grips[3], 10 + 5 * std::sin(kPi / 4), 5 - 5 * std::cos(kPi / 4), 0);
    AcDbIntArray middle;
    middle.append(3);
    // Only the middle point moves, and the arc is rebuilt through the old ends and the moved
    // point. grips[3] still holds the middle as it was before the move, so the next checks add the
    // same offset to it.
    ASSERT_EQ(arcPath.moveGripPointsAt(middle, AcGeVector3d(1, -1, 0)), Acad::eOk);
    auto* arc = static_cast<AcGeCircArc3d*>(arcPath.curvePathArray()[0]);
    EXPECT_LT(arc->startPoint().distanceTo(AcGePoint3d(10, 0, 0)), 1e-9);
    EXPECT_LT(arc->endPoint().distanceTo(AcGePoint3d(15, 5, 0)), 1e-9);
    EXPECT_TRUE(arc->isOn(grips[3] + AcGeVector3d(1, -1, 0)));
    AcDbIntArray center;
    center.append(1);
    const AcGePoint3d oldCenter = arc->center();
    // arc is read again after this move, so the test relies on the grip edit changing the stored
    // path curve in place. Lifting the centre by 2 must shift the whole arc.
    ASSERT_EQ(arcPath.moveGripPointsAt(center, AcGeVector3d(0, 0, 2)), Acad::eOk);
    EXPECT_TRUE(arc->center().isEqualTo(oldCenter + AcGeVector3d(0, 0, 2)));
    // The profile's first point is still (0, -1, -1) after both arc edits.
    EXPECT_POINT_NEAR(static_cast<AcGePolyline3d*>(arcPath.curveArray()[0])->controlPointAt(0), 0,
                      -1, -1);
}

TEST_F(ExtrudedEditTest, SnapsTransformExplodeAndThePathPolyline) {
    Ov_Extruded solid =
        extrudedOf({squareProfile()}, {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                                       segment(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 4, 0)),
                                       segment(AcGePoint3d(10, 4, 0), AcGePoint3d(0, 4, 0))});
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    // Clears the result before each query and returns its count, so each check sees only the
    // points of that mode and marker. The pick points and view matrix are left at their defaults.
    auto snap = [&](AcDb::OsnapMode mode, Adesk::GsMarker marker) {
        snaps.setLogicalLength(0);
        EXPECT_EQ(solid.getOsnapPoints(mode, marker, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                       snaps, ids),
                  Acad::eOk);
        return snaps.length();
    };
    // With marker 2 the end snaps are the path's two ends: (0, 0, 0), where the first segment
    // starts, and (0, 4, 0), where the third ends. Marker 0 gives no end points at all.
    ASSERT_EQ(snap(AcDb::kOsModeEnd, 2), 2);
    EXPECT_POINT_NEAR(snaps[0], 0, 0, 0);
    EXPECT_POINT_NEAR(snaps[1], 0, 4, 0);
    EXPECT_EQ(snap(AcDb::kOsModeNode, 2), 7);
    EXPECT_EQ(snap(AcDb::kOsModePerp, 2), 0);
    EXPECT_EQ(snap(AcDb::kOsModeEnd, 0), 0);

    // Three joined straight segments become four vertices with no bulge. The caller owns and
    // deletes the returned polyline.
    AcDb2dPolyline* path = solid.pathArrayAsPoly2d();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->numVerts(), 4);
    for (int i = 0; i < path->numVerts(); ++i)
        EXPECT_EQ(path->vertexAt(i)->bulge(), 0.0);
    delete path;
    Ov_Extruded turn = extrudedOf({squareProfile()}, {quarterTurn()});
    path = turn.pathArrayAsPoly2d();
    ASSERT_EQ(path->numVerts(), 2);
    // A bulge is the tangent of a quarter of the included angle, so the 90 degree
    // counter-clockwise turn gives tan(π/8), about 0.414.
    EXPECT_NEAR(path->vertexAt(0)->bulge(), std::tan(kPi / 8), 1e-12);
    AcGePoint3d point;
    // The point at parameter 0.5, between the two vertices, lies on the arc, 5 from its centre
    // (10, 5, 0).
    ASSERT_EQ(path->getPointAtParam(0.5, point), Acad::eOk);
    EXPECT_NEAR(point.distanceTo(AcGePoint3d(10, 5, 0)), 5.0, 1e-9);
    delete path;
    // Clockwise seen from +z: the bulge turns the other way.
    Ov_Extruded clockwise = extrudedOf(
        {squareProfile()}, {new AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1),
                                              AcGeVector3d(1, 0, 0), 2.0, 0.0, kPi)});
    path = clockwise.pathArrayAsPoly2d();
    ASSERT_EQ(path->numVerts(), 2);
    // A half circle has an included angle of π, so the size of the bulge is tan(π/4) = 1. The
    // normal (0, 0, -1) makes the arc clockwise seen from +z, and so the sign is negative.
    EXPECT_NEAR(path->vertexAt(0)->bulge(), -1.0, 1e-12);
    delete path;
    // An empty sub-entity path gives the path as a new entity, here a 2D polyline for the planar
    // turn. The caller deletes it.
    AcDbEntity* subentity = turn.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDb2dPolyline::cast(subentity), nullptr);
    delete subentity;

    // After the lift by 3, marker 1 still gives two end snaps, the second now at (0, 4, 3).
    ASSERT_EQ(solid.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 3))), Acad::eOk);
    EXPECT_EQ(snap(AcDb::kOsModeEnd, 1), 2);
    EXPECT_POINT_NEAR(snaps[1], 0, 4, 3);
    AcDbVoidPtrArray parts;
    // Four parts come back: a 3D polyline first and a line last, whose end is the path's end
    // lifted by 3. The caller owns and deletes each part.
    ASSERT_EQ(solid.explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 4);
    EXPECT_NE(AcDb3dPolyline::cast(static_cast<AcDbEntity*>(parts[0])), nullptr);
    auto* last = AcDbLine::cast(static_cast<AcDbEntity*>(parts[3]));
    ASSERT_NE(last, nullptr);
    EXPECT_POINT_NEAR(last->endPoint(), 0, 4, 3);
    for (int i = 0; i < parts.length(); ++i)
        delete static_cast<AcDbEntity*>(parts[i]);
}

TEST_F(ExtrudedEditTest, SolidsHaveTheAnalyticVolumes) {
    // The arc cases' path is the 10-long segment plus the quarter turn of radius 5, about 17.854.
    const double length = 10.0 + 5.0 * kPi / 2;
    struct Case {
        const char* name;
        std::vector<AcGeCurve3d*> profile;
        // Whether the quarter turn is appended after the straight segment.
        bool withArc;
        // Profile area times path length. The slot's area is its 2 by 2 rectangle between the
        // lines plus two half discs of radius 1, which makes 4 + π.
        double volume;
    } cases[] = {
        {"square, straight", {squareProfile()}, false, 4.0 * 10},
        {"circle, straight", {unitCircleAcrossX()}, false, kPi * 10},
        {"circle, with an arc", {unitCircleAcrossX()}, true, kPi * length},
        {"square, with an arc", {squareProfile()}, true, 4.0 * length},
        // A slot of two half circles and two lines, closed at the fourth curve.
        {"slot, straight",
         {segment(AcGePoint3d(0, -1, -1), AcGePoint3d(0, 1, -1)),
          new AcGeCircArc3d(AcGePoint3d(0, 1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, -1),
                            1.0, 0.0, kPi),
          segment(AcGePoint3d(0, 1, 1), AcGePoint3d(0, -1, 1)),
          new AcGeCircArc3d(AcGePoint3d(0, -1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1),
                            1.0, 0.0, kPi)},
         false,
         (4.0 + kPi) * 10},
    };
    for (Case& c : cases) {
        AcArray<AcGeCurve3d*> curves, path;
        AcArray<int> densities, pathDensities;
        for (AcGeCurve3d* curve : c.profile)
            curves.append(curve);
        path.append(segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
        if (c.withArc)
            path.append(quarterTurn());
        // Densities are left empty. Every case's path starts with the segment from the origin
        // along +x.
        Ov_Extruded solid(curves, densities, path, pathDensities, 1.0, 0);
        AcDb3dSolid* made = solid.asAcDb3dSolid();
        ASSERT_NE(made, nullptr) << c.name;
        // The tolerance is relative, 1e-6 of the expected volume. For example, the circle with the
        // arc expects π·17.854 ≈ 56.09.
        EXPECT_NEAR(takeSolidVolume(made), c.volume, 1e-6 * c.volume) << c.name;
        EXPECT_TRUE(modelSpaceIds(db).empty()) << "the temporary path is erased";
    }

    // Tapered: no solid. Open outline: none. The hidden-view form adds no null.
    Ov_Extruded tapered = straightSquare(0.9);
    EXPECT_EQ(tapered.asAcDb3dSolid(), nullptr);
    AcArray<void*> entities;
    // This form appends nothing here, and entities stays empty so it can be reused below.
    tapered.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    EXPECT_TRUE(entities.isEmpty());
    Ov_Extruded open = extrudedOf({segment(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0))},
                                  {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
    EXPECT_EQ(open.asAcDb3dSolid(), nullptr);

    // A tapered object's region is extruded by the first segment's length, narrowing by the
    // angle that takes the profile's first point to its tapered place: a square frustum.
    AcDbVoidPtrArray square, regions;
    AcArray<AcGeCurve3d*> squareCurve;
    // The tapered solid still owns this curve; only the entities made from it are deleted below.
    squareCurve.append(tapered.curveArray()[0]);
    curveToEntities(square, squareCurve);
    ASSERT_EQ(AcDbRegion::createFromCurves(square, regions), Acad::eOk);
    ASSERT_EQ(regions.length(), 1);
    Ov_Extruded half = straightSquare(0.5);
    AcDb3dSolid* frustum = half.createExtrudeFromRegion(static_cast<AcDbRegion*>(regions[0]));
    ASSERT_NE(frustum, nullptr);
    const double top = 2.0 - 2.0 * std::sqrt(0.5); // each side moves in by 10 tan(angle)
    // A frustum's volume is h/3·(A1 + A2 + √(A1·A2)). With h = 10, A1 = 4 and A2 = top², √(A1·A2)
    // = 2·top, and top ≈ 0.586 gives about 18.38.
    EXPECT_NEAR(takeSolidVolume(frustum), 10.0 / 3.0 * (4.0 + top * top + 2.0 * top), 1e-6);
    delete static_cast<AcDbEntity*>(square[0]);
    delete static_cast<AcDbEntity*>(regions[0]);
    EXPECT_TRUE(modelSpaceIds(db).empty());

    // With the centre-line draw bit the path comes along as centre lines.
    ov_CustomDrawMode_set(0x1);
    Ov_Extruded plain = straightSquare(1.0);
    plain.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ov_CustomDrawMode_set(0);
    // entities was empty before this call, so both items come from it: the solid, then a line.
    ASSERT_EQ(entities.length(), 2);
    EXPECT_NE(AcDb3dSolid::cast(static_cast<AcDbEntity*>(entities[0])), nullptr);
    EXPECT_NE(AcDbLine::cast(static_cast<AcDbEntity*>(entities[1])), nullptr);
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
}

/* Paths that leave the world XY plane: the solid follows the path where it lies (the circle
 * across the path's start, so the volume is the circle's area times the path's length; arcs
 * of a path in no one plane are followed by chords), and the path sub-entity starts and ends
 * where the path does. */
TEST_F(ExtrudedEditTest, SolidsAlongPathsOutOfTheXYPlaneHaveAreaTimesLength) {
    // The length of a quarter circle of radius 5.
    const double quarter = 5.0 * kPi / 2;
    // The tilted plane: the XY plane turned 30 degrees about x and moved off the origin.
    const AcGeMatrix3d tilt = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                              AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d(1, 0, 0));
    // Moves a curve into the tilted plane in place and hands the same pointer back, so it can be
    // used inside the case list. In tilt the right-hand rotation acts first, then the move.
    const auto tilted = [&tilt](AcGeCurve3d* curve) {
        curve->transformBy(tilt);
        return curve;
    };
    std::vector<AcGeCurve3d*> helix;
    AcGePoint3dArray turns;
    double helixLength = 0.0;
    // Thirteen points over one full turn of radius 5, rising 10, give twelve chords. Each chord is
    // √((10·sin(π/12))² + (10/12)²) ≈ 2.719, so helixLength ≈ 32.63.
    for (int k = 0; k <= 12; ++k) {
        const double t = 2 * kPi * k / 12;
        turns.append(AcGePoint3d(5 * std::cos(t), 5 * std::sin(t), 10 * t / (2 * kPi)));
        if (k > 0)
            helixLength += turns[k].distanceTo(turns[k - 1]);
    }
    helix.push_back(new AcGePolyline3d(turns));
    struct Case {
        const char* name;
        AcGePoint3d start;
        AcGeVector3d direction; // of the path at its start
        // The radius of the circular profile, 0.5 for the helix and 1 elsewhere.
        double radius;
        std::vector<AcGeCurve3d*> path;
        AcGePoint3d end;
        double length;
        // The tolerance is relative. The last case allows 1e-3 because its arcs do not share one
        // plane and are followed by chords.
        double tolerance;
    } cases[] = {
        {"vertical run",
         AcGePoint3d(0, 0, 0),
         AcGeVector3d(0, 0, 1),
         1.0,
         {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10))},
         AcGePoint3d(0, 0, 10),
         10.0,
         1e-6},
        {"in a plane above the XY plane",
         AcGePoint3d(0, 0, 5),
         AcGeVector3d(1, 0, 0),
         1.0,
         {segment(AcGePoint3d(0, 0, 5), AcGePoint3d(10, 0, 5)),
          new AcGeCircArc3d(AcGePoint3d(10, 5, 5), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0),
                            5.0, 0.0, kPi / 2)},
         AcGePoint3d(15, 5, 5),
         10.0 + quarter,
         1e-6},
        {"helix-like polyline", turns[0], turns[1] - turns[0], 0.5, helix, turns.last(),
         helixLength, 1e-6},
        {"in a tilted plane",
         tilt * AcGePoint3d(0, 0, 0),
         tilt * AcGeVector3d(1, 0, 0),
         1.0,
         {tilted(segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))), tilted(quarterTurn()),
          tilted(segment(AcGePoint3d(15, 5, 0), AcGePoint3d(15, 15, 0)))},
         tilt * AcGePoint3d(15, 15, 0),
         20.0 + quarter,
         1e-6},
        {"climbing, bending over and turning sideways",
         AcGePoint3d(0, 0, 0),
         AcGeVector3d(0, 0, 1),
         1.0,
         {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10)),
          new AcGeCircArc3d(AcGePoint3d(5, 0, 10), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                            5.0, 0.0, kPi / 2),
          segment(AcGePoint3d(5, 0, 15), AcGePoint3d(10, 0, 15)),
          new AcGeCircArc3d(AcGePoint3d(10, 5, 15), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0),
                            5.0, 0.0, kPi / 2),
          segment(AcGePoint3d(15, 5, 15), AcGePoint3d(15, 15, 15))},
         AcGePoint3d(15, 15, 15),
         25.0 + 2 * quarter,
         1e-3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcArray<AcGeCurve3d*> curves, path;
        AcArray<int> densities, pathDensities;
        // A full circle centred at the path's start, with its normal along the path's first
        // direction, so it starts square to the path.
        curves.append(new AcGeCircArc3d(c.start, c.direction, c.radius));
        for (AcGeCurve3d* curve : c.path)
            path.append(curve);
        Ov_Extruded solid(curves, densities, path, pathDensities, 1.0, 0);
        const double area = kPi * c.radius * c.radius;
        // For example, the helix case expects π·0.25·32.63 ≈ 25.6.
        EXPECT_NEAR(takeSolidVolume(solid.asAcDb3dSolid()), area * c.length,
                    c.tolerance * area * c.length);
        EXPECT_TRUE(modelSpaceIds(db).empty()) << "the temporary path is erased";

        AcDbEntity* subentity = solid.subentPtr(AcDbFullSubentPath());
        // Only AcDbCurve is required here, because a path out of one plane need not give a 2D
        // polyline. Its ends must match the path's within 1e-9.
        auto* curve = AcDbCurve::cast(subentity);
        ASSERT_NE(curve, nullptr);
        AcGePoint3d start, end;
        ASSERT_EQ(curve->getStartPoint(start), Acad::eOk);
        ASSERT_EQ(curve->getEndPoint(end), Acad::eOk);
        EXPECT_LT(start.distanceTo(c.start), 1e-9);
        EXPECT_LT(end.distanceTo(c.end), 1e-9);
        delete subentity;
    }
}

TEST_F(ExtrudedEditTest, MeshConversionsCountTheirRingsAndFaces) {
    Ov_Extruded solid = straightSquare(1.0);
    // Reports 1 and adds exactly one entity to model space, the polygon mesh that is opened below.
    EXPECT_EQ(solid.copyAsMesh(), 1);
    std::vector<AcDbObjectId> ids = modelSpaceIds(db);
    ASSERT_EQ(ids.size(), 1u);
    AcDbPolygonMesh* mesh = nullptr;
    // Opened for read; it is closed before the next conversion.
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 3);
    EXPECT_EQ(mesh->nSize(), 5);
    mesh->close();

    // A full circle of stored density 5 takes the density asked: 12 steps, 13 points.
    AcArray<AcGeCurve3d*> curves, path;
    AcArray<int> densities, pathDensities;
    curves.append(unitCircleAcrossX());
    densities.append(5);
    path.append(segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    // A stored density of 5 for the one circle, and no path densities.
    Ov_Extruded round(curves, densities, path, pathDensities, 1.0, 0);
    AcArray<AcDbObjectId> made;
    // The third argument, 12, is used instead of the stored 5. The new mesh's id is appended to
    // made, which is then opened for read and closed.
    round.asAcDbPolyFaceMesh(AcGeVector3d(), 0, 12, made);
    ASSERT_EQ(made.length(), 1);
    AcDbPolyFaceMesh* faces = nullptr;
    ASSERT_EQ(acdbOpenObject(faces, made[0], AcDb::kForRead), Acad::eOk);
    // Three rings of 13 points each. A count taken from the stored density 5 would not match this.
    EXPECT_EQ(faces->numVertices(), 3 * 13);
    EXPECT_EQ(faces->numFaces(), 2 * 12 * 2);
    faces->close();
}

} // namespace
