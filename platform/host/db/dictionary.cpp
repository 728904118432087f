/* dictionary.cpp - database dictionaries and their iterators. */
#include <algorithm>
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_format_versions.h"
#include "db_internal.h"
#include "rx_define.h"

/* The DXF groups of a dictionary's flags: hard-owned entries, and the cloning of duplicates. */
static const int kDxfHardOwner = 280, kDxfCloning = 281;

// The class's creator, registered below under the DXF name DICTIONARY.
static AcRxObject* makeDictionary() {
    return new AcDbDictionary;
}

OV_RX_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, _T("DICTIONARY"), makeDictionary)

bool AcDbDictionary::KeyLess::operator()(const std::basic_string<TCHAR>& a,
                                         const std::basic_string<TCHAR>& b) const {
    // Keys compare without regard to case, so "Foo" and "FOO" name one entry; this is also the
    // order m_entries keeps and the order of a non-collated iteration.
    return _tcsicmp(a.c_str(), b.c_str()) < 0;
}

AcDbDictionary::AcDbDictionary() = default;

// An id counts only while its object exists and is not erased; peek opens nothing, so this works
// while the dictionary is open only for read.
static bool isLive(AcDbObjectId id) {
    AcDbObject* object = ovdb::peek(id);
    return object != nullptr && !object->isErased();
}

// The id is cleared first, so it is null on every failure; an entry whose object is erased or gone
// is reported as missing even though it stays in m_entries.
Acad::ErrorStatus AcDbDictionary::getAt(const TCHAR* key, AcDbObjectId& id) const {
    id = AcDbObjectId();
    if (key == nullptr)
        return Acad::eInvalidKey;
    assertReadEnabled();
    auto found = m_entries.find(key);
    if (found == m_entries.end() || !isLive(found->second))
        return Acad::eKeyNotFound;
    id = found->second;
    return Acad::eOk;
}

// The look-up of the other getAt, then an open in the given mode whose status is returned as it
// is.
Acad::ErrorStatus AcDbDictionary::getAt(const TCHAR* key, AcDbObject*& object,
                                        AcDb::OpenMode mode) const {
    object = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = getAt(key, id);
    return status == Acad::eOk ? acdbOpenAcDbObject(object, id, mode) : status;
}

