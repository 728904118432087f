/* Tests of the registry store: keys, typed values, enumeration, persistence in its file. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "os_registry.h"
#include "os_text.h"
#include "scratch.h"

using namespace ov::os;

// Each test starts from a reset store with OV_REGISTRY_FILE cleared. Tests that need persistence
// name a file in the scratch folder with setRegistryFile; DeletionAndBadHandles names none.
class Registry : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        unsetenv("OV_REGISTRY_FILE");
        resetRegistry();
    }
    void TearDown() override {
        resetRegistry();
        ScratchTest::TearDown();
    }
    /* Sets a text value. */
    static LONG setText(HKEY key, const TCHAR* name, const TCHAR* text) {
        // The size is in bytes and counts the ending NUL; RegSetValueEx's own code is returned for
        // the tests to check.
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>((_tcslen(text) + 1) * sizeof(TCHAR)));
    }
    // Reads at most 256 characters. Any failure, whether a missing value or one too large for buf,
    // gives "<missing>". The text relies on the NUL stored with it.
    static tstring getText(HKEY key, const TCHAR* name) {
        TCHAR buf[256];
        DWORD size = sizeof buf, type = 0;
        if (RegQueryValueEx(key, name, NULL, &type, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS)
            return _T("<missing>");
        return buf;
    }
};

