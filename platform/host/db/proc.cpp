/* proc.cpp - the procedural face: entity names, handles, entity data lists, stepping
 * through entities, registered applications, symbol names and table searches. */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>

#include "db_dxffiler.h"
#include "db_host.h"
#include "db_internal.h"
#include "db_layouts.h"
#include "db_blockreference.h"
#include "db_proc.h"
#include "db_vertex.h"
#include "drawing_files.h"
#include "entity_kept_groups.h"
#include "subentities.h"
#include "vertex_records.h"

namespace {

AcDbDatabase* working() {
    return acdbHostApplicationServices()->workingDatabase();
}

bool isLayout(AcDbObjectId id) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(id));
    return block != nullptr && block->isLayout();
}

/* Whether an object is an attribute record kept from a DXF file (ATTRIB). */
bool isAttributeRecord(const AcDbObject* object) {
    std::string recordName;
    std::string_view groups;
    return ovdb::dxfRecordOf(object, recordName, groups) && recordName == "ATTRIB";
}

/* The records that follow a block reference in its block: its attribute records, then the
 * SEQEND after them; empty for anything else. */
std::vector<AcDbObjectId> attributesOf(AcDbObjectId id) {
    std::vector<AcDbObjectId> records;
    AcDbObject* object = ovdb::peek(id);
    auto* block = object != nullptr && object->isKindOf(AcDbBlockReference::desc())
                      ? AcDbBlockTableRecord::cast(ovdb::peek(object->ownerId()))
                      : nullptr;
    if (block == nullptr)
        return records;
    const AcDbObjectIdArray& entities = block->entityIds();
    int at = entities.find(id) + 1;
    while (at > 0 && at < entities.length() && isAttributeRecord(ovdb::peek(entities[at])))
        records.push_back(entities[at++]);
    if (!records.empty() && at < entities.length() &&
        AcDbSequenceEnd::cast(ovdb::peek(entities[at])) != nullptr)
        records.push_back(entities[at]);
    return records;
}

/* The block reference whose attribute records (or their SEQEND) hold the id; null for
 * other entities. */
AcDbObjectId attributeOwner(AcDbObjectId id) {
    AcDbObject* object = ovdb::peek(id);
    if (object == nullptr ||
        (!isAttributeRecord(object) && AcDbSequenceEnd::cast(object) == nullptr))
        return AcDbObjectId();
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(object->ownerId()));
    const AcDbObjectIdArray* entities = block != nullptr ? &block->entityIds() : nullptr;
    int at = entities != nullptr ? entities->find(id) : -1;
    while (at > 0 && isAttributeRecord(ovdb::peek((*entities)[at - 1])))
        --at;
    if (at <= 0)
        return AcDbObjectId();
    const AcDbObjectId owner = (*entities)[at - 1];
    const std::vector<AcDbObjectId> records = attributesOf(owner);
    return std::find(records.begin(), records.end(), id) != records.end() ? owner : AcDbObjectId();
}

/* A main entity belongs to a layout; a sub-entity (a vertex) to another entity. The
 * attribute records of a block reference and their SEQEND are stepped to from it only. */
bool isSteppable(AcDbObject* object, bool mainOnly) {
    if (object == nullptr || object->isErased() || !object->isKindOf(AcDbEntity::desc()))
        return false;
    if (isLayout(object->ownerId()))
        return attributeOwner(object->objectId()).isNull();
    AcDbObject* owner = ovdb::peek(object->ownerId());
    return !mainOnly && owner != nullptr && owner->isKindOf(AcDbEntity::desc());
}

resbuf* appendItem(resbuf**& tail, resbuf* item) {
    if (item != nullptr) {
        *tail = item;
        tail = &item->rbnext;
    }
    return item;
}

