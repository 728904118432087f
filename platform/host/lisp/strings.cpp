/* strings.cpp - the string built-ins: strcat, substr, strlen, strcase, itoa, atoi, atof,
 * rtos; and the distance formats that rtos and the command line share. */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "builtins.h"

namespace hostlisp {

static std::function<UnitSettings()>& unitSource() {
    // The source lives in a function-local static, so one installed source is shared by every
    // interpreter until it is replaced.
    static std::function<UnitSettings()> source;
    return source;
}

UnitSettings unitSettings() {
    // With no source installed, a default-constructed UnitSettings is used. rtos takes its default
    // mode, precision and dimzin from it.
    return unitSource() ? unitSource()() : UnitSettings();
}

void setUnitSettingsSource(std::function<UnitSettings()> source) {
    // Passing nullptr empties the source again, as the rtos test does after installing one.
    unitSource() = std::move(source);
}

// Prints value with a fixed number of decimal places, then applies two dimzin bits. Bit 8 strips
// trailing zeros and then a bare point, so "3.00" becomes "3" and "2.50" becomes "2.5". Bit 4
// drops a leading zero before the point, so "0.50" becomes ".50" and "-0.50" becomes "-.50".
static std::string decimalText(double value, int precision, int dimzin) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    std::string s = buffer;
    if ((dimzin & 8) && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    if (dimzin & 4) {
        // The sign is skipped so that the "0." test looks at the first digit.
        size_t digit = s[0] == '-' ? 1 : 0;
        if (s.compare(digit, 2, "0.") == 0)
            s.erase(digit, 1);
    }
    return s;
}

// From this magnitude on every double is a whole number.
static const double kWholeNumbers = 4503599627370496.0; // 2^52

// Whole part and a fraction in 1/2^precision steps, reduced: "15 1/2", "15", "1/4".
static std::string fractionText(double value, int precision) {
    if (std::fabs(value) >= kWholeNumbers) { // no fraction, and too big to count in steps
        char buffer[400];
        // At this magnitude there is no fraction left, and value times 2^precision could exceed
        // what llround returns. So the value is printed as a whole number instead.
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // With precision 3 and value 15.25: the denominator is 8, steps is 122, whole is 15 and the
    // numerator is 2. Halving both gives 1/4, and the result is "15 1/4". Precision is 0 to 8 when
    // called through formatDistance.
    long long denominator = 1LL << precision;
    long long steps = std::llround(std::fabs(value) * double(denominator));
    long long whole = steps / denominator, numerator = steps % denominator;
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    // The minus sign is added only if something non-zero survives rounding, so a tiny negative
    // value prints as "0" rather than "-0".
    std::string s = value < 0 && steps != 0 ? "-" : "";
    if (numerator == 0)
        return s + std::to_string(whole);
    if (whole != 0)
        s += std::to_string(whole) + " ";
    return s + std::to_string(numerator) + "/" + std::to_string(denominator);
}

tstring formatDistance(double value, int mode, int precision, int dimzin) {
    // Modes 1 to 5 give scientific, decimal, feet-and-decimal-inches, feet-and-fractional-inches
    // and fractional output. Any other mode, or a precision outside 0 to 8, fails with the number
    // shown.
    if (mode < 1 || mode > 5)
        fail(_T("bad argument value: ") + asciiText(std::to_string(mode).c_str()));
    if (precision < 0 || precision > 8)
        fail(_T("bad argument value: ") + asciiText(std::to_string(precision).c_str()));
    // This cap bounds the "%.*f" text. At 1e300 with eight places that is about 310 characters,
    // which fits in the 512-byte buffers here and in decimalText.
    if (!std::isfinite(value) || std::fabs(value) > 1e300)
        fail(_T("bad argument value: ") + realText(value));
    char buffer[512];
    std::string s;
    switch (mode) {
    case 1:
        std::snprintf(buffer, sizeof buffer, "%.*E", precision, value);
        s = buffer;
        break;
    case 2:
        s = decimalText(value, precision, dimzin);
        break;
    case 3:
    case 4: {
        // Feet and inches of a value in inches, the inches rounded first so that 11.9999
        // does not print as 12 inches.
        double magnitude = std::fabs(value);
        double step = mode == 3 ? std::pow(10.0, -precision) : 1.0 / double(1LL << precision);
        // For 23.99999 in mode 4 with precision 4, the step is 1/16 and the value rounds to 24.0.
        // That gives feet 2 and inches 0, printed as "2'-0\"". For 15.5 in mode 3 with precision
        // 2, feet is 1 and inches is 3.5, giving "1'-3.50\"".
        double rounded = std::round(magnitude / step) * step;
        double feet = std::floor(rounded / 12.0);
        double inches = rounded - feet * 12.0;
        std::snprintf(buffer, sizeof buffer, "%.0f", feet);
        s = std::string(value < 0 && rounded != 0 ? "-" : "") + buffer + "'-" +
            (mode == 3 ? decimalText(inches, precision, dimzin) : fractionText(inches, precision)) +
            "\"";
        break;
    }
    case 5:
        s = fractionText(value, precision);
        break;
    }
    return asciiText(s.c_str());
}

static ValuePtr strcatFn(Interpreter&, const Args& args) {
    tstring out;
    // Each argument must be a string; argString raises the stringp error otherwise. With no
    // arguments the result is the empty string.
    for (size_t i = 0; i < args.size(); ++i)
        out += argString(args, i);
    return makeStr(out);
}

// (substr text start [length]): start counts from 1.
static ValuePtr substrFn(Interpreter&, const Args& args) {
    const tstring& text = argString(args, 0);
    int32_t start = argInt(args, 1);
    if (start < 1)
        fail(_T("bad argument value: positive ") + asciiText(std::to_string(start).c_str()));
    size_t length = tstring::npos;
    // Without a third argument, length stays npos and substr takes the rest of the text. A length
    // running past the end is shortened by std::basic_string::substr.
    if (args.size() == 3) {
        int32_t n = argInt(args, 2);
        if (n < 0)
            fail(_T("bad argument value: non-negative ") + asciiText(std::to_string(n).c_str()));
        length = size_t(n);
    }
    // A start past the end returns "" instead of reaching std::basic_string::substr, which throws
    // when the offset exceeds the size. For example, (substr "abc" 9) gives "". (substr "abcdef" 2
    // 3) uses offset 1 and gives "bcd".
    if (size_t(start) > text.size())
        return makeStr(tstring());
    return makeStr(text.substr(size_t(start) - 1, length));
}

static ValuePtr strlenFn(Interpreter&, const Args& args) {
    size_t total = 0;
    // strlen adds up the lengths of all its string arguments, so (strlen "a" "bc") is 3 and
    // (strlen) is 0.
    for (size_t i = 0; i < args.size(); ++i)
        total += argString(args, i).size();
    return makeInt(int32_t(total));
}

static ValuePtr strcaseFn(Interpreter&, const Args& args) {
    tstring text = argString(args, 0);
    // Any non-nil second argument, not only T, selects lowercase.
    bool lower = args.size() == 2 && args[1];
    for (TCHAR& c : text) {
        // The 8-bit build passes each byte through unsigned char, because a negative char value is
        // undefined for tolower and toupper. Wide builds use the wide-character functions instead.
        if (sizeof(TCHAR) == 1)
            c = TCHAR(lower ? std::tolower((unsigned char)c) : std::toupper((unsigned char)c));
        else
            c = TCHAR(lower ? std::towlower(c) : std::towupper(c));
    }
    return makeStr(text);
}

static ValuePtr itoaFn(Interpreter&, const Args& args) {
    return makeStr(asciiText(std::to_string(argInt(args, 0)).c_str()));
}

// The leading number of a text (blanks skipped): what the C library's conversions read.
static std::string leadingAscii(const tstring& text) {
    // Copies characters up to the first one above 127, so the narrow C conversions see only ASCII.
    // strtoll and strtod then skip leading blanks and stop at the first character that cannot
    // continue a number. So " 12abc" gives 12, "3.9" gives 3 and "x" gives 0.
    std::string ascii;
    for (TCHAR c : text) {
        if (static_cast<unsigned long>(c) > 127)
            break;
        ascii += char(c);
    }
    return ascii;
}

static ValuePtr atoiFn(Interpreter&, const Args& args) {
    long long value = std::strtoll(leadingAscii(argString(args, 0)).c_str(), nullptr, 10);
    // strtoll reads into a long long, so values outside the int32 range are clamped to its limits
    // rather than wrapped.
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return makeInt(int32_t(value));
}

static ValuePtr atofFn(Interpreter&, const Args& args) {
    return makeReal(std::strtod(leadingAscii(argString(args, 0)).c_str(), nullptr));
}

// (rtos number [mode [precision]]): mode and precision default to the unit settings.
static ValuePtr rtosFn(Interpreter&, const Args& args) {
    double value = argNumber(args, 0);
    UnitSettings units = unitSettings();
    // An explicit mode or precision overrides the unit settings, but dimzin always comes from
    // them.
    int mode = args.size() > 1 ? argInt(args, 1) : units.lunits;
    int precision = args.size() > 2 ? argInt(args, 2) : units.luprec;
    return makeStr(formatDistance(value, mode, precision, units.dimzin));
}

void defineStringFunctions(Interpreter& in) {
    defineBuiltin(in, _T("STRCAT"), 0, -1, strcatFn);
    defineBuiltin(in, _T("SUBSTR"), 2, 3, substrFn);
    defineBuiltin(in, _T("STRLEN"), 0, -1, strlenFn);
    defineBuiltin(in, _T("STRCASE"), 1, 2, strcaseFn);
    defineBuiltin(in, _T("ITOA"), 1, 1, itoaFn);
    defineBuiltin(in, _T("ATOI"), 1, 1, atoiFn);
    defineBuiltin(in, _T("ATOF"), 1, 1, atofFn);
    defineBuiltin(in, _T("RTOS"), 1, 3, rtosFn);
}

} // namespace hostlisp
