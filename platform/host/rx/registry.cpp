/* registry.cpp - the system registry with its class and service dictionaries, the kernel
 * services and named services of modules. */
#include <dlfcn.h>

#include "os_text.h"
#include "rx_define.h"
#include "rx_internal.h"
#include "rx_linker.h"

OV_RX_DEFINE_MEMBERS(AcRxKernel, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcRxService, AcRxObject, nullptr, nullptr)

AcRxDictionary* AcRxKernel::newAcRxDictionary(bool sorted, bool ignoreCase) {
    return new AcRxDictionary(0, false, sorted, ignoreCase);
}

AcRxDictionary* AcRxKernel::newAcRxDictionary(int length, bool deleteObjects, bool sorted,
                                              bool ignoreCase) {
    return new AcRxDictionary(length, deleteObjects, sorted, ignoreCase);
}

/* Made once, on first use, and kept for the life of the process: descriptors and services of
 * modules may be asked for until the very end. */
AcRxDictionary* acrxSysRegistry() {
    static AcRxDictionary* const registry = [] {
        auto* made = new AcRxDictionary(8, true, true, false);
        auto* services = new AcRxDictionary(32, true, true, false);
        made->atPut(_T("ClassDictionary"), new AcRxDictionary(256, true, true, false));
        made->atPut(_T("ServiceDictionary"), services);
        made->atPut(_T("DynamicLinker"), new AcRxDynamicLinker);
        services->atPut(_T("KernelServices"), new AcRxKernel);
        return made;
    }();
    return registry;
}

AcRxDictionary* acrxClassDictionary() {
    return static_cast<AcRxDictionary*>(acrxSysRegistry()->at(_T("ClassDictionary")));
}

AcRxDictionary* acrxServiceDictionary() {
    return static_cast<AcRxDictionary*>(acrxSysRegistry()->at(_T("ServiceDictionary")));
}

namespace {

/* The exported symbol of the loaded program or library whose code holds the address; null
 * when none holds it or that one has no such symbol. A library is found by its name; the
 * program itself (whose name is the one it was started under) through the program's
 * handle, which also searches the libraries after it: a symbol found outside the object
 * that holds the code does not count. */
void* symbolOfCodeObject(const void* code, const char* symbol) {
    Dl_info registrar;
    if (code == nullptr || dladdr(code, &registrar) == 0)
        return nullptr;
    void* handle = dlopen(registrar.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        handle = dlopen(nullptr, RTLD_LAZY);
    void* found = handle != nullptr ? dlsym(handle, symbol) : nullptr;
    Dl_info holder;
    if (found != nullptr &&
        (dladdr(found, &holder) == 0 || holder.dli_fbase != registrar.dli_fbase))
        found = nullptr;
    if (handle != nullptr)
        dlclose(handle);
    return found;
}

} // namespace

AcRxObject* ovrx_registerService(const TCHAR* serviceName, const void* registrar) {
    if (serviceName == nullptr || serviceName[0] == 0)
        return nullptr;
    AcRxDictionary* services = acrxServiceDictionary();
    if (AcRxObject* existing = services->at(serviceName))
        return existing;
    auto* service = new AcRxService;
    service->setModuleHandle(ovrx::moduleBeingInitialised());
    if (service->moduleHandle() == nullptr)
        service->setRegisteringCode(registrar);
    services->atPut(serviceName, service);
    return service;
}

bool acrxServiceIsRegistered(const TCHAR* serviceName) {
    return serviceName != nullptr && acrxServiceDictionary()->has(serviceName);
}

void* acrxGetServiceSymbolAddr(const TCHAR* serviceName, const TCHAR* symbol) {
    if (symbol == nullptr || serviceName == nullptr)
        return nullptr;
    AcRxService* service = AcRxService::cast(acrxServiceDictionary()->at(serviceName));
    if (service == nullptr)
        return nullptr;
    const std::string name = ov::os::toCodePage(symbol);
    if (service->moduleHandle() == nullptr)
        return symbolOfCodeObject(service->registeringCode(), name.c_str());
    return dlsym(service->moduleHandle(), name.c_str());
}
