/* Tests of the help library: help requests land in the answerer's transcript. */
#include "services_fixture.h"

// Loads the built help module by its platform library name and looks up its initialize, context
// and topic entry points. Each accepted request is appended to the answerer's transcript as one
// line giving the help file, the kind of request with its number and name, and a default marker.
// The two requests with a null or empty help file return 0 and add no line.
TEST_F(ServiceTest, HelpRequestsAreRecordedInTheTranscript) {
    HMODULE help = LoadLibrary(
        ov::os::windowsPath(builtModules + "/" + ov::os::toDisk(systemLibrary("ov_hlp")) + ".so")
            .c_str());
    ASSERT_NE(help, nullptr);
    auto initialize = reinterpret_cast<int (*)()>(GetProcAddress(help, "ov_Help_Initialize"));
    auto context = reinterpret_cast<int (*)(HWND, const TCHAR*, const TCHAR*, LONG)>(
        GetProcAddress(help, "ov_Help_DisplayContext"));
    auto topic = reinterpret_cast<int (*)(HWND, const TCHAR*, const TCHAR*)>(
        GetProcAddress(help, "ov_Help_DisplayTopic"));
    // All three lookups must succeed before any is called, since a failed GetProcAddress leaves a
    // null pointer.
    ASSERT_TRUE(initialize && context && topic);
    EXPECT_EQ(initialize(), 1);
    EXPECT_EQ(context(NULL, _T("x:\\help\\plant.chm"), _T("COMMON-HELP"), 7001), 1);
    EXPECT_EQ(topic(NULL, _T("dlg_edit.chm"), _T("")), 1);
    EXPECT_EQ(context(NULL, NULL, _T(""), 7), 0);
    EXPECT_EQ(topic(NULL, _T(""), _T("Ov_Dlg")), 0);
    EXPECT_EQ(ov::os::toDisk(ov::os::transcriptText()),
              "help | x:\\help\\plant.chm | context 7001 COMMON-HELP |  (default)\n"
              "help | dlg_edit.chm | topic |  (default)\n");
    FreeLibrary(help);
}
