/* Tests of ini values, groups and aliases through the configuration server's ini service,
 * and of the direct reading and rewriting of ini files, in a scratch folder reached as
 * drive X:. Files rewritten here are read back by Python's configparser. */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os_module.h"
#include "os_text.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_sys.h"
#include "server_fixture.h"

using ov::os::tstring;

// Copies every text of the list into a vector and consumes the list. Each text taken from
// ov_StrList_getCurrPtr is released with ov_Free once copied, and the list is destroyed at the
// end, so a caller must not touch the list afterwards.
static std::vector<tstring> texts(ov_StrList* list) {
    std::vector<tstring> result;
    // ov_StrList_start answers 0 on an empty list, so the body never runs and an empty vector
    // comes back.
    for (int more = ov_StrList_start(list); more; more = ov_StrList_next(list)) {
        TCHAR* text = ov_StrList_getCurrPtr(list);
        result.push_back(text);
        ov_Free(text);
    }
    ov_StrList_destroy(list);
    return result;
}

/* "NAME=text" of each field; the list is destroyed. */
static std::vector<tstring> fields(ov_FldList* list) {
    std::vector<tstring> result;
    for (int more = ov_FldList_start(list); more; more = ov_FldList_next(list)) {
        // The buffer holds 2048 characters and at most 2047 are asked for, so a longer value comes
        // back cut to 2047 characters. The direct-read test expects exactly that cut on a
        // 3000-character value.
        TCHAR text[2048] = {0};
        ov_FldList_currChar(list, text, 2047);
        // The name is used as the field holds it; the expectations show the services handing names
        // back in upper case, e.g. "SIZE=DN50" for a key written as "Size".
        result.push_back(tstring(ov_FldList_curr(list)->name) + _T("=") + text);
    }
    ov_FldList_destroy(list);
    return result;
}

// Maps a null answer to the text "<null>", so a missing value can be compared like any other
// string in the table-driven cases.
static tstring orNull(const TCHAR* text) {
    return text ? tstring(text) : tstring(_T("<null>"));
}

class IniTest : public ServerTest {
protected:
    // Deletes the three aliases the tests define, so an alias put by an earlier test in the same
    // process cannot change the expansion expected by the next one.
    void SetUp() override {
        ServerTest::SetUp();
        for (const TCHAR* alias : {_T("BASE"), _T("LEAD"), _T("BLANKS")})
            ov_Alias_del(alias);
    }
};

TEST_F(IniTest, ValuesPassThroughAliasExpansion) {
    writeFile("plant.ini", "[Paths]\n"
                           "Specs = %BASE%specs\n"
                           "Missing = %UNDEFINED%x\n"
                           "Double = a%%b\n"
                           "Unclosed = 50%\n"
                           "Lead = %LEAD%x \n"
                           "Blanks = %BLANKS%\n");
    // The aliases are put as "Base" and "lead" but the file says %BASE% and %LEAD%; the expected
    // expansions show that alias names are matched regardless of case.
    ov_Alias_put(_T("Base"), _T("c:\\plant\\"));
    ov_Alias_put(_T("lead"), _T("  "));
    ov_Alias_put(_T("BLANKS"), _T("   "));
    const TCHAR* file = _T("X:\\plant.ini");
    // expanded is the answer of ov_Ini_get and absolute that of ov_Ini_getAbsolute, which returns
    // the stored text without alias expansion. The rows pin the edge cases: "a%%b" gives "ab", a
    // lone trailing '%' is dropped, the blanks of LEAD leave only "x", a value that expands to
    // blanks alone counts as no value, and a key that is absent is null either way.
    struct Case {
        const TCHAR* key;
        const TCHAR* expanded;
        const TCHAR* absolute;
    } cases[] = {
        {_T("Specs"), _T("c:\\plant\\specs"), _T("%BASE%specs")},
        {_T("Missing"), _T("%UNDEFINED%x"), _T("%UNDEFINED%x")},
        {_T("Double"), _T("ab"), _T("a%%b")},
        {_T("Unclosed"), _T("50"), _T("50%")},
        {_T("Lead"), _T("x"), _T("%LEAD%x")},
        {_T("Blanks"), _T("<null>"), _T("%BLANKS%")},
        {_T("Nothing"), _T("<null>"), _T("<null>")},
    };
    for (const Case& c : cases) {
        // The file's group is "[Paths]" but it is asked for as "PATHS" and "paths", so group
        // lookup must ignore case.
        EXPECT_EQ(orNull(ov_Ini_get(file, _T("PATHS"), c.key)), c.expanded) << c.key;
        EXPECT_EQ(orNull(ov_Ini_getAbsolute(file, _T("paths"), c.key)), c.absolute) << c.key;
    }
    TCHAR cut[8];
    // With a limit of 5 the expansion "c:\plant\specs" is cut after five characters to "c:\pl";
    // cut has room for 8.
    ov_Alias_expandStr(cut, _T("%BASE%specs"), 5);
    EXPECT_EQ(tstring(cut), _T("c:\\pl"));
    // An alias that was never put answers -2.
    EXPECT_EQ(ov_Alias_get(cut, _T("NOPE"), 7), -2);
    // The alias is deleted in lower case and the call answers 1. The next read then gives the
    // stored text unexpanded, because %BASE% no longer matches anything.
    EXPECT_EQ(ov_Alias_del(_T("base")), 1);
    EXPECT_EQ(orNull(ov_Ini_get(file, _T("Paths"), _T("Specs"))), _T("%BASE%specs"));
}