bool wanted(const TCHAR* application, const resbuf* applications) {
    for (const resbuf* item = applications; item != nullptr; item = item->rbnext) {
        if (item->restype == RTSTR && item->resval.rstring != nullptr &&
            (_tcscmp(item->resval.rstring, _T("*")) == 0 ||
             _tcsicmp(item->resval.rstring, application) == 0))
            return true;
    }
    return false;
}

const int kPaperSpaceGroup = 67;

/* Whether an object is an entity of a layout other than model space. */
bool inPaperSpace(const AcDbObject* object) {
    return object->isKindOf(AcDbEntity::desc()) && object->database() != nullptr &&
           isLayout(object->ownerId()) && object->ownerId() != object->database()->modelSpaceId();
}

const int kListedLayoutGroup = 410;

/* Puts the entity's space into a data list as the host lists it, after the entity part's
 * marker (or the type group when the list has no markers): (67 . 1) for an entity in paper
 * space, then (410 . name) for an entity a layout holds, model space's ("Model") too. */
void addSpaceGroups(resbuf* list, const AcDbObject* object) {
    resbuf* after = list != nullptr ? list->rbnext : nullptr; // the type group
    for (resbuf* item = after; item != nullptr; item = item->rbnext)
        if (item->restype == AcDb::kDxfSubclass) {
            after = item;
            break;
        }
    std::basic_string<TCHAR> layout;
    if (after == nullptr || !object->isKindOf(AcDbEntity::desc()))
        return;
    resbuf* name = ovdb_layoutName(object->ownerId(), layout)
                       ? acutBuildList(kListedLayoutGroup, layout.c_str(), 0)
                       : nullptr;
    if (name != nullptr) {
        name->rbnext = after->rbnext;
        after->rbnext = name;
    }
    resbuf* flag = inPaperSpace(object) ? acutNewRb(kPaperSpaceGroup) : nullptr;
    if (flag != nullptr) {
        flag->resval.rint = 1;
        flag->rbnext = after->rbnext;
        after->rbnext = flag;
    }
}

/* Appends the extended data of the wanted applications after a -3 marker. */
void appendExtendedData(resbuf**& tail, const resbuf* xdata, const resbuf* applications) {
    bool marked = false;
    for (const resbuf* start = xdata; start != nullptr;) {
        const resbuf* end = start->rbnext;
        while (end != nullptr && end->restype != AcDb::kDxfRegAppName)
            end = end->rbnext;
        if (wanted(start->resval.rstring, applications)) {
            if (!marked)
                appendItem(tail, acutBuildList(-3, _T(""), 0));
            marked = true;
            for (const resbuf* item = start; item != end; item = item->rbnext)
                appendItem(tail, acutCopyRb(item));
        }
        start = end;
    }
}

/* The data list of an object open for read, under the name: (-1 name) (0 type), (330 owner)
 * when ownerName is given (a vertex record, which files no owner of its own), its DXF groups,
 * then the extended data of the listed applications when any. Null when it cannot be
 * filed. */
resbuf* dataOf(const AcDbObject* object, const ads_name name, AcDbDatabase* database,
               const resbuf* applications, const ads_name ownerName = nullptr) {
    AcDbDxfFiler filer(AcDb::kFileFiler, database);
    if (ovdb::dxfOutFieldsWithClassParts(object, &filer, ovdb::KeptPartsAt::kCommonPart) !=
        Acad::eOk)
        return nullptr;
    // A record kept from a DXF file is of the type the file named.
    std::string keptName;
    std::string_view keptGroups;
    ovdb::tstring keptType;
    if (ovdb::dxfRecordOf(object, keptName, keptGroups))
        for (char c : keptName)
            keptType += TCHAR((unsigned char)c);
    const TCHAR* type = !keptType.empty()                     ? keptType.c_str()
                        : object->isA()->dxfName() != nullptr ? object->isA()->dxfName()
                                                              : object->isA()->name();
    resbuf* list = ownerName != nullptr ? acutBuildList(-1, name, RTDXF0, type,
                                                        AcDb::kDxfSoftPointerId, ownerName, 0)
                                        : acutBuildList(-1, name, RTDXF0, type, 0);
    resbuf** tail = &list;
    while (*tail != nullptr)
        tail = &(*tail)->rbnext;
    *tail = acutCopyRbList(filer.items());
    // A record its owner keeps lists that owner once, as given.
    if (ownerName != nullptr && *tail != nullptr && (*tail)->restype == AcDb::kDxfSoftPointerId) {
        resbuf* own = *tail;
        *tail = own->rbnext;
        own->rbnext = nullptr;
        acutRelRb(own);
    }
    addSpaceGroups(list, object);
    while (*tail != nullptr)
        tail = &(*tail)->rbnext;
    if (applications != nullptr) {
        resbuf* xdata = object->xData();
        appendExtendedData(tail, xdata, applications);
        acutRelRb(xdata);
    }
    return list;
}

