/* group_access.cpp - a plant group's name, old name and type, its key in the group
 * dictionary, its selectability and its master entity (ov_group.h). */
#include <stdlib.h>

#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_xdata.h"

using namespace ovgroup;

namespace {

/* A text field of the group object into a buffer of size characters; a null group queues
 * code 3. */
int readGroupField(TCHAR* buffer, size_t size, const ov_GroupId* group, const TCHAR* fld,
                   int limit) {
    // If the buffer cannot be emptied, the read ends with 0 before the group is looked at, so code
    // 3 is queued only when there was a buffer to clear.
    if (!copyText(buffer, size, nullptr))
        return 0;
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return 0;
    }
    // fieldLength(size, limit) bounds what the field reader may write into the buffer, and any
    // answer other than exactly 1 is folded to 0.
    return ov_AcGroup_getCharFieldValFromEname(buffer, fieldLength(size, limit), fld,
                                               group->entityName) == 1
               ? 1
               : 0;
}

/* The start of every reader of a group object: the buffer emptied, a null group refused with
 * code 3, the group's object id. */
bool startRead(TCHAR* buffer, size_t size, const ov_GroupId* group, AcDbObjectId& id) {
    if (!copyText(buffer, size, nullptr))
        return false;
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return false;
    }
    // The id is set only when this lookup answers 1, so a caller must not use id after a false
    // return.
    return ov_Group_getAcDbObjectId(&id, group) == 1;
}

} // namespace

int ov_AcGroup_getName(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getName");
    int done = readGroupField(buffer, size, group, OV_GROUP_FLD_NAME, OV_GROUP_NAME_MAX);
    // A null buffer is printed as the text NULL rather than handed to %s.
    OV_DIAG(3, OV_DIAG_GROUP, _T("Exiting ov_AcGroup_getName...%s.\n   groupName = %s"),
            done ? _T("successful") : _T("error"), buffer ? buffer : _T("NULL"));
    return done;
}

int ov_AcGroup_getOldName(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getOldName");
    return readGroupField(buffer, size, group, OV_GROUP_FLD_OLDNAME, OV_GROUP_NAME_MAX);
}

int ov_AcGroup_setOldName(const ov_GroupId* group, const TCHAR* name) {
    OV_GROUP_TRACE("ov_AcGroup_setOldName");
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return 0;
    }
    // Writes the name into the old-name field under OV_GROUP_APP and returns that call's result
    // unchanged, not folded to 1 or 0 as the readers do.
    return ov_Ename_setCharFieldReference(group->entityName, OV_GROUP_FLD_OLDNAME, name, 0,
                                          OV_GROUP_APP);
}

int ov_AcDbGroup_getDesc(TCHAR* buffer, size_t size, AcDbObjectId id) {
    // The buffer is emptied first, so on any failure below the caller sees an empty description.
    if (!copyText(buffer, size, nullptr))
        return 0;
    AcDbGroup* group = openGroupReporting(id, AcDb::kForRead);
    if (!group)
        return 0;
    // The group is closed on every path after a successful open; the copy's own result is ignored
    // and the answer is 1.
    copyText(buffer, size, group->description());
    group->close();
    return 1;
}

int ov_AcGroup_getType(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_getType");
    AcDbObjectId id;
    // A plant group's type is its AcDbGroup description; startRead and ov_AcDbGroup_getDesc each
    // empty the buffer, so a failure at either step leaves it empty.
    return startRead(buffer, size, group, id) ? ov_AcDbGroup_getDesc(buffer, size, id) : 0;
}

int ov_AcDbGroup_isTypeOf(AcDbObjectId id, const TCHAR* type) {
    TCHAR desc[OV_GROUP_TYPE_MAX + 1];
    // A null type gives 0 without opening the group, because the && stops early; the description
    // and type are compared without regard to case.
    return type && ov_AcDbGroup_getDesc(desc, OV_GROUP_TYPE_MAX + 1, id) &&
                   _tcsicmp(desc, type) == 0
               ? 1
               : 0;
}

