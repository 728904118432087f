/* Tests of the rectangular duct's record, filing, listing, corner points, drawing by draw
 * mode, and its grips, snaps, stretching, transformation and extents. */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_arc.h"
#include "ov_cust_settings.h"
#include "ov_arc.h"
#include "ov_duct.h"
#include "ov_line.h"
#include "ov_sq2rd.h"
#include "rx_host.h"

namespace {

struct DuctTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Duct::rxInit();
    }
    /* What the duct draws, one letter a primitive: c centre line, e edge, m mesh, s shell
     * followed by the visibility of its first edge; runs of edges as their count. */
    std::string drawn(Ov_Duct& duct, AcGiRegenType regenType = kAcGiStandardDisplay) {
        ovgi::DisplayList list;
        ovgi::DrawSettings drawSettings = settings;
        drawSettings.regenType = regenType;
        ovgi::Recorder(list, drawSettings).draw(&duct);
        std::string summary;
        int edges = 0;
        // Edge polylines carry marker 3 and are only counted. A run is written as "Ne" before the
        // next other primitive, e.g. 12 edges then a shell whose first edge is visible give "12e
        // s1".
        for (const ovgi::Primitive& primitive : list.primitives) {
            if (primitive.kind == ovgi::PrimitiveKind::kPolyline &&
                primitive.traits.selectionMarker == 3) {
                ++edges;
                continue;
            }
            if (edges > 0)
                summary += std::to_string(edges) + "e ";
            edges = 0;
            // A polyline with marker 1 is the centre line; any other polyline shows as "?", so a
            // wrong marker fails the comparison.
            if (primitive.kind == ovgi::PrimitiveKind::kPolyline)
                summary += primitive.traits.selectionMarker == 1 ? "c " : "? ";
            else if (primitive.kind == ovgi::PrimitiveKind::kMesh)
                summary += "m ";
            else if (primitive.kind == ovgi::PrimitiveKind::kShell)
                summary += "s" + std::to_string(primitive.edgeVisibility.at(0)) + " ";
        }
        // Flushes a run of edges that ends the list.
        if (edges > 0)
            summary += std::to_string(edges) + "e ";
        // Drops the trailing space; an empty display list gives the empty string.
        if (!summary.empty())
            summary.pop_back();
        return summary;
    }
    DrawModeKeeper drawModeKept;
};

/* A duct along y from (1, 0, 0) to (1, 4, 0), 2 wide along x and 1 high. */
Ov_Duct sampleDuct(short drawStyle = 0) {
    // Reference vector +x puts the width along x. Zero start and end normals keep both ends
    // square. The densities are 2 and 4, and the last two arguments are the draw style and the
    // drawPersistant value.
    return Ov_Duct(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 4, 0), 2.0, 1.0, 2.0, 1.0,
                   AcGeVector3d(1, 0, 0), AcGeVector3d(), AcGeVector3d(), 2, 4, drawStyle, 0);
}

