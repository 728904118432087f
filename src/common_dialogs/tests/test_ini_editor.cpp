/* Tests of the ini-file editor: edits through the scripted user, and files that change only
 * where the user edited them, read back by Python's configparser. */
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "dialog_fixture.h"
#include "ini_sections.h"
#include "os_msgbox.h"
#include "ovhost_run.h"
#include "ov_mfc.h"

namespace {

/* Comments, a group whose name holds blanks, an empty group and a group longer than any
 * fixed buffer: none of them may be lost by an edit elsewhere. */
std::string fixture() {
    std::string text = "; plant settings\n"
                       "[Paths]\n"
                       "; where drawings live\n"
                       "Root = c:\\plant\n"
                       "Backup=d:\\save\n"
                       "\n"
                       "[My Group]\n"
                       "kept=1\n"
                       "[Empty]\n"
                       "[Long]\n";
    for (int i = 0; i < 400; i++)
        text += "key" + std::to_string(i) + "=" + std::string(30, 'v') + "\n";
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class IniEditorTest : public DialogTest {
protected:
    /* configparser's reading of a file: "section.key=value" for the keys asked. */
    std::string configparser(const std::string& relative, const std::string& keys) {
        std::string script = "import configparser,sys\n"
                             "c=configparser.ConfigParser(interpolation=None)\n"
                             "c.optionxform=str\n"
                             "c.read(sys.argv[1])\n"
                             "for k in sys.argv[2].split():\n"
                             "  s,o=k.split('.')\n"
                             "  print(k+'='+str(c.get(s,o,fallback=None)))\n";
        writeFile("check.py", script);
        return ovtest::outputOf("/usr/bin/python3",
                                {scratch + "/check.py", scratch + "/" + relative, keys}, nullptr,
                                ovtest::Streams::findings);
    }
};

TEST_F(IniEditorTest, AnEditChangesOnlyTheEditedLines) {
    writeFile("plant.ini", fixture());
    answer({"select 1054 Paths", "select 1058 BACKUP", "type 1006 e:\\archive",
            "click \"Add Parameter\"", "OK", "Yes"});
    EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\plant.ini")), IDOK);

    std::vector<std::string> before = lines(fixture());
    std::vector<std::string> after = lines(readFile("plant.ini"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i++)
        if (before[i] == "Backup=d:\\save")
            EXPECT_EQ(after[i], "Backup=E:\\ARCHIVE"); // the value box upper-cases what is typed
        else
            EXPECT_EQ(after[i], before[i]) << "line " << i;
    EXPECT_EQ(configparser("plant.ini", "Paths.Backup Paths.Root Long.key399"),
              "Paths.Backup=E:\\ARCHIVE\nPaths.Root=c:\\plant\n"
              "Long.key399=" +
                  std::string(30, 'v') + "\n");
}

TEST_F(IniEditorTest, SectionsAndKeysAddedAndRemoved) {
    writeFile("plant.ini", fixture());
    answer({"select 1054 Paths", "select 1048 #0", "click \"Delete Parameter\"",
            "click \"Add Section...\"", "type 1000 Extra", "OK", "select 1054 Long",
            "click \"Remove Section\"", "Yes", "OK", "Yes"});
    EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\plant.ini")), IDOK);
    std::string text = readFile("plant.ini");
    /* the deleted pair and the removed group are gone; comments, the group with blanks and
     * the empty group stay; the new group has each keyword with an empty value */
    EXPECT_EQ(text.find("Backup="), std::string::npos);
    EXPECT_EQ(text.find("[Long]"), std::string::npos);
    EXPECT_EQ(text.find("key0="), std::string::npos);
    EXPECT_EQ(text.rfind("; plant settings\n[Paths]\n; where drawings live\nRoot = c:\\plant\n\n"
                         "[My Group]\nkept=1\n[Empty]\n[Extra]\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(configparser("plant.ini", "Extra.BACKUP Extra.ROOT Extra.KEY7 Paths.Root"),
              "Extra.BACKUP=\nExtra.ROOT=\nExtra.KEY7=\nPaths.Root=c:\\plant\n");
}

TEST_F(IniEditorTest, EnterAddsTheValueWhileItIsTypedAndIsOkOtherwise) {
    writeFile("plant.ini", fixture());
    // Typing gives the value box the focus: Enter adds the parameter. Pressing another button
    // takes the focus away: Enter is the sheet's OK again, which asks to save.
    answer({"select 1054 Paths", "select 1058 ROOT", "type 1006 f:\\plant", "enter",
            "click \"Remove Section\"", "No", "enter", "Yes"});
    EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\plant.ini")), IDOK);
    EXPECT_EQ(configparser("plant.ini", "Paths.Root Paths.Backup"),
              "Paths.Root=F:\\PLANT\nPaths.Backup=d:\\save\n");
}

TEST_F(IniEditorTest, NothingIsWrittenWithoutConfirmation) {
    struct Case {
        std::vector<std::string> answers;
        int result;
    } cases[] = {{{"type 1006 x", "click \"Add Parameter\"", "Cancel"}, IDCANCEL},
                 {{"type 1006 x", "click \"Add Parameter\"", "OK", "No"}, IDOK}};
    for (const Case& c : cases) {
        writeFile("plant.ini", fixture());
        answer(c.answers);
        EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\plant.ini")), c.result);
        EXPECT_EQ(readFile("plant.ini"), fixture());
    }
    /* a missing file is told, and nothing is shown */
    ov::os::resetAnswerer();
    EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\missing.ini")), 0);
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"ov_mfc" + std::to_string(OV_RELEASE) +
                                       "an: Unable to locate the following file :X:\\missing.ini"});
}

/* A pipe or a folder named as the ini file is refused at once: nothing waits for a writer. */
TEST_F(IniEditorTest, OnlyARegularFileIsOpened) {
    ASSERT_EQ(mkfifo((scratch + "/pipe.ini").c_str(), 0644), 0);
    std::filesystem::create_directory(scratch + "/folder.ini");
    for (const TCHAR* file : {_T("X:\\pipe.ini"), _T("X:\\folder.ini")}) {
        ov::os::resetAnswerer();
        EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), file), 0);
        EXPECT_EQ(boxes(), std::vector<std::string>{
                               "ov_mfc" + std::to_string(OV_RELEASE) +
                               "an: Unable to locate the following file :" + ov::os::toDisk(file)});
    }
}

