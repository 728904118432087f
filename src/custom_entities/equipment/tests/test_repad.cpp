/* Tests of the reinforcing pad's record and geometry: construction and the perpendicular rule,
 * the form bits, registration order, filing in both filers (and as an outside reader sees
 * it), listing, and the point rings checked against the shell and nozzle axes they must
 * follow. */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "ov_cust_settings.h"
#include "ov_duct.h"
#include "ov_repad.h"

namespace {

class RePadTest : public CustDrawTest {
protected:
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_RePad::rxInit();
    }
};

const double kR = 500.0, kHole = 50.0, kLength = 150.0, kThick = 20.0;

/* On a shell of radius 500 about the y axis, the nozzle along z: hole 50, outline 200 along
 * the shell and 150 round it, 20 thick; the normal reaches 600 (the saddle collar's top). */
Ov_RePad pad(short drawStyle = 0, double holeRadius = kHole) {
    return Ov_RePad(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 600), kR, holeRadius,
                    AcGeVector3d(0, 200, 0), kLength, kThick, 16, drawStyle);
}

std::vector<AcGePoint3d> pointsOf(const AcGePoint3dArray& points) {
    return std::vector<AcGePoint3d>(points.asArrayPtr(), points.asArrayPtr() + points.length());
}

/* Distance of a point from the shell axis (y) and from the nozzle axis (z). */
double fromShellAxis(const AcGePoint3d& p) {
    return std::hypot(p.x, p.z);
}
double fromNozzleAxis(const AcGePoint3d& p) {
    return std::hypot(p.x, p.y);
}

