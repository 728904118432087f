/* app.cpp - the application object's dispatcher: the host's entry-point messages turned into
 * hooks, initialisation, unload and drawing load. */
#include "ov_app.h"

namespace {

/* A hook's answer as the dispatcher gives it: failure stays failure, anything else is
 * success. */
int result(int hookAnswer) {
    // A hook may answer any code; the dispatcher passes on only kRetError or kRetOK.
    return hookAnswer == AcRx::kRetError ? AcRx::kRetError : AcRx::kRetOK;
}

} // namespace

COv_App::~COv_App() {
    // The list built by the last drawing load, replaced by each later one.
    delete m_lispFunctions;
}

// These hooks answer kRetOK and do nothing further.
int COv_App::onInitApp() {
    return AcRx::kRetOK;
}
int COv_App::onUnloadApp() {
    return AcRx::kRetOK;
}
int COv_App::onLoadDwg() {
    return AcRx::kRetOK;
}
int COv_App::onUnloadDwg() {
    return AcRx::kRetOK;
}
int COv_App::onSave() {
    return AcRx::kRetOK;
}
int COv_App::onEnd() {
    return AcRx::kRetOK;
}
int COv_App::onQuit() {
    return AcRx::kRetOK;
}
int COv_App::onConfig() {
    return AcRx::kRetOK;
}
int COv_App::onInvokeSubr() {
    return AcRx::kRetOK;
}
int COv_App::onPreQuit() {
    return AcRx::kRetOK;
}
int COv_App::onInitDialog(void*) {
    return AcRx::kRetOK;
}
int COv_App::onEndDialog() {
    return AcRx::kRetOK;
}

// Registration hooks that do nothing; initialise, unload and loadDrawing call them at fixed
// points.
void COv_App::registerClasses() {}
void COv_App::unregisterClasses() {}
void COv_App::registerCommands() {}
void COv_App::unregisterCommands() {}
void COv_App::addLispFunctions() {}
void COv_App::onBeforeUnload() {}

int COv_App::onAppMessage(AcRx::AppMsgCode message, void* packet, const TCHAR* serviceName) {
    switch (message) {
    case AcRx::kInitAppMsg:
        // The init message's packet is kept as the application id used by the lock, unlock and MDI
        // calls.
        m_appId = packet;
        return initialise(serviceName);
    case AcRx::kUnloadAppMsg:
        return unload(serviceName);
    case AcRx::kLoadDwgMsg:
        return loadDrawing();
    case AcRx::kUnloadDwgMsg:
        return result(onUnloadDwg());
    case AcRx::kInvkSubrMsg:
        return result(onInvokeSubr());
    case AcRx::kCfgMsg:
        return result(onConfig());
    case AcRx::kEndMsg:
        return result(onEnd());
    case AcRx::kQuitMsg:
        return result(onQuit());
    case AcRx::kSaveMsg:
        return result(onSave());
    case AcRx::kDependencyMsg:
        /* Another application depends on this one's service: it must not be unloaded. */
        if (packet != nullptr && packet == m_service)
            acrxDynamicLinker()->lockApplication(m_appId);
        return AcRx::kRetOK;
    case AcRx::kNoDependencyMsg:
        if (packet != nullptr && packet == m_service)
            acrxDynamicLinker()->unlockApplication(m_appId);
        return AcRx::kRetOK;
    case AcRx::kPreQuitMsg:
        return result(onPreQuit());
    case AcRx::kInitDialogMsg:
        return result(onInitDialog(packet));
    case AcRx::kEndDialogMsg:
        return result(onEndDialog());
    default:
        // Messages with no case here are answered with success.
        return AcRx::kRetOK;
    }
}

AcRx::AppRetCode COv_App::forward(COv_App* app, AcRx::AppMsgCode message, void* packet,
                                  const TCHAR* serviceName) {
    // A missing application object answers success, so the host carries on.
    if (app == nullptr)
        return AcRx::kRetOK;
    return app->onAppMessage(message, packet, serviceName) == AcRx::kRetError ? AcRx::kRetError
                                                                              : AcRx::kRetOK;
}

int COv_App::initialise(const TCHAR* serviceName) {
    /* A service that another module (a copy of this one) registered stays with that one. */
    m_ownsService = !acrxServiceIsRegistered(serviceName);
    m_service = AcRxService::cast(acrxRegisterService(serviceName));
    acrxUnlockApplication(m_appId);
    acrxDynamicLinker()->registerAppMDIAware(m_appId);
    /* A failed start registers nothing further; the host then releases the module. */
    if (onInitApp() == AcRx::kRetError)
        return AcRx::kRetError;
    registerClasses();
    registerCommands();
    // The class hierarchy is rebuilt after registerClasses so the new classes are linked into it.
    acrxBuildClassHierarchy();
    m_initialised = true;
    return AcRx::kRetOK;
}

int COv_App::unload(const TCHAR* serviceName) {
    // Commands and classes are removed only if initialise got this far; onUnloadApp is called in
    // either case.
    if (m_initialised) {
        onBeforeUnload();
        unregisterCommands();
        unregisterClasses();
        if (m_ownsService && serviceName != nullptr && serviceName[0] != 0)
            delete acrxServiceDictionary()->remove(serviceName);
    }
    return result(onUnloadApp());
}

int COv_App::loadDrawing() {
    // Each drawing load throws away the previous list and builds a new one, which addLispFunctions
    // fills before defineLispFunctions runs.
    delete m_lispFunctions;
    m_lispFunctions = new COv_LispFunctionList;
    addLispFunctions();
    defineLispFunctions();
    return result(onLoadDwg());
}