TEST_F(IniTest, WritesAnswerInTheirOwnSense) {
    const TCHAR* file = _T("X:\\plant.ini");
    // In this sense ov_Ini_set answers 0 on success, while addGroup and removeGroup answer 1 only
    // when they changed something. PUMP already exists because set created "Pump", so adding it
    // answers 0.
    EXPECT_EQ(ov_Ini_set(file, _T("Pump"), _T("Size"), _T("DN50")), 0);
    EXPECT_EQ(ov_Ini_addGroup(file, _T("PUMP")), 0);
    EXPECT_EQ(ov_Ini_addGroup(file, _T("Valve")), 1);
    int status = -1;
    EXPECT_EQ(ov_Ini_setAndVerify(file, _T("Valve"), _T("Type"), _T("Gate"), &status), 1);
    EXPECT_EQ(status, 0);
    // The first removal answers 1; the second finds nothing and answers 0. That leaves Pump as the
    // only group.
    EXPECT_EQ(ov_Ini_removeGroup(file, _T("valve")), 1);
    EXPECT_EQ(ov_Ini_removeGroup(file, _T("valve")), 0);
    EXPECT_EQ(texts(ov_Ini_findAllGroups(file)), std::vector<tstring>{_T("Pump")});

    // After withServer(false) every answer flips to its failure value: set answers 1, addGroup and
    // setGroupEx answer 0, and the readers give null.
    withServer(false);
    EXPECT_EQ(ov_Ini_set(file, _T("Pump"), _T("Size"), _T("DN80")), 1);
    EXPECT_EQ(ov_Ini_addGroup(file, _T("Other")), 0);
    EXPECT_EQ(ov_Ini_get(file, _T("Pump"), _T("Size")), nullptr);
    EXPECT_EQ(ov_Ini_getGroup(file, _T("Pump")), nullptr);
    EXPECT_EQ(ov_Ini_findAllGroups(file), nullptr);
    EXPECT_EQ(ov_Ini_setGroupEx(file, _T("Pump"), NULL), 0);
}

TEST_F(IniTest, GroupsAsFieldLists) {
    writeFile("plant.ini", "[Pump]\nSize = DN50\nEmpty =\nDir = %BASE%p\n[Other]\n");
    ov_Alias_put(_T("BASE"), _T("c:\\"));
    const TCHAR* file = _T("X:\\plant.ini");
    // getGroup skips keys with an empty value (Empty) and expands aliases. getGroupWithNulls keeps
    // "EMPTY=", and getGroupAbsolute leaves "%BASE%p" as written.
    EXPECT_EQ(fields(ov_Ini_getGroup(file, _T("pump"))),
              (std::vector<tstring>{_T("SIZE=DN50"), _T("DIR=c:\\p")}));
    EXPECT_EQ(fields(ov_Ini_getGroupWithNulls(file, _T("Pump"))),
              (std::vector<tstring>{_T("SIZE=DN50"), _T("EMPTY="), _T("DIR=c:\\p")}));
    EXPECT_EQ(fields(ov_Ini_getGroupAbsolute(file, _T("Pump"))),
              (std::vector<tstring>{_T("SIZE=DN50"), _T("DIR=%BASE%p")}));
    // A group with no items gives null rather than an empty list.
    EXPECT_EQ(ov_Ini_getGroup(file, _T("Other")), nullptr);

    writeFile("only.ini", "[G]\nK =\n");
    ov_Ini_reload(_T("X:\\only.ini"));
    // When the only key of a group is empty, getGroup sees no field at all and gives null;
    // getGroupWithNulls still reports the one empty field.
    EXPECT_EQ(ov_Ini_getGroup(_T("X:\\only.ini"), _T("G")), nullptr);
    EXPECT_EQ(fields(ov_Ini_getGroupWithNulls(_T("X:\\only.ini"), _T("G"))),
              std::vector<tstring>{_T("K=")});
}

