/* vlfuncs.cpp - the commonly used vl- built-ins: texts (trim, search, substitute, translate,
 * to and from character codes, position), lists (list*, list-length, sort, position, remove,
 * member-if, some, every), catching errors (catch-all-apply and its error object), printed
 * forms as texts, symbol names and values, file names, and vl-load-com (nothing to do). */
#include <algorithm>

#include "builtins.h"

namespace hostlisp {

namespace {

ValuePtr trimmed(const Args& args, bool left, bool right) {
    const tstring& characters = argString(args, 0);
    const tstring& text = argString(args, 1);
    size_t first = left ? text.find_first_not_of(characters) : 0;
    if (first == tstring::npos)
        return makeStr(tstring());
    size_t last = right ? text.find_last_not_of(characters) : text.size() - 1;
    return makeStr(text.substr(first, last + 1 - first));
}

ValuePtr trimFn(Interpreter&, const Args& args) {
    return trimmed(args, true, true);
}

ValuePtr leftTrimFn(Interpreter&, const Args& args) {
    return trimmed(args, true, false);
}

ValuePtr rightTrimFn(Interpreter&, const Args& args) {
    return trimmed(args, false, true);
}

// A start position argument: 0 when absent or nil; a negative one fails.
size_t startArgument(const Args& args, size_t i) {
    if (args.size() <= i || !args[i])
        return 0;
    int32_t start = argInt(args, i);
    if (start < 0)
        badArgumentType("fixnump", args[i]);
    return static_cast<size_t>(start);
}

// (vl-string-search pattern text [start]): the position of the pattern, or nil.
ValuePtr searchFn(Interpreter&, const Args& args) {
    const tstring& pattern = argString(args, 0);
    const tstring& text = argString(args, 1);
    size_t at = text.find(pattern, startArgument(args, 2));
    return at == tstring::npos ? nullptr : makeInt(static_cast<int32_t>(at));
}

// (vl-string-subst new pattern text [start]): the text with the first pattern replaced.
ValuePtr stringSubstFn(Interpreter&, const Args& args) {
    const tstring& replacement = argString(args, 0);
    const tstring& pattern = argString(args, 1);
    tstring text = argString(args, 2);
    size_t at = text.find(pattern, startArgument(args, 3));
    if (at != tstring::npos)
        text.replace(at, pattern.size(), replacement);
    return makeStr(text);
}

// (vl-string-translate from to text): each character of from replaced by the one at the same
// place in to (left alone when to is shorter).
ValuePtr translateFn(Interpreter&, const Args& args) {
    const tstring& from = argString(args, 0);
    const tstring& to = argString(args, 1);
    tstring text = argString(args, 2);
    for (TCHAR& c : text) {
        size_t at = from.find(c);
        if (at != tstring::npos && at < to.size())
            c = to[at];
    }
    return makeStr(text);
}

int32_t code(TCHAR c) {
    return static_cast<int32_t>(static_cast<std::make_unsigned_t<TCHAR>>(c));
}

ValuePtr stringToListFn(Interpreter&, const Args& args) {
    std::vector<ValuePtr> codes;
    for (TCHAR c : argString(args, 0))
        codes.push_back(makeInt(code(c)));
    return makeList(codes);
}

ValuePtr listToStringFn(Interpreter& in, const Args& args) {
    argList(args, 0);
    tstring text;
    const int32_t largest = sizeof(TCHAR) == 1 ? 0xFF : 0xFFFF;
    for (const ValuePtr& item : properItems(in, args[0])) {
        if (!item || item->kind != Kind::Int || item->integer <= 0 || item->integer > largest)
            badArgumentType("fixnump", item);
        text += static_cast<TCHAR>(item->integer);
    }
    return makeStr(text);
}

// (vl-string-position code text [start [from-end]]): where the character is, or nil.
ValuePtr stringPositionFn(Interpreter&, const Args& args) {
    int32_t wanted = argInt(args, 0);
    const tstring& text = argString(args, 1);
    size_t start = startArgument(args, 2);
    bool fromEnd = args.size() > 3 && args[3];
    for (size_t n = start; n < text.size(); ++n) {
        size_t i = fromEnd ? text.size() - 1 - (n - start) : n;
        if (code(text[i]) == wanted)
            return makeInt(static_cast<int32_t>(i));
    }
    return nullptr;
}

// (vl-list* item... last): a list of the items ending in last (dotted when it is an atom).
ValuePtr listStarFn(Interpreter&, const Args& args) {
    ValuePtr result = args.back();
    for (size_t i = args.size() - 1; i-- > 0;)
        result = cons(args[i], result);
    return result;
}

// (vl-list-length list): the number of items, nil for a dotted list.
ValuePtr listLengthFn(Interpreter&, const Args& args) {
    int32_t count = 0;
    const Value* cell = argList(args, 0).get();
    for (; cell && cell->kind == Kind::Cons; cell = cell->cdr.get())
        ++count;
    return cell ? nullptr : makeInt(count);
}

// Calls a predicate or comparison given as a function, a symbol naming one, or a lambda.
bool holds(Interpreter& in, const ValuePtr& function, const std::vector<ValuePtr>& args) {
    return in.apply(function, args) != nullptr;
}

/* The positions of the items in the order the comparison gives, by a stable merge sort.
 * The comparison is a user's function: it may answer unalike for the same pair, fail, or
 * change the list it is given. The sort compares only items it holds, takes each position
 * once, and so yields a permutation whatever the comparison answers; a failure leaves
 * through the comparison's error. */
std::vector<int32_t> sortedOrder(Interpreter& in, const ValuePtr& less,
                                 const std::vector<ValuePtr>& items) {
    std::vector<int32_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    std::vector<int32_t> merged(order.size());
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t low = 0; low < order.size(); low += 2 * width) {
            size_t middle = std::min(low + width, order.size());
            size_t high = std::min(low + 2 * width, order.size());
            size_t left = low, right = middle, out = low;
            while (left < middle && right < high)
                merged[out++] = holds(in, less, {items[order[right]], items[order[left]]})
                                    ? order[right++]
                                    : order[left++];
            while (left < middle)
                merged[out++] = order[left++];
            while (right < high)
                merged[out++] = order[right++];
        }
        order.swap(merged);
    }
    return order;
}

