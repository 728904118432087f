/* handle_index.h - a database's object slots by handle. Handles come mostly in long runs of
 * consecutive values, so the index keeps pages of slot pointers, each for a run of handles
 * and found through a small open-addressed directory by the run's number: a handle costs
 * about 11 bytes where a tree node takes 64, and handles read in sequence are looked up in
 * memory next to each other. A drawing's memory is what its first read pays for, page by
 * page. */
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "db_internal.h"

namespace ovdb {

class HandleIndex {
public:
    HandleIndex() = default;
    ~HandleIndex();
    HandleIndex(const HandleIndex&) = delete;
    HandleIndex& operator=(const HandleIndex&) = delete;

    /* The slot of the handle, or null. */
    ObjectSlot* find(Adesk::UInt64 handle) const;
    /* The place of the handle's slot, with room made for it: null there while the handle has
     * no slot, until fill puts one in. Throws std::bad_alloc when there is no memory (the
     * index as it was, less its free room). One look serves both finding and adding. */
    ObjectSlot** roomFor(Adesk::UInt64 handle);
    /* Puts the slot of a handle that had none in its place from roomFor. */
    void fill(ObjectSlot** place, ObjectSlot* slot) {
        *place = slot;
        ++m_count;
    }
    size_t size() const { return m_count; }
    /* Calls visit with every slot, in ascending order of handles. */
    template <class Visit> void forEachInHandleOrder(Visit visit) const {
        for (Adesk::UInt64 number : numbersInOrder()) {
            for (ObjectSlot* slot : pageOf(number)->slots) {
                if (slot != nullptr)
                    visit(slot);
            }
        }
    }
    /* The slot of the smallest handle above handle, or null: a step of about the same cost
     * whatever the number of handles (the next run of handles is looked up first, the runs in
     * order only across a gap). */
    ObjectSlot* nextAfter(Adesk::UInt64 handle) const;
    /* The slot of the largest handle below handle, or null; as nextAfter. */
    ObjectSlot* lastBefore(Adesk::UInt64 handle) const;

    static const unsigned kPageBits = 4;
    struct Page {
        ObjectSlot* slots[size_t(1) << kPageBits];
    };
    /* One directory place: the page of the run of handles numbered number, or none. */
    struct Place {
        Adesk::UInt64 number;
        Page* page;
    };
    struct FreePlaces {
        void operator()(Place* places) const { std::free(places); }
    };

private:
    /* The numbers of the runs that have a page, in ascending order. */
    const std::vector<Adesk::UInt64>& numbersInOrder() const;
    /* The page of the run numbered number, or null. */
    const Page* pageOf(Adesk::UInt64 number) const;
    size_t placeOf(Adesk::UInt64 number) const;
    size_t home(Adesk::UInt64 number) const;
    void growDirectory();

    std::unique_ptr<Place[], FreePlaces> m_places;
    size_t m_capacity = 0; // places, a power of two (or 0)
    unsigned m_shift = 0;  // 64 less the capacity's bits
    size_t m_pages = 0;
    size_t m_count = 0;
    // The runs' numbers in order: a run above all others is appended as its page is made,
    // one made out of order leaves the list to be sorted again when next asked for.
    mutable std::vector<Adesk::UInt64> m_order;
    mutable bool m_orderStale = false;
};

} // namespace ovdb
