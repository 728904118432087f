/* db_dxffiler.h - the DXF filer over memory: group-coded items written to and read from a
 * list of result buffers, as objects file their DXF records.
 *
 * Each item's value takes the type of its group code (acutGroupCodeType): numbers written
 * through another numeric overload are converted, anything else sets eInvalidDxfCode.
 * Object ids are kept as entity names (id key and database key), which the DXF writer
 * turns into handles. Reading past the last item answers eEndOfFile without setting the
 * filer's status: the end of an object's groups is not an error. */
#pragma once

#include <unordered_set>
#include <vector>

#include "AcGeScale3d.h"
#include "AcGeVector2d.h"
#include "db_ids.h"
#include "db_filer.h"
#include "rx_resbuf.h"

namespace AcDb {
enum DxfCode {
    kDxfInvalid = -9999,
    kDxfXDictionary = -6,
    kDxfPReactors = -5,
    kDxfOperator = -4,
    kDxfXDataStart = -3,
    kDxfHeaderId = -2,
    kDxfFirstEntId = -2,
    kDxfEnd = -1,
    kDxfStart = 0,
    kDxfText = 1,
    kDxfShapeName = 2,
    kDxfXTextString = 3,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfTextStyleName = 7,
    kDxfLayerName = 8,
    kDxfXCoord = 10,
    kDxfYCoord = 20,
    kDxfZCoord = 30,
    kDxfElevation = 38,
    kDxfThickness = 39,
    kDxfReal = 40,
    kDxfLinetypeScale = 48,
    kDxfVisibility = 60,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfDimVarHandle = 105,
    kDxfControlString = 102,
    kDxfReal140 = 140,
    kDxfInt64 = 160,
    kDxfInt16_170 = 170,
    kDxfNormalX = 210,
    kDxfInt8 = 280,
    kDxfBool = 290,
    kDxfBinaryChunk = 310,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfLineWeight = 370,
    kDxfColorRGB = 420,
    kDxfComment = 999,
    kDxfXdAsciiString = 1000,
    kDxfRegAppName = 1001,
    kDxfXdControlString = 1002,
    kDxfXdLayerName = 1003,
    kDxfXdBinaryChunk = 1004,
    kDxfXdHandle = 1005,
    kDxfXdXCoord = 1010,
    kDxfXdWorldXCoord = 1011,
    kDxfXdWorldXDisp = 1012,
    kDxfXdWorldXDir = 1013,
    kDxfXdReal = 1040,
    kDxfXdDist = 1041,
    kDxfXdScale = 1042,
    kDxfXdInteger16 = 1070,
    kDxfXdInteger32 = 1071,
};
} // namespace AcDb

