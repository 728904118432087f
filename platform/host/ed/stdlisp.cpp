/* stdlisp.cpp - the host's standard Lisp functions that stand on the editor or the platform,
 * added to every Lisp namespace: angtos and distof (the drawing's units), alert, prompt and
 * getfiled (the user), getenv and setenv (the environment), menucmd (the menus' expression
 * language; other menu requests are recorded, as the console host has no menus) and textbox. */
#include <cstdlib>

#include "ed_api.h"
#include "ed_diesel.h"
#include "ed_input.h"
#include "ed_lisp.h"
#include "ed_units.h"
#include "os_answer.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::integerArgument;
using hosted::textArgument;

namespace {

const size_t kTextLength = 512;

double numberArgument(const ValuePtr& value) {
    if (!isNumber(value))
        badArgumentType("numberp", value);
    return numberOf(value);
}

// The value of an integer system variable, or byDefault.
int integerVariable(const TCHAR* name, int byDefault) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSHORT)
        return byDefault;
    return value.resval.rint;
}

// (angtos angle [mode [precision]]): the angle (radians) as text in the angular units
// (AUNITS and AUPREC by default); nil for a mode or precision out of range.
ValuePtr angtos(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 3);
    double angle = numberArgument(args[0]);
    int mode =
        args.size() > 1 && args[1] ? integerArgument(args[1]) : integerVariable(_T("AUNITS"), 0);
    int precision =
        args.size() > 2 && args[2] ? integerArgument(args[2]) : integerVariable(_T("AUPREC"), 0);
    TCHAR text[kTextLength];
    if (acdbAngToS(angle, mode, precision, text, kTextLength) != RTNORM)
        return nullptr;
    return makeStr(text);
}

// (distof text [mode]): the distance the text gives in a linear form (LUNITS by default),
// or nil.
ValuePtr distof(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& text = textArgument(args[0]);
    int mode =
        args.size() > 1 && args[1] ? integerArgument(args[1]) : integerVariable(_T("LUNITS"), 2);
    ads_real value = 0.0;
    if (acdbDisToF(text.c_str(), mode, &value) != RTNORM)
        return nullptr;
    return makeReal(value);
}

// (alert text): shows the text in the host's alert (hosted::alert); nil.
ValuePtr alert(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    hosted::alert(textArgument(args[0]));
    return nullptr;
}

// (prompt text): prints the text on the command line; nil.
ValuePtr prompt(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    in.write(textArgument(args[0]));
    return nullptr;
}

// (getenv name): the value of the environment variable, or nil.
ValuePtr getenvFn(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    const char* value = std::getenv(ov::os::toDisk(textArgument(args[0])).c_str());
    return value ? makeStr(ov::os::fromDisk(value)) : nullptr;
}

// (setenv name value): sets the environment variable; the value. A name that cannot be an
// environment variable's (empty, or holding "=") fails.
ValuePtr setenvFn(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    std::string name = ov::os::toDisk(textArgument(args[0]));
    std::string value = ov::os::toDisk(textArgument(args[1]));
    if (name.empty() || name.find('=') != std::string::npos ||
        ::setenv(name.c_str(), value.c_str(), 1) != 0)
        fail(_T("bad argument value: ") + toText(args[0], true));
    return args[1];
}

// (menucmd text): "M=expression" answers the expression's value (the menus' expression
// language). The console host has no menus: any other request is recorded; nil.
ValuePtr menucmd(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    const tstring& request = textArgument(args[0]);
    if (request.size() >= 2 && (request[0] == _T('M') || request[0] == _T('m')) &&
        request[1] == _T('='))
        return makeStr(hosted::evaluateMenuExpression(request.substr(2)));
    ov::os::recordEvent(_T("menucmd"), tstring(), request);
    return nullptr;
}

// (getfiled title default extension flags): the file the user names (without the double
// quotes around it, as at a prompt for a file name), or nil when the user cancels (answers
// nothing or Cancel, as in the file dialog). Bit 1 of flags asks for a new file to write.
ValuePtr getfiled(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 4, 4);
    ov::os::Question question;
    question.kind = _T("file");
    question.caption = textArgument(args[0]);
    const tstring& suggested = textArgument(args[1]);
    const tstring& extension = textArgument(args[2]);
    int flags = integerArgument(args[3]);
    question.text = tstring((flags & 1) ? _T("Save as") : _T("Open")) + _T(" (*.") +
                    (extension.empty() ? tstring(_T("*")) : extension) + _T("): ") + suggested;
    const tstring given = ov::os::ask(question);
    if (ov::os::cancelsChooser(given))
        return nullptr;
    const tstring answer = hosted::unquotedFileName(given);
    return answer.empty() ? nullptr : makeStr(answer);
}

// (textbox entity-list): the lower-left and upper-right corners of the text's box, in the
// text's own frame. The console host's text is monospaced: each character is as wide as the
// text is high, times its width factor. The height is group 40 (TEXTSIZE without), the width
// factor group 41 (1 without).
ValuePtr textbox(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    tstring text;
    bool hasText = false;
    double height = 0.0, widthFactor = 1.0;
    resbuf size{};
    if (acedGetVar(_T("TEXTSIZE"), &size) == RTNORM && size.restype == RTREAL)
        height = size.resval.rreal;
    for (const ValuePtr& pair : listItems(args[0])) {
        if (!isCons(pair) || !pair->car || pair->car->kind != Kind::Int)
            continue;
        const ValuePtr& value = pair->cdr;
        if (pair->car->integer == 1 && value && value->kind == Kind::Str) {
            text = value->text;
            hasText = true;
        } else if (pair->car->integer == 40 && isNumber(value)) {
            height = numberOf(value);
        } else if (pair->car->integer == 41 && isNumber(value)) {
            widthFactor = numberOf(value);
        }
    }
    if (!hasText)
        return nullptr;
    ads_point low = {0.0, 0.0, 0.0};
    ads_point high = {static_cast<double>(text.size()) * height * widthFactor, height, 0.0};
    return makeList({hosted::pointValue(low), hosted::pointValue(high)});
}

const LispExtension standardFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("ANGTOS"), angtos);
    in.defineNative(_T("DISTOF"), distof);
    in.defineNative(_T("ALERT"), alert);
    in.defineNative(_T("PROMPT"), prompt);
    in.defineNative(_T("GETENV"), getenvFn);
    in.defineNative(_T("SETENV"), setenvFn);
    in.defineNative(_T("MENUCMD"), menucmd);
    in.defineNative(_T("GETFILED"), getfiled);
    in.defineNative(_T("TEXTBOX"), textbox);
});

} // namespace
