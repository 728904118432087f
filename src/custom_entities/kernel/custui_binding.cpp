/* custui_binding.cpp - finding the loaded user-interface module and binding its exported
 * functions by name, keeping the addresses while the same module stays loaded. The module is
 * looked for when the loader tells of a load or a release, not at every call. */
#include "cust_custui.h"

namespace {

HMODULE custUiModule = nullptr;
/* Where the module's entry point lies: a module loaded again under a handle that happens to
 * be the same can lie elsewhere in memory, and then its entry point does too. */
FARPROC custUiEntryPoint = nullptr;
/* Counts the changes of the module: a binding made under another generation is stale. */
unsigned int generation = 1;

/* Looks the user-interface module up again, without loading anything: it unlocks itself and
 * may be unloaded, and addresses into a released module must not be called. */
void findCustUiModule(void*) {
    HMODULE current = GetModuleHandle(OV_CUSTUI_MODULE);
    FARPROC entryPoint = current != nullptr ? GetProcAddress(current, "acrxEntryPoint") : nullptr;
    if (current != custUiModule || entryPoint != custUiEntryPoint) {
        custUiModule = current;
        custUiEntryPoint = entryPoint;
        ++generation;
    }
}

/* Follows the loader's notifications from the first use until this module ends. */
class LoaderWatch {
public:
    LoaderWatch() {
        ov::os::addModuleObserver(findCustUiModule, nullptr);
        findCustUiModule(nullptr);
    }
    ~LoaderWatch() { ov::os::removeModuleObserver(findCustUiModule, nullptr); }
    LoaderWatch(const LoaderWatch&) = delete;
    LoaderWatch& operator=(const LoaderWatch&) = delete;
};

} // namespace

HMODULE ov_Cust_custUiModule() {
    static LoaderWatch watch;
    return custUiModule;
}

FARPROC ov_Cust_bindCustUi(CustUiBinding& binding) {
    HMODULE module = ov_Cust_custUiModule();
    if (binding.generation != generation) {
        binding.address = nullptr;
        binding.generation = generation;
    }
    if (binding.address == nullptr && module != nullptr)
        binding.address = GetProcAddress(module, binding.name);
    return binding.address;
}
