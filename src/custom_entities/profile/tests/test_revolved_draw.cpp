/* Tests of the revolved profile solid's drawing and editing: sweep lists, rings, the on-axis
 * adjustment, the shell of a swept segment (ring points, face count, outline edges, rims),
 * the dispatch by draw mode and regeneration type, meshes, grips and snaps, transformation,
 * explosion and the mesh copy. */
#include <cmath>
#include <set>

#include "AcGeCircArc3d.h"
#include "cust_settings.h"
#include "cust_test_util.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_revolved.h"
#include "cust_angles.h"

namespace {

struct RevolvedDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Revolved::rxInit();
    }
    void TearDown() override {
        ov_CustomDrawMode_reset();
        ov_Cust_setAlternateHost(0);
        CustDrawTest::TearDown();
    }
};

/* A segment parallel to the z axis at radius 2, from z = 0.5 to 2.5, swept about the z axis
 * (from the origin to (0, 0, 3)). */
Ov_Revolved sweptSegment(double sweep, short meshDensity = 0, int density = 0) {
    AcArray<AcGeCurve3d*> curves;
    curves.append(new AcGeLineSeg3d(AcGePoint3d(2, 0, 0.5), AcGePoint3d(2, 0, 2.5)));
    AcArray<int> densities;
    densities.append(density);
    return Ov_Revolved(curves, densities, AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 3)),
                       sweep, meshDensity, 0, 0);
}

/* The two vertices of edge e of a triangle shell. */
std::pair<int, int> edgeVertices(const ovgi::Primitive& shell, int edge) {
    const int face = edge / 3, corner = edge % 3;
    return {shell.faceList[4 * face + 1 + corner], shell.faceList[4 * face + 1 + (corner + 1) % 3]};
}

TEST_F(RevolvedDrawTest, SweepListsRunFromStartToEnd) {
    AcGePoint3dArray points;
    const AcGeLineSeg3d segment(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 4));
    Ov_Revolved::getSweepList(nullptr, &segment, points, 0);
    ASSERT_EQ(points.length(), 2);
    EXPECT_POINT_NEAR(points[0], 1, 0, 0);

    // A 270 degree arc is scaled by the 90 degrees between its end radii: 2 segments; a count
    // given is used as it is.
    const AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 1.0,
                            0.0, 1.5 * kPi);
    points.setLogicalLength(0);
    Ov_Revolved::getSweepList(nullptr, &arc, points, 0);
    ASSERT_EQ(points.length(), 3);
    EXPECT_POINT_NEAR(points[0], 1, 0, 0);
    EXPECT_POINT_NEAR(points[2], 0, -1, 0);
    points.setLogicalLength(0);
    Ov_Revolved::getSweepList(nullptr, &arc, points, 3);
    EXPECT_EQ(points.length(), 4);

    // Rings: ring r is the list turned by r * sweep / M; M = 0 is the list itself.
    const Ov_Revolved revolved = sweptSegment(kPi / 2);
    AcGePoint3dArray sweepList = revolved.getSweepPoints(0);
    AcGePoint3dArray rings;
    revolved.getVertexList(sweepList, rings, 2);
    ASSERT_EQ(rings.length(), 6);
    EXPECT_POINT_NEAR(rings[2], std::sqrt(2.0), std::sqrt(2.0), 0.5);
    EXPECT_POINT_NEAR(rings[5], 0, 2, 2.5);
    revolved.getVertexList(sweepList, rings, 0);
    EXPECT_EQ(rings.length(), 2);

    // Points on the axis move 1e-5 off it: towards the next point, the last one away from the
    // point before it.
    AcGePoint3dArray onAxis;
    for (const AcGePoint3d& point :
         {AcGePoint3d(0, 0, 1), AcGePoint3d(3, 0, 1), AcGePoint3d(3, 0, 2), AcGePoint3d(0, 0, 2)})
        onAxis.append(point);
    revolved.adjustForPointsOnAxis(onAxis);
    EXPECT_POINT_NEAR(onAxis[0], 1e-5, 0, 1);
    EXPECT_POINT_NEAR(onAxis[1], 3, 0, 1);
    EXPECT_POINT_NEAR(onAxis[3], -1e-5, 0, 2);
}

