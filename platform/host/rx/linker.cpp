/* linker.cpp - the dynamic linker: application modules loaded with the system loader, their
 * entry points, locks and the list of loaded applications. */
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "os_module.h"
#include "os_text.h"
#include "rx_define.h"
#include "rx_host.h"
#include "rx_internal.h"
#include "rx_linker.h"
#include "rx_resbuf.h"

namespace {

struct Module {
    ovrx::tstring name; // the file name as the module was asked for, without its folder
    std::string path;   // the file found
    void* handle = nullptr;
    AcRxEntryPointFunc entry = nullptr;
    bool locked = true;
    bool mdiAware = false;
};

std::vector<std::unique_ptr<Module>>& modules() {
    static std::vector<std::unique_ptr<Module>> loaded;
    return loaded;
}

void* gInitialising = nullptr;
void* gUnloading = nullptr;
/* A class name the module being initialised found held by another module's class. */
ovrx::tstring gClassHeldElsewhere;
OvRxAppLoadedHook gAppLoaded = nullptr;
OvRxLoadScopeHook gLoadScope = nullptr;
int gLoadDepth = 0;

/* The outermost load, told to the load-scope hook as it begins and ends. */
class LoadScope {
public:
    LoadScope() {
        if (gLoadDepth++ == 0 && gLoadScope != nullptr)
            gLoadScope(true);
    }
    ~LoadScope() {
        if (--gLoadDepth == 0 && gLoadScope != nullptr)
            gLoadScope(false);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};
std::vector<OvRxAppReleasedHook> gAppReleased;

/* The file a module name names (os_module.h: the bin directory for a bare name, the Windows
 * path otherwise, file names without regard to case); empty when it does not exist. */
std::string resolve(const TCHAR* fileName) {
    std::string path = ov::os::moduleFile(fileName);
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path
                                                                                    : std::string();
}

ovrx::tstring baseName(const TCHAR* fileName) {
    ovrx::tstring name = fileName;
    size_t slash = name.find_last_of(_T("/\\"));
    return slash == ovrx::tstring::npos ? name : name.substr(slash + 1);
}

Module* byAppId(void* appId) {
    for (auto& module : modules()) {
        if (module.get() == appId)
            return module.get();
    }
    return nullptr;
}

Module* byName(const TCHAR* fileName) {
    if (fileName == nullptr)
        return nullptr;
    ovrx::tstring name = baseName(fileName);
    for (auto& module : modules()) {
        if (_tcsicmp(module->name.c_str(), name.c_str()) == 0)
            return module.get();
    }
    return nullptr;
}

std::vector<OvRxModuleInUse>& inUseChecks() {
    static std::vector<OvRxModuleInUse> checks;
    return checks;
}

/* The address the module's file is mapped at. */
const void* baseOf(const Module* module) {
    Dl_info info;
    return dladdr(reinterpret_cast<void*>(module->entry), &info) != 0 ? info.dli_fbase : nullptr;
}

/* True when a frame of the running call stack returns into the module: one of its
 * commands, prompts, dialogs or Lisp functions is running and asked for the unload. */
bool onTheStack(const void* base) {
    const int kFirstDepth = 256;
    std::vector<void*> frames(kFirstDepth);
    int depth = backtrace(frames.data(), int(frames.size()));
    while (depth == int(frames.size())) {
        frames.resize(frames.size() * 2);
        depth = backtrace(frames.data(), int(frames.size()));
    }
    for (int i = 0; i < depth; ++i) {
        Dl_info info;
        if (dladdr(frames[size_t(i)], &info) != 0 && info.dli_fbase == base)
            return true;
    }
    return false;
}

/* True when the module's code runs or is held: releasing it would leave the host returning
 * into, or calling, code that is gone. */
bool inUse(const Module* module) {
    const void* base = baseOf(module);
    if (base == nullptr || onTheStack(base))
        return true;
    for (OvRxModuleInUse check : inUseChecks()) {
        if (check(module->handle, base))
            return true;
    }
    return false;
}

/* Prints the format with the module's name and, for a second %s, the detail. */
void message(bool printit, const TCHAR* format, const TCHAR* name, const TCHAR* detail = _T("")) {
    if (!printit)
        return;
    TCHAR text[1200];
    _sntprintf(text, sizeof text / sizeof text[0], format, name, detail);
    text[sizeof text / sizeof text[0] - 1] = 0;
    ovrx_print(text);
}

/* Services registered by a module that is gone no longer lead anywhere. */
void dropServicesOf(void* handle) {
    AcRxDictionary* services = acrxServiceDictionary();
    AcRxDictionaryIterator* it = services->newIterator();
    for (; !it->done(); it->next()) {
        AcRxService* service = AcRxService::cast(it->object());
        if (service != nullptr && service->moduleHandle() == handle)
            delete services->remove(it->id());
    }
    delete it;
}

/* Sends the module its unload message, marked as the module unloading meanwhile. */
AcRx::AppRetCode sendUnload(Module* module) {
    void* outer = gUnloading;
    gUnloading = module->handle;
    AcRx::AppRetCode result = module->entry(AcRx::kUnloadAppMsg, module);
    gUnloading = outer;
    return result;
}

void release(Module* module) {
    void* handle = module->handle;
    AcRxEntryPointFunc entry = module->entry;
    auto& list = modules();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == module) {
            list.erase(it);
            break;
        }
    }
    dropServicesOf(handle);
    for (OvRxAppReleasedHook hook : gAppReleased)
        hook(entry);
    FreeLibrary(static_cast<HMODULE>(handle));
}

} // namespace

