/* error.cpp - the library's process-wide error queue (see ov_error.h), one instance of the
 * error module. */
#include "ov_error.h"
#include "ov_error_module.h"

namespace {

/* Made on first use; its entries are freed when the library is unloaded. */
OvErrorModule& processErrors() {
    static OvErrorModule errors("TOOL_1075", "TOOL_1076");
    return errors;
}

} // namespace

int ov_Error_submit(const ov_ErrorGroup* group, int code, const TCHAR* helpFile,
                    const TCHAR* helpTopic) {
    return processErrors().submit(group, code, nullptr, helpFile, helpTopic);
}

int ov_Error_submitCustomError(const TCHAR* text, int code, const TCHAR* helpFile,
                               const TCHAR* helpTopic) {
    return processErrors().submit(nullptr, code, text, helpFile, helpTopic);
}

int ov_Error_isOk(void) {
    return processErrors().isOk();
}

void ov_Error_clearAll(void) {
    processErrors().clearAll();
}

int ov_Error_setDefaultOutput(int mask) {
    return processErrors().setDefaultOutput(mask);
}

void ov_Error_outputAll(int mask) {
    processErrors().outputAll(mask);
}

int ov_Error_outputCurr(int mask) {
    return processErrors().outputCurr(mask);
}

void ov_Error_outputAllToStdErr(void) {
    processErrors().outputAll(OV_ERROR_OUT_CMDLINE);
}

void ov_Error_outputAllToLogFile(void) {
    processErrors().outputAll(OV_ERROR_OUT_LOGFILE);
}

void ov_Error_outputAllToDialog(void) {
    processErrors().outputAll(OV_ERROR_OUT_DIALOG);
}

int ov_ErrorLogFile_set(const TCHAR* name) {
    return processErrors().setLogFile(name);
}
