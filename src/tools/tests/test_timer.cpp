/* Tests of the named timers, on a test clock put in place of the process clock. */
#include <gtest/gtest.h>

#include "alloc_fault.h"
#include "os_clock.h"
#include "os_text.h"
#include "ov_timer.h"

namespace {

// Milliseconds reported by testClock. SetUp starts it at 5000 and the tests advance it by hand, so
// durations come out exact: 1500 ms reads as 1.5 seconds.
long clockMs = 0;
long testClock() {
    return clockMs;
}

class Timer : public testing::Test {
protected:
    void SetUp() override {
        clockMs = 5000;
        // Timers read testClock until TearDown passes nullptr to restore the process clock.
        ov::os::setProcessClock(testClock);
    }
    void TearDown() override {
        // Removing every timer keeps names from carrying over into the next test.
        ov_Timer_clearAll();
        ov::os::setProcessClock(nullptr);
    }
};

} // namespace

TEST_F(Timer, ResetCreatesThenMeasuresAndRestarts) {
    // reset creates a timer it does not find and answers 0. On an existing timer it answers the
    // seconds elapsed and restarts it.
    EXPECT_EQ(ov_Timer_reset(_T("load")), 0.0);
    clockMs += 1500;
    EXPECT_EQ(ov_Timer_check(_T("load")), 1.5);
    EXPECT_EQ(ov_Timer_reset(_T("load")), 1.5);
    clockMs += 250;
    EXPECT_EQ(ov_Timer_check(_T("load")), 0.25);
    EXPECT_EQ(ov_Timer_check(_T("LOAD")), 0.0); /* names are case-sensitive */
    EXPECT_EQ(ov_Timer_delete(_T("load")), 0.25);
    EXPECT_EQ(ov_Timer_check(_T("load")), 0.0);
    // Once deleted, the name is unknown again, so check and delete both answer 0.0.
    EXPECT_EQ(ov_Timer_delete(_T("load")), 0.0);
}

TEST_F(Timer, LookupsFindTheFirstTimerOfAName) {
    EXPECT_EQ(ov_Timer_create(_T("t")), 1);
    clockMs += 1000;
    // A second create with the same name adds a second timer. delete reaches the older one (2.0 s)
    // and leaves the newer one (1.0 s).
    EXPECT_EQ(ov_Timer_create(_T("t")), 1);
    clockMs += 1000;
    EXPECT_EQ(ov_Timer_delete(_T("t")), 2.0);
    EXPECT_EQ(ov_Timer_check(_T("t")), 1.0);
    EXPECT_EQ(ov_Timer_clearAll(), 1);
    EXPECT_EQ(ov_Timer_check(_T("t")), 0.0);
    EXPECT_EQ(ov_Timer_create(nullptr), 0);
}

TEST_F(Timer, LongNamesAreCutTheSameWayOnLookup) {
    ov::os::tstring longName(60, _T('n'));
    ov_Timer_reset(longName.c_str());
    clockMs += 100;
    EXPECT_EQ(ov_Timer_reset(longName.c_str()), 0.1); /* found again, not a second timer */
    // Right after the reset, the 51-character prefix reads 0.0 and later 0.1, so it finds the same
    // timer: stored and looked-up names are cut to the same length, no more than 51.
    EXPECT_EQ(ov_Timer_check(longName.substr(0, 51).c_str()), 0.0);
    clockMs += 100;
    EXPECT_EQ(ov_Timer_check(longName.substr(0, 51).c_str()), 0.1);
}

TEST_F(Timer, NodeCompareAndOutOfMemory) {
    ov_TimerNode record = {_T("abc"), 0};
    EXPECT_EQ(ov_TimerNode_compare(&record, _T("abc")), 0);
    EXPECT_LT(ov_TimerNode_compare(&record, _T("abd")), 0);
    // A NULL node or a NULL name answers -1.
    EXPECT_EQ(ov_TimerNode_compare(nullptr, _T("abc")), -1);
    EXPECT_EQ(ov_TimerNode_compare(&record, nullptr), -1);

    int failures = alloc_fault::failEachAllocation([] {
        int result = ov_Timer_create(_T("x"));
        // Each run clears its timers and puts the clock back, so every run starts at 5000 with no
        // timers.
        clockMs = 6000;
        EXPECT_EQ(ov_Timer_check(_T("x")), result ? 1.0 : 0.0); /* made whole or not at all */
        clockMs = 5000;
        ov_Timer_clearAll();
    });
    EXPECT_EQ(failures, 3); /* the list, the record, the list node */
}
