/* os_crt.h - the C runtime's and Windows' file and folder calls under their Windows names,
 * in the build's text width, over the Windows path rules of os_path.h and os_files.h.
 * Results follow the C runtime: 0 for success and -1 with errno for failure, unless said
 * otherwise. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#include "os_export.h"
#include "os_wintypes.h"

/* Attributes of GetFileAttributes and of a find result. */
#define FILE_ATTRIBUTE_READONLY 0x01u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define _A_NORMAL 0x00u
#define _A_RDONLY 0x01u
#define _A_SUBDIR 0x10u

/* The times of _tutime, seconds since 1970. */
struct _utimbuf {
    time_t actime;
    time_t modtime;
};

/* One entry of a wildcard search. */
struct _tfinddata_t {
    unsigned attrib; /* _A_RDONLY, _A_SUBDIR */
    time_t time_create, time_access, time_write;
    uint64_t size;
    TCHAR name[260];
};

#ifdef __cplusplus
extern "C" {
#endif

OV_OS_API int _tremove(const TCHAR* path);
/* Renames; fails (EEXIST) when the new name exists, as on Windows. */
OV_OS_API int _trename(const TCHAR* from, const TCHAR* to);
OV_OS_API int _tmkdir(const TCHAR* path);
OV_OS_API int _trmdir(const TCHAR* path);
/* Changes the current folder (and drive, when the path names one). */
OV_OS_API int _tchdir(const TCHAR* path);
/* The current folder's Windows name in buf (size characters with the terminator); NULL with
 * ERANGE when it does not fit. */
OV_OS_API TCHAR* _tgetcwd(TCHAR* buf, int size);
/* The full Windows name of path in buf; NULL when it does not fit or path is empty. */
OV_OS_API TCHAR* _tfullpath(TCHAR* buf, const TCHAR* path, size_t size);
/* 0 when the file exists and allows the mode: 0 exists, 2 write, 4 read, 6 both. */
OV_OS_API int _taccess(const TCHAR* path, int mode);
/* Sets the access and modification times; NULL times set both to now. */
OV_OS_API int _tutime(const TCHAR* path, struct _utimbuf* times);
/* The current drive, 1 for A; _chdrive makes drive 1..26 current. */
OV_OS_API int _getdrive(void);
OV_OS_API int _chdrive(int drive);

/* The descriptor of a stream opened with _tfopen. */
OV_OS_API int _fileno(FILE* stream);
/* Sets the length of the file open on descriptor fd: cuts it, or fills it with zero bytes. */
OV_OS_API int _chsize(int fd, long size);

/* FILE_ATTRIBUTE_ bits of a file or folder, INVALID_FILE_ATTRIBUTES when it does not exist
 * (a plain writable file gives FILE_ATTRIBUTE_NORMAL). */
OV_OS_API DWORD GetFileAttributes(LPCTSTR path);
/* Sets or clears the read-only attribute (the only one this platform keeps). */
OV_OS_API BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);
/* Removes a file; FALSE on failure (a read-only file included). */
OV_OS_API BOOL DeleteFile(LPCTSTR path);

/* The network name ("\\server\share") of a drive "X:"; ERROR_NOT_CONNECTED for a local drive,
 * ERROR_BAD_DEVICE for a name that is not a drive, ERROR_MORE_DATA (with the
 * length needed) when *length characters are too few. */
OV_OS_API DWORD WNetGetConnection(LPCTSTR drive, LPTSTR remote, DWORD* length);

/* Starts a wildcard search (os_find.h); a handle of -1 with errno ENOENT when nothing
 * matches. */
OV_OS_API intptr_t _tfindfirst(const TCHAR* pattern, struct _tfinddata_t* found);
/* The next entry: 0, or -1 with errno ENOENT when there is none. */
OV_OS_API int _tfindnext(intptr_t handle, struct _tfinddata_t* found);
/* Ends a search; -1 for a bad handle. */
OV_OS_API int _findclose(intptr_t handle);

#ifdef __cplusplus
}
#endif
