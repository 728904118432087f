/* symtab.cpp - symbol tables, their iterators and records. */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "db_proc.h"
#include "entity_kept_groups.h"
#include "rx_define.h"

// Factory for BLOCK_RECORD, passed to OV_RX_DEFINE_MEMBERS below. It and the five like it each
// return a new record that is in no database and has no owner until a table adds it.
static AcRxObject* makeBlockRecord() {
    return new AcDbBlockTableRecord;
}
static AcRxObject* makeLayerRecord() {
    return new AcDbLayerTableRecord;
}
static AcRxObject* makeLinetypeRecord() {
    return new AcDbLinetypeTableRecord;
}
static AcRxObject* makeRegAppRecord() {
    return new AcDbRegAppTableRecord;
}
static AcRxObject* makeUcsRecord() {
    return new AcDbUCSTableRecord;
}
static AcRxObject* makeViewportRecord() {
    return new AcDbViewportTableRecord;
}

// The two bases get no DXF name and no factory, so nothing can be made from them by name. Each
// record class below is paired with its DXF name and its factory from above.
OV_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, _T("BLOCK_RECORD"),
                     makeBlockRecord)
OV_RX_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, _T("LAYER"), makeLayerRecord)
OV_RX_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, _T("LTYPE"),
                     makeLinetypeRecord)
OV_RX_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, _T("APPID"), makeRegAppRecord)
OV_RX_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, _T("UCS"), makeUcsRecord)
OV_RX_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbSymbolTableRecord, _T("VPORT"),
                     makeViewportRecord)

#define OV_DB_DEFINE_TABLE(TABLE, RECORD, DXF)                                                     \
    static AcRxObject* make##TABLE() {                                                             \
        return new TABLE;                                                                          \
    }                                                                                              \
    OV_RX_DEFINE_MEMBERS(TABLE, AcDbSymbolTable, _T(DXF), make##TABLE)                             \
    TABLE::TABLE() = default;                                                                      \
    Acad::ErrorStatus TABLE::getAt(const TCHAR* name, RECORD*& record, AcDb::OpenMode mode,        \
                                   bool openErased) const {                                        \
        record = nullptr;                                                                          \
        AcDbObjectId id;                                                                           \
        Acad::ErrorStatus status = AcDbSymbolTable::getAt(name, id, openErased);                   \
        return status == Acad::eOk ? acdbOpenObject(record, id, mode, openErased) : status;        \
    }

OV_DB_DEFINE_TABLE(AcDbBlockTable, AcDbBlockTableRecord, "TABLE")
OV_DB_DEFINE_TABLE(AcDbLayerTable, AcDbLayerTableRecord, "TABLE")
OV_DB_DEFINE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, "TABLE")
OV_DB_DEFINE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, "TABLE")
OV_DB_DEFINE_TABLE(AcDbUCSTable, AcDbUCSTableRecord, "TABLE")
OV_DB_DEFINE_TABLE(AcDbViewportTable, AcDbViewportTableRecord, "TABLE")

/* Records ---------------------------------------------------------------------------- */

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;

// Gives the caller its own copy of the name, which the caller must release. A failed copy comes
// back as eOutOfMemory with a null name.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(TCHAR*& name) const {
    assertReadEnabled();
    name = ovdb::mallocCopy(m_name.c_str());
    return name != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

// Hands out the record's own buffer, with no copy. The pointer holds only until the name is next
// set or read in, or the record goes away.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const TCHAR*& name) const {
    assertReadEnabled();
    name = m_name.c_str();
    return Acad::eOk;
}

/* Record names follow the symbol-name rules; the host's own names and anonymous blocks
 * (*Model_Space, *Active, *U1 ...) carry one leading "*". */
