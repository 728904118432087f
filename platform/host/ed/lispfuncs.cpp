/* lispfuncs.cpp - the editor's Lisp functions, added to every Lisp namespace: getvar,
 * setvar, command (and pause), and the prompts initget, getint, getreal, getdist, getangle,
 * getpoint, getcorner, getkword, getstring and entsel, arxload, arxunload and arx, and exit and
 * quit. A prompt answers its value, nil for Enter, the keyword as a string, or fails with "Function
 * cancelled" when the input runs out. */
#include <cstdlib>

#include "ed_api.h"
#include "ed_commands.h"
#include "ed_input.h"
#include "ed_lisp.h"
#include "lisp_resbuf.h"
#include "rx_linker.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::pointValue;
using hosted::textArgument;

namespace {

// (getvar name): the variable's value; nil for an unknown name.
ValuePtr getvar(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    resbuf value{};
    if (acedGetVar(textArgument(args[0]).c_str(), &value) != RTNORM)
        return nullptr;
    const resbuf* cursor = &value;
    ValuePtr result;
    bool read = resbufToValue(in, cursor, result);
    if (value.restype == RTSTR)
        free(value.resval.rstring);
    return read ? result : nullptr;
}

// (setvar name value): the value; an unknown or read-only name or a refused value fails.
ValuePtr setvar(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    const tstring& name = textArgument(args[0]);
    resbuf* value = valueToResbuf(args[1]);
    int status = value ? acedSetVar(name.c_str(), value) : RTERROR;
    acutRelRb(value);
    if (status != RTNORM)
        fail(_T("variable setting rejected: \"") + name + _T("\" ") + toText(args[1], true));
    return args[1];
}

// (command items...): runs commands with their answers as acedCmd does, pause ("\\") handing
// a prompt to the user; a command the items leave active goes on at its prompt with the
// user's input (the script's next lines, the terminal) before command returns. nil. Cancelled,
// it fails; quietly where the command reported an error of its own Lisp (a command that calls
// itself reports its one error once, not once a level). A command that closed the drawing the
// expression runs in (CLOSE) ends the expression: what follows would work in another drawing.
ValuePtr command(Interpreter& in, const std::vector<ValuePtr>& args) {
    resbuf* items = valuesToResbuf(args);
    if (!items && !args.empty())
        fail(_T("insufficient memory"));
    const size_t reported = in.errorsReported();
    int status = hosted::runCommandItems(items, true);
    acutRelRb(items);
    if (isClosing(in))
        fail(_T("the drawing of this expression was closed; the rest of it is not run"));
    if (status == RTCAN && in.errorsReported() != reported)
        failReported(_T("Function cancelled"));
    if (status == RTCAN)
        fail(_T("Function cancelled"));
    return nullptr;
}

// (initget [bits] [keywords]): the settings of the next prompt; nil.
ValuePtr initget(Interpreter&, const std::vector<ValuePtr>& args) {
    int bits = 0;
    tstring keywords;
    for (const ValuePtr& arg : args) {
        if (arg && arg->kind == Kind::Int)
            bits = arg->integer;
        else
            keywords = textArgument(arg);
    }
    acedInitGet(bits, keywords.c_str());
    return nullptr;
}

// The optional base point and prompt text of a prompt function, in either order.
struct PromptArguments {
    bool hasBase = false;
    ads_point base = {0.0, 0.0, 0.0};
    tstring prompt;
    bool hasPrompt = false;
};

PromptArguments promptArguments(const std::vector<ValuePtr>& args, bool basePossible) {
    if (args.size() > (basePossible ? 2u : 1u))
        fail(_T("too many arguments"));
    PromptArguments out;
    for (const ValuePtr& arg : args) {
        std::vector<ValuePtr> items = listItems(arg);
        if (basePossible && isCons(arg) && (items.size() == 2 || items.size() == 3)) {
            for (size_t i = 0; i < items.size(); ++i) {
                if (!isNumber(items[i]))
                    badArgumentType("numberp", items[i]);
                out.base[i] = numberOf(items[i]);
            }
            out.hasBase = true;
        } else {
            out.prompt = textArgument(arg);
            out.hasPrompt = true;
        }
    }
    return out;
}

// What Lisp gets for a prompt's status: the value, nil for Enter, the keyword, or the
// host's cancel error.
ValuePtr promptAnswer(int status, ValuePtr value) {
    if (status == RTNORM)
        return value;
    if (status == RTKWORD) {
        TCHAR keyword[133];
        acedGetInput(keyword);
        return makeStr(keyword);
    }
    if (status == RTCAN)
        fail(_T("Function cancelled"));
    return nullptr;
}

const TCHAR* promptText(const PromptArguments& a) {
    return a.hasPrompt ? a.prompt.c_str() : nullptr;
}

ValuePtr getint(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, false);
    int value = 0;
    int status = acedGetInt(promptText(a), &value);
    return promptAnswer(status, makeInt(value));
}

