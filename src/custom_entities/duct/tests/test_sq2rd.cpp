/* Tests of the square-to-round transition's record: construction and derived geometry, the
 * two record versions in both filers (and as an outside reader sees them), refused records,
 * transformation, explosion, listing, registration order, and its editing: grips, stretch
 * and object snaps. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_circle.h"
#include "db_line.h"
#include "entity_test_util.h"
#include "ov_arc.h"
#include "ov_cust_settings.h"
#include "ov_line.h"
#include "ov_sq2rd.h"

namespace {

// Tests whose result hangs on the module draw-mode word set it themselves with
// ov_CustomDrawMode_set, as the explode test does.
class Sq2RdTest : public ZeroDrawModeTest<Ov_Sq2Rd> {};

/* Version 1 along z from the origin to (0, 0, 10): W 2 along x, H 1, R 0.5, so that
 * b1 (1,-0.5,0), b2 (-1,-0.5,0), b3 (-1,0.5,0), b4 (1,0.5,0) and q1..q4 at (0.5,0,10),
 * (0,0.5,10), (-0.5,0,10), (0,-0.5,10). */
Ov_Sq2Rd sampleSq2Rd(short drawStyle = 0) {
    // The zero base vector leaves the constructor to build it from the sizes: half the width along
    // the reference minus half the height along k, the axis crossed with the reference. Here the
    // axis is z, the reference x and k is y, so the vector is (1,0,0) - (0,0.5,0) = (1,-0.5,0).
    // The last three arguments are the n density, the draw style and the draw-persistent value,
    // which the listing later prints as 7.
    return Ov_Sq2Rd(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10)), AcGeVector3d(), 2.0,
                    1.0, 0.5, AcGeVector3d(1, 0, 0), 16, drawStyle, 7);
}

/* A version-0 record of the same transition. */
Ov_Sq2Rd sampleVersion0() {
    // A default-constructed transition is version 0, so every value here is set through the
    // setters rather than derived.
    Ov_Sq2Rd transition;
    transition.set(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10), 0, 0, 0.5);
    transition.setRefVec(AcGeVector3d(1, 0, 0));
    // Version 0 takes the base vector as given, here the corner b1, instead of building it from a
    // width and a height.
    transition.setBaseVec(AcGeVector3d(1, -0.5, 0));
    transition.setNDensity(16);
    transition.setDrawPersistant(7);
    return transition;
}

