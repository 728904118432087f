/* opm_code.h - which module's code a property runs: private to the property manager's
 * library. */
#pragma once

#include <dlfcn.h>

#include "opm_dynprop.h"

namespace ovopm {

/* True when the property was made by the module mapped at base: its table of virtual
 * functions lies in that module's file. */
inline bool madeByModule(IDynamicProperty* property, const void* base) {
    Dl_info info;
    const void* table = *reinterpret_cast<void* const*>(property);
    return dladdr(table, &info) != 0 && info.dli_fbase == base;
}

} // namespace ovopm
