/* mshtml.cpp - the system's HTML support module ("mshtml.dll" in the system folder), which
 * the help library requires before it shows help. Windows have no screen on this platform, so
 * help pages are shown through the answerer and nothing here renders HTML; the module answers
 * the unload question every in-process COM server of the system answers. */
#include "os_wintypes.h"

/* S_OK: the answer that the module holds no objects. */
const HRESULT kUnloadable = 0;

/* kUnloadable: the module may be unloaded at any time. */
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow(void) {
    return kUnloadable;
}
