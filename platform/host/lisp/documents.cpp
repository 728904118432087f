/* documents.cpp - one Lisp namespace per document, and which one is current. */
#include <map>
#include <memory>
#include <vector>

#include "builtins.h"

namespace hostlisp {

namespace {
struct Documents {
    std::map<const void*, std::unique_ptr<Interpreter>> interpreters;
    const void* current = nullptr;
};

Documents& documents() {
    static Documents instance;
    return instance;
}

std::vector<std::function<void(Interpreter&)>>& extensions() {
    static std::vector<std::function<void(Interpreter&)>> list;
    return list;
}
} // namespace

void addExtension(std::function<void(Interpreter&)> extension) {
    extensions().push_back(extension);
    for (auto& entry : documents().interpreters)
        extension(*entry.second);
}

void applyExtensions(Interpreter& in) {
    for (const auto& extension : extensions())
        extension(in);
}

Interpreter& interpreterFor(const void* document) {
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

void closeDocument(const void* document) {
    documents().interpreters.erase(document);
}

void resetDocuments() {
    documents().interpreters.clear();
    documents().current = nullptr;
}

} // namespace hostlisp