// m_order maps an id to its place, whose entry iterator gives the key; the caller frees the malloc
// copy. The key of an erased object's entry is still found.
Acad::ErrorStatus AcDbDictionary::copyKeyOf(AcDbObjectId id, TCHAR*& key) const {
    key = nullptr;
    const auto found = m_order.find(id);
    if (found == m_order.end())
        return Acad::eKeyNotFound;
    key = ovdb::mallocCopy(found->second.entry->first.c_str());
    return key != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

// Rebuilds m_order from m_entries after a read: each id gets the next sequence number in key
// order, e.g. keys B, a, C get a = 0, B = 1, C = 2. m_added ends as the count, so later setAt
// numbers follow them. An id under two keys keeps the place of the later key.
void AcDbDictionary::placeEntries() {
    m_order.clear();
    m_added = 0;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        m_order[entry->second] = Place{m_added++, entry};
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, TCHAR*& key) const {
    assertReadEnabled();
    return copyKeyOf(id, key);
}

bool AcDbDictionary::has(const TCHAR* key) const {
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

// True only for an id that is the value of some entry and whose object is live.
bool AcDbDictionary::has(AcDbObjectId id) const {
    assertReadEnabled();
    return m_order.count(id) != 0 && isLive(id);
}

// Counts live entries only, walking every entry on each call.
Adesk::UInt32 AcDbDictionary::numEntries() const {
    assertReadEnabled();
    Adesk::UInt32 count = 0;
    for (const auto& entry : m_entries)
        count += isLive(entry.second) ? 1 : 0;
    return count;
}

// All checks come before any change, so a refused call leaves the dictionary and the object as
// they were; an object of another database gives eInvalidInput.
Acad::ErrorStatus AcDbDictionary::setAt(const TCHAR* key, AcDbObject* object, AcDbObjectId& id) {
    id = AcDbObjectId();
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    if (key == nullptr || key[0] == 0)
        return Acad::eInvalidKey;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (database() == nullptr)
        return Acad::eNotInDatabase;
    if (object->database() != nullptr && object->database() != database())
        return Acad::eInvalidInput;
    std::basic_string<TCHAR> name = key;
    // The key "*" or "*A" (any case) asks for an anonymous name: the counter rises until an unused
    // name comes out, e.g. with m_anonymous at 2 and *A3 taken, *A3 is skipped and *A4 used. The
    // counter is filed, so such names stay distinct across saves.
    if (name == _T("*") || _tcsicmp(key, _T("*A")) == 0) {
        do {
            TCHAR anonymous[32];
            _sntprintf(anonymous, 32, _T("*A%u"), ++m_anonymous);
            name = anonymous;
        } while (m_entries.count(name) != 0);
    }
    // An object in no database is added to this one here; an object already in it keeps its id.
    if (object->database() == nullptr) {
        Acad::ErrorStatus status = database()->addAcDbObject(id, object);
        if (status != Acad::eOk)
            return status;
    } else {
        id = object->objectId();
    }
    assertWriteEnabled();
    auto found = m_entries.find(name);
    // A different object under the key is erased and its entry dropped; setting the same object
    // again under its key erases nothing but gives it a new sequence number at the end of the
    // collated order.
    if (found != m_entries.end() && found->second != id) {
        AcDbObject* old = nullptr;
        // When the old object cannot be opened for write it is not erased, yet its entry is still
        // dropped.
        if (acdbOpenAcDbObject(old, found->second, AcDb::kForWrite) == Acad::eOk) {
            old->erase();
            old->close();
        }
        m_order.erase(found->second);
        m_entries.erase(found);
    }
    // Each place holds the id's sequence number and an iterator to its entry; std::map iterators
    // stay valid across inserts and erases of other entries, which m_order relies on.
    m_order[id] = Place{m_added++, m_entries.insert_or_assign(name, id).first};
    object->setOwnerId(objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const TCHAR* key) {
    AcDbObjectId ignored;
    return remove(key, ignored);
}

// Removing an entry neither erases nor deletes the object; it only loses its owner.
Acad::ErrorStatus AcDbDictionary::remove(const TCHAR* key, AcDbObjectId& id) {
    id = AcDbObjectId();
    if (key == nullptr)
        return Acad::eInvalidKey;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return Acad::eKeyNotFound;
    assertWriteEnabled();
    id = found->second;
    m_order.erase(id);
    m_entries.erase(found);
    // The object let go has no owner from now on, a change undo gives back with the entry.
    AcDbObject* object = ovdb::peek(id);
    if (object != nullptr && !object->ownerId().isNull()) {
        ObjectAccess::recordChangeInPlace(object);
        object->setOwnerId(AcDbObjectId());
    }
    return Acad::eOk;
}

// The key is copied first because the removal erases the map entry whose key the place points
// into.
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    const auto found = m_order.find(id);
    return found != m_order.end()
               ? remove(std::basic_string<TCHAR>(found->second.entry->first).c_str())
               : Acad::eKeyNotFound;
}

// Fails for a missing old key or a new key held by another entry; a new key equal to the old one
// save for case finds the same entry and succeeds, changing only the stored spelling.
bool AcDbDictionary::setName(const TCHAR* oldKey, const TCHAR* newKey) {
    if (oldKey == nullptr || newKey == nullptr || newKey[0] == 0 || !isWriteEnabled())
        return false;
    auto found = m_entries.find(oldKey);
    if (found == m_entries.end())
        return false;
    auto taken = m_entries.find(newKey);
    if (taken != m_entries.end() && taken != found)
        return false;
    assertWriteEnabled();
    AcDbObjectId id = found->second;
    auto place = m_order.find(id);
    // The check is made before the erase invalidates found; the place moves to the renamed entry
    // only when it pointed at this one, keeping its sequence number so the collated order is
    // unchanged.
    const bool placed = place != m_order.end() && place->second.entry == found;
    m_entries.erase(found);
    const auto renamed = m_entries.insert_or_assign(newKey, id).first;
    if (placed)
        place->second.entry = renamed;
    return true;
}

// The iterator copies the entries now, so later changes to the dictionary do not disturb it;
// skipGone filters what has changed since.
AcDbDictionaryIterator* AcDbDictionary::newIterator(AcRx::DictIterType type) const {
    assertReadEnabled();
    return new AcDbDictionaryIterator(this, type);
}

// Files the anonymous counter and every entry, erased ones included, as hard ownership; the two
// flags follow only in formats that carry them.
Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeUInt32(m_anonymous);
    filer->writeUInt32((Adesk::UInt32)m_entries.size());
    for (const auto& entry : m_entries) {
        filer->writeString(entry.first.c_str());
        filer->writeHardOwnershipId(entry.second);
    }
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups) {
        filer->writeInt16(m_hardOwner);
        filer->writeInt16(m_cloning);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt32 anonymous = 0, count = 0;
    // The count is checked against the room left in the filer before any entry is read, so a
    // damaged count cannot drive a long loop.
    if (filer->readUInt32(&anonymous) != Acad::eOk || filer->readUInt32(&count) != Acad::eOk ||
        !filer->hasRoomFor(count, 14))
        return filer->filerStatus();
    // Entries go into a local map and are installed only after every entry and flag read, so a
    // failed read leaves the dictionary's own fields as they were.
    Entries entries;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        TCHAR* key = nullptr;
        AcDbObjectId id;
        if (filer->readString(&key) != Acad::eOk)
            return filer->filerStatus();
        std::basic_string<TCHAR> name = key;
        free(key);
        if (filer->readHardOwnershipId(&id) != Acad::eOk)
            return filer->filerStatus();
        // An empty key, or one that repeats another without regard to case, marks the file
        // corrupt.
        if (name.empty() || !entries.emplace(name, id).second) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
    }
    // Files before the flags were filed hold none.
    Adesk::Int16 hardOwner = kNotGiven, cloning = kNotGiven;
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups &&
        (filer->readInt16(&hardOwner) != Acad::eOk || filer->readInt16(&cloning) != Acad::eOk))
        return filer->filerStatus();
    m_hardOwner = hardOwner;
    m_cloning = cloning;
    m_entries = std::move(entries);
    // placeEntries numbers entries in key order, so a dictionary just read has its collated order
    // equal to its key order.
    placeEntries();
    m_anonymous = anonymous;
    return Acad::eOk;
}

