/* db_filer.h - the binary (DWG) filer over memory: typed items written to and read from a
 * byte buffer, with the filer's status and type.
 *
 * Every item carries a one-byte type tag, so a reader that asks for another type than the
 * one written, reads past the end or meets a count larger than the data left gets an error
 * status (kept as the filer's status; later reads answer it at once) instead of bad data.
 * Texts are stored as UTF-8 (bytes in the 8-bit build). Object ids are stored as handles
 * for file filers (resolved in the filer's database when read) and as the ids themselves
 * for the in-memory filer types (copy, undo, id translation, deep clone...). */
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "AcGeMatrix3d.h"
#include "AcGeScale3d.h"
#include "db_format_versions.h"
#include "db_ids.h"
#include "rx_resbuf.h"

namespace AcDb {
enum FilerType {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};
} // namespace AcDb

class AcDbIdMapping;
namespace ovdb {
class RecentIds;

/* State an object hands a filer whose records stay in the process instead of its bytes
 * (AcDbDwgFiler::writeSharedState): no one changes it once handed over, so the object and the
 * filer share it. A class derives the type of its state from it. */
class OV_HOST_API SharedState {
public:
    virtual ~SharedState();
};
} // namespace ovdb

class OV_HOST_API AcDbDwgFiler : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbDwgFiler);
    /* An empty filer for writing (and reading back what was written). */
    explicit AcDbDwgFiler(AcDb::FilerType type = AcDb::kFileFiler,
                          AcDbDatabase* database = nullptr);
    /* A filer that reads the given bytes: a copy, or the vector itself when moved in. */
    AcDbDwgFiler(const std::vector<unsigned char>& bytes, AcDb::FilerType type,
                 AcDbDatabase* database);
    AcDbDwgFiler(std::vector<unsigned char>&& bytes, AcDb::FilerType type, AcDbDatabase* database);
    ~AcDbDwgFiler() override;

    Acad::ErrorStatus filerStatus() const { return m_status; }
    AcDb::FilerType filerType() const { return m_type; }
    /* Keeps the first error: a status set while another error is kept is ignored. */
    void setFilerStatus(Acad::ErrorStatus status);
    void resetFilerStatus() { m_status = Acad::eOk; }
    /* The database ids are resolved in (null: file ids read as null ids). */
    AcDbDatabase* database() const { return m_database; }
    void setDatabase(AcDbDatabase* database) { m_database = database; }
    /* Deep clones into another database: ids read are translated by the mapping; an id of
     * the mapping's source database that is not mapped reads as the null id, so no clone
     * points back into the source. Null (the default) reads ids as they were written. */
    void setIdMapping(const AcDbIdMapping* mapping) { m_mapping = mapping; }
    /* Handles read are looked up in the given ids of handles met before (filled as they are
     * met) before the database: a reader of many objects of one database lets their filers
     * share them. Null (the default): the database alone. */
    void setRecentIds(ovdb::RecentIds* recent) { m_recent = recent; }
    /* The version of the host's drawing-file format the bytes are in: kFormatVersion (the
     * version written) unless the reader of an older file sets the file's. Classes whose
     * filed fields grew read the older layout by it. */
    static const Adesk::UInt32 kFormatVersion = ovdb::format::kLatest;
    Adesk::UInt32 formatVersion() const { return m_formatVersion; }
    void setFormatVersion(Adesk::UInt32 version) { m_formatVersion = version; }

    /* The bytes written (or being read) and the read position. seek moves the read position
     * (false, position unchanged, beyond the end). */
    const std::vector<unsigned char>& bytes() const { return m_bytes; }
    /* Hands the bytes over, leaving the filer empty (its shared states too): a reader of many
     * objects reuses the room of one buffer for all of them. */
    std::vector<unsigned char> releaseBytes();
    size_t tell() const { return m_position; }
    bool seek(size_t position);
    bool atEnd() const { return m_position >= m_bytes.size(); }
    /* True when the data left could hold count items of at least minimumBytes each; readers
     * check counts with it before allocating. Sets eInvalidCount when not. */
    bool hasRoomFor(Adesk::UInt64 count, size_t minimumBytes);

    /* Writers answer the filer status. Readers answer eOk and the value, or the error
     * (the value is left as it was). */
    Acad::ErrorStatus writeBool(bool value);
    Acad::ErrorStatus writeBoolean(bool value) { return writeBool(value); }
    Acad::ErrorStatus writeInt8(Adesk::Int8 value);
    Acad::ErrorStatus writeUInt8(Adesk::UInt8 value);
    Acad::ErrorStatus writeInt16(Adesk::Int16 value);
    Acad::ErrorStatus writeUInt16(Adesk::UInt16 value);
    Acad::ErrorStatus writeInt32(Adesk::Int32 value);
    Acad::ErrorStatus writeUInt32(Adesk::UInt32 value);
    Acad::ErrorStatus writeInt64(Adesk::Int64 value);
    Acad::ErrorStatus writeUInt64(Adesk::UInt64 value);
    Acad::ErrorStatus writeDouble(double value);
    /* A null text is written as the empty text. */
    Acad::ErrorStatus writeString(const TCHAR* value);
    Acad::ErrorStatus writeBytes(const void* data, Adesk::UInt32 size);
    Acad::ErrorStatus writeBinaryChunk(const ads_binary& chunk);
    Acad::ErrorStatus writeHandle(const AcDbHandle& handle);
    /* Virtual, so that a filer of an application can record the references, points and
     * vectors an object files out (as the host's id filers do). */
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id);
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& id);
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& id);
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id);
    virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value);
    virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& value);
    Acad::ErrorStatus writeScale3d(const AcGeScale3d& value);
    /* State shared with the filer instead of written: an item that refers to it, which only
     * this filer reads back, as the very object (the undo filer's records are read back by the
     * filer that wrote them). eInvalidInput for a null state or a filer whose bytes leave the
     * process (file, wblock clone and purge filers), nothing written. */
    Acad::ErrorStatus writeSharedState(std::shared_ptr<const ovdb::SharedState> state);

    Acad::ErrorStatus readBool(bool* value);
    Acad::ErrorStatus readBoolean(bool* value) { return readBool(value); }
    Acad::ErrorStatus readInt8(Adesk::Int8* value);
    Acad::ErrorStatus readUInt8(Adesk::UInt8* value);
    Acad::ErrorStatus readInt16(Adesk::Int16* value);
    Acad::ErrorStatus readUInt16(Adesk::UInt16* value);
    Acad::ErrorStatus readInt32(Adesk::Int32* value);
    Acad::ErrorStatus readUInt32(Adesk::UInt32* value);
    Acad::ErrorStatus readInt64(Adesk::Int64* value);
    Acad::ErrorStatus readUInt64(Adesk::UInt64* value);
    Acad::ErrorStatus readDouble(double* value);
    /* A new text (malloc; the caller frees it) in *value. */
    Acad::ErrorStatus readString(TCHAR** value);
    /* A text where it stands: *bytes points at its UTF-8 bytes (not terminated) in the
     * filer's bytes, valid while the filer lives and writes nothing. */
    Acad::ErrorStatus readStringInPlace(const char** bytes, Adesk::UInt32* size);
    /* Exactly size bytes: a chunk of another size is an error (eWrongDataType). */
    Acad::ErrorStatus readBytes(void* data, Adesk::UInt32 size);
    /* A chunk of any size where it stands: *data points into the filer's bytes (valid while
     * the filer lives and writes nothing). */
    Acad::ErrorStatus readBytesInPlace(const unsigned char** data, Adesk::UInt32* size);
    /* A new chunk (malloc; the caller frees chunk->buf) of at most 32,767 bytes. */
    Acad::ErrorStatus readBinaryChunk(ads_binary* chunk);
    Acad::ErrorStatus readHandle(AcDbHandle* handle);
    Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id);
    Acad::ErrorStatus readSoftOwnershipId(AcDbObjectId* id);
    Acad::ErrorStatus readHardPointerId(AcDbObjectId* id);
    Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id);
    Acad::ErrorStatus readPoint3d(AcGePoint3d* value);
    Acad::ErrorStatus readVector3d(AcGeVector3d* value);
    Acad::ErrorStatus readScale3d(AcGeScale3d* value);
    /* The state a writeSharedState item of this filer refers to; eDwgCorrupt for an item this
     * filer did not write (one made of another filer's bytes), state untouched. */
    Acad::ErrorStatus readSharedState(std::shared_ptr<const ovdb::SharedState>* state);

    /* Overloads by type, as classes write their fields. */
    Acad::ErrorStatus writeItem(bool value) { return writeBool(value); }
    Acad::ErrorStatus writeItem(Adesk::Int8 value) { return writeInt8(value); }
    Acad::ErrorStatus writeItem(Adesk::UInt8 value) { return writeUInt8(value); }
    Acad::ErrorStatus writeItem(Adesk::Int16 value) { return writeInt16(value); }
    Acad::ErrorStatus writeItem(Adesk::UInt16 value) { return writeUInt16(value); }
    Acad::ErrorStatus writeItem(Adesk::Int32 value) { return writeInt32(value); }
    Acad::ErrorStatus writeItem(Adesk::UInt32 value) { return writeUInt32(value); }
    Acad::ErrorStatus writeItem(Adesk::Int64 value) { return writeInt64(value); }
    Acad::ErrorStatus writeItem(double value) { return writeDouble(value); }
    Acad::ErrorStatus writeItem(const TCHAR* value) { return writeString(value); }
    Acad::ErrorStatus writeItem(const AcGePoint3d& value) { return writePoint3d(value); }
    Acad::ErrorStatus writeItem(const AcGeVector3d& value) { return writeVector3d(value); }
    Acad::ErrorStatus writeItem(const AcGeScale3d& value) { return writeScale3d(value); }
    Acad::ErrorStatus writeItem(const void* data, Adesk::UInt32 size) {
        return writeBytes(data, size);
    }
    Acad::ErrorStatus readItem(bool* value) { return readBool(value); }
    Acad::ErrorStatus readItem(Adesk::Int8* value) { return readInt8(value); }
    Acad::ErrorStatus readItem(Adesk::UInt8* value) { return readUInt8(value); }
    Acad::ErrorStatus readItem(Adesk::Int16* value) { return readInt16(value); }
    Acad::ErrorStatus readItem(Adesk::UInt16* value) { return readUInt16(value); }
    Acad::ErrorStatus readItem(Adesk::Int32* value) { return readInt32(value); }
    Acad::ErrorStatus readItem(Adesk::UInt32* value) { return readUInt32(value); }
    Acad::ErrorStatus readItem(Adesk::Int64* value) { return readInt64(value); }
    Acad::ErrorStatus readItem(double* value) { return readDouble(value); }
    Acad::ErrorStatus readItem(TCHAR** value) { return readString(value); }
    Acad::ErrorStatus readItem(AcGePoint3d* value) { return readPoint3d(value); }
    Acad::ErrorStatus readItem(AcGeVector3d* value) { return readVector3d(value); }
    Acad::ErrorStatus readItem(AcGeScale3d* value) { return readScale3d(value); }
    Acad::ErrorStatus readItem(void* data, Adesk::UInt32 size) { return readBytes(data, size); }

