/* Tests of the extruded profile solid's data: filing in both filers with the conversion of
 * the legacy and version '1' records (built by hand), refused records, the DXF record as an
 * outside reader sees it, copies, factories and the listing. */
#include <algorithm>
#include <string>

#include "cust_startup.h"
#include "extruded_test_util.h"
#include "ov_duct.h"
#include "rx_host.h"

namespace {

// Registers the class with the runtime before each test, so filing, copying and class lookups in
// every test find it.
struct ExtrudedTest : ::testing::Test {
    void SetUp() override { Ov_Extruded::rxInit(); }
};

/* A solid of every curve kind: a profile of a circle and a polyline, a path of a segment,
 * an arc and an ellipse. */
Ov_Extruded mixedSolid(double taper = 0.75) {
    Ov_Extruded solid = extrudedOf(
        {new AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 1.0), squareProfile()},
        {segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
         new AcGeCircArc3d(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0),
                           5.0, 0.0, kPi / 2),
         new AcGeEllipArc3d(AcGePoint3d(15, 8, 0), AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0),
                            3.0, 1.0, 0.0, kPi / 2)},
        taper, 0x5);
    // Only the two profile curves get densities; the negative one shows that a sign survives
    // filing.
    AcArray<int> densities;
    densities.append(12);
    densities.append(-3);
    solid.setMeshDensityArray(densities);
    return solid;
}

/* The entity part of a DWG record, as the host writes it. */
void writeEntityPart(AcDbDwgFiler& filer) {
    // Only the base-class part is filed, so its byte count marks where the class's own fields
    // start in a full record, and hand-built records begin after it.
    Ov_Extruded blank;
    blank.AcDbEntity::dwgOutFields(&filer);
}

/* The subclass marker of the class's own DXF groups. */
bool isClassMarker(const resbuf& item) {
    // Both the group code and the name must match, so the entity's own subclass markers are passed
    // over.
    return item.restype == 100 && ov::os::tstring(item.resval.rstring) == _T("Ov_Extruded");
}

TEST_F(ExtrudedTest, FilesInBothFilersAndConvertsOnReading) {
    Ov_Extruded solid = mixedSolid();
    const std::vector<unsigned char> bytes = dwgBytes(solid);
    Ov_Extruded read;
    ASSERT_EQ(readDwg(read, bytes), Acad::eOk);
    EXPECT_EQ(read.version(), '2');
    EXPECT_EQ(read.taper(), 0.75);
    // Reading marks the object '2'; once the source is set the same, the re-filed bytes match
    // exactly, so the round trip changed nothing else.
    solid.setVersion('2');
    EXPECT_EQ(dwgBytes(read), dwgBytes(solid));

    // DXF keeps the version and the taper as they are; the densities survive.
    Ov_Extruded fromDxf;
    ASSERT_EQ(dxfCopy(solid, fromDxf), Acad::eOk);
    EXPECT_EQ(dwgBytes(fromDxf), dwgBytes(solid));
    EXPECT_EQ(fromDxf.meshDensityArray()[0], 12);
    EXPECT_EQ(fromDxf.meshDensityArray()[1], -3);

    // A new object files '1'; taper 0 of a '1' record becomes 1, of a '2' record stays.
    Ov_Extruded zero = mixedSolid(0.0);
    // The length of the entity part alone locates the version byte in the full record.
    AcDbDwgFiler entityPart;
    writeEntityPart(entityPart);
    EXPECT_EQ(dwgBytes(zero)[entityPart.bytes().size() + 1], '1'); // after the item's tag
    ASSERT_EQ(readDwg(read, dwgBytes(zero)), Acad::eOk);
    EXPECT_EQ(read.taper(), 1.0);
    zero.setVersion('2');
    ASSERT_EQ(readDwg(read, dwgBytes(zero)), Acad::eOk);
    EXPECT_EQ(read.taper(), 0.0);
    EXPECT_EQ(read.version(), '2');

    // A density beyond 16 bits is filed cut to them.
    AcArray<int> densities = solid.meshDensityArray();
    // 70000 is 65536 + 4464, so only the low 16 bits come back.
    densities[0] = 70000;
    solid.setMeshDensityArray(densities);
    ASSERT_EQ(readDwg(read, dwgBytes(solid)), Acad::eOk);
    EXPECT_EQ(read.meshDensityArray()[0], 4464);

    // The expected text gives the record's DXF name and class name, then the group codes an
    // outside reader meets, in order.
    expectOutsideReaderFinds(
        {new Ov_Extruded(mixedSolid())},
        {_T("OV_EXTRUDED:Ov_Extruded:280,90,280,10,10,10,40,40,40,280,70,10,10,10,10,10,70,70,90,"
            "280,10,10,280,10,10,10,40,40,40,280,10,10,10,40,40,40,40,70,70,70,40,170")});
}

