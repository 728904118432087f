/* shell.cpp - the shell's "open" request, recorded in the transcript (see os_shell.h). */
#include "os_shell.h"

#include <stdint.h>

#include "os_answer.h"

HINSTANCE ShellExecute(HWND, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR, int) {
    if (!file || !*file)
        return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(2));
    ov::os::tstring text = file;
    if (parameters && *parameters)
        text += ov::os::tstring(_T(" ")) + parameters;
    ov::os::recordEvent(_T("shell"), operation ? operation : _T("open"), text);
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
}
