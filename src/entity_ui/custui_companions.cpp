/* custui_companions.cpp - loading the two companion applications at start-up: the
 * group-aware stretch filter and the Properties-palette extension, from the folder of the
 * module path registered for the user-interface application, the stretch filter again by its
 * bare name when that fails. A companion that cannot be loaded never stops start-up. */
#include <cstdio>
#include <cstdlib>

#include "ap_dialogs.h"
#include "custui_module.h"
#include "ed_api.h"
#include "os_registry.h"
#include "ov_msg.h"
#include "rx_linker.h"

namespace {

/* The release of the running host, major and minor, as its ACADVER variable tells it
 * ("17.2"); the release this module is built for, minor 0, when the variable cannot be read. */
struct HostRelease {
    int major = OV_RELEASE;
    int minor = 0;
};

HostRelease hostRelease() {
    HostRelease release;
    resbuf version{};
    if (acedGetVar(_T("ACADVER"), &version) != RTNORM || version.restype != RTSTR)
        return release;
    if (version.resval.rstring != nullptr) {
        TCHAR* end = nullptr;
        const long major = _tcstol(version.resval.rstring, &end, 10);
        if (end != version.resval.rstring && *end == _T('.')) {
            release.major = int(major);
            release.minor = int(_tcstol(end + 1, nullptr, 10));
        }
    }
    free(version.resval.rstring);
    return release;
}

#define CUSTUI_RELEASE_TEXT2(release) _T(#release)
#define CUSTUI_RELEASE_TEXT(release) CUSTUI_RELEASE_TEXT2(release)
const TCHAR* const kApplicationsKey =
    _T("Software\\Autodesk\\ObjectDBX\\R") CUSTUI_RELEASE_TEXT(OV_RELEASE) _T(".0\\Applications");
const TCHAR* const kCompanionApplication = _T("Ov_VelkoidsUI");
const TCHAR* const kPropertiesModule = _T("Ov_CadProperties.arx");
/* Room of the registered module path, in bytes as the registry counts them. */
const size_t kModulePathSize = 512;
const size_t kKeySize = 1024;

const TCHAR* stretchModule(const HostRelease& release) {
    return release.major == 17 && release.minor == 2 ? _T("ov_stretch_2009.arx")
                                                     : _T("ov_stretch.arx");
}

/* The folder of the registered module path, up to and including its last backslash; empty
 * when the value or the backslash is missing. */
CustUiText registeredFolder() {
    TCHAR key[kKeySize];
    _sntprintf(key, kKeySize, _T("%s\\%s\\%s"), kApplicationsKey, kCompanionApplication,
               _T("Self"));
    CustUiText value;
    if (!ov_CustUi_readRegistryText(HKEY_LOCAL_MACHINE, key, _T("MODULE"), kModulePathSize, &value))
        return CustUiText();
    const size_t slash = value.find_last_of(_T('\\'));
    return slash == CustUiText::npos ? CustUiText() : value.substr(0, slash + 1);
}

} // namespace

void ov_CustUi_loadCompanions() {
    const CustUiText folder = registeredFolder();
    const HostRelease release = hostRelease();
    const TCHAR* const stretch = stretchModule(release);
    const bool major17or18 = release.major == 17 || release.major == 18;
    bool stretchLoaded = false, propertiesLoaded = false;
    if (major17or18 && !folder.empty()) {
        stretchLoaded = acrxDynamicLinker()->loadModule((folder + stretch).c_str(), false, true);
        propertiesLoaded =
            acrxDynamicLinker()->loadModule((folder + kPropertiesModule).c_str(), false, true);
    }
    const bool release162 = release.major == 16 && release.minor == 2;
    if (!stretchLoaded && (release162 || major17or18) && !acrxLoadModule(stretch, false, false)) {
        CustUiText text = stretch;
        text += _T(" ");
        text += ov_Msg("failed to load, please check the following information:\n\n1) AutoCAD "
                       "service pack 1 or greater has been installed.\n2) Ov_Stretch.arx "
                       "exists in the Orvane installed directory or in the AutoCAD search path.",
                       "CAD", 1);
        acedAlert(text.c_str());
    }
    // On releases 17 and 18 the palette is looked for only in the registered folder: the line
    // says why it was not loaded from there. A palette loaded before (by a script or the
    // start-up list) is not said to fail.
    if (propertiesLoaded || acrxDynamicLinker()->getAppId(kPropertiesModule) != nullptr)
        return;
    if (!major17or18)
        acutPrintf(_T("%s failed to load.\n"), kPropertiesModule);
    else if (folder.empty() && !ov::os::registryProblem().empty()) // the host names the file
        acutPrintf(_T("%s failed to load: the registry file cannot be read whole.\n"),
                   kPropertiesModule);
    else if (folder.empty())
        acutPrintf(_T("%s failed to load: the registry names no folder of the user interface ")
                   _T("(%s\\%s\\Self, MODULE).\n"),
                   kPropertiesModule, kApplicationsKey, kCompanionApplication);
    else
        acutPrintf(_T("%s failed to load from %s.\n"), kPropertiesModule, folder.c_str());
}
