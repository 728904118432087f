/* handle_index.cpp - a database's object slots by handle. */
#include "handle_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>

#include "object_arena.h"

namespace {

using IndexPlace = ovdb::HandleIndex::Place;

const size_t kFirstDirectoryPlaces = 16;
// The directory grows when more than this many quarters of it would be taken.
const size_t kDirectoryLoadQuarters = 3;
// Directories from this size on are on huge pages, as the arena's blocks.
const size_t kDirectoryHugePageBytes = size_t(2) << 20;
const Adesk::UInt64 kPageMask = (Adesk::UInt64(1) << ovdb::HandleIndex::kPageBits) - 1;

/* The seed of the directory's hash: drawn once for the process, so that no file can choose
 * handles that all meet in one place. */
Adesk::UInt64 directorySeed() {
    static const Adesk::UInt64 seed = [] {
        std::random_device device;
        return (Adesk::UInt64)device() << 32 ^ device();
    }();
    return seed;
}

/* The finaliser's shift and multipliers (odd constants whose products avalanche). */
const unsigned kMixShift = 33;
const Adesk::UInt64 kMixFirst = 0xff51afd7ed558ccdULL, kMixSecond = 0xc4ceb9fe1a85ec53ULL;

/* The hash of a run number: the number with the seed mixed in, through a fixed finaliser
 * (multiply and xor-shift) whose every output bit depends on every input bit. Runs in
 * sequence and sparse runs come out as spread as random numbers whatever the seed, so that a
 * drawing costs the same to look up in every process (a multiplier drawn alone left some draws
 * that heaped runs in sequence into long chains); the seed, which no file knows, keeps a file
 * from choosing runs that meet. */
Adesk::UInt64 mixedRunNumber(Adesk::UInt64 number) {
    Adesk::UInt64 bits = number ^ directorySeed();
    bits = (bits ^ bits >> kMixShift) * kMixFirst;
    bits = (bits ^ bits >> kMixShift) * kMixSecond;
    return bits ^ bits >> kMixShift;
}

/* count empty places; throws std::bad_alloc when there is no memory. */
std::unique_ptr<IndexPlace[], ovdb::HandleIndex::FreePlaces> newPlaces(size_t count) {
    const size_t bytes = count * sizeof(IndexPlace);
    const bool huge = bytes >= kDirectoryHugePageBytes;
    void* memory = nullptr;
    if (posix_memalign(&memory, huge ? kDirectoryHugePageBytes : alignof(std::max_align_t),
                       bytes) != 0)
        throw std::bad_alloc();
    // Advice only: without huge pages the directory serves as it is.
    if (huge)
        madvise(memory, bytes, MADV_HUGEPAGE);
    std::memset(memory, 0, bytes);
    return std::unique_ptr<IndexPlace[], ovdb::HandleIndex::FreePlaces>(
        static_cast<IndexPlace*>(memory));
}

} // namespace

