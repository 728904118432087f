/* db_ids.h - identities of database objects: handles (per database, written in files),
 * object ids (per process, valid while their database lives), open modes and id arrays.
 *
 * An object id is an opaque key into the process-wide table of object slots; an id of a
 * deleted database or a made-up value is refused by every operation that takes it. */
#pragma once

#include "AcArray.h"
#include "rx_object.h"

class AcDbDatabase;
class AcDbObject;

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
} // namespace AcDb

/* A database handle: a 64-bit number unique within one database, shown as upper-case hex. */
class OV_HOST_API AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
    /* Parses hex digits; anything else (or null, or more than 16 digits) gives the null
     * handle. */
    explicit AcDbHandle(const TCHAR* hexText);
    bool isNull() const { return m_value == 0; }
    Adesk::UInt64 value() const { return m_value; }
    /* Writes the hex text (at most 16 digits and the terminator) into the buffer; false when
     * the buffer is null or too small (then it holds an empty text if it has room for one). */
    bool getIntoAsciiBuffer(TCHAR* buffer, size_t size = 17) const;
    bool operator==(const AcDbHandle& other) const { return m_value == other.m_value; }
    bool operator!=(const AcDbHandle& other) const { return m_value != other.m_value; }
    bool operator<(const AcDbHandle& other) const { return m_value < other.m_value; }
    AcDbHandle& operator++() {
        ++m_value;
        return *this;
    }

private:
    Adesk::UInt64 m_value = 0;
};

class OV_HOST_API AcDbObjectId {
public:
    AcDbObjectId() = default;
    static const AcDbObjectId kNull;

    bool isNull() const { return m_key == 0; }
    /* True when the id names a slot of a live database (the object may be erased). */
    bool isValid() const;
    /* True when the object of the id is erased (false for invalid ids). */
    bool isErased() const;
    /* The database of the id, or null for null and invalid ids. */
    AcDbDatabase* database() const;
    /* The handle of the id in its database; null for null and invalid ids. */
    AcDbHandle handle() const;
    /* The class of the object, or null when there is none. */
    AcRxClass* objectClass() const;

    /* The raw key, for keeping an id in a pointer-sized word (entity names, id filers). */
    std::intptr_t asOldId() const { return (std::intptr_t)m_key; }
    AcDbObjectId& setFromOldId(std::intptr_t key) {
        m_key = (Adesk::UInt64)key;
        return *this;
    }

    bool operator==(const AcDbObjectId& other) const { return m_key == other.m_key; }
    bool operator!=(const AcDbObjectId& other) const { return m_key != other.m_key; }
    bool operator<(const AcDbObjectId& other) const { return m_key < other.m_key; }

private:
    Adesk::UInt64 m_key = 0;
};

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
typedef AcArray<int> AcDbIntArray;
typedef AcArray<void*> AcDbVoidPtrArray;
