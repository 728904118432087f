/* appcust.cpp - the entity module's application object: what it does at start-up, at each
 * drawing load and save, and how it registers and removes its entity classes. */
#include <cstdlib>

#include "cust_custui.h"
#include "cust_highlight.h"
#include "cust_settings.h"
#include "cust_startup.h"
#include "ed_api.h"
#include "os_crt.h"
#include "ov_mem.h"

using ov::os::tstring;

namespace {

/* Loads a module by its full path, without the linker's message; false for an empty path or a
 * module that did not load. */
bool loadModule(const tstring& path, bool asCommand) {
    return !path.empty() && acrxDynamicLinker()->loadModule(path.c_str(), false, asCommand);
}

/* Why a module file did not load: it is missing, or it is no module the host can load. */
const TCHAR* whyNotLoaded(const tstring& path) {
    return GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES ? _T("the file is missing")
                                                                      : _T("it cannot be loaded");
}

/* Loads the user-interface module as the installation registered it, else from the product's
 * folder. A registered module that is missing or that loads without giving the user interface
 * is said, and so is a start without the user interface at all: each once, at start-up. */
void loadUserInterface() {
    const TCHAR* registered = ov_Cust_findRegisteredModule(_T("Ov_VelkoidsUI"));
    if (registered) {
        const tstring path = registered;
        if (!loadModule(path, false))
            acutPrintf(_T("\nThe registered user-interface module \"%s\" is not loaded: %s.\n"),
                       path.c_str(), whyNotLoaded(path));
        else if (!acrxServiceIsRegistered(OV_CUSTUI_SERVICE))
            acutPrintf(_T("\nThe registered user-interface module \"%s\" does not provide the ")
                       _T("user interface (%s).\n"),
                       path.c_str(), OV_CUSTUI_SERVICE);
    }
    if (acrxServiceIsRegistered(OV_CUSTUI_SERVICE))
        return;
    const tstring product = ov_Cust_productFile(OV_CUSTUI_MODULE);
    if (!loadModule(product, false) && !registered)
        acutPrintf(_T("\nThe user-interface module \"%s\" is not loaded: %s.\n"), product.c_str(),
                   whyNotLoaded(product));
    if (!acrxServiceIsRegistered(OV_CUSTUI_SERVICE))
        acutPrintf(_T("\nThe custom entities work without their user interface: its commands ")
                   _T("are not available.\n"));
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
    loadUserInterface();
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