int ov_Group_getNameFromDict(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_getNameFromDict");
    AcDbObjectId id;
    if (!startRead(buffer, size, group, id))
        return 0;
    // A group object with no database of its own falls back to the working drawing's group
    // dictionary.
    AcDbDatabase* db = id.database();
    if (!db)
        db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return 0;
    TCHAR* key = nullptr;
    // nameAt looks up the dictionary key for the id; the key is freed after the dictionary is
    // closed, whether or not it was found.
    bool found = dict->nameAt(id, key) == Acad::eOk;
    dict->close();
    if (found)
        copyText(buffer, size, key);
    free(key);
    return found ? 1 : 0;
}

/* ---- selectability ---- */

int ov_AcGroup_isSelectable(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_AcGroup_isSelectable");
    // A group that cannot be opened answers 0, the same as a group that is not selectable.
    AcDbGroup* object = openGroup(group, AcDb::kForRead);
    if (!object)
        return 0;
    int selectable = object->isSelectable() ? 1 : 0;
    object->close();
    return selectable;
}

int ov_AcGroup_setSelectable(const ov_GroupId* group, int queryOnly, int selectable) {
    OV_GROUP_TRACE("ov_AcGroup_setSelectable");
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return 0;
    }
    // The answer is always this earlier state. For example, with before 1 and selectable 5,
    // selectable normalises to 1, the states match, and 1 is returned without opening the group
    // for write.
    int before = ov_AcGroup_isSelectable(group);
    if (queryOnly || before == (selectable ? 1 : 0))
        return before;
    // If the write open fails, the old state is still returned, so a caller cannot tell a failed
    // change from a successful one by the result.
    AcDbGroup* object = openGroupReporting(group, AcDb::kForWrite);
    if (!object)
        return before;
    object->setSelectable(selectable != 0);
    object->close();
    return before;
}

/* ---- master entity ---- */

bool ovgroup::hasMasterField(const ov_GroupId* group) {
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    // Only the master field is read here (useMasterField 1); the field counts as present only when
    // the read answers 1 and the handle is not empty.
    return ov_AcGroup_getMasterHandleX(handle, OV_GROUP_HANDLE_MAX + 1, group, 1) == 1 && handle[0];
}

int ov_AcGroup_getMasterHandle(TCHAR* buffer, size_t size, AcDbObjectId groupObject) {
    if (!copyText(buffer, size, nullptr))
        return 0;
    ads_name name;
    if (!nameOf(name, groupObject))
        return 0;
    // The field reader's result is returned unchanged, capped by OV_GROUP_HANDLE_MAX.
    return ov_AcGroup_getCharFieldValFromEname(buffer, fieldLength(size, OV_GROUP_HANDLE_MAX),
                                               OV_GROUP_FLD_MASTER, name);
}

int ov_AcGroup_getMasterHandleAsFirstMember(TCHAR* buffer, size_t size, AcDbObjectId groupObject) {
    if (!copyText(buffer, size, nullptr))
        return 0;
    AcDbGroup* group = openGroupReporting(groupObject, AcDb::kForRead);
    if (!group)
        return 0;
    AcDbObjectIdArray ids;
    // The group is closed before the handle is looked up; the first entity in the group's order is
    // taken as the master, and an empty group answers 0.
    group->allEntityIds(ids);
    group->close();
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    if (ids.isEmpty() || !handleOf(handle, ids[0]))
        return 0;
    copyText(buffer, size, handle);
    return 1;
}

