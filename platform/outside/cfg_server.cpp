/* cfg_server.cpp - the configuration server object: its settings, the application group
 * and its three services; and the registration of this library's classes. */
#include "cfg_server.h"

#include "cfg_settings.h"
#include "dir_select.h"
#include "file_service.h"
#include "ini_service.h"
#include "outside_common.h"
#include "ox_fields.h"
#include "product_boxes.h"
#include "translator.h"

namespace ov::outside {

// Declared here so the class table below can list them beside the server's own factory; each has
// the same signature as a ComClassFactory.
HRESULT createOXFieldList(REFIID iid, void** object);
HRESULT createOXField(REFIID iid, void** object);
HRESULT createVarsList(REFIID iid, void** object);
HRESULT createDirectorySelection(REFIID iid, void** object);
HRESULT createAboutBox(REFIID iid, void** object);
HRESULT createSplashScreen(REFIID iid, void** object);

namespace {

// The getters of settings read the process-wide ServerState under its recursive lock. The three
// service getters make a new object on each call, so two calls give two objects.
class CfgServer : public ov::os::ComObject<ICfgServer> {
public:
    HRESULT get_CfgDir(BSTR* folder) override { return read(&ServerState::cfgDir, folder); }
    // The write is made under the same lock that read() takes, so a reader never sees a
    // half-changed group name.
    HRESULT put_ApplicationGroup(BSTR group) override {
        ServerState& state = serverState();
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        state.applicationGroup = textOf(group);
        return S_OK;
    }
    HRESULT get_ApplicationGroup(BSTR* group) override {
        return read(&ServerState::applicationGroup, group);
    }
    HRESULT get_BaseSectionName(BSTR* name) override {
        return read(&ServerState::baseSectionName, name);
    }
    // The cast is needed because createComObject answers through a void**; the new translator's
    // reference is the caller's.
    HRESULT get_Translator(IMsgTranslator** translator) override {
        return ov::os::createComObject<MsgTranslator>(IMsgTranslator::iid,
                                                      reinterpret_cast<void**>(translator));
    }
    HRESULT get_IniService(IIniService** service) override {
        return ov::os::createComObject<IniService>(IIniService::iid,
                                                   reinterpret_cast<void**>(service));
    }
    HRESULT get_FileService(IFileService** service) override {
        return ov::os::createComObject<FileService>(IFileService::iid,
                                                    reinterpret_cast<void**>(service));
    }

private:
    // The member pointer chooses which text setting is copied, for example &ServerState::cfgDir. A
    // null out argument gives E_POINTER before the lock is taken. A null text from makeText is
    // reported as E_OUTOFMEMORY.
    static HRESULT read(std::wstring ServerState::*setting, BSTR* out) {
        if (!out)
            return E_POINTER;
        ServerState& state = serverState();
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        *out = makeText(state.*setting);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
};

/* Registers the classes when the library is loaded. */
struct Registration {
    // The constructor of this static object runs when the library is loaded, which registers the
    // classes before anything asks for them.
    Registration() { registerOutsideClasses(); }
} registration;

} // namespace

namespace {

// Each class identifier is paired with its factory. Both registerOutsideClasses and
// ov_CreateComObject go through this one table, so a class added here is reachable both ways.
const struct {
    const CLSID* clsid;
    ComClassFactory factory;
} outsideClasses[] = {
    {&CLSID_CfgServer, ov::os::createComObject<CfgServer>},
    {&CLSID_OXFieldList, createOXFieldList},
    {&CLSID_OXField, createOXField},
    {&CLSID_VarsList, createVarsList},
    {&CLSID_DirectorySelection, createDirectorySelection},
    {&CLSID_AboutBox, createAboutBox},
    {&CLSID_SplashScreen, createSplashScreen},
};

} // namespace

void registerOutsideClasses() {
    for (const auto& c : outsideClasses)
        ov::os::registerComClass(*c.clsid, c.factory);
}

} // namespace ov::outside

/* Creates an object of one of this library's classes, for a process that finds the library
 * through the registry rather than linking it (see CoCreateInstance). */
extern "C" OV_OUTSIDE_API HRESULT ov_CreateComObject(REFCLSID clsid, REFIID iid, void** object) {
    // The table is searched in order, and the factory of the first matching identifier answers
    // with its own result.
    for (const auto& c : ov::outside::outsideClasses)
        if (*c.clsid == clsid)
            return c.factory(iid, object);
    // No class matched: the out pointer, when given, is set to NULL so the caller holds no stale
    // value.
    if (object)
        *object = NULL;
    return REGDB_E_CLASSNOTREG;
}
