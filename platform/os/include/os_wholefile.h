/* os_wholefile.h - reading a file whole, and replacing a file whole so that it is never seen
 * half written. Every writer of a file where a user keeps data goes through FileReplacement:
 * the new content goes to a temporary file in the target's folder, is flushed to the disk and
 * then renamed over the target, and the folder is flushed after the rename. Until the rename
 * the target is untouched; a failure (or the process ending) at any point before it leaves the
 * previous file as it was. Paths here are native (see os_path.h for Windows names); functions
 * set errno when they fail, as the C library does. */
#pragma once

#include <stddef.h>
#include <sys/types.h>
#include <time.h>

#include <string>

#include "os_export.h"

namespace ov::os {

/* The largest file readWholeFile reads unless told otherwise (1 GiB). */
constexpr size_t kWholeFileLimit = size_t(1) << 30;

/* Which files readWholeFile reads. */
enum class WholeFileKinds {
    regular,  /* regular files only: what a user names as a file of data */
    anyStream /* also pipes and devices, up to the limit: a command line's own input */
};

/* Reads the file at nativePath whole into bytes (replacing their content). With the kinds
 * regular (the default) only a regular file is read, its size checked before the first byte: a
 * pipe or a device is refused without waiting for a writer or reading without end. False on
 * failure, bytes empty, with errno: ENOENT for a missing file or an empty name, EACCES when it
 * may not be read, EISDIR for a folder, EINVAL for what is not a regular file, EFBIG when it
 * holds more than limit bytes, or the read's error. */
OV_OS_API bool readWholeFile(const std::string& nativePath, std::string* bytes,
                             size_t limit = kWholeFileLimit,
                             WholeFileKinds kinds = WholeFileKinds::regular);

/* What tells one version of a file from another: a save by rename makes another inode, a
 * save in place another size, modification or change time. */
struct OV_OS_API FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const FileIdentity& other) const;
};

/* The identity of the file a native path names now (through symbolic links); one that does
 * not exist when the path names none. */
OV_OS_API FileIdentity fileIdentity(const std::string& nativePath);

/* A file being written to take the place of another. The constructor makes the temporary file
 * (read and write, the target's permissions or 0644 for a new file); when it cannot, or when
 * the target is read-only (EACCES, as Windows keeps it) or a folder (EISDIR), ready() is false
 * and error() says why; a target that is not a regular file (a device, a pipe) is refused
 * (EINVAL). A target that is a symbolic link has the file it names replaced (made, where
 * the link names none yet), the link kept. The temporary
 * file is removed unless commit succeeds, also when the process ends on a hang-up, a
 * termination or an interruption (os_ending.h); it is locked from before
 * it is written until it is renamed, and the temporary files of the same target that earlier
 * replacements left unlocked (their process was killed) are removed first, each under its
 * lock, so that no living writer's file is ever removed. */
class OV_OS_API FileReplacement {
public:
    explicit FileReplacement(const std::string& nativeTarget);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool ready() const { return m_fd >= 0; }
    /* The errno of the first failure; 0 while none happened. */
    int error() const { return m_error; }
    /* The descriptor of the temporary file (-1 when not ready), for writers that place their
     * bytes themselves; positioned at its start. */
    int descriptor() const { return m_fd; }
    /* The temporary file's path, for a writer that opens it itself ("" when not ready). */
    const std::string& temporaryPath() const { return m_temporary; }

    /* Appends size bytes at the descriptor's position. False (and error set) on failure; after
     * a failure commit fails too. */
    bool write(const void* data, size_t size);
    /* Records a failure of the caller's own writing (an errno), so that commit refuses. */
    void fail(int error);

    /* Puts the new file in place: flushes it to the disk, keeps the previous target under
     * backupPath when one is given and the target exists (best effort: a backup that cannot be
     * made does not stop the save), renames the temporary file over the target and flushes the
     * folder. With unchangedSince (the identity of the target as the caller read it), the
     * target is replaced only while it is still that file: one another program saved
     * meanwhile is kept (ESTALE). False on failure (error() and errno set): the target is
     * untouched and the temporary file gone. The descriptor stays open after a success until
     * the object goes or release takes it. */
    bool commit(const std::string& backupPath = std::string(),
                const FileIdentity* unchangedSince = nullptr);
    /* The identity of the file a commit put in place. */
    const FileIdentity& written() const { return m_written; }
    /* Hands the descriptor of a committed file to the caller, who closes it; -1 otherwise. */
    int release();

private:
    void abandon();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_liveSlot = -1; /* where the process's exit clean-up knows the temporary file */
    int m_error = 0;
    bool m_committed = false;
    FileIdentity m_written;
};

/* Replaces the file at nativeTarget with size bytes of data through a FileReplacement
 * (backupPath as for commit). With identity (the target as the caller read it), only while
 * the target is still that file (ESTALE otherwise), *identity then telling the new file.
 * False on failure with errno set; the target is then untouched. */
OV_OS_API bool replaceWholeFile(const std::string& nativeTarget, const void* data, size_t size,
                                const std::string& backupPath = std::string(),
                                FileIdentity* identity = nullptr);

/* Takes the writers' lock of a native folder, shared by all processes: while one holds it,
 * another asking for the same folder waits. Every read-modify-write of a file that several
 * processes change (the registry store, ini files) reads and replaces the file under the
 * lock of its folder, which the replacement by rename leaves in place. A wait longer than a
 * second is told on standard error, naming the process that holds the lock; it ends without
 * the lock after 30 seconds (EBUSY: the holder may be stopped) or at an interrupt request
 * (ECANCELED: Ctrl-C, see os_interrupt.h). Returns a descriptor that closing releases, or -1
 * when the folder cannot be opened or the wait ended (errno set). */
OV_OS_API int lockNativeFolder(const std::string& nativeFolder);
/* Test hook: how long a lock is waited for at most, in seconds (0: the 30 seconds again). */
OV_OS_API void setLockWait(double seconds);
/* The writers' lock of the folder that holds nativeFile (the file a symbolic link names). */
OV_OS_API int lockWritersOf(const std::string& nativeFile);

/* The name of the backup a save keeps beside a file: its extension replaced by ".bak"
 * ("plant.dwg" -> "plant.bak"), or ".bak" added to a name without one. */
OV_OS_API std::string backupPathOf(const std::string& nativePath);

} // namespace ov::os
