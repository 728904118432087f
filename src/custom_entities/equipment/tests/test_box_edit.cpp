/* Tests of the equipment box's edits (snaps, grips, stretching, extents, the axis line) and
 * conversions: solids against the prismatoid volume, polygon and polyface meshes in model
 * space, the flat copy of the view, and the section-command and proxy drawings. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "cust_test_util.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_box.h"
#include "ov_cust_settings.h"

namespace {

struct BoxEditTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Box::rxInit();
    }
    DrawModeKeeper drawModeKept;
};

Ov_Box box(const AcGePoint3d& base, double baseWidth, double baseLength, const AcGePoint3d& top,
           double topWidth, double topLength, const AcGeVector3d& offset = AcGeVector3d(),
           double rotation = 0.0) {
    return Ov_Box(base, baseWidth, baseLength, top, topWidth, topLength, offset, rotation, 6, 3, 0,
                  0);
}

/* The example cuboid: base 2 x 4 at the origin, top at (0, 0, 3), widths along x. */
Ov_Box offsetCuboid(const AcGeVector3d& offset = AcGeVector3d()) {
    return box(AcGePoint3d(0, 0, 0), 2, 4, AcGePoint3d(0, 0, 3), 2, 4, offset);
}

/* How often the point is in the array (within 1e-9). */
int occurrences(const AcGePoint3dArray& points, const AcGePoint3d& point) {
    int count = 0;
    for (int i = 0; i < points.length(); ++i)
        count += points[i].distanceTo(point) < 1e-9 ? 1 : 0;
    return count;
}

TEST_F(BoxEditTest, SnapsOnTheBodyAndOnTheAxis) {
    const Ov_Box body = offsetCuboid(AcGeVector3d(1, 0, 0));
    AcGePoint3dArray vertices;
    body.getVertexList(&vertices);
    for (Adesk::GsMarker marker : {1, 2}) {
        const AcGePoint3dArray ends = snapPointsOf(body, AcDb::kOsModeEnd, marker);
        ASSERT_EQ(ends.length(), 24);
        for (int corner : {0, 1, 3, 4, 6, 7, 9, 10}) {
            EXPECT_EQ(occurrences(ends, vertices[corner]), 3) << corner;
        }
        const AcGePoint3dArray nodes = snapPointsOf(body, AcDb::kOsModeNode, marker);
        ASSERT_EQ(nodes.length(), 2);
        EXPECT_POINT_NEAR(nodes[1], 1, 0, 3);
        EXPECT_EQ(snapPointsOf(body, AcDb::kOsModeQuad, marker).length(), 0);
        EXPECT_EQ(snapPointsOf(body, AcDb::kOsModeEnd, 0).length(), 0);
    }
    const AcGePoint3dArray middles = snapPointsOf(body, AcDb::kOsModeMid, 2);
    ASSERT_EQ(middles.length(), 12);
    EXPECT_POINT_NEAR(middles[0], 1, -2, 3);     // the first top edge, T1 to T0
    EXPECT_POINT_NEAR(middles[11], 1.5, 2, 1.5); // the last side edge, T2 to B2
    const AcGePoint3dArray axisMiddle = snapPointsOf(body, AcDb::kOsModeMid, 1);
    ASSERT_EQ(axisMiddle.length(), 1);
    EXPECT_POINT_NEAR(axisMiddle[0], 0.5, 0, 1.5);
    EXPECT_EQ(snapPointsOf(body, AcDb::kOsModeCen, 1).length(), 0);
    ASSERT_EQ(snapPointsOf(body, AcDb::kOsModeCen, 2).length(), 1);

    /* Perpendicular from the last point onto the unbounded lines; nearest to the pick point
     * seen along the view direction (the third row of the view transform). */
    const Ov_Box straight = offsetCuboid();
    const AcGePoint3dArray foot = snapPointsOf(straight, AcDb::kOsModePerp, 1, {}, {5, 0, 7});
    ASSERT_EQ(foot.length(), 1);
    EXPECT_POINT_NEAR(foot[0], 0, 0, 7);
    const AcGePoint3dArray feet = snapPointsOf(straight, AcDb::kOsModePerp, 2, {}, {5, 0, 1});
    ASSERT_EQ(feet.length(), 12);
    EXPECT_POINT_NEAR(feet[0], 5, -2, 3);
    AcGeMatrix3d view;
    view(2, 0) = 1.0;
    view(2, 1) = 0.0;
    view(2, 2) = 1.0;
    const AcGePoint3dArray near = snapPointsOf(straight, AcDb::kOsModeNear, 2, {0, 5, 0}, {}, view);
    ASSERT_EQ(near.length(), 12);
    EXPECT_POINT_NEAR(near[0], 3, -2, 3);
    const AcGePoint3dArray nearAxis = snapPointsOf(body, AcDb::kOsModeNear, 1, {0, 5, 4}, {}, view);
    ASSERT_EQ(nearAxis.length(), 1);
    EXPECT_POINT_NEAR(nearAxis[0], 2, 0, 6); // on the line through base and top + offset
}

