/* Tests of the equipment box's record, registration, filing (with records of the old version
 * built by hand), listing, corners, vertex and face lists, transformation and drawing by draw
 * mode. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_box.h"
#include "ov_cust_settings.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

struct BoxTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Box::rxInit();
    }
    DrawModeKeeper drawModeKept;
};

/* A cuboid: base 2 x 4 at the origin, top 2 x 4 at (0, 0, 3), widths along x. */
Ov_Box cuboid() {
    return Ov_Box(AcGePoint3d(0, 0, 0), 2, 4, AcGePoint3d(0, 0, 3), 2, 4, AcGeVector3d(), 0.0, 6, 3,
                  0, 0);
}

/* A tapered, eccentric box on a slanted axis. */
Ov_Box slanted() {
    return Ov_Box(AcGePoint3d(1, 2, 3), 3, 2, AcGePoint3d(2, 4, 7), 1.5, 0.5,
                  AcGeVector3d(0.5, -0.25, 0), 0.3, 6, 3, 0x4, 9);
}

AcGePoint3dArray boxVertices(const Ov_Box& box) {
    AcGePoint3dArray points;
    EXPECT_EQ(box.getVertexList(&points), 0);
    EXPECT_EQ(points.length(), Ov_Box::kVertexCount);
    return points;
}

TEST_F(BoxTest, RegisteredFirstAndUnregisteredFirstWithAssociativeDimensions) {
    ASSERT_NE(Ov_Box::desc(), nullptr);
    EXPECT_STREQ(Ov_Box::desc()->name(), _T("Ov_Box"));
    EXPECT_STREQ(Ov_Box::desc()->dxfName(), _T("OV_BOX"));
    EXPECT_STREQ(Ov_Box::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.front().desc, &Ov_Box::desc);
    EXPECT_TRUE(classes.front().dimensionAssociative);
    EXPECT_EQ(ov_Cust_classesToUnregister().front(), &Ov_Box::desc);
    AcRxObject* made = Ov_Box::desc()->create();
    ASSERT_NE(Ov_Box::cast(made), nullptr);
    EXPECT_EQ(Ov_Box::cast(made)->mDensity(), 6);
    delete made;
}

TEST_F(BoxTest, ConstructorsAndFactory) {
    const Ov_Box plain;
    EXPECT_EQ(plain.version(), 0);
    EXPECT_EQ(plain.mDensity(), 6);
    EXPECT_EQ(plain.nDensity(), 3);
    EXPECT_TRUE(plain.refVec().isZeroLength());

    /* Rotation 0 gives the host's perpendicular of the axis; a quarter turn turns it about
     * the axis. */
    const Ov_Box box = slanted();
    const AcGeVector3d axis = (box.topPoint() - box.basePoint()).normal();
    AcGeVector3d expected = axis.perpVector();
    expected.rotateBy(0.3, axis);
    EXPECT_EQ(box.version(), 1);
    EXPECT_POINT_NEAR(box.refVec(), expected.x, expected.y, expected.z);
    EXPECT_POINT_NEAR(box.getNormal(), axis.x, axis.y, axis.z);
    const Ov_Box turned(AcGePoint3d(), 1, 1, AcGePoint3d(0, 0, 1), 1, 1, AcGeVector3d(), kPi / 2.0,
                        6, 3, 0, 0);
    EXPECT_POINT_NEAR(turned.refVec(), 0, 1, 0);
    EXPECT_EQ(box.isStretchable(), 1);
    EXPECT_EQ(box.drawPersistant(), 9);
    EXPECT_TRUE(Ov_Box(AcGePoint3d(1, 1, 1), 1, 1, AcGePoint3d(1, 1, 1), 1, 1, AcGeVector3d(), 0, 6,
                       3, 0, 0)
                    .getNormal()
                    .isZeroLength());

    const double base[3] = {1, 2, 3}, top[3] = {2, 4, 7}, offset[3] = {0.5, -0.25, 0};
    Ov_Box* made = ov_Box_new(base, 3, 2, top, 1.5, 0.5, offset, 0.3, 6, 3, 0x4, 9);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dwgBytes(*made), dwgBytes(box));
    delete made;
    EXPECT_EQ(ov_Box_new(base, 3, 2, top, 1.5, 0.5, nullptr, 0.3, 6, 3, 0, 0), nullptr);

    Ov_Box version;
    version.setVersion(0x1ff);
    EXPECT_EQ(version.version(), 0xff);
    version.setDrawStyle(0x12345);
    EXPECT_EQ(version.drawStyle(), 0x2345);
    version.setMDensity(-2);
    EXPECT_EQ(version.mDensity(), -2);
}

