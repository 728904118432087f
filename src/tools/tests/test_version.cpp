/* Tests of version texts of module files (the records the build writes into the tools
 * library and the platform's test module), the operating system's generation, and opening
 * a text file in the user's editor. */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "child_process.h"
#include "os_env.h"
#include "os_module.h"
#include "os_text.h"
#include "ov_version.h"
#include "server_fixture.h"

using ov::os::fromDisk;
using ov::os::toDisk;
using ov::os::tstring;

class VersionInfo : public ServerTest {};

// The build's module name has no extension: the record's internal name equals it, and its original
// file name is that name with ".dll" added.
TEST_F(VersionInfo, TheToolsLibraryReadsBackTheRecordTheBuildWrote) {
    tstring module = fromDisk(OV_TOOLS_MODULE);
    CFileVersionInfo info;
    ASSERT_TRUE(info.Create(GetModuleHandle(module.c_str())));
    EXPECT_EQ(toDisk(info.GetFileVersion()), OV_TOOLS_FILE_VERSION);
    EXPECT_EQ(toDisk(info.GetProductVersion()), OV_TOOLS_PRODUCT_VERSION);
    EXPECT_EQ(info.GetText(CFileVersionInfo::InternalName), module);
    EXPECT_EQ(info.GetText(CFileVersionInfo::OriginalFileName), module + _T(".dll"));
    EXPECT_EQ(info.GetText(CFileVersionInfo::Comments), _T("")); /* not in the record */
    EXPECT_EQ(info.GetFixedInfo().dwSignature, 0xFEEF04BDu);
    // In the fixed part the high DWORD carries 1 in its upper half and 0 in its lower, and the low
    // DWORD is the release itself, which the dotted text below repeats.
    EXPECT_EQ(info.GetFixedInfo().dwFileVersionMS, 1u << 16);
    EXPECT_EQ(info.GetFixedInfo().dwFileVersionLS, static_cast<DWORD>(OV_RELEASE));
    tstring dotted = _T("1.0.0.") + fromDisk(std::to_string(OV_RELEASE));
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(module.c_str())), dotted);
    EXPECT_EQ(tstring(ov_Global_getModuleProductVersion(module.c_str())), _T("1.0"));

    // Reset returns the object to its empty state: texts read back empty and the fixed signature
    // reads 0.
    info.Reset();
    EXPECT_EQ(info.GetFileVersion(), _T(""));
    EXPECT_EQ(info.GetFixedInfo().dwSignature, 0u);
}

// Versions come only from modules loaded in this process: the test module reads as empty before
// LoadLibrary and after FreeLibrary, as do a name with no module and NULL.
TEST_F(VersionInfo, ModuleVersionsOnlyOfLoadedModules) {
    /* the test module's record: FileVersion "8, 11, 7, 60", ProductVersion "8.11" */
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(_T("ov_testmod"))), _T(""));
    HMODULE module = LoadLibrary(_T("ov_testmod"));
    ASSERT_NE(module, nullptr);
    // The lookup finds the loaded module although this name differs in case and carries the ".dll"
    // extension.
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(_T("OV_TESTMOD.dll"))), _T("8.11.7.60"));
    EXPECT_EQ(tstring(ov_Global_getModuleProductVersion(_T("ov_testmod"))), _T("8.11"));
    CFileVersionInfo info;
    ASSERT_TRUE(info.Create(module));
    EXPECT_EQ(info.GetText(CFileVersionInfo::CompanyName), _T("Plant Tools \"Test\""));
    FreeLibrary(module);
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(_T("ov_testmod"))), _T(""));
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(_T("no_such_module"))), _T(""));
    EXPECT_EQ(tstring(ov_Global_getModuleFileVersion(NULL)), _T(""));
}

TEST_F(VersionInfo, FilesWithoutAResourceGiveNothing) {
    writeFile("plain.dll", "not a module");
    CFileVersionInfo info;
    EXPECT_FALSE(info.Create(_T("X:\\plain.dll")));
    EXPECT_FALSE(info.Create(_T("X:\\missing.dll")));
    EXPECT_EQ(info.GetFileVersion(), _T(""));
}

TEST_F(VersionInfo, TranslationsAreFoundByLanguageThenByItsLowByte) {
    // Each entry is two WORDs, the first compared with the language; a found entry comes back with
    // the second WORD above the first, so 0x0407, 0x04E4 gives 0x04E40407.
    const WORD table[] = {0x0407, 0x04E4, 0x0809, 0x04B0, 0x0000, 0x04B0};
    struct Case {
        WORD language;
        BOOL primaryOnly;
        BOOL found;
        DWORD entry;
    } cases[] = {
        {0x0407, FALSE, TRUE, 0x04E40407}, {0x0409, FALSE, FALSE, 0},
        {0x0409, TRUE, TRUE, 0x04B00809},  {0x0C07, TRUE, TRUE, 0x04E40407},
        {0x0000, TRUE, TRUE, 0x04B00000},  {0x040C, TRUE, FALSE, 0},
    };
    // Without primaryOnly only an exact language matches; with it the low byte also decides:
    // 0x0C07 shares 07 with 0x0407 and 0x0409 shares 09 with 0x0809, while 0x040C matches nothing
    // and entry reads 0.
    for (const Case& c : cases) {
        DWORD entry = 0;
        EXPECT_EQ(CFileVersionInfo::FindTranslation(table, sizeof table, c.language, &entry,
                                                    c.primaryOnly),
                  c.found)
            << std::hex << c.language;
        EXPECT_EQ(entry, c.entry) << std::hex << c.language;
    }
    DWORD entry = 0;
    // The size is in bytes: 2 bytes hold no whole four-byte entry, so nothing is found.
    EXPECT_FALSE(CFileVersionInfo::FindTranslation(table, 2, 0x0407, &entry, TRUE)); /* no entry */
    EXPECT_FALSE(CFileVersionInfo::FindTranslation(NULL, 8, 0x0407, &entry, TRUE));
}

