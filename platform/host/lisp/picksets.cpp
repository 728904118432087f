/* picksets.cpp - the selection-set values of Lisp and the sets Lisp holds: a set handed to Lisp
 * (by ssget and ssadd, or as what an application's function answers) belongs to Lisp, as
 * long as any value of it is held; the host's set store takes the sets no value holds any more
 * and frees them, so that sets Lisp let go never use up the sets the host can hold. */
#include <algorithm>

#include "lisp_value.h"

namespace hostlisp {

namespace {

/* A set Lisp holds and its value (one per set), weakly: the value going tells that Lisp let
 * the set go. */
struct HeldSet {
    std::weak_ptr<Value> value;
    std::array<intptr_t, 2> name;
};

std::vector<HeldSet>& heldSets() {
    static std::vector<HeldSet> sets;
    return sets;
}

/* The value Lisp holds for a set, null for none. */
ValuePtr heldValue(const std::array<intptr_t, 2>& name) {
    for (const HeldSet& held : heldSets())
        if (held.name == name)
            if (ValuePtr value = held.value.lock())
                return value;
    return nullptr;
}

} // namespace

ValuePtr makePickset(intptr_t first, intptr_t second) {
    const std::array<intptr_t, 2> name = {first, second};
    if (ValuePtr held = heldValue(name))
        return held;
    auto value = std::make_shared<Value>(Kind::Pickset);
    value->name = name;
    return value;
}

void adoptPicksets(const ValuePtr& value) {
    std::vector<const ValuePtr*> pending = {&value};
    while (!pending.empty()) {
        const ValuePtr& each = *pending.back();
        pending.pop_back();
        if (!each)
            continue;
        if (each->kind == Kind::Cons) {
            pending.push_back(&each->car);
            pending.push_back(&each->cdr);
        } else if (each->kind == Kind::Pickset && heldValue(each->name) != each) {
            heldSets().push_back(HeldSet{each, each->name});
        }
    }
}

bool takeDroppedPickset(std::array<intptr_t, 2>& name) {
    std::vector<HeldSet>& sets = heldSets();
    for (auto it = sets.begin(); it != sets.end();) {
        if (!it->value.expired()) {
            ++it;
            continue;
        }
        const std::array<intptr_t, 2> dropped = it->name;
        it = sets.erase(it);
        if (!heldValue(dropped)) { // no newer value of the set holds it
            name = dropped;
            return true;
        }
    }
    return false;
}

} // namespace hostlisp
