/* math.cpp - the arithmetic and comparison built-ins.
 *
 * Integers are 32-bit and wrap around as the host's do; an operation with a real operand
 * answers a real. Division of integers truncates toward zero; dividing by zero fails with
 * "divide by zero". Comparisons take numbers, or strings compared character by character; = and /=
 * take any values. */
#include <cmath>

#include "builtins.h"

namespace hostlisp {

static int32_t wrap(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

// Checks that every argument is a number (the host's error names the first that is not)
// and answers whether all of them are integers.
static bool allIntegers(const Args& args) {
    bool integers = true;
    for (size_t i = 0; i < args.size(); ++i) {
        argNumber(args, i);
        integers = integers && args[i]->kind == Kind::Int;
    }
    return integers;
}

enum class Op { Add, Subtract, Multiply, Divide };

static ValuePtr arithmetic(const Args& args, Op op) {
    if (args.empty())
        return makeInt(op == Op::Multiply ? 1 : 0);
    bool integers = allIntegers(args);
    if (integers) {
        int64_t acc = args[0]->integer;
        if (args.size() == 1 && op == Op::Subtract)
            return makeInt(wrap(-acc));
        for (size_t i = 1; i < args.size(); ++i) {
            int64_t v = args[i]->integer;
            switch (op) {
            case Op::Add:
                acc = wrap(acc + v);
                break;
            case Op::Subtract:
                acc = wrap(acc - v);
                break;
            case Op::Multiply:
                acc = wrap(acc * v);
                break;
            case Op::Divide:
                if (v == 0)
                    fail(_T("divide by zero"));
                acc = wrap(acc / v);
                break;
            }
        }
        return makeInt(int32_t(acc));
    }
    double acc = numberOf(args[0]);
    if (args.size() == 1 && op == Op::Subtract)
        return makeReal(-acc);
    for (size_t i = 1; i < args.size(); ++i) {
        double v = numberOf(args[i]);
        switch (op) {
        case Op::Add:
            acc += v;
            break;
        case Op::Subtract:
            acc -= v;
            break;
        case Op::Multiply:
            acc *= v;
            break;
        case Op::Divide:
            if (v == 0.0)
                fail(_T("divide by zero"));
            acc /= v;
            break;
        }
    }
    return makeReal(acc);
}

static ValuePtr addFn(Interpreter&, const Args& a) {
    return arithmetic(a, Op::Add);
}
static ValuePtr subtractFn(Interpreter&, const Args& a) {
    return arithmetic(a, Op::Subtract);
}
static ValuePtr multiplyFn(Interpreter&, const Args& a) {
    return arithmetic(a, Op::Multiply);
}
static ValuePtr divideFn(Interpreter&, const Args& a) {
    return arithmetic(a, Op::Divide);
}

static ValuePtr remFn(Interpreter&, const Args& args) {
    if (allIntegers(args)) {
        int32_t acc = args[0]->integer;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i]->integer == 0)
                fail(_T("divide by zero"));
            acc = args[i]->integer == -1 ? 0 : acc % args[i]->integer;
        }
        return makeInt(acc);
    }
    double acc = numberOf(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
        if (numberOf(args[i]) == 0.0)
            fail(_T("divide by zero"));
        acc = std::fmod(acc, numberOf(args[i]));
    }
    return makeReal(acc);
}

static ValuePtr plusOne(Interpreter&, const Args& args) {
    argNumber(args, 0);
    return args[0]->kind == Kind::Int ? makeInt(wrap(int64_t(args[0]->integer) + 1))
                                      : makeReal(args[0]->real + 1.0);
}

static ValuePtr minusOne(Interpreter&, const Args& args) {
    argNumber(args, 0);
    return args[0]->kind == Kind::Int ? makeInt(wrap(int64_t(args[0]->integer) - 1))
                                      : makeReal(args[0]->real - 1.0);
}

static ValuePtr absFn(Interpreter&, const Args& args) {
    argNumber(args, 0);
    return args[0]->kind == Kind::Int ? makeInt(wrap(std::llabs(args[0]->integer)))
                                      : makeReal(std::fabs(args[0]->real));
}

