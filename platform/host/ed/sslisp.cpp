/* sslisp.cpp - the selection-set Lisp functions, added to every Lisp namespace: ssget,
 * sslength, ssname, ssadd, ssdel, ssmemb and wcmatch. Filter lists are lists of dotted pairs
 * (code . value) and point groups (code x y z). */
#include <memory>
#include <vector>

#include "ed_select.h"
#include "lisp_resbuf.h"

using namespace hostlisp;

namespace {

void checkCount(const std::vector<ValuePtr>& args, size_t low, size_t high) {
    if (args.size() < low)
        fail(_T("too few arguments"));
    if (args.size() > high)
        fail(_T("too many arguments"));
}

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

bool isPointList(const ValuePtr& value) {
    ads_point p;
    for (const ValuePtr& item : listItems(value))
        if (!point(item, p))
            return false;
    return isCons(value);
}

// Owns a resbuf list for the length of a call.
struct List {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    ~List() { acutRelRb(head); }
    resbuf* add(int type) {
        resbuf* item = acutNewRb(type);
        if (!item)
            fail(_T("insufficient memory"));
        (tail ? tail->rbnext : head) = item;
        return tail = item;
    }
};

// A filter list of dotted pairs into DXF groups.
void filterList(const ValuePtr& value, List& list) {
    for (const ValuePtr& pair : listItems(value)) {
        if (!isCons(pair) || !pair->car || pair->car->kind != Kind::Int)
            badArgumentType("consp", pair);
        int code = pair->car->integer;
        ValuePtr rest = pair->cdr;
        int type = acutGroupCodeType(code);
        resbuf* item = nullptr;
        if (type == RT3DPOINT && isCons(rest)) {
            ads_point p;
            if (!point(rest, p))
                badArgumentType("pointp", rest);
            item = list.add(code);
            for (int i = 0; i < 3; ++i)
                item->resval.rpoint[i] = p[i];
        } else if (type == RTSTR && rest && rest->kind == Kind::Str) {
            item = list.add(code);
            item->resval.rstring = acutRbString(rest->text.c_str());
        } else if (type == RTREAL && isNumber(rest)) {
            list.add(code)->resval.rreal = numberOf(rest);
        } else if ((type == RTSHORT || type == RTLONG) && rest && rest->kind == Kind::Int) {
            item = list.add(code);
            if (type == RTSHORT)
                item->resval.rint = short(rest->integer);
            else
                item->resval.rlong = rest->integer;
        } else {
            badArgumentType("consp", pair);
        }
    }
}

// The sets Lisp made, with their values: a set whose value Lisp no longer holds anywhere is
// freed before Lisp makes another, as the host collects them, so scripts do not use up the
// sets the host can hold.
struct LispSet {
    std::weak_ptr<Value> value;
    ads_name name;
};

std::vector<LispSet>& lispSets() {
    static std::vector<LispSet> sets;
    return sets;
}

void freeUnreachableSets() {
    auto& sets = lispSets();
    for (auto it = sets.begin(); it != sets.end();) {
        if (it->value.expired()) {
            acedSSFree(it->name);
            it = sets.erase(it);
        } else {
            ++it;
        }
    }
}

ValuePtr setValue(int status, const ads_name set) {
    if (status != RTNORM)
        return nullptr;
    for (const LispSet& s : lispSets())
        if (s.name[0] == set[0] && s.name[1] == set[1])
            if (ValuePtr known = s.value.lock())
                return known; // one value per set, so the set lives as long as any holder
    ValuePtr value = makePickset(set[0], set[1]);
    lispSets().push_back(LispSet{value, {set[0], set[1]}});
    return value;
}

// (ssget [mode] [point [point]] [filter])
ValuePtr ssget(Interpreter&, const std::vector<ValuePtr>& args) {
    std::vector<ValuePtr> rest = args;
    tstring mode;
    if (!rest.empty() && rest[0] && rest[0]->kind == Kind::Str) {
        mode = rest[0]->text;
        rest.erase(rest.begin());
    }
    ads_point corners[2];
    List points, filter;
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
            filterList(item, filter);
        } else {
            badArgumentType("listp", item);
        }
    }
    const void* pt1 = polygon           ? static_cast<const void*>(points.head)
                      : cornerCount > 0 ? corners[0]
                                        : nullptr;
    const void* pt2 = cornerCount > 1 ? corners[1] : nullptr;
    freeUnreachableSets();
    ads_name set;
    return setValue(acedSSGet(mode.empty() ? nullptr : mode.c_str(), pt1, pt2, filter.head, set),
                    set);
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
    freeUnreachableSets();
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

// (wcmatch text pattern): T or nil.
ValuePtr wcmatch(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 2);
    return acutWcMatch(text(args[0]).c_str(), text(args[1]).c_str()) == RTNORM ? in.intern(_T("T"))
                                                                               : nullptr;
}

const bool added = [] {
    addExtension([](Interpreter& in) {
        in.defineNative(_T("SSGET"), ssget);
        in.defineNative(_T("SSLENGTH"), sslength);
        in.defineNative(_T("SSNAME"), ssname);
        in.defineNative(_T("SSADD"), ssadd);
        in.defineNative(_T("SSDEL"), ssdel);
        in.defineNative(_T("SSMEMB"), ssmemb);
        in.defineNative(_T("WCMATCH"), wcmatch);
    });
    return true;
}();

} // namespace
