/* Tests of the list lines (layout, user coordinates for points and directions) and of the
 * search for an object's group by its handle. */
#include <string>

#include "cust_list.h"
#include "cust_meshes.h"
#include "cust_test_util.h"
#include "db_line.h"
#include "ov_cust_db.h"
#include "entity_test_util.h"

namespace {

// Routes everything the listing functions print into capturedListing, cleared first so that each
// test compares only its own output; TearDown removes the printer again.
class Listing : public CustDrawTest {
protected:
    void SetUp() override {
        CustDrawTest::SetUp();
        capturedListing().clear();
        ovrx_setPrinter(captureListingText);
    }
    void TearDown() override {
        ovrx_setPrinter(nullptr);
        CustDrawTest::TearDown();
    }
    /* A group of the name with the entity of the id as its member. */
    void addGroup(const TCHAR* name, AcDbObjectId member) {
        // The ASSERTs return from this helper only, so a failed setup lets the calling test go on.
        // The group and the dictionary are closed once the member is appended.
        AcDbDictionary* groups = nullptr;
        ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
        auto* group = new AcDbGroup;
        AcDbObjectId id;
        ASSERT_EQ(groups->setAt(name, group, id), Acad::eOk);
        EXPECT_EQ(group->append(member), Acad::eOk);
        group->close();
        groups->close();
    }
    static std::basic_string<TCHAR> handleOf(AcDbObjectId id) {
        // The handle as hex text, the form ov_Cust_getGroupNameFromHandle parses; 17 characters
        // hold the 16 hex digits of a 64-bit handle and the terminator.
        TCHAR text[17];
        id.handle().getIntoAsciiBuffer(text);
        return text;
    }
};

} // namespace

// Layout traced: 18 spaces of indent, then the label right-aligned in 16 (8 spaces before the 8
// letters of Segments), a space, the value and a space. A real gets four decimals left-aligned in
// ten, and Radius takes 18 + 10 = 28 leading spaces.
TEST_F(Listing, LinesIndentEighteenAndRightAlignTheLabelInSixteen) {
    ov_Cust_listInt(_T("Segments"), 3);
    EXPECT_EQ(capturedListing(), std::string(18, ' ') + std::string(8, ' ') + "Segments 3 \n");
    capturedListing().clear();
    ov_Cust_listReal(_T("Radius"), 2.5);
    EXPECT_EQ(capturedListing(), std::string(28, ' ') + "Radius 2.5000    \n");
}

TEST_F(Listing, PointsAreListedInUserCoordinatesAndDirectionsAsVectors) {
    // Start has five letters, so it is preceded by 18 + 11 spaces; each coordinate is printed with
    // four decimals left-aligned in nine characters.
    const std::string label = std::string(18 + 11, ' ') + "Start ";
    ov_Cust_listPoint(AcGePoint3d(11, 22, 33), _T("Start"));
    EXPECT_EQ(capturedListing(), label + "X = 11.0000  , Y = 22.0000  , Z = 33.0000  \n")
        << "world coordinates without the user interface";

    // The returned function is discarded and only the effect of fetching it, bringing in the user
    // interface, is used. From then on points are shifted by that origin: 11 − 10 = 1, 22 − 20 =
    // 2, 33 − 30 = 3.
    custUi<void (*)()>("ovtestCustUi_log"); // a user coordinate system with origin (10, 20, 30)
    capturedListing().clear();
    ov_Cust_listPoint(AcGePoint3d(11, 22, 33), _T("Start"));
    EXPECT_EQ(capturedListing(), label + "X = 1.0000   , Y = 2.0000   , Z = 3.0000   \n");
    capturedListing().clear();
    ov_Cust_listVector(AcGeVector3d(0, 0, 1), _T("Start"));
    EXPECT_EQ(capturedListing(), label + "X = 0.0000   , Y = 0.0000   , Z = 1.0000   \n")
        << "no origin added to a direction";
}

