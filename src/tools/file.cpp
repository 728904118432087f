/* file.cpp - whole-file operations: delete, create, move, copy, append; access rights,
 * times and the process's wildcard search. */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "os_crt.h"
#include "file_names.h"
#include "os_files.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ov_file.h"
#include "ov_str.h"
#include "tool_sizes.h"

enum {
    kCopyBufferSize = 16384, /* the copy buffer, shared by the process */
    kCopyBlock = 16383,      /* bytes moved per block by ov_File_copy */
    kLineSize = 513,         /* a pattern: 512 characters and the terminator */
    kListLineLength = 4095,  /* the longest path a line of a list file names (the system's) */
    kNewFileMode = 0666,     /* a file the append makes, before the process's mask */
    kPermissionBits = 07777  /* the permission bits of a file's mode */
};

/* The name a file moved from another file system onto a symbolic link is copied to first,
 * beside the link (mkostemp's pattern). */
static const char kMoveTemporary[] = ".ov_move.XXXXXX";

static unsigned char copyBuffer[kCopyBufferSize];
static intptr_t searchHandle = -1;
static struct _tfinddata_t searchFound;

int ov_File_deleteSingle(const TCHAR* path) {
    ov_File_revalidate(path);
    return path && _tremove(path) == 0 ? 1 : 0;
}

/* Deletes one file and revalidates it when it went; 1 when it did. */
static int deleteAndRevalidate(const TCHAR* path) {
    if (_tremove(path) != 0)
        return 0;
    ov_File_revalidate(path);
    return 1;
}

int ov_File_delete(const TCHAR* pattern, int listFile) {
    if (!pattern)
        return 0;
    int deleted = 0;
    if (listFile) {
        FILE* list = _tfopen(pattern, _T("r"));
        if (!list)
            return 0;
        /* A line names the file it spells: one too long to be a path is refused, never cut to
         * a shorter name that may be another file. */
        std::vector<TCHAR> line(kListLineLength + 2);
        while (ov_File_readLine(list, line.data(), kListLineLength + 1))
            if (line[0] && _tcslen(line.data()) <= kListLineLength)
                deleted += deleteAndRevalidate(line.data());
        fclose(list);
        return deleted;
    }
    TCHAR folder[kLineSize];
    TCHAR name[kFoundNameSize];
    if (_tcslen(pattern) >= kLineSize)
        return 0;
    ov_Fname_extractPath(pattern, folder);
    for (int more = ov_File_findFirst(pattern, name); more == 0; more = ov_File_findNext(name)) {
        TCHAR path[kLineSize + kFoundNameSize];
        _sntprintf(path, kLineSize + kFoundNameSize, _T("%s%s"), folder, name);
        deleted += deleteAndRevalidate(path);
    }
    return deleted;
}

