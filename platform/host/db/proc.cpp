/* proc.cpp - the procedural face: entity names, handles, entity data lists, stepping
 * through entities, registered applications, symbol names and table searches. */
#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>

#include "db_dxffiler.h"
#include "db_host.h"
#include "db_internal.h"
#include "db_proc.h"

namespace {

AcDbDatabase* working() {
    return acdbHostApplicationServices()->workingDatabase();
}

bool isLayout(AcDbObjectId id) {
    auto* block = AcDbBlockTableRecord::cast(ovdb::peek(id));
    return block != nullptr && block->isLayout();
}

/* A main entity belongs to a layout; a sub-entity (a vertex) to another entity. */
bool isSteppable(AcDbObject* object, bool mainOnly) {
    if (object == nullptr || object->isErased() || !object->isKindOf(AcDbEntity::desc()))
        return false;
    if (isLayout(object->ownerId()))
        return true;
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

/* The data list of an object; extended data of the listed applications when any. */
resbuf* entityData(const ads_name name, const resbuf* applications) {
    AcDbObjectId id = ovdb::idFromName(name);
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbDxfFiler filer(AcDb::kFileFiler, id.database());
    Acad::ErrorStatus status = object->dxfOutFields(&filer);
    resbuf* xdata = applications != nullptr ? object->xData() : nullptr;
    const TCHAR* type =
        object->isA()->dxfName() != nullptr ? object->isA()->dxfName() : object->isA()->name();
    object->close();
    if (status != Acad::eOk) {
        acutRelRb(xdata);
        return nullptr;
    }
    resbuf* list = acutBuildList(-1, name, RTDXF0, type, 0);
    resbuf** tail = &list;
    while (*tail != nullptr)
        tail = &(*tail)->rbnext;
    *tail = acutCopyRbList(filer.items());
    while (*tail != nullptr)
        tail = &(*tail)->rbnext;
    /* Extended data: the parts of the wanted applications after a -3 marker. */
    bool marked = false;
    for (resbuf* start = xdata; start != nullptr;) {
        resbuf* end = start->rbnext;
        while (end != nullptr && end->restype != AcDb::kDxfRegAppName)
            end = end->rbnext;
        if (wanted(start->resval.rstring, applications)) {
            if (!marked)
                appendItem(tail, acutBuildList(-3, _T(""), 0));
            marked = true;
            for (resbuf* item = start; item != end; item = item->rbnext)
                appendItem(tail, acutCopyRb(item));
        }
        start = end;
    }
    acutRelRb(xdata);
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
    if (name != nullptr && !acdbNameNil(name)) {
        after = ovdb::idFromName(name);
        if (after.isNull() || after.database() != database)
            return RTERROR;
    }
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    bool passed = after.isNull();
    for (int i = 0; i < ids.length(); ++i) {
        if (!passed) {
            passed = ids[i] == after;
            continue;
        }
        if (isSteppable(ovdb::peek(ids[i]), false)) {
            ovdb::nameFromId(ids[i], next);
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
    AcDbObjectIdArray ids;
    database->getAllObjectIds(ids);
    for (int i = ids.length() - 1; i >= 0; --i) {
        if (isSteppable(ovdb::peek(ids[i]), true)) {
            ovdb::nameFromId(ids[i], name);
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
    if (length == 0 || length > 255)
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
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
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
