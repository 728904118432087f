/* Tests of the container entity and the embedded-entity record: members read back under
 * their class names, refused records (unknown or non-entity class, overlong name, newer
 * version, cut), the id-translation filer, member-wise drawing, grips and listing, and
 * copies that own their members. */
#include <string>

#include "cust_embedded.h"
#include "db_text.h"
#include "entity_test_util.h"
#include "ov_arc.h"
#include "ov_container.h"
#include "rx_dictionary.h"
#include "rx_host.h"

namespace {

// Checks the container entity, whose record holds the entity part, a version, embedded members
// filed under their class names, and the container's own grip points. The fixture registers the
// container and the arc class before each test, so arcs can be rebuilt by name. containerRecord
// and recordNamed write such records by hand, and Sample holds an arc and a text together with
// their record. The tests show that reading creates members, that an id-translation filer refuses
// to, and that drawing, grips, edits, listing, copies and explosions each reach the members.
struct ContainerTest : ::testing::Test {
    void SetUp() override {
        Ov_Container::rxInit();
        Ov_Arc::rxInit();
    }
};

/* A container record: the entity part, the version, the members, the grip points. */
std::vector<unsigned char> containerRecord(const std::vector<AcDbEntity*>& members,
                                           const std::vector<AcGePoint3d>& grips,
                                           Adesk::UInt16 version = 1) {
    AcDbDwgFiler filer;
    Ov_Container empty;
    // Only the base entity part of an empty container is written, so everything after it is under
    // the test's control.
    EXPECT_EQ(empty.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
    filer.writeUInt16(version);
    AcArray<AcDbEntity*> array;
    for (AcDbEntity* member : members)
        array.append(member);
    // The members go through the same embedded-entity writer the container uses, so a round trip
    // can be compared byte for byte.
    EXPECT_EQ(ov_Cust_dwgOutEmbedded(&filer, array), Acad::eOk);
    // The grip count is a 16-bit number ahead of the points themselves.
    filer.writeUInt16(static_cast<Adesk::UInt16>(grips.size()));
    for (const AcGePoint3d& grip : grips)
        filer.writePoint3d(grip);
    return filer.bytes();
}

/* A record of one member whose stored class name is the one given. */
std::vector<unsigned char> recordNamed(const std::string& name) {
    AcDbDwgFiler filer;
    Ov_Container empty;
    EXPECT_EQ(empty.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
    // The layout follows containerRecord: version 1, one member, the name as an Int32 length and
    // then its bytes, an arc's own fields whatever the name says, and no grip points.
    filer.writeUInt16(1);
    filer.writeUInt16(1);
    filer.writeInt32(static_cast<Adesk::Int32>(name.size()));
    filer.writeBytes(name.data(), static_cast<Adesk::UInt32>(name.size()));
    Ov_Arc().dwgOutFields(&filer);
    filer.writeUInt16(0);
    return filer.bytes();
}

struct Sample {
    Ov_Arc arc{AcGePoint3d(1, 0, 0),
               2.0,
               AcGeVector3d(0, 0, 1),
               AcGeVector3d(1, 0, 0),
               AcGeVector3d(1, 0, 0),
               0.0,
               1.5,
               0,
               0};
    AcDbText text{AcGePoint3d(5, 5, 0), _T("tag"), 1.0};
    // The record holds the two members and two own grips, at (0,0,0) and (3,0,0).
    std::vector<unsigned char> bytes =
        containerRecord({&arc, &text}, {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0)});
};

TEST_F(ContainerTest, MembersReadBackUnderTheirClassNames) {
    Sample sample;
    Ov_Container container;
    ASSERT_EQ(readDwg(container, sample.bytes), Acad::eOk);
    ASSERT_EQ(container.members().length(), 2);
    ASSERT_NE(Ov_Arc::cast(container.members()[0]), nullptr);
    EXPECT_EQ(dwgBytes(*container.members()[0]), dwgBytes(sample.arc));
    EXPECT_EQ(container.members()[1]->isA(), AcDbText::desc());
    // Filing the read container out again gives back the original bytes exactly.
    EXPECT_EQ(dwgBytes(container), sample.bytes);

    Ov_Container empty;
    // A container with no members round-trips to an empty member list.
    EXPECT_EQ(readDwg(empty, dwgBytes(Ov_Container())), Acad::eOk);
    EXPECT_EQ(empty.members().length(), 0);

    // An id-translation filer reads into the members already held, never creating any.
    const AcDbEntity* first = container.members()[0];
    AcDbDwgFiler translate(sample.bytes, AcDb::kIdXlateFiler, nullptr);
    ASSERT_EQ(container.dwgInFields(&translate), Acad::eOk);
    EXPECT_EQ(container.members()[0], first);
    // A container holding no members cannot take an id-translation read: it fails with eDwgCorrupt
    // and stays empty.
    Ov_Container none;
    AcDbDwgFiler translateNone(sample.bytes, AcDb::kIdXlateFiler, nullptr);
    EXPECT_EQ(none.dwgInFields(&translateNone), Acad::eDwgCorrupt);
    EXPECT_EQ(none.members().length(), 0);
}

TEST_F(ContainerTest, BadRecordsAreRefused) {
    Sample sample;
    // Every cut of the record, the empty one included, must be refused.
    for (size_t length = 0; length < sample.bytes.size(); ++length) {
        Ov_Container read;
        EXPECT_NE(readDwg(read, std::vector<unsigned char>(sample.bytes.begin(),
                                                           sample.bytes.begin() + length)),
                  Acad::eOk);
    }
    Ov_Container newer;
    // A version above 1 is not read but asks to be kept as a proxy.
    EXPECT_EQ(readDwg(newer, containerRecord({}, {}, 2)), Acad::eMakeMeProxy);
    const struct {
        std::string name;
        Acad::ErrorStatus expected;
    } names[] = {{"Ov_Arc", Acad::eOk},
                 {"Ov_NoSuchClass", Acad::eDwgCorrupt},
                 {"AcDbDictionary", Acad::eDwgCorrupt}, // registered, but no entity
                 {std::string(68, 'A'), Acad::eDwgCorrupt}};
    // This check makes sure the dictionary case fails because the class is not an entity, not
    // because it is missing.
    ASSERT_NE(acrxClassDictionary()->at(_T("AcDbDictionary")), nullptr);
    for (const auto& entry : names) {
        Ov_Container read;
        EXPECT_EQ(readDwg(read, recordNamed(entry.name)), entry.expected) << entry.name;
        // A refused record leaves no member behind, so a failure never leaves half a container.
        EXPECT_EQ(read.members().length(), entry.expected == Acad::eOk ? 1 : 0) << entry.name;
    }
}

TEST_F(ContainerTest, MembersDrawMoveAndList) {
    Sample sample;
    Ov_Container container;
    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    container.list(); // before any member was visited: the headings only
    ovrx_setPrinter(nullptr);
    // The exact text pins the blank lines and five tabs before each heading.
    EXPECT_EQ(capturedListing(), "\n\t\t\t\t\tContainer Entity\n\n\t\t\t\t\tContents:\n");

    ASSERT_EQ(readDwg(container, sample.bytes), Acad::eOk);
    // Drawing the container must yield at least one arc primitive and one text primitive, one from
    // each member.
    const ovgi::DisplayList list = drawFrom(container, AcGePoint3d(0, 0, 1));
    bool arc = false, text = false;
    for (const auto& primitive : list.primitives) {
        arc = arc || primitive.kind == ovgi::PrimitiveKind::kCircularArc;
        text = text || primitive.kind == ovgi::PrimitiveKind::kText;
    }
    EXPECT_TRUE(arc);
    EXPECT_TRUE(text);

    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(container.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 2); // the own grip points only
    AcDbIntArray index;
    index.append(1);
    // Moving own grip 1 by +1 in y takes it from (3,0,0) to (3,1,0) and carries the text from
    // (5,5,0) to (5,6,0), while grip 0 stays put.
    container.moveGripPointsAt(index, AcGeVector3d(0, 1, 0));
    EXPECT_POINT_NEAR(container.ownGripPoints()[1], 3, 1, 0);
    EXPECT_POINT_NEAR(container.ownGripPoints()[0], 0, 0, 0);
    EXPECT_POINT_NEAR(AcDbText::cast(container.members()[1])->position(), 5, 6, 0);

    const AcGePoint3d centre = Ov_Arc::cast(container.members()[0])->centerPoint();
    // A translation shifts the own grips and the members alike, here +1 in x.
    ASSERT_EQ(container.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eOk);
    EXPECT_POINT_NEAR(container.ownGripPoints()[1], 4, 1, 0);
    EXPECT_POINT_NEAR(Ov_Arc::cast(container.members()[0])->centerPoint(), centre.x + 1, centre.y,
                      centre.z);

    capturedListing().clear();
    ovrx_setPrinter(captureListingText);
    container.list(); // the member visited last: the text
    ovrx_setPrinter(nullptr);
    // The headings come first and are followed by more output from a member.
    EXPECT_EQ(capturedListing().find("\n\t\t\t\t\tContainer Entity\n\n\t\t\t\t\tContents:\n"), 0u);
    EXPECT_GT(capturedListing().size(), 40u);

    // Copies and explosions own members of their own.
    Ov_Container copy(container);
    ASSERT_EQ(copy.members().length(), 2);
    // The copy holds other objects than the original, yet files to the same bytes.
    EXPECT_NE(copy.members()[0], container.members()[0]);
    EXPECT_EQ(dwgBytes(copy), dwgBytes(container));
    AcDbVoidPtrArray pieces;
    // Exploding yields two pieces the caller deletes, and the container keeps its own two members.
    ASSERT_EQ(container.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 2);
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcRxObject*>(pieces[i]);
    EXPECT_EQ(container.members().length(), 2);
}

} // namespace
