/* proxy_graphics.cpp - the proxy graphics of entities in drawing files: recorded from an
 * entity's saveAs, kept by proxies, written as DXF chunks and found in a kept DXF record. */
#include "proxy_graphics.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "db_internal.h"
#include "drawing_files.h"
#include "dxf_groups.h"
#include "module_classes.h"
#include "rx_define.h"

namespace ovdb {

namespace {

const size_t kChunkBytes = 127;
const int kFirstInt64Code = 160, kLastInt64Code = 169;

/* Makes a database the working one for a while. */
class WorkingDatabase {
public:
    explicit WorkingDatabase(AcDbDatabase* database)
        : m_services(acdbHostApplicationServices()), m_was(m_services->workingDatabase()) {
        m_services->setWorkingDatabase(database);
    }
    ~WorkingDatabase() { m_services->setWorkingDatabase(m_was); }
    WorkingDatabase(const WorkingDatabase&) = delete;
    WorkingDatabase& operator=(const WorkingDatabase&) = delete;

private:
    AcDbHostApplicationServices* m_services;
    AcDbDatabase* m_was;
};

/* The live records of a symbol table, in its order. */
std::vector<AcDbObjectId> liveRecords(AcDbObjectId tableId) {
    std::vector<AcDbObjectId> records;
    auto* table = AcDbSymbolTable::cast(peek(tableId));
    if (table == nullptr)
        return records;
    const AcDbObjectIdArray& ids = table->recordIds();
    for (int i = 0; i < ids.length(); ++i) {
        const AcDbObject* record = peek(ids[i]);
        if (record != nullptr && !record->isErased())
            records.push_back(ids[i]);
    }
    return records;
}

/* The bytes of a DXF binary chunk's hexadecimal text; false for another text. */
bool appendHex(std::string_view hex, std::vector<unsigned char>& bytes) {
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned char byte = 0;
        const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        if (result.ec != std::errc() || result.ptr != hex.data() + i + 2)
            return false;
        bytes.push_back(byte);
    }
    return true;
}

/* The graphics in the entity part of a kept record's groups (before its first subclass
 * marker): the 310 chunks after a size group, as many bytes as it gives. Empty for none or
 * for chunks that do not make up the size. */
std::vector<unsigned char> keptRecordGraphics(std::string_view groups) {
    DxfGroups reader(groups);
    DxfGroup group;
    std::vector<unsigned char> bytes;
    long long size = -1;
    while (reader.next(group) == DxfGroups::kGroup && group.code != AcDb::kDxfSubclass) {
        if (group.code == kDxfEntityGraphicsSize || group.code == kFirstInt64Code) {
            if (!dxfInteger(group.value, size) || size <= 0)
                return {};
        } else if (group.code == AcDb::kDxfBinaryChunk && size > 0 &&
                   (long long)bytes.size() < size) {
            if (!appendHex(trimmedGroup(group.value), bytes))
                return {};
        }
    }
    return (long long)bytes.size() == size ? bytes : std::vector<unsigned char>();
}

} // namespace

ovgi::ProxyGraphicsTables graphicsTables(AcDbDatabase* database) {
    ovgi::ProxyGraphicsTables tables;
    if (database != nullptr) {
        tables.layers = liveRecords(database->layerTableId());
        tables.linetypes = liveRecords(database->linetypeTableId());
    }
    return tables;
}

std::vector<unsigned char> graphicsToFile(const AcDbEntity* entity, bool fileFiler) {
    // Asked at every entity filed: proxies are of the one class (no walk of the tree), and the
    // host class met last (host classes live as long as the process) is answered at once.
    static const AcRxClass* lastHostClass = nullptr;
    const AcRxClass* entityClass = entity->isA();
    if (entityClass == AcDbProxyEntity::desc()) {
        const OvDbProxyData* data = classProxyData(entity);
        return data != nullptr ? data->graphics : std::vector<unsigned char>();
    }
    AcDbDatabase* database = entity->database();
    if (!fileFiler || entityClass == lastHostClass || database == nullptr ||
        database->saveproxygraphics() != 1)
        return {};
    if (ovrx_isHostClass(entityClass)) {
        lastHostClass = entityClass;
        return {};
    }
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    settings.regenType = kAcGiSaveWorldDrawForProxy;
    settings.hasViewport = false;
    {
        // The classes ask the working database whether it saves proxy graphics.
        WorkingDatabase working(database);
        ovgi::Recorder recorder(list, settings);
        recorder.drawForProxy(const_cast<AcDbEntity*>(entity));
    }
    return list.primitives.empty()
               ? std::vector<unsigned char>()
               : ovgi::encodeProxyGraphics(list.primitives, graphicsTables(database));
}

void keepReadGraphics(AcDbEntity* entity, std::vector<unsigned char> graphics) {
    if (entity->isA() != AcDbProxyEntity::desc())
        return;
    if (OvDbProxyData* data = classProxyData(entity))
        data->graphics = std::move(graphics);
}

Acad::ErrorStatus dxfOutChunks(AcDbDxfFiler* filer, int sizeCode,
                               const std::vector<unsigned char>& bytes) {
    if (sizeCode >= kFirstInt64Code && sizeCode <= kLastInt64Code)
        filer->writeItem(sizeCode, (Adesk::Int64)bytes.size());
    else if (sizeCode != 0)
        filer->writeItem(sizeCode, (Adesk::Int32)bytes.size());
    for (size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        ads_binary chunk;
        chunk.clen = (short)std::min(kChunkBytes, bytes.size() - at);
        chunk.buf = (char*)(bytes.data() + at);
        filer->writeItem(AcDb::kDxfBinaryChunk, chunk);
    }
    return filer->filerStatus();
}

std::vector<unsigned char> drawnGraphics(const AcDbProxyEntity* proxy) {
    if (const OvDbProxyData* data = classProxyData(proxy))
        return data->graphics;
    std::string recordName;
    std::string_view groups;
    return dxfRecordOf(proxy, recordName, groups) ? keptRecordGraphics(groups)
                                                  : std::vector<unsigned char>();
}

} // namespace ovdb
