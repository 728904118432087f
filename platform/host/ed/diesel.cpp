/* diesel.cpp - the menus' string expression language that menucmd "M=" evaluates: a reader
 * of nested "$(function,argument,...)" expressions and the host's common functions. */
#include "ed_diesel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "ed_api.h"
#include "ed_cmdutil.h"

namespace {

using hosted::tstring;

const size_t kMaxText = 4096;   // the longest value (and argument) kept; longer is cut
const int kMaxNesting = 64;     // expressions inside expressions, eval inside eval
const int kMaxCalls = 10000;    // function calls of one evaluation
const size_t kMaxArguments = 9; // a function takes at most this many arguments

const double kSecondsPerDay = 86400.0;
const double kLatestJulian = 1e7; // a date beyond the year 20000 is not a date

tstring asciiText(const char* ascii) {
    tstring out;
    for (; *ascii; ++ascii)
        out += TCHAR(*ascii);
    return out;
}

// A whole argument as a number (blanks around it allowed); false for anything else.
bool number(const tstring& argument, double& value) {
    const TCHAR* start = argument.c_str();
    TCHAR* end = nullptr;
    value = _tcstod(start, &end);
    if (end == start)
        return false;
    while (*end == _T(' ') || *end == _T('\t'))
        ++end;
    return *end == 0 && std::isfinite(value);
}

// A whole argument as an integer; false for anything else.
bool integer(const tstring& argument, long& value) {
    double real;
    if (!number(argument, real) || real != std::floor(real) || std::fabs(real) > 1e9)
        return false;
    value = long(real);
    return true;
}

tstring dieselNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return asciiText(buffer);
}

// A system variable's value as text: numbers as numbers, points as "x,y[,z]".
bool variableText(const tstring& name, tstring& out) {
    resbuf value{};
    if (acedGetVar(name.c_str(), &value) != RTNORM)
        return false;
    switch (value.restype) {
    case RTSTR:
        out = value.resval.rstring != nullptr ? value.resval.rstring : _T("");
        free(value.resval.rstring); // the caller's copy
        return true;
    case RTSHORT:
        out = dieselNumber(value.resval.rint);
        return true;
    case RTLONG:
        out = dieselNumber(value.resval.rlong);
        return true;
    case RTREAL:
    case RTANG:
    case RTORINT:
        out = dieselNumber(value.resval.rreal);
        return true;
    case RTPOINT:
    case RT3DPOINT:
        out.clear();
        for (int i = 0; i < (value.restype == RTPOINT ? 2 : 3); ++i)
            out += (i ? _T(",") : _T("")) + dieselNumber(value.resval.rpoint[i]);
        return true;
    default:
        return false;
    }
}

// One moment of the calendar, in local time.
struct Moment {
    int year, month, day, weekday; // month 1 to 12, weekday 0 (Sunday) to 6
    int hour, minute, second, millisecond;
};

// The moment of a Julian date (days since the Julian epoch, the day beginning at midnight, as
// the host's DATE variable counts); 0 is now. False for a date out of range.
bool momentOf(double julian, Moment& out) {
    if (julian == 0.0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        out = Moment{
            local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
            local.tm_hour,        local.tm_min,     local.tm_sec,  int(now.tv_nsec / 1000000)};
        return true;
    }
    if (!(julian >= 1.0 && julian < kLatestJulian))
        return false;
    long day = long(std::floor(julian));
    long milliseconds = std::lround((julian - double(day)) * kSecondsPerDay * 1000.0);
    if (milliseconds >= long(kSecondsPerDay) * 1000) {
        ++day;
        milliseconds = 0;
    }
    // The Julian day number to the Gregorian calendar (Fliegel and Van Flandern).
    long l = day + 68569;
    long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    long j = 80 * l / 2447;
    out.day = int(l - 2447 * j / 80);
    l = j / 11;
    out.month = int(j + 2 - 12 * l);
    out.year = int(100 * (n - 49) + i + l);
    out.weekday = int((day + 1) % 7);
    out.hour = int(milliseconds / 3600000);
    out.minute = int(milliseconds / 60000 % 60);
    out.second = int(milliseconds / 1000 % 60);
    out.millisecond = int(milliseconds % 1000);
    return true;
}

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

tstring padded(int value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return asciiText(buffer);
}

// The picture's codes, longest first so that "MONTH" is not read as "MO" and "NTH".
const char* const kPictureCodes[] = {"MONTH", "AM/PM", "MSEC", "DDDD", "YYYY", "DDD",
                                     "MON",   "A/P",   "DD",   "MO",   "YY",   "HH",
                                     "MM",    "SS",    "D",    "M",    "H"};

