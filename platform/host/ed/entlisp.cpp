/* entlisp.cpp - the entity and table Lisp functions, added to every Lisp namespace: entmake
 * makes an entity from its data list and entmod changes one, entget answers an entity's data
 * list (with the extended data of the applications asked for), entdel erases or restores an entity,
 * entnext and entlast step through the drawing, handent finds an entity by handle, nentsel and
 * nentselp pick nested entities, tblsearch and tblnext read symbol tables and regapp registers an
 * application. */
#include "db_proc.h"
#include "ed_api.h"
#include "ed_entmake.h"
#include "ed_lisp.h"
#include "lisp_resbuf.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::kApplicationName;
using hosted::kExtendedDataMarker;
using hosted::pointValue;
using hosted::textArgument;

namespace {

void nameOf(const ValuePtr& value, ads_name name) {
    if (!value || value->kind != Kind::Ename)
        badArgumentType("lentityp", value);
    name[0] = value->name[0];
    name[1] = value->name[1];
}

ValuePtr nameValue(const ads_name name) {
    return makeEname(name[0], name[1]);
}

// The extended data after the -3 marker as Lisp has it: (-3 ("APP" groups ...) ...).
bool extendedDataValue(Interpreter& in, const resbuf* data, ValuePtr& out) {
    std::vector<ValuePtr> applications;
    std::vector<ValuePtr> groups;
    for (const resbuf* item = data; item != nullptr;) {
        if (item->restype == kApplicationName) {
            if (!groups.empty())
                applications.push_back(makeList(groups));
            groups = {makeStr(item->resval.rstring ? item->resval.rstring : _T(""))};
            item = item->rbnext;
            continue;
        }
        ValuePtr group;
        if (groups.empty() || !resbufToValue(in, item, group))
            return false;
        groups.push_back(group);
    }
    if (!groups.empty())
        applications.push_back(makeList(groups));
    out = cons(makeInt(kExtendedDataMarker), makeList(applications));
    return true;
}

// A data list the host made as a Lisp list (the buffers are released); nil for none.
ValuePtr dataList(Interpreter& in, resbuf* data) {
    std::vector<ValuePtr> groups;
    bool read = data != nullptr;
    const resbuf* item = data;
    while (read && item != nullptr) {
        ValuePtr group;
        if (item->restype == kExtendedDataMarker) {
            read = extendedDataValue(in, item->rbnext, group);
            item = nullptr; // the extended data ends the list
        } else {
            read = resbufToValue(in, item, group);
        }
        groups.push_back(group);
    }
    acutRelRb(data);
    return read ? makeList(groups) : nullptr;
}

/* The groups of a record given to entmake or entmod. */
void entityRecordGroups(const std::vector<ValuePtr>& args, hosted::ResbufList& groups) {
    checkCount(args, 1, 1);
    if (!isCons(args[0]))
        badArgumentType("listp", args[0]);
    hosted::dxfGroups(args[0], groups);
}

// (entmake list): the list, or nil when nothing was made; for the POLYLINE and VERTEX records
// of a polyline nil until its SEQEND record makes it, then the polyline's name.
ValuePtr entmake(Interpreter&, const std::vector<ValuePtr>& args) {
    hosted::ResbufList groups;
    entityRecordGroups(args, groups);
    ads_name made;
    switch (hosted::entMake(groups.head, made)) {
    case hosted::EntMade::made:
        return args[0];
    case hosted::EntMade::completed:
        return nameValue(made);
    default:
        return nullptr;
    }
}

// (entmod list): the list, or nil when nothing was changed.
ValuePtr entmod(Interpreter&, const std::vector<ValuePtr>& args) {
    hosted::ResbufList groups;
    entityRecordGroups(args, groups);
    return acdbEntMod(groups.head) == RTNORM ? args[0] : nullptr;
}

// (entget entity [applications]): the entity's data list, or nil for an erased or unknown
// entity. With a list of application names ("*" any application), the extended data of
// those applications follows as the -3 group.
ValuePtr entget(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    ads_name name;
    nameOf(args[0], name);
    if (args.size() == 1 || !args[1])
        return dataList(in, acdbEntGet(name));
    if (!isCons(args[1]))
        badArgumentType("listp", args[1]);
    hosted::ResbufList applications;
    for (const ValuePtr& application : listItems(args[1])) {
        resbuf* item = applications.add(RTSTR);
        item->resval.rstring = acutRbString(textArgument(application).c_str());
        if (!item->resval.rstring)
            fail(_T("insufficient memory"));
    }
    return dataList(in, acdbEntGetX(name, applications.head));
}

// (entdel entity): erases the entity, or restores it when it is erased; the name, or nil
// when the name names no entity.
ValuePtr entdel(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    ads_name name;
    nameOf(args[0], name);
    return acdbEntDel(name) == RTNORM ? args[0] : nullptr;
}

// (entnext [entity]): the first entity of the drawing, or the one after the given one; nil
// at the end.
ValuePtr entnext(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 1);
    ads_name after = {0, 0}, next;
    if (!args.empty())
        nameOf(args[0], after);
    return acdbEntNext(after, next) == RTNORM ? nameValue(next) : nullptr;
}

