/* Tests of the sphere's record: construction, accessors and the factory, registration in the
 * module's order, filing in both filers (ezdxf reading the DXF record), listing and transformation.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "entity_test_util.h"
#include "cust_settings.h"
#include "ov_duct.h"
#include "ov_sphere.h"
#include "rx_host.h"

namespace {

// Calls the sphere's rxInit after the base fixture's set-up, so the desc() checks and the filers
// below find the class registered.
struct SphereTest : CustDrawTest {
    void SetUp() override {
        CustDrawTest::SetUp();
        Ov_Sphere::rxInit();
    }
};

// Centre (1, 2, 3), a normal of length 5 along z, radius 2, densities 12 and 10, draw style 0x21
// and persistence -7; the filer and transform tests below rely on these values.
Ov_Sphere sampleSphere() {
    return Ov_Sphere(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 5), 2.0, 12, 10, 0x21, -7);
}

TEST_F(SphereTest, ConstructionAccessorsAndFactory) {
    const Ov_Sphere plain;
    EXPECT_EQ(plain.centerPoint(), AcGePoint3d::kOrigin);
    EXPECT_TRUE(plain.normal().isZeroLength());
    EXPECT_EQ(plain.radius(), 0.0);
    EXPECT_EQ(plain.mDensity(), 16);
    EXPECT_EQ(plain.nDensity(), 16);
    EXPECT_EQ(plain.drawStyle(), ov_Cust_getDefaultDrawStyle());
    EXPECT_EQ(plain.getNorthPole(), AcGePoint3d::kOrigin); // a zero normal: poles at the centre

    Ov_Sphere sphere = sampleSphere();
    EXPECT_EQ(sphere.asFilledCircle(), 1);
    EXPECT_EQ(sphere.ignoreShade() + sphere.ignoreHide() + sphere.ignoreRender(), 0);
    // Only the low byte of the version is kept: 0x1ff reads back as 0xff.
    sphere.setVersion(0x1ff);
    EXPECT_EQ(sphere.version(), 0xff);
    sphere.setDrawStyle(0x1800e);
    EXPECT_EQ(sphere.drawStyle(), -0x7ff2); // the low 16 bits, sign-extended
    // Draw style 0x1800e turns on all three ignore flags, while the sample's 0x21 turns on none of
    // them.
    EXPECT_EQ(sphere.ignoreShade() + sphere.ignoreHide() + sphere.ignoreRender(), 3);

    const double center[3] = {4, 5, 6}, normal[3] = {0, 1, 0};
    auto* made = static_cast<Ov_Sphere*>(ov_Sphere_new(center, normal, 3.0, 8, 6, 0x40, 2));
    ASSERT_NE(made, nullptr);
    // The south pole lies one radius against the unit normal: (4, 5, 6) - 3 * (0, 1, 0) = (4, 2,
    // 6).
    EXPECT_EQ(made->getSouthPole(), AcGePoint3d(4, 2, 6));
    EXPECT_EQ(made->drawPersistant(), 2);
    delete made;
    // Without a centre the factory creates nothing and returns null.
    EXPECT_EQ(ov_Sphere_new(nullptr, normal, 3.0, 8, 6, 0, 0), nullptr);
}

TEST_F(SphereTest, RegisteredBeforeTheDuctWithAssociativeDimensions) {
    ASSERT_NE(Ov_Sphere::desc(), nullptr);
    EXPECT_STREQ(Ov_Sphere::desc()->dxfName(), _T("OV_SPHERE"));
    EXPECT_STREQ(Ov_Sphere::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_Sphere::desc), classes.end());
    // The sphere comes exactly two entries before the duct, both in the registration list and in
    // the unregistration list.
    EXPECT_EQ(at(&Ov_Sphere::desc) + 2, at(&Ov_Duct::desc)); // the torus between
    EXPECT_TRUE(at(&Ov_Sphere::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto sphere = std::find(removed.begin(), removed.end(), &Ov_Sphere::desc);
    ASSERT_NE(sphere, removed.end());
    EXPECT_EQ(sphere + 2, std::find(removed.begin(), removed.end(), &Ov_Duct::desc));
}

TEST_F(SphereTest, FilesEveryFieldInBothFilers) {
    Ov_Sphere sphere = sampleSphere();
    sphere.setNormal(AcGeVector3d(0.25, -1, 3));
    /* Without a working drawing, so that the DXF reader gives the entity part no linetype
     * record of its own and the bytes compare whole. */
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // These versions cover both ends of the byte range; each round trip must also keep the
    // persistence and nDensity values.
    for (int version : {0, 1, 200, 255}) {
        sphere.setVersion(version);
        checkBothFilers(sphere, [version](const Ov_Sphere& read) {
            EXPECT_EQ(read.version(), version);
            EXPECT_EQ(read.drawPersistant(), -7);
            EXPECT_EQ(read.nDensity(), 10);
        });
        /* A record cut anywhere is refused: the reader reports the failed read. */
        expectCutRecordsRefused<Ov_Sphere>(dwgBytes(sphere));
    }
    Ov_Sphere corrupt = sampleSphere();
    // An infinite radius is written out, and reading it back must report eDwgCorrupt.
    corrupt.setRadius(std::numeric_limits<double>::infinity());
    Ov_Sphere read;
    EXPECT_EQ(readDwg(read, dwgBytes(corrupt)), Acad::eDwgCorrupt);

    /* Groups in another order, 280 above 255 (its low byte), no group 11 (the normal stays),
     * and a group of another class after them, left for the next reader. */
    AcDbDxfFiler written;
    ASSERT_EQ(sphere.dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    // The entity's own groups are copied up to the sphere's subclass marker, and the sphere's
    // groups are then written by hand.
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == 100 && _tcscmp(item->resval.rstring, _T("Ov_Sphere")) == 0)
            break;
        filer.writeItem(*item);
    }
    filer.writeItem(AcDb::kDxfSubclass, _T("Ov_Sphere"));
    filer.writeItem(140, 7.5);
    // 0x12c is 300; only its low byte 0x2c reaches the version.
    filer.writeItem(280, static_cast<Adesk::Int16>(0x12c));
    filer.writeItem(10, AcGePoint3d(9, 8, 7));
    filer.writeItem(173, static_cast<Adesk::Int16>(4));
    // Group 40 follows group 173 and must stay unread, so the next readItem still returns it.
    filer.writeItem(40, 1.0);
    filer.rewind();
    // The preset normal (1, 0, 0) shows that a missing group 11 leaves the normal unchanged.
    Ov_Sphere partial(AcGePoint3d(), AcGeVector3d(1, 0, 0), 1.0, 16, 16, 0, 0);
    ASSERT_EQ(partial.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(partial.version(), 0x2c);
    EXPECT_EQ(partial.radius(), 7.5);
    EXPECT_EQ(partial.centerPoint(), AcGePoint3d(9, 8, 7));
    EXPECT_EQ(partial.normal(), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(partial.drawPersistant(), 4);
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 40);

    AcDbDxfFiler other;
    other.writeItem(AcDb::kDxfSubclass, _T("Ov_Duct"));
    other.rewind();
    // A subclass marker naming another class is refused with eBadDxfSequence.
    EXPECT_EQ(Ov_Sphere().dxfInFields(&other), Acad::eBadDxfSequence);
    // The working drawing cleared for the byte comparisons above is restored here.
    acdbHostApplicationServices()->setWorkingDatabase(db);

    expectOutsideReaderFinds({new Ov_Sphere(sphere)},
                             {_T("OV_SPHERE:Ov_Sphere:280,10,11,140,170,171,172,173")});
}