private:
    Acad::ErrorStatus put(unsigned char tag, const void* data, size_t size);
    Acad::ErrorStatus take(unsigned char tag, void* data, size_t size);
    Acad::ErrorStatus takeTag(unsigned char tag);
    Acad::ErrorStatus writeId(unsigned char tag, const AcDbObjectId& id);
    Acad::ErrorStatus readId(unsigned char tag, AcDbObjectId* id);

    std::vector<unsigned char> m_bytes;
    // The states shared with the filer, in the order written: their items give their index.
    std::vector<std::shared_ptr<const ovdb::SharedState>> m_shared;
    size_t m_position = 0;
    AcDb::FilerType m_type;
    AcDbDatabase* m_database;
    const AcDbIdMapping* m_mapping = nullptr;
    ovdb::RecentIds* m_recent = nullptr;
    Adesk::UInt32 m_formatVersion = kFormatVersion;
    Acad::ErrorStatus m_status = Acad::eOk;
};

/* Files a whole object: its class name, then its fields. */
OV_HOST_API Acad::ErrorStatus ovdb_dwgOutObject(AcDbDwgFiler* filer, const AcDbObject* object);
/* Reads an object filed by ovdb_dwgOutObject into a new object of its class (in no
 * database; the caller owns it). eUnknownClass when the class is not registered or cannot
 * make objects; the filer's error on bad data. object is null on failure. */
OV_HOST_API Acad::ErrorStatus ovdb_dwgInObject(AcDbDwgFiler* filer, AcDbObject*& object);
