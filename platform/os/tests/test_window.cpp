/* Tests of the windows without a screen: the tree, texts, show and enable state, focus,
 * messages with their watchers, and the cursor. */
#include <gtest/gtest.h>

#include <vector>

#include "os_system.h"
#include "os_window.h"

using namespace ov::os;

namespace {

// Every message the watcher was handed, in order; SetUp clears it so each test sees only its own
// messages.
std::vector<MSG> seen;

// Watcher given to addMessageWatcher: it copies each message it is shown into seen, so tests can
// check codes and parameters afterwards.
void watch(const MSG* m) {
    seen.push_back(*m);
}

// Procedure that adds each WM_COMMAND's wParam to the window's GWLP_USERDATA, so commands 4300 and
// then 2 leave 4302, and returns 7 for every message so that SendMessage's result shows the
// procedure ran.
LRESULT countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_DESTROY) {
        // A DestroyWindow call made from inside WM_DESTROY fails, because the window's destruction
        // has already begun.
        EXPECT_FALSE(DestroyWindow(window)); /* already under way */
    }
    if (message == WM_COMMAND)
        SetWindowLongPtr(window, GWLP_USERDATA,
                         GetWindowLongPtr(window, GWLP_USERDATA) + static_cast<LONG_PTR>(wParam));
    return 7;
}

// Each test starts and ends with resetWindows, so windows, focus and watchers never carry over
// from one test to the next.
class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindows();
        seen.clear();
    }
    void TearDown() override { resetWindows(); }

    // Makes a visible Static child and passes the control id as its menu handle; GetDlgItem and
    // GetDlgCtrlID read that id back.
    HWND child(HWND parent, int id, const TCHAR* text = _T("")) {
        return CreateWindow(_T("Static"), text, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), NULL, NULL);
    }
    // Reduces the recorded messages to their codes so that their order can be compared.
    std::vector<UINT> messagesSeen() {
        std::vector<UINT> codes;
        for (const MSG& m : seen)
            codes.push_back(m.message);
        return codes;
    }
};

TEST_F(Windows, TreeTextsAndFinding) {
    HWND main = CreateWindow(_T("HostMain"), _T("Plant Host"), WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                             NULL, NULL, NULL, NULL);
    ASSERT_NE(main, nullptr);
    HWND client = child(main, 0xE900);
    HWND drawing = child(client, 1, _T("Drawing1.dwg"));
    HWND second = child(client, 2);
    EXPECT_EQ(child(NULL, 3), nullptr); /* a child needs a parent */

    // Class and title are matched without regard to case, and a null argument matches any value.
    EXPECT_EQ(FindWindow(_T("hostmain"), NULL), main);
    EXPECT_EQ(FindWindow(NULL, _T("PLANT HOST")), main);
    EXPECT_EQ(FindWindow(_T("HostMain"), _T("Other")), nullptr);
    EXPECT_EQ(GetWindow(GetWindow(main, GW_CHILD), GW_CHILD), drawing);
    EXPECT_EQ(GetWindow(drawing, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), drawing);
    EXPECT_EQ(GetParent(drawing), client);
    EXPECT_EQ(GetDlgItem(client, 2), second);
    EXPECT_EQ(GetDlgCtrlID(second), 2);

    EXPECT_TRUE(SetWindowText(drawing, _T("Plant - [Area 1]")));
    TCHAR buf[8];
    // A buffer of 8 holds 7 characters and the terminator, so the text is cut to "Plant -" and 7
    // is returned, while the length still counts all 16.
    EXPECT_EQ(GetWindowText(drawing, buf, 8), 7);
    EXPECT_EQ(tstring(buf), tstring(_T("Plant -")));
    EXPECT_EQ(GetWindowTextLength(drawing), 16);
    // A null text clears the item, so reading it back gives 0 characters.
    EXPECT_TRUE(SetDlgItemText(client, 2, NULL));
    EXPECT_EQ(GetDlgItemText(client, 2, buf, 8), 0u);

    /* Destroying the main window takes its children; their handles stay refused. */
    EXPECT_TRUE(DestroyWindow(main));
    for (HWND gone : {main, client, drawing, second})
        EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(SetWindowText(drawing, _T("x")));
    EXPECT_EQ(GetWindowText(drawing, buf, 8), 0);
    EXPECT_FALSE(DestroyWindow(main));
    // The new window does not reuse the destroyed window's handle, so a stale handle cannot name
    // it.
    HWND again = CreateWindow(_T("HostMain"), NULL, 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    EXPECT_NE(again, main);
}

TEST_F(Windows, ShowEnableAndFocus) {
    HWND dialog =
        CreateWindow(_T("Dialog"), _T("Busy"), WS_POPUP, 0, 0, 100, 50, NULL, NULL, NULL, NULL);
    HWND text = child(dialog, 1023);
    addMessageWatcher(watch);
    EXPECT_FALSE(IsWindowVisible(text)); /* its parent is hidden */
    // ShowWindow answers whether the window was visible before the call. Only the two calls that
    // change the state send WM_SHOWWINDOW.
    EXPECT_FALSE(ShowWindow(dialog, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(text));
    EXPECT_TRUE(ShowWindow(dialog, SW_SHOWNORMAL)); /* no change, no message */
    EXPECT_TRUE(ShowWindow(dialog, SW_HIDE));
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW}));

    seen.clear();
    // SetFocus answers the window that held the focus before, and none did here.
    EXPECT_EQ(SetFocus(text), nullptr);
    EXPECT_EQ(GetFocus(), text);
    // EnableWindow answers whether the window was disabled before the call.
    EXPECT_FALSE(EnableWindow(text, FALSE)); /* was enabled */
    EXPECT_FALSE(IsWindowEnabled(text));
    EXPECT_EQ(GetFocus(), nullptr); /* a disabled window loses the focus */
    EXPECT_EQ(SetFocus(text), nullptr);
    EXPECT_EQ(GetFocus(), nullptr); /* and cannot take it */
    EXPECT_TRUE(EnableWindow(text, TRUE));
    // Disabling the focused window sends WM_ENABLE before WM_KILLFOCUS, and the refused SetFocus
    // sends nothing.
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_SETFOCUS, WM_ENABLE, WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_EQ(GetWindowLongPtr(text, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED), WS_VISIBLE);
}

