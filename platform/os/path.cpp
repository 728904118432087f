/* path.cpp - Windows path names mapped to native paths, the drive table and the current
 * drive and folder (see os_path.h). */
#include "os_path.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwctype>
#include <mutex>
#include <vector>

namespace ov::os {

namespace {

const int driveCount = 26;

/* Process-wide path settings. The lock is recursive because the public functions call each
 * other (fullPath reads the current folder, which reads the drive table). */
struct PathState {
    std::recursive_mutex lock;
    std::string roots[driveCount];
    tstring networkNames[driveCount];
    tstring remembered[driveCount]; /* folder that was current on each drive, full name */
    int current = 3;
};

PathState& pathState() {
    static PathState s;
    return s;
}

/* A UNC name starts with its server and share. */
const size_t uncPrefixParts = 2;

bool isSeparator(TCHAR c) {
    return c == _T('\\') || c == _T('/');
}

/* 0..25 for a drive letter, -1 otherwise. */
int driveIndex(TCHAR c) {
    if (c >= _T('A') && c <= _T('Z'))
        return c - _T('A');
    if (c >= _T('a') && c <= _T('z'))
        return c - _T('a');
    return -1;
}

TCHAR driveLetter(int index) {
    return static_cast<TCHAR>(_T('A') + index);
}

/* Splits text at separators into its non-empty components. */
std::vector<tstring> splitComponents(const tstring& text) {
    std::vector<tstring> parts;
    tstring part;
    for (TCHAR c : text) {
        if (isSeparator(c)) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

/* A full Windows name taken apart: "C:" or "\\server\share", then its folders. */
struct FullName {
    tstring prefix;
    std::vector<tstring> parts;
    bool trailing = false;
};

/* Splits a name that is already full: a drive name "X:\..." or a UNC name. */
FullName splitFull(const tstring& full) {
    FullName name;
    if (full.size() >= 2 && isSeparator(full[0]) && isSeparator(full[1])) {
        std::vector<tstring> parts = splitComponents(full.substr(2));
        name.prefix = _T("\\\\");
        for (size_t i = 0; i < parts.size(); i++) {
            if (i < uncPrefixParts)
                name.prefix += (i ? _T("\\") : _T("")) + parts[i];
            else
                name.parts.push_back(parts[i]);
        }
    } else {
        name.prefix = full.substr(0, 2);
        name.parts = splitComponents(full.substr(2));
    }
    return name;
}

tstring joinFull(const FullName& name) {
    tstring out = name.prefix;
    bool unc = out.size() > 2 && isSeparator(out[0]);
    if (!unc || !name.parts.empty())
        out += _T('\\');
    for (size_t i = 0; i < name.parts.size(); i++) {
        if (i)
            out += _T('\\');
        out += name.parts[i];
    }
    if (name.trailing && !name.parts.empty())
        out += _T('\\');
    else if (name.trailing && unc)
        out += _T('\\');
    return out;
}

bool exists(const std::string& native) {
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

/* The entry of folder whose name equals name without regard to case; the smallest such name
 * in byte order when several do, so the choice does not depend on the listing order. */
bool findIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::wstring wanted = fromUtf8(name);
    bool any = false;
    while (struct dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (!equalIgnoringCase(fromUtf8(candidate), wanted))
            continue;
        if (!any || candidate < *found)
            *found = candidate;
        any = true;
    }
    closedir(dir);
    return any;
}

/* Appends the components to a native folder, each in the case found on the disk where the
 * exact name does not exist. After the first component that exists in no case, the rest is
 * appended as written. */
std::string resolveComponents(std::string folder, const std::vector<tstring>& parts) {
    bool searching = true;
    for (const tstring& part : parts) {
        std::string name = toDisk(part);
        std::string base = folder == "/" ? folder : folder + "/";
        if (searching && !exists(base + name)) {
            std::string found;
            if (findIgnoringCase(folder, name, &found))
                name = found;
            else
                searching = false;
        }
        folder = base + name;
    }
    return folder;
}

/* The native root of a drive index without the table lock. */
std::string rootOf(PathState& s, int index) {
    return s.roots[index].empty() ? std::string("/") : s.roots[index];
}

/* True when native lies in folder (at a component boundary); *rest gets what follows. */
bool holds(const std::string& folder, const std::string& native, std::string* rest) {
    if (folder == "/") {
        *rest = native.substr(1);
        return true;
    }
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    if (native.compare(0, f.size(), f) != 0)
        return false;
    if (native.size() == f.size()) {
        rest->clear();
        return true;
    }
    if (native[f.size()] != '/')
        return false;
    *rest = native.substr(f.size() + 1);
    return true;
}

std::string nativeFolderOfProcess() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        if (getcwd(buf.data(), buf.size()))
            return buf.data();
        if (errno != ERANGE)
            return std::string();
        buf.resize(buf.size() * 2);
    }
}

/* The Windows name of a native absolute path; see windowsPath. With preferCurrent the
 * current drive is taken whenever it holds the path, as for the current folder. */
tstring windowsNameOf(PathState& s, const std::string& native, bool preferCurrent) {
    int best = -1;
    size_t bestDepth = 0;
    std::string bestRest;
    /* Among drives of equal depth the current one wins, then C to Z, then A and B. */
    int order[driveCount + 1];
    order[0] = s.current - 1;
    for (int k = 0; k < driveCount; k++)
        order[k + 1] = (k + 2) % driveCount;
    for (int i : order) {
        std::string root = rootOf(s, i);
        std::string rest;
        bool inside = holds(root, native, &rest);
        if (!inside) {
            char real[PATH_MAX];
            if (realpath(root.c_str(), real))
                inside = holds(real, native, &rest), root = real;
        }
        if (!inside)
            continue;
        size_t depth = root == "/" ? 0 : root.size();
        if (preferCurrent && i == s.current - 1) {
            best = i;
            bestRest = rest;
            break;
        }
        if (best < 0 || depth > bestDepth) {
            best = i;
            bestDepth = depth;
            bestRest = rest;
        }
    }
    tstring out;
    if (best >= 0) {
        out += driveLetter(best);
        out += _T(':');
    }
    out += _T('\\');
    for (TCHAR c : fromDisk(best < 0 ? native.substr(1) : bestRest))
        out += c == _T('/') ? _T('\\') : c;
    while (out.size() > 3 && out.back() == _T('\\'))
        out.pop_back();
    return out;
}

tstring currentFolderLocked(PathState& s) {
    std::string native = nativeFolderOfProcess();
    if (native.empty())
        return tstring();
    return windowsNameOf(s, native, true);
}

/* The folder a drive-relative name "X:name" starts from. */
tstring driveFolder(PathState& s, int index) {
    if (index == s.current - 1)
        return currentFolderLocked(s);
    if (!s.remembered[index].empty())
        return s.remembered[index];
    tstring root;
    root += driveLetter(index);
    root += _T(":\\");
    return root;
}

/* A name starting with one '/' is a native absolute path. */
bool isNativeName(const tstring& path) {
    return !path.empty() && path[0] == _T('/') && !(path.size() >= 2 && isSeparator(path[1]));
}

/* The components of a native absolute name with "." and ".." removed. */
std::vector<tstring> nativeComponents(const tstring& path) {
    std::vector<tstring> parts;
    for (const tstring& part : splitComponents(path)) {
        if (part == _T("..")) {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != _T(".")) {
            parts.push_back(part);
        }
    }
    return parts;
}

tstring fullPathLocked(PathState& s, const tstring& path) {
    if (path.empty())
        return tstring();
    if (isNativeName(path)) {
        std::string native;
        for (const tstring& part : nativeComponents(path))
            native += "/" + toDisk(part);
        tstring full = windowsNameOf(s, native.empty() ? "/" : native, false);
        if (isSeparator(path.back()) && full.back() != _T('\\'))
            full += _T('\\');
        return full;
    }
    tstring base, rest;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        /* UNC: already full, but only with its server and share ("\\", "\\server" name
           nothing). */
        if (splitComponents(path).size() < uncPrefixParts) {
            errno = ENOENT;
            return tstring();
        }
        base = path;
    } else if (path.size() >= 2 && path[1] == _T(':') && driveIndex(path[0]) >= 0) {
        if (path.size() >= 3 && isSeparator(path[2]))
            base = path.substr(0, 2) + _T("\\"), rest = path.substr(3);
        else
            base = driveFolder(s, driveIndex(path[0])), rest = path.substr(2);
    } else if (isSeparator(path[0])) {
        base += driveLetter(s.current - 1);
        base += _T(":\\");
        rest = path.substr(1);
    } else {
        base = currentFolderLocked(s);
        if (base.empty())
            return base;
        rest = path;
    }
    FullName name = splitFull(base);
    std::vector<tstring> parts = name.parts;
    for (const tstring& part : splitComponents(rest))
        parts.push_back(part);
    name.parts.clear();
    for (const tstring& part : parts) {
        if (part == _T("."))
            continue;
        if (part == _T("..")) {
            if (!name.parts.empty())
                name.parts.pop_back();
            continue;
        }
        name.parts.push_back(part);
    }
    name.trailing = isSeparator(path.back());
    return joinFull(name);
}

/* The native path of a Windows name and the drive it went through (-1 when none). */
std::string nativePathLocked(PathState& s, const tstring& path, int* drive) {
    if (isNativeName(path)) {
        std::string native = resolveComponents("/", nativeComponents(path));
        if (drive)
            *drive = driveIndex(windowsNameOf(s, native, true)[0]);
        return isSeparator(path.back()) && native != "/" ? native + "/" : native;
    }
    tstring full = fullPathLocked(s, path);
    if (full.empty()) {
        errno = ENOENT;
        return std::string();
    }
    FullName name = splitFull(full);
    int index = -1;
    if (isSeparator(name.prefix[0])) {
        std::wstring unc = fromUtf8(toDisk(name.prefix));
        for (int i = 0; i < driveCount && index < 0; i++)
            if (!s.networkNames[i].empty() &&
                equalIgnoringCase(fromUtf8(toDisk(s.networkNames[i])), unc))
                index = i;
        if (index < 0) {
            errno = ENOENT;
            return std::string();
        }
    } else {
        index = driveIndex(name.prefix[0]);
        if (index < 0) {
            errno = ENOENT;
            return std::string();
        }
    }
    if (drive)
        *drive = index;
    std::string native = resolveComponents(rootOf(s, index), name.parts);
    if (name.trailing && !name.parts.empty())
        native += '/';
    return native;
}

} // namespace