// The moment written after the picture: its codes (any case; the case of AM/PM and A/P is
// the case written) replaced, anything else kept.
tstring formatMoment(const Moment& m, const tstring& picture) {
    const tstring shout = hosted::upperAscii(picture);
    const bool twelveHours =
        shout.find(_T("AM/PM")) != tstring::npos || shout.find(_T("A/P")) != tstring::npos;
    const int hour12 = m.hour % 12 == 0 ? 12 : m.hour % 12;
    const int hour = twelveHours ? hour12 : m.hour;
    tstring out;
    for (size_t at = 0; at < picture.size();) {
        const char* code = nullptr;
        for (const char* candidate : kPictureCodes)
            if (shout.compare(at, std::char_traits<char>::length(candidate),
                              asciiText(candidate)) == 0) {
                code = candidate;
                break;
            }
        if (code == nullptr) {
            out += picture[at++];
            continue;
        }
        const tstring name = asciiText(code);
        const bool lower = picture[at] >= _T('a') && picture[at] <= _T('z');
        if (name == _T("MONTH"))
            out += asciiText(kMonthNames[m.month - 1]);
        else if (name == _T("MON"))
            out += asciiText(kMonthNames[m.month - 1]).substr(0, 3);
        else if (name == _T("AM/PM"))
            out += asciiText(m.hour < 12 ? (lower ? "am" : "AM") : (lower ? "pm" : "PM"));
        else if (name == _T("A/P"))
            out += asciiText(m.hour < 12 ? (lower ? "a" : "A") : (lower ? "p" : "P"));
        else if (name == _T("MSEC"))
            out += padded(m.millisecond, 3);
        else if (name == _T("DDDD"))
            out += asciiText(kDayNames[m.weekday]);
        else if (name == _T("DDD"))
            out += asciiText(kDayNames[m.weekday]).substr(0, 3);
        else if (name == _T("YYYY"))
            out += padded(m.year, 4);
        else if (name == _T("YY"))
            out += padded(m.year % 100, 2);
        else if (name == _T("DD"))
            out += padded(m.day, 2);
        else if (name == _T("D"))
            out += padded(m.day, 1);
        else if (name == _T("MO"))
            out += padded(m.month, 2);
        else if (name == _T("M"))
            out += padded(m.month, 1);
        else if (name == _T("HH"))
            out += padded(hour, 2);
        else if (name == _T("H"))
            out += padded(hour, 1);
        else if (name == _T("MM"))
            out += padded(m.minute, 2);
        else // SS
            out += padded(m.second, 2);
        at += name.size();
    }
    return out;
}

class Evaluator {
public:
    // The text with its expressions evaluated, as evaluateMenuExpression answers it.
    tstring run(const tstring& text, int depth) {
        tstring out;
        for (size_t at = 0; at < text.size();) {
            if (text.compare(at, 2, _T("$(")) != 0) {
                append(out, tstring(1, text[at++]));
                continue;
            }
            at += 2;
            tstring value;
            if (!expression(text, at, depth + 1, value)) {
                append(out, _T("$?"));
                break;
            }
            append(out, value);
        }
        return out;
    }

    bool truncated() const { return m_truncated; }

private:
    // Appends a piece, cut at the longest value kept.
    void append(tstring& to, const tstring& piece) {
        if (to.size() + piece.size() > kMaxText) {
            to.append(piece, 0, kMaxText - to.size());
            m_truncated = true;
        } else {
            to += piece;
        }
    }

    // Reads the arguments of an expression from just after its "$(" through its ")" and
    // answers the function's value; false for a malformed or too deeply nested expression.
    bool expression(const tstring& text, size_t& at, int depth, tstring& out) {
        if (depth > kMaxNesting)
            return false;
        std::vector<tstring> arguments(1);
        while (at < text.size()) {
            const TCHAR c = text[at];
            if (c == _T('"')) {
                if (!quoted(text, at, arguments.back()))
                    return false;
            } else if (text.compare(at, 2, _T("$(")) == 0) {
                at += 2;
                tstring inner;
                if (!expression(text, at, depth + 1, inner))
                    return false;
                append(arguments.back(), inner);
            } else if (c == _T(',')) {
                ++at;
                arguments.emplace_back();
            } else if (c == _T(')')) {
                ++at;
                out = call(arguments, depth);
                return true;
            } else {
                append(arguments.back(), tstring(1, c));
                ++at;
            }
        }
        return false; // no closing bracket
    }

    // A quoted run from its opening quote through its closing one, added without the quotes;
    // false when it does not end.
    bool quoted(const tstring& text, size_t& at, tstring& argument) {
        for (++at; at < text.size(); ++at) {
            if (text[at] != _T('"')) {
                append(argument, tstring(1, text[at]));
            } else if (at + 1 < text.size() && text[at + 1] == _T('"')) {
                append(argument, _T("\""));
                ++at;
            } else {
                ++at;
                return true;
            }
        }
        return false;
    }

