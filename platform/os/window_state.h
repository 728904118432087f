/* window_state.h - the windows' process-wide state, shared by the files of the window
 * model (window.cpp: the tree and its windows; winmsg.cpp: messages and the cursor). Not a
 * public header. */
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "os_window.h"

namespace ov::os::windows {

/* Handles are numbers counted up from here, never used twice. */
inline constexpr uintptr_t kFirstWindow = 0x10000;

struct Window {
    tstring className, text;
    DWORD style = 0;
    RECT rect = {0, 0, 0, 0};
    HWND parent = NULL; /* a child's parent, a top-level window's owner */
    bool child = false;
    int id = 0;
    WNDPROC procedure = NULL;
    LONG_PTR userData = 0;
    HFONT font = NULL;
    bool destroying = false; /* its WM_DESTROY is on its way */
};

struct WindowState {
    std::recursive_mutex lock;
    uintptr_t next = kFirstWindow;
    std::map<uintptr_t, Window> windows; /* by handle, so in the order of creation */
    HWND focus = NULL;
    std::vector<MessageWatcher> watchers;
    std::deque<MSG> queue;
    HCURSOR cursor = reinterpret_cast<HCURSOR>(const_cast<TCHAR*>(IDC_ARROW));
};

inline WindowState& state() {
    static WindowState s;
    return s;
}

inline uintptr_t key(HWND window) {
    return reinterpret_cast<uintptr_t>(window);
}

inline HWND handle(uintptr_t key) {
    return reinterpret_cast<HWND>(key);
}

/* The live window, or NULL. Lock held. */
inline Window* find(WindowState& s, HWND window) {
    auto it = s.windows.find(key(window));
    return it == s.windows.end() ? NULL : &it->second;
}

/* True while window is a live window. */
bool isLive(HWND window);

} // namespace ov::os::windows