TEST_F(IniEditorTest, AFileThatCannotBeWrittenIsToldAndKept) {
    writeFile("plant.ini", fixture());
    chmod((scratch + "/plant.ini").c_str(), 0444);
    answer({"select 1054 Paths", "type 1006 x", "click \"Add Parameter\"", "OK", "Yes"});
    EXPECT_EQ(ov_mfcIniEdit(_T("Settings"), _T("Plant"), _T("X:\\plant.ini")), IDOK);
    EXPECT_EQ(readFile("plant.ini"), fixture());
    EXPECT_EQ(boxes().back(), "ov_mfc" + std::to_string(OV_RELEASE) +
                                  "an: Unable to modify file: \n\n\nX:\\plant.ini\n\nCheck if it "
                                  "has write access.\n");
}

TEST_F(IniEditorTest, SeveralFilesOnePageEach) {
    writeFile("a.ini", "[One]\nk=1\n");
    writeFile("b.ini", "[Two]\nk=2\n; note\n");
    answer({"page b", "type 1006 3", "click \"Add Parameter\"", "OK", "Yes"});
    ov_StrList* files = ov_StrList_create(_T("X:\\a.ini"), _T("X:\\b.ini"), NULL);
    EXPECT_EQ(ov_mfcMultiIniEdit(_T("Settings"), files), IDOK);
    ov_StrList_destroy(files);
    EXPECT_EQ(readFile("a.ini"), "[One]\nk=1\n");
    EXPECT_EQ(readFile("b.ini"), "[Two]\nk=3\n; note\n");
}

/* Two pages on one file (one name a link to the other): each page's save makes only its own
 * edits, on the file as the other page left it. */
TEST_F(IniEditorTest, TwoPagesOnOneFileKeepBothEdits) {
    writeFile("a.ini", "[One]\nk=1\nj=1\n");
    std::filesystem::remove(scratch + "/b.ini");
    std::filesystem::create_symlink("a.ini", scratch + "/b.ini");
    answer({"select 1058 K", "type 1006 5", "click \"Add Parameter\"", "page b", "select 1058 J",
            "type 1006 6", "click \"Add Parameter\"", "OK", "Yes"});
    ov_StrList* files = ov_StrList_create(_T("X:\\a.ini"), _T("X:\\b.ini"), NULL);
    EXPECT_EQ(ov_mfcMultiIniEdit(_T("Settings"), files), IDOK);
    ov_StrList_destroy(files);
    EXPECT_EQ(configparser("a.ini", "One.k One.j"), "One.k=5\nOne.j=6\n");
    EXPECT_TRUE(std::filesystem::is_symlink(scratch + "/b.ini"));
}

/* A save while another process changed the file since it was read keeps that change. */
TEST_F(IniEditorTest, ASaveKeepsWhatAnotherProcessWroteMeanwhile) {
    writeFile("plant.ini", fixture());
    ovmfc::IniSections sections;
    ASSERT_TRUE(sections.load(_T("X:\\plant.ini")));
    sections.setValue(_T("Paths"), _T("Backup"), _T("e:\\new"));
    sections.removeKey(_T("Long"), _T("key5"));
    sections.addSection(_T("Added"), {_T("ROOT")});
    const std::string other = "import sys\n"
                              "p=sys.argv[1]\n"
                              "t=open(p).read().replace('Root = c:\\\\plant','Root=z:\\\\other')\n"
                              "open(p,'w').write(t+'[Late]\\nx=1\\n')\n";
    int status = -1;
    ovtest::outputOf("/usr/bin/python3", {"-c", other, scratch + "/plant.ini"}, &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(sections.save());
    EXPECT_EQ(configparser("plant.ini", "Paths.Backup Paths.Root Late.x Long.key5 Long.key6 "
                                        "Added.ROOT"),
              "Paths.Backup=e:\\new\nPaths.Root=z:\\other\nLate.x=1\nLong.key5=None\n"
              "Long.key6=" +
                  std::string(30, 'v') + "\nAdded.ROOT=\n");
}

TEST_F(IniEditorTest, LineEndsAndAMissingClosingBreakAreKept) {
    writeFile("crlf.ini", "[A]\r\nk=1\r\nj=2");
    ovmfc::IniSections sections;
    ASSERT_TRUE(sections.load(_T("X:\\crlf.ini")));
    sections.setValue(_T("A"), _T("J"), _T("3"));
    sections.setValue(_T("A"), _T("NEW"), _T("4"));
    EXPECT_EQ(sections.rewritten(), "[A]\r\nk=1\r\nj=3\r\nNEW=4");
}

} // namespace