TEST_F(BoxEditTest, GripsAndStretchMoveAsTheirIndicesSay) {
    const Ov_Box body = offsetCuboid(AcGeVector3d(1, 0, 0));
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(body.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_POINT_NEAR(grips[0], 0, 0, 0);
    EXPECT_POINT_NEAR(grips[1], 1, 0, 3);
    EXPECT_POINT_NEAR(grips[2], 0.5, 0, 1.5);
    EXPECT_EQ(modes.length() + ids.length(), 0);

    const AcGeVector3d by(0, 1, 0);
    struct Move {
        std::vector<int> indices;
        bool baseMoves, topMoves;
    } moves[] = {
        {{}, false, false},        {{0}, true, false},   {{1}, false, true},
        {{2}, true, true},         {{7}, true, true},    {{0, 1}, true, false},
        {{1, 0}, false, true},     {{0, 2}, true, true}, {{2, 1}, true, true},
        {{0, 1, 2}, false, false},
    };
    for (const Move& move : moves) {
        Ov_Box moved = body;
        AcDbIntArray indices;
        for (int index : move.indices)
            indices.append(index);
        EXPECT_EQ(moved.moveGripPointsAt(indices, by), Acad::eOk);
        const std::string name = ::testing::PrintToString(move.indices);
        EXPECT_EQ(moved.basePoint(), move.baseMoves ? AcGePoint3d(0, 1, 0) : AcGePoint3d(0, 0, 0))
            << name;
        EXPECT_EQ(moved.topPoint(), move.topMoves ? AcGePoint3d(0, 1, 3) : AcGePoint3d(0, 0, 3))
            << name;
        EXPECT_EQ(moved.offset(), AcGeVector3d(1, 0, 0)) << name;
        EXPECT_EQ(moved.baseWidth(), 2.0) << name;
    }

    AcGePoint3dArray stretch;
    ASSERT_EQ(body.getStretchPoints(stretch), Acad::eOk);
    AcGePoint3dArray vertices;
    body.getVertexList(&vertices);
    EXPECT_EQ(stretch, vertices);

    /* A window round corner T2 catches vertices 9, 12 and 13: the whole box moves. A zero
     * offset or no index changes nothing. */
    AcDbIntArray t2;
    for (int index : {9, 12, 13})
        t2.append(index);
    Ov_Box stretched = body;
    EXPECT_EQ(stretched.moveStretchPointsAt(t2, by), Acad::eOk);
    EXPECT_EQ(stretched.basePoint(), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(stretched.topPoint(), AcGePoint3d(0, 1, 3));
    EXPECT_EQ(stretched.moveStretchPointsAt(t2, AcGeVector3d()), Acad::eOk);
    EXPECT_EQ(stretched.moveStretchPointsAt(AcDbIntArray(), by), Acad::eOk);
    EXPECT_EQ(stretched.basePoint(), AcGePoint3d(0, 1, 0));
    AcDbIntArray lone;
    lone.append(10); // corner B2 stands once in the list
    EXPECT_EQ(stretched.moveStretchPointsAt(lone, by), Acad::eOk);
    EXPECT_EQ(stretched.topPoint(), AcGePoint3d(0, 2, 3));
}

TEST_F(BoxEditTest, ExtentsAndTheAxisLine) {
    Ov_Box body = offsetCuboid(AcGeVector3d(1, 0, 0));
    AcDbExtents extents;
    ASSERT_EQ(body.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), -1, -2, 0);
    EXPECT_POINT_NEAR(extents.maxPoint(), 2, 2, 3);

    body.setColorIndex(5);
    AcDbEntity* axis = body.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbLine::cast(axis), nullptr);
    EXPECT_EQ(AcDbLine::cast(axis)->startPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(AcDbLine::cast(axis)->endPoint(), AcGePoint3d(0, 0, 3)); // without the offset
    EXPECT_EQ(axis->colorIndex(), 5);
    delete axis;
}

/* The prismatoid formula h/6 (A1 + 4 Am + A2), h the height of the top plane over the base
 * plane along the axis. */
double prismatoidVolume(const Ov_Box& box) {
    const AcGeVector3d axis = box.getNormal();
    const double height = (box.topPoint() + box.offset() - box.basePoint()).dotProduct(axis);
    const double middle =
        (box.baseWidth() + box.topWidth()) / 2.0 * (box.baseLength() + box.topLength()) / 2.0;
    return height / 6.0 *
           (box.baseWidth() * box.baseLength() + 4.0 * middle + box.topWidth() * box.topLength());
}

TEST_F(BoxEditTest, SolidsHaveThePrismatoidVolume) {
    AcDbExtents extents;
    EXPECT_NEAR(takeSolidVolume(offsetCuboid().asAcDb3dSolid(), &extents), 24.0, 1e-6);
    EXPECT_POINT_NEAR(extents.minPoint(), -1, -2, 0);
    EXPECT_POINT_NEAR(extents.maxPoint(), 1, 2, 3);

    const Ov_Box boxes[] = {
        box({0, 0, 0}, 4, 2, {0, 0, 5}, 1, 0.5),                         // tapered
        box({0, 0, 0}, 2, 2, {0, 0, 3}, 2, 2, {1.5, -0.5, 0}),           // eccentric
        box({1, 2, 3}, 3, 2, {2, 4, 7}, 1.5, 0.5, {0.5, -0.25, 0}, 0.3), // slanted, turned
        box({0, 0, 0}, 0, 4, {0, 0, 3}, 2, 4),                           // no base width
        box({0, 0, 0}, 2, 0, {0, 0, 3}, 2, 4, {0, 1, 0}),                // no base length
        box({0, 0, 0}, 2, 4, {0, 0, 3}, 0, 4, {2, 0, 0}),                // a wedge, off centre
    };
    for (const Ov_Box& each : boxes) {
        AcDbExtents box;
        EXPECT_NEAR(takeSolidVolume(each.asAcDb3dSolid(), &box), prismatoidVolume(each), 1e-6)
            << each.baseWidth() << " x " << each.baseLength() << " to " << each.topWidth() << " x "
            << each.topLength();
        AcDbExtents expected;
        EXPECT_EQ(each.getGeomExtents(expected), Acad::eOk);
        EXPECT_LT(box.minPoint().distanceTo(expected.minPoint()), 1e-6);
        EXPECT_LT(box.maxPoint().distanceTo(expected.maxPoint()), 1e-6);
    }

    AcArray<void*> entities;
    offsetCuboid().asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 1);
    EXPECT_NEAR(takeSolidVolume(static_cast<AcDb3dSolid*>(entities[0])), 24.0, 1e-6);
    EXPECT_NEAR(takeSolidVolume(offsetCuboid().asAcDb3dSolid(3, AcDbObjectId::kNull)), 24.0, 1e-6);

    /* A reference vector leaning off square by the last bits of coordinates far out is made
     * square: the box has its solid. */
    Ov_Box leaning = offsetCuboid();
    leaning.setRefVec(AcGeVector3d(1, 0, 1e-8));
    EXPECT_NEAR(takeSolidVolume(leaning.asAcDb3dSolid()), 24.0, 1e-6);

    /* Boxes without a body have no solid. */
    Ov_Box skew = offsetCuboid();
    skew.setRefVec(AcGeVector3d(1, 0, 1));
    for (const Ov_Box& none : {box({0, 0, 0}, 2, 4, {0, 0, 0}, 2, 4),
                               box({0, 0, 0}, 0, 4, {0, 0, 3}, 0, 4), Ov_Box(), skew})
        EXPECT_EQ(none.asAcDb3dSolid(), nullptr);
}

