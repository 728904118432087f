/* Tests of the round pipe's record: registration in the module's order, the drawStyle bits,
 * filing in both filers (ezdxf reading the DXF record), listing, transformation, explode, the
 * solid, its replacement of the pipe, grips, snaps and stretching. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "cust_settings.h"
#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "entity_test_util.h"
#include "ov_box.h"
#include "ov_cust_settings.h"
#include "ov_cylinder.h"
#include "ov_dome.h"
#include "ov_miteredcylinder.h"
#include "cust_angles.h"

namespace {

// Each test first runs the base fixture's set-up and then registers the pipe's class, so desc()
// and create() work inside the test.
struct CylinderTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Cylinder::rxInit();
    }
};

/* A pipe along x from the origin, length 10, radius 1. */
Ov_Cylinder alongX(short drawStyle = 0) {
    // Start (0,0,0), end (10,0,0), radius 1, densities 2 and 16, draw persistant 0; many
    // expectations below are numbers derived from this pipe.
    return Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, 2, 16, drawStyle, 0);
}

TEST_F(CylinderTest, RegisteredAfterTheBoxAndBeforeTheHead) {
    ASSERT_NE(Ov_Cylinder::desc(), nullptr);
    EXPECT_STREQ(Ov_Cylinder::desc()->dxfName(), _T("OV_CYLINDER"));
    EXPECT_STREQ(Ov_Cylinder::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    // Finds the registry entry for a class by its desc function; the iterators it returns are
    // compared to check registration order, and end() means the class is absent.
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_Cylinder::desc), classes.end());
    // The box only has to come earlier; other classes may lie between it and the pipe.
    EXPECT_LT(at(&Ov_Box::desc), at(&Ov_Cylinder::desc)); // the reducer may come between
    // The dome must follow the pipe directly.
    EXPECT_EQ(at(&Ov_Cylinder::desc) + 1, at(&Ov_Dome::desc));
    EXPECT_TRUE(at(&Ov_Cylinder::desc)->dimensionAssociative);
    // The unregister list is checked as well: the mitered pipe directly before, the box somewhere
    // earlier, the dome directly after.
    const auto& removed = ov_Cust_classesToUnregister();
    const auto pipe = std::find(removed.begin(), removed.end(), &Ov_Cylinder::desc);
    ASSERT_NE(pipe, removed.end());
    EXPECT_EQ(*(pipe - 1), &Ov_MiteredCylinder::desc);
    EXPECT_LT(std::find(removed.begin(), removed.end(), &Ov_Box::desc), pipe);
    EXPECT_EQ(*(pipe + 1), &Ov_Dome::desc);
    // Creating through the class descriptor yields a default pipe, so its N density is the default
    // 16.
    AcRxObject* made = Ov_Cylinder::desc()->create();
    ASSERT_NE(Ov_Cylinder::cast(made), nullptr);
    EXPECT_EQ(Ov_Cylinder::cast(made)->nDensity(), 16);
    delete made;
}

