/* lispfuncs.cpp - the editor's Lisp functions: getvar, setvar and command, added to every
 * Lisp namespace. */
#include <cstdlib>

#include "ed_api.h"
#include "ed_commands.h"
#include "lisp_resbuf.h"

using namespace hostlisp;

namespace {

void checkCount(const std::vector<ValuePtr>& args, size_t count) {
    if (args.size() < count)
        fail(_T("too few arguments"));
    if (args.size() > count)
        fail(_T("too many arguments"));
}

const tstring& nameArgument(const ValuePtr& value) {
    if (!value || value->kind != Kind::Str)
        badArgumentType("stringp", value);
    return value->text;
}

// (getvar name): the variable's value; nil for an unknown name.
ValuePtr getvar(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1);
    resbuf value{};
    if (acedGetVar(nameArgument(args[0]).c_str(), &value) != RTNORM)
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
    checkCount(args, 2);
    const tstring& name = nameArgument(args[0]);
    resbuf* value = valueToResbuf(args[1]);
    int status = value ? acedSetVar(name.c_str(), value) : RTERROR;
    acutRelRb(value);
    if (status != RTNORM)
        fail(_T("variable setting rejected: \"") + name + _T("\" ") + toText(args[1], true));
    return args[1];
}

// (command items...): runs commands with their answers as acedCmd does; nil.
ValuePtr command(Interpreter&, const std::vector<ValuePtr>& args) {
    resbuf* items = valuesToResbuf(args);
    if (!items && !args.empty())
        fail(_T("insufficient memory"));
    int status = acedCmd(items);
    acutRelRb(items);
    if (status == RTCAN)
        fail(_T("Function cancelled"));
    return nullptr;
}

const bool added = [] {
    addExtension([](Interpreter& in) {
        in.defineNative(_T("GETVAR"), getvar);
        in.defineNative(_T("SETVAR"), setvar);
        in.defineNative(_T("COMMAND"), command);
    });
    return true;
}();

} // namespace
