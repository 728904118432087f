/* Tests of the host's small dialogs: alert, file, colour and linetype, answered by script. */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include "ap_dialogs.h"
#include "ap_host.h"
#include "db_database.h"
#include "db_symtab.h"
#include "ed_host.h"
#include "os_answer.h"

namespace {

// Clears the queued answers and transcript before and after each test, so answers left unused by
// one test are never read by the next.
struct HostDialogs : ::testing::Test {
    void SetUp() override { ov::os::resetAnswerer(); }
    void TearDown() override { ov::os::resetAnswerer(); }
};

TEST_F(HostDialogs, ColorDialogTakesIndexesAndMetaColorsOnlyWhereAllowed) {
    // Answers are queued in order and null entries skipped; meta says whether ByLayer and ByBlock
    // may be chosen, chosen is the expected result, and color is the value expected afterwards.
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
        // Starting from 7 lets a refused or cancelled dialog show as an unchanged colour, as in
        // the last three cases.
        int color = 7;
        EXPECT_EQ(acedSetColorDialog(color, c.meta, 1), c.chosen);
        EXPECT_EQ(color, c.color);
    }
}

/* The linetype dialog offers the drawing's linetypes (ByLayer and ByBlock where asked for),
 * then those of the linetype library on the support path that the drawing lacks. */
TEST_F(HostDialogs, LinetypeDialogOffersTheDatabaseAndLibraryLinetypes) {
    AcDbDatabase db;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // A new, empty database is made working, so the drawing's own linetypes are only the defaults.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    const std::vector<ov::os::tstring> library = {_T("BORDER"), _T("BORDER2")};
    for (bool withLibrary : {true, false})
        for (bool meta : {true, false}) {
            // Without support folders the library is not found; the folders are restored right
            // after the call, before any ASSERT can return.
            if (!withLibrary)
                hosted::setSupportFolders({});
            ov::os::resetAnswerer();
            ov::os::addAnswer(_T("bylayer"));
            TCHAR* name = nullptr;
            AcDbObjectId id;
            // Only "bylayer" is answered, which is among the choices only when meta is true, so
            // the dialog succeeds exactly then.
            EXPECT_EQ(acedLinetypeDialog(AcDbObjectId(), meta, name, id), meta);
            hosted::resetSupportFolders();
            std::vector<ov::os::TranscriptEntry> asked = ov::os::transcript();
            ASSERT_EQ(asked.size(), 1u);
            std::vector<ov::os::tstring> expected = {_T("Continuous")};
            if (meta)
                expected.insert(expected.begin(), {_T("ByBlock"), _T("ByLayer")});
            if (withLibrary)
                expected.insert(expected.end(), library.begin(), library.end());
            std::vector<ov::os::tstring> offered = asked[0].question.choices;
            // For meta with library, expected is ByBlock, ByLayer, Continuous, BORDER, BORDER2
            // (5), so at least 6 choices must be offered, the last being Cancel.
            ASSERT_GE(offered.size(), expected.size() + 1);
            EXPECT_EQ(offered.back(), _T("Cancel"));
            // Only the leading choices are compared, because the library may offer more linetypes
            // than the two named.
            offered.resize(expected.size());
            EXPECT_EQ(offered, expected);
            // More than expected plus Cancel is offered exactly when the library is searched: the
            // library lists further linetypes after BORDER2.
            EXPECT_EQ(asked[0].question.choices.size() > expected.size() + 1, withLibrary);
            if (meta) {
                // The answer matches case-insensitively, the name comes back spelled "ByLayer",
                // and the caller frees it.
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

/* A library linetype chosen in the dialog is loaded with its dashes and offered among the
 * drawing's from then on; without the library it cannot be chosen. */
TEST_F(HostDialogs, LinetypeDialogLoadsTheLibraryLinetypeChosen) {
    AcDbDatabase db;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    TCHAR* name = nullptr;
    AcDbObjectId id;
    // With no library, PHANTOM is not a choice, so the dialog fails and leaves id null.
    hosted::setSupportFolders({});
    ov::os::addAnswer(_T("PHANTOM"));
    EXPECT_FALSE(acedLinetypeDialog(AcDbObjectId(), false, name, id));
    hosted::resetSupportFolders();
    EXPECT_TRUE(id.isNull());

    ov::os::addAnswer(_T("PHANTOM"));
    // With the library back, choosing PHANTOM loads it into the working database and sets id to
    // its record.
    ASSERT_TRUE(acedLinetypeDialog(AcDbObjectId(), false, name, id));
    EXPECT_STREQ(name, _T("PHANTOM"));
    free(name);
    AcDbLinetypeTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    const std::vector<double> dashes = {1.25, -0.25, 0.25, -0.25, 0.25, -0.25};
    ASSERT_EQ(record->numDashes(), int(dashes.size()));
    for (int i = 0; i < record->numDashes(); ++i)
        EXPECT_DOUBLE_EQ(record->dashLengthAt(i), dashes[i]);
    record->close();

    ov::os::resetAnswerer();
    ov::os::addAnswer(_T("Cancel"));
    // id serves both as the current linetype and as the output; Cancel leaves the dialog false.
    EXPECT_FALSE(acedLinetypeDialog(id, false, name, id));
    const std::vector<ov::os::tstring> offered = ov::os::transcript().at(0).question.choices;
    // A count of one shows the library does not list a linetype the drawing already has.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), _T("PHANTOM")), 1);
    EXPECT_EQ(offered.at(1), _T("PHANTOM")); // the drawing's own, after Continuous
    acdbHostApplicationServices()->setWorkingDatabase(working);
}

TEST_F(HostDialogs, AlertAndFileDialogAskTheAnswerer) {
    EXPECT_EQ(acedAlert(_T("Pipe too short")), RTNORM);
    // An alert with no message is refused without asking the answerer, which is why only three
    // questions are recorded.
    EXPECT_EQ(acedAlert(nullptr), RTERROR);
    resbuf result = {};
    ov::os::addAnswer(_T("plan"));
    // The extension list is shown as "*.dwg;*.dxf" and the answer "plan" comes back as a full path
    // ending in "\plan.dwg" (9 characters), allocated for the caller to free.
    EXPECT_EQ(acedGetFileD(_T("Save plan"), nullptr, _T("dwg;dxf"), OV_GETFILED_SAVE, &result),
              RTNORM);
    ASSERT_EQ(result.restype, RTSTR);
    ov::os::tstring chosen = result.resval.rstring;
    EXPECT_EQ(chosen.substr(chosen.size() - 9), _T("\\plan.dwg")) << ov::os::toDisk(chosen);
    free(result.resval.rstring);
    // No answer is left queued, so the file dialog ends as cancelled.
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
