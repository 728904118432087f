/* units.cpp - distances and angles to and from text in the host's units (ed_units.h). */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ed_api.h"
#include "ed_number.h"
#include "ed_units.h"
#include "lisp_interp.h"

namespace {

// Buffer length in TCHARs, terminator included, that the acdbRToS and acdbAngToS overloads without
// a length pass on.
const size_t kDefaultLength = 133;
// How many turns an angle may have for angtos to reduce it by the turn as a double.
const double kFewTurns = 16.0;

// Reads a host variable as a short. If acedGetVar fails or the variable holds another type, the
// fallback is returned, so callers always get a number.
int currentShort(const TCHAR* name, int fallback) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint
                                                                          : fallback;
}

// Widens each narrow char into the TCHAR buffer. Text longer than length-1 is cut, and the
// terminator is always written: "12.50" with length 4 gives "12.". Fails only for a null buffer or
// zero length.
bool copyOut(const std::string& text, TCHAR* result, size_t length) {
    if (!result || length == 0)
        return false;
    size_t n = std::min(text.size(), length - 1);
    for (size_t i = 0; i < n; ++i)
        result[i] = TCHAR(text[i]);
    result[n] = 0;
    return true;
}

// Text of the build's width to ASCII without blanks at the ends; false for other
// characters.
bool asciiOf(const TCHAR* text, std::string& out) {
    if (!text)
        return false;
    out.clear();
    for (const TCHAR* p = text; *p; ++p) {
        // One character above 127 rejects the whole text, so the parsers below only ever see
        // single-byte ASCII.
        if (static_cast<unsigned long>(*p) > 127)
            return false;
        out += char(*p);
    }
    size_t first = out.find_first_not_of(" \t"), last = out.find_last_not_of(" \t");
    // Only blanks and tabs are trimmed. An all-blank text becomes empty, and every caller rejects
    // it.
    out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
    return true;
}

// A whole text as a decimal (or scientific) number.
bool number(const std::string& text, double& value) {
    return hosted::decimalNumber(text, value);
}

// "W", "W.D", "N/D", "W N/D" or "W-N/D" (a whole number and a fraction).
bool fractionOrNumber(const std::string& text, double& value) {
    // A plain number is tried first, so "2.5" never reaches the fraction rules.
    if (number(text, value))
        return true;
    size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    // The last blank or hyphen before the slash ends the whole part: "3-1/2" gives whole 3,
    // numerator 1 and denominator 2, so 3.5. Without one, the whole part stays 0.
    size_t gap = text.find_last_of(" -", slash);
    double whole = 0.0, numerator, denominator;
    if (gap != std::string::npos && !number(text.substr(0, gap), whole))
        return false;
    size_t start = gap == std::string::npos ? 0 : gap + 1;
    // A zero denominator or a negative part is refused. A leading sign belongs to the caller:
    // acdbDisToF strips a leading '-' before calling this.
    if (!number(text.substr(start, slash - start), numerator) ||
        !number(text.substr(slash + 1), denominator) || denominator == 0.0 || numerator < 0.0 ||
        whole < 0.0)
        return false;
    value = whole + numerator / denominator;
    return true;
}

// Degrees, minutes and seconds: "45d30'15.5\"", "45d", "45d30'", with 'd' or '%'.
bool degreesMinutesSeconds(const std::string& text, double& degrees) {
    // The first 'd' or '%' ends the degrees. Text with neither is not in this form.
    size_t mark = text.find_first_of("d%");
    if (mark == std::string::npos)
        return false;
    double d, m = 0.0, s = 0.0;
    if (!number(text.substr(0, mark), d))
        return false;
    std::string rest = text.substr(mark + 1);
    size_t minute = rest.find('\'');
    if (minute != std::string::npos) {
        if (!number(rest.substr(0, minute), m))
            return false;
        rest = rest.substr(minute + 1);
    }
    // Whatever follows the minutes must be a number closed by a double quote, so "45d30'x" fails
    // here.
    if (!rest.empty()) {
        if (rest.back() != '"' || !number(rest.substr(0, rest.size() - 1), s))
            return false;
    }
    // Minutes and seconds take the sign of the degrees: "-45d30'" gives -45.5, not -44.5.
    degrees = d + (d < 0 ? -1 : 1) * (m / 60.0 + s / 3600.0);
    return true;
}

std::string fixed(double value, int precision) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    return buffer;
}

