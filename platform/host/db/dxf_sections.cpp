/* dxf_sections.cpp - the DXF reader's sections: header variables, classes, tables and their
 * records, blocks, and the tables and records a new drawing has that the file lacks. */
#include <algorithm>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_files.h"
#include "drawing_files.h"
#include "dxf_reader.h"
#include "dxf_record_order.h"

namespace ovdb::dxfin {

Acad::ErrorStatus DxfReader::header() {
    const DxfGroup* end = m_record.data() + m_record.size();
    const DxfGroup* next = m_record.data() + 2; // after 0 SECTION, 2 HEADER
    // Texts of files before AC1021 are in the file's code page; later files are UTF-8.
    std::string_view version, codePage;
    for (const DxfGroup* group = next; group + 1 < end; ++group) {
        const std::string_view name = trimmedGroup(group->value);
        if (group->code == 9 && name == "$ACADVER")
            version = trimmedGroup(group[1].value);
        else if (group->code == 9 && name == "$DWGCODEPAGE")
            codePage = trimmedGroup(group[1].value);
    }
    const std::string_view kFirstUnicodeVersion = "AC1021";
    if (!codePage.empty() && (version.empty() || version < kFirstUnicodeVersion))
        m_decoder.setCodePage(codePage);
    while (next < end) {
        if (next->code != 9)
            return error(next->line, Acad::eBadDxfSequence, _T("header value without a name"));
        ovdb::tstring name = textOf(trimmedGroup(next->value), m_decoder);
        const DxfGroup* begin = ++next;
        while (next < end && next->code != 9)
            ++next;
        const resbuf* read = nullptr;
        Acad::ErrorStatus status = items(begin, next, &read);
        if (status != Acad::eOk)
            return status;
        ovdb::Chain value(acutCopyRbList(read));
        if (!value && read != nullptr)
            return ovdb::fileError(Acad::eOutOfMemory, _T("out of memory"));
        // Points without z groups (limits) are written back so.
        bool point = false, z = false;
        for (const DxfGroup* group = begin; group < next; ++group) {
            point = point || acutGroupCodeType(group->code) == RT3DPOINT;
            z = z || (group->code >= 30 && group->code <= 38);
        }
        m_header.push_back({name, std::move(value), point && !z});
    }
    return advance();
}

Acad::ErrorStatus DxfReader::classes() {
    while (at("CLASS")) {
        std::string dxfName;
        ovdb::ClassEntry entry;
        long long number = 0;
        for (const DxfGroup& group : m_record) {
            if (group.code == 1)
                dxfName = trimmedGroup(group.value);
            else if (group.code == 2)
                entry.className = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 3)
                entry.appName = textOf(trimmedGroup(group.value), m_decoder);
            else if (group.code == 90 && ovdb::dxfInteger(group.value, number))
                entry.proxyFlags = (Adesk::Int32)number;
            else if (group.code == 281 && ovdb::dxfInteger(group.value, number))
                entry.entity = number == 1;
        }
        m_classNames[dxfName] = entry.className;
        entry.dxfName = textOf(dxfName, m_decoder);
        m_classList.push_back(entry);
        Acad::ErrorStatus status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

Acad::ErrorStatus DxfReader::tables() {
    struct Kind {
        const char* name;
        AcRxClass* table;
        AcRxClass* record;
        int slot;
    };
    const Kind kinds[] = {
        {"BLOCK_RECORD", AcDbBlockTable::desc(), AcDbBlockTableRecord::desc(), 0},
        {"LAYER", AcDbLayerTable::desc(), AcDbLayerTableRecord::desc(), 1},
        {"LTYPE", AcDbLinetypeTable::desc(), AcDbLinetypeTableRecord::desc(), 2},
        {"APPID", AcDbRegAppTable::desc(), AcDbRegAppTableRecord::desc(), 3},
        {"UCS", AcDbUCSTable::desc(), AcDbUCSTableRecord::desc(), 4},
        {"VPORT", AcDbViewportTable::desc(), AcDbViewportTableRecord::desc(), 5},
    };
    while (at("TABLE")) {
        std::string name;
        for (size_t i = 1; i < m_record.size() && name.empty(); ++i)
            name = m_record[i].code == 2 ? std::string(trimmedGroup(m_record[i].value)) : name;
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            kind = name == candidate.name ? &candidate : kind;
        AcDbObjectId tableId;
        if (kind != nullptr && !m_tables[kind->slot].isNull())
            return error(line(), Acad::eBadDxfSequence, _T("a second %s table"),
                         textOf(name, m_decoder).c_str());
        Acad::ErrorStatus status = Acad::eOk;
        if (kind != nullptr) {
            status = readRecord(kind->table, tableId);
            if (status != Acad::eOk)
                return status;
            m_tables[kind->slot] = tableId;
            recordTables();
        } else {
            // A table this host does not have is kept as it is, its records with it.
            status = readOrKeep(nullptr, false, tableId);
        }
        while (status == Acad::eOk && !m_record.empty() && !at("ENDTAB") && !at("ENDSEC") &&
               !at("EOF") && !at("TABLE")) {
            if (kind == nullptr) {
                AcDbObjectId id;
                status = readOrKeep(nullptr, false, id);
                if (status == Acad::eOk)
                    ovdb::peek(id)->setOwnerId(tableId); // files before release 13 name none
                continue;
            }
            size_t line = this->line();
            // The layout a block record names, which names the block record in turn.
            ovdb::BlockLayout link;
            for (size_t i = 1; i < m_record.size() && kind->slot == 0; ++i)
                if (m_record[i].code == AcDb::kDxfHardPointerId)
                    link.layout = handleOf(m_record[i].value);
            AcDbObjectId id;
            ovdb::orderTableRecord(m_record);
            status = readRecord(kind->record, id);
            if (status != Acad::eOk)
                return status;
            link.block = id;
            if (!link.layout.isNull())
                m_blockLayouts.push_back(link);
            auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
            auto* table = AcDbSymbolTable::cast(ovdb::peek(tableId));
            if (table->has(ObjectAccess::name(record)) &&
                !renameSecondRecord(line, name, table, id))
                return error(line, Acad::eDuplicateRecordName, _T("second record named %s"),
                             ObjectAccess::name(record));
            record->setOwnerId(tableId);
            ObjectAccess::appendRecord(table, id);
        }
        if (status != Acad::eOk)
            return status;
        if (!at("ENDTAB"))
            return error(line(), Acad::eBadDxfSequence, _T("table without its ENDTAB"));
        status = advance();
        if (status != Acad::eOk)
            return status;
        recordTables();
    }
    return Acad::eOk;
}

bool DxfReader::renameSecondRecord(size_t line, const std::string& tableName,
                                   const AcDbSymbolTable* table, AcDbObjectId id) {
    AcDbSymbolTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk)
        return false;
    const ovdb::tstring name = ObjectAccess::name(record);
    // Each number names at most one record of the table: one of these is free, unless the
    // name is too long to take a number.
    const unsigned last = 2 + (unsigned)table->recordIds().length();
    TCHAR unique[300] = {0};
    bool found = false;
    for (unsigned number = 2; number <= last && !found; ++number) {
        _sntprintf(unique, 300, _T("%s_%u"), name.c_str(), number);
        unique[299] = 0;
        found = !table->has(unique);
    }
    const bool renamed = found && record->setName(unique) == Acad::eOk;
    if (renamed)
        note(line, _T("%s %s is a second record named %s: it is kept as %s"),
             textOf(tableName, m_decoder).c_str(), handleText(record->objectHandle()).c_str(),
             name.c_str(), unique);
    record->close();
    return renamed;
}

AcDbObjectId DxfReader::ensureRecord(int slot, const TCHAR* name, AcDbSymbolTableRecord* record) {
    auto* table = AcDbSymbolTable::cast(ovdb::peek(m_tables[slot]));
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) {
        delete record;
        return id;
    }
    seedAboveFile();
    if (record->setName(name) != Acad::eOk || m_fresh->addAcDbObject(id, record) != Acad::eOk) {
        delete record;
        return AcDbObjectId();
    }
    record->setOwnerId(m_tables[slot]);
    ObjectAccess::appendRecord(table, id);
    record->close();
    return id;
}