/* The data list of the SEQEND record after an owner's vertices: its owner, its layer and,
 * as -2, the name of the owner. */
resbuf* sequenceEndData(const AcDbEntity* owner, const ads_name name, const ads_name ownerName) {
    auto* layer = AcDbSymbolTableRecord::cast(ovdb::peek(owner->layerId()));
    const TCHAR* layerName = layer != nullptr ? ObjectAccess::name(layer) : _T("0");
    return acutBuildList(-1, name, RTDXF0, _T("SEQEND"), AcDb::kDxfSoftPointerId, ownerName,
                         AcDb::kDxfSubclass, _T("AcDbEntity"), AcDb::kDxfLayerName, layerName,
                         AcDb::kDxfHeaderId, ownerName, 0);
}

/* The data list of a vertex record or SEQEND record named by a sub-entity name. */
resbuf* subEntityData(const ads_name name, const resbuf* applications) {
    ovdb::SubEntity sub;
    AcDbEntity* owner = nullptr;
    if (!ovdb::subEntityOf(name, sub) ||
        acdbOpenObject(owner, sub.owner, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    ads_name ownerName;
    ovdb::nameFromId(sub.owner, ownerName);
    const std::vector<const AcDbEntity*> records = ovdb::vertexRecordsOf(owner);
    resbuf* list =
        sub.index < int(records.size())
            ? dataOf(records[size_t(sub.index)], name, owner->database(), applications, ownerName)
            : sequenceEndData(owner, name, ownerName);
    owner->close();
    return list;
}

/* The data list of an object or sub-entity; extended data of the listed applications when
 * any. */
resbuf* entityData(const ads_name name, const resbuf* applications) {
    if (ovdb::isSubEntityName(name))
        return subEntityData(name, applications);
    AcDbObjectId id = ovdb::idFromName(name);
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    resbuf* list = dataOf(object, name, id.database(), applications);
    object->close();
    return list;
}

} // namespace

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
    id = ovdb::idFromName(name);
    return id.isNull() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
    name[0] = name[1] = 0;
    if (id.isNull())
        return Acad::eNullObjectId;
    if (!id.isValid())
        return Acad::eInvalidObjectId;
    ovdb::nameFromId(id, name);
    return Acad::eOk;
}

int acdbHandEnt(const TCHAR* handle, ads_name name) {
    name[0] = name[1] = 0;
    AcDbHandle value(handle);
    AcDbDatabase* database = working();
    AcDbObjectId id;
    if (value.isNull() || database == nullptr ||
        database->getAcDbObjectId(id, false, value) != Acad::eOk)
        return RTERROR;
    AcDbObject* object = ovdb::peek(id);
    if (object == nullptr || object->isErased())
        return RTERROR;
    ovdb::nameFromId(id, name);
    return RTNORM;
}

resbuf* acdbEntGet(const ads_name name) {
    return entityData(name, nullptr);
}

resbuf* acdbEntGetX(const ads_name name, const resbuf* applications) {
    return entityData(name, applications);
}

