/* editor.cpp - the editor's reactors and their notifications. Each notification walks a copy
 * of the list, so a reactor may remove itself while it is told. */
#include <algorithm>
#include <vector>

#include "ed_notify.h"
#include "rx_define.h"
#include "rx_dictionary.h"

OV_RX_DEFINE_MEMBERS(AcEditorReactor, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcEditor, AcRxObject, nullptr, nullptr)

namespace {

// Created on first use and kept for the program's life. Reactors are told in the order they were
// added. The list never holds null or the same pointer twice, because addReactor checks both, and
// it does not own the reactors it points to.
std::vector<AcEditorReactor*>& reactors() {
    static std::vector<AcEditorReactor*> list;
    return list;
}

// Each reactor in the snapshot is checked against the live list before it is called. One removed
// by an earlier reactor during the same notification is skipped. One added during it is first told
// at the next notification. The check is a linear search per reactor, so a notification costs the
// square of the list's length.
template <class Call> void tell(Call call) {
    std::vector<AcEditorReactor*> copy = reactors();
    for (AcEditorReactor* reactor : copy)
        if (std::find(reactors().begin(), reactors().end(), reactor) != reactors().end())
            call(reactor);
}

} // namespace

// Every handler defaults to doing nothing, so a reactor overrides only the events it cares about.
void AcEditorReactor::commandWillStart(const TCHAR*) {}
void AcEditorReactor::commandEnded(const TCHAR*) {}
void AcEditorReactor::commandCancelled(const TCHAR*) {}
void AcEditorReactor::commandFailed(const TCHAR*) {}
void AcEditorReactor::unknownCommand(const TCHAR*, AcDbVoidPtrArray*) {}
void AcEditorReactor::lispWillStart(const TCHAR*) {}
void AcEditorReactor::lispEnded() {}
void AcEditorReactor::lispCancelled() {}
void AcEditorReactor::sysVarWillChange(const TCHAR*) {}
void AcEditorReactor::sysVarChanged(const TCHAR*, Adesk::Boolean) {}
void AcEditorReactor::beginDwgOpen(const TCHAR*) {}
void AcEditorReactor::endDwgOpen(const TCHAR*, AcDbDatabase*) {}
void AcEditorReactor::dwgFileOpened(AcDbDatabase*, const TCHAR*) {}
void AcEditorReactor::beginSave(AcDbDatabase*, const TCHAR*) {}
void AcEditorReactor::saveComplete(AcDbDatabase*, const TCHAR*) {}
void AcEditorReactor::beginInsert(AcDbDatabase*, const TCHAR*, AcDbDatabase*) {}
void AcEditorReactor::endInsert(AcDbDatabase*) {}
void AcEditorReactor::beginClose(AcDbDatabase*) {}
void AcEditorReactor::beginDeepClone(AcDbDatabase*, AcDbIdMapping&) {}
void AcEditorReactor::endDeepClone(AcDbIdMapping&) {}

// A null pointer, or one already registered, is ignored, so adding twice still means one call per
// event.
void AcEditor::addReactor(AcEditorReactor* reactor) {
    if (reactor && std::find(reactors().begin(), reactors().end(), reactor) == reactors().end())
        reactors().push_back(reactor);
}

// Removes every occurrence of the pointer; a pointer never added, or null, leaves the list as it
// was.
void AcEditor::removeReactor(AcEditorReactor* reactor) {
    reactors().erase(std::remove(reactors().begin(), reactors().end(), reactor), reactors().end());
}

// One editor for the whole program, made on the first call; every caller gets the same address.
AcEditor* acedEditor() {
    static AcEditor editor;
    return &editor;
}

namespace hosted {

// The switch has one case for each CommandEvent. unknownCommand is always given null for its array
// argument.
void notifyCommand(CommandEvent event, const TCHAR* command) {
    tell([&](AcEditorReactor* r) {
        switch (event) {
        case CommandEvent::kWillStart:
            r->commandWillStart(command);
            break;
        case CommandEvent::kEnded:
            r->commandEnded(command);
            break;
        case CommandEvent::kCancelled:
            r->commandCancelled(command);
            break;
        case CommandEvent::kFailed:
            r->commandFailed(command);
            break;
        case CommandEvent::kUnknown:
            r->unknownCommand(command, nullptr);
            break;
        }
    });
}

// Only kWillStart passes the expression on. Any event that is neither kWillStart nor kEnded is
// told as lispCancelled.
void notifyLisp(LispEvent event, const TCHAR* expression) {
    tell([&](AcEditorReactor* r) {
        if (event == LispEvent::kWillStart)
            r->lispWillStart(expression);
        else if (event == LispEvent::kEnded)
            r->lispEnded();
        else
            r->lispCancelled();
    });
}

void notifySysVarWillChange(const TCHAR* name) {
    tell([&](AcEditorReactor* r) { r->sysVarWillChange(name); });
}

// The bool becomes the Adesk::Boolean that sysVarChanged takes.
void notifySysVarChanged(const TCHAR* name, bool success) {
    tell([&](AcEditorReactor* r) { r->sysVarChanged(name, success); });
}

void notifyBeginDwgOpen(const TCHAR* fileName) {
    tell([&](AcEditorReactor* r) { r->beginDwgOpen(fileName); });
}

void notifyEndDwgOpen(const TCHAR* fileName, AcDbDatabase* database) {
    tell([&](AcEditorReactor* r) { r->endDwgOpen(fileName, database); });
}

void notifyDwgFileOpened(AcDbDatabase* database, const TCHAR* fileName) {
    tell([&](AcEditorReactor* r) { r->dwgFileOpened(database, fileName); });
}

void notifyBeginSave(AcDbDatabase* database, const TCHAR* intendedName) {
    tell([&](AcEditorReactor* r) { r->beginSave(database, intendedName); });
}

void notifySaveComplete(AcDbDatabase* database, const TCHAR* actualName) {
    tell([&](AcEditorReactor* r) { r->saveComplete(database, actualName); });
}

void notifyBeginInsert(AcDbDatabase* to, const TCHAR* blockName, AcDbDatabase* from) {
    tell([&](AcEditorReactor* r) { r->beginInsert(to, blockName, from); });
}

void notifyEndInsert(AcDbDatabase* to) {
    tell([&](AcEditorReactor* r) { r->endInsert(to); });
}

void notifyBeginClose(AcDbDatabase* database) {
    tell([&](AcEditorReactor* r) { r->beginClose(database); });
}

// The mapping is passed by reference, so every reactor sees the same object. transformAll in
// editcmds.cpp calls this before making copies and notifyEndDeepClone after their handles are
// translated.
void notifyBeginDeepClone(AcDbDatabase* to, AcDbIdMapping& mapping) {
    tell([&](AcEditorReactor* r) { r->beginDeepClone(to, mapping); });
}

void notifyEndDeepClone(AcDbIdMapping& mapping) {
    tell([&](AcEditorReactor* r) { r->endDeepClone(mapping); });
}

} // namespace hosted