TEST_F(IniTest, GroupWritersReplaceAndReportEveryField) {
    const TCHAR* file = _T("X:\\plant.ini");
    writeFile("plant.ini", "[Pump]\nOld = 1\n");
    // The fields are given as name, type letter and value, ended by NULL: 'C' takes a text and 'I'
    // an int.
    ov_FldList* list = ov_FldList_create(_T("Size"), 'C', _T("DN80"), _T("Count"), 'I', 3, NULL);
    // setGroupEx replaces the whole group, so "Old" is gone and only SIZE and COUNT remain.
    EXPECT_EQ(ov_Ini_setGroupEx(file, _T("Pump"), list), 1);
    EXPECT_EQ(fields(ov_Ini_getGroup(file, _T("Pump"))),
              (std::vector<tstring>{_T("SIZE=DN80"), _T("COUNT=3")}));
    // updateGroup on a group that does not exist yet creates it and answers 1.
    EXPECT_EQ(ov_Ini_updateGroup(file, _T("Valve"), list), 1);
    EXPECT_EQ(fields(ov_Ini_getGroup(file, _T("Valve"))),
              (std::vector<tstring>{_T("SIZE=DN80"), _T("COUNT=3")}));

    /* onlyExisting writes only keys that have a value */
    ov_FldList* update =
        ov_FldList_create(_T("Size"), 'C', _T("DN100"), _T("New"), 'C', _T("x"), NULL);
    // With the last argument set to 1, Size is rewritten to DN100 but "New" is not added, since
    // Pump had no such key; COUNT keeps its value.
    EXPECT_EQ(ov_Ini_setGroup(file, _T("Pump"), update, 1), 1);
    EXPECT_EQ(fields(ov_Ini_getGroup(file, _T("Pump"))),
              (std::vector<tstring>{_T("SIZE=DN100"), _T("COUNT=3")}));
    /* a field the service refuses (no key) fails the whole call, the others still written */
    ov_FldList* bad =
        ov_FldList_create(_T("A"), 'C', _T("1"), _T(""), 'C', _T("x"), _T("B"), 'C', _T("2"), NULL);
    EXPECT_EQ(ov_Ini_setGroup(file, _T("Bad"), bad, 0), 0);
    EXPECT_EQ(fields(ov_Ini_getGroup(file, _T("Bad"))),
              (std::vector<tstring>{_T("A=1"), _T("B=2")}));
    // A file in a folder that does not exist cannot be written, so the call answers 0.
    EXPECT_EQ(ov_Ini_setGroup(_T("X:\\missing\\none.ini"), _T("G"), list, 0), 0);
    // The writers leave the lists with the test, so each list is destroyed here once all the calls
    // are done.
    ov_FldList_destroy(list);
    ov_FldList_destroy(update);
    ov_FldList_destroy(bad);
}

