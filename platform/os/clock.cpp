/* clock.cpp - the process clock (see os_clock.h). */
#include "os_clock.h"

#include <atomic>
#include <chrono>

namespace ov::os {

namespace {

/* Set when the library is loaded. */
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
std::atomic<long (*)()> replacement{nullptr};

} // namespace

long processMilliseconds() {
    if (long (*clock)() = replacement.load())
        return clock();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - processStart)
                                 .count());
}

void setProcessClock(long (*clock)()) {
    replacement.store(clock);
}

} // namespace ov::os
