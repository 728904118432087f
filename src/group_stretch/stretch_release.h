/* stretch_release.h - private: the host releases the stretch filter works in. */
#pragma once

#include <tchar.h>

namespace ovstretch {

/* True for host release 16.2 and later, except the 16.2 build whose _vernum reads
 * "Z.54.10" (null vernum: not that build). */
bool acceptsRelease(int major, int minor, const TCHAR* vernum);
/* The release of the running host, from its system variables ACADVER ("major.minor...")
 * and _VERNUM; false when they cannot be read. */
bool hostAccepted();

} // namespace ovstretch
