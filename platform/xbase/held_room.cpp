/* held_room.cpp - room past files' ends given back when a signal ends the process. */
#include "held_room.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "os_ending.h"

namespace ov::xbase {

/* Writers holding room at once whose room a signal gives back; more are left to the next
 * writer. */
static const int kMostHeld = 64;

struct HeldRoom {
    std::atomic<int> fd{-1};
    std::atomic<pid_t> owner{0};
    std::atomic<uint64_t> reserved{0};
    std::atomic<uint64_t> end{0};
};

static HeldRoom gHeld[kMostHeld];

/* Cuts each file held by this process to its end, as an ending signal ends it (os_ending.h).
 * Only async-signal-safe calls. */
static void giveBackHeldRoom() {
    const pid_t self = getpid();
    for (HeldRoom& held : gHeld) {
        const int fd = held.fd.load();
        struct stat info;
        if (fd >= 0 && held.owner.load() == self && fstat(fd, &info) == 0 &&
            uint64_t(info.st_size) >= held.reserved.load(std::memory_order_acquire)) {
            [[maybe_unused]] int cut =
                ftruncate(fd, off_t(held.end.load(std::memory_order_acquire)));
        }
    }
}

int holdRoom(int fd) {
    static std::once_flag registered;
    std::call_once(registered, [] { ov::os::addEndingWork(giveBackHeldRoom); });
    for (int slot = 0; slot < kMostHeld; slot++) {
        int free = -1;
        if (gHeld[slot].fd.compare_exchange_strong(free, fd)) {
            /* Nothing is cut until the room is set. */
            gHeld[slot].reserved.store(UINT64_MAX);
            gHeld[slot].owner.store(getpid());
            return slot;
        }
    }
    return -1;
}

void setHeldRoom(int slot, uint64_t reserved, uint64_t end) {
    if (slot < 0)
        return;
    /* Release stores: plain stores where the processor orders stores anyway, as each
     * append makes them. */
    gHeld[slot].end.store(end, std::memory_order_release);
    gHeld[slot].reserved.store(reserved, std::memory_order_release);
}

void dropHeldRoom(int slot) {
    if (slot < 0)
        return;
    gHeld[slot].owner.store(0);
    gHeld[slot].fd.store(-1);
}

} // namespace ov::xbase
