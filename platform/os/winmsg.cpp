/* winmsg.cpp - messages to windows, their watchers and the cursor (os_window.h). */
#include <algorithm>

#include "os_clock.h"
#include "window_state.h"

using namespace ov::os::windows;
using ov::os::MessageWatcher;
using ov::os::tstring;

namespace {

/* What a window answers itself, or false for its procedure. Lock held. */
bool answerItself(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // These five messages are answered from the stored window and never reach its procedure.
    switch (message) {
    case WM_SETTEXT: {
        const TCHAR* text = reinterpret_cast<const TCHAR*>(lParam);
        w.text = text ? text : _T("");
        *result = TRUE;
        return true;
    }
    case WM_GETTEXT: {
        TCHAR* buf = reinterpret_cast<TCHAR*>(lParam);
        size_t size = static_cast<size_t>(wParam);
        *result = 0;
        if (buf && size > 0) {
            // The copy leaves room for the terminator: text Hello with size 4 copies Hel, writes 0
            // after it and answers 3.
            size_t n = std::min(w.text.size(), size - 1);
            w.text.copy(buf, n);
            buf[n] = 0;
            *result = static_cast<LRESULT>(n);
        }
        return true;
    }
    // The length counts TCHARs and excludes the terminator.
    case WM_GETTEXTLENGTH:
        *result = static_cast<LRESULT>(w.text.size());
        return true;
    case WM_SETFONT:
        w.font = reinterpret_cast<HFONT>(wParam);
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(w.font);
        return true;
    default:
        return false;
    }
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The time is the process clock cut to a DWORD, and the point is always zero.
    return MSG{window, message, wParam, lParam, static_cast<DWORD>(ov::os::processMilliseconds()),
               {0, 0}};
}

void notifyWatchers(const MSG& m) {
    std::vector<MessageWatcher> watchers;
    {
        WindowState& s = state();
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        // Watchers are copied under the lock and called without it, so a watcher may add or remove
        // watchers; the change applies from the next message.
        watchers = s.watchers;
    }
    for (MessageWatcher watcher : watchers)
        watcher(&m);
}

/* Delivers one message to the watchers and the window. */
LRESULT deliver(const MSG& m) {
    notifyWatchers(m);
    if (!m.hwnd)
        return 0;
    WindowState& s = state();
    WNDPROC procedure;
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        Window* w = find(s, m.hwnd);
        // A watcher may have destroyed the window meanwhile, and then the message goes no further.
        if (!w)
            return 0;
        LRESULT result = 0;
        if (answerItself(*w, m.message, m.wParam, m.lParam, &result))
            return result;
        procedure = w->procedure;
    }
    // The procedure runs after the lock is released.
    if (procedure)
        return procedure(m.hwnd, m.message, m.wParam, m.lParam);
    // Without a procedure, WM_CLOSE destroys the window and everything else answers 0.
    if (m.message == WM_CLOSE)
        DestroyWindow(m.hwnd);
    return 0;
}

} // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handles start at kFirstWindow, so NULL is never live and only posted messages can lack a
    // window.
    if (!isLive(window))
        return 0;
    return deliver(makeMessage(window, message, wParam, lParam));
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // A NULL window is accepted; such a message reaches only the watchers.
    if (window && !find(s, window))
        return FALSE;
    s.queue.push_back(makeMessage(window, message, wParam, lParam));
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR id) {
    static const LPCTSTR system[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_APPSTARTING};
    if (instance)
        return NULL;
    // Ids are compared as pointers, and a known id itself serves as the cursor handle.
    for (LPCTSTR known : system)
        if (id == known)
            return reinterpret_cast<HCURSOR>(const_cast<TCHAR*>(id));
    return NULL;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    HCURSOR before = s.cursor;
    s.cursor = cursor;
    return before;
}

HCURSOR GetCursor(void) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.cursor;
}

namespace ov::os {

bool addMessageWatcher(MessageWatcher watcher) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Null and already-added watchers are refused with false.
    if (!watcher || std::find(s.watchers.begin(), s.watchers.end(), watcher) != s.watchers.end())
        return false;
    s.watchers.push_back(watcher);
    return true;
}

bool removeMessageWatcher(MessageWatcher watcher) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    auto it = std::find(s.watchers.begin(), s.watchers.end(), watcher);
    if (it == s.watchers.end())
        return false;
    s.watchers.erase(it);
    return true;
}

size_t dispatchPostedMessages() {
    WindowState& s = state();
    size_t delivered = 0;
    for (;;) {
        MSG m;
        {
            std::lock_guard<std::recursive_mutex> guard(s.lock);
            if (s.queue.empty())
                return delivered;
            m = s.queue.front();
            s.queue.pop_front();
            // Messages for windows destroyed since posting are dropped uncounted; messages posted
            // during a delivery are taken by this same loop.
            if (m.hwnd && !find(s, m.hwnd))
                continue;
        }
        deliver(m);
        delivered++;
    }
}

} // namespace ov::os
