/* os_interrupt.h - stopping a running script: an interrupt request (Ctrl-C at the host's
 * terminal) and a bound on how long one script run may take.
 *
 * The script engines (Lisp, BASIC) mark each run with a ScriptRun and ask
 * scriptStopRequested() between their steps; when it answers true they end the run with
 * their cancel error. Runs nest (Lisp that runs a command that runs Lisp): the outermost
 * run forgets earlier interrupt requests and starts the clock. */
#pragma once

#include "os_export.h"

namespace ov::os {

/* Asks the script being run to stop. Safe to call from a signal handler. */
OV_OS_API void interruptScript();

/* True when an interrupt was requested, for a wait outside the script engines (a lock held by
 * another process) to end on. Within a script run the request stays for the script to stop
 * at; outside one it is taken. */
OV_OS_API bool interruptRequested();

/* The longest one outermost script run may take, in seconds; 0 (the default) for no bound.
 * Negative values count as 0. Takes effect at the next outermost run. */
OV_OS_API void setScriptTimeLimit(double seconds);
OV_OS_API double scriptTimeLimit();

/* True when the running script must stop: an interrupt was requested, or the run's time is
 * up. Answers true once per request, so that an error handler the engine calls afterwards
 * may run; when the time was up the clock starts again for what follows. False outside a
 * run. Cheap enough to call at every step: the clock is read once in many calls. */
OV_OS_API bool scriptStopRequested();

/* Marks a script run for its scope. */
class OV_OS_API ScriptRun {
public:
    ScriptRun();
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
};

} // namespace ov::os