int acdbEntNext(const ads_name name, ads_name next) {
    next[0] = next[1] = 0;
    AcDbDatabase* database = working();
    if (database == nullptr)
        return RTERROR;
    AcDbObjectId after;
    if (name != nullptr && ovdb::isSubEntityName(name)) {
        // From a vertex record to the next one, then to the SEQEND; past the SEQEND the walk
        // goes on after the owner.
        ovdb::SubEntity sub;
        if (!ovdb::subEntityOf(name, sub) || sub.owner.database() != database)
            return RTERROR;
        if (sub.index < ovdb::subEntityCount(sub.owner)) {
            ++sub.index;
            ovdb::subEntityName(sub, next);
            return acdbNameNil(next) ? RTERROR : RTNORM;
        }
        after = sub.owner;
    } else if (name != nullptr && !acdbNameNil(name)) {
        after = ovdb::idFromName(name);
        if (after.isNull() || after.database() != database)
            return RTERROR;
        // A polyline or mesh is followed by its vertex records and their SEQEND.
        if (ovdb::hasVertexRecords(AcDbEntity::cast(ovdb::peek(after)))) {
            ovdb::subEntityName(ovdb::SubEntity{after, 0}, next);
            return acdbNameNil(next) ? RTERROR : RTNORM;
        }
        // A block reference by its attribute records and their SEQEND; past the SEQEND the
        // walk goes on after the reference.
        const AcDbObjectId reference = attributeOwner(after);
        const std::vector<AcDbObjectId> records =
            attributesOf(reference.isNull() ? after : reference);
        auto at = std::find(records.begin(), records.end(), after);
        at = at == records.end() ? records.begin() : at + 1;
        if (at != records.end()) {
            ovdb::nameFromId(*at, next);
            return RTNORM;
        }
        if (!reference.isNull())
            after = reference;
    }
    // The objects in handle order from the one after, each step looked up on its own.
    for (AcDbObjectId id = ovdb::nextObjectId(database, after); !id.isNull();
         id = ovdb::nextObjectId(database, id)) {
        if (isSteppable(ovdb::peek(id), false)) {
            ovdb::nameFromId(id, next);
            return RTNORM;
        }
    }
    return RTERROR;
}

int acdbEntLast(ads_name name) {
    name[0] = name[1] = 0;
    AcDbDatabase* database = working();
    if (database == nullptr)
        return RTERROR;
    for (AcDbObjectId id = ovdb::previousObjectId(database, AcDbObjectId()); !id.isNull();
         id = ovdb::previousObjectId(database, id)) {
        if (isSteppable(ovdb::peek(id), true)) {
            ovdb::nameFromId(id, name);
            return RTNORM;
        }
    }
    return RTERROR;
}

int acdbRegApp(const TCHAR* applicationName) {
    AcDbDatabase* database = working();
    if (database == nullptr || applicationName == nullptr ||
        acdbSNValid(applicationName, 0) != RTNORM)
        return RTERROR;
    AcDbRegAppTable* table = nullptr;
    if (database->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk)
        return RTERROR;
    int result = RTNORM;
    if (!table->has(applicationName)) {
        auto* record = new AcDbRegAppTableRecord;
        if (record->setName(applicationName) == Acad::eOk && table->add(record) == Acad::eOk) {
            record->close();
        } else {
            delete record;
            result = RTERROR;
        }
    }
    table->close();
    return result;
}

int acdbSNValid(const TCHAR* name, int pipeTest) {
    if (name == nullptr)
        return RTERROR;
    size_t length = _tcslen(name);
    if (length == 0 || length > ovdb::kLongestSymbolName)
        return RTERROR;
    for (size_t i = 0; i < length; ++i) {
        TCHAR c = name[i];
        // Unsigned, so that the bytes of non-ASCII letters pass in the 8-bit build.
        if ((std::make_unsigned<TCHAR>::type)c < 32 ||
            _tcschr(_T("<>/\\\":;?*,=`"), c) != nullptr || (c == '|' && pipeTest != 0))
            return RTERROR;
    }
    return RTNORM;
}

