/* lisp_value.h - the values of the host's Lisp: integers, reals, strings, symbols, lists
 * and dotted pairs, entity names, selection sets and functions.
 *
 * A value is held by a shared pointer; the null pointer is nil (the empty list). Symbols are
 * interned by their interpreter, so two symbols of the same name are one object and compare
 * equal by address. Freeing a long or deeply nested list never recurses. */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lisp_export.h"
#include "os_text.h"

namespace hostlisp {

using ov::os::tstring;

class Interpreter;
struct Value;
typedef std::shared_ptr<Value> ValuePtr;

enum class Kind {
    Int,     // 32-bit signed integer
    Real,    // double
    Str,     // text of the build's width
    Sym,     // symbol; its global value lives in the symbol
    Cons,    // list cell or dotted pair
    Ename,   // entity name (two words)
    Pickset, // selection-set name (two words)
    Subr,    // built-in function or special form
    Usubr,   // function defined in Lisp (defun, lambda)
    Exsubr,  // function an application defined through the host
    File,    // a file opened from Lisp; name[0] its number, never used again once closed
    Error    // the error object of vl-catch-all-apply; text holds the message
};

/* A built-in whose arguments are evaluated before the call. */
typedef std::function<ValuePtr(Interpreter&, const std::vector<ValuePtr>&)> NativeFn;
/* A special form: gets its argument list unevaluated. */
typedef ValuePtr (*SpecialFn)(Interpreter&, const ValuePtr& arguments);

/* What a function value calls. */
struct Function {
    tstring name;                 // upper case; empty for a lambda
    NativeFn native;              // Subr and Exsubr
    SpecialFn special = nullptr;  // Subr special forms
    std::vector<ValuePtr> params; // Usubr: parameter symbols
    std::vector<ValuePtr> locals; // Usubr: local symbols (after "/")
    ValuePtr body;                // Usubr: list of expressions
    int code = 0;                 // Exsubr: the application's function number
    const void* owner = nullptr;  // Exsubr: the application that defined it
};

struct HOST_LISP_API Value {
    explicit Value(Kind k) : kind(k) {}
    ~Value();
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    Kind kind;
    int32_t integer = 0;
    double real = 0.0;
    tstring text;                             // Str contents; Sym name (upper case)
    ValuePtr car, cdr;                        // Cons; Sym: car holds the global value
    std::array<intptr_t, 2> name{};           // Ename, Pickset, File
    std::shared_ptr<const Function> function; // Subr, Usubr, Exsubr
};

/* Constructors. Each answers a new value and throws std::bad_alloc when memory runs out. */
HOST_LISP_API ValuePtr makeInt(int32_t value);
HOST_LISP_API ValuePtr makeReal(double value);
HOST_LISP_API ValuePtr makeStr(const tstring& text);
HOST_LISP_API ValuePtr cons(ValuePtr car, ValuePtr cdr);
HOST_LISP_API ValuePtr makeEname(intptr_t first, intptr_t second);
/* A selection set's value: the one Lisp holds for the set when it holds one, else a new one. */
HOST_LISP_API ValuePtr makePickset(intptr_t first, intptr_t second);
/* A list of the values in order (nil for none). */
HOST_LISP_API ValuePtr makeList(const std::vector<ValuePtr>& items);

inline bool isCons(const ValuePtr& v) {
    return v && v->kind == Kind::Cons;
}
inline bool isNumber(const ValuePtr& v) {
    return v && (v->kind == Kind::Int || v->kind == Kind::Real);
}
/* A value as a double; only for numbers. */
inline double numberOf(const ValuePtr& v) {
    return v->kind == Kind::Int ? double(v->integer) : v->real;
}
inline bool isFunction(const ValuePtr& v) {
    return v && (v->kind == Kind::Subr || v->kind == Kind::Usubr || v->kind == Kind::Exsubr);
}

/* The items of a proper list; a dotted end is left out. Never fails but for memory. */
HOST_LISP_API std::vector<ValuePtr> listItems(const ValuePtr& list);

/* Selection sets handed to Lisp belong to it while any value of them is held. adoptPicksets
 * takes the sets a value (a set, or a list holding sets at any depth) names; takeDroppedPickset
 * answers the name of one set taken so whose values are all gone (false for none left), which
 * the host's set store then frees. */
HOST_LISP_API void adoptPicksets(const ValuePtr& value);
HOST_LISP_API bool takeDroppedPickset(std::array<intptr_t, 2>& name);

} // namespace hostlisp
