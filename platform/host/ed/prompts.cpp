/* prompts.cpp - the prompts: integers, reals, distances, angles, points, corners,
 * keywords and texts, answered from the host's input (ed_input.h).
 *
 * Each prompt prints its text, reads an answer and echoes it on the command line, unless the
 * terminal already shows it as typed. An answer that is not valid prints the host's
 * complaint and the prompt asks again. */
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "ed_api.h"
#include "ed_input.h"
#include "ed_number.h"
#include "ed_sets.h"
#include "ed_units.h"
#include "lisp_interp.h"
#include "rx_host.h"

using hosted::tstring;

namespace {

tstring text(const char* ascii) {
    tstring out;
    for (; *ascii; ++ascii)
        out += TCHAR(*ascii);
    return out;
}

// A whole answer read as a decimal number.
bool parseNumber(const tstring& answer, double& value) {
    std::string ascii;
    for (TCHAR c : answer) {
        if (static_cast<unsigned long>(c) > 127)
            return false;
        ascii += char(c);
    }
    return hosted::decimalNumber(ascii, value);
}

double variableReal(const TCHAR* name) {
    resbuf value;
    if (acedGetVar(name, &value) != RTNORM)
        return 0.0;
    return value.restype == RTSHORT ? value.resval.rint : value.resval.rreal;
}

void lastPoint(ads_point out) {
    resbuf value;
    out[0] = out[1] = out[2] = 0.0;
    if (acedGetVar(_T("LASTPOINT"), &value) == RTNORM)
        for (int i = 0; i < 3; ++i)
            out[i] = value.resval.rpoint[i];
}

} // namespace

bool hosted::parsePoint(const tstring& answer, ads_point out) {
    tstring rest = answer;
    bool relative = !rest.empty() && rest[0] == _T('@');
    if (relative)
        rest.erase(0, 1);
    ads_point origin = {0.0, 0.0, 0.0};
    if (relative)
        lastPoint(origin);
    size_t angleMark = rest.find(_T('<'));
    if (angleMark != tstring::npos) {
        double distance, degrees;
        if (!parseNumber(rest.substr(0, angleMark), distance) ||
            !parseNumber(rest.substr(angleMark + 1), degrees))
            return false;
        double radians = degrees * M_PI / 180.0;
        out[0] = origin[0] + distance * std::cos(radians);
        out[1] = origin[1] + distance * std::sin(radians);
        out[2] = relative ? origin[2] : variableReal(_T("ELEVATION"));
        return true;
    }
    double coordinates[3];
    int count = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = rest.find(_T(','), start);
        if (count == 3 ||
            !parseNumber(rest.substr(start, comma == tstring::npos ? tstring::npos : comma - start),
                         coordinates[count]))
            return false;
        ++count;
        if (comma == tstring::npos)
            break;
        start = comma + 1;
    }
    if (count < 2)
        return false;
    if (count == 2)
        coordinates[2] = relative ? 0.0 : variableReal(_T("ELEVATION"));
    for (int i = 0; i < 3; ++i)
        out[i] = origin[i] + coordinates[i];
    return true;
}

namespace {

void rememberPoint(const ads_point p) {
    hosted::monitorPoint(p);
    resbuf value;
    value.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i)
        value.resval.rpoint[i] = p[i];
    acedSetVar(_T("LASTPOINT"), &value);
}

// Checks a number against the no-zero and no-negative bits.
bool numberAllowed(double value, int bits, tstring& complaint) {
    if ((bits & RSG_NOZERO) && value == 0.0) {
        complaint = text("Value must be nonzero.");
        return false;
    }
    if ((bits & RSG_NONEG) && value < 0.0) {
        complaint = text("Value must be positive.");
        return false;
    }
    return true;
}

// A number as an answer.
tstring numberAnswer(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16g", value);
    return text(buffer);
}