TEST_F(Sq2RdTest, ConstructorsDeriveCornersQuadrantsAndBaseVector) {
    // The default record: version 0, density 4, zero radius, and a unit base vector on the
    // diagonal of x and y.
    const Ov_Sq2Rd plain;
    EXPECT_EQ(plain.version(), 0);
    EXPECT_EQ(plain.nDensity(), 4);
    EXPECT_EQ(plain.radius(), 0.0);
    EXPECT_POINT_NEAR(plain.baseVec(), 0.707, 0.707, 0);
    // Without a reference vector there is no mirror plane: the corners stay on the diagonal.
    AcGePoint3d b1, b2, b3, b4;
    plain.getBasePoints(b1, b2, b3, b4);
    EXPECT_POINT_NEAR(b2, 0.707, 0.707, 0);
    EXPECT_POINT_NEAR(b4, -0.707, -0.707, 0);
    // The corners from that diagonal vector meet in pairs across the centre, so the width taken
    // from them comes out zero.
    EXPECT_NEAR(plain.width(), 0.0, 1e-12);

    // The version constructor with 1 gives unit width, height and radius, a reference along x and
    // the base vector (0.5, 0, 0.5).
    const Ov_Sq2Rd one(1);
    EXPECT_EQ(one.version(), 1);
    EXPECT_EQ(one.radius(), 1.0);
    EXPECT_POINT_NEAR(one.refVec(), 1, 0, 0);
    EXPECT_EQ(one.width(), 1.0);
    EXPECT_EQ(one.height(), 1.0);
    EXPECT_POINT_NEAR(one.baseVec(), 0.5, 0, 0.5);

    const Ov_Sq2Rd transition = sampleSq2Rd();
    EXPECT_POINT_NEAR(transition.baseVec(), 1, -0.5, 0);
    AcGePoint3dArray vertices;
    transition.getVertexList(vertices);
    // The nine vertices alternate a base corner with the quadrant point on the same side and close
    // back on b1. For example, b1 and b2 both have y = -0.5, and q4 (0, -0.5, 10) lies between
    // them.
    const double expected[9][3] = {{1, -0.5, 0},  {0, -0.5, 10}, {-1, -0.5, 0},
                                   {-0.5, 0, 10}, {-1, 0.5, 0},  {0, 0.5, 10},
                                   {1, 0.5, 0},   {0.5, 0, 10},  {1, -0.5, 0}};
    ASSERT_EQ(vertices.length(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(vertices[i], expected[i][0], expected[i][1], expected[i][2]);
    }

    // From a base vector: width and height from its corners, then the canonical vector.
    const Ov_Sq2Rd fromCorner(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10)),
                              AcGeVector3d(1, 0.5, 0), 0.5, AcGeVector3d(1, 0, 0), 16, 0, 0);
    EXPECT_EQ(fromCorner.version(), 1);
    EXPECT_NEAR(fromCorner.width(), 2.0, 1e-12);
    EXPECT_NEAR(fromCorner.height(), 1.0, 1e-12);
    EXPECT_POINT_NEAR(fromCorner.baseVec(), 1, -0.5, 0);

    const double start[3] = {0, 0, 0}, end[3] = {0, 0, 10}, reference[3] = {3, 0, 0};
    // The reference (3,0,0) is not a unit vector, yet the base vector is still (1,-0.5,0), so its
    // length does not scale the corners. A copy of the result writes the same DWG bytes.
    Ov_Sq2Rd* made = ov_Sq2Rd_new(start, end, 2.0, 1.0, 0.5, reference, 16, 0, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dwgBytes(*made), dwgBytes(Ov_Sq2Rd(*made)));
    EXPECT_POINT_NEAR(made->baseVec(), 1, -0.5, 0);
    delete made;
    // A null end point makes the factory return no transition.
    EXPECT_EQ(ov_Sq2Rd_new(start, nullptr, 2, 1, 0.5, reference, 16, 0, 0), nullptr);
}

TEST_F(Sq2RdTest, SettersKeepTheReferenceAcrossTheAxisAndRefuseUnknownVersions) {
    Ov_Sq2Rd transition = sampleSq2Rd();
    // kIdentity is the zero vector. It gives no direction, so the reference stays (1,0,0).
    transition.setRefVec(AcGeVector3d::kIdentity);
    EXPECT_POINT_NEAR(transition.refVec(), 1, 0, 0);
    // (0,1,1) is reduced to its part across the z axis and normalised to (0,1,0).
    transition.setRefVec(AcGeVector3d(0, 1, 1));
    EXPECT_POINT_NEAR(transition.refVec(), 0, 1, 0);
    EXPECT_POINT_NEAR(transition.baseVec(), 0.5, 1, 0); // rebuilt in version 1: k = -x

    // With height 0 and then width 5, the width reads back 5 while the base vector keeps the value
    // the unit constructor gave it.
    Ov_Sq2Rd flat(1);
    flat.setHeight(0.0);
    flat.setWidth(5.0);
    EXPECT_EQ(flat.width(), 5.0);
    EXPECT_POINT_NEAR(flat.baseVec(), 0.5, 0, 0.5);

    // Versions other than 0 and 1 are ignored and leave the record at version 1. Version 0 is
    // accepted below.
    for (int version : {2, 255, -1}) {
        transition.setVersion(version);
        EXPECT_EQ(transition.version(), 1) << version;
    }
    transition.setVersion(0);
    EXPECT_EQ(transition.version(), 0);

    // After the value 2 the getter reads 1, so any nonzero value turns the flag on. The two return
    // values are checked exactly as they come.
    EXPECT_EQ(transition.setShowCenterlineOnHide(1), 0);
    EXPECT_EQ(transition.setShowCenterlineOnHide(2), 0x2);
    EXPECT_EQ(transition.showCenterlineOnHide(), 1);
}

