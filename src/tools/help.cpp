/* help.cpp - the help library's functions, forwarded to the library loaded on demand from
 * the product's bin directory. */
#include "at_unload.h"
#include "cfg_bridge.h"
#include "os_module.h"
#include "os_msgbox.h"
#include "ov_cfg.h"
#include "ov_msg.h"
#include "ov_str.h"

enum { kSearchSize = 512 /* the search for the HTML support */ };

#if OV_RELEASE == 16
#define OV_HELP_LIBRARY _T("OV_HLP16AN")
#elif OV_RELEASE == 17
#define OV_HELP_LIBRARY _T("ov_HLP17AN")
#else
#define OV_HELP_LIBRARY _T("ov_HLP18AN")
#endif

typedef int (*HelpInitialize)(void);
typedef int (*HelpDisplayContext)(HWND parent, const TCHAR* helpFile, const TCHAR* text,
                                  LONG context);
typedef int (*HelpDisplayTopic)(HWND parent, const TCHAR* helpFile, const TCHAR* text);

/* The help library, held from its first load until this library unloads: the addresses
 * ov_Help_getProc hands out stay valid that long. */
static HMODULE helpLibrary;
static const AtUnload releaseHelpLibrary([] {
    if (helpLibrary)
        FreeLibrary(helpLibrary);
    helpLibrary = NULL;
});
static HelpInitialize helpInitialize;
static HelpDisplayContext helpDisplayContext;
static HelpDisplayTopic helpDisplayTopic;

/* 1 when the help library is loaded and the HTML support it needs is installed; else 0
 * after an alert. A library loaded without that support stays loaded. */
static int ov_Help_loadLibrary() {
    if (!helpLibrary)
        helpLibrary = ov_Module_loadFromBin(OV_HELP_LIBRARY);
    TCHAR found[kSearchSize];
    if (helpLibrary && SearchPath(NULL, _T("mshtml"), _T(".dll"), kSearchSize, found, NULL) > 0)
        return 1;
    TCHAR text[kAlertTextSize] = {0};
    TCHAR caption[kAlertTextSize] = {0};
    ov_Alert_appendMessage(text, "Unable to load the Velko help Interface library", "TOOL_1588", 5);
    ov_Alert_appendMessage(
        text, "The most likely cause is that Microsoft Internet Explorer is not loaded.",
        "TOOL_1589", 5);
    ov_Alert_appendMessage(
        text,
        "Please install Microsoft Internet Explorer 4.0x from the Velko distribution "
        "disk.",
        "TOOL_1590", 5);
    ov_Alert_appendMessage(caption, "Help Library Error", "TOOL_1591", 1);
    ov_Alert_show(text, caption, MB_TASKMODAL | MB_ICONSTOP);
    return 0;
}

void* ov_Help_getProc(const TCHAR* name) {
    if (!name || ov_Help_loadLibrary() != 1)
        return NULL;
    return reinterpret_cast<void*>(GetProcAddress(helpLibrary, ov::os::toCodePage(name).c_str()));
}

int ov_Help_Initialize(void) {
    helpInitialize = reinterpret_cast<HelpInitialize>(ov_Help_getProc(_T("ov_Help_Initialize")));
    return helpInitialize ? helpInitialize() : 0;
}

int ov_Help_DisplayContext(HWND parent, const TCHAR* helpFile, const TCHAR* text, LONG context) {
    helpDisplayContext =
        reinterpret_cast<HelpDisplayContext>(ov_Help_getProc(_T("ov_Help_DisplayContext")));
    return helpDisplayContext ? helpDisplayContext(parent, helpFile, text, context) : 0;
}

int ov_Help_DisplayTopic(HWND parent, const TCHAR* helpFile, const TCHAR* text) {
    helpDisplayTopic =
        reinterpret_cast<HelpDisplayTopic>(ov_Help_getProc(_T("ov_Help_DisplayTopic")));
    return helpDisplayTopic ? helpDisplayTopic(parent, helpFile, text) : 0;
}
