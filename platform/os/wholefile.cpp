/* wholefile.cpp - reading a file whole and replacing one whole (see os_wholefile.h). */
#include "os_wholefile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "os_ending.h"
#include "os_interrupt.h"

namespace ov::os {

namespace {

/* Bytes read at a time. */
constexpr size_t kReadBlock = 65536;
/* The longest part of the target's name carried into the temporary file's name, so that the
 * temporary name stays within the file system's limit. */
constexpr size_t kNameKept = 200;
/* Permissions of a new file. */
constexpr mode_t kNewFileMode = 0644;
/* The random part mkostemp puts in a temporary file's name. */
constexpr size_t kRandomPart = 6;
/* What a backup link made during a commit adds to the temporary file's name. */
const char kBackupLinkSuffix[] = ".bak";
/* How often a temporary file is made again when a clean-up of another save removed it
 * before its lock was taken. */
constexpr int kCreateAttempts = 8;

std::string nativeFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/* Flushes a folder's entries (a rename in it) to the disk. Some file systems cannot; the
 * rename has happened by then either way, so a failure here is not reported. */
void flushFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

/* The most symbolic links followed from a target, as the system's own limit (ELOOP). */
constexpr int kLinksFollowed = 40;

/* The path a target's new content goes to: the file a symbolic link names (through links
 * of links), or the target. A link that names no file yet (dangling) names the file to make;
 * a link relative to its folder names a path from there. */
std::string resolvedTarget(const std::string& target) {
    std::string path = target;
    for (int hop = 0; hop < kLinksFollowed; hop++) {
        struct stat link;
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        char named[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), named, sizeof named - 1);
        if (length <= 0)
            return path;
        std::string next(named, static_cast<size_t>(length));
        if (next[0] != '/' && path.find('/') != std::string::npos)
            next = nativeFolderOf(path) + "/" + next;
        path = next;
    }
    return path;
}

typedef std::chrono::steady_clock Clock;

/* How long a lock another process holds is waited for, at most, unless a test says otherwise;
 * after how long the wait is told on standard error; the pauses between attempts, from the
 * first to the longest. */
constexpr double kLockWaitSeconds = 30.0;
constexpr auto kLockWaitTold = std::chrono::seconds(1);
constexpr useconds_t kFirstLockPause = 1000, kLongestLockPause = 50000;
std::atomic<double> lockWaitSeconds{kLockWaitSeconds};

/* "process 1234 (ovreg)" for the process that holds the lock on the open file fd, as
 * /proc/locks names it, or "another process" when it cannot be told. */
std::string lockHolder(int fd) {
    struct stat locked;
    FILE* locks = fopen("/proc/locks", "re");
    if (!locks || fstat(fd, &locked) != 0) {
        if (locks)
            fclose(locks);
        return "another process";
    }
    std::string holder = "another process";
    char line[256];
    while (fgets(line, sizeof line, locks)) {
        int pid = 0;
        unsigned int major = 0, minor = 0;
        unsigned long inode = 0;
        /* a process waiting for the lock is listed with "->" before its kind */
        if (sscanf(line, "%*d: FLOCK %*s %*s %d %x:%x:%lu", &pid, &major, &minor, &inode) != 4 ||
            inode != locked.st_ino || major != major(locked.st_dev) ||
            minor != minor(locked.st_dev))
            continue;
        holder = "process " + std::to_string(pid);
        std::string name;
        if (readWholeFile("/proc/" + std::to_string(pid) + "/comm", &name) && !name.empty()) {
            name.erase(name.find_last_not_of('\n') + 1);
            holder += " (" + name + ")";
        }
        break;
    }
    fclose(locks);
    return holder;
}

/* Takes an exclusive lock on the open file fd (what names it), waiting for it while another
 * process holds it: after a second standard error says whom the wait is for; an interrupt
 * (Ctrl-C) cancels the wait (ECANCELED), and so does the bound (EBUSY), so that a writer
 * stopped while holding the lock keeps no other waiting for ever. */
bool lockWaiting(int fd, const std::string& what) {
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::duration<double>(lockWaitSeconds.load());
    bool told = false;
    useconds_t pause = kFirstLockPause;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return false;
        const auto waited = Clock::now() - start;
        const bool cancelled = interruptRequested();
        if (cancelled || waited >= limit) {
            fprintf(stderr, "%s the lock of %s, held by %s.\n",
                    cancelled ? "Cancelled the wait for" : "Gave up waiting for", what.c_str(),
                    lockHolder(fd).c_str());
            errno = cancelled ? ECANCELED : EBUSY;
            return false;
        }
        if (!told && waited >= kLockWaitTold) {
            fprintf(stderr, "Waiting for the lock of %s, held by %s (Ctrl-C cancels)...\n",
                    what.c_str(), lockHolder(fd).c_str());
            told = true;
        }
        usleep(pause);
        pause = std::min(pause * 2, kLongestLockPause);
    }
}

