/* Tests of the host's small dialogs: alert, file, colour and linetype, answered by script. */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "ap_dialogs.h"
#include "ap_host.h"
#include "db_database.h"
#include "os_answer.h"

namespace {

struct HostDialogs : ::testing::Test {
    void SetUp() override { ov::os::resetAnswerer(); }
    void TearDown() override { ov::os::resetAnswerer(); }
};

TEST_F(HostDialogs, ColorDialogTakesIndexesAndMetaColorsOnlyWhereAllowed) {
    struct Case {
        const TCHAR* answers[2];
        bool meta, chosen;
        int color;
    } const cases[] = {
        {{_T("42")}, false, true, 42},
        {{_T("ByLayer")}, true, true, 256},
        {{_T("byblock")}, true, true, 0},
        {{_T("ByLayer"), _T("256")}, false, false, 7}, /* refused twice, then nobody */
        {{_T("Cancel")}, true, false, 7},
        {{}, true, false, 7}};
    for (const Case& c : cases) {
        ov::os::resetAnswerer();
        for (const TCHAR* a : c.answers)
            if (a)
                ov::os::addAnswer(a);
        int color = 7;
        EXPECT_EQ(acedSetColorDialog(color, c.meta, 1), c.chosen);
        EXPECT_EQ(color, c.color);
    }
}

TEST_F(HostDialogs, LinetypeDialogOffersTheDatabaseLinetypes) {
    AcDbDatabase db;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    for (bool meta : {true, false}) {
        ov::os::resetAnswerer();
        ov::os::addAnswer(_T("bylayer"));
        TCHAR* name = nullptr;
        AcDbObjectId id;
        EXPECT_EQ(acedLinetypeDialog(AcDbObjectId(), meta, name, id), meta);
        std::vector<ov::os::TranscriptEntry> asked = ov::os::transcript();
        ASSERT_EQ(asked.size(), 1u);
        std::vector<ov::os::tstring> expected = {_T("Continuous"), _T("Cancel")};
        if (meta)
            expected.insert(expected.begin(), {_T("ByBlock"), _T("ByLayer")});
        EXPECT_EQ(asked[0].question.choices, expected);
        if (meta) {
            ASSERT_TRUE(name);
            EXPECT_STREQ(name, _T("ByLayer"));
            EXPECT_FALSE(id.isNull());
            free(name);
        } else {
            EXPECT_EQ(name, nullptr);
        }
    }
    acdbHostApplicationServices()->setWorkingDatabase(working);
}

TEST_F(HostDialogs, AlertAndFileDialogAskTheAnswerer) {
    EXPECT_EQ(acedAlert(_T("Pipe too short")), RTNORM);
    EXPECT_EQ(acedAlert(nullptr), RTERROR);
    resbuf result = {};
    ov::os::addAnswer(_T("plan"));
    EXPECT_EQ(acedGetFileD(_T("Save plan"), nullptr, _T("dwg;dxf"), OV_GETFILED_SAVE, &result),
              RTNORM);
    ASSERT_EQ(result.restype, RTSTR);
    ov::os::tstring chosen = result.resval.rstring;
    EXPECT_EQ(chosen.substr(chosen.size() - 9), _T("\\plan.dwg")) << ov::os::toDisk(chosen);
    free(result.resval.rstring);
    EXPECT_EQ(acedGetFileD(nullptr, nullptr, _T("dwg"), 0, &result), RTCAN);
    std::vector<ov::os::TranscriptEntry> asked = ov::os::transcript();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].question.caption, _T("ovhost"));
    EXPECT_EQ(asked[0].question.text, _T("Pipe too short"));
    EXPECT_EQ(asked[1].question.caption, _T("Save plan"));
    EXPECT_NE(asked[1].question.text.find(_T("*.dwg;*.dxf")), ov::os::tstring::npos)
        << ov::os::toDisk(asked[1].question.text);
}

} // namespace