Acad::ErrorStatus DxfReader::makeMissing(bool dictionaries) {
    AcRxClass* const tables[6] = {AcDbBlockTable::desc(),    AcDbLayerTable::desc(),
                                  AcDbLinetypeTable::desc(), AcDbRegAppTable::desc(),
                                  AcDbUCSTable::desc(),      AcDbViewportTable::desc()};
    for (int slot = 0; slot < 6; ++slot) {
        if (!m_tables[slot].isNull())
            continue;
        Acad::ErrorStatus status =
            add(AcDbObject::cast(tables[slot]->create()), AcDbHandle(), m_tables[slot]);
        if (status != Acad::eOk)
            return status;
        ovdb::peek(m_tables[slot])->close();
    }
    recordTables();
    ensureRecord(2, _T("ByBlock"), new AcDbLinetypeTableRecord);
    const AcDbObjectId byLayer = ensureRecord(2, _T("ByLayer"), new AcDbLinetypeTableRecord);
    ensureRecord(2, _T("Continuous"), new AcDbLinetypeTableRecord);
    const AcDbObjectId layer0 = ensureRecord(1, _T("0"), newLayer());
    // The current layer and linetype of a new drawing until the header names others.
    if (m_fresh->clayer().isNull())
        m_fresh->setClayer(layer0);
    if (m_fresh->celtype().isNull())
        m_fresh->setCeltype(byLayer);
    ensureRecord(3, _T("ACAD"), new AcDbRegAppTableRecord);
    ensureRecord(0, ACDB_MODEL_SPACE, new AcDbBlockTableRecord);
    ensureRecord(0, ACDB_PAPER_SPACE, new AcDbBlockTableRecord);
    ensureRecord(5, _T("*Active"), new AcDbViewportTableRecord);
    if (dictionaries && m_namedObjects.isNull()) {
        auto* named = new AcDbDictionary;
        Acad::ErrorStatus status = add(named, AcDbHandle(), m_namedObjects);
        if (status != Acad::eOk)
            return status;
        ovdb::addGroupDictionary(named);
        named->close();
        recordTables();
        ovdb::addDefaultMaterials(m_fresh);
    }
    recordTables();
    takeLaterLinetypes();
    return Acad::eOk;
}

