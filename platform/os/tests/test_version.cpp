/* Tests of version records, the user's language and the operating-system version. */
#include <vector>

#include "os_module.h"
#include "os_path.h"
#include "os_version.h"
#include "scratch.h"

using namespace ov::os;

class Version : public ScratchTest {
protected:
    // The tests change the language and the OS version, so the facts are reset before the scratch
    // folder is torn down.
    void TearDown() override {
        resetSystemFacts();
        ScratchTest::TearDown();
    }
};

/* The test module's file as a Windows path. */
static tstring testModuleFile() {
    // Loads the module only to learn its file path, then frees it.
    HMODULE module = LoadLibrary(_T("ov_testmod"));
    TCHAR file[512] = {0};
    GetModuleFileName(module, file, 512);
    FreeLibrary(module);
    return file;
}

TEST_F(Version, RecordsWrittenByTheBuildAreRead) {
    tstring file = testModuleFile();
    // Starting the handle at 9 shows that the call overwrites it with 0.
    DWORD handle = 9;
    DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    // A buffer one byte smaller than the size that was reported is refused.
    EXPECT_FALSE(GetFileVersionInfo(file.c_str(), 0, size - 1, block.data()));
    ASSERT_TRUE(GetFileVersionInfo(file.c_str(), 0, size, block.data()));

    void* part = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), _T("\\"), &part, &length));
    // 52 bytes is the size of VS_FIXEDFILEINFO, which is thirteen DWORDs.
    ASSERT_EQ(length, 52u);
    const VS_FIXEDFILEINFO* fixed = static_cast<VS_FIXEDFILEINFO*>(part);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, (8u << 16) | 11u);
    EXPECT_EQ(fixed->dwFileVersionLS, (7u << 16) | 60u);
    EXPECT_EQ(fixed->dwProductVersionMS, (8u << 16) | 11u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    ASSERT_TRUE(VerQueryValue(block.data(), _T("\\VarFileInfo\\Translation"), &part, &length));
    ASSERT_EQ(length, 8u);
    const DWORD* translations = static_cast<DWORD*>(part);
    // Each entry holds the language in the low word and the code page in the high word. So
    // 0x04B00409 is reached in the string queries as "040904B0".
    EXPECT_EQ(translations[0], 0x04B00409u);
    EXPECT_EQ(translations[1], 0x04E40407u);

    struct Case {
        const TCHAR* query;
        const TCHAR* text;
    } cases[] = {
        {_T("\\StringFileInfo\\040904B0\\FileVersion"), _T("8, 11, 7, 60")},
        {_T("\\StringFileInfo\\040704e4\\companyname"), _T("Plant Tools \"Test\"")},
        {_T("\\StringFileInfo\\040904B0\\ProductVersion"), _T("8.11")},
        {_T("\\StringFileInfo\\040904B0\\Comments"), NULL},    /* not in the record */
        {_T("\\StringFileInfo\\040C04B0\\FileVersion"), NULL}, /* translation not listed */
        {_T("\\StringFileInfo\\040904B0FileVersion"), NULL},   /* malformed */
    };
    // A query must succeed exactly when it has expected text. The returned length counts the
    // terminator. The lowercase "040704e4\\companyname" query is expected to match regardless of
    // case.
    for (const Case& c : cases) {
        BOOL found = VerQueryValue(block.data(), c.query, &part, &length);
        EXPECT_EQ(found != FALSE, c.text != NULL) << toDisk(c.query);
        if (found && c.text) {
            EXPECT_EQ(tstring(static_cast<TCHAR*>(part)), tstring(c.text));
            EXPECT_EQ(length, _tcslen(c.text) + 1);
        }
    }
}

TEST_F(Version, FilesWithoutARecordHaveNone) {
    writeFile("plain.dll", "MZ not an ELF file");
    // The file was written as "plain.dll" but is asked for as "PLAIN.DLL", so the lookup is
    // expected to ignore case.
    tstring file = fromDisk(scratch) + _T("\\PLAIN.DLL");
    EXPECT_EQ(GetFileVersionInfoSize(file.c_str(), NULL), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(_T("C:\\missing.dll"), NULL), 0u);
    char block[64];
    EXPECT_FALSE(GetFileVersionInfo(file.c_str(), 0, sizeof block, block));
    void* part;
    UINT length;
    EXPECT_FALSE(VerQueryValue(block, _T("\\"), &part, &length));
}

// The defaults expected are language 0x0409 and, after a reset, major version 10.
TEST_F(Version, LanguageAndOperatingSystemFacts) {
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    setUserDefaultLanguage(0x0407);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    setOsVersion(6, 1, 7601, _T("Service Pack 1"));
    OSVERSIONINFOEX ex;
    ex.dwOSVersionInfoSize = sizeof ex;
    // GetVersionEx takes the base struct. dwOSVersionInfoSize tells it that the extended struct
    // was passed.
    ASSERT_TRUE(GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&ex)));
    EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(ex.dwMajorVersion, 6u);
    EXPECT_EQ(ex.dwMinorVersion, 1u);
    EXPECT_EQ(ex.dwBuildNumber, 7601u);
    EXPECT_EQ(tstring(ex.szCSDVersion), tstring(_T("Service Pack 1")));
    OSVERSIONINFO basic;
    // A size that matches neither struct is refused.
    basic.dwOSVersionInfoSize = 3;
    EXPECT_FALSE(GetVersionEx(&basic));
    resetSystemFacts();
    basic.dwOSVersionInfoSize = sizeof basic;
    ASSERT_TRUE(GetVersionEx(&basic));
    EXPECT_EQ(basic.dwMajorVersion, 10u);
}
