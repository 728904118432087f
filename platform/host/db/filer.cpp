/* filer.cpp - the binary filer over memory: tagged items, the first error kept, ids as
 * handles or as ids by filer type, and whole objects by class name. */
#include <cstdlib>
#include <cstring>

#include "db_filer.h"
#include "db_idmapping.h"
#include "db_internal.h"
#include "dwg_items.h"
#include "dwg_recent_ids.h"
#include "os_text.h"
#include "rx_define.h"

using namespace ovdb;

namespace {

/* Ids travel as handles only for filers whose data leaves the process. */
bool writesHandles(AcDb::FilerType type) {
    // Every other filer type stores the id's in-process value (asOldId). readId and
    // writeSharedState branch on this same test, so a reader must use the same filer type as the
    // writer, or it will take a handle for an id or an id for a handle.
    return type == AcDb::kFileFiler || type == AcDb::kWblockCloneFiler || type == AcDb::kPurgeFiler;
}

/* The longest text or chunk a reader accepts. */
const Adesk::UInt32 kMaxChunk = 16u * 1024u * 1024u;

} // namespace

OV_RX_DEFINE_MEMBERS(AcDbDwgFiler, AcRxObject, nullptr, nullptr)

AcDbDwgFiler::AcDbDwgFiler(AcDb::FilerType type, AcDbDatabase* database)
    : m_type(type), m_database(database) {}

AcDbDwgFiler::AcDbDwgFiler(const std::vector<unsigned char>& bytes, AcDb::FilerType type,
                           AcDbDatabase* database)
    : m_bytes(bytes), m_type(type), m_database(database) {}

// Moves the caller's buffer in rather than copying it, which matters for large data; the caller's
// vector is left in a moved-from state.
AcDbDwgFiler::AcDbDwgFiler(std::vector<unsigned char>&& bytes, AcDb::FilerType type,
                           AcDbDatabase* database)
    : m_bytes(std::move(bytes)), m_type(type), m_database(database) {}

AcDbDwgFiler::~AcDbDwgFiler() = default;

// Hands the buffer out without copying by swapping it with an empty vector. Clearing m_shared and
// the position leaves the filer empty; any later readSharedState then fails with eDwgCorrupt,
// because every index is at or past the size zero.
std::vector<unsigned char> AcDbDwgFiler::releaseBytes() {
    std::vector<unsigned char> bytes;
    bytes.swap(m_bytes);
    m_shared.clear();
    m_position = 0;
    return bytes;
}

// Only the first error is kept. Once m_status is not eOk, later calls change nothing, and every
// put and take returns early. The status seen at the end therefore names the first failure, not
// the last.
void AcDbDwgFiler::setFilerStatus(Acad::ErrorStatus status) {
    if (m_status == Acad::eOk)
        m_status = status;
}

