/* setvarcmd.cpp - system variables at the command line: the SETVAR command, and the prompt a
 * variable's name typed as a command asks, "Enter new value for NAME <current>: ". Scripts
 * begin so ("FILEDIA 0", "CMDECHO 0"). */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_select.h"
#include "ed_setvar.h"
#include "ed_units.h"
#include "rx_host.h"

using hosted::tstring;

namespace {

// The decimal places of a real shown at the prompt: the drawing's precision (LUPREC).
constexpr int kCurrentPrecision = -1;
// Real values show in decimal units, whatever the drawing's linear units.
constexpr int kDecimalUnits = 2;
// The longest text a text variable takes at the prompt.
constexpr size_t kVariableTextLength = 512;

// The room a number's text takes.
constexpr size_t kNumberLength = 64;

tstring integerText(double value) {
    TCHAR text[kNumberLength];
    _sntprintf(text, kNumberLength, _T("%lld"), static_cast<long long>(value));
    return text;
}

tstring realText(double value) {
    TCHAR text[kNumberLength];
    if (acdbRToS(value, kDecimalUnits, kCurrentPrecision, text, kNumberLength) != RTNORM)
        _sntprintf(text, kNumberLength, _T("%g"), value); // not finite
    return text;
}

// A variable's value as the prompts show it: a text in double quotes, a point's coordinates
// separated by commas.
tstring valueText(const resbuf& value) {
    switch (value.restype) {
    case RTSHORT:
        return integerText(value.resval.rint);
    case RTREAL:
        return realText(value.resval.rreal);
    case RTSTR:
        return _T("\"") + tstring(value.resval.rstring ? value.resval.rstring : _T("")) + _T("\"");
    default: {
        const int count = value.restype == RTPOINT ? 2 : 3;
        tstring text;
        for (int i = 0; i < count; ++i)
            text += (i ? _T(",") : _T("")) + realText(value.resval.rpoint[i]);
        return text;
    }
    }
}

// The current value of a variable as text; empty when it cannot be read.
tstring currentText(const tstring& key) {
    resbuf value{};
    if (acedGetVar(key.c_str(), &value) != RTNORM)
        return tstring();
    const tstring text = valueText(value);
    if (value.restype == RTSTR)
        std::free(value.resval.rstring);
    return text;
}

// What the host says of a number out of a variable's range.
tstring rangeComplaint(const hosted::VariableTraits& traits) {
    const bool integer = traits.type == RTSHORT;
    auto number = [integer](double value) {
        return integer ? integerText(value) : realText(value);
    };
    if (std::isfinite(traits.min) && std::isfinite(traits.max))
        return (integer ? tstring(_T("Requires an integer between "))
                        : tstring(_T("Requires a value between "))) +
               number(traits.min) + _T(" and ") + number(traits.max) + _T(".");
    if (traits.min == 0)
        return _T("Value must be positive.");
    if (traits.min > 0 && traits.min <= std::numeric_limits<double>::min())
        return _T("Value must be positive and nonzero.");
    return std::isfinite(traits.min)
               ? _T("Requires a value of at least ") + number(traits.min) + _T(".")
               : _T("Requires a value of at most ") + number(traits.max) + _T(".");
}

// Asks for a value of the variable's type: RTNORM with the value (a text's characters kept in
// text, which the value points into), RTNONE for Enter (or an empty text), RTERROR for a
// number out of the variable's range, RTCAN when cancelled.
int askValue(const hosted::VariableTraits& traits, const tstring& prompt, resbuf& value,
             std::vector<TCHAR>& text) {
    value = resbuf{};
    value.restype = short(traits.type);
    int status = RTCAN;
    switch (traits.type) {
    case RTSHORT: {
        int number = 0;
        status = acedGetInt(prompt.c_str(), &number);
        if (status == RTNORM && (number < traits.min || number > traits.max))
            return RTERROR;
        value.resval.rint = short(number);
        break;
    }
    case RTREAL:
        status = acedGetReal(prompt.c_str(), &value.resval.rreal);
        if (status == RTNORM &&
            (value.resval.rreal < traits.min || value.resval.rreal > traits.max))
            return RTERROR;
        break;
    case RTSTR:
        text.assign(kVariableTextLength, 0);
        status = acedGetString(0, prompt.c_str(), text.data(), text.size());
        if (status == RTNORM && !text[0])
            status = RTNONE; // Enter keeps the value
        value.resval.rstring = text.data();
        break;
    default:
        status = acedGetPoint(nullptr, prompt.c_str(), value.resval.rpoint);
    }
    return status;
}

// SETVAR's variable, offered as the default the next time.
tstring& lastVariable() {
    static tstring name;
    return name;
}

// SETVAR ?: lists the variables whose names match a wildcard pattern, with their values.
int listVariables() {
    TCHAR pattern[kVariableTextLength];
    if (acedGetString(0, _T("Enter variable(s) to list <*>: "), pattern, kVariableTextLength) !=
        RTNORM)
        return RTCAN;
    const tstring wanted = hosted::upperAscii(pattern[0] ? pattern : _T("*"));
    for (const tstring& name : hosted::variableNames()) {
        if (acutWcMatch(name.c_str(), wanted.c_str()) != RTNORM)
            continue;
        tstring key;
        hosted::VariableTraits traits;
        hosted::variableTraits(name, key, traits);
        tstring line = name;
        line.resize(std::max<size_t>(line.size() + 1, 16), _T(' '));
        line += currentText(name) + (traits.readOnly ? _T("  (read only)") : _T("")) + _T("\n");
        ovrx_print(line.c_str());
    }
    return RTNORM;
}

int setvarCommand() {
    const tstring& last = lastVariable();
    const tstring prompt = _T("Enter variable name or [?]") +
                           (last.empty() ? tstring() : _T(" <") + last + _T(">")) + _T(": ");
    TCHAR answer[kVariableTextLength];
    if (acedGetString(0, prompt.c_str(), answer, kVariableTextLength) != RTNORM)
        return RTCAN;
    const tstring name = answer[0] ? tstring(answer) : last;
    if (name == _T("?"))
        return listVariables();
    tstring key;
    hosted::VariableTraits traits;
    if (name.empty() || !hosted::variableTraits(name, key, traits)) {
        ovrx_print(_T("Unknown variable name.  Type SETVAR ? for a list of variables.\n"));
        return RTCAN;
    }
    lastVariable() = key;
    return hosted::askVariable(key);
}

const bool setvarCommandAdded = [] {
    hosted::addHostCommand(_T("SETVAR"), setvarCommand);
    return true;
}();

} // namespace

namespace hosted {

int askVariable(const tstring& key) {
    tstring name;
    VariableTraits traits;
    if (!variableTraits(key, name, traits))
        return RTCAN;
    if (traits.readOnly) {
        ovrx_print((name + _T(" = ") + currentText(name) + _T(" (read only)\n")).c_str());
        return RTNORM;
    }
    for (;;) {
        const tstring prompt =
            _T("Enter new value for ") + name + _T(" <") + currentText(name) + _T(">: ");
        resbuf value{};
        std::vector<TCHAR> text;
        const int status = askValue(traits, prompt, value, text);
        if (status == RTNONE)
            return RTNORM;
        if (status == RTCAN)
            return RTCAN;
        if (status == RTERROR)
            ovrx_print((rangeComplaint(traits) + _T("\n")).c_str());
        else if (acedSetVar(name.c_str(), &value) != RTNORM)
            ovrx_print((_T("Cannot set ") + name + _T(" to that value.\n")).c_str());
        else
            return RTNORM;
    }
}

} // namespace hosted