void* ovrx::moduleBeingInitialised() {
    return gInitialising;
}

void* ovrx::moduleBeingUnloaded() {
    return gUnloading;
}

void ovrx::noteClassHeldElsewhere(const TCHAR* className) {
    if (gClassHeldElsewhere.empty())
        gClassHeldElsewhere = className;
}

void ovrx_addModuleInUseCheck(OvRxModuleInUse check) {
    if (check != nullptr)
        inUseChecks().push_back(check);
}

void ovrx_removeModuleInUseCheck(OvRxModuleInUse check) {
    std::vector<OvRxModuleInUse>& checks = inUseChecks();
    checks.erase(std::remove(checks.begin(), checks.end(), check), checks.end());
}

OV_RX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject, nullptr, nullptr)

bool AcRxDynamicLinker::loadModule(const TCHAR* fileName, bool printit, bool) {
    if (fileName == nullptr || fileName[0] == 0)
        return false;
    if (byName(fileName) != nullptr)
        return true;
    std::string path = resolve(fileName);
    if (path.empty()) {
        message(printit, _T("\nUnable to load %s: file not found.\n"), fileName);
        return false;
    }
    void* handle = ov::os::loadModuleFile(path);
    if (handle == nullptr) {
        // Said whoever asked: a file that is there but cannot serve is the user's to mend.
        message(true, _T("\nUnable to load %s: %s.\n"), fileName,
                ov::os::moduleErrorText().c_str());
        return false;
    }
    auto entry = reinterpret_cast<AcRxEntryPointFunc>(dlsym(handle, "acrxEntryPoint"));
    if (entry == nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle));
        message(printit, _T("\nUnable to load %s: no entry point.\n"), fileName);
        return false;
    }
    LoadScope scope;
    auto module = std::make_unique<Module>();
    module->name = baseName(fileName);
    module->path = path;
    module->handle = handle;
    module->entry = entry;
    Module* loaded = module.get();
    modules().push_back(std::move(module));

    void* outer = gInitialising;
    const ovrx::tstring outerHeld = gClassHeldElsewhere;
    gInitialising = handle;
    gClassHeldElsewhere.clear();
    AcRx::AppRetCode result = entry(AcRx::kInitAppMsg, loaded);
    const ovrx::tstring held = gClassHeldElsewhere;
    gInitialising = outer;
    gClassHeldElsewhere = outerHeld;
    if (result == AcRx::kRetError) {
        release(loaded);
        message(printit, _T("\nUnable to load %s: initialisation failed.\n"), fileName);
        return false;
    }
    if (!held.empty()) {
        /* Two modules cannot serve one class: the second (a copy under another name) undoes
         * its start, leaving the first one's classes whole, and goes. */
        sendUnload(loaded);
        release(loaded);
        message(true, _T("\nUnable to load %s: class %s is registered by another module.\n"),
                fileName, held.c_str());
        return false;
    }
    if (gAppLoaded != nullptr)
        gAppLoaded(entry, loaded);
    message(printit, _T("\n%s loaded.\n"), fileName);
    return true;
}

