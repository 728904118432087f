/* Tests of the vessel head's record: construction, flags, registration order, filing in both
 * filers (read back by ezdxf too), listing and transformation; and its profiles and swept
 * vertex lists against the curves they lie on. */
#include <algorithm>
#include <cmath>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_dome.h"
#include "ov_duct.h"
#include "rx_host.h"

namespace {

/* Opens the profile members to the tests. */
class DomeProbe : public Ov_Dome {
public:
    using Ov_Dome::getVertexList;
    using Ov_Dome::Ov_Dome;
};

struct DomeTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Dome::rxInit();
    }
};

/* A head on (1, 2, 3) bulging along +z. */
DomeProbe sampleDome(short type, double radius = 2.0, double height = 1.0, short m = 16,
                     short n = 8) {
    return DomeProbe(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), radius, height, type, m, n, 0, 0);
}

AcGePoint3dArray domeVertices(const DomeProbe& dome, int steps = 0) {
    AcGePoint3dArray points;
    dome.getVertexList(points, steps);
    return points;
}

TEST_F(DomeTest, ConstructionFlagsAndFactory) {
    const Ov_Dome plain;
    EXPECT_EQ(plain.version(), 0);
    EXPECT_TRUE(plain.normal().isZeroLength());
    EXPECT_EQ(plain.domeType(), 0);
    EXPECT_EQ(plain.mDensity(), 16);
    EXPECT_EQ(plain.nDensity(), 8);
    EXPECT_EQ(plain.showOrthoIsolines(), 1);

    Ov_Dome dome = sampleDome(1);
    dome.setType(65539);
    EXPECT_EQ(dome.domeType(), 3);
    dome.setVersion(0x1ff);
    EXPECT_EQ(dome.version(), 0xff);
    dome.setNDensity(-3);
    EXPECT_EQ(dome.nDensity(), -3);
    EXPECT_EQ(dome.setOrthoIsolines(1), 0);
    EXPECT_EQ(dome.showOrthoIsolines(), 0);
    EXPECT_EQ(dome.setOrthoIsolines(2), 1); // neither 0 nor 1: unchanged
    EXPECT_EQ(dome.drawStyle(), 1);
    EXPECT_EQ(dome.setOrthoIsolines(0), 1);
    EXPECT_EQ(dome.showOrthoIsolines(), 1);

    const double c[3] = {1, 2, 3}, n[3] = {0, 0, 4};
    Ov_Dome* made = ov_Dome_new(c, n, 5, 6, 2, 12, 6, 0x1, -4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->normal(), AcGeVector3d(0, 0, 4)); // stored as given
    EXPECT_EQ(made->domeType(), 2);
    EXPECT_EQ(made->drawPersistant(), -4);
    EXPECT_EQ(made->showOrthoIsolines(), 0);
    delete made;
    EXPECT_EQ(ov_Dome_new(c, nullptr, 5, 6, 2, 12, 6, 0, 0), nullptr);
}

TEST_F(DomeTest, RegisteredAheadOfTheDuctWithAssociativeDimensions) {
    const auto& classes = ov_Cust_entityClasses();
    auto at = [&classes](void (*rxInit)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [rxInit](const CustEntityClass& c) { return c.rxInit == rxInit; });
    };
    const auto dome = at(static_cast<void (*)()>(&Ov_Dome::rxInit));
    ASSERT_NE(dome, classes.end());
    EXPECT_LT(dome, at(static_cast<void (*)()>(&Ov_Duct::rxInit)));
    EXPECT_TRUE(dome->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto removedDome = std::find(removed.begin(), removed.end(), &Ov_Dome::desc);
    ASSERT_NE(removedDome, removed.end());
    EXPECT_LT(removedDome, std::find(removed.begin(), removed.end(), &Ov_Duct::desc));
    EXPECT_EQ(std::basic_string<TCHAR>(Ov_Dome::desc()->dxfName()), _T("OV_DOME"));
    EXPECT_EQ(std::basic_string<TCHAR>(Ov_Dome::desc()->myParent()->name()), _T("AcDbEntity"));
}

