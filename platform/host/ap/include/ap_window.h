/* ap_window.h - the host program's windows: its main window, holding the client window of
 * the drawings, which holds the drawing window, as applications find them; and the watchers
 * of the host's window messages.
 *
 * The windows are made on the first call of adsw_acadMainWnd and live until the host ends
 * (or a test resets the windows of the platform, os_window.h). */
#pragma once

#include "ap_export.h"
#include "ed_host.h"
#include "os_window.h"

/* The text of the host's main window when it is made. */
#define OV_HOST_MAIN_TITLE hosted::kHostName

/* Called with each window message the host delivers (sent or posted, os_window.h). */
typedef void (*AcedWatchWinMsgFn)(const MSG* message);

/* The host's main window: made on the first call, with the drawing client window as its
 * first child and the drawing window (titled with the current document's title, when there
 * is one) as that window's first child. NULL only when memory runs out. Each new text of
 * the main window or the drawing window is recorded in the transcript (os_answer.h): kind
 * "window text", caption "main window" or "drawing window", text the new text. */
HOST_AP_API HWND adsw_acadMainWnd();

/* Adds a watcher of the host's window messages; false for NULL or one already added. */
HOST_AP_API bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn watcher);
/* Removes a watcher; false when it was not added. */
HOST_AP_API bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn watcher);