TEST_F(RevolvedDrawTest, FullTurnOfASegmentDrawsACylinderShellWithItsOutline) {
    Ov_Revolved revolved = sweptSegment(2 * kPi);
    // Seen from +x: the outline runs along y = +2 and y = -2.
    const ovgi::DisplayList list = drawFrom(revolved, AcGePoint3d(10, 0, 0));
    const auto shells = ofKind(list, ovgi::PrimitiveKind::kShell);
    ASSERT_EQ(shells.size(), 1u);
    const ovgi::Primitive& shell = *shells[0];
    EXPECT_EQ(shell.traits.selectionMarker, 2);
    // 8 segments for a full circle without a deviation: 9 rings of 2 points, one quad of two
    // triangles per ring step.
    ASSERT_EQ(shell.points.size(), 18u);
    for (const AcGePoint3d& point : shell.points)
        EXPECT_NEAR(std::hypot(point.x, point.y), 2.0, 1e-9);
    ASSERT_EQ(shell.faceList.size(), 64u);
    ASSERT_EQ(shell.edgeVisibility.size(), 48u);
    ASSERT_EQ(shell.faceVisibility.size(), 16u);

    std::set<int> outline; // y of the visible edges along the profile
    int ringEdges = 0;
    for (int edge = 0; edge < 48; ++edge) {
        if (shell.edgeVisibility[edge] == 0)
            continue;
        const auto ends = edgeVertices(shell, edge);
        if (ends.first / 2 == ends.second / 2) {
            const AcGePoint3d& point = shell.points[ends.first];
            EXPECT_NEAR(point.x, 0.0, 1e-9);
            outline.insert(static_cast<int>(std::lround(point.y)));
        } else {
            ++ringEdges;
        }
    }
    EXPECT_EQ(outline, (std::set<int>{-2, 2}));
    // The circles traced by the segment's ends show, except along the last quad, whose edges
    // the outline rules never visit.
    EXPECT_EQ(ringEdges, 2 * 7);
}

TEST_F(RevolvedDrawTest, RingCountFollowsTheSweepAndRimsFollowTheirRule) {
    // A quarter turn: 8 x 1/4 = 2 ring steps, 4 triangles; a sweep of 0 draws no shell.
    Ov_Revolved quarter = sweptSegment(kPi / 2);
    const ovgi::DisplayList quarterList = drawFrom(quarter, AcGePoint3d(10, 0, 0));
    const auto shells = ofKind(quarterList, ovgi::PrimitiveKind::kShell);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]->faceList.size(), 16u);
    Ov_Revolved flat = sweptSegment(0.0);
    EXPECT_TRUE(drawFrom(flat, AcGePoint3d(10, 0, 0)).primitives.empty());

    // Rims, in the world shell of proxy graphics: full circles about the axis ends through the
    // sweep point nearest each end; for a partial sweep sector arcs traced by the profile's
    // first and last point.
    Ov_Revolved full = sweptSegment(2 * kPi);
    full.setRimsOn();
    auto list = drawFrom(full, AcGePoint3d(10, 0, 0), kAcGiSaveWorldDrawForProxy);
    auto circles = ofKind(list, ovgi::PrimitiveKind::kCircle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_POINT_NEAR(circles[0]->center, 0, 0, 0);
    EXPECT_NEAR(circles[0]->radius, std::sqrt(4.25), 1e-9);
    EXPECT_POINT_NEAR(circles[1]->center, 0, 0, 3);
    EXPECT_NEAR(circles[1]->radius, std::sqrt(4.25), 1e-9);
    EXPECT_EQ(circles[0]->traits.selectionMarker, 3);
    quarter.setStartRimOn();
    list = drawFrom(quarter, AcGePoint3d(10, 0, 0), kAcGiSaveWorldDrawForProxy);
    const auto arcs = ofKind(list, ovgi::PrimitiveKind::kCircularArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->arcType, kAcGiArcSector);
    EXPECT_NEAR(arcs[0]->radius, 2.0, 1e-9);
    EXPECT_NEAR(arcs[0]->sweepAngle, kPi / 2, 1e-9);
    EXPECT_EQ(full.lastRegenType(), kAcGiSaveWorldDrawForProxy);
}

