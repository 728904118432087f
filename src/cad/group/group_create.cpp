/* group_create.cpp - making a plant group from a master entity and a selection, as a child
 * of another group and as a sub-group (ov_group.h). */
#include <vector>

#include "db_database.h"
#include "db_proc.h"
#include "ed_api.h"
#include "group_internal.h"
#include "ov_cadselset.h"
#include "ov_cadservice.h"
#include "ov_msg.h"
#include "ov_strlist.h"
#include "ov_xdata.h"
#include "service_binding.h"

using namespace ovgroup;

namespace {

/* Characters of a master handle that a name made from it keeps after "OV_". */
const size_t kHandleNameChars = 25;

/* The entities of a new group: the master first, then the other members in selection order. */
struct Entities {
    ads_name master = {0, 0};
    std::vector<ov_CADObjId*> members;
    ~Entities() {
        for (ov_CADObjId* member : members)
            ov_CADObjId_destroy(member);
    }
};

/* Fills the entities from the arguments; false when there is no master. */
bool chooseEntities(Entities& out, const ov_CADObjId* master, const ov_CADSelSet* selection) {
    int count = selection ? ov_CADSelSet_length(selection) : 0;
    if (!ov_CADObjId_isNull(master)) {
        out.master[0] = master->entityName[0];
        out.master[1] = master->entityName[1];
    }
    for (int i = 0; i < count; ++i) {
        ov_CADObjId* object = ov_CADSelSet_getNth(selection, i);
        if (ov_CADObjId_isNull(object)) {
            ov_CADObjId_destroy(object);
            continue;
        }
        if (acdbNameNil(out.master)) {
            out.master[0] = object->entityName[0];
            out.master[1] = object->entityName[1];
        }
        if (sameName(object->entityName, out.master))
            ov_CADObjId_destroy(object);
        else
            out.members.push_back(object);
    }
    return !acdbNameNil(out.master);
}

/* True when the entity is the master of a plant group that has other members: it cannot
 * leave that group. */
bool heldAsMaster(const ads_name ent) {
    TCHAR role[OV_GROUP_ROLE_MAX + 1];
    if (ov_AcGroup_getCharFieldValFromEname(role, OV_GROUP_ROLE_MAX, OV_GROUP_FLD_ROLE, ent) != 1 ||
        _tcscmp(role, OV_GROUP_ROLE_MASTER) != 0)
        return false;
    ov_GroupId* group = ov_Group_getFromEntityName(ent, 0);
    AcDbObjectId id;
    bool held = group && ov_Group_getAcDbObjectId(&id, group) && memberIds(id).length() > 1;
    ov_Group_destroyId(group);
    return held;
}

/* Takes the entity out of the plant group it belongs to. */
bool leaveOldGroup(const ads_name ent) {
    ov_CADObjId object = {{ent[0], ent[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    int erased = 0;
    return ov_AcGroup_removeMemberFromGroup(&erased, &object) == 1;
}

/* The name of the new group: the given one (cut to 28 characters), else a generated one,
 * else "OV_" and the master's handle. */
void chooseName(TCHAR (&name)[OV_GROUP_NAME_MAX + 1], const TCHAR* given, const TCHAR* handle) {
    if (!isNoType(given) && given[0] != _T('*')) {
        copyText(name, OV_GROUP_NAME_MAX + 1, given);
        return;
    }
    if (ov_Group_getUniqueName(name, OV_GROUP_NAME_MAX + 1, OV_GROUP_PREFIX))
        return;
    TCHAR cut[kHandleNameChars + 1];
    copyText(cut, kHandleNameChars + 1, handle);
    _sntprintf(name, OV_GROUP_NAME_MAX + 1, _T("%s%s"), OV_GROUP_PREFIX, cut);
}

/* Puts the new group object into the working drawing's group dictionary under the name, or
 * a generated one when the name is taken; a null id when the dictionary cannot be opened or
 * no unique name can be made (two messages printed). */
AcDbObjectId addGroupObject(TCHAR (&name)[OV_GROUP_NAME_MAX + 1], const TCHAR* description) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId();
    while (dict->has(name)) {
        TCHAR taken[OV_GROUP_NAME_MAX + 1];
        copyText(taken, OV_GROUP_NAME_MAX + 1, name);
        if (!ov_Group_getUniqueName(name, OV_GROUP_NAME_MAX + 1, OV_GROUP_PREFIX) ||
            _tcsicmp(name, taken) == 0) {
            dict->close();
            acutPrintf(_T("%s"),
                       ov_Msg("Severe Error! Cannot create unique group name.", "TOOL_1160", 3));
            acutPrintf(_T("%s"), ov_Msg("Contact Velko support.", "TOOL_1161", 7));
            return AcDbObjectId();
        }
    }
    auto* group = new AcDbGroup(description, true);
    AcDbObjectId id;
    if (dict->setAt(name, group, id) != Acad::eOk) {
        delete group;
        id = AcDbObjectId();
    } else {
        group->close();
    }
    dict->close();
    return id;
}

/* Takes back a group whose reactor could not be attached: its links, its container and its
 * object go, and its entities lose the group's records. */
void takeBack(const ov_GroupId* group, const Entities& entities) {
    ov_GroupId* copy = ov_Group_createId(group->entityName);
    ov_AcGroup_delete(copy, 0, 0);
    ov_XData_deleteFldList(entities.master, OV_GROUP_APP);
    ov_XData_deleteFldList(entities.master, OV_SUBGROUP_APP);
    for (ov_CADObjId* member : entities.members) {
        ov_XData_deleteFldList(member->entityName, OV_GROUP_APP);
        ov_XData_deleteFldList(member->entityName, OV_SUBGROUP_APP);
    }
}

/* Links the new group under the parent: CH and PR, and the container group of the tree. */
void linkToParent(const ov_GroupId* group, const TCHAR* name, const ov_GroupId* parent,
                  const TCHAR* parentName) {
    ov_Group_addChildGroupReference(parent, name, 1);
    ov_Group_setParentGroupReference(group, parentName, 1);
    ov_GroupId* container = ov_AcGroup_isARootGroup(parent) ? ov_Group_createContainerGroup(parent)
                                                            : ov_Group_getContainerGroup(parent);
    TCHAR containerName[OV_GROUP_NAME_MAX + 1];
    if (container && readName(containerName, container) && containerName[0]) {
        ov_Group_setContainerGroupReference(group, containerName, 1);
        ov_Group_addToContainerGroup(container, group);
    }
    ov_Group_destroyId(container);
}

} // namespace

int ov_SubGroup_addEnameToHandleList(ov_StrList* list, const ads_name ent) {
    const TCHAR* handle = list && ent ? ov_Ename_toHandle(ent) : nullptr;
    return handle ? ov_StrList_insEnd(list, handle) : 0;
}

int ov_AcGroup_create(ov_GroupId* group, const TCHAR* type, const TCHAR* name,
                      const TCHAR* subGroup, const ov_CADObjId* master,
                      const ov_CADSelSet* selection, const ov_GroupId* parent) {
    OV_GROUP_TRACE("ov_AcGroup_create");
    if (!group)
        return 0;
    Entities entities;
    if (!chooseEntities(entities, master, selection))
        return 0;
    bool subGroupMode = !isNoType(subGroup) && !entities.members.empty();
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    if (!copyText(handle, OV_GROUP_HANDLE_MAX + 1, ov_Ename_toHandle(entities.master)) ||
        !handle[0])
        return 0;
    // Without the CAD service the group could not get its master reactor: nothing is made.
    if (!ovcad::lookupServiceSymbol(ovcad::ServiceFamily::group, "ov_Group_attachMasterEntReactor"))
        return 0;
    // An entity belongs to one plant group: the entities leave their old groups, unless one
    // is the master of a group that keeps other members, in which case nothing changes.
    if (heldAsMaster(entities.master))
        return 0;
    for (ov_CADObjId* member : entities.members)
        if (heldAsMaster(member->entityName))
            return 0;
    bool left = leaveOldGroup(entities.master);
    for (ov_CADObjId* member : entities.members)
        left = leaveOldGroup(member->entityName) && left;
    if (!left)
        return 0;

    TCHAR groupName[OV_GROUP_NAME_MAX + 1];
    chooseName(groupName, name, handle);
    TCHAR parentName[OV_GROUP_NAME_MAX + 1] = {0};
    if (parent && !ov_Group_isNull(parent))
        readName(parentName, parent);
    const TCHAR* description = isNoType(type) ? OV_GROUP_NO_TYPE : type;
    AcDbObjectId groupId = addGroupObject(groupName, description);
    if (groupId.isNull() || !nameOf(group->entityName, groupId))
        return 0;

    AcDbGroup* host = openGroup(groupId, AcDb::kForWrite);
    bool stepsDone = host != nullptr;
    ov_StrList* handles = subGroupMode ? ov_StrList_create(nullptr) : nullptr;
    if (stepsDone) {
        AcDbObjectId id;
        stepsDone = ov_Ename_setCharFieldReference(entities.master, OV_GROUP_FLD_ROLE,
                                                   OV_GROUP_ROLE_MASTER, 0, OV_GROUP_APP) &&
                    acdbGetObjectId(id, entities.master) == Acad::eOk &&
                    host->append(id) == Acad::eOk;
        for (size_t i = 0; stepsDone && i < entities.members.size(); ++i) {
            const ads_name& member = entities.members[i]->entityName;
            stepsDone = ov_Ename_setCharFieldReference(member, OV_GROUP_FLD_ROLE,
                                                       OV_GROUP_ROLE_MEMBER, 0, OV_GROUP_APP) &&
                        ov_Ename_setCharFieldReference(member, OV_GROUP_FLD_MASTER, handle, 1,
                                                       OV_GROUP_APP) &&
                        acdbGetObjectId(id, member) == Acad::eOk && host->append(id) == Acad::eOk;
            if (stepsDone && subGroupMode) {
                ov_SubGroup_addEnameToHandleList(handles, member);
                ov_Group_setSubGroupRef(member, subGroup);
            }
        }
        host->close();
    }
    ov_Group_setXdata(group, 0, groupName, description, handle);
    if (subGroupMode && ov_StrList_length(handles) > 0)
        ov_SubGroup_setMemberRefs(entities.master, subGroup, handles);
    ov_StrList_destroy(handles);
    if (parentName[0])
        linkToParent(group, groupName, parent, parentName);
    if (stepsDone)
        ov_AcGroup_setOldName(group, groupName);
    int attached = stepsDone ? ov_Group_attachMasterEntReactor(entities.master, group) : 0;
    if (attached == 1)
        return 1;
    if (stepsDone)
        OV_DIAG(1, OV_DIAG_GROUP, _T("ov_Group_attachEntityReactor failed"));
    // A group that is not whole is taken back, so a failed creation leaves nothing.
    takeBack(group, entities);
    group->entityName[0] = group->entityName[1] = 0;
    return 0;
}
