/* file_io.cpp - whole reads and writes at a position, and companion file names. */
#include "file_io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov::xbase {

// pread may return fewer bytes than asked, so this loops until all are read. An interrupted call
// is retried, and a zero return, the end of the file, fails the read.
bool readAt(int fd, uint64_t offset, void* data, size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = pread(fd, at, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Uses the same loop as readAt; a zero return ends it as a failure rather than repeating a write
// that made no progress.
bool writeAt(int fd, uint64_t offset, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = pwrite(fd, at, size, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        offset += static_cast<uint64_t>(put);
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool fileSize(int fd, uint64_t* size) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

// Each time becomes nanoseconds in one signed 64-bit number: 5 s and 7 ns give 5000000007.
static void takeIdentity(const struct stat& info, FileIdentity* identity) {
    const int64_t kNanoseconds = 1000000000;
    identity->device = uint64_t(info.st_dev);
    identity->inode = uint64_t(info.st_ino);
    identity->size = uint64_t(info.st_size);
    identity->writtenNanoseconds =
        int64_t(info.st_mtim.tv_sec) * kNanoseconds + info.st_mtim.tv_nsec;
    identity->changedNanoseconds =
        int64_t(info.st_ctim.tv_sec) * kNanoseconds + info.st_ctim.tv_nsec;
}

// The path form goes through stat, which follows symbolic links; the fd form describes the open
// file whatever its name now is.
bool identityOf(const std::string& path, FileIdentity* identity) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    takeIdentity(info, identity);
    return true;
}

bool identityOf(int fd, FileIdentity* identity) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    takeIdentity(info, identity);
    return true;
}

/* Position of the extension's dot in the last path component, or npos. */
static size_t extensionDot(const std::string& path) {
    // In dir/a.b/c the last dot comes before the last slash, so there is no extension; a.dbf gives
    // 1.
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    if (dot == (slash == std::string::npos ? 0 : slash + 1))
        return std::string::npos; /* a name such as ".dbf" is a name, not an extension */
    return dot;
}

// Only a path without an extension gains one: t becomes t.dbf, while t.DAT stays as it is.
std::string withExtension(const std::string& path, const char* ext) {
    return extensionDot(path) == std::string::npos ? path + ext : path;
}

std::string withTableExtension(const std::string& path) {
    return withExtension(path, ".dbf");
}

// Compares byte by byte through unsigned char, since tolower is undefined for negative char
// values.
static bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Directories and other entries that are not regular files do not count as existing.
static bool regularFileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The extension counts as upper case when it is non-empty and has no lower-case letter, digits
// included. DATA.DBF with .fpt gives DATA.FPT, data.Dbf gives data.fpt, and data or data. gives
// data.fpt.
std::string newCompanionName(const std::string& tablePath, const char* ext) {
    size_t dot = extensionDot(tablePath);
    std::string base = dot == std::string::npos ? tablePath : tablePath.substr(0, dot);
    bool upper = dot != std::string::npos && dot + 1 < tablePath.size();
    for (size_t i = dot + 1; upper && i < tablePath.size(); i++)
        upper = !std::islower(static_cast<unsigned char>(tablePath[i]));
    std::string name = base;
    for (const char* c = ext; *c; c++)
        name += static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(*c))
                                        : std::tolower(static_cast<unsigned char>(*c)));
    return name;
}

// The name newCompanionName would give is tried first. Failing that, the directory is listed and
// the first regular file whose name matches without regard to case is taken, in whatever order
// readdir returns entries. dir keeps its trailing slash so it can be joined to an entry's name; a
// bare table name lists . and returns a bare name.
std::string findCompanion(const std::string& tablePath, const char* ext) {
    std::string wanted = newCompanionName(tablePath, ext);
    if (regularFileExists(wanted))
        return wanted;
    size_t slash = wanted.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : wanted.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
    DIR* listing = opendir(dir.c_str());
    if (!listing)
        return std::string();
    std::string found;
    while (struct dirent* entry = readdir(listing)) {
        if (sameIgnoringCase(entry->d_name, name)) {
            std::string candidate =
                slash == std::string::npos ? entry->d_name : dir + entry->d_name;
            if (regularFileExists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    closedir(listing);
    return found;
}

} // namespace ov::xbase
