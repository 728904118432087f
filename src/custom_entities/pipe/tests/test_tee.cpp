/* Tests of the tee's record: construction and the factory, registration only on demand,
 * filing in both filers (groups in any order, cut and corrupt records), the DXF record as an
 * outside reader sees it, the listing, grips, snaps and transformation. */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_tee.h"
#include "rx_host.h"

namespace {

/* The tee with its derived points in reach. */
struct TeeProbe : Ov_Tee {
    using Ov_Tee::branchEndPoint;
    using Ov_Tee::branchRadiusPt1;
    using Ov_Tee::branchStartPoint;
    using Ov_Tee::Ov_Tee;
    using Ov_Tee::runEndPoint;
    using Ov_Tee::runRadiusPt1;
};

struct TeeTest : ::testing::Test {
    void SetUp() override { Ov_Tee::rxInit(); }
};

/* A run from (1, 0, 0) along x, 10 long, radius 2; a branch 3 from the start, along y,
 * 5 long, radius 1. */
TeeProbe sampleTee() {
    return TeeProbe(AcGePoint3d(1, 0, 0), AcGeVector3d(10, 0, 0), AcGeVector3d(0, 5, 0), 3.0, 2.0,
                    2.0, 1.0, 1.0, 2, 16, 0, 0);
}

AcGePoint3dArray grips(const Ov_Tee& tee) {
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    EXPECT_EQ(tee.getGripPoints(points, modes, ids), Acad::eOk);
    return points;
}

TEST_F(TeeTest, ConstructionFactoryAndRegistrationOnlyOnDemand) {
    const TeeProbe plain;
    EXPECT_EQ(plain.version(), 0);
    EXPECT_EQ(plain.mDensity(), 2);
    EXPECT_EQ(plain.nDensity(), 16);
    EXPECT_EQ(plain.drawStyle(), 0);
    EXPECT_EQ(plain.drawPersistant(), 0);
    const AcGePoint3dArray origins = grips(plain);
    for (int i = 0; i < origins.length(); ++i)
        EXPECT_EQ(origins[i], AcGePoint3d::kOrigin);

    const TeeProbe tee = sampleTee();
    EXPECT_POINT_NEAR(tee.runEndPoint(), 11, 0, 0);
    EXPECT_POINT_NEAR(tee.branchStartPoint(), 4, 0, 0);
    EXPECT_POINT_NEAR(tee.branchEndPoint(), 4, 5, 0);
    EXPECT_NEAR(tee.runRadiusPt1().distanceTo(AcGePoint3d(1, 0, 0)), 2.0, 1e-12);
    EXPECT_NEAR(tee.branchRadiusPt1().distanceTo(AcGePoint3d(4, 5, 0)), 1.0, 1e-12);
    EXPECT_NEAR((tee.runRadiusPt1() - AcGePoint3d(1, 0, 0)).dotProduct(AcGeVector3d::kXAxis), 0,
                1e-12);

    const double s[3] = {1, 2, 3}, run[3] = {0, 0, 4}, branch[3] = {1, 0, 0};
    Ov_Tee* made = ov_Tee_new(s, run, branch, 1.5, 2, 2, 1, 1, 3, 12, 0x40, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mDensity(), 3);
    EXPECT_EQ(made->nDensity(), 12);
    EXPECT_EQ(made->drawStyle(), 0x40);
    EXPECT_EQ(made->drawPersistant(), 7);
    const AcGePoint3dArray madeGrips = grips(*made);
    EXPECT_POINT_NEAR(madeGrips[2], 1, 2, 4.5);
    EXPECT_EQ(Ov_Tee::cast(made), made);
    delete made;
    EXPECT_EQ(ov_Tee_new(s, nullptr, branch, 1, 1, 1, 1, 1, 2, 16, 0, 0), nullptr);

    EXPECT_STREQ(Ov_Tee::desc()->dxfName(), _T("OV_TEE"));
    EXPECT_STREQ(Ov_Tee::desc()->myParent()->name(), _T("AcDbEntity"));
    int dwgVersion = 0, maintenance = -1;
    Ov_Tee::desc()->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 21);
    EXPECT_EQ(maintenance, 0);
    const auto& classes = ov_Cust_entityClasses();
    EXPECT_TRUE(std::none_of(classes.begin(), classes.end(),
                             [](const CustEntityClass& c) { return c.desc == &Ov_Tee::desc; }));
}

