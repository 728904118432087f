/* object_arena.cpp - the memory of a drawing's objects: arena blocks for reads, the heap
 * otherwise. */
#include "object_arena.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "os_path.h"

namespace {

const size_t kArenaHugePageBytes = size_t(2) << 20;
const size_t kLargestArenaBlock = size_t(64) << 20;
// Blocks below a huge page are sized in steps of this.
const size_t kArenaBlockStep = size_t(64) << 10;
// Objects, slots and index entries take up to this many bytes for each byte of the file they
// are read from (text DXF about 2.6, the binary file about 3.8: lines, the smallest records).
const size_t kArenaBytesPerFileByte = 4;
// Each piece of memory is preceded by its tag, keeping malloc's alignment.
const size_t kArenaTagBytes = alignof(std::max_align_t);

} // namespace

// The arena's own types are named in the library's namespace: the arena that holds them is a
// member type of a class of the library's header.
namespace ovdb {

/* The head of an arena block. While its arena fills it, live counts down from zero as its
 * pieces are given back; when the arena is done with it, the pieces handed out are added:
 * the block is freed when live reaches zero after that. */
struct ObjectArenaBlock {
    std::atomic<std::ptrdiff_t> live{0};
    size_t bytes = 0; // the whole block's
};
static_assert(sizeof(ObjectArenaBlock) <= kArenaTagBytes, "a block head fits a tag");

/* What precedes each piece: its block (null for the heap) and the bytes it serves, which
 * an address sanitizer marks unusable when the piece is given back. */
struct ObjectArenaTag {
    ObjectArenaBlock* block;
    size_t bytes;
};
static_assert(sizeof(ObjectArenaTag) <= kArenaTagBytes, "a tag keeps the alignment");

} // namespace ovdb

namespace {

using ovdb::ObjectArenaBlock;
using ovdb::ObjectArenaTag;

thread_local ovdb::ObjectArenaScope::Arena* tObjectArena = nullptr;

size_t arenaRoundedUp(size_t bytes, size_t step) {
    return (bytes + step - 1) / step * step;
}

void freeArenaBlock(ObjectArenaBlock* block) {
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

    /* A piece of bytes bytes (its tag included) out of the block, a new block when it is
     * full; null when no block can be had. */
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
            std::max(blockBytes, arenaRoundedUp(bytes + kArenaTagBytes, kArenaBlockStep));
        const bool huge = size >= kArenaHugePageBytes;
        void* memory = nullptr;
        if (posix_memalign(&memory, huge ? kArenaHugePageBytes : kArenaTagBytes, size) != 0)
            return false;
        // Advice only: without huge pages the block serves as it is.
        if (huge)
            madvise(memory, size, MADV_HUGEPAGE);
        retire();
        block = new (memory) ObjectArenaBlock;
        block->bytes = size;
        next = static_cast<char*>(memory) + kArenaTagBytes;
        end = static_cast<char*>(memory) + size;
        ASAN_POISON_MEMORY_REGION(next, size - kArenaTagBytes);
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
    const size_t served = arenaRoundedUp(bytes, kArenaTagBytes);
    char* piece = nullptr;
    ObjectArenaBlock* block = nullptr;
    if (tObjectArena != nullptr && (piece = tObjectArena->take(kArenaTagBytes + served)) != nullptr)
        block = tObjectArena->block;
    else if ((piece = static_cast<char*>(std::malloc(kArenaTagBytes + served))) == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<ObjectArenaTag*>(piece) = ObjectArenaTag{block, served};
    return piece + kArenaTagBytes;
}

void ovdb::releaseObjectMemory(void* memory) {
    if (memory == nullptr)
        return;
    char* piece = static_cast<char*>(memory) - kArenaTagBytes;
    const ObjectArenaTag tag = *reinterpret_cast<const ObjectArenaTag*>(piece);
    if (tag.block == nullptr) {
        std::free(piece);
        return;
    }
    // The piece stays in its block until the block goes: a sanitizer refuses its use.
    ASAN_POISON_MEMORY_REGION(memory, tag.bytes);
    if (tag.block->live.fetch_sub(1) == 1)
        freeArenaBlock(tag.block);
}

size_t ovdb::drawingArenaBytes(const TCHAR* fileName) {
    struct stat status {};
    if (fileName == nullptr || stat(ov::os::nativePath(fileName).c_str(), &status) != 0)
        return 0;
    return static_cast<size_t>(status.st_size) * kArenaBytesPerFileByte;
}

ovdb::ObjectArenaScope::ObjectArenaScope(size_t expectedBytes)
    : m_arena(new Arena), m_previous(tObjectArena) {
    const size_t step =
        expectedBytes >= kArenaHugePageBytes ? kArenaHugePageBytes : kArenaBlockStep;
    m_arena->blockBytes =
        std::min(arenaRoundedUp(std::max<size_t>(expectedBytes, 1), step), kLargestArenaBlock);
    tObjectArena = m_arena;
}

ovdb::ObjectArenaScope::~ObjectArenaScope() {
    tObjectArena = m_previous;
    m_arena->retire();
    delete m_arena;
}
