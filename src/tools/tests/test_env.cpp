/* Tests of session variables, "%NAME%" expansion, the product directories, process start,
 * versions and the process-wide markers, in a scratch folder reached as drive X: with the
 * main ini file in X:\cfg. */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os_env.h"
#include "os_files.h"
#include "os_module.h"
#include "os_registry.h"
#include "os_text.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_sys.h"
#include "server_fixture.h"

namespace fs = std::filesystem;
using ov::os::tstring;

// Walks the list from its start, copies each current text into a vector, then destroys the list,
// so the caller hands over the list and must not use it afterwards.
static std::vector<tstring> texts(ov_StrList* list) {
    std::vector<tstring> result;
    for (int more = ov_StrList_start(list); more; more = ov_StrList_next(list))
        result.push_back(ov_StrList_getCurr(list));
    ov_StrList_destroy(list);
    return result;
}

// Turns a null result into the text "<null>", so EXPECT_EQ can compare results that may be null
// and a failure prints readably instead of building a string from a null pointer.
static tstring orNull(const TCHAR* text) {
    return text ? tstring(text) : tstring(_T("<null>"));
}

// Each test starts with no session variables, an ov.ini that holds only the [GENERAL] header, and
// the configuration folder set to X:\Cfg.
class EnvTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ov_Env_resetSes();
        writeFile("cfg/ov.ini", "[GENERAL]\n");
        ov::outside::setCfgDir(L"X:\\Cfg");
    }
    void TearDown() override {
        ov_Env_resetSes();
        ServerTest::TearDown();
    }
    // Rewrites the whole ini with the header plus the given lines, then reloads it so the new
    // settings are read rather than earlier contents.
    void writeIni(const std::string& general) {
        writeFile("cfg/ov.ini", "[GENERAL]\n" + general);
        ov_Ini_reload(_T("X:\\cfg\\ov.ini"));
    }
};

/* ---- session variables ---- */

TEST_F(EnvTest, SessionVariablesKeepNameAndValueApart) {
    // Returns 1 for a new name and 0 when an existing one is replaced. Names match without case,
    // yet the list keeps the first spelling, "Proj".
    EXPECT_EQ(ov_Env_setSes(_T("Proj"), _T("A1")), 1);
    EXPECT_EQ(orNull(ov_Env_getSes(_T("PROJ"))), _T("A1"));
    EXPECT_EQ(ov_Env_setSes(_T("PROJ"), _T("B2")), 0);
    // The value is kept exactly, blanks and '=' included; the list joins name and value with " =
    // ", which gives "Spaced =  = x =  ".
    EXPECT_EQ(ov_Env_setSes(_T("Spaced"), _T(" = x =  ")), 1);
    EXPECT_EQ(orNull(ov_Env_getSes(_T("spaced"))), _T(" = x =  "));
    EXPECT_EQ(texts(ov_Env_getSesList()),
              (std::vector<tstring>{_T("Proj = B2"), _T("Spaced =  = x =  ")}));
    // An empty value counts as replacing the variable (0), while NULL removes it (1), after which
    // getSes answers null.
    EXPECT_EQ(ov_Env_setSes(_T("spaced"), _T("")), 0);
    EXPECT_EQ(ov_Env_setSes(_T("spaced"), NULL), 1);
    EXPECT_EQ(ov_Env_getSes(_T("Spaced")), nullptr);
    ov_Env_resetSes();
    EXPECT_EQ(ov_Env_getSes(_T("Proj")), nullptr);
    EXPECT_EQ(texts(ov_Env_getSesList()), std::vector<tstring>{});
}