TEST_F(Windows, MessagesReachWatchersAndProcedures) {
    HWND main = CreateWindow(_T("HostMain"), _T("Host"), 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    // From this call on, messages for main reach countingProcedure.
    SetWindowLongPtr(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingProcedure));
    EXPECT_TRUE(addMessageWatcher(watch));
    EXPECT_FALSE(addMessageWatcher(watch)); /* once only */

    // SendMessage runs the procedure at once and returns its 7.
    EXPECT_EQ(SendMessage(main, WM_COMMAND, 4300, 0), 7);
    EXPECT_EQ(GetWindowLongPtr(main, GWLP_USERDATA), 4300);

    /* Posted messages wait for the host's loop, in order; one for a dead window is dropped. */
    HWND doomed = CreateWindow(_T("X"), NULL, 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    EXPECT_TRUE(PostMessage(main, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_TRUE(PostMessage(doomed, WM_COMMAND, 1, 0));
    EXPECT_TRUE(PostMessage(main, WM_COMMAND, 2, 0));
    // A post with no window is still queued and counted when the loop dispatches.
    EXPECT_TRUE(PostMessage(NULL, WM_USER, 0, 0));
    // The message already queued for doomed is dropped at dispatch, so three of the four posts are
    // delivered.
    DestroyWindow(doomed);
    EXPECT_FALSE(PostMessage(doomed, WM_COMMAND, 1, 0));
    seen.clear();
    // dispatchPostedMessages answers how many it delivered; the second call finds the queue empty.
    EXPECT_EQ(dispatchPostedMessages(), 3u);
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_KEYDOWN, WM_COMMAND, WM_USER}));
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    // Only the posted command with wParam 2 reached main, so the total is 4300 + 2.
    EXPECT_EQ(GetWindowLongPtr(main, GWLP_USERDATA), 4302);
    EXPECT_EQ(dispatchPostedMessages(), 0u);

    EXPECT_TRUE(removeMessageWatcher(watch));
    EXPECT_FALSE(removeMessageWatcher(watch));
    seen.clear();
    SendMessage(main, WM_COMMAND, 1, 0);
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(IsWindow(main));

    /* WM_CLOSE without a procedure destroys the window. */
    HWND plain = CreateWindow(_T("X"), NULL, 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    SendMessage(plain, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(plain));
}

TEST_F(Windows, PlacesFontsAndCursor) {
    HWND w = CreateWindow(_T("Dialog"), NULL, WS_POPUP, 10, 20, 300, 200, NULL, NULL, NULL, NULL);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
    // A negative width is clamped, so the client rectangle's right edge is 0.
    EXPECT_TRUE(MoveWindow(w, 5, 5, -4, 40, TRUE));
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 40);

    // With no font set, WM_GETFONT answers 0; WM_SETFONT stores the handle, which then reads back
    // unchanged.
    EXPECT_EQ(SendMessage(w, WM_GETFONT, 0, 0), 0);
    HFONT font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(0x1234));
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(w, WM_GETFONT, 0, 0)), font);

    // Built-in cursor ids load and an unknown name gives null; SetCursor answers the previous
    // cursor, which starts as the arrow.
    HCURSOR wait = LoadCursor(NULL, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursor(NULL, _T("custom")), nullptr);
    EXPECT_EQ(SetCursor(wait), LoadCursor(NULL, IDC_ARROW));
    EXPECT_EQ(GetCursor(), wait);
}

} // namespace
