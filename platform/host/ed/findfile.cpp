/* findfile.cpp - acedFindFile: a file name looked up as given, then in the current folder,
 * the drawing's folder (DWGPREFIX) and the host's support path (support.cpp); and the reading
 * of the text files found so (scripts, Lisp files). Names are Windows names: files are found
 * through the platform's path rules (drive letters, names without regard to case), and the
 * name answered keeps the case the caller and the support path gave it. */
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "ed_api.h"
#include "ed_host.h"
#include "ed_input.h"
#include "os_path.h"
#include "os_text.h"
#include "os_wholefile.h"

using hosted::tstring;

namespace {

// The largest script or Lisp file read: far above any real one, so a wrong file (a drawing,
// a device) is refused instead of filling the memory.
const size_t kMaxTextFileBytes = size_t(64) * 1024 * 1024;

// The name with Windows separators made the system's.
tstring systemPath(tstring path) {
    for (TCHAR& c : path)
        if (c == _T('\\'))
            c = _T('/');
    return path;
}

bool isFile(const tstring& path) {
    struct stat info;
    const std::string native = ov::os::nativePath(path);
    return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

tstring joined(const tstring& folder, const tstring& name) {
    tstring path = systemPath(folder);
    if (!path.empty() && path.back() != _T('/'))
        path += _T('/');
    return path + name;
}

} // namespace

namespace hosted {

bool readTextFile(const tstring& path, tstring& text) {
    std::string bytes;
    if (!isFile(path) ||
        !ov::os::readWholeFile(ov::os::nativePath(path), &bytes, kMaxTextFileBytes))
        return false;
    text = ov::os::fromDisk(bytes);
    return true;
}

} // namespace hosted

int acedFindFile(const TCHAR* name, TCHAR* result, size_t length) {
    if (!name || !*name || !result || length == 0)
        return RTERROR;
    tstring file = systemPath(name);
    std::vector<tstring> candidates{file};
    if (file.find_first_of(_T("/:")) == tstring::npos) {
        resbuf prefix{};
        if (acedGetVar(_T("DWGPREFIX"), &prefix) == RTNORM) {
            candidates.push_back(joined(prefix.resval.rstring, file));
            free(prefix.resval.rstring);
        }
        for (const tstring& folder : hosted::supportFolders())
            candidates.push_back(joined(folder, file));
    }
    for (const tstring& path : candidates)
        if (isFile(path)) {
            if (path.size() >= length)
                return RTERROR; // the caller's buffer cannot hold the answer
            path.copy(result, path.size());
            result[path.size()] = 0;
            return RTNORM;
        }
    return RTERROR;
}

int acedFindFile(const TCHAR* name, TCHAR* result) {
    return acedFindFile(name, result, 260);
}
