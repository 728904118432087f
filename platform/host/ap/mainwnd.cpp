/* mainwnd.cpp - the host's main window and its message watchers (ap_window.h). */
#include "ap_window.h"

#include <mutex>

#include "ap_docman.h"
#include "os_answer.h"

namespace {

/* The control id the drawing client window has on Windows. */
const intptr_t kClientWindowId = 0xE900;

HMENU idOf(intptr_t id) {
    return reinterpret_cast<HMENU>(id);
}

/* The host's main window and its drawing window, whose texts the user sees. */
HWND mainWindow = NULL, drawingWindow = NULL;

/* Records each new text of the main window or the drawing window in the transcript: kind
 * "window text", caption "main window" or "drawing window", text the new text. */
void recordWindowText(const MSG* message) {
    if (message->message != WM_SETTEXT)
        return;
    const TCHAR* which = message->hwnd == mainWindow      ? _T("main window")
                         : message->hwnd == drawingWindow ? _T("drawing window")
                                                          : nullptr;
    if (!which)
        return;
    const TCHAR* text = reinterpret_cast<const TCHAR*>(message->lParam);
    ov::os::recordEvent(_T("window text"), which, text ? text : _T(""));
}

} // namespace

HWND adsw_acadMainWnd() {
    static std::mutex lock;
    static HWND main = NULL;
    std::lock_guard<std::mutex> guard(lock);
    if (main && IsWindow(main))
        return main;
    main = CreateWindow(_T("AfxMDIFrame"), OV_HOST_MAIN_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, 1024, 768, NULL, NULL, NULL, NULL);
    HWND client = CreateWindow(_T("MDIClient"), NULL, WS_CHILD | WS_VISIBLE, 0, 0, 1024, 700, main,
                               idOf(kClientWindowId), NULL, NULL);
    AcApDocument* document = curDoc();
    HWND drawing =
        CreateWindow(_T("AfxMDIChild"), document ? document->docTitle() : NULL,
                     WS_CHILD | WS_VISIBLE, 0, 0, 1024, 700, client, idOf(1), NULL, NULL);
    if (!main || !client || !drawing) {
        DestroyWindow(main);
        main = NULL;
    }
    mainWindow = main;
    drawingWindow = main ? drawing : NULL;
    ov::os::addMessageWatcher(recordWindowText);
    return main;
}

bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn watcher) {
    return ov::os::addMessageWatcher(watcher);
}

bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn watcher) {
    return ov::os::removeMessageWatcher(watcher);
}
