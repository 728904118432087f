/* guarded_copy.h - copies to and from a shared mapping of a file that another program may
 * shorten meanwhile: touching a page past the file's new end raises SIGBUS, which ends the
 * copy with a failure instead of the process. Internal to the engine. */
#pragma once

#include <cstddef>

namespace ov::xbase {

/* Copies size bytes from from to to (either may lie in a file's mapping); false, the copy
 * cut short, when a page of the mapping lay past the end of its file. A SIGBUS raised
 * outside such a copy goes on to the handler that was set before, or ends the process as it
 * would have. */
bool guardedCopy(void* to, const void* from, size_t size);

} // namespace ov::xbase
