/* apps.cpp - the applications the dynamic linker loaded, and the drawing messages the
 * document manager sends them: a newly loaded application hears of every open document (a
 * drawing-load message with that document current), a new document is announced to every
 * application, and a released one is forgotten. */
#include <algorithm>
#include <utility>
#include <vector>

#include "ap_apps.h"
#include "ap_host.h"
#include "lisp_host.h"
#include "rx_host.h"
#include "os_module.h"

namespace {

typedef std::pair<AcRxEntryPointFunc, void*> Application;

std::vector<Application>& applications() {
    static std::vector<Application> list;
    return list;
}

void loaded(AcRxEntryPointFunc entryPoint, void* appId) {
    applications().emplace_back(entryPoint, appId);
    AcApDocument* current = acDocManager->curDocument();
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; !it->done(); it->step()) {
        acDocManager->setCurDocument(it->document());
        hostap::sendToApplication(entryPoint, appId, AcRx::kLoadDwgMsg);
    }
    delete it;
    if (current)
        acDocManager->setCurDocument(current);
}

/* What an application sets up in the open drawings as it loads (its records, reactors,
 * preferences) is no change of the user's: it is no step to undo, and a drawing unchanged
 * before the load stays unchanged (DBMOD 0). */
struct DrawingBeforeLoad {
    AcDbDatabase* database;
    bool unchanged;
    bool recording;
};

std::vector<DrawingBeforeLoad>& drawingsBeforeLoad() {
    static std::vector<DrawingBeforeLoad> drawings;
    return drawings;
}

void loadScope(bool begins) {
    std::vector<DrawingBeforeLoad>& drawings = drawingsBeforeLoad();
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; !it->done(); it->step()) {
        AcDbDatabase* database = it->document()->database();
        if (begins) {
            drawings.push_back(
                {database, database->modificationCount() == 0, database->undoRecording()});
            database->disableUndoRecording(true);
            continue;
        }
        for (const DrawingBeforeLoad& before : drawings) {
            if (before.database != database)
                continue;
            database->disableUndoRecording(!before.recording);
            if (before.unchanged)
                database->clearModified();
        }
    }
    delete it;
    if (!begins)
        drawings.clear();
}

void released(AcRxEntryPointFunc entryPoint) {
    auto& list = applications();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entryPoint](const Application& a) { return a.first == entryPoint; }),
               list.end());
}

const ov::os::Installation hooks(
    [] {
        ovrx_setAppLoadedHook(loaded);
        ovrx_setLoadScopeHook(loadScope);
        ovrx_addAppReleasedHook(released);
    },
    [] {
        ovrx_setAppLoadedHook(nullptr);
        ovrx_setLoadScopeHook(nullptr);
        ovrx_removeAppReleasedHook(released);
    });

} // namespace

namespace hostap {

namespace {

void sendWithPacket(AcRxEntryPointFunc entryPoint, AcRx::AppMsgCode message, void* packet) {
    AcRxEntryPointFunc outer = hostlisp::currentApplication();
    hostlisp::setCurrentApplication(entryPoint);
    entryPoint(message, packet);
    hostlisp::setCurrentApplication(outer);
}

} // namespace

void sendToApplication(AcRxEntryPointFunc entryPoint, void* appId, AcRx::AppMsgCode message) {
    sendWithPacket(entryPoint, message, appId);
}

bool sendToApplicationNamed(const TCHAR* fileName, AcRx::AppMsgCode message, void* packet) {
    void* appId = acrxDynamicLinker()->getAppId(fileName);
    for (const Application& application : applications()) {
        if (appId && application.second == appId) {
            sendWithPacket(application.first, message, packet);
            return true;
        }
    }
    return false;
}

void sendToApplications(AcRx::AppMsgCode message) {
    std::vector<Application> copy = applications(); // an application may load another
    for (const Application& application : copy)
        if (std::find(applications().begin(), applications().end(), application) !=
            applications().end())
            sendToApplication(application.first, application.second, message);
}

} // namespace hostap