    tstring call(const std::vector<tstring>& arguments, int depth) {
        tstring name = hosted::upperAscii(arguments[0]);
        const size_t first = name.find_first_not_of(_T(" \t"));
        name = first == tstring::npos ? tstring() : name.substr(first);
        name.erase(name.find_last_not_of(_T(" \t")) + 1);
        const std::vector<tstring> args(arguments.begin() + 1, arguments.end());
        const tstring bad = _T("$(") + arguments[0] + _T(",?\?)");
        if (++m_calls > kMaxCalls || args.size() > kMaxArguments)
            return bad;
        tstring out;
        if (name == _T("+") || name == _T("-") || name == _T("*") || name == _T("/"))
            return arithmetic(name[0], args, out) ? out : bad;
        if (name == _T("EQ"))
            return args.size() == 2 ? asciiText(args[0] == args[1] ? "1" : "0") : bad;
        if (name == _T("IF")) {
            double condition;
            if (args.size() < 2 || args.size() > 3 || !number(args[0], condition))
                return bad;
            return condition != 0.0 ? args[1] : args.size() == 3 ? args[2] : tstring();
        }
        if (name == _T("STRLEN"))
            return args.size() == 1 ? dieselNumber(double(args[0].size())) : bad;
        if (name == _T("SUBSTR"))
            return substring(args, out) ? out : bad;
        if (name == _T("UPPER"))
            return args.size() == 1 ? hosted::upperAscii(args[0]) : bad;
        if (name == _T("NTH")) {
            long which;
            if (args.size() < 2 || !integer(args[0], which))
                return bad;
            return which >= 0 && size_t(which) + 1 < args.size() ? args[size_t(which) + 1]
                                                                 : tstring();
        }
        if (name == _T("INDEX"))
            return item(args, out) ? out : bad;
        if (name == _T("EVAL"))
            return args.size() == 1 && depth < kMaxNesting ? run(args[0], depth) : bad;
        if (name == _T("GETVAR"))
            return args.size() == 1 && variableText(args[0], out) ? out : bad;
        if (name == _T("EDTIME")) {
            double julian;
            Moment moment{};
            if (args.size() != 2 || !number(args[0], julian) || !momentOf(julian, moment))
                return bad;
            return formatMoment(moment, args[1]);
        }
        return _T("$(") + arguments[0] + _T(")??");
    }

    // + - * /: the first number with each other one added, subtracted, multiplied or divided
    // in turn; false without numbers, for a text that is not one, or dividing by zero.
    static bool arithmetic(TCHAR operation, const std::vector<tstring>& args, tstring& out) {
        double result = 0.0;
        if (args.empty() || !number(args[0], result))
            return false;
        for (size_t i = 1; i < args.size(); ++i) {
            double value;
            if (!number(args[i], value) || (operation == _T('/') && value == 0.0))
                return false;
            result = operation == _T('+')   ? result + value
                     : operation == _T('-') ? result - value
                     : operation == _T('*') ? result * value
                                            : result / value;
        }
        if (!std::isfinite(result))
            return false;
        out = dieselNumber(result);
        return true;
    }

    // substr: the part of the text from a position (1 the first character) of the length
    // given, or to the end.
    static bool substring(const std::vector<tstring>& args, tstring& out) {
        long start = 0, length = 0;
        if (args.size() < 2 || args.size() > 3 || !integer(args[1], start) || start < 1 ||
            (args.size() == 3 && (!integer(args[2], length) || length < 0)))
            return false;
        const size_t from = size_t(start - 1);
        out = from < args[0].size()
                  ? args[0].substr(from, args.size() == 3 ? size_t(length) : tstring::npos)
                  : tstring();
        return true;
    }

    // index: the item of a comma-separated list at a position (0 the first); empty past the
    // end.
    static bool item(const std::vector<tstring>& args, tstring& out) {
        long which;
        if (args.size() != 2 || !integer(args[0], which))
            return false;
        out.clear();
        size_t start = 0;
        for (long i = 0; which >= 0; ++i) {
            const size_t comma = args[1].find(_T(','), start);
            if (i == which) {
                out = args[1].substr(start, comma == tstring::npos ? tstring::npos : comma - start);
                break;
            }
            if (comma == tstring::npos)
                break;
            start = comma + 1;
        }
        return true;
    }

    int m_calls = 0;
    bool m_truncated = false;
};

} // namespace

hosted::tstring hosted::evaluateMenuExpression(const tstring& text) {
    Evaluator evaluator;
    tstring value = evaluator.run(text, 0);
    return evaluator.truncated() ? value + _T("$(++)") : value;
}
