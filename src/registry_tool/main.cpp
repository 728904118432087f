/* main.cpp - ovreg: registers or unregisters the registry scripts (or, with /T, the type
 * libraries) of the libraries named on its command line, each argument taken as given (a
 * path may hold blanks and quotes). Exits with 1 when any library failed, after naming each
 * such library, and with 0 otherwise. Without a registry file to keep the changes in, or with
 * one that cannot be read whole, it changes nothing and exits with 1, saying why. */
#include <stdio.h>

#include "os_registry.h"
#include "ovreg.h"

using ov::os::tstring;

int main(int argc, char** argv) {
    OvRegOptions options;
    tstring messages;
    std::vector<tstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(ov::os::fromDisk(argv[i]));
    ov_Reg_readTokens(arguments, &options, &messages);
    fputs(ov::os::toDisk(messages).c_str(), stdout);
    if (!options.libraries.empty()) {
        if (ov::os::registryFile().empty()) {
            fputs("Error - No registry file: set OV_REGISTRY_FILE to the registry file, or run "
                  "the ovreg of an installation (registry.txt beside its bin folder).\n",
                  stdout);
            return 1;
        }
        const std::string problem = ov::os::registryProblem();
        if (!problem.empty()) {
            fputs(("Error - The registry file cannot be read whole, so it is left as it is: " +
                   problem + "\n")
                      .c_str(),
                  stdout);
            return 1;
        }
    }
    std::vector<tstring> failed;
    for (const tstring& library : options.libraries)
        if (!ov_Reg_processLibrary(options, library))
            failed.push_back(library);
    for (const tstring& library : failed)
        fputs(ov::os::toDisk(_T("Error - Library failed :") + library + _T("\n")).c_str(), stdout);
    return failed.empty() ? 0 : 1;
}
