/* help_library.cpp - the product's help library: the tools library loads it by name and
 * forwards its help requests here. Nothing is opened on this platform: every request is
 * written into the answerer's transcript (kind "help", the help file as caption), where the
 * user of the console host and the tests read it. */
#include "os_answer.h"
#include "os_text.h"

#define OV_HELP_API extern "C" __attribute__((visibility("default")))

using ov::os::tstring;

/* Answers 1: the library needs no set-up. */
OV_HELP_API int ov_Help_Initialize(void) {
    return 1;
}

/* Shows the context number of a help file: records "context <number> <caller text>".
 * Answers 1, or 0 (nothing recorded) for a null or empty help file. */
OV_HELP_API int ov_Help_DisplayContext(HWND parent, const TCHAR* helpFile, const TCHAR* text,
                                       LONG context) {
    if (helpFile == nullptr || helpFile[0] == 0)
        return 0;
    tstring shown = _T("context ") + ov::os::fromDisk(std::to_string(context));
    if (text != nullptr && text[0] != 0)
        shown += _T(" ") + tstring(text);
    ov::os::recordEvent(_T("help"), helpFile, shown);
    return 1;
}

/* Shows the topic page of a help file: records "topic <caller text>". Answers 1, or 0
 * (nothing recorded) for a null or empty help file. */
OV_HELP_API int ov_Help_DisplayTopic(HWND parent, const TCHAR* helpFile, const TCHAR* text) {
    if (helpFile == nullptr || helpFile[0] == 0)
        return 0;
    tstring shown = _T("topic");
    if (text != nullptr && text[0] != 0)
        shown += _T(" ") + tstring(text);
    ov::os::recordEvent(_T("help"), helpFile, shown);
    return 1;
}
