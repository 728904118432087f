/* object.cpp - database objects: the open protocol, erasing, identity swaps, reactors and
 * the extension dictionary. */
#include <algorithm>

#include "db_filer.h"
#include "db_host.h"
#include "db_internal.h"
#include "gs_view.h"
#include "object_arena.h"
#include "rx_define.h"

OV_RX_DEFINE_MEMBERS(AcDbObjectReactor, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcDbObject, AcRxObject, nullptr, nullptr)

void AcDbObjectReactor::modified(const AcDbObject*) {}
// The base reactor ignores every event, so a reactor overrides only the ones it watches.
void AcDbObjectReactor::erased(const AcDbObject*, bool) {}
void AcDbObjectReactor::goodbye(const AcDbObject*) {}

// There is one hook of each kind for the process. Setting another replaces it, and null turns it
// off, since every call site checks for null first.
static OvDbWriteHook gWriteHook = nullptr;
static OvDbSwapHook gSwapHook = nullptr;

void ovdb_setWriteHook(OvDbWriteHook hook) {
    gWriteHook = hook;
}

void ovdb_setSwapHook(OvDbSwapHook hook) {
    gSwapHook = hook;
}

// Called from assertWriteEnabled at the first modification a write open records (when autoUndo
// asks for it), and from recordChangeInPlace for changes made without a write open.
void ovdb::callWriteHook(AcDbObject* object) {
    if (gWriteHook != nullptr)
        gWriteHook(object);
}

// The part every object shares: identity, owner, open state and the pointer to the rare parts.
static_assert(sizeof(AcDbObject) <= 48, "the shared part of an object is small");

AcDbObject::AcDbObject() = default;

/* An object deleted while its database still holds it leaves an empty slot behind, so its
 * id is refused instead of reaching freed memory. */
AcDbObject::~AcDbObject() {
    // m_slot is null for an object never added to a database. It is also null for one that
    // replaceObject detaches, because replaceObject clears it before the delete, so that slot
    // keeps its replacement.
    if (m_slot != nullptr)
        m_slot->object = nullptr;
}

// The rare parts own the xdata chain, which goes with them.
AcDbObject::RareParts::~RareParts() {
    acutRelRb(xdata);
}

// Objects take their memory from the current arena scope of the thread when there is one, and from
// the heap otherwise. objectMemory throws bad_alloc when neither can serve.
void* AcDbObject::operator new(size_t bytes) {
    return ovdb::objectMemory(bytes);
}

// The nothrow form turns that bad_alloc into null.
void* AcDbObject::operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return ovdb::objectMemory(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The size lets releaseObjectMemory poison exactly the piece when it lies in an arena block.
void AcDbObject::operator delete(void* memory, size_t bytes) {
    ovdb::releaseObjectMemory(memory, bytes);
}

// The size is unknown here, so 0 is passed. arenaRoundedUp(0, alignment) is 0, so nothing is
// poisoned, but the piece still counts back to its block.
void AcDbObject::operator delete(void* memory, const std::nothrow_t&) noexcept {
    ovdb::releaseObjectMemory(memory, 0);
}

AcDbObjectId AcDbObject::objectId() const {
    return ovdb::idOf(m_slot);
}

// The owner is set with no open check and no notification.
Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
    m_owner = owner;
    return Acad::eOk;
}

AcDbHandle AcDbObject::objectHandle() const {
    return m_slot != nullptr ? m_slot->handle : AcDbHandle();
}

AcDbDatabase* AcDbObject::database() const {
    return m_slot != nullptr ? m_slot->database : nullptr;
}

// The flag is consumed by notifyModified when a write open closes or is downgraded.
// assertWriteEnabled here also counts as a modification.
void AcDbObject::recordGraphicsModified(bool setModified) {
    assertWriteEnabled();
    m_graphicsModified = setModified;
}

void AcDbObject::notifyModified() {
    // The flag is cleared before the graphics model is told, so each change reaches it once.
    // Objects outside a database tell no one.
    if (m_graphicsModified && m_slot != nullptr) {
        m_graphicsModified = false;
        acgsGetGsManager()->getDBModel()->onGraphicsModified(objectId().asOldId());
    }
    // Reactors are among the rare parts: without those there is no one to tell.
    if (m_rare.get() == nullptr)
        return;
    /* Open for notify meanwhile: the reactors read what changed. */
    ++m_notifiers;
    for (AcDbObjectReactor* reactor : transientReactors())
        reactor->modified(this);
    tellPersistentReactors([this](AcDbObject* reactor) { reactor->modified(this); });
    --m_notifiers;
}

