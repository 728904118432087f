/* Tests of the open and save dialogs answered through the answerer. */
#include <string.h>

#include "os_answer.h"
#include "os_filedlg.h"
#include "os_files.h"
#include "os_path.h"
#include "scratch.h"

using namespace ov::os;

namespace {

class FileDialog : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        resetAnswerer();
        // Drive P is rooted at the scratch folder holding two drawings in specs and one in other.
        ASSERT_TRUE(setDriveRoot(_T('P'), scratch));
        writeFile("specs/a.dwg", "a");
        writeFile("specs/b.dwg", "b");
        writeFile("other/c.dwg", "c");
        // Starts each dialog with an empty file name.
        buf[0] = 0;
    }
    void TearDown() override {
        resetAnswerer();
        ScratchTest::TearDown();
    }
    OPENFILENAME dialog(DWORD flags) {
        OPENFILENAME d = {};
        d.lStructSize = sizeof d;
        // Pairs of description and pattern, ended by an extra null.
        d.lpstrFilter = _T("Drawings (*.dwg)\0*.dwg\0All files\0*.*\0");
        d.lpstrFile = buf;
        // Matches the 512 characters of buf.
        d.nMaxFile = 512;
        // Names in answers are taken relative to this folder.
        d.lpstrInitialDir = _T("P:\\specs");
        d.Flags = flags;
        return d;
    }
    /* The texts of a list ended by an empty one. */
    std::vector<tstring> list(const TCHAR* p) {
        std::vector<tstring> texts;
        // Steps past each text and its terminator until an empty text.
        for (; *p; p += _tcslen(p) + 1)
            texts.push_back(p);
        return texts;
    }
    TCHAR buf[512];
};