static bool isRecordName(const TCHAR* name) {
    // Only one leading '*' is stripped before the symbol-name check. "*U1" is checked as "U1", so
    // "**U1" is checked as "*U1". A null name fails.
    return name != nullptr && acdbSNValid(name[0] == '*' ? name + 1 : name, 0) == RTNORM;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const TCHAR* name) {
    if (!isRecordName(name))
        return Acad::eInvalidKey;
    // A record in no table has no owner to peek, so it gets no duplicate check. Erased records
    // count as duplicates (getAt with true). Because getAt ignores case, renaming "Wall" to "WALL"
    // finds the record itself and passes.
    auto* table = AcDbSymbolTable::cast(ovdb::peek(ownerId()));
    AcDbObjectId other;
    if (table != nullptr && table->getAt(name, other, true) == Acad::eOk && other != objectId())
        return Acad::eDuplicateRecordName;
    // Write access is asserted only after both checks, so a refused name leaves the record
    // untouched.
    assertWriteEnabled();
    m_name = name;
    // Any table's name index made before this call is stale from here on.
    ovdb::symbolNamesChanged();
    return Acad::eOk;
}

// Must write fields in the order dwgInFields reads them: base fields, name, then the kept groups,
// which only formats from kKeptHeaderAndRecordGroups carry.
Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeString(m_name.c_str());
    if (filer->formatVersion() >= ovdb::format::kKeptHeaderAndRecordGroups)
        ovdb::dwgOutKeptGroups(filer, keptDxfGroups());
    return filer->filerStatus();
}

// The name and the kept groups are read into locals and stored only when both reads succeed, so a
// failed read leaves the record's name as it was.
Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    TCHAR* name = nullptr;
    if (filer->readString(&name) != Acad::eOk)
        return filer->filerStatus();
    std::vector<ovdb::KeptDxfGroup> kept;
    AcDbHandle noHandle; // a record keeps no handle among its groups (isKeptRecordCode)
    if (filer->formatVersion() >= ovdb::format::kKeptHeaderAndRecordGroups &&
        ovdb::dwgInKeptGroups(filer, kept, noHandle, ovdb::isKeptRecordCode) != Acad::eOk) {
        free(name);
        return filer->filerStatus();
    }
    m_name = name;
    free(name);
    keepDxfGroups(std::move(kept));
    ovdb::symbolNamesChanged();
    return Acad::eOk;
}

// Joining a database brings this record's name into view of look-ups, so indexes made before it
// are marked stale.
void AcDbSymbolTableRecord::addedToDatabase(AcDbDatabase*) {
    ovdb::symbolNamesChanged();
}

/* Tables ----------------------------------------------------------------------------- */

namespace {

// Counts the changes symbolNamesChanged tells of; an index made at another count is stale.
std::atomic<unsigned long> gSymbolNamesChanges{0};

/* The hash of a name without regard to case (A to Z as a to z, as _tcsicmp compares). */
std::uint64_t foldedNameHash(const TCHAR* name) {
    // Each character is XORed into the hash and then multiplied by kPrime, and the product wraps
    // modulo 2^64. An empty name hashes to kOffset.
    const std::uint64_t kOffset = 14695981039346656037ULL, kPrime = 1099511628211ULL;
    std::uint64_t hash = kOffset;
    for (; *name != 0; ++name) {
        // Only ASCII A to Z are folded, so "Wall", "WALL" and "wall" give one hash. The hash only
        // chooses candidates; _tcsicmp decides each match.
        const TCHAR c = (*name >= 'A' && *name <= 'Z') ? *name - 'A' + 'a' : *name;
        hash = (hash ^ static_cast<std::uint64_t>(c)) * kPrime;
    }
    return hash;
}

} // namespace

void ovdb::symbolNamesChanged() {
    // There is one counter for every table. A change of names in any table makes the index of
    // every table stale, not only the index of the table that changed.
    gSymbolNamesChanges.fetch_add(1, std::memory_order_acq_rel);
}

/* The hash of each record's name with the record's place in the table, in the order of
 * hashes and then places: the records a name may be are the run of its hash, in the order of
 * the table. An index made before the last change of names is stale: look-ups then walk the
 * table, and the index is made again after a few of them, so that changes between look-ups
 * (records added one by one, each looked up) cost no more than the walks. */
