/* bits.cpp - the built-ins on the bits of integers (lsh, logand, logior, boole), on
 * character codes (ascii, chr), nconc and acad_strlsort. */
#include <algorithm>
#include <type_traits>

#include "builtins.h"

namespace hostlisp {

namespace {

const int kIntegerBits = 32;

// (lsh n bits): n shifted left by bits, right (filling with zeros) when bits is negative.
ValuePtr lshFn(Interpreter&, const Args& args) {
    uint32_t n = static_cast<uint32_t>(args.empty() ? 0 : argInt(args, 0));
    int32_t bits = args.size() > 1 ? argInt(args, 1) : 0;
    if (bits >= kIntegerBits || bits <= -kIntegerBits)
        return makeInt(0);
    uint32_t shifted = bits >= 0 ? n << bits : n >> -bits;
    return makeInt(static_cast<int32_t>(shifted));
}

// (boole operator n...): each bit of the result from the bits of the numbers, left to
// right: operator bit 1 gives 1 where both bits are 1, 2 where only the first, 4 where
// only the second, 8 where neither.
int32_t boole(int32_t op, int32_t a, int32_t b) {
    uint32_t x = static_cast<uint32_t>(a), y = static_cast<uint32_t>(b), r = 0;
    if (op & 1)
        r |= x & y;
    if (op & 2)
        r |= x & ~y;
    if (op & 4)
        r |= ~x & y;
    if (op & 8)
        r |= ~x & ~y;
    return static_cast<int32_t>(r);
}

ValuePtr booleFn(Interpreter&, const Args& args) {
    int32_t op = argInt(args, 0);
    int32_t result = argInt(args, 1);
    for (size_t i = 2; i < args.size(); ++i)
        result = boole(op, result, argInt(args, i));
    return makeInt(result);
}

ValuePtr logandFn(Interpreter&, const Args& args) {
    if (args.empty())
        return makeInt(0);
    int32_t result = argInt(args, 0);
    for (size_t i = 1; i < args.size(); ++i)
        result &= argInt(args, i);
    return makeInt(result);
}

ValuePtr logiorFn(Interpreter&, const Args& args) {
    int32_t result = 0;
    for (size_t i = 0; i < args.size(); ++i)
        result |= argInt(args, i);
    return makeInt(result);
}

// (ascii text): the code of the first character; 0 for an empty text.
ValuePtr asciiFn(Interpreter&, const Args& args) {
    const tstring& text = argString(args, 0);
    return makeInt(
        text.empty() ? 0 : static_cast<int32_t>(static_cast<std::make_unsigned_t<TCHAR>>(text[0])));
}

// (chr code): the one-character text of the code; an empty text for 0.
ValuePtr chrFn(Interpreter&, const Args& args) {
    int32_t code = argInt(args, 0);
    // A character holds one code unit: a byte, a UTF-16 unit, or any code point.
    const int32_t largest = sizeof(TCHAR) == 1 ? 0xFF : sizeof(TCHAR) == 2 ? 0xFFFF : 0x10FFFF;
    if (code < 0 || code > largest)
        badArgumentType("fixnump", args[0]);
    return makeStr(code == 0 ? tstring() : tstring(1, static_cast<TCHAR>(code)));
}

// (nconc list...): the lists joined by changing the last cell of each; nil lists are left
// out. Every argument but the last must be a proper list. Joining a list that shares cells
// with the result so far would make it endless, and fails.
ValuePtr nconcFn(Interpreter& in, const Args& args) {
    ValuePtr result;
    Value* last = nullptr;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i])
            continue;
        if (i + 1 < args.size()) {
            argList(args, i);
            properItems(in, args[i]);
        }
        Value* end = args[i].get();
        for (; isCons(end->cdr); end = end->cdr.get())
            if (end == last)
                break;
        if (end == last)
            fail(_T("bad argument type: the list would be circular: ") + toText(args[i], true));
        if (last)
            last->cdr = args[i];
        else
            result = args[i];
        if (!isCons(args[i]))
            break; // an atom ends the result
        last = end;
    }
    return result;
}

// (acad_strlsort list): the texts sorted alphabetically (case aside, then by code); nil
// for a list holding anything else.
ValuePtr strlsortFn(Interpreter& in, const Args& args) {
    if (!isCons(args[0]))
        return nullptr;
    std::vector<ValuePtr> items = properItems(in, args[0]);
    for (const ValuePtr& item : items)
        if (!item || item->kind != Kind::Str)
            return nullptr;
    std::stable_sort(items.begin(), items.end(), [](const ValuePtr& a, const ValuePtr& b) {
        int folded = _tcsicmp(a->text.c_str(), b->text.c_str());
        return folded != 0 ? folded < 0 : a->text < b->text;
    });
    return makeList(items);
}

const LispExtension bitFunctionsAdded([](Interpreter& in) {
    defineBuiltin(in, _T("LSH"), 0, 2, lshFn);
    defineBuiltin(in, _T("BOOLE"), 2, -1, booleFn);
    defineBuiltin(in, _T("LOGAND"), 0, -1, logandFn);
    defineBuiltin(in, _T("LOGIOR"), 0, -1, logiorFn);
    defineBuiltin(in, _T("ASCII"), 1, 1, asciiFn);
    defineBuiltin(in, _T("CHR"), 1, 1, chrFn);
    defineBuiltin(in, _T("NCONC"), 0, -1, nconcFn);
    defineBuiltin(in, _T("ACAD_STRLSORT"), 1, 1, strlsortFn);
});

} // namespace

} // namespace hostlisp
