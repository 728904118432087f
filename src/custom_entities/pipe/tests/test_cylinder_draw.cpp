/* Tests of the round pipe's drawing: the dispatch by draw-mode word, regeneration type and
 * render mode, the outline lines and rim circles, the centre lines, the pieces of a pipe broken
 * by its record in the broken-pipe dictionary and their break symbols, the half shells, the
 * wall shell with its silhouette edges, and the world drawings. */
#include <algorithm>
#include <cmath>

#include "cust_custui.h"
#include "cust_tessellation.h"
#include "cust_test_util.h"
#include "db_3dsolid.h"
#include "db_dictionary.h"
#include "db_line.h"
#include "entity_test_util.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"

namespace {

using ovgi::PrimitiveKind;

/* Opens the protected drawings of the pipe to the tests. */
class PipeProbe : public Ov_Cylinder {
public:
    using Ov_Cylinder::drawShell;
    using Ov_Cylinder::Ov_Cylinder;
    using Ov_Cylinder::viewportDrawShell;
};

struct CylinderDrawTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Cylinder::rxInit();
        settings.view.camera = AcGePoint3d(5, 0, 20); // from above the middle of the pipe
        settings.view.target = AcGePoint3d(5, 0, 0);
    }
    /* A pipe along x from the origin, length 10, radius 1, in model space; its id. */
    AcDbObjectId addPipe(short drawStyle) {
        auto* pipe =
            new Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, drawStyle, 0);
        pipe->setDatabaseDefaults(db);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, pipe), Acad::eOk);
        space->close();
        pipe->close();
        return id;
    }
};

std::vector<const ovgi::Primitive*> withMarker(const ovgi::DisplayList& list, int marker) {
    std::vector<const ovgi::Primitive*> found;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.traits.selectionMarker == marker)
            found.push_back(&primitive);
    }
    return found;
}

double distanceFromAxis(const AcGePoint3d& point) {
    return std::hypot(point.y, point.z);
}

TEST_F(CylinderDrawTest, WireframeDrawsTheRimCirclesAndTheOutlineTangentToThem) {
    ov_CustomDrawMode_set(0);
    const ovgi::DisplayList list = draw(addPipe(0));
    ASSERT_EQ(list.primitives.size(), 4u);
    EXPECT_EQ(withMarker(list, 1).size(), 0u); // no centre line
    for (int marker : {5, 6}) {
        ASSERT_EQ(withMarker(list, marker).size(), 1u);
        const ovgi::Primitive& rim = *withMarker(list, marker)[0];
        EXPECT_EQ(rim.kind, PrimitiveKind::kCircle);
        EXPECT_POINT_NEAR(rim.center, marker == 5 ? 0 : 10, 0, 0);
        EXPECT_DOUBLE_EQ(rim.radius, 1.0);
    }
    /* Seen from above, the outline lines run along y = +1 and y = -1 from end to end. */
    double ySum = 0.0;
    for (int marker : {3, 4}) {
        ASSERT_EQ(withMarker(list, marker).size(), 1u);
        const ovgi::Primitive& line = *withMarker(list, marker)[0];
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_NEAR(std::fabs(line.points[0].y), 1.0, 1e-9);
        EXPECT_NEAR(line.points[0].z, 0.0, 1e-9);
        EXPECT_NEAR(std::fabs(line.points[1].x - line.points[0].x), 10.0, 1e-9);
        EXPECT_NEAR(line.points[1].y, line.points[0].y, 1e-9);
        ySum += line.points[0].y;
    }
    EXPECT_NEAR(ySum, 0.0, 1e-9);
}

TEST_F(CylinderDrawTest, CentreLineAloneAndNotForAPipeBrokenAtBothEnds) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE);
    ovgi::DisplayList list = draw(addPipe(0));
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].traits.selectionMarker, 1);
    EXPECT_POINT_NEAR(list.primitives[0].points.at(1), 10, 0, 0);
    EXPECT_TRUE(draw(addPipe(0x80 | 0x100)).primitives.empty());
    /* A render mode other than 0, 2, 3 in the standard display (1 here) draws only the
     * centre line with the wireframe bit. */
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    showInWindow(AcGsView::kWireframe); // render mode 1
    list = draw(addPipe(0));
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].traits.selectionMarker, 1);
}

