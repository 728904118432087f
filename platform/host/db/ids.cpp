/* ids.cpp - handles, object ids and the process-wide table of object slots and live
 * databases behind them. */
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "db_internal.h"
#include "object_arena.h"
#include "rx_host.h"

namespace {

/* The slots by key. Keys are handed out in sequence and never reused, so the table is an
 * array of pages indexed by key: one pointer an object, where a hash table takes five. A
 * page is freed when its last slot goes. */
class SlotTable {
public:
    // The key divided by 1024 picks the page and the remainder picks the entry: key 2050 is page
    // 2, entry 2. A key past the last page or on a freed page gives null.
    ovdb::ObjectSlot* find(Adesk::UInt64 key) const {
        const Page* page = pageOf(key);
        return page != nullptr ? page->slots[key % kPageSlots] : nullptr;
    }
    // Pages below the key's page that were never filled stay null. The live count per page is what
    // lets remove free the page.
    void add(ovdb::ObjectSlot* slot) {
        const size_t index = slot->key / kPageSlots;
        if (index >= m_pages.size())
            m_pages.resize(index + 1);
        if (m_pages[index] == nullptr)
            m_pages[index] = std::make_unique<Page>();
        m_pages[index]->slots[slot->key % kPageSlots] = slot;
        ++m_pages[index]->live;
    }
    // Expects a slot that was added and not yet removed, because its page is used without a null
    // check. The page vector itself never shrinks.
    void remove(const ovdb::ObjectSlot* slot) {
        Page* page = pageOf(slot->key);
        ovdb::ObjectSlot*& entry = page->slots[slot->key % kPageSlots];
        entry = nullptr;
        if (--page->live == 0)
            m_pages[slot->key / kPageSlots].reset();
    }
    /* True when some live slot's object answers true. */
    template <class Test> bool any(Test test) const {
        for (const auto& page : m_pages) {
            // Freed pages are skipped through the null test in the loop condition.
            for (size_t i = 0; page != nullptr && i < kPageSlots; ++i) {
                // Slots can hold a null object, so each test has to allow for it.
                if (page->slots[i] != nullptr && test(page->slots[i]->object))
                    return true;
            }
        }
        return false;
    }

private:
    static const size_t kPageSlots = 1024;
    /* Pages come from the objects' memory: while a drawing is read, from its arena (large
     * pages) rather than one small page of the heap after another. */
    struct Page {
        // The braces zero every entry, so unused keys read as null.
        std::array<ovdb::ObjectSlot*, kPageSlots> slots{};
        size_t live = 0;
        // Pages come from and go back to the same object memory as the slots, through the sized
        // delete.
        static void* operator new(size_t bytes) { return ovdb::objectMemory(bytes); }
        static void operator delete(void* memory, size_t bytes) {
            ovdb::releaseObjectMemory(memory, bytes);
        }
    };
    Page* pageOf(Adesk::UInt64 key) const {
        const Adesk::UInt64 index = key / kPageSlots;
        return index < m_pages.size() ? m_pages[index].get() : nullptr;
    }
    std::vector<std::unique_ptr<Page>> m_pages;
};

// This is a function-local static, so the table is built on first use whatever order the file
// statics are set up in.
SlotTable& slots() {
    static SlotTable table;
    return table;
}

std::unordered_map<Adesk::UInt64, AcDbDatabase*>& databases() {
    static std::unordered_map<Adesk::UInt64, AcDbDatabase*> table;
    return table;
}

// Starts at 1, so no slot ever has key 0 and entry 0 of page 0 stays empty.
Adesk::UInt64 gNextSlotKey = 1;

/* True when a live object's class was registered by the module. */
bool hasObjectsOf(void* module, const void*) {
    return slots().any([module](const AcDbObject* object) {
        return object != nullptr && object->isA()->registeringModule() == module;
    });
}

// The comma gives a bool, so the module check is registered while this file's statics are
// initialized.
const bool gCheckInstalled = (ovrx_addModuleInUseCheck(hasObjectsOf), true);

} // namespace

