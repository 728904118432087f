/* Tests of the directory-selection component, reached as the product reaches it: created by
 * class identifier, browsed with two texts and an in/out count, the folder read after. */
#include "cfg_settings.h"
#include "com_text.h"
#include "dir_select.h"
#include "os_answer.h"
#include "os_path.h"
#include "scratch.h"

namespace {

class DirectorySelection : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        ov::os::resetAnswerer();
        ASSERT_TRUE(ov::os::setDriveRoot(_T('P'), scratch));
        writeFile("plant/specs/pipe.dbf", "");
        ov::outside::registerOutsideClasses(); /* the library is linked, not loaded by name */
        ASSERT_EQ(CoCreateInstance(CLSID_DirectorySelection, NULL, CLSCTX_ALL,
                                   IDirectorySelection::iid, reinterpret_cast<void**>(&chooser)),
                  S_OK);
    }
    void TearDown() override {
        if (chooser)
            chooser->Release();
        ov::os::resetAnswerer();
        ScratchTest::TearDown();
    }
    /* Browses and answers the chosen folder, or "-" when nothing was chosen. */
    std::wstring browse(const wchar_t* start) {
        LONG count = 0;
        VARIANT_BOOL chosen = VARIANT_TRUE;
        EXPECT_EQ(chooser->Browse(Text(L"Project folder"), Text(start), &count, &chosen), S_OK);
        Text folder;
        EXPECT_EQ(chooser->get_Folder(folder.out()), S_OK);
        EXPECT_EQ(count, chosen == VARIANT_TRUE ? 1 : 0);
        return chosen == VARIANT_TRUE ? folder.str() : L"-" + folder.str();
    }
    IDirectorySelection* chooser = nullptr;
};

TEST_F(DirectorySelection, ChoosesAnExistingFolder) {
    ov::os::addAnswer(_T("specs\\"));
    EXPECT_EQ(browse(L"P:\\plant"), L"P:\\plant\\specs");
    ov::os::TranscriptEntry e = ov::os::transcript().at(0);
    EXPECT_EQ(e.question.kind, ov::os::tstring(_T("folder")));
    EXPECT_EQ(e.question.caption, ov::os::tstring(_T("Project folder")));
    EXPECT_EQ(e.question.text, ov::os::tstring(_T("P:\\plant")));

    ov::os::addAnswer(_T("P:\\"));
    EXPECT_EQ(browse(L""), L"P:\\");
}

TEST_F(DirectorySelection, MissingFoldersAreAskedAgainAndCancelLeavesNoFolder) {
    ov::os::addAnswer(_T("P:\\nowhere"));
    ov::os::addAnswer(_T("specs\\pipe.dbf")); /* a file, not a folder */
    ov::os::addAnswer(_T("cancel"));
    EXPECT_EQ(browse(L"P:\\plant"), L"-");
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].question.kind, ov::os::tstring(_T("folder error")));
    EXPECT_EQ(t[3].question.text,
              ov::os::tstring(_T("P:\\plant\\specs\\pipe.dbf\nThe folder does not exist.")));
    EXPECT_EQ(browse(L"P:\\plant"), L"-"); /* nobody answers */

    LONG count = 0;
    EXPECT_EQ(chooser->Browse(Text(L"t"), Text(L""), &count, NULL), E_POINTER);
    EXPECT_EQ(chooser->get_Folder(NULL), E_POINTER);
}

} // namespace