struct AcDbSymbolTable::NameIndex {
    // Look-ups that walk the table after a change before the index is made again.
    static const int kWalksBeforeIndexing = 8;
    // Guards every field below. getAt holds it across the whole look-up, walk or indexed.
    std::mutex lock;
    // The change count at which places was last built.
    unsigned long madeAt = 0;
    // -1 can never equal a table's length, so a new index is never taken as ready before its first
    // build.
    int records = -1;
    // Pairs of (folded name hash, place in the table's id array), sorted.
    std::vector<std::pair<std::uint64_t, int>> places;
    // The change count that walks is counting for. A new count starts the count of walks over.
    unsigned long walkedAt = 0;
    int walks = 0;

    /* True when the index is up to date for the table's ids, made again when it is time. */
    bool ready(const AcDbObjectIdArray& ids) {
        // Both the change count and the number of ids must match the index. A table whose id array
        // grew or shrank is never served from the old places.
        const unsigned long now = gSymbolNamesChanges.load(std::memory_order_acquire);
        if (madeAt == now && records == ids.length())
            return true;
        if (walkedAt != now) {
            walkedAt = now;
            walks = 0;
        }
        // After a change, look-ups one to seven return false and walk the table. The eighth builds
        // the index. Those that follow use it until the next change.
        if (++walks < kWalksBeforeIndexing)
            return false;
        places.clear();
        try {
            // If the reservation fails, places is left empty and madeAt is unchanged, so the index
            // stays stale. walks stays at or above the limit, so the next look-up tries to build
            // it again.
            places.reserve(size_t(ids.length()));
        } catch (const std::bad_alloc&) {
            return false; // no room for an index: look-ups walk the table
        }
        for (int i = 0; i < ids.length(); ++i) {
            // Ids that cannot be peeked as symbol records get no entry, so an indexed look-up
            // never finds them. Erased records are kept, and whether they are erased is judged at
            // look-up time.
            if (auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[i])))
                places.emplace_back(foldedNameHash(ObjectAccess::name(record)), i);
        }
        // Pairs are sorted by hash and then by place. A run of one hash lists places in table
        // order, so the indexed look-up returns the same first match that the walk would.
        std::sort(places.begin(), places.end());
        madeAt = now;
        records = ids.length();
        return true;
    }
};

// Each table gets its own index, which starts unbuilt (records -1).
AcDbSymbolTable::AcDbSymbolTable() : m_names(std::make_unique<NameIndex>()) {}

// Defined here, where NameIndex is a complete type, so the unique_ptr can delete it.
AcDbSymbolTable::~AcDbSymbolTable() = default;

/* The record of the table at the place when it has the name and may be found (erased ones
 * only with getErased). */