// Names are looked up in the session, the ini (whose own %TAG% is expanded through the alias) and
// the environment. The cases show that "%%" gives one '%', an unknown name gives nothing, names
// match without case, an unclosed "%OX" at the end still expands, and a lone trailing '%' is
// dropped.
TEST_F(EnvTest, ExpansionFromSessionIniAndEnvironment) {
    ov_Env_setSes(_T("OX"), _T("d:\\plant\\"));
    writeIni("Proj = P%TAG%\n");
    ov_Alias_put(_T("TAG"), _T("42"));
    ov::os::setEnvironment(_T("OV_TEST_HOME"), _T("/home/x"));
    struct Case {
        const TCHAR* text;
        const TCHAR* expanded;
    } cases[] = {
        {_T("%OX%bin;%%"), _T("d:\\plant\\bin;%")},
        {_T("a%NOBODY_KNOWS%b"), _T("ab")},
        {_T("%proj%-%OV_TEST_HOME%"), _T("P42-/home/x")},
        {_T("x%OX"), _T("xd:\\plant\\")},
        {_T("100%"), _T("100")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Env_expandStr(c.text)), c.expanded) << c.text;
    tstring longText(600, _T('a'));
    // The result is capped at 511 characters: 600 'a' come back as the first 511.
    EXPECT_EQ(tstring(ov_Env_expandStr(longText.c_str())), longText.substr(0, 511));
    // pos points at the '%' (index 1). The value of OX is answered and pos moves to 5, the 'y'
    // after the closing '%'. A second call starting at 'y', which is not a '%', answers "" and
    // leaves pos at 5.
    int pos = 1;
    EXPECT_EQ(tstring(ov_Env_expandVar(_T("x%OX%y"), &pos)), _T("d:\\plant\\"));
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(tstring(ov_Env_expandVar(_T("x%OX%y"), &pos)), _T(""));
    EXPECT_EQ(pos, 5);
    // The environment variable and the alias are removed so later tests do not see them.
    ov::os::removeEnvironment(_T("OV_TEST_HOME"));
    ov_Alias_del(_T("TAG"));
}

// Blanks around each piece are trimmed. " ; " yields an empty piece, while ";;" with nothing
// between yields none, and a trailing ';' adds nothing. A text with no pieces, or NULL, gives a
// null list rather than an empty one.
TEST(EnvText, SplitAtSemicolons) {
    EXPECT_EQ(texts(ov_Env_split(_T(" a ; ;b;"))),
              (std::vector<tstring>{_T("a"), _T(""), _T("b")}));
    EXPECT_EQ(texts(ov_Env_split(_T("c:\\x;;d:\\y"))),
              (std::vector<tstring>{_T("c:\\x"), _T("d:\\y")}));
    EXPECT_EQ(ov_Env_split(_T(";;")), nullptr);
    EXPECT_EQ(ov_Env_split(NULL), nullptr);
}

// Section and key match without case and surrounding quotes are stripped. An empty value and a
// missing file both answer null.
TEST_F(EnvTest, SystemIniReader) {
    writeFile("win.ini", "[Tools]\nEditor = \"vi\"\nEmpty =\n");
    EXPECT_EQ(orNull(ov_Env_getWin(_T("X:\\win.ini"), _T("tools"), _T("EDITOR"))), _T("vi"));
    EXPECT_EQ(ov_Env_getWin(_T("X:\\win.ini"), _T("Tools"), _T("Empty")), nullptr);
    EXPECT_EQ(ov_Env_getWin(_T("X:\\none.ini"), _T("Tools"), _T("Editor")), nullptr);
}

/* ---- directories ---- */