TEST_F(CylinderDrawTest, MeshOnTheViewAlignedRingsWithABrokenEndWaved) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    const ovgi::DisplayList list = draw(addPipe(0x80 | 0x2));
    ASSERT_GE(list.primitives.size(), 2u);
    const ovgi::Primitive& mesh = list.primitives[0];
    ASSERT_EQ(mesh.kind, PrimitiveKind::kMesh);
    EXPECT_EQ(mesh.rows, 2u);
    EXPECT_EQ(mesh.columns, 17u);
    double wave = 0.0;
    for (unsigned k = 0; k < 17; ++k) {
        EXPECT_NEAR(distanceFromAxis(mesh.points[k]), 1.0, 1e-9);
        wave = std::max(wave, std::fabs(mesh.points[k].x));
        EXPECT_NEAR(mesh.points[17 + k].x, 10.0, 1e-9); // the end is not broken
    }
    EXPECT_NEAR(wave, 1.0 / 8.0, 1e-9);
    /* The seam lies on the outline seen from above. */
    EXPECT_NEAR(std::fabs(mesh.points[0].y), 1.0, 1e-9);
    /* Only the end rim is on: one polygon, marker 6, in ring order. */
    ASSERT_EQ(withMarker(list, 6).size(), 1u);
    const ovgi::Primitive& rim = *withMarker(list, 6)[0];
    EXPECT_EQ(rim.kind, PrimitiveKind::kPolygon);
    ASSERT_EQ(rim.points.size(), 16u);
    EXPECT_POINT_NEAR(rim.points[1], mesh.points[18].x, mesh.points[18].y, mesh.points[18].z);
    EXPECT_EQ(withMarker(list, 5).size(), 0u);
    /* The render command draws the rim polygon the other way round. */
    settings.regenType = kAcGiRenderCommand;
    const ovgi::DisplayList rendered = draw(addPipe(0x80 | 0x2));
    ASSERT_EQ(withMarker(rendered, 6).size(), 1u);
    const ovgi::Primitive& reversed = *withMarker(rendered, 6)[0];
    ASSERT_EQ(reversed.points.size(), 16u);
    EXPECT_POINT_NEAR(reversed.points[14], rim.points[1].x, rim.points[1].y, rim.points[1].z);
}

TEST_F(CylinderDrawTest, HideDrawsTwoHalfShellsAndTheLiftedCentreLine) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    settings.regenType = kAcGiHideOrShadeCommand;
    const ovgi::DisplayList list = draw(addPipe(0x8 | 0x3));
    const auto shells = withMarker(list, 2);
    ASSERT_EQ(shells.size(), 2u);
    for (const ovgi::Primitive* shell : shells) {
        EXPECT_EQ(shell->kind, PrimitiveKind::kShell);
        /* Every vertex lies on the wall or is a rim centre (both rims are on). */
        for (const AcGePoint3d& point : shell->points) {
            const double d = distanceFromAxis(point);
            EXPECT_TRUE(std::fabs(d - 1.0) < 1e-9 || d < 1e-9) << d;
        }
    }
    /* The two halves together go round the pipe: one above the view plane, one below. */
    EXPECT_NEAR(shells[0]->points[1].z, -shells[1]->points[1].z, 1e-9);
    const auto centre = withMarker(list, 1);
    ASSERT_EQ(centre.size(), 2u);
    /* The lifted line lies on the wall that faces the viewer (z = 1), the plain one on the
     * axis. */
    EXPECT_NEAR(centre[0]->points[0].z, 1.0, 1e-9);
    EXPECT_NEAR(centre[1]->points[0].z, 0.0, 1e-9);
}