TEST_F(BoxEditTest, PolygonAndPolyfaceMeshesInModelSpace) {
    Ov_Box body = offsetCuboid(AcGeVector3d(1, 0, 0));
    body.setMDensity(10);
    body.setNDensity(7);
    const size_t before = modelSpaceIds(db).size();
    EXPECT_EQ(body.copyAsMesh(), 1);
    std::vector<AcDbObjectId> after = modelSpaceIds(db);
    ASSERT_EQ(after.size(), before + 1);
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, after.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), 6);
    EXPECT_EQ(mesh->nSize(), 3);
    EXPECT_EQ(mesh->numVertices(), 18);
    EXPECT_FALSE(mesh->isMClosed() || mesh->isNClosed());
    mesh->close();

    AcArray<AcDbObjectId> ids;
    body.asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), 1, 16, ids);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* faces = nullptr;
    ASSERT_EQ(acdbOpenObject(faces, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(faces->numVertices(), 18);
    ASSERT_EQ(faces->numFaces(), 6);
    Adesk::Int16 numbers[4];
    for (Adesk::UInt16 corner = 0; corner < 4; ++corner)
        faces->faceAt(0)->getVertexAt(corner, numbers[corner]);
    EXPECT_EQ(std::vector<Adesk::Int16>(numbers, numbers + 4),
              (std::vector<Adesk::Int16>{5, 2, 1, 4})); // the front face, 1-based, all visible
    faces->close();

    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(body.copyAsMesh(), 0); // no model space to add it to
    AcArray<AcDbObjectId> none;
    body.asAcDbPolyFaceMesh(16, none);
    EXPECT_EQ(none.length(), 0);
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(BoxEditTest, FlatViewCopyProjectsTheEdgesOntoTheViewPlane) {
    /* Seen along the axis the four side edges have no projection. */
    AcArray<void*> curves;
    EXPECT_EQ(offsetCuboid().copyAs2DView(curves, AcGePlane()), Acad::eOk);
    EXPECT_EQ(curves.length(), 8);
    for (int i = 0; i < curves.length(); ++i) {
        auto* line = static_cast<AcDbLine*>(curves[i]);
        EXPECT_EQ(line->database(), nullptr);
        EXPECT_NEAR(line->startPoint().z, 0.0, 1e-12);
        delete line;
    }

    /* A box lying along y, seen from above (the stand-in user interface's view along z):
     * its lengths run along z, so four of its edges are seen end-on. */
    custUi<void (*)(int)>("ovtestCustUi_setViewDirMissing");
    for (int word : {OV_CUSTDRAW_WIREFRAME, OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_CENTERLINE}) {
        ov_CustomDrawMode_set(word);
        const Ov_Box lying = box({0, 0, 5}, 2, 1, {0, 4, 5}, 2, 1);
        const size_t before = modelSpaceIds(db).size();
        EXPECT_EQ(lying.copyAs2DView(), 1);
        const std::vector<AcDbObjectId> after = modelSpaceIds(db);
        const bool centreLine = (word & OV_CUSTDRAW_CENTERLINE) != 0;
        ASSERT_EQ(after.size(), before + (centreLine ? 9 : 8));
        for (size_t i = before; i < after.size(); ++i) {
            AcDbLine* line = nullptr;
            ASSERT_EQ(acdbOpenObject(line, after[i], AcDb::kForRead), Acad::eOk);
            EXPECT_NEAR(line->startPoint().z, 0.0, 1e-12);
            EXPECT_NEAR(line->endPoint().z, 0.0, 1e-12);
            if (centreLine && i == before) { // the centre line comes first, on the current layer
                EXPECT_EQ(line->layerId(), db->clayer());
                EXPECT_EQ(line->colorIndex(), ov_Cust_getCenterLineColor());
                EXPECT_POINT_NEAR(line->endPoint(), 0, 4, 0);
            }
            line->close();
        }
        AcArray<void*> hidden;
        lying.getAcDbCenterlineForHide(AcGeVector3d(0, 0, 1), hidden);
        EXPECT_EQ(hidden.length(), 0);
    }
}

TEST_F(BoxEditTest, SectionCommandDrawsTheHollowedSolidAndCopiesShareNoDrawables) {
    Ov_Box body = offsetCuboid();
    ovgi::DisplayList plain;
    ovgi::Recorder(plain, settings).draw(&body);
    EXPECT_EQ(body.drawables().length(), 0); // an ordinary drawing builds none

    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    EXPECT_NEAR(drawSectionTwice(body, true), 24.0 - 1.9998 * 3.9998 * 2.9998,
                1e-6); // walls 0.0001 thick

    Ov_Box copy(body);
    EXPECT_EQ(copy.drawables().length(), 0);
    Ov_Box assigned = offsetCuboid();
    ovgi::DisplayList again;
    ovgi::Recorder(again, settings).draw(&assigned);
    ASSERT_EQ(assigned.drawables().length(), 1);
    assigned = body;
    EXPECT_EQ(assigned.drawables().length(), 0);

    Ov_Box flat; // no body: nothing to draw, nothing kept
    ovgi::DisplayList empty;
    ovgi::Recorder(empty, settings).draw(&flat);
    EXPECT_TRUE(empty.primitives.empty());
    EXPECT_EQ(flat.drawables().length(), 0);
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
}

TEST_F(BoxEditTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    Ov_Box body = offsetCuboid();
    body.setMDensity(9);
    for (Adesk::Int16 save : {0, 1}) {
        const ovgi::DisplayList list = proxyGraphicsOf(body, save);
        ASSERT_EQ(list.primitives.size(), save == 1 ? 1u : 0u);
        if (save == 1) {
            EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kMesh);
            EXPECT_EQ(list.primitives[0].rows, 6u);
            EXPECT_EQ(list.primitives[0].columns, 3u);
            EXPECT_EQ(list.primitives[0].edgeVisibility,
                      std::vector<Adesk::UInt8>(27, kAcGiVisible));
        }
    }
}

} // namespace
