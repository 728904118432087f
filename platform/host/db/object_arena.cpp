/* object_arena.cpp - the memory of a drawing's objects: arena blocks for reads, the heap
 * otherwise. Pieces carry no tag: the block of a piece is found from its address through a
 * map of the address space in steps of the blocks' alignment, and a piece no block holds came
 * from the heap. */
#include "object_arena.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

const size_t kArenaHugePageBytes = size_t(2) << 20;
const size_t kLargestArenaBlock = size_t(64) << 20;
// Blocks are aligned to this and sized in steps of it: the unit of the block map.
const unsigned kArenaGranuleBits = 16;
const size_t kArenaGranuleBytes = size_t(1) << kArenaGranuleBits;
// Objects, slots and index entries take up to this many bytes for each byte of the file they
// are read from (text DXF about 1.8, the binary file about 2.6: lines, the smallest records).
const size_t kArenaBytesPerFileByte = 4;
// Pieces keep malloc's alignment; the block's head takes the first such step.
const size_t kArenaAlignment = alignof(std::max_align_t);

// The block map covers the user address space (47 bits) in two levels of granules.
const unsigned kArenaAddressBits = 47;
const unsigned kArenaLeafBits = 16;
const unsigned kArenaRootBits = kArenaAddressBits - kArenaGranuleBits - kArenaLeafBits;

} // namespace

// The arena's own types are named in the library's namespace: the arena that holds them is a
// member type of a class of the library's header.
namespace ovdb {

/* The head of an arena block, at its start. While its arena fills it, live counts down from
 * zero as its pieces are given back; when the arena is done with it, the pieces handed out
 * are added: the block is freed when live reaches zero after that. */
struct ObjectArenaBlock {
    std::atomic<std::ptrdiff_t> live{0};
    size_t bytes = 0; // the whole block's
};
static_assert(sizeof(ObjectArenaBlock) <= kArenaAlignment, "a block head keeps the alignment");

} // namespace ovdb

namespace {

using ovdb::ObjectArenaBlock;

/* The block of each granule of the address space that a live arena block covers, null
 * elsewhere. Leaves are made on first use and kept for the process's life; entries are set
 * before a block hands out pieces and cleared before it is freed, so any thread finds the
 * block of a piece it gives back. */
struct ArenaBlockLeaf {
    std::atomic<ObjectArenaBlock*> blocks[size_t(1) << kArenaLeafBits];
};
std::atomic<ArenaBlockLeaf*> gArenaBlockMap[size_t(1) << kArenaRootBits];

/* The leaf entry of the granule of an address; null for addresses beyond the map, or when
 * the leaf does not exist and make is false (or cannot be made). */
std::atomic<ObjectArenaBlock*>* arenaMapEntry(const void* address, bool make) {
    const std::uintptr_t granule = reinterpret_cast<std::uintptr_t>(address) >> kArenaGranuleBits;
    const std::uintptr_t root = granule >> kArenaLeafBits;
    if (root >= (std::uintptr_t(1) << kArenaRootBits))
        return nullptr;
    ArenaBlockLeaf* leaf = gArenaBlockMap[root].load(std::memory_order_acquire);
    if (leaf == nullptr && make) {
        // Zeroed memory holds null entries; a leaf made by another thread meanwhile wins.
        auto* made = static_cast<ArenaBlockLeaf*>(std::calloc(1, sizeof(ArenaBlockLeaf)));
        if (made == nullptr)
            return nullptr;
        if (gArenaBlockMap[root].compare_exchange_strong(leaf, made, std::memory_order_acq_rel))
            leaf = made;
        else
            std::free(made);
    }
    return leaf != nullptr ? &leaf->blocks[granule & ((std::uintptr_t(1) << kArenaLeafBits) - 1)]
                           : nullptr;
}

/* Records block (or null) as the block of each granule of the block's memory; false when the
 * map cannot take it (nothing recorded then). */
bool mapArenaBlock(ObjectArenaBlock* memory, size_t bytes, ObjectArenaBlock* block) {
    const char* start = reinterpret_cast<const char*>(memory);
    for (size_t at = 0; at < bytes; at += kArenaGranuleBytes) {
        if (arenaMapEntry(start + at, block != nullptr) == nullptr) {
            for (size_t back = 0; back < at; back += kArenaGranuleBytes)
                arenaMapEntry(start + back, false)->store(nullptr, std::memory_order_release);
            return false;
        }
    }
    for (size_t at = 0; at < bytes; at += kArenaGranuleBytes)
        arenaMapEntry(start + at, false)->store(block, std::memory_order_release);
    return true;
}

thread_local ovdb::ObjectArenaScope::Arena* tObjectArena = nullptr;

size_t arenaRoundedUp(size_t bytes, size_t step) {
    return (bytes + step - 1) / step * step;
}

void freeArenaBlock(ObjectArenaBlock* block) {
    mapArenaBlock(block, block->bytes, nullptr);
    ASAN_UNPOISON_MEMORY_REGION(block, block->bytes);
    block->~ObjectArenaBlock();
    std::free(block);
}

/* Ends a block's filling with handed pieces handed out: frees it when all are back. */
void retireArenaBlock(ObjectArenaBlock* block, std::ptrdiff_t handed) {
    if (block->live.fetch_add(handed) + handed == 0)
        freeArenaBlock(block);
}

} // namespace

