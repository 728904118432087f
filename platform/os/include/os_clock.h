/* os_clock.h - the process clock: milliseconds of wall time since the process started, as
 * the C runtime's clock reads on Windows. Tests can put their own clock in its place. */
#pragma once

#include "os_export.h"

namespace ov::os {

/* Milliseconds since the process started (since this library was loaded, which is at the
 * start of every program of the product). Never decreases. */
OV_OS_API long processMilliseconds();

/* Test hook: processMilliseconds answers clock() from now on; NULL restores the wall clock. */
OV_OS_API void setProcessClock(long (*clock)());

} // namespace ov::os
