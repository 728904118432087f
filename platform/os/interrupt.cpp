/* interrupt.cpp - interrupt requests and the time bound of script runs. */
#include "os_interrupt.h"

#include <atomic>
#include <chrono>

namespace ov::os {

namespace {

typedef std::chrono::steady_clock Clock;

// Steps between two readings of the clock: reading it at every step would slow scripts.
constexpr unsigned kStepsPerClockReading = 1024;

std::atomic<bool> interrupted{false};
std::atomic<double> limitSeconds{0.0};
// Counts the open ScriptRun objects; while it is above zero an interrupt stays pending until
// scriptStopRequested takes it, and outside any run interruptRequested takes it.
std::atomic<int> depth{0};
Clock::time_point deadline;
bool bounded = false;
unsigned steps = 0;

void startClock() {
    double limit = limitSeconds.load();
    bounded = limit > 0.0;
    if (bounded)
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(limit));
}

} // namespace

void interruptScript() {
    interrupted.store(true, std::memory_order_relaxed);
}

bool interruptRequested() {
    // Inside a run the flag is only read, not cleared, so the running script still sees the stop.
    if (depth.load(std::memory_order_relaxed) > 0)
        return interrupted.load(std::memory_order_relaxed);
    return interrupted.exchange(false);
}

void setScriptTimeLimit(double seconds) {
    limitSeconds.store(seconds > 0.0 ? seconds : 0.0);
}

double scriptTimeLimit() {
    return limitSeconds.load();
}

bool scriptStopRequested() {
    if (depth.load(std::memory_order_relaxed) == 0)
        return false;
    if (interrupted.load(std::memory_order_relaxed))
        return interrupted.exchange(false);
    // The clock is read on every 1024th step only, so a passed deadline can be noticed up to 1023
    // steps late.
    if (!bounded || ++steps % kStepsPerClockReading != 0 || Clock::now() < deadline)
        return false;
    // Restarts the bound, so a run that goes on after this stop gets a full new limit.
    startClock();
    return true;
}

ScriptRun::ScriptRun() {
    // Only the outermost run clears a stale interrupt and starts the clock; nested runs share its
    // deadline.
    if (depth++ == 0) {
        interrupted.store(false);
        startClock();
    }
}

ScriptRun::~ScriptRun() {
    --depth;
}

} // namespace ov::os
