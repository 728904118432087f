/* Tests of the mitered pipe: registration in the module's order, filing of the mitre vectors
 * after the round pipe's record (ezdxf reading the DXF record), listing, transformation, the
 * inherited edits, the mitred rings and cut outlines lying in their planes, the drawing by
 * regeneration type, and the solid cut by both end planes. */
#include <algorithm>
#include <cmath>
#include <string>

#include "cust_settings.h"
#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_line.h"
#include "db_polyfacemesh.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_line.h"
#include "ov_miteredcylinder.h"
#include "ov_sq2rd.h"
#include "cust_angles.h"

namespace {

struct MiteredTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Cylinder::rxInit();
        Ov_MiteredCylinder::rxInit();
    }
};

/* Along x from the origin, length 10, radius 1; the start cut leans 30 degrees about z, the
 * end cut 20 degrees about y (its vector given against the axis: either sense is one
 * plane). */
Ov_MiteredCylinder leaning(short drawStyle = 0) {
    return Ov_MiteredCylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0,
                              AcGeVector3d(std::cos(kPi / 6), std::sin(kPi / 6), 0),
                              AcGeVector3d(-std::cos(kPi / 9), 0, std::sin(kPi / 9)), 2, 16,
                              drawStyle, 0);
}

double distanceToPlane(const AcGePoint3d& p, const AcGePoint3d& on, const AcGeVector3d& normal) {
    return (p - on).dotProduct(normal.normal());
}

TEST_F(MiteredTest, RegisteredAfterTheTransitionAndRemovedBeforeTheRoundPipe) {
    ASSERT_NE(Ov_MiteredCylinder::desc(), nullptr);
    EXPECT_STREQ(Ov_MiteredCylinder::desc()->dxfName(), _T("OV_MITEREDCYLINDER"));
    EXPECT_STREQ(Ov_MiteredCylinder::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_MiteredCylinder::desc), classes.end());
    EXPECT_EQ(at(&Ov_Sq2Rd::desc) + 1, at(&Ov_MiteredCylinder::desc));
    EXPECT_EQ(at(&Ov_MiteredCylinder::desc) + 1, at(&Ov_Line::desc));
    EXPECT_TRUE(at(&Ov_MiteredCylinder::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto mitered = std::find(removed.begin(), removed.end(), &Ov_MiteredCylinder::desc);
    ASSERT_NE(mitered, removed.end());
    EXPECT_EQ(*(mitered + 1), &Ov_Cylinder::desc);
    AcRxObject* made = Ov_MiteredCylinder::desc()->create();
    ASSERT_NE(Ov_MiteredCylinder::cast(made), nullptr);
    EXPECT_EQ(Ov_MiteredCylinder::cast(made)->startVec(), AcGeVector3d());
    delete made;
}

TEST_F(MiteredTest, FactoryNormalisesTheVectors) {
    const double s[3] = {0, 0, 0}, e[3] = {0, 0, 5}, sv[3] = {0, 0, 3}, ev[3] = {0, 4, 4};
    Ov_MiteredCylinder* pipe = ov_MiteredCylinder_new(s, e, 0.5, sv, ev, 2, 12, 3, 0);
    ASSERT_NE(pipe, nullptr);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + pipe->startVec(), 0, 0, 1);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + pipe->endVec(), 0, std::sqrt(0.5), std::sqrt(0.5));
    EXPECT_EQ(pipe->nDensity(), 12);
    delete pipe;
    EXPECT_EQ(ov_MiteredCylinder_new(s, e, 0.5, nullptr, ev, 2, 12, 3, 0), nullptr);
}