// Entries go out with the soft ownership group although the binary form files hard ownership;
// dxfInFields accepts either.
Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbDictionary"));
    // The flags are written as a file gave them.
    if (m_hardOwner != kNotGiven)
        filer->writeItem(kDxfHardOwner, m_hardOwner);
    if (m_cloning != kNotGiven)
        filer->writeItem(kDxfCloning, m_cloning);
    for (const auto& entry : m_entries) {
        // Erased objects are not written, so neither are their entries.
        if (entry.second.isErased())
            continue;
        filer->writeItem(AcDb::kDxfXTextString, entry.first.c_str());
        filer->writeItem(AcDb::kDxfSoftOwnershipId, entry.second);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    if (!filer->atSubclassData(_T("AcDbDictionary"))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass AcDbDictionary"));
        return Acad::eBadDxfSequence;
    }
    Entries entries;
    Adesk::Int16 hardOwner = kNotGiven, cloning = kNotGiven;
    resbuf item;
    // Reads flag and key items until some other group, which is pushed back for the next reader;
    // each key must be followed by an ownership id, soft or hard.
    while (filer->readItem(&item) == Acad::eOk) {
        if (item.restype == kDxfHardOwner || item.restype == kDxfCloning) {
            (item.restype == kDxfHardOwner ? hardOwner : cloning) = item.resval.rint;
            continue;
        }
        if (item.restype != AcDb::kDxfXTextString) {
            filer->pushBackItem();
            break;
        }
        std::basic_string<TCHAR> name = item.resval.rstring;
        if (filer->readItem(&item) != Acad::eOk || (item.restype != AcDb::kDxfSoftOwnershipId &&
                                                    item.restype != AcDb::kDxfHardOwnershipId)) {
            filer->setError(Acad::eBadDxfSequence, _T("dictionary entry without an object"));
            return Acad::eBadDxfSequence;
        }
        // A repeated key (any case) keeps the last id; a name that matches no live slot of the
        // database gives a null id.
        entries[name] = ovdb::idFromName(item.resval.rlname);
    }
    // readItem stops both at the end of the data and on an error; only a filer error fails the
    // read.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_hardOwner = hardOwner;
    m_cloning = cloning;
    m_entries = std::move(entries);
    placeEntries();
    return Acad::eOk;
}

// Copies key and id pairs so the iterator holds no pointer into the dictionary; it finds the
// dictionary again through its id.
AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dictionary,
                                               AcRx::DictIterType type)
    : m_dictionary(dictionary->objectId()) {
    for (const auto& entry : dictionary->m_entries)
        m_entries.emplace_back(entry.first, entry.second);
    // Collated order is the order entries were placed, by their sequence numbers in m_order;
    // otherwise it is key order without regard to case. at() needs every id to have a place.
    if (type == AcRx::kDictCollated) {
        std::stable_sort(m_entries.begin(), m_entries.end(), [dictionary](auto& a, auto& b) {
            return dictionary->m_order.at(a.second).added < dictionary->m_order.at(b.second).added;
        });
    }
    // Starts on the first entry still held and live.
    skipGone();
}

/* An entry is gone when its object is erased or the dictionary no longer holds it under
 * that key. */
void AcDbDictionaryIterator::skipGone() {
    // The dictionary is looked up again on every step, so once it is gone every remaining entry
    // counts as gone.
    auto* dictionary = AcDbDictionary::cast(ovdb::peek(m_dictionary));
    while (m_position < m_entries.size()) {
        const auto& entry = m_entries[m_position];
        bool held = false;
        if (dictionary != nullptr) {
            auto found = dictionary->m_entries.find(entry.first);
            held = found != dictionary->m_entries.end() && found->second == entry.second;
        }
        if (held && isLive(entry.second))
            return;
        ++m_position;
    }
}

// Both name and objectId give null once the iteration is done.
const TCHAR* AcDbDictionaryIterator::name() const {
    return done() ? nullptr : m_entries[m_position].first.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
    return done() ? AcDbObjectId() : m_entries[m_position].second;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& object, AcDb::OpenMode mode) {
    object = nullptr;
    if (done())
        return Acad::eInvalidInput;
    return acdbOpenAcDbObject(object, m_entries[m_position].second, mode);
}

bool AcDbDictionaryIterator::done() const {
    return m_position >= m_entries.size();
}

// Moves past the current entry and any gone ones and reports whether one remains; once done it
// stays done.
bool AcDbDictionaryIterator::next() {
    if (!done())
        ++m_position;
    skipGone();
    return !done();
}