// Degrees as "DdM'S\"": the precision decides how much is shown (0 degrees, 1-2 minutes,
// 3-4 seconds, more: decimals of the seconds).
std::string dmsText(double degrees, int precision) {
    // Rounding step in degrees: a whole degree for precision 0, a minute for 1-2, and a second for
    // 3-4. From precision 5 up, the next branch rounds instead to 10^-(precision-4) of a second.
    double step = precision == 0 ? 1.0 : precision <= 2 ? 1.0 / 60 : 1.0 / 3600;
    int decimals = precision > 4 ? precision - 4 : 0;
    double rounded = decimals ? degrees : std::round(degrees / step) * step;
    if (decimals)
        rounded = std::round(degrees * 3600.0 * std::pow(10.0, decimals)) /
                  (3600.0 * std::pow(10.0, decimals));
    // The 1e-9 keeps a binary result such as 29.9999999999 from flooring to 29 degrees with 60
    // minutes. Trace for 45.5 at precision 2: d 45, minutes 30, m 30, giving "45d30'".
    int d = int(std::floor(rounded + 1e-9));
    double minutes = (rounded - d) * 60.0;
    int m = int(std::floor(minutes + 1e-9));
    double seconds = (minutes - m) * 60.0;
    std::string text = std::to_string(d) + "d";
    if (precision >= 1)
        text += std::to_string(m) + "'";
    if (precision >= 3)
        text += fixed(std::fabs(seconds) < 1e-9 ? 0.0 : seconds, decimals) + "\"";
    return text;
}

} // namespace

// Scans an optional sign, then digits with an optional point, needing at least one digit overall
// ("." and "+" fail). An optional exponent follows and must have digits. The whole text must be
// used; only then does strtod convert it. "1e400" passes the scan but fails isfinite.
bool hosted::decimalNumber(const std::string& text, double& value) {
    size_t at = 0, digits = 0;
    auto isDigit = [&text](size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    for (; isDigit(at); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; isDigit(at); ++at)
            ++digits;
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!isDigit(at))
            return false;
        while (isDigit(at))
            ++at;
    }
    if (at != text.size())
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

// A unit or precision of -1 takes LUNITS or LUPREC. The interpreter formats the distance with the
// current DIMZIN, and a LispError during formatting becomes RTERROR instead of escaping.
int acdbRToS(ads_real value, int unit, int precision, TCHAR* result, size_t length) {
    hostlisp::UnitSettings units = hostlisp::unitSettings();
    if (unit == -1)
        unit = units.lunits;
    if (precision == -1)
        precision = units.luprec;
    try {
        hostlisp::tstring text = hostlisp::formatDistance(value, unit, precision, units.dimzin);
        return copyOut(ov::os::toDisk(text), result, length) ? RTNORM : RTERROR;
    } catch (const hostlisp::LispError&) {
        return RTERROR;
    }
}

int acdbRToS(ads_real value, int unit, int precision, TCHAR* result) {
    return acdbRToS(value, unit, precision, result, kDefaultLength);
}

// Reads feet and inches as inches. "2'6\"" gives 2*12+6 = 30. "-1'-3 1/2\"" gives -(12+3.5) =
// -15.5. The unit is only range-checked; every accepted unit reads the same forms.
int acdbDisToF(const TCHAR* text, int unit, ads_real* value) {
    std::string s;
    if (!value || !asciiOf(text, s) || s.empty())
        return RTERROR;
    if (unit == -1)
        unit = hostlisp::unitSettings().lunits;
    if (unit < 1 || unit > 5)
        return RTERROR;
    bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    double feet = 0.0, inches = 0.0;
    bool hasFeet = false;
    size_t apostrophe = s.find('\'');
    if (apostrophe != std::string::npos) {
        if (!number(s.substr(0, apostrophe), feet) || feet < 0.0)
            return RTERROR;
        hasFeet = true;
        s.erase(0, apostrophe + 1);
        if (!s.empty() && (s[0] == '-' || s[0] == ' '))
            s.erase(0, 1);
    }
    bool hasInchMark = !s.empty() && s.back() == '"';
    if (hasInchMark)
        s.pop_back();
    // A bare feet value such as "5'" is accepted with no inches. A lone inch mark, or nothing at
    // all, is refused.
    if (s.empty()) {
        if (!hasFeet)
            return RTERROR;
    } else if (!fractionOrNumber(s, inches) || inches < 0.0) {
        return RTERROR;
    }
    double distance = (negative ? -1.0 : 1.0) * (feet * 12.0 + inches);
    if (!std::isfinite(distance)) // feet beyond the largest number of inches
        return RTERROR;
    *value = distance;
    return RTNORM;
}