void DxfReader::takeLaterLinetypes() {
    auto* layers = AcDbSymbolTable::cast(ovdb::peek(m_tables[1]));
    auto* linetypes = AcDbSymbolTable::cast(ovdb::peek(m_tables[2]));
    if (layers == nullptr || linetypes == nullptr)
        return;
    const AcDbObjectIdArray ids = layers->recordIds();
    for (int i = 0; i < ids.length(); ++i) {
        auto* layer = AcDbLayerTableRecord::cast(ovdb::peek(ids[i]));
        if (layer == nullptr || !layer->linetypeObjectId().isNull())
            continue;
        std::vector<ovdb::KeptDxfGroup> kept = ObjectAccess::keptDxfGroups(layer);
        const auto named = std::find_if(kept.begin(), kept.end(), [](const ovdb::KeptDxfGroup& g) {
            return g.code == AcDb::kDxfLinetypeName;
        });
        AcDbObjectId linetype;
        if (named == kept.end() || linetypes->getAt(named->text.c_str(), linetype) != Acad::eOk ||
            acdbOpenObject(layer, ids[i], AcDb::kForWrite) != Acad::eOk)
            continue;
        layer->setLinetypeObjectId(linetype);
        kept.erase(named);
        ObjectAccess::keepDxfGroups(layer, std::move(kept));
        layer->close();
    }
}

AcDbLayerTableRecord* DxfReader::newLayer() {
    auto* layer = new AcDbLayerTableRecord;
    auto* linetypes = AcDbSymbolTable::cast(ovdb::peek(m_tables[2]));
    AcDbObjectId continuous;
    if (linetypes != nullptr && linetypes->getAt(_T("Continuous"), continuous) == Acad::eOk)
        layer->setLinetypeObjectId(continuous);
    return layer;
}

Acad::ErrorStatus DxfReader::blocks() {
    while (at("BLOCK")) {
        const size_t begin = line();
        ovdb::tstring name, path;
        AcGePoint3d origin;
        bool overlaid = false;
        const resbuf* list = nullptr;
        Acad::ErrorStatus status =
            items(m_record.data() + 1, m_record.data() + m_record.size(), &list);
        if (status != Acad::eOk)
            return status;
        for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
            if (item->restype == 2)
                name = item->resval.rstring;
            else if (item->restype == 1)
                path = item->resval.rstring;
            else if (item->restype == 70)
                overlaid = (item->resval.rint & 8) != 0;
            else if (item->restype == 10)
                origin.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
        }
        const AcDbHandle beginHandle = recordHandle(m_record);
        status = advance();
        if (status != Acad::eOk)
            return status;
        if (name.empty())
            return error(begin, Acad::eBadDxfSequence, _T("block without a name"));
        // Files before release 13 have no block records: the block makes its own.
        AcDbObjectId blockId = ensureRecord(0, name.c_str(), new AcDbBlockTableRecord);
        if (blockId.isNull())
            return error(begin, Acad::eBadDxfSequence, _T("block name %s not allowed"),
                         name.c_str());
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
            block->setOrigin(origin);
            block->setPathName(path.c_str());
            block->setOverlaid(overlaid);
            ObjectAccess::markerHandle(block, true) = beginHandle;
            block->close();
        }
        status = records(true, blockId);
        if (status != Acad::eOk)
            return status;
        if (!at("ENDBLK"))
            return error(line(), Acad::eBadDxfSequence, _T("block %s without its ENDBLK"),
                         name.c_str());
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
            ObjectAccess::markerHandle(block, false) = recordHandle(m_record);
            block->close();
        }
        status = advance();
        if (status != Acad::eOk)
            return status;
    }
    return Acad::eOk;
}

} // namespace ovdb::dxfin
