/* entity_module.cpp - loading the entity module into the fuzz harness's host. */
#include "entity_module.h"

#include <cstdio>
#include <cstdlib>

#include "harness_input.h"
#include "os_path.h"
#include "rx_host.h"
#include "rx_linker.h"

namespace ovfuzz {

namespace {
void discard(const TCHAR*) {}
} // namespace

void loadEntityModule() {
    ovrx_setPrinter(discard); // the module's greeting and the readers' complaints
    std::string module = programFolder() + "/ov_custdb.dbx";
    if (!acrxLoadModule(ov::os::windowsPath(module).c_str(), false)) {
        std::fprintf(stderr, "fuzz: cannot load %s\n", module.c_str());
        std::abort();
    }
}

} // namespace ovfuzz