namespace ovdb {

ObjectSlot* slotOf(AcDbObjectId id) {
    if (id.isNull())
        return nullptr;
    // An id's old id is its slot key. An id whose slot was dropped finds null.
    return slots().find((Adesk::UInt64)id.asOldId());
}

AcDbObjectId idOf(const ObjectSlot* slot) {
    AcDbObjectId id;
    if (slot != nullptr)
        id.setFromOldId((std::intptr_t)slot->key);
    return id;
}

void* ObjectSlot::operator new(size_t bytes) {
    return objectMemory(bytes);
}

void ObjectSlot::operator delete(void* memory, size_t bytes) {
    releaseObjectMemory(memory, bytes);
}

ObjectSlot* newSlot(AcDbDatabase* database, AcDbHandle handle) {
    auto* slot = new ObjectSlot;
    // Keys only grow, so a dropped slot's id never points at a later object.
    slot->key = gNextSlotKey++;
    slot->database = database;
    slot->handle = handle;
    slots().add(slot);
    return slot;
}

void dropSlot(ObjectSlot* slot) {
    // The slot leaves the table before it is freed, so a find never returns freed memory.
    slots().remove(slot);
    delete slot;
}

AcDbObject* peek(AcDbObjectId id) {
    ObjectSlot* slot = slotOf(id);
    return slot != nullptr ? slot->object : nullptr;
}

AcDbDatabase* databaseOfKey(Adesk::UInt64 key) {
    auto found = databases().find(key);
    return found == databases().end() ? nullptr : found->second;
}

void registerDatabase(Adesk::UInt64 key, AcDbDatabase* database) {
    if (database != nullptr)
        databases()[key] = database;
    else
        databases().erase(key);
}

// name[0] is the slot key and name[1] the database's key. A name whose slot is gone, or whose slot
// now belongs to a database with another key, gives the null id.
AcDbObjectId idFromName(const std::intptr_t name[2]) {
    if (name == nullptr)
        return AcDbObjectId();
    AcDbObjectId id;
    id.setFromOldId(name[0]);
    ObjectSlot* slot = slotOf(id);
    if (slot == nullptr || databaseKey(slot->database) != (Adesk::UInt64)name[1])
        return AcDbObjectId();
    return id;
}

void nameFromId(AcDbObjectId id, std::intptr_t name[2]) {
    ObjectSlot* slot = slotOf(id);
    // An unknown id gives a name of two zeros.
    name[0] = slot != nullptr ? id.asOldId() : 0;
    name[1] = slot != nullptr ? (std::intptr_t)databaseKey(slot->database) : 0;
}

TCHAR* mallocCopy(const TCHAR* text) {
    return acutRbString(text);
}

} // namespace ovdb

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const {
    return ovdb::slotOf(*this) != nullptr;
}

bool AcDbObjectId::isErased() const {
    AcDbObject* object = ovdb::peek(*this);
    return object != nullptr && object->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
    ovdb::ObjectSlot* slot = ovdb::slotOf(*this);
    return slot != nullptr ? slot->database : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
    ovdb::ObjectSlot* slot = ovdb::slotOf(*this);
    return slot != nullptr ? slot->handle : AcDbHandle();
}

AcRxClass* AcDbObjectId::objectClass() const {
    AcDbObject* object = ovdb::peek(*this);
    return object != nullptr ? object->isA() : nullptr;
}

// Takes 1 to 16 hex digits of either case: "1F" gives 31. Null, empty, too long or any other
// character leaves m_value as it was built.
AcDbHandle::AcDbHandle(const TCHAR* hexText) {
    if (hexText == nullptr)
        return;
    size_t length = _tcslen(hexText);
    if (length == 0 || length > 16)
        return;
    Adesk::UInt64 value = 0;
    for (size_t i = 0; i < length; ++i) {
        TCHAR c = hexText[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return;
        value = value << 4 | (Adesk::UInt64)digit;
    }
    m_value = value;
}

bool AcDbHandle::getIntoAsciiBuffer(TCHAR* buffer, size_t size) const {
    if (buffer == nullptr || size == 0)
        return false;
    TCHAR digits[17];
    int count = 0;
    Adesk::UInt64 value = m_value;
    // Digits come out least significant first and are reversed below. The do loop makes 0 give
    // "0".
    do {
        digits[count++] = (TCHAR) "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    // The buffer must hold the digits and the terminator: 255 is "FF" and needs a size of 3. When
    // it is too small, an empty string is written and false returned.
    if ((size_t)count + 1 > size) {
        buffer[0] = 0;
        return false;
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = 0;
    return true;
}