// Persistent reactors are ids and are found without opening them. Gone or erased ones are skipped.
// While called, each is counted as open for notify, so it can read itself. The id array is copied,
// so a reactor that adds or removes reactors during the call leaves the loop intact.
void AcDbObject::tellPersistentReactors(const std::function<void(AcDbObject* reactor)>& tell) {
    AcDbObjectIdArray persistent = persistentReactors();
    for (int i = 0; i < persistent.length(); ++i) {
        AcDbObject* reactor = ovdb::peek(persistent[i]);
        if (reactor != nullptr && !reactor->m_erased) {
            ++reactor->m_notifiers;
            tell(reactor);
            --reactor->m_notifiers;
        }
    }
}

// Transient reactors are told first and persistent ones second, as in notifyModified. Unlike
// notifyModified, this object is not put in notify state meanwhile.
void AcDbObject::notifyErased(bool erasing) {
    for (AcDbObjectReactor* reactor : transientReactors())
        reactor->erased(this, erasing);
    tellPersistentReactors(
        [this, erasing](AcDbObject* reactor) { reactor->erased(this, erasing); });
}

// The opens are ended in a fixed order: a write first, then one read, then one notify count. For
// an object opened new and modified, the reactors get modified and the database gets only
// kAppended, not kModified.
Acad::ErrorStatus AcDbObject::close() {
    if (m_slot == nullptr)
        return Acad::eOk;
    if (m_writer) {
        m_writer = false;
        bool appended = m_new;
        m_new = false;
        if (m_modified) {
            m_modified = false;
            notifyModified();
            if (!appended)
                ovdb::notifyDatabase(ovdb::DatabaseEvent::kModified, this);
        }
        if (appended)
            ovdb::notifyDatabase(ovdb::DatabaseEvent::kAppended, this);
        return Acad::eOk;
    }
    if (m_readers > 0) {
        --m_readers;
        return Acad::eOk;
    }
    if (m_notifiers > 0) {
        --m_notifiers;
        return Acad::eOk;
    }
    return Acad::eWasNotOpen;
}

// Upgrading works only from exactly one read. When writeAccessRefusal refuses, the read stays open
// as it was.
Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (m_slot == nullptr)
        return Acad::eOk;
    if (m_writer)
        return Acad::eWasOpenedForWrite;
    if (m_readers == 0)
        return Acad::eNotOpenForRead;
    if (m_readers > 1)
        return Acad::eWasOpenedForRead;
    Acad::ErrorStatus refusal = writeAccessRefusal();
    if (refusal != Acad::eOk)
        return refusal;
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

// The reactors hear of the modification, but the database is not sent kModified here, unlike at
// close. m_new is cleared, so the later close of the read only counts the read down.
Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (m_slot == nullptr)
        return Acad::eOk;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    m_new = false;
    if (m_modified) {
        m_modified = false;
        notifyModified();
    }
    return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
    // An object outside a database counts as open in every mode.
    return m_slot == nullptr || m_readers > 0 || m_writer || m_notifiers > 0;
}

bool AcDbObject::isWriteEnabled() const {
    return m_slot == nullptr || m_writer;
}

bool AcDbObject::isNotifyEnabled() const {
    return m_slot == nullptr || m_notifiers > 0;
}

void AcDbObject::assertReadEnabled() const {
    if (!isReadEnabled())
        acrx_abort(_T("%s (handle %llX): not open for read"), isA()->name(),
                   (unsigned long long)objectHandle().value());
}

// Only the first modification of an open does the work: it counts the modification, calls the
// write hook when autoUndo, sends kOpenedForModify, and tells the persistent reactors. Later calls
// just keep m_modified set. With recordModified false, only the check is made.
void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    if (!isWriteEnabled())
        acrx_abort(_T("%s (handle %llX): not open for write"), isA()->name(),
                   (unsigned long long)objectHandle().value());
    if (!recordModified)
        return;
    if (!m_modified && m_slot != nullptr) {
        ovdb::countModification(m_slot->database);
        if (autoUndo)
            ovdb::callWriteHook(this);
        ovdb::notifyDatabase(ovdb::DatabaseEvent::kOpenedForModify, this);
        tellPersistentReactors([this](AcDbObject* reactor) { reactor->openedForModify(this); });
    }
    m_modified = true;
}