TEST_F(IniTest, NextIncrementSuffix) {
    const TCHAR* file = _T("X:\\plant.ini");
    // With no matching group at all, the next suffix is "0".
    EXPECT_EQ(tstring(ov_Ini_getNextIncrSuffix(file, _T("PUMP."))), _T("0"));
    writeFile("plant.ini", "[PUMP.1]\n[pump.7]\n[PUMP.X]\n[VALVE.20]\n");
    // The file was already asked for through the service, so it is reloaded before the new groups
    // are expected to show.
    ov_Ini_reload(file);
    // The numeric suffixes under the prefix, case ignored, are 1 and 7, so the answer is 7 + 1 =
    // "8". "PUMP.X" is not a number and "VALVE.20" has another prefix, so neither counts.
    EXPECT_EQ(tstring(ov_Ini_getNextIncrSuffix(file, _T("PUMP."))), _T("8"));
    EXPECT_EQ(tstring(ov_Ini_getNextIncrSuffix(file, _T("TANK."))), _T("0"));
    // The prefix match ignores case and keeps non-numeric suffixes. The names come back in file
    // order, spelled as in the file.
    EXPECT_EQ(texts(ov_Ini_findPrefixGroups(file, _T("pump"))),
              (std::vector<tstring>{_T("PUMP.1"), _T("pump.7"), _T("PUMP.X")}));
    // The suffix is everything after the first dot, and a name without a dot is returned whole.
    EXPECT_EQ(tstring(ov_Ini_getGroupNameSuffix(_T("A.B.C"))), _T("B.C"));
    EXPECT_EQ(tstring(ov_Ini_getGroupNameSuffix(_T("ABC"))), _T("ABC"));
}

TEST_F(IniTest, MainIniFileInTheConfigurationDirectory) {
    writeFile("cfg/ov.ini", "[GENERAL]\nOX = X:\\Plant\n");
    // ov.ini is expected to be found in the configuration directory, here set to the scratch
    // folder's "cfg" as drive X:.
    ov::outside::setCfgDir(L"X:\\Cfg");
    EXPECT_EQ(orNull(ov_Env_getIni(_T("general"), _T("ox"))), _T("X:\\Plant"));
    // setIni answers 0 on success; the new key is then listed after OX, in upper case like the
    // other names.
    EXPECT_EQ(ov_Env_setIni(_T("GENERAL"), _T("ShowModeSelectionGUI"), _T("1")), 0);
    EXPECT_EQ(fields(ov_Env_getIniGroup(_T("GENERAL"))),
              (std::vector<tstring>{_T("OX=X:\\Plant"), _T("SHOWMODESELECTIONGUI=1")}));
}

/* ---- direct file access ---- */

TEST(IniLine, ParseAndGroupName) {
    struct Case {
        const TCHAR* line;
        const TCHAR* key;
        const TCHAR* value;
    } cases[] = {
        {_T("  Colour =  red  "), _T("Colour"), _T("red")},
        {_T("a == b"), _T("a"), _T("b")},
        {_T("path=c:\\x=y"), _T("path"), _T("c:\\x=y")},
        {_T("novalue"), _T("novalue"), _T("")},
    };
    for (const Case& c : cases) {
        TCHAR key[64], value[64];
        ov_Ini_parse(c.line, key, value);
        EXPECT_EQ(tstring(key), c.key) << c.line;
        EXPECT_EQ(tstring(value), c.value) << c.line;
    }
    TCHAR line[] = _T("  [ Pump Data ]  ; x"), name[32];
    // Blanks inside the brackets and a trailing "; x" comment do not end up in the name.
    EXPECT_EQ(ov_Ini_getGroupName(line, name), 1);
    EXPECT_EQ(tstring(name), _T("Pump Data"));
    TCHAR open[] = _T("[Open"), plain[] = _T("x = [y]");
    // A group line without its closing bracket is still accepted as "[Open".
    EXPECT_EQ(ov_Ini_getGroupName(open, name), 1);
    EXPECT_EQ(tstring(name), _T("Open"));
    // A bracket that does not start the line does not make a group: the call answers 0 and empties
    // the name.
    EXPECT_EQ(ov_Ini_getGroupName(plain, name), 0);
    EXPECT_EQ(tstring(name), _T(""));
}

