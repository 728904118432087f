/* ids.cpp - handles, object ids and the process-wide table of object slots and live
 * databases behind them. */
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "db_internal.h"
#include "rx_internal.h"

namespace {

std::unordered_map<Adesk::UInt64, ovdb::ObjectSlot*>& slots() {
    static std::unordered_map<Adesk::UInt64, ovdb::ObjectSlot*> table;
    return table;
}

std::unordered_map<Adesk::UInt64, AcDbDatabase*>& databases() {
    static std::unordered_map<Adesk::UInt64, AcDbDatabase*> table;
    return table;
}

Adesk::UInt64 gNextSlotKey = 1;

/* True when a live object's class was registered by the module. */
bool hasObjectsOf(void* module) {
    for (const auto& item : slots()) {
        AcDbObject* object = item.second->object;
        if (object != nullptr && object->isA()->registeringModule() == module)
            return true;
    }
    return false;
}

const bool gCheckInstalled = (ovrx::setObjectsOfModuleCheck(hasObjectsOf), true);

} // namespace

namespace ovdb {

ObjectSlot* slotOf(AcDbObjectId id) {
    if (id.isNull())
        return nullptr;
    auto found = slots().find((Adesk::UInt64)id.asOldId());
    return found == slots().end() ? nullptr : found->second;
}

AcDbObjectId idOf(const ObjectSlot* slot) {
    AcDbObjectId id;
    if (slot != nullptr)
        id.setFromOldId((std::intptr_t)slot->key);
    return id;
}

ObjectSlot* newSlot(AcDbDatabase* database, AcDbHandle handle) {
    auto* slot = new ObjectSlot;
    slot->key = gNextSlotKey++;
    slot->database = database;
    slot->handle = handle;
    slots()[slot->key] = slot;
    return slot;
}

void dropSlot(ObjectSlot* slot) {
    slots().erase(slot->key);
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
    do {
        digits[count++] = (TCHAR) "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    if ((size_t)count + 1 > size) {
        buffer[0] = 0;
        return false;
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = 0;
    return true;
}
