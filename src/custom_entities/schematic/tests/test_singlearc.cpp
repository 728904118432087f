/* Tests of the single-line bend: its filing with embedded entities and its positional DXF
 * radii, grips, stretch, snaps, extents, the sub-entity arc, the solid, its drawing and the
 * back shell it lends the round elbow. */
#include <cmath>

#include "cust_embedded.h"
#include "cust_test_util.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_geio.h"
#include "db_line.h"
#include "db_meshvertex.h"
#include "db_polyfacemesh.h"
#include "entity_test_util.h"
#include "ov_singlearc.h"
#include "ov_torus.h"

namespace {

struct SingleArcTest : ::testing::Test {
    void SetUp() override {
        Ov_SingleArc::rxInit();
        AcDbLine::desc();
    }
};

/* The quarter bend about the origin from (10, 0, 0) to (0, 10, 0). */
Ov_SingleArc quarterSingleArc(short drawStyle = 0) {
    return Ov_SingleArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 10.0,
                        0.0, M_PI / 2.0, 1.0, 2.0, 0.25, 0.5, 1.5, drawStyle);
}

TEST_F(SingleArcTest, FilesInBothFilersWithTheRadiiByPosition) {
    const Ov_SingleArc bend = quarterSingleArc(0xA0);
    checkBothFilers(bend, [](const Ov_SingleArc& read) {
        EXPECT_DOUBLE_EQ(read.startRadius(), 1.0);
        EXPECT_DOUBLE_EQ(read.endRadius(), 2.0);
        EXPECT_DOUBLE_EQ(read.lineRadius(), 0.25);
        EXPECT_DOUBLE_EQ(read.hideRadius(), 0.5);
        EXPECT_DOUBLE_EQ(read.physRadius(), 1.5);
        EXPECT_DOUBLE_EQ(read.radius(), 10.0);
        EXPECT_EQ(read.drawStyle(), 0xA0);
    });
    expectCutRecordsRefused<Ov_SingleArc>(dwgBytes(bend));
    expectOutsideReaderFinds(
        {new Ov_SingleArc(bend)},
        {_T("OV_SINGLEARC:Ov_SingleArc:280,10,210,11,40,50,51,40,40,40,40,40,170")});

    /* A group out of its place is refused, not read into the wrong field. */
    AcDbDxfFiler filer;
    ASSERT_EQ(bend.AcDbEntity::dxfOutFields(&filer), Acad::eOk);
    filer.writeString(100, _T("Ov_SingleArc"));
    filer.writeUInt8(280, 0);
    ASSERT_EQ(AcGeDxfIO::outFields(&filer,
                                   AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0)),
              Acad::eOk);
    filer.writeDouble(40, 1.0);
    filer.writeInt16(170, 3);
    filer.rewind();
    Ov_SingleArc read;
    EXPECT_EQ(read.dxfInFields(&filer), Acad::eBadDxfSequence);
    EXPECT_DOUBLE_EQ(read.startRadius(), 1.0);
    EXPECT_EQ(read.drawStyle(), 0);

    /* Embedded entities come back in DWG and move with the bend. */
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcArray<AcDbEntity*> drawables;
    drawables.append(&line);
    AcDbDwgFiler out;
    Ov_SingleArc().AcDbEntity::dwgOutFields(&out);
    out.writeUInt8(0);
    ASSERT_EQ(ov_Cust_dwgOutEmbedded(&out, drawables), Acad::eOk);
    ASSERT_EQ(AcGeDwgIO::outFields(&out, AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1),
                                                       AcGeVector3d(1, 0, 0), 10.0, 0.0, 1.0)),
              Acad::eOk);
    for (double radius : {1.0, 2.0, 0.25, 0.5, 1.5})
        out.writeDouble(radius);
    out.writeInt16(0x80);
    const std::vector<unsigned char> bytes = out.bytes();
    Ov_SingleArc withLine;
    ASSERT_EQ(readDwg(withLine, bytes), Acad::eOk);
    ASSERT_EQ(withLine.drawables().length(), 1);
    EXPECT_EQ(dwgBytes(withLine), bytes);
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(0, 0, 2));
    withLine.transformBy(shift);
    EXPECT_POINT_NEAR(AcDbLine::cast(withLine.drawables()[0])->endPoint(), 1, 0, 2);
    EXPECT_POINT_NEAR(withLine.centerPoint(), 0, 0, 2);
}