TEST_F(RevolvedDrawTest, DrawModesChooseShellMeshAndCentreLine) {
    Ov_Revolved revolved = sweptSegment(kPi, 4, 1);
    const AcGePoint3d eye(10, 0, 0);
    const auto kinds = [](const ovgi::DisplayList& list) {
        std::multiset<ovgi::PrimitiveKind> found;
        for (const ovgi::Primitive& primitive : list.primitives)
            found.insert(primitive.kind);
        return found;
    };
    using Kinds = std::multiset<ovgi::PrimitiveKind>;
    const Kinds shellAndAxis = {ovgi::PrimitiveKind::kShell, ovgi::PrimitiveKind::kPolyline};

    ov_CustomDrawMode_set(0x3);
    EXPECT_EQ(kinds(drawFrom(revolved, eye)), shellAndAxis);
    EXPECT_EQ(kinds(drawFrom(revolved, eye, kAcGiRenderCommand)),
              Kinds{ovgi::PrimitiveKind::kShell});
    // A hide drawing starts every edge as silhouette, with DISPSILH on only while it draws.
    db->setDispSilh(false);
    const ovgi::DisplayList hidden = drawFrom(revolved, eye, kAcGiHideOrShadeCommand);
    EXPECT_EQ(kinds(hidden), shellAndAxis);
    EXPECT_FALSE(db->dispSilh());
    const auto shell = ofKind(hidden, ovgi::PrimitiveKind::kShell);
    EXPECT_NE(std::count(shell[0]->edgeVisibility.begin(), shell[0]->edgeVisibility.end(), 2), 0);

    ov_CustomDrawMode_set(0x1);
    const ovgi::DisplayList axis = drawFrom(revolved, eye);
    ASSERT_EQ(kinds(axis), Kinds{ovgi::PrimitiveKind::kPolyline});
    EXPECT_EQ(axis.primitives[0].traits.selectionMarker, 1);
    EXPECT_POINT_NEAR(axis.primitives[0].points[1], 0, 0, 3);

    // The mesh bit: meshes in every regeneration, no centre line. Ring r of the mesh is the
    // profile turned by r x sweep / meshDensity.
    ov_CustomDrawMode_set(0x11);
    const ovgi::DisplayList meshes = drawFrom(revolved, eye, kAcGiRenderCommand);
    ASSERT_EQ(kinds(meshes), Kinds{ovgi::PrimitiveKind::kMesh});
    EXPECT_EQ(meshes.primitives[0].rows, 5u);
    EXPECT_EQ(meshes.primitives[0].columns, 2u);
    EXPECT_POINT_NEAR(meshes.primitives[0].points[4], 0, 2, 0.5);
    const ovgi::DisplayList hiddenMesh = drawFrom(revolved, eye, kAcGiHideOrShadeCommand);
    ASSERT_EQ(hiddenMesh.primitives[0].edgeVisibility.size(), 2u * 4 + 1 * 5);

    // Outside the alternate host the world drawing leaves it to the viewport; inside it draws
    // the world shell.
    ovgi::DrawSettings worldOnly;
    worldOnly.hasViewport = false;
    ovgi::DisplayList world;
    ovgi::Recorder(world, worldOnly).draw(&revolved);
    EXPECT_TRUE(world.primitives.empty());
    EXPECT_EQ(revolved.lastRegenType(), kAcGiStandardDisplay);
    ov_Cust_setAlternateHost(1);
    ovgi::Recorder(world, worldOnly).draw(&revolved);
    EXPECT_EQ(ofKind(world, ovgi::PrimitiveKind::kShell).size(), 1u);

    // A negative mesh density counts as none: a mesh of a single row (the profile itself),
    // which the host draws as nothing.
    ov_Cust_setAlternateHost(0);
    revolved.setMeshDensity(-5);
    ov_CustomDrawMode_set(0x10);
    EXPECT_TRUE(drawFrom(revolved, eye).primitives.empty());
    AcGePoint3dArray single;
    revolved.getVertexList(revolved.getSweepPoints(0), single, revolved.meshDensity());
    EXPECT_EQ(single.length(), 2);
}