TEST_F(CylinderTest, ConstructionFactoryAndDrawStyleBits) {
    const Ov_Cylinder plain;
    EXPECT_EQ(plain.version(), 0);
    EXPECT_EQ(plain.mDensity(), 2);
    EXPECT_EQ(plain.nDensity(), 16);
    EXPECT_EQ(plain.drawStyle(), ov_Cust_getDefaultDrawStyle());
    EXPECT_EQ(plain.radius(), 0.0);

    const double start[3] = {1, 2, 3}, end[3] = {1, 2, 13};
    // Start (1,2,3) to end (1,2,13) gives length 10; the last two arguments are the draw style 0x3
    // and the draw persistant 7.
    Ov_Cylinder* made = ov_Cylinder_new(start, end, 0.5, 2, 12, 0x3, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->endPoint(), AcGePoint3d(1, 2, 13));
    EXPECT_DOUBLE_EQ(made->length(), 10.0);
    EXPECT_EQ(made->drawPersistant(), 7);
    delete made;
    // A null start array gives no pipe.
    EXPECT_EQ(ov_Cylinder_new(nullptr, end, 0.5, 2, 12, 0, 0), nullptr);

    Ov_Cylinder pipe = alongX(0x1);
    EXPECT_EQ(pipe.rimsAreOn(), 0);  // only the start rim
    EXPECT_EQ(pipe.setRims(2), 0x1); // any value but 0 and 1 leaves the word
    EXPECT_EQ(pipe.drawStyle(), 0x1);
    EXPECT_EQ(pipe.setRims(1), 0x1);
    EXPECT_EQ(pipe.rimsAreOn(), 1);
    pipe.setBreakStyle(1);
    EXPECT_EQ(pipe.breaksAreStraight(), 1);
    EXPECT_EQ(pipe.setBreakStyle(2), 0x403); // the invisible style clears the bit
    EXPECT_EQ(pipe.breaksAreCurved(), 1);
    pipe.setBreaksCurved(false);
    EXPECT_EQ(pipe.breaksAreStraight(), 1);
    pipe.setStartIsBroken(true);
    pipe.setEndRimInvisible(true);
    pipe.setShowClippedGraphics(1);
    EXPECT_EQ(pipe.drawStyle(), 0x403 | 0x80 | 0x40 | 0x10);
    EXPECT_TRUE(pipe.startIsBroken());
    EXPECT_FALSE(pipe.endIsBroken());
    pipe.setDrawStyle(0x18000);
    // 0x18000 keeps only 0x8000, which read as a signed 16-bit value is -32768.
    EXPECT_EQ(pipe.drawStyle(), -0x8000); // the low 16 bits, sign-extended
}

TEST_F(CylinderTest, FilesEveryFieldInBothFilers) {
    // Negative, fractional and mixed-sign values are used so that a field filed under the wrong
    // kind or sign would show up.
    Ov_Cylinder pipe(AcGePoint3d(1, -2, 3.25), AcGePoint3d(4, 5, -6), 0.75, -3, 24, 0x5a3, -9);
    pipe.setVersion(200);
    /* Without a working drawing the DXF reader gives the entity part no linetype record of
     * its own, so the bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The reference DWG record; every read below must reproduce exactly these bytes.
    const std::vector<unsigned char> bytes = dwgBytes(pipe);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Cylinder read;
        // Pass 0 reads the DWG bytes back, pass 1 copies the pipe through the DXF filer; either
        // result must write the same DWG bytes.
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(pipe, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        EXPECT_EQ(read.version(), 200);
        EXPECT_EQ(read.mDensity(), -3);
    }
    // Every shorter prefix, the empty one included, has to be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Cylinder read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk)
            << length;
    }
    Ov_Cylinder corrupt = pipe;
    corrupt.setRadius(std::numeric_limits<double>::quiet_NaN());
    Ov_Cylinder read;
    // A NaN radius written out is refused on reading as a corrupt record.
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);

    /* Groups in another order, a group of another class after them left for the next
     * reader; a record without the subclass marker is refused. */
    AcDbDxfFiler written;
    ASSERT_EQ(pipe.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    // Copies the entity part's groups up to the pipe's subclass marker, leaving out the marker and
    // the pipe's own groups so they can be rewritten below.
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_Cylinder")) == 0)
            break;
        filer.writeItem(*item);
    }
    // The pipe's groups are rewritten in a shuffled order: radius 40, end 11, start 10, version
    // 280, then 173 down to 170.
    filer.writeItem(AcDb::kDxfSubclass, _T("Ov_Cylinder"));
    filer.writeItem(40, 2.5);
    filer.writeItem(11, AcGePoint3d(0, 0, 10));
    filer.writeItem(10, AcGePoint3d(0, 0, 0));
    filer.writeItem(280, static_cast<Adesk::Int16>(1));
    filer.writeItem(173, static_cast<Adesk::Int16>(4));
    filer.writeItem(172, static_cast<Adesk::Int16>(3));
    filer.writeItem(171, static_cast<Adesk::Int16>(8));
    filer.writeItem(170, static_cast<Adesk::Int16>(2));
    // Group 41 belongs to the next class's reader and must be left unread.
    filer.writeItem(41, 1.0);
    filer.rewind();
    Ov_Cylinder reordered;
    ASSERT_EQ(reordered.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(reordered.endPoint(), AcGePoint3d(0, 0, 10));
    EXPECT_EQ(reordered.radius(), 2.5);
    EXPECT_EQ(reordered.version(), 1);
    EXPECT_EQ(reordered.nDensity(), 8);
    EXPECT_EQ(reordered.drawStyle(), 3);
    EXPECT_EQ(reordered.drawPersistant(), 4);
    resbuf next;
    // The filer's next item is the 41 group, which shows the pipe's reader stopped right before
    // it.
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 41);
    AcDbDxfFiler other;
    other.writeItem(AcDb::kDxfSubclass, _T("Ov_Box"));
    other.rewind();
    // A record whose subclass marker names another class is refused.
    EXPECT_EQ(Ov_Cylinder().dxfInFields(&other), Acad::eBadDxfSequence);
    // The working drawing cleared above is set again for the following tests.
    acdbHostApplicationServices()->setWorkingDatabase(db);

    // An outside DXF reader must find the DXF name, the subclass marker and the group codes in the
    // filed order.
    expectOutsideReaderFinds(
        {new Ov_Cylinder(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10), 1.0, 2, 16, 3, 0)},
        {_T("OV_CYLINDER:Ov_Cylinder:280,10,11,40,170,171,172,173")});
}