TEST_F(Sq2RdTest, BothVersionsFileInBothFilersAsTheirLayoutsSay) {
    // Version 1 carries width and height in DWG and rebuilds the base vector; its DXF record
    // carries the base vector and keeps it.
    // The entity part read from DXF takes the working drawing's layer: so does the original.
    Ov_Sq2Rd one = sampleSq2Rd(0x5);
    one.setDatabaseDefaults(db);
    // A base vector that disagrees with the sizes tells the filers apart. DWG rebuilds it from
    // width and height, giving (1,-0.5,0), while DXF carries (3,3,3) through.
    one.setBaseVec(AcGeVector3d(3, 3, 3));
    Ov_Sq2Rd fromDwg, fromDxf;
    ASSERT_EQ(readDwg(fromDwg, dwgBytes(one)), Acad::eOk);
    EXPECT_EQ(fromDwg.version(), 1);
    EXPECT_POINT_NEAR(fromDwg.baseVec(), 1, -0.5, 0);
    EXPECT_EQ(fromDwg.drawStyle(), 0x5);
    EXPECT_EQ(fromDwg.drawPersistant(), 0); // version 1 does not carry it
    ASSERT_EQ(dxfCopy(one, fromDxf), Acad::eOk);
    EXPECT_POINT_NEAR(fromDxf.baseVec(), 3, 3, 3);
    EXPECT_EQ(fromDxf.width(), 2.0);
    EXPECT_EQ(fromDxf.height(), 1.0);
    EXPECT_POINT_NEAR(fromDxf.endPoint(), 0, 0, 10);
    // Version 1's DWG record does not hold the base vector, so the DXF copy and the original write
    // identical bytes.
    EXPECT_EQ(dwgBytes(fromDxf), dwgBytes(one));

    // Version 0 stays version 0 in both filers, drawPersistant included.
    const Ov_Sq2Rd zero = sampleVersion0();
    Ov_Sq2Rd zeroInDrawing = sampleVersion0();
    zeroInDrawing.setDatabaseDefaults(db);
    for (int filer = 0; filer < 2; ++filer) {
        const Ov_Sq2Rd& original = filer == 0 ? zero : zeroInDrawing;
        const std::vector<unsigned char> bytes = dwgBytes(original);
        // The reader starts at version 1, so each read must set version 0 itself.
        Ov_Sq2Rd read(1);
        // Pass 0 goes through DWG from the free-standing record, and pass 1 through DXF from the
        // copy given the drawing's defaults.
        ASSERT_EQ(filer == 0 ? readDwg(read, bytes) : dxfCopy(original, read), Acad::eOk);
        EXPECT_EQ(read.version(), 0);
        EXPECT_EQ(read.drawPersistant(), 7);
        EXPECT_EQ(dwgBytes(read), bytes);
    }

    // The group lists tell the layouts apart. Version 0 has one real group after 13 and a third
    // integer group, 172. Version 1 has three reals, 40 to 42, and only 170 and 171.
    expectOutsideReaderFinds({new Ov_Sq2Rd(zero)},
                             {_T("OV_SQ2RD:Ov_Sq2Rd:280,10,11,12,40,13,170,171,172")});
    expectOutsideReaderFinds({new Ov_Sq2Rd(one)},
                             {_T("OV_SQ2RD:Ov_Sq2Rd:280,10,11,12,13,40,41,42,170,171")});
}

/* Every value of the record, to full precision. */
std::string describe(const Ov_Sq2Rd& transition) {
    char text[512];
    const AcGePoint3d s = transition.startPoint(), e = transition.endPoint();
    const AcGeVector3d b = transition.baseVec(), r = transition.refVec();
    // %.17g prints each double with enough digits to tell any two values apart, so equal strings
    // mean equal stored values.
    snprintf(text, sizeof text,
             "v%d s(%.17g %.17g %.17g) e(%.17g %.17g %.17g) b(%.17g %.17g %.17g) w%.17g "
             "h%.17g r%.17g ref(%.17g %.17g %.17g) n%d style%d persistant%d",
             transition.version(), s.x, s.y, s.z, e.x, e.y, e.z, b.x, b.y, b.z, transition.width(),
             transition.height(), transition.radius(), r.x, r.y, r.z, transition.nDensity(),
             transition.drawStyle(), transition.drawPersistant());
    return text;
}

/* Both record versions in a drawing saved in the host's binary format and as DXF reopen
 * with the same records. */