namespace {

struct TableEntry {
    const TCHAR* name;
    AcDbObjectId (AcDbDatabase::*table)() const;
};

const TableEntry kTables[] = {
    {_T("LAYER"), &AcDbDatabase::layerTableId}, {_T("LTYPE"), &AcDbDatabase::linetypeTableId},
    {_T("BLOCK"), &AcDbDatabase::blockTableId}, {_T("APPID"), &AcDbDatabase::regAppTableId},
    {_T("UCS"), &AcDbDatabase::UCSTableId},     {_T("VPORT"), &AcDbDatabase::viewportTableId}};

/* The table of the name (any case) in the working database, or null; its entry goes to
 * *entry. */
AcDbSymbolTable* tableNamed(const TCHAR* tableName, const TableEntry** entry) {
    AcDbDatabase* database = working();
    if (database == nullptr || tableName == nullptr)
        return nullptr;
    for (const auto& candidate : kTables) {
        if (_tcsicmp(candidate.name, tableName) == 0) {
            *entry = &candidate;
            return AcDbSymbolTable::cast(ovdb::peek((database->*candidate.table)()));
        }
    }
    return nullptr;
}

/* The data list of a table record (see acdbTblSearch). */
resbuf* recordData(const TableEntry& entry, AcDbSymbolTableRecord* record) {
    const TCHAR* recordName = ObjectAccess::name(record);
    auto* block = AcDbBlockTableRecord::cast(record);
    if (block != nullptr) {
        // Flags 4 for a block of an external reference, 8 more for an overlay; such
        // blocks give the path of their drawing (group 1).
        const int flags =
            (block->isFromExternalReference() ? 4 : 0) | (block->isFromOverlayReference() ? 8 : 0);
        const AcGePoint3d origin = block->origin();
        const double base[3] = {origin.x, origin.y, origin.z};
        return flags != 0 ? acutBuildList(RTDXF0, entry.name, 2, recordName, 70, flags, 10, base, 1,
                                          block->pathName(), 0)
                          : acutBuildList(RTDXF0, entry.name, 2, recordName, 70, 0, 10, base, 0);
    }
    auto* layer = AcDbLayerTableRecord::cast(record);
    if (layer == nullptr)
        return acutBuildList(RTDXF0, entry.name, 2, recordName, 70, 0, 0);
    short flags = (short)((layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0));
    short color = layer->colorIndex();
    auto* linetype = AcDbSymbolTableRecord::cast(ovdb::peek(layer->linetypeObjectId()));
    const TCHAR* linetypeName =
        linetype != nullptr ? ObjectAccess::name(linetype) : _T("Continuous");
    return acutBuildList(RTDXF0, entry.name, 2, recordName, 70, (int)flags, 62,
                         (int)(layer->isOff() ? -color : color), 6, linetypeName, 0);
}

/* The record each table of each database last stepped to (tblnext and tblsearch with
 * setNext). A record that is gone since makes the next step start again at the first. */
AcDbObjectId& stepOf(const AcDbSymbolTable* table) {
    static std::map<AcDbObjectId, AcDbObjectId> steps; // by table
    return steps[table->objectId()];
}

} // namespace

resbuf* acdbTblSearch(const TCHAR* tableName, const TCHAR* name, int setNext) {
    const TableEntry* entry = nullptr;
    AcDbSymbolTable* table = tableNamed(tableName, &entry);
    AcDbObjectId id;
    if (table == nullptr || name == nullptr || table->getAt(name, id) != Acad::eOk)
        return nullptr;
    if (setNext != 0)
        stepOf(table) = id;
    return recordData(*entry, AcDbSymbolTableRecord::cast(ovdb::peek(id)));
}

