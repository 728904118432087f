/* window.cpp - windows without a screen: the tree of windows, their texts, places, show and
 * enable state and the focus (os_window.h). Messages and the cursor are in winmsg.cpp. */
#include <algorithm>

#include "window_state.h"

using namespace ov::os::windows;
using ov::os::tstring;

namespace {

/* The windows that share window's parent (or the top-level windows), in order. Lock held. */
std::vector<HWND> siblingsOf(WindowState& s, const Window& window) {
    // Top-level windows all count as siblings whatever their owners, while a child's siblings are
    // its parent's children; the list includes window itself and follows creation order, since the
    // map is keyed by rising handles.
    std::vector<HWND> siblings;
    for (auto& [k, w] : s.windows)
        if (w.child == window.child && (!window.child || w.parent == window.parent))
            siblings.push_back(handle(k));
    return siblings;
}

// Only child windows are returned, so top-level windows owned by parent are left out.
std::vector<HWND> childrenOf(WindowState& s, HWND parent) {
    std::vector<HWND> children;
    for (auto& [k, w] : s.windows)
        if (w.child && w.parent == parent)
            children.push_back(handle(k));
    return children;
}

} // namespace

namespace ov::os::windows {

bool isLive(HWND window) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return find(s, window) != NULL;
}

} // namespace ov::os::windows

HWND CreateWindowEx(DWORD, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, void*) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window w;
    w.child = (style & WS_CHILD) != 0;
    // An unknown parent, or a child style with no parent, creates nothing and uses up no handle.
    if (parent && !find(s, parent))
        return NULL;
    if (w.child && !parent)
        return NULL;
    w.className = className ? className : _T("");
    w.text = windowName ? windowName : _T("");
    w.style = style;
    w.parent = parent;
    // The menu-or-id argument becomes the control id only for a child; a top-level window's id is
    // 0.
    w.id = w.child ? static_cast<int>(reinterpret_cast<intptr_t>(menuOrId)) : 0;
    // Negative sizes clamp to zero: x 10 with width -5 gives left 10 and right 10.
    w.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The counter only rises, so a destroyed window's handle never names a later window.
    uintptr_t k = s.next++;
    s.windows[k] = w;
    return handle(k);
}

BOOL DestroyWindow(HWND window) {
    WindowState& s = state();
    std::vector<HWND> dependants;
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        Window* w = find(s, window);
        // The destroying flag makes a second call for the same window, such as from its own
        // WM_DESTROY handler, return FALSE instead of recursing.
        if (!w || w->destroying)
            return FALSE;
        w->destroying = true;
        // Dependants are child windows and owned top-level windows alike, since both store this
        // window in parent; they are destroyed after the lock is released and before this window
        // gets WM_DESTROY.
        for (auto& [k, other] : s.windows)
            if (other.parent == window)
                dependants.push_back(handle(k));
    }
    for (HWND dependant : dependants)
        DestroyWindow(dependant);
    // The window is still in the map here, so SendMessage finds it live.
    SendMessage(window, WM_DESTROY, 0, 0);
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Focus is dropped without WM_KILLFOCUS.
    if (s.focus == window)
        s.focus = NULL;
    // Erase finds nothing, giving FALSE, if resetWindows cleared the map during the messages
    // above.
    return s.windows.erase(key(window)) ? TRUE : FALSE;
}

BOOL IsWindow(HWND window) {
    return isLive(window) ? TRUE : FALSE;
}

HWND FindWindow(LPCTSTR className, LPCTSTR windowName) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    for (auto& [k, w] : s.windows) {
        // Only top-level windows match; a null name matches anything, names compare without regard
        // to case, and the earliest-created match wins.
        if (w.child)
            continue;
        if (className && _tcsicmp(className, w.className.c_str()) != 0)
            continue;
        if (windowName && _tcsicmp(windowName, w.text.c_str()) != 0)
            continue;
        return handle(k);
    }
    return NULL;
}

HWND GetWindow(HWND window, UINT relation) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    if (!w)
        return NULL;
    if (relation == GW_CHILD) {
        std::vector<HWND> children = childrenOf(s, window);
        return children.empty() ? NULL : children.front();
    }
    // A top-level window's parent field holds its owner; a child has no owner.
    if (relation == GW_OWNER)
        return w->child ? NULL : w->parent;
    std::vector<HWND> siblings = siblingsOf(s, *w);
    // window is always in its own sibling list, so at is a valid index and front and back never
    // see an empty list.
    size_t at = std::find(siblings.begin(), siblings.end(), window) - siblings.begin();
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 < siblings.size() ? siblings[at + 1] : NULL;
    case GW_HWNDPREV:
        return at > 0 ? siblings[at - 1] : NULL;
    default:
        return NULL;
    }
}

HWND GetParent(HWND window) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    return w ? w->parent : NULL;
}

