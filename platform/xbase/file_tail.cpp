/* file_tail.cpp - writes at a file's growing end through a mapping of room reserved ahead. */
#include "file_tail.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "file_io.h"
#include "guarded_copy.h"
#include "held_room.h"

namespace ov::xbase {

/* The room an opening reserves first: a few pages past its write, ending on a multiple of
 * them, so that a table given a record or two makes ready and cuts back little, and maps a
 * small span. */
static const uint64_t kFirstRoom = 16 * 1024;
/* Room reserved after the first ends on a large page's bound, so that each large page of the
 * file can be held whole in memory (the mapping asks for large pages), and reaches at least
 * kLeastRoom, or half the file's size, past the write: a file of n appends reserves room
 * about log n times. */
static const uint64_t kLargePage = 2 * 1024 * 1024;
static const uint64_t kLeastRoom = 64 * 1024;
/* The least span of the file mapped, past its end too (pages there are never touched): the
 * file grows inside it without a new mapping, and a mapping outgrown is doubled, so that
 * growing the mapping (which moves its page tables) is rare. */
static const uint64_t kLeastWindow = 64 * 1024 * 1024;

/* The size a file is given when a write ends at end, by an opening's first reservation or
 * a later one. */
static uint64_t roomAhead(uint64_t end, bool first) {
    if (first)
        return (end + 2 * kFirstRoom - 1) & ~(kFirstRoom - 1);
    const uint64_t ahead = end + std::max(kLeastRoom, end / 2);
    return (ahead + kLargePage - 1) & ~(kLargePage - 1);
}

/* The largest size the process may give a file (its file-size limit): room is never asked
 * past it, where the system would end the process with SIGXFSZ. */
static uint64_t sizeLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    return uint64_t(limit.rlim_cur);
}

FileTail::~FileTail() {
    unmap();
}

void FileTail::unmap() {
    dropHeldRoom(heldSlot_);
    heldSlot_ = -1;
    written_ = 0;
    if (map_)
        munmap(map_, size_t(window_));
    map_ = nullptr;
    mapped_ = 0;
    window_ = 0;
}

bool FileTail::mapWindow(int fd, uint64_t size) {
    if (size <= window_)
        return true;
    /* A file within its first large page is mapped as far as its room: mapping and unmapping
     * a small span costs less, and the first reservation past it maps the wide span. */
    const uint64_t window = size < kLargePage ? size : std::max(kLeastWindow, 2 * size);
    void* map = map_ ? mremap(map_, size_t(window_), size_t(window), MREMAP_MAYMOVE)
                     : mmap(nullptr, size_t(window), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
        return false;
    map_ = static_cast<char*>(map);
    window_ = window;
    /* Large pages where the system has them: the first touch of each small page of a new
     * file costs a fault, where faults are dear most of an append's time. */
    madvise(map_, size_t(window_), MADV_HUGEPAGE);
    return true;
}

bool FileTail::reserve(int fd, uint64_t size) {
    uint64_t current = 0;
    /* A file shorter than the room already reserved in it was cut by another program: it is
     * left as that program left it, never grown again over what it cut. */
    if (!fileSize(fd, &current) || current < mapped_)
        return false;
    if (size > current && posix_fallocate(fd, off_t(current), off_t(size - current)) != 0) {
        [[maybe_unused]] int cut = ftruncate(fd, off_t(current));
        return false;
    }
    size = std::max(size, current);
    if (!mapWindow(fd, size)) {
        [[maybe_unused]] int cut = ftruncate(fd, off_t(current));
        return false;
    }
    /* The new room's pages within the file's first large page (which then holds small
     * pages), or the first pages of room past it (a whole large page where the system gives
     * one), are made ready in one call rather than by a fault each; the rest as they are
     * written, so that room never filled costs nothing. */
    static const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    const uint64_t from = std::max(current, mapped_) / page * page;
    if (size > from) {
        const uint64_t ready = from < kLargePage ? std::min(size, kLargePage) - from
                                                 : std::min(size - from, kLeastRoom);
        madvise(map_ + from, size_t(ready), MADV_POPULATE_WRITE);
    }
    mapped_ = size;
    if (heldSlot_ < 0) {
        heldSlot_ = holdRoom(fd);
        written_ = current;
    }
    setHeldRoom(heldSlot_, mapped_, written_);
    return true;
}

bool FileTail::write(int fd, uint64_t offset, const void* data, size_t size) {
    const uint64_t end = offset + size;
    if (end > mapped_) {
        const uint64_t most = sizeLimit();
        if (end > most ||
            (!reserve(fd, std::min(roomAhead(end, mapped_ == 0), most)) && !reserve(fd, end)))
            return false;
    }
    if (!guardedCopy(map_ + offset, data, size))
        return false;
    if (end > written_) {
        written_ = end;
        setHeldRoom(heldSlot_, mapped_, written_);
    }
    return true;
}

bool FileTail::read(int fd, uint64_t offset, void* data, size_t size) const {
    if (offset + size <= mapped_)
        return guardedCopy(data, map_ + offset, size);
    return readAt(fd, offset, data, size);
}

bool FileTail::holds(int fd, uint64_t held, uint64_t end) const {
    static const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    const uint64_t after = (end + page - 1) / page * page;
    char byte = 0;
    if (after < mapped_)
        return guardedCopy(&byte, map_ + after, 1);
    uint64_t size = 0;
    return fileSize(fd, &size) && size >= held;
}

bool FileTail::holdsRoom(int fd) const {
    uint64_t size = 0;
    return fileSize(fd, &size) && size >= mapped_;
}

bool FileTail::release(int fd, uint64_t end) {
    if (!map_)
        return true;
    const bool held = holdsRoom(fd);
    unmap();
    return held && ftruncate(fd, off_t(end)) == 0;
}

bool giveBackLeftRoom(int fd, uint64_t end, bool* cut) {
    *cut = false;
    uint64_t size = 0;
    if (!fileSize(fd, &size))
        return false;
    /* Room ends on a multiple of the first room (large pages are such multiples). */
    if (size <= end || size % kFirstRoom != 0)
        return true;
    /* The last page: room is filled from its start, so a last page of zeros is room none of
     * it reached. */
    static const size_t kLastBytes = 4096;
    char last[kLastBytes];
    const uint64_t from = std::max(end, size - kLastBytes);
    if (!readAt(fd, from, last, size_t(size - from)))
        return false;
    if (std::any_of(last, last + (size - from), [](char byte) { return byte != 0; }))
        return true;
    *cut = ftruncate(fd, off_t(end)) == 0;
    return *cut;
}

} // namespace ov::xbase
