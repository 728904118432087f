/* layouts.cpp - layouts by name (db_layouts.h): model space, the paper-space blocks the
 * drawing's LAYOUT records name (the layout's name and its block record are groups 1 and 330
 * of the record's AcDbLayout part), and *Paper_Space under the host's first layout name when
 * no record names it. */
#include "db_layouts.h"

#include <string>
#include <vector>

#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_internal.h"
#include "db_symtab.h"
#include "drawing_files.h"
#include "dxf_groups.h"
#include "dxf_text.h"
#include "kept_sections.h"
#include "os_text.h"

namespace {

const TCHAR kModelLayout[] = _T("Model");
const TCHAR kFirstLayout[] = _T("Layout1"); // *Paper_Space's when no LAYOUT record names it
const TCHAR kLayoutDictionary[] = _T("ACAD_LAYOUT");
const int kLayoutRecordNameGroup = 1;

struct NamedLayout {
    std::basic_string<TCHAR> name;
    AcDbObjectId block;
};

/* A live layout block of the database. */
bool isLayoutBlock(AcDbObjectId id) {
    const auto* block = AcDbBlockTableRecord::cast(ovdb::peek(id));
    return block != nullptr && !block->isErased() && block->isLayout();
}

/* The name and block of a LAYOUT record; false for another object or a record that names no
 * layout block of the database. */
bool layoutOfRecord(AcDbDatabase* database, const AcDbObject* record, NamedLayout& layout) {
    std::string type;
    std::string_view groups;
    if (record == nullptr || record->isErased() || !ovdb::dxfRecordOf(record, type, groups) ||
        type != "LAYOUT")
        return false;
    ovdb::DxfGroups reader(groups);
    ovdb::DxfGroup group;
    bool inLayout = false, named = false;
    AcDbHandle handle;
    while (reader.next(group) == ovdb::DxfGroups::kGroup) {
        if (group.code == AcDb::kDxfSubclass) {
            inLayout = ovdb::trimmedGroup(group.value) == "AcDbLayout";
        } else if (inLayout && group.code == kLayoutRecordNameGroup && !named) {
            layout.name = ov::os::fromDisk(ovdb::caretDecoded(group.value));
            named = true;
        } else if (inLayout && group.code == AcDb::kDxfSoftPointerId && handle.isNull()) {
            ovdb::keptHandle(group.value, handle);
        }
    }
    return named && !handle.isNull() &&
           database->getAcDbObjectId(layout.block, false, handle) == Acad::eOk &&
           isLayoutBlock(layout.block);
}

/* The database's layouts: model space first, then those of the LAYOUT records (a record of
 * model space passed over) in key order, then *Paper_Space when no record names it. */
std::vector<NamedLayout> layoutsOf(AcDbDatabase* database) {
    std::vector<NamedLayout> layouts;
    if (database == nullptr)
        return layouts;
    layouts.push_back({kModelLayout, database->modelSpaceId()});
    AcDbDictionary* named = nullptr;
    AcDbDictionary* records = nullptr;
    if (database->getNamedObjectsDictionary(named, AcDb::kForRead) == Acad::eOk) {
        AcDbObjectId recordsId;
        if (named->getAt(kLayoutDictionary, recordsId) == Acad::eOk &&
            acdbOpenObject(records, recordsId, AcDb::kForRead) != Acad::eOk)
            records = nullptr;
        named->close();
    }
    AcDbDictionaryIterator* entry = records != nullptr ? records->newIterator() : nullptr;
    for (; entry != nullptr && !entry->done(); entry->next()) {
        NamedLayout layout;
        if (layoutOfRecord(database, ovdb::peek(entry->objectId()), layout) &&
            layout.block != database->modelSpaceId())
            layouts.push_back(layout);
    }
    delete entry;
    if (records != nullptr)
        records->close();
    AcDbBlockTable* blocks = nullptr;
    AcDbObjectId paperSpace;
    if (database->getBlockTable(blocks, AcDb::kForRead) == Acad::eOk) {
        blocks->getAt(ACDB_PAPER_SPACE, paperSpace);
        blocks->close();
    }
    bool recorded = false;
    for (const NamedLayout& layout : layouts)
        recorded = recorded || layout.block == paperSpace;
    if (!recorded && isLayoutBlock(paperSpace))
        layouts.push_back({kFirstLayout, paperSpace});
    return layouts;
}

} // namespace

bool ovdb_layoutName(AcDbObjectId block, std::basic_string<TCHAR>& name) {
    name.clear();
    if (block.isNull() || !isLayoutBlock(block))
        return false;
    for (const NamedLayout& layout : layoutsOf(block.database()))
        if (layout.block == block) {
            name = layout.name;
            return true;
        }
    return false;
}

AcDbObjectId ovdb_layoutBlock(AcDbDatabase* database, const TCHAR* name) {
    if (name != nullptr)
        for (const NamedLayout& layout : layoutsOf(database))
            if (_tcsicmp(layout.name.c_str(), name) == 0)
                return layout.block;
    return AcDbObjectId();
}