TEST_F(DomeTest, FilesEveryFieldInBothFilersAndRefusesCutRecords) {
    Ov_Dome dome(AcGePoint3d(1, 2, 3), AcGeVector3d(0.5, -1, 2), 4.5, 1.25, 7, -2, 11, 0x41, -9);
    dome.setVersion(200);
    /* Without a working drawing the entity part has no linetype record of its own, so the
     * bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    checkBothFilers(dome, [](const Ov_Dome& read) {
        EXPECT_EQ(read.version(), 200);
        EXPECT_EQ(read.domeType(), 7); // any type is kept as it is
        EXPECT_EQ(read.normal(), AcGeVector3d(0.5, -1, 2));
    });
    /* A cut record is an error of the filer, never success with members half read. */
    expectCutRecordsRefused<Ov_Dome>(dwgBytes(dome));

    /* Groups in another order, stopping after 141, then a group of another code that the
     * next reader gets: the members read are set, the others keep their values. */
    AcDbDxfFiler written;
    ASSERT_EQ(dome.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    std::vector<const resbuf*> items;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext)
        items.push_back(item);
    const auto marker = std::find_if(items.begin(), items.end(), [](const resbuf* item) {
        return item->restype == 100 && ov::os::tstring(item->resval.rstring) == _T("Ov_Dome");
    });
    ASSERT_NE(marker, items.end());
    for (auto it = items.begin(); it <= marker; ++it)
        filer.writeItem(**it);
    for (int code : {141, 11, 140, 10, 280}) {
        for (const resbuf* item : items) {
            if (item->restype == code)
                filer.writeItem(*item);
        }
    }
    filer.writeItem(175, static_cast<Adesk::Int16>(3));
    filer.rewind();
    Ov_Dome partial(AcGePoint3d(9, 9, 9), AcGeVector3d(1, 0, 0), 1, 1, 2, 16, 8, 0, 0);
    EXPECT_EQ(partial.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(partial.radius(), 4.5);
    EXPECT_EQ(partial.height(), 1.25);
    EXPECT_EQ(partial.centerPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(partial.normal(), AcGeVector3d(0.5, -1, 2));
    EXPECT_EQ(partial.version(), 200);
    EXPECT_EQ(partial.domeType(), 2);
    EXPECT_EQ(partial.mDensity(), 16);
    EXPECT_EQ(partial.nDensity(), 8);
    resbuf next{};
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 175);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds({new Ov_Dome(dome)},
                             {_T("OV_DOME:Ov_Dome:280,10,11,140,141,170,171,172,173,174")});
}

TEST_F(DomeTest, ListsEightLinesWithTheNormalAsADirection) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // user coordinates with origin (10, 20, 30)
    Ov_Dome dome = sampleDome(1);
    dome.setDrawStyle(1);
    dome.setDrawPersistant(7);
    const std::string printed = listingOf(dome);
    EXPECT_TRUE(
        listsInOrder(printed, {"Version No       : 0 \n",
                               "Center Point     : X = -9.0000  , Y = -18.0000 , Z = -27.0000 \n",
                               "Normal Vector    : X = 0.0000   , Y = 0.0000   , Z = 1.0000   \n",
                               "Radius           : 2.0000    \n", "Height           : 1.0000    \n",
                               "Dome Type        : 1 \n", "Draw Style       : 1 \n",
                               "Draw Persistant  : 7 \n"}));
}

TEST_F(DomeTest, TransformationScalesRadiusAndHeightAndMakesTheNormalAUnitVector) {
    Ov_Dome dome(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 4), 2.0, 1.5, 1, 16, 8, 0, 0);
    ASSERT_EQ(dome.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 2, 3))), Acad::eOk);
    EXPECT_DOUBLE_EQ(dome.radius(), 4.0);
    EXPECT_DOUBLE_EQ(dome.height(), 3.0);
    EXPECT_POINT_NEAR(dome.normal(), 0, 0, 1);
    EXPECT_POINT_NEAR(dome.getDomeApexPt(), 1, 2, 6);

    ASSERT_EQ(dome.transformBy(AcGeMatrix3d::rotation(std::acos(-1.0) / 2.0, AcGeVector3d::kXAxis,
                                                      AcGePoint3d::kOrigin)),
              Acad::eOk);
    EXPECT_POINT_NEAR(dome.centerPoint(), 1, -3, 2);
    EXPECT_POINT_NEAR(dome.normal(), 0, -1, 0);
    EXPECT_DOUBLE_EQ(dome.height(), 3.0);
}

