/* lisphelp.cpp - what the editor's Lisp functions share: argument counts, points as Lisp
 * lists, and Lisp lists of dotted pairs as DXF group lists (selection filters and entity data
 * lists). */
#include "ed_lisp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lisp_resbuf.h"

using namespace hostlisp;

namespace hosted {

// Both bounds are inclusive, and too few is checked first: with low 1 and high 2, one or two
// arguments pass, none fails "too few arguments" and three fail "too many arguments".
void checkCount(const std::vector<ValuePtr>& args, size_t low, size_t high) {
    if (args.size() < low)
        fail(_T("too few arguments"));
    if (args.size() > high)
        fail(_T("too many arguments"));
}

// Takes a proper list of two or three numbers, such as (1 2), which gives (1.0 2.0 0.0), because z
// is zeroed before the loop. On false, out may be partly written.
bool point(const ValuePtr& value, ads_point out) {
    std::vector<ValuePtr> items = listItems(value);
    if (!isCons(value) || items.size() < 2 || items.size() > 3)
        return false;
    out[2] = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isNumber(items[i]))
            return false;
        out[i] = numberOf(items[i]);
    }
    return true;
}

// Only an integer value passes; a real such as 2.0 fails with the "fixnump" argument type.
int32_t integerArgument(const ValuePtr& value) {
    if (!value || value->kind != Kind::Int)
        badArgumentType("fixnump", value);
    return value->integer;
}

// The expected kind also chooses the error: an entity name reports "lentityp", and any other kind
// reports "lselsetp".
void nameArgument(const ValuePtr& value, Kind kind, ads_name name) {
    if (!value || value->kind != kind)
        badArgumentType(kind == Kind::Ename ? "lentityp" : "lselsetp", value);
    name[0] = value->name[0];
    name[1] = value->name[1];
}

// The reference is to the value's own text, so it stays valid only as long as that value does.
const tstring& textArgument(const ValuePtr& value) {
    if (!value || value->kind != Kind::Str)
        badArgumentType("stringp", value);
    return value->text;
}

// Always answers three reals, z included.
ValuePtr pointValue(const ads_point p) {
    return makeList({makeReal(p[0]), makeReal(p[1]), makeReal(p[2])});
}

// The first item becomes head, and each later one is linked behind tail; tail then moves to it. An
// allocation failure fails before the list is touched.
resbuf* ResbufList::add(int type) {
    resbuf* item = acutNewRb(type);
    if (!item)
        fail(_T("insufficient memory"));
    (tail ? tail->rbnext : head) = item;
    return tail = item;
}

namespace {

// Groups inside an application's extended data must use codes from here up.
const int kFirstExtendedCode = 1000;

// Appends a binary chunk group of the bytes.
void addBinary(int code, const std::string& bytes, ResbufList& list) {
    // Empty bytes leave the group with no buffer copied into it.
    resbuf* item = list.add(code);
    if (bytes.empty())
        return;
    item->resval.rbinary.buf = static_cast<char*>(malloc(bytes.size()));
    if (!item->resval.rbinary.buf)
        fail(_T("insufficient memory"));
    memcpy(item->resval.rbinary.buf, bytes.data(), bytes.size());
    item->resval.rbinary.clen = short(bytes.size());
}

// The extended data of the -3 group, (-3 ("APP" groups ...) ...): the marker, then each
// application's name (1001) and its groups, which must be extended-data groups.
/* A group whose number no drawing holds (not a number, or infinite), as no prompt takes it. */
[[noreturn]] void badDxfGroup(const ValuePtr& group) {
    fail(_T("bad DXF group: ") + toText(group, true));
}

// Every item of an application is checked before that application's 1001 name is added. Its groups
// are then converted by dxfGroups like any others, so a -3 nested among them takes this path
// again.
void addExtendedData(const ValuePtr& group, ResbufList& list) {
    list.add(kExtendedDataMarker);
    for (const ValuePtr& application : listItems(group->cdr)) {
        if (!isCons(application) || !application->car || application->car->kind != Kind::Str)
            badArgumentType("consp", application);
        for (const ValuePtr& item : listItems(application->cdr))
            if (!isCons(item) || !item->car || item->car->kind != Kind::Int ||
                item->car->integer < kFirstExtendedCode || item->car->integer == kApplicationName)
                badArgumentType("consp", item);
        resbuf* name = list.add(kApplicationName);
        name->resval.rstring = acutRbString(application->car->text.c_str());
        if (!name->resval.rstring)
            fail(_T("insufficient memory"));
        dxfGroups(application->cdr, list);
    }
}

} // namespace

// Each element must be a pair with an integer car. acutGroupCodeType chooses the resbuf type, and
// the cdr must match it, so (8 . "0") becomes a string group and (10 1 2) a point with z 0.0. Any
// mismatch fails with "consp".
void dxfGroups(const ValuePtr& pairs, ResbufList& list) {
    for (const ValuePtr& pair : listItems(pairs)) {
        if (!isCons(pair) || !pair->car || pair->car->kind != Kind::Int)
            badArgumentType("consp", pair);
        int code = pair->car->integer;
        ValuePtr rest = pair->cdr;
        // A -3 whose cdr is not a list is not extended data; it goes through the type dispatch
        // below.
        if (code == kExtendedDataMarker && isCons(rest)) {
            addExtendedData(pair, list);
            continue;
        }
        int type = acutGroupCodeType(code);
        resbuf* item = nullptr;
        if (type == RT3DPOINT && isCons(rest)) {
            ads_point p;
            if (!point(rest, p))
                badArgumentType("pointp", rest);
            // An infinite or NaN coordinate fails as a bad DXF group rather than a bad type.
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                badDxfGroup(pair);
            item = list.add(code);
            for (int i = 0; i < 3; ++i)
                item->resval.rpoint[i] = p[i];
        } else if (type == RTSTR && rest && rest->kind == Kind::Str) {
            item = list.add(code);
            item->resval.rstring = acutRbString(rest->text.c_str());
        } else if (type == RTREAL && isNumber(rest)) {
            if (!std::isfinite(numberOf(rest)))
                badDxfGroup(pair);
            list.add(code)->resval.rreal = numberOf(rest);
        } else if ((type == RTSHORT || type == RTLONG) && rest && rest->kind == Kind::Int) {
            item = list.add(code);
            if (type == RTSHORT)
                item->resval.rint = short(rest->integer);
            else
                item->resval.rlong = rest->integer;
        } else if (type == RTENAME && rest && rest->kind == Kind::Ename) {
            item = list.add(code);
            item->resval.rlname[0] = rest->name[0];
            item->resval.rlname[1] = rest->name[1];
        } else if (int64_t number = 0; type == RTINT64 && int64Of(rest, number)) {
            list.add(code)->resval.mnInt64 = number;
        } else if (std::string bytes; type == RTBINARY && rest && rest->kind == Kind::Str &&
                                      binaryOf(rest->text, bytes)) {
            addBinary(code, bytes, list);
        } else {
            badArgumentType("consp", pair);
        }
    }
}

} // namespace hosted
