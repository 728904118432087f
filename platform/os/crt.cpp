/* crt.cpp - the C runtime's and Windows' file and folder calls (see os_crt.h). */
#include "os_crt.h"

#include <errno.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "os_files.h"
#include "os_find.h"
#include "os_path.h"

using namespace ov::os;

namespace {

// Maps the C runtime's and Windows' file, folder, drive and find calls onto the os_files, os_path
// and os_find helpers. Each checks its pointers, calls a helper and turns its boolean into 0 and
// -1 through result, or into TRUE and FALSE, setting errno in some failure cases. Find handles are
// integers from a counter that index FileSearch objects held under a mutex. _tfindfirst registers
// a search, _tfindnext advances it and _findclose frees it.
int result(bool done) {
    return done ? 0 : -1;
}

/* Copies text into buf of size characters; NULL with ERANGE when it does not fit. */
TCHAR* copyOut(const tstring& text, TCHAR* buf, size_t size) {
    // The buffer must hold the text and its terminator: "abcd" needs a size of at least 5.
    if (!buf || text.size() + 1 > size) {
        errno = ERANGE;
        return NULL;
    }
    text.copy(buf, text.size());
    buf[text.size()] = 0;
    return buf;
}

// searchLock guards both searches and nextSearch; handles start at 1 and only count upward, so -1
// never names a search.
std::mutex searchLock;
std::map<intptr_t, std::unique_ptr<FileSearch>> searches;
intptr_t nextSearch = 1;

void fill(const FoundFile& f, struct _tfinddata_t* found) {
    found->attrib = (f.folder ? _A_SUBDIR : 0) | (f.readOnly ? _A_RDONLY : 0);
    // All three times come from the modification time.
    found->time_create = found->time_access = found->time_write = static_cast<time_t>(f.modified);
    found->size = static_cast<uint64_t>(f.size);
    // The name is cut at 259 characters, so the terminator lands at index 259 at most.
    size_t n = f.name.copy(found->name, 259);
    found->name[n] = 0;
}

} // namespace

int _tremove(const TCHAR* path) {
    return result(path && removeFile(path));
}

int _trename(const TCHAR* from, const TCHAR* to) {
    return result(from && to && renamePath(from, to, false));
}

int _tmkdir(const TCHAR* path) {
    return result(path && makeFolder(path));
}

int _trmdir(const TCHAR* path) {
    return result(path && removeFolder(path));
}

int _tchdir(const TCHAR* path) {
    return result(path && setCurrentFolder(path));
}

TCHAR* _tgetcwd(TCHAR* buf, int size) {
    tstring folder = currentFolder();
    if (folder.empty())
        return NULL;
    // A size of zero or less becomes 0, so copyOut fails with ERANGE.
    return copyOut(folder, buf, size > 0 ? static_cast<size_t>(size) : 0);
}

TCHAR* _tfullpath(TCHAR* buf, const TCHAR* path, size_t size) {
    tstring full = path ? fullPath(path) : tstring();
    if (full.empty()) {
        errno = EINVAL;
        return NULL;
    }
    return copyOut(full, buf, size);
}

int _taccess(const TCHAR* path, int mode) {
    return result(path && fileAccess(path, mode));
}

int _fileno(FILE* stream) {
    if (!stream) {
        errno = EINVAL;
        return -1;
    }
    return fileno(stream);
}

int _chsize(int fd, long size) {
    // Negative sizes fail with EINVAL before ftruncate is reached.
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    return ftruncate(fd, size);
}

int _tutime(const TCHAR* path, struct _utimbuf* times) {
    // A null times pointer sets both access and modification times to now.
    time_t now = time(NULL);
    return result(path &&
                  setFileTimes(path, times ? times->actime : now, times ? times->modtime : now));
}

int _getdrive(void) {
    return currentDrive();
}

int _chdrive(int drive) {
    return result(setCurrentDrive(drive));
}

DWORD GetFileAttributes(LPCTSTR path) {
    FileStatus st;
    if (!path || !fileStatus(path, &st))
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes =
        (st.folder ? FILE_ATTRIBUTE_DIRECTORY : 0) | (st.readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    // FILE_ATTRIBUTE_NORMAL stands in when neither the folder nor the read-only bit is set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes) {
    return path && setReadOnly(path, (attributes & FILE_ATTRIBUTE_READONLY) != 0) ? TRUE : FALSE;
}

BOOL DeleteFile(LPCTSTR path) {
    return path && removeFile(path) ? TRUE : FALSE;
}

DWORD WNetGetConnection(LPCTSTR drive, LPTSTR remote, DWORD* length) {
    // Only the two-character "X:" form naming a drive with a known root is accepted.
    if (!drive || !length || _tcslen(drive) != 2 || drive[1] != _T(':') ||
        driveRoot(drive[0]).empty())
        return ERROR_BAD_DEVICE;
    tstring name = driveNetworkName(drive[0]);
    if (name.empty())
        return ERROR_NOT_CONNECTED;
    // A null or short buffer gets the needed size, terminator included, written back through
    // length.
    if (!remote || *length < name.size() + 1) {
        *length = static_cast<DWORD>(name.size() + 1);
        return ERROR_MORE_DATA;
    }
    copyOut(name, remote, *length);
    return NO_ERROR;
}

intptr_t _tfindfirst(const TCHAR* pattern, struct _tfinddata_t* found) {
    // The search is built before locking; on failure it is dropped and no handle is used up.
    auto search = std::make_unique<FileSearch>();
    FoundFile f;
    if (!pattern || !found || !search->first(pattern, &f)) {
        errno = ENOENT;
        return -1;
    }
    fill(f, found);
    std::lock_guard<std::mutex> guard(searchLock);
    intptr_t handle = nextSearch++;
    searches[handle] = std::move(search);
    return handle;
}

int _tfindnext(intptr_t handle, struct _tfinddata_t* found) {
    std::lock_guard<std::mutex> guard(searchLock);
    auto it = searches.find(handle);
    FoundFile f;
    if (it == searches.end() || !found || !it->second->next(&f)) {
        errno = ENOENT;
        return -1;
    }
    fill(f, found);
    return 0;
}

int _findclose(intptr_t handle) {
    std::lock_guard<std::mutex> guard(searchLock);
    // Erasing an unknown handle removes nothing and returns -1.
    return searches.erase(handle) ? 0 : -1;
}
