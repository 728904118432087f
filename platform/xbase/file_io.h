/* file_io.h - whole reads and writes at a file position, and the names of a table's
 * companion files. Internal to the engine. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ov::xbase {

/* The 32-bit number stored little-endian in the four bytes. */
inline uint32_t littleEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

/* Reads exactly size bytes at offset; false on an error or a short file. */
bool readAt(int fd, uint64_t offset, void* data, size_t size);
/* Writes exactly size bytes at offset; false on an error. */
bool writeAt(int fd, uint64_t offset, const void* data, size_t size);
/* The size of the open file; false on an error. */
bool fileSize(int fd, uint64_t* size);

/* What tells one state of a file from another: the file (device and inode), its size, the
 * time it was last written and the time it last changed (written, or its times or name
 * changed: no program can set it back). */
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t writtenNanoseconds = 0;
    int64_t changedNanoseconds = 0;
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               writtenNanoseconds == other.writtenNanoseconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
};
/* The identity of the file at path, or of the open file fd; false when it cannot be read
 * (no such file). */
bool identityOf(const std::string& path, FileIdentity* identity);
bool identityOf(int fd, FileIdentity* identity);

/* path with ext (".cdx") added when its last component has no extension; and with ".dbf". */
std::string withExtension(const std::string& path, const char* ext);
std::string withTableExtension(const std::string& path);

/* The companion of a table file with the extension ext (".fpt"): the file beside it with
 * the same base name whose name matches without regard to case; an exact match wins.
 * Empty when none exists. */
std::string findCompanion(const std::string& tablePath, const char* ext);

/* The name for a new companion: the table's base name with ext in upper case when the
 * table's extension is upper case, else in lower case. */
std::string newCompanionName(const std::string& tablePath, const char* ext);

} // namespace ov::xbase
