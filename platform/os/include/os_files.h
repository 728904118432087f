/* os_files.h - file-system operations on Windows path names (see os_path.h for how a name
 * finds its file). Each function sets errno when it fails, as the C library does, and
 * follows the Windows rules where they differ from POSIX: a read-only file cannot be
 * removed or renamed over, and a plain rename does not replace an existing file. */
#pragma once

#include <stdint.h>

#include "os_export.h"
#include "os_text.h"

namespace ov::os {

/* What fileStatus reports. Times are seconds since 1970 (UTC). */
struct FileStatus {
    bool folder = false;
    bool regular = false;  /* a plain file: not a folder, pipe or device */
    bool readOnly = false; /* no write permission for the owner */
    int64_t size = 0;
    int64_t modified = 0;
    int64_t accessed = 0;
    int64_t changed = 0; /* status change, what Windows reports as creation time */
};

/* Fills status for an existing file or folder. False (status unchanged) when it does not
 * exist or cannot be reached. */
OV_OS_API bool fileStatus(const tstring& path, FileStatus* status);

/* Sets the access and modification times (seconds since 1970). False on failure. */
OV_OS_API bool setFileTimes(const tstring& path, int64_t accessed, int64_t modified);

/* Access modes as Windows numbers them. */
enum AccessMode { accessExists = 0, accessWrite = 2, accessRead = 4, accessReadWrite = 6 };
/* True when the file exists and the process may use it in the given mode (0, 2, 4 or 6).
 * False with errno EINVAL for another mode. */
OV_OS_API bool fileAccess(const tstring& path, int mode);

/* Sets or clears the read-only attribute: clearing gives the owner write permission,
 * setting takes write permission from everybody. False on failure. */
OV_OS_API bool setReadOnly(const tstring& path, bool readOnly);

/* Removes a file (not a folder). False, with EACCES, for a read-only file. */
OV_OS_API bool removeFile(const tstring& path);

/* Renames a file or folder. With replace false it fails (EEXIST) when the new name exists,
 * as Windows does; with replace true an existing file of the new name is replaced in one
 * step, so there is never a moment without either file. False on failure, nothing changed. */
OV_OS_API bool renamePath(const tstring& from, const tstring& to, bool replace);

/* Creates one folder (its parent must exist). False on failure (EEXIST when it exists). */
OV_OS_API bool makeFolder(const tstring& path);

/* Removes an empty folder. False on failure. */
OV_OS_API bool removeFolder(const tstring& path);

/* Takes the folder's writers' lock, shared by all processes: while one holds it, another
 * asking for the same folder waits. Rewrites of files through a temporary file and a rename
 * take it so that two writers of one file take turns. Returns a handle for unlockFolder, or
 * -1 when the folder cannot be opened (errno set). An empty folder is the current one. */
OV_OS_API int lockFolder(const tstring& folder);
/* Releases a lock of lockFolder; -1 is ignored. */
OV_OS_API void unlockFolder(int handle);
} // namespace ov::os
