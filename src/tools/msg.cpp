/* msg.cpp - single messages: the translation decision, the translator's answer, layout
 * codes, escapes and padding (see ov_msg.h). */
#include "ov_msg.h"

#include "cfg_bridge.h"
#include "os_msgbox.h"
#include "os_text.h"
#include "ov_ini.h"
#include "ov_str.h"

enum {
    kTranslatedSize = 257, /* 256 characters and the terminator */
    kFormattedSize = 260,  /* 259 characters and the terminator */
    kPaddedSize = 256,     /* 255 characters and the terminator */
    kEscapeSize = 512      /* the escape pass works on at most 511 characters */
};

static TCHAR translatedText[kTranslatedSize];
static TCHAR formattedText[kFormattedSize];

/* The translation decision of the process, made on the first ov_Msg call. */
static bool firstCall = true;
static bool debugLanguage = false;
static bool translationOff = false;
/* Set while the translator is being asked: a message wanted on the way there (an
 * allocation failure, say) is given untranslated instead of asking again. */
static bool translating = false;

const TCHAR* ov_Msg(const char* defaultText, const char* key, int format) {
    ov::os::tstring text = ov::os::fromCodePage(defaultText);
    ov::os::tstring wideKey = ov::os::fromCodePage(key);
    return ov_Msg_translate(text.c_str(), wideKey.c_str(), format);
}

/* Reads the language settings once and decides whether texts are translated. Returns the
 * translator when translation stays on (the caller releases it), else NULL. */
static IMsgTranslator* decideTranslation() {
    firstCall = false;
    const TCHAR* debug = ov_Env_getIni(_T("GENERAL"), _T("LANGUAGE_DEBUG"));
    debugLanguage = debug && ov_Str_cmpi(debug, _T("0")) != 0;
    const TCHAR* language = ov_Env_getIni(_T("GENERAL"), _T("LANGUAGE"));
    if (!debugLanguage && (!language || ov_Str_ncmpi(language, _T("ENG"), 3) == 0)) {
        translationOff = true;
        return NULL;
    }
    IMsgTranslator* translator = ov_CfgServer_getTranslator();
    if (!translator) {
        translationOff = true;
        MessageBox(NULL,
                   _T("Unable to create an instance of the Message Translator.\nMake sure this ")
                   _T("component (OXApplication2.dll) is installed and registered correctly."),
                   _T("Message Translator Error"), MB_ICONEXCLAMATION | MB_OK);
    }
    return translator;
}

/* The translator's non-empty answer for the message into translatedText; false when there
 * is no translator or no answer. */
static bool askTranslator(IMsgTranslator* translator, const TCHAR* defaultText, const TCHAR* key,
                          int format) {
    BSTR text = ov_Bstr_fromText(defaultText);
    BSTR wideKey = ov_Bstr_fromText(key);
    BSTR answer = NULL;
    short formatIndex = static_cast<short>(format == 0 ? 0 : format - 1);
    bool found = text && wideKey &&
                 SUCCEEDED(translator->Translate(&text, &wideKey, &formatIndex, &answer)) &&
                 SysStringLen(answer) > 0;
    if (found)
        ov_Str_ncpy(translatedText, ov_Bstr_toText(answer).c_str(), kTranslatedSize - 1);
    SysFreeString(answer);
    SysFreeString(wideKey);
    SysFreeString(text);
    return found;
}

const TCHAR* ov_Msg_translate(const TCHAR* defaultText, const TCHAR* key, int format) {
    if (!defaultText)
        defaultText = _T("");
    bool translated = false;
    if (!translationOff && !translating) {
        translating = true;
        IMsgTranslator* translator = firstCall ? decideTranslation() : ov_CfgServer_getTranslator();
        if (translator) {
            translated = askTranslator(translator, defaultText, key, format);
            translator->Release();
        }
        translating = false;
    }
    if (!translated)
        ov_Str_ncpy(translatedText, ov_Msg_format(defaultText, format), kTranslatedSize - 1);
    return translatedText;
}

const TCHAR* ov_Msg_format(const TCHAR* text, int format) {
    static const TCHAR* const layouts[] = {_T("%s "),   _T("\n%s"),   _T("\n%s "),  _T("%s\n"),
                                           _T("%s \n"), _T("\n%s\n"), _T("\n%s \n")};
    TCHAR copy[kEscapeSize];
    _sntprintf(copy, kEscapeSize, _T("%s"), text ? text : _T(""));
    ov_Msg_scanEsc(copy);
    const TCHAR* layout = (format >= 2 && format <= 8) ? layouts[format - 2] : _T("%s");
    _sntprintf(formattedText, kFormattedSize, layout, copy);
    return formattedText;
}

static int isOctalDigit(TCHAR c) {
    return c >= _T('0') && c <= _T('9');
}

TCHAR* ov_Msg_scanEsc(TCHAR* text) {
    if (!text)
        return NULL;
    TCHAR* out = text;
    for (const TCHAR* in = text; *in;) {
        if (*in != _T('\\')) {
            *out++ = *in++;
            continue;
        }
        in++;
        switch (*in) {
        case 0:
            continue; /* a backslash at the end is dropped */
        case _T('"'):
        case _T('\''):
        case _T('\\'):
            *out++ = *in++;
            continue;
        case _T('a'):
            *out++ = 7;
            in++;
            continue;
        case _T('b'):
            *out++ = 8;
            in++;
            continue;
        case _T('f'):
            *out++ = 12;
            in++;
            continue;
        case _T('n'):
            *out++ = 10;
            in++;
            continue;
        case _T('r'):
            *out++ = 13;
            in++;
            continue;
        case _T('t'):
            *out++ = 9;
            in++;
            continue;
        default:
            break;
        }
        if (isOctalDigit(*in)) {
            /* every decimal digit counts as a base-8 digit, as the old tables were written */
            unsigned value = 0;
            for (int n = 0; n < 3 && isOctalDigit(*in); n++)
                value = value * 8 + static_cast<unsigned>(*in++ - _T('0'));
            *out++ = static_cast<TCHAR>(value);
            continue;
        }
        in++; /* an unknown escape is dropped with its character */
    }
    *out = 0;
    return text;
}

int ov_Msg_setFormat(int code) {
    return (code >= 1 && code <= 7) ? code + 1 : 1;
}

const TCHAR* ov_Msg_pad(const TCHAR* defaultText, const TCHAR* key, int format, int width) {
    static TCHAR padded[kPaddedSize];
    ov_Str_ncpy(padded, ov_Msg_translate(defaultText, key, format), kPaddedSize - 1);
    if (width >= 1)
        ov_Str_pad(padded, width < kPaddedSize - 1 ? width : kPaddedSize - 1);
    return padded;
}

const TCHAR* ov_MsgDBCols(const TCHAR* text, int format) {
    return ov_Msg(ov::os::toCodePage(text).c_str(), "DBCols", format);
}