void AcDbObject::assertNotifyEnabled() const {
    // A write open also satisfies a notify assertion.
    if (!isNotifyEnabled() && !isWriteEnabled())
        acrx_abort(_T("%s (handle %llX): not open for notify"), isA()->name(),
                   (unsigned long long)objectHandle().value());
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (m_slot == nullptr)
        return Acad::eNotInDatabase;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    // Erasing an erased object, or unerasing a live one, fails before anything is told. This keeps
    // reactors from hearing the same change twice.
    if (erasing == m_erased)
        return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    assertWriteEnabled();
    // The flag is set before the reactors and the database are told, so they see the new state.
    m_erased = erasing;
    notifyErased(erasing);
    ovdb::notifyDatabase(erasing ? ovdb::DatabaseEvent::kErased : ovdb::DatabaseEvent::kUnerased,
                         this);
    return Acad::eOk;
}

void ObjectAccess::swapIdentity(AcDbObject* a, AcDbObject* b, bool swapXdata, bool swapExtDict) {
    // Slots are swapped and their back pointers are fixed, so each id now leads to the other
    // object. Owner and persistent reactors follow the id.
    std::swap(a->m_slot, b->m_slot);
    a->m_slot->object = a;
    b->m_slot->object = b;
    ovdb::symbolNamesChanged();
    std::swap(a->m_owner, b->m_owner);
    // The copy is needed because the next line replaces a's array before b receives it.
    const AcDbObjectIdArray reactorsOfA = a->persistentReactors();
    a->setPersistentReactors(b->persistentReactors());
    b->setPersistentReactors(reactorsOfA);
    // The rare parts are made only when one side has something to swap.
    if (swapXdata && (a->xdataChain() != nullptr || b->xdataChain() != nullptr))
        std::swap(a->m_rare.make().xdata, b->m_rare.make().xdata);
    if (swapExtDict && (!a->extensionDictionary().isNull() || !b->extensionDictionary().isNull()))
        std::swap(a->m_rare.make().xdict, b->m_rare.make().xdict);
}