TEST_F(CylinderDrawTest, BreaksOfTheRecordCutThePipeIntoPieces) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    const AcDbObjectId pipe = addPipe(0);
    /* The record's pairs come unsorted and with one unpaired value, which is dropped. */
    putBreaks(pipe, {0.6, 0.8, 0.2, 0.3, 0.9}, 1);
    const ovgi::DisplayList list = draw(pipe);
    std::vector<double> rims;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind == PrimitiveKind::kCircle)
            rims.push_back(primitive.center.x);
    }
    std::sort(rims.begin(), rims.end());
    const std::vector<double> expected = {0, 2, 3, 6, 8, 10};
    ASSERT_EQ(rims.size(), expected.size());
    for (size_t i = 0; i < rims.size(); ++i)
        EXPECT_NEAR(rims[i], expected[i], 1e-9);
    EXPECT_EQ(withMarker(list, 3).size(), 3u); // an outline pair per piece
}

TEST_F(CylinderDrawTest, CurvedBreaksDrawTheWavedHalfRimsAndInvisibleBreaksNothing) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    const AcDbObjectId curved = addPipe(0);
    putBreaks(curved, {0.4, 0.6}, 0);
    ovgi::DisplayList list = draw(curved);
    /* The start of the gap (x = 4) ends the first piece: two waved half rims, marker 6. */
    int waved = 0;
    for (const ovgi::Primitive* primitive : withMarker(list, 6)) {
        if (primitive->kind != PrimitiveKind::kPolyline)
            continue;
        ++waved;
        double wave = 0.0;
        for (const AcGePoint3d& point : primitive->points) {
            EXPECT_NEAR(distanceFromAxis(point), 1.0, 1e-9);
            wave = std::max(wave, std::fabs(point.x - 4.0));
        }
        EXPECT_NEAR(wave, 1.0 / 8.0, 0.01);
        EXPECT_NEAR(primitive->points.front().x, 4.0, 1e-9);
        EXPECT_NEAR(primitive->points.back().x, 4.0, 1e-9);
    }
    EXPECT_EQ(waved, 2);

    const AcDbObjectId invisible = addPipe(0);
    putBreaks(invisible, {0.4, 0.6}, 2);
    list = draw(invisible);
    std::vector<double> rims;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind == PrimitiveKind::kCircle)
            rims.push_back(primitive.center.x);
    }
    std::sort(rims.begin(), rims.end());
    ASSERT_EQ(rims.size(), 2u); // only the pipe's own ends
    EXPECT_NEAR(rims[0], 0.0, 1e-9);
    EXPECT_NEAR(rims[1], 10.0, 1e-9);
}

/* A pipe whose own breaks are straight keeps them where no record says otherwise. */
TEST_F(CylinderDrawTest, WithoutARecordThePipesOwnBreakStyleHolds) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    const ovgi::DisplayList list = draw(addPipe(0x80 | 0x400));
    ASSERT_EQ(withMarker(list, 5).size(), 1u);
    EXPECT_EQ(withMarker(list, 5)[0]->kind, PrimitiveKind::kCircle);
}

/* Seen side-on in flat shading (render mode 3), the faces turn away from the viewer along two axial
 * lines, and exactly those, with the rim edges, are visible. */
TEST_F(CylinderDrawTest, ShellInFlatShadingShowsTheSilhouettes) {
    PipeProbe pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0, 0);
    const int n = 16;
    AcGePoint3dArray ring;
    ovgi::DisplayList list;
    showInWindow(AcGsView::kFlatShaded);
    ovgi::Recorder recorder(list, settings);
    ov_Cust_getCircleRingPoints(pipe.startPoint(), pipe.endPoint(), AcGeVector3d::kXAxis, 1.0, 1.0,
                                n, ring);
    const bool silhouettesWere = db->dispSilh();
    pipe.drawShell(ring, recorder.viewportDraw(), n);
    EXPECT_EQ(db->dispSilh(), silhouettesWere);
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& shell = list.primitives[0];
    ASSERT_EQ(shell.faceList.size(), 8u * n);
    ASSERT_EQ(shell.edgeVisibility.size(), 6u * n);
    int axial = 0, rim = 0;
    for (int e = 0; e < 6 * n; ++e) {
        if (shell.edgeVisibility[e] == 0)
            continue;
        const int face = e / 3, corner = e % 3;
        const AcGePoint3d& a = ring[shell.faceList[4 * face + 1 + corner]];
        const AcGePoint3d& b = ring[shell.faceList[4 * face + 1 + (corner + 1) % 3]];
        if (std::fabs(a.x - b.x) < 1e-9) {
            ++rim;
        } else {
            ++axial;
            EXPECT_NEAR(std::fabs(a.y), 1.0, 1e-9); // on the outline seen from above
            EXPECT_GE(a.z, -1e-9);                  // on the side facing the viewer
        }
    }
    EXPECT_EQ(axial, 2);
    EXPECT_EQ(rim, 2 * n);

    list.primitives.clear();
    pipe.drawShell(ring, recorder.viewportDraw(), n, kAcGiInvisible);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(std::count(list.primitives[0].edgeVisibility.begin(),
                         list.primitives[0].edgeVisibility.end(), 0),
              6 * n);
}

