/* sslisp.cpp - the selection-set Lisp functions, added to every Lisp namespace: ssget,
 * sslength, ssname, ssadd, ssdel, ssmemb, sssetfirst and wcmatch. Filter lists are lists of dotted
 * pairs (code . value) and point groups (code x y z). */
#include <memory>
#include <vector>

#include "ed_lisp.h"
#include "ed_select.h"
#include "lisp_resbuf.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::dxfGroups;
using hosted::point;
using hosted::ResbufList;

namespace {

const tstring& text(const ValuePtr& value) {
    if (!value || value->kind != Kind::Str)
        badArgumentType("stringp", value);
    return value->text;
}

void nameOf(const ValuePtr& value, Kind kind, ads_name name) {
    if (!value || value->kind != kind)
        badArgumentType(kind == Kind::Ename ? "lentityp" : "lselsetp", value);
    name[0] = value->name[0];
    name[1] = value->name[1];
}

bool isPointList(const ValuePtr& value) {
    ads_point p;
    for (const ValuePtr& item : listItems(value))
        if (!point(item, p))
            return false;
    return isCons(value);
}

// The set made, as Lisp's own value of it (nil when none was made).
ValuePtr setValue(int status, const ads_name set) {
    if (status != RTNORM)
        return nullptr;
    ValuePtr value = makePickset(set[0], set[1]);
    adoptPicksets(value);
    return value;
}

// (ssget [mode] [point [point]] [filter]): the set selected; nil when nothing was selected.
ValuePtr ssget(Interpreter&, const std::vector<ValuePtr>& args) {
    std::vector<ValuePtr> rest = args;
    tstring mode;
    if (!rest.empty() && rest[0] && rest[0]->kind == Kind::Str) {
        mode = rest[0]->text;
        rest.erase(rest.begin());
    }
    ads_point corners[2];
    ResbufList points, filter;
    int cornerCount = 0;
    bool polygon = false;
    while (!rest.empty()) {
        ValuePtr item = rest.front();
        rest.erase(rest.begin());
        if (cornerCount < 2 && !polygon && point(item, corners[cornerCount])) {
            ++cornerCount;
        } else if (cornerCount == 0 && !polygon && isPointList(item)) {
            for (const ValuePtr& p : listItems(item))
                point(p, points.add(RT3DPOINT)->resval.rpoint);
            polygon = true;
        } else if (rest.empty() && (isCons(item) || !item)) {
            dxfGroups(item, filter);
        } else {
            badArgumentType("listp", item);
        }
    }
    // Without a mode a point alone picks; a list of points belongs to a polygon or fence.
    if (polygon && mode.empty())
        fail(_T("bad argument value: a list of points needs the mode \"WP\", \"CP\" or \"F\""));
    const void* pt1 = polygon           ? static_cast<const void*>(points.head)
                      : cornerCount > 0 ? corners[0]
                                        : nullptr;
    const void* pt2 = cornerCount > 1 ? corners[1] : nullptr;
    ads_name set;
    const int status = acedSSGet(mode.empty() ? nullptr : mode.c_str(), pt1, pt2, filter.head, set);
    // Escape or Ctrl-C at "Select objects:" fails the call, as at any other prompt; Enter
    // with nothing selected answers nil.
    if (status == RTCAN)
        fail(_T("Function cancelled"));
    return setValue(status, set);
}

// (sslength set)
ValuePtr sslength(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    ads_name set;
    nameOf(args[0], Kind::Pickset, set);
    Adesk::Int32 length = 0;
    return acedSSLength(set, &length) == RTNORM ? makeInt(length) : nullptr;
}

// (ssname set index)
ValuePtr ssname(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    ads_name set, entity;
    nameOf(args[0], Kind::Pickset, set);
    if (!isNumber(args[1]))
        badArgumentType("numberp", args[1]);
    double index = numberOf(args[1]);
    if (index < 0 || index > 2147483647.0)
        return nullptr;
    return acedSSName(set, Adesk::Int32(index), entity) == RTNORM ? makeEname(entity[0], entity[1])
                                                                  : nullptr;
}

// (ssadd [entity [set]])
ValuePtr ssadd(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 2);
    ads_name entity, set, result;
    if (args.empty())
        return setValue(acedSSAdd(nullptr, nullptr, result), result);
    nameOf(args[0], Kind::Ename, entity);
    if (args.size() < 2)
        return setValue(acedSSAdd(entity, nullptr, result), result);
    nameOf(args[1], Kind::Pickset, set);
    return setValue(acedSSAdd(entity, set, result), result);
}

// (ssdel entity set): the set, or nil when the entity was not a member.
ValuePtr ssdel(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    ads_name entity, set;
    nameOf(args[0], Kind::Ename, entity);
    nameOf(args[1], Kind::Pickset, set);
    return acedSSDel(entity, set) == RTNORM ? args[1] : nullptr;
}

// (ssmemb entity set): the entity, or nil.
ValuePtr ssmemb(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    ads_name entity, set;
    nameOf(args[0], Kind::Ename, entity);
    nameOf(args[1], Kind::Pickset, set);
    return acedSSMemb(entity, set) == RTNORM ? args[0] : nullptr;
}

// (sssetfirst gripset [pickset]): the pickfirst set becomes pickset's members (nil: none);
// answers the list of the two arguments, or nil for a bad set.
ValuePtr sssetfirst(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    ads_name set;
    const bool given = args.size() > 1 && args[1];
    if (given)
        nameOf(args[1], Kind::Pickset, set);
    if (acedSSSetFirst(given ? set : nullptr, nullptr) != RTNORM)
        return nullptr;
    return makeList({args[0], given ? args[1] : nullptr});
}

// (wcmatch text pattern): T or nil.
ValuePtr wcmatch(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    return acutWcMatch(text(args[0]).c_str(), text(args[1]).c_str()) == RTNORM ? in.intern(_T("T"))
                                                                               : nullptr;
}

const LispExtension selectionFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("SSGET"), ssget);
    in.defineNative(_T("SSLENGTH"), sslength);
    in.defineNative(_T("SSNAME"), ssname);
    in.defineNative(_T("SSADD"), ssadd);
    in.defineNative(_T("SSDEL"), ssdel);
    in.defineNative(_T("SSMEMB"), ssmemb);
    in.defineNative(_T("SSSETFIRST"), sssetfirst);
    in.defineNative(_T("WCMATCH"), wcmatch);
});

} // namespace
