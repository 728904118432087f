/* proxy_graphics.cpp - the proxy graphics of entities in drawing files: recorded from an
 * entity's saveAs, kept by proxies and found in a kept DXF record. */
#include "proxy_graphics.h"

#include <string>
#include <string_view>

#include "db_internal.h"
#include "drawing_files.h"
#include "dxf_chunks.h"
#include "dxf_groups.h"
#include "module_classes.h"
#include "rx_define.h"

namespace ovdb {

namespace {

// The size group of a proxy's graphics in its proxy part.
const int kDxfProxyGraphicsSize = 160;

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

/* The graphics in the entity part of a kept record's groups (before its first subclass
 * marker): the chunks after a size group, as many bytes as it gives. Empty for none, for a
 * chunk that is no hexadecimal text or for chunks that do not make up the size. */
std::vector<unsigned char> keptRecordGraphics(std::string_view groups) {
    DxfGroups reader(groups);
    DxfGroup group;
    SizedChunks graphics;
    std::vector<unsigned char> chunk;
    while (reader.next(group) == DxfGroups::kGroup && group.code != AcDb::kDxfSubclass) {
        if (group.code == kDxfEntityGraphicsSize || group.code == kDxfProxyGraphicsSize) {
            long long size = 0;
            if (!dxfInteger(group.value, size) || size <= 0)
                return {};
            graphics.start(size);
        } else if (group.code == AcDb::kDxfBinaryChunk && graphics.wantsMore()) {
            const std::string_view hex = trimmedGroup(group.value);
            chunk.resize(hex.size() / 2);
            if (!decodeHexChunk(hex, chunk.data()))
                return {};
            graphics.take(chunk.data(), chunk.size());
        }
    }
    return graphics.whole() ? graphics.release() : std::vector<unsigned char>();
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

std::vector<unsigned char> keptProxyGraphics(const AcDbEntity* entity) {
    const OvDbProxyData* data =
        entity->isA() == AcDbProxyEntity::desc() ? classProxyData(entity) : nullptr;
    return data != nullptr ? data->graphics : std::vector<unsigned char>();
}

std::vector<unsigned char> recordModuleGraphics(const AcDbEntity* entity) {
    // Asked at every entity filed: the host class met last (host classes live as long as the
    // process) is answered at once.
    static const AcRxClass* lastHostClass = nullptr;
    const AcRxClass* entityClass = entity->isA();
    AcDbDatabase* database = entity->database();
    if (entityClass == lastHostClass || database == nullptr || database->saveproxygraphics() != 1)
        return {};
    if (ovrx_isHostClass(entityClass) || entityClass == AcDbProxyEntity::desc()) {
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

std::vector<unsigned char> drawnGraphics(const AcDbProxyEntity* proxy) {
    if (const OvDbProxyData* data = classProxyData(proxy))
        return data->graphics;
    std::string recordName;
    std::string_view groups;
    return dxfRecordOf(proxy, recordName, groups) ? keptRecordGraphics(groups)
                                                  : std::vector<unsigned char>();
}

} // namespace ovdb