TEST_F(MiteredTest, FilesItsVectorsAfterTheRoundPipe) {
    /* Without a working drawing the entity part reads back as written. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const Ov_MiteredCylinder pipe = leaning(0x13);
    checkBothFilers(pipe, [&pipe](const Ov_MiteredCylinder& read) {
        EXPECT_EQ(read.startVec(), pipe.startVec());
        EXPECT_EQ(read.endVec(), pipe.endVec());
        EXPECT_EQ(read.radius(), 1.0);
        EXPECT_EQ(read.drawStyle(), 0x13);
    });
    /* The round pipe's record comes first and whole: a round pipe reads it. */
    const std::vector<unsigned char> bytes = dwgBytes(pipe);
    Ov_Cylinder round;
    ASSERT_EQ(readDwg(round, bytes), Acad::eOk);
    EXPECT_EQ(round.endPoint(), AcGePoint3d(10, 0, 0));
    const std::vector<unsigned char> roundBytes = dwgBytes(round);
    ASSERT_LT(roundBytes.size(), bytes.size());
    EXPECT_TRUE(std::equal(roundBytes.begin(), roundBytes.end(), bytes.begin()));
    expectCutRecordsRefused<Ov_MiteredCylinder>(bytes);

    /* A DXF record whose mitred part has no vectors keeps them; a missing marker is refused
     * and a group of another class is left for the next reader. */
    AcDbDxfFiler written;
    ASSERT_EQ(pipe.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        filer.writeItem(*item);
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_MiteredCylinder")) == 0)
            break;
    }
    filer.writeItem(41, 1.0);
    filer.rewind();
    Ov_MiteredCylinder kept = leaning();
    const AcGeVector3d before = kept.startVec();
    ASSERT_EQ(kept.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(kept.startVec(), before);
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 41);
    AcDbDxfFiler noMarker;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_MiteredCylinder")) == 0)
            break;
        noMarker.writeItem(*item);
    }
    noMarker.writeItem(10, AcGePoint3d(1, 0, 0));
    noMarker.rewind();
    EXPECT_EQ(Ov_MiteredCylinder().dxfInFields(&noMarker), Acad::eBadDxfSequence);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds({new Ov_MiteredCylinder(leaning(3))},
                             {_T("OV_MITEREDCYLINDER:Ov_Cylinder:280,10,11,40,170,171,172,173"),
                              _T("OV_MITEREDCYLINDER:Ov_MiteredCylinder:10,11")});
}

TEST_F(MiteredTest, ListsTheRoundPipeThenItsVectorsAsDirections) {
    const Ov_MiteredCylinder pipe(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 9), 1.5,
                                  AcGeVector3d(0, 0, 2), AcGeVector3d(0, 1, 1), 2, 16, 0, 0);
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    pipe.list();
    ovrx_setPrinter(nullptr);
    EXPECT_TRUE(listsInOrder(capturedListing(),
                             {"Start Point      : X = 1", "Draw Persistant  : 0",
                              "Start Vector     : X = 0.0000   , Y = 0.0000   , Z = 1.0000",
                              "End Vector       : X = 0.0000   , Y = 0.7071   , Z = 0.7071"}));
}

TEST_F(MiteredTest, TransformTurnsTheCutsWithThePipeAndKeepsTheGrips) {
    Ov_MiteredCylinder pipe = leaning();
    const AcGeMatrix3d turn =
        AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
        AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    AcGeVector3d startVec = pipe.startVec();
    startVec.transformBy(turn);
    ASSERT_EQ(pipe.transformBy(turn), Acad::eOk);
    EXPECT_POINT_NEAR(pipe.endPoint(), 1, 12, 3);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + pipe.startVec(), startVec.x, startVec.y, startVec.z);
    /* Not normalised again after a scaling. */
    pipe.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin));
    EXPECT_NEAR(pipe.startVec().length(), 2.0, 1e-12);
    EXPECT_NEAR(pipe.radius(), 2.0, 1e-12);

    /* Grips, snaps and stretching are the round pipe's. */
    Ov_MiteredCylinder moved = leaning();
    const AcGePoint3dArray grips = gripPointsOf(moved);
    ASSERT_EQ(grips.length(), 5);
    EXPECT_EQ(grips[1], AcGePoint3d(10, 0, 0));
    ASSERT_EQ(moved.moveGripPointsAt(indexArray({1}), AcGeVector3d(2, 0, 0)), Acad::eOk);
    EXPECT_EQ(moved.endPoint(), AcGePoint3d(12, 0, 0));
    EXPECT_EQ(moved.startVec(), leaning().startVec());
    const AcGePoint3dArray ends = snapPointsOf(moved, AcDb::kOsModeEnd, 2);
    bool atEnd = false;
    for (int i = 0; i < ends.length(); ++i)
        atEnd = atEnd || ends[i] == AcGePoint3d(12, 0, 0);
    EXPECT_TRUE(atEnd);
}

/* Every ring point lies on its cut plane and on the pipe's wall; an end point lies straight
 * along the axis from its start point. */