resbuf* acdbTblNext(const TCHAR* tableName, int rewind) {
    const TableEntry* entry = nullptr;
    AcDbSymbolTable* table = tableNamed(tableName, &entry);
    if (table == nullptr)
        return nullptr;
    AcDbObjectId& last = stepOf(table);
    const AcDbObjectIdArray& ids = table->recordIds();
    int at = 0;
    if (rewind == 0 && !last.isNull()) {
        while (at < ids.length() && ids[at] != last)
            ++at;
        at = at < ids.length() ? at + 1 : 0;
    }
    for (; at < ids.length(); ++at) {
        auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(ids[at]));
        if (record != nullptr && !record->isErased()) {
            last = ids[at];
            return recordData(*entry, record);
        }
    }
    last = ids.length() > 0 ? ids[ids.length() - 1] : AcDbObjectId();
    return nullptr;
}

int acdbEntDel(const ads_name name) {
    AcDbObjectId id = ovdb::idFromName(name);
    AcDbEntity* entity = nullptr;
    if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForWrite, true) != Acad::eOk)
        return RTERROR;
    Acad::ErrorStatus status = entity->erase(!entity->isErased());
    entity->close();
    return status == Acad::eOk ? RTNORM : RTERROR;
}

int acdbEntMod(const resbuf* list) {
    const resbuf* item = list;
    while (item != nullptr && item->restype != AcDb::kDxfEnd)
        item = item->rbnext;
    if (item == nullptr)
        return RTERROR;
    AcDbObjectId id = ovdb::idFromName(item->resval.rlname);
    AcDbObject* object = nullptr;
    int spaceFlag = -1;
    if (id.isNull() || !ovdb_paperSpaceFlag(list, spaceFlag) ||
        acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
    // The flag and the layout name may repeat the entity's space, as entget lists them; they
    // do not move it.
    const TCHAR* layout = ovdb_recordLayoutName(list);
    std::basic_string<TCHAR> own;
    if ((spaceFlag >= 0 && (spaceFlag == 1) != inPaperSpace(object)) ||
        (layout != nullptr &&
         (!ovdb_layoutName(object->ownerId(), own) || _tcsicmp(own.c_str(), layout) != 0))) {
        object->close();
        return RTERROR;
    }
    // A type group must name the object's own class.
    for (item = list; item != nullptr; item = item->rbnext) {
        const TCHAR* type = object->isA()->dxfName();
        if ((item->restype == AcDb::kDxfStart || item->restype == RTDXF0) &&
            (item->resval.rstring == nullptr || type == nullptr ||
             _tcsicmp(item->resval.rstring, type) != 0)) {
            object->close();
            return RTERROR;
        }
    }
    std::unique_ptr<AcDbObject> read(ovdb_readUserRecord(object, list, false));
    Acad::ErrorStatus status = read != nullptr ? object->upgradeOpen() : Acad::eInvalidInput;
    if (status == Acad::eOk)
        status = object->copyFrom(read.get());
    object->close();
    return status == Acad::eOk ? RTNORM : RTERROR;
}

AcRxClass* ovdb_classByDxfName(const TCHAR* dxfName) {
    if (dxfName == nullptr)
        return nullptr;
    AcRxClass* found = nullptr;
    AcRxDictionaryIterator* walk = acrxClassDictionary()->newIterator(AcRx::kDictCollated);
    for (; found == nullptr && walk != nullptr && !walk->done(); walk->next()) {
        auto* candidate = AcRxClass::cast(walk->object());
        // Proxies are made from drawing files only, never by their DXF name.
        if (candidate != nullptr && candidate->dxfName() != nullptr &&
            _tcsicmp(candidate->dxfName(), dxfName) == 0 &&
            candidate->isDerivedFrom(AcDbObject::desc()) &&
            !candidate->isDerivedFrom(AcDbProxyEntity::desc()) &&
            !candidate->isDerivedFrom(AcDbProxyObject::desc()) &&
            !candidate->isDerivedFrom(AcDbSymbolTable::desc()))
            found = candidate;
    }
    delete walk;
    return found;
}