TEST_F(DuctTest, ConstructionKeepsTheDensitiesToTheSection) {
    // A default duct is a unit section one long along +y, with densities 2 and 4.
    const Ov_Duct plain;
    EXPECT_EQ(plain.startPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(plain.endPoint(), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(plain.refVec(), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(plain.startWidth() * plain.startHeight() * plain.endWidth() * plain.endHeight(), 1.0);
    EXPECT_EQ(plain.mDensity(), 2);
    EXPECT_EQ(plain.nDensity(), 4);

    // Draw style 0x1 marks the top open: the densities passed, 7 and 9, become 2 and 3.
    Ov_Duct open(AcGePoint3d(), AcGePoint3d(0, 1, 0), 1, 1, 1, 1, AcGeVector3d(1, 0, 0),
                 AcGeVector3d(), AcGeVector3d(), 7, 9, 0x1, 0);
    EXPECT_EQ(open.mDensity(), 2);
    EXPECT_EQ(open.nDensity(), 3);
    Ov_Duct closed = sampleDuct();
    EXPECT_EQ(closed.nDensity(), 4);
    // Opening the top afterwards returns 0 and leaves nDensity at the closed count, 4.
    EXPECT_EQ(closed.setTopIsOpen(1), 0);
    EXPECT_TRUE(closed.topIsOpen());
    EXPECT_EQ(closed.nDensity(), 4);
    EXPECT_EQ(closed.setShowCenterlineOnHide(2), 0x1); // neither 0 nor 1: unchanged
    EXPECT_FALSE(closed.showCenterlineOnHide());
    // mDensity stays 2 whatever value is set.
    closed.setMDensity(5);
    EXPECT_EQ(closed.mDensity(), 2);
    // setWidth and setHeight set the start and the end alike.
    closed.setWidth(3.0);
    closed.setHeight(0.5);
    EXPECT_EQ(closed.width(), 3.0);
    EXPECT_EQ(closed.endWidth(), 3.0);
    EXPECT_EQ(closed.height(), 0.5);
    EXPECT_EQ(closed.endHeight(), 0.5);

    const double s[3] = {0, 0, 0}, e[3] = {0, 0, 5}, r[3] = {1, 0, 0}, z[3] = {0, 0, 0};
    // Style 0x5 is open (0x1) plus stretchable (0x4), hence three side faces and isStretchable.
    Ov_Duct* made = ov_Duct_new(s, e, 1, 2, 3, 4, r, z, z, 9, 9, 0x5, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->nDensity(), 3);
    EXPECT_EQ(made->endHeight(), 4.0);
    EXPECT_TRUE(made->isStretchable());
    EXPECT_EQ(made->drawPersistant(), 7);
    delete made;
    // A null start normal pointer yields no duct at all.
    EXPECT_EQ(ov_Duct_new(s, e, 1, 2, 3, 4, r, nullptr, z, 2, 4, 0, 0), nullptr);
}

TEST_F(DuctTest, RegisteredBeforeTheSimpleEntitiesWithAssociativeDimensions) {
    EXPECT_STREQ(Ov_Duct::desc()->dxfName(), _T("OV_DUCT"));
    EXPECT_STREQ(Ov_Duct::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    // Finds a class's entry in the registration list by its desc function, so the checks below
    // compare positions.
    const auto position = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    const auto duct = position(&Ov_Duct::desc);
    ASSERT_NE(duct, classes.end());
    EXPECT_LT(duct, position(&Ov_Sq2Rd::desc)); // the solids before it, the simple entities after
    EXPECT_LT(duct, position(&Ov_Line::desc));
    EXPECT_TRUE(duct->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    // The duct is unregistered before the arc.
    EXPECT_LT(std::find(removed.begin(), removed.end(), &Ov_Duct::desc),
              std::find(removed.begin(), removed.end(), &Ov_Arc::desc));
}

TEST_F(DuctTest, FilesEveryFieldInBothFilersAndRefusesCutOrCorruptRecords) {
    // Every field differs from its default, so a field dropped or swapped by either filer shows
    // up.
    Ov_Duct duct(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), 1.5, 2.5, 3.5, 4.5,
                 AcGeVector3d(0, 0, 2), AcGeVector3d(-1, 0, 0.5), AcGeVector3d(1, 0.25, 0), 2, 4,
                 0x6, -9);
    duct.setVersion(3);
    /* Without a working drawing, so that the DXF reader gives the entity part no linetype
     * record of its own and the bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // Round trips through the DWG and DXF filers; the callback checks the normals, drawPersistant
    // and version read back.
    checkBothFilers(duct, [](const Ov_Duct& read) {
        EXPECT_EQ(read.startNormal(), AcGeVector3d(-1, 0, 0.5));
        EXPECT_EQ(read.endNormal(), AcGeVector3d(1, 0.25, 0));
        EXPECT_EQ(read.drawPersistant(), -9);
        EXPECT_EQ(read.version(), 3);
    });
    // Every truncated DWG record has to be refused.
    expectCutRecordsRefused<Ov_Duct>(dwgBytes(duct));
    Ov_Duct corrupt = sampleDuct();
    // A NaN size makes the DWG reader report corruption and the DXF reader a bad sequence.
    corrupt.setEndHeight(std::numeric_limits<double>::quiet_NaN());
    Ov_Duct read;
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);
    EXPECT_EQ(dxfCopy(corrupt, read), Acad::eBadDxfSequence);

    /* Without groups 13 and 14 the ends stay square. */
    AcDbDxfFiler written;
    ASSERT_EQ(duct.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    // Copies every item except groups 13 and 14, the start and end normals, into a fresh filer,
    // which is rewound so reading starts at its first item.
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype != 13 && item->restype != 14)
            filer.writeItem(*item);
    }
    filer.rewind();
    Ov_Duct square;
    ASSERT_EQ(square.dxfInFields(&filer), Acad::eOk);
    EXPECT_TRUE(square.startNormal().isZeroLength());
    EXPECT_TRUE(square.endNormal().isZeroLength());
    // The other fields still read as written, e.g. end width 3.5.
    EXPECT_EQ(square.endWidth(), 3.5);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    // The outside reader has to see the DXF name, the class name and these groups in this order.
    expectOutsideReaderFinds(
        {new Ov_Duct(duct)},
        {_T("OV_DUCT:Ov_Duct:280,10,11,40,41,42,43,12,13,14,170,171,172,173")});
}

TEST_F(DuctTest, ListsItsLabelledLines) {
    // Draw style 2 and drawPersistant 5 print with a trailing space; "X = 1" comes from the start
    // point's x.
    Ov_Duct duct = sampleDuct(0x2);
    duct.setDrawPersistant(5);
    const std::string printed = listingOf(duct);
    EXPECT_TRUE(listsInOrder(
        printed,
        {"Version No       :", "Start Point      :", "End Point        :", "StartWidth       :",
         "StartHeight      :", "EndWidth         :", "EndHeight        :", "Reference Vector :",
         "Draw Style       :", "Draw Persistant  :"}));
    EXPECT_NE(printed.find("Draw Style       : 2 \n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Draw Persistant  : 5 \n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("X = 1"), std::string::npos) << printed;
}

TEST_F(DuctTest, CornersOfSquareAndObliqueEnds) {
    AcGePoint3dArray points;
    Ov_Duct().getVertexList(points);
    // Two closed rings of five corners each, the first corner repeated at indices 4 and 9.
    ASSERT_EQ(points.length(), 10);
    EXPECT_POINT_NEAR(points[0], 0.5, 0, 0.5); // the height runs along +z
    EXPECT_POINT_NEAR(points[1], 0.5, 0, -0.5);
    EXPECT_POINT_NEAR(points[2], -0.5, 0, -0.5);
    EXPECT_POINT_NEAR(points[3], -0.5, 0, 0.5);
    EXPECT_POINT_NEAR(points[4], 0.5, 0, 0.5);
    EXPECT_POINT_NEAR(points[7], -0.5, 1, -0.5);

    // The open top leaves four corners per end and no repeat, so the end ring starts at index 4.
    Ov_Duct open = sampleDuct(0x1);
    points.setLogicalLength(0);
    open.getVertexList(points);
    ASSERT_EQ(points.length(), 8);
    EXPECT_POINT_NEAR(points[4], 2, 4, 0.5);

    /* An end face at 45 degrees about the height: the corners on the +W side fall short,
     * those on the -W side reach further; a face normal along the axis leaves its end
     * square. */
    Ov_Duct mitred = sampleDuct();
    mitred.setEndNormal(AcGeVector3d(1, 1, 0));
    mitred.setStartNormal(AcGeVector3d(0, -3, 0));
    points.setLogicalLength(0);
    mitred.getVertexList(points);
    ASSERT_EQ(points.length(), 10);
    // Half width 1 at 45 degrees shifts each end corner by 1 along the axis: y 4 becomes 3 at x 2
    // and 5 at x 0. The start normal (0,−3,0) lies along the axis, so the start stays at y 0.
    EXPECT_POINT_NEAR(points[0], 2, 0, 0.5);
    EXPECT_POINT_NEAR(points[2], 0, 0, -0.5);
    EXPECT_POINT_NEAR(points[5], 2, 3, 0.5);
    EXPECT_POINT_NEAR(points[7], 0, 5, -0.5);
}

TEST_F(DuctTest, DrawsByDrawModeRegenerationAndRenderMode) {
    // Each row gives the draw word, regeneration type and render mode, then the summaries for the
    // closed and the open duct. Closed draws 12 edges (4 + 4 ring edges + 4 lengthwise) and open
    // 10 (3 + 3 + 4); saving for a proxy draws nothing.
    struct Case {
        int word;
        AcGiRegenType regenType;
        int renderMode; // -1: no full host (render mode follows the regeneration type)
        const char* closed;
        const char* open;
    } cases[] = {
        {0x10, kAcGiStandardDisplay, -1, "m", "m"},
        {0x11, kAcGiHideOrShadeCommand, -1, "m", "m"},
        {0x1, kAcGiHideOrShadeCommand, -1, "c", "c"},
        {0x2, kAcGiStandardDisplay, -1, "12e", "10e"},
        {0x3, kAcGiStandardDisplay, AcGsView::kWireframe, "c", "c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kHiddenLine, "12e", "10e"},
        {0x2, kAcGiStandardDisplay, AcGsView::kFlatShaded, "12e s0", "10e s0"},
        {0x3, kAcGiStandardDisplay, AcGsView::kGouraudShadedWithWireframe, "s1 c", "s0 c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kNone, "s1", "s0"},
        {0x3, kAcGiHideOrShadeCommand, -1, "s2 c", "s0 c"},
        {0x3, kAcGiRenderCommand, -1, "s0", "s0"},
        {0x2, kAcGiSaveWorldDrawForProxy, -1, "", ""},
    };
    for (const Case& c : cases) {
        // Render mode and draw word are set first, and fresh ducts are built for each row.
        useRenderMode(c.renderMode);
        ov_CustomDrawMode_set(c.word);
        Ov_Duct closed = sampleDuct(), open = sampleDuct(0x1);
        EXPECT_EQ(drawn(closed, c.regenType), c.closed) << c.word << " " << c.regenType;
        EXPECT_EQ(drawn(open, c.regenType), c.open) << c.word << " " << c.regenType;
    }
}

TEST_F(DuctTest, MeshShellAndEdgesOverTheVertexList) {
    // With the mesh word, each style draws a single mesh over its two end rings.
    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    for (short style : {0, 1}) {
        Ov_Duct duct = sampleDuct(style);
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&duct);
        ASSERT_EQ(list.primitives.size(), 1u);
        const ovgi::Primitive& mesh = list.primitives[0];
        // For 2 rows by 5 columns the edges are 2·4 along the rows plus 5 across = 13; for 4
        // columns, 2·3 + 4 = 10.
        EXPECT_EQ(mesh.rows, 2u);
        EXPECT_EQ(mesh.columns, style == 1 ? 4u : 5u);
        EXPECT_EQ(mesh.edgeVisibility.size(), style == 1 ? 10u : 13u);
        EXPECT_EQ(mesh.traits.selectionMarker, 2);
    }

    /* The closed shell hides each side's diagonal; the open one shows its walls' edges in
     * render too. */
    ovgs_exportGetGsView(true);
    // Draws through a view with no render mode, which gives a single shell here.
    showInWindow(AcGsView::kNone);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    Ov_Duct closed = sampleDuct();
    ovgi::DisplayList list;
    ovgi::Recorder(list, settings).draw(&closed);
    ASSERT_EQ(list.primitives.size(), 1u);
    // 32 entries are 8 triangles, each a count and three vertex numbers, two per side. The first
    // two, 0 1 5 and 5 1 6, split one side along 1–5.
    EXPECT_EQ(list.primitives[0].faceList.size(), 32u);
    EXPECT_EQ(std::vector<Adesk::Int32>(list.primitives[0].faceList.begin(),
                                        list.primitives[0].faceList.begin() + 8),
              (std::vector<Adesk::Int32>{3, 0, 1, 5, 3, 5, 1, 6}));
    // Visibility runs per triangle edge: 1–5 is hidden in both triangles and the other four edges
    // show.
    EXPECT_EQ(std::vector<Adesk::UInt8>(list.primitives[0].edgeVisibility.begin(),
                                        list.primitives[0].edgeVisibility.begin() + 6),
              (std::vector<Adesk::UInt8>{1, 0, 1, 0, 1, 1}));
    Ov_Duct open = sampleDuct(0x1);
    ovgi::DisplayList openList;
    ovgi::Recorder(openList, settings).draw(&open);
    ASSERT_EQ(openList.primitives.size(), 1u);
    // Open: 24 entries, six triangles over three walls.
    EXPECT_EQ(openList.primitives[0].faceList,
              (std::vector<Adesk::Int32>{3, 3, 6, 2, 3, 6, 3, 7, 3, 4, 1, 5,
                                         3, 1, 4, 0, 3, 1, 6, 2, 3, 6, 1, 5}));
    // Each open triangle's first edge, the wall diagonal such as 3–6, is hidden and the other two
    // are shown.
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(openList.primitives[0].edgeVisibility[i], i % 3 == 0 ? 0 : 1) << i;
}

/* A record whose side-face count disagrees with its open-top bit, or is nonsense, draws
 * over the points it has: the counts come from the vertex list. */
TEST_F(DuctTest, FiledDensitiesNeverReachPastTheVertexList) {
    // Each density, in range or not, has to be filed and read back unchanged and still leave the
    // drawing as the vertex list dictates.
    for (int density : {4, 9, -3, 32767}) {
        Ov_Duct duct = sampleDuct(0x1);
        duct.setNDensity(density);
        Ov_Duct read;
        ASSERT_EQ(readDwg(read, dwgBytes(duct)), Acad::eOk);
        EXPECT_EQ(read.nDensity(), density); // read as filed
        ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&read);
        ASSERT_EQ(list.primitives.size(), 1u);
        // Eight open corners give 4 columns whatever nDensity holds.
        EXPECT_EQ(list.primitives[0].columns, 4u);
        ovgi::DisplayList shell;
        ovgi::DrawSettings hide = settings;
        hide.regenType = kAcGiHideOrShadeCommand;
        ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
        ovgi::Recorder(shell, hide).draw(&read);
        ASSERT_EQ(shell.primitives.size(), 1u);
        // 24 entries: the six triangles of the open duct.
        EXPECT_EQ(shell.primitives[0].faceList.size(), 24u);
    }
}

TEST_F(DuctTest, GripsSnapsAndStretching) {
    Ov_Duct duct(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0), 1, 1, 1, 1, AcGeVector3d(1, 0, 0),
                 AcGeVector3d(), AcGeVector3d(), 2, 4, 0, 0);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(duct.getGripPoints(grips, modes, ids), Acad::eOk);
    // The duct offers three grips: start, end and the middle of the axis, here (0, 2, 0).
    ASSERT_EQ(grips.length(), 3);
    EXPECT_POINT_NEAR(grips[2], 0, 2, 0);

    // Each move applies offset (1,0,0). Grip 2 alone or any two grips translate both ends, and one
    // end grip moves only that end. Three grips or none change nothing.
    struct Move {
        std::vector<int> indices;
        AcGePoint3d start, end;
    } moves[] = {
        {{2}, {1, 0, 0}, {1, 4, 0}},       {{0, 2}, {1, 0, 0}, {1, 4, 0}},
        {{0, 1, 2}, {0, 0, 0}, {0, 4, 0}}, {{0}, {1, 0, 0}, {0, 4, 0}},
        {{1}, {0, 0, 0}, {1, 4, 0}},       {{}, {0, 0, 0}, {0, 4, 0}},
    };
    for (const Move& move : moves) {
        Ov_Duct moved = duct;
        AcDbIntArray indices;
        for (int index : move.indices)
            indices.append(index);
        EXPECT_EQ(moved.moveGripPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
        EXPECT_EQ(moved.startPoint(), move.start) << move.indices.size();
        EXPECT_EQ(moved.endPoint(), move.end) << move.indices.size();
    }

    AcGePoint3dArray stretchPoints;
    ASSERT_EQ(duct.getStretchPointsAt(stretchPoints), Acad::eOk);
    EXPECT_EQ(stretchPoints.length(), 2);
    AcDbIntArray first;
    first.append(0);
    Ov_Duct whole = duct;
    // Not stretchable: the whole duct translates whatever indices are passed. Grip 0 alone still
    // lifts the end, and an empty list lifts the start again to z 4.
    EXPECT_EQ(whole.moveStretchPointsAt(first, AcGeVector3d(0, 0, 2)), Acad::eOk);
    EXPECT_EQ(whole.endPoint(), AcGePoint3d(0, 4, 2));
    EXPECT_EQ(whole.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(0, 0, 2)), Acad::eOk);
    EXPECT_EQ(whole.startPoint(), AcGePoint3d(0, 0, 4));
    Ov_Duct stretchable = duct;
    // Style 0x4 makes it stretchable, and only stretch point 0, the start, moves.
    stretchable.setDrawStyle(0x4);
    EXPECT_EQ(stretchable.moveStretchPointsAt(first, AcGeVector3d(0, 0, 2)), Acad::eOk);
    EXPECT_EQ(stretchable.startPoint(), AcGePoint3d(0, 0, 2));
    EXPECT_EQ(stretchable.endPoint(), AcGePoint3d(0, 4, 0));

    // With marker 3: end and node modes give two points, mid one and centre three; perpendicular,
    // nearest and quadrant give none. Marker 0 gives none in every mode.
    struct Snap {
        AcDb::OsnapMode mode;
        int count;
    } snaps[] = {{AcDb::kOsModeEnd, 2}, {AcDb::kOsModeNode, 2}, {AcDb::kOsModeMid, 1},
                 {AcDb::kOsModeCen, 3}, {AcDb::kOsModePerp, 0}, {AcDb::kOsModeNear, 0},
                 {AcDb::kOsModeQuad, 0}};
    for (const Snap& snap : snaps) {
        for (Adesk::GsMarker marker : {0, 3}) {
            AcGePoint3dArray points;
            ASSERT_EQ(duct.getOsnapPoints(snap.mode, marker, AcGePoint3d(), AcGePoint3d(),
                                          AcGeMatrix3d(), points, ids),
                      Acad::eOk);
            EXPECT_EQ(points.length(), marker == 0 ? 0 : snap.count) << snap.mode;
        }
    }
}

TEST_F(DuctTest, TransformScalesTheSectionByTheReferenceVector) {
    Ov_Duct duct = sampleDuct();
    duct.setEndNormal(AcGeVector3d(0, 1, 1));
    // Scaling by 2 about (5,5,5) doubles the sizes and sends the start (1,0,0) to (5+2·(1−5),
    // 5+2·(0−5), 5+2·(0−5)) = (−3,−5,−5). The end normal is scaled too, to (0,2,2), and not
    // renormalised.
    ASSERT_EQ(duct.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(5, 5, 5))), Acad::eOk);
    EXPECT_EQ(duct.startWidth(), 4.0);
    EXPECT_EQ(duct.endHeight(), 2.0);
    EXPECT_POINT_NEAR(duct.startPoint(), -3, -5, -5);
    EXPECT_POINT_NEAR(duct.endNormal(), 0, 2, 2);
    // A rotation keeps lengths, so the sizes stay within rounding.
    ASSERT_EQ(duct.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(0, 0, 1))), Acad::eOk);
    EXPECT_NEAR(duct.startWidth(), 4.0, 1e-12);
    EXPECT_NEAR(duct.startHeight(), 2.0, 1e-12);

    Ov_Duct flat = sampleDuct();
    flat.setRefVec(AcGeVector3d());
    ASSERT_EQ(flat.transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
    EXPECT_EQ(flat.startWidth(), 2.0); // no length to compare: sizes kept

    AcDbExtents extents;
    AcGePoint3dArray points;
    Ov_Duct box = sampleDuct();
    // The extents cover the ten corners: x 0 to 2, y 0 to 4, and z ±0.5, half the height.
    ASSERT_EQ(box.getGeomExtents(extents, points), Acad::eOk);
    EXPECT_EQ(points.length(), 10);
    EXPECT_POINT_NEAR(extents.minPoint(), 0, 0, -0.5);
    EXPECT_POINT_NEAR(extents.maxPoint(), 2, 4, 0.5);
    AcDbExtents plain;
    // The overload without points gives the same box.
    ASSERT_EQ(box.getGeomExtents(plain), Acad::eOk);
    EXPECT_EQ(plain.maxPoint(), extents.maxPoint());
}

} // namespace