TEST_F(Sq2RdTest, DrawingFilesReopenBothVersions) {
    // Version 0 is added first, then version 1 with draw style 0x3.
    std::vector<std::string> written;
    for (Ov_Sq2Rd* transition : {new Ov_Sq2Rd(sampleVersion0()), new Ov_Sq2Rd(sampleSq2Rd(0x3))}) {
        transition->setDatabaseDefaults(db);
        if (transition->version() == 1)
            transition->setDrawPersistant(0); // not part of a version-1 record
        written.push_back(describe(*transition));
        addToModelSpace(db, transition);
    }
    checkReopenedDrawings(db, _T("transitions"), [&written](const std::vector<AcDbObjectId>& ids) {
        ASSERT_EQ(ids.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            Ov_Sq2Rd* transition = nullptr;
            ASSERT_EQ(acdbOpenObject(transition, ids[i], AcDb::kForRead), Acad::eOk);
            // The check goes by index, so it relies on the reopened drawing listing the records in
            // the order they were added.
            EXPECT_EQ(describe(*transition), written[i]);
            transition->close();
        }
    });
}

/* The DXF items of the transition with the version group changed. */
Acad::ErrorStatus readDxfWithVersionGroup(const Ov_Sq2Rd& from, int code, int value, Ov_Sq2Rd& to) {
    AcDbDxfFiler written;
    EXPECT_EQ(from.dxfOutFields(&written), Acad::eOk);
    resbuf* items = acutCopyRbList(written.items());
    // Only the first 8-bit integer group is rewritten, then the loop stops. In a version-0 or
    // version-1 record this is the 280 group that opens the fields. If the list has no such group,
    // it is read unchanged.
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        if (item->restype == AcDb::kDxfInt8) {
            item->restype = static_cast<short>(code);
            item->resval.rint = static_cast<short>(value);
            break;
        }
    }
    AcDbDxfFiler reading;
    EXPECT_EQ(reading.setItems(items), Acad::eOk);
    acutRelRb(items);
    return to.dxfInFields(&reading);
}

TEST_F(Sq2RdTest, ReadersRefuseUnknownVersionsAndCutRecords) {
    const Ov_Sq2Rd one = sampleSq2Rd();
    const std::vector<unsigned char> zeroBytes = dwgBytes(sampleVersion0());
    const std::vector<unsigned char> oneBytes = dwgBytes(one);
    // The entity parts are alike: the first byte that differs is the version.
    const size_t at = static_cast<size_t>(
        std::mismatch(zeroBytes.begin(), zeroBytes.end(), oneBytes.begin()).first -
        zeroBytes.begin());
    // The assertion confirms a differing byte exists within the version-0 record before that byte
    // is overwritten.
    ASSERT_LT(at, zeroBytes.size());
    std::vector<unsigned char> unknown = zeroBytes;
    // Version 2 in the version byte makes the DWG reader report corruption. The target keeps the
    // version 1 it was built with.
    unknown[at] = 2;
    Ov_Sq2Rd read(1);
    EXPECT_EQ(readDwg(read, unknown), Acad::eDwgCorrupt);
    EXPECT_EQ(read.version(), 1);

    // Each version's record is also cut short at its possible lengths, and every cut record must
    // be refused.
    for (const auto* bytes : {&zeroBytes, &oneBytes})
        expectCutRecordsRefused<Ov_Sq2Rd>(*bytes);

    // DXF: the first group after the marker is the version whatever its code; a version
    // other than 0 and 1 is refused.
    Ov_Sq2Rd other;
    // Under integer code 170 the version value 1 is still read as version 1, and the rest of the
    // record, such as the width, follows.
    EXPECT_EQ(readDxfWithVersionGroup(one, 170, 1, other), Acad::eOk);
    EXPECT_EQ(other.version(), 1);
    EXPECT_EQ(other.width(), 2.0);
    Ov_Sq2Rd refused;
    // A version of 7 is refused, and the default target stays at version 0.
    EXPECT_EQ(readDxfWithVersionGroup(one, AcDb::kDxfInt8, 7, refused), Acad::eBadDxfSequence);
    EXPECT_EQ(refused.version(), 0);
    // Code 40 is a real group in DXF. Giving it the integer 1 is refused, although 170 with the
    // same value was accepted.
    EXPECT_EQ(readDxfWithVersionGroup(one, 40, 1, refused), Acad::eBadDxfSequence);
}