static AcDbSymbolTableRecord* recordNamed(const AcDbObjectIdArray& ids, int place,
                                          const TCHAR* name, bool getErased) {
    // A null result covers an id that cannot be peeked as a symbol record, an erased record when
    // getErased is false, and a name that differs other than by case.
    auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[place]));
    if (record == nullptr || (record->isErased() && !getErased))
        return nullptr;
    return _tcsicmp(ObjectAccess::name(record), name) == 0 ? record : nullptr;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const TCHAR* name, AcDbObjectId& id,
                                         bool getErased) const {
    // Cleared first, so every failure, including a null name, returns a null id.
    id = AcDbObjectId();
    if (name == nullptr)
        return Acad::eInvalidKey;
    std::lock_guard<std::mutex> hold(m_names->lock);
    // When the index is not ready, the ids are walked in table order and the first match wins.
    // With no match the result is eKeyNotFound.
    if (!m_names->ready(m_records)) {
        for (int place = 0; place < m_records.length(); ++place) {
            if (recordNamed(m_records, place, name, getErased) != nullptr) {
                id = m_records[place];
                return Acad::eOk;
            }
        }
        return Acad::eKeyNotFound;
    }
    const std::uint64_t hash = foldedNameHash(name);
    // Places are never negative, so the pair (hash, -1) sorts before every entry of that hash.
    // Example: with places (h1,0), (h5,2), (h5,4), a name hashing to h5 starts at (h5,2) and
    // checks place 2 and then place 4.
    auto place =
        std::lower_bound(m_names->places.begin(), m_names->places.end(), std::make_pair(hash, -1));
    // A hash may be shared: the records of the run are checked as they are now.
    for (; place != m_names->places.end() && place->first == hash; ++place) {
        if (recordNamed(m_records, place->second, name, getErased) != nullptr) {
            id = m_records[place->second];
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

// openErased sets both whether an erased record may be found and whether it may be opened. A
// failed look-up returns its status with a null record.
Acad::ErrorStatus AcDbSymbolTable::getAt(const TCHAR* name, AcDbSymbolTableRecord*& record,
                                         AcDb::OpenMode mode, bool openErased) const {
    record = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = getAt(name, id, openErased);
    return status == Acad::eOk ? acdbOpenObject(record, id, mode, openErased) : status;
}

// Uses getAt's default for erased records.
bool AcDbSymbolTable::has(const TCHAR* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

// An id that is in the table but erased counts as absent.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
    return m_records.contains(id) && !id.isErased();
}

// Every check runs before the record reaches the database. A refused record is left out of the
// database, with no owner and no id.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
    id = AcDbObjectId();
    if (record == nullptr)
        return Acad::eNullObjectPointer;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (database() == nullptr)
        return Acad::eNotInDatabase;
    if (record->database() != nullptr)
        return Acad::eAlreadyInDb;
    if (!record->isKindOf(recordClass()))
        return Acad::eNotThatKindOfClass;
    const TCHAR* name = ObjectAccess::name(record);
    if (!isRecordName(name))
        return Acad::eInvalidKey;
    if (has(name))
        return Acad::eDuplicateRecordName;
    // A failure here leaves the table's ids and the name counter untouched.
    Acad::ErrorStatus status = database()->addAcDbObject(id, record);
    if (status != Acad::eOk)
        return status;
    assertWriteEnabled();
    // Setting the owner first lets a later setName on the record find this table for its duplicate
    // check.
    record->setOwnerId(objectId());
    m_records.append(id);
    // The new name must mark the index stale. Otherwise a look-up for it could be served from
    // places made before it was added.
    ovdb::symbolNamesChanged();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
    AcDbObjectId ignored;
    return add(ignored, record);
}

// The caller owns the new iterator. With skipDeleted it begins at the first id that is not erased,
// or at the last one when atBeginning is false.
Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
    assertReadEnabled();
    iterator = new AcDbSymbolTableIterator(m_records);
    iterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}

// Ids are written in table order, the order that look-ups by walk and by index both keep.
Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeUInt32((Adesk::UInt32)m_records.length());
    for (int i = 0; i < m_records.length(); ++i)
        filer->writeHardOwnershipId(m_records[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt32 count = 0;
    // The count is checked against the data left before any id is read.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 9))
        return filer->filerStatus();
    AcDbObjectIdArray records;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbObjectId id;
        if (filer->readHardOwnershipId(&id) != Acad::eOk)
            return filer->filerStatus();
        records.append(id);
    }
    // The ids are replaced only after every id has been read. A short read keeps the old list.
    m_records = records;
    // New ids mean new names to look up, so every index goes stale.
    ovdb::symbolNamesChanged();
    return Acad::eOk;
}

/* Iterators -------------------------------------------------------------------------- */

void OvDbIdWalk::skip(bool forward, bool skipDeleted) {
    // Erased ids are passed over only with skipDeleted, stepping in the walk's direction. The
    // index can stop at -1 or at the length, and done() reads either as the end.
    while (m_index >= 0 && m_index < m_ids.length() && skipDeleted && m_ids[m_index].isErased())
        m_index += forward ? 1 : -1;
}

void OvDbIdWalk::start(bool atBeginning, bool skipDeleted) {
    // For an empty list this gives 0 or -1, and done() is true for both.
    m_index = atBeginning ? 0 : m_ids.length() - 1;
    skip(atBeginning, skipDeleted);
}

bool OvDbIdWalk::done() const {
    return m_index < 0 || m_index >= m_ids.length();
}

// A finished walk stays where it is. Otherwise one step is taken, then erased ids are skipped the
// same way.
void OvDbIdWalk::step(bool forward, bool skipDeleted) {
    if (done())
        return;
    m_index += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

// The status, not the id, tells whether the walk still has a record: eInvalidInput once it has run
// off either end.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    id = current();
    return done() ? Acad::eInvalidInput : Acad::eOk;
}

// Opens the current id only while the walk is not done. The record is null on every failure.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record,
                                                     AcDb::OpenMode mode, bool openErased) const {
    record = nullptr;
    return done() ? Acad::eInvalidInput : acdbOpenObject(record, current(), mode, openErased);
}

