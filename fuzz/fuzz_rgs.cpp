/* fuzz_rgs.cpp - fuzzes the registrar: the input is a registry script, registered and then
 * unregistered in a registry kept in memory, with the replacement values the registry tool
 * gives. */
#include "os_registrar.h"
#include "os_registry.h"
#include "os_text.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ov::os::RegistrarReplacements replacements = {
        {_T("MODULE"), _T("C:\\ov\\bin\\ov_tools.so")},
        {_T("ACADREGISTRYKEY"), _T("Software\\Host\\R18.0")},
        {_T("INSTALLDIR"), _T("C:\\ov")}};
    ov::os::tstring script =
        ov::os::fromDisk(std::string(reinterpret_cast<const char*>(data), size));
    ov::os::tstring error;
    ov::os::resetRegistry();
    ov::os::setRegistryFile(std::string());
    if (ov::os::applyRegistryScript(script, replacements, ov::os::RegistrarAction::Register,
                                    &error))
        ov::os::applyRegistryScript(script, replacements, ov::os::RegistrarAction::Unregister,
                                    &error);
    ov::os::resetRegistry();
    return 0;
}