int ov_AcGroup_getMasterHandleX(TCHAR* buffer, size_t size, const ov_GroupId* group,
                                int useMasterField) {
    AcDbObjectId id;
    // A null group queues code 1 here, not code 3 as the other readers do; both failure paths
    // still empty the buffer.
    if (ov_Group_isNull(group)) {
        copyText(buffer, size, nullptr);
        ov_Error_submit(ov_ErrorGroupGroup, 1, nullptr, nullptr);
        return 0;
    }
    if (!ov_Group_getAcDbObjectId(&id, group)) {
        copyText(buffer, size, nullptr);
        return 0;
    }
    // useMasterField chooses between the stored master handle and the group's first member.
    return useMasterField ? ov_AcGroup_getMasterHandle(buffer, size, id)
                          : ov_AcGroup_getMasterHandleAsFirstMember(buffer, size, id);
}

int ov_Group_getMasterHandle(TCHAR* buffer, size_t size, const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_getMasterHandle");
    int done = ov_AcGroup_getMasterHandleX(buffer, size, group, 1);
    OV_DIAG(3, OV_DIAG_GROUP, _T("masterHandle = %s"), buffer ? buffer : _T("NULL"));
    return done;
}

int ov_AcGroup_getMasterEntName(ads_name master, const ov_GroupId* group, int useMasterField) {
    OV_GROUP_TRACE("ov_AcGroup_getMasterEntName");
    if (!master)
        return 0;
    // The name is cleared first, so on failure the caller holds a nil name.
    master[0] = master[1] = 0;
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    if (ov_AcGroup_getMasterHandleX(handle, OV_GROUP_HANDLE_MAX + 1, group, useMasterField) != 1 ||
        !handle[0])
        return 0;
    AcDbObjectId id;
    // The handle is resolved in the database of the group's own object; this second id lookup is
    // not checked.
    ov_Group_getAcDbObjectId(&id, group);
    return ov_AcCAD_getEntNameFromHandle(master, handle, id.database());
}

ov_CADObjId* ov_AcGroup_getMasterObjectX(const ov_GroupId* group, int useMasterField) {
    OV_GROUP_TRACE("ov_AcGroup_getMasterObjectX");
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return nullptr;
    }
    ads_name master;
    if (!ov_AcGroup_getMasterEntName(master, group, useMasterField)) {
        // Any failure to find the master is queued as code 9 under the general group errors.
        ov_Error_submit(ov_ErrorGroupGeneral, 9, nullptr, nullptr);
        return nullptr;
    }
    return ov_CADObjId_fromADSEname(master);
}

ov_CADObjId* ov_AcGroup_getMasterObject(const ov_GroupId* group) {
    return ov_AcGroup_getMasterObjectX(group, 1);
}

ov_CADObjId* ov_AcGroup_getMasterFromMember(const ov_CADObjId* object) {
    OV_GROUP_TRACE("ov_AcGroup_getMasterFromMember");
    if (!object || acdbNameNil(object->entityName))
        return nullptr;
    TCHAR field[OV_GROUP_ROLE_MAX + 1];
    if (ov_AcGroup_getCharFieldValFromEname(field, OV_GROUP_ROLE_MAX, OV_GROUP_FLD_ROLE,
                                            object->entityName) != 1)
        return nullptr;
    // The member's role decides the answer: a master is its own master, a member follows its
    // stored master handle, and any other role gives null.
    if (_tcscmp(field, OV_GROUP_ROLE_MASTER) == 0)
        return ov_CADObjId_fromADSEname(object->entityName);
    if (_tcscmp(field, OV_GROUP_ROLE_MEMBER) != 0 ||
        ov_AcGroup_getCharFieldValFromEname(field, OV_GROUP_HANDLE_MAX, OV_GROUP_FLD_MASTER,
                                            object->entityName) != 1)
        return nullptr;
    ads_name master;
    AcDbObjectId id;
    // The handle is resolved in the database of the member entity itself.
    acdbGetObjectId(id, object->entityName);
    return ov_AcCAD_getEntNameFromHandle(master, field, id.database())
               ? ov_CADObjId_fromADSEname(master)
               : nullptr;
}
