/* Tests of the reinforcing pad's drawing on the recording drawing context: the choice by draw
 * mode, regeneration type and shade mode, the mesh and shell sizes and edge bytes, the ring
 * polylines, the silhouette edges, the view-dependent shell of a dense pad, and the drawing
 * silhouettes setting left as it was found. */
#include <set>
#include <string>

#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_repad.h"

namespace {

/* Opens the pad's view-dependent shell for the tests. */
class RePadProbe : public Ov_RePad {
public:
    using Ov_RePad::Ov_RePad;
    using Ov_RePad::viewportDrawMesh;
    using Ov_RePad::viewportDrawWireFrame;
};

class RePadDrawTest : public ZeroDrawModeTest<Ov_RePad> {
protected:
    void SetUp() override {
        ZeroDrawModeTest::SetUp();
        settings.view.camera = AcGePoint3d(1000, 300, 800);
        settings.view.up = AcGeVector3d(0, 0, 1);
    }
    /* The pad drawn in a viewport with the fixture's settings and the regeneration type. */
    ovgi::DisplayList drawPad(Ov_RePad& pad, AcGiRegenType regen) {
        settings.regenType = regen;
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        recorder.draw(&pad);
        return list;
    }
};

RePadProbe drawnPad(short drawStyle = 0, double holeRadius = 50.0, short density = 16) {
    return RePadProbe(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 600), 500.0, holeRadius,
                      AcGeVector3d(0, 200, 0), 150.0, 20.0, density, drawStyle);
}

/* One letter per primitive: C the centre line (marker 1), p a pad polyline (runs of them
 * count once), M a mesh, S a shell. */
std::string kinds(const ovgi::DisplayList& list) {
    std::string out;
    for (const ovgi::Primitive& p : list.primitives) {
        char kind = p.kind == ovgi::PrimitiveKind::kMesh    ? 'M'
                    : p.kind == ovgi::PrimitiveKind::kShell ? 'S'
                    : p.traits.selectionMarker == 1         ? 'C'
                                                            : 'p';
        if (p.kind != ovgi::PrimitiveKind::kPolyline || p.traits.selectionMarker != 1) {
            EXPECT_EQ(p.traits.selectionMarker, 2);
        }
        if (!(kind == 'p' && !out.empty() && out.back() == 'p'))
            out += kind;
    }
    return out;
}

TEST_F(RePadDrawTest, DrawsWhatTheModeRegenerationAndShadeModeAsk) {
    struct Case {
        int word;
        AcGiRegenType regen;
        int shade; // the window's render mode in a full host, -1 without one
        const char* drawn;
    } cases[] = {
        {0x11, kAcGiStandardDisplay, -1, "M"},    {0x1, kAcGiHideOrShadeCommand, -1, "C"},
        {0x3, kAcGiStandardDisplay, -1, "pC"},    {0x2, kAcGiStandardDisplay, -1, "p"},
        {0x3, kAcGiStandardDisplay, 1, "C"},      {0x2, kAcGiStandardDisplay, 1, ""},
        {0x3, kAcGiStandardDisplay, 3, "pSC"},    {0x3, kAcGiStandardDisplay, 5, "MC"},
        {0x3, kAcGiHideOrShadeCommand, -1, "SC"}, {0x3, kAcGiRenderCommand, -1, "S"},
        {0x3, kAcGiForExplode, -1, ""},
    };
    for (const Case& c : cases) {
        ov_CustomDrawMode_set(c.word);
        useRenderMode(c.shade);
        RePadProbe drawn = drawnPad();
        EXPECT_EQ(kinds(drawPad(drawn, c.regen)), c.drawn)
            << c.word << " " << c.regen << " " << c.shade;
    }
    // A pad whose hole is wider than the shell draws its centre line only.
    ov_CustomDrawMode_set(0x13);
    RePadProbe broken = drawnPad(0, 600.0);
    EXPECT_EQ(kinds(drawPad(broken, kAcGiStandardDisplay)), "");
    ov_CustomDrawMode_set(0x3);
    EXPECT_EQ(kinds(drawPad(broken, kAcGiStandardDisplay)), "C");
    EXPECT_EQ(kinds(drawPad(broken, kAcGiHideOrShadeCommand)), "C");
}

