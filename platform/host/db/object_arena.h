/* object_arena.h - the memory of a drawing's objects: while a drawing file is read, objects,
 * their slots and the database's index entries come from a few large blocks sized from the
 * file (on huge pages when large), so that reading does not fault on each small page of the
 * drawing; otherwise from the heap. */
#pragma once

#include <cstddef>
#include <cstdio>

namespace ovdb {

/* Memory of bytes bytes for one object, slot or index entry, aligned as malloc aligns: from
 * the arena of the read in progress on this thread, else from the heap. Throws
 * std::bad_alloc when there is none. */
void* objectMemory(size_t bytes);
/* Gives back memory from objectMemory (null is ignored); bytes is what was asked for it, or 0
 * when that is not known (an address sanitizer then does not refuse the memory's further
 * use). An arena block goes back to the system when the last memory taken from it is given
 * back and its read is over; any thread may give back. */
void releaseObjectMemory(void* memory, size_t bytes);

/* The arena bytes a read of the open drawing file is expected to take: a multiple of its size
 * (0 when it cannot be seen). */
size_t drawingArenaBytes(std::FILE* file);

/* While one lives, objectMemory on its thread draws from its arena: blocks of about
 * expectedBytes (huge pages from 2 MB on, at most 64 MB a block, more blocks as needed).
 * Scopes nest; the inner one serves until it ends. */
class ObjectArenaScope {
public:
    explicit ObjectArenaScope(size_t expectedBytes);
    ~ObjectArenaScope();
    ObjectArenaScope(const ObjectArenaScope&) = delete;
    ObjectArenaScope& operator=(const ObjectArenaScope&) = delete;

    struct Arena;

private:
    Arena* m_arena;
    Arena* m_previous;
};

/* A standard allocator over objectMemory, for the containers that index a drawing's
 * objects. */
template <class T> struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <class U> ObjectAllocator(const ObjectAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(objectMemory(count * sizeof(T))); }
    void deallocate(T* memory, size_t count) { releaseObjectMemory(memory, count * sizeof(T)); }
    template <class U> bool operator==(const ObjectAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const ObjectAllocator<U>&) const { return false; }
};

} // namespace ovdb