TEST_F(RevolvedDrawTest, GripsSnapsTransformExplodeAndMeshCopy) {
    AcArray<AcGeCurve3d*> curves;
    curves.append(new AcGeCircArc3d(AcGePoint3d(3, 0, 1), AcGeVector3d(0, 1, 0), 0.5));
    curves.append(new AcGeLineSeg3d(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 0, 2)));
    AcArray<int> densities;
    densities.append(4);
    densities.append(1);
    Ov_Revolved revolved(curves, densities,
                         AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 2)), kPi, 2, 0, 0);
    revolved.setDatabaseDefaults(db);

    // The same points for every snap mode: a circle's centre and its start and end (the same
    // point twice), a segment's ends.
    for (AcDb::OsnapMode mode : {AcDb::kOsModeEnd, AcDb::kOsModeCen, AcDb::kOsModeNear}) {
        AcGePoint3dArray snaps;
        AcDbIntArray ids;
        ASSERT_EQ(revolved.getOsnapPoints(mode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                          snaps, ids),
                  Acad::eOk);
        ASSERT_EQ(snaps.length(), 5);
        EXPECT_POINT_NEAR(snaps[0], 3, 0, 1);
        EXPECT_POINT_NEAR(snaps[1], snaps[2].x, snaps[2].y, snaps[2].z);
        EXPECT_POINT_NEAR(snaps[4], 5, 0, 2);
    }
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(revolved.getGripPoints(grips, modes, ids), Acad::eOk);
    EXPECT_EQ(grips.length(), 5);
    AcDbIntArray indices;
    indices.append(0);
    EXPECT_EQ(revolved.moveGripPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);

    ASSERT_EQ(revolved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 10, 0))), Acad::eOk);
    EXPECT_POINT_NEAR(revolved.axisStartPoint(), 0, 10, 0);
    EXPECT_POINT_NEAR(static_cast<const AcGeCircArc3d*>(revolved.curveArray()[0])->center(), 3, 10,
                      1);
    EXPECT_DOUBLE_EQ(revolved.sweep(), kPi);

    // Explosion: the axis line and the curves as host entities; in mesh mode nothing comes
    // back while one mesh per curve lands in model space.
    ov_CustomDrawMode_set(0x3);
    AcDbVoidPtrArray exploded;
    ASSERT_EQ(revolved.explode(exploded), Acad::eOk);
    ASSERT_EQ(exploded.length(), 3);
    EXPECT_NE(AcDbLine::cast(static_cast<AcDbEntity*>(exploded[0])), nullptr);
    for (int i = 0; i < exploded.length(); ++i)
        delete static_cast<AcDbEntity*>(exploded[i]);
    const auto modelSpaceMeshes = [this] {
        std::vector<std::pair<int, int>> sizes;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray ids = space->entityIds();
        space->close();
        for (int i = 0; i < ids.length(); ++i) {
            AcDbPolygonMesh* mesh = nullptr;
            if (acdbOpenObject(mesh, ids[i], AcDb::kForRead) == Acad::eOk) {
                sizes.emplace_back(mesh->mSize(), mesh->nSize());
                mesh->close();
            }
        }
        return sizes;
    };
    ov_CustomDrawMode_set(0x10);
    exploded.setLogicalLength(0);
    ASSERT_EQ(revolved.explode(exploded), Acad::eOk);
    EXPECT_EQ(exploded.length(), 0);
    const std::vector<std::pair<int, int>> meshes = {{3, 5}, {3, 2}};
    EXPECT_EQ(modelSpaceMeshes(), meshes);

    EXPECT_EQ(revolved.copyAsMesh(), 1);
    EXPECT_EQ(modelSpaceMeshes().size(), 4u);
}

} // namespace