struct ovdb::ObjectArenaScope::Arena {
    size_t blockBytes = 0;
    ObjectArenaBlock* block = nullptr;
    std::ptrdiff_t handed = 0; // pieces handed out of block
    char* next = nullptr;
    char* end = nullptr;

    /* A piece of bytes bytes out of the block, a new block when it is full; null when no
     * block can be had. */
    char* take(size_t bytes) {
        if (static_cast<size_t>(end - next) < bytes && !startBlock(bytes))
            return nullptr;
        char* piece = next;
        next += bytes;
        ++handed;
        ASAN_UNPOISON_MEMORY_REGION(piece, bytes);
        return piece;
    }
    bool startBlock(size_t bytes) {
        const size_t size =
            std::max(blockBytes, arenaRoundedUp(bytes + kArenaAlignment, kArenaGranuleBytes));
        const bool huge = size >= kArenaHugePageBytes;
        void* memory = nullptr;
        if (posix_memalign(&memory, huge ? kArenaHugePageBytes : kArenaGranuleBytes, size) != 0)
            return false;
        // Advice only: without huge pages the block serves as it is. Given before the block is
        // first touched, so that its first huge page is one too.
        if (huge)
            madvise(memory, size, MADV_HUGEPAGE);
        auto* started = new (memory) ObjectArenaBlock;
        started->bytes = size;
        if (!mapArenaBlock(started, size, started)) {
            std::free(memory);
            return false;
        }
        retire();
        block = started;
        next = static_cast<char*>(memory) + kArenaAlignment;
        end = static_cast<char*>(memory) + size;
        ASAN_POISON_MEMORY_REGION(next, size - kArenaAlignment);
        return true;
    }
    void retire() {
        if (block != nullptr)
            retireArenaBlock(block, handed);
        block = nullptr;
        handed = 0;
        next = end = nullptr;
    }
};

void* ovdb::objectMemory(size_t bytes) {
    const size_t served = arenaRoundedUp(std::max<size_t>(bytes, 1), kArenaAlignment);
    void* piece = tObjectArena != nullptr ? tObjectArena->take(served) : nullptr;
    if (piece == nullptr && (piece = std::malloc(served)) == nullptr)
        throw std::bad_alloc();
    return piece;
}

void ovdb::releaseObjectMemory(void* memory, size_t bytes) {
    if (memory == nullptr)
        return;
    const std::atomic<ObjectArenaBlock*>* entry = arenaMapEntry(memory, false);
    ObjectArenaBlock* block = entry != nullptr ? entry->load(std::memory_order_acquire) : nullptr;
    if (block == nullptr) {
        std::free(memory);
        return;
    }
    // The piece stays in its block until the block goes: a sanitizer refuses its use.
    ASAN_POISON_MEMORY_REGION(memory, arenaRoundedUp(bytes, kArenaAlignment));
    if (block->live.fetch_sub(1) == 1)
        freeArenaBlock(block);
}

size_t ovdb::drawingArenaBytes(std::FILE* file) {
    struct stat status {};
    if (file == nullptr || fstat(fileno(file), &status) != 0)
        return 0;
    return static_cast<size_t>(status.st_size) * kArenaBytesPerFileByte;
}

ovdb::ObjectArenaScope::ObjectArenaScope(size_t expectedBytes)
    : m_arena(new Arena), m_previous(tObjectArena) {
    const size_t step =
        expectedBytes >= kArenaHugePageBytes ? kArenaHugePageBytes : kArenaGranuleBytes;
    m_arena->blockBytes =
        std::min(arenaRoundedUp(std::max<size_t>(expectedBytes, 1), step), kLargestArenaBlock);
    tObjectArena = m_arena;
}

ovdb::ObjectArenaScope::~ObjectArenaScope() {
    tObjectArena = m_previous;
    m_arena->retire();
    delete m_arena;
}