namespace ovdb {

HandleIndex::~HandleIndex() {
    for (size_t i = 0; i < m_capacity; ++i)
        releaseObjectMemory(m_places[i].page, sizeof(Page));
}

size_t HandleIndex::home(Adesk::UInt64 number) const {
    return (size_t)(mixedRunNumber(number) >> m_shift);
}

/* The place of the run's page, or of the empty place where it would go. */
size_t HandleIndex::placeOf(Adesk::UInt64 number) const {
    size_t at = home(number);
    while (m_places[at].page != nullptr && m_places[at].number != number)
        at = (at + 1) & (m_capacity - 1);
    return at;
}

const HandleIndex::Page* HandleIndex::pageOf(Adesk::UInt64 number) const {
    return m_capacity == 0 ? nullptr : m_places[placeOf(number)].page;
}

ObjectSlot* HandleIndex::find(Adesk::UInt64 handle) const {
    const Page* page = pageOf(handle >> kPageBits);
    return page != nullptr ? page->slots[handle & kPageMask] : nullptr;
}

namespace {

/* The first slot of the page from slot first up (down with down), or null. */
ObjectSlot* slotFrom(const HandleIndex::Page* page, size_t first, bool down) {
    const size_t count = size_t(1) << HandleIndex::kPageBits;
    for (size_t i = first; page != nullptr && i < count; down ? --i : ++i) {
        if (page->slots[i] != nullptr)
            return page->slots[i];
    }
    return nullptr;
}

} // namespace

ObjectSlot* HandleIndex::nextAfter(Adesk::UInt64 handle) const {
    const Adesk::UInt64 number = handle >> kPageBits;
    if ((handle & kPageMask) != kPageMask) {
        if (ObjectSlot* slot = slotFrom(pageOf(number), (handle & kPageMask) + 1, false))
            return slot;
    }
    if (ObjectSlot* slot = slotFrom(pageOf(number + 1), 0, false))
        return slot;
    const std::vector<Adesk::UInt64>& order = numbersInOrder();
    for (auto at = std::upper_bound(order.begin(), order.end(), number); at != order.end(); ++at) {
        if (ObjectSlot* slot = slotFrom(pageOf(*at), 0, false))
            return slot;
    }
    return nullptr;
}

ObjectSlot* HandleIndex::lastBefore(Adesk::UInt64 handle) const {
    const Adesk::UInt64 number = handle >> kPageBits;
    if ((handle & kPageMask) != 0) {
        if (ObjectSlot* slot = slotFrom(pageOf(number), (handle & kPageMask) - 1, true))
            return slot;
    }
    if (number > 0) {
        if (ObjectSlot* slot = slotFrom(pageOf(number - 1), kPageMask, true))
            return slot;
    }
    const std::vector<Adesk::UInt64>& order = numbersInOrder();
    for (auto at = std::lower_bound(order.begin(), order.end(), number); at != order.begin();) {
        if (ObjectSlot* slot = slotFrom(pageOf(*--at), kPageMask, true))
            return slot;
    }
    return nullptr;
}

ObjectSlot** HandleIndex::roomFor(Adesk::UInt64 handle) {
    const Adesk::UInt64 number = handle >> kPageBits;
    size_t at = m_capacity > 0 ? placeOf(number) : 0;
    if (m_capacity == 0 || m_places[at].page == nullptr) {
        if ((m_pages + 1) * 4 > m_capacity * kDirectoryLoadQuarters) {
            growDirectory();
            at = placeOf(number);
        }
        auto* page = static_cast<Page*>(objectMemory(sizeof(Page)));
        std::memset(page, 0, sizeof(Page));
        m_places[at] = Place{number, page};
        ++m_pages;
        if (!m_orderStale && (m_order.empty() || number > m_order.back())) {
            m_orderStale = true; // until the number is in: the list may fail to grow
            m_order.push_back(number);
            m_orderStale = false;
        } else {
            m_orderStale = true;
        }
    }
    return &m_places[at].page->slots[handle & kPageMask];
}

/* Doubles the directory (its first one when there is none). */
void HandleIndex::growDirectory() {
    const size_t capacity = m_capacity == 0 ? kFirstDirectoryPlaces : m_capacity * 2;
    std::unique_ptr<Place[], FreePlaces> places = newPlaces(capacity);
    std::swap(m_places, places);
    const size_t old = m_capacity;
    m_capacity = capacity;
    m_shift = 64;
    for (size_t bits = capacity; bits > 1; bits >>= 1)
        --m_shift;
    for (size_t i = 0; i < old; ++i) {
        if (places[i].page != nullptr)
            m_places[placeOf(places[i].number)] = places[i];
    }
}

const std::vector<Adesk::UInt64>& HandleIndex::numbersInOrder() const {
    if (m_orderStale) {
        m_order.clear();
        m_order.reserve(m_pages);
        for (size_t i = 0; i < m_capacity; ++i) {
            if (m_places[i].page != nullptr)
                m_order.push_back(m_places[i].number);
        }
        std::sort(m_order.begin(), m_order.end());
        m_orderStale = false;
    }
    return m_order;
}

} // namespace ovdb
