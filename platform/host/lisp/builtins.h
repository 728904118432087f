/* builtins.h - private helpers of the built-in functions: argument counts and types, and
 * the registration of each group of built-ins. */
#pragma once

#include "lisp_interp.h"

namespace hostlisp {

typedef std::vector<ValuePtr> Args;

/* Defines a built-in that takes min to max evaluated arguments (max -1: no limit); a call
 * with another count fails with "too few arguments" or "too many arguments". */
void defineBuiltin(Interpreter& in, const TCHAR* name, int min, int max,
                   ValuePtr (*fn)(Interpreter&, const Args&));

/* Ends the running expression when the script was interrupted (Ctrl-C) or its time is up:
 * "*Cancel*" goes to the output and the error is "Function cancelled". Called at every
 * evaluation step and in loops that evaluate nothing. */
void checkInterrupt(Interpreter& in);

/* Argument readers: the value when it has the type, else the host's bad-argument error. */
int32_t argInt(const Args& args, size_t i);
double argNumber(const Args& args, size_t i);
const tstring& argString(const Args& args, size_t i);
/* A list (nil included); a dotted pair is accepted. */
const ValuePtr& argList(const Args& args, size_t i);
const ValuePtr& argSymbol(const Args& args, size_t i);
/* The items of a proper list; a dotted end fails with "bad list". */
std::vector<ValuePtr> properItems(Interpreter& in, const ValuePtr& list);

/* Structural equality with an optional tolerance for numbers. */
bool lispEqual(Interpreter& in, const ValuePtr& a, const ValuePtr& b, double fuzz);
/* T or nil for a truth value. */
inline ValuePtr truth(Interpreter& in, bool value) {
    return value ? in.t() : nullptr;
}

/* A user function (Usubr) from a definition (params-and-locals body...); name may be empty. */
ValuePtr defineUserFunction(Interpreter& in, const tstring& name, const ValuePtr& definition);

/* Text from ASCII. */
tstring asciiText(const char* text);

/* Runs every extension (LispExtension) on a new namespace, which is alive from then on. */
void applyExtensions(Interpreter& in);
/* Forgets a namespace that goes: extensions taken back later leave it alone. */
void forgetInterpreter(Interpreter& in);

void defineSpecialForms(Interpreter& in);
void defineListFunctions(Interpreter& in);
void defineMathFunctions(Interpreter& in);
void defineStringFunctions(Interpreter& in);
void defineOtherFunctions(Interpreter& in);

} // namespace hostlisp
