/* documents.cpp - one Lisp namespace per document, and which one is current. */
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "builtins.h"

namespace hostlisp {

namespace {
// Process-wide state, reached only through documents(): each document key owns its interpreter,
// and closing holds interpreter addresses, not document keys.
struct Documents {
    std::map<const void*, std::unique_ptr<Interpreter>> interpreters;
    const void* current = nullptr;
    std::set<const Interpreter*> closing; // of documents closed while their Lisp may run
};

Documents& documents() {
    static Documents instance;
    return instance;
}

/* An extension in force, and what it set in each namespace alive: the symbols' names with
 * the values it gave them (compared, never followed). */
struct Extension {
    const LispExtension* owner;
    // Points at the owning LispExtension's m_apply, so the entry is valid only while that object
    // lives; its destructor removes the entry.
    const std::function<void(Interpreter&)>* apply;
    std::map<Interpreter*, std::vector<std::pair<tstring, const Value*>>> bound;
};

std::vector<Extension>& extensions() {
    static std::vector<Extension> list;
    return list;
}

/* Runs an extension on a namespace and notes the symbols whose values it changed. */
void applyOne(Extension& extension, Interpreter& in) {
    std::unordered_map<const Value*, const Value*> before;
    // Snapshot of each symbol's value object before the extension runs, keyed by the symbol's
    // address.
    in.forEachSymbol([&](Value& symbol) { before[&symbol] = symbol.car.get(); });
    (*extension.apply)(in);
    // An entry for this interpreter is made even when the extension changes nothing.
    auto& bound = extension.bound[&in];
    in.forEachSymbol([&](Value& symbol) {
        auto found = before.find(&symbol);
        const Value* old = found == before.end() ? nullptr : found->second;
        // A symbol counts as set when it now holds a non-null value that is a different object
        // than before; a symbol absent from the snapshot compares against null, so any value it
        // got counts, while one set to nil is not recorded.
        if (symbol.car && symbol.car.get() != old)
            bound.emplace_back(symbol.text, symbol.car.get());
    });
}
} // namespace

LispExtension::LispExtension(std::function<void(Interpreter&)> extension)
    : m_apply(std::move(extension)) {
    // Pushed before applying, so back() is this extension, and namespaces made later get it
    // through applyExtensions.
    extensions().push_back(Extension{this, &m_apply, {}});
    for (auto& entry : documents().interpreters)
        applyOne(extensions().back(), *entry.second);
}

LispExtension::~LispExtension() {
    auto& list = extensions();
    auto found = std::find_if(list.begin(), list.end(),
                              [this](const Extension& e) { return e.owner == this; });
    if (found == list.end())
        return;
    // Unbinds only where the symbol still holds the very object the extension set; a symbol
    // rebound since, by Lisp or another extension, keeps its value.
    for (auto& [in, names] : found->bound)
        for (const auto& [name, value] : names)
            if (in->symbolValue(name).get() == value)
                in->setSymbolValue(name, nullptr);
    list.erase(found);
}

void applyExtensions(Interpreter& in) {
    for (Extension& extension : extensions())
        applyOne(extension, in);
}

void forgetInterpreter(Interpreter& in) {
    for (Extension& extension : extensions())
        extension.bound.erase(&in);
}

Interpreter& interpreterFor(const void* document) {
    // operator[] adds an empty slot for an unseen key, null included, which is then filled with a
    // new interpreter.
    auto& slot = documents().interpreters[document];
    if (!slot)
        slot = std::make_unique<Interpreter>();
    return *slot;
}

void setCurrentDocument(const void* document) {
    documents().current = document;
}

const void* currentDocument() {
    return documents().current;
}

Interpreter& currentInterpreter() {
    return interpreterFor(documents().current);
}

void forEachInterpreter(const std::function<void(Interpreter&)>& visitor) {
    for (auto& entry : documents().interpreters)
        visitor(*entry.second);
}

void markClosing(const void* document) {
    auto found = documents().interpreters.find(document);
    if (found != documents().interpreters.end())
        documents().closing.insert(found->second.get());
}

bool isClosing(const Interpreter& in) {
    return documents().closing.count(&in) != 0;
}

void closeDocument(const void* document) {
    auto found = documents().interpreters.find(document);
    if (found == documents().interpreters.end())
        return;
    // Dropped from closing before the interpreter is destroyed, so the set never holds the address
    // of a freed interpreter that a later one might reuse.
    documents().closing.erase(found->second.get());
    documents().interpreters.erase(found);
}

void resetDocuments() {
    documents().interpreters.clear();
    documents().closing.clear();
    documents().current = nullptr;
}

} // namespace hostlisp
