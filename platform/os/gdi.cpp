/* gdi.cpp - fonts, device contexts and text measured from a fixed table (os_gdi.h). */
#include "os_gdi.h"

#include <map>
#include <mutex>

namespace {

/* Advances of the printable ASCII characters, ' ' to '~', in thousandths of an em. */
const int kAsciiAdvance[95] = {
    280, 280, 360, 560, 560, 880, 670,  190, 330, 330, 390, 580, 280,
    330, 280, 280,                                                    /*  !"#$%&'()*+,-./ */
    560, 560, 560, 560, 560, 560, 560,  560, 560, 560,                /* 0-9 */
    280, 280, 580, 580, 580, 560, 1000,                               /* :;<=>?@ */
    670, 670, 720, 720, 670, 610, 780,  720, 280, 500, 670, 560, 830, /* A-M */
    720, 780, 670, 780, 720, 670, 610,  720, 670, 940, 670, 670, 610, /* N-Z */
    280, 280, 280, 470, 560, 330,                                     /* [\]^_` */
    560, 560, 500, 560, 560, 280, 560,  560, 220, 220, 500, 220, 830, /* a-m */
    560, 560, 560, 560, 330, 500, 280,  560, 500, 720, 500, 500, 500, /* n-z */
    330, 260, 330, 580,                                               /* {|}~ */
};
// Advance for characters above '~' that are not wide; the width of a wide character is one full
// em.
const int kOtherAdvance = 560;
const int kWideAdvance = 1000;
const int kFixedAdvance = 600;
const int kDefaultEm = 12;
const int kScreenPixelsPerInch = 96;
const LONG kSystemFontHeight = 16;
const int kGuiFontPoints = 8;
const int kPointsPerInch = 72;

const TCHAR* const kFixedFaces[] = {_T("Courier"), _T("Courier New"), _T("Lucida Console"),
                                    _T("Consolas")};

/* Handles are numbers from these bases, never used twice. */
const uintptr_t kFirstFont = 0x20000, kSystemFont = 0x1FFFE, kGuiFont = 0x1FFFF;
// Fonts and contexts are numbered in separate ranges, so a font key is never also a context key
// while the counters stay in range.
const uintptr_t kFirstContext = 0x30000;

// A context's currently selected font, and whether GetDC made it (released by ReleaseDC) or
// CreateCompatibleDC did (freed by DeleteDC).
struct Context {
    HGDIOBJ font;
    bool fromWindow;
};

LOGFONT describe(LONG height, LONG weight, const TCHAR* face) {
    LOGFONT f = {};
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied; the zeroed struct keeps the terminator.
    _tcsncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

/* The stock fonts are made with the state, so they are always there. */
struct GdiState {
    GdiState() {
        fonts[kSystemFont] = describe(kSystemFontHeight, FW_BOLD, _T("System"));
        // MulDiv(8, 96, 72) rounds 768 / 72 = 10.67 to 11, so the GUI font has lfHeight -11, an em
        // of 11 pixels.
        fonts[kGuiFont] = describe(-MulDiv(kGuiFontPoints, kScreenPixelsPerInch, kPointsPerInch),
                                   FW_NORMAL, _T("MS Shell Dlg"));
    }
    // The one mutex guards both maps and both counters; every entry point below takes it before
    // touching them.
    std::mutex lock;
    uintptr_t nextFont = kFirstFont, nextContext = kFirstContext;
    std::map<uintptr_t, LOGFONT> fonts;
    std::map<uintptr_t, Context> contexts;
};

GdiState& gdiState() {
    // Built on first use, so the stock fonts exist before any handle is looked up.
    static GdiState s;
    return s;
}

bool isStock(uintptr_t font) {
    return font == kSystemFont || font == kGuiFont;
}

uintptr_t key(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

bool isWide(unsigned long c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

bool isFixedPitch(const LOGFONT& f) {
    if ((f.lfPitchAndFamily & 3) == FIXED_PITCH)
        return true;
    for (const TCHAR* face : kFixedFaces)
        if (_tcsicmp(face, f.lfFaceName) == 0)
            return true;
    return false;
}

/* A character's advance in thousandths of an em, before weight and width. */
int advance(const LOGFONT& f, TCHAR c) {
    unsigned long code = static_cast<unsigned long>(c);
    // A narrow TCHAR may be signed; masking keeps bytes above 0x7F in 0x80..0xFF instead of a huge
    // value.
    if (sizeof(TCHAR) == 1)
        code &= 0xFF;
    // Control characters take no width.
    if (code < 0x20)
        return 0;
    // Wide characters are tested before pitch, so they take a full em even in a fixed-pitch font.
    if (isWide(code))
        return kWideAdvance;
    if (isFixedPitch(f))
        return kFixedAdvance;
    // Here code is 0x20..0x7E, so code - ' ' indexes 0..94 of the table.
    return code <= '~' ? kAsciiAdvance[code - ' '] : kOtherAdvance;
}

int emOf(const LOGFONT& f) {
    // A negative height is the em itself; a positive one is a cell height, so 16 gives an em of 16
    // * 5 / 6 = 13; zero gives 12.
    if (f.lfHeight < 0)
        return -f.lfHeight;
    if (f.lfHeight > 0)
        return f.lfHeight * 5 / 6;
    return kDefaultEm;
}

LONG cellOf(const LOGFONT& f) {
    // With a negative or zero height the cell is the em plus a fifth of it: -16 gives 19, 0 gives
    // 14.
    return f.lfHeight > 0 ? f.lfHeight : emOf(f) + emOf(f) / 5;
}

/* Pixels of a sum of advances, rounded once. */
LONG pixels(const LOGFONT& f, long long thousandths) {
    long long numerator, denominator;
    // A set width is the pixel width of 'x': "Hi" sums 720 + 220 = 940 thousandths, and with width
    // 7 that is (6580 + 250) / 500 = 13 pixels.
    if (f.lfWidth > 0) {
        numerator = thousandths * f.lfWidth;
        denominator = advance(f, _T('x'));
    } else {
        bool bold = f.lfWeight >= FW_SEMIBOLD;
        // Otherwise the em scales the sum, bold adding a tenth: "Hi" at em 13 gives (122200 +
        // 5000) / 10000 = 12 pixels, or 13 when bold.
        numerator = thousandths * emOf(f) * (bold ? 11 : 10);
        denominator = 10000;
    }
    return static_cast<LONG>((numerator + denominator / 2) / denominator);
}

/* Copies the font selected into a live context; false for a dead context. */
bool fontOf(HDC context, LOGFONT* font) {
    // The font is copied out under the lock, so measuring afterwards needs no lock.
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto c = s.contexts.find(key(context));
    if (c == s.contexts.end())
        return false;
    auto f = s.fonts.find(key(c->second.font));
    if (f == s.fonts.end())
        return false;
    *font = f->second;
    return true;
}

HDC newContext(GdiState& s, bool fromWindow) {
    uintptr_t k = s.nextContext++;
    // Each new context starts with the system font selected.
    s.contexts[k] = Context{reinterpret_cast<HGDIOBJ>(kSystemFont), fromWindow};
    return reinterpret_cast<HDC>(k);
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* description) {
    if (!description)
        return NULL;
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    uintptr_t k = s.nextFont++;
    LOGFONT& f = s.fonts[k] = *description;
    // Terminates the face name even when the caller's description left none.
    f.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(k);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName) {
    LOGFONT f = {height,
                 width,
                 escapement,
                 orientation,
                 weight,
                 static_cast<BYTE>(italic),
                 static_cast<BYTE>(underline),
                 static_cast<BYTE>(strikeOut),
                 static_cast<BYTE>(charSet),
                 static_cast<BYTE>(outPrecision),
                 static_cast<BYTE>(clipPrecision),
                 static_cast<BYTE>(quality),
                 static_cast<BYTE>(pitchAndFamily),
                 {}};
    if (faceName)
        _tcsncpy(f.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&f);
}

HGDIOBJ GetStockObject(int index) {
    if (index == SYSTEM_FONT)
        return reinterpret_cast<HGDIOBJ>(kSystemFont);
    if (index == DEFAULT_GUI_FONT)
        return reinterpret_cast<HGDIOBJ>(kGuiFont);
    return NULL;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto f = s.fonts.find(key(object));
    if (f == s.fonts.end())
        return 0;
    // A NULL buffer asks only for the size; a buffer too small for a LOGFONT gives 0 and is not
    // written.
    if (!buffer)
        return sizeof(LOGFONT);
    if (size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    *static_cast<LOGFONT*>(buffer) = f->second;
    return sizeof(LOGFONT);
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    uintptr_t k = key(object);
    // Stock fonts and fonts selected into any live context are not deleted; FALSE is returned and
    // the font stays.
    if (isStock(k) || !s.fonts.count(k))
        return FALSE;
    for (auto& [handle, context] : s.contexts)
        if (key(context.font) == k)
            return FALSE;
    s.fonts.erase(k);
    return TRUE;
}

HDC GetDC(HWND window) {
    // A NULL window is accepted; a window that IsWindow rejects gets no context.
    if (window && !IsWindow(window))
        return NULL;
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    return newContext(s, true);
}

HDC CreateCompatibleDC(HDC) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    return newContext(s, false);
}

int ReleaseDC(HWND, HDC context) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto c = s.contexts.find(key(context));
    // Only contexts from GetDC are released here; one from CreateCompatibleDC stays and gives 0,
    // just as DeleteDC refuses GetDC contexts.
    if (c == s.contexts.end() || !c->second.fromWindow)
        return 0;
    s.contexts.erase(c);
    return 1;
}

BOOL DeleteDC(HDC context) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto c = s.contexts.find(key(context));
    if (c == s.contexts.end() || c->second.fromWindow)
        return FALSE;
    s.contexts.erase(c);
    return TRUE;
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto c = s.contexts.find(key(context));
    // Only known fonts can be selected; on failure nothing changes, otherwise the previous font is
    // returned so the caller can select it back.
    if (c == s.contexts.end() || !s.fonts.count(key(object)))
        return NULL;
    HGDIOBJ before = c->second.font;
    c->second.font = object;
    return before;
}

BOOL GetTextExtentPoint32(HDC context, LPCTSTR text, int count, SIZE* size) {
    LOGFONT f;
    // count gives the characters measured, so no terminator is read; zero gives width 0 and the
    // cell height.
    if (!text || !size || count < 0 || !fontOf(context, &f))
        return FALSE;
    long long thousandths = 0;
    for (int i = 0; i < count; i++)
        thousandths += advance(f, text[i]);
    size->cx = pixels(f, thousandths);
    size->cy = cellOf(f);
    return TRUE;
}

BOOL GetTextMetrics(HDC context, TEXTMETRIC* metrics) {
    LOGFONT font;
    if (!metrics || !fontOf(context, &font))
        return FALSE;
    TEXTMETRIC m = {};
    m.tmHeight = cellOf(font);
    // The cell is split a fifth below the baseline and the rest above; for lfHeight -16 that is
    // height 19, descent 3, ascent 16 and internal leading 3.
    m.tmDescent = m.tmHeight / 5;
    m.tmAscent = m.tmHeight - m.tmDescent;
    m.tmInternalLeading = m.tmHeight - emOf(font);
    m.tmAveCharWidth = pixels(font, advance(font, _T('x')));
    m.tmMaxCharWidth = pixels(font, kWideAdvance); /* a wide East Asian character */
    // A weight of 0 is reported as FW_NORMAL, which pixels also measures as not bold.
    m.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = kScreenPixelsPerInch;
    m.tmFirstChar = _T(' ');
    m.tmLastChar = static_cast<TCHAR>(sizeof(TCHAR) == 1 ? 0xFF : 0xFFFF);
    m.tmDefaultChar = _T('?');
    m.tmBreakChar = _T(' ');
    m.tmItalic = font.lfItalic;
    m.tmUnderlined = font.lfUnderline;
    m.tmStruckOut = font.lfStrikeOut;
    m.tmPitchAndFamily = font.lfPitchAndFamily;
    m.tmCharSet = font.lfCharSet;
    *metrics = m;
    return TRUE;
}

int GetDeviceCaps(HDC context, int index) {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.contexts.count(key(context)))
        return 0;
    // Only the two pixels-per-inch indexes have a value; any other index, or a dead context, gives
    // 0.
    return index == LOGPIXELSX || index == LOGPIXELSY ? kScreenPixelsPerInch : 0;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    // Rounds half away from zero: MulDiv(-7, 1, 2) has magnitude 7 + 1 = 8, halved to 4, and gives
    // -4.
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long result = magnitude / (denominator < 0 ? -static_cast<long long>(denominator)
                                                    : static_cast<long long>(denominator));
    if (negative)
        result = -result;
    // A zero denominator or a result outside int gives -1, which is also a real result such as
    // MulDiv(-1, 1, 1).
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int>(result);
}

namespace ov::os {

void resetGdi() {
    GdiState& s = gdiState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only the stock fonts are kept and every context goes; the counters are not reset, so later
    // handles never repeat earlier ones.
    for (auto it = s.fonts.begin(); it != s.fonts.end();)
        it = isStock(it->first) ? std::next(it) : s.fonts.erase(it);
    s.contexts.clear();
}

} // namespace ov::os
