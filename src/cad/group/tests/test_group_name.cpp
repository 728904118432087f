/* Tests of plant group names: the name types, the codes a name carries, prefixed names, the
 * group-code counter of a drawing and the generated names. */
#include <string>
#include <vector>

#include "cad_test_util.h"
#include "db_database.h"
#include "host_script.h"
#include "ov_dwgdata.h"
#include "ov_group.h"
#include "ov_str.h"

namespace {

using cadtest::narrow;
using cadtest::wide;

// Turns a null answer into the text "<null>", so that a null result can sit in the case tables as
// a plain string and be compared like any other code.
std::string orNull(const TCHAR* text) {
    return text ? narrow(text) : "<null>";
}

// One row of the name table: the name, the expected type, the drawing id code, the group code and
// the two kind flags. Type -1 marks a name that is not read as a plant group name, such as
// "PUMP_1_2", "OV_K3" with no group code, or the empty name.
struct NameCase {
    const char* name;
    int type;
    const char* dwgCode;
    const char* groupCode;
    int velko;
    int container;
};

// The rows show where letter case matters. "ov_k3_2f" still reads as type 1 with codes "k3" and
// "2f". "ov_cn_K3_1" is type 3 like "OV_CN_K3_1" but is not a container name. Doubled separators
// in "OV__K3__2F" still give "K3" and "2F". The annotation types 4 and 5 are never velko names.
TEST(GroupName, TypesCodesAndKindsFollowTheNameTable) {
    const NameCase cases[] = {
        {"OV_K3_2F", 1, "K3", "2F", 1, 0},
        {"ov_k3_2f", 1, "k3", "2f", 1, 0},
        {"OV_K3", -1, "<null>", "<null>", 0, 0},
        {"OV_0_7", 0, "<null>", "<null>", 1, 0},
        {"OV_CN_K3_1", 3, "K3", "1", 1, 1},
        {"ov_cn_K3_1", 3, "K3", "1", 1, 0},
        {"OV_CN0_K3_1", 2, "<null>", "<null>", 1, 1},
        {"OV_CN0_0_5", 2, "<null>", "<null>", 1, 1},
        {"OV_ANNOT_K3_1", 5, "K3", "1", 0, 0},
        {"OV_ANNOT0_K3_1", 4, "<null>", "<null>", 0, 0},
        {"OV__K3__2F", 1, "K3", "2F", 1, 0},
        {"PUMP_1_2", -1, "<null>", "<null>", 0, 0},
        {"", -1, "<null>", "<null>", 0, 0},
    };
    for (const NameCase& c : cases) {
        std::basic_string<TCHAR> name = wide(c.name);
        SCOPED_TRACE(c.name);
        // All five queries run on the same name in each row. SCOPED_TRACE tags any failure with
        // that name.
        EXPECT_EQ(ov_Group_getGroupNameType(name.c_str()), c.type);
        EXPECT_EQ(orNull(ov_Group_getDwgIdCode(name.c_str())), c.dwgCode);
        EXPECT_EQ(orNull(ov_Group_getGroupCode(name.c_str())), c.groupCode);
        EXPECT_EQ(ov_Group_isAVelkoGroupName(name.c_str()), c.velko);
        EXPECT_EQ(ov_Group_isAContainerGroupName(name.c_str()), c.container);
    }
    // A null name reads as type -1 and has no drawing id code.
    EXPECT_EQ(ov_Group_getGroupNameType(nullptr), -1);
    EXPECT_EQ(ov_Group_getDwgIdCode(nullptr), nullptr);
    // Codes come from the name cut to 28 characters.
    EXPECT_EQ(orNull(ov_Group_getGroupCode(_T("OV_ABCDEFGHIJKLMNOPQRSTUVW_12345"))), "1");
}

// A leading '*' is handled by the prefix. "*A12" under "OV_" becomes "OV_X12", while "*a12" under
// "OV_CN_" becomes "OV_CN_12". A name that already starts with "OV_", in either case, is left as
// it is. A null prefix returns the name unchanged. Long results are cut to 28 characters, e.g.
// "OV_" plus 25 letters.
TEST(GroupName, PrefixedNamesFitUnderThePrefix) {
    struct Case {
        const char* name;
        const TCHAR* prefix;
        const char* result;
    };
    const Case cases[] = {
        {"*A12", _T("OV_"), "OV_X12"},
        {"*a12", _T("OV_CN_"), "OV_CN_12"},
        {"PUMP", _T("OV_"), "OV_PUMP"},
        {"OV_PUMP", _T("OV_"), "OV_PUMP"},
        {"ov_pump", _T("OV_"), "ov_pump"},
        {"PUMP", nullptr, "PUMP"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", _T("OV_"), "OV_ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"*AABCDEFGHIJKLMNOPQRSTUVWXYZ0123", _T("OV_"), "OV_XABCDEFGHIJKLMNOPQRSTUVWX"},
        {"OV_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", _T("OV_"), "OV_ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 64-character buffer is large enough that only the 28-character limit cuts the longer
        // rows.
        TCHAR out[64];
        EXPECT_EQ(narrow(ov_Group_prefixName(out, 64, wide(c.name).c_str(), c.prefix)), c.result);
    }
    // The buffer's size bounds the result.
    TCHAR small[5];
    // A size of 5 leaves room for four characters and the terminator, so "OV_PUMP" comes back as
    // "OV_P".
    EXPECT_EQ(narrow(ov_Group_prefixName(small, 5, _T("PUMP"), _T("OV_"))), "OV_P");
}

// Each test starts with the drawing id code "K3", so generated names read "OV_K3_<code>". The
// ASSERT stops the test if the code cannot be set.
struct GroupCodeFixture : cadtest::LispFixture {
    cadtest::Drawing drawing;
    void SetUp() override {
        cadtest::LispFixture::SetUp();
        ASSERT_EQ(ov_DwgIdCode_set(nullptr, _T("K3")), 1);
    }
    /* Adds an empty group under the key. */
    void addGroup(const TCHAR* key) {
        // The group goes in through the database's group dictionary alone, so its name is the only
        // place its code appears.
        AcDbDictionary* dict = nullptr;
        ASSERT_EQ(drawing.db->getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
        auto* group = new AcDbGroup(_T("*"));
        AcDbObjectId id;
        ASSERT_EQ(dict->setAt(key, group, id), Acad::eOk);
        // After setAt the database holds the new group, so it is closed rather than deleted. Then
        // the dictionary opened for write is closed too.
        group->close();
        dict->close();
    }
    static std::string uniqueName(const TCHAR* prefix) {
        TCHAR name[OV_GROUP_NAME_MAX + 1];
        return ov_Group_getUniqueName(name, OV_GROUP_NAME_MAX + 1, prefix) ? narrow(name)
                                                                           : "<none>";
    }
};

// With no groups and no cache, the scan answers "0". The first name takes code 0 and leaves the
// following code "1" in the cache. Each later name takes the cached code and moves it on: 1, 2 and
// 3, leaving "4".
TEST_F(GroupCodeFixture, FirstNameOfAnEmptyDrawingUsesCodeZero) {
    EXPECT_EQ(ov_Group_getCachedGroupCode(nullptr), nullptr);
    EXPECT_EQ(narrow(ov_Group_scanGroupCodes()), "0");
    EXPECT_EQ(uniqueName(nullptr), "OV_K3_0");
    EXPECT_EQ(orNull(ov_Group_getCachedGroupCode(nullptr)), "1");
    // Prefixes: OV_CN gets the separator, one ending in '_' none, ov_ none either.
    EXPECT_EQ(uniqueName(_T("OV_CN")), "OV_CN_K3_1");
    EXPECT_EQ(uniqueName(_T("OV_CN_")), "OV_CN_K3_2");
    EXPECT_EQ(uniqueName(_T("ov_")), "ov_K3_3");
    EXPECT_EQ(orNull(ov_Group_getCachedGroupCode(nullptr)), "4");
}

TEST_F(GroupCodeFixture, LostCacheIsRebuiltFromTheGroupNames) {
    addGroup(_T("OV_K3_5"));
    addGroup(_T("OV_OTHER_4"));
    addGroup(_T("OV_CN_K3_3"));
    addGroup(_T("OV_0_Z"));
    addGroup(_T("MINE"));
    // The answer follows the highest code 5 of "OV_K3_5". Neither "OV_0_Z", whose code Z is larger
    // in base 36, nor "MINE" raises it.
    EXPECT_EQ(narrow(ov_Group_scanGroupCodes()), "6");
    EXPECT_EQ(uniqueName(nullptr), "OV_K3_6");
    EXPECT_EQ(orNull(ov_Group_getCachedGroupCode(nullptr)), "7");
    // While the cache is there, codes only grow.
    ASSERT_EQ(ov_Group_setCachedGroupCode(nullptr, _T("ZZ")), 1);
    EXPECT_EQ(uniqueName(nullptr), "OV_K3_ZZ");
    // "ZZ" is 35·36+35 = 1295 in base 36. The next code, 1296, needs a third digit and reads
    // "100".
    EXPECT_EQ(orNull(ov_Group_getCachedGroupCode(nullptr)), "100");
    // Setting a null code is refused with 0.
    EXPECT_EQ(ov_Group_setCachedGroupCode(nullptr, nullptr), 0);
}

TEST_F(GroupCodeFixture, CounterAgreesWithPythonAcrossDigitBoundaries) {
    // Codes from 1290 to 1300 and 46650 to 46660 cross from two to three and from three to
    // four digits; Python's int(x, 36) judges the value of every code made.
    std::vector<std::string> codes = {"-c", "import sys; print(' '.join(str(int(x, 36)) for x in "
                                            "sys.argv[1:]))"};
    // "ZU" is 35·36+30 = 1290, and "ZZU" is 35·1296+35·36+30 = 46650. The first call returns the
    // start code itself, so each start gives ten consecutive values beginning there.
    for (const char* start : {"ZU", "ZZU"}) {
        ASSERT_EQ(ov_Group_setCachedGroupCode(nullptr, wide(start).c_str()), 1);
        for (int i = 0; i < 10; ++i)
            codes.push_back(narrow(ov_Group_nextGroupCode()));
    }
    // The codes are passed to python3 as arguments. print joins the values with spaces and ends
    // the line with "\n", which the expected text includes.
    std::string values = cadtest::outputOf("/usr/bin/python3", codes);
    EXPECT_EQ(values, "1290 1291 1292 1293 1294 1295 1296 1297 1298 1299 "
                      "46650 46651 46652 46653 46654 46655 46656 46657 46658 46659\n");
}

} // namespace
