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