TEST_F(MiteredTest, RingsAndCutOutlinesLieInTheirPlanes) {
    const Ov_MiteredCylinder pipe = leaning();
    const auto onWall = [](const AcGePoint3d& p) { return std::hypot(p.y, p.z); };
    AcGePoint3dArray points;
    pipe.getVertexList(points, 16);
    ASSERT_EQ(points.length(), 34);
    for (int k = 0; k <= 16; ++k) {
        EXPECT_NEAR(distanceToPlane(points[k], AcGePoint3d(0, 0, 0), pipe.startVec()), 0, 1e-9);
        EXPECT_NEAR(distanceToPlane(points[17 + k], AcGePoint3d(10, 0, 0), pipe.endVec()), 0, 1e-9);
        EXPECT_NEAR(onWall(points[k]), 1.0, 1e-9);
        EXPECT_NEAR(onWall(points[17 + k]), 1.0, 1e-9);
    }
    EXPECT_EQ(points[0], points[16]);

    AcGePoint3dArray startRing, endRing;
    pipe.GetBoundPoints(12, nullptr, startRing, endRing);
    ASSERT_EQ(startRing.length(), 24);
    ASSERT_EQ(endRing.length(), 24);
    EXPECT_EQ(startRing[0], startRing[23]);
    for (int i = 0; i < 24; ++i) {
        EXPECT_NEAR(distanceToPlane(startRing[i], AcGePoint3d(0, 0, 0), pipe.startVec()), 0, 1e-9);
        EXPECT_NEAR(distanceToPlane(endRing[i], AcGePoint3d(10, 0, 0), pipe.endVec()), 0, 1e-9);
        EXPECT_NEAR(onWall(startRing[i]), 1.0, 1e-9);
        EXPECT_NEAR(startRing[i].y, endRing[i].y, 1e-9);
        EXPECT_NEAR(startRing[i].z, endRing[i].z, 1e-9);
    }
}

/* A short pipe whose cuts cross inside it: the start outline keeps only the arc on the pipe's
 * side of the end plane and closes along the line where the planes meet. */
TEST_F(MiteredTest, CrossingCutsCloseTheOutlineOnTheirCommonLine) {
    const AcGeVector3d startVec(1, 1, 0), endVec(1, -1, 0);
    const Ov_MiteredCylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1.0, startVec, endVec,
                                  2, 16, 0, 0);
    AcGePoint3dArray startRing, endRing;
    pipe.GetBoundPoints(8, nullptr, startRing, endRing);
    ASSERT_EQ(startRing.length(), 16);
    const AcGePoint3d first = startRing[0], last = startRing[14];
    /* The arc ends lie on both planes: on the line x = 0.5, y = -0.5. */
    for (const AcGePoint3d& p : {first, last}) {
        EXPECT_NEAR(p.x, 0.5, 1e-9);
        EXPECT_NEAR(p.y, -0.5, 1e-9);
    }
    EXPECT_NEAR(std::fabs(first.z - last.z), 2.0 * std::sqrt(0.75), 1e-9);
    for (int i = 0; i < startRing.length(); ++i) {
        const AcGePoint3d p = startRing[i];
        EXPECT_NEAR(distanceToPlane(p, AcGePoint3d(0, 0, 0), startVec), 0, 1e-9);
        EXPECT_LE(distanceToPlane(p, AcGePoint3d(1, 0, 0), endVec), 1e-9);
    }
}

