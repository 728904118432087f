/* print.cpp - command-line output: acutPrintf with the host's %q0 real format, acedPrompt,
 * and the host's alert.
 *
 * acutPrintf walks the format one conversion at a time, takes each argument by the type its
 * conversion names and formats it with the platform's Windows-style formatter; %q0 takes a
 * double and prints it in the current linear units. */
#include <cstdarg>
#include <cstdint>
#include <cwchar>

#include "ed_api.h"
#include "ed_host.h"
#include "lisp_interp.h"
#include "os_answer.h"
#include "os_msgbox.h"
#include "rx_host.h"

using hostlisp::tstring;

namespace {

// Formats one conversion with one argument into out; false for a bad format.
template <typename T> bool formatOne(const tstring& spec, T value, tstring& out) {
    TCHAR buffer[512];
    int n = _sntprintf(buffer, 512, spec.c_str(), value);
    if (n < 0)
        return false;
    if (n < 512) {
        out += buffer;
        return true;
    }
    std::basic_string<TCHAR> big(size_t(n) + 1, 0);
    _sntprintf(&big[0], big.size(), spec.c_str(), value);
    out += big.c_str();
    return true;
}

/* A real in the current linear units and precision (%q0), padded to the width of the conversion
 * ("%-9.16" and the like: the '-' flag pads on the right; the precision is the units'). */
bool formatUnits(const tstring& spec, double value, tstring& out) {
    hostlisp::UnitSettings units = hostlisp::unitSettings();
    tstring text;
    try {
        text = hostlisp::formatDistance(value, units.lunits, units.luprec, units.dimzin);
    } catch (const hostlisp::LispError&) {
        return false;
    }
    size_t at = 1;
    bool left = false;
    while (at < spec.size() && _tcschr(_T("-+ #0"), spec[at]))
        left = left || spec[at++] == _T('-');
    size_t width = 0;
    while (at < spec.size() && spec[at] >= _T('0') && spec[at] <= _T('9') && width < 1024)
        width = width * 10 + static_cast<size_t>(spec[at++] - _T('0'));
    if (text.size() < width)
        text.insert(left ? text.size() : 0, width - text.size(), _T(' '));
    out += text;
    return true;
}

bool formatAll(const TCHAR* format, va_list args, tstring& out) {
    for (const TCHAR* p = format; *p;) {
        if (*p != _T('%')) {
            out += *p++;
            continue;
        }
        const TCHAR* start = p++;
        if (*p == _T('%')) {
            out += _T('%');
            ++p;
            continue;
        }
        // Flags, width and precision; a star takes an int argument, written into the spec.
        tstring spec(start, p);
        while (*p && _tcschr(_T("-+ #0"), *p))
            spec += *p++;
        for (int part = 0; part < 2; ++part) {
            if (part == 1) {
                if (*p != _T('.'))
                    break;
                spec += *p++;
            }
            if (*p == _T('*')) {
                int n = va_arg(args, int);
                for (char c : std::to_string(n))
                    spec += TCHAR(c);
                ++p;
            } else {
                while (*p >= _T('0') && *p <= _T('9'))
                    spec += *p++;
            }
        }
        if (*p == _T('q') && p[1] >= _T('0') && p[1] <= _T('9')) {
            if (!formatUnits(spec, va_arg(args, double), out))
                return false;
            p += 2;
            continue;
        }
        tstring length;
        while (*p && _tcschr(_T("hlLjztwI6432"), *p))
            length += *p++;
        if (!*p)
            return false;
        TCHAR conversion = *p++;
        spec += length;
        spec += conversion;
        bool longLength = length == _T("l"), longLong = length == _T("ll") || length == _T("I64");
        bool ok;
        switch (conversion) {
        case _T('d'):
        case _T('i'):
        case _T('u'):
        case _T('x'):
        case _T('X'):
        case _T('o'):
            if (longLong)
                ok = formatOne(spec, va_arg(args, long long), out);
            else if (longLength)
                ok = formatOne(spec, va_arg(args, long), out);
            else
                ok = formatOne(spec, va_arg(args, int), out);
            break;
        case _T('c'):
        case _T('C'):
            ok = formatOne(spec, va_arg(args, int), out);
            break;
        case _T('f'):
        case _T('F'):
        case _T('e'):
        case _T('E'):
        case _T('g'):
        case _T('G'):
        case _T('a'):
        case _T('A'):
            ok = length == _T("L") ? formatOne(spec, va_arg(args, long double), out)
                                   : formatOne(spec, va_arg(args, double), out);
            break;
        case _T('s'):
        case _T('S'):
            ok = formatOne(spec, va_arg(args, const void*), out);
            break;
        case _T('p'):
            ok = formatOne(spec, va_arg(args, void*), out);
            break;
        default:
            return false;
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int acutPrintf(const TCHAR* format, ...) {
    if (!format)
        return -1;
    tstring text;
    va_list args;
    va_start(args, format);
    bool ok = formatAll(format, args, text);
    va_end(args);
    if (!ok)
        return -1;
    ovrx_printOn(text.c_str());
    return int(text.size());
}

int acedPrompt(const TCHAR* text) {
    if (!text)
        return RTERROR;
    ovrx_printOn(text);
    return RTNORM;
}

void hosted::alert(const tstring& text) {
    MessageBox(nullptr, text.c_str(), kHostName, MB_OK);
    const std::vector<ov::os::TranscriptEntry> shown = ov::os::transcript();
    if (shown.empty() || shown.back().source != ov::os::AnswerSource::terminal)
        ovrx_print((text + _T("\n")).c_str());
}