// Replaces an answer "(expression)" or "!symbol" by the text of its value: nil is Enter, a
// list of two or three numbers a point, a number or string itself, an entity or selection-set
// name the name answer the selection prompts take. False after a Lisp error.
bool lispAnswer(tstring& answer) {
    bool symbol = answer.size() > 1 && answer[0] == _T('!') &&
                  answer.find_first_of(_T(" \t()\"'")) == tstring::npos;
    if (!symbol && (answer.empty() || answer[0] != _T('(')))
        return true;
    hostlisp::Interpreter::Result result =
        hostlisp::currentInterpreter().evaluate(symbol ? answer.substr(1) : answer);
    if (!result.ok)
        return false;
    const hostlisp::ValuePtr& value = result.value;
    std::vector<hostlisp::ValuePtr> items = hostlisp::listItems(value);
    bool point = hostlisp::isCons(value) && (items.size() == 2 || items.size() == 3);
    for (const auto& item : items)
        point = point && hostlisp::isNumber(item);
    if (!value) {
        answer.clear();
    } else if (point) {
        answer.clear();
        for (size_t i = 0; i < items.size(); ++i)
            answer += (i ? _T(",") : _T("")) + numberAnswer(hostlisp::numberOf(items[i]));
    } else if (hostlisp::isNumber(value)) {
        answer = numberAnswer(hostlisp::numberOf(value));
    } else if (value->kind == hostlisp::Kind::Ename || value->kind == hostlisp::Kind::Pickset) {
        answer = hosted::nameAnswer(value->kind == hostlisp::Kind::Pickset, value->name.data());
    } else {
        return hostlisp::currentInterpreter().printValue(value, false, answer);
    }
    return true;
}

} // namespace

int hosted::ask(const TCHAR* prompt, bool lineOnly, const PromptSettings& settings,
                const Parser& parse, bool lispAnswers) {
    for (;;) {
        // Where the answer comes from is known before it is read: a program's list, or the
        // user (also at a program's pause).
        const bool fromList = readingAnswerList(), shown = hosted::readingShownInput();
        bool echo = !fromList || variableReal(_T("CMDECHO")) != 0.0;
        if (prompt && echo)
            ovrx_print(prompt);
        tstring answer;
        if (!hosted::readAnswer(lineOnly, answer, lispAnswers, settings.quotedBlanks)) {
            ovrx_printOn(_T("*Cancel*\n"));
            hosted::countCancelledPrompt();
            return RTCAN;
        }
        if (echo && !shown)
            ovrx_printOn((hosted::shownAnswer(answer) + _T("\n")).c_str());
        // A program's answers are values already: a text of its that looks like Lisp is text.
        if (lispAnswers && !fromList && !lispAnswer(answer))
            continue; // the error has been reported; ask again
        if (answer.empty()) {
            if (settings.bits & RSG_NONULL)
                continue;
            return RTNONE;
        }
        tstring complaint;
        if (parse(answer, complaint))
            return RTNORM;
        tstring keyword;
        if (hosted::findKeyword(settings, answer, keyword)) {
            hosted::setKeywordAnswer(keyword);
            return RTKWORD;
        }
        if (settings.bits & RSG_OTHER) {
            hosted::setKeywordAnswer(answer);
            return RTKWORD;
        }
        if (complaint.empty())
            complaint = text("Invalid option keyword.");
        ovrx_print((complaint + _T("\n")).c_str());
    }
}