// Positions up to and including the end are accepted. seek(size) places the reader at the end of
// the data, where the next takeTag reports eEndOfFile. A position past the end returns false and
// leaves both the position and the status untouched.
bool AcDbDwgFiler::seek(size_t position) {
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

// Called before a caller loops or allocates for a count read from the data. It checks that count
// items, each at least minimumBytes long, could still fit in the unread bytes. It divides what is
// left rather than multiplying count, so a huge count cannot overflow. Example: with 100 bytes
// left and minimumBytes 9, left / 9 is 11, so a count of 11 passes and a count of 12 sets
// eInvalidCount.
bool AcDbDwgFiler::hasRoomFor(Adesk::UInt64 count, size_t minimumBytes) {
    // std::min keeps left at zero instead of letting the subtraction wrap if the position ever
    // stood past the end.
    size_t left = m_bytes.size() - std::min(m_position, m_bytes.size());
    // No count (the most common one) needs no division.
    if (count == 0 || minimumBytes == 0 || count <= left / minimumBytes)
        return true;
    setFilerStatus(Acad::eInvalidCount);
    return false;
}

// Every item is one tag byte followed by size bytes copied as they sit in memory. Once an error is
// set, nothing is appended, so no item is half written after a failure.
Acad::ErrorStatus AcDbDwgFiler::put(unsigned char tag, const void* data, size_t size) {
    if (m_status != Acad::eOk)
        return m_status;
    m_bytes.push_back(tag);
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return m_status;
}

// The item readers' steps are inline: kept inside this library, each reader's steps are
// compiled into it instead of called.
inline Acad::ErrorStatus AcDbDwgFiler::takeTag(unsigned char tag) {
    // Once an error is set, no further item is consumed. Only a matching tag advances the
    // position, and only by one byte.
    if (m_status != Acad::eOk)
        return m_status;
    if (m_position >= m_bytes.size()) {
        setFilerStatus(Acad::eEndOfFile);
        return m_status;
    }
    // A different tag means the caller asked for another item type than the writer put here, for
    // example readDouble on an item written by writeInt32. Reading stops with eWrongDataType
    // rather than reinterpreting the bytes.
    if (m_bytes[m_position] != tag) {
        setFilerStatus(Acad::eWrongDataType);
        return m_status;
    }
    ++m_position;
    return Acad::eOk;
}

// Reads a tag plus a fixed-size payload. If the payload would run past the end, it rewinds over
// the tag as well, so a failed read leaves the position at the start of the item.
inline Acad::ErrorStatus AcDbDwgFiler::take(unsigned char tag, void* data, size_t size) {
    size_t start = m_position;
    if (takeTag(tag) != Acad::eOk)
        return m_status;
    // This subtraction cannot wrap, because the successful takeTag left m_position at or below the
    // size.
    if (m_bytes.size() - m_position < size) {
        m_position = start;
        setFilerStatus(Acad::eEndOfFile);
        return m_status;
    }
    memcpy(data, m_bytes.data() + m_position, size);
    m_position += size;
    return Acad::eOk;
}

// Each use defines one write/read pair for a scalar type. The writer stores the tag and
// sizeof(TYPE) bytes; the reader checks the same tag and length. It stores into *value only on
// success, so a failed read leaves the caller's variable unchanged.
#define OV_DWG_SCALAR(NAME, TYPE, TAG)                                                             \
    Acad::ErrorStatus AcDbDwgFiler::write##NAME(TYPE value) {                                      \
        return put(TAG, &value, sizeof value);                                                     \
    }                                                                                              \
    Acad::ErrorStatus AcDbDwgFiler::read##NAME(TYPE* value) {                                      \
        TYPE read = 0;                                                                             \
        if (take(TAG, &read, sizeof read) != Acad::eOk)                                            \
            return m_status;                                                                       \
        *value = read;                                                                             \
        return Acad::eOk;                                                                          \
    }

OV_DWG_SCALAR(Int8, Adesk::Int8, kInt8)
OV_DWG_SCALAR(UInt8, Adesk::UInt8, kUInt8)
OV_DWG_SCALAR(Int16, Adesk::Int16, kInt16)
OV_DWG_SCALAR(UInt16, Adesk::UInt16, kUInt16)
OV_DWG_SCALAR(Int32, Adesk::Int32, kInt32)
OV_DWG_SCALAR(UInt32, Adesk::UInt32, kUInt32)
OV_DWG_SCALAR(Int64, Adesk::Int64, kInt64)
OV_DWG_SCALAR(UInt64, Adesk::UInt64, kUInt64)
OV_DWG_SCALAR(Double, double, kDouble)

Acad::ErrorStatus AcDbDwgFiler::writeBool(bool value) {
    // Filed as a single byte holding 0 or 1, so that readBool can reject any other byte.
    unsigned char byte = value ? 1 : 0;
    return put(kBool, &byte, 1);
}