class OV_HOST_API AcDbDxfFiler : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbDxfFiler);
    /* The precision argument that means the filer's own (doubles are kept exactly here;
     * the DXF writer formats them). */
    enum { kDfltPrec = -1, kMaxPrec = 16 };

    explicit AcDbDxfFiler(AcDb::FilerType type = AcDb::kFileFiler,
                          AcDbDatabase* database = nullptr);
    ~AcDbDxfFiler() override;
    AcDbDxfFiler(const AcDbDxfFiler&) = delete;
    AcDbDxfFiler& operator=(const AcDbDxfFiler&) = delete;

    Acad::ErrorStatus filerStatus() const { return m_status; }
    AcDb::FilerType filerType() const { return m_type; }
    /* Keeps the first error; the message is kept for the DXF reader to report. */
    void setError(Acad::ErrorStatus status, const TCHAR* format, ...);
    void setError(const TCHAR* format, ...);
    const TCHAR* errorMessage() const { return m_message; }
    void resetFilerStatus() { m_status = Acad::eOk; }
    AcDbDatabase* database() const { return m_database; }
    int precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }

    /* The items written or to be read: the list stays the filer's (or the caller's when
     * viewed). */
    const resbuf* items() const { return m_first; }
    /* Replaces the items with a copy of the list and reads from its start; eOutOfMemory
     * when the copy fails (no items then). */
    Acad::ErrorStatus setItems(const resbuf* list);
    /* Replaces the items with the list, which becomes the filer's, and reads from its
     * start. */
    void adoptItems(resbuf* list);
    /* Reads the list from its start without taking it: it stays the caller's and must
     * outlive the filer's reading. Writing to the filer then fails (eInvalidInput). */
    void viewItems(const resbuf* list);
    /* Back to the first item. */
    void rewind();

    /* Reading. readItem copies the next item into *item (its text or chunk stays the
     * filer's until the filer is deleted or its items replaced); eEndOfFile after the last one, the
     * filer's status when it holds an error, eInvalidInput for null. */
    Acad::ErrorStatus readItem(resbuf* item);
    Acad::ErrorStatus readResBuf(resbuf* item) { return readItem(item); }
    /* Gives the last item read back, so that the next read answers it again; once only. */
    Acad::ErrorStatus pushBackItem();
    bool atEOF() const;
    /* True when the next item is the 100 group with exactly this subclass name; it is then
     * consumed. False (nothing consumed) otherwise; true also when markers are optional and
     * the next item is no 100 group. */
    bool atSubclassData(const TCHAR* subclassName);
    /* Records of DXF files before release 13 have no subclass markers: readers of such
     * records take a missing marker as present. */
    void setMarkersOptional(bool optional) { m_markersOptional = optional; }
    bool markersOptional() const { return m_markersOptional; }
    /* The group no reader of the object took, or null: the item left when reading ended
     * before the last one, or the item found where the last call wanted a subclass marker
     * (a group that is no marker, as its class's readers leave a group they do not read). */
    const resbuf* unplacedItem() const {
        return m_status == Acad::eOk && m_next != nullptr ? m_next : m_unplaced;
    }
    /* True when the next item starts extended data (1001). */
    bool atExtendedData() const;
    /* The body data in binary form that a file gives the 3D solid, region or body record being
     * read apart from the record (in its ACDSDATA section), set by the DXF reader for a body of
     * the host's own; null otherwise. The bytes stay the reader's. */
    const std::vector<unsigned char>* binaryBodyRead() const { return m_binaryBodyRead; }
    void setBinaryBodyRead(const std::vector<unsigned char>* body) { m_binaryBodyRead = body; }

    /* Writing; each answers the filer's status. Object ids of another database than the
     * filer's are written all the same. */
    Acad::ErrorStatus writeItem(const resbuf& item);
    Acad::ErrorStatus writeResBuf(const resbuf& item) { return writeItem(item); }
    Acad::ErrorStatus writeItem(int code, const TCHAR* value);
    Acad::ErrorStatus writeItem(int code, const AcGePoint3d& value, int precision = kDfltPrec);
    Acad::ErrorStatus writeItem(int code, const AcGeVector3d& value, int precision = kDfltPrec);
    Acad::ErrorStatus writeItem(int code, const AcGeScale3d& value, int precision = kDfltPrec);
    /* A point of a plane: DXF gives it by its x and y groups alone (no z group is written;
     * the item holds z 0, which a reader takes when the z group is missing). */
    Acad::ErrorStatus writePoint2d(int code, const AcGePoint2d& value);
    /* True for an item of the filer's that writePoint2d wrote. */
    bool isPlanar(const resbuf* item) const { return m_planar.count(item) != 0; }
    Acad::ErrorStatus writeItem(int code, double value, int precision = kDfltPrec);
    Acad::ErrorStatus writeItem(int code, Adesk::Int8 value);
    Acad::ErrorStatus writeItem(int code, Adesk::UInt8 value);
    Acad::ErrorStatus writeItem(int code, Adesk::Int16 value);
    Acad::ErrorStatus writeItem(int code, Adesk::UInt16 value);
    Acad::ErrorStatus writeItem(int code, Adesk::Int32 value);
    Acad::ErrorStatus writeItem(int code, Adesk::UInt32 value);
    Acad::ErrorStatus writeItem(int code, Adesk::Int64 value);
    Acad::ErrorStatus writeItem(int code, bool value);
    Acad::ErrorStatus writeItem(int code, const AcDbObjectId& id);
    Acad::ErrorStatus writeItem(int code, const AcDbHandle& handle);
    Acad::ErrorStatus writeItem(int code, const ads_binary& chunk);
    Acad::ErrorStatus writeString(int code, const TCHAR* value) { return writeItem(code, value); }
    Acad::ErrorStatus writeDouble(int code, double value, int precision = kDfltPrec) {
        return writeItem(code, value, precision);
    }
    Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& value, int precision = kDfltPrec) {
        return writeItem(code, value, precision);
    }
    Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& value,
                                    int precision = kDfltPrec) {
        return writeItem(code, value, precision);
    }
    Acad::ErrorStatus writeInt8(int code, Adesk::Int8 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeUInt8(int code, Adesk::UInt8 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeInt16(int code, Adesk::Int16 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeUInt16(int code, Adesk::UInt16 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeInt32(int code, Adesk::Int32 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeUInt32(int code, Adesk::UInt32 value) { return writeItem(code, value); }
    Acad::ErrorStatus writeBool(int code, bool value) { return writeItem(code, value); }
    Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id) {
        return writeItem(code, id);
    }

private:
    Acad::ErrorStatus append(resbuf* item);
    Acad::ErrorStatus writeNumber(int code, double real, Adesk::Int64 integer, bool isReal);

    resbuf* m_head = nullptr; // the items the filer owns
    resbuf* m_tail = nullptr;
    const resbuf* m_first = nullptr; // the items read: the owned ones or a list viewed
    bool m_viewing = false;
    const resbuf* m_next = nullptr;     // next item to read
    const resbuf* m_last = nullptr;     // last item read (for pushBackItem)
    const resbuf* m_unplaced = nullptr; // found where the last call wanted a marker
    AcDb::FilerType m_type;
    AcDbDatabase* m_database;
    Acad::ErrorStatus m_status = Acad::eOk;
    int m_precision = kDfltPrec;
    bool m_markersOptional = false;
    const std::vector<unsigned char>* m_binaryBodyRead = nullptr;
    TCHAR m_message[256]; // its first character set by the constructor
    // The owned items writePoint2d wrote.
    std::unordered_set<const resbuf*> m_planar;
};