TEST_F(SphereTest, ListsItsLinesWithTheNormalConvertedAsAPoint) {
    /* The stand-in user-interface module's user coordinates have their origin at world
     * (10, 20, 30). */
    custUi<void*>("ov_AcCustUtil_wc2uc");
    // The centre (11, 22, 33) lists as user point (1, 2, 3). The normal is converted like a point,
    // so (0, 0, 1) becomes (-10, -20, -29). Draw style 0x41 lists as 65.
    const Ov_Sphere sphere(AcGePoint3d(11, 22, 33), AcGeVector3d(0, 0, 1), 2.5, 16, 16, 0x41, 6);
    const std::string printed = listingOf(sphere);
    EXPECT_TRUE(listsInOrder(printed, {"Version No       : 0 \n", "Center Point     : X = 1",
                                       "Normal Vector    : X = -10", "Radius           : 2.5",
                                       "Draw Style       : 65 \n", "Draw Persistant  : 6 \n"}));
    EXPECT_NE(printed.find("Z = -29"), std::string::npos) << printed;
}

TEST_F(SphereTest, TransformsCentreRadiusAndUnitNormal) {
    Ov_Sphere sphere = sampleSphere();
    // Scaling by 2 about (1, 1, 1) moves the centre (1, 2, 3) to (1, 3, 5) and doubles the radius
    // to 4. The normal of length 5 comes back as a unit vector.
    sphere.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 1, 1)));
    EXPECT_POINT_NEAR(sphere.centerPoint(), 1, 3, 5);
    EXPECT_DOUBLE_EQ(sphere.radius(), 4.0);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + sphere.normal(), 0, 0, 1);

    Ov_Sphere mirrored = sampleSphere();
    // Mirroring in the plane x = 0 turns (3, 0, 4) into (-3, 0, 4), which has unit length as
    // (-0.6, 0, 0.8). The centre moves to (-1, 2, 3) and the radius stays 2.
    mirrored.setNormal(AcGeVector3d(3, 0, 4));
    mirrored.transformBy(
        AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0))));
    EXPECT_POINT_NEAR(mirrored.centerPoint(), -1, 2, 3);
    EXPECT_DOUBLE_EQ(mirrored.radius(), 2.0);
    EXPECT_POINT_NEAR(AcGePoint3d::kOrigin + mirrored.normal(), -0.6, 0, 0.8);
}

} // namespace
