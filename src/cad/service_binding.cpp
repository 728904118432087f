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
const int kMessageFormat = 7;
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
        key != nullptr ? ov_Msg(text, key, kMessageFormat) : ov::os::fromDisk(text);
    acutPrintf(_T("%s"), fillIn(layout.c_str(), first, second).c_str());
}

/* The module that registered the service now, with its entry point: a module loaded again
 * under a handle that happens to be the same lies elsewhere, and so does its entry point. */
struct ModuleIdentity {
    void* module = nullptr;
    void* entryPoint = nullptr;
    bool operator==(const ModuleIdentity& other) const {
        return module == other.module && entryPoint == other.entryPoint;
    }
};

ModuleIdentity identityOf(const TCHAR* service) {
    ModuleIdentity identity;
    AcRxService* registered = AcRxService::cast(acrxServiceDictionary()->at(service));
    if (registered != nullptr) {
        identity.module = registered->moduleHandle();
        identity.entryPoint = reinterpret_cast<void*>(
            GetProcAddress(static_cast<HMODULE>(identity.module), "acrxEntryPoint"));
    }
    return identity;
}

/* Counts the changes of a service's module; one counter per service name. */
unsigned int generationOf(const TCHAR* service) {
    struct Watch {
        const TCHAR* service;
        ModuleIdentity seen;
        unsigned int generation;
    };
    static Watch watches[] = {{OV_CADSERVICE_NAME, {}, 1}, {OV_START_NAME, {}, 1}};
    for (Watch& watch : watches) {
        if (_tcscmp(watch.service, service) != 0)
            continue;
        ModuleIdentity now = identityOf(service);
        if (!(now == watch.seen)) {
            watch.seen = now;
            ++watch.generation;
        }
        return watch.generation;
    }
    return 0;
}

} // namespace

bool serviceRegistered(ServiceFamily family) {
    return acrxServiceIsRegistered(textsOf(family).service);
}

void* lookupServiceSymbol(ServiceFamily family, const char* symbol, const void* self) {
    const FamilyTexts& texts = textsOf(family);
    if (!acrxServiceIsRegistered(texts.service)) {
        print(texts.notLoaded, texts.notLoadedKey, texts.service, nullptr);
        return nullptr;
    }
    std::basic_string<TCHAR> name = ov::os::fromDisk(symbol);
    void* address = acrxGetServiceSymbolAddr(texts.service, name.c_str());
    if (address == self)
        address = nullptr;
    if (address == nullptr)
        print(texts.missing, texts.missingKey, name.c_str(), texts.service);
    return address;
}

void* ServiceBinding::address() {
    unsigned int generation = generationOf(textsOf(family_).service);
    if (generation != generation_) {
        address_ = nullptr;
        generation_ = generation;
    }
    if (address_ == nullptr)
        address_ = lookupServiceSymbol(family_, symbol_, self_);
    return address_;
}

} // namespace ovcad
