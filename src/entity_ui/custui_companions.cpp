/* custui_companions.cpp - loading the two companion applications at start-up: the
 * group-aware stretch filter and the Properties-palette extension, from the folder of the
 * module path registered for the user-interface application, the stretch filter again by its
 * bare name when that fails. A companion that cannot be loaded never stops start-up. */
#include <cstdio>

#include "ap_dialogs.h"
#include "custui_module.h"
#include "ed_api.h"
#include "ov_msg.h"
#include "rx_linker.h"

namespace {

/* The host release this module is built for; a process holds one release, and this host
 * tells no minor version, so the minor is 0. */
const int kHostMajor = OV_RELEASE;
const int kHostMinor = 0;

#define CUSTUI_RELEASE_TEXT2(release) _T(#release)
#define CUSTUI_RELEASE_TEXT(release) CUSTUI_RELEASE_TEXT2(release)
const TCHAR* const kApplicationsKey =
    _T("Software\\Autodesk\\ObjectDBX\\R") CUSTUI_RELEASE_TEXT(OV_RELEASE) _T(".0\\Applications");
const TCHAR* const kApplication = _T("Ov_VelkoidsUI");
const TCHAR* const kPropertiesModule = _T("Ov_CadProperties.arx");
/* Room of the registered module path, in bytes as the registry counts them. */
const size_t kModulePathSize = 512;
const size_t kKeySize = 1024;

const TCHAR* stretchModule() {
    return kHostMajor == 17 && kHostMinor == 2 ? _T("ov_stretch_2009.arx") : _T("ov_stretch.arx");
}

/* The folder of the registered module path, up to and including its last backslash; empty
 * when the value or the backslash is missing. */
CustUiText registeredFolder() {
    TCHAR key[kKeySize];
    _sntprintf(key, kKeySize, _T("%s\\%s\\%s"), kApplicationsKey, kApplication, _T("Self"));
    CustUiText value;
    if (!ov_CustUi_readRegistryText(HKEY_LOCAL_MACHINE, key, _T("MODULE"), kModulePathSize, &value))
        return CustUiText();
    const size_t slash = value.find_last_of(_T('\\'));
    return slash == CustUiText::npos ? CustUiText() : value.substr(0, slash + 1);
}

} // namespace

void ov_CustUi_loadCompanions() {
    const CustUiText folder = registeredFolder();
    bool stretchLoaded = false, propertiesLoaded = false;
    if ((kHostMajor == 17 || kHostMajor == 18) && !folder.empty()) {
        stretchLoaded =
            acrxDynamicLinker()->loadModule((folder + stretchModule()).c_str(), false, true);
        propertiesLoaded =
            acrxDynamicLinker()->loadModule((folder + kPropertiesModule).c_str(), false, true);
    }
    const bool release162 = kHostMajor == 16 && kHostMinor == 2;
    if (!stretchLoaded && (release162 || kHostMajor == 17 || kHostMajor == 18) &&
        !acrxLoadModule(stretchModule(), false, false)) {
        CustUiText text = stretchModule();
        text += _T(" ");
        text += ov_Msg("failed to load, please check the following information:\n\n1) AutoCAD "
                       "service pack 1 or greater has been installed.\n2) Ov_Stretch.arx "
                       "exists in the Orvane installed directory or in the AutoCAD search path.",
                       "CAD", 1);
        acedAlert(text.c_str());
    }
    if (!propertiesLoaded)
        acutPrintf(_T("%s failed to load.\n"), kPropertiesModule);
}