TEST_F(IniTest, GroupLinesAndItemsReadDirectly) {
    std::string longValue(3000, 'v');
    writeFile("plant.ini", "[A]\nx=1\n  [ Pump ]\r\n ; comment\n\n  Size = DN50\nLong=" +
                               longValue + "\nNoValue=\n[B]\ny=2\n");
    const TCHAR* file = _T("X:\\plant.ini");
    tstring longText = ov::os::fromDisk(longValue);
    // The lines are found under "[ Pump ]" asked as "pump", across a CRLF ending. The comment line
    // comes back trimmed and the blank line is dropped. The 3000-character line stays whole and
    // reading stops at "[B]".
    EXPECT_EQ(texts(ov_Ini_getGroupLines(file, _T("pump"), 1)),
              (std::vector<tstring>{_T("; comment"), _T("Size = DN50"), _T("Long=") + longText,
                                    _T("NoValue=")}));
    // Items are parsed key/value pairs, so the comment and the empty NoValue are left out. The
    // long value appears cut to the 2047 characters that fields() reads.
    EXPECT_EQ(fields(ov_Ini_getGroupItems(file, _T("PUMP"))),
              (std::vector<tstring>{_T("SIZE=DN50"), _T("LONG=") + longText.substr(0, 2047)}));
    // A missing group and a missing file both give null.
    EXPECT_EQ(ov_Ini_getGroupLines(file, _T("C"), 1), nullptr);
    EXPECT_EQ(ov_Ini_getGroupLines(_T("X:\\none.ini"), _T("A"), 1), nullptr);
}

/* Runs Python's configparser (strict: repeated groups or keys fail) over the native file and
 * answers its view, one "group<tab>key<tab>value" line per item, or "" when it failed. */
class ConfigParserTest : public IniTest {
protected:
    std::string configParserView(const std::string& relative) {
        writeFile("view.py", "import configparser, sys\n"
                             "c = configparser.ConfigParser(interpolation=None, strict=True,\n"
                             "    delimiters=('=',), comment_prefixes=(';',))\n"
                             "c.optionxform = str\n"
                             "c.read(sys.argv[1], encoding='utf-8-sig')\n"
                             "with open(sys.argv[2], 'w', encoding='utf-8') as out:\n"
                             "    for s in c.sections():\n"
                             "        for k, v in c.items(s, raw=True):\n"
                             "            out.write(s + '\\t' + k + '\\t' + v + '\\n')\n");
        // The script, the ini file and the output all go to Python as full paths inside the
        // scratch folder.
        const tstring words[] = {ov::os::fromDisk(scratch + "/view.py"),
                                 ov::os::fromDisk(scratch + "/" + relative),
                                 ov::os::fromDisk(scratch + "/view.txt")};
        const TCHAR* args[] = {words[0].c_str(), words[1].c_str(), words[2].c_str()};
        TCHAR error[512];
        // The call must answer 1; otherwise the text it put in error is shown with the failure.
        EXPECT_EQ(ov_Sys_createProcessArgv(_T("/usr/bin/python3"), args, 3, 1, error, 512), 1)
            << error;
        return readFile("view.txt");
    }
};

TEST_F(ConfigParserTest, RewritingOneGroupKeepsEveryOtherLineWhole) {
    std::string longValue(2000, 'w');
    writeFile("plant.ini", "; settings\n[Before]\nlong = " + longValue +
                               "\n[Pump]\nOld = 1\nGone = 2\n\n[After]\nname = Ä Ö\n");
    ov_FldList* list = ov_FldList_create(_T("Size"), 'C', _T("DN80"), _T("Count"), 'I', 3,
                                         _T("Note"), 'C', _T("ünïcode"), NULL);
    ASSERT_EQ(ov_Ini_setGroupItems(_T("X:\\plant.ini"), _T("pump"), list), 1);
    // Only the Pump group is rewritten. Its header keeps the file's spelling, items are written as
    // NAME=value without blanks, and the blank line before [After] is kept. The 2000-character
    // line, the leading comment and the non-ASCII text of [After] come through byte for byte.
    EXPECT_EQ(readFile("plant.ini"), "; settings\n[Before]\nlong = " + longValue +
                                         "\n[Pump]\nSIZE=DN80\nCOUNT=3\nNOTE=ünïcode\n\n"
                                         "[After]\nname = Ä Ö\n");
    EXPECT_EQ(configParserView("plant.ini"), "Before\tlong\t" + longValue +
                                                 "\nPump\tSIZE\tDN80\nPump\tCOUNT\t3\n"
                                                 "Pump\tNOTE\tünïcode\nAfter\tname\tÄ Ö\n");
    /* a missing group goes to the end, a missing file is created */
    ASSERT_EQ(ov_Ini_setGroupItems(_T("X:\\new.ini"), _T("Valve"), list), 1);
    // A created file holds just the group, followed by one empty line.
    EXPECT_EQ(readFile("new.ini"), "[Valve]\nSIZE=DN80\nCOUNT=3\nNOTE=ünïcode\n\n");
    EXPECT_EQ(configParserView("new.ini"),
              "Valve\tSIZE\tDN80\nValve\tCOUNT\t3\nValve\tNOTE\tünïcode\n");
    /* only the ini files are left in the folder */
    std::vector<tstring> left = texts(ov_Dir_list(_T("X:\\*.ini")));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<tstring>{_T("X:\\new.ini"), _T("X:\\plant.ini")}));
    // A file in a folder that does not exist cannot be created, so the call answers 0.
    EXPECT_EQ(ov_Ini_setGroupItems(_T("X:\\no folder\\a.ini"), _T("G"), list), 0);
    /* a file that cannot be read is not replaced by its one new group */
    if (geteuid() != 0) {
        // Mode 0200 lets the owner write but not read. The rewrite must then answer 0, and after
        // the mode is restored, [Before] must still be in the file.
        chmod((scratch + "/plant.ini").c_str(), 0200);
        EXPECT_EQ(ov_Ini_setGroupItems(_T("X:\\plant.ini"), _T("Pump"), list), 0);
        chmod((scratch + "/plant.ini").c_str(), 0644);
        EXPECT_NE(readFile("plant.ini").find("[Before]"), std::string::npos);
    }
    ov_FldList_destroy(list);
}

