/* ov_timer.h - named stopwatches: one process-wide list of timers, each a name and the
 * clock reading at its start. The clock is the process clock of platform/os: milliseconds
 * of wall time since the process started. Names are compared case-sensitively and cut to
 * 51 characters, on creation and on lookup alike. */
#pragma once

#include "ov_tools_export.h"
#include "tchar.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OV_TIMER_NAME_MAX 51

/* One timer of the list. */
typedef struct ov_TimerNode {
    TCHAR name[OV_TIMER_NAME_MAX + 1];
    int start; /* process clock at the start, milliseconds */
} ov_TimerNode;

/* Starts a timer named name now and appends it to the list (made on first use). A second
 * timer of a name already used is allowed; lookups find the first. 1, or 0 for a NULL name
 * or when memory runs out. */
OV_TLS_API int ov_Timer_create(const TCHAR* name);
/* Seconds since the first timer of that name started, and restarts it. When there is no
 * such timer, one is created and 0.0 returned. */
OV_TLS_API double ov_Timer_reset(const TCHAR* name);
/* Seconds since the first timer of that name started; 0.0 when there is none. */
OV_TLS_API double ov_Timer_check(const TCHAR* name);
/* Seconds since the first timer of that name started, and removes it; 0.0 when there is
 * none. */
OV_TLS_API double ov_Timer_delete(const TCHAR* name);
/* Removes every timer and the list. Returns 1. */
OV_TLS_API int ov_Timer_clearAll(void);

/* -1 when either argument is NULL, otherwise the case-sensitive comparison of the record's
 * name with name (negative, 0 or positive). The comparison the lookups use. */
OV_TLS_API int ov_TimerNode_compare(const void* record, const void* name);
/* Releases a timer record (ov_Free); NULL is ignored. */
OV_TLS_API void ov_TimerNode_delete(void* record);

#ifdef __cplusplus
}
#endif
