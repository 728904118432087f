/* sys_li.cpp - the Lisp forms of system queries and the timer report (see ov_str_li.h). */
#include "ap_window.h"
#include "ed_api.h"
#include "lisp_args.h"
#include "os_msgbox.h"
#include "ov_cfg.h"
#include "ov_msg.h"
#include "ov_str_li.h"
#include "ov_sys.h"
#include "ov_timer.h"
#include "tool_answers.h"

namespace {

using ovcad::LispArgs;
using ovcad::Text;

/* The size of the directory buffers of the system queries, terminator included. */
const int kDirectorySize = 512;
/* The longest application group answered. */
const int kApplicationGroupMax = 256;

/* () -> the directory query writes. */
int answerDirectory(TCHAR* (*query)(TCHAR*)) {
    // The buffer is zeroed, and whatever pointer the query returns is answered.
    TCHAR directory[kDirectorySize] = {0};
    return ovcad::answerText(query(directory));
}

/* (name) -> the directory plus the name (an empty name when it is not a string). */
int answerDirectoryName(TCHAR* (*query)(TCHAR*, const TCHAR*)) {
    LispArgs args;
    Text name;
    // A name argument that is missing or not a string passes an empty name to the query.
    args.matchText(name);
    TCHAR path[kDirectorySize] = {0};
    return ovcad::answerText(query(path, name.c_str()));
}

/* The name argument of the two forms that print why it is missing: true when taken. */
bool takeNamePrinting(LispArgs& args, Text& name, const char* missing, const char* notText) {
    // No argument at all is told apart from one that is not a string, and each case prints its own
    // message. Neither case consumes the argument.
    if (!args.peek()) {
        ovcad::printMessage(missing, "TOOL", ovcad::kMsgLine);
        return false;
    }
    if (!args.matchText(name)) {
        ovcad::printMessage(notText, "TOOL", ovcad::kMsgLine);
        return false;
    }
    return true;
}

} // namespace

int ov_Sys_getTempDir_li(void) {
    LispArgs args;
    int perSession = 0;
    // perSession defaults to 0, and any nonzero short selects the per-session directory.
    args.matchShort(perSession);
    TCHAR directory[kDirectorySize] = {0};
    return ovcad::answerText(ov_Sys_getTempDir(directory, perSession != 0));
}

int ov_Sys_getTempName_li(void) {
    LispArgs args;
    Text name;
    int perSession = 0;
    if (!args.matchText(name))
        args.skip();
    args.matchShort(perSession);
    TCHAR path[kDirectorySize] = {0};
    return ovcad::answerText(ov_Sys_getTempName(path, name.c_str(), perSession != 0));
}

int ov_Sys_getCfgDir_li(void) {
    return answerDirectory(ov_Sys_getCfgDir);
}

int ov_Sys_getNetDir_li(void) {
    return answerDirectory(ov_Sys_getNetDir);
}

int ov_Sys_getLocalDir_li(void) {
    return answerDirectory(ov_Sys_getLocalDir);
}

int ov_Sys_getBinDir_li(void) {
    return answerDirectory(ov_Sys_getBinDir);
}

int ov_Sys_getCfgName_li(void) {
    return answerDirectoryName(ov_Sys_getCfgName);
}

int ov_Sys_getNetName_li(void) {
    return answerDirectoryName(ov_Sys_getNetName);
}

int ov_Sys_getLocalName_li(void) {
    return answerDirectoryName(ov_Sys_getLocalName);
}

int ov_Sys_getBinName_li(void) {
    return answerDirectoryName(ov_Sys_getBinName);
}

int ov_Sys_getSpecDir_li(void) {
    return answerDirectoryName(ov_Sys_getSpecDir);
}

int ov_Sys_getSpecName_li(void) {
    LispArgs args;
    Text names[2];
    // Each of the two names that is not a string is skipped and passed as empty.
    for (Text& name : names)
        if (!args.matchText(name))
            args.skip();
    TCHAR path[kDirectorySize] = {0};
    return ovcad::answerText(ov_Sys_getSpecName(path, names[0].c_str(), names[1].c_str()));
}

