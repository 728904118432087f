/* ctlfont.cpp - the font of a dialog that suits the user's locale and the site's MfcFont
 * settings. */
#include <stdlib.h>

#include "os_system.h"
#include "ov_fld.h"
#include "ov_ini.h"
#include "ov_mfc.h"
#include "ov_str.h"

enum {
    kValueSize = 256, /* characters of an MfcFont value */
    kTraditionalChinese = 1028,
};

namespace {

struct LocaleFont {
    LCID locale;
    BYTE charSet;
};

/* The character set each user locale needs; Traditional Chinese also changes the face. */
constexpr LocaleFont kLocaleFonts[] = {
    {1026, RUSSIAN_CHARSET},  {1049, RUSSIAN_CHARSET}, {1058, RUSSIAN_CHARSET},
    {1059, RUSSIAN_CHARSET},  {2092, RUSSIAN_CHARSET}, {2115, RUSSIAN_CHARSET},
    {3098, RUSSIAN_CHARSET},  {7194, RUSSIAN_CHARSET}, {1028, CHINESEBIG5_CHARSET},
    {1041, SHIFTJIS_CHARSET}, {1042, HANGUL_CHARSET},  {2052, GB2312_CHARSET}};

bool applyLocale(LCID locale, LOGFONT* font) {
    for (const LocaleFont& entry : kLocaleFonts) {
        if (entry.locale != locale)
            continue;
        font->lfCharSet = entry.charSet;
        if (locale == kTraditionalChinese)
            ov_Str_ncpy(font->lfFaceName, _T("New Ming-Li"), LF_FACESIZE - 1);
        return true;
    }
    return false;
}

/* A decimal integer as the settings write it: leading blanks and a sign, then digits up to
 * the first other character; 0 without digits. */
LONG settingNumber(const TCHAR* text) {
    return static_cast<LONG>(_tcstol(text, NULL, 10));
}

/* Applies one MfcFont setting; keys the font has no field for are ignored. */
void applySetting(const TCHAR* key, const TCHAR* value, LOGFONT* font) {
    LONG number = settingNumber(value);
    bool flag = number == 0 || number == 1;
    if (_tcsicmp(key, _T("Height")) == 0)
        font->lfHeight = number;
    else if (_tcsicmp(key, _T("Width")) == 0)
        font->lfWidth = number;
    else if (_tcsicmp(key, _T("Weight")) == 0)
        font->lfWeight = number;
    else if (_tcsicmp(key, _T("Italic")) == 0 && flag)
        font->lfItalic = static_cast<BYTE>(number);
    else if (_tcsicmp(key, _T("Underline")) == 0 && flag)
        font->lfUnderline = static_cast<BYTE>(number);
    else if (_tcsicmp(key, _T("Strikeout")) == 0 && flag)
        font->lfStrikeOut = static_cast<BYTE>(number);
    else if (_tcsicmp(key, _T("CharSet")) == 0)
        font->lfCharSet = static_cast<BYTE>(number & 0xFF);
    else if (_tcsicmp(key, _T("FaceName")) == 0)
        ov_Str_ncpy(font->lfFaceName, value, LF_FACESIZE - 1);
}

/* Applies the group MfcFont of the main ini file; true when the group exists. */
bool applyIniSettings(LOGFONT* font) {
    ov_FldList* group = ov_Env_getIniGroup(_T("MfcFont"));
    if (!group)
        return false;
    for (ov_FldList_start(group); !ov_FldList_eol(group); ov_FldList_next(group)) {
        TCHAR type = 0;
        ov_FldList_currFldtype(group, &type);
        ov_FldNode* node = ov_FldList_curr(group);
        if (type != _T('C') || !node)
            continue;
        TCHAR value[kValueSize + 1] = {0};
        ov_FldList_currChar(group, value, kValueSize);
        if (node->name)
            applySetting(node->name, value, font);
    }
    ov_FldList_destroy(group);
    return true;
}

} // namespace

HFONT ov_MfcDlg_setControlFont(HWND window) {
    if (!window)
        return NULL;
    LCID locale = GetUserDefaultLCID();
    HFONT current = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    if (!current)
        return NULL;
    LOGFONT font = {};
    bool changed = false;
    if (GetObject(current, sizeof font, &font) == sizeof font)
        changed = applyLocale(locale, &font);
    if (applyIniSettings(&font))
        changed = true;
    if (!changed)
        return NULL;
    HFONT made = CreateFontIndirect(&font);
    if (!made)
        return NULL;
    SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    return made;
}
