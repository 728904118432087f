/* os_ending.h - what the process gives back when a signal ends it: SIGHUP (a closed terminal),
 * SIGTERM (a kill), SIGINT (an interrupt) and SIGQUIT. Libraries of the process register
 * works that give back what would otherwise outlive it (a save's temporary file, the room a
 * table writer holds past its file's end), each async-signal safe. The first work registered
 * sets endingSignalHandler on those of the signals whose action is still the default one; a
 * program that handles ending signals itself calls runEndingWorks from its handler, and may
 * take over a signal whose handler is endingSignalHandler as one at its default action. */
#pragma once

#include "os_export.h"

namespace ov::os {

/* Registers a work, run once for each ending signal that ends the process (the same work
 * registered again is run once). False when the room for works is taken (the work is then
 * never run). Safe from several threads. */
OV_OS_API bool addEndingWork(void (*work)());
/* Runs the registered works; async-signal safe. */
OV_OS_API void runEndingWorks();
/* Runs the works, then ends the process by the signal's default action. */
OV_OS_API void endingSignalHandler(int signal);

} // namespace ov::os
