/* findfile.cpp - acedFindFile: a file name looked up as given, then in the current folder,
 * the drawing's folder (DWGPREFIX) and the host's support path (support.cpp); the same for
 * the names typed at the file prompts of commands, their extension added to a name without
 * one; and the reading of the text files found so (scripts, Lisp files). Names are Windows names:
 * files are found through the platform's path rules (drive letters, names without regard to case),
 * and the name answered keeps the case the caller and the support path gave it. */
#include <cstdlib>
#include <sys/stat.h>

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

/* The first of the places acedFindFile looks in that holds the file: the name as given, then,
 * for a name without a folder, the drawing's folder and the support folders; empty for none.
 * onSupportPath tells that it was found in a support folder. */
tstring firstFile(const tstring& name, bool& onSupportPath) {
    const tstring file = systemPath(name);
    onSupportPath = false;
    if (file.empty())
        return tstring();
    if (isFile(file))
        return file;
    if (file.find_first_of(_T("/:")) != tstring::npos)
        return tstring();
    resbuf prefix{};
    if (acedGetVar(_T("DWGPREFIX"), &prefix) == RTNORM) {
        const tstring beside = joined(prefix.resval.rstring, file);
        free(prefix.resval.rstring);
        if (isFile(beside))
            return beside;
    }
    onSupportPath = true;
    for (const tstring& folder : hosted::supportFolders())
        if (isFile(joined(folder, file)))
            return joined(folder, file);
    onSupportPath = false;
    return tstring();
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

bool hasExtension(const tstring& name) {
    const size_t slash = name.find_last_of(_T("/\\"));
    return name.find(_T('.'), slash == tstring::npos ? 0 : slash + 1) != tstring::npos;
}

bool findNamedFile(tstring& name, const TCHAR* extension, tstring& found, bool* onSupportPath) {
    if (!name.empty() && !hasExtension(name))
        name += extension;
    bool support = false;
    found = firstFile(name, support);
    if (onSupportPath)
        *onSupportPath = support;
    return !found.empty();
}

} // namespace hosted

int acedFindFile(const TCHAR* name, TCHAR* result, size_t length) {
    if (!name || !*name || !result || length == 0)
        return RTERROR;
    bool onSupportPath = false;
    const tstring path = firstFile(name, onSupportPath);
    if (path.empty() || path.size() >= length) // none, or the caller's buffer cannot hold it
        return RTERROR;
    path.copy(result, path.size());
    result[path.size()] = 0;
    return RTNORM;
}

int acedFindFile(const TCHAR* name, TCHAR* result) {
    return acedFindFile(name, result, 260);
}