// Written in mixed case here and opened later in other cases, to show that key names match without
// regard to case.
const TCHAR* uninstall = _T("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

TEST_F(Registry, KeysValuesAndEnumerationPersistInTheFile) {
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY key = NULL;
    DWORD disposition = 0;
    // Creates the whole path at once; disposition reports that Plant was new.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (tstring(uninstall) + _T("\\Plant")).c_str(), 0,
                             NULL, 0, KEY_ALL_ACCESS, NULL, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // A quote, a line break and a non-ASCII letter test how the file escapes a text.
    EXPECT_EQ(setText(key, _T("DisplayName"), _T("Plant \"Design\"\n\u00e9")), ERROR_SUCCESS);
    EXPECT_EQ(setText(key, _T("DisplayVersion"), _T("8.11.7")), ERROR_SUCCESS);
    DWORD number = 42;
    // A REG_DWORD takes exactly 4 bytes; DeletionAndBadHandles shows that 2 are refused.
    EXPECT_EQ(RegSetValueEx(key, _T("Count"), 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
              ERROR_SUCCESS);
    // sizeof multi is 6 characters: a, NUL, b, c, NUL, and the literal's own NUL that ends the
    // list.
    const TCHAR multi[] = _T("a\0bc\0");
    EXPECT_EQ(RegSetValueEx(key, _T("List"), 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                            sizeof multi),
              ERROR_SUCCESS);
    const BYTE bytes[] = {0, 1, 0xff};
    // A NULL name sets the key's default value.
    EXPECT_EQ(RegSetValueEx(key, NULL, 0, REG_BINARY, bytes, 3), ERROR_SUCCESS);
    RegCloseKey(key);

    /* read everything back from the file alone */
    resetRegistry();
    // After resetRegistry only the file can supply the keys, so everything read below proves that
    // the file kept it.
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY parent = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                           _T("SOFTWARE\\microsoft\\WINDOWS\\currentversion")
                           _T("\\uninstall"),
                           0, KEY_READ, &parent),
              ERROR_SUCCESS);
    TCHAR name[64];
    DWORD length = 64;
    // Plant is the only subkey. Its length, 5, excludes the NUL, and index 1 is past the end.
    ASSERT_EQ(RegEnumKeyEx(parent, 0, name, &length, NULL, NULL, NULL, NULL), ERROR_SUCCESS);
    EXPECT_EQ(tstring(name), tstring(_T("Plant")));
    EXPECT_EQ(length, 5u);
    length = 64;
    EXPECT_EQ(RegEnumKeyEx(parent, 1, name, &length, NULL, NULL, NULL, NULL), ERROR_NO_MORE_ITEMS);
    ASSERT_EQ(RegOpenKeyEx(parent, name, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(getText(key, _T("displayname")), tstring(_T("Plant \"Design\"\n\u00e9")));
    DWORD type = 0, size = 0;
    // A NULL data buffer asks only for the type and size. "8.11.7" is 6 characters plus the NUL,
    // so the size is 7 * sizeof(TCHAR) bytes.
    ASSERT_EQ(RegQueryValueEx(key, _T("DisplayVersion"), NULL, &type, NULL, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 7 * sizeof(TCHAR));
    TCHAR small[3];
    size = sizeof small;
    // A 3-character buffer is too small; ERROR_MORE_DATA still reports the size needed.
    EXPECT_EQ(RegQueryValueEx(key, _T("DisplayVersion"), NULL, &type,
                              reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7 * sizeof(TCHAR));
    number = 0;
    size = 4;
    ASSERT_EQ(
        RegQueryValueEx(key, _T("Count"), NULL, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 42u);
    TCHAR list[16];
    size = sizeof list;
    ASSERT_EQ(RegQueryValueEx(key, _T("List"), NULL, &type, reinterpret_cast<BYTE*>(list), &size),
              ERROR_SUCCESS);
    // The multi-text comes back whole, with both ending NULs.
    EXPECT_EQ(size, sizeof multi);
    EXPECT_EQ(tstring(list, 6), tstring(multi, 6));
    BYTE got[8];
    size = sizeof got;
    // Values enumerate in the order set: DisplayName, DisplayVersion, Count, List, then the
    // default value at index 4 with an empty name. &(length = 64) resets the name capacity inside
    // the call.
    ASSERT_EQ(RegEnumValue(key, 4, name, &(length = 64), NULL, &type, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(tstring(name), tstring(_T("")));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(got[2], 0xff);
    EXPECT_EQ(RegEnumValue(key, 5, name, &(length = 64), NULL, &type, got, &size),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    RegCloseKey(parent);
    // Each value is saved as a "name"=type:data line.
    EXPECT_NE(readFile("registry.txt").find("\"DisplayVersion\"=sz:8.11.7\n"), std::string::npos);
}

TEST_F(Registry, DeletionAndBadHandles) {
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, _T("Software\\Plant\\Sub"), 0, NULL, 0,
                             KEY_ALL_ACCESS, NULL, &key, NULL),
              ERROR_SUCCESS);
    // The value is set as x and deleted as X, so value names match without regard to case; the
    // second delete finds nothing.
    setText(key, _T("x"), _T("1"));
    EXPECT_EQ(RegDeleteValue(key, _T("X")), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, _T("X")), ERROR_FILE_NOT_FOUND);
    // A key with a subkey cannot be deleted. Sub, which has none, can be, even named in another
    // case.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, _T("Software\\Plant")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, _T("software\\plant\\SUB")), ERROR_SUCCESS);
    /* the handle of a deleted key no longer names a key */
    EXPECT_EQ(setText(key, _T("x"), _T("1")), ERROR_INVALID_HANDLE);
    // Closing the handle still succeeds once; a second close finds it gone.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    HKEY missing = NULL;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, _T("Software\\Plant\\Sub"), 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    // A REG_DWORD given 2 bytes instead of 4 is refused.
    DWORD four = 4;
    EXPECT_EQ(
        RegSetValueEx(HKEY_CURRENT_USER, _T("d"), 0, REG_DWORD, reinterpret_cast<BYTE*>(&four), 2),
        ERROR_INVALID_PARAMETER);
}

/* Keys holding few values and subkeys and keys holding many are found alike, without regard to
 * case, after deletions and when read back from the file. */
TEST_F(Registry, FewAndManyEntriesAreFoundByName) {
    // Each pass makes count values, Name0 up to Name3 or Name19, and as many subkeys SubName0 and
    // on. It then deletes one value and one subkey, naming both in another case.
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    for (int count : {4, 20}) {
        const tstring path = _T("Software\\Entries") + fromDisk(std::to_string(count));
        HKEY key = NULL;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                 &key, NULL),
                  ERROR_SUCCESS);
        for (int i = 0; i < count; i++) {
            const tstring name = _T("Name") + fromDisk(std::to_string(i));
            ASSERT_EQ(setText(key, name.c_str(), name.c_str()), ERROR_SUCCESS);
            HKEY sub = NULL;
            ASSERT_EQ(RegCreateKeyEx(key, (_T("Sub") + name).c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                     NULL, &sub, NULL),
                      ERROR_SUCCESS);
            RegCloseKey(sub);
        }
        ASSERT_EQ(RegDeleteValue(key, _T("NAME1")), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteKey(key, _T("subname0")), ERROR_SUCCESS);
        ASSERT_EQ(setText(key, _T("name2"), _T("again")), ERROR_SUCCESS); // replaces Name2
        RegCloseKey(key);
        // Pass 0 reads the store as changed; pass 1 reads it back from the file alone.
        for (int reread = 0; reread < 2; reread++) {
            if (reread == 1) {
                resetRegistry();
                ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
            }
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key),
                      ERROR_SUCCESS);
            EXPECT_EQ(getText(key, _T("name0")), tstring(_T("Name0")));
            EXPECT_EQ(getText(key, _T("Name1")), tstring(_T("<missing>")));
            EXPECT_EQ(getText(key, _T("NAME2")), tstring(_T("again")));
            // With count 4, last is name3 and its value is Name3: _T("N") + last.substr(1)
            // restores the capital.
            const tstring last = _T("name") + fromDisk(std::to_string(count - 1));
            EXPECT_EQ(getText(key, last.c_str()), _T("N") + last.substr(1));
            TCHAR name[64];
            DWORD length = 64;
            ASSERT_EQ(RegEnumValue(key, 1, name, &length, NULL, NULL, NULL, NULL), ERROR_SUCCESS);
            // In the order made, Name1 gone; a value set again has the name it was set under.
            EXPECT_EQ(tstring(name), tstring(_T("name2")));
            length = 64;
            // count values were set and one deleted, so indices run from 0 to count - 2 and count
            // - 1 is past the end: 3 for count 4.
            EXPECT_EQ(RegEnumValue(key, DWORD(count - 1), name, &length, NULL, NULL, NULL, NULL),
                      ERROR_NO_MORE_ITEMS);
            HKEY sub = NULL;
            // The subkey deleted as subname0 is gone whatever case names it.
            EXPECT_EQ(RegOpenKeyEx(key, _T("SUBNAME0"), 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
            ASSERT_EQ(RegOpenKeyEx(key, (_T("SUB") + last).c_str(), 0, KEY_READ, &sub),
                      ERROR_SUCCESS);
            RegCloseKey(sub);
            RegCloseKey(key);
        }
    }
}

TEST_F(Registry, BadOrUnwritableFilesAreRefused) {
    // A dword given two bytes makes the whole file refused, so key A is not taken from it.
    writeFile("bad.txt", "OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:01,02\n");
    EXPECT_FALSE(setRegistryFile(scratch + "/bad.txt"));
    HKEY key = NULL;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A key name with a NUL would enumerate as the empty name, which opens the key itself
    // again: a walk of the keys would never end.
    writeFile("nul.txt", std::string("OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A\0B]\n", 39));
    EXPECT_FALSE(setRegistryFile(scratch + "/nul.txt"));
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A file without the OV REGISTRY heading is refused.
    writeFile("other.txt", "something else\n");
    EXPECT_FALSE(setRegistryFile(scratch + "/other.txt"));
    // A file in a folder that does not exist is accepted, but the first change cannot be written:
    // the result is ERROR_WRITE_FAULT, and no key A is left.
    ASSERT_TRUE(setRegistryFile(scratch + "/missing/folder/reg.txt"));
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
        ERROR_WRITE_FAULT);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

/* A file the store cannot read whole (an unknown heading, a hand-typed line, a key outside
 * the roots) is reported, its keys are not half taken, and no change writes over it. */
TEST_F(Registry, AFileNotReadWholeIsReportedAndNeverWrittenOver) {
    const std::string good = "OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software\\Plant]\n"
                             "\"Path\"=sz:C:\\\\plant\n";
    // Each text is the good file spoilt once, or a file that is not a store file at all; the
    // problem names the line where reading stopped.
    const struct {
        std::string text, problem;
    } cases[] = {
        {"OV REGISTRY 2\n[HKEY_LOCAL_MACHINE\\Software\\Plant]\n", "line 1: not the heading"},
        {good + "Path=C:\\other\n", "line 4: not a value line"},
        {good + "[HKEY_NOWHERE\\Software]\n", "line 4: a key outside the four roots"},
        {"OV REGISTRY 1\n\"Path\"=sz:x\n", "line 2: a value before the first key"},
        {"", "the file is empty"},
    };
    for (const auto& c : cases) {
        writeFile("registry.txt", c.text);
        EXPECT_FALSE(setRegistryFile(scratch + "/registry.txt")) << c.problem;
        // registryProblem begins with the file's path, ": " and the problem.
        EXPECT_EQ(registryProblem().find(scratch + "/registry.txt: " + c.problem), 0u)
            << registryProblem();
        HKEY key = NULL;
        // The Plant key from the good lines is not taken either.
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, KEY_READ, &key),
                  ERROR_FILE_NOT_FOUND);
        // Until a readable file is named, every change in any root is refused with
        // ERROR_REGISTRY_CORRUPT, and the file keeps its text.
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\New"), 0, NULL, 0,
                                 KEY_ALL_ACCESS, NULL, &key, NULL),
                  ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(setText(HKEY_CURRENT_USER, _T("x"), _T("1")), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(readFile("registry.txt"), c.text);
    }
}

/* Lines saved with CR LF and a byte order mark before the heading, as an editor may leave
 * them, read as the store wrote them; a change keeps every key. */
TEST_F(Registry, CrLfLinesAndAByteOrderMarkAreRead) {
    // CR LF lines, a blank line between keys, and @ for the default value; the dword bytes
    // 01,00,00,00 read as 1.
    writeFile("registry.txt",
              "\xEF\xBB\xBFOV REGISTRY 1\r\n[HKEY_LOCAL_MACHINE\\Software\\Plant]\r\n"
              "\"Path\"=sz:C:\\\\plant\r\n\r\n[HKEY_CURRENT_USER\\Software\\Plant]\r\n"
              "@=dword:01,00,00,00\r\n");
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt")) << registryProblem();
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(getText(key, _T("Path")), _T("C:\\plant"));
    // The change rewrites the file. Reading it again shows the old value, the added value and the
    // HKEY_CURRENT_USER key all kept.
    EXPECT_EQ(setText(key, _T("Added"), _T("yes")), ERROR_SUCCESS);
    RegCloseKey(key);
    resetRegistry();
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(getText(key, _T("Path")), _T("C:\\plant"));
    EXPECT_EQ(getText(key, _T("Added")), _T("yes"));
    RegCloseKey(key);
    DWORD number = 0, size = 4;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, _T("Software\\Plant"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, NULL, NULL, NULL, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    RegCloseKey(key);
}

/* A key name the file cannot hold on its line is refused; value names and texts of any
 * characters read back from the file as they were given. */
TEST_F(Registry, NamesAreKeptAsGivenOrRefused) {
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, NULL, 0, KEY_ALL_ACCESS,
                             NULL, &key, NULL),
              ERROR_SUCCESS);
    const std::string before = readFile("registry.txt");
    // A line break, a CR followed by ']', and a tab in a key name are each refused, and the file
    // stays unchanged.
    for (const TCHAR* bad : {_T("Software\\A\nB"), _T("Software\\A\r]"), _T("Tab\there")}) {
        HKEY refused = NULL;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, bad, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                 &refused, NULL),
                  ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(readFile("registry.txt"), before);
    // These value names look like file syntax (a quote, a line break followed by a key heading, @,
    // =sz:, backslashes) or hold non-ASCII letters; each is also set as its own text.
    const TCHAR* const names[] = {_T("a\"b"),
                                  _T("x\n[HKEY_CURRENT_USER\\Evil]"),
                                  _T("@"),
                                  _T("=sz:"),
                                  _T("back\\slash\\"),
                                  _T("\u00e9t\u00e9")};
    for (const TCHAR* name : names)
        ASSERT_EQ(setText(key, name, name), ERROR_SUCCESS);
    RegCloseKey(key);
    resetRegistry();
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt")) << registryProblem();
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const TCHAR* name : names)
        EXPECT_EQ(getText(key, name), tstring(name));
    RegCloseKey(key);
    // The heading text inside a value name made no key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, _T("Evil"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

