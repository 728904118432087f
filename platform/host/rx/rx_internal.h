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

/* Tells whether objects of classes registered by a module are still alive (the database
 * layer installs it), so that the linker does not release code those objects run. */
typedef bool (*ObjectsOfModule)(void* module);
void setObjectsOfModuleCheck(ObjectsOfModule check);

} // namespace ovrx
