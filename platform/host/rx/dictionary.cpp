/* dictionary.cpp - runtime dictionaries and their iterators.
 *
 * Entries live in a table indexed by id (ids never move while an entry lives) and in a key
 * index ordered by the dictionary's comparison. Iterators walk a snapshot of ids and skip
 * entries removed since, so removing the current entry while walking is safe. */
#include <map>
#include <memory>
#include <vector>

#include "rx_define.h"
#include "rx_dictionary.h"
#include "rx_internal.h"

struct AcRxDictionary::Impl {
    // Under ignoreCase, keys differing only in case compare equal, so the index holds at most one
    // of them.
    struct KeyLess {
        bool ignoreCase;
        bool operator()(const ovrx::tstring& a, const ovrx::tstring& b) const {
            return ignoreCase ? _tcsicmp(a.c_str(), b.c_str()) < 0 : a < b;
        }
    };

    // A table slot; a removed slot is reset with live false and is never reused, because atPut
    // always appends, so an id keeps naming at most one entry.
    struct Entry {
        ovrx::tstring key;
        AcRxObject* object = nullptr;
        bool live = false;
    };

    // Only the destructor consults this; objects handed back by remove or atPut are never deleted
    // here.
    bool deleteObjects;
    bool sorted;
    bool ignoreCase;
    std::vector<Entry> entries;
    // Maps each live key to its table id; numEntries counts this map, not the table.
    std::map<ovrx::tstring, Adesk::UInt32, KeyLess> index;
    /* Shared with iterators so that a walk outliving its dictionary sees it gone. */
    std::shared_ptr<Impl*> self;

    // self points at this Impl and dies with it, expiring every iterator's weak_ptr when the
    // dictionary is deleted.
    Impl(bool del, bool sort, bool icase)
        : deleteObjects(del), sorted(sort), ignoreCase(icase), index(KeyLess{icase}),
          self(std::make_shared<Impl*>(this)) {}

    // Ids past the table, the -1 sentinel included, and removed slots both yield nullptr.
    const Entry* find(Adesk::UInt32 id) const {
        return id < entries.size() && entries[id].live ? &entries[id] : nullptr;
    }
    // Returns -1 both for a null key and for a key with no entry.
    Adesk::UInt32 idOf(const TCHAR* key) const {
        if (key == nullptr)
            return (Adesk::UInt32)-1;
        auto found = index.find(key);
        return found == index.end() ? (Adesk::UInt32)-1 : found->second;
    }
    // Unlinks the entry from both structures and returns its object without deleting it, so the
    // caller owns it whatever deleteObjects says.
    AcRxObject* take(Adesk::UInt32 id) {
        if (find(id) == nullptr)
            return nullptr;
        Entry& entry = entries[id];
        index.erase(entry.key);
        AcRxObject* object = entry.object;
        entry = Entry();
        return object;
    }
};

namespace {
using Entry = AcRxDictionary::Impl::Entry;
} // namespace

struct AcRxDictionaryIterator::Impl {
    std::weak_ptr<AcRxDictionary::Impl*> dictionary;
    // Snapshot taken by newIterator; entries added afterwards are never visited.
    std::vector<Adesk::UInt32> ids;
    size_t position = 0;

    const Entry* current() const {
        auto owner = dictionary.lock();
        if (!owner || position >= ids.size())
            return nullptr;
        return (*owner)->find(ids[position]);
    }
    // If the dictionary is gone, position jumps to the end so done() reports true from then on.
    void skipRemoved() {
        auto owner = dictionary.lock();
        if (!owner) {
            position = ids.size();
            return;
        }
        while (position < ids.size() && (*owner)->find(ids[position]) == nullptr)
            ++position;
    }
};

OV_RX_DEFINE_MEMBERS(AcRxDictionaryIterator, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject, nullptr, nullptr)

AcRxDictionaryIterator::AcRxDictionaryIterator(Impl* impl) : m_impl(impl) {
    m_impl->skipRemoved();
}

AcRxDictionaryIterator::~AcRxDictionaryIterator() {
    delete m_impl;
}

// Also true when the entry under position was removed after the last move, until next() moves past
// it.
bool AcRxDictionaryIterator::done() const {
    return m_impl->current() == nullptr;
}

// Position is only advanced while inside the snapshot, so repeated calls after the end cannot push
// it further.
bool AcRxDictionaryIterator::next() {
    if (m_impl->position < m_impl->ids.size())
        ++m_impl->position;
    m_impl->skipRemoved();
    return !done();
}

const TCHAR* AcRxDictionaryIterator::key() const {
    const Entry* entry = m_impl->current();
    return entry != nullptr ? entry->key.c_str() : nullptr;
}

AcRxObject* AcRxDictionaryIterator::object() const {
    const Entry* entry = m_impl->current();
    return entry != nullptr ? entry->object : nullptr;
}

Adesk::UInt32 AcRxDictionaryIterator::id() const {
    return done() ? (Adesk::UInt32)-1 : m_impl->ids[m_impl->position];
}