TEST_F(EnvTest, DirectoriesFromSessionAndIni) {
    // Each directory comes back lowercased with a trailing backslash, and the Name variants append
    // the lowercased file name. The session OX set at 351 overrides the ini for the network
    // directory but leaves the local one from OXWS.
    writeIni("OX = X:\\Plant\nOXWS = X:\\Local\nOV_BIN_DIR = X:\\Bin\n");
    TCHAR dir[512];
    EXPECT_EQ(tstring(ov_Sys_getNetDir(dir)), _T("x:\\plant\\"));
    EXPECT_EQ(tstring(ov_Sys_getLocalDir(dir)), _T("x:\\local\\"));
    EXPECT_EQ(tstring(ov_Sys_getBinDir(dir)), _T("x:\\bin\\"));
    EXPECT_EQ(tstring(ov_Sys_getBinName(dir, _T("A.DLL"))), _T("x:\\bin\\a.dll"));
    ov_Env_setSes(_T("OX"), _T("X:\\Session"));
    EXPECT_EQ(tstring(ov_Sys_getNetName(dir, _T("Pipe.DBF"))), _T("x:\\session\\pipe.dbf"));
    EXPECT_EQ(tstring(ov_Sys_getLocalName(dir, _T("a"))), _T("x:\\local\\a"));

    /* the specs directory is kept as a session variable once found */
    EXPECT_EQ(ov_Env_getSes(_T("OXSPECS")), nullptr);
    // With no OXSPECS, the specs folder is derived as <OX>\specs and stored in the session without
    // its backslash, so changing OX afterwards (359) does not move it.
    EXPECT_EQ(tstring(ov_Sys_getSpecDir(dir, NULL)), _T("x:\\session\\specs\\"));
    EXPECT_EQ(orNull(ov_Env_getSes(_T("OXSPECS"))), _T("x:\\session\\specs"));
    ov_Env_setSes(_T("OX"), _T("X:\\Elsewhere"));
    EXPECT_EQ(tstring(ov_Sys_getSpecName(dir, _T("Pipe"), _T("A.dbf"))),
              _T("x:\\session\\specs\\pipe\\a.dbf"));

    // OV_DEV_BIN_DIR wins over OV_BIN_DIR. Once the session OXSPECS is removed, the ini value is
    // used and stored as written ("X:\S") rather than lowercased. An empty subfolder behaves like
    // NULL.
    writeIni("OV_DEV_BIN_DIR = X:\\Dev\nOV_BIN_DIR = X:\\Bin\nOXSPECS=X:\\S\n");
    EXPECT_EQ(tstring(ov_Sys_getBinDir(dir)), _T("x:\\dev\\"));
    ov_Env_setSes(_T("OXSPECS"), NULL);
    EXPECT_EQ(tstring(ov_Sys_getSpecDir(dir, _T(""))), _T("x:\\s\\"));
    EXPECT_EQ(orNull(ov_Env_getSes(_T("OXSPECS"))), _T("X:\\S"));
}

/* Settings and names longer than the 512 places of a directory result are cut to them, with
 * the buffer's last place for the terminator and nothing written beyond. */
TEST_F(EnvTest, LongSettingsAndNamesStayWithinTheBuffer) {
    // nearlyFull has 509 characters, so a trailing backslash still fits in the 511 usable places,
    // but a subfolder of two or three letters pushes the result just past them, testing the cut at
    // its edge.
    const size_t kPlaces = 512;
    const tstring longDir = _T("X:\\") + tstring(600, _T('s'));
    const tstring longSub(600, _T('p'));
    const tstring nearlyFull = _T("X:\\") + tstring(kPlaces - 6, _T('n'));
    struct Case {
        const TCHAR* setting;
        tstring value;
        const TCHAR* subDir;
    } cases[] = {{_T("OXSPECS"), longDir, NULL},
                 {_T("OXSPECS"), _T("X:\\S"), longSub.c_str()},
                 {_T("OXSPECS"), nearlyFull, _T("ab")},
                 {_T("OXSPECS"), nearlyFull, _T("abc")},
                 {_T("OX"), longDir, _T("pipe")}};
    // Both OXSPECS and OX are cleared each round so only the case's own setting drives the result.
    // The last case reaches the specs folder through a long OX.
    for (const Case& c : cases) {
        ov_Env_setSes(_T("OXSPECS"), NULL);
        ov_Env_setSes(_T("OX"), NULL);
        ov_Env_setSes(c.setting, c.value.c_str());
        std::vector<TCHAR> dir(kPlaces + 1, _T('#')); /* one guard place after the buffer */
        ov_Sys_getSpecDir(dir.data(), c.subDir);
        EXPECT_LT(_tcslen(dir.data()), kPlaces) << ov::os::toDisk(c.value);
        EXPECT_EQ(dir[kPlaces], _T('#')) << ov::os::toDisk(c.value);
        // The same buffer is reused here and only the guard place is checked, not the length.
        ov_Sys_getVersionBinName(dir.data(), c.subDir, 0);
        EXPECT_EQ(dir[kPlaces], _T('#')) << ov::os::toDisk(c.value);
    }
}