Acad::ErrorStatus AcDbDwgFiler::readBool(bool* value) {
    unsigned char byte = 0;
    if (take(kBool, &byte, 1) != Acad::eOk)
        return m_status;
    // A byte other than 0 or 1 cannot have come from writeBool, so it is reported as corrupt data
    // instead of being read as true.
    if (byte > 1) {
        setFilerStatus(Acad::eDwgCorrupt);
        return m_status;
    }
    *value = byte == 1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::writeString(const TCHAR* value) {
    // A null pointer is filed as the empty string. The text is converted by ov::os::toDisk and
    // filed as a kString tag, a 32-bit byte length, then the bytes, with no terminator.
    std::string bytes = ov::os::toDisk(value != nullptr ? value : _T(""));
    Adesk::UInt32 length = (Adesk::UInt32)bytes.size();
    // The tag and length go through put. The text bytes are appended only if that succeeded, so
    // the item is never left without its body.
    put(kString, &length, sizeof length);
    if (m_status == Acad::eOk)
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return m_status;
}

// Returns a pointer into the filer's own buffer rather than a copy. The bytes are not
// null-terminated, and the pointer is valid only until the buffer changes or is released. A length
// above kMaxChunk (16 MiB) or past the remaining bytes rewinds to the item start and sets
// eInvalidCount.
Acad::ErrorStatus AcDbDwgFiler::readStringInPlace(const char** bytes, Adesk::UInt32* size) {
    size_t start = m_position;
    Adesk::UInt32 length = 0;
    if (take(kString, &length, sizeof length) != Acad::eOk)
        return m_status;
    if (length > kMaxChunk || length > m_bytes.size() - m_position) {
        m_position = start;
        setFilerStatus(Acad::eInvalidCount);
        return m_status;
    }
    *bytes = reinterpret_cast<const char*>(m_bytes.data() + m_position);
    *size = length;
    m_position += length;
    return Acad::eOk;
}

// Converts the stored bytes back with ov::os::fromDisk and copies them into a string from
// acutRbString. The caller owns that string and releases it with free, as readClass and
// AcDbGroup::dwgInFields do.
Acad::ErrorStatus AcDbDwgFiler::readString(TCHAR** value) {
    size_t start = m_position;
    const char* bytes = nullptr;
    Adesk::UInt32 length = 0;
    if (readStringInPlace(&bytes, &length) != Acad::eOk)
        return m_status;
    TCHAR* text = acutRbString(ov::os::fromDisk(std::string(bytes, length)).c_str());
    // If allocation fails, the whole item is rewound, so the position still points at the string's
    // tag.
    if (text == nullptr) {
        m_position = start;
        setFilerStatus(Acad::eOutOfMemory);
        return m_status;
    }
    *value = text;
    return Acad::eOk;
}

// Same layout as a string but tagged kBytes: tag, 32-bit size, raw bytes. data is read only when
// size is above zero.
Acad::ErrorStatus AcDbDwgFiler::writeBytes(const void* data, Adesk::UInt32 size) {
    put(kBytes, &size, sizeof size);
    if (m_status == Acad::eOk && size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    return m_status;
}

// Returns a view into the buffer like readStringInPlace, but without the kMaxChunk cap: any length
// that fits in the remaining bytes is accepted.
Acad::ErrorStatus AcDbDwgFiler::readBytesInPlace(const unsigned char** data, Adesk::UInt32* size) {
    size_t start = m_position;
    Adesk::UInt32 length = 0;
    if (take(kBytes, &length, sizeof length) != Acad::eOk)
        return m_status;
    if (length > m_bytes.size() - m_position) {
        m_position = start;
        setFilerStatus(Acad::eInvalidCount);
        return m_status;
    }
    *data = m_bytes.data() + m_position;
    *size = length;
    m_position += length;
    return Acad::eOk;
}

// Fills a caller buffer of exactly size bytes. If the stored length differs from size, the item is
// rewound and eWrongDataType is set, so data is never partly filled. Example: a 12-byte item read
// with size 16 fails and leaves data untouched.
Acad::ErrorStatus AcDbDwgFiler::readBytes(void* data, Adesk::UInt32 size) {
    size_t start = m_position;
    const unsigned char* chunk = nullptr;
    Adesk::UInt32 length = 0;
    if (readBytesInPlace(&chunk, &length) != Acad::eOk)
        return m_status;
    if (length != size) {
        m_position = start;
        setFilerStatus(Acad::eWrongDataType);
        return m_status;
    }
    if (size > 0)
        memcpy(data, chunk, size);
    return Acad::eOk;
}

// A negative clen or a null buf is filed as an empty item, which readBinaryChunk turns back into
// clen 0 and buf null.
Acad::ErrorStatus AcDbDwgFiler::writeBinaryChunk(const ads_binary& chunk) {
    Adesk::UInt32 size = chunk.clen > 0 ? (Adesk::UInt32)chunk.clen : 0;
    return writeBytes(chunk.buf, chunk.buf != nullptr ? size : 0);
}

// Copies a kBytes item into a new malloc'd buffer that the caller owns. An empty item yields a
// null buf.
Acad::ErrorStatus AcDbDwgFiler::readBinaryChunk(ads_binary* chunk) {
    size_t start = m_position;
    Adesk::UInt32 length = 0;
    if (take(kBytes, &length, sizeof length) != Acad::eOk)
        return m_status;
    // 32767 is the largest value the short clen can hold, so the cast below keeps the length
    // exact. Longer items are refused with eInvalidCount, and the position is rewound.
    if (length > 32767 || length > m_bytes.size() - m_position) {
        m_position = start;
        setFilerStatus(Acad::eInvalidCount);
        return m_status;
    }
    char* buffer = nullptr;
    if (length > 0) {
        buffer = static_cast<char*>(malloc(length));
        if (buffer == nullptr) {
            setFilerStatus(Acad::eOutOfMemory);
            return m_status;
        }
        memcpy(buffer, m_bytes.data() + m_position, length);
    }
    m_position += length;
    chunk->clen = (short)length;
    chunk->buf = buffer;
    return Acad::eOk;
}

// A handle is filed as its 64-bit value under kHandle whatever the filer type, unlike ids.
Acad::ErrorStatus AcDbDwgFiler::writeHandle(const AcDbHandle& handle) {
    Adesk::UInt64 value = handle.value();
    return put(kHandle, &value, sizeof value);
}

Acad::ErrorStatus AcDbDwgFiler::readHandle(AcDbHandle* handle) {
    Adesk::UInt64 value = 0;
    if (take(kHandle, &value, sizeof value) != Acad::eOk)
        return m_status;
    *handle = AcDbHandle(value);
    return Acad::eOk;
}

// A file, wblock-clone or purge filer stores the id's handle value; any other filer stores the
// in-process id value. readId turns a stored 0 into a null id without any lookup.
Acad::ErrorStatus AcDbDwgFiler::writeId(unsigned char tag, const AcDbObjectId& id) {
    Adesk::UInt64 value = writesHandles(m_type) ? id.handle().value() : (Adesk::UInt64)id.asOldId();
    return put(tag, &value, sizeof value);
}

// The stored value is turned back into an id in steps. Zero stays null. For in-process filer types
// the value is the id itself. For handle filers, the recent-ids cache is used when it belongs to
// this filer's database; otherwise the database resolves the handle. With neither a cache nor a
// database, the id stays null.
inline Acad::ErrorStatus AcDbDwgFiler::readId(unsigned char tag, AcDbObjectId* id) {
    Adesk::UInt64 value = 0;
    if (take(tag, &value, sizeof value) != Acad::eOk)
        return m_status;
    AcDbObjectId read;
    if (value != 0) {
        if (!writesHandles(m_type))
            read.setFromOldId((std::intptr_t)value);
        else if (m_recent != nullptr && m_recent->database() == m_database)
            read = m_recent->idOf(value);
        else if (m_database != nullptr)
            m_database->getAcDbObjectId(read, true, AcDbHandle(value));
    }
    // With an id mapping set, a read id is replaced by its mapped value. An id from the mapping's
    // source database with no entry becomes null, so the result never refers back into that
    // database. Ids from other databases pass through unchanged.
    if (m_mapping != nullptr && !read.isNull()) {
        AcDbIdPair pair(read, AcDbObjectId(), false);
        if (m_mapping->compute(pair))
            read = pair.value();
        else if (read.database() == m_mapping->origDb())
            read = AcDbObjectId();
    }
    *id = read;
    return Acad::eOk;
}

// The four id kinds differ only in the tag written, so each read...Id expects the tag its matching
// write...Id put down.
Acad::ErrorStatus AcDbDwgFiler::writeHardOwnershipId(const AcDbObjectId& id) {
    return writeId(kHardOwnership, id);
}
Acad::ErrorStatus AcDbDwgFiler::writeSoftOwnershipId(const AcDbObjectId& id) {
    return writeId(kSoftOwnership, id);
}
Acad::ErrorStatus AcDbDwgFiler::writeHardPointerId(const AcDbObjectId& id) {
    return writeId(kHardPointer, id);
}
Acad::ErrorStatus AcDbDwgFiler::writeSoftPointerId(const AcDbObjectId& id) {
    return writeId(kSoftPointer, id);
}
Acad::ErrorStatus AcDbDwgFiler::readHardOwnershipId(AcDbObjectId* id) {
    return readId(kHardOwnership, id);
}
Acad::ErrorStatus AcDbDwgFiler::readSoftOwnershipId(AcDbObjectId* id) {
    return readId(kSoftOwnership, id);
}
Acad::ErrorStatus AcDbDwgFiler::readHardPointerId(AcDbObjectId* id) {
    return readId(kHardPointer, id);
}
Acad::ErrorStatus AcDbDwgFiler::readSoftPointerId(AcDbObjectId* id) {
    return readId(kSoftPointer, id);
}

// Points, vectors and scales are each filed as three doubles, x y z, under their own tag.
Acad::ErrorStatus AcDbDwgFiler::writePoint3d(const AcGePoint3d& value) {
    double xyz[3] = {value.x, value.y, value.z};
    return put(kPoint, xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbDwgFiler::readPoint3d(AcGePoint3d* value) {
    double xyz[3];
    if (take(kPoint, xyz, sizeof xyz) != Acad::eOk)
        return m_status;
    value->set(xyz[0], xyz[1], xyz[2]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::writeVector3d(const AcGeVector3d& value) {
    double xyz[3] = {value.x, value.y, value.z};
    return put(kVector, xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbDwgFiler::readVector3d(AcGeVector3d* value) {
    double xyz[3];
    if (take(kVector, xyz, sizeof xyz) != Acad::eOk)
        return m_status;
    *value = AcGeVector3d(xyz[0], xyz[1], xyz[2]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::writeScale3d(const AcGeScale3d& value) {
    double xyz[3] = {value.sx, value.sy, value.sz};
    return put(kScale, xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbDwgFiler::readScale3d(AcGeScale3d* value) {
    double xyz[3];
    if (take(kScale, xyz, sizeof xyz) != Acad::eOk)
        return m_status;
    *value = AcGeScale3d(xyz[0], xyz[1], xyz[2]);
    return Acad::eOk;
}

ovdb::SharedState::~SharedState() = default;

// The state itself is not serialized. The filer keeps the pointer in m_shared and files only its
// index (0 for the first state, 1 for the second), so it can be read back only from this same
// filer object. Null and handle-writing filer types are refused with eInvalidInput, and the filer
// status is not set.
Acad::ErrorStatus AcDbDwgFiler::writeSharedState(std::shared_ptr<const ovdb::SharedState> state) {
    if (m_status != Acad::eOk)
        return m_status;
    if (state == nullptr || writesHandles(m_type))
        return Acad::eInvalidInput;
    const Adesk::UInt64 index = m_shared.size();
    m_shared.push_back(std::move(state));
    return put(kSharedState, &index, sizeof index);
}

// An index at or past the size of m_shared, for instance after releaseBytes cleared the list,
// counts as corrupt and rewinds to the item start. The returned pointer shares ownership with the
// filer's list.
Acad::ErrorStatus AcDbDwgFiler::readSharedState(std::shared_ptr<const ovdb::SharedState>* state) {
    const size_t start = m_position;
    Adesk::UInt64 index = 0;
    if (take(kSharedState, &index, sizeof index) != Acad::eOk)
        return m_status;
    if (index >= m_shared.size()) {
        m_position = start;
        setFilerStatus(Acad::eDwgCorrupt);
        return m_status;
    }
    *state = m_shared[index];
    return Acad::eOk;
}

// Files an object as its runtime class name followed by its own fields, the layout that
// ovdb_dwgInObject and ovdb::dwgInObject read back. If writing the name fails, no field is
// written.
Acad::ErrorStatus ovdb_dwgOutObject(AcDbDwgFiler* filer, const AcDbObject* object) {
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    filer->writeString(object->isA()->name());
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    return object->dwgOutFields(filer);
}

namespace {

/* A new object of the class read from the filer (null, with the status eUnknownClass, for a
 * class that makes no database objects). */
Acad::ErrorStatus readFields(AcRxClass* found, AcDbDwgFiler* filer, AcDbObject*& object) {
    // A class that is not registered, or whose instances are not AcDbObjects, takes the same path.
    // The object create() made is deleted, and eUnknownClass is reported.
    AcRxObject* made = found != nullptr ? found->create() : nullptr;
    AcDbObject* read = AcDbObject::cast(made);
    if (read == nullptr) {
        delete made;
        filer->setFilerStatus(Acad::eUnknownClass);
        return filer->filerStatus();
    }
    // If the fields fail to read, the half-filled object is deleted and object is not set, so the
    // caller owns a result only on eOk.
    Acad::ErrorStatus status = read->dwgInFields(filer);
    if (status != Acad::eOk) {
        delete read;
        return status;
    }
    object = read;
    return Acad::eOk;
}

/* Reads the class name and looks the class up (null when none is registered). */
Acad::ErrorStatus readClass(AcDbDwgFiler* filer, AcRxClass*& found) {
    // An unknown class name gives found null and still returns eOk; readFields then reports
    // eUnknownClass.
    TCHAR* className = nullptr;
    if (filer->readString(&className) != Acad::eOk)
        return filer->filerStatus();
    found = AcRxClass::cast(acrxClassDictionary()->at(className));
    free(className);
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus ovdb_dwgInObject(AcDbDwgFiler* filer, AcDbObject*& object) {
    // Cleared first so that object is null on every failure path.
    object = nullptr;
    AcRxClass* found = nullptr;
    if (readClass(filer, found) != Acad::eOk)
        return filer->filerStatus();
    return readFields(found, filer, object);
}

// Works like ovdb_dwgInObject but caches the last class found in last, so a run of objects of one
// class skips the string conversion and the dictionary lookup. It peeks at the raw bytes of the
// coming name item. When they equal last.name byte for byte, it seeks past the item and reuses
// last.found.
Acad::ErrorStatus ovdb::dwgInObject(AcDbDwgFiler* filer, AcDbObject*& object, FiledClass& last) {
    object = nullptr;
    // The name item as filed: its tag, its length (4 bytes, little end first) and its bytes.
    const size_t kLengthSize = 4;
    const std::vector<unsigned char>& bytes = filer->bytes();
    const size_t at = filer->tell();
    const size_t nameAt = at + 1 + kLengthSize;
    size_t length = 0;
    // Peeking is attempted only when no error is set, the tag byte and the 4-byte length are
    // present, and the tag is kString.
    const bool filed =
        filer->filerStatus() == Acad::eOk && bytes.size() >= nameAt && bytes[at] == kString;
    if (filed) {
        // Builds the length from the last byte down to the first. Example: bytes 05 00 00 00 give
        // 0, then 0, then 0, then 5.
        for (size_t i = kLengthSize; i-- > 0;)
            length = length << 8 | bytes[at + 1 + i];
    }
    // The length is checked against the remaining bytes before the compare, so a bad length cannot
    // reach past the buffer. The compare matches only when both the length and the content equal
    // the cached name.
    const bool same = filed && last.found != nullptr && length <= bytes.size() - nameAt &&
                      last.name.compare(0, std::string::npos,
                                        reinterpret_cast<const char*>(&bytes[nameAt]), length) == 0;
    if (same) {
        // Skips the tag, the length and the name. It cannot fail, because nameAt + length was
        // checked to be within the buffer.
        filer->seek(nameAt + length);
        return readFields(last.found, filer, object);
    }
    AcRxClass* found = nullptr;
    if (readClass(filer, found) != Acad::eOk)
        return filer->filerStatus();
    // Updated even when no class is found. A null found makes the next object do a full lookup.
    last.found = found;
    // The cache keeps the raw filed bytes, not the converted text, so later compares are byte for
    // byte. readClass succeeded at this position, so a kString item of this length lies at nameAt.
    if (found != nullptr)
        last.name.assign(reinterpret_cast<const char*>(&bytes[nameAt]), length);
    return readFields(found, filer, object);
}