/* The profile of every curved type from the rim to the apex: each point on its curve, the
 * crown and the knuckle of the semi-elliptical head meeting with a common tangent; each swept
 * row the profile turned about the axis, keeping its distances from the axis. */
TEST_F(DomeTest, SweptProfilesLieOnTheirCurves) {
    const AcGePoint3d center(1, 2, 3);
    const double r = 2.0;
    const struct {
        short type;
        double height;
        double apex; // height of the apex above the centre
    } cases[] = {{0, 7.0, r}, {1, 1.0, 1.0}, {1, 3.0, 3.0}, {2, 0.0, 0.4405989 * r}};
    for (const auto& c : cases) {
        const DomeProbe dome = sampleDome(c.type, r, c.height);
        const AcGePoint3dArray points = domeVertices(dome);
        ASSERT_EQ(points.length(), 17 * 9) << c.type;
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(points[144 + j], points[j]) << c.type;
        EXPECT_NEAR(points[8].distanceTo(center + AcGeVector3d(0, 0, c.apex)), 0.0, 1e-6);
        EXPECT_NEAR(points[0].z, 3.0, 1e-9) << c.type; // the rim in the base plane
        for (int k = 0; k < 16; ++k) {
            for (int j = 0; j < 9; ++j) {
                const AcGePoint3d& p = points[k * 9 + j];
                const double x = std::hypot(p.x - center.x, p.y - center.y), y = p.z - center.z;
                // Each row is the first turned about the axis.
                EXPECT_NEAR(x, std::hypot(points[j].x - 1, points[j].y - 2), 1e-9);
                EXPECT_NEAR(y, points[j].z - 3, 1e-9);
                if (c.type == 0) {
                    EXPECT_NEAR(x * x + y * y, r * r, 1e-9);
                } else if (c.type == 1) {
                    EXPECT_NEAR(x * x / (r * r) + y * y / (c.height * c.height), 1.0, 1e-9);
                }
            }
        }
    }
    /* Row 0 starts on the side the arbitrary-axis rule gives +x, or on -x where the profile
     * runs on the negative side (elliptical with height above the radius, semi-elliptical). */
    const AcGePoint3d flatter = domeVertices(sampleDome(1, 2, 1))[0],
                      taller = domeVertices(sampleDome(1, 1, 2))[0];
    EXPECT_POINT_NEAR(flatter, 3, 2, 3);
    EXPECT_POINT_NEAR(taller, 0, 2, 3);
    /* With height and radius equal the ellipse is the hemisphere. */
    const AcGePoint3dArray round = domeVertices(sampleDome(0, 2, 5)),
                           equal = domeVertices(sampleDome(1, 2, 2));
    for (int i = 0; i < round.length(); ++i)
        EXPECT_NEAR(round[i].distanceTo(equal[i]), 0.0, 1e-9);
}