TEST_F(VersionInfo, OperatingSystemGenerations) {
    struct Case {
        DWORD major, minor;
        std::string expected; /* isVista, isOSWithUACSupport */
    } cases[] = {{6, 0, "1 1"}, {6, 1, "0 1"}, {5, 1, "0 0"}, {10, 0, "0 1"}};
    for (const Case& c : cases) {
        // Each case runs in a child process because the answers are read once per process; the
        // second setOsVersion must not change them, and a change shows up as "then" in the text.
        std::string results = inChildProcess([&] {
            ov::os::setOsVersion(c.major, c.minor, 1, _T(""));
            std::string first = std::to_string(ov_Global_isVista()) + " " +
                                std::to_string(ov_Global_isOSWithUACSupport());
            ov::os::setOsVersion(6, 0, 1, _T("")); /* read once: the answers stay */
            std::string again = std::to_string(ov_Global_isVista()) + " " +
                                std::to_string(ov_Global_isOSWithUACSupport());
            return first == again ? first : first + " then " + again;
        });
        EXPECT_EQ(results, c.expected) << c.major << "." << c.minor;
    }
}

class Editor : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ov::outside::setCfgDir(L"X:\\cfg\\");
        hadEditor = ov::os::getEnvironment(_T("EDITOR"), &savedEditor);
        ov::os::removeEnvironment(_T("EDITOR"));
        /* The editor writes its arguments, one a line, beside itself. */
        writeFile("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" "
                               "\"$0.out\"\n");
        // The script writes a .tmp file and renames it, so editor.sh.out appears only when
        // complete; chmod makes the script runnable.
        chmod((scratch + "/editor.sh").c_str(), 0755);
        writeFile("my notes.txt", "text");
    }
    void TearDown() override {
        if (hadEditor)
            ov::os::setEnvironment(_T("EDITOR"), savedEditor);
        else
            ov::os::removeEnvironment(_T("EDITOR"));
        ServerTest::TearDown();
    }
    /* The editor's arguments, waiting a while for it to write them; "" when it never did. */
    std::string editorArguments() {
        // Polls every 10 milliseconds for at most 500 rounds, about five seconds, since the editor
        // runs apart from the test.
        for (int i = 0; i < 500 && !existsNative("editor.sh.out"); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readFile("editor.sh.out");
    }
    tstring savedEditor;
    bool hadEditor = false;
};

TEST_F(Editor, TheSettingNamesTheEditorAndTheFileIsOneArgument) {
    // The setting's command is split into the program and its extra word, while the path, which
    // holds a space, arrives as one argument spelled as the file on disk.
    writeFile("cfg/ov.ini", "[GENERAL]\nTEXT_EDITOR = X:\\editor.sh --new-window\n");
    ov::os::setEnvironment(_T("EDITOR"), _T("vi")); /* the setting comes first */
    EXPECT_GT(ov_Global_openFileinNotepad(_T("X:\\My Notes.txt")), 32);
    EXPECT_EQ(editorArguments(), "--new-window\n" + scratch + "/my notes.txt\n");
}

TEST_F(Editor, TheEnvironmentNamesTheEditorWithoutASetting) {
    // With no setting, EDITOR alone names the program and the file is its only argument.
    ov::os::setEnvironment(_T("EDITOR"), fromDisk(scratch + "/editor.sh"));
    EXPECT_GT(ov_Global_openFileinNotepad(_T("x:\\my notes.txt")), 32);
    EXPECT_EQ(editorArguments(), scratch + "/my notes.txt\n");
}

TEST_F(Editor, FailuresStartNothing) {
    // Each failure has its own result: 31 with no editor, 2 for an editor that does not exist, 0
    // for a missing file or NULL; above 32 counts as started.
    EXPECT_EQ(ov_Global_openFileinNotepad(_T("X:\\my notes.txt")), 31); /* no editor set */
    ov::os::setEnvironment(_T("EDITOR"), _T("X:\\no-such-editor"));
    EXPECT_EQ(ov_Global_openFileinNotepad(_T("X:\\my notes.txt")), 2);
    ov::os::setEnvironment(_T("EDITOR"), fromDisk(scratch + "/editor.sh"));
    EXPECT_EQ(ov_Global_openFileinNotepad(_T("X:\\unknown.txt")), 0);
    EXPECT_EQ(ov_Global_openFileinNotepad(NULL), 0);
    // The wait gives any started editor time to write; no output file means none of the calls ran
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(existsNative("editor.sh.out"));
}
