/* sysvar.cpp - reading the host's system variables (sysvar.h). */
#include "sysvar.h"

#include <cstdlib>

#include "ed_api.h"
#include "ov_diag.h"
#include "ov_msg.h"

namespace ovcad {

namespace {

/* Format code of the failure message: the text as it stands. */
const int kMessageFormat = 1;

// Shows the variable name and host status, translated, at the prompt, and writes the untranslated
// text to the diagnostic channel.
void reportFailure(const TCHAR* name, int status) {
    TCHAR text[OV_DIAG_BUFFER_SIZE];
    _sntprintf(text, OV_DIAG_BUFFER_SIZE, _T("acedGetVar(\"%s\"): host status %d."), name, status);
    // _sntprintf leaves no terminator when it cuts the text, so the last character is forced to
    // zero.
    text[OV_DIAG_BUFFER_SIZE - 1] = 0;
    acutPrintf(_T("%s"), ov_Msg_translate(text, _T("TOOL"), kMessageFormat));
    OV_DIAG(1, OV_DIAG_CADLISP, _T("%s"), text);
}

} // namespace

/* Reads the variable as a number of any kind; false when unreadable or not a number. */
static bool numberVariable(const TCHAR* name, double& value, bool& whole) {
    resbuf buffer = {};
    if (acedGetVar(name, &buffer) != RTNORM)
        return false;
    // Only short and long results count as whole. For an RTSHORT of 4, value becomes 4.0 and whole
    // is true.
    whole = buffer.restype == RTSHORT || buffer.restype == RTLONG;
    if (buffer.restype == RTSHORT)
        value = buffer.resval.rint;
    else if (buffer.restype == RTLONG)
        value = buffer.resval.rlong;
    else if (buffer.restype == RTREAL)
        value = buffer.resval.rreal;
    else if (buffer.restype == RTSTR)
        free(buffer.resval.rstring);
    return whole || buffer.restype == RTREAL;
}

bool intVariable(const TCHAR* name, int& value) {
    double number = 0;
    bool whole = false;
    if (!numberVariable(name, number, whole) || !whole)
        return false;
    // Only reached for short or long results, so the value converts back from the double it was
    // read as.
    value = static_cast<int>(number);
    return true;
}

int intVariableOr(const TCHAR* name, int fallback) {
    int value = fallback;
    return intVariable(name, value) ? value : fallback;
}

// Integer variables are accepted as well: 4 reads as 4.0.
bool realVariable(const TCHAR* name, double& value) {
    bool whole = false;
    return numberVariable(name, value, whole);
}

bool pointVariable(const TCHAR* name, double* xyz) {
    resbuf buffer = {};
    if (acedGetVar(name, &buffer) != RTNORM)
        return false;
    if (buffer.restype == RTSTR)
        free(buffer.resval.rstring);
    if (buffer.restype != RT3DPOINT && buffer.restype != RTPOINT)
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = buffer.restype == RTPOINT && i == 2 ? 0.0 : buffer.resval.rpoint[i];
    return true;
}

bool textVariable(const TCHAR* name, std::basic_string<TCHAR>& value) {
    resbuf buffer = {};
    int status = acedGetVar(name, &buffer);
    // The only reader here that reports a failed acedGetVar; the others answer false silently.
    if (status != RTNORM) {
        reportFailure(name, status);
        return false;
    }
    if (buffer.restype != RTSTR)
        return false;
    // A null string reads as empty text. The host's copy is freed after it has been taken.
    value = buffer.resval.rstring != nullptr ? buffer.resval.rstring : _T("");
    free(buffer.resval.rstring);
    return true;
}

bool copyOut(const std::basic_string<TCHAR>& text, TCHAR* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return false;
    // Cuts to size - 1 to leave room for the terminator: "abcdef" into size 4 gives "abc".
    std::size_t length = text.size() < size ? text.size() : size - 1;
    text.copy(buffer, length);
    buffer[length] = 0;
    return true;
}

int textVariableOut(const TCHAR* name, TCHAR* buffer, std::size_t size) {
    std::basic_string<TCHAR> value;
    // A null buffer is checked first, so the variable is not read at all in that case.
    return buffer != nullptr && textVariable(name, value) && copyOut(value, buffer, size) ? 1 : 0;
}

} // namespace ovcad
