/* selset_internal.h - private: selecting into a new selection-set wrapper. */
#pragma once

#include "ov_cadselset.h"

namespace ovcad {

/* acedSSGet with the arguments; a wrapper of the set when it has members, else null (an
 * empty host set is freed at once). */
ov_CADSelSet* selectSet(const TCHAR* mode, const void* first, const void* second,
                        const resbuf* filter);

} // namespace ovcad