/* True when the open file fd is the one path names now. */
bool isNamedBy(int fd, const std::string& path) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && open.st_nlink > 0 && stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

/* True when a writer still holds the temporary file: a living writer keeps it locked. */
bool heldByWriter(const std::string& temporary) {
    int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

/* Removes a temporary file that no writer holds. Its lock is taken first and kept while it is
 * removed: a writer that made the file but has not locked it yet waits for the lock, then
 * finds its file gone and makes another (see FileReplacement). */
void removeAbandoned(const std::string& temporary) {
    int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && isNamedBy(fd, temporary))
        unlink(temporary.c_str());
    close(fd);
}

/* The temporary files this process is writing, so that a hang-up or a termination removes
 * them on its way out. A slot is free, being filled, or holds a path; the signal handler
 * claims a slot that holds a path before it reads it. */
constexpr int kLiveSlots = 64;
enum SlotState { kSlotFree, kSlotFilling, kSlotHeld, kSlotClaimed };
struct LiveSlot {
    std::atomic<int> state{kSlotFree};
    char path[PATH_MAX];
};
LiveSlot liveSlots[kLiveSlots];

/* Removes the temporary files of the replacements being written at this moment, as the
 * process ends on a signal; async-signal safe. */
void removeTemporaryFiles() {
    for (LiveSlot& slot : liveSlots) {
        int held = kSlotHeld;
        if (slot.state.compare_exchange_strong(held, kSlotClaimed))
            unlink(slot.path);
    }
}

/* Records a temporary file being written; the slot's number, or -1 when all are taken (the
 * file is then removed only by a later save). */
int recordLive(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    addEndingWork(removeTemporaryFiles);
    for (int i = 0; i < kLiveSlots; i++) {
        int free = kSlotFree;
        if (!liveSlots[i].state.compare_exchange_strong(free, kSlotFilling))
            continue;
        memcpy(liveSlots[i].path, path.c_str(), path.size() + 1);
        liveSlots[i].state.store(kSlotHeld);
        return i;
    }
    return -1;
}

/* Forgets a temporary file that was renamed or removed. */
void forgetLive(int slot) {
    if (slot < 0)
        return;
    int held = kSlotHeld;
    liveSlots[slot].state.compare_exchange_strong(held, kSlotFree);
}

/* True when text is a random part as mkostemp makes it. */
bool isRandomPart(const std::string& text) {
    if (text.size() != kRandomPart)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

/* Removes from the folder what replacements of one target that ended halfway (a process
 * killed during a save) left: the temporary files starting with prefix, and their backup
 * links, that no living writer holds. */
void removeLeftovers(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale, backupLinks;
    const size_t suffixLength = sizeof kBackupLinkSuffix - 1;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string rest = name.substr(prefix.size());
        if (rest.size() == kRandomPart + suffixLength &&
            rest.compare(kRandomPart, suffixLength, kBackupLinkSuffix) == 0)
            rest.resize(kRandomPart);
        if (!isRandomPart(rest))
            continue;
        if (rest.size() == name.size() - prefix.size())
            stale.push_back(folder + "/" + name);
        else if (!heldByWriter(folder + "/" + prefix + rest))
            backupLinks.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& path : stale)
        removeAbandoned(path);
    for (const std::string& path : backupLinks)
        unlink(path.c_str());
}

/* The identity of the file that a descriptor or a path's stat filled in. */
FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
    return id;
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
    return exists == o.exists &&
           (!exists ||
            (device == o.device && inode == o.inode && size == o.size &&
             modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
             changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec));
}

FileIdentity fileIdentity(const std::string& nativePath) {
    struct stat st;
    return stat(nativePath.c_str(), &st) == 0 ? identityOf(st) : FileIdentity();
}

int lockNativeFolder(const std::string& nativeFolder) {
    int fd = open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!lockWaiting(fd, "the folder " + nativeFolder)) {
        int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void setLockWait(double seconds) {
    lockWaitSeconds.store(seconds > 0.0 ? seconds : kLockWaitSeconds);
}

int lockWritersOf(const std::string& nativeFile) {
    return lockNativeFolder(nativeFolderOf(resolvedTarget(nativeFile)));
}

bool readWholeFile(const std::string& nativePath, std::string* bytes, size_t limit,
                   WholeFileKinds kinds) {
    bytes->clear();
    if (nativePath.empty()) {
        errno = ENOENT;
        return false;
    }
    // Not blocking: opening a pipe would wait for a writer. A regular file reads alike.
    int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode) && kinds == WholeFileKinds::regular)
        error = EINVAL;
    else if (!S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno; // a stream's reads wait for its data
    else if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit)
        error = EFBIG;
    else if (S_ISREG(st.st_mode))
        bytes->reserve(static_cast<size_t>(st.st_size));
    char block[kReadBlock];
    while (error == 0) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        else if (got == 0)
            break;
        else if (bytes->size() + static_cast<size_t>(got) > limit)
            error = EFBIG;
        else
            bytes->append(block, static_cast<size_t>(got));
    }
    close(fd);
    if (error != 0) {
        bytes->clear();
        bytes->shrink_to_fit();
        errno = error;
        return false;
    }
    return true;
}

