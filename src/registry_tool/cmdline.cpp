/* cmdline.cpp - the tool's command line: its options (see ovreg.h). */
#include "ovreg.h"

#include <sys/stat.h>

#include "os_path.h"

using ov::os::tstring;

namespace {

/* An option letter in upper case (option letters are ASCII). */
TCHAR upper(TCHAR c) {
    return c >= _T('a') && c <= _T('z') ? static_cast<TCHAR>(c - _T('a') + _T('A')) : c;
}

/* True for a token that starts like an option but is a path of this system: a file that
 * exists, or a path whose first folder has a name longer than an option letter
 * ("/opt/plant/lib.so"; an option's own text may hold a slash, as in "/I/opt/plant"). */
bool isPath(const tstring& token) {
    if (token[0] != _T('/'))
        return false;
    struct stat st;
    if (stat(ov::os::nativePath(token).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return true;
    const size_t slash = token.find(_T('/'), 1);
    return slash != tstring::npos && slash > 2;
}

} // namespace

void ov_Reg_readTokens(const std::vector<tstring>& tokens, OvRegOptions* options,
                       tstring* messages) {
    for (const tstring& token : tokens) {
        if (token.empty()) // an empty argument ends the command line
            return;
        if ((token[0] != _T('/') && token[0] != _T('-')) || isPath(token)) {
            options->libraries.push_back(token);
            continue;
        }
        if (token.size() == 1)
            continue;
        const tstring rest = token.substr(2);
        switch (upper(token[1])) {
        case _T('A'):
            options->registryKey = rest;
            break;
        case _T('I'):
            options->installDir = rest;
            break;
        case _T('R'):
            options->resourceType = rest;
            break;
        case _T('T'):
            options->typeLibrary = true;
            break;
        case _T('U'):
            options->unregister = true;
            break;
        default:
            *messages += _T("Unrecognized argument :") + token + _T("\n");
        }
    }
}