TEST_F(FileDialog, OneFileGivesItsFullPath) {
    TCHAR title[16];
    OPENFILENAME d = dialog(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    d.lpstrFileTitle = title;
    d.nMaxFileTitle = 16;
    // The starting text appears as the name in the question.
    _tcscpy(buf, _T("*.dwg"));
    addAnswer(_T("a.dwg"));
    ASSERT_TRUE(GetOpenFileName(&d));
    EXPECT_EQ(tstring(buf), tstring(_T("P:\\specs\\a.dwg")));
    // "P:\specs\" is 9 characters, so the name begins at 9 and its extension at 11, after "a.".
    EXPECT_EQ(d.nFileOffset, 9);
    EXPECT_EQ(d.nFileExtension, 11);
    EXPECT_EQ(tstring(title), tstring(_T("a.dwg")));
    TranscriptEntry e = transcript().at(0);
    EXPECT_EQ(e.question.kind, tstring(_T("file open")));
    EXPECT_EQ(e.question.caption, tstring(_T("Open")));
    // The question shows the folder, the current name and the first filter's description.
    EXPECT_EQ(e.question.text, tstring(_T("P:\\specs  name: *.dwg  type: Drawings (*.dwg)")));
}

TEST_F(FileDialog, SeveralFilesFromAnAnswersFile) {
    // The "#" line is ignored and each quoted name on the next line is one choice.
    writeFile("answers.txt", "# two drawings\n\"a.dwg\"  \"b.dwg\"\n");
    ASSERT_TRUE(loadAnswers(_T("P:\\answers.txt")));
    OPENFILENAME d = dialog(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileName(&d));
    // With several choices the buffer holds the folder, then each name, each ended by a null, with
    // an empty text at the end.
    EXPECT_EQ(list(buf), (std::vector<tstring>{_T("P:\\specs"), _T("a.dwg"), _T("b.dwg")}));
    // The names start at 9, just past the 8 characters of "P:\specs" and their null.
    EXPECT_EQ(d.nFileOffset, 9);
    /* Both paths as a caller builds them: the folder and each name. */
    tstring folder = buf;
    for (const tstring& name : {tstring(_T("a.dwg")), tstring(_T("b.dwg"))}) {
        FileStatus status;
        EXPECT_TRUE(fileStatus(folder + _T("\\") + name, &status)) << toDisk(name);
    }
}

TEST_F(FileDialog, RefusedAnswersAreAskedAgainAndCancelChangesNothing) {
    OPENFILENAME d = dialog(OFN_FILEMUSTEXIST);
    for (const TCHAR* answer : {_T("missing.dwg"), _T("\"a.dwg\" \"b.dwg\""), _T("\"a.dwg"),
                                _T("..\\nowhere\\x.dwg"), _T("P:\\other")})
        addAnswer(answer);
    addAnswer(_T("CANCEL"));
    _tcscpy(buf, _T("keep"));
    EXPECT_FALSE(GetOpenFileName(&d));
    // Cancelling is not an error, so the extended error is 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(tstring(buf), tstring(_T("keep")));
    std::vector<TranscriptEntry> t = transcript();
    // Five refused answers each give a question and an error, and the final question is cancelled:
    // 5 × 2 + 1 = 11.
    ASSERT_EQ(t.size(), 11u); /* each refusal is noted, then asked again */
    EXPECT_EQ(t[1].question.kind, tstring(_T("file error")));
    EXPECT_NE(t[1].question.text.find(_T("File not found.")), tstring::npos);
    // Two names are refused when only one file may be chosen.
    EXPECT_EQ(t[3].question.text, tstring(_T("Only one file can be chosen.")));
    EXPECT_NE(t[7].question.text.find(_T("Path does not exist.")), tstring::npos);
    EXPECT_NE(t[9].question.text.find(_T("not a file")), tstring::npos);

    /* Several files of several folders are refused too; nobody answering cancels. */
    OPENFILENAME many = dialog(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    // After the refused choice nobody answers, which cancels; entry 11 is the question and 12 the
    // error.
    addAnswer(_T("\"a.dwg\" \"..\\other\\c.dwg\""));
    EXPECT_FALSE(GetOpenFileName(&many));
    EXPECT_EQ(transcript().at(12).question.text, tstring(_T("The files must be in one folder.")));
}

TEST_F(FileDialog, SaveAsksBeforeReplacingAndAddsTheExtension) {
    OPENFILENAME d = dialog(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    d.lpstrDefExt = _T("dwg");
    d.lpstrTitle = _T("Save Drawing");
    // "a" gains the default extension and becomes a.dwg, which exists, so replacing is asked
    // first.
    addAnswer(_T("a"));
    // No sends the dialog back for another name.
    addAnswer(_T("No"));
    addAnswer(_T("new"));
    ASSERT_TRUE(GetSaveFileName(&d));
    EXPECT_EQ(tstring(buf), tstring(_T("P:\\specs\\new.dwg")));
    std::vector<TranscriptEntry> t = transcript();
    // The save question, the replace message, and the second save question.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].question.kind, tstring(_T("message")));
    EXPECT_EQ(t[1].question.text, tstring(_T("a.dwg already exists.\nDo you want to replace it?")));

    /* Unanswered, the replace question says No and the dialog is then cancelled. */
    addAnswer(_T("b.dwg"));
    EXPECT_FALSE(GetSaveFileName(&d));
}

TEST_F(FileDialog, ChoiceLargerThanTheBufferIsRefused) {
    OPENFILENAME d = dialog(0);
    d.nMaxFile = 8;
    _tcscpy(buf, _T("x"));
    addAnswer(_T("a.dwg"));
    EXPECT_FALSE(GetOpenFileName(&d));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed;
    memcpy(&needed, buf, sizeof needed);
    // "P:\specs\a.dwg" is 14 characters and its terminator makes 15; the count is stored in the
    // first two bytes of buf.
    EXPECT_EQ(needed, 15); /* P:\specs\a.dwg and its terminator */

    // A structure size other than sizeof(OPENFILENAME) fails before anything is asked.
    d.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&d));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    d = dialog(0);
    // No buffer for the file name is an initialization error.
    d.lpstrFile = NULL;
    EXPECT_FALSE(GetOpenFileName(&d));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

} // namespace
