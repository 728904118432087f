/* custui_app.cpp - the application object of the custom-entity user interface and the
 * module's entry point: start-up (allocator, editor and document reactors, the Options tab,
 * companions, viewport reactors, window watcher, commands), drawing loads (database and
 * viewport reactors), the Options dialog's tab and shut-down through the application
 * framework, with the service OV_CUSTUISERVICE that the entity module looks for before it
 * loads this module. */
#include <cstdlib>

#include "custui_module.h"
#include "custui_options.h"
#include "ov_app.h"
#include "ov_mem.h"

namespace {

class OvAppCustArx : public COv_App {
public:
    int onInitApp() override {
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        acrxDynamicLinker()->registerAppMDIAware(appId());
        ov_CustUi_addEditorReactor();
        ov_CustUi_createDocumentManager();
        acedRegisterExtendedTab(OV_CUSTUI_MODULE_FILE, OV_OPTIONS_DIALOG_NAME);
        ov_CustUi_loadCompanions();
        ov_CustUi_registerViewportReactorClasses();
        ov_CustUi_attachRecordReactor();
        ov_CustUi_attachTableReactor();
        ov_CustUi_registerWindowWatcher();
        return AcRx::kRetOK;
    }
    int onLoadDwg() override {
        ov_CustUi_addDatabaseReactor();
        ov_CustUi_attachRecordReactor();
        ov_CustUi_attachTableReactor();
        return AcRx::kRetOK;
    }
    int onInitDialog(void* packet) override {
        ov_CustUi_addOptionsTab(packet);
        return AcRx::kRetOK;
    }
    void unregisterClasses() override { ov_CustUi_unregisterViewportReactorClasses(); }
    int onUnloadApp() override {
        ov_CustUi_removeEditorReactor();
        ov_CustUi_destroyDocumentManager();
        ov_CustUi_removeWindowWatcher();
        ov_CustUi_releaseOptionsTab();
        return AcRx::kRetOK;
    }
    void registerCommands() override { ov_CustUi_registerCommands(); }
    void unregisterCommands() override { ov_CustUi_unregisterCommands(); }
};

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<OvAppCustArx> theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, _T("OV_CUSTUISERVICE"));
}
