/* other.cpp - the remaining built-ins: predicates (not, null, atom, listp, numberp, boundp,
 * eq, equal), type, set, eval, read, and the printing functions princ, prin1, print and
 * terpri. */
#include <cmath>

#include "builtins.h"

namespace hostlisp {

bool lispEqual(Interpreter& in, const ValuePtr& a, const ValuePtr& b, double fuzz) {
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    if (isNumber(a) && isNumber(b)) {
        if (a->kind == Kind::Int && b->kind == Kind::Int)
            return a->integer == b->integer || std::fabs(double(a->integer) - b->integer) <= fuzz;
        // Equal numbers are equal whatever the fuzz, infinities too (whose difference is NaN).
        double x = numberOf(a), y = numberOf(b);
        return x == y || std::fabs(x - y) <= fuzz;
    }
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case Kind::Str:
        return a->text == b->text;
    case Kind::Ename:
    case Kind::Pickset:
    case Kind::File:
        return a->name == b->name;
    case Kind::Cons: {
        LevelGuard level;
        const ValuePtr* x = &a;
        const ValuePtr* y = &b;
        for (; isCons(*x) && isCons(*y); x = &(*x)->cdr, y = &(*y)->cdr)
            if (!lispEqual(in, (*x)->car, (*y)->car, fuzz))
                return false;
        if (isCons(*x) || isCons(*y))
            return false;
        return lispEqual(in, *x, *y, fuzz); // the ends: nil or the atoms of dotted pairs
    }
    default:
        return false; // symbols and functions are equal only when identical
    }
}

static ValuePtr notFn(Interpreter& in, const Args& args) {
    return truth(in, !args[0]);
}

static ValuePtr atomFn(Interpreter& in, const Args& args) {
    return truth(in, !isCons(args[0]));
}

static ValuePtr listpFn(Interpreter& in, const Args& args) {
    return truth(in, !args[0] || isCons(args[0]));
}

static ValuePtr numberpFn(Interpreter& in, const Args& args) {
    return truth(in, isNumber(args[0]));
}

static ValuePtr boundpFn(Interpreter& in, const Args& args) {
    if (!args[0])
        return nullptr;
    return truth(in, argSymbol(args, 0)->car != nullptr);
}

// eq: the same object; integers, entity names and selection sets of equal value count as
// the same object, as the host keeps them as immediate values.
static ValuePtr eqFn(Interpreter& in, const Args& args) {
    const ValuePtr& a = args[0];
    const ValuePtr& b = args[1];
    if (a == b)
        return in.t();
    if (a && b && a->kind == b->kind) {
        if (a->kind == Kind::Int)
            return truth(in, a->integer == b->integer);
        if (a->kind == Kind::Ename || a->kind == Kind::Pickset)
            return truth(in, a->name == b->name);
    }
    return nullptr;
}

static ValuePtr equalFn(Interpreter& in, const Args& args) {
    double fuzz = args.size() == 3 ? argNumber(args, 2) : 0.0;
    return truth(in, lispEqual(in, args[0], args[1], fuzz));
}

static ValuePtr typeFn(Interpreter& in, const Args& args) {
    if (!args[0])
        return nullptr;
    const TCHAR* name = _T("");
    switch (args[0]->kind) {
    case Kind::Int:
        name = _T("INT");
        break;
    case Kind::Real:
        name = _T("REAL");
        break;
    case Kind::Str:
        name = _T("STR");
        break;
    case Kind::Sym:
        name = _T("SYM");
        break;
    case Kind::Cons:
        name = _T("LIST");
        break;
    case Kind::Ename:
        name = _T("ENAME");
        break;
    case Kind::Pickset:
        name = _T("PICKSET");
        break;
    case Kind::Subr:
        name = _T("SUBR");
        break;
    case Kind::Usubr:
        name = _T("USUBR");
        break;
    case Kind::Exsubr:
        name = _T("EXRXSUBR");
        break;
    case Kind::File:
        name = _T("FILE");
        break;
    case Kind::Error:
        name = _T("VL-CATCH-ALL-APPLY-ERROR");
        break;
    }
    return in.intern(name);
}

static ValuePtr setFn(Interpreter& in, const Args& args) {
    const ValuePtr& symbol = argSymbol(args, 0);
    if (symbol == in.t())
        badArgumentType("symbolp", symbol);
    symbol->car = args[1];
    return args[1];
}

static ValuePtr evalFn(Interpreter& in, const Args& args) {
    return in.eval(args[0]);
}

// (read text): the first expression of the text; nil for a text without one.
static ValuePtr readFn(Interpreter& in, const Args& args) {
    const tstring& text = argString(args, 0);
    size_t pos = 0;
    ValuePtr value;
    readExpression(in, text, pos, value);
    return value;
}

// (princ [value]) with no argument answers the symbol with no name, which prints as
// nothing: the usual quiet end of a command function.
static ValuePtr princFn(Interpreter& in, const Args& args) {
    if (args.empty())
        return in.intern(tstring());
    in.write(toText(args[0], false));
    return args[0];
}

static ValuePtr prin1Fn(Interpreter& in, const Args& args) {
    if (args.empty())
        return in.intern(tstring());
    in.write(toText(args[0], true));
    return args[0];
}

static ValuePtr printFn(Interpreter& in, const Args& args) {
    if (args.empty())
        return in.intern(tstring());
    in.write(_T("\n") + toText(args[0], true) + _T(" "));
    return args[0];
}

static ValuePtr terpriFn(Interpreter& in, const Args&) {
    in.write(_T("\n"));
    return nullptr;
}

void defineOtherFunctions(Interpreter& in) {
    defineBuiltin(in, _T("NOT"), 1, 1, notFn);
    defineBuiltin(in, _T("NULL"), 1, 1, notFn);
    defineBuiltin(in, _T("ATOM"), 1, 1, atomFn);
    defineBuiltin(in, _T("LISTP"), 1, 1, listpFn);
    defineBuiltin(in, _T("NUMBERP"), 1, 1, numberpFn);
    defineBuiltin(in, _T("BOUNDP"), 1, 1, boundpFn);
    defineBuiltin(in, _T("EQ"), 2, 2, eqFn);
    defineBuiltin(in, _T("EQUAL"), 2, 3, equalFn);
    defineBuiltin(in, _T("TYPE"), 1, 1, typeFn);
    defineBuiltin(in, _T("SET"), 2, 2, setFn);
    defineBuiltin(in, _T("EVAL"), 1, 1, evalFn);
    defineBuiltin(in, _T("READ"), 1, 1, readFn);
    defineBuiltin(in, _T("PRINC"), 0, 1, princFn);
    defineBuiltin(in, _T("PRIN1"), 0, 1, prin1Fn);
    defineBuiltin(in, _T("PRINT"), 0, 1, printFn);
    defineBuiltin(in, _T("TERPRI"), 0, 0, terpriFn);
}

} // namespace hostlisp