std::string resolveNative(const std::string& nativePath) {
    if (nativePath.empty() || nativePath[0] != '/' || exists(nativePath))
        return nativePath;
    std::vector<tstring> parts;
    size_t start = 1;
    while (start <= nativePath.size()) {
        size_t end = nativePath.find('/', start);
        if (end == std::string::npos)
            end = nativePath.size();
        if (end > start)
            parts.push_back(fromDisk(nativePath.substr(start, end - start)));
        start = end + 1;
    }
    return resolveComponents("/", parts);
}

bool setDriveRoot(TCHAR drive, const std::string& nativeFolder) {
    int index = driveIndex(drive);
    if (index < 0 || (!nativeFolder.empty() && nativeFolder[0] != '/'))
        return false;
    std::string folder = nativeFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.roots[index] = folder;
    return true;
}

std::string driveRoot(TCHAR drive) {
    int index = driveIndex(drive);
    if (index < 0)
        return std::string();
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return rootOf(s, index);
}

bool setDriveNetworkName(TCHAR drive, const tstring& networkName) {
    int index = driveIndex(drive);
    if (index < 0)
        return false;
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.networkNames[index] = networkName;
    return true;
}

tstring driveNetworkName(TCHAR drive) {
    int index = driveIndex(drive);
    if (index < 0)
        return tstring();
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.networkNames[index];
}