TEST_F(ExtrudedTest, ReadsTheLegacyAndTheFirstLayoutBuiltByHand) {
    AcDbDwgFiler legacy;
    writeEntityPart(legacy);
    // Version byte 0 selects the legacy layout: a profile point list, a path point list, the taper
    // and four 16-bit words.
    legacy.writeUInt8(0);
    legacy.writeUInt32(4);
    for (int i = 0; i < 4; ++i)
        legacy.writePoint3d(AcGePoint3d(0, i, 0));
    legacy.writeUInt32(3);
    for (int i = 0; i < 3; ++i)
        legacy.writePoint3d(AcGePoint3d(i, 0, 5));
    legacy.writeDouble(0.0);
    // Of these words the read object takes its draw style from the third (7), while its one
    // profile and one path density come back as 2, not from the words.
    for (Adesk::Int16 word : {11, 22, 7, 44})
        legacy.writeInt16(word);
    Ov_Extruded read;
    ASSERT_EQ(readDwg(read, legacy.bytes()), Acad::eOk);
    EXPECT_EQ(read.version(), '2');
    EXPECT_EQ(read.taper(), 1.0);
    EXPECT_EQ(read.drawStyle(), 7);
    // Each legacy point list becomes a single polyline, code '1', with all its points.
    ASSERT_EQ(read.curveArray().length(), 1);
    ASSERT_EQ(getCurveTypeCode(read.curveArray()[0]), '1');
    EXPECT_EQ(static_cast<AcGePolyline3d*>(read.curveArray()[0])->numControlPoints(), 4);
    EXPECT_EQ(read.meshDensityArray().length(), 1);
    EXPECT_EQ(read.meshDensityArray()[0], 2);
    ASSERT_EQ(read.curvePathArray().length(), 1);
    EXPECT_EQ(static_cast<AcGePolyline3d*>(read.curvePathArray()[0])->numControlPoints(), 3);
    EXPECT_EQ(read.pathDensityArray()[0], 2);

    AcDbDwgFiler first;
    writeEntityPart(first);
    // A '1' record: one profile curve of code '5' followed by two points and its density, then no
    // path curves, the taper 0 and the draw style.
    first.writeUInt8('1');
    first.writeUInt32(1);
    first.writeInt8('5');
    first.writePoint3d(AcGePoint3d(0, 0, 0));
    first.writePoint3d(AcGePoint3d(0, 1, 0));
    first.writeInt16(3);
    first.writeUInt32(0);
    first.writeDouble(0.0);
    first.writeInt16(2);
    ASSERT_EQ(readDwg(read, first.bytes()), Acad::eOk);
    EXPECT_EQ(read.version(), '2');
    EXPECT_EQ(read.taper(), 1.0);
    EXPECT_EQ(read.drawStyle(), 2);
    ASSERT_EQ(read.curveArray().length(), 1);
    EXPECT_EQ(getCurveTypeCode(read.curveArray()[0]), '5');
    EXPECT_EQ(read.meshDensityArray()[0], 3);
    EXPECT_TRUE(read.curvePathArray().isEmpty());
}