/* The world drawing leaves everything to the viewport drawing: false, unless the
 * regeneration was stopped. */
TEST_F(RePadDrawTest, WorldDrawLeavesTheDrawingToTheViewport) {
    RePadProbe drawn = drawnPad();
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, settings);
    EXPECT_FALSE(drawn.worldDraw(&recorder.worldDraw()));
    EXPECT_TRUE(list.primitives.empty());
    recorder.setRegenAbort(true);
    EXPECT_TRUE(drawn.worldDraw(&recorder.worldDraw()));
}

/* The mesh of nDensity steps shows silhouette edges in a hide regeneration only. */
TEST_F(RePadDrawTest, DensityMeshHasSilhouetteEdgesInHide) {
    for (AcGiRegenType regen : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand}) {
        RePadProbe drawn = drawnPad(0x2);
        ovgi::DisplayList list;
        settings.regenType = regen;
        ovgi::Recorder recorder(list, settings);
        drawn.viewportDrawMesh(recorder.viewportDraw());
        ASSERT_EQ(list.primitives.size(), 1u);
        EXPECT_EQ(list.primitives[0].rows, 6u);
        EXPECT_EQ(list.primitives[0].columns, 17u);
        EXPECT_EQ(list.primitives[0].edgeVisibility, regen == kAcGiHideOrShadeCommand
                                                         ? std::vector<Adesk::UInt8>(181, 2)
                                                         : std::vector<Adesk::UInt8>());
    }
}

TEST_F(RePadDrawTest, MeshOfTheModuleDensityHasAnEdgeByteForEveryEdge) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    struct Case {
        short style;
        Adesk::UInt32 rows;
        size_t edges;
    } cases[] = {{0, 4, 115}, {0x2, 6, 181}, {0x1, 2, 49}};
    for (const Case& c : cases) {
        RePadProbe drawn = drawnPad(c.style);
        const ovgi::DisplayList list = drawPad(drawn, kAcGiStandardDisplay);
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& mesh = list.primitives[0];
        EXPECT_EQ(mesh.rows, c.rows);
        EXPECT_EQ(mesh.columns, 17u);
        EXPECT_EQ(mesh.edgeVisibility, std::vector<Adesk::UInt8>(c.edges, 1));
    }
}

TEST_F(RePadDrawTest, ShellStepsAreEvenAndRingEdgesShowInHide) {
    // A facet deviation that gives the shell radius 15 segments.
    settings.deviation[kAcGiMaxDevForFacet] = 20.72;
    ov_CustomDrawMode_set(0x2);
    for (bool silhouettes : {false, true}) {
        db->setDispSilh(silhouettes);
        RePadProbe drawn = drawnPad();
        const ovgi::DisplayList list = drawPad(drawn, kAcGiHideOrShadeCommand);
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& shell = list.primitives[0];
        EXPECT_EQ(shell.points.size(), 5u * 16u);
        ASSERT_EQ(shell.faceList.size(), 3u * 16u * 2u * 4u);
        ASSERT_EQ(shell.edgeVisibility.size(), 3u * 16u * 2u * 3u);
        const Adesk::UInt8 quad[6] = {1, 2, 2, 2, 2, 1};
        for (size_t i = 0; i < shell.edgeVisibility.size(); ++i)
            EXPECT_EQ(shell.edgeVisibility[i], quad[i % 6]) << i;
        EXPECT_EQ(db->dispSilh(), silhouettes);
    }
    RePadProbe drawn = drawnPad();
    const ovgi::DisplayList list = drawPad(drawn, kAcGiRenderCommand);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].edgeVisibility, std::vector<Adesk::UInt8>(3 * 96, 0));
}