TEST_F(CylinderDrawTest, WorldDrawings) {
    /* A pipe of no length draws nothing and ends the drawing. */
    Ov_Cylinder empty(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1), 1.0, 2, 16, 0, 0);
    EXPECT_TRUE(drawFrom(empty, AcGePoint3d(0, 0, 10)).primitives.empty());

    /* Proxy graphics: the shell with visible edges from the world drawing. */
    Ov_Cylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0, 0);
    ovgi::DisplayList proxy = drawFrom(pipe, AcGePoint3d(0, 0, 10), kAcGiSaveWorldDrawForProxy);
    ASSERT_EQ(proxy.primitives.size(), 1u);
    EXPECT_EQ(proxy.primitives[0].kind, PrimitiveKind::kShell);
    EXPECT_FALSE(proxy.primitives[0].inViewportDraw);

    /* While the orbit caches graphics: the mesh with invisible edges, the two end circles and
     * four axial lines at quarter turns, and no viewport drawing. */
    ov_Cust_setCachingGraphicsFlag(1);
    const ovgi::DisplayList cached = drawFrom(pipe, AcGePoint3d(0, 0, 10));
    ASSERT_EQ(cached.primitives.size(), 7u);
    EXPECT_EQ(cached.primitives[0].kind, PrimitiveKind::kMesh);
    EXPECT_EQ(std::count(cached.primitives[0].edgeVisibility.begin(),
                         cached.primitives[0].edgeVisibility.end(), kAcGiVisible),
              0);
    EXPECT_EQ(cached.primitives[1].kind, PrimitiveKind::kCircle);
    EXPECT_EQ(cached.primitives[2].kind, PrimitiveKind::kCircle);
    for (size_t i = 3; i < 7; ++i) {
        EXPECT_EQ(cached.primitives[i].kind, PrimitiveKind::kPolyline);
        EXPECT_FALSE(cached.primitives[i].inViewportDraw);
        EXPECT_NEAR(distanceFromAxis(cached.primitives[i].points[0]), 1.0, 1e-9);
        EXPECT_NEAR(cached.primitives[i].points[1].x, 10.0, 1e-9);
    }
}

} // namespace