// Same rule as getRecordId: check the status, since id is set even past the end.
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
    id = current();
    return done() ? Acad::eInvalidInput : Acad::eOk;
}

// The entity stays null when the walk is done or the open fails.
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
    entity = nullptr;
    return done() ? Acad::eInvalidInput : acdbOpenObject(entity, current(), mode, openErased);
}

/* Block records ---------------------------------------------------------------------- */

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

// An unresolved xref's database is returned only when includeUnresolved is set.
AcDbDatabase* AcDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const {
    return includeUnresolved || isResolved() ? m_xrefDatabase : nullptr;
}

void AcDbBlockTableRecord::setXrefDatabase(AcDbDatabase* database) {
    // A held database other than the new one is destroyed here. Passing the held database itself
    // keeps it held. A database set this way from outside is pointed to but not owned.
    if (database != m_ownedXref.get())
        m_ownedXref.reset();
    m_xrefDatabase = database;
    // The status follows only the pointer: null gives unresolved, anything else gives resolved.
    m_xrefStatus = database != nullptr ? AcDb::kXrfResolved : AcDb::kXrfUnresolved;
}

// For a block that is not from an external reference the stored status is ignored.
AcDb::XrefStatus AcDbBlockTableRecord::xrefStatus() const {
    return isFromExternalReference() ? m_xrefStatus : AcDb::kXrfNotAnXref;
}

void ObjectAccess::holdXref(AcDbBlockTableRecord* block, std::unique_ptr<AcDbDatabase> database,
                            AcDb::XrefStatus status) {
    // The block takes ownership of the database and keeps its raw pointer for xrefDatabase, with
    // the status given rather than one derived from the pointer.
    block->m_xrefDatabase = database.get();
    block->m_ownedXref = std::move(database);
    block->m_xrefStatus = status;
}

// Same checks and order as AcDbSymbolTable::add, with no name or class check. An entity that fails
// them stays out of the database.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
    id = AcDbObjectId();
    if (entity == nullptr)
        return Acad::eNullObjectPointer;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (database() == nullptr)
        return Acad::eNotInDatabase;
    if (entity->database() != nullptr)
        return Acad::eAlreadyInDb;
    Acad::ErrorStatus status = database()->addAcDbObject(id, entity);
    if (status != Acad::eOk)
        return status;
    assertWriteEnabled();
    entity->setOwnerId(objectId());
    m_entities.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
    AcDbObjectId ignored;
    return appendAcDbEntity(ignored, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipDeleted) const {
    assertReadEnabled();
    const AcDbObjectIdArray* shown = &m_entities;
    // A resolved xref with a database walks that database's model space, not its own entities. If
    // the model space cannot be peeked, it falls back to its own list.
    if (isResolved() && m_xrefDatabase != nullptr) {
        auto* modelSpace = AcDbBlockTableRecord::cast(ovdb::peek(m_xrefDatabase->modelSpaceId()));
        if (modelSpace != nullptr)
            shown = &modelSpace->m_entities;
    }
    iterator = new AcDbBlockTableRecordIterator(*shown);
    iterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}

bool ovdb::isLayoutBlockName(const TCHAR* name) {
    static const TCHAR kPaperSpaces[] = _T("*Paper_Space");
    // Array length less the terminator, which is 12 for "*Paper_Space". Any name starting with
    // those 12 characters, such as "*Paper_Space0", counts as a layout, ignoring case.
    const size_t kPrefix = sizeof kPaperSpaces / sizeof kPaperSpaces[0] - 1;
    return _tcsicmp(name, ACDB_MODEL_SPACE) == 0 || _tcsnicmp(name, kPaperSpaces, kPrefix) == 0;
}

