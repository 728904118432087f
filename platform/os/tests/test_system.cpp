/* Tests of the small system services: error texts, locale, key state, memory status,
 * sleeping, and the message box whose Help button calls back. */
#include <gtest/gtest.h>

#include "os_answer.h"
#include "os_com.h"
#include "os_msgbox.h"
#include "os_system.h"
#include "os_version.h"

using namespace ov::os;

namespace {

class System : public ::testing::Test {
protected:
    // The answerer and the system facts are shared state. Resetting them before and after each
    // test keeps one test's settings from reaching the next.
    void SetUp() override {
        resetSystem();
        resetSystemFacts();
        resetAnswerer();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(System, FormatMessageGivesTheSystemsTexts) {
    TCHAR buf[128];
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = FormatMessage(flags, NULL, ERROR_ACCESS_DENIED, 0, buf, 128, NULL);
    EXPECT_EQ(tstring(buf), tstring(_T("Access is denied.\r\n")));
    // 19 is the length of "Access is denied.\r\n" without its terminator.
    EXPECT_EQ(n, 19u);
    /* A COM result made from a Windows code has that code's text. */
    ASSERT_GT(FormatMessage(flags, NULL, 0x80070005u, 0, buf, 128, NULL), 0u);
    EXPECT_EQ(tstring(buf), tstring(_T("Access is denied.\r\n")));

    TCHAR* made = NULL;
    // With ALLOCATE_BUFFER, the buffer argument receives a pointer to a newly allocated text, so
    // the address of made is passed. The caller frees that text with LocalFree, which returns null
    // on success.
    n = FormatMessage(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, NULL,
                      static_cast<DWORD>(REGDB_E_CLASSNOTREG), 0, reinterpret_cast<LPTSTR>(&made),
                      0, NULL);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tstring(made), tstring(_T("Class not registered\r\n")));
    EXPECT_EQ(n, _tcslen(made));
    EXPECT_EQ(LocalFree(made), nullptr);

    struct Refusal {
        DWORD flags, id, size, error;
    } refusals[] = {
        {flags, 0x80040201u, 128, ERROR_MR_MID_NOT_FOUND}, /* a component's own code */
        {flags, ERROR_ACCESS_DENIED, 10, ERROR_INSUFFICIENT_BUFFER},
        {FORMAT_MESSAGE_FROM_STRING, 0, 128, ERROR_INVALID_PARAMETER},
    };
    // Each refused call must return 0, set the listed error, and leave the buffer untouched, which
    // the '#' marker checks. In the second case, size 10 is too small for the 19-character text.
    for (const Refusal& r : refusals) {
        buf[0] = _T('#');
        EXPECT_EQ(FormatMessage(r.flags, NULL, r.id, 0, buf, r.size, NULL), 0u) << r.id;
        EXPECT_EQ(GetLastError(), r.error) << r.id;
        EXPECT_EQ(buf[0], _T('#')) << r.id;
    }
}

TEST_F(System, LocaleFollowsTheUsersLanguage) {
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);
    setUserDefaultLanguage(1049);
    EXPECT_EQ(GetUserDefaultLCID(), 1049u);
    // 1049 is 0x419, and PRIMARYLANGID keeps the low 10 bits, which are 0x19.
    EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), 0x19);
}

TEST_F(System, KeysAreUpUntilPressed) {
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    setKeyDown(VK_SHIFT, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0); /* the high bit: held down */
    setKeyDown(VK_SHIFT, false);
    // Releasing the key clears the high bit, leaving only the toggle bit, which one full press
    // set.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 1); /* up, toggled by one press */
    setKeyDown(VK_CAPITAL, true);
    setKeyDown(VK_CAPITAL, true); /* held, not pressed again */
    setKeyDown(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    // 300 is above the range of key codes, so setting it is expected to have no effect.
    setKeyDown(300, true);
    EXPECT_EQ(GetKeyState(300), 0);
}

TEST_F(System, MemoryStatusIsConsistent) {
    MEMORYSTATUS m;
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_GT(m.dwTotalPhys, 0u);
    EXPECT_LE(m.dwAvailPhys, m.dwTotalPhys);
    EXPECT_GE(m.dwTotalPageFile, m.dwTotalPhys);
    EXPECT_LE(m.dwAvailPageFile, m.dwTotalPageFile);
    EXPECT_LE(m.dwMemoryLoad, 100u);
    EXPECT_GT(m.dwAvailVirtual, 0u);
    EXPECT_LT(m.dwAvailVirtual, m.dwTotalVirtual);
    // Called with NULL only to show that the call returns.
    GlobalMemoryStatus(NULL);
}

// Adds up every wait that is routed to recordSleep, so the test can check the total instead of
// really waiting.
DWORD slept = 0;
void recordSleep(DWORD milliseconds) {
    slept += milliseconds;
}

TEST_F(System, SleepCanBeTakenOverByTests) {
    setSleeper(recordSleep);
    Sleep(3000);
    Sleep(500);
    EXPECT_EQ(slept, 3500u);
    setSleeper(NULL);
    Sleep(1); /* really waits, and returns */
}

std::vector<HELPINFO> helpRequests;
// Copies the HELPINFO so it can be inspected after the message box returns.
void onHelp(HELPINFO* help) {
    helpRequests.push_back(*help);
}

TEST_F(System, HelpButtonCallsBackAndTheBoxStaysOpen) {
    helpRequests.clear();
    MSGBOXPARAMS box = {};
    box.cbSize = sizeof box;
    box.lpszText = _T("Group not found");
    box.lpszCaption = _T("Plant Error");
    box.dwStyle = MB_OKCANCEL | MB_HELP;
    box.dwContextHelpId = 4711;
    box.lpfnMsgBoxCallback = onHelp;
    // The answers "help" and "Help" each trigger the callback and leave the box open, so "Cancel"
    // is what closes it. All three answers appear in the transcript.
    addAnswer(_T("help"));
    addAnswer(_T("Help"));
    addAnswer(_T("Cancel"));
    EXPECT_EQ(MessageBoxIndirect(&box), IDCANCEL);
    ASSERT_EQ(helpRequests.size(), 2u);
    EXPECT_EQ(helpRequests[0].dwContextId, 4711u);
    EXPECT_EQ(helpRequests[0].iCtrlId, IDHELP);
    EXPECT_EQ(helpRequests[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(transcript().size(), 3u);

    /* Nobody answering gives the default button, never Help. */
    EXPECT_EQ(MessageBoxIndirect(&box), IDOK);
    /* Without a callback, or without MB_HELP, Help is no answer. */
    box.lpfnMsgBoxCallback = NULL;
    addAnswer(_T("Help"));
    EXPECT_EQ(MessageBoxIndirect(&box), IDOK);
    EXPECT_EQ(transcript().back().refused, tstring(_T("Help")));
    // A cbSize that is too small, or a null MSGBOXPARAMS, makes the box return 0. The final count
    // shows that none of the later calls reached the callback.
    box.cbSize = 4;
    EXPECT_EQ(MessageBoxIndirect(&box), 0);
    EXPECT_EQ(MessageBoxIndirect(NULL), 0);
    EXPECT_EQ(helpRequests.size(), 2u);
}

} // namespace
