/* snaplisp.cpp - the object-snap Lisp function, added to every Lisp namespace: (osnap point
 * modes) answers the point the snap modes find there (acedOsnap), or nil. */
#include "ed_api.h"
#include "ed_lisp.h"

using namespace hostlisp;

namespace {

// (osnap point modes): the snapped point, or nil when no mode finds one there.
ValuePtr osnap(Interpreter&, const std::vector<ValuePtr>& args) {
    hosted::checkCount(args, 2, 2);
    ads_point at, snapped;
    if (!hosted::point(args[0], at))
        badArgumentType("pointp", args[0]);
    const tstring& modes = hosted::textArgument(args[1]);
    if (acedOsnap(at, modes.c_str(), snapped) != RTNORM)
        return nullptr;
    return hosted::pointValue(snapped);
}

const LispExtension snapFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("OSNAP"), osnap);
});

} // namespace