TEST_F(BoxTest, FilesEveryFieldInBothFilersAsVersionOne) {
    Ov_Box box = slanted();
    box.setMDensity(-7);
    box.setNDensity(11);
    box.setRefVec(AcGeVector3d(0.25, 0.5, -3)); // kept as it is, not made unit or square
    /* Without a working drawing the DXF reader gives the entity part no linetype record of
     * its own, so the bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const std::vector<unsigned char> bytes = dwgBytes(box);
    checkBothFilers(box, [](const Ov_Box& read) {
        EXPECT_EQ(read.refVec(), AcGeVector3d(0.25, 0.5, -3));
        EXPECT_EQ(read.offset(), AcGeVector3d(0.5, -0.25, 0));
        EXPECT_EQ(read.mDensity(), -7);
        EXPECT_EQ(read.drawPersistant(), 9);
        EXPECT_EQ(read.version(), 1);
    });

    /* A box that holds version 0 (the default constructor's) or any other value is written
     * as the version-1 record it holds, and reads back with its own reference vector. */
    for (int version : {0, 1, 7}) {
        Ov_Box held = box;
        held.setVersion(version);
        EXPECT_EQ(dwgBytes(held), bytes) << version;
        for (int filer = 0; filer < 2; ++filer) {
            Ov_Box read;
            ASSERT_EQ(filer == 0 ? readDwg(read, dwgBytes(held)) : dxfCopy(held, read), Acad::eOk);
            EXPECT_EQ(read.refVec(), AcGeVector3d(0.25, 0.5, -3)) << version;
            EXPECT_EQ(read.version(), 1);
        }
    }

    /* Cut records and non-finite values are refused with the filer's status. */
    expectCutRecordsRefused<Ov_Box>(bytes);
    Ov_Box corrupt = cuboid();
    corrupt.setTopLength(std::numeric_limits<double>::infinity());
    Ov_Box read;
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);
    EXPECT_EQ(dxfCopy(corrupt, read), Acad::eBadDxfSequence);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds({new Ov_Box(box)},
                             {_T("OV_BOX:Ov_Box:280,10,140,141,11,142,143,12,13,170,171,172,173")});
}

/* The record of the old version, written call by call as the old writer wrote it: one real
 * where the reference vector is now. version 2 and later are unknown layouts. */
