/* Tests of fonts, device contexts and text measured from the fixed width table. The
 * expected sizes are worked out by hand from the table in os_gdi.h, so they hold on every
 * machine. */
#include <gtest/gtest.h>

#include "os_gdi.h"
#include "os_text.h"

using namespace ov::os;

namespace {

class Gdi : public ::testing::Test {
protected:
    void SetUp() override {
        resetGdi();
        dc = GetDC(NULL);
    }
    void TearDown() override {
        ReleaseDC(NULL, dc);
        resetGdi();
    }
    LOGFONT font(LONG height, LONG weight = FW_NORMAL, const TCHAR* face = _T("Arial")) {
        LOGFONT f = {};
        f.lfHeight = height;
        f.lfWeight = weight;
        _tcscpy(f.lfFaceName, face);
        return f;
    }
    /* The width of text in a new font made from f. */
    LONG width(const LOGFONT& f, const TCHAR* text) {
        HFONT made = CreateFontIndirect(&f);
        HGDIOBJ old = SelectObject(dc, made);
        SIZE size = {-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32(dc, text, static_cast<int>(_tcslen(text)), &size));
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(made));
        return size.cx;
    }
    HDC dc;
};

TEST_F(Gdi, TextExtentsComeFromTheTable) {
    /* "Pipe": P 670 + i 220 + p 560 + e 560 = 2010 thousandths of an em. */
    struct Case {
        LOGFONT f;
        const TCHAR* text;
        LONG width;
    } cases[] = {
        {font(-100), _T("Pipe"), 201},
        {font(-10), _T("Pipe"), 20},            /* 20.1 rounds down */
        {font(-100, FW_BOLD), _T("Pipe"), 221}, /* a tenth wider: 221.1 */
        {font(-10, FW_NORMAL, _T("Courier New")), _T("Pipe"), 24},
        {font(120), _T("W"), 94},       /* a cell of 120 has an em of 100 */
        {font(0), _T("mm"), 20},        /* the default em of 12: 19.92 */
        {font(-20), _T("_, \x01"), 22}, /* a control character has no width */
        {font(-100), _T(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(width(c.f, c.text), c.width) << toDisk(c.text);
    LOGFONT narrow = font(-100);
    narrow.lfWidth = 10; /* 'x' 10 pixels wide: every advance scaled by 10 / 500 */
    EXPECT_EQ(width(narrow, _T("Pipe")), 40);
#ifdef _UNICODE
    EXPECT_EQ(width(font(-20), L"\x4E2D\x6587"), 40); /* wide East Asian characters: an em */
    EXPECT_EQ(width(font(-100), L"\x00E9"), 56);      /* other characters */
#endif
}

TEST_F(Gdi, MetricsAndStockFonts) {
    TEXTMETRIC m;
    ASSERT_TRUE(GetTextMetrics(dc, &m)); /* a new context holds the system font */
    EXPECT_EQ(m.tmHeight, 16);
    EXPECT_EQ(m.tmWeight, FW_BOLD);

    LOGFONT f = font(-10, FW_NORMAL);
    f.lfItalic = 1;
    f.lfCharSet = RUSSIAN_CHARSET;
    HFONT made = CreateFontIndirect(&f);
    SelectObject(dc, made);
    ASSERT_TRUE(GetTextMetrics(dc, &m));
    EXPECT_EQ(m.tmHeight, 12);
    EXPECT_EQ(m.tmAscent, 10);
    EXPECT_EQ(m.tmDescent, 2);
    EXPECT_EQ(m.tmInternalLeading, 2);
    EXPECT_EQ(m.tmAveCharWidth, 5);
    EXPECT_EQ(m.tmMaxCharWidth, 10);
    EXPECT_EQ(m.tmItalic, 1);
    EXPECT_EQ(m.tmCharSet, RUSSIAN_CHARSET);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, _T("Pipe"), 2, &size)); /* the first two only */
    EXPECT_EQ(size.cx, 9);                                       /* 890 thousandths of 10 */
    EXPECT_EQ(size.cy, 12);

    /* A font in use cannot be deleted; stock fonts never are. */
    EXPECT_FALSE(DeleteObject(made));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(made));
    EXPECT_FALSE(DeleteObject(made));
    EXPECT_EQ(SelectObject(dc, made), nullptr); /* a dead font is refused */
    EXPECT_FALSE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));

    LOGFONT gui;
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui - 1, &gui), 0);
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui),
              static_cast<int>(sizeof gui));
    EXPECT_EQ(gui.lfHeight, -11); /* 8 points at 96 pixels an inch */
    EXPECT_EQ(tstring(gui.lfFaceName), tstring(_T("MS Shell Dlg")));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
}

TEST_F(Gdi, RefusedHandlesAndLongFaces) {
    SIZE size = {3, 4};
    EXPECT_FALSE(GetTextExtentPoint32(dc, NULL, 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(dc, _T("a"), -1, &size));
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_EQ(ReleaseDC(NULL, memory), 0); /* not a window's context */
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(GetTextExtentPoint32(memory, _T("a"), 1, &size));
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<uintptr_t>(1))), nullptr);

    HFONT longFace = CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                _T("A face name that is far longer than thirty-one"));
    LOGFONT f;
    ASSERT_EQ(GetObject(longFace, sizeof f, &f), static_cast<int>(sizeof f));
    EXPECT_EQ(_tcslen(f.lfFaceName), 31u);

    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8); /* half away from zero */
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
}

} // namespace