bool AcDbBlockTableRecord::isLayout() const {
    return ovdb::isLayoutBlockName(ObjectAccess::name(this));
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
    assertWriteEnabled();
    m_origin = origin;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const TCHAR* path) {
    assertWriteEnabled();
    // A null path is stored as empty.
    m_path = path != nullptr ? path : _T("");
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOverlaid(bool overlaid) {
    assertWriteEnabled();
    m_overlaid = overlaid;
    return Acad::eOk;
}

// Order matters to dwgInFields: base, origin, path, overlaid flag, entity count and ids, the two
// handles, then the groups in formats from kDxfRoundTripGroups.
Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_origin);
    filer->writeString(m_path.c_str());
    filer->writeBool(m_overlaid);
    filer->writeUInt32((Adesk::UInt32)m_entities.length());
    for (int i = 0; i < m_entities.length(); ++i)
        filer->writeHardOwnershipId(m_entities[i]);
    filer->writeUInt64(m_beginHandle.value());
    filer->writeUInt64(m_endHandle.value());
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups) {
        ovdb::dwgOutKeptGroups(filer, m_beginGroups);
        ovdb::dwgOutKeptGroups(filer, m_endGroups);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d origin;
    TCHAR* path = nullptr;
    Adesk::UInt32 count = 0;
    if (filer->readPoint3d(&origin) != Acad::eOk || filer->readString(&path) != Acad::eOk)
        return filer->filerStatus();
    m_path = path;
    free(path);
    if (filer->readBool(&m_overlaid) != Acad::eOk)
        return filer->filerStatus();
    // The count must fit in the data left before the array is sized from it.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 9))
        return filer->filerStatus();
    // The count is checked against the data left before room is made for it.
    AcDbObjectIdArray entities((int)count);
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbObjectId id;
        if (filer->readHardOwnershipId(&id) != Acad::eOk)
            return filer->filerStatus();
        entities.append(id);
    }
    // Files before the handles of the BLOCK and ENDBLK records were filed hold none.
    Adesk::UInt64 begin = 0, end = 0;
    if (filer->formatVersion() >= ovdb::format::kBlockMarkerHandles &&
        (filer->readUInt64(&begin) != Acad::eOk || filer->readUInt64(&end) != Acad::eOk))
        return filer->filerStatus();
    // Files before the groups of the BLOCK and ENDBLK records were filed hold none.
    std::vector<ovdb::KeptDxfGroup> beginGroups, endGroups;
    AcDbHandle noHandle; // the records' handles are filed above
    if (filer->formatVersion() >= ovdb::format::kDxfRoundTripGroups &&
        (ovdb::dwgInKeptGroups(filer, beginGroups, noHandle, ovdb::isKeptMarkerCode) != Acad::eOk ||
         ovdb::dwgInKeptGroups(filer, endGroups, noHandle, ovdb::isKeptMarkerCode) != Acad::eOk))
        return filer->filerStatus();
    // Everything after the path and the overlaid flag is stored only once all reads have
    // succeeded.
    m_beginGroups = std::move(beginGroups);
    m_endGroups = std::move(endGroups);
    m_beginHandle = AcDbHandle(begin);
    m_endHandle = AcDbHandle(end);
    m_origin = origin;
    m_entities = std::move(entities);
    return Acad::eOk;
}

/* Layer, linetype, UCS and viewport records ------------------------------------------ */

AcDbLayerTableRecord::AcDbLayerTableRecord() {
    // New layers start at color index 7.
    m_color.setColorIndex(7);
}

