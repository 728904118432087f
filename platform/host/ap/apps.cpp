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

void released(AcRxEntryPointFunc entryPoint) {
    auto& list = applications();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entryPoint](const Application& a) { return a.first == entryPoint; }),
               list.end());
}

const ov::os::Installation hooks(
    [] {
        ovrx_setAppLoadedHook(loaded);
        ovrx_addAppReleasedHook(released);
    },
    [] {
        ovrx_setAppLoadedHook(nullptr);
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
