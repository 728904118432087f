/* custui_app.cpp - the application object of the custom-entity user interface and the
 * module's entry point: start-up (allocator, editor reactor, companions, commands) and
 * shut-down through the
 * application framework, with the service OV_CUSTUISERVICE that the entity module looks for
 * before it loads this module. */
#include <cstdlib>

#include "custui_module.h"
#include "ov_app.h"
#include "ov_mem.h"

namespace {

class OvAppCustArx : public COv_App {
public:
    int onInitApp() override {
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        acrxDynamicLinker()->registerAppMDIAware(appId());
        ov_CustUi_addEditorReactor();
        ov_CustUi_loadCompanions();
        return AcRx::kRetOK;
    }
    int onUnloadApp() override {
        ov_CustUi_removeEditorReactor();
        return AcRx::kRetOK;
    }
    void registerCommands() override { ov_CustUi_registerCommands(); }
    void unregisterCommands() override { ov_CustUi_unregisterCommands(); }
};

/* The application object: made when the module is loaded, gone when it is released. */
struct ApplicationObject {
    ApplicationObject() : app(new OvAppCustArx()) {}
    ~ApplicationObject() { delete app; }
    ApplicationObject(const ApplicationObject&) = delete;
    ApplicationObject& operator=(const ApplicationObject&) = delete;
    COv_App* app;
} theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.app, message, packet, _T("OV_CUSTUISERVICE"));
}
