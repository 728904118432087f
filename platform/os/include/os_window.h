/* os_window.h - windows without a screen: a tree of windows with their texts, control ids,
 * fonts, places, show and enable state, the messages sent and posted to them and the
 * watchers that see those messages, the keyboard focus and the cursor.
 *
 * Nothing is drawn. A window is a record that the product's code creates, finds, names,
 * shows and hides as it would on Windows, and that tests read back. Handles are never used
 * twice: a destroyed window's handle stays refused (IsWindow is false), so a stale handle
 * can do no harm. Sizes are plain pixels: a window has no frame, so its client area is its
 * whole rectangle.
 *
 * Process-wide state; all functions are safe to call from several threads, but window
 * procedures and watchers run on the caller's thread with no lock held. */
#pragma once

#include "os_export.h"
#include "os_text.h"
#include "os_wintypes.h"

struct HMENU__;
typedef struct HMENU__* HMENU;
struct HCURSOR__;
typedef struct HCURSOR__* HCURSOR;
typedef void* HGDIOBJ;
struct HFONT__;
typedef struct HFONT__* HFONT;

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* One message as its watchers see it; time is the process clock (os_clock.h) when it was
 * sent or posted, pt is always 0, 0. */
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;

/* Styles that play a part here; others are kept and reported by GetWindowLongPtr. */
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_OVERLAPPEDWINDOW 0x00CF0000u

/* Messages the windows answer themselves; any other goes to the window procedure (0
 * without one). */
#define WM_DESTROY 0x0002u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_ENABLE 0x000Au
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_CLOSE 0x0010u
#define WM_SHOWWINDOW 0x0018u
#define WM_SETFONT 0x0030u
#define WM_GETFONT 0x0031u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_COMMAND 0x0111u
#define WM_USER 0x0400u

/* ShowWindow commands. */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* GetWindow relations. */
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

/* GetWindowLongPtr and SetWindowLongPtr fields. */
#define GWLP_WNDPROC (-4)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWLP_USERDATA (-21)

/* The cursors of LoadCursor (system cursors only). */
#define IDC_ARROW ((LPCTSTR)(uintptr_t)32512)
#define IDC_IBEAM ((LPCTSTR)(uintptr_t)32513)
#define IDC_WAIT ((LPCTSTR)(uintptr_t)32514)
#define IDC_CROSS ((LPCTSTR)(uintptr_t)32515)
#define IDC_APPSTARTING ((LPCTSTR)(uintptr_t)32650)

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a window of class className (any text; kept for FindWindow) with the text
 * windowName (NULL: empty), the style, place and size given. A WS_CHILD window needs a live
 * parent and takes menuOrId as its control id; another window is top-level, and a parent
 * given to it is its owner. The new window is the last child of its parent. It is visible
 * with WS_VISIBLE and disabled with WS_DISABLED. NULL for a child without a live parent or
 * when memory runs out. The class, instance and creation parameter play no other part. */
OV_OS_API HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                              int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                              HINSTANCE instance, void* parameter);
#define CreateWindow(className, windowName, style, x, y, width, height, parent, menu, instance,    \
                     parameter)                                                                    \
    CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance,   \
                   parameter)

/* Destroys a window, its children first, and the top-level windows it owns: each gets
 * WM_DESTROY (its watchers see it) and its handle is refused from then on. A window that had
 * the focus leaves none. FALSE for a handle that is not a live window, or for a window whose
 * destruction is under way (its procedure asking again on WM_DESTROY). */
OV_OS_API BOOL DestroyWindow(HWND window);
/* TRUE while window is a live window. */
OV_OS_API BOOL IsWindow(HWND window);

/* The first top-level window, in the order of creation, whose class and text equal those
 * given without regard to case (NULL matches any). NULL when none does. */
OV_OS_API HWND FindWindow(LPCTSTR className, LPCTSTR windowName);
/* The window in the given relation (GW_...): for GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT and
 * GW_HWNDPREV among its siblings (the top-level windows count as siblings of each other);
 * GW_CHILD its first child; GW_OWNER the owner of a top-level window. NULL when there is
 * none or the window is not live. */
OV_OS_API HWND GetWindow(HWND window, UINT relation);
/* The parent of a child window, the owner of a top-level one; NULL for none. */
OV_OS_API HWND GetParent(HWND window);
/* The child of parent with control id, or NULL. */
OV_OS_API HWND GetDlgItem(HWND parent, int id);
/* The control id of a child window, 0 for a top-level or dead one. */
OV_OS_API int GetDlgCtrlID(HWND window);

/* Sets the text through WM_SETTEXT; NULL is the empty text. TRUE when done, FALSE for a
 * dead window. */
