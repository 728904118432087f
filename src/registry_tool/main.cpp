/* main.cpp - ovreg: registers or unregisters the registry scripts (or, with /T, the type
 * libraries) of the libraries named on its command line. Exits with 1 when any library
 * failed, after naming each such library, and with 0 otherwise. */
#include <stdio.h>

#include "os_process.h"
#include "ovreg.h"

using ov::os::tstring;

int main() {
    OvRegOptions options;
    tstring messages;
    ov_Reg_readTokens(ov_Reg_tokenize(GetCommandLine()), &options, &messages);
    fputs(ov::os::toDisk(messages).c_str(), stdout);
    std::vector<tstring> failed;
    for (const tstring& library : options.libraries)
        if (!ov_Reg_processLibrary(options, library))
            failed.push_back(library);
    for (const tstring& library : failed)
        fputs(ov::os::toDisk(_T("Error - Library failed :") + library + _T("\n")).c_str(), stdout);
    return failed.empty() ? 0 : 1;
}