TEST_F(MiteredTest, DrawsByRegenerationType) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME);
    Ov_MiteredCylinder pipe = leaning();
    const ovgi::DisplayList wire = drawFrom(pipe, AcGePoint3d(5, 0, 20));
    EXPECT_EQ(primitiveOutline(wire), "?5 ?6 L4 L4");
    for (const ovgi::Primitive& p : wire.primitives) {
        if (p.traits.selectionMarker == 6) {
            for (const AcGePoint3d& q : p.points)
                EXPECT_NEAR(distanceToPlane(q, AcGePoint3d(10, 0, 0), pipe.endVec()), 0, 1e-9);
        }
        if (p.traits.selectionMarker == 4) {
            ASSERT_EQ(p.points.size(), 2u);
            EXPECT_NEAR(distanceToPlane(p.points[0], AcGePoint3d(0, 0, 0), pipe.startVec()), 0,
                        1e-9);
            EXPECT_NEAR(distanceToPlane(p.points[1], AcGePoint3d(10, 0, 0), pipe.endVec()), 0,
                        1e-9);
        }
    }
    pipe.setEndRimInvisible(true);
    EXPECT_EQ(primitiveOutline(drawFrom(pipe, AcGePoint3d(5, 0, 20))), "?5 L4 L4");
    /* Seen along the axis there are no outline lines. */
    EXPECT_EQ(primitiveOutline(drawFrom(pipe, AcGePoint3d(30, 0, 0))), "?5");

    const ovgi::DisplayList hidden = drawFrom(pipe, AcGePoint3d(5, 0, 20), kAcGiHideOrShadeCommand);
    const ovgi::Primitive* shell = firstPrimitive(hidden, ovgi::PrimitiveKind::kShell);
    ASSERT_NE(shell, nullptr);
    const size_t half = shell->points.size() / 2;
    for (size_t k = 0; k < half; ++k)
        EXPECT_NEAR(distanceToPlane(shell->points[half + k], AcGePoint3d(10, 0, 0), pipe.endVec()),
                    0, 1e-9);

    ov_CustomDrawMode_set(OV_CUSTDRAW_MESH);
    const ovgi::DisplayList meshed = drawFrom(pipe, AcGePoint3d(5, 0, 20));
    ASSERT_EQ(primitiveOutline(meshed), "M2");
    EXPECT_EQ(meshed.primitives[0].rows, 2u);
    EXPECT_EQ(meshed.primitives[0].columns, 17u);
    /* A density read from a file cannot make the mesh read past its points. */
    pipe.setMDensity(40);
    EXPECT_EQ(drawFrom(pipe, AcGePoint3d(5, 0, 20)).primitives[0].rows, 2u);
}

/* The solid is the cylinder between the two cut planes: for planes through the axis ends
 * its volume is pi r^2 times the axis length whatever their lean; square cuts (and zero
 * vectors) give the plain cylinder. */
TEST_F(MiteredTest, SolidIsTheCylinderBetweenTheCuts) {
    AcDbExtents extents;
    EXPECT_NEAR(takeSolidVolume(leaning().asAcDb3dSolid(), &extents), kPi * 10.0, 1e-3);
    EXPECT_NEAR(extents.minPoint().x, -std::tan(kPi / 6), 1e-3);
    EXPECT_NEAR(extents.maxPoint().x, 10.0 + std::tan(kPi / 9), 1e-3);
    const Ov_MiteredCylinder square(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 5), 0.5, AcGeVector3d(),
                                    AcGeVector3d(0, 0, -1), 2, 16, 0x200, 0);
    EXPECT_NEAR(takeSolidVolume(square.asAcDb3dSolid(), &extents), kPi * 0.25 * 4.0, 1e-4);
    EXPECT_NEAR(extents.minPoint().z, 1.0, 1e-6);
    EXPECT_NEAR(extents.maxPoint().z, 5.0, 1e-6);
    EXPECT_EQ(Ov_MiteredCylinder().asAcDb3dSolid(), nullptr);
}

TEST_F(MiteredTest, SolidComesWithTheCentreLinesForHide) {
    ov_CustomDrawMode_set(OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_CENTERLINE);
    const Ov_MiteredCylinder pipe = leaning(0x8);
    AcArray<void*> entities;
    pipe.asAcDb3dSolid(AcGeVector3d(0, 0, 1), entities);
    ASSERT_EQ(entities.length(), 2);
    EXPECT_NEAR(takeSolidVolume(AcDb3dSolid::cast(static_cast<AcDbEntity*>(entities[0]))),
                kPi * 10.0, 1e-3);
    auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(entities[1]));
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->startPoint().z, 1.0);
    delete line;
}

/* The wall mesh runs from the start cut to the end cut: 10 outline points per half, so two
 * rings of 20 and 38 triangles between them; a single-line pipe makes none. */
TEST_F(MiteredTest, PolyfaceMeshOfTheMitredWall) {
    const Ov_MiteredCylinder pipe = leaning();
    AcArray<AcDbObjectId> ids;
    pipe.asAcDbPolyFaceMesh(16, ids);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->numVertices(), 40);
    EXPECT_EQ(mesh->numFaces(), 38);
    for (int i = 0; i < mesh->numVertices(); ++i) {
        const AcGePoint3d p = mesh->vertexAt(i)->position();
        EXPECT_NEAR(std::hypot(p.y, p.z), 1.0, 1e-9);
        EXPECT_NEAR(i < 20 ? distanceToPlane(p, AcGePoint3d(0, 0, 0), pipe.startVec())
                           : distanceToPlane(p, AcGePoint3d(10, 0, 0), pipe.endVec()),
                    0.0, 1e-9);
    }
    mesh->close();
    const Ov_MiteredCylinder single = leaning(0x200);
    single.asAcDbPolyFaceMesh(16, ids);
    EXPECT_EQ(ids.length(), 1);
}