void AcDbLayerTableRecord::setColor(const AcCmEntityColor& color) {
    assertWriteEnabled();
    m_color = color;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColorIndex(Adesk::Int16 index) {
    // Only 1 to 255 are taken. For example, 0 and 256 return eInvalidInput and leave the color
    // unchanged.
    if (index < 1 || index > 255)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    return m_color.setColorIndex(index);
}

void AcDbLayerTableRecord::setIsOff(bool off) {
    assertWriteEnabled();
    m_off = off;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    AcDbDatabase* home = database();
    // Only freezing is checked, and only when this layer is its database's current layer. Thawing,
    // or freezing a layer in no database, always passes.
    if (frozen && home != nullptr && home->clayer() == objectId())
        return Acad::eInvalidInput; // the current layer cannot be frozen
    assertWriteEnabled();
    m_frozen = frozen;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setIsLocked(bool locked) {
    assertWriteEnabled();
    m_locked = locked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
    assertWriteEnabled();
    m_plottable = plottable;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
    assertWriteEnabled();
    m_linetype = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // The color goes out as its raw word, and dwgInFields takes it back with setColor.
    filer->writeUInt32(m_color.color());
    filer->writeBool(m_off);
    filer->writeBool(m_frozen);
    filer->writeBool(m_locked);
    filer->writeHardPointerId(m_linetype);
    if (filer->formatVersion() >= ovdb::format::kKeptHeaderAndRecordGroups)
        filer->writeBool(m_plottable);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt32 colorWord = 0;
    bool off = false, frozen = false, locked = false, plottable = true;
    AcDbObjectId linetype;
    // The reads are not checked one by one. A single filerStatus check after them catches any
    // failure before anything is stored.
    filer->readUInt32(&colorWord);
    filer->readBool(&off);
    filer->readBool(&frozen);
    filer->readBool(&locked);
    filer->readHardPointerId(&linetype);
    // Older formats carry no plottable flag, so those layers keep the default of true.
    if (filer->formatVersion() >= ovdb::format::kKeptHeaderAndRecordGroups)
        filer->readBool(&plottable);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // A color word that setColor refuses marks the file as corrupt.
    if (m_color.setColor(colorWord) != Acad::eOk) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    m_off = off, m_frozen = frozen, m_locked = locked, m_linetype = linetype;
    m_plottable = plottable;
    return Acad::eOk;
}

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const TCHAR* comments) {
    assertWriteEnabled();
    // A null comment is stored as empty.
    m_comments = comments != nullptr ? comments : _T("");
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setPatternLength(double length) {
    // Only negative lengths are refused. Zero is taken.
    if (length < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_patternLength = length;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count) {
    if (count < 0 || count > kMaxDashes)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Growing keeps the existing dashes and fills new ones with 0.0. Shrinking drops those from
    // the end.
    m_dashes.resize(size_t(count), 0.0);
    return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
    // An index out of range reads as 0.0 rather than failing.
    return index >= 0 && index < numDashes() ? m_dashes[size_t(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
    // Infinite and NaN lengths are refused, as are indexes outside 0 to numDashes() - 1.
    if (index < 0 || index >= numDashes() || !std::isfinite(length))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dashes[size_t(index)] = length;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeString(m_comments.c_str());
    filer->writeDouble(m_patternLength);
    // Dashes are filed only for filers other than kFileFiler, with their count in a single byte.
    if (filer->filerType() != AcDb::kFileFiler) {
        filer->writeUInt8(Adesk::UInt8(m_dashes.size()));
        for (double dash : m_dashes)
            filer->writeDouble(dash);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    TCHAR* comments = nullptr;
    double length = 0.0;
    if (filer->readString(&comments) != Acad::eOk || filer->readDouble(&length) != Acad::eOk) {
        free(comments);
        return filer->filerStatus();
    }
    std::vector<double> dashes;
    if (filer->filerType() != AcDb::kFileFiler) {
        Adesk::UInt8 count = 0;
        filer->readUInt8(&count);
        // A count over kMaxDashes marks the data corrupt, and the loop below then reads nothing.
        if (count > kMaxDashes)
            filer->setFilerStatus(Acad::eDwgCorrupt);
        for (Adesk::UInt8 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            double dash = 0.0;
            // A non-finite dash marks the data corrupt and stops the loop at the next test.
            if (filer->readDouble(&dash) == Acad::eOk && !std::isfinite(dash))
                filer->setFilerStatus(Acad::eDwgCorrupt);
            dashes.push_back(dash);
        }
    }
    if (filer->filerStatus() != Acad::eOk) {
        free(comments);
        return filer->filerStatus();
    }
    m_comments = comments;
    free(comments);
    m_patternLength = length;
    // For kFileFiler nothing was read, so the record keeps the dashes it already had.
    if (filer->filerType() != AcDb::kFileFiler)
        m_dashes = dashes;
    return Acad::eOk;
}

AcDbRegAppTableRecord::AcDbRegAppTableRecord() = default;

AcDbUCSTableRecord::AcDbUCSTableRecord() = default;

void AcDbUCSTableRecord::setOrigin(const AcGePoint3d& origin) {
    assertWriteEnabled();
    m_origin = origin;
}

void AcDbUCSTableRecord::setXAxis(const AcGeVector3d& axis) {
    assertWriteEnabled();
    m_xAxis = axis;
}

void AcDbUCSTableRecord::setYAxis(const AcGeVector3d& axis) {
    assertWriteEnabled();
    m_yAxis = axis;
}

Acad::ErrorStatus AcDbUCSTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Written in the order dwgInFields reads: origin, X axis, Y axis.
    filer->writePoint3d(m_origin);
    filer->writeVector3d(m_xAxis);
    filer->writeVector3d(m_yAxis);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbUCSTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d origin;
    AcGeVector3d x, y;
    filer->readPoint3d(&origin);
    filer->readVector3d(&x);
    filer->readVector3d(&y);
    // All three values are stored only after a single status check shows every read succeeded.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_origin = origin, m_xAxis = x, m_yAxis = y;
    return Acad::eOk;
}

AcDbViewportTableRecord::AcDbViewportTableRecord() = default;

void AcDbViewportTableRecord::setCenterPoint(const AcGePoint3d& center) {
    assertWriteEnabled();
    m_center = center;
}

void AcDbViewportTableRecord::setTarget(const AcGePoint3d& target) {
    assertWriteEnabled();
    m_target = target;
}

void AcDbViewportTableRecord::setViewDirection(const AcGeVector3d& direction) {
    assertWriteEnabled();
    m_direction = direction;
}

Acad::ErrorStatus AcDbViewportTableRecord::setHeight(double height) {
    // The negated test also refuses NaN. For example, 0.0, -1.0 and NaN all return eInvalidInput.
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewportTableRecord::setWidth(double width) {
    if (!(width > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_width = width;
    return Acad::eOk;
}

// Only a record named "*Active" (any case) reports 2. Every other name, or a failed getName,
// reports -1.
Adesk::Int16 AcDbViewportTableRecord::number() const {
    const Adesk::Int16 kTiledViewport = 2, kNotShown = -1;
    const TCHAR* name = nullptr;
    return getName(name) == Acad::eOk && _tcsicmp(name, _T("*Active")) == 0 ? kTiledViewport
                                                                            : kNotShown;
}

AcDbObjectId AcDbViewportTableRecord::visualStyle() const {
    assertReadEnabled();
    return m_visualStyle;
}

Acad::ErrorStatus AcDbViewportTableRecord::setVisualStyle(AcDbObjectId visualStyleId) {
    assertWriteEnabled();
    m_visualStyle = visualStyleId;
    return Acad::eOk;
}

// Written in the order dwgInFields reads: center, target, direction, height, width.
Acad::ErrorStatus AcDbViewportTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writePoint3d(m_center);
    filer->writePoint3d(m_target);
    filer->writeVector3d(m_direction);
    filer->writeDouble(m_height);
    filer->writeDouble(m_width);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbSymbolTableRecord::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    AcGePoint3d center, target;
    AcGeVector3d direction;
    double height = 0.0, width = 0.0;
    filer->readPoint3d(&center);
    filer->readPoint3d(&target);
    filer->readVector3d(&direction);
    filer->readDouble(&height);
    filer->readDouble(&width);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // The same rule as setHeight and setWidth. A zero, negative or NaN size read from a file marks
    // it corrupt, and nothing is stored.
    if (!(height > 0.0) || !(width > 0.0)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    m_center = center, m_target = target, m_direction = direction;
    m_height = height, m_width = width;
    return Acad::eOk;
}