std::vector<unsigned char> handMadeRecord(Adesk::UInt8 version, Adesk::Int16 drawPersistant) {
    AcDbDwgFiler filer;
    const Ov_Box entityPart;
    EXPECT_EQ(entityPart.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
    filer.writeUInt8(version);
    filer.writePoint3d(AcGePoint3d(1, 1, 0));
    filer.writeDouble(2.0);
    filer.writeDouble(4.0);
    filer.writePoint3d(AcGePoint3d(1, 1, 3));
    filer.writeDouble(1.0);
    filer.writeDouble(3.0);
    filer.writeVector3d(AcGeVector3d(0.5, 0, 0));
    filer.writeDouble(123.0); // the old record's real
    filer.writeInt16(6);
    filer.writeInt16(3);
    filer.writeInt16(0x4);
    filer.writeInt16(drawPersistant);
    return filer.bytes();
}

TEST_F(BoxTest, VersionZeroRecordsAreBroughtToVersionOne) {
    Ov_Box old;
    ASSERT_EQ(readDwg(old, handMadeRecord(0, 5)), Acad::eOk);
    EXPECT_EQ(old.version(), 1);
    EXPECT_EQ(old.refVec(), AcGeVector3d(0, 0, 1).perpVector());
    EXPECT_EQ(old.topLength(), 3.0);
    EXPECT_EQ(old.offset(), AcGeVector3d(0.5, 0, 0));
    EXPECT_EQ(old.drawStyle(), 0x4);
    EXPECT_EQ(old.drawPersistant(), 5);
    /* Written again it is a version-1 record that reads back whole. */
    Ov_Box again;
    ASSERT_EQ(readDwg(again, dwgBytes(old)), Acad::eOk);
    EXPECT_EQ(dwgBytes(again), dwgBytes(old));
    EXPECT_EQ(again.refVec(), old.refVec());

    Ov_Box unknown;
    EXPECT_EQ(readDwg(unknown, handMadeRecord(2, 5)), Acad::eDwgCorrupt);

    /* DXF: without group 280 a new box stays at version 0 while reading and ends at version
     * 1 with the perpendicular reference vector, group 13 or not; group 144 is skipped; a
     * foreign group ends the record with success and stays unread. */
    AcDbDxfFiler written;
    ASSERT_EQ(slanted().dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 280)
            filer.writeItem(144, 55.0);
        else
            filer.writeItem(*item);
        if (item->restype == 143)
            filer.writeItem(1000, _T("foreign"));
    }
    filer.rewind();
    Ov_Box dxf;
    ASSERT_EQ(dxf.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(dxf.version(), 1);
    EXPECT_EQ(dxf.topLength(), 0.5);
    EXPECT_TRUE(dxf.offset().isZeroLength()); // after the foreign group: unread
    const AcGeVector3d axis = (AcGePoint3d(2, 4, 7) - AcGePoint3d(1, 2, 3)).normal();
    EXPECT_EQ(dxf.refVec(), axis.perpVector());
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 1000);

    AcDbDxfFiler other;
    ASSERT_EQ(cuboid().AcDbEntity::dxfOutFields(&other), Acad::eOk);
    other.writeItem(AcDb::kDxfSubclass, _T("Ov_Duct"));
    other.rewind();
    EXPECT_EQ(dxf.dxfInFields(&other), Acad::eBadDxfSequence);
}

/* Every field of the box but the version, as text. */
std::string describe(const Ov_Box& box) {
    char text[512];
    const AcGePoint3d b = box.basePoint(), t = box.topPoint();
    const AcGeVector3d o = box.offset(), r = box.refVec();
    snprintf(text, sizeof text,
             "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
             "%.17g %.17g %.17g %.17g %.17g %.17g %d %d %d %d",
             b.x, b.y, b.z, box.baseWidth(), box.baseLength(), t.x, t.y, t.z, box.topWidth(),
             box.topLength(), o.x, o.y, o.z, r.x, r.y, r.z, box.mDensity(), box.nDensity(),
             box.drawStyle(), box.drawPersistant());
    return text;
}

/* A drawing with a box made by the default constructor (version 0 in memory) and a full one,
 * saved in the host's binary format and as DXF, reopens with the same boxes at version 1. */
TEST_F(BoxTest, DrawingFilesReopenWithTheSameBoxes) {
    auto* made = new Ov_Box;
    made->setBasePoint(AcGePoint3d(4, 0, 0));
    made->setTopPoint(AcGePoint3d(4, 0, 2));
    made->setBaseWidth(1.0);
    made->setTopLength(3.0);
    made->setRefVec(AcGeVector3d(0, 2, 0)); // not the perpendicular a version-0 record gets
    std::vector<std::string> written;
    for (Ov_Box* box : {made, new Ov_Box(slanted())}) {
        box->setDatabaseDefaults(db);
        written.push_back(describe(*box));
        addToModelSpace(db, box);
    }
    checkReopenedDrawings(db, _T("boxes"), [&written](const std::vector<AcDbObjectId>& ids) {
        ASSERT_EQ(ids.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            Ov_Box* box = nullptr;
            ASSERT_EQ(acdbOpenObject(box, ids[i], AcDb::kForRead), Acad::eOk);
            EXPECT_EQ(box->version(), 1);
            EXPECT_EQ(describe(*box), written[i]) << i;
            box->close();
        }
    });
}

