/* testhelp.cpp - a help library for the tests: it records what it is asked to show in the
 * answerer's transcript. It has no ov_Help_DisplayTopic. */
#include "os_answer.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int ov_Help_Initialize(void) {
    return 7;
}

EXPORT int ov_Help_DisplayContext(HWND parent, const TCHAR* helpFile, const TCHAR* text,
                                  LONG context) {
    ov::os::recordEvent(_T("help"), helpFile, text);
    return static_cast<int>(context) + (parent ? 1000 : 0);
}