// (vl-sort list less): the items in the order the comparison gives (a stable sort).
ValuePtr sortFn(Interpreter& in, const Args& args) {
    argList(args, 0);
    std::vector<ValuePtr> items = properItems(in, args[0]);
    std::vector<ValuePtr> sorted;
    sorted.reserve(items.size());
    for (int32_t i : sortedOrder(in, args[1], items))
        sorted.push_back(items[i]);
    return makeList(sorted);
}

// (vl-sort-i list less): the positions of the items in sorted order.
ValuePtr sortIndexFn(Interpreter& in, const Args& args) {
    argList(args, 0);
    std::vector<ValuePtr> items = properItems(in, args[0]);
    std::vector<ValuePtr> positions;
    positions.reserve(items.size());
    for (int32_t i : sortedOrder(in, args[1], items))
        positions.push_back(makeInt(i));
    return makeList(positions);
}

// (vl-position item list): the position of the first item equal to it, or nil.
ValuePtr positionFn(Interpreter& in, const Args& args) {
    argList(args, 1);
    std::vector<ValuePtr> items = properItems(in, args[1]);
    for (size_t i = 0; i < items.size(); ++i)
        if (lispEqual(in, args[0], items[i], 0.0))
            return makeInt(static_cast<int32_t>(i));
    return nullptr;
}

// (vl-remove item list): the list without the items equal to it.
ValuePtr removeFn(Interpreter& in, const Args& args) {
    argList(args, 1);
    std::vector<ValuePtr> kept;
    for (const ValuePtr& item : properItems(in, args[1]))
        if (!lispEqual(in, args[0], item, 0.0))
            kept.push_back(item);
    return makeList(kept);
}

ValuePtr removeIf(Interpreter& in, const Args& args, bool keepHolding) {
    argList(args, 1);
    std::vector<ValuePtr> kept;
    for (const ValuePtr& item : properItems(in, args[1]))
        if (holds(in, args[0], {item}) == keepHolding)
            kept.push_back(item);
    return makeList(kept);
}

ValuePtr removeIfFn(Interpreter& in, const Args& args) {
    return removeIf(in, args, false);
}

