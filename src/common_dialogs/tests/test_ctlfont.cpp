/* Tests of control fonts: the user's locale and the MfcFont settings of the main ini file. */
#include "dialog_fixture.h"
#include "os_gdi.h"
#include "os_version.h"
#include "ov_cfg.h"
#include "ov_mfc.h"

namespace {

using ov::os::tstring;

// A dialog with a child and a grandchild, all three starting on one 11-pixel MS Sans Serif font,
// so each case can tell which windows the call changed.
class ControlFontTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The ini file each case writes to cfg/ov.ini in the scratch folder is then the one the
        // configuration server reads.
        ov::outside::setCfgDir(L"X:\\cfg");
        dialog =
            CreateWindowEx(0, _T("Dialog"), _T("d"), 0, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
        child = CreateWindowEx(0, _T("Static"), _T("c"), WS_CHILD, 0, 0, 10, 10, dialog, NULL, NULL,
                               NULL);
        grandChild =
            CreateWindowEx(0, _T("Static"), _T("g"), WS_CHILD, 0, 0, 5, 5, child, NULL, NULL, NULL);
        LOGFONT description = {};
        description.lfHeight = -11;
        description.lfWeight = FW_NORMAL;
        _tcscpy(description.lfFaceName, _T("MS Sans Serif"));
        original = CreateFontIndirect(&description);
        for (HWND w : {dialog, child, grandChild})
            SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(original), FALSE);
    }
    // Destroying the dialog takes its child windows with it; the user language goes back to 1033
    // so later tests do not inherit a case's locale.
    void TearDown() override {
        DestroyWindow(dialog);
        ov::os::setUserDefaultLanguage(1033);
        DialogTest::TearDown();
    }
    static LOGFONT fontOf(HWND window) {
        LOGFONT out = {};
        GetObject(reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), sizeof out, &out);
        return out;
    }
    HWND dialog, child, grandChild;
    HFONT original;
};

TEST_F(ControlFontTest, LocaleAndSettings) {
    // Expected from the table: US English with no MfcFont group makes no font; Italic=2 leaves
    // italic off; key names match whatever their case or blanks, and "-14x" reads as -14; a Big5
    // locale without FaceName gets New Ming-Li.
    struct Case {
        LANGID locale;
        const char* ini; /* nullptr: no ov.ini group MfcFont */
        bool made;
        BYTE charSet;
        const TCHAR* face;
        BYTE italic;
        LONG height;
    } cases[] = {
        {1049, nullptr, true, RUSSIAN_CHARSET, _T("MS Sans Serif"), 0, -11},
        {1033, nullptr, false, 0, nullptr, 0, 0},
        {1033, "Italic=2\n", true, ANSI_CHARSET, _T("MS Sans Serif"), 0, -11},
        {1033, "italic = 1\nHeight= -14x\n", true, ANSI_CHARSET, _T("MS Sans Serif"), 1, -14},
        {1028, "FaceName=Plant Face\n", true, CHINESEBIG5_CHARSET, _T("Plant Face"), 0, -11},
        {1028, nullptr, true, CHINESEBIG5_CHARSET, _T("New Ming-Li"), 0, -11},
    };
    for (const Case& c : cases) {
        ov::os::setUserDefaultLanguage(c.locale);
        writeFile("cfg/ov.ini",
                  c.ini ? std::string("[GENERAL]\n[MfcFont]\n") + c.ini : "[GENERAL]\n");
        ov_File_revalidate(_T("X:\\cfg\\ov.ini")); /* the server reads the new file */
        // Dialog and child go back to the original font so a case never measures the font left by
        // the one before; the grandchild is never reset.
        for (HWND w : {dialog, child})
            SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(original), FALSE);
        HFONT font = ov_MfcDlg_setControlFont(dialog);
        SCOPED_TRACE(c.locale);
        // An ASSERT here ends the whole test at the first case whose made-or-not result is wrong.
        ASSERT_EQ(font != NULL, c.made);
        if (!font) {
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), original);
            continue;
        }
        LOGFONT made = fontOf(dialog);
        EXPECT_EQ(made.lfCharSet, c.charSet);
        EXPECT_EQ(tstring(made.lfFaceName), c.face);
        EXPECT_EQ(made.lfItalic, c.italic);
        EXPECT_EQ(made.lfHeight, c.height);
        /* the direct children get it, their own children keep theirs */
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(child, WM_GETFONT, 0, 0)), font);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(grandChild, WM_GETFONT, 0, 0)), original);
        // Each case's font is deleted once checked, since every call hands back a new handle.
        DeleteObject(font);
    }
    // A null dialog makes no font at all.
    EXPECT_EQ(ov_MfcDlg_setControlFont(NULL), nullptr);
}

} // namespace