Acad::ErrorStatus AcDbObject::swapIdWith(AcDbObjectId otherId, bool swapXdata, bool swapExtDict) {
    if (m_slot == nullptr)
        return Acad::eNotInDatabase;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    ovdb::ObjectSlot* other = ovdb::slotOf(otherId);
    // The partner must be a live object in the same database and must not be this object.
    if (other == nullptr || other->object == nullptr)
        return otherId.isNull() ? Acad::eNullObjectId : Acad::eInvalidObjectId;
    if (other->database != m_slot->database || other->object == this)
        return Acad::eInvalidInput;
    AcDbObject* partner = other->object;
    bool opened = false;
    if (!partner->m_writer) {
        AcDbObject* ignored = nullptr;
        // A partner not already open for write is opened here, erased or not, and closed again
        // after the swap.
        Acad::ErrorStatus status = acdbOpenAcDbObject(ignored, otherId, AcDb::kForWrite, true);
        if (status != Acad::eOk)
            return status;
        opened = true;
    }
    // Both objects record their modification before the swap, so the write hook sees each under
    // its old id.
    assertWriteEnabled();
    partner->assertWriteEnabled();
    // The id is taken before the swap because afterwards objectId() returns the other's id.
    const AcDbObjectId ownId = objectId();
    ObjectAccess::swapIdentity(this, partner, swapXdata, swapExtDict);
    if (gSwapHook != nullptr)
        gSwapHook(ownId, otherId, swapXdata, swapExtDict);
    if (opened)
        partner->close();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
    if (m_slot == nullptr)
        return Acad::eNotInDatabase;
    // A recorded dictionary id whose object is gone does not count, and a new dictionary replaces
    // it.
    if (!extensionDictionary().isNull() && ovdb::peek(extensionDictionary()) != nullptr)
        return Acad::eAlreadyInDb;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    auto* dictionary = new AcDbDictionary;
    AcDbObjectId id;
    Acad::ErrorStatus status = m_slot->database->addAcDbObject(id, dictionary);
    if (status != Acad::eOk) {
        // The dictionary was not added to the database, so it is still owned here.
        delete dictionary;
        return status;
    }
    // The dictionary is closed before its id is recorded. The setExtensionDictionary below needs
    // no new check, since assertWriteEnabled already ran.
    dictionary->setOwnerId(objectId());
    dictionary->close();
    setExtensionDictionary(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
    if (extensionDictionary().isNull())
        return Acad::eKeyNotFound;
    // An object outside a database may release its dictionary without being open.
    if (m_slot != nullptr && !m_writer)
        return Acad::eNotOpenForWrite;
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(dictionary, extensionDictionary(), AcDb::kForWrite);
    if (status != Acad::eOk)
        return status;
    // Only an empty dictionary is released. One with entries is left as it is and eInvalidInput is
    // returned.
    if (dictionary->numEntries() > 0) {
        dictionary->close();
        return Acad::eInvalidInput;
    }
    dictionary->erase();
    dictionary->close();
    assertWriteEnabled();
    setExtensionDictionary(AcDbObjectId());
    return Acad::eOk;
}

void AcDbObject::setExtensionDictionary(AcDbObjectId dictionary) {
    // Clearing a value on an object without rare parts does not make them. This keeps the shared
    // part within its 48 bytes.
    if (!dictionary.isNull() || m_rare.get() != nullptr)
        m_rare.make().xdict = dictionary;
}

void AcDbObject::setXdataChain(resbuf* chain) {
    if (chain != nullptr || m_rare.get() != nullptr)
        m_rare.make().xdata = chain;
}

const std::vector<ovdb::KeptDxfGroup>& AcDbObject::keptDxfGroups() const {
    // The static empty vector keeps the returned reference valid for objects without rare parts.
    static const std::vector<ovdb::KeptDxfGroup> none;
    return m_rare.get() != nullptr ? m_rare.get()->keptDxfGroups : none;
}

void AcDbObject::keepDxfGroups(std::vector<ovdb::KeptDxfGroup> kept) {
    if (!kept.empty() || m_rare.get() != nullptr)
        m_rare.make().keptDxfGroups = std::move(kept);
}

const std::vector<ovdb::KeptDxfGroup>& AcDbObject::sequenceEndGroups() const {
    static const std::vector<ovdb::KeptDxfGroup> none;
    return m_rare.get() != nullptr ? m_rare.get()->sequenceEndGroups : none;
}

void AcDbObject::keepSequenceEndGroups(std::vector<ovdb::KeptDxfGroup> groups) {
    if (!groups.empty() || m_rare.get() != nullptr)
        m_rare.make().sequenceEndGroups = std::move(groups);
}

const AcDbObjectIdArray& AcDbObject::persistentReactors() const {
    static const AcDbObjectIdArray none;
    return m_rare.get() != nullptr ? m_rare.get()->persistentReactors : none;
}

void AcDbObject::setPersistentReactors(const AcDbObjectIdArray& reactors) {
    if (!reactors.isEmpty() || m_rare.get() != nullptr)
        m_rare.make().persistentReactors = reactors;
}

std::vector<AcDbObjectReactor*> AcDbObject::transientReactors() const {
    // A copy is returned, so a reactor that calls removeReactor while being notified does not
    // disturb the loop in notifyModified.
    return m_rare.get() != nullptr ? m_rare.get()->transientReactors
                                   : std::vector<AcDbObjectReactor*>();
}

void AcDbObject::recordChangeInPlace() {
    if (m_slot == nullptr)
        return;
    // Under a write open, the usual first-modification path records the change.
    if (m_writer) {
        assertWriteEnabled();
        return;
    }
    // A group changes its members' lists, and a dictionary the owner of what it lets go,
    // without opening them: the change is recorded as a write open records it, the object
    // readable meanwhile.
    ++m_notifiers;
    ovdb::callWriteHook(this);
    --m_notifiers;
    ovdb::countModification(m_slot->database);
}

void AcDbObject::addPersistentReactor(AcDbObjectId reactorId) {
    // Null and duplicate ids are ignored without recording a change.
    if (reactorId.isNull() || persistentReactors().contains(reactorId))
        return;
    recordChangeInPlace();
    m_rare.make().persistentReactors.append(reactorId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId) {
    if (!persistentReactors().contains(reactorId))
        return Acad::eKeyNotFound;
    recordChangeInPlace();
    m_rare.make().persistentReactors.remove(reactorId);
    return Acad::eOk;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId reactorId) const {
    return persistentReactors().contains(reactorId);
}

// Transient reactors are not part of the object's data, so adding one records no change.
// Duplicates are ignored.
void AcDbObject::addReactor(AcDbObjectReactor* reactor) {
    if (reactor == nullptr)
        return;
    std::vector<AcDbObjectReactor*>& transient = m_rare.make().transientReactors;
    if (std::find(transient.begin(), transient.end(), reactor) == transient.end())
        transient.push_back(reactor);
}

void AcDbObject::removeReactor(AcDbObjectReactor* reactor) {
    if (m_rare.get() == nullptr)
        return;
    std::vector<AcDbObjectReactor*>& transient = m_rare.make().transientReactors;
    transient.erase(std::remove(transient.begin(), transient.end(), reactor), transient.end());
}

// By default an object used as a persistent reactor ignores all three events.
void AcDbObject::openedForModify(const AcDbObject*) {}

void AcDbObject::modified(const AcDbObject*) {}

void AcDbObject::erased(const AcDbObject*, bool) {}

// The copy is a new object of the same runtime class, filled by copyFrom. The result is null when
// the class makes nothing or the copy fails.
AcRxObject* AcDbObject::clone() const {
    AcDbObject* copy = AcDbObject::cast(isA()->create());
    if (copy == nullptr)
        return nullptr;
    if (copy->copyFrom(this) != Acad::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
    const AcDbObject* source = AcDbObject::cast(other);
    // Only the exact class is accepted. A subclass or base class of this one is refused.
    if (source == nullptr || source->isA() != isA())
        return Acad::eNotThatKindOfClass;
    assertWriteEnabled();
    AcDbDwgFiler filer(AcDb::kCopyFiler, source->database());
    Acad::ErrorStatus status = source->dwgOutFields(&filer);
    if (status != Acad::eOk)
        return status;
    // The filer carries the source's owner, dictionary and reactors. This object's own are saved
    // first and put back after the read.
    AcDbObjectId owner = m_owner;
    AcDbObjectId xdict = extensionDictionary();
    AcDbObjectIdArray reactors = persistentReactors();
    filer.seek(0);
    status = dwgInFields(&filer);
    m_owner = owner;
    setExtensionDictionary(xdict);
    setPersistentReactors(reactors);
    return status;
}

// An object enters its database open for write, linked to its slot both ways.
void ovdb::attach(ObjectSlot* slot, AcDbObject* object) {
    slot->object = object;
    ObjectAccess::slot(object) = slot;
    ObjectAccess::setWriter(object);
    ObjectAccess::addedToDatabase(object, slot->database);
}

void ovdb::replaceObject(AcDbObject* object, AcDbObject* replacement) {
    ObjectSlot* slot = ObjectAccess::slot(object);
    // The slot is cleared first, so the destructor leaves slot->object alone. The replacement then
    // takes over the same id.
    ObjectAccess::slot(object) = nullptr;
    delete object;
    attach(slot, replacement);
}

namespace {

// The checks come in order: a null id, then no live object, then erased unless openErased. The
// output is null on every failure.
Acad::ErrorStatus openObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased, ovdb::WriteAccess access) {
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbObject* target = ovdb::peek(id);
    if (target == nullptr)
        return Acad::eInvalidObjectId;
    if (target->isErased() && !openErased)
        return Acad::eWasErased;
    Acad::ErrorStatus status = ObjectAccess::open(target, mode, access);
    if (status == Acad::eOk)
        object = target;
    return status;
}

} // namespace

// The two entry points differ only in the write access passed to ObjectAccess::open.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    return openObject(object, id, mode, openErased, ovdb::WriteAccess::edit);
}

Acad::ErrorStatus ovdb_openToBuild(AcDbObject*& object, AcDbObjectId id, bool openErased) {
    return openObject(object, id, AcDb::kForWrite, openErased, ovdb::WriteAccess::build);
}