namespace {

/* The shell of a viewport: whole with the pipe's density at FACETRES 0.5 and below (where
 * FACETRES alone would leave no segment), in two pieces around a gap whose inner rings wave by
 * an eighth of the radius, the outer rings projected onto the cut planes. */
TEST_F(CylinderDrawTest, ViewportShellWholeAndInPieces) {
    PipeProbe* pipe = nullptr;
    {
        auto* made = new PipeProbe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0, 0);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, made), Acad::eOk);
        space->close();
        made->close();
        putBreaks(id, {0.3, 0.5}, 0);
        pipe = made;
    }
    for (double facetres : {0.3, 0.5}) {
        db->setFacetres(facetres);
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        PipeProbe whole(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0, 0);
        whole.viewportDrawShell(recorder.viewportDraw(), nullptr, nullptr);
        ASSERT_EQ(list.primitives.size(), 1u);
        EXPECT_EQ(list.primitives[0].faceList.size(), 8u * 16u);
    }
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, pipe->objectId(), AcDb::kForRead), Acad::eOk);
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, settings);
    const AcGeVector3d slanted(1, 0, 1);
    pipe->viewportDrawShell(recorder.viewportDraw(), &slanted, nullptr);
    opened->close();
    ASSERT_EQ(list.primitives.size(), 2u);
    const std::vector<AcGePoint3d>& first = list.primitives[0].points;
    const std::vector<AcGePoint3d>& second = list.primitives[1].points;
    ASSERT_EQ(first.size(), 34u);
    double wave = 0.0;
    for (int k = 0; k < 17; ++k) {
        EXPECT_NEAR(first[k].x, -first[k].z, 1e-9); // on the start cut plane
        wave = std::max(wave, std::fabs(first[17 + k].x - 3.0));
        EXPECT_NEAR(second[k].x, 5.0, 1.0 / 8.0 + 1e-9);
        EXPECT_NEAR(second[17 + k].x, 10.0, 1e-9);
    }
    EXPECT_NEAR(wave, 1.0 / 8.0, 1e-9);
}

} // namespace

namespace {

/* In a section command the world drawing draws the hollowed solid and, with centre lines
 * asked for on hide, the axis line, and sends the host on to the viewport drawing, which adds
 * one centre line per piece moved against the section direction onto the wall. A user
 * interface without the section's direction leaves the direction of the last drawing. */
TEST_F(CylinderDrawTest, SectionCommandDrawsTheHollowSolidAndItsCentreLines) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME);
    Ov_Cylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0x8, 0);
    ovgi::DisplayList list;
    ovgi::Recorder(list, settings).draw(&pipe); // seen from above
    EXPECT_EQ(pipe.drawables().length(), 0);
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T("AECBLDGSECTIONUPDATE"));
    ovgi::Recorder(list, settings).draw(&pipe);
    ASSERT_EQ(pipe.drawables().length(), 3); // the solid, the axis line, the section line
    auto* solid = AcDb3dSolid::cast(pipe.drawables()[0]);
    ASSERT_NE(solid, nullptr);
    double volume = 0.0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents extents;
    ASSERT_EQ(
        solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, extents),
        Acad::eOk);
    const double pi = 3.14159265358979323846;
    /* Walls 0.001 r thick, the ends closed. */
    EXPECT_NEAR(volume, pi * (10.0 - 0.999 * 0.999 * 9.998), 1e-6);
    auto* section0 = AcDbLine::cast(pipe.drawables()[2]);
    ASSERT_NE(section0, nullptr);
    EXPECT_POINT_NEAR(section0->startPoint(), 0, 0, -1);
    EXPECT_POINT_NEAR(section0->endPoint(), 10, 0, -1);
    /* Without the centre lines asked for on hide: the solid alone, and no viewport lines. */
    Ov_Cylinder plain(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0, 0);
    ovgi::DisplayList other;
    ovgi::Recorder(other, settings).draw(&plain);
    EXPECT_EQ(plain.drawables().length(), 1);
    custUi<void (*)(const TCHAR*)>("ovtestCustUi_setCommandNames")(_T(""));
}

/* Proxy graphics: the mesh with visible edges, only when the drawing saves them. */
TEST_F(CylinderDrawTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    Ov_Cylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, 0x3, 0);
    for (int save : {0, 1}) {
        db->setSaveproxygraphics(static_cast<Adesk::Int16>(save));
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        pipe.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
        if (save == 0) {
            EXPECT_TRUE(list.primitives.empty());
            continue;
        }
        ASSERT_EQ(list.primitives.size(), 3u); // the wall and the two rim discs
        for (const ovgi::Primitive& primitive : list.primitives) {
            EXPECT_EQ(primitive.kind, PrimitiveKind::kMesh);
            EXPECT_EQ(primitive.rows, 2u);
            EXPECT_EQ(primitive.edgeVisibility.at(0), kAcGiVisible);
        }
    }
}

} // namespace