FileReplacement::FileReplacement(const std::string& nativeTarget) {
    if (nativeTarget.empty()) {
        m_error = ENOENT;
        return;
    }
    m_target = resolvedTarget(nativeTarget);
    mode_t mode = kNewFileMode;
    struct stat old;
    if (stat(m_target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            m_error = EISDIR;
            return;
        }
        /* A device, pipe or socket is never replaced by a file. */
        if (!S_ISREG(old.st_mode)) {
            m_error = EINVAL;
            return;
        }
        /* A read-only file stays as it is, as Windows keeps it. */
        if ((old.st_mode & S_IWUSR) == 0) {
            m_error = EACCES;
            return;
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        m_error = errno;
        return;
    }
    std::string folder = nativeFolderOf(m_target);
    std::string name = m_target.substr(m_target.rfind('/') + 1);
    std::string prefix = "." + name.substr(0, kNameKept) + ".";
    removeLeftovers(folder, prefix);
    /* The lock tells other saves that this file is being written, not left over. Until it is
     * taken, another save may find the file unlocked and remove it: a file no longer there
     * once locked is made again. */
    for (int attempt = 0; attempt < kCreateAttempts && m_fd < 0; attempt++) {
        m_temporary = folder + "/" + prefix + std::string(kRandomPart, 'X');
        m_fd = mkostemp(&m_temporary[0], O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            m_temporary.clear();
            return;
        }
        if (!lockWaiting(m_fd, m_temporary)) {
            fail(errno);
            return;
        }
        if (!isNamedBy(m_fd, m_temporary)) {
            close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0) {
        m_error = EAGAIN;
        m_temporary.clear();
        return;
    }
    m_liveSlot = recordLive(m_temporary);
    if (fchmod(m_fd, mode) != 0)
        fail(errno);
}

FileReplacement::~FileReplacement() {
    const int reason = errno; // a caller's report of the failure outlives the clean-up
    if (!m_committed)
        abandon();
    else if (m_fd >= 0)
        close(m_fd);
    errno = reason;
}

void FileReplacement::abandon() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    forgetLive(m_liveSlot);
    m_liveSlot = -1;
}

void FileReplacement::fail(int error) {
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

bool FileReplacement::write(const void* data, size_t size) {
    if (m_fd < 0 || m_error != 0) {
        fail(EBADF);
        return false;
    }
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = ::write(m_fd, next, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            fail(put < 0 ? errno : EIO);
            return false;
        }
        next += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool FileReplacement::commit(const std::string& backupPath, const FileIdentity* unchangedSince) {
    if (m_committed)
        return true;
    if (m_fd < 0)
        fail(EBADF);
    else if (m_error == 0 && fsync(m_fd) != 0)
        fail(errno);
    /* last before the rename: a save of another program meanwhile is never written over */
    if (m_error == 0 && unchangedSince && !(fileIdentity(m_target) == *unchangedSince))
        fail(ESTALE);
    if (m_error == 0 && !backupPath.empty() && resolvedTarget(backupPath) != m_target) {
        /* A second name for the previous file, then moved over the backup in one step, so the
         * target keeps its name all along. */
        std::string link = m_temporary + kBackupLinkSuffix;
        if (::link(m_target.c_str(), link.c_str()) == 0 &&
            rename(link.c_str(), backupPath.c_str()) != 0)
            unlink(link.c_str());
    }
    if (m_error == 0 && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(errno);
    if (m_error != 0) {
        abandon();
        errno = m_error;
        return false;
    }
    m_committed = true;
    struct stat written;
    if (fstat(m_fd, &written) == 0)
        m_written = identityOf(written);
    m_temporary.clear();
    forgetLive(m_liveSlot);
    m_liveSlot = -1;
    flushFolder(nativeFolderOf(m_target));
    return true;
}

int FileReplacement::release() {
    if (!m_committed)
        return -1;
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool replaceWholeFile(const std::string& nativeTarget, const void* data, size_t size,
                      const std::string& backupPath, FileIdentity* identity) {
    FileReplacement file(nativeTarget);
    if (!file.ready()) {
        errno = file.error();
        return false;
    }
    file.write(data, size);
    /* refuses, with the write's error, after a failed write */
    if (!file.commit(backupPath, identity))
        return false;
    if (identity)
        *identity = file.written();
    return true;
}

std::string backupPathOf(const std::string& nativePath) {
    size_t nameStart = nativePath.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = nativePath.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return nativePath + ".bak";
    return nativePath.substr(0, dot) + ".bak";
}

} // namespace ov::os
