/* Tests of the ini service: reading, groups and items, writing through with the file's other
 * lines kept; Python's configparser judges the files written. */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cfg_server.h"
#include "cfg_settings.h"
#include "com_text.h"
#include "os_path.h"
#include "os_process.h"
#include "scratch.h"

using namespace ov::outside;

// Tests the ini service handed out by the configuration server, with drive C mapped to a scratch
// folder so that paths such as C:\cfg\ov.ini reach files the test writes. Reads match file, group
// and key names regardless of case and trim spaces around names and values. Writes reach the disk
// at once, rewrite only the line they change, and keep comments, blank lines, line ends and a byte
// order mark. Written files are checked byte for byte and also by running Python's configparser on
// them through parsedByPython. The server is reset in SetUp and again in TearDown.
class IniTest : public ScratchTest {
protected:
    // Only the ini service is kept; the server interface is released once get_IniService has given
    // it.
    void SetUp() override {
        ScratchTest::SetUp();
        resetCfgServer();
        ASSERT_TRUE(ov::os::setDriveRoot(_T('C'), scratch));
        ICfgServer* server = NULL;
        ASSERT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid,
                                   reinterpret_cast<void**>(&server)),
                  S_OK);
        ASSERT_EQ(server->get_IniService(&ini), S_OK);
        server->Release();
    }
    // ini is released before resetCfgServer, the reverse of the order in SetUp.
    void TearDown() override {
        ini->Release();
        resetCfgServer();
        ScratchTest::TearDown();
    }
    // Returns the value of key in group of file, failing the test unless GetValue answers S_OK;
    // the tests below get "" for a missing key or file.
    std::wstring value(const wchar_t* file, const wchar_t* group, const wchar_t* key) {
        Text v(L"old");
        EXPECT_EQ(ini->GetValue(Text(file), Text(group), Text(key), v.out()), S_OK);
        return v.str();
    }
    /* What configparser reads in a file: "[group] key=value" lines. */
    std::string parsedByPython(const std::string& relative) {
        // The script reads UTF-8 with strict mode and interpolation off and option names kept in
        // their case, so duplicate sections or keys do not stop it and a percent sign is read
        // literally; it writes one line per section in file order.
        const TCHAR* script =
            _T("import configparser,sys\n")
            _T("c=configparser.ConfigParser(strict=False,interpolation=None)\n")
            _T("c.optionxform=str\n")
            _T("c.read(sys.argv[1],encoding='utf-8')\n")
            _T("with open(sys.argv[2],'w',encoding='utf-8') as out:\n")
            _T("  for s in c.sections():\n")
            _T("    print('['+s+']',' '.join(k+'='+v for k,v in c.items(s)),file=out)\n");
        // exitCode starts at -1, so a process that never ran fails the check below.
        int exitCode = -1;
        EXPECT_TRUE(
            ov::os::startProcess(_T("/usr/bin/python3"),
                                 {_T("-c"), script, ov::os::fromDisk(scratch + "/" + relative),
                                  ov::os::fromDisk(scratch + "/parsed.txt")},
                                 true, &exitCode, NULL));
        EXPECT_EQ(exitCode, 0);
        return readFile("parsed.txt");
    }
    IIniService* ini = nullptr;
};

// Spaces around Language and its value, a trailing backslash, comments before the first group and
// inside Pump.1, a blank line and UTF-8 text give the reader and the writer each of these cases.
const char* sample = "; plant settings\n"
                     "[GENERAL]\n"
                     "  Language =  ENG  \n"
                     "OX=d:\\plant\\\n"
                     "\n"
                     "[Pump.1]\n"
                     "; a comment\n"
                     "Flow = 12\n"
                     "Name=\xc3\xa9t\xc3\xa9\n";