/* Whole drawings keep their pipes: saved in both file formats and opened again, each pipe
 * files the same record. */
TEST_F(CylinderTest, DrawingFilesReopenWithTheSamePipes) {
    /* The filed fields of a pipe, as text. */
    const auto describe = [](const Ov_Cylinder& pipe) {
        const AcGePoint3d s = pipe.startPoint(), e = pipe.endPoint();
        char text[256];
        // %g keeps six significant digits, so two pipes that differ only past that point describe
        // alike.
        snprintf(text, sizeof text, "%d %g %g %g %g %g %g %g %d %d %d %d", pipe.version(), s.x, s.y,
                 s.z, e.x, e.y, e.z, pipe.radius(), pipe.mDensity(), pipe.nDensity(),
                 pipe.drawStyle(), pipe.drawPersistant());
        return std::string(text);
    };
    std::vector<std::string> written;
    for (Ov_Cylinder* pipe :
         {new Ov_Cylinder,
          new Ov_Cylinder(AcGePoint3d(1, 2, 3), AcGePoint3d(-4, 5, 6.5), 0.25, 2, 24, 0x1b3, 3)}) {
        // The drawing's defaults are set before the pipe is appended to model space.
        pipe->setDatabaseDefaults(db);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(space->appendAcDbEntity(pipe), Acad::eOk);
        space->close();
        // The description is recorded while the pipe is still open, before close.
        written.push_back(describe(*pipe));
        pipe->close();
    }
    ASSERT_EQ(db->saveAs(_T("pipes.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("pipes.dxf")), Acad::eOk);
    for (const TCHAR* file : {_T("pipes.dwg"), _T("pipes.dxf")}) {
        AcDbDatabase reopened(false);
        // Index 7 is 'w' in "pipes.dwg" and 'x' in "pipes.dxf", which picks the matching reader.
        ASSERT_EQ(file[7] == 'w' ? reopened.readDwgFile(file) : reopened.dxfIn(file), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, reopened.modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray ids = space->entityIds();
        space->close();
        // Both pipes have to come back, the default one and the one with set values.
        ASSERT_EQ(ids.length(), 2);
        for (int i = 0; i < 2; ++i) {
            Ov_Cylinder* pipe = nullptr;
            ASSERT_EQ(acdbOpenObject(pipe, ids[i], AcDb::kForRead), Acad::eOk);
            // The i-th reopened pipe is compared with the i-th written one, so the order in model
            // space must also be kept.
            EXPECT_EQ(describe(*pipe), written[i]) << i;
            pipe->close();
        }
    }
}

/* The coordinate system: origin at the start, x along the pipe with its length, y the
 * perpendicular of the axis, z their cross product. */
TEST_F(CylinderTest, EntityCoordinateSystem) {
    // A pipe along z from (1,2,3) to (1,2,7), so its length is 4.
    const Ov_Cylinder pipe(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 7), 1.0, 2, 16, 0, 0);
    AcGeMatrix3d ecs;
    pipe.getEcs(ecs);
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    EXPECT_EQ(origin, AcGePoint3d(1, 2, 3));
    // The x axis carries the pipe's length, 4, not a unit length.
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + x, 0, 0, 4);
    const AcGeVector3d perpendicular = AcGeVector3d(0, 0, 4).perpVector();
    // The y axis is the axis's perpVector as it comes, compared component by component.
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + y, perpendicular.x, perpendicular.y, perpendicular.z);
    EXPECT_TRUE(z.isParallelTo(x.crossProduct(y)));
    // z must point the same way as x cross y, not merely lie parallel to it.
    EXPECT_GT(z.dotProduct(x.crossProduct(y)), 0.0);
}

TEST_F(CylinderTest, ListsItsLinesAndOneLinePerFlagSet) {
    // The flags 0x1, 0x4, 0x10, 0x40 and 0x80 add up to 0xD5, which the listing prints as 213.
    const Ov_Cylinder pipe(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), 1.5, 2, 16,
                           0x1 | 0x4 | 0x10 | 0x40 | 0x80, 5);
    capturedListing().clear();
    // The printer is redirected into the capture only while list() runs and is reset right after.
    ovrx_setPrinter(captureListingText);
    pipe.list();
    ovrx_setPrinter(nullptr);
    // Each search starts where the previous line was found, so the lines must appear in this
    // order.
    size_t at = 0;
    // Field lines start after 18 spaces; the lines for set flags start after 37.
    for (const std::string& line : {std::string(18, ' ') + "Version No       : 0 \n",
                                    std::string(18, ' ') + "Start Point      : X = 1",
                                    std::string(18, ' ') + "End Point        : X = 4",
                                    std::string(18, ' ') + "Radius           : 1.5",
                                    std::string(18, ' ') + "M Density        : 2 \n",
                                    std::string(18, ' ') + "N Density        : 16 \n",
                                    std::string(18, ' ') + "Draw Style       : 213 \n",
                                    std::string(18, ' ') + "Draw Persistant  : 5 \n",
                                    std::string(37, ' ') + " Start Rim Is On \n",
                                    std::string(37, ' ') + "Show Clipped Graphics \n",
                                    std::string(37, ' ') + "End Rim Is Invisible \n"}) {
        at = capturedListing().find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << capturedListing();
    }
    // Flags that are not set must produce no line.
    EXPECT_EQ(capturedListing().find("End Rim Is On"), std::string::npos);
    EXPECT_EQ(capturedListing().find("Start Rim Is Invisible"), std::string::npos);
}

