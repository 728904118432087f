/* Tests of the library's simple dialogs: file choosers, the busy box, directory selection,
 * and the tools library's alerts arriving through the library's alert box. */
#include "dialog_fixture.h"
#include "os_module.h"
#include "os_msgbox.h"
#include "ov_cfg.h"
#include "ov_file.h"
#include "ov_mfc.h"

namespace {

using ov::os::tstring;

const std::string kLibrary = "ov_mfc" + std::to_string(OV_RELEASE) + "an";

std::vector<tstring> items(ov_StrList* list) {
    std::vector<tstring> out;
    for (ov_StrList_start(list); !ov_StrList_eol(list); ov_StrList_next(list))
        out.push_back(ov_StrList_getCurr(list));
    return out;
}

TEST_F(DialogTest, SeveralFilesOpenedFromAFolderThatIsLeftAfterwards) {
    writeFile("docs/a.txt", "a");
    writeFile("docs/b.txt", "b");
    writeFile("work/x", "");
    ASSERT_EQ(ov_Dir_change(_T("X:\\work")), 0);
    tstring before = ov_Dir_current();

    answer({"\"a.txt\" \"b.txt\""});
    ov_StrList* chosen = ov_mfcDlgOpenFiles(5, _T("X:\\docs"), _T("txt"), _T("Text|*.txt||"));
    EXPECT_EQ(items(chosen), (std::vector<tstring>{_T("X:\\docs\\a.txt"), _T("X:\\docs\\b.txt")}));
    ov_StrList_destroy(chosen);
    EXPECT_EQ(tstring(ov_Dir_current()), before);
    /* the dialog showed the folder and started with the name *.txt */
    ASSERT_EQ(ov::os::transcript().size(), 1u);
    EXPECT_NE(ov::os::transcript()[0].question.text.find(_T("*.txt")), tstring::npos);

    /* never more files than asked for: the first in the dialog's order */
    answer({"\"b.txt\" \"a.txt\""});
    chosen = ov_mfcDlgOpenFiles(1, _T("X:\\docs"), _T("txt"), _T("Text|*.txt||"));
    EXPECT_EQ(items(chosen), std::vector<tstring>{_T("X:\\docs\\b.txt")});
    ov_StrList_destroy(chosen);

    /* one file; a cancel; a folder that does not exist leaves the current folder alone */
    answer({"a.txt", "Cancel"});
    chosen = ov_mfcDlgOpenFiles(5, _T("X:\\docs"), NULL, _T("All|*.*||"));
    EXPECT_EQ(items(chosen), std::vector<tstring>{_T("X:\\docs\\a.txt")});
    ov_StrList_destroy(chosen);
    EXPECT_EQ(ov_mfcDlgOpenFiles(5, _T("X:\\nowhere"), NULL, NULL), nullptr);
    EXPECT_EQ(tstring(ov_Dir_current()), before);
}

TEST_F(DialogTest, OneFileToSave) {
    writeFile("docs/old.txt", "");
    ASSERT_EQ(ov_Dir_change(_T("X:\\docs")), 0);
    TCHAR path[64] = _T("untouched");
    answer({"Cancel"});
    EXPECT_EQ(ov_mfcDlgFile(path, 64, 0, _T("txt"), _T("Text|*.txt||")), 0);
    EXPECT_EQ(tstring(path), _T("untouched"));
    answer({"new"});
    EXPECT_EQ(ov_mfcDlgFile(path, 64, 0, _T("txt"), _T("Text|*.txt||")), 1);
    EXPECT_EQ(tstring(path), _T("X:\\docs\\new.txt"));
}

TEST_F(DialogTest, OneBusyBoxHowOftenItIsOpened) {
    EXPECT_EQ(ov_mfcDlgBusy_setText(_T("nothing open")), 1);
    EXPECT_EQ(ov_mfcDlgBusy_open(NULL, _T("Reading"), _T("Working")), 1);
    EXPECT_EQ(ov_mfcDlgBusy_open(NULL, _T("Writing"), _T("Working")), 1);
    HWND box = FindWindow(NULL, _T("Working"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetCursor(), LoadCursor(NULL, IDC_WAIT));
    EXPECT_EQ(ov_mfcDlgBusy_setText(_T("Done")), 1);
    TCHAR text[32];
    GetDlgItemText(box, 1023, text, 32);
    EXPECT_EQ(tstring(text), _T("Done"));
    EXPECT_EQ(ov_mfcDlgBusy_close(), 1);
    EXPECT_EQ(FindWindow(NULL, _T("Working")), nullptr);
    EXPECT_NE(GetCursor(), LoadCursor(NULL, IDC_WAIT));
    EXPECT_EQ(ov_mfcDlgBusy_close(), 1);
}

TEST_F(DialogTest, DirectorySelection) {
    writeFile("plant/x", "");
    answer({"X:\\plant", "Cancel"});
    const TCHAR* folder = ov_mfcDlg_getDirectorySelection(_T("Pick"), _T("X:\\"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(tstring(folder), _T("X:\\plant"));
    EXPECT_EQ(ov_mfcDlg_getDirectorySelection(_T("Pick"), _T("X:\\")), nullptr);
}

TEST_F(DialogTest, TheToolsAlertsArriveThroughTheAlertBox) {
    /* the help library is missing: the tools library alerts through ov_mfcDlgAlert, which
     * this program has loaded, and not with its own box for a missing dialog library */
    ov::os::setBinDirectory(scratch);
    EXPECT_EQ(ov_Help_Initialize(), 0);
    ov::os::setBinDirectory(std::string());
    std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Help Library Error: Unable to load the Velko help", 0), 0u);
    /* a box without caption is captioned with the library's name */
    answer({"Yes"});
    EXPECT_EQ(ov_mfcDlgAlert(_T("Sure?"), NULL, MB_YESNO), IDYES);
    EXPECT_EQ(boxes().back(), kLibrary + ": Sure?");
}

TEST_F(DialogTest, MessageBoxHelpGoesToTheHelpFile) {
    answer({"Help", "OK", "Help", "OK"});
    EXPECT_EQ(ov_mfcMsgBox(NULL, _T("Text"), _T("Title"), MB_OK | MB_HELP, 0, 42, NULL), IDOK);
    /* without a help file the request does nothing; with one the help library is asked */
    ov::os::setBinDirectory(scratch);
    EXPECT_EQ(ov_mfcMsgBox(NULL, _T("Text"), _T("Title"), MB_OK | MB_HELP, 0, 42,
                           _T("x:\\help\\plant.chm")),
              IDOK);
    ov::os::setBinDirectory(std::string());
    /* the help library is missing here: the second box's help request ends in its alert */
    size_t alerts = 0;
    for (const std::string& box : boxes())
        alerts += box.rfind("Help Library Error", 0) == 0;
    EXPECT_EQ(alerts, 1u);
}

} // namespace