/* A process that read the store earlier changes the file as another process left it: the
 * other's keys stay, and its reads see them. */
TEST_F(Registry, AChangeIsMadeOnTheFileAsItIsOnDisk) {
    // This store has read the file before another writer appends Software\Other to it.
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, NULL, 0, KEY_ALL_ACCESS,
                             NULL, &key, NULL),
              ERROR_SUCCESS);
    writeFile("registry.txt", readFile("registry.txt") +
                                  "[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"Owner\"=sz:theirs\n");
    // The change is made on the file as it now is on disk, so Owner stays and Software\Other can
    // be opened.
    EXPECT_EQ(setText(key, _T("Mine"), _T("1")), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string text = readFile("registry.txt");
    EXPECT_NE(text.find("\"Owner\"=sz:theirs\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Mine\"=sz:1\n"), std::string::npos) << text;
    HKEY other = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Other"), 0, KEY_READ, &other),
              ERROR_SUCCESS);
    EXPECT_EQ(getText(other, _T("Owner")), _T("theirs"));
    RegCloseKey(other);
}

/* Processes writing one store file at once each find all their keys in it at the end. */
TEST_F(Registry, ProcessesWritingAtOnceKeepEachOthersKeys) {
    const int kWriters = 3, kKeysEach = 5;
    const std::string file = scratch + "/registry.txt";
    std::vector<pid_t> writers;
    // Each child resets the store it inherited, names the same file and makes 5 keys. It leaves
    // through _exit, which runs no exit handlers of the test program, with status 0 only if every
    // step succeeded.
    for (int w = 0; w < kWriters; w++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            resetRegistry();
            bool ok = setRegistryFile(file);
            for (int k = 0; k < kKeysEach && ok; k++) {
                tstring name = _T("Software\\Writer") + fromDisk(std::to_string(w)) + _T("\\Key") +
                               fromDisk(std::to_string(k));
                HKEY key = NULL;
                ok = RegCreateKeyEx(HKEY_LOCAL_MACHINE, name.c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                    NULL, &key, NULL) == ERROR_SUCCESS &&
                     setText(key, _T("v"), _T("1")) == ERROR_SUCCESS;
                RegCloseKey(key);
            }
            _exit(ok ? 0 : 1);
        }
        writers.push_back(child);
    }
    // Each child must exit normally with 0; a fresh read of the file must then hold all 3 × 5
    // keys.
    for (pid_t child : writers) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    resetRegistry();
    ASSERT_TRUE(setRegistryFile(file)) << registryProblem();
    for (int w = 0; w < kWriters; w++)
        for (int k = 0; k < kKeysEach; k++) {
            tstring name = _T("Software\\Writer") + fromDisk(std::to_string(w)) + _T("\\Key") +
                           fromDisk(std::to_string(k));
            HKEY key = NULL;
            EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_READ, &key),
                      ERROR_SUCCESS)
                << toDisk(name);
            EXPECT_EQ(getText(key, _T("v")), _T("1"));
            RegCloseKey(key);
        }
}