TEST_F(RePadDrawTest, RingPolylinesAreClosedAtTheViewsSegmentCount) {
    settings.hasViewport = true;
    struct Case {
        short style;
        size_t rings;
    } cases[] = {{0, 4}, {0x2, 6}, {0x1, 2}};
    for (const Case& c : cases) {
        RePadProbe drawn = drawnPad(c.style);
        ovgi::DisplayList list;
        ovgi::Recorder recorder(list, settings);
        drawn.worldDrawNonSilhItems(&recorder.worldDraw());
        ASSERT_EQ(list.primitives.size(), c.rings);
        for (const ovgi::Primitive& ring : list.primitives) {
            ASSERT_EQ(ring.points.size(), 9u); // 8 segments without a deviation
            EXPECT_TRUE(ring.points.front().isEqualTo(ring.points.back()));
        }
    }
}

/* Seen obliquely, the pad shows silhouette segments, each joining two points of its shell. */
TEST_F(RePadDrawTest, SilhouetteEdgesJoinShellPoints) {
    ov_CustomDrawMode_set(0x2);
    RePadProbe drawn = drawnPad();
    const ovgi::DisplayList list = drawPad(drawn, kAcGiStandardDisplay);
    AcArray<Adesk::Int32> faces;
    AcGePoint3dArray points;
    ASSERT_TRUE(drawn.getShellData(8, &faces, &points));
    size_t segments = 0;
    for (const ovgi::Primitive& p : list.primitives) {
        if (p.points.size() != 2)
            continue;
        ++segments;
        for (const AcGePoint3d& end : p.points) {
            bool found = false;
            for (int i = 0; i < points.length(); ++i)
                found = found || points[i].isEqualTo(end);
            EXPECT_TRUE(found);
        }
    }
    EXPECT_GT(segments, 0u);
}

/* A pad of 20000 steps has 80000 quads, far beyond 16-bit counters: every face index stays
 * within the vertices and every face has its edge bytes. */
TEST_F(RePadDrawTest, DenseViewDependentShellKeepsItsIndices) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    RePadProbe dense = drawnPad(0, 50.0, 20000);
    ovgi::DisplayList list;
    settings.regenType = kAcGiStandardDisplay;
    ovgi::Recorder recorder(list, settings);
    db->setDispSilh(false);
    dense.viewportDrawWireFrame(recorder.viewportDraw());
    EXPECT_FALSE(db->dispSilh());
    ASSERT_EQ(list.primitives.size(), 1u);
    const ovgi::Primitive& shell = list.primitives[0];
    ASSERT_EQ(shell.points.size(), 5u * 20001u);
    ASSERT_EQ(shell.faceList.size(), 4u * 2u * 4u * 20000u);
    ASSERT_EQ(shell.edgeVisibility.size(), 3u * 2u * 4u * 20000u);
    // Ring edges always show; the others only where the facing turns.
    size_t turns = 0;
    for (size_t i = 0; i < shell.edgeVisibility.size(); ++i) {
        if (i % 6 == 0 || i % 6 == 5)
            ASSERT_EQ(shell.edgeVisibility[i], 1) << i;
        else
            turns += shell.edgeVisibility[i];
    }
    EXPECT_GT(turns, 0u);
    EXPECT_LT(turns, shell.edgeVisibility.size() / 6);
    Adesk::Int32 highest = 0;
    for (size_t k = 0; k < shell.faceList.size(); k += 4) {
        for (int i = 1; i <= 3; ++i) {
            ASSERT_GE(shell.faceList[k + i], 0);
            highest = std::max(highest, shell.faceList[k + i]);
        }
    }
    EXPECT_EQ(highest, 4 * 20001 + 20000);
}

TEST_F(RePadDrawTest, ProxyGraphicsAreTheMeshWhenTheDrawingSavesThem) {
    RePadProbe saved = drawnPad();
    for (Adesk::Int16 proxy : {0, 1})
        EXPECT_EQ(kinds(proxyGraphicsOf(saved, proxy)), proxy == 1 ? "M" : "");
}

} // namespace