// (entlast): the last main entity, or nil when the drawing has none.
ValuePtr entlast(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    ads_name name;
    return acdbEntLast(name) == RTNORM ? nameValue(name) : nullptr;
}

// (handent handle): the entity of the handle, or nil.
ValuePtr handent(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    ads_name name;
    return acdbHandEnt(textArgument(args[0]).c_str(), name) == RTNORM ? nameValue(name) : nullptr;
}

// The nested pick's answer: (entity point), with the transform and the containers
// (innermost first) after them when the entity lies inside block references.
ValuePtr nestedPick(int status, const ads_name name, const ads_point point, ValuePtr transform,
                    resbuf* containers) {
    std::vector<ValuePtr> items{nameValue(name), pointValue(point)};
    if (containers != nullptr) {
        std::vector<ValuePtr> chain;
        for (const resbuf* link = containers; link != nullptr; link = link->rbnext)
            chain.push_back(nameValue(link->resval.rlname));
        acutRelRb(containers);
        items.push_back(transform);
        items.push_back(makeList(chain));
    }
    if (status == RTCAN)
        fail(_T("Function cancelled"));
    return status == RTNORM ? makeList(items) : nullptr;
}

ValuePtr rowsValue(const double* values, int rows, int columns, int stride) {
    std::vector<ValuePtr> list;
    for (int row = 0; row < rows; ++row) {
        std::vector<ValuePtr> items;
        for (int column = 0; column < columns; ++column)
            items.push_back(makeReal(values[row * stride + column]));
        list.push_back(makeList(items));
    }
    return makeList(list);
}

// (nentsel [prompt]): the transform as four rows (the images of the axes and the origin).
ValuePtr nentsel(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 1);
    tstring prompt = args.empty() ? tstring() : textArgument(args[0]);
    ads_name name = {0, 0};
    ads_point point = {0, 0, 0}, rows[4];
    resbuf* containers = nullptr;
    int status =
        acedNEntSel(args.empty() ? nullptr : prompt.c_str(), name, point, rows, &containers);
    return nestedPick(status, name, point, rowsValue(&rows[0][0], 4, 3, 3), containers);
}

// (nentselp [prompt] [point]): with a point, the entity there is taken without asking; the
// transform as a 4 x 4 matrix.
ValuePtr nentselp(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 2);
    tstring prompt;
    bool hasPrompt = false, hasPoint = false;
    ads_point point = {0, 0, 0};
    for (const ValuePtr& arg : args) {
        if (arg && arg->kind == Kind::Str) {
            prompt = arg->text;
            hasPrompt = true;
        } else if (hosted::point(arg, point)) {
            hasPoint = true;
        } else {
            badArgumentType("pointp", arg);
        }
    }
    ads_name name = {0, 0};
    ads_matrix matrix;
    resbuf* containers = nullptr;
    int status = acedNEntSelP(hasPrompt ? prompt.c_str() : nullptr, name, point, hasPoint ? 1 : 0,
                              matrix, &containers);
    return nestedPick(status, name, point, rowsValue(&matrix[0][0], 4, 4, 4), containers);
}

// (tblsearch table name [setnext]): the record's data list, or nil.
ValuePtr tblsearch(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 3);
    const tstring& table = textArgument(args[0]);
    const tstring& name = textArgument(args[1]);
    return dataList(in, acdbTblSearch(table.c_str(), name.c_str(), args.size() > 2 && args[2]));
}

// (tblnext table [rewind]): the next record's data list, or nil after the last.
ValuePtr tblnext(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    return dataList(in, acdbTblNext(textArgument(args[0]).c_str(), args.size() > 1 && args[1]));
}

// (regapp name): the name, or nil when it is registered already or invalid.
ValuePtr regapp(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    const tstring& name = textArgument(args[0]);
    resbuf* known = acdbTblSearch(_T("APPID"), name.c_str(), 0);
    acutRelRb(known);
    return known == nullptr && acdbRegApp(name.c_str()) == RTNORM ? args[0] : nullptr;
}

const LispExtension entityFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("ENTMAKE"), entmake);
    in.defineNative(_T("ENTMOD"), entmod);
    in.defineNative(_T("ENTGET"), entget);
    in.defineNative(_T("ENTDEL"), entdel);
    in.defineNative(_T("ENTNEXT"), entnext);
    in.defineNative(_T("ENTLAST"), entlast);
    in.defineNative(_T("HANDENT"), handent);
    in.defineNative(_T("NENTSEL"), nentsel);
    in.defineNative(_T("NENTSELP"), nentselp);
    in.defineNative(_T("TBLSEARCH"), tblsearch);
    in.defineNative(_T("TBLNEXT"), tblnext);
    in.defineNative(_T("REGAPP"), regapp);
});

} // namespace