TEST_F(TeeTest, FilesEveryFieldInBothFilersAndRefusesCutOrCorruptRecords) {
    TeeProbe tee(AcGePoint3d(1, 2, 3), AcGeVector3d(4, 5, 6), AcGeVector3d(-1, 0, 0.5), 2.5, 1.5,
                 1.25, 0.75, 0.5, 5, 24, 0x6, -9);
    tee.setVersion(4);
    /* Without a working drawing the DXF reader gives the entity part no linetype record of
     * its own, so the bytes compare whole. */
    const std::vector<unsigned char> bytes = dwgBytes(tee);
    for (int filer = 0; filer < 2; ++filer) {
        Ov_Tee read;
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(tee, read), Acad::eOk);
        EXPECT_EQ(dwgBytes(read), bytes);
        EXPECT_EQ(read.version(), 4);
        EXPECT_EQ(read.nDensity(), 24);
        EXPECT_EQ(read.drawPersistant(), -9);
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ov_Tee read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)),
                  Acad::eOk);
    }
    const TeeProbe corrupt(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
                           std::numeric_limits<double>::infinity(), 1, 1, 1, 1, 2, 16, 0, 0);
    Ov_Tee refused;
    EXPECT_EQ(readDwg(refused, dwgBytes(corrupt)), Acad::eDwgCorrupt);
    EXPECT_EQ(dxfCopy(corrupt, refused), Acad::eBadDxfSequence);

    /* The groups after the subclass marker in reverse order, then a group of another code,
     * which ends the record and stays for the next reader. */
    AcDbDxfFiler written;
    ASSERT_EQ(tee.dxfOutFields(&written), Acad::eOk);
    std::vector<const resbuf*> fields;
    AcDbDxfFiler filer;
    bool afterMarker = false;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (afterMarker)
            fields.insert(fields.begin(), item);
        else
            filer.writeItem(*item);
        afterMarker = afterMarker || (item->restype == 100 &&
                                      ov::os::tstring(item->resval.rstring) == _T("Ov_Tee"));
    }
    ASSERT_EQ(fields.size(), 13u);
    for (const resbuf* item : fields)
        filer.writeItem(*item);
    filer.writeItem(62, static_cast<Adesk::Int16>(3));
    filer.rewind();
    Ov_Tee reordered;
    ASSERT_EQ(reordered.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(dwgBytes(reordered), bytes);
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 62);

    /* Another subclass where the tee's marker belongs. */
    AcDbDxfFiler wrongMarker;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 100 && ov::os::tstring(item->resval.rstring) == _T("Ov_Tee"))
            wrongMarker.writeItem(100, _T("Ov_Grid"));
        else
            wrongMarker.writeItem(*item);
    }
    wrongMarker.rewind();
    EXPECT_EQ(Ov_Tee().dxfInFields(&wrongMarker), Acad::eBadDxfSequence);

    expectOutsideReaderFinds(
        {new Ov_Tee(tee)}, {_T("OV_TEE:Ov_Tee:280,10,11,12,140,141,142,143,144,170,171,172,173")});
}

/* The listing, in the user coordinates of the stand-in user interface (origin
 * (10, 20, 30)): the start point moves with the origin, the two vectors do not. */
struct TeeListTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Tee::rxInit();
    }
};