TEST_F(Listing, GroupNameFromHandle) {
    // member belongs to an ordinary group and to one named OV_PIPE_…, while controlOnly belongs
    // only to groups named OV_CN_… and ov_cn…. With plantOnly set, neither of controlOnly's groups
    // counts, so the call answers 1 with an empty name; plain, in no group, answers 1 as well.
    AcDbObjectId plain = addEntity(1), member = addEntity(1), controlOnly = addEntity(1);
    addGroup(_T("PIPING"), member);
    addGroup(_T("OV_PIPE_000123"), member);
    addGroup(_T("OV_CN_12"), controlOnly);
    addGroup(_T("ov_cn0_4"), controlOnly);

    struct Case {
        AcDbObjectId id;
        unsigned char plantOnly;
        int length;
        int result;
        const char* name;
    } cases[] = {
        {member, 0, 64, 0, "PIPING"},
        {member, 1, 64, 0, "OV_PIPE_000123"},
        {member, 1, 11, 0, "OV_PIPE_00"}, // the length is the whole buffer
        {member, 1, 1, 0, ""},
        {controlOnly, 1, 64, 1, ""},
        {controlOnly, 0, 64, 0, "OV_CN_12"},
        {plain, 0, 64, 1, ""},
    };
    // The length counts the terminator: 11 keeps ten characters and 1 only the terminator. The #
    // fill shows that nothing at index length or beyond is written.
    for (const Case& c : cases) {
        TCHAR buffer[64 + 1];
        std::fill(buffer, buffer + 65, _T('#'));
        int result = ov_Cust_getGroupNameFromHandle(buffer, c.length, handleOf(c.id).c_str(),
                                                    c.plantOnly, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(ov::os::toDisk(buffer), c.name);
        EXPECT_EQ(buffer[c.length], _T('#')) << "nothing written past the buffer";
    }

    // Error answers: -1 for a missing buffer, handle or length (a missing handle still empties the
    // buffer), -3 for text that is not hex or names no object, and -2 when no database is given
    // and there is no working database.
    TCHAR buffer[16] = _T("stale");
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(nullptr, 16, _T("1"), 0, nullptr), -1);
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(buffer, 16, nullptr, 0, nullptr), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(buffer, 0, _T("1"), 0, nullptr), -1);
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(buffer, 16, _T("FFFFFF"), 0, nullptr), -3);
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(buffer, 16, _T("not hex"), 0, nullptr), -3);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(buffer, 16, _T("1"), 0, nullptr), -2);
    // Restored at once so that TearDown and later tests find the working database.
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(Listing, ADrawingFileOpensAsASideDatabase) {
    // Null, empty and missing paths answer null. A saved copy of the drawing opens as a database
    // of its own, where the group lookup works when that database is passed explicitly; releasing
    // null is accepted.
    EXPECT_EQ(ov_Cust_getAcDbDatabase(nullptr), nullptr);
    EXPECT_EQ(ov_Cust_getAcDbDatabase(_T("")), nullptr);
    EXPECT_EQ(ov_Cust_getAcDbDatabase(_T("missing.dwg")), nullptr);

    AcDbObjectId member;
    ASSERT_TRUE(ov_Cust_appendToModelSpace(
        member, new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(1, 0, 0))));
    addGroup(_T("OV_PIPE_7"), member);
    ASSERT_EQ(db->saveAs(_T("side.dwg")), Acad::eOk);
    AcDbDatabase* side = ov_Cust_getAcDbDatabase(_T("side.dwg"));
    ASSERT_NE(side, nullptr);
    EXPECT_NE(side, acdbHostApplicationServices()->workingDatabase());
    TCHAR name[16];
    EXPECT_EQ(ov_Cust_getGroupNameFromHandle(name, 16, handleOf(member).c_str(), 1, side), 0);
    EXPECT_EQ(ov::os::toDisk(name), "OV_PIPE_7");
    ov_Cust_releaseAcDbDatabase(side);
    ov_Cust_releaseAcDbDatabase(nullptr);
}
