/* proxy_dxf.cpp - proxies in DXF: their records' groups, and the turn back into an object of
 * their class. */
#include "proxy_dxf.h"

#include <algorithm>

#include "db_filer.h"
#include "drawing_files.h"
#include "dxf_chunks.h"
#include "dxf_old_records.h"
#include "os_text.h"
#include "proxy_graphics.h"

namespace ovdb {

namespace {

/* The groups of the AcDbProxyEntity and AcDbProxyObject subclasses. */
const int kDxfProxyKind = 90;       // 498 entity, 499 object
const int kDxfClassNumber = 91;     // the class's number among the CLASSES entries
const int kDxfOldGraphicsSize = 92; // bytes of proxy graphics (before release 2010)
const int kDxfObjectDataBits = 93;  // an object's data (an entity's before release 2010)
const int kDxfIdsEnd = 94;          // 0 after the object ids apart from the data
const int kDxfDataFormat = 95;      // low word: the drawing format of the data
const int kDxfOldUnknownSize = 96;  // bytes of other data (before release 2010)
const int kDxfGraphicsSize = 160;   // bytes of proxy graphics
const int kDxfEntityDataBits = 161; // an entity's data
const int kDxfUnknownSize = 162;    // bytes of other data
const int kDxfOriginalFormat = 70;  // 0 the binary drawing format, 1 DXF
const Adesk::Int32 kProxyEntityKind = 498, kProxyObjectKind = 499;
const Adesk::Int16 kBinaryFormat = 0;
const unsigned kBitsPerByte = 8;

const TCHAR* subclassOf(bool entity) {
    return entity ? _T("AcDbProxyEntity") : _T("AcDbProxyObject");
}

/* The proxy's data read from its groups. */
struct ReadProxy {
    Adesk::Int32 kind = 0;
    Adesk::Int32 classNumber = 0;
    Adesk::Int64 dataBits = -1;
    Adesk::UInt32 format = 0;
    Adesk::Int16 originalFormat = -1;
    bool idsEnded = false;
    // The chunks first fill the graphics, as many bytes as their size group gives.
    SizedChunks graphics;
    std::vector<unsigned char> data;
};

/* Takes one group into read: false, with the filer's error, for one of another form. */
bool takeGroup(AcDbDxfFiler* filer, const resbuf& item, ReadProxy& read) {
    switch (item.restype) {
    case kDxfProxyKind:
        read.kind = item.resval.rlong;
        return true;
    case kDxfClassNumber:
        read.classNumber = item.resval.rlong;
        return true;
    case kDxfOldGraphicsSize:
    case kDxfOldUnknownSize:
    case kDxfGraphicsSize:
    case kDxfUnknownSize: {
        const Adesk::Int64 size = acutGroupCodeType(item.restype) == RTINT64
                                      ? item.resval.mnInt64
                                      : (Adesk::Int64)item.resval.rlong;
        if (size == 0)
            return true;
        // Graphics come once, before the data; other data has no place here.
        const bool graphics =
            item.restype == kDxfOldGraphicsSize || item.restype == kDxfGraphicsSize;
        if (graphics && size > 0 && !read.graphics.started() && read.data.empty()) {
            read.graphics.start(size);
            return true;
        }
        filer->setError(Acad::eBadDxfSequence, _T("proxy graphics or other data"));
        return false;
    }
    case kDxfObjectDataBits:
        read.dataBits = item.resval.rlong;
        return true;
    case kDxfEntityDataBits:
        read.dataBits = item.resval.mnInt64;
        return true;
    case AcDb::kDxfBinaryChunk: {
        const auto* bytes = (const unsigned char*)item.resval.rbinary.buf;
        const size_t size = (size_t)std::max<short>(item.resval.rbinary.clen, 0);
        if (!read.graphics.take(bytes, size))
            read.data.insert(read.data.end(), bytes, bytes + size);
        if (read.graphics.overrun()) {
            filer->setError(Acad::eBadDxfSequence, _T("proxy graphics past their size"));
            return false;
        }
        return true;
    }
    case kDxfIdsEnd:
        read.idsEnded = item.resval.rlong == 0;
        if (!read.idsEnded)
            filer->setError(Acad::eBadDxfSequence, _T("proxy object ids"));
        return read.idsEnded;
    case kDxfDataFormat:
        read.format = (Adesk::UInt32)item.resval.rlong;
        return true;
    case kDxfOriginalFormat:
        read.originalFormat = item.resval.rint;
        return true;
    default:
        // Object ids apart from the data (330 to 369) have no place here.
        filer->setError(Acad::eBadDxfSequence, _T("proxy group %d"), (int)item.restype);
        return false;
    }
}

/* True for groups of the proxy's subclass (the others end it). */
bool isProxyGroup(int code) {
    return (code >= kDxfProxyKind && code <= kDxfOldUnknownSize) ||
           (code >= kDxfGraphicsSize && code <= kDxfUnknownSize) || code == AcDb::kDxfBinaryChunk ||
           code == kDxfOriginalFormat ||
           (code >= AcDb::kDxfSoftPointerId && code < AcDb::kDxfLineWeight);
}

} // namespace

Acad::ErrorStatus dxfOutProxyData(const OvDbProxyData& data, bool entity, AcDbDxfFiler* filer) {
    filer->writeItem(AcDb::kDxfSubclass, subclassOf(entity));
    filer->writeItem(kDxfProxyKind, entity ? kProxyEntityKind : kProxyObjectKind);
    filer->writeItem(kDxfClassNumber, (Adesk::Int32)0);
    const Adesk::Int64 bits = (Adesk::Int64)data.classData.size() * kBitsPerByte;
    if (entity) {
        dxfOutChunks(filer, kDxfGraphicsSize, data.graphics);
        filer->writeItem(kDxfEntityDataBits, bits);
    } else {
        filer->writeItem(kDxfObjectDataBits, (Adesk::Int32)bits);
    }
    dxfOutChunks(filer, 0, data.classData);
    filer->writeItem(kDxfIdsEnd, (Adesk::Int32)0);
    filer->writeItem(kDxfDataFormat, (Adesk::Int32)data.dataFormat);
    filer->writeItem(kDxfOriginalFormat, kBinaryFormat);
    return filer->filerStatus();
}

Acad::ErrorStatus dxfInProxyData(OvDbProxyData& data, bool entity, AcDbDxfFiler* filer) {
    if (!filer->atSubclassData(subclassOf(entity))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass %s"), subclassOf(entity));
        return Acad::eBadDxfSequence;
    }
    ReadProxy read;
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
        if (!isProxyGroup(item.restype)) {
            filer->pushBackItem();
            break;
        }
        if (!takeGroup(filer, item, read))
            return filer->filerStatus();
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // The data's format: a version of this host's drawing file, no maintenance release.
    const Adesk::UInt32 kLowWord = 0xFFFF;
    const bool ownFormat = read.format >= 1 && read.format <= AcDbDwgFiler::kFormatVersion;
    const Adesk::Int64 bytes = (Adesk::Int64)read.data.size();
    if (read.kind != (entity ? kProxyEntityKind : kProxyObjectKind) ||
        read.classNumber < kFirstClassNumber || !ownFormat || (read.format & ~kLowWord) != 0 ||
        read.originalFormat != kBinaryFormat || !read.idsEnded || read.dataBits < 0 ||
        (read.graphics.started() && !read.graphics.whole()) ||
        read.dataBits < (bytes - 1) * (Adesk::Int64)kBitsPerByte + 1 ||
        read.dataBits > bytes * (Adesk::Int64)kBitsPerByte) {
        filer->setError(Acad::eBadDxfSequence, _T("proxy record of another form"));
        return Acad::eBadDxfSequence;
    }
    data.classData = std::move(read.data);
    if (read.graphics.started()) // else those of the entity part, if any
        data.graphics = read.graphics.release();
    data.dataFormat = read.format;
    data.dxfClassNumber = read.classNumber;
    return Acad::eOk;
}

AcRxClass* dxfProxyClass(std::string_view recordName) {
    if (recordName == "ACAD_PROXY_ENTITY")
        return AcDbProxyEntity::desc();
    return recordName == "ACAD_PROXY_OBJECT" ? AcDbProxyObject::desc() : nullptr;
}

bool takeDxfProxy(AcDbObject*& object, const std::vector<ClassEntry>& classes) {
    // Every record read comes here: others than proxies go at once.
    const AcRxClass* objectClass = object->isA();
    if (objectClass != AcDbProxyEntity::desc() && objectClass != AcDbProxyObject::desc())
        return true;
    OvDbProxyData* data = classProxyData(object);
    if (data == nullptr)
        return true;
    if (data->dxfClassNumber < kFirstClassNumber)
        return false;
    const size_t index = (size_t)data->dxfClassNumber - kFirstClassNumber;
    const bool entity = object->isKindOf(AcDbEntity::desc());
    if (index >= classes.size() || classes[index].entity != entity ||
        classes[index].className.empty())
        return false;
    nameProxyClass(*data, classes[index]);
    data->dxfClassNumber = 0;
    if (AcRxClass::cast(acrxClassDictionary()->at(data->className.c_str())) == nullptr)
        return true;
    // The class is here: its object is read from the bytes a drawing file would keep.
    std::vector<unsigned char> bytes;
    if (fileBytes(object, object->database(), bytes) != Acad::eOk)
        return true;
    AcDbDwgFiler filer(std::move(bytes), AcDb::kFileFiler, object->database());
    filer.setFormatVersion(data->dataFormat);
    AcDbObject* restored = nullptr;
    if (ovdb_dwgInObject(&filer, restored) != Acad::eOk || !filer.atEnd() ||
        restored->isKindOf(AcDbEntity::desc()) != entity) {
        delete restored;
        return true;
    }
    replaceObject(object, restored);
    object = restored;
    return true;
}

namespace {

/* The index among count CLASSES entries of the entry a class number group's value names; false
 * when it names none. */
bool entryIndex(std::string_view value, size_t count, size_t& index) {
    long long number = 0;
    if (!dxfInteger(value, number) || number < kFirstClassNumber ||
        number - kFirstClassNumber >= (long long)count)
        return false;
    index = (size_t)(number - kFirstClassNumber);
    return true;
}

/* Follows a proxy record's groups, taken one at a time in their order, to the place of its
 * class number (classNumberPlace). */
class ClassNumberFinder {
public:
    /* The next group: its code, and the text of a marker or an application group's brace. */
    void take(int code, std::string_view text) {
        const size_t at = m_at++;
        m_extended = m_extended || code == AcDb::kDxfRegAppName;
        if (m_extended)
            return;
        if (code == AcDb::kDxfControlString) {
            m_inBraces = opensBraces(text);
        } else if (!m_inBraces && code == AcDb::kDxfSubclass) {
            const std::string_view name = trimmedGroup(text);
            m_inProxyPart = name == "AcDbProxyEntity" || name == "AcDbProxyObject";
            m_proxyMarked = m_proxyMarked || m_inProxyPart;
            m_marked = true;
        } else if (!m_inBraces && code == kDxfClassNumber) {
            if (m_inProxyPart && m_inPart == kNoClassNumber)
                m_inPart = at;
            else if (!m_marked && m_unmarked == kNoClassNumber)
                m_unmarked = at;
        }
    }
    size_t place() const { return m_proxyMarked ? m_inPart : m_unmarked; }

private:
    size_t m_at = 0;
    size_t m_inPart = kNoClassNumber;   // the first 91 of the proxy's part
    size_t m_unmarked = kNoClassNumber; // the first 91 before any marker
    bool m_extended = false, m_inBraces = false, m_inProxyPart = false;
    bool m_proxyMarked = false, m_marked = false;
};

/* The value of the class number group of a proxy record's kept groups; empty for none. */
std::string classNumberText(std::string_view groups) {
    const size_t place = classNumberPlace(groups);
    DxfGroups reader(groups);
    DxfGroup group;
    for (size_t at = 0; at <= place && reader.next(group) == DxfGroups::kGroup; ++at) {
        if (at == place)
            return std::string(group.value);
    }
    return std::string();
}

} // namespace

size_t classNumberPlace(std::string_view groups) {
    ClassNumberFinder finder;
    DxfGroups reader(groups);
    DxfGroup group;
    while (reader.next(group) == DxfGroups::kGroup)
        finder.take(group.code, group.value);
    return finder.place();
}

size_t classNumberPlace(const resbuf* items) {
    ClassNumberFinder finder;
    for (const resbuf* item = items; item != nullptr; item = item->rbnext) {
        const bool named =
            item->restype == AcDb::kDxfSubclass || item->restype == AcDb::kDxfControlString;
        finder.take(item->restype, named && item->resval.rstring != nullptr
                                       ? ov::os::toDisk(item->resval.rstring)
                                       : std::string());
    }
    return finder.place();
}

const ClassEntry* keptProxyClass(std::string_view groups, const std::vector<ClassEntry>& classes) {
    size_t index = 0;
    return entryIndex(classNumberText(groups), classes.size(), index) ? &classes[index] : nullptr;
}

bool namesClassEntry(std::string_view groups, size_t count) {
    size_t index = 0;
    return entryIndex(classNumberText(groups), count, index);
}

std::string withClassNumber(std::string_view groups, int number) {
    const size_t place = classNumberPlace(groups);
    const std::string numberText = std::to_string(number);
    std::string text;
    DxfGroups reader(groups);
    DxfGroup group;
    for (size_t at = 0; reader.next(group) == DxfGroups::kGroup; ++at)
        appendDxfGroup(text, group.code, at == place ? numberText : group.value);
    return text;
}

} // namespace ovdb
