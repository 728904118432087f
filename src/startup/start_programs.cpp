/* start_programs.cpp - the commands that start the product's outside programs: the
 * model-review program (on the saved drawing), the project-administration tool, the
 * relationship manager and the class editor. Each program is started without waiting and
 * gets every argument as one argument, never through a shell, so a drawing name holding
 * blanks or quotes reaches it whole. */
#include <string>
#include <vector>

#include "ed_api.h"
#include "lisp_app.h"
#include "os_msgbox.h"
#include "os_text.h"
#include "ov_cadsettings.h"
#include "ov_cadwindow.h"
#include "ov_cfg.h"
#include "ov_msg.h"
#include "ov_sys.h"
#include "start_module.h"

namespace {

const int kOnNewLine = 3;
/* Places of a directory or file path of the tools library, and of a process error text. */
const int kPathSize = 512;
const int kErrorSize = 513;

const TCHAR kModelReviewProgram[] = _T("lvw\\lanternview.exe");
const TCHAR kBriefcaseMode[] = _T("BRIEFCASE");
const TCHAR kStandAlone[] = _T("/StandAlone");

/* An error box owned by the host's main window. */
void errorBox(const tstring& text, const char* title) {
    tstring caption = ov_Msg(title, kStartMessageKey, kMessageAsItIs);
    MessageBox(ov_acad_WinHandle(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

/* Starts the program without waiting; a failure shows the process's error text. */
void start(const tstring& program, const std::vector<tstring>& arguments) {
    std::vector<const TCHAR*> texts;
    for (const tstring& argument : arguments)
        texts.push_back(argument.c_str());
    TCHAR error[kErrorSize];
    if (!ov_Sys_createProcessArgv(program.c_str(), texts.data(), static_cast<int>(texts.size()), 0,
                                  error, kErrorSize))
        errorBox(error, "Orvane process creation failed");
}

/* The drawing's full name; false, after the load-error box, when it was never saved. */
bool savedDrawingName(tstring* name) {
    resbuf titled = {};
    if (acedGetVar(_T("DWGTITLED"), &titled) != RTNORM || titled.restype != RTSHORT ||
        titled.resval.rint == 0) {
        errorBox(ov_Msg("Untitled drawings must be saved before starting this application",
                        kStartMessageKey, kMessageAsItIs),
                 "Orvane Load Error");
        return false;
    }
    TCHAR text[kPathSize] = {};
    ov_CAD_getDrawingName(text, kPathSize);
    *name = text;
    return true;
}

/* The model-review program: in the network directory, else in the local directory; empty
 * without a network (or local) directory. False, after a box naming both places searched,
 * when neither holds it. */
bool modelReviewProgram(tstring* program) {
    TCHAR folder[kPathSize];
    program->clear();
    if (!*ov_Sys_getNetDir(folder))
        return true;
    tstring network = tstring(folder) + kModelReviewProgram;
    if (ov_File_exists(network.c_str())) {
        *program = network;
        return true;
    }
    if (!*ov_Sys_getLocalDir(folder))
        return true;
    tstring local = tstring(folder) + kModelReviewProgram;
    if (ov_File_exists(local.c_str())) {
        *program = local;
        return true;
    }
    tstring text = ov_Msg("Unable to locate the Lanternview product", kStartMessageKey, kOnNewLine);
    text += ov_Msg("After searching the following locations", kStartMessageKey, kOnNewLine);
    errorBox(text + _T("\n") + network + _T("\n") + local + _T("\n"), "Orvane Load Error");
    return false;
}

/* Starts the model-review program on the saved drawing, after the leading arguments. */
int startModelReview(std::vector<tstring> arguments) {
    tstring drawing, program;
    if (savedDrawingName(&drawing) && modelReviewProgram(&program)) {
        arguments.push_back(drawing);
        start(program, arguments);
    }
    acedRetVoid();
    return RSRSLT;
}

/* Starts the project-administration tool; its arguments follow the current mode when one
 * is set ("/StandAlone" in the briefcase mode, none in any other), else they are
 * withoutMode. */
int startAdministration(const std::vector<tstring>& withoutMode) {
    TCHAR program[kPathSize];
    ov_Sys_getNetName(program, _T("Bin\\Stewardry.exe"));
    const TCHAR* mode = ov_acad_getCurrMode();
    std::vector<tstring> arguments = withoutMode;
    if (mode)
        arguments = tstring(mode) == kBriefcaseMode ? std::vector<tstring>{kStandAlone}
                                                    : std::vector<tstring>{};
    start(program, arguments);
    acedRetVoid();
    return RSRSLT;
}

/* Starts a program of the host release's binaries folder (else of the binaries folder). */
int startBinary(const TCHAR* fileName, const std::vector<tstring>& arguments) {
    TCHAR program[kPathSize];
    ov_Sys_getVersionBinName(program, fileName, 1);
    start(program, arguments);
    acedRetVoid();
    return RSRSLT;
}

} // namespace

int ov_VelkoLanternview_li(void) {
    return startModelReview({_T("-nomodule"), _T("qxclash")});
}

int ov_VelkoClasher_li(void) {
    return startModelReview({});
}

int ov_VelkoStewardry_li(void) {
    return startAdministration({});
}

int ov_VelkoConfigurationEditor_li(void) {
    return startAdministration({kStandAlone});
}

int ov_OXRelationshipManager_li(void) {
    long id = ov_acad_getProjectID(), root = ov_acad_getProjectRoot();
    std::vector<tstring> arguments;
    if (id && root)
        arguments = {_T("1"), ov::os::fromCodePage(std::to_string(id).c_str()),
                     ov::os::fromCodePage(std::to_string(root).c_str())};
    return startBinary(_T("OXRelationshipManager.exe"), arguments);
}

int ov_VelkoClassEditor_li(void) {
    return startBinary(_T("OXClassEditor.exe"), {});
}