int ov_Sys_getVersionBinName_li(void) {
    LispArgs args;
    Text name;
    if (!args.matchText(name))
        args.skip();
    int number = 1;
    const resbuf* flag = args.peek();
    // A missing flag or nil gives 0. A flag of exactly 0 also gives 0. Any other value gives 1,
    // whether a nonzero short or something that is not a short. For example, (f "x" 2) and (f "x"
    // "y") both pass 1.
    bool useFallback = flag && flag->restype != RTNIL && !(args.matchShort(number) && number == 0);
    TCHAR path[kDirectorySize] = {0};
    // The call's return value is not checked; path is answered as the call left it, and it is
    // empty if nothing was written.
    ov_Sys_getVersionBinName(path, name.c_str(), useFallback ? 1 : 0);
    return ovcad::answerText(path);
}

int ov_Sys_getApplicationGroup_li(void) {
    TCHAR group[kApplicationGroupMax + 1] = {0};
    // The buffer has one place more than the limit passed, which leaves room for the terminator.
    // Any result other than 1 answers void.
    if (ov_Sys_getApplicationGroup(group, kApplicationGroupMax) != 1)
        return ovcad::answerVoid();
    return ovcad::answerText(group);
}

int ov_Sys_setApplicationGroup_li(void) {
    LispArgs args;
    Text name;
    args.matchText(name);
    // A missing name is passed as an empty string. Success answers T.
    if (ov_Sys_setApplicationGroup(name.c_str()) != 1)
        return ovcad::answerVoid();
    return ovcad::answerTest(1);
}

int ov_Sys_createProcess_li(void) {
    LispArgs args;
    Text program, arguments;
    if (!takeNamePrinting(args, program,
                          "Unable to start the process as the process name argument is missing.",
                          "Unable to start the process as the process name is not a string."))
        return ovcad::answerVoid();
    // The argument text and the wait flag are optional and default to empty and 0.
    int wait = 0;
    if (!args.matchText(arguments))
        args.skip();
    args.matchShort(wait);
    TCHAR error[kDirectorySize] = {0};
    // On failure the error text that ov_Sys_createProcess wrote is shown in a message box over the
    // host's main window, with a caption from the message table. The form answers void either way.
    if (ov_Sys_createProcess(program.c_str(), arguments.c_str(), wait, error, kDirectorySize) !=
        1) {
        Text caption = ov_Msg("Orvane process creation failed", "TOOL", 1);
        MessageBox(adsw_acadMainWnd(), error, caption.c_str(), MB_OK | MB_ICONERROR);
    }
    return ovcad::answerVoid();
}

int ov_Sys_getVersionNumber_li(void) {
    LispArgs args;
    Text module;
    if (!takeNamePrinting(
            args, module,
            "Unable to determine the version number, the required module name is missing.",
            "Unable to determine the version number, the required module name is not a string."))
        return ovcad::answerVoid();
    const TCHAR* version = ov_Sys_getVersionNumber(module.c_str());
    // A null version answers void.
    return version ? ovcad::answerText(version) : ovcad::answerVoid();
}

int ov_Sys_getProductVersion_li(void) {
    LispArgs args;
    Text product;
    const TCHAR* version =
        args.matchText(product) ? ov_Sys_getProductVersion(product.c_str()) : nullptr;
    // An empty version is answered in the same way as a null one.
    return ovcad::answerText(version && *version ? version : nullptr);
}

double ov_Timer_display(const TCHAR* timer, const TCHAR* label) {
    double seconds = ov_Timer_check(timer);
    // The seconds are printed with five decimals in a field ten characters wide, after the label
    // when one is given. The same value is returned.
    if (label)
        acutPrintf(_T("%s %10.5f\n"), label, seconds);
    else
        acutPrintf(_T("%10.5f\n"), seconds);
    return seconds;
}
