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

    /* The mapped bytes offset to offset + size of the file fd, for the caller to fill,
     * reserving room first where the mapping does not reach; null, the file as it was, when
     * no room can be had. Valid until the next call. */
    char* room(int fd, uint64_t offset, size_t size);
    /* Writes size bytes at offset, as room does; false, nothing written, when it fails. */
    bool write(int fd, uint64_t offset, const void* data, size_t size);
    /* Unmaps, and cuts the file fd to end when room was reserved; false when it cannot. */
    bool release(int fd, uint64_t end);

private:
    /* Makes the file at least size bytes long, its blocks allocated, and maps all of it. */
    bool reserve(int fd, uint64_t size);
    /* Maps at least size bytes of the file (its end may lie short of them). */
    bool mapWindow(int fd, uint64_t size);
    void unmap();

    char* map_ = nullptr;
    uint64_t mapped_ = 0; /* bytes of the mapping the file holds */
    uint64_t window_ = 0; /* bytes mapped */
};

} // namespace ov::xbase