TEST_F(Sq2RdTest, TransformScalesTheRadiusAndTheStoredSizes) {
    Ov_Sq2Rd transition = sampleSq2Rd();
    // Uniform scaling by 2 doubles the radius, both stored sizes and the axis: the end moves from
    // z 10 to z 20.
    ASSERT_EQ(transition.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_NEAR(transition.radius(), 1.0, 1e-12);
    EXPECT_NEAR(transition.width(), 4.0, 1e-12);
    EXPECT_NEAR(transition.height(), 2.0, 1e-12);
    EXPECT_POINT_NEAR(transition.endPoint(), 0, 0, 20);
    // The scale survives a DWG round trip, which rebuilds the base vector from the sizes.
    Ov_Sq2Rd read;
    ASSERT_EQ(readDwg(read, dwgBytes(transition)), Acad::eOk);
    // The rebuilt vector is W/2 ref - H/2 k with W 4 and H 2, giving (2,-1,0).
    EXPECT_POINT_NEAR(read.baseVec(), 2, -1, 0);

    // A translation moves the start but leaves the radius alone.
    ASSERT_EQ(transition.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3))), Acad::eOk);
    EXPECT_NEAR(transition.radius(), 1.0, 1e-12);
    EXPECT_POINT_NEAR(transition.startPoint(), 1, 2, 3);
    ASSERT_EQ(transition.transformBy(AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis)),
              Acad::eOk);
    EXPECT_NEAR(transition.radius(), 1.0, 1e-12);
    // The reference is carried through the matrices without being normalised again. The scaling
    // made it (2,0,0), and the quarter turn about z makes it (0,2,0).
    EXPECT_POINT_NEAR(transition.refVec(), 0, 2, 0);
}

TEST_F(Sq2RdTest, ExplodesByTheModuleDrawModeWord) {
    const struct {
        int mode;
        int lines, circles;
    } cases[] = {{OV_CUSTDRAW_CENTERLINE, 1, 0},
                 {OV_CUSTDRAW_WIREFRAME, 12, 1},
                 {OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME, 13, 1},
                 {OV_CUSTDRAW_MESH, 0, 0}};
    const Ov_Sq2Rd transition = sampleSq2Rd();
    for (const auto& c : cases) {
        ov_CustomDrawMode_set(c.mode);
        AcDbVoidPtrArray entities;
        ASSERT_EQ(transition.explode(entities), Acad::eOk);
        int lines = 0, circles = 0;
        for (int i = 0; i < entities.length(); ++i) {
            auto* entity = static_cast<AcDbEntity*>(entities[i]);
            lines += AcDbLine::cast(entity) != nullptr;
            if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
                ++circles;
                EXPECT_POINT_NEAR(circle->center(), 0, 0, 10);
                EXPECT_EQ(circle->radius(), 0.5);
            }
            // The exploded entities belong to the caller, so each one is deleted after it is
            // counted.
            delete entity;
        }
        EXPECT_EQ(lines, c.lines) << c.mode;
        EXPECT_EQ(circles, c.circles) << c.mode;
    }
}

TEST_F(Sq2RdTest, ListsNineLinesWithTheReferenceVectorAsADirection) {
    custUi<const char* (*)()>("ovtestCustUi_log"); // user coordinates with origin (10, 20, 30)
    const std::string printed = listingOf(sampleSq2Rd());
    const std::string indent(18, ' ');
    // The listing offsets each point by the user origin (10,20,30), so the start (0,0,0) prints as
    // (-10,-20,-30). The reference vector prints unshifted because it is a direction. Each line is
    // indented by 18 spaces.
    for (const char* line : {"Version No       : 1 \n",
                             "Start Point      : X = -10.0000 , Y = -20.0000 , Z = "
                             "-30.0000 \n",
                             "Width            : 2.0000    \n", "Height           : 1.0000    \n",
                             "Radius           : 0.5000    \n",
                             "Reference Vector : X = 1.0000   , Y = 0.0000   , Z = 0.0000   \n",
                             "Draw Style       : 0 \n", "Draw Persistant  : 7 \n"})
        EXPECT_NE(printed.find(indent + line), std::string::npos) << line << "\n" << printed;
    // The end (0,0,10) prints with z = 10 - 30 = -20.
    EXPECT_NE(printed.find(indent + "End Point        : X = -10.0000 , Y = -20.0000 , Z = "
                                    "-20.0000 \n"),
              std::string::npos)
        << printed;
}

