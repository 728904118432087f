/* os_gdi.h - fonts, device contexts and the measuring of text, without a screen.
 *
 * A font is its logical-font record (LOGFONT) and nothing more: no font file is read.
 * Text is measured from a fixed table of character widths of this platform's own, so a
 * layout comes out the same on every machine:
 *  - the em of a font is -lfHeight for a negative height, lfHeight * 5 / 6 for a positive
 *    one, and 12 pixels for 0; its cell height is a positive lfHeight as given, else
 *    em + em / 5; its descent is cell / 5 and its ascent the rest of the cell;
 *  - a character's advance is its width in the table (thousandths of an em; a fixed-pitch
 *    font gives every character 600, a wide East Asian character takes a whole em), made
 *    a tenth wider for a weight of 600 or more, and scaled by lfWidth / (the font's width of
 *    'x') when lfWidth is set;
 *  - a text's width is the sum of its advances times the em, in pixels, rounded once at the
 *    end.
 * A device context draws nothing either: it holds the selected font (the system font at
 * the start) and answers measurements. The screen has 96 pixels an inch.
 *
 * Process-wide state; all functions are safe to call from several threads. */
#pragma once

#include "os_export.h"
#include "os_window.h"

struct HDC__;
typedef struct HDC__* HDC;

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define RUSSIAN_CHARSET 204

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

/* GetStockObject. */
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

/* GetDeviceCaps. */
#define LOGPIXELSX 88
#define LOGPIXELSY 90

/* The description of a font. */
typedef struct tagLOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    TCHAR lfFaceName[LF_FACESIZE];
} LOGFONT;

/* What GetTextMetrics reports. */
typedef struct tagTEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    TCHAR tmFirstChar;
    TCHAR tmLastChar;
    TCHAR tmDefaultChar;
    TCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRIC;

#ifdef __cplusplus
extern "C" {
#endif

/* A new font with this description (the face name cut to 31 characters and terminated).
 * The caller deletes it with DeleteObject. NULL for a NULL record. */
OV_OS_API HFONT CreateFontIndirect(const LOGFONT* description);
/* The same from the fields one by one. */
OV_OS_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                           DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                           DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                           DWORD pitchAndFamily, LPCTSTR faceName);
/* The stock fonts (SYSTEM_FONT: "System", bold, 16 pixels high; DEFAULT_GUI_FONT:
 * "MS Shell Dlg", 8 points). They live for the process; deleting them does nothing. NULL
 * for another index. */
OV_OS_API HGDIOBJ GetStockObject(int index);
/* Copies the description of a font into buffer when size is at least sizeof(LOGFONT) and
 * answers sizeof(LOGFONT); with a NULL buffer answers that size. 0 for anything that is not
 * a live font or a buffer too small. */
OV_OS_API int GetObject(HGDIOBJ object, int size, void* buffer);
/* Deletes a font made here. FALSE for anything else, for a stock font and for a font
 * selected into a device context (as Windows refuses to delete it). */
OV_OS_API BOOL DeleteObject(HGDIOBJ object);

/* A device context for a window (NULL: the screen), holding the system font. NULL for a
 * dead window. Give it back with ReleaseDC. */
OV_OS_API HDC GetDC(HWND window);
/* A device context like the given one (NULL: the screen); give it back with DeleteDC. */
OV_OS_API HDC CreateCompatibleDC(HDC like);
/* Gives back a device context of GetDC; 1 when done, 0 for another handle. */
OV_OS_API int ReleaseDC(HWND window, HDC context);
/* Deletes a device context of CreateCompatibleDC. */
OV_OS_API BOOL DeleteDC(HDC context);
/* Selects a font into a device context and answers the one selected before; NULL for a
 * dead context or an object that is not a live font. */
OV_OS_API HGDIOBJ SelectObject(HDC context, HGDIOBJ object);

/* The size of the first count characters of text in the context's font: its width and the
 * font's cell height. FALSE, size unchanged, for a dead context, a NULL text or size, or a
 * negative count. */
OV_OS_API BOOL GetTextExtentPoint32(HDC context, LPCTSTR text, int count, SIZE* size);
/* The metrics of the context's font. FALSE for a dead context or a NULL record. */
OV_OS_API BOOL GetTextMetrics(HDC context, TEXTMETRIC* metrics);
/* 96 for LOGPIXELSX and LOGPIXELSY, 0 for another index or a dead context. */
OV_OS_API int GetDeviceCaps(HDC context, int index);
/* number * numerator / denominator, rounded half away from zero, in 64 bits; -1 for a zero
 * denominator or a result outside 32 bits. */
OV_OS_API int MulDiv(int number, int numerator, int denominator);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Test hook: deletes every font and device context made so far. */
OV_OS_API void resetGdi();

} // namespace ov::os
