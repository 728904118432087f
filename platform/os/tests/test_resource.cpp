/* Tests of module resources written by the build and of dialog templates. */
#include <string>
#include <vector>

#include "os_module.h"
#include "os_resource.h"
#include "os_system.h"
#include "os_wholefile.h"
#include "scratch.h"

using namespace ov::os;

class Resources : public ScratchTest {
protected:
    // A fresh copy of the test module is loaded for every test. The ASSERT stops the test at once
    // when the load fails.
    void SetUp() override {
        ScratchTest::SetUp();
        module = LoadLibrary(_T("ov_testmod"));
        ASSERT_TRUE(module);
    }
    void TearDown() override {
        FreeLibrary(module);
        ScratchTest::TearDown();
    }
    // Reads a resource's bytes into a string, using SizeofResource as the length so that embedded
    // zero bytes are kept. A lookup that fails returns a "<missing>" marker, so the failing
    // comparison prints readable text.
    std::string bytesOf(HMODULE from, LPCTSTR name, LPCTSTR type) {
        HRSRC found = FindResource(from, name, type);
        if (!found)
            return "<missing>";
        const char* data = static_cast<const char*>(LockResource(LoadResource(from, found)));
        return std::string(data, SizeofResource(from, found));
    }
    // Set by SetUp and released by TearDown, so it is valid only inside a test body.
    HMODULE module = NULL;
};

// Each lookup below must return the same 262 bytes. The name is matched regardless of case, and
// the number 7 is reached both as an integer id and as its "#7" string form. MAKEINTRESOURCE(10)
// is the numeric value of RT_RCDATA.
TEST_F(Resources, TableReadsBackByteForByte) {
    std::string expected;
    ASSERT_TRUE(readWholeFile(OV_TEST_RESOURCES "/table.bin", &expected));
    ASSERT_EQ(expected.size(), 262u);
    EXPECT_EQ(bytesOf(module, _T("HELP_TOPICS"), RT_RCDATA), expected);
    EXPECT_EQ(bytesOf(module, _T("help_topics"), RT_RCDATA), expected);
    EXPECT_EQ(bytesOf(module, MAKEINTRESOURCE(7), RT_RCDATA), expected);
    EXPECT_EQ(bytesOf(module, _T("#7"), MAKEINTRESOURCE(10)), expected);
}

// A null result is expected for several cases: an unknown name, an unknown id, a known name under
// the wrong type, and a null name. LoadResource and SizeofResource on a null handle are expected
// to give null and zero.
TEST_F(Resources, MissingResourcesAnswerNull) {
    EXPECT_FALSE(FindResource(module, _T("NO_SUCH_TABLE"), RT_RCDATA));
    EXPECT_FALSE(FindResource(module, MAKEINTRESOURCE(8), RT_RCDATA));
    EXPECT_FALSE(FindResource(module, _T("HELP_TOPICS"), RT_DIALOG));
    EXPECT_FALSE(FindResource(module, NULL, RT_RCDATA));
    /* The test program itself carries no resources. */
    EXPECT_FALSE(FindResource(NULL, _T("HELP_TOPICS"), RT_RCDATA));
    EXPECT_FALSE(LoadResource(module, NULL));
    EXPECT_EQ(SizeofResource(module, NULL), 0u);
}

// LoadString returns the number of characters copied, not counting the terminator. With a
// 4-character buffer, "ov_start" is cut to 3 characters plus the terminator.
TEST_F(Resources, StringTableEntries) {
    TCHAR text[16] = _T("old");
    EXPECT_EQ(LoadString(module, 106, text, 16), 8);
    EXPECT_EQ(tstring(text), _T("ov_start"));
    EXPECT_EQ(LoadString(module, 106, text, 4), 3);
    EXPECT_EQ(tstring(text), _T("ov_"));
    // The expected count comes from fromDisk, so it is the length in the build's character width,
    // which differs between the 8-bit and wide builds.
    EXPECT_EQ(LoadString(module, 107, text, 16), static_cast<int>(fromDisk("Größe").size()));
    EXPECT_EQ(tstring(text), fromDisk("Größe"));
    // A missing string gives 0 and leaves an empty string in the buffer, not the old text.
    EXPECT_EQ(LoadString(module, 108, text, 16), 0);
    EXPECT_EQ(tstring(text), _T(""));
    // An id above 16 bits is expected to find nothing, even though its low 16 bits equal 106.
    EXPECT_EQ(LoadString(module, 106 + 0x10000, text, 16), 0);
}