bool AcRxDynamicLinker::unloadModule(const TCHAR* fileName, bool printit, bool) {
    Module* module = byName(fileName);
    if (module == nullptr || module->locked) {
        message(printit, _T("\nUnable to unload %s.\n"), fileName != nullptr ? fileName : _T(""));
        return false;
    }
    if (inUse(module)) {
        // Said whoever asked: the user cannot see otherwise why the module stays.
        message(true, _T("\nUnable to unload %s: the module is in use.\n"), fileName);
        return false;
    }
    if (sendUnload(module) == AcRx::kRetError) {
        message(printit, _T("\nUnable to unload %s.\n"), fileName);
        return false;
    }
    release(module);
    message(printit, _T("\n%s unloaded.\n"), fileName);
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
    Module* module = byAppId(appId);
    if (module == nullptr)
        return false;
    module->locked = true;
    return true;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
    Module* module = byAppId(appId);
    if (module == nullptr)
        return false;
    module->locked = false;
    return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const TCHAR* fileName) const {
    Module* module = byName(fileName);
    return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
    Module* module = byAppId(appId);
    if (module == nullptr)
        return false;
    module->mdiAware = true;
    return true;
}

bool AcRxDynamicLinker::isAppMDIAware(const TCHAR* fileName) const {
    Module* module = byName(fileName);
    return module != nullptr && module->mdiAware;
}

void AcRxDynamicLinker::sendToAll(AcRx::AppMsgCode message, void* packet) const {
    /* A copy of the list: an application may load or unload others while it is told. */
    std::vector<Module*> targets;
    for (auto& module : modules())
        targets.push_back(module.get());
    for (Module* target : targets) {
        if (byAppId(target) != nullptr)
            target->entry(message, packet);
    }
}

void* AcRxDynamicLinker::getAppId(const TCHAR* fileName) const {
    return byName(fileName);
}

unsigned long AcRxDynamicLinker::ProductLcid() const {
    const unsigned long kUsEnglish = 0x409;
    return kUsEnglish;
}

AcRxDynamicLinker* acrxDynamicLinker() {
    return static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at(_T("DynamicLinker")));
}

bool acrxLoadModule(const TCHAR* moduleName, bool printit, bool asCmd) {
    return acrxDynamicLinker()->loadModule(moduleName, printit, asCmd);
}

bool acrxUnloadModule(const TCHAR* moduleName, bool asCmd) {
    return acrxDynamicLinker()->unloadModule(moduleName, false, asCmd);
}

bool acrxLockApplication(void* appId) {
    return acrxDynamicLinker()->lockApplication(appId);
}

bool acrxUnlockApplication(void* appId) {
    return acrxDynamicLinker()->unlockApplication(appId);
}

bool acrxApplicationIsLocked(const TCHAR* moduleName) {
    return acrxDynamicLinker()->isApplicationLocked(moduleName);
}

resbuf* acedArxLoaded() {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (auto& module : modules()) {
        resbuf* item = acutNewRb(RTSTR);
        TCHAR* name = acutRbString(module->name.c_str());
        if (item == nullptr || name == nullptr) {
            acutRelRb(item);
            free(name);
            acutRelRb(head);
            return nullptr;
        }
        item->resval.rstring = name;
        (tail != nullptr ? tail->rbnext : head) = item;
        tail = item;
    }
    return head;
}

void ovrx_setAppLoadedHook(OvRxAppLoadedHook hook) {
    gAppLoaded = hook;
}

void ovrx_setLoadScopeHook(OvRxLoadScopeHook hook) {
    gLoadScope = hook;
}

void ovrx_addAppReleasedHook(OvRxAppReleasedHook hook) {
    if (hook != nullptr)
        gAppReleased.push_back(hook);
}

void ovrx_removeAppReleasedHook(OvRxAppReleasedHook hook) {
    gAppReleased.erase(std::remove(gAppReleased.begin(), gAppReleased.end(), hook),
                       gAppReleased.end());
}

void ovrx_unloadAll() {
    for (size_t i = modules().size(); i-- > 0;) {
        if (i >= modules().size())
            continue;
        Module* module = modules()[i].get();
        if (module->locked || inUse(module))
            continue;
        sendUnload(module);
        if (byAppId(module) != nullptr)
            release(module);
    }
}

void ovrx_setModulePath(const TCHAR* folder) {
    ov::os::setBinDirectory(folder != nullptr ? ov::os::toDisk(folder) : std::string());
}