OV_OS_API BOOL SetWindowText(HWND window, LPCTSTR text);
#ifdef _UNICODE
/* The wide name callers of the wide builds use. */
#define SetWindowTextW SetWindowText
#endif
/* Copies the text (WM_GETTEXT) into buf, cut to size - 1 characters and terminated; returns
 * the characters copied, 0 for a dead window, a NULL buffer or a size of 0. */
OV_OS_API int GetWindowText(HWND window, LPTSTR buf, int size);
/* The length of the text, 0 for a dead window. */
OV_OS_API int GetWindowTextLength(HWND window);
/* The same for the child with control id of parent; FALSE or 0 when there is none. */
OV_OS_API BOOL SetDlgItemText(HWND parent, int id, LPCTSTR text);
OV_OS_API UINT GetDlgItemText(HWND parent, int id, LPTSTR buf, int size);

/* Shows or hides a window (SW_HIDE hides, every other command shows) and sends it
 * WM_SHOWWINDOW when that changes. Answers TRUE when it was visible before. */
OV_OS_API BOOL ShowWindow(HWND window, int command);
/* TRUE when the window and all its parents are shown. */
OV_OS_API BOOL IsWindowVisible(HWND window);
/* Enables or disables a window and sends it WM_ENABLE when that changes; a disabled window
 * that had the focus loses it. Answers TRUE when it was disabled before. */
OV_OS_API BOOL EnableWindow(HWND window, BOOL enable);
/* TRUE for a live window that is not disabled. */
OV_OS_API BOOL IsWindowEnabled(HWND window);

/* Gives the keyboard focus to a live, enabled window (NULL takes it from every window); the
 * window losing it gets WM_KILLFOCUS and the one gaining it WM_SETFOCUS. Answers the window
 * that had the focus before, NULL when none had it or window is dead or disabled (nothing
 * changes then). */
OV_OS_API HWND SetFocus(HWND window);
/* The window with the focus, or NULL. */
OV_OS_API HWND GetFocus(void);

/* The window's rectangle (left, top, right, bottom; of a child relative to its parent).
 * FALSE, rect unchanged, for a dead window or a NULL rect. */
OV_OS_API BOOL GetWindowRect(HWND window, RECT* rect);
/* The client rectangle: 0, 0, width, height. FALSE as for GetWindowRect. */
OV_OS_API BOOL GetClientRect(HWND window, RECT* rect);
/* Places and sizes a window (negative sizes count as 0). The repaint flag plays no part.
 * FALSE for a dead window. */
OV_OS_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

/* The window procedure (GWLP_WNDPROC), control id (GWLP_ID), style (GWL_STYLE, with
 * WS_VISIBLE and WS_DISABLED as they are now) or user value (GWLP_USERDATA); 0 for a dead
 * window or another field. */
OV_OS_API LONG_PTR GetWindowLongPtr(HWND window, int field);
/* Sets one of the fields above (a style sets visibility and enabling as well, without
 * messages) and answers its value before; 0 for a dead window or another field. */
OV_OS_API LONG_PTR SetWindowLongPtr(HWND window, int field, LONG_PTR value);

/* Delivers a message at once: the watchers see it first, then the window answers it itself
 * (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT, WM_GETFONT; WM_CLOSE without a
 * procedure destroys the window) or through its procedure. WM_SETFONT records the font
 * handle as it stands (the window does not own it). Answers the message's result; 0 for a
 * dead window. */
OV_OS_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/* Puts a message into the process's queue for the window (NULL: a message for no window,
 * seen only by the watchers). FALSE for a dead window. */
OV_OS_API BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* The system cursor id (IDC_...) as a cursor handle; the instance must be NULL. NULL for
 * another id. */
OV_OS_API HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR id);
/* Makes cursor the shown cursor (NULL: none) and answers the one shown before. */
OV_OS_API HCURSOR SetCursor(HCURSOR cursor);
/* The cursor shown now (the arrow at the start). */
OV_OS_API HCURSOR GetCursor(void);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* Sees every message delivered to a window (sent or posted), before the window handles it. */
typedef void (*MessageWatcher)(const MSG* message);

/* Adds a watcher; false for NULL or a watcher already added (it is not added twice).
 * Watchers are called in the order they were added. */
OV_OS_API bool addMessageWatcher(MessageWatcher watcher);
/* Removes a watcher; false when it was not added. */
OV_OS_API bool removeMessageWatcher(MessageWatcher watcher);

/* Delivers the posted messages in the order they were posted, also those posted while this
 * runs, to watchers and windows as SendMessage does; a message whose window died meanwhile
 * is dropped. Answers the number delivered. This is the message loop of the host: it runs
 * when the host waits for input. */
OV_OS_API size_t dispatchPostedMessages();

/* Test hook: destroys every window, empties the queue, forgets the watchers and the focus
 * and shows the arrow cursor. */
OV_OS_API void resetWindows();

} // namespace ov::os