/* The viewport's front clip plane cuts away its side (signed distance 0 or more): across the
 * pipe the wall starts on the plane; along the axis it drops the generators on that side. */
TEST_F(MiteredTest, ClippedPolyfaceMeshStartsOnTheFrontPlane) {
    auto setClip =
        custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>("ovtestCustUi_setFrontClip");
    ASSERT_NE(setClip, nullptr);
    const Ov_MiteredCylinder pipe = leaning();
    const AcGePoint3d through(7, 0, 0);
    const AcGeVector3d across(-1, 0, 0), along(0, 1, 0);
    setClip(1, &through, &across);
    AcArray<AcDbObjectId> ids;
    pipe.asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), db->modelSpaceId(), 0, 16, ids);
    ASSERT_EQ(ids.length(), 1);
    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, ids[0], AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(mesh->numVertices(), 40);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(mesh->vertexAt(i)->position().x, 7.0, 1e-9);
        EXPECT_NEAR(distanceToPlane(mesh->vertexAt(20 + i)->position(), AcGePoint3d(10, 0, 0),
                                    pipe.endVec()),
                    0.0, 1e-9);
    }
    mesh->close();

    setClip(1, &through, &along);
    pipe.asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), db->modelSpaceId(), 0, 16, ids);
    ASSERT_EQ(ids.length(), 2);
    ASSERT_EQ(acdbOpenObject(mesh, ids[1], AcDb::kForRead), Acad::eOk);
    EXPECT_GT(mesh->numVertices(), 4);
    EXPECT_LT(mesh->numVertices(), 40);
    EXPECT_EQ(mesh->numFaces(), mesh->numVertices() - 2);
    for (int i = 0; i < mesh->numVertices(); ++i)
        EXPECT_LT(mesh->vertexAt(i)->position().y, 0.0);
    mesh->close();
    setClip(0, nullptr, nullptr);
}

/* The solid for a viewport window: made while the current viewport is that window and its
 * front plane misses the pipe; not made when the plane cuts it or the window is another one
 * (no viewport id). Without the user interface it is made. */
TEST_F(MiteredTest, SolidForAViewportFollowsTheWindowAndItsFrontPlane) {
    const Ov_MiteredCylinder pipe = leaning();
    EXPECT_NEAR(takeSolidVolume(pipe.asAcDb3dSolid(2)), kPi * 10.0, 1e-3);
    auto setClip =
        custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>("ovtestCustUi_setFrontClip");
    auto setViewport =
        custUi<void (*)(const AcDbObjectId*, int)>("ovtestCustUi_setCurrentViewport");
    ASSERT_NE(setViewport, nullptr);
    const AcDbObjectId viewport = db->modelSpaceId(); // any id stands for the viewport
    setViewport(&viewport, 2);
    const AcGePoint3d beyond(20, 0, 0), through(5, 0, 0);
    const AcGeVector3d across(-1, 0, 0);
    setClip(1, &beyond, &across);
    EXPECT_NEAR(takeSolidVolume(pipe.asAcDb3dSolid(2)), kPi * 10.0, 1e-3);
    EXPECT_EQ(pipe.asAcDb3dSolid(3), nullptr); // another window: no id, no solid
    setClip(1, &through, &across);
    EXPECT_EQ(pipe.asAcDb3dSolid(2), nullptr);
    EXPECT_EQ(pipe.asAcDb3dSolid(2, viewport), nullptr);
    setClip(0, nullptr, nullptr);
    setViewport(nullptr, 0);
}

/* Where the front plane cuts the pipe and drawStyle asks for the symbol, the wall is capped by
 * the clipped-graphics type's figure on the front plane (quadrants as one-triangle fans, the
 * baseball as quads); type 2 draws none. Near the leaning start cut, the figure's points
 * beyond the cut are moved onto it. */