TEST_F(CylinderTest, TransformScalesTheRadiusWithThePipe) {
    Ov_Cylinder pipe = alongX();
    // Scaling by 2 about the origin takes radius 1 to 2 and length 10 to 20.
    pipe.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin));
    EXPECT_DOUBLE_EQ(pipe.radius(), 2.0);
    EXPECT_DOUBLE_EQ(pipe.length(), 20.0);
    // A rotation followed by a translation keeps radius and length, up to rounding.
    pipe.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                     AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0), AcGePoint3d::kOrigin));
    EXPECT_NEAR(pipe.radius(), 2.0, 1e-12);
    EXPECT_NEAR(pipe.length(), 20.0, 1e-12);
}

TEST_F(CylinderTest, ExplodeByTheDrawModeWord) {
    const Ov_Cylinder pipe = alongX();
    AcDbVoidPtrArray pieces;
    // With draw mode 0x3 the explode yields five pieces: the centre line, two wall lines and the
    // two end circles.
    ov_CustomDrawMode_set(0x3);
    ASSERT_EQ(pipe.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 5);
    ASSERT_NE(AcDbLine::cast(static_cast<AcDbEntity*>(pieces[0])), nullptr);
    EXPECT_EQ(AcDbLine::cast(static_cast<AcDbEntity*>(pieces[0]))->endPoint(),
              AcGePoint3d(10, 0, 0));
    for (int i = 1; i <= 2; ++i) {
        auto* wall = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[i]));
        ASSERT_NE(wall, nullptr);
        const AcGePoint3d s = wall->startPoint();
        // Each wall line starts at distance 1 from the x axis and runs the full length of 10.
        EXPECT_NEAR(std::hypot(s.y, s.z), 1.0, 1e-12); // on the wall
        EXPECT_NEAR(wall->endPoint().x - s.x, 10.0, 1e-12);
    }
    for (int i = 3; i <= 4; ++i) {
        auto* circle = AcDbCircle::cast(static_cast<AcDbEntity*>(pieces[i]));
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->center(), AcGePoint3d(i == 3 ? 0 : 10, 0, 0));
        EXPECT_EQ(circle->radius(), 1.0);
    }
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);

    /* The mesh goes to model space on the current layer and is not handed back. */
    pieces.setLogicalLength(0);
    // With draw mode 0x10 the explode appends a mesh to model space and returns no pieces.
    ov_CustomDrawMode_set(0x10);
    ASSERT_EQ(pipe.explode(pieces), Acad::eOk);
    EXPECT_EQ(pieces.length(), 0);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    int meshes = 0;
    for (; !iterator->done(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(iterator->getEntity(entity, AcDb::kForRead), Acad::eOk);
        if (auto* mesh = AcDbPolygonMesh::cast(entity)) {
            ++meshes;
            // The mesh's sizes are the pipe's two densities, 2 and 16.
            EXPECT_EQ(mesh->mSize(), 2);
            EXPECT_EQ(mesh->nSize(), 16);
            EXPECT_EQ(mesh->layerId(), db->clayer());
        }
        entity->close();
    }
    delete iterator;
    space->close();
    // Model space must hold exactly one mesh afterwards.
    EXPECT_EQ(meshes, 1);
}