TEST_F(ExtrudedTest, RefusesBadRecordsAndKeepsWhatItHeld) {
    const Ov_Extruded solid = mixedSolid();
    const std::vector<unsigned char> good = dwgBytes(solid);
    Ov_Extruded read;
    ASSERT_EQ(readDwg(read, good), Acad::eOk);
    // The bytes of the object after a good read; every refused read must leave them unchanged.
    const std::vector<unsigned char> held = dwgBytes(read);

    // Every cut record.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(good.begin(), good.begin() + length)),
                  Acad::eOk);
    // A huge count, a legacy point count beyond the data, a curve code of no kind.
    auto record = [](Adesk::UInt8 version, Adesk::UInt32 count, Adesk::Int8 code) {
        AcDbDwgFiler filer;
        writeEntityPart(filer);
        filer.writeUInt8(version);
        filer.writeUInt32(count);
        filer.writeInt8(code);
        filer.writePoint3d(AcGePoint3d());
        filer.writePoint3d(AcGePoint3d());
        filer.writeInt16(0);
        filer.writeUInt32(0);
        filer.writeDouble(1.0);
        filer.writeInt16(0);
        return filer.bytes();
    };
    // A count of 0xffffffff is refused as a count before any curve is read.
    EXPECT_EQ(readDwg(read, record('2', 0xffffffffu, '5')), Acad::eInvalidCount);
    // A legacy record claiming a million points but holding two is refused by its count, not read
    // past its end.
    EXPECT_EQ(readDwg(read, record(0, 1000000u, '5')), Acad::eInvalidCount);
    EXPECT_EQ(readDwg(read, record('2', 1, '2')), Acad::eDwgCorrupt);
    // The same layout with code '5' reads, so the two refusals above come from the count and the
    // code alone.
    EXPECT_EQ(readDwg(read, record('2', 1, '5')), Acad::eOk);
    // The read of the small record replaced the contents, so the good record is read again before
    // comparing.
    ASSERT_EQ(readDwg(read, good), Acad::eOk);
    EXPECT_EQ(dwgBytes(read), held);

    // DXF: a negative count, a curve code of no kind, another subclass.
    AcDbDxfFiler written;
    ASSERT_EQ(solid.dxfOutFields(&written), Acad::eOk);
    for (int change = 0; change < 3; ++change) {
        resbuf* items = acutCopyRbList(written.items());
        resbuf* item = items;
        // Walks to the class's own marker; the written list always holds one.
        while (!isClassMarker(*item))
            item = item->rbnext;
        if (change == 0)
            item->rbnext->rbnext->resval.rlong = -1; // the profile count
        else if (change == 1)
            item->rbnext->rbnext->rbnext->resval.rint = '2'; // the first curve's code
        else
            item->resval.rstring[1] = 'X';
        AcDbDxfFiler reader;
        ASSERT_EQ(reader.setItems(items), Acad::eOk);
        acutRelRb(items);
        // Each change is refused with the same status, and the object still holds the good record
        // read before.
        EXPECT_EQ(read.dxfInFields(&reader), Acad::eBadDxfSequence) << change;
        EXPECT_EQ(dwgBytes(read), held);
    }
}

// Reading goes by order, not by group code: after the marker, points recoded 13 and reals recoded
// 141 still give the same object.
TEST_F(ExtrudedTest, DxfItemsAreTakenByPosition) {
    const Ov_Extruded solid = mixedSolid();
    AcDbDxfFiler written;
    ASSERT_EQ(solid.dxfOutFields(&written), Acad::eOk);
    resbuf* items = acutCopyRbList(written.items());
    bool inClass = false;
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        // Only the items after the class marker are recoded; the entity's own groups keep their
        // codes.
        if (isClassMarker(*item))
            inClass = true;
        else if (inClass)
            item->restype = item->restype == 10 ? 13 : item->restype == 40 ? 141 : item->restype;
    }
    AcDbDxfFiler reader;
    ASSERT_EQ(reader.setItems(items), Acad::eOk);
    acutRelRb(items);
    Ov_Extruded read;
    ASSERT_EQ(read.dxfInFields(&reader), Acad::eOk);
    EXPECT_EQ(dwgBytes(read), dwgBytes(solid));
}

TEST_F(ExtrudedTest, CopiesOwnTheirCurves) {
    Ov_Extruded solid = mixedSolid();
    const std::vector<unsigned char> before = dwgBytes(solid);
    Ov_Extruded copy(solid);
    Ov_Extruded assigned;
    assigned = solid;
    // Moving the original after copying must leave both copies' bytes unchanged, which holds only
    // if each holds its own curves.
    solid.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)));
    EXPECT_EQ(dwgBytes(copy), before);
    EXPECT_EQ(dwgBytes(assigned), before);
    EXPECT_NE(copy.curveArray()[0], solid.curveArray()[0]);

    // Setting the curves deletes those the entity no longer holds (the sanitizers see it).
    AcArray<AcGeCurve3d*> curves = copy.curveArray();
    // Curve 1 is replaced and curve 0 removed, so both old pointers leave the copy.
    curves[1] = segment(AcGePoint3d(), AcGePoint3d(1, 1, 1));
    curves.removeAt(0);
    copy.setCurveArray(curves);
    EXPECT_EQ(copy.curveArray().length(), 1);
}

