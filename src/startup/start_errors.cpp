/* start_errors.cpp - the error-list Lisp functions of the start-up application. They act on
 * the application's own instance of the error module: its list, its default outputs and its
 * log file name ("OV_ERROR.LOG" at first). No other module queues errors into it. */
#include "ed_api.h"
#include "lisp_app.h"
#include "os_text.h"
#include "ov_error_module.h"
#include "ov_msg.h"
#include "ov_rb.h"
#include "start_module.h"

namespace {

/* The module's own errors. */
OvErrorModule& startErrors() {
    static OvErrorModule errors("STRT", "STRT", OV_ERROR_LOG_DEFAULT);
    return errors;
}

/* Prints a usage text whose %s says the arguments were missing (insufficient) or of the
 * wrong kind. */
void printUsage(const char* usage, bool insufficient) {
    tstring word =
        ov_Msg(insufficient ? "Insufficient" : "Incorrect", kStartMessageKey, kMessageAsItIs);
    acutPrintf(ov_Msg(usage, kStartMessageKey, kMessageAsItIs), word.c_str());
}

enum class Argument { Read, Missing, WrongKind };

/* The first argument as a whole number (a short or a long integer). */
Argument optionCode(int* code) {
    const resbuf* argument = acedGetArgs();
    if (!argument || argument->restype == RTNIL)
        return Argument::Missing;
    if (argument->restype == RTSHORT)
        *code = argument->resval.rint;
    else if (argument->restype == RTLONG)
        *code = argument->resval.rlong;
    else
        return Argument::WrongKind;
    return Argument::Read;
}

/* (form OptionCode): output(code); a wrong argument prints the usage. No value. */
int outputWith(void (*output)(int code), const char* usage) {
    int code = 0;
    Argument read = optionCode(&code);
    if (read == Argument::Read)
        output(code);
    else
        printUsage(usage, read == Argument::Missing);
    acedRetVoid();
    return RSRSLT;
}

/* (form): every listed error to one output. No value. */
int outputAllTo(int destination) {
    startErrors().outputAll(destination);
    acedRetVoid();
    return RSRSLT;
}

} // namespace

int ov_ErrorLogFile_set_li(void) {
    const char kUsage[] = "\nERROR  %s arguments\n(ov_ErrorLogFile_set  \"filename\" )";
    const resbuf* argument = acedGetArgs();
    if (!argument || argument->restype == RTNIL)
        printUsage(kUsage, true);
    else if (argument->restype != RTSTR)
        printUsage(kUsage, false);
    else
        startErrors().setLogFile(argument->resval.rstring);
    acedRetVoid();
    return RSRSLT;
}

int ov_Error_setDefaultOutput_li(void) {
    int code = 0;
    Argument read = optionCode(&code);
    if (read != Argument::Read) {
        printUsage("\nERROR  %s arguments\n(ov_Error_setDefaultOutput OptionCode )",
                   read == Argument::Missing);
        acedRetNil();
        return RSRSLT;
    }
    acedRetInt(startErrors().setDefaultOutput(code));
    return RSRSLT;
}

int ov_Error_clearAll_li(void) {
    startErrors().clearAll();
    acedRetVoid();
    return RSRSLT;
}

int ov_Error_outputCurr_li(void) {
    return outputWith([](int code) { startErrors().outputCurr(code); },
                      "\nERROR  %s arguments\n(ov_Error_outputCurr OptionCode )");
}

int ov_Error_outputAll_li(void) {
    return outputWith([](int code) { startErrors().outputAll(code); },
                      "\nERROR  %s arguments\n(ov_Error_outputAll OptionCode )");
}

int ov_Error_outputAllToStdErr_li(void) {
    return outputAllTo(OV_ERROR_OUT_CMDLINE);
}

int ov_Error_outputAllToLogFile_li(void) {
    return outputAllTo(OV_ERROR_OUT_LOGFILE);
}

int ov_Error_outputAllToDialog_li(void) {
    return outputAllTo(OV_ERROR_OUT_DIALOG);
}