/* The solid's volume is judged by the host's own mass properties against pi r^2 L. */
TEST_F(CylinderTest, SolidHasTheVolumeOfThePipe) {
    // From (1,2,3) to (4,6,3) the length is 5, so with radius 0.5 the volume is pi times 0.25
    // times 5, about 3.927, and the centroid is the midpoint (2.5,4,3).
    const Ov_Cylinder pipe(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3), 0.5, 2, 16, 0, 0);
    AcDb3dSolid* solid = pipe.asAcDb3dSolid();
    ASSERT_NE(solid, nullptr);
    double volume = 0.0;
    AcGePoint3d centroid;
    double inertia[3], products[3], moments[3], radii[3];
    AcGeVector3d axes[3];
    AcDbExtents box;
    ASSERT_EQ(solid->getMassProp(volume, centroid, inertia, products, moments, axes, radii, box),
              Acad::eOk);
    EXPECT_NEAR(volume, kPi * 0.25 * 5.0, 1e-6);
    EXPECT_POINT_NEAR(centroid, 2.5, 4, 3);
    delete solid;
    EXPECT_EQ(alongX(0x200).asAcDb3dSolid(), nullptr); // single line only
    // A default pipe, with radius 0, gives no solid either.
    EXPECT_EQ(Ov_Cylinder().asAcDb3dSolid(), nullptr);
}

TEST_F(CylinderTest, ReplacedByItsSolidUnderItsOwnId) {
    auto* pipe = new Ov_Cylinder(alongX());
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId pipeId;
    ASSERT_EQ(space->appendAcDbEntity(pipeId, pipe), Acad::eOk);
    space->close();
    // The pipe is reopened for read before it is replaced.
    pipe->downgradeOpen();
    const AcDbObjectId solidId = pipe->replaceWithACIS();
    // The solid takes the pipe's id and the pipe is left with a different one.
    EXPECT_EQ(solidId, pipeId);
    EXPECT_NE(pipe->objectId(), pipeId);
    pipe->close();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, solidId, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(AcDb3dSolid::cast(entity), nullptr);
    entity->close();

    Ov_Cylinder loose = alongX();
    // A pipe outside any drawing gets a null id back.
    EXPECT_TRUE(loose.replaceWithACIS().isNull()); // not in a drawing
}