// fix truncates toward zero; a value beyond the integer range stays a real, truncated.
static ValuePtr fixFn(Interpreter&, const Args& args) {
    double v = std::trunc(argNumber(args, 0));
    if (v >= -2147483648.0 && v <= 2147483647.0)
        return makeInt(int32_t(v));
    return makeReal(v);
}

static ValuePtr floatFn(Interpreter&, const Args& args) {
    return makeReal(argNumber(args, 0));
}

// The largest or smallest number; NaN when any is NaN, whatever the order (a NaN has no
// place among the numbers).
static ValuePtr extreme(const Args& args, bool wantMax) {
    bool integers = allIntegers(args);
    double best = numberOf(args[0]);
    for (size_t i = 1; i < args.size() && !std::isnan(best); ++i) {
        double v = numberOf(args[i]);
        if (std::isnan(v) || (wantMax ? v > best : v < best))
            best = v;
    }
    return integers ? makeInt(int32_t(best)) : makeReal(best);
}

static ValuePtr maxFn(Interpreter&, const Args& a) {
    return extreme(a, true);
}
static ValuePtr minFn(Interpreter&, const Args& a) {
    return extreme(a, false);
}

// What compare answers for two numbers that have no order: a NaN is neither below, equal to
// nor above anything, so every comparison but /= fails on it.
static const int kUnordered = 2;

// -1, 0 or 1 for two numbers or two strings, kUnordered when a number is NaN; anything else
// fails.
static int compare(const Args& args, size_t i, size_t j) {
    if (args[i] && args[i]->kind == Kind::Str) {
        const tstring& a = args[i]->text;
        const tstring& b = argString(args, j);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    double a = argNumber(args, i), b = argNumber(args, j);
    return a < b ? -1 : a > b ? 1 : a == b ? 0 : kUnordered;
}

// = and /= take any values: numbers compare by value, strings by text, anything else by
// identity (as eq does).
static bool same(const Args& args, size_t i, size_t j) {
    const ValuePtr& a = args[i];
    const ValuePtr& b = args[j];
    if (isNumber(a) && isNumber(b))
        return compare(args, i, j) == 0;
    if (a && b && a->kind == Kind::Str && b->kind == Kind::Str)
        return a->text == b->text;
    if (a && b && a->kind == b->kind &&
        (a->kind == Kind::Ename || a->kind == Kind::Pickset || a->kind == Kind::File))
        return a->name == b->name;
    return a == b;
}

enum class Cmp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

static ValuePtr comparison(Interpreter& in, const Args& args, Cmp cmp) {
    bool identity = cmp == Cmp::Equal || cmp == Cmp::NotEqual;
    if (args.size() == 1 && !identity)
        compare(args, 0, 0); // still checks the type
    bool holds = true;
    for (size_t i = 1; i < args.size(); ++i) {
        int c = identity ? (same(args, i - 1, i) ? 0 : 1) : compare(args, i - 1, i);
        switch (cmp) {
        case Cmp::Equal:
            holds = holds && c == 0;
            break;
        case Cmp::NotEqual:
            holds = holds && c != 0;
            break;
        case Cmp::Less:
            holds = holds && c == -1;
            break;
        case Cmp::Greater:
            holds = holds && c == 1;
            break;
        case Cmp::LessEqual:
            holds = holds && (c == -1 || c == 0);
            break;
        case Cmp::GreaterEqual:
            holds = holds && (c == 0 || c == 1);
            break;
        }
    }
    return truth(in, holds);
}

static ValuePtr numEqualFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::Equal);
}
static ValuePtr notEqualFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::NotEqual);
}
static ValuePtr lessFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::Less);
}
static ValuePtr greaterFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::Greater);
}
static ValuePtr lessEqualFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::LessEqual);
}
static ValuePtr greaterEqualFn(Interpreter& in, const Args& a) {
    return comparison(in, a, Cmp::GreaterEqual);
}

static ValuePtr minuspFn(Interpreter& in, const Args& args) {
    return truth(in, argNumber(args, 0) < 0.0);
}
static ValuePtr zeropFn(Interpreter& in, const Args& args) {
    return truth(in, argNumber(args, 0) == 0.0);
}

