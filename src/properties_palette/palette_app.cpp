/* palette_app.cpp - the application's entry point, its document list and its commands:
 * the palette is attached to a document at its drawing load when the stored switch is on,
 * and the commands switch it for every listed document. */
#include <algorithm>
#include <vector>

#include "ed_commands.h"
#include "os_registry.h"
#include "os_text.h"
#include "ov_cadprompt.h"
#include "ov_kdxprops.h"
#include "ov_msg.h"
#include "palette_switch.h"
#include "property_admin.h"
#include "rx_linker.h"

namespace {

const TCHAR kCommandGroup[] = _T("OV_KDXPROPS_CMDS");
const int kAnswerMax = 256;
const int kTextAnswered = 1;

ovprops::OvPropertyAdmin* theAdmin = nullptr;
/* The documents loaded while the application is, in the order they came. */
std::vector<AcApDocument*> documents;

bool isAnswer(const TCHAR* answer, const TCHAR* digit, const TCHAR* word) {
    return _tcscmp(answer, digit) == 0 || _tcsicmp(answer, word) == 0;
}

/* After a line that a registry write failed with status: why the registry file could not be
 * written, naming it, where the system said (permission, space). */
void printWriteFailure(long status) {
    const std::string why = ov::os::registryWriteFailure();
    if (status == ERROR_WRITE_FAULT && !why.empty())
        ov_CAD_print((_T("\nThe registry file ") + ov::os::fromDisk(ov::os::registryFile()) +
                      _T(" cannot be written: ") + ov::os::fromDisk(why) + _T(".\n"))
                         .c_str());
}

/* Stores the switch for later sessions and answers the registry's status; a switch that
 * could not be stored says so, as it holds for this session only. */
long keepSwitch(bool on) {
    const long status = ovprops::writeSwitch(on);
    if (status == ERROR_SUCCESS)
        return status;
    ov_CAD_print(ov_Msg("The setting could not be stored in the registry: it holds for this "
                        "session only.",
                        "TOOL", 2));
    printWriteFailure(status);
    return status;
}

void showCommand() {
    ShowKDXProperties();
}
void showSetCommand() {
    ShowKDXPropSet();
}
void hideSetCommand() {
    HideKDXPropSet();
}

void initialise(void* appId) {
    acrxUnlockApplication(appId);
    acrxDynamicLinker()->registerAppMDIAware(appId);
    theAdmin = new ovprops::OvPropertyAdmin;
    struct Command {
        const TCHAR* global;
        const TCHAR* local;
        void (*handler)();
    };
    for (const Command& c :
         {Command{_T("OV_SHOW_KDXPROPS"), _T("_OV_SHOW_KDXPROPS"), showCommand},
          Command{_T("OV_SHOW_KDXPROPSET"), _T("_OV_SHOW_KDXPROPSET"), showSetCommand},
          Command{_T("OV_HIDE_KDXPROPSET"), _T("_OV_HIDE_KDXPROPSET"), hideSetCommand}})
        acedRegCmds()->addCommand(kCommandGroup, c.global, c.local, ACRX_CMD_MODAL, c.handler);
    // A key the registry cannot keep leaves the palette off; said once, as the module loads,
    // with the system's reason.
    const long prepared = ovprops::prepareSwitchKey();
    if (prepared != ERROR_SUCCESS) {
        ov_CAD_print(
            ov_Msg("The palette's switch (SHOWPROPS of HKEY_CURRENT_USER) could not be stored in "
                   "the registry: the palette stays off until it can be.",
                   "TOOL", 2));
        printWriteFailure(prepared);
    }
}

/* The admin detaches from every document as it goes, so no document keeps a filter or
 * monitor of a module that is gone. */
void unload() {
    delete theAdmin;
    theAdmin = nullptr;
    documents.clear();
    acedRegCmds()->removeGroup(kCommandGroup);
}

void loadDrawing() {
    AcApDocument* document = curDoc();
    if (document == nullptr)
        return;
    if (ovprops::readSwitch())
        theAdmin->attach(document);
    if (std::find(documents.begin(), documents.end(), document) == documents.end())
        documents.push_back(document);
}

void unloadDrawing() {
    AcApDocument* document = curDoc();
    theAdmin->detach(document);
    documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
}

} // namespace

int ShowKDXProperties(void) {
    TCHAR answer[kAnswerMax + 1] = _T("");
    int status = ov_CAD_getStringWithLength(
        answer, kAnswerMax, ov_Msg("Enter 1 to Show or 0 to hide:", "TOOL", 2), nullptr, 0);
    if (status != kTextAnswered)
        return status;
    if (isAnswer(answer, _T("1"), _T("TRUE")))
        return int(ShowKDXPropSet());
    if (isAnswer(answer, _T("0"), _T("FALSE")))
        return int(HideKDXPropSet());
    ov_CAD_print(ov_Msg("A valid value was not entered", "TOOL", 2));
    return status;
}

long ShowKDXPropSet(void) {
    if (theAdmin != nullptr)
        for (AcApDocument* document : documents)
            theAdmin->attach(document);
    return keepSwitch(true);
}

long HideKDXPropSet(void) {
    if (theAdmin != nullptr)
        for (AcApDocument* document : documents)
            theAdmin->detach(document);
    return keepSwitch(false);
}

extern "C" OV_KDXPROPS_API AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    switch (message) {
    case AcRx::kInitAppMsg:
        initialise(packet);
        break;
    case AcRx::kUnloadAppMsg:
        if (theAdmin != nullptr)
            unload();
        break;
    case AcRx::kLoadDwgMsg:
        if (theAdmin != nullptr)
            loadDrawing();
        break;
    case AcRx::kUnloadDwgMsg:
        if (theAdmin != nullptr)
            unloadDrawing();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