TEST_F(CylinderTest, GripsAndTheirDrags) {
    Ov_Cylinder pipe = alongX();
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(pipe.getGripPoints(grips, modes, ids), Acad::eOk);
    // Five grips: start, end, a radius point at distance 1 from each end, and the midpoint
    // (5,0,0).
    ASSERT_EQ(grips.length(), 5);
    EXPECT_EQ(grips[0], AcGePoint3d(0, 0, 0));
    EXPECT_EQ(grips[1], AcGePoint3d(10, 0, 0));
    EXPECT_NEAR(grips[2].distanceTo(grips[0]), 1.0, 1e-12);
    EXPECT_NEAR(grips[3].distanceTo(grips[1]), 1.0, 1e-12);
    // The two radius points differ only along the axis, so both lie on the same side of it.
    EXPECT_TRUE((grips[3] - grips[2]).isParallelTo(AcGeVector3d::kXAxis));
    EXPECT_EQ(grips[4], AcGePoint3d(5, 0, 0));

    const auto drag = [](Ov_Cylinder& target, int index, const AcGeVector3d& offset) {
        AcDbIntArray indices;
        indices.append(index);
        return target.moveGripPointsAt(indices, offset);
    };
    // Moving the end onto the start would leave a zero-length pipe, and the end stays at (10,0,0).
    drag(pipe, 1, AcGeVector3d(-10, 0, 0)); // onto the start point: nothing changes
    EXPECT_EQ(pipe.endPoint(), AcGePoint3d(10, 0, 0));
    drag(pipe, 1, AcGeVector3d(0, 0, 2));
    EXPECT_EQ(pipe.endPoint(), AcGePoint3d(10, 0, 2));
    EXPECT_EQ(pipe.startPoint(), AcGePoint3d(0, 0, 0));

    // From the end to its radius point: a vector of length 1 pointing out from the axis.
    const AcGeVector3d outwards = grips[3] - grips[1];
    Ov_Cylinder radial = alongX();
    // Half that vector moves the radius point to distance 1.5, which becomes the radius.
    drag(radial, 3, outwards * 0.5);
    EXPECT_NEAR(radial.radius(), 1.5, 1e-12);
    Ov_Cylinder along = alongX();
    // Moving the radius point 3 along the axis puts it at distance sqrt(1 + 9) from the end point,
    // and that distance becomes the radius.
    drag(along, 3, AcGeVector3d(3, 0, 0));
    EXPECT_NEAR(along.radius(), std::sqrt(10.0), 1e-12);
    Ov_Cylinder onto = alongX();
    // The radius point dragged onto the start gives distance 0, which is not taken, and the radius
    // stays 1.
    drag(onto, 2, -outwards); // radius point 1 onto the start point: the radius stays
    EXPECT_EQ(onto.radius(), 1.0);

    Ov_Cylinder moved = alongX();
    // The midpoint grip moves the whole pipe by the offset.
    drag(moved, 4, AcGeVector3d(1, 1, 1));
    EXPECT_EQ(moved.startPoint(), AcGePoint3d(1, 1, 1));
    EXPECT_EQ(moved.endPoint(), AcGePoint3d(11, 1, 1));
}

TEST_F(CylinderTest, Stretching) {
    Ov_Cylinder pipe = alongX();
    AcGePoint3dArray points;
    // Only the two end points can be stretched.
    ASSERT_EQ(pipe.getStretchPoints(points), Acad::eOk);
    ASSERT_EQ(points.length(), 2);
    AcDbIntArray start;
    start.append(0);
    // Stretching index 0 alone moves only the start point.
    pipe.moveStretchPointsAt(start, AcGeVector3d(-1, 0, 0));
    EXPECT_EQ(pipe.startPoint(), AcGePoint3d(-1, 0, 0));
    EXPECT_EQ(pipe.endPoint(), AcGePoint3d(10, 0, 0));
    AcDbIntArray both = start;
    both.append(1);
    // Both indices together move the pipe by the offset, and the radius stays 1.
    pipe.moveStretchPointsAt(both, AcGeVector3d(0, 2, 0));
    EXPECT_EQ(pipe.startPoint(), AcGePoint3d(-1, 2, 0));
    EXPECT_EQ(pipe.endPoint(), AcGePoint3d(10, 2, 0));
    EXPECT_EQ(pipe.radius(), 1.0);
    // A zero offset leaves the pipe where it is.
    pipe.moveStretchPointsAt(start, AcGeVector3d());
    EXPECT_EQ(pipe.startPoint(), AcGePoint3d(-1, 2, 0));
}

