/* Tests of the round elbow's record and geometry: construction, flags and the factory,
 * registration in the module's order, filing in both filers (ezdxf reading the DXF record),
 * listing, the characteristic points and the vertex grid against the torus they lie on. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "cust_settings.h"
#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_duct.h"
#include "ov_sphere.h"
#include "ov_torus.h"
#include "rx_host.h"
#include "cust_angles.h"

namespace {

struct TorusTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Torus::rxInit();
    }
};

/* A reducing quarter bend in the plane z = 3 about (1, 2, 3), starting along world y. */
Ov_Torus sampleTorus() {
    return Ov_Torus(AcGePoint3d(1, 2, 3), 10.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                    kPi / 2.0, kPi / 2.0, 2.0, 1.0, 4, 12, 0x13, -7);
}

/* The distance of the point from the bend circle of the elbow (the tube's axis). */
double distanceFromBendCircle(const Ov_Torus& torus, const AcGePoint3d& point) {
    const AcGeVector3d n = torus.normal().normal();
    const AcGeVector3d d = point - torus.centerPoint();
    const double height = d.dotProduct(n);
    const double planar = (d - n * height).length();
    return std::hypot(planar - torus.radius(), height);
}

TEST_F(TorusTest, ConstructionFlagsAndFactory) {
    const Ov_Torus plain;
    EXPECT_EQ(plain.mDensity(), 8);
    EXPECT_EQ(plain.nDensity(), 16);
    EXPECT_EQ(plain.drawStyle(), ov_Cust_getDefaultDrawStyle());
    EXPECT_TRUE(plain.normal().isZeroLength());

    Ov_Torus torus = sampleTorus();
    EXPECT_EQ(torus.rimsAreOn(), 1);
    EXPECT_EQ(torus.startRimIsInvisible(), 0);
    EXPECT_EQ(torus.endRimIsInvisible(), 1);
    EXPECT_EQ(torus.setRimsOff(), 0x13);
    EXPECT_EQ(torus.drawStyle(), 0x10);
    EXPECT_EQ(torus.setEndRim(7), 0x10); // neither 0 nor 1: unchanged
    EXPECT_EQ(torus.setStartRim(1), 0x10);
    EXPECT_EQ(torus.setShowCenterlineOnHide(1), 0x11);
    EXPECT_EQ(torus.showCenterlineOnHide(), 1);
    torus.setMDensity(0x18005);
    EXPECT_EQ(torus.mDensity(), -0x7ffb); // the low 16 bits, sign-extended
    torus.setVersion(0x1ff);
    EXPECT_EQ(torus.version(), 0xff);

    const double center[3] = {1, 2, 3}, normal[3] = {0, 0, 2}, axis[3] = {0, 3, 0};
    auto* made = static_cast<Ov_Torus*>(
        ov_Torus_new(center, 5.0, normal, axis, 0.0, kPi, 1.0, 1.5, 6, 10, 2, 9));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->normal(), AcGeVector3d(0, 0, 2)); // stored as given
    EXPECT_EQ(made->tubeEndRadius(), 1.5);
    EXPECT_EQ(made->drawPersistant(), 9);
    delete made;
    EXPECT_EQ(ov_Torus_new(center, 5.0, nullptr, axis, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(TorusTest, RegisteredAfterTheSphereAndBeforeTheDuct) {
    ASSERT_NE(Ov_Torus::desc(), nullptr);
    EXPECT_STREQ(Ov_Torus::desc()->dxfName(), _T("OV_TORUS"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_Torus::desc), classes.end());
    EXPECT_EQ(at(&Ov_Sphere::desc) + 1, at(&Ov_Torus::desc));
    EXPECT_EQ(at(&Ov_Torus::desc) + 1, at(&Ov_Duct::desc));
    EXPECT_TRUE(at(&Ov_Torus::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto torus = std::find(removed.begin(), removed.end(), &Ov_Torus::desc);
    ASSERT_NE(torus, removed.end());
    EXPECT_EQ(torus - 1, std::find(removed.begin(), removed.end(), &Ov_Sphere::desc));
    EXPECT_EQ(torus + 1, std::find(removed.begin(), removed.end(), &Ov_Duct::desc));
}

TEST_F(TorusTest, FilesEveryFieldInBothFilers) {
    Ov_Torus torus = sampleTorus();
    torus.setStartAxis(AcGeVector3d(0.5, -1, 0));
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    for (int version : {0, 3, 255}) {
        torus.setVersion(version);
        const std::vector<unsigned char> bytes = dwgBytes(torus);
        for (int filer = 0; filer < 2; ++filer) {
            Ov_Torus read;
            ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(torus, read), Acad::eOk);
            EXPECT_EQ(dwgBytes(read), bytes);
            EXPECT_EQ(read.version(), version);
            EXPECT_EQ(read.tubeStartRadius(), 2.0);
            EXPECT_EQ(read.startAxis(), AcGeVector3d(0.5, -1, 0));
        }
        for (size_t length = 0; length < bytes.size(); ++length) {
            Ov_Torus read;
            EXPECT_NE(
                readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                Acad::eOk)
                << length;
        }
    }

    /* Only the subclass marker and 280: every other member keeps its default; a group of
     * another class after them is left for the next reader. */
    AcDbDxfFiler written;
    ASSERT_EQ(torus.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_Torus")) == 0)
            break;
        filer.writeItem(*item);
    }
    filer.writeItem(AcDb::kDxfSubclass, _T("Ov_Torus"));
    filer.writeItem(280, static_cast<Adesk::Int16>(0x105));
    filer.writeItem(1001, _T("OTHER"));
    filer.rewind();
    Ov_Torus partial;
    ASSERT_EQ(partial.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(partial.version(), 5);
    EXPECT_EQ(partial.mDensity(), 8);
    EXPECT_EQ(partial.nDensity(), 16);
    EXPECT_EQ(partial.radius(), 0.0);
    resbuf next;
    ASSERT_EQ(filer.readResBuf(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 1001);
    acutRelRb(next.rbnext);

    expectOutsideReaderFinds(
        {new Ov_Torus(torus)},
        {_T("OV_TORUS:Ov_Torus:280,10,140,11,12,141,142,143,144,170,171,172,173")});
}

/* Every filed member of the elbow, to full precision. */
std::string describe(const Ov_Torus& torus) {
    const AcGePoint3d c = torus.centerPoint();
    const AcGeVector3d n = torus.normal(), a = torus.startAxis();
    char text[512];
    snprintf(text, sizeof text,
             "%d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
             "%.17g %.17g %.17g %.17g %d %d %d %d",
             torus.version(), c.x, c.y, c.z, torus.radius(), n.x, n.y, n.z, a.x, a.y, a.z,
             torus.startAngle(), torus.sweepAngle(), torus.tubeStartRadius(), torus.tubeEndRadius(),
             torus.mDensity(), torus.nDensity(), torus.drawStyle(), torus.drawPersistant());
    return text;
}

/* A drawing with elbows, saved in the host's binary format and as DXF, reopens with the same
 * elbows. */
TEST_F(TorusTest, DrawingFilesReopenWithTheSameElbows) {
    std::vector<std::string> written;
    Ov_Torus tilted(AcGePoint3d(-4, 5, 6), 7.5, AcGeVector3d(0, 1, 1), AcGeVector3d(1, 0, 0), -0.5,
                    3.0, 1.25, 0.5, 3, 7, 0x1c, 2);
    for (Ov_Torus* torus : {new Ov_Torus(sampleTorus()), new Ov_Torus(tilted), new Ov_Torus}) {
        torus->setDatabaseDefaults(db);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, torus), Acad::eOk);
        space->close();
        written.push_back(describe(*torus));
        torus->close();
    }
    ASSERT_EQ(db->saveAs(_T("elbows.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("elbows.dxf")), Acad::eOk);
    for (const TCHAR* file : {_T("elbows.dwg"), _T("elbows.dxf")}) {
        AcDbDatabase reopened(false);
        ASSERT_EQ(file[8] == 'w' ? reopened.readDwgFile(file) : reopened.dxfIn(file), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, reopened.modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray ids = space->entityIds();
        space->close();
        ASSERT_EQ(ids.length(), 3);
        for (int i = 0; i < 3; ++i) {
            Ov_Torus* torus = nullptr;
            ASSERT_EQ(acdbOpenObject(torus, ids[i], AcDb::kForRead), Acad::eOk);
            EXPECT_EQ(describe(*torus), written[i]) << i;
            torus->close();
        }
    }
}

TEST_F(TorusTest, ListsItsLinesWithVectorsAsDirections) {
    /* The stand-in user-interface module's user coordinates have their origin at world
     * (10, 20, 30): a point moves, a direction does not. */
    custUi<void*>("ov_AcCustUtil_wc2uc");
    const Ov_Torus torus = sampleTorus();
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    torus.list();
    ovrx_setPrinter(nullptr);
    size_t at = 0;
    for (const char* line :
         {"Version No       : 0 \n", "Center Point     : X = -9", "Radius           : 10",
          "Normal Vector    : X = 0", "Start Axis Vector: X = 1", "Start Angle      : 1.57",
          "Sweep Angle      : 1.57", "Tube Start Radius: 2", "Tube End Radius  : 1",
          "Draw Style       : 19 \n", "Draw Persistant  : -7 \n"}) {
        at = capturedListing().find(std::string(18, ' ') + line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << capturedListing();
    }
}

TEST_F(TorusTest, CharacteristicPointsOfAQuarterBend) {
    const Ov_Torus torus = sampleTorus();
    EXPECT_POINT_NEAR(torus.getStartPoint(), 1, 12, 3);
    EXPECT_POINT_NEAR(torus.getEndPoint(), -9, 2, 3);
    EXPECT_POINT_NEAR(torus.getMidPoint(), 1 - 10 / std::sqrt(2.0), 2 + 10 / std::sqrt(2.0), 3);
    EXPECT_POINT_NEAR(torus.getOuterPoint(), -9, 12, 3); // R sqrt 2 from the centre
    EXPECT_POINT_NEAR(torus.getStartRadiusPt1(), 1, 14, 3);
    EXPECT_POINT_NEAR(torus.getEndRadiusPt1(), -10, 2, 3);
    EXPECT_POINT_NEAR(torus.getRotatePt1(), 1, 14.5, 3);

    Ov_Torus half = sampleTorus();
    half.setSweepAngle(kPi);
    AcGePoint3d corner(7, 7, 7);
    EXPECT_FALSE(half.getOuterPoint(corner)); // parallel tangents meet nowhere
    EXPECT_EQ(half.getOuterPoint(), AcGePoint3d::kOrigin);
}

/* Every grid point lies on the tube at its ring's radius, rings close, the radius changes
 * linearly from the lower-angle end, and parameter pi/2 of a ring lies on the normal's side. */
TEST_F(TorusTest, VertexGridLiesOnTheTaperedTube) {
    struct Case {
        double startAngle, sweep;
        double firstRadius, lastRadius;
    } cases[] = {
        {kPi / 2.0, kPi / 2.0, 2.0, 1.0},  // ring 0 at the start
        {kPi / 2.0, -kPi / 2.0, 1.0, 2.0}, // negative sweep: ring 0 at the end
        {-kPi / 4.0, kPi / 3.0, 2.0, 1.0}, // a negative start raised by a turn
    };
    for (const Case& c : cases) {
        Ov_Torus torus = sampleTorus();
        torus.setStartAngle(c.startAngle);
        torus.setSweepAngle(c.sweep);
        AcGePoint3dArray grid;
        ASSERT_EQ(torus.getVertexList(&grid, 0, 0), 1);
        ASSERT_EQ(grid.length(), 5 * 13);
        for (int i = 0; i <= 4; ++i) {
            const double expected = c.firstRadius + i * (c.lastRadius - c.firstRadius) / 4.0;
            EXPECT_POINT_NEAR(grid[i * 13 + 12], grid[i * 13].x, grid[i * 13].y, grid[i * 13].z);
            for (int j = 0; j < 13; ++j)
                EXPECT_NEAR(distanceFromBendCircle(torus, grid[i * 13 + j]), expected, 1e-9)
                    << i << " " << j;
            EXPECT_NEAR(grid[i * 13 + 3].z - 3.0, expected, 1e-9); // pi/2: along the normal
        }
        const double lower = c.sweep > 0 ? c.startAngle : c.startAngle + c.sweep;
        const AcGePoint3d first =
            AcGePoint3d(1, 2, 3) + AcGeVector3d(std::cos(lower), std::sin(lower), 0) * 10.0;
        const AcGePoint3d ringCenter = grid[0] + (grid[6] - grid[0]) / 2.0;
        EXPECT_POINT_NEAR(ringCenter, first.x, first.y, first.z);
    }
    AcGePoint3dArray grid;
    Ov_Torus torus;
    torus.getVertexList(&grid, 0, 0);
    EXPECT_EQ(grid.length(), 153); // defaults: 9 rings of 17
    torus.setMDensity(-3);
    torus.setNDensity(0);
    torus.getVertexList(&grid, 0, 0);
    EXPECT_EQ(grid.length(), 2 * 4); // file data held to one station and three segments
}

TEST_F(TorusTest, ExtentsHoldTheGrid) {
    const Ov_Torus torus = sampleTorus();
    AcDbExtents extents;
    ASSERT_EQ(torus.getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.maxPoint().y, 14.0, 1e-9);
    EXPECT_NEAR(extents.minPoint().x, -10.0, 1e-9);
    EXPECT_NEAR(extents.maxPoint().z, 5.0, 1e-9);
}

} // namespace
