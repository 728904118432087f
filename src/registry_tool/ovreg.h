/* ovreg.h - the registry-script tool: reads its command line and registers or unregisters
 * the registry scripts or the type library of each library named on it. */
#pragma once

#include <vector>

#include "os_text.h"

/* What the command line asks for. */
struct OvRegOptions {
    ov::os::tstring registryKey;  /* /A: the value of %ACADREGISTRYKEY% */
    ov::os::tstring installDir;   /* /I: the value of %INSTALLDIR% */
    ov::os::tstring resourceType; /* /R: the scripts' resource type; empty means "REGISTRY" */
    bool typeLibrary = false;     /* /T: the libraries' type libraries instead of scripts */
    bool unregister = false;      /* /U: unregister instead of register */
    std::vector<ov::os::tstring> libraries; /* the other tokens, in their order */
};

/* Reads the arguments (tokens) into *options (options anywhere among the libraries, letters in
 * either case, "/" or "-" alone ignored). An empty argument ends the command line: the tokens
 * after it are not looked at. A token that begins with "/" but names an existing file, or is
 * a path whose first folder's name is longer than one letter ("/opt/x/lib.so"), is a library
 * name. Each token of an unknown option letter adds the line "Unrecognized argument :<token>"
 * to *messages; the other tokens still take effect. */
void ov_Reg_readTokens(const std::vector<ov::os::tstring>& tokens, OvRegOptions* options,
                       ov::os::tstring* messages);

/* Registers or unregisters one library as the options say, printing each problem on
 * standard output. True when it all went through; false when the library is not found or
 * cannot be loaded, its type library cannot be (un)registered, it has no script of the
 * type, or the registrar refused one of its scripts. */
bool ov_Reg_processLibrary(const OvRegOptions& options, const ov::os::tstring& library);
