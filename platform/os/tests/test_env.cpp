/* Tests of environment variables and the process clock. */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "os_clock.h"
#include "os_env.h"

using namespace ov::os;

TEST(Environment, NamesAreFoundWithoutRegardToCase) {
    // Removed first so the lookups start from an absent variable.
    unsetenv("OV_TEST_VAR");
    tstring value = _T("unchanged");
    // A failed lookup leaves the output untouched.
    EXPECT_FALSE(getEnvironment(_T("ov_test_var"), &value));
    EXPECT_EQ(value, tstring(_T("unchanged")));
    EXPECT_EQ(_tgetenv(_T("OV_TEST_VAR")), nullptr);
    setenv("OV_TEST_VAR", "d:\\plant\\", 1);
    ASSERT_TRUE(getEnvironment(_T("Ov_Test_Var"), &value));
    EXPECT_EQ(value, tstring(_T("d:\\plant\\")));
    // Found regardless of case; this pointer is checked again after the variable is replaced.
    const TCHAR* held = _tgetenv(_T("ov_test_var"));
    ASSERT_NE(held, nullptr);
    /* setting under another case replaces the variable */
    ASSERT_TRUE(setEnvironment(_T("ov_test_VAR"), _T("\u00e9t\u00e9")));
    // The variable now exists only under the new spelling, so the native lookup of the old
    // spelling finds nothing.
    EXPECT_EQ(getenv("OV_TEST_VAR"), nullptr);
    ASSERT_TRUE(getEnvironment(_T("OV_TEST_VAR"), &value));
    EXPECT_EQ(value, tstring(_T("\u00e9t\u00e9")));
    // The text returned before the replacement still reads its old value.
    EXPECT_EQ(tstring(held), tstring(_T("d:\\plant\\"))); /* earlier text still valid */
    EXPECT_TRUE(removeEnvironment(_T("OV_Test_Var")));
    EXPECT_FALSE(getEnvironment(_T("OV_TEST_VAR"), &value));
    // A name holding '=' or an empty name is refused.
    EXPECT_FALSE(setEnvironment(_T("A=B"), _T("x")));
    EXPECT_FALSE(setEnvironment(_T(""), _T("x")));
}

static long fixedClock() {
    return 123456;
}

TEST(Clock, WallMillisecondsAndReplacement) {
    long before = processMilliseconds();
    EXPECT_GE(before, 0);
    // 30 milliseconds, so the clock must advance by at least 30.
    struct timespec pause = {0, 30 * 1000 * 1000};
    nanosleep(&pause, NULL);
    EXPECT_GE(processMilliseconds() - before, 30);
    // While replaced, processMilliseconds returns whatever the given function returns.
    setProcessClock(fixedClock);
    EXPECT_EQ(processMilliseconds(), 123456);
    // NULL restores the wall clock, which still counts from the same start and so has passed
    // before + 30.
    setProcessClock(NULL);
    EXPECT_GE(processMilliseconds(), before + 30);
}