HWND GetDlgItem(HWND parent, int id) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // childrenOf built this list from the map under the same lock, so find cannot return null;
    // with duplicate ids the earliest-created child wins.
    for (HWND child : childrenOf(s, parent))
        if (find(s, child)->id == id)
            return child;
    return NULL;
}

int GetDlgCtrlID(HWND window) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    return w ? w->id : 0;
}

BOOL SetWindowText(HWND window, LPCTSTR text) {
    if (!isLive(window))
        return FALSE;
    // Goes through SendMessage so watchers see WM_SETTEXT; answerItself stores the text and no
    // procedure is called.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPTSTR buf, int size) {
    if (!buf || size <= 0)
        return 0;
    return static_cast<int>(
        SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND parent, int id, LPCTSTR text) {
    HWND item = GetDlgItem(parent, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND parent, int id, LPTSTR buf, int size) {
    HWND item = GetDlgItem(parent, id);
    return item ? static_cast<UINT>(GetWindowText(item, buf, size)) : 0;
}

BOOL ShowWindow(HWND window, int command) {
    WindowState& s = state();
    // Every command other than SW_HIDE counts as showing.
    bool before, after = command != SW_HIDE;
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        Window* w = find(s, window);
        if (!w)
            return FALSE;
        before = (w->style & WS_VISIBLE) != 0;
        w->style = after ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    }
    // WM_SHOWWINDOW goes out only on a change, after the lock is released and the style updated;
    // the return value is the earlier visibility.
    if (before != after)
        SendMessage(window, WM_SHOWWINDOW, after ? TRUE : FALSE, 0);
    return before ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    if (!w)
        return FALSE;
    // Walks up through child windows' parents and stops at the first top-level window, whose owner
    // is not checked, so a visible child of a hidden parent is not visible; a parent that is gone
    // ends the walk as visible.
    for (; w; w = w->child ? find(s, w->parent) : NULL)
        if ((w->style & WS_VISIBLE) == 0)
            return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowState& s = state();
    bool wasDisabled;
    bool loseFocus = false;
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        Window* w = find(s, window);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        loseFocus = !enable && s.focus == window;
    }
    // True exactly when the enabled state changes.
    if (wasDisabled == (enable != FALSE))
        SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Focus is cleared after WM_ENABLE, and SetFocus(NULL) sends this window WM_KILLFOCUS.
    if (loseFocus)
        SetFocus(NULL);
    // Returns whether the window was disabled before, not whether the call worked.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    return w && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
    WindowState& s = state();
    HWND before;
    {
        std::lock_guard<std::recursive_mutex> guard(s.lock);
        if (window) {
            Window* w = find(s, window);
            // A dead or disabled window is refused with NULL and focus stays put; a NULL window
            // clears focus.
            if (!w || (w->style & WS_DISABLED) != 0)
                return NULL;
        }
        before = s.focus;
        s.focus = window;
    }
    // After the lock is released, the old window gets WM_KILLFOCUS naming the new one, then the
    // new one gets WM_SETFOCUS naming the old; setting the same focus again sends nothing.
    if (before != window) {
        if (before)
            SendMessage(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
        if (window)
            SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
    }
    return before;
}

HWND GetFocus(void) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.focus;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // The rect is returned as stored by creation or MoveWindow, with no conversion to screen
    // coordinates.
    Window* w = find(s, window);
    if (!w || !rect)
        return FALSE;
    *rect = w->rect;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    RECT r;
    // The client area is the window rect moved to the origin: {10, 20, 110, 70} gives {0, 0, 100,
    // 50}.
    if (!rect || !GetWindowRect(window, &r))
        return FALSE;
    *rect = {0, 0, r.right - r.left, r.bottom - r.top};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    if (!w)
        return FALSE;
    // Same clamping as creation; the repaint flag is ignored and no message is sent.
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND window, int field) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    if (!w)
        return 0;
    switch (field) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWLP_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND window, int field, LONG_PTR value) {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Window* w = find(s, window);
    if (!w)
        return 0;
    // Reading the old value relocks the recursive mutex on this thread.
    LONG_PTR before = GetWindowLongPtr(window, field);
    switch (field) {
    case GWLP_WNDPROC:
        w->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        // The style is replaced directly, so visibility or enable changes made here send no
        // WM_SHOWWINDOW or WM_ENABLE.
        w->style = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        return 0;
    }
    return before;
}

namespace ov::os {

void resetWindows() {
    WindowState& s = state();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Windows are dropped without WM_DESTROY, and next is not reset, so old handles stay dead.
    s.windows.clear();
    s.queue.clear();
    s.watchers.clear();
    s.focus = NULL;
    s.cursor = LoadCursor(NULL, IDC_ARROW);
}

} // namespace ov::os