/* A program that takes no lock (an editor) saving the store's file while a batch holds it,
 * in place or by a rename, keeps its save: the batch's changes are made again on it. */
TEST_F(Registry, AnEditorsSaveDuringABatchIsKept) {
    const char* const ways[] = {"in place", "by rename"};
    // Each way starts from a reset store and a newly written file holding Old.
    for (const char* way : ways) {
        resetRegistry();
        writeFile("registry.txt", "OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software\\Plant]\n"
                                  "\"Old\"=sz:kept\n");
        ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
        {
            // The changes below are made inside the batch, and commit writes them.
            RegistryBatch batch;
            for (int k = 0; k < 3; k++) {
                HKEY key = NULL;
                const tstring name = _T("Software\\Plant\\Key") + fromDisk(std::to_string(k));
                ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, name.c_str(), 0, NULL, 0,
                                         KEY_ALL_ACCESS, NULL, &key, NULL),
                          ERROR_SUCCESS);
                EXPECT_EQ(setText(key, _T("Mine"), _T("1")), ERROR_SUCCESS);
                RegCloseKey(key); /* closed before the batch writes */
            }
            HKEY plant = NULL;
            ASSERT_EQ(
                RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Plant"), 0, KEY_ALL_ACCESS, &plant),
                ERROR_SUCCESS);
            EXPECT_EQ(RegDeleteValue(plant, _T("Old")), ERROR_SUCCESS);
            RegCloseKey(plant);
            // The editor's save is what is on disk now, plus Software\Other.
            const std::string saved = readFile("registry.txt") +
                                      "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                      "\"Owner\"=sz:theirs\n";
            if (std::string(way) == "in place") {
                writeFile("registry.txt", saved);
            } else {
                // By rename, the file is replaced by another instead of being written in place.
                writeFile("editor.tmp", saved);
                ASSERT_EQ(
                    rename((scratch + "/editor.tmp").c_str(), (scratch + "/registry.txt").c_str()),
                    0);
            }
            // commit makes the batch's three keys and the removal of Old again on the saved file.
            EXPECT_EQ(batch.commit(), ERROR_SUCCESS) << way;
        }
        // Either way, the saved Owner and the batch's keys are both in the file, and Old is
        // absent.
        const std::string text = readFile("registry.txt");
        EXPECT_NE(text.find("\"Owner\"=sz:theirs\n"), std::string::npos) << way << text;
        for (int k = 0; k < 3; k++)
            EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Plant\\Key" + std::to_string(k) +
                                "]\n\"Mine\"=sz:1\n"),
                      std::string::npos)
                << way << text;
        EXPECT_EQ(text.find("\"Old\""), std::string::npos) << way << text;
    }
}

/* A change that cannot be written says the system's reason. */
TEST_F(Registry, AWriteThatFailsSaysTheSystemsReason) {
    // The folder does not exist, so the write fails with the system's text for ENOENT.
    ASSERT_TRUE(setRegistryFile(scratch + "/missing/registry.txt"));
    HKEY key = NULL;
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
        ERROR_WRITE_FAULT);
    EXPECT_EQ(registryWriteFailure(), "No such file or directory");
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
        ERROR_SUCCESS);
    // A successful write clears the reason.
    EXPECT_EQ(registryWriteFailure(), "");
    // A read-only file fails with the system's text for EACCES.
    chmod((scratch + "/registry.txt").c_str(), 0444);
    EXPECT_EQ(setText(key, _T("v"), _T("1")), ERROR_WRITE_FAULT);
    EXPECT_EQ(registryWriteFailure(), "Permission denied");
    RegCloseKey(key);
}
