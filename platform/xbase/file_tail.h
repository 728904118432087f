/* file_tail.h - writes at the growing end of a file through a shared mapping of room reserved
 * ahead: what is written is in the file at once (other openings read it) without a system
 * call, and room that cannot be had (a full disk, the process's file-size limit) is refused
 * before anything is written. The room past the file's end is given back when the writer
 * lets go, or when the process is ended by a signal that lets it (held_room.h); room a killed
 * writer left is given back by the next writer (giveBackLeftRoom). A file cut short by another
 * program meanwhile fails the writes that meet its new end (never a signal), and is never cut or
 * grown again on letting go. Internal to the engine. */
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

    /* Writes size bytes at offset of the file fd through the mapping, reserving room first
     * where the mapping does not reach; false when no room can be had (nothing written, the
     * file as it was) or the file was cut short under the mapping (part may be written; the
     * file is never grown again over what was cut). */
    bool write(int fd, uint64_t offset, const void* data, size_t size);
    /* Reads size bytes at offset, through the mapping where it holds them; false when the
     * file does not hold them. */
    bool read(int fd, uint64_t offset, void* data, size_t size) const;
    /* The size the file was given by reserving room; 0 when none was reserved. */
    uint64_t reserved() const { return mapped_; }
    /* True when the file fd still holds its bytes before held and can take writes before
     * end (held <= end): told without a system call where room was reserved past end, by the
     * page after end being readable through the mapping (a file cut short anywhere before it
     * leaves it unreadable); else by the file's size reaching held. */
    bool holds(int fd, uint64_t held, uint64_t end) const;
    /* True when the file fd is still at least as long as the room reserved in it. */
    bool holdsRoom(int fd) const;
    /* Unmaps, and cuts the file fd to end when room was reserved; false when it cannot, or
     * when the file is shorter than the room reserved (another program cut it: it is left
     * as it is). */
    bool release(int fd, uint64_t end);
    /* Unmaps, leaving the file as it is. */
    void unmap();

private:
    /* Makes the file at least size bytes long, its blocks allocated, and maps all of it. */
    bool reserve(int fd, uint64_t size);
    /* Maps at least size bytes of the file (its end may lie short of them). */
    bool mapWindow(int fd, uint64_t size);

    /* Where the room is registered to be given back on a signal (held_room.h); -1 none. */
    int heldSlot_ = -1;
    uint64_t written_ = 0; /* the end of what was written through the mapping */
    char* map_ = nullptr;
    uint64_t mapped_ = 0; /* bytes of the mapping the file holds */
    uint64_t window_ = 0; /* bytes mapped */
};

/* When the file fd ends in room a writer reserved past end and left (its size on the bound
 * room ends at, its last bytes zeros: a process killed while it wrote), cuts it to end and
 * sets *cut; to be called only by a writer holding the file's write lock, so that no living
 * writer holds the room. False when the file cannot be read or cut. */
bool giveBackLeftRoom(int fd, uint64_t end, bool* cut);

} // namespace ov::xbase
