/* appcust.cpp - the entity module's application object: what it does at start-up, at each
 * drawing load and save, and how it registers and removes its entity classes. */
#include <cstdlib>

#include "cust_custui.h"
#include "cust_highlight.h"
#include "cust_settings.h"
#include "cust_startup.h"
#include "ov_mem.h"

using ov::os::tstring;

namespace {

/* Loads a module by its full path, without a message; nothing for an empty path. */
void loadModule(const tstring& path, bool asCommand) {
    if (!path.empty())
        acrxDynamicLinker()->loadModule(path.c_str(), false, asCommand);
}

} // namespace

int OvAppCust::onInitApp() {
    ov_MemoryManager_set(malloc, realloc, calloc, free);
    if (!ov_Cust_isFullCadHost())
        return AcRx::kRetOK;
    if (!acrxServiceIsRegistered(_T("ASDK_HLR_API_SERVICES")))
        loadModule(ov_Cust_hostFile(_T("AsdkHlrApi16.dbx")), true);
    acrxDynamicLinker()->registerAppMDIAware(appId());
    /* The user-interface module initialises before the entity classes are registered: from
     * its registered path first, else from the product's folder. */
    if (const TCHAR* registered = ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI")))
        loadModule(registered, false);
    if (!acrxServiceIsRegistered(_T("OV_CUSTUISERVICE")))
        loadModule(ov_Cust_productFile(OV_CUSTUI_MODULE), false);
    ov_CustomDrawMode_setWireFrame();
    return AcRx::kRetOK;
}

int OvAppCust::onLoadDwg() {
    ov_CustomDrawMode_setWireFrame();
    ov_CustomEdges_set(1);
    ov_Cust_loadPrefs();
    ov_Cust_resetHighlightState();
    return AcRx::kRetOK;
}

int OvAppCust::onUnloadDwg() {
    ov_Cust_HighlightModeOff();
    return AcRx::kRetOK;
}

int OvAppCust::onSave() {
    ov_Cust_savePrefs();
    return AcRx::kRetOK;
}

int OvAppCust::onEnd() {
    return onSave();
}

void OvAppCust::registerClasses() {
    for (const CustEntityClass& entityClass : ov_Cust_entityClasses())
        entityClass.rxInit();
    acrxBuildClassHierarchy();
    if (ov_Cust_isFullCadHost())
        ov_Cust_enableDimensionAssociation(ov_Cust_entityClasses(),
                                           ov_Cust_hostFile(_T("AcDimX16.dll")).c_str());
}

void OvAppCust::unregisterClasses() {
    for (AcRxClass* (*desc)() : ov_Cust_classesToUnregister())
        deleteAcRxClass(desc());
}