TEST_F(DomeTest, SemiEllipticalCrownAndKnuckleMeetTangentially) {
    const DomeProbe dome = sampleDome(2, 1.0, 0.0);
    AcGePoint3d crown, knuckle, lineStart, lineEnd;
    double crownRadius = 0.0;
    EXPECT_EQ(dome.getSemiEllipDomeArcParams(crown, knuckle, lineStart, lineEnd, crownRadius), 0);
    EXPECT_POINT_NEAR(lineStart, -1, 0.5, 0);
    EXPECT_NEAR(crown.y, 0.5 - std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(knuckle.x, -1 + 1 / (2 * std::sqrt(3.0)), 1e-9);
    const double knuckleRadius = lineEnd.x - lineStart.x;
    EXPECT_NEAR(knuckleRadius, 0.25, 1e-9);
    /* Internally tangent: the centres lie the difference of the radii apart. */
    EXPECT_NEAR(crown.distanceTo(knuckle), crownRadius - knuckleRadius, 1e-9);
    EXPECT_EQ(dome.height(), 0.0); // never written by the profile

    /* nDensity 8: five crown points (90 to 120 degrees), four knuckle points (120 to 180),
     * listed rim first; the join twice and on both circles. */
    const AcGePoint3dArray points = domeVertices(dome);
    ASSERT_EQ(points.length(), 17 * 9);
    AcGePoint3d profile[9];
    for (int j = 0; j < 9; ++j) {
        const AcGePoint3d& p = points[j];
        profile[j] = AcGePoint3d(-std::hypot(p.x - 1, p.y - 2), p.z - 3, 0); // x <= 0
    }
    EXPECT_NEAR(profile[0].x, -0.9613249, 1e-7);
    EXPECT_NEAR(profile[0].y, 0.0, 1e-9);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(profile[j].distanceTo(knuckle), knuckleRadius, 1e-9) << j;
    for (int j = 3; j < 9; ++j)
        EXPECT_NEAR(profile[j].distanceTo(crown), crownRadius, 1e-9) << j;
    EXPECT_NEAR(profile[3].distanceTo(profile[4]), 0.0, 1e-9);
    EXPECT_NEAR(profile[3].x, -0.8363249, 1e-7);
    EXPECT_POINT_NEAR(dome.getDomeApexPt(), 1, 2, 3 + crown.y + crownRadius);
}

/* The crown and knuckle centres are found at any radius: the arcs of a head scaled are those of
 * the head of radius 1, scaled. */
TEST_F(DomeTest, SemiEllipticalArcsAtEverySizeAreTheArcsOfSizeOneScaled) {
    for (double size : {1e-9, 1e-6, 1e6, 1e9}) {
        SCOPED_TRACE(size);
        AcGePoint3d crown, knuckle, lineStart, lineEnd;
        double crownRadius = 0.0;
        sampleDome(2, size, 0.0)
            .getSemiEllipDomeArcParams(crown, knuckle, lineStart, lineEnd, crownRadius);
        EXPECT_NEAR(crown.y / size, 0.5 - std::sqrt(3.0), 1e-9);
        EXPECT_NEAR(knuckle.x / size, -1 + 1 / (2 * std::sqrt(3.0)), 1e-9);
        EXPECT_NEAR(crownRadius / size, 1.6726497, 1e-7);
    }
}

TEST_F(DomeTest, FlatHeadsAndOverrides) {
    const AcGePoint3dArray flat = domeVertices(sampleDome(3));
    ASSERT_EQ(flat.length(), 36); // 17 rim points, the first again, 18 centres
    EXPECT_EQ(flat[17], flat[0]);
    for (int i = 0; i < 17; ++i)
        EXPECT_NEAR(flat[i].distanceTo(AcGePoint3d(1, 2, 3)), 2.0, 1e-12);
    for (int i = 18; i < 36; ++i)
        EXPECT_EQ(flat[i], AcGePoint3d(1, 2, 3));

    /* Four steps: rows at 0, 90, 180 and 270 degrees and the copy of row 0. */
    const AcGePoint3dArray four = domeVertices(sampleDome(0), 4);
    ASSERT_EQ(four.length(), 5 * 9);
    EXPECT_POINT_NEAR(four[0], 3, 2, 3);
    EXPECT_NEAR(four[9].x, 1, 1e-9);
    EXPECT_NEAR(std::fabs(four[9].y - 2), 2, 1e-9);
    EXPECT_POINT_NEAR(four[18], -1, 2, 3);
}

/* Numbers no whole list can be made from give an empty list, never a partial or endless
 * one. */
TEST_F(DomeTest, NoVertexListFromNumbersOutsideTheirBounds) {
    const struct {
        short type, m, n;
        double radius, height;
    } cases[] = {{4, 16, 8, 2, 1},        {-1, 16, 8, 2, 1}, {0, 0, 8, 2, 1},  {0, -5, 8, 2, 1},
                 {0, 16, 0, 2, 1},        {2, 16, 1, 2, 1},  {1, 16, 8, 0, 1}, {1, 16, 8, 2, -1},
                 {0, 32767, 32767, 2, 1}, {3, -2, 8, 2, 1}};
    for (const auto& c : cases) {
        DomeProbe dome = sampleDome(c.type, c.radius, c.height, c.m, c.n);
        EXPECT_TRUE(domeVertices(dome).isEmpty()) << c.type << " " << c.m << " " << c.n;
    }
    /* The smallest lists that are whole. */
    EXPECT_EQ(domeVertices(sampleDome(2, 2, 1, 1, 2)).length(), 2 * 3);
    EXPECT_EQ(domeVertices(sampleDome(3, 2, 1, 0, 8)).length(), 4);
}

} // namespace