int currentDrive() {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.current;
}

bool setCurrentDrive(int drive) {
    if (drive < 1 || drive > driveCount) {
        errno = EINVAL;
        return false;
    }
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (drive == s.current)
        return true;
    tstring target = driveFolder(s, drive - 1);
    tstring leaving = currentFolderLocked(s);
    std::string native = nativePathLocked(s, target, NULL);
    if (native.empty() || chdir(native.c_str()) != 0)
        return false;
    s.remembered[s.current - 1] = leaving;
    s.remembered[drive - 1] = target;
    s.current = drive;
    return true;
}

tstring fullPath(const tstring& path) {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return fullPathLocked(s, path);
}

std::string nativePath(const tstring& path) {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return nativePathLocked(s, path, NULL);
}

tstring fullPathIn(const tstring& folder, const tstring& name) {
    bool relative =
        !name.empty() && !isSeparator(name[0]) && !(name.size() >= 2 && name[1] == _T(':'));
    return fullPath(relative ? folder + _T("\\") + name : name.empty() ? folder : name);
}

tstring windowsPath(const std::string& nativePath) {
    if (nativePath.empty() || nativePath[0] != '/')
        return tstring();
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return windowsNameOf(s, nativePath, false);
}

tstring currentFolder() {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return currentFolderLocked(s);
}

bool setCurrentFolder(const tstring& path) {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    int drive = -1;
    std::string native = nativePathLocked(s, path, &drive);
    if (native.empty() || chdir(native.c_str()) != 0)
        return false;
    if (drive >= 0) {
        s.current = drive + 1;
        s.remembered[drive] = currentFolderLocked(s);
    }
    return true;
}

void resetPaths() {
    PathState& s = pathState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    for (int i = 0; i < driveCount; i++) {
        s.roots[i].clear();
        s.networkNames[i].clear();
        s.remembered[i].clear();
    }
    s.current = 3;
}

} // namespace ov::os
