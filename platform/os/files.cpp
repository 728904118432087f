/* files.cpp - file-system operations on Windows path names (see os_files.h). */
#include "os_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os_path.h"
#include "os_wholefile.h"

namespace ov::os {

/* The native path of a name, stat'ed; false when either fails. */
static bool statNative(const tstring& path, std::string* native, struct stat* st) {
    *native = nativePath(path);
    // An empty native path means the name could not be mapped; stat follows symbolic links.
    return !native->empty() && stat(native->c_str(), st) == 0;
}

bool fileStatus(const tstring& path, FileStatus* status) {
    std::string native;
    struct stat st;
    if (!status || !statNative(path, &native, &st))
        return false;
    status->folder = S_ISDIR(st.st_mode);
    status->regular = S_ISREG(st.st_mode);
    // Only the owner's write bit decides read-only, matching the checks in fileAccess and
    // removeFile.
    status->readOnly = (st.st_mode & S_IWUSR) == 0;
    status->size = st.st_size;
    status->modified = st.st_mtime;
    status->accessed = st.st_atime;
    status->changed = st.st_ctime;
    return true;
}

bool setFileTimes(const tstring& path, int64_t accessed, int64_t modified) {
    std::string native = nativePath(path);
    if (native.empty())
        return false;
    struct timespec times[2];
    // Times are set in whole seconds with nanoseconds zeroed; flags 0 means a symbolic link's
    // target is changed.
    times[0].tv_sec = static_cast<time_t>(accessed);
    times[0].tv_nsec = 0;
    times[1].tv_sec = static_cast<time_t>(modified);
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

bool fileAccess(const tstring& path, int mode) {
    int flags;
    switch (mode) {
    case accessExists:
        flags = F_OK;
        break;
    case accessWrite:
        flags = W_OK;
        break;
    case accessRead:
        flags = R_OK;
        break;
    case accessReadWrite:
        flags = R_OK | W_OK;
        break;
    // An unknown mode fails with EINVAL before the path is touched.
    default:
        errno = EINVAL;
        return false;
    }
    std::string native;
    struct stat st;
    if (!statNative(path, &native, &st) || access(native.c_str(), flags) != 0)
        return false;
    /* The read-only attribute holds even for a privileged process, as on Windows. */
    if ((flags & W_OK) && !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool setReadOnly(const tstring& path, bool readOnly) {
    std::string native;
    struct stat st;
    if (!statNative(path, &native, &st))
        return false;
    // The permission bits, including the setuid, setgid and sticky bits, are kept. Setting
    // read-only clears all three write bits, while clearing it restores only the owner's.
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return chmod(native.c_str(), mode) == 0;
}

bool removeFile(const tstring& path) {
    std::string native;
    struct stat st;
    if (!statNative(path, &native, &st))
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // An owner-read-only file is refused with EACCES, as on Windows, even when unlink itself would
    // succeed.
    if ((st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }
    return unlink(native.c_str()) == 0;
}

bool renamePath(const tstring& from, const tstring& to, bool replace) {
    std::string source;
    struct stat st;
    if (!statNative(from, &source, &st))
        return false;
    std::string target = nativePath(to);
    if (target.empty())
        return false;
    struct stat existing;
    // The target counts as the same file when it resolves to the source's device and inode.
    bool sameFile = stat(target.c_str(), &existing) == 0 && existing.st_dev == st.st_dev &&
                    existing.st_ino == st.st_ino;
    if (sameFile) {
        /* a change of case only: the new name is taken as written */
        tstring full = fullPath(to);
        size_t cut = target.rfind('/');
        // The last native component is replaced by the final name of to as written, converted with
        // toDisk.
        target = target.substr(0, cut + 1) + toDisk(full.substr(full.find_last_of(_T("\\")) + 1));
    } else if (stat(target.c_str(), &existing) == 0) {
        if (!replace) {
            errno = EEXIST;
            return false;
        }
        if ((existing.st_mode & S_IWUSR) == 0) {
            errno = EACCES;
            return false;
        }
    }
    return rename(source.c_str(), target.c_str()) == 0;
}

bool makeFolder(const tstring& path) {
    std::string native = nativePath(path);
    // The 0777 mode is further reduced by the process umask.
    return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

bool removeFolder(const tstring& path) {
    std::string native = nativePath(path);
    return !native.empty() && rmdir(native.c_str()) == 0;
}

int lockFolder(const tstring& folder) {
    // An empty folder means the current folder.
    std::string native = nativePath(folder.empty() ? tstring(_T(".")) : folder);
    if (native.empty())
        return -1;
    // Returns lockNativeFolder's handle, or -1 when the name cannot be mapped.
    return lockNativeFolder(native);
}

void unlockFolder(int handle) {
    // Negative handles, such as a failed lockFolder, are ignored.
    if (handle >= 0)
        close(handle); /* closing releases the lock */
}

} // namespace ov::os
