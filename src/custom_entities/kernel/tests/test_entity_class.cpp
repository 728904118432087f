/* Tests of what every entity class shares: registration with the host, the factories, the
 * filing frame with its checks of values read, and the draw-style flag setters. */
#include <cmath>
#include <limits>
#include <string>

#include "cust_startup.h"
#include "entity_test_util.h"
#include "ov_arc.h"
#include "os_text.h"
#include "ov_line.h"
#include "rx_dictionary.h"

namespace {

// Both classes are registered before each test; calling rxInit again is expected to change
// nothing.
struct EntityClassTest : ::testing::Test {
    void SetUp() override {
        Ov_Line::rxInit();
        Ov_Arc::rxInit();
    }
};

Ov_Line sampleLine() {
    return Ov_Line(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                   AcGePoint3d(0, 2, 3), AcGePoint3d(2, 2, 3), 5, -7);
}

Ov_Arc sampleArc() {
    return Ov_Arc(AcGePoint3d(1, 2, 3), 2.5, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                  AcGeVector3d(0, 1, 0), 0.25, 1.5, 3, 4);
}

TEST_F(EntityClassTest, RegistrationRecordAndRuntimeMembers) {
    AcRxClass* first = Ov_Line::desc();
    // A second rxInit keeps the same class record, so registration happens once.
    Ov_Line::rxInit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ov_Line::desc(), first); // registered once
    EXPECT_STREQ(first->myParent()->name(), _T("AcDbEntity"));
    EXPECT_STREQ(first->dxfName(), _T("OV_LINE"));
    EXPECT_STREQ(Ov_Arc::desc()->dxfName(), _T("OV_ARC"));
    // The class version is expected to be 21 with maintenance 0, and no proxy flags.
    int dwgVersion = 0, maintenance = -1;
    first->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 21);
    EXPECT_EQ(maintenance, 0);
    EXPECT_EQ(first->proxyFlags(), 0);
    // The application name is one quoted, pipe-separated record; the test checks its opening
    // fields, the presence of a web-address field and the closing quote.
    const ov::os::tstring app = first->appName();
    EXPECT_EQ(app.find(_T("\"Ov_Velkoids|Product Desc:    Ov_Cust ARX App for Ov_Line "
                          "Entity|Company:          ")),
              0u);
    EXPECT_NE(app.find(_T("|WEB Address:     ")), ov::os::tstring::npos);
    EXPECT_EQ(app.back(), _T('"'));

    // create() makes a fresh object of the registered class; cast accepts it as a line, refuses it
    // as an arc and passes null through.
    AcRxObject* made = first->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), first);
    EXPECT_EQ(Ov_Line::cast(made), made);
    EXPECT_EQ(Ov_Arc::cast(made), nullptr);
    EXPECT_EQ(Ov_Line::cast(nullptr), nullptr);
    delete made;
}

TEST_F(EntityClassTest, UnregisteredClassAnswersNullAndRegistersAgain) {
    // After deletion desc() answers null, and a later rxInit registers the class again.
    deleteAcRxClass(Ov_Line::desc());
    EXPECT_EQ(Ov_Line::desc(), nullptr);
    Ov_Line::rxInit();
    EXPECT_NE(Ov_Line::desc(), nullptr);
}

/* Every class the module registers is removed again at its unload. */
TEST_F(EntityClassTest, ModuleRemovesEveryClassItRegisters) {
    // Registering every listed class, then deleting every class in the unregister list, must leave
    // each desc() null, so the unregister list covers all registered classes.
    for (const CustEntityClass& entityClass : ov_Cust_entityClasses())
        entityClass.rxInit();
    for (AcRxClass* (*desc)() : ov_Cust_classesToUnregister())
        deleteAcRxClass(desc());
    for (const CustEntityClass& entityClass : ov_Cust_entityClasses()) {
        EXPECT_EQ(entityClass.desc(), nullptr);
        entityClass.rxInit();
        EXPECT_NE(entityClass.desc(), nullptr);
    }
}

TEST_F(EntityClassTest, FactoriesTakeThreeDoublesAndRefuseNullPoints) {
    const double c[3] = {1, 2, 3}, n[3] = {0, 0, 1}, r[3] = {1, 0, 0}, s[3] = {0, 2, 3},
                 e[3] = {2, 2, 3};
    // Points are passed as arrays of three doubles; the line built from them must file the same
    // DWG bytes as the one built from AcGe values.
    Ov_Line* line = ov_Line_new(c, n, r, s, e, 5, -7);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dwgBytes(*line), dwgBytes(sampleLine()));
    delete line;
    // A null array for any point makes the factory answer null.
    EXPECT_EQ(ov_Line_new(c, nullptr, r, s, e, 0, 0), nullptr);

    const double axis[3] = {0, 1, 0};
    Ov_Arc* arc = ov_Arc_new(c, 2.5, n, r, axis, 0.25, 1.5, 3, 4);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(dwgBytes(*arc), dwgBytes(sampleArc()));
    delete arc;
    EXPECT_EQ(ov_Arc_new(c, 1, n, r, nullptr, 0, 1, 0, 0), nullptr);
}