// With no OX, the network and local directories are empty and the others are relative to the
// current folder X:\. The temp folder is also created there (407).
TEST_F(EnvTest, UnsetNetworkDirectoryMakesEveryDirectoryRelative) {
    ASSERT_TRUE(ov::os::setCurrentFolder(_T("X:\\")));
    TCHAR dir[512];
    EXPECT_EQ(tstring(ov_Sys_getNetDir(dir)), _T(""));
    EXPECT_EQ(tstring(ov_Sys_getLocalDir(dir)), _T(""));
    EXPECT_EQ(tstring(ov_Sys_getTempDir(dir, 0)), _T("oxtmp\\"));
    EXPECT_EQ(tstring(ov_Sys_getSpecDir(dir, NULL)), _T("specs\\"));
    EXPECT_EQ(tstring(ov_Sys_getBinDir(dir)), _T("bin\\"));
    EXPECT_TRUE(existsNative("oxtmp"));
}

// Because tmp/1 already exists, the per-session folder takes 2 and records it in OXSES. The ini
// OXTMP is also stored in the session (415).
TEST_F(EnvTest, PerSessionTempFolderIsOwnedAndKept) {
    writeIni("OX = X:\\Plant\nOXTMP = X:\\Tmp\n");
    fs::create_directories(scratch + "/tmp/1"); /* another process's folder */
    TCHAR dir[512];
    EXPECT_EQ(tstring(ov_Sys_getTempDir(dir, 0)), _T("x:\\tmp\\"));
    EXPECT_EQ(orNull(ov_Env_getSes(_T("OXTMP"))), _T("X:\\Tmp"));
    EXPECT_EQ(tstring(ov_Sys_getTempDir(dir, 1)), _T("x:\\tmp\\2\\"));
    EXPECT_EQ(orNull(ov_Env_getSes(_T("OXSES"))), _T("2"));
    fs::remove_all(scratch + "/tmp/2");
    // tmp/2 was removed just before, so the name request creates it again from the number kept in
    // OXSES.
    EXPECT_EQ(tstring(ov_Sys_getTempName(dir, _T("Work.TXT"), 1)), _T("x:\\tmp\\2\\work.txt"));
    EXPECT_TRUE(existsNative("tmp/2"));

    /* without OXTMP the temp directory is below the local one, and is not kept */
    ov_Env_resetSes();
    writeIni("OX = X:\\Plant\n");
    EXPECT_EQ(tstring(ov_Sys_getTempDir(dir, 0)), _T("x:\\plant\\oxtmp\\"));
    EXPECT_EQ(ov_Env_getSes(_T("OXTMP")), nullptr);
    EXPECT_TRUE(existsNative("plant/oxtmp"));
}

// ACADVER, lowercased, names a subfolder of the bin directory. A file found there is preferred,
// otherwise the plain bin path is answered. A NULL name answers the version folder and creates it
// (443).
TEST_F(EnvTest, VersionBinaries) {
    writeIni("OV_BIN_DIR = X:\\Bin\n");
    writeFile("bin/common.dll", "");
    writeFile("bin/r18/own.dll", "");
    ov_Env_setSes(_T("ACADVER"), _T("R18"));
    TCHAR name[512];
    ov_Sys_getVersionBinName(name, _T("Own.dll"), 1);
    EXPECT_EQ(tstring(name), _T("x:\\bin\\r18\\own.dll"));
    ov_Sys_getVersionBinName(name, _T("Common.dll"), 1);
    EXPECT_EQ(tstring(name), _T("x:\\bin\\common.dll"));
    ov_Env_setSes(_T("ACADVER"), _T("R19"));
    ov_Sys_getVersionBinName(name, NULL, 1);
    EXPECT_EQ(tstring(name), _T("x:\\bin\\r19\\"));
    EXPECT_TRUE(existsNative("bin/r19"));
}

// The setter answers the previous value and stores any nonzero value as 1.
TEST_F(EnvTest, ShowModeSelectionSetting) {
    EXPECT_EQ(ov_Sys_getShowModeSelectGUI(), 0);
    EXPECT_EQ(ov_Sys_setShowModeSelectGUI(5), 0);
    EXPECT_EQ(ov_Sys_getShowModeSelectGUI(), 1);
    EXPECT_EQ(ov_Sys_setShowModeSelectGUI(0), 0);
    EXPECT_EQ(ov_Sys_getShowModeSelectGUI(), 0);
}