TEST_F(MiteredTest, ClippedPolyfaceMeshIsCappedWithTheSectionSymbol) {
    auto setClip =
        custUi<void (*)(int, const AcGePoint3d*, const AcGeVector3d*)>("ovtestCustUi_setFrontClip");
    auto setViewport =
        custUi<void (*)(const AcDbObjectId*, int)>("ovtestCustUi_setCurrentViewport");
    ASSERT_NE(setViewport, nullptr);
    const AcDbObjectId viewport = db->modelSpaceId();
    setViewport(&viewport, 2);
    const Ov_MiteredCylinder pipe = leaning(0x10);
    const AcGePlane startCut(AcGePoint3d(0, 0, 0), pipe.outwardStartNormal());
    const short savedType = ov_Cust_getClipType();
    for (double at : {7.0, 0.2}) {
        const AcGePoint3d through(at, 0, 0);
        const AcGeVector3d across(-1, 0, 0);
        setClip(1, &through, &across);
        for (short type : {2, 1, 0}) {
            ov_Cust_setClipType(type);
            AcArray<AcDbObjectId> ids;
            pipe.asAcDbPolyFaceMesh(AcGeVector3d(0, 0, 1), 2, 16, ids);
            if (type == 2) {
                EXPECT_EQ(ids.length(), 1) << at;
                continue;
            }
            EXPECT_GT(ids.length(), 8) << at << " type " << type;
            for (int i = 1; i < ids.length(); ++i) {
                AcDbPolyFaceMesh* face = nullptr;
                ASSERT_EQ(acdbOpenObject(face, ids[i], AcDb::kForRead), Acad::eOk);
                EXPECT_EQ(face->numFaces(), 1);
                for (int v = 0; v < face->numVertices(); ++v) {
                    const AcGePoint3d p = face->vertexAt(v)->position();
                    EXPECT_NEAR(p.x, at, 1e-9);
                    EXPECT_LE(startCut.signedDistanceTo(p), 1e-9) << at << " type " << type;
                }
                face->close();
            }
        }
    }
    ov_Cust_setClipType(savedType);
    setClip(0, nullptr, nullptr);
    setViewport(nullptr, 0);
}

/* The flat view: both cut outlines and the two outline lines, all on the view plane; seen
 * along the axis only the outlines. The unprojected outlines lie on their cut planes. */
TEST_F(MiteredTest, FlatViewHasTheCutOutlinesAndTheOutlineLines) {
    Ov_MiteredCylinder pipe = leaning();
    AcArray<void*> outline;
    ASSERT_EQ(pipe.viewportDrawGetWireFrameEntities(AcGeVector3d(0, 0, 1), outline), Acad::eOk);
    ASSERT_EQ(outline.length(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* curve = static_cast<AcDbCurve*>(outline[i]);
        AcGePoint3d p;
        ASSERT_EQ(curve->getStartPoint(p), Acad::eOk);
        EXPECT_NEAR(std::hypot(p.y, p.z), 1.0, 1e-9);
        if (i < 2) {
            EXPECT_NEAR(i == 0 ? distanceToPlane(p, AcGePoint3d(0, 0, 0), pipe.startVec())
                               : distanceToPlane(p, AcGePoint3d(10, 0, 0), pipe.endVec()),
                        0.0, 1e-9);
        }
        EXPECT_EQ(AcDbLine::cast(curve) != nullptr, i >= 2);
        delete curve;
    }
    const AcGePlane plane(AcGePoint3d(0, 0, -3), AcGeVector3d(0, 0, 1));
    AcArray<void*> curves;
    ASSERT_EQ(pipe.copyAs2DView(curves, plane), Acad::eOk);
    ASSERT_EQ(curves.length(), 4);
    for (int i = 0; i < curves.length(); ++i) {
        auto* curve = static_cast<AcDbCurve*>(curves[i]);
        AcGePoint3d p;
        ASSERT_EQ(curve->getStartPoint(p), Acad::eOk);
        EXPECT_NEAR(p.z, -3.0, 1e-9);
        delete curve;
    }
    curves.setLogicalLength(0);
    ASSERT_EQ(pipe.copyAs2DView(curves, AcGePlane(AcGePoint3d(), AcGeVector3d(1, 0, 0))),
              Acad::eOk);
    EXPECT_EQ(curves.length(), 2);
    for (int i = 0; i < curves.length(); ++i)
        delete static_cast<AcDbCurve*>(curves[i]);
}

} // namespace
