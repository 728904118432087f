/* msg.cpp - message texts: layout codes, escapes and the translation entry point.
 * Texts are not translated: every message is its default text, laid out by its code. */
#include "ov_msg.h"

#include "os_text.h"

enum {
    kTranslatedSize = 257, /* 256 characters and the terminator */
    kFormattedSize = 260,  /* 259 characters and the terminator */
    kEscapeSize = 512      /* the escape pass works on at most 511 characters */
};

static TCHAR translatedText[kTranslatedSize];
static TCHAR formattedText[kFormattedSize];

const TCHAR* ov_Msg(const char* defaultText, const char* key, int format) {
    ov::os::tstring text = ov::os::fromCodePage(defaultText);
    ov::os::tstring wideKey = ov::os::fromCodePage(key);
    return ov_Msg_translate(text.c_str(), wideKey.c_str(), format);
}

const TCHAR* ov_Msg_translate(const TCHAR* defaultText, const TCHAR* key, int format) {
    _sntprintf(translatedText, kTranslatedSize, _T("%s"),
               ov_Msg_format(defaultText ? defaultText : _T(""), format));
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