TEST_F(ExtrudedTest, FactoriesAndFlags) {
    // Five points of a closed square in the plane x = 0 and a two-point path along x.
    const double profile[15] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0};
    const double path[6] = {0, 0, 0, 5, 0, 0};
    Ov_Extruded* made = ov_Extruded_new(5, profile, 2, path, 1.0, 99.0, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->version(), '1');
    // Five profile points give four densities and two path points one; after filing and reading,
    // the profile density list has one entry.
    EXPECT_EQ(made->meshDensityArray().length(), 4);
    EXPECT_EQ(made->pathDensityArray().length(), 1);
    EXPECT_EQ(made->rimsAreOn(), 1);
    Ov_Extruded read;
    ASSERT_EQ(readDwg(read, dwgBytes(*made)), Acad::eOk);
    EXPECT_EQ(read.meshDensityArray().length(), 1);
    delete made;
    // A profile of one point, or no profile data, gives no object.
    EXPECT_EQ(ov_Extruded_new(1, profile, 2, path, 1.0, 0.0, 0), nullptr);
    EXPECT_EQ(ov_Extruded_new(5, nullptr, 2, path, 1.0, 0.0, 0), nullptr);

    AcArray<AcGeCurve3d*> curves;
    curves.append(squareProfile());
    auto* improved = static_cast<Ov_Extruded*>(ov_Improved_Extruded_new(
        curves, AcArray<int>(), AcArray<AcGeCurve3d*>(), AcArray<int>(), 0.5, 0x4));
    ASSERT_NE(improved, nullptr);
    EXPECT_EQ(improved->isSplined(), 1);
    // The rim setters are checked by their returned values (0x4, then 0x7 twice), and the draw
    // style ends at 0x5 with rims reported off.
    EXPECT_EQ(improved->setRimsOn(), 0x4);
    EXPECT_EQ(improved->setStartRim(2), 0x7);
    EXPECT_EQ(improved->setEndRim(0), 0x7);
    EXPECT_EQ(improved->drawStyle(), 0x5);
    EXPECT_EQ(improved->rimsAreOn(), 0);
    delete improved;
}

TEST_F(ExtrudedTest, RegisteredAheadOfTheDuctWithAssociativeDimensions) {
    EXPECT_STREQ(Ov_Extruded::desc()->dxfName(), _T("OV_EXTRUDED"));
    EXPECT_STREQ(Ov_Extruded::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    // Finds a class's entry in the registration list by its descriptor function.
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_Extruded::desc), classes.end());
    // Comparing iterators checks order: the extruded class is registered before the duct, and it
    // is also listed before the duct for unregistering.
    EXPECT_LT(at(&Ov_Extruded::desc), at(&Ov_Duct::desc));
    EXPECT_TRUE(at(&Ov_Extruded::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    EXPECT_LT(std::find(removed.begin(), removed.end(), &Ov_Extruded::desc),
              std::find(removed.begin(), removed.end(), &Ov_Duct::desc));
}

TEST_F(ExtrudedTest, ListsItsLines) {
    const Ov_Extruded solid = mixedSolid();
    const std::string printed = listingOf(solid);
    // Every listed line starts with this 18-space indent.
    const std::string pad(18, ' ');
    // The version '1' is printed as its character code 49; then one line per curve, the profile's
    // circle and square first and then the path's segment, arc and ellipse, then the taper and the
    // draw style.
    const std::string expected =
        pad + "Version No       : 49 \n" + pad + "            Arc: 0.0000    \n" + pad +
        "     Polyline3d: 0.0000    \n" + pad + "           Line: 0.0000    \n" + pad +
        "            Arc: 0.0000    \n" + pad + "        Ellipse: 0.0000    \n" + pad +
        "Taper            : 0.7500    \n" + pad + "Draw Style       : 5 \n";
    ASSERT_GE(printed.size(), expected.size());
    // Only the end of the listing is compared, since the entity part's lines come first.
    EXPECT_EQ(printed.substr(printed.size() - expected.size()), expected);
}

} // namespace
