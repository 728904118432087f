/* file_tail.h - writes at the growing end of a file through a shared mapping of room reserved
 * ahead: what is written is in the file at once (other openings read it) without a system
 * call, and room that cannot be had (a full disk, a size limit) is refused before anything is
 * written. The room past the file's end is given back when the writer lets go. Internal to
 * the engine. */
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::xbase {

class FileTail {
public:
    FileTail() = default;
    ~FileTail();
    FileTail(const FileTail&) = delete;
    FileTail& operator=(const FileTail&) = delete;

    /* Writes size bytes at offset of the file fd, reserving room first where the mapping does
     * not reach; false, nothing written and the file as it was, when no room can be had. */
    bool write(int fd, uint64_t offset, const void* data, size_t size);
    /* Unmaps, and cuts the file fd to end when room was reserved; false when it cannot. */
    bool release(int fd, uint64_t end);

private:
    /* Makes the file at least size bytes long, its blocks allocated, and maps all of it. */
    bool reserve(int fd, uint64_t size);
    void unmap();

    char* map_ = nullptr;
    uint64_t mapped_ = 0;
};

} // namespace ov::xbase