TEST_F(BoxTest, ListsElevenLinesWithTheVectorsAsDirections) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // user coordinates with origin (10, 20, 30)
    Ov_Box box = cuboid();
    box.setOffset(AcGeVector3d(1, 0, 0));
    box.setDrawPersistant(7);
    const std::string printed = listingOf(box);
    EXPECT_TRUE(
        listsInOrder(printed, {"Version No       : 1 \n",
                               "Base Point       : X = -10.0000 , Y = -20.0000 , Z = -30.0000 \n",
                               "Base Width       : 2.0000    \n", "Base Length      : 4.0000    \n",
                               "Top Point        : X = -10.0000 , Y = -20.0000 , Z = -27.0000 \n",
                               "Top Width        : 2.0000    \n", "Top Length       : 4.0000    \n",
                               "Offset Vector    : X = 1.0000   , Y = 0.0000   , Z = 0.0000   \n",
                               "Reference Vector : X = 1.0000   , Y = 0.0000   , Z = 0.0000   \n",
                               "Draw Style       : 0 \n", "Draw Persistant  : 7 \n"}));
}

TEST_F(BoxTest, CornersOfTheExampleCuboid) {
    const AcGePoint3dArray points = boxVertices(cuboid());
    /* Vertex by corner: B0 4, B1 1, B2 10, B3 7, T0 3, T1 0, T2 9, T3 6. */
    EXPECT_POINT_NEAR(points[4], -1, -2, 0);
    EXPECT_POINT_NEAR(points[1], 1, -2, 0);
    EXPECT_POINT_NEAR(points[10], 1, 2, 0);
    EXPECT_POINT_NEAR(points[7], -1, 2, 0);
    EXPECT_POINT_NEAR(points[3], -1, -2, 3);
    EXPECT_POINT_NEAR(points[0], 1, -2, 3);
    EXPECT_POINT_NEAR(points[9], 1, 2, 3);
    EXPECT_POINT_NEAR(points[6], -1, 2, 3);
    const int sameAs[18] = {0, 1, 1, 3, 4, 4, 6, 7, 4, 9, 10, 1, 9, 9, 0, 6, 6, 3};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(points[i], points[sameAs[i]]) << i;

    /* An offset moves every top corner; the centre point is halfway to the moved top. */
    Ov_Box moved = cuboid();
    moved.setOffset(AcGeVector3d(1, 0, 0));
    const AcGePoint3dArray shifted = boxVertices(moved);
    for (int i : {0, 3, 6, 9})
        EXPECT_EQ(shifted[i], points[i] + AcGeVector3d(1, 0, 0)) << i;
    EXPECT_EQ(shifted[4], points[4]);
    EXPECT_POINT_NEAR(moved.getCenterPoint(), 0.5, 0, 1.5);

    /* A reference vector not square to the axis is still the width direction; the length
     * direction is square to both. */
    Ov_Box skew = cuboid();
    skew.setRefVec(AcGeVector3d(1, 0, 1));
    const AcGePoint3dArray skewed = boxVertices(skew);
    const AcGeVector3d width = skewed[1] - skewed[4], length = skewed[10] - skewed[1];
    EXPECT_TRUE(width.isParallelTo(AcGeVector3d(1, 0, 1)));
    EXPECT_NEAR(length.dotProduct(AcGeVector3d(1, 0, 1)), 0.0, 1e-12);
    EXPECT_NEAR(length.dotProduct(AcGeVector3d(0, 0, 1)), 0.0, 1e-12);
}

/* Each face of the face list, by Newell's normal, points away from the centroid of the
 * corners: for plain, tapered, eccentric, slanted and mirrored boxes. */
TEST_F(BoxTest, EveryFaceFacesOutwards) {
    Ov_Box mirrored = slanted();
    mirrored.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(), AcGeVector3d(1, 0, 0))));
    Ov_Box wedge = cuboid();
    wedge.setTopWidth(0.0);
    Adesk::Int32 faces[Ov_Box::kFaceListSize];
    Ov_Box::setFaceData(faces);
    for (const Ov_Box& box : {cuboid(), slanted(), mirrored, wedge}) {
        const AcGePoint3dArray points = boxVertices(box);
        AcGeVector3d sum;
        for (int corner : {0, 1, 3, 4, 6, 7, 9, 10})
            sum += points[corner] - AcGePoint3d::kOrigin;
        const AcGePoint3d centroid = AcGePoint3d::kOrigin + sum / 8.0;
        for (int at = 0; at < Ov_Box::kFaceListSize; at += 5) {
            ASSERT_EQ(faces[at], 4);
            AcGeVector3d newell, middle;
            for (int k = 0; k < 4; ++k) {
                const AcGePoint3d& p = points[faces[at + 1 + k]];
                const AcGePoint3d& q = points[faces[at + 1 + (k + 1) % 4]];
                newell += AcGeVector3d((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x),
                                       (p.x - q.x) * (p.y + q.y));
                middle += (p - AcGePoint3d::kOrigin) / 4.0;
            }
            if (newell.length() > 1e-12) { // the wedge's top has no area
                EXPECT_GT(newell.dotProduct(AcGePoint3d::kOrigin + middle - centroid), 0.0)
                    << "face " << at / 5;
            }
        }
    }
}