TEST_F(EntityClassTest, CopiesAreEqualAndIndependent) {
    Ov_Arc arc = sampleArc();
    // The copy starts equal, but changing its radius leaves the original at 2.5; assignment then
    // carries the 9.0 across.
    Ov_Arc copy(arc);
    EXPECT_EQ(dwgBytes(copy), dwgBytes(arc));
    copy.setRadius(9.0);
    EXPECT_EQ(arc.radius(), 2.5);
    arc = copy;
    EXPECT_EQ(arc.radius(), 9.0);
}

/* Each class reads back what it wrote, in both filers. */
template <class Entity> void expectRoundTrips(const Entity& entity) {
    // Both filers are compared through DWG bytes: a DWG read and a DXF copy must each file exactly
    // what the original filed.
    const std::vector<unsigned char> bytes = dwgBytes(entity);
    Entity dwg;
    ASSERT_EQ(readDwg(dwg, bytes), Acad::eOk);
    EXPECT_EQ(dwgBytes(dwg), bytes);
    Entity dxf;
    ASSERT_EQ(dxfCopy(entity, dxf), Acad::eOk);
    EXPECT_EQ(dwgBytes(dxf), bytes);
}

TEST_F(EntityClassTest, BothFilersReadBackEqual) {
    expectRoundTrips(sampleLine());
    expectRoundTrips(sampleArc());
    Ov_Line read;
    ASSERT_EQ(dxfCopy(sampleLine(), read), Acad::eOk);
    EXPECT_EQ(read.drawStyle(), 5);
    EXPECT_EQ(read.drawPersistant(), -7);
}

TEST_F(EntityClassTest, CutDwgRecordsAnswerTheFilersError) {
    for (const std::vector<unsigned char>& whole :
         {dwgBytes(sampleLine()), dwgBytes(sampleArc())}) {
        // Every shorter prefix, the empty one included, must fail to read; the target is chosen by
        // comparing the whole record with the line's bytes.
        for (size_t length = 0; length < whole.size(); ++length) {
            std::vector<unsigned char> cut(whole.begin(), whole.begin() + length);
            Ov_Arc arc;
            Ov_Line line;
            AcDbEntity& target = whole == dwgBytes(sampleLine()) ? static_cast<AcDbEntity&>(line)
                                                                 : static_cast<AcDbEntity&>(arc);
            EXPECT_NE(readDwg(target, cut), Acad::eOk) << length;
        }
    }
}

TEST_F(EntityClassTest, BadValuesAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ov_Arc notANumber = sampleArc();
    notANumber.setStartAngle(nan);
    Ov_Arc negative = sampleArc();
    negative.setRadius(-1.0);
    // A NaN start angle or a negative radius is refused by both readers: DWG answers eDwgCorrupt
    // and DXF eBadDxfSequence.
    for (const Ov_Arc* bad : {&notANumber, &negative}) {
        Ov_Arc dwg, dxf;
        EXPECT_EQ(readDwg(dwg, dwgBytes(*bad)), Acad::eDwgCorrupt);
        EXPECT_EQ(dxfCopy(*bad, dxf), Acad::eBadDxfSequence);
    }
    Ov_Line line = sampleLine();
    // An infinite coordinate in the line's centre is refused by the DWG reader as well.
    line.setCenterPoint(AcGePoint3d(0, std::numeric_limits<double>::infinity(), 0));
    Ov_Line read;
    EXPECT_EQ(readDwg(read, dwgBytes(line)), Acad::eDwgCorrupt);
}

TEST_F(EntityClassTest, DxfReaderNeedsItsSubclassAndLeavesTheNextGroup) {
    Ov_Arc arc;
    // A line's DXF groups read into an arc fail, because the subclass marker does not match.
    EXPECT_EQ(dxfCopy(sampleLine(), arc), Acad::eBadDxfSequence);

    // After the line's fields a foreign subclass group is appended; dxfInFields must stop before
    // it, so it is still the next item read.
    AcDbDxfFiler filer;
    ASSERT_EQ(sampleLine().dxfOutFields(&filer), Acad::eOk);
    filer.writeItem(AcDb::kDxfSubclass, _T("Next"));
    filer.rewind();
    Ov_Line line;
    ASSERT_EQ(line.dxfInFields(&filer), Acad::eOk);
    resbuf next;
    ASSERT_EQ(filer.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, AcDb::kDxfSubclass);
    EXPECT_STREQ(next.resval.rstring, _T("Next"));
}