TEST_F(IniTest, ReadsValuesGroupsAndItems) {
    writeFile("cfg/ov.ini", sample);
    // Path, group and key differ in case from the file's spelling and are still found, and the
    // padded value comes back trimmed to ENG.
    EXPECT_EQ(value(L"C:\\Cfg\\OV.ini", L"general", L"LANGUAGE"), L"ENG");
    EXPECT_EQ(value(L"C:\\cfg\\ov.ini", L"PUMP.1", L"name"), L"\u00e9t\u00e9");
    // A missing key and a missing file both give "", not an error.
    EXPECT_EQ(value(L"C:\\cfg\\ov.ini", L"PUMP.1", L"missing"), L"");
    EXPECT_EQ(value(L"C:\\cfg\\none.ini", L"GENERAL", L"OX"), L"");

    IIniGroups* groups = NULL;
    ASSERT_EQ(ini->GetGroups(Text(L"C:\\cfg\\ov.ini"), &groups), S_OK);
    ASSERT_NE(groups, nullptr);
    LONG count = 0;
    groups->get_Count(&count);
    ASSERT_EQ(count, 2);
    IIniGroup* group = NULL;
    // Groups are counted from zero: with two groups, index 2 is out of range and leaves the output
    // null, while index 1 is the second group, Pump.1.
    EXPECT_EQ(groups->Item(integerVariant(2), &group), DISP_E_BADINDEX);
    EXPECT_EQ(group, nullptr);
    ASSERT_EQ(groups->Item(integerVariant(1), &group), S_OK);
    Text text;
    group->get_Name(text.out());
    EXPECT_EQ(text.str(), L"Pump.1");
    group->get_Count(&count);
    // The comment line in Pump.1 is not counted; only Flow and Name are.
    ASSERT_EQ(count, 2);
    IIniGroupItem* item = NULL;
    ASSERT_EQ(group->Item(integerVariant(0), &item), S_OK);
    item->get_Name(text.out());
    EXPECT_EQ(text.str(), L"Flow");
    item->get_Value(text.out());
    EXPECT_EQ(text.str(), L"12");
    item->Release();
    group->Release();
    groups->Release();

    // A missing group or file answers S_OK with a null pointer, so callers must test the pointer
    // rather than the result.
    EXPECT_EQ(ini->GetGroup(Text(L"C:\\cfg\\ov.ini"), Text(L"NONE"), &group), S_OK);
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(ini->GetGroups(Text(L"C:\\cfg\\none.ini"), &groups), S_OK);
    EXPECT_EQ(groups, nullptr);
}