TEST_F(CylinderTest, SnapsByModeAndMarker) {
    custUi<void*>("ov_AcCustUtil_getCurrViewDir"); // the current view looks down the z axis
    const Ov_Cylinder pipe = alongX();
    const AcGeMatrix3d topView = AcGeMatrix3d::kIdentity; // its third row is the z axis
    // Each call uses the pick point (3,0.2,5) unless one is given, and always the last point
    // (4,7,0).
    const auto snaps = [&pipe, &topView](AcDb::OsnapMode mode, int marker,
                                         const AcGePoint3d& pick = AcGePoint3d(3, 0.2, 5)) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        EXPECT_EQ(
            pipe.getOsnapPoints(mode, marker, pick, AcGePoint3d(4, 7, 0), topView, points, ids),
            Acad::eOk);
        return points;
    };
    // The marker selects the part: marker 5 gives only the start, 2 both ends, 7 none.
    EXPECT_EQ(snaps(AcDb::kOsModeEnd, 5).length(), 1);
    EXPECT_EQ(snaps(AcDb::kOsModeEnd, 5)[0], AcGePoint3d(0, 0, 0));
    EXPECT_EQ(snaps(AcDb::kOsModeEnd, 2).length(), 2);
    EXPECT_EQ(snaps(AcDb::kOsModeEnd, 7).length(), 0);
    EXPECT_EQ(snaps(AcDb::kOsModeMid, 2)[0], AcGePoint3d(5, 0, 0));
    EXPECT_EQ(snaps(AcDb::kOsModeCen, 1).length(), 0);
    // For centre snaps, marker 1 gives no point and marker 2 gives three.
    EXPECT_EQ(snaps(AcDb::kOsModeCen, 2).length(), 3);
    EXPECT_EQ(snaps(AcDb::kOsModeNode, 0).length(), 0);
    EXPECT_EQ(snaps(AcDb::kOsModeIns, 1).length(), 0);
    // The foot of the perpendicular from the last point (4,7,0) onto the axis is (4,0,0).
    const AcGePoint3d perpendicular = snaps(AcDb::kOsModePerp, 1)[0];
    EXPECT_POINT_NEAR(perpendicular, 4, 0, 0);
    // With marker 1, the pick (3,0.2,5) is projected onto the centre line at (3,0,0).
    const AcGePoint3d nearest = snaps(AcDb::kOsModeNear, 1)[0];
    EXPECT_POINT_NEAR(nearest, 3, 0, 0);
    /* The outline lines seen from above lie at y = +1 and -1. */
    const AcGePoint3d near3 = snaps(AcDb::kOsModeNear, 3)[0];
    const AcGePoint3d near4 = snaps(AcDb::kOsModeNear, 4)[0];
    EXPECT_NEAR(near3.x, 3.0, 1e-9);
    EXPECT_NEAR(near4.x, 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(near3.y), 1.0, 1e-9);
    EXPECT_NEAR(near3.y, -near4.y, 1e-9);
    /* From above the rims are seen edge-on: the snap falls on the line across the rim. */
    const AcGePoint3d rim = snaps(AcDb::kOsModeNear, 5, AcGePoint3d(0.1, 0.5, 3))[0];
    EXPECT_NEAR(rim.x, 0.0, 1e-9);
    EXPECT_NEAR(rim.y, 0.5, 1e-9);
    /* Seen along the axis the rim is a circle. */
    const AcGeMatrix3d endOn = AcGeMatrix3d::worldToPlane(AcGeVector3d::kXAxis);
    AcGePoint3dArray points;
    AcDbIntArray ids;
    // Looking along x, the pick (20,0,3) snaps to the end circle's point nearest it, (10,0,1),
    // which lies at radius 1 towards z.
    pipe.getOsnapPoints(AcDb::kOsModeNear, 6, AcGePoint3d(20, 0, 3), AcGePoint3d(), endOn, points,
                        ids);
    ASSERT_EQ(points.length(), 1);
    EXPECT_POINT_NEAR(points[0], 10, 0, 1);
}

TEST_F(CylinderTest, ExtentsAreTheBoxOfTheEndCircles) {
    // Along z with radius 1, the box of the end circles runs from (-1,-1,0) to (1,1,10).
    const Ov_Cylinder pipe(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10), 1.0, 2, 16, 0, 0);
    AcDbExtents extents;
    ASSERT_EQ(pipe.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), -1, -1, 0);
    EXPECT_POINT_NEAR(extents.maxPoint(), 1, 1, 10);
}

} // namespace
