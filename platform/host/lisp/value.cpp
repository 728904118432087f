/* value.cpp - construction and release of Lisp values.
 *
 * Releasing a value may release a whole list. The cells that become free while a release is
 * running are queued and freed by the outermost release in a loop, so a list of any length
 * or nesting depth is freed without recursion. */
#include "lisp_value.h"

namespace hostlisp {

// The queue of the release in progress on this thread, or null when none runs.
static thread_local std::vector<ValuePtr>* releaseQueue = nullptr;

Value::~Value() {
    if (!car && !cdr)
        return;
    if (releaseQueue) {
        releaseQueue->push_back(std::move(car));
        releaseQueue->push_back(std::move(cdr));
        return;
    }
    std::vector<ValuePtr> queue;
    releaseQueue = &queue;
    queue.push_back(std::move(car));
    queue.push_back(std::move(cdr));
    while (!queue.empty()) {
        ValuePtr next = std::move(queue.back());
        queue.pop_back();
        next.reset(); // may queue more cells
    }
    releaseQueue = nullptr;
}

ValuePtr makeInt(int32_t value) {
    auto v = std::make_shared<Value>(Kind::Int);
    v->integer = value;
    return v;
}

ValuePtr makeReal(double value) {
    auto v = std::make_shared<Value>(Kind::Real);
    v->real = value;
    return v;
}

ValuePtr makeStr(const tstring& text) {
    auto v = std::make_shared<Value>(Kind::Str);
    v->text = text;
    return v;
}

ValuePtr cons(ValuePtr car, ValuePtr cdr) {
    auto v = std::make_shared<Value>(Kind::Cons);
    v->car = std::move(car);
    v->cdr = std::move(cdr);
    return v;
}

static ValuePtr makeName(Kind kind, intptr_t first, intptr_t second) {
    auto v = std::make_shared<Value>(kind);
    v->name = {first, second};
    return v;
}

ValuePtr makeEname(intptr_t first, intptr_t second) {
    return makeName(Kind::Ename, first, second);
}

ValuePtr makeList(const std::vector<ValuePtr>& items) {
    ValuePtr list;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        list = cons(*it, std::move(list));
    return list;
}

std::vector<ValuePtr> listItems(const ValuePtr& list) {
    std::vector<ValuePtr> items;
    for (const Value* cell = list.get(); cell && cell->kind == Kind::Cons; cell = cell->cdr.get())
        items.push_back(cell->car);
    return items;
}

} // namespace hostlisp
