/* ending.cpp - the works run as an ending signal ends the process (see os_ending.h). */
#include "os_ending.h"

#include <signal.h>

#include <atomic>

namespace ov::os {

namespace {

/* Works at most: one for each library that gives something back. */
constexpr int kMostWorks = 8;
std::atomic<void (*)()> works[kMostWorks];
/* The signals whose default action ends the process, on which the works run first. */
const int kEndingSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

/* Sets endingSignalHandler on the ending signals whose action is still the default one; a
 * program's own handler, or a signal ignored, stays. */
void watchEndingSignals() {
    for (int signal : kEndingSignals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action = {};
        action.sa_handler = endingSignalHandler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

bool addEndingWork(void (*work)()) {
    static std::atomic<bool> watching{false};
    if (!watching.exchange(true))
        watchEndingSignals();
    for (std::atomic<void (*)()>& slot : works) {
        void (*held)() = nullptr;
        if (slot.compare_exchange_strong(held, work) || held == work)
            return true;
    }
    return false;
}

void runEndingWorks() {
    for (std::atomic<void (*)()>& slot : works)
        if (void (*work)() = slot.load())
            work();
}

void endingSignalHandler(int signal) {
    runEndingWorks();
    /* then the signal's own action: the process ends as it would have */
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

} // namespace ov::os