ValuePtr removeIfNotFn(Interpreter& in, const Args& args) {
    return removeIf(in, args, true);
}

// (vl-member-if predicate list): the rest of the list from the first item that holds.
ValuePtr memberIf(Interpreter& in, const Args& args, bool wanted) {
    argList(args, 1);
    properItems(in, args[1]);
    // The predicate may change the list (nconc): the walk stops at whatever ends it then.
    for (ValuePtr cell = args[1]; isCons(cell); cell = cell->cdr)
        if (holds(in, args[0], {cell->car}) == wanted)
            return cell;
    return nullptr;
}

ValuePtr memberIfFn(Interpreter& in, const Args& args) {
    return memberIf(in, args, true);
}

ValuePtr memberIfNotFn(Interpreter& in, const Args& args) {
    return memberIf(in, args, false);
}

// The argument lists of vl-some and vl-every: the items of the lists taken side by side, as
// many as the shortest list holds.
std::vector<std::vector<ValuePtr>> sideBySide(Interpreter& in, const Args& args) {
    std::vector<std::vector<ValuePtr>> lists;
    size_t count = SIZE_MAX;
    for (size_t i = 1; i < args.size(); ++i) {
        argList(args, i);
        lists.push_back(properItems(in, args[i]));
        count = std::min(count, lists.back().size());
    }
    std::vector<std::vector<ValuePtr>> calls(count == SIZE_MAX ? 0 : count);
    for (size_t n = 0; n < calls.size(); ++n)
        for (const auto& list : lists)
            calls[n].push_back(list[n]);
    return calls;
}

// (vl-some predicate list...): the first value of the predicate that is not nil, or nil.
ValuePtr someFn(Interpreter& in, const Args& args) {
    for (const auto& call : sideBySide(in, args))
        if (ValuePtr value = in.apply(args[0], call))
            return value;
    return nullptr;
}

// (vl-every predicate list...): T when the predicate holds for every item.
ValuePtr everyFn(Interpreter& in, const Args& args) {
    for (const auto& call : sideBySide(in, args))
        if (!holds(in, args[0], call))
            return nullptr;
    return in.t();
}

// (vl-catch-all-apply function list): the function's value, or an error object holding the
// message when it fails (nothing is reported).
ValuePtr catchAllApplyFn(Interpreter& in, const Args& args) {
    argList(args, 1);
    std::vector<ValuePtr> callArgs = properItems(in, args[1]);
    try {
        return in.apply(args[0], callArgs);
    } catch (const LispError& error) {
        auto object = std::make_shared<Value>(Kind::Error);
        object->text = error.message;
        return object;
    }
}

ValuePtr catchAllErrorPFn(Interpreter& in, const Args& args) {
    return truth(in, args[0] && args[0]->kind == Kind::Error);
}

ValuePtr catchAllErrorMessageFn(Interpreter&, const Args& args) {
    if (!args[0] || args[0]->kind != Kind::Error)
        badArgumentType("vl-catch-all-apply-error-p", args[0]);
    return makeStr(args[0]->text);
}

ValuePtr princToStringFn(Interpreter&, const Args& args) {
    return makeStr(toText(args[0], false));
}

ValuePtr prin1ToStringFn(Interpreter&, const Args& args) {
    return makeStr(toText(args[0], true));
}

ValuePtr symbolNameFn(Interpreter&, const Args& args) {
    return makeStr(argSymbol(args, 0)->text);
}

ValuePtr symbolValueFn(Interpreter&, const Args& args) {
    return argSymbol(args, 0)->car;
}

ValuePtr symbolpFn(Interpreter& in, const Args& args) {
    return truth(in, args[0] && args[0]->kind == Kind::Sym);
}

ValuePtr conspFn(Interpreter& in, const Args& args) {
    return truth(in, isCons(args[0]));
}

// The parts of a file name: the folder before the last separator, the name, the extension
// from the last dot of the name.
struct FileName {
    tstring folder, base, extension;
};