TEST_F(RePadTest, ConstructorsKeepNormalAndAxialVectorPerpendicular) {
    const Ov_RePad plain;
    EXPECT_EQ(plain.version(), 48);
    EXPECT_EQ(plain.holeRadius(), 0.0);
    EXPECT_EQ(plain.nDensity(), 16);
    EXPECT_TRUE(plain.normal().isZeroLength());
    EXPECT_EQ(plain.drawStyle(), 0);

    struct Case {
        AcGeVector3d normal, expected;
    } cases[] = {
        {AcGeVector3d(0, 0, 2), AcGeVector3d(0, 0, 2)},
        {AcGeVector3d(1, 1, 0), AcGeVector3d(0, 1, 0)},
        {AcGeVector3d(3, 0, 0), AcGeVector3d(1, 0, 0).perpVector()},
    };
    for (const Case& c : cases) {
        const Ov_RePad made(AcGePoint3d(), c.normal, 1, 0.1, AcGeVector3d(1, 0, 0), 1, 0.1, 16, 0);
        EXPECT_TRUE(made.normal().isEqualTo(c.expected)) << c.normal.x << " " << c.normal.y;
        EXPECT_EQ(made.axialVec(), AcGeVector3d(1, 0, 0));
    }
    Ov_RePad moved = pad();
    moved.setNormal(AcGeVector3d(0, 1, 1));
    EXPECT_EQ(moved.normal(), AcGeVector3d(0, 1, 1));
    EXPECT_TRUE(moved.axialVec().isPerpendicularTo(moved.normal()));

    double centre[3] = {1, 2, 3}, normal[3] = {0, 0, 1}, axial[3] = {1, 0, 0};
    Ov_RePad* made = ov_RePad_new(centre, normal, 5, 1, axial, 2, 0.5, 8, 0x2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->center(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(made->isSaddle(), 1);
    EXPECT_EQ(made->version(), 48);
    delete made;
    EXPECT_EQ(ov_RePad_new(centre, nullptr, 5, 1, axial, 2, 0.5, 8, 0), nullptr);
}

TEST_F(RePadTest, FormSettersKeepTheTwoBitsApart) {
    Ov_RePad olet = pad(0x1 | 0x10);
    olet.setAsSaddle(true);
    EXPECT_EQ(olet.drawStyle(), 0x12);
    olet.setAsOlet(false);
    EXPECT_EQ(olet.drawStyle(), 0x12);
    olet.setAsOlet(true);
    EXPECT_EQ(olet.drawStyle(), 0x11);
    EXPECT_EQ(olet.isOlet(), 1);
    EXPECT_EQ(olet.isSaddle(), 0);
}

TEST_F(RePadTest, RegisteredAheadOfTheDuctWithAssociativeDimensions) {
    EXPECT_STREQ(Ov_RePad::desc()->dxfName(), _T("OV_REPAD"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_RePad::desc), classes.end());
    EXPECT_LT(at(&Ov_RePad::desc), at(&Ov_Duct::desc));
    EXPECT_TRUE(at(&Ov_RePad::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto removedPad = std::find(removed.begin(), removed.end(), &Ov_RePad::desc);
    ASSERT_NE(removedPad, removed.end());
    EXPECT_LT(removedPad, std::find(removed.begin(), removed.end(), &Ov_Duct::desc));
}

TEST_F(RePadTest, FilesEveryFieldInBothFilersAsStored) {
    Ov_RePad written = pad(0x3);
    written.setRadius(480.5);
    written.setVersion(7);
    written.setNDensity(-3);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    checkBothFilers(written, [](const Ov_RePad& read) {
        EXPECT_EQ(read.version(), 7);
        EXPECT_EQ(read.radius(), 480.5);
        EXPECT_EQ(read.nDensity(), -3);
    });
    expectCutRecordsRefused<Ov_RePad>(dwgBytes(written));

    /* Groups in reverse order, without 41, with a normal not perpendicular to the axial
     * vector (kept as read), followed by a group 13 that is left for the next reader. */
    AcDbDxfFiler out;
    ASSERT_EQ(written.dxfOutFields(&out), Acad::eOk);
    std::vector<resbuf> own;
    AcDbDxfFiler filer;
    bool inClass = false;
    for (const resbuf* item = out.items(); item != nullptr; item = item->rbnext) {
        if (inClass && item->restype != 41)
            own.push_back(*item);
        if (inClass && item->restype == 11)
            own.back().resval.rpoint[1] = 100.0;
        else if (!inClass)
            filer.writeItem(*item);
        inClass = inClass || (item->restype == 100 &&
                              std::basic_string<TCHAR>(item->resval.rstring) == _T("Ov_RePad"));
    }
    for (auto item = own.rbegin(); item != own.rend(); ++item)
        filer.writeItem(*item);
    filer.writeItem(13, AcGeVector3d(1, 1, 1));
    filer.rewind();
    Ov_RePad read;
    read.setHoleRadius(12.5);
    read.setAxialVec(AcGeVector3d(1, 0, 0));
    ASSERT_EQ(read.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.holeRadius(), 12.5);
    EXPECT_EQ(read.radius(), 480.5);
    EXPECT_EQ(read.axialVec(), written.axialVec());
    EXPECT_EQ(read.normal(), AcGeVector3d(0, 100, 600));
    EXPECT_EQ(read.drawStyle(), 0x3);
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 13);

    AcDbDxfFiler other;
    other.writeString(100, _T("Ov_Duct"));
    other.rewind();
    EXPECT_EQ(Ov_RePad().dxfInFields(&other), Acad::eBadDxfSequence);
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds({new Ov_RePad(written)},
                             {_T("OV_REPAD:Ov_RePad:280,10,11,40,41,12,42,43,170,171")});
}

/* A pad in model space survives a saved drawing, binary and DXF. */
TEST_F(RePadTest, DrawingFilesReopenThePad) {
    auto* saved = new Ov_RePad(pad(0x1));
    saved->setDatabaseDefaults(db);
    saved->setNDensity(24);
    addToModelSpace(db, saved);
    checkReopenedDrawings(db, _T("pads"), [](const std::vector<AcDbObjectId>& ids) {
        ASSERT_EQ(ids.size(), 1u);
        Ov_RePad* read = nullptr;
        ASSERT_EQ(acdbOpenObject(read, ids[0], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(read->center(), AcGePoint3d(0, 0, 0));
        EXPECT_EQ(read->normal(), AcGeVector3d(0, 0, 600));
        EXPECT_EQ(read->axialVec(), AcGeVector3d(0, 200, 0));
        EXPECT_EQ(read->radius(), kR);
        EXPECT_EQ(read->holeRadius(), kHole);
        EXPECT_EQ(read->radialLen(), kLength);
        EXPECT_EQ(read->thickness(), kThick);
        EXPECT_EQ(read->nDensity(), 24);
        EXPECT_EQ(read->isOlet(), 1);
        EXPECT_EQ(read->version(), 48);
        read->close();
    });
}

TEST_F(RePadTest, ListsItsLinesWithTheVectorsAsDirections) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // user coordinates with origin (10, 20, 30)
    const Ov_RePad listed = pad(0x2);
    const std::string printed = listingOf(listed);
    EXPECT_TRUE(
        listsInOrder(printed, {"Version No       : 48 \n",
                               "Center Point     : X = -10.0000 , Y = -20.0000 , Z = -30.0000 \n",
                               "Normal Vector    : X = 0.0000   , Y = 0.0000   , Z = 600.0000 \n",
                               "Radius           : 500.0000  \n", "Hole Radius      : 50.0000   \n",
                               "Axial Vector     : X = 0.0000   , Y = 200.0000 , Z = 0.0000   \n",
                               "Radial Length    : 150.0000  \n", "Thickness        : 20.0000   \n",
                               "Draw Style       : 2 \n"}));
}

TEST_F(RePadTest, HoleCentresFollowTheForm) {
    EXPECT_POINT_NEAR(pad().lowerHoleCenter(), 0, 0, 500);
    EXPECT_POINT_NEAR(pad().upperHoleCenter(), 0, 0, 520);
    EXPECT_POINT_NEAR(pad(0x1).upperHoleCenter(), 0, 0, 520);
    EXPECT_POINT_NEAR(pad(0x2).upperHoleCenter(), 0, 0, 600);
}

/* Ring sizes and the stacked counts of the three forms. */
TEST_F(RePadTest, ShellDataAndVertexListCounts) {
    struct Case {
        short style;
        int points, triangles, meshPoints;
    } cases[] = {{0, 80, 96, 85}, {0x2, 112, 160, 119}, {0x1, 32, 32, 34}};
    for (const Case& c : cases) {
        const Ov_RePad form = pad(c.style);
        AcArray<Adesk::Int32> faces;
        AcGePoint3dArray points;
        ASSERT_TRUE(form.getShellData(16, &faces, &points));
        EXPECT_EQ(points.length(), c.points);
        EXPECT_EQ(faces.length(), 4 * c.triangles);
        AcGePoint3dArray closed;
        EXPECT_EQ(form.getVertexList(&closed, 0), 17);
        ASSERT_EQ(closed.length(), c.meshPoints);
        for (int start = 0; start < closed.length(); start += 17)
            EXPECT_TRUE(closed[start].isEqualTo(closed[start + 16])) << start;
    }
    // The last quad of a ring closes on the first points of its ring and of the next.
    AcArray<Adesk::Int32> faces;
    Ov_RePad::getFaceList(4, 16, faces);
    const int closing[8] = {3, 3, 0, 7, 3, 7, 0, 4};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(faces[24 + k], closing[k]) << k;
}

/* Every ring point checked against the axes: the outline on the shell (ring 1) and lifted by
 * the thickness (ring 2), the hole on the outer surface (ring 3) and on the shell (ring 4), the
 * collar rings about the nozzle axis; the outline seen along the nozzle is the ellipse with
 * semi-axes |A| and R sin(L / R). */
TEST_F(RePadTest, RingsLieOnTheShellAndAboutTheNozzle) {
    const double across = kR * std::sin(kLength / kR);
    for (short style : {0, 0x1, 0x2}) {
        AcGePoint3dArray rings[Ov_RePad::kRingCount];
        ASSERT_TRUE(pad(style).getArrays(24, rings));
        for (const AcGePoint3d& p : pointsOf(rings[0])) {
            EXPECT_NEAR(fromShellAxis(p), kR, 1e-6);
            EXPECT_GT(p.z, 0.0);
            EXPECT_NEAR(p.x * p.x / (across * across) + p.y * p.y / (200.0 * 200.0), 1.0, 1e-9);
        }
        for (const AcGePoint3d& p : pointsOf(rings[2]))
            EXPECT_NEAR(fromNozzleAxis(p), style == 0x2 ? kHole + kThick : kHole, 1e-6);
        if (style == 0x1) {
            EXPECT_EQ(rings[1].length(), 0);
            for (const AcGePoint3d& p : pointsOf(rings[2]))
                EXPECT_NEAR(p.z, 520.0, 1e-9);
            continue;
        }
        for (const AcGePoint3d& p : pointsOf(rings[1]))
            EXPECT_NEAR(fromShellAxis(p), kR + kThick, 1e-6);
        for (const AcGePoint3d& p : pointsOf(rings[2]))
            EXPECT_NEAR(fromShellAxis(p), kR + kThick, 1e-6);
        for (const AcGePoint3d& p : pointsOf(rings[3])) {
            EXPECT_NEAR(fromShellAxis(p), kR, 1e-6);
            EXPECT_NEAR(fromNozzleAxis(p), kHole, 1e-6);
            EXPECT_GT(p.z, 0.0);
        }
        if (style == 0x2) {
            for (const AcGePoint3d& p : pointsOf(rings[4])) {
                EXPECT_NEAR(fromNozzleAxis(p), kHole + kThick, 1e-9);
                EXPECT_NEAR(p.z, 600.0, 1e-9);
            }
            for (const AcGePoint3d& p : pointsOf(rings[5]))
                EXPECT_NEAR(fromNozzleAxis(p), kHole, 1e-9);
        }
    }
    // The open outline starts at the end of A and runs clockwise seen from the nozzle; the
    // closed one starts there too and runs the other way.
    AcGePoint3dArray open[Ov_RePad::kRingCount];
    ASSERT_TRUE(pad().getArrays(16, open));
    AcGePoint3dArray closed;
    ASSERT_EQ(pad().getVertexList(&closed, 16), 17);
    EXPECT_NEAR(open[0][0].y, 200.0, 1e-9);
    EXPECT_NEAR(closed[0].y, 200.0, 1e-9);
    EXPECT_GT(open[0][1].x, 0.0);
    EXPECT_LT(closed[1].x, 0.0);
    // The half-width of the outline of a full-sized pad: R 500, |A| 100, L 250.
    const Ov_RePad wide(AcGePoint3d(), AcGeVector3d(0, 0, 1), 500, 50, AcGeVector3d(0, 100, 0), 250,
                        20, 16, 0);
    ASSERT_EQ(wide.getVertexList(&closed, 4), 5);
    EXPECT_NEAR(std::fabs(closed[1].x), 500.0 * std::sin(0.5), 1e-9);
}

/* A hole wider than the shell or degenerate sizes leave the pad without geometry. */
TEST_F(RePadTest, PadWithoutGeometryHasNoRings) {
    const Ov_RePad cases[] = {
        pad(0, 600.0),
        Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 1), 0, 1, AcGeVector3d(0, 1, 0), 1, 1, 16, 0),
        Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 1), 5, 1, AcGeVector3d(), 1, 1, 16, 0),
        Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 1), 5, 1, AcGeVector3d(0, 2, 0), 0, 1, 16, 0),
        Ov_RePad(AcGePoint3d(), AcGeVector3d(0, 0, 1), 5, 1, AcGeVector3d(0, 2, 0), 1, 1, 2, 0),
    };
    for (const Ov_RePad& broken : cases) {
        AcGePoint3dArray points;
        points.append(AcGePoint3d(1, 2, 3));
        EXPECT_EQ(broken.getVertexList(&points, 0), 0);
        EXPECT_EQ(points.length(), 0);
        AcGePoint3dArray rings[Ov_RePad::kRingCount];
        EXPECT_FALSE(broken.getArrays(broken.nDensity(), rings));
        EXPECT_FALSE(broken.getShellData(broken.nDensity(), nullptr, &points));
        EXPECT_EQ(points.length(), 0);
    }
}

} // namespace