TEST_F(SingleArcTest, GripsStretchAndSnaps) {
    Ov_SingleArc bend = quarterSingleArc();
    EXPECT_DOUBLE_EQ(bend.sweep(), M_PI / 2.0);
    AcGePoint3dArray grips = gripPointsOf(bend);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_POINT_NEAR(grips[0], 0, 0, 0);
    EXPECT_POINT_NEAR(grips[1], 10, 0, 0);
    EXPECT_POINT_NEAR(grips[2], 0, 10, 0);

    ASSERT_EQ(bend.moveGripPointsAt(indexArray({0}), AcGeVector3d(5, 0, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(bend.centerPoint(), 5, 0, 0);
    grips = gripPointsOf(bend);
    EXPECT_POINT_NEAR(grips[2], 5, 10, 0);

    /* An end grip re-fits the arc through the moved end, the midpoint and the other end: the
     * new arc keeps its start and midpoint, ends at the moved point, and does not pass
     * through the old centre. */
    Ov_SingleArc fit = quarterSingleArc();
    const AcGePoint3d middle(10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0);
    ASSERT_EQ(fit.moveGripPointsAt(indexArray({2, 0}), AcGeVector3d(0, 2, 0)), Acad::eOk);
    grips = gripPointsOf(fit);
    EXPECT_POINT_NEAR(grips[1], 10, 0, 0);
    EXPECT_POINT_NEAR(grips[2], 0, 12, 0);
    EXPECT_NEAR(grips[0].distanceTo(middle), fit.radius(), 1e-9);
    EXPECT_GT(fit.radius(), 1.0);

    /* Stretch: one index acts as the end's grip on a stretchable bend; without the bit any
     * stretch translates. */
    Ov_SingleArc stretchable = quarterSingleArc(0x20);
    ASSERT_EQ(stretchable.moveStretchPointsAt(indexArray({1}), AcGeVector3d(0, 2, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(gripPointsOf(stretchable)[2], 0, 12, 0);
    EXPECT_POINT_NEAR(gripPointsOf(stretchable)[1], 10, 0, 0);
    Ov_SingleArc fixed = quarterSingleArc();
    ASSERT_EQ(fixed.moveStretchPointsAt(indexArray({1}), AcGeVector3d(0, 2, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(gripPointsOf(fixed)[1], 10, 2, 0);
    EXPECT_POINT_NEAR(gripPointsOf(fixed)[2], 0, 12, 0);

    const AcGePoint3d pick(5, 5, 0);
    EXPECT_EQ(snapPointsOf(quarterSingleArc(), AcDb::kOsModeEnd, 1, pick).length(), 2);
    EXPECT_EQ(snapPointsOf(quarterSingleArc(), AcDb::kOsModeMid, 1, pick).length(), 0);
    EXPECT_EQ(snapPointsOf(quarterSingleArc(), AcDb::kOsModeCen, 1, pick).length(), 0);
}

TEST_F(SingleArcTest, ExtentsSubEntityAndSolid) {
    const Ov_SingleArc bend = quarterSingleArc();
    AcDbExtents extents;
    ASSERT_EQ(bend.getGeomExtents(extents), Acad::eOk);
    /* A circle of radius 1 about (10, 0, 0) across y and one of radius 2 about (0, 10, 0)
     * across x. */
    EXPECT_POINT_NEAR(extents.minPoint(), 0, 0, -2);
    EXPECT_POINT_NEAR(extents.maxPoint(), 11, 12, 2);

    /* The sub-entity lies on the bend whatever its plane. */
    const Ov_SingleArc tilted(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1),
                              4.0, 0.0, M_PI / 3.0, 1, 1, 0.25, 0.5, 1, 0);
    AcDbEntity* sub = tilted.subentPtr(AcDbFullSubentPath());
    auto* arc = AcDbArc::cast(sub);
    ASSERT_NE(arc, nullptr);
    AcGePoint3d start, end;
    ASSERT_EQ(arc->getStartPoint(start), Acad::eOk);
    ASSERT_EQ(arc->getEndPoint(end), Acad::eOk);
    const AcGePoint3dArray grips = gripPointsOf(tilted);
    EXPECT_POINT_NEAR(start, grips[1].x, grips[1].y, grips[1].z);
    EXPECT_POINT_NEAR(end, grips[2].x, grips[2].y, grips[2].z);
    delete sub;

    /* The round elbow of the line radius: Pappus gives pi r^2 R sweep. */
    EXPECT_NEAR(takeSolidVolume(bend.asAcDb3dSolid()), M_PI * 0.0625 * 10.0 * M_PI / 2.0, 1e-4);

    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, r[3] = {1, 0, 0};
    Ov_SingleArc* made = ov_SingleArc_new(c, n, r, 10, 0, 1, 1, 2, 0.25, 0.5, 1.5, 0x20);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isStretchable(), 1);
    delete made;
    EXPECT_EQ(ov_SingleArc_new(c, nullptr, r, 10, 0, 1, 1, 2, 0.25, 0.5, 1.5, 0), nullptr);
    EXPECT_TRUE(listsInOrder(listingOf(bend), {"Version No       : 0"}));
}

struct SingleArcDrawTest : ZeroDrawModeTest<Ov_SingleArc> {};

/* The distance of the point from the quarter bend's centre line (radius 10 about the origin in
 * the xy plane). */
double fromCentreLine(const AcGePoint3d& point) {
    return std::hypot(std::hypot(point.x, point.y) - 10.0, point.z);
}

TEST_F(SingleArcDrawTest, TubeMeshFromStartToEnd) {
    Ov_SingleArc bend = quarterSingleArc();
    const ovgi::DisplayList list = drawEntity(bend);
    ASSERT_EQ(primitiveOutline(list), "M2");
    const ovgi::Primitive& mesh = list.primitives[0];
    /* 8 segments round the tube and 8 round the bend circle: two steps over the quarter. */
    EXPECT_EQ(mesh.points.size(), 3u * 9u);
    for (const AcGePoint3d& point : mesh.points)
        EXPECT_NEAR(fromCentreLine(point), 0.25, 1e-9);
    EXPECT_NEAR(mesh.points.front().distanceTo(AcGePoint3d(10, 0, 0)), 0.25, 1e-9);
    EXPECT_NEAR(mesh.points.back().distanceTo(AcGePoint3d(0, 10, 0)), 0.25, 1e-9);

    /* Proxy graphics go through the round elbow; the drawing that does not save them has
     * none. */
    EXPECT_TRUE(proxyGraphicsOf(bend, 0).primitives.empty());
}

TEST_F(SingleArcDrawTest, ShadedViewsAddTheBackShell) {
    useRenderMode(AcGsView::kFlatShaded);
    Ov_SingleArc bend = quarterSingleArc();
    const ovgi::DisplayList shaded = drawEntity(bend);
    ASSERT_EQ(primitiveOutline(shaded), "M2 S2");
    const ovgi::Primitive& back = shaded.primitives[1];
    EXPECT_EQ(back.traits.color.colorIndex(), 0);
    for (const AcGePoint3d& point : back.points) {
        EXPECT_NEAR(fromCentreLine(point), 0.5, 1e-9);
        EXPECT_LE(point.z, 1e-9); // the far side, seen from above
    }
    /* A hide radius not above the line radius keeps no triangle of the back shell. */
    Ov_SingleArc thin(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 10.0, 0.0,
                      M_PI / 2.0, 1.0, 2.0, 0.25, 0.25, 1.5, 0);
    EXPECT_EQ(primitiveOutline(drawEntity(thin)), "M2");

    /* A shaded view that is no host window: the near half tube, the end circles, the back
     * shell; no mesh. */
    settings.view.windowId = 0xFFFF;
    acgsGetGsView(0xFFFF, true)->setMode(AcGsView::kFlatShaded);
    const ovgi::DisplayList outside = drawEntity(bend);
    EXPECT_EQ(ofKind(outside, ovgi::PrimitiveKind::kMesh).size(), 0u);
    const auto shells = ofKind(outside, ovgi::PrimitiveKind::kShell);
    ASSERT_EQ(shells.size(), 2u);
    for (const AcGePoint3d& point : shells[0]->points) {
        EXPECT_NEAR(fromCentreLine(point), 0.25, 1e-9);
        /* The near side, its plane turned a little off the view along the normal. */
        EXPECT_GE(point.z, -0.25 * std::sin(0.005) - 1e-9);
    }
    const auto circles = ofKind(outside, ovgi::PrimitiveKind::kCircle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_POINT_NEAR(circles[0]->center, 10, 0, 0);
    EXPECT_POINT_NEAR(circles[1]->center, 0, 10, 0);
}

TEST_F(SingleArcDrawTest, HiddenLineMeshesAreTheTubeHalvesAndTheBackShell) {
    const Ov_SingleArc bend = quarterSingleArc();
    AcArray<AcDbObjectId> ids;
    bend.asAcDbPolyFaceMesh(AcGeVector3d(1, 1, 1).normal(), AcDbObjectId::kNull, 0, 8, ids);
    ASSERT_EQ(ids.length(), 3);
    const double radii[3] = {0.25, 0.25, 0.5};
    double zSum[2] = {0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        AcDbPolyFaceMesh* mesh = nullptr;
        ASSERT_EQ(acdbOpenObject(mesh, ids[i], AcDb::kForRead), Acad::eOk);
        EXPECT_GT(mesh->numFaces(), 0);
        for (int v = 0; v < mesh->numVertices(); ++v) {
            const AcGePoint3d point = mesh->vertexAt(v)->position();
            EXPECT_NEAR(fromCentreLine(point), radii[i], 1e-9);
            if (i < 2)
                zSum[i] += point.z;
        }
        bool visible = i == 2;
        EXPECT_EQ(mesh->faceAt(0)->isEdgeVisibleAt(0, visible), Acad::eOk);
        EXPECT_EQ(visible, i < 2);
        mesh->close();
    }
    /* The two line-radius meshes are the opposite halves of the tube. */
    EXPECT_LT(zSum[0] * zSum[1], 0.0);
}

/* The round elbow's back shell is the bent tube's, a quarter wider than its tube. */
struct ElbowWithBackShell : Ov_Torus {
    using Ov_Torus::Ov_Torus;
    using Ov_Torus::viewportDrawBackShell;
};

TEST_F(SingleArcDrawTest, RoundElbowDrawsTheBackShellOfItsBend) {
    Ov_Torus::rxInit();
    const ElbowWithBackShell elbow(AcGePoint3d(0, 0, 0), 10.0, AcGeVector3d(0, 0, 1),
                                   AcGeVector3d(1, 0, 0), 0.0, M_PI / 2.0, 1.0, 0.8, 8, 16, 0, 0);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, settings);
    EXPECT_EQ(elbow.viewportDrawBackShell(recorder.viewportDraw()), 1);
    ASSERT_EQ(primitiveOutline(list), "S2");
    for (const AcGePoint3d& point : list.primitives[0].points)
        EXPECT_NEAR(fromCentreLine(point), 1.25, 1e-9);
}

} // namespace