namespace {

using hosted::ask;
using hosted::parsePoint;

// Asks for a point with the settings already taken.
int askPoint(const TCHAR* prompt, const hosted::PromptSettings& settings, ads_point result) {
    return ask(prompt, false, settings, [&](const tstring& answer, tstring& complaint) {
        if (!parsePoint(answer, result)) {
            complaint = text("Invalid point.");
            return false;
        }
        rememberPoint(result);
        return true;
    });
}

// Distances and angles: a number, or a point taken from the base (asked for when null).
int askMeasure(const ads_point base, const TCHAR* prompt, ads_real* result, bool angle) {
    if (!result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    ads_point from = {0.0, 0.0, 0.0}, to;
    bool havePoint = false;
    int status = ask(prompt, false, settings, [&](const tstring& answer, tstring& complaint) {
        double value;
        // A number in the current units ("1'-3 1/2\"", "45d30'"); letters alone are left
        // to the keywords.
        bool numeric = _tcschr(_T("0123456789+-."), answer[0]) != nullptr;
        if (numeric && (angle ? acdbAngToF(answer.c_str(), -1, &value)
                              : acdbDisToF(answer.c_str(), -1, &value)) == RTNORM) {
            if (!numberAllowed(value, settings.bits, complaint))
                return false;
            *result = value;
            return true;
        }
        if (parsePoint(answer, to)) {
            rememberPoint(to);
            havePoint = true;
            return true;
        }
        complaint = text(angle ? "Requires valid numeric angle or second point."
                               : "Requires numeric distance or two points.");
        return false;
    });
    if (status != RTNORM || !havePoint)
        return status;
    if (base) {
        for (int i = 0; i < 3; ++i)
            from[i] = base[i];
    } else {
        // The answer was the first point; the second is asked for.
        for (int i = 0; i < 3; ++i)
            from[i] = to[i];
        hosted::PromptSettings plain;
        status = askPoint(_T("Specify second point: "), plain, to);
        if (status != RTNORM)
            return status;
    }
    double dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    if (angle)
        *result = std::atan2(dy, dx);
    else
        *result =
            (settings.bits & RSG_2D) ? std::hypot(dx, dy) : std::sqrt(dx * dx + dy * dy + dz * dz);
    return RTNORM;
}

// Copies a text into a caller's buffer of the length (at least 1), cut when longer.
void copyOut(const tstring& value, TCHAR* result, size_t length) {
    size_t n = std::min(value.size(), length - 1);
    value.copy(result, n);
    result[n] = 0;
}

} // namespace

int acedGetInt(const TCHAR* prompt, int* result) {
    if (!result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    return ask(prompt, false, settings, [&](const tstring& answer, tstring& complaint) {
        double value;
        if (!parseNumber(answer, value) || value != std::floor(value) ||
            answer.find_first_of(_T(".eE")) != tstring::npos) {
            complaint = text("Requires an integer value.");
            return false;
        }
        if (value < -32768.0 || value > 32767.0) {
            complaint = text("Requires an integer between -32768 and 32767.");
            return false;
        }
        if (!numberAllowed(value, settings.bits, complaint))
            return false;
        *result = int(value);
        return true;
    });
}

int acedGetReal(const TCHAR* prompt, ads_real* result) {
    if (!result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    return ask(prompt, false, settings, [&](const tstring& answer, tstring& complaint) {
        double value;
        if (!parseNumber(answer, value)) {
            complaint = text("Requires numeric value.");
            return false;
        }
        if (!numberAllowed(value, settings.bits, complaint))
            return false;
        *result = value;
        return true;
    });
}

int acedGetDist(const ads_point base, const TCHAR* prompt, ads_real* result) {
    return askMeasure(base, prompt, result, false);
}

int acedGetAngle(const ads_point base, const TCHAR* prompt, ads_real* result) {
    return askMeasure(base, prompt, result, true);
}

int acedGetPoint(const ads_point base, const TCHAR* prompt, ads_point result) {
    if (!result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    hosted::beginPointPrompt(false, base, prompt, settings);
    int status = askPoint(prompt, settings, result);
    hosted::endPointPrompt(false, status, result);
    return status;
}

int acedGetCorner(const ads_point base, const TCHAR* prompt, ads_point result) {
    if (!base || !result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    hosted::beginPointPrompt(true, base, prompt, settings);
    int status = askPoint(prompt, settings, result);
    hosted::endPointPrompt(true, status, result);
    return status;
}

int acedGetKword(const TCHAR* prompt, TCHAR* result) {
    if (!result)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    int status = ask(prompt, false, settings, [](const tstring&, tstring&) {
        return false; // only keywords are answers
    });
    if (status == RTKWORD) {
        acedGetInput(result);
        return RTNORM;
    }
    if (status == RTNONE)
        result[0] = 0;
    return status;
}

int hosted::askText(bool allowBlanks, const TCHAR* prompt, TCHAR* result, size_t length,
                    bool lispAnswers) {
    if (!result || length == 0)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    settings.keywords.clear(); // every text is an answer
    tstring value;
    int status = ask(
        prompt, allowBlanks, settings,
        [&](const tstring& answer, tstring&) {
            value = answer;
            return true;
        },
        lispAnswers);
    if (status == RTNONE) {
        result[0] = 0;
        return RTNORM; // Enter answers the empty text
    }
    if (status == RTNORM)
        copyOut(value, result, length);
    return status;
}

int hosted::askFileName(const TCHAR* prompt, tstring& name, bool wholeLine) {
    hosted::PromptSettings settings = hosted::takeSettings();
    settings.keywords.clear(); // every text is a name
    settings.quotedBlanks = true;
    tstring typed;
    int status = ask(prompt, wholeLine, settings, [&](const tstring& answer, tstring&) {
        typed = answer;
        return true;
    });
    if (status == RTCAN)
        return RTCAN;
    name = hosted::unquotedFileName(typed);
    return RTNORM; // Enter answers the empty name
}

hosted::tstring hosted::unquotedFileName(const tstring& typed) {
    const bool quoted = typed.size() >= 2 && typed.front() == _T('"') && typed.back() == _T('"');
    return quoted ? typed.substr(1, typed.size() - 2) : typed;
}

int acedGetString(int allowBlanks, const TCHAR* prompt, TCHAR* result, size_t length) {
    return hosted::askText(allowBlanks != 0, prompt, result, length, true);
}

int acedGetString(int allowBlanks, const TCHAR* prompt, TCHAR* result) {
    return acedGetString(allowBlanks, prompt, result, 133);
}
