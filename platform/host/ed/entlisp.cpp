/* entlisp.cpp - the entity Lisp functions, added to every Lisp namespace: entmake makes an
 * entity from its data list, entget answers an entity's data list and entlast the last main
 * entity of the drawing. */
#include "db_proc.h"
#include "ed_api.h"
#include "ed_lisp.h"
#include "lisp_resbuf.h"

using namespace hostlisp;
using hosted::checkCount;

namespace {

// (entmake list): the list, or nil when no entity was made.
ValuePtr entmake(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    if (!isCons(args[0]))
        badArgumentType("listp", args[0]);
    hosted::ResbufList groups;
    hosted::dxfGroups(args[0], groups);
    return acdbEntMake(groups.head) == RTNORM ? args[0] : nullptr;
}

// (entget entity): the entity's data list, or nil for an erased or unknown entity.
ValuePtr entget(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    if (!args[0] || args[0]->kind != Kind::Ename)
        badArgumentType("lentityp", args[0]);
    ads_name name = {args[0]->name[0], args[0]->name[1]};
    resbuf* data = acdbEntGet(name);
    std::vector<ValuePtr> groups;
    bool read = data != nullptr && resbufToValues(in, data, groups);
    acutRelRb(data);
    return read ? makeList(groups) : nullptr;
}

// (entlast): the last main entity, or nil when the drawing has none.
ValuePtr entlast(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    ads_name name;
    return acdbEntLast(name) == RTNORM ? makeEname(name[0], name[1]) : nullptr;
}

const bool added = [] {
    addExtension([](Interpreter& in) {
        in.defineNative(_T("ENTMAKE"), entmake);
        in.defineNative(_T("ENTGET"), entget);
        in.defineNative(_T("ENTLAST"), entlast);
    });
    return true;
}();

} // namespace
