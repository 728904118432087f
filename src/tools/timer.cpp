/* timer.cpp - named stopwatches (see ov_timer.h). */
#include "ov_timer.h"

#include "at_unload.h"
#include "os_clock.h"
#include "ov_lnklist.h"
#include "ov_mem.h"
#include "ov_str.h"

/* The process-wide list of ov_TimerNode records; NULL until the first timer. */
static ov_LnkList* timers = NULL;

static int now() {
    return static_cast<int>(static_cast<unsigned int>(ov::os::processMilliseconds()));
}

/* The clock is kept in 32 bits: the difference is taken modulo 2^32, so that it stays right
 * across a wrap of the counter. */
static double secondsBetween(int start, int end) {
    return static_cast<int>(static_cast<unsigned int>(end) - static_cast<unsigned int>(start)) /
           1000.0;
}

static double secondsSince(const ov_TimerNode* timer) {
    return secondsBetween(timer->start, now());
}

/* The first timer named name (cut as stored names are), left current; NULL when there is
 * none. */
static ov_TimerNode* findTimer(const TCHAR* name) {
    if (!timers || !name)
        return NULL;
    TCHAR key[OV_TIMER_NAME_MAX + 1];
    ov_Str_ncpy(key, name, OV_TIMER_NAME_MAX);
    return static_cast<ov_TimerNode*>(ov_LnkList_search(timers, key, ov_TimerNode_compare));
}

int ov_TimerNode_compare(const void* record, const void* name) {
    if (!record || !name)
        return -1;
    return _tcscmp(static_cast<const ov_TimerNode*>(record)->name, static_cast<const TCHAR*>(name));
}

int ov_Timer_create(const TCHAR* name) {
    if (!name)
        return 0;
    if (!timers && !(timers = ov_LnkList_create(NULL)))
        return 0;
    ov_TimerNode* timer = static_cast<ov_TimerNode*>(ov_Malloc(sizeof(ov_TimerNode)));
    if (!timer)
        return 0;
    ov_Str_ncpy(timer->name, name, OV_TIMER_NAME_MAX);
    timer->start = now();
    if (!ov_LnkList_insEnd(timers, timer)) {
        ov_TimerNode_delete(timer);
        return 0;
    }
    return 1;
}

double ov_Timer_reset(const TCHAR* name) {
    ov_TimerNode* timer = findTimer(name);
    if (!timer) {
        ov_Timer_create(name);
        return 0.0;
    }
    int restart = now();
    double seconds = secondsBetween(timer->start, restart);
    timer->start = restart;
    return seconds;
}

double ov_Timer_check(const TCHAR* name) {
    ov_TimerNode* timer = findTimer(name);
    return timer ? secondsSince(timer) : 0.0;
}

double ov_Timer_delete(const TCHAR* name) {
    ov_TimerNode* timer = findTimer(name);
    if (!timer)
        return 0.0;
    double seconds = secondsSince(timer);
    ov_LnkList_delCurr(timers, ov_TimerNode_delete);
    return seconds;
}

int ov_Timer_clearAll(void) {
    ov_LnkList_destroy(timers, ov_TimerNode_delete);
    timers = NULL;
    return 1;
}

/* The timers go with the library. */
static const AtUnload clearTimers([] { ov_Timer_clearAll(); });