// A unit or precision of -1 takes AUNITS or AUPREC, falling back to 0 if unreadable. Only units
// 0-4 and precisions 0-8 pass, and NaN or infinite angles fail.
int acdbAngToS(ads_real value, int unit, int precision, TCHAR* result, size_t length) {
    if (unit == -1)
        unit = currentShort(_T("AUNITS"), 0);
    if (precision == -1)
        precision = currentShort(_T("AUPREC"), 0);
    if (unit < 0 || unit > 4 || precision < 0 || precision > 8 || !std::isfinite(value))
        return RTERROR;
    double turn = 2.0 * M_PI;
    // A few turns are taken off with the turn as a double, so that a whole number of them
    // shows as 0; beyond, the turn's own rounding would add up, and the angle is reduced as
    // sin and cos (and so polar) reduce it, by the exact turn.
    double radians = std::fabs(value) <= kFewTurns * turn
                         ? std::fmod(value, turn)
                         : std::atan2(std::sin(value), std::cos(value));
    // fmod and atan2 keep the sign of the angle, so a negative result is moved up one turn: -π/2
    // becomes 3π/2, or 270 degrees.
    if (radians < 0)
        radians += turn;
    double degrees = radians * 180.0 / M_PI;
    std::string text;
    // Unit 0 is decimal degrees, 1 degrees-minutes-seconds, 2 grads with 'g', 3 radians with 'r',
    // and 4 a bearing. π/2 at precision 2 gives "90.00", "90d0'", "100.00g", "1.57r" or "N".
    switch (unit) {
    case 0:
        text = fixed(degrees, precision);
        break;
    case 1:
        text = dmsText(degrees, precision);
        break;
    case 2:
        text = fixed(radians * 200.0 / M_PI, precision) + "g";
        break;
    case 3:
        text = fixed(radians, precision) + "r";
        break;
    default: {
        // A bearing: from north or south towards east or west.
        double rounded = std::round(degrees * 3600.0 * 1e4) / (3600.0 * 1e4);
        if (std::fmod(rounded, 90.0) == 0.0) {
            static const char* axes[] = {"E", "N", "W", "S"};
            text = axes[int(rounded / 90.0) % 4];
        } else if (degrees < 90) {
            // Degrees here run counterclockwise from east. At precision 0, 30 degrees is 60
            // degrees east of north and prints "N 60d E". 200 degrees prints "S 70d W".
            text = "N " + dmsText(90 - degrees, precision) + " E";
        } else if (degrees < 180) {
            text = "N " + dmsText(degrees - 90, precision) + " W";
        } else if (degrees < 270) {
            text = "S " + dmsText(270 - degrees, precision) + " W";
        } else {
            text = "S " + dmsText(degrees - 270, precision) + " E";
        }
    }
    }
    return copyOut(text, result, length) ? RTNORM : RTERROR;
}

int acdbAngToS(ads_real value, int unit, int precision, TCHAR* result) {
    return acdbAngToS(value, unit, precision, result, kDefaultLength);
}

int acdbAngToF(const TCHAR* text, int unit, ads_real* value) {
    std::string s;
    if (!value || !asciiOf(text, s) || s.empty())
        return RTERROR;
    if (unit == -1)
        unit = currentShort(_T("AUNITS"), 0);
    if (unit < 0 || unit > 4)
        return RTERROR;
    double n;
    char last = s.back();
    // A g or r suffix fixes the unit whatever the argument: "100g" gives π/2 and "1.5r" gives 1.5.
    if (last == 'g' || last == 'G' || last == 'r' || last == 'R') {
        if (!number(s.substr(0, s.size() - 1), n))
            return RTERROR;
        *value = (last == 'g' || last == 'G') ? n * M_PI / 200.0 : n;
        return RTNORM;
    }
    char first = char(std::toupper((unsigned char)s[0]));
    if (first == 'N' || first == 'S' || first == 'E' || first == 'W') {
        // A bearing: "N 45d E", or a bare direction letter.
        static const struct {
            char letter;
            double degrees;
        } axes[] = {{'E', 0}, {'N', 90}, {'W', 180}, {'S', 270}};
        // A lone letter takes its axis. Since the first letter is already one of the four, this
        // always returns, so s has at least two characters below.
        if (s.size() == 1) {
            for (const auto& axis : axes)
                if (axis.letter == first) {
                    *value = axis.degrees * M_PI / 180.0;
                    return RTNORM;
                }
        }
        char towards = char(std::toupper((unsigned char)s.back()));
        // Apart from a bare letter, a bearing must start with N or S and end with E or W, so "E
        // 30d N" fails.
        if ((first != 'N' && first != 'S') || (towards != 'E' && towards != 'W'))
            return RTERROR;
        // The letters at both ends are dropped, and the inner text is read as
        // degrees-minutes-seconds or as plain degrees under any unit. "S 30d E" gives 270+30 = 300
        // degrees.
        std::string middle = s.substr(1, s.size() - 2);
        size_t a = middle.find_first_not_of(' '), b = middle.find_last_not_of(' ');
        if (a == std::string::npos)
            return RTERROR;
        middle = middle.substr(a, b - a + 1);
        double offset;
        if (!degreesMinutesSeconds(middle, offset) && !number(middle, offset))
            return RTERROR;
        double degrees = first == 'N' ? (towards == 'E' ? 90 - offset : 90 + offset)
                                      : (towards == 'W' ? 270 - offset : 270 + offset);
        *value = degrees * M_PI / 180.0;
        return RTNORM;
    }
    // Degrees-minutes-seconds text without a suffix is read the same under every unit.
    if (degreesMinutesSeconds(s, n)) {
        *value = n * M_PI / 180.0;
        return RTNORM;
    }
    // A plain number is read in the unit: grads for 2, radians for 3, and degrees for 0, 1 and 4.
    if (!number(s, n))
        return RTERROR;
    *value = unit == 2 ? n * M_PI / 200.0 : unit == 3 ? n : n * M_PI / 180.0;
    return RTNORM;
}