TEST_F(BoxTest, TransformMeasuresTheSizesBetweenTransformedCorners) {
    Ov_Box box = slanted();
    const AcGeVector3d refVec = box.refVec(), offset = box.offset();
    ASSERT_EQ(box.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, -1, 2))), Acad::eOk);
    EXPECT_NEAR(box.baseWidth(), 3.0, 1e-12);
    EXPECT_NEAR(box.topLength(), 0.5, 1e-12);
    EXPECT_EQ(box.refVec(), refVec);
    EXPECT_EQ(box.offset(), offset);
    EXPECT_POINT_NEAR(box.basePoint(), 6, 1, 5);

    ASSERT_EQ(box.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 1, 1))), Acad::eOk);
    EXPECT_NEAR(box.baseWidth(), 6.0, 1e-12);
    EXPECT_NEAR(box.baseLength(), 4.0, 1e-12);
    EXPECT_NEAR(box.topWidth(), 3.0, 1e-12);
    EXPECT_NEAR(box.topLength(), 1.0, 1e-12);
    EXPECT_POINT_NEAR(box.offset(), 1, -0.5, 0);
    EXPECT_NEAR(box.refVec().length(), 2.0, 1e-12); // not normalised

    /* A mirror keeps the sizes and the corners land on the mirrored corners. */
    const AcGeMatrix3d mirror =
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 3, 0), AcGeVector3d(0, 1, 1)));
    Ov_Box mirrored = slanted();
    AcGePoint3dArray expected = boxVertices(mirrored);
    ASSERT_EQ(mirrored.transformBy(mirror), Acad::eOk);
    EXPECT_NEAR(mirrored.baseWidth(), 3.0, 1e-12);
    const AcGePoint3dArray points = boxVertices(mirrored);
    for (int i = 0; i < 18; ++i) {
        expected[i].transformBy(mirror);
        bool found = false;
        for (int j = 0; j < 18 && !found; ++j)
            found = points[j].distanceTo(expected[i]) < 1e-9;
        EXPECT_TRUE(found) << i;
    }
}

/* What the box draws, one token a primitive: c centre line, p polygon (runs as their
 * count), m mesh and s shell followed by the visibility of their edges. */
std::string drawn(Ov_Box& box, const ovgi::DrawSettings& settings) {
    ovgi::DisplayList list;
    ovgi::Recorder(list, settings).draw(&box);
    std::string summary;
    int polygons = 0;
    for (const ovgi::Primitive& primitive : list.primitives) {
        if (primitive.kind == ovgi::PrimitiveKind::kPolygon) {
            EXPECT_EQ(primitive.traits.selectionMarker, 2);
            EXPECT_EQ(primitive.points.size(), 4u);
            ++polygons;
            continue;
        }
        if (polygons > 0)
            summary += std::to_string(polygons) + "p ";
        polygons = 0;
        if (primitive.kind == ovgi::PrimitiveKind::kPolyline) {
            summary += primitive.traits.selectionMarker == 1 ? "c " : "? ";
            continue;
        }
        EXPECT_EQ(primitive.traits.selectionMarker, 2);
        const char* kind = primitive.kind == ovgi::PrimitiveKind::kMesh    ? "m"
                           : primitive.kind == ovgi::PrimitiveKind::kShell ? "s"
                                                                           : "?";
        summary += kind + std::to_string(primitive.edgeVisibility.at(0)) + " ";
    }
    if (polygons > 0)
        summary += std::to_string(polygons) + "p ";
    if (!summary.empty())
        summary.pop_back();
    return summary;
}