AcRxDictionary::AcRxDictionary(int length, bool deleteObjects, bool sorted, bool ignoreCase)
    : m_impl(new Impl(deleteObjects, sorted, ignoreCase)) {
    // The length is only a reserve hint; zero, negative or very large values leave the table
    // unreserved.
    if (length > 0 && length < 100000)
        m_impl->entries.reserve(length);
}

AcRxDictionary::~AcRxDictionary() {
    if (m_impl->deleteObjects) {
        for (Entry& entry : m_impl->entries) {
            // Only live slots hold objects this dictionary still owns.
            if (entry.live)
                delete entry.object;
        }
    }
    delete m_impl;
}

AcRxObject* AcRxDictionary::at(const TCHAR* key) const {
    return at(m_impl->idOf(key));
}

AcRxObject* AcRxDictionary::at(Adesk::UInt32 id) const {
    const Entry* entry = m_impl->find(id);
    return entry != nullptr ? entry->object : nullptr;
}

AcRxObject* AcRxDictionary::atPut(const TCHAR* key, AcRxObject* object) {
    Adesk::UInt32 ignored;
    return atPut(key, object, ignored);
}

AcRxObject* AcRxDictionary::atPut(const TCHAR* key, AcRxObject* object, Adesk::UInt32& newId) {
    newId = (Adesk::UInt32)-1;
    // A null or empty key is rejected with newId left at -1.
    if (key == nullptr || key[0] == 0)
        return nullptr;
    Adesk::UInt32 id = m_impl->idOf(key);
    if (id != (Adesk::UInt32)-1) {
        // An existing key keeps its id; its object is swapped in place and the old one returned
        // for the caller to own.
        AcRxObject* previous = m_impl->entries[id].object;
        m_impl->entries[id].object = object;
        newId = id;
        // Returning nullptr when the same object is stored again keeps the caller from deleting
        // what the dictionary still holds.
        return previous == object ? nullptr : previous;
    }
    id = (Adesk::UInt32)m_impl->entries.size();
    m_impl->entries.push_back(Entry{key, object, true});
    m_impl->index.emplace(key, id);
    newId = id;
    return nullptr;
}

bool AcRxDictionary::resetKey(const TCHAR* oldKey, const TCHAR* newKey) {
    Adesk::UInt32 id = m_impl->idOf(oldKey);
    if (id == (Adesk::UInt32)-1 || newKey == nullptr || newKey[0] == 0)
        return false;
    Adesk::UInt32 taken = m_impl->idOf(newKey);
    // The new key may resolve to this very entry, as when only its case changes under ignoreCase:
    // renaming "abc" to "ABC" finds the same id and goes ahead.
    if (taken != (Adesk::UInt32)-1 && taken != id)
        return false;
    // The old key must be erased before it is overwritten, since the index is keyed by that
    // string.
    m_impl->index.erase(m_impl->entries[id].key);
    m_impl->entries[id].key = newKey;
    m_impl->index.emplace(newKey, id);
    return true;
}

AcRxObject* AcRxDictionary::remove(const TCHAR* key) {
    return m_impl->take(m_impl->idOf(key));
}

AcRxObject* AcRxDictionary::remove(Adesk::UInt32 id) {
    return m_impl->take(id);
}

bool AcRxDictionary::has(const TCHAR* key) const {
    return m_impl->idOf(key) != (Adesk::UInt32)-1;
}

bool AcRxDictionary::has(Adesk::UInt32 id) const {
    return m_impl->find(id) != nullptr;
}

Adesk::UInt32 AcRxDictionary::idAt(const TCHAR* key) const {
    return m_impl->idOf(key);
}

const TCHAR* AcRxDictionary::keyAt(Adesk::UInt32 id) const {
    const Entry* entry = m_impl->find(id);
    return entry != nullptr ? entry->key.c_str() : nullptr;
}

Adesk::UInt32 AcRxDictionary::numEntries() const {
    return (Adesk::UInt32)m_impl->index.size();
}

AcRxDictionaryIterator* AcRxDictionary::newIterator(AcRx::DictIterType type) {
    auto* walk = new AcRxDictionaryIterator::Impl;
    walk->dictionary = m_impl->self;
    // Key order is used only when both asked for and the dictionary was built sorted; otherwise
    // live ids are walked in table order, which is insertion order.
    if (type == AcRx::kDictSorted && m_impl->sorted) {
        for (const auto& item : m_impl->index)
            walk->ids.push_back(item.second);
    } else {
        for (Adesk::UInt32 id = 0; id < m_impl->entries.size(); ++id) {
            if (m_impl->entries[id].live)
                walk->ids.push_back(id);
        }
    }
    return new AcRxDictionaryIterator(walk);
}

bool AcRxDictionary::deletesObjects() const {
    return m_impl->deleteObjects;
}

bool AcRxDictionary::isCaseSensitive() const {
    return !m_impl->ignoreCase;
}

bool AcRxDictionary::isSorted() const {
    return m_impl->sorted;
}