TEST_F(Sq2RdTest, RegisteredBeforeTheLineAndUnregisteredBeforeTheArc) {
    const auto& classes = ov_Cust_entityClasses();
    const auto sq2rd = std::find_if(classes.begin(), classes.end(), [](const CustEntityClass& c) {
        return c.rxInit == static_cast<void (*)()>(&Ov_Sq2Rd::rxInit);
    });
    const auto line = std::find_if(classes.begin(), classes.end(), [](const CustEntityClass& c) {
        return c.rxInit == static_cast<void (*)()>(&Ov_Line::rxInit);
    });
    ASSERT_NE(sq2rd, classes.end());
    // In the startup list this class must come before the line class. In the unregister list it
    // must come before the arc class.
    EXPECT_LT(sq2rd, line);
    EXPECT_EQ(sq2rd->desc, &Ov_Sq2Rd::desc);
    // The startup entry marks the class as dimension-associative and points at its own desc.
    EXPECT_TRUE(sq2rd->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto removedSq2rd = std::find(removed.begin(), removed.end(), &Ov_Sq2Rd::desc);
    ASSERT_NE(removedSq2rd, removed.end());
    EXPECT_LT(removedSq2rd, std::find(removed.begin(), removed.end(), &Ov_Arc::desc));
    ASSERT_NE(Ov_Sq2Rd::desc(), nullptr);
    EXPECT_EQ(std::basic_string<TCHAR>(Ov_Sq2Rd::desc()->dxfName()), _T("OV_SQ2RD"));
}

TEST_F(Sq2RdTest, GripsMoveTheirPoints) {
    const AcGePoint3dArray grips = gripPointsOf(sampleSq2Rd());
    // The grips in order are: start, end, b1, b3, b2, b4, the four quadrant points q1 to q4, and
    // the middle of the axis.
    const double expected[11][3] = {{0, 0, 0},     {0, 0, 10},    {1, -0.5, 0}, {-1, 0.5, 0},
                                    {-1, -0.5, 0}, {1, 0.5, 0},   {0.5, 0, 10}, {0, 0.5, 10},
                                    {-0.5, 0, 10}, {0, -0.5, 10}, {0, 0, 5}};
    ASSERT_EQ(grips.length(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(grips[i], expected[i][0], expected[i][1], expected[i][2]);
    }

    const struct {
        std::initializer_list<int> indices;
        AcGeVector3d offset;
        AcGePoint3d start, end;
        double radius, width;
    } cases[] = {
        {{0}, {0, 0, 10}, {0, 0, 0}, {0, 0, 10}, 0.5, 2},      // onto the other end: refused
        {{1}, {0, 0, -10}, {0, 0, 0}, {0, 0, 10}, 0.5, 2},     // likewise
        {{0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 10}, 0.5, 2},       // the start moves alone
        {{4}, {1, 1, 1}, {0, 0, 0}, {0, 0, 10}, 0.5, 2},       // mirrored corners do nothing
        {{5}, {1, 1, 1}, {0, 0, 0}, {0, 0, 10}, 0.5, 2},       //
        {{7}, {0, 0.5, 0}, {0, 0, 0}, {0, 0, 10}, 1.0, 2},     // q2 outwards doubles R
        {{6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0.5, 2},       // no move keeps R
        {{3}, {-0.5, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0.5, 3},    // b3 outwards widens by twice
        {{2}, {0.5, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0.5, 3},     // b1 likewise
        {{10}, {1, 1, 1}, {1, 1, 1}, {1, 1, 11}, 0.5, 2},      // the middle moves all
        {{0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 11}, 0.5, 2},    // two grips move all
        {{0, 1, 2}, {1, 1, 1}, {0, 0, 0}, {0, 0, 10}, 0.5, 2}, // three do nothing
    };
    for (const auto& c : cases) {
        Ov_Sq2Rd transition = sampleSq2Rd();
        ASSERT_EQ(transition.moveGripPointsAt(indexArray(c.indices), c.offset), Acad::eOk);
        const int first = *c.indices.begin();
        SCOPED_TRACE(first);
        EXPECT_POINT_NEAR(transition.startPoint(), c.start.x, c.start.y, c.start.z);
        EXPECT_POINT_NEAR(transition.endPoint(), c.end.x, c.end.y, c.end.z);
        EXPECT_NEAR(transition.radius(), c.radius, 1e-12) << first;
        EXPECT_NEAR(transition.width(), c.width, 1e-12) << first;
        EXPECT_NEAR(transition.height(), 1.0, 1e-12) << first;
    }
}

TEST_F(Sq2RdTest, StretchMovesGripsOnlyWhenStretchable) {
    Ov_Sq2Rd stretchable = sampleSq2Rd(Ov_Sq2Rd::kStretchable);
    // With the stretchable bit, stretch index 7 acts like grip 7 and doubles the radius to 1.
    ASSERT_EQ(stretchable.moveStretchPointsAt(indexArray({7}), AcGeVector3d(0, 0.5, 0)), Acad::eOk);
    EXPECT_NEAR(stretchable.radius(), 1.0, 1e-12);
    // A zero offset on both ends leaves the transition where it is.
    ASSERT_EQ(stretchable.moveStretchPointsAt(indexArray({0, 1}), AcGeVector3d::kIdentity),
              Acad::eOk);
    EXPECT_POINT_NEAR(stretchable.startPoint(), 0, 0, 0);
    ASSERT_EQ(stretchable.moveStretchPointsAt(indexArray({0, 1}), AcGeVector3d(1, 0, 0)),
              Acad::eOk);
    EXPECT_POINT_NEAR(stretchable.endPoint(), 1, 0, 10);

    Ov_Sq2Rd fixed = sampleSq2Rd();
    // Without the stretchable bit, an empty index list still moves the whole transition by the
    // offset, and the radius is unchanged.
    ASSERT_EQ(fixed.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(0, 1, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(fixed.startPoint(), 0, 1, 0);
    EXPECT_NEAR(fixed.radius(), 0.5, 1e-12);

    AcGePoint3dArray points;
    // Such a transition offers only its two ends as stretch points; the second one has followed
    // the move to (0,1,10).
    ASSERT_EQ(fixed.getStretchPointsAt(points), Acad::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_POINT_NEAR(points[1], 0, 1, 10);
}

TEST_F(Sq2RdTest, SnapsByModeAndSelectionMarker) {
    const Ov_Sq2Rd transition = sampleSq2Rd();
    // The selection marker chooses which snap points come back. For example, end snap with marker
    // 5 gives the eight shell points from b1, and marker 6 gives none. Perpendicular, nearest and
    // insertion snaps give none.
    const struct {
        AcDb::OsnapMode mode;
        Adesk::GsMarker marker;
        int count;
        AcGePoint3d first;
    } cases[] = {
        {AcDb::kOsModeEnd, 0, 0, {}},
        {AcDb::kOsModeEnd, 1, 2, {0, 0, 0}},
        {AcDb::kOsModeEnd, 2, 2, {0, 0, 0}},
        {AcDb::kOsModeEnd, 3, 1, {0, 0, 10}},
        {AcDb::kOsModeEnd, 4, 1, {0, 0, 0}},
        {AcDb::kOsModeEnd, 5, 8, {1, -0.5, 0}},
        {AcDb::kOsModeEnd, 6, 0, {}},
        {AcDb::kOsModeMid, 4, 1, {0, 0, 5}},
        {AcDb::kOsModeCen, 3, 2, {0, 0, 0}},
        {AcDb::kOsModeNode, 5, 2, {0, 0, 0}},
        {AcDb::kOsModeQuad, 2, 4, {0.5, 0, 10}},
        {AcDb::kOsModePerp, 5, 0, {}},
        {AcDb::kOsModeNear, 5, 0, {}},
        {AcDb::kOsModeIns, 5, 0, {}},
    };
    for (const auto& c : cases) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        // The pick point, last point and view matrix are left at their defaults here; only the
        // mode and marker vary.
        ASSERT_EQ(transition.getOsnapPoints(c.mode, c.marker, AcGePoint3d(), AcGePoint3d(),
                                            AcGeMatrix3d(), points, ids),
                  Acad::eOk);
        ASSERT_EQ(points.length(), c.count) << c.mode << " " << c.marker;
        if (c.count > 0)
            EXPECT_POINT_NEAR(points[0], c.first.x, c.first.y, c.first.z);
    }
}

} // namespace
