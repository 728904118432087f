/* file.cpp - whole-file operations: delete, create, move, copy, append; access rights,
 * times and the process's wildcard search. */
#include <errno.h>
#include <sys/stat.h>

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
    kLineSize = 513          /* a line of a list file: 512 characters and the terminator */
};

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
        TCHAR line[kLineSize];
        while (ov_File_readLine(list, line, kLineSize - 1))
            if (line[0])
                deleted += deleteAndRevalidate(line);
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

int ov_File_move(const TCHAR* from, const TCHAR* to) {
    if (!from || !to)
        return -1;
    bool moved = ov::os::renamePath(from, to, true);
    ov_File_revalidate(from);
    ov_File_revalidate(to);
    return moved ? 0 : -1;
}

bool ov_Fname_sameFile(const TCHAR* a, const TCHAR* b) {
    ov::os::tstring fullA = ov_Fname_fullPath(a);
    return _tcsicmp(fullA.c_str(), ov_Fname_fullPath(b)) == 0;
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

int ov_File_append(const TCHAR* target, const TCHAR* source) {
    FILE* in = source ? _tfopen(source, _T("rb")) : NULL;
    if (!in)
        return 1;
    FILE* out = target ? _tfopen(target, _T("ab")) : NULL;
    if (out) {
        ov_File_copyRest(out, in);
        fclose(out);
    }
    fclose(in);
    return out ? 0 : 1;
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