TEST_F(IniTest, ChangesAreWrittenAtOnceKeepingOtherLines) {
    writeFile("cfg/ov.ini", sample);
    Text file(L"C:\\CFG\\OV.INI");
    VARIANT_BOOL done = 0;
    // Language is rewritten as Language=FRA in the file's own spelling of the key and without the
    // spaces; the new key OXWS goes after the group's last key and before its blank line, and the
    // new group New is appended at the end.
    ini->SetValue(file, Text(L"general"), Text(L"language"), Text(L"FRA"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    ini->SetValue(file, Text(L"GENERAL"), Text(L"OXWS"), Text(L"c:\\local\\"), &done);
    ini->SetValue(file, Text(L"New"), Text(L"Key"), Text(L"v"), &done);
    // A group that already exists under another case is not added again, and done reports
    // VARIANT_FALSE.
    ini->AddGroup(file, Text(L"pump.1"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
    ini->AddGroup(file, Text(L"Pump.2"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    EXPECT_EQ(readFile("cfg/ov.ini"), "; plant settings\n"
                                      "[GENERAL]\n"
                                      "Language=FRA\n"
                                      "OX=d:\\plant\\\n"
                                      "OXWS=c:\\local\\\n"
                                      "\n"
                                      "[Pump.1]\n"
                                      "; a comment\n"
                                      "Flow = 12\n"
                                      "Name=\xc3\xa9t\xc3\xa9\n"
                                      "[New]\n"
                                      "Key=v\n"
                                      "[Pump.2]\n");
    // The line for Pump.2 ends in a space because the script joins an empty list of items.
    EXPECT_EQ(parsedByPython("cfg/ov.ini"),
              "[GENERAL] Language=FRA OX=d:\\plant\\ OXWS=c:\\local\\\n"
              "[Pump.1] Flow=12 Name=\xc3\xa9t\xc3\xa9\n"
              "[New] Key=v\n"
              "[Pump.2] \n");
    // RemoveGroup also matches regardless of case, and the second call finds nothing left to
    // remove.
    ini->RemoveGroup(file, Text(L"PUMP.1"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    ini->RemoveGroup(file, Text(L"PUMP.1"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
    EXPECT_EQ(parsedByPython("cfg/ov.ini"),
              "[GENERAL] Language=FRA OX=d:\\plant\\ OXWS=c:\\local\\\n"
              "[New] Key=v\n"
              "[Pump.2] \n");
}

TEST_F(IniTest, GroupsPutAndClearThroughTheFile) {
    // The file does not exist yet; AddGroup creates it with the group.
    Text file(L"C:\\new.ini");
    VARIANT_BOOL done = 0;
    ini->AddGroup(file, Text(L"EQP"), &done);
    ASSERT_EQ(done, VARIANT_TRUE);
    IIniGroup* group = NULL;
    ASSERT_EQ(ini->GetGroup(file, Text(L"eqp"), &group), S_OK);
    ASSERT_NE(group, nullptr);
    group->Put(Text(L"Tag"), Text(L"P-101"));
    group->Put(Text(L"Size"), Text(L"4"));
    // Putting TAG replaces Tag's value in place, keeping the first spelling and its position ahead
    // of Size.
    group->Put(Text(L"TAG"), Text(L"P-102"));
    EXPECT_EQ(parsedByPython("new.ini"), "[EQP] Tag=P-102 Size=4\n");
    // Clear empties the group on disk as well as in the object, leaving only its header line.
    group->Clear(&done);
    EXPECT_EQ(done, VARIANT_TRUE);
    // count starts at 5, so a get_Count that wrote nothing would fail.
    LONG count = 5;
    group->get_Count(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readFile("new.ini"), "[EQP]\n");
    group->Release();
}

TEST_F(IniTest, ReadOnlyFilesAreNotChanged) {
    writeFile("ro.ini", "[A]\nx=1\n");
    // With mode 0444 nobody may write the file; done starts true, so the refusal must actually set
    // it false.
    chmod((scratch + "/ro.ini").c_str(), 0444);
    Text file(L"C:\\ro.ini");
    VARIANT_BOOL done = VARIANT_TRUE;
    ini->SetValue(file, Text(L"A"), Text(L"x"), Text(L"2"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
    EXPECT_EQ(value(L"C:\\ro.ini", L"A", L"x"), L"1"); /* the cache was not changed either */
    EXPECT_EQ(readFile("ro.ini"), "[A]\nx=1\n");
    // A folder that does not exist is not created, and the write is refused.
    ini->SetValue(Text(L"C:\\missing\\folder\\x.ini"), Text(L"A"), Text(L"x"), Text(L"2"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
    // An empty group name is refused.
    ini->SetValue(file, Text(L""), Text(L"x"), Text(L"2"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
}

/* A change is made on the file as it is on disk: what another process wrote after this one
 * cached the file stays, and so does what was written under another name of the file. */
TEST_F(IniTest, AChangeIsMadeOnTheFileAsItIsOnDisk) {
    writeFile("cfg/ov.ini", "[GENERAL]\nLanguage=ENG\n");
    // The symlink gives the same folder a second path, and both paths are read and cached before
    // the file changes.
    ASSERT_EQ(symlink((scratch + "/cfg").c_str(), (scratch + "/link").c_str()), 0);
    Text file(L"C:\\cfg\\ov.ini"), linked(L"C:\\link\\ov.ini");
    EXPECT_EQ(value(L"C:\\cfg\\ov.ini", L"GENERAL", L"Language"), L"ENG");
    EXPECT_EQ(value(L"C:\\link\\ov.ini", L"GENERAL", L"Language"), L"ENG");
    // The file changes on disk after it was cached, as another process would change it.
    writeFile("cfg/ov.ini", "[GENERAL]\nLanguage=ENG\nTheirs=1\n");
    VARIANT_BOOL done = 0;
    ini->SetValue(file, Text(L"GENERAL"), Text(L"Mine"), Text(L"2"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    ini->SetValue(linked, Text(L"GENERAL"), Text(L"Linked"), Text(L"3"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    EXPECT_EQ(value(L"C:\\cfg\\ov.ini", L"GENERAL", L"Mine"), L"2");
    // Theirs, written outside the service, is kept, and Linked, written through the other path, is
    // there too.
    EXPECT_EQ(parsedByPython("cfg/ov.ini"), "[GENERAL] Language=ENG Theirs=1 Mine=2 Linked=3\n");
}

/* Processes setting keys of one file at once each find all their keys in it. */
TEST_F(IniTest, ProcessesWritingAtOnceKeepEachOthersKeys) {
    // Each of three forked children writes five keys into a group of its own and exits 1 at the
    // first refused write; each child uses the ini pointer it inherited through fork.
    const int kWriters = 3, kKeysEach = 5;
    writeFile("cfg/ov.ini", "[GENERAL]\nLanguage=ENG\n");
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; w++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            VARIANT_BOOL done = VARIANT_TRUE;
            for (int k = 0; k < kKeysEach && done == VARIANT_TRUE; k++)
                ini->SetValue(Text(L"C:\\cfg\\ov.ini"), Text(L"W" + std::to_wstring(w)),
                              Text(L"K" + std::to_wstring(k)), Text(L"v"), &done);
            // _exit ends the child without running the exit handlers of the process it was copied
            // from.
            _exit(done == VARIANT_TRUE ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (pid_t child : writers) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Only after every writer has been waited for is the file parsed; each group must hold all
    // five keys in order.
    const std::string parsed = parsedByPython("cfg/ov.ini");
    for (int w = 0; w < kWriters; w++)
        EXPECT_NE(parsed.find("[W" + std::to_string(w) + "] K0=v K1=v K2=v K3=v K4=v\n"),
                  std::string::npos)
            << parsed;
}

/* A write changes its own line only: the others keep their bytes (CR LF ends, text that is
 * not UTF-8), a byte order mark stays in front, and new lines end as the file's do. */
TEST_F(IniTest, AWriteKeepsTheBytesOfOtherLines) {
    // The file starts with a byte order mark, ends its lines in CR LF, holds bytes that are not
    // UTF-8 and has no line end after X=1.
    writeFile("bom.ini", "\xEF\xBB\xBF[S]\r\nName=\xE9t\xE9\r\nKey = old\r\n\r\n[T]\r\nX=1");
    Text file(L"C:\\bom.ini");
    VARIANT_BOOL done = 0;
    ini->SetValue(file, Text(L"s"), Text(L"key"), Text(L"new"), &done);
    EXPECT_EQ(done, VARIANT_TRUE);
    // The added value is written as UTF-8 even though the file's other text is not.
    ini->SetValue(file, Text(L"S"), Text(L"Added"), Text(L"\u00e9"), &done);
    // Y goes after X=1, which first gets the CR LF end it lacked, as the expected bytes show.
    ini->SetValue(file, Text(L"T"), Text(L"Y"), Text(L"2"), &done);
    EXPECT_EQ(readFile("bom.ini"), "\xEF\xBB\xBF[S]\r\nName=\xE9t\xE9\r\nKey=new\r\n"
                                   "Added=\xC3\xA9\r\n\r\n[T]\r\nX=1\r\nY=2\r\n");
    EXPECT_EQ(value(L"C:\\bom.ini", L"S", L"Key"), L"new");
}

/* A name or value that would change the file's groups or read back as something else is
 * refused, and the file stays as it was. */
TEST_F(IniTest, NamesAndValuesThatWouldNotReadBackAreRefused) {
    writeFile("cfg/ov.ini", "[GENERAL]\nLanguage=ENG\n");
    Text file(L"C:\\cfg\\ov.ini");
    // Each case puts a line break, an equals sign, brackets, a leading semicolon or padding into a
    // value, key or group name, any of which would split the line, start a group or comment, or
    // read back trimmed.
    const struct {
        const wchar_t *group, *key, *value;
    } cases[] = {
        {L"GENERAL", L"Language", L"x\n[Other]\nK=injected"},
        {L"GENERAL", L"Language", L"x\rK=injected"},
        {L"GENERAL", L"A=B", L"1"},
        {L"GENERAL", L"[Other]", L"1"},
        {L"GENERAL", L";note", L"1"},
        {L"GENERAL", L" padded ", L"1"},
        {L"GENERAL", L"K\nL", L"1"},
        {L"S]x", L"K", L"1"},
        {L"S\n[T", L"K", L"1"},
    };
    for (const auto& c : cases) {
        // done starts true in each case, so every refusal must set it false.
        VARIANT_BOOL done = VARIANT_TRUE;
        ini->SetValue(file, Text(c.group), Text(c.key), Text(c.value), &done);
        EXPECT_EQ(done, VARIANT_FALSE) << ov::os::toUtf8(c.key) << ov::os::toUtf8(c.value);
    }
    VARIANT_BOOL done = VARIANT_TRUE;
    ini->AddGroup(file, Text(L"S]x"), &done);
    EXPECT_EQ(done, VARIANT_FALSE);
    // After all the refusals, both the file on disk and the value read through the service are
    // unchanged.
    EXPECT_EQ(readFile("cfg/ov.ini"), "[GENERAL]\nLanguage=ENG\n");
    EXPECT_EQ(value(L"C:\\cfg\\ov.ini", L"GENERAL", L"Language"), L"ENG");
}