/* A byte order mark an editor left in front hides no group from reading or rewriting, and
 * stays in front. */
TEST_F(ConfigParserTest, AByteOrderMarkInFrontHidesNoGroup) {
    // The three bytes EF BB BF are the UTF-8 byte order mark in front of the first group line.
    writeFile("bom.ini", "\xEF\xBB\xBF[Pump]\nOld = 1\n[After]\nx = 2\n");
    EXPECT_EQ(texts(ov_Ini_getGroupLines(_T("X:\\bom.ini"), _T("pump"), 0)),
              (std::vector<tstring>{_T("Old = 1")}));
    ov_FldList* list = ov_FldList_create(_T("Size"), 'C', _T("DN80"), NULL);
    ASSERT_EQ(ov_Ini_setGroupItems(_T("X:\\bom.ini"), _T("pump"), list), 1);
    ov_FldList_destroy(list);
    // The rewritten file keeps the mark in front of "[Pump]", and [After] is unchanged.
    EXPECT_EQ(readFile("bom.ini"), "\xEF\xBB\xBF[Pump]\nSIZE=DN80\n\n[After]\nx = 2\n");
    EXPECT_EQ(configParserView("bom.ini"), "Pump\tSIZE\tDN80\nAfter\tx\t2\n");
}

TEST_F(IniTest, TwoProcessesRewritingOneFileLoseNothing) {
    writeFile("plant.ini", "[Keep]\nk = 1\n");
    const int rounds = 100;
    // Both processes run the same loop, each rewriting its own group 100 times in the same file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const TCHAR* group = child == 0 ? _T("Child") : _T("Parent");
    int failures = 0;
    for (int i = 1; i <= rounds; i++) {
        ov_FldList* list = ov_FldList_create(_T("Round"), 'I', i, NULL);
        failures += ov_Ini_setGroupItems(_T("X:\\plant.ini"), group, list) == 1 ? 0 : 1;
        ov_FldList_destroy(list);
    }
    if (child == 0)
        _exit(failures);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures, 0);
    std::string text = readFile("plant.ini");
    EXPECT_NE(text.find("[Keep]\nk = 1\n"), std::string::npos) << text;
    // Each group must end on its last round, "ROUND=100". If a rewrite by one process had been
    // based on a read taken before the other's write, that group would be missing or stale, and
    // [Keep] must survive too.
    std::string last = "]\nROUND=" + std::to_string(rounds) + "\n";
    EXPECT_NE(text.find("[Child" + last), std::string::npos) << text;
    EXPECT_NE(text.find("[Parent" + last), std::string::npos) << text;
}

TEST(IniConsole, DisplayError) {
    testing::internal::CaptureStdout();
    // Four lines are printed without a final newline, and the answer is the number of characters
    // printed.
    int printed = ov_Ini_displayError(_T("a.ini"), _T("G"), _T("K"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error reading Ini File\nFile Name a.ini\nGroup Name G\nVariable Name K");
    EXPECT_EQ(printed, static_cast<int>(out.size()));
}
