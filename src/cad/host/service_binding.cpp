/* service_binding.cpp - lookups of outside service symbols and the bindings that keep
 * them (see service_binding.h). */
#include "service_binding.h"

#include <string>

#include "ed_api.h"
#include "os_module.h"
#include "os_text.h"
#include "outside_services.h"
#include "ov_msg.h"
#include "rx_host.h"

namespace ovcad {

namespace {

/* Format code of the translated messages: a line break before and after the text. */
const int kBindingMessageFormat = 7;
#define OV_START_NAME _T("OV_START")

struct FamilyTexts {
    const TCHAR* service;
    const char* notLoaded;    /* %s: the service */
    const char* notLoadedKey; /* null: printed as it stands, without translation */
    const char* missing;      /* %s: the symbol, %s: the service */
    const char* missingKey;
};

const FamilyTexts& textsOf(ServiceFamily family) {
    static const FamilyTexts texts[] = {
        {OV_CADSERVICE_NAME, "ov_CADFuncPtr_get: %s service not loaded.", "CAD_278",
         "ov_CADFuncPtr_get: %s not registered in service %s.", "CAD_277"},
        {OV_CADSERVICE_NAME, "ov_CoordFuncPtr_get: %s service not loaded.", "TOOL_1107",
         "ov_CoordFuncPtr_get: %s not registered in service %s.", "TOOL_1106"},
        {OV_CADSERVICE_NAME, "ov_GroupFuncPtr_get: %s service not loaded.", "TOOL_1109",
         "ov_GroupFuncPtr_get: %s not registered in service %s.", "TOOL_1108"},
        {OV_START_NAME, "\nov_EnvFuncPtr_get: %s service not loaded.\n", nullptr,
         "ov_EnvFuncPtr_get: %s not registered in service %s.", "TOOL_1104"},
    };
    return texts[static_cast<int>(family)];
}

/* The text with each "%s" replaced by the next value in turn: a translated text is never
 * used as a format, so a stray conversion in a translation prints as it stands. */
std::basic_string<TCHAR> fillIn(const TCHAR* text, const TCHAR* first, const TCHAR* second) {
    std::basic_string<TCHAR> out;
    const TCHAR* values[] = {first, second};
    size_t used = 0;
    for (const TCHAR* p = text; *p != 0; ++p) {
        if (p[0] == _T('%') && p[1] == _T('s') && used < 2) {
            out += values[used] != nullptr ? values[used] : _T("");
            ++used;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void print(const char* text, const char* key, const TCHAR* first, const TCHAR* second) {
    std::basic_string<TCHAR> layout =
        key != nullptr ? ov_Msg(text, key, kBindingMessageFormat) : ov::os::fromDisk(text);
    acutPrintf(_T("%s"), fillIn(layout.c_str(), first, second).c_str());
}

/* Counts the loader's loads and releases: an address found under another count may lie in
 * a module that is gone, and is looked up again. A binding never called before a release
 * holds nothing, so counting every event keeps no stale address. */
unsigned int generation = 1;

void moduleEvent(void*) {
    ++generation;
}

/* Follows the loader's notifications from the first binding until this library ends. */
class LoaderWatch {
public:
    LoaderWatch() { ov::os::addModuleObserver(moduleEvent, nullptr); }
    ~LoaderWatch() { ov::os::removeModuleObserver(moduleEvent, nullptr); }
    LoaderWatch(const LoaderWatch&) = delete;
    LoaderWatch& operator=(const LoaderWatch&) = delete;
};

unsigned int currentGeneration() {
    static LoaderWatch watch;
    return generation;
}

} // namespace

bool serviceRegistered(ServiceFamily family) {
    return acrxServiceIsRegistered(textsOf(family).service);
}

void* lookupServiceSymbol(ServiceFamily family, const char* symbol) {
    const FamilyTexts& texts = textsOf(family);
    if (!acrxServiceIsRegistered(texts.service)) {
        print(texts.notLoaded, texts.notLoadedKey, texts.service, nullptr);
        return nullptr;
    }
    std::basic_string<TCHAR> name = ov::os::fromDisk(symbol);
    void* address = acrxGetServiceSymbolAddr(texts.service, name.c_str());
    if (address == nullptr)
        print(texts.missing, texts.missingKey, name.c_str(), texts.service);
    return address;
}

void* ServiceBinding::address() {
    unsigned int now = currentGeneration();
    if (now != generation_) {
        address_ = nullptr;
        generation_ = now;
    }
    if (address_ == nullptr)
        address_ = lookupServiceSymbol(family_, symbol_);
    return address_;
}

} // namespace ovcad
