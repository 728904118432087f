/* group_lookup.cpp - plant groups found by name (in the working drawing, the drawings it
 * attaches, then every drawing of the CAD service's list) and from an entity's record
 * (ov_group.h). */
#include "db_database.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "group_internal.h"
#include "ov_cadservice.h"
#include "ov_rb.h"
#include "ov_xdata.h"

using namespace ovgroup;

namespace {

/* The key in the database's group dictionary. */
bool inDictionary(AcDbObjectId& id, const TCHAR* key, AcDbDatabase* db) {
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return false;
    bool found = dict->getAt(key, id) == Acad::eOk;
    dict->close();
    return found;
}

/* The key in the group dictionaries of the drawings the working drawing attaches (external
 * and overlay references, unresolved ones included), in block-table order. */
bool inAttachedDrawings(AcDbObjectId& id, const TCHAR* key) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!working || working->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectIdArray records = table->recordIds();
    table->close();
    for (int i = 0; i < records.length(); ++i) {
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, records[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbDatabase* attached =
            record->isFromExternalReference() || record->isFromOverlayReference()
                ? record->xrefDatabase(true)
                : nullptr;
        record->close();
        if (attached && inDictionary(id, key, attached))
            return true;
    }
    return false;
}

/* The group's identifier from an entity's record read as a field list; ent names the entity
 * (null for a record of no entity). */
ov_GroupId* fromRecord(ov_FldList* list, int toRoot, AcDbDatabase* db, int depth,
                       const ads_name ent);

ov_GroupId* fromEntity(const ads_name ent, int toRoot, int depth) {
    ov_FldList* list = ov_XData_getFldListAlways(ent, nullptr, OV_GROUP_APP);
    if (!list) {
        OV_DIAG(1, OV_DIAG_GROUP, _T("No xdata found in given entity for app name %s"),
                OV_GROUP_APP);
        return nullptr;
    }
    ov_GroupId* group =
        fromRecord(list, toRoot, ov_AcCAD_getAcDbDatabaseFromEname(ent), depth, ent);
    ov_FldList_destroy(list);
    return group;
}

/* The plant group whose master field (MN) holds the handle, among the groups of the
 * database's group dictionary, and that holds the entity when one is named; null when there
 * is none. A master gone from the drawing (erased, or moved into a block) is kept erased in a
 * drawing file, but a DXF file holds no erased entity: once read from one, the handle names
 * no object and the member's group is found by its master field alone. */
ov_GroupId* groupOfGoneMaster(const TCHAR* handle, AcDbDatabase* db, const ads_name ent) {
    AcDbObjectId member;
    AcDbDictionary* dict = nullptr;
    if ((ent && acdbGetObjectId(member, ent) != Acad::eOk) || !db ||
        db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbDictionaryIterator* entry = dict->newIterator();
    dict->close();
    AcDbObjectId found;
    for (; entry && !entry->done() && found.isNull(); entry->next()) {
        TCHAR master[OV_GROUP_HANDLE_MAX + 1];
        AcDbGroup* group =
            ov_AcGroup_getMasterHandle(master, OV_GROUP_HANDLE_MAX + 1, entry->objectId()) == 1 &&
                    _tcsicmp(master, handle) == 0
                ? openGroup(entry->objectId(), AcDb::kForRead)
                : nullptr;
        Adesk::UInt32 index = 0;
        if (group && (!ent || group->getIndex(member, index) == Acad::eOk))
            found = entry->objectId();
        if (group)
            group->close();
    }
    delete entry;
    return found.isNull() ? nullptr : ov_GroupId_fromAcDbObjectId(found);
}

/* A text field of the list, at most limit characters; the read result. */
int textField(TCHAR* value, int limit, ov_FldList* list, const TCHAR* fld) {
    value[0] = 0;
    return ov_FldList_getChar(list, fld, value, limit);
}

ov_GroupId* fromRecord(ov_FldList* list, int toRoot, AcDbDatabase* db, int depth,
                       const ads_name ent) {
    TCHAR role[OV_GROUP_ROLE_MAX + 1];
    if (textField(role, OV_GROUP_ROLE_MAX, list, OV_GROUP_FLD_ROLE) != 1 || depth > kMostDepth)
        return nullptr;
    if (_tcscmp(role, OV_GROUP_ROLE_MASTER) == 0) {
        TCHAR parent[OV_GROUP_NAME_MAX + 1];
        if (!toRoot || textField(parent, OV_GROUP_NAME_MAX, list, OV_GROUP_FLD_PARENT) != 1 ||
            !parent[0]) {
            TCHAR name[OV_GROUP_NAME_MAX + 1];
            if (textField(name, OV_GROUP_NAME_MAX, list, OV_GROUP_FLD_NAME) != 1 || !name[0]) {
                ov_Error_submit(ov_ErrorGroupGroup, 2, nullptr, nullptr);
                return nullptr;
            }
            return ov_Group_getId(name);
        }
        ads_name master;
        if (!ov_AcGroup_getMasterEntNameFromGroupName(master, parent, 1, db))
            return nullptr;
        return fromEntity(master, toRoot, depth + 1);
    }
    if (_tcscmp(role, OV_GROUP_ROLE_MEMBER) != 0)
        return nullptr;
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    if (textField(handle, OV_GROUP_HANDLE_MAX, list, OV_GROUP_FLD_MASTER) != 1) {
        OV_DIAG(1, OV_DIAG_GROUP, _T("Field, %s, not found in given field list"),
                OV_GROUP_FLD_MASTER);
        ov_Error_submit(ov_ErrorGroupGeneral, 10, nullptr, nullptr);
        return nullptr;
    }
    ads_name master;
    if (ov_AcCAD_getEntNameFromHandle(master, handle, db))
        return fromEntity(master, toRoot, depth + 1);
    ov_GroupId* group = groupOfGoneMaster(handle, db, ent);
    if (!group) {
        ov_Error_submit(ov_ErrorGroupGeneral, 8, nullptr, nullptr);
        return nullptr;
    }
    if (!toRoot)
        return group;
    ov_GroupId* root = ov_AcGroup_getRootGroup(group);
    ov_Group_destroyId(group);
    return root;
}

} // namespace

int ov_GroupKeyToAcDbObjectId(AcDbObjectId* id, const TCHAR* key, AcDbDatabase* db, int searchXrefs,
                              int searchDrawings) {
    OV_GROUP_TRACE("ov_GroupKeyToAcDbObjectId");
    if (!id || isNoType(key))
        return 0;
    if (!db)
        db = acdbHostApplicationServices()->workingDatabase();
    if (inDictionary(*id, key, db) || (searchXrefs && inAttachedDrawings(*id, key)))
        return 1;
    if (!searchDrawings)
        return 0;
    // The drawings the CAD service knows (none when it is not registered), in its order.
    ov_CADDwgIdList* list = ov_CADDwgIdList_create(0, 0, 1);
    int found = 0;
    for (ov_CADDwgIdList_start(list); list && !found && !ov_CADDwgIdList_eol(list);
         ov_CADDwgIdList_next(list)) {
        AcDbDatabase* other = ov_AcCADDwgId_getAcDbDatabase(ov_CADDwgIdList_getCurr(list));
        found = other && ov_GroupKeyToAcDbObjectId(id, key, other, searchXrefs, 0);
    }
    ov_CADDwgIdList_destroy(list);
    return found;
}

ov_GroupId* ov_AcGroup_getIdFromAcDbDatabase(const TCHAR* name, AcDbDatabase* db, int searchXrefs) {
    OV_GROUP_TRACE("ov_AcGroup_getIdFromAcDbDatabase");
    if (isNoType(name)) {
        ov_Error_submit(ov_ErrorGroupGroup, 2, nullptr, nullptr);
        return nullptr;
    }
    AcDbObjectId id;
    return ov_GroupKeyToAcDbObjectId(&id, name, db, searchXrefs, 1)
               ? ov_GroupId_fromAcDbObjectId(id)
               : nullptr;
}

ov_GroupId* ov_AcGroup_getId(const TCHAR* name) {
    OV_GROUP_TRACE("ov_AcGroup_getId");
    return ov_AcGroup_getIdFromAcDbDatabase(name, nullptr, 1);
}

int ov_Group_isValidByName(const TCHAR* name) {
    ov_GroupId* group = ov_Group_getId(name);
    int valid = ov_AcGroup_isValid(group);
    ov_Group_destroyId(group);
    return valid;
}

ov_GroupId* ov_Group_getContainerGroup(const ov_GroupId* group) {
    if (ov_Group_isNull(group))
        return nullptr;
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    if (ov_AcGroup_getCharFieldValFromEname(name, OV_GROUP_NAME_MAX, OV_GROUP_FLD_CONTAINER,
                                            group->entityName) != 1 ||
        !name[0])
        return nullptr;
    // A missing container is no error here.
    return ov_Group_getId(name);
}

int ov_AcGroup_getMasterEntNameFromGroupName(ads_name master, const TCHAR* name, int useMasterField,
                                             AcDbDatabase* db) {
    OV_GROUP_TRACE("ov_AcGroup_getMasterEntNameFromGroupName");
    if (!master)
        return 0;
    master[0] = master[1] = 0;
    ov_GroupId* group = ov_AcGroup_getIdFromAcDbDatabase(name, db, 1);
    int found = group ? ov_AcGroup_getMasterEntName(master, group, useMasterField) : 0;
    ov_Group_destroyId(group);
    return found;
}

ov_GroupId* ov_Group_getFromEntityName(const ads_name ent, int toRoot) {
    OV_GROUP_TRACE("ov_Group_getFromEntityName");
    if (!ent || acdbNameNil(ent))
        return nullptr;
    return fromEntity(ent, toRoot, 0);
}

ov_GroupId* ov_Group_getFromFldList(ov_FldList* list, int toRoot, AcDbDatabase* db) {
    OV_GROUP_TRACE("ov_Group_getFromFldList");
    if (!list)
        return nullptr;
    if (!db)
        db = acdbHostApplicationServices()->workingDatabase();
    return fromRecord(list, toRoot, db, 0, nullptr);
}

ov_GroupId* ov_Group_getFromXdata(const resbuf* chain, int toRoot) {
    OV_GROUP_TRACE("ov_Group_getFromXdata");
    ov_FldList* list =
        chain ? ov_XData_toFldList(const_cast<resbuf*>(chain), OV_GROUP_APP) : nullptr;
    ov_GroupId* group = list ? ov_Group_getFromFldList(list, toRoot, nullptr) : nullptr;
    ov_FldList_destroy(list);
    return group;
}
