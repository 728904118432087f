/* rx_host.h - settings and hooks of the host core that the console host and tests use:
 * the fatal-stop handler, the command-line writer, the module search path and resets. */
#pragma once

#include "rx_linker.h"

/* Called by acrx_abort with its formatted message. A handler that returns lets the process
 * end as without one; tests throw from it. Null restores the default. */
typedef void (*OvRxAbortHandler)(const TCHAR* message);
OV_HOST_API void ovrx_setAbortHandler(OvRxAbortHandler handler);

/* Where the host writes command-line text (default: standard output). Null restores the
 * default; a new printer starts at the start of a line. */
typedef void (*OvRxPrinter)(const TCHAR* text);
OV_HOST_API void ovrx_setPrinter(OvRxPrinter printer);
/* Writes the host's own text to the command line through the current printer: a prompt or a
 * message, which starts a line of its own. When the last character written to the command
 * line was no line end (a program's output, as (princ "abc"), left the line open), a line end
 * goes first, unless the text starts with one. */
OV_HOST_API void ovrx_print(const TCHAR* text);
/* Writes text that goes on where the command line stands: a program's output (Lisp's princ
 * and prompt, acutPrintf, acedPrompt), an answer echoed after its prompt, "*Cancel*". */
OV_HOST_API void ovrx_printOn(const TCHAR* text);
/* Ends the line the text written last left open, if any (before the command prompt). */
OV_HOST_API void ovrx_endLine();
/* Notes that the command line stands at the start of a line after text shown past the
 * printer (a line typed at the terminal, which its line editor ended). */
OV_HOST_API void ovrx_lineEnded();

/* Lists the host holds while a Lisp call that handed them out is in progress (the argument
 * list of an application's function): acutRelRb frees no held item (it stops at the first
 * one), so an application that releases its arguments cannot free them under the host.
 * Holding marks every item of the list; unholding clears the marks again. */
OV_HOST_API void ovrx_holdList(const resbuf* list);
OV_HOST_API void ovrx_unholdList(const resbuf* list);

/* The folder searched for module file names without a path; null or empty restores the
 * default (the folder of the host library). */
OV_HOST_API void ovrx_setModulePath(const TCHAR* folder);

/* Called after an application's initialisation succeeded, so that the drawing layer can
 * send it its drawing-load messages. */
typedef void (*OvRxAppLoadedHook)(AcRxEntryPointFunc entryPoint, void* appId);
OV_HOST_API void ovrx_setAppLoadedHook(OvRxAppLoadedHook hook);

/* Called as the loading of a module begins (true) and as it ends (false), around its
 * initialisation and the drawing messages it is sent, once for a load that loads further
 * modules, so that the drawing layer can keep what the load sets up from counting as the
 * user's change. Null removes it. */
typedef void (*OvRxLoadScopeHook)(bool begins);
OV_HOST_API void ovrx_setLoadScopeHook(OvRxLoadScopeHook hook);

/* Called with an application's entry point just before its module is released, so that the
 * host's other parts forget what the application left with them (its Lisp functions). Hooks
 * add up; null is ignored. */
typedef void (*OvRxAppReleasedHook)(AcRxEntryPointFunc entryPoint);
OV_HOST_API void ovrx_addAppReleasedHook(OvRxAppReleasedHook hook);
/* Takes a hook added above away again (the library that added it unloads); a hook not
 * added is ignored. */
OV_HOST_API void ovrx_removeAppReleasedHook(OvRxAppReleasedHook hook);

/* Tells whether something of the host still runs or holds code of an application's module
 * (its handle, and base, the address its file is mapped at), so that the dynamic linker does
 * not release it: objects of its classes, properties a palette shows. Checks add up; null
 * is ignored. */
typedef bool (*OvRxModuleInUse)(void* module, const void* base);
OV_HOST_API void ovrx_addModuleInUseCheck(OvRxModuleInUse check);
/* Takes a check added above away again (the library that added it unloads). */
OV_HOST_API void ovrx_removeModuleInUseCheck(OvRxModuleInUse check);

/* Unloads every application that is not locked and not in use, latest first, and
 * removes the services that are left over from unloaded modules. Used between tests and at
 * host exit. */
OV_HOST_API void ovrx_unloadAll();
