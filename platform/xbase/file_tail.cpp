/* file_tail.cpp - writes at a file's growing end through a mapping of room reserved ahead. */
#include "file_tail.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "file_io.h"

namespace ov::xbase {

/* The least room reserved past a write; more as the file grows, half its size, so that a
 * file of n appends is mapped again about log n times. */
static const uint64_t kLeastRoom = 64 * 1024;

FileTail::~FileTail() {
    unmap();
}

void FileTail::unmap() {
    if (map_)
        munmap(map_, size_t(mapped_));
    map_ = nullptr;
    mapped_ = 0;
}

bool FileTail::reserve(int fd, uint64_t size) {
    uint64_t current = 0;
    if (!fileSize(fd, &current))
        return false;
    if (size > current && posix_fallocate(fd, off_t(current), off_t(size - current)) != 0) {
        [[maybe_unused]] int cut = ftruncate(fd, off_t(current));
        return false;
    }
    size = std::max(size, current);
    /* A mapping grows in place or moves with its pages: only the new room is mapped anew. */
    void* map = map_ ? mremap(map_, size_t(mapped_), size_t(size), MREMAP_MAYMOVE)
                     : mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        [[maybe_unused]] int cut = ftruncate(fd, off_t(current));
        return false;
    }
    map_ = static_cast<char*>(map);
    mapped_ = size;
    return true;
}

bool FileTail::write(int fd, uint64_t offset, const void* data, size_t size) {
    const uint64_t end = offset + size;
    if (end > mapped_ && !reserve(fd, end + std::max(kLeastRoom, end / 2)) && !reserve(fd, end))
        return false;
    std::memcpy(map_ + offset, data, size);
    return true;
}

bool FileTail::release(int fd, uint64_t end) {
    if (!map_)
        return true;
    unmap();
    return ftruncate(fd, off_t(end)) == 0;
}

} // namespace ov::xbase