TEST_F(EntityClassTest, MissingDxfGroupsKeepTheConstructorValues) {
    AcDbDxfFiler written;
    ASSERT_EQ(sampleArc().dxfOutFields(&written), Acad::eOk);
    AcDbDxfFiler filer;
    for (const resbuf* item = written.items(); item != nullptr; item = item->rbnext) {
        // Groups 140 and 171 are dropped; the arc is then expected to keep the default
        // constructor's 0 radius and 0 draw persistence, while the sweep angle is still read as
        // 1.5.
        if (item->restype != 140 && item->restype != 171)
            filer.writeItem(*item);
    }
    filer.rewind();
    Ov_Arc arc;
    ASSERT_EQ(arc.dxfInFields(&filer), Acad::eOk);
    EXPECT_EQ(arc.radius(), 0.0);
    EXPECT_EQ(arc.drawPersistant(), 0);
    EXPECT_EQ(arc.sweepAngle(), 1.5);
}

TEST_F(EntityClassTest, FlagSetters) {
    Ov_Line owner;
    // setFlag answers the word as it was before: setting 0x1 in 0x4 answers 0x4 and leaves 0x5;
    // clearing 0x4 answers 0x5 and leaves 0x1.
    Adesk::Int16 word = 0x4;
    EXPECT_EQ(ov_Cust_setFlag(&owner, word, 0x1, true), 0x4);
    EXPECT_EQ(word, 0x5);
    EXPECT_EQ(ov_Cust_setFlag(&owner, word, 0x4, false), 0x5);
    EXPECT_EQ(word, 0x1);
    // setFlagInt treats only 0 and 1 as clear and set; 2 or -1 leave the word at 0x1.
    for (int value : {2, -1}) {
        EXPECT_EQ(ov_Cust_setFlagInt(&owner, word, 0x2, value), 0x1);
        EXPECT_EQ(word, 0x1);
    }
    // Setting 0x2 answers the old 0x1 and makes 0x3; clearing 0x1 then answers 0x3 and leaves 0x2.
    EXPECT_EQ(ov_Cust_setFlagInt(&owner, word, 0x2, 1), 0x1);
    EXPECT_EQ(ov_Cust_setFlagInt(&owner, word, 0x1, 0), 0x3);
    EXPECT_EQ(word, 0x2);
    EXPECT_EQ(ov_Cust_flagIsSet(word, 0x2), 1);
    EXPECT_EQ(ov_Cust_flagIsSet(word, 0x1), 0);
    // 0x8000 in a 16-bit word is -32768, and the answer keeps that sign.
    word = static_cast<Adesk::Int16>(0x8000);
    EXPECT_EQ(ov_Cust_setFlag(&owner, word, 0x1, true), -32768); // sign-extended
}

/* The int form of setRims and its kind: 0 calls the Off setter, 1 the On setter, others
 * nothing; the answer is the word given. */
TEST(EntityFlagChoice, ZeroOffOneOnOthersNothing) {
    // Rims records each call in order; both setters answer 0 through the comma operator.
    struct Rims {
        std::string calls;
        int on() { return calls += "on ", 0; }
        int off() { return calls += "off ", 0; }
    } rims;
    // Only 0 calls off and only 1 calls on; 2 and -1 call nothing, and every call answers the word
    // given, -3.
    for (int value : {0, 1, 2, -1})
        EXPECT_EQ(ov_Cust_setFlagChoice(&rims, Adesk::Int16(-3), value, &Rims::off, &Rims::on), -3);
    EXPECT_EQ(rims.calls, "off on ");
}

TEST(EntityNumbers, DegreesUseTheModulesConstant) {
    // The conversion must match multiplication by this exact constant.
    EXPECT_EQ(ov_Cust_degToRad(90.0), 90.0 * 0.01745329251994);
    // A difference of 5e-11 is equal within the tolerance and 2e-10 is not, so the tolerance lies
    // between them.
    EXPECT_TRUE(ov_Cust_isEqualTol(1.0, 1.0 + 5e-11));
    EXPECT_FALSE(ov_Cust_isEqualTol(1.0, 1.0 + 2e-10));
}

} // namespace
