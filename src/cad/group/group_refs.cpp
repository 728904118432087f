/* group_refs.cpp - references between plant groups (container, children, parent), the
 * record writer of the group object, the erased and membership tests and the two purges
 * (ov_group.h). */
#include <vector>

#include "db_database.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_rb.h"
#include "ov_xdata.h"

using namespace ovgroup;

/* ---- references between groups ---- */

int ov_Group_setContainerGroupReference(const ov_GroupId* group, const TCHAR* name,
                                        int useMasterField) {
    return ov_Group_setCharFieldReference(group, 0, useMasterField, OV_GROUP_FLD_CONTAINER, name,
                                          0);
}

int ov_Group_removeContainerGroupReference(const ov_GroupId* group) {
    return ov_Group_delCharFieldReference(group, 0, 1, OV_GROUP_FLD_CONTAINER, nullptr, 0);
}

int ov_Group_addChildGroupReference(const ov_GroupId* group, const TCHAR* name,
                                    int useMasterField) {
    return ov_Group_addCharFieldReference(group, 0, useMasterField, OV_GROUP_FLD_CHILDREN, name, 0);
}

int ov_Group_removeChildGroupReference(const ov_GroupId* group, const TCHAR* name) {
    // A null name would remove every child reference; only one is asked for.
    if (!name)
        return 0;
    return ov_Group_delCharFieldReference(group, 0, 1, OV_GROUP_FLD_CHILDREN, name, 0);
}

int ov_Group_setParentGroupReference(const ov_GroupId* group, const TCHAR* name,
                                     int useMasterField) {
    return ov_Group_setCharFieldReference(group, 0, useMasterField, OV_GROUP_FLD_PARENT, name, 0);
}

int ov_Group_removeParentGroupReference(const ov_GroupId* group) {
    return ov_Group_delCharFieldReference(group, 0, 1, OV_GROUP_FLD_PARENT, nullptr, 0);
}

int ov_Group_setXdata(const ov_GroupId* group, int groupOnly, const TCHAR* name, const TCHAR* type,
                      const TCHAR* masterHandle) {
    OV_GROUP_TRACE("ov_Group_setXdata");
    if (ov_Group_isNull(group))
        return 0;
    ov_FldList* list = ov_FldList_create(nullptr);
    if (!list)
        return 0;
    if ((name && !ov_FldList_appChar(list, OV_GROUP_FLD_NAME, name)) ||
        (type && !ov_FldList_appChar(list, OV_GROUP_FLD_TYPE, type)) ||
        (masterHandle && !ov_FldList_appChar(list, OV_GROUP_FLD_MASTER, masterHandle))) {
        ov_FldList_destroy(list);
        return 0;
    }
    ov_XData_modFldList(group->entityName, list, OV_GROUP_APP);
    ov_FldList_destroy(list);
    ads_name master = {0, 0};
    if (!groupOnly && name && ov_AcGroup_getMasterEntName(master, group, 1))
        ov_Ename_setCharFieldReference(master, OV_GROUP_FLD_NAME, name, 0, OV_GROUP_APP);
    return 1;
}

int ov_Group_updateMasterHandleInMembers(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_updateMasterHandleInMembers");
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    int found = ov_Group_getMasterHandle(handle, OV_GROUP_HANDLE_MAX + 1, group) == 1 ? 1 : 0;
    AcDbObjectId id;
    if (!ov_Group_getAcDbObjectId(&id, group))
        return found;
    AcDbObjectIdArray members = memberIds(id);
    for (int i = 1; i < members.length(); ++i) {
        ads_name member;
        if (nameOf(member, members[i]))
            ov_Ename_setCharFieldReference(member, OV_GROUP_FLD_MASTER, handle, 1, OV_GROUP_APP);
    }
    return found;
}

/* ---- erased tests and membership ---- */

int ov_AcGroup_isAcDbObjectErased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk)
        return 1;
    bool erased = object->isErased();
    object->close();
    return erased ? 1 : 0;
}

int ov_AcGroup_isAdsNameErased(const ads_name ent) {
    AcDbObjectId id;
    if (!ent || acdbNameNil(ent) || acdbGetObjectId(id, ent) != Acad::eOk)
        return 1;
    return ov_AcGroup_isAcDbObjectErased(id);
}

int ov_AcGroup_isErased(const ov_GroupId* group, int withMaster) {
    OV_GROUP_TRACE("ov_AcGroup_isErased");
    if (ov_Group_isNull(group) || ov_AcGroup_isAdsNameErased(group->entityName))
        return 1;
    // A master its field names that is no object of the drawing is gone as an erased one is.
    ads_name master = {0, 0};
    if (withMaster && hasMasterField(group))
        return !ov_AcGroup_getMasterEntName(master, group, 1) || ov_AcGroup_isAdsNameErased(master)
                   ? 1
                   : 0;
    return 0;
}

int ov_AcGroup_isAMember(AcDbObjectId id) {
    ads_name name;
    if (!nameOf(name, id))
        return 0;
    resbuf* data = ov_Xdata_getFromEnt(name, OV_GROUP_APP);
    ov_ResBuf_release(data);
    return data ? 1 : 0;
}

/* ---- purges ---- */

namespace {

/* Removes every entry of the working drawing's group dictionary that passes the test. The
 * entries are collected before anything is removed, so that no walk depends on how the
 * dictionary treats entries removed under it. 1, or the last failing removal's answer; 0
 * when the dictionary cannot be read. */
template <typename Test, typename Remove> int purgeGroups(Test test, Remove remove) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return 0;
    AcDbDictionaryIterator* it = dict->newIterator(AcRx::kDictCollated);
    dict->close();
    std::vector<AcDbObjectId> doomed;
    for (; !it->done(); it->next())
        if (!it->objectId().isNull() && test(it->name(), it->objectId()))
            doomed.push_back(it->objectId());
    delete it;
    int result = 1;
    for (AcDbObjectId id : doomed) {
        int answer = remove(id);
        if (answer != 1)
            result = answer;
    }
    return result;
}

} // namespace

int ov_AcGroup_purge(void) {
    OV_GROUP_TRACE("ov_AcGroup_purge");
    return purgeGroups(
        [](const TCHAR* key, AcDbObjectId id) {
            if (!ov_Group_isAVelkoGroupName(key) || ov_Group_isAContainerGroupName(key))
                return false;
            ov_GroupId* group = ov_GroupId_fromAcDbObjectId(id);
            bool erased = group && ov_AcGroup_isErased(group, 1);
            ov_Group_destroyId(group);
            return erased;
        },
        [](AcDbObjectId id) {
            // Deleted without master and members, so its links to other groups go too.
            ov_GroupId* group = ov_GroupId_fromAcDbObjectId(id);
            bool valid = ov_AcGroup_isValid(group);
            int answer = ov_AcGroup_delete(group, 0, 0);
            if (!valid)
                ov_Group_destroyId(group);
            return answer;
        });
}

int ov_AcGroup_purgeAllEmptyGroups(void) {
    OV_GROUP_TRACE("ov_AcGroup_purgeAllEmptyGroups");
    return purgeGroups(
        [](const TCHAR*, AcDbObjectId id) {
            AcDbGroup* group = openGroup(id, AcDb::kForRead);
            bool none = group && group->numEntities() == 0;
            if (group)
                group->close();
            return none;
        },
        [](AcDbObjectId id) { return eraseGroup(id) ? 1 : 0; });
}