TEST_F(TeeListTest, ListsElevenLinesWithoutTheDensities) {
    const TeeProbe tee = sampleTee();
    custUi<void (*)()>("ovtestCustUi_log");
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    tee.list();
    ovrx_setPrinter(nullptr);
    size_t at = 0;
    for (const char* line :
         {"Version No       : 0 \n", "Run Start Point  : X = -9.0000",
          "Run Vector       : X = 10.0000", "Branch Vector    : X = 0.0000   , Y = 5.0000",
          "Branch Displacement From Start Point: 3", "Run Start Radius : 2", "Run End Radius   : 2",
          "Branch Start Radius: 1", "Branch End Radius: 1", "Draw Style       : 0 \n",
          "Draw Persistant  : 0 \n"}) {
        at = capturedListing().find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << capturedListing();
    }
    EXPECT_EQ(capturedListing().find("16"), std::string::npos) << capturedListing();
}

TEST_F(TeeTest, GripsMoveEndsAndRadiiWithinEachOther) {
    const AcGePoint3dArray points = grips(sampleTee());
    ASSERT_EQ(points.length(), 6);
    EXPECT_POINT_NEAR(points[0], 1, 0, 0);
    EXPECT_POINT_NEAR(points[1], 11, 0, 0);
    EXPECT_POINT_NEAR(points[2], 4, 0, 0);
    EXPECT_POINT_NEAR(points[3], 4, 5, 0);

    /* Each case drags one grip by the offset; the grips afterwards, and the radii as the
     * distances of the radius grips from S and F. */
    struct Case {
        int index;
        AcGeVector3d offset;
        AcGePoint3d s, e, b, f;
        double runRadius, branchRadius;
    } cases[] = {
        {0, {1, 1, 1}, {2, 1, 1}, {12, 1, 1}, {5, 1, 1}, {5, 6, 1}, 2, 1},
        {1, {5, 0, 0}, {1, 0, 0}, {16, 0, 0}, {4, 0, 0}, {4, 5, 0}, 2, 1},
        {1, {-10, 10, 0}, {1, 0, 0}, {1, 10, 0}, {1, 3, 0}, {1, 8, 0}, 2, 1},
        {2, {1, 1, 0}, {1, 0, 0}, {11, 0, 0}, {4, 0, 0}, {4, 5, 0}, 2, 1},
        {3, {0, 1, 2}, {1, 0, 0}, {11, 0, 0}, {4, 0, 0}, {4, 6, 2}, 2, 1},
        {7, {0, 0, -1}, {1, 0, -1}, {11, 0, -1}, {4, 0, -1}, {4, 5, -1}, 2, 1},
    };
    for (const Case& c : cases) {
        TeeProbe tee = sampleTee();
        AcDbIntArray index;
        index.append(c.index);
        ASSERT_EQ(tee.moveGripPointsAt(index, c.offset), Acad::eOk);
        const AcGePoint3dArray moved = grips(tee);
        SCOPED_TRACE(c.index);
        EXPECT_POINT_NEAR(moved[0], c.s.x, c.s.y, c.s.z);
        EXPECT_POINT_NEAR(moved[1], c.e.x, c.e.y, c.e.z);
        EXPECT_POINT_NEAR(moved[2], c.b.x, c.b.y, c.b.z);
        EXPECT_POINT_NEAR(moved[3], c.f.x, c.f.y, c.f.z);
        EXPECT_NEAR(moved[4].distanceTo(moved[0]), c.runRadius, 1e-12) << c.index;
        EXPECT_NEAR(moved[5].distanceTo(moved[3]), c.branchRadius, 1e-12) << c.index;
    }

    /* The radius grips: dragged outwards the radius follows; the run never narrows below
     * the branch, the branch never widens beyond the run. */
    struct RadiusCase {
        int index;
        double along; // the drag away from the axis
        double runRadius, branchRadius;
    } radii[] = {{4, 1.5, 3.5, 1}, {4, -0.5, 1.5, 1}, {4, -1.8, 1, 1},
                 {5, 0.5, 2, 1.5}, {5, -0.5, 2, 0.5}, {5, 4.0, 2, 2}};
    for (const RadiusCase& c : radii) {
        TeeProbe tee = sampleTee();
        const AcGePoint3dArray before = grips(tee);
        const AcGePoint3d centre = c.index == 4 ? before[0] : before[3];
        const AcGeVector3d outwards = (before[c.index] - centre).normal();
        AcDbIntArray index;
        index.append(c.index);
        ASSERT_EQ(tee.moveGripPointsAt(index, outwards * c.along), Acad::eOk);
        const AcGePoint3dArray after = grips(tee);
        EXPECT_NEAR(after[4].distanceTo(after[0]), c.runRadius, 1e-12) << c.index << c.along;
        EXPECT_NEAR(after[5].distanceTo(after[3]), c.branchRadius, 1e-12) << c.index << c.along;
        EXPECT_POINT_NEAR(after[1], 11, 0, 0);
    }

    /* Two grips move the whole tee; three or none change nothing. */
    for (int count : {0, 2, 3}) {
        TeeProbe tee = sampleTee();
        AcDbIntArray indices;
        for (int i = 0; i < count; ++i)
            indices.append(i + 1);
        ASSERT_EQ(tee.moveGripPointsAt(indices, AcGeVector3d(0, 0, 2)), Acad::eOk);
        SCOPED_TRACE(count);
        const AcGePoint3dArray moved = grips(tee);
        EXPECT_POINT_NEAR(moved[3], 4, 5, count == 2 ? 2 : 0);
    }
}