/* ---- processes and versions ---- */

TEST_F(EnvTest, ProcessStartWithoutShell) {
    // Success answers 1 and leaves the error buffer empty.
    TCHAR error[256];
    EXPECT_EQ(ov_Sys_createProcess(_T("/bin/true"), NULL, 1, error, 256), 1);
    EXPECT_EQ(tstring(error), _T(""));
    /* a program path with blanks, arguments apart; shell characters are plain text */
    writeFile("my tools/write it", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n");
    chmod((scratch + "/my tools/write it").c_str(), 0755);
    tstring out = ov::os::fromDisk(scratch + "/out.txt");
    // The program path matches the folder "my tools" without case. The argument text is split at
    // blanks, with double quotes grouping "a b", and the script writes each argument followed by
    // '|' into the file named by the first one.
    EXPECT_EQ(ov_Sys_createProcess(_T("X:\\My Tools\\write it"),
                                   (out + _T(" \"a b\" ;rm $HOME")).c_str(), 1, error, 256),
              1)
        << error;
    EXPECT_EQ(readFile("out.txt"), scratch + "/out.txt|a b|;rm|$HOME|");

    // A failure answers 0 with a message that starts with a fixed text and the program path,
    // followed by further detail (474).
    EXPECT_EQ(ov_Sys_createProcess(_T("X:\\no such program"), _T("x"), 1, error, 256), 0);
    tstring text = error;
    EXPECT_EQ(text.rfind(_T("Unable to start the new process:\nX:\\no such program\n"), 0), 0u)
        << text;
    EXPECT_GT(text.size(), _tcslen(_T("Unable to start the new process:\nX:\\no such program\n")));
    TCHAR small[8];
    // An 8-place buffer receives only the first 7 characters plus the terminator.
    EXPECT_EQ(ov_Sys_createProcess(_T("X:\\none"), NULL, 0, small, 8), 0);
    EXPECT_EQ(tstring(small), _T("Unable "));
}

// Each array entry reaches the program as one argument with its quotes and backslashes untouched,
// and a NULL entry becomes an empty argument. A negative count is refused with 0.
TEST_F(EnvTest, ProcessArgumentsPassEachAsOne) {
    writeFile("my tools/write it",
              "#!/bin/sh\nout=\"$1\"; shift; printf '%s|' \"$@\" > \"$out\"\n");
    chmod((scratch + "/my tools/write it").c_str(), 0755);
    tstring out = ov::os::fromDisk(scratch + "/argv.txt");
    const TCHAR* args[] = {out.c_str(), _T("\"x:\\a b\\it's.dwg\""), NULL, _T("\\\" \\\"")};
    TCHAR error[256];
    ASSERT_EQ(ov_Sys_createProcessArgv(_T("X:\\My Tools\\write it"), args, 4, 1, error, 256), 1)
        << error;
    EXPECT_EQ(readFile("argv.txt"), "\"x:\\a b\\it's.dwg\"||\\\" \\\"|");
    EXPECT_EQ(ov_Sys_createProcessArgv(_T("X:\\My Tools\\write it"), args, -1, 1, error, 256), 0);
    EXPECT_EQ(ov_Sys_createProcessArgv(_T("X:\\none"), NULL, 0, 1, error, 256), 0);
    EXPECT_EQ(tstring(error).rfind(_T("Unable to start the new process:\nX:\\none\n"), 0), 0u);
}

// Only modules already loaded in the process answer a version: NULL and the not yet loaded module
// both give null.
TEST_F(EnvTest, VersionOfLoadedModulesOnly) {
    EXPECT_EQ(ov_Sys_getVersionNumber(NULL), nullptr);
    ASSERT_TRUE(fs::exists(ov::os::binDirectory() + "/ov_testmod.so"));
    EXPECT_EQ(ov_Sys_getVersionNumber(_T("ov_testmod")), nullptr);
    HMODULE module = LoadLibrary(_T("ov_testmod"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(orNull(ov_Sys_getVersionNumber(_T("ov_testmod"))), _T("08.11.00.00"));
    FreeLibrary(module);
}

// Starting from an empty registry gives null. After entries exist, a name with no match gives ""
// instead (535).
TEST_F(EnvTest, InstalledProductVersion) {
    ov::os::resetRegistry();
    EXPECT_EQ(ov_Sys_getProductVersion(_T("Plant Tool")), nullptr);
    const TCHAR* base = _T("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    struct Entry {
        const TCHAR* key;
        const TCHAR* name;
        const TCHAR* version;
    } entries[] = {{_T("{1}"), _T("Other"), _T("1.0")},
                   {_T("{2}"), _T("Plant Tool"), _T("18123")},
                   {_T("{3}"), _T("Short One"), _T("7")},
                   {_T("{4}"), _T("A Product Name Longer Than Sixty-Four Characters, As Some Are"),
                    _T("500123")}};
    for (const Entry& e : entries) {
        HKEY key = NULL;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (tstring(base) + e.key).c_str(), 0, NULL, 0,
                                 KEY_ALL_ACCESS, NULL, &key, NULL),
                  ERROR_SUCCESS);
        // REG_SZ sizes are counted in bytes and include the terminator, hence (length + 1) *
        // sizeof(TCHAR).
        RegSetValueEx(key, _T("DisplayName"), 0, REG_SZ, reinterpret_cast<const BYTE*>(e.name),
                      static_cast<DWORD>((_tcslen(e.name) + 1) * sizeof(TCHAR)));
        RegSetValueEx(key, _T("DisplayVersion"), 0, REG_SZ,
                      reinterpret_cast<const BYTE*>(e.version),
                      static_cast<DWORD>((_tcslen(e.version) + 1) * sizeof(TCHAR)));
        RegCloseKey(key);
    }
    // Names match without case, including ones longer than 64 characters. The expectations turn
    // 18123 into 18.23 and 500123 into 500.23, dropping the digit before the last two, while a
    // short value like 7 stays as it is.
    EXPECT_EQ(orNull(ov_Sys_getProductVersion(_T("plant tool"))), _T("18.23"));
    EXPECT_EQ(orNull(ov_Sys_getProductVersion(_T("Short One"))), _T("7"));
    EXPECT_EQ(orNull(ov_Sys_getProductVersion(
                  _T("a product name longer than sixty-four characters, as some are"))),
              _T("500.23"));
    EXPECT_EQ(orNull(ov_Sys_getProductVersion(_T("Nobody"))), _T(""));
    ov::os::resetRegistry();
}

/* ---- markers ---- */

static unsigned int addAll(unsigned int a, unsigned int b, unsigned int c) {
    return a + b + c;
}

TEST(EnvMarkers, SaveMarkerAndTrackHook) {
    // The call answers the name it was given. Later checks compare names without case, and passing
    // 0 ends the marker.
    EXPECT_EQ(tstring(ov_Drawing_IgnoreSaveEvents(_T("C:\\A.dwg"), 1)), _T("C:\\A.dwg"));
    EXPECT_EQ(ov_Drawing_IsSaveIgnored(_T("c:\\a.DWG")), 1);
    EXPECT_EQ(ov_Drawing_IsSaveIgnored(_T("c:\\b.dwg")), 0);
    ov_Drawing_IgnoreSaveEvents(_T("C:\\A.dwg"), 0);
    EXPECT_EQ(ov_Drawing_IsSaveIgnored(_T("C:\\A.dwg")), 0);
    // With no hook set the call answers 0. Setting a hook answers that hook, and the call then
    // forwards its three arguments, giving 1+2+3 = 6. The hook is cleared again so other tests do
    // not see it.
    EXPECT_EQ(ov_RM_callFuncTrackObject(1, 2, 3), 0u);
    EXPECT_EQ(ov_RM_setFuncTrackObject(addAll), addAll);
    EXPECT_EQ(ov_RM_callFuncTrackObject(1, 2, 3), 6u);
    ov_RM_setFuncTrackObject(NULL);
    EXPECT_EQ(ov_RM_callFuncTrackObject(1, 2, 3), 0u);
}