FileName splitFileName(const tstring& path) {
    FileName parts;
    size_t slash = path.find_last_of(_T("/\\"));
    tstring name = slash == tstring::npos ? path : path.substr(slash + 1);
    if (slash != tstring::npos)
        parts.folder = path.substr(0, slash);
    size_t dot = name.rfind(_T('.'));
    parts.base = dot == tstring::npos ? name : name.substr(0, dot);
    if (dot != tstring::npos)
        parts.extension = name.substr(dot);
    return parts;
}

ValuePtr filenameBaseFn(Interpreter&, const Args& args) {
    return makeStr(splitFileName(argString(args, 0)).base);
}

ValuePtr filenameDirectoryFn(Interpreter&, const Args& args) {
    return makeStr(splitFileName(argString(args, 0)).folder);
}

// (vl-filename-extension name): the extension with its dot, or nil without one.
ValuePtr filenameExtensionFn(Interpreter&, const Args& args) {
    tstring extension = splitFileName(argString(args, 0)).extension;
    return extension.empty() ? nullptr : makeStr(extension);
}

ValuePtr loadComFn(Interpreter&, const Args&) {
    return nullptr;
}

const LispExtension vlFunctionsAdded([](Interpreter& in) {
    const struct {
        const TCHAR* name;
        int min, max;
        ValuePtr (*fn)(Interpreter&, const Args&);
    } functions[] = {
        {_T("VL-STRING-TRIM"), 2, 2, trimFn},
        {_T("VL-STRING-LEFT-TRIM"), 2, 2, leftTrimFn},
        {_T("VL-STRING-RIGHT-TRIM"), 2, 2, rightTrimFn},
        {_T("VL-STRING-SEARCH"), 2, 3, searchFn},
        {_T("VL-STRING-SUBST"), 3, 4, stringSubstFn},
        {_T("VL-STRING-TRANSLATE"), 3, 3, translateFn},
        {_T("VL-STRING->LIST"), 1, 1, stringToListFn},
        {_T("VL-LIST->STRING"), 1, 1, listToStringFn},
        {_T("VL-STRING-POSITION"), 2, 4, stringPositionFn},
        {_T("VL-LIST*"), 1, -1, listStarFn},
        {_T("VL-LIST-LENGTH"), 1, 1, listLengthFn},
        {_T("VL-SORT"), 2, 2, sortFn},
        {_T("VL-SORT-I"), 2, 2, sortIndexFn},
        {_T("VL-POSITION"), 2, 2, positionFn},
        {_T("VL-REMOVE"), 2, 2, removeFn},
        {_T("VL-REMOVE-IF"), 2, 2, removeIfFn},
        {_T("VL-REMOVE-IF-NOT"), 2, 2, removeIfNotFn},
        {_T("VL-MEMBER-IF"), 2, 2, memberIfFn},
        {_T("VL-MEMBER-IF-NOT"), 2, 2, memberIfNotFn},
        {_T("VL-SOME"), 2, -1, someFn},
        {_T("VL-EVERY"), 2, -1, everyFn},
        {_T("VL-CATCH-ALL-APPLY"), 2, 2, catchAllApplyFn},
        {_T("VL-CATCH-ALL-ERROR-P"), 1, 1, catchAllErrorPFn},
        {_T("VL-CATCH-ALL-ERROR-MESSAGE"), 1, 1, catchAllErrorMessageFn},
        {_T("VL-PRINC-TO-STRING"), 1, 1, princToStringFn},
        {_T("VL-PRIN1-TO-STRING"), 1, 1, prin1ToStringFn},
        {_T("VL-SYMBOL-NAME"), 1, 1, symbolNameFn},
        {_T("VL-SYMBOL-VALUE"), 1, 1, symbolValueFn},
        {_T("VL-SYMBOLP"), 1, 1, symbolpFn},
        {_T("VL-CONSP"), 1, 1, conspFn},
        {_T("VL-FILENAME-BASE"), 1, 1, filenameBaseFn},
        {_T("VL-FILENAME-DIRECTORY"), 1, 1, filenameDirectoryFn},
        {_T("VL-FILENAME-EXTENSION"), 1, 1, filenameExtensionFn},
        {_T("VL-LOAD-COM"), 0, 0, loadComFn},
    };
    for (const auto& f : functions)
        defineBuiltin(in, f.name, f.min, f.max, f.fn);
});

} // namespace

} // namespace hostlisp
