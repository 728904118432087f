/* Tests of message layout: format codes and escapes. */
#include <gtest/gtest.h>

#include "ov_msg.h"
#include "os_text.h"

using ov::os::tstring;

TEST(Msg, FormatCodesLayTheTextOut) {
    struct Case {
        int format;
        const TCHAR* text;
    } cases[] = {
        {0, _T("Done")},      {1, _T("Done")},   {2, _T("Done ")},   {3, _T("\nDone")},
        {4, _T("\nDone ")},   {5, _T("Done\n")}, {6, _T("Done \n")}, {7, _T("\nDone\n")},
        {8, _T("\nDone \n")}, {9, _T("Done")},   {-1, _T("Done")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Msg("Done", "TOOL_1", c.format)), c.text) << c.format;
}

TEST(Msg, SetFormatShiftsOneToSeven) {
    EXPECT_EQ(ov_Msg_setFormat(3), 4);
    EXPECT_EQ(ov_Msg_setFormat(1), 2);
    EXPECT_EQ(ov_Msg_setFormat(7), 8);
    EXPECT_EQ(ov_Msg_setFormat(0), 1);
    EXPECT_EQ(ov_Msg_setFormat(8), 1);
}

TEST(Msg, EscapesAreResolved) {
    struct Case {
        const char* in;
        const TCHAR* out;
    } cases[] = {
        {"A\\tB", _T("A\tB")},
        {"\\101", _T("A")},
        {"\\101\\102", _T("AB")}, /* each escape from its own digits */
        {"\\1012", _T("A2")},     /* at most three digits */
        {"q\\\"x\\\\y\\'", _T("q\"x\\y'")},
        {"a\\zb", _T("ab")},  /* unknown escape dropped with its character */
        {"end\\", _T("end")}, /* trailing backslash dropped */
        {"\\a\\b\\f\\n\\r", _T("\a\b\f\n\r")},
        {"\\18", _T("\x10")}, /* 8 counts as a base-8 digit: 1*8+8 */
    };
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Msg(c.in, "K", 1)), c.out) << c.in;
}

TEST(Msg, NullTextIsEmptyAndLongTextIsCut) {
    EXPECT_EQ(tstring(ov_Msg(nullptr, "K", 5)), _T("\n"));
    std::string longText(1000, 'x');
    tstring result = ov_Msg(longText.c_str(), "K", 1);
    EXPECT_EQ(result.size(), 256u);
}