TEST_F(BoxTest, DrawsAsTheDispatchTableSays) {
    struct Case {
        int word;
        AcGiRegenType regenType;
        int renderMode; // -1: no full host (the render mode follows the regeneration type)
        const char* expected;
    } cases[] = {
        {0x1, kAcGiStandardDisplay, -1, "c"},
        {0x3, kAcGiStandardDisplay, -1, "6p c"},
        {0x11, kAcGiStandardDisplay, -1, "m1"},
        {0x13, kAcGiRenderCommand, -1, "m1"},
        {0x2, kAcGiStandardDisplay, -1, "6p"},
        {0x201, kAcGiStandardDisplay, -1, "6p c"},
        {0x401, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "s1"},
        {0x3, kAcGiHideOrShadeCommand, AcGsView::kFlatShaded, "s1"},
        {0x3, kAcGiHideOrShadeCommand, AcGsView::k2DOptimized, ""},
        {0x3, kAcGiHideOrShadeCommand, -1, ""}, // render mode 0 without a full host
        {0x3, kAcGiRenderCommand, AcGsView::k2DOptimized, "m0"},
        {0x3, kAcGiRenderCommand, -1, "m0"},
        {0x3, kAcGiRenderCommand, AcGsView::kFlatShaded, ""},
        {0x3, kAcGiStandardDisplay, AcGsView::kWireframe, "c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kWireframe, ""},
        {0x3, kAcGiStandardDisplay, AcGsView::kHiddenLine, "6p c"},
        {0x3, kAcGiStandardDisplay, AcGsView::kFlatShaded, "6p c"},
        {0x3, kAcGiStandardDisplay, AcGsView::kGouraudShaded, "s1 c"},
        {0x2, kAcGiStandardDisplay, AcGsView::kNone, "s1"},
        {0x3, kAcGiSaveWorldDrawForProxy, -1, ""},
    };
    for (const Case& c : cases) {
        useRenderMode(c.renderMode);
        ov_CustomDrawMode_set(c.word);
        Ov_Box box = slanted();
        ovgi::DrawSettings drawSettings = settings;
        drawSettings.regenType = c.regenType;
        EXPECT_EQ(drawn(box, drawSettings), c.expected)
            << std::hex << c.word << " regen " << c.regenType << " render " << c.renderMode;
    }
}

/* The mesh is the 6 by 3 grid of the vertex list with 27 edges, the shell the 30-value face
 * list with 24 edges, the polygons the six faces in face-list order; densities of the record
 * never size the mesh. */
TEST_F(BoxTest, MeshShellAndPolygonsOverTheVertexList) {
    Ov_Box box = slanted();
    box.setMDensity(40);
    box.setNDensity(-3);
    Ov_Box read;
    ASSERT_EQ(readDwg(read, dwgBytes(box)), Acad::eOk);
    const AcGePoint3dArray points = boxVertices(read);
    Adesk::Int32 faces[Ov_Box::kFaceListSize];
    Ov_Box::setFaceData(faces);

    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    ovgi::DisplayList meshList;
    ovgi::Recorder(meshList, settings).draw(&read);
    ASSERT_EQ(meshList.primitives.size(), 1u);
    const ovgi::Primitive& mesh = meshList.primitives[0];
    EXPECT_EQ(mesh.rows, 6u);
    EXPECT_EQ(mesh.columns, 3u);
    EXPECT_EQ(mesh.edgeVisibility.size(), 27u);
    ASSERT_EQ(mesh.points.size(), 18u);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(mesh.points[i], points[i]) << i;

    ovgs_exportGetGsView(true);
    showInWindow(AcGsView::kGouraudShaded);
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    ovgi::DisplayList shellList;
    ovgi::Recorder(shellList, settings).draw(&read);
    ASSERT_EQ(shellList.primitives.size(), 1u);
    const ovgi::Primitive& shell = shellList.primitives[0];
    EXPECT_EQ(shell.faceList, std::vector<Adesk::Int32>(faces, faces + 30));
    EXPECT_EQ(shell.edgeVisibility, std::vector<Adesk::UInt8>(24, kAcGiVisible));
    EXPECT_EQ(shell.points.size(), 18u);

    showInWindow(AcGsView::k2DOptimized);
    ovgi::DisplayList polygons;
    ovgi::Recorder(polygons, settings).draw(&read);
    ASSERT_EQ(polygons.primitives.size(), 6u);
    for (int face = 0; face < 6; ++face) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(polygons.primitives[face].points[k], points[faces[face * 5 + 1 + k]]);
    }
}

} // namespace