TEST_F(TeeTest, CentreSnapOffersTheFourAxisEnds) {
    const TeeProbe tee = sampleTee();
    for (AcDb::OsnapMode mode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeCen,
                                 AcDb::kOsModePerp, AcDb::kOsModeNear, AcDb::kOsModeNode}) {
        for (Adesk::GsMarker marker : {0, 1, 2}) {
            AcGePoint3dArray snaps;
            AcDbIntArray ids;
            ASSERT_EQ(tee.getOsnapPoints(mode, marker, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                         snaps, ids),
                      Acad::eOk);
            const bool offered = mode == AcDb::kOsModeCen && marker != 0;
            ASSERT_EQ(snaps.length(), offered ? 4 : 0) << mode << " " << marker;
            if (offered) {
                EXPECT_POINT_NEAR(snaps[1], 11, 0, 0);
                EXPECT_POINT_NEAR(snaps[2], 4, 0, 0);
            }
        }
    }
}

TEST_F(TeeTest, TransformKeepsTheBranchOnTheRunAndScalesTheRadii) {
    TeeProbe tee = sampleTee();
    ASSERT_EQ(tee.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    AcGePoint3dArray points = grips(tee);
    EXPECT_POINT_NEAR(points[0], 2, 0, 0);
    EXPECT_POINT_NEAR(points[1], 22, 0, 0);
    EXPECT_POINT_NEAR(points[2], 8, 0, 0); // still where the scaled branch meets the run
    EXPECT_POINT_NEAR(points[3], 8, 10, 0);
    EXPECT_NEAR(points[4].distanceTo(points[0]), 4.0, 1e-12);
    EXPECT_NEAR(points[5].distanceTo(points[3]), 2.0, 1e-12);

    /* A turn about z and a move keep the sizes; the branch turns with the run. */
    TeeProbe turned = sampleTee();
    const AcGeMatrix3d turn = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 3)) *
                              AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis);
    ASSERT_EQ(turned.transformBy(turn), Acad::eOk);
    points = grips(turned);
    EXPECT_POINT_NEAR(points[0], 0, 1, 3);
    EXPECT_POINT_NEAR(points[1], 0, 11, 3);
    EXPECT_POINT_NEAR(points[2], 0, 4, 3);
    EXPECT_POINT_NEAR(points[3], -5, 4, 3);
    EXPECT_NEAR(points[4].distanceTo(points[0]), 2.0, 1e-12);
}

} // namespace
