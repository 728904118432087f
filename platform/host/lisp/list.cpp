/* list.cpp - the list built-ins: list, cons, car, cdr and their combinations up to four
 * levels (cadr, caddr, ...), nth, last, length, append, reverse, assoc, member, subst,
 * mapcar, apply. */
#include <algorithm>
#include <cstdint>

#include "builtins.h"

namespace hostlisp {

static ValuePtr listFn(Interpreter&, const Args& args) {
    return makeList(args);
}

static ValuePtr consFn(Interpreter&, const Args& args) {
    return cons(args[0], args[1]);
}

// One step of a car/cdr walk: 'a' takes the car, 'd' the cdr; nil stays nil.
static ValuePtr step(const ValuePtr& value, TCHAR letter) {
    // car or cdr of nil gives nil, so (cadr '(1)) is nil. Any other atom fails with consp.
    if (!value)
        return nullptr;
    if (value->kind != Kind::Cons)
        badArgumentType("consp", value);
    return letter == _T('a') ? value->car : value->cdr;
}

// car, cdr and the combinations share one body; the letters come from the function's name
// (CADDR applies d, d, a from the right).
static void defineCarCdr(Interpreter& in, const tstring& letters) {
    // Each closure keeps its own copy of letters. Example: CADR on (1 2 3) applies 'd' to get (2
    // 3), then 'a' to get 2.
    tstring name = _T("C") + letters + _T("R");
    in.defineNative(name, [letters](Interpreter&, const Args& args) {
        if (args.empty())
            fail(_T("too few arguments"));
        if (args.size() > 1)
            fail(_T("too many arguments"));
        ValuePtr value = args[0];
        for (auto it = letters.rbegin(); it != letters.rend(); ++it)
            value = step(value, *it);
        return value;
    });
}

static ValuePtr nthFn(Interpreter&, const Args& args) {
    int32_t n = argInt(args, 0);
    const ValuePtr& list = argList(args, 1);
    // Indexing is zero-based, and a negative n gives nil. Example: (nth 1 '(a b c)) steps once to
    // (b c) and returns b. An index past the end, or a dotted end, also gives nil.
    if (n < 0)
        return nullptr;
    const Value* cell = list.get();
    for (; n > 0 && cell && cell->kind == Kind::Cons; --n)
        cell = cell->cdr.get();
    return cell && cell->kind == Kind::Cons ? cell->car : nullptr;
}

static ValuePtr lastFn(Interpreter&, const Args& args) {
    const ValuePtr& list = argList(args, 0);
    const Value* cell = list.get();
    // The walk stops at the last cons. For (1 2 . 3) that is the cell holding 2, so 2 is returned;
    // an empty list gives nil.
    while (cell && isCons(cell->cdr))
        cell = cell->cdr.get();
    return cell ? cell->car : nullptr;
}

static ValuePtr lengthFn(Interpreter& in, const Args& args) {
    return makeInt(int32_t(properItems(in, argList(args, 0)).size()));
}

static ValuePtr appendFn(Interpreter& in, const Args& args) {
    std::vector<ValuePtr> items;
    // Every argument, including the last, is copied into fresh cells. nil arguments add nothing,
    // and no arguments give nil.
    for (size_t i = 0; i < args.size(); ++i)
        for (const ValuePtr& item : properItems(in, argList(args, i)))
            items.push_back(item);
    return makeList(items);
}

static ValuePtr reverseFn(Interpreter& in, const Args& args) {
    ValuePtr result;
    for (const ValuePtr& item : properItems(in, argList(args, 0)))
        result = cons(item, std::move(result));
    return result;
}

static ValuePtr assocFn(Interpreter& in, const Args& args) {
    // Items that are not conses are skipped. The first entry whose car is lispEqual to the key is
    // returned itself, sharing its cells.
    for (const ValuePtr& entry : properItems(in, argList(args, 1)))
        if (isCons(entry) && lispEqual(in, entry->car, args[0], 0.0))
            return entry;
    return nullptr;
}

static ValuePtr memberFn(Interpreter& in, const Args& args) {
    argList(args, 1);
    // Returns the tail that starts at the match, sharing cells with the argument. A dotted end
    // stops the walk without an error.
    for (ValuePtr cell = args[1]; isCons(cell); cell = cell->cdr)
        if (lispEqual(in, cell->car, args[0], 0.0))
            return cell;
    return nullptr;
}

// A copy of the tree with every part equal to old replaced by replacement.
static ValuePtr substitute(Interpreter& in, const ValuePtr& replacement, const ValuePtr& old,
                           const ValuePtr& tree) {
    // Guards the recursion into cars and dotted ends, so a deeply nested tree fails with "stack
    // limit reached".
    LevelGuard level;
    // A part equal to old is replaced whole before its own parts are examined. Example: (subst 9
    // '(1) '((1) 2)) gives (9 2).
    if (lispEqual(in, tree, old, 0.0))
        return replacement;
    if (!isCons(tree))
        return tree;
    std::vector<ValuePtr> items;
    const Value* cell = tree.get();
    // The spine is walked in a loop, so only nesting depth uses levels. The loop stops on the last
    // cons, whose car is handled just after it.
    for (; isCons(cell->cdr); cell = cell->cdr.get())
        items.push_back(substitute(in, replacement, old, cell->car));
    items.push_back(substitute(in, replacement, old, cell->car));
    // A dotted end is substituted too.
    ValuePtr result = cell->cdr ? substitute(in, replacement, old, cell->cdr) : nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        result = cons(*it, std::move(result));
    return result;
}

static ValuePtr substFn(Interpreter& in, const Args& args) {
    return substitute(in, args[0], args[1], argList(args, 2));
}

static ValuePtr mapcarFn(Interpreter& in, const Args& args) {
    std::vector<std::vector<ValuePtr>> lists;
    // The minimum of two arguments guarantees at least one list, so shortest always comes from a
    // real list.
    size_t shortest = SIZE_MAX;
    for (size_t i = 1; i < args.size(); ++i) {
        lists.push_back(properItems(in, argList(args, i)));
        shortest = std::min(shortest, lists.back().size());
    }
    std::vector<ValuePtr> results;
    // Stops at the shortest list: (mapcar '+ '(1 2 3) '(10 20)) calls + twice and gives (11 22).
    // The function goes to apply, so it may be a symbol, a function or a LAMBDA list.
    for (size_t k = 0; k < shortest; ++k) {
        Args callArgs;
        for (const auto& list : lists)
            callArgs.push_back(list[k]);
        results.push_back(in.apply(args[0], callArgs));
    }
    return makeList(results);
}

static ValuePtr applyFn(Interpreter& in, const Args& args) {
    // The list's items become the arguments, and a dotted list fails with "bad list".
    return in.apply(args[0], properItems(in, argList(args, 1)));
}

void defineListFunctions(Interpreter& in) {
    defineBuiltin(in, _T("LIST"), 0, -1, listFn);
    defineBuiltin(in, _T("CONS"), 2, 2, consFn);
    // Every combination of one to four car/cdr steps: car, cdr, caar ... cddddr.
    for (int length = 1; length <= 4; ++length)
        for (int bits = 0; bits < (1 << length); ++bits) {
            tstring letters;
            // Bit i of bits chooses letter i, with 0 for a and 1 for d. Example: length 2 and bits
            // 2 give "ad", which is CADR. In all, 2 + 4 + 8 + 16 = 30 functions are defined.
            for (int i = 0; i < length; ++i)
                letters += (bits >> i) & 1 ? _T('d') : _T('a');
            defineCarCdr(in, letters);
        }
    defineBuiltin(in, _T("NTH"), 2, 2, nthFn);
    defineBuiltin(in, _T("LAST"), 1, 1, lastFn);
    defineBuiltin(in, _T("LENGTH"), 1, 1, lengthFn);
    defineBuiltin(in, _T("APPEND"), 0, -1, appendFn);
    defineBuiltin(in, _T("REVERSE"), 1, 1, reverseFn);
    defineBuiltin(in, _T("ASSOC"), 2, 2, assocFn);
    defineBuiltin(in, _T("MEMBER"), 2, 2, memberFn);
    defineBuiltin(in, _T("SUBST"), 3, 3, substFn);
    defineBuiltin(in, _T("MAPCAR"), 2, -1, mapcarFn);
    defineBuiltin(in, _T("APPLY"), 2, 2, applyFn);
}

} // namespace hostlisp