// A real function of one argument; an argument outside its domain fails as the host does.
static ValuePtr realResult(double value, double argument) {
    if (std::isnan(value) || std::isinf(value))
        fail(_T("function undefined for argument: ") + realText(argument));
    return makeReal(value);
}

// The argument is read (and checked) before the call: function arguments are evaluated
// in no fixed order.
static ValuePtr sqrtFn(Interpreter&, const Args& a) {
    double x = argNumber(a, 0);
    return realResult(std::sqrt(x), x);
}
static ValuePtr expFn(Interpreter&, const Args& a) {
    double x = argNumber(a, 0);
    return realResult(std::exp(x), x);
}
static ValuePtr logFn(Interpreter&, const Args& a) {
    double x = argNumber(a, 0);
    if (x <= 0.0)
        fail(_T("function undefined for argument: ") + toText(a[0], true));
    return makeReal(std::log(x));
}
static ValuePtr sinFn(Interpreter&, const Args& a) {
    return makeReal(std::sin(argNumber(a, 0)));
}
static ValuePtr cosFn(Interpreter&, const Args& a) {
    return makeReal(std::cos(argNumber(a, 0)));
}
static ValuePtr atanFn(Interpreter&, const Args& a) {
    double y = argNumber(a, 0);
    return makeReal(a.size() == 2 ? std::atan2(y, argNumber(a, 1)) : std::atan(y));
}

// Integer to a non-negative integer power stays an integer; anything else is a real.
static ValuePtr exptFn(Interpreter&, const Args& args) {
    double base = argNumber(args, 0), power = argNumber(args, 1);
    if (args[0]->kind == Kind::Int && args[1]->kind == Kind::Int && args[1]->integer >= 0) {
        // Squaring in unsigned arithmetic wraps around exactly as the integers do.
        uint32_t result = 1, factor = uint32_t(args[0]->integer);
        for (uint32_t e = uint32_t(args[1]->integer); e != 0; e >>= 1) {
            if (e & 1)
                result *= factor;
            factor *= factor;
        }
        return makeInt(int32_t(result));
    }
    return realResult(std::pow(base, power), base);
}

void defineMathFunctions(Interpreter& in) {
    defineBuiltin(in, _T("+"), 0, -1, addFn);
    defineBuiltin(in, _T("-"), 0, -1, subtractFn);
    defineBuiltin(in, _T("*"), 0, -1, multiplyFn);
    defineBuiltin(in, _T("/"), 0, -1, divideFn);
    defineBuiltin(in, _T("REM"), 1, -1, remFn);
    defineBuiltin(in, _T("1+"), 1, 1, plusOne);
    defineBuiltin(in, _T("1-"), 1, 1, minusOne);
    defineBuiltin(in, _T("ABS"), 1, 1, absFn);
    defineBuiltin(in, _T("FIX"), 1, 1, fixFn);
    defineBuiltin(in, _T("FLOAT"), 1, 1, floatFn);
    defineBuiltin(in, _T("MAX"), 1, -1, maxFn);
    defineBuiltin(in, _T("MIN"), 1, -1, minFn);
    defineBuiltin(in, _T("="), 1, -1, numEqualFn);
    defineBuiltin(in, _T("/="), 1, -1, notEqualFn);
    defineBuiltin(in, _T("<"), 1, -1, lessFn);
    defineBuiltin(in, _T(">"), 1, -1, greaterFn);
    defineBuiltin(in, _T("<="), 1, -1, lessEqualFn);
    defineBuiltin(in, _T(">="), 1, -1, greaterEqualFn);
    defineBuiltin(in, _T("MINUSP"), 1, 1, minuspFn);
    defineBuiltin(in, _T("ZEROP"), 1, 1, zeropFn);
    defineBuiltin(in, _T("SQRT"), 1, 1, sqrtFn);
    defineBuiltin(in, _T("EXP"), 1, 1, expFn);
    defineBuiltin(in, _T("LOG"), 1, 1, logFn);
    defineBuiltin(in, _T("SIN"), 1, 1, sinFn);
    defineBuiltin(in, _T("COS"), 1, 1, cosFn);
    defineBuiltin(in, _T("ATAN"), 1, 2, atanFn);
    defineBuiltin(in, _T("EXPT"), 2, 2, exptFn);
}

} // namespace hostlisp
