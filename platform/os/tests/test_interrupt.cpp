/* Tests of interrupt requests and the time bound of script runs. */
#include <gtest/gtest.h>

#include "os_interrupt.h"

using namespace ov::os;

// Asks as a script engine does at every step until it is told to stop; false when it was
// not told within a generous number of steps.
static bool stopsWithin(long steps) {
    for (long i = 0; i < steps; ++i)
        if (scriptStopRequested())
            return true;
    return false;
}

TEST(ScriptInterrupt, ARequestStopsTheRunningScriptOnce) {
    interruptScript(); // outside a run: forgotten when the next run starts
    EXPECT_FALSE(scriptStopRequested());
    {
        ScriptRun run;
        EXPECT_FALSE(stopsWithin(10000));
        interruptScript();
        {
            ScriptRun nested; // a nested run keeps the request
            EXPECT_TRUE(scriptStopRequested());
        }
        EXPECT_FALSE(scriptStopRequested()); // answered once: an error handler may run
    }
    EXPECT_FALSE(scriptStopRequested());
}

TEST(ScriptInterrupt, TheTimeBoundStopsARunThatGoesOnAndStartsAgain) {
    setScriptTimeLimit(0.05);
    EXPECT_EQ(scriptTimeLimit(), 0.05);
    {
        ScriptRun run;
        EXPECT_TRUE(stopsWithin(2000000000L));
        EXPECT_TRUE(stopsWithin(2000000000L)); // the clock started again
    }
    setScriptTimeLimit(-1);
    EXPECT_EQ(scriptTimeLimit(), 0.0);
    ScriptRun run;
    EXPECT_FALSE(stopsWithin(1000000));
}