int ov_File_create(const TCHAR* path) {
    if (ov_File_exists(path))
        return 1;
    /* Appending creates a missing file and keeps the contents of one the file service does
     * not know (without a server, that is every file). */
    FILE* file = path ? _tfopen(path, _T("ab")) : NULL;
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

/* True when the folder holding path may be written (a file there may be removed). */
static bool folderWritable(const TCHAR* path) {
    const std::string native = ov::os::nativePath(path);
    const size_t slash = native.rfind('/');
    if (native.empty() || slash == std::string::npos)
        return false;
    return access(slash == 0 ? "/" : native.substr(0, slash).c_str(), W_OK) == 0;
}

/* Copies from onto to for a move to another file system. A target that is a symbolic link
 * is replaced itself, as a rename on one file system replaces it: the copy, with the source's
 * permissions, goes to a new file beside the link, which then takes the link's name. */
static bool copyForMove(const TCHAR* from, const TCHAR* to) {
    const std::string target = ov::os::nativePath(to);
    struct stat link, source;
    if (target.empty() || lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return ov_File_copy(from, to) == 0;
    if (stat(ov::os::nativePath(from).c_str(), &source) != 0)
        return false;
    std::string temporary = target.substr(0, target.rfind('/') + 1) + kMoveTemporary;
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    bool copied = ov_File_copy(from, ov::os::windowsPath(temporary).c_str()) == 0 &&
                  chmod(temporary.c_str(), source.st_mode & kPermissionBits) == 0 &&
                  rename(temporary.c_str(), target.c_str()) == 0;
    if (!copied)
        unlink(temporary.c_str());
    return copied;
}

/* Moves a file to another file system: copies it (the target replaced only by a whole copy)
 * and then removes the source, read-only or not, as a rename would. Nothing is copied when
 * the source's folder cannot be changed, and the source stays when the copy failed. */
static bool moveAcross(const TCHAR* from, const TCHAR* to) {
    return folderWritable(from) && copyForMove(from, to) &&
           unlink(ov::os::nativePath(from).c_str()) == 0;
}

int ov_File_move(const TCHAR* from, const TCHAR* to) {
    if (!from || !to)
        return -1;
    bool moved = ov::os::renamePath(from, to, true);
    if (!moved && errno == EXDEV)
        moved = moveAcross(from, to);
    ov_File_revalidate(from);
    ov_File_revalidate(to);
    return moved ? 0 : -1;
}

bool ov_Fname_sameFile(const TCHAR* a, const TCHAR* b) {
    if (!a || !b)
        return false;
    struct stat statusA, statusB;
    const std::string nativeA = ov::os::nativePath(a), nativeB = ov::os::nativePath(b);
    if (!nativeA.empty() && !nativeB.empty() && stat(nativeA.c_str(), &statusA) == 0 &&
        stat(nativeB.c_str(), &statusB) == 0)
        return statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
    const TCHAR* full = ov_Fname_fullPath(a);
    if (!full)
        return false;
    const ov::os::tstring fullA = full;
    full = ov_Fname_fullPath(b);
    return full && _tcsicmp(fullA.c_str(), full) == 0;
}

int ov_File_copy(const TCHAR* from, const TCHAR* to) {
    if (!from || !to || ov_Fname_sameFile(from, to))
        return 1;
    FILE* source = _tfopen(from, _T("rb"));
    if (!source)
        return 1;
    struct stat status;
    time_t modified = fstat(fileno(source), &status) == 0 ? status.st_mtime : time(NULL);
    /* The copy takes the target's place only when complete: a failed copy leaves it as it
     * was. */
    ov::os::FileReplacement target(ov::os::nativePath(to));
    int result = 1;
    if (target.ready()) {
        size_t got;
        bool written = true;
        while (written && (got = fread(copyBuffer, 1, kCopyBlock, source)) > 0)
            written = target.write(copyBuffer, got);
        if (ferror(source))
            target.fail(EIO);
        struct _utimbuf times = {modified, modified};
        result = target.commit() && _tutime(to, &times) == 0 ? 0 : 1;
    }
    fclose(source);
    if (target.ready())
        ov_File_revalidate(to);
    return result;
}

int ov_File_copyRest(FILE* targetStream, FILE* sourceStream) {
    if (!targetStream || !sourceStream)
        return 0;
    size_t got;
    while ((got = fread(copyBuffer, 1, kCopyBufferSize, sourceStream)) > 0)
        if (fwrite(copyBuffer, 1, got, targetStream) != got)
            break;
    return 0;
}

/* Writes the rest of source to the descriptor; false when a read or a write failed. */
static bool writeRest(int target, FILE* source) {
    size_t got;
    while ((got = fread(copyBuffer, 1, kCopyBufferSize, source)) > 0)
        for (size_t done = 0; done < got;) {
            const ssize_t wrote = write(target, copyBuffer + done, got - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
            done += static_cast<size_t>(wrote);
        }
    return !ferror(source);
}

/* Takes back what a failed append wrote: a target the append made goes, another keeps its
 * old length. */
static void takeBackAppend(int target, off_t length, const std::string& native, bool made) {
    if (made) {
        unlink(native.c_str());
        return;
    }
    while (length >= 0 && ftruncate(target, length) != 0 && errno == EINTR) {
    }
}

int ov_File_append(const TCHAR* target, const TCHAR* source) {
    /* A file appended to itself would grow until its disk is full. */
    if (!target || !source || ov_Fname_sameFile(target, source))
        return 1;
    FILE* in = _tfopen(source, _T("rb"));
    if (!in)
        return 1;
    const std::string native = ov::os::nativePath(target);
    struct stat status;
    int out = -1;
    bool made = false;
    if (!native.empty() && fstat(fileno(in), &status) == 0 && S_ISREG(status.st_mode)) {
        made = access(native.c_str(), F_OK) != 0;
        out = open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
    }
    bool appended = false;
    if (out >= 0) {
        const off_t length = lseek(out, 0, SEEK_END);
        appended = length >= 0 && writeRest(out, in);
        if (!appended)
            takeBackAppend(out, length, native, made);
        appended = close(out) == 0 && appended;
        ov_File_revalidate(target);
    }
    fclose(in);
    return appended ? 0 : 1;
}

int ov_File_hasAccess(const TCHAR* path, int mode) {
    if (!path || !path[0] || (mode != 0 && mode != 2 && mode != 4 && mode != 6))
        return 0;
    return _taccess(path, mode) == 0 ? 1 : 0;
}

int ov_File_isWriteEnabled(const TCHAR* path) {
    return ov_File_hasAccess(path, 2);
}

int ov_File_setReadOnlyAccess(const TCHAR* path) {
    return path && path[0] && SetFileAttributes(path, FILE_ATTRIBUTE_READONLY) ? 1 : 0;
}

int ov_File_setReadWriteAccess(const TCHAR* path) {
    return path && path[0] && SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL) ? 1 : 0;
}

long ov_File_length(FILE* stream) {
    struct stat status;
    if (!stream || fflush(stream) != 0 || fstat(fileno(stream), &status) != 0)
        return -1;
    return static_cast<long>(status.st_size);
}

int ov_File_getTime(const TCHAR* path, time_t* timeOut) {
    ov::os::FileStatus status;
    if (!path || !timeOut || !ov::os::fileStatus(path, &status))
        return 1;
    *timeOut = static_cast<time_t>(status.modified);
    return 0;
}

int ov_File_setTime(const TCHAR* path, time_t time) {
    struct _utimbuf times = {time, time};
    return path && _tutime(path, &times) == 0 ? 0 : -1;
}

int ov_File_cmpTime(const TCHAR* a, const TCHAR* b) {
    time_t timeA, timeB;
    if (ov_File_getTime(a, &timeA))
        return -1;
    if (ov_File_getTime(b, &timeB))
        return 1;
    return timeA == timeB ? 0 : (timeA < timeB ? -1 : 1);
}

int ov_File_findFirst(const TCHAR* pattern, TCHAR* nameOut) {
    if (searchHandle != -1)
        _findclose(searchHandle);
    searchHandle = pattern ? _tfindfirst(pattern, &searchFound) : -1;
    if (searchHandle == -1)
        return -1;
    if (nameOut)
        ov_Str_ncpy(nameOut, searchFound.name, kFoundNameSize - 1);
    return 0;
}

int ov_File_findNext(TCHAR* nameOut) {
    if (searchHandle == -1)
        return -1;
    if (_tfindnext(searchHandle, &searchFound) != 0) {
        _findclose(searchHandle);
        searchHandle = -1;
        return -1;
    }
    if (nameOut)
        ov_Str_ncpy(nameOut, searchFound.name, kFoundNameSize - 1);
    return 0;
}
