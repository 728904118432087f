/* rx_internal.h - helpers shared by the runtime-class sources of the host core (not
 * installed for modules). */
#pragma once

#include <string>

#include "tchar.h"

namespace ovrx {

typedef std::basic_string<TCHAR> tstring;

/* A new[] copy of a text; null for null. */
TCHAR* duplicate(const TCHAR* text);
/* The handle of the module whose entry point is running kInitAppMsg, or null. */
void* moduleBeingInitialised();
/* The handle of the module whose entry point is running kUnloadAppMsg, or null: a class
 * another module registered is not its to delete. */
void* moduleBeingUnloaded();
/* Notes that the module being initialised asked to register a class name that another
 * module's class holds: the linker refuses that module once its initialisation ends. */
void noteClassHeldElsewhere(const TCHAR* className);

} // namespace ovrx