ValuePtr getreal(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, false);
    ads_real value = 0.0;
    int status = acedGetReal(promptText(a), &value);
    return promptAnswer(status, makeReal(value));
}

ValuePtr getdist(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, true);
    ads_real value = 0.0;
    int status = acedGetDist(a.hasBase ? a.base : nullptr, promptText(a), &value);
    return promptAnswer(status, makeReal(value));
}

ValuePtr getangle(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, true);
    ads_real value = 0.0;
    int status = acedGetAngle(a.hasBase ? a.base : nullptr, promptText(a), &value);
    return promptAnswer(status, makeReal(value));
}

ValuePtr getpoint(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, true);
    ads_point value;
    int status = acedGetPoint(a.hasBase ? a.base : nullptr, promptText(a), value);
    return status == RTNORM ? pointValue(value) : promptAnswer(status, nullptr);
}

ValuePtr getcorner(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, true);
    if (!a.hasBase)
        fail(_T("too few arguments"));
    ads_point value;
    int status = acedGetCorner(a.base, promptText(a), value);
    return status == RTNORM ? pointValue(value) : promptAnswer(status, nullptr);
}

ValuePtr getkword(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, false);
    TCHAR value[133];
    int status = acedGetKword(promptText(a), value);
    return promptAnswer(status, makeStr(value));
}

// (getstring [allow-blanks] [prompt])
ValuePtr getstring(Interpreter&, const std::vector<ValuePtr>& args) {
    std::vector<ValuePtr> rest = args;
    bool blanks = false;
    if (!rest.empty() && (!rest[0] || rest[0]->kind != Kind::Str)) {
        blanks = rest[0] != nullptr;
        rest.erase(rest.begin());
    }
    PromptArguments a = promptArguments(rest, false);
    TCHAR value[1024];
    // Lisp is running already: an expression typed here is text, as the host takes it.
    int status = hosted::askText(blanks, promptText(a), value, 1024, false);
    return promptAnswer(status, makeStr(value));
}

// (entsel [prompt]): (entity (x y z)) or nil.
ValuePtr entsel(Interpreter&, const std::vector<ValuePtr>& args) {
    PromptArguments a = promptArguments(args, false);
    ads_name name;
    ads_point point;
    int status = acedEntSel(promptText(a), name, point);
    if (status == RTNORM)
        return makeList({makeEname(name[0], name[1]), pointValue(point)});
    return status == RTERROR ? nullptr : promptAnswer(status, nullptr);
}

// (arxload module [onfailure]): loads an application module (a bare name from the product's
// bin directory); the name, else the onfailure value, else an error.
ValuePtr arxload(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& name = textArgument(args[0]);
    if (acrxLoadModule(name.c_str(), false))
        return args[0];
    if (args.size() > 1)
        return args[1];
    fail(_T("ARXLOAD failed: \"") + name + _T("\""));
}

// (arxunload module [onfailure]): unloads an application module; the name, else the onfailure
// value, else an error.
ValuePtr arxunload(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& name = textArgument(args[0]);
    if (acrxUnloadModule(name.c_str()))
        return args[0];
    if (args.size() > 1)
        return args[1];
    fail(_T("ARXUNLOAD failed: \"") + name + _T("\""));
}

// (arx): the file names of the loaded applications as the host lists them (acedArxLoaded),
// in load order; nil when none is loaded.
ValuePtr arx(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    resbuf* loaded = acedArxLoaded();
    std::vector<ValuePtr> names;
    for (const resbuf* item = loaded; item; item = item->rbnext)
        if (item->restype == RTSTR && item->resval.rstring)
            names.push_back(makeStr(item->resval.rstring));
    acutRelRb(loaded);
    return names.empty() ? nullptr : makeList(names);
}

// (exit), (quit): end the running Lisp with the host's error.
ValuePtr quit(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    fail(_T("quit / exit abort"));
}

const LispExtension hostFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("GETVAR"), getvar);
    in.defineNative(_T("SETVAR"), setvar);
    in.defineNative(_T("COMMAND"), command);
    in.setSymbolValue(_T("PAUSE"), makeStr(hosted::kPauseAnswer));
    in.defineNative(_T("INITGET"), initget);
    in.defineNative(_T("GETINT"), getint);
    in.defineNative(_T("GETREAL"), getreal);
    in.defineNative(_T("GETDIST"), getdist);
    in.defineNative(_T("GETANGLE"), getangle);
    in.defineNative(_T("GETPOINT"), getpoint);
    in.defineNative(_T("GETCORNER"), getcorner);
    in.defineNative(_T("GETKWORD"), getkword);
    in.defineNative(_T("GETSTRING"), getstring);
    in.defineNative(_T("ENTSEL"), entsel);
    in.defineNative(_T("ARXLOAD"), arxload);
    in.defineNative(_T("ARXUNLOAD"), arxunload);
    in.defineNative(_T("ARX"), arx);
    in.defineNative(_T("EXIT"), quit);
    in.defineNative(_T("QUIT"), quit);
});

} // namespace