// An enumeration callback that appends each name to the vector passed through param. An integer id
// is written in decimal; 16 characters hold any 16-bit id. Returning TRUE keeps the enumeration
// going.
static BOOL collect(HMODULE, LPCTSTR, LPTSTR name, LONG_PTR param) {
    auto* names = reinterpret_cast<std::vector<tstring>*>(param);
    if (IS_INTRESOURCE(name)) {
        TCHAR number[16];
        _sntprintf(number, 16, _T("%u"), static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
        names->push_back(number);
    } else {
        names->push_back(name);
    }
    return TRUE;
}

// A module loaded as a data file must expose its resources but no exported functions.
TEST_F(Resources, DataFileHasResourcesAndNoCode) {
    HMODULE data = LoadLibraryEx(_T("ov_testmod"), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(data);
    EXPECT_FALSE(GetProcAddress(data, "ov_testmod_answer"));
    TCHAR file[512] = {0};
    EXPECT_GT(GetModuleFileName(data, file, 512), 0u);
    std::vector<tstring> names;
    EXPECT_TRUE(EnumResourceNames(data, RT_RCDATA, collect, reinterpret_cast<LONG_PTR>(&names)));
    // The expected order lists the named resource before the numbered one.
    EXPECT_EQ(names, (std::vector<tstring>{_T("HELP_TOPICS"), _T("7")}));
    names.clear();
    EXPECT_TRUE(
        EnumResourceNames(data, _T("registry"), collect, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names, std::vector<tstring>{_T("101")});
    // Enumerating a type that is not present fails, and the reason is read back from GetLastError.
    EXPECT_FALSE(EnumResourceNames(data, _T("NONE"), collect, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(data));
    EXPECT_FALSE(LoadLibraryEx(_T("no_such_module"), NULL, LOAD_LIBRARY_AS_DATAFILE));
}

// The template's style flags and each control's style flags are kept as their word names, in the
// order written. The escaped quotes in the caption come back unescaped.
TEST_F(Resources, DialogTemplateFromTheModule) {
    DialogTemplate dialog;
    tstring error;
    ASSERT_TRUE(loadDialogTemplate(module, 134, &dialog, &error)) << toDisk(error);
    EXPECT_EQ(dialog.id, 134);
    EXPECT_EQ(dialog.width, 186);
    EXPECT_EQ(dialog.height, 46);
    EXPECT_EQ(dialog.caption, _T("Busy \"now\""));
    EXPECT_EQ(dialog.fontSize, 8);
    EXPECT_EQ(dialog.fontName, _T("MS Sans Serif"));
    EXPECT_EQ(dialog.style, (std::vector<tstring>{_T("DS_CENTER"), _T("WS_POPUP"), _T("WS_CAPTION"),
                                                  _T("WS_SYSMENU")}));
    ASSERT_EQ(dialog.controls.size(), 2u);
    const DialogControl& text = dialog.controls[0];
    EXPECT_EQ(text.text, _T("Busy"));
    EXPECT_EQ(text.id, 1023);
    EXPECT_EQ(text.windowClass, _T("Static"));
    EXPECT_EQ(text.style, (std::vector<tstring>{_T("SS_LEFT"), _T("WS_VISIBLE")}));
    EXPECT_EQ(text.x, 7);
    EXPECT_EQ(text.width, 172);
    EXPECT_EQ(text.height, -1);
    EXPECT_EQ(dialog.controls[1].windowClass, _T("msctls_trackbar32"));
    // 135 names no dialog in the module, so loading it fails.
    EXPECT_FALSE(loadDialogTemplate(module, 135, &dialog, &error));
}

TEST(DialogTemplate, MalformedTemplatesNameTheLine) {
    const std::string head = "DIALOG 1, 0, 0, 10, 10\nBEGIN\n";
    const struct {
        std::string text, error;
    } cases[] = {
        {"", "line 1: the template has no END"},
        {"\f\n\v\n", "line 3: the template has no END"},
        {"CAPTION \"x\"\n", "line 1: the template starts with DIALOG"},
        {"DIALOG 1, 0, 0, 10\n", "line 1: a comma is expected"},
        {head + "CONTROL \"a\", 1, \"Button\", BS_PUSHBUTTON, 1, 2, 3\nEND\n",
         "line 3: a comma is expected"},
        {head + "CONTROL \"a, 1\nEND\n", "line 3: a text has no closing quote"},
        {head + "CONTROL \"a\", 1, \"Button\", , 1, 2, 3, 4\nEND\n",
         "line 3: a style word is expected"},
        {head + "CAPTION \"late\"\nEND\n", "line 3: \"CAPTION\" is not expected here"},
        {head + "END\nEND\n", "line 4: text follows END"},
        {head + "CONTROL \"a\", 99999999, \"B\", X, 1, 2, 3, 4\nEND\n",
         "line 3: a number is not valid"},
        {head + "CONTROL \"a\", 1, \"B\", X, 1, 2, 3, 4 5\nEND\n",
         "line 3: the statement has too many arguments"},
        {head, "line 3: the template has no END"},
    };
    for (const auto& c : cases) {
        DialogTemplate dialog;
        tstring error;
        EXPECT_FALSE(parseDialogTemplate(c.text, &dialog, &error)) << c.text;
        EXPECT_EQ(toDisk(error), c.error) << c.text;
    }
}
