/* group_subgroup.cpp - sub-groups of a plant group: the member's field naming its sub-group
 * and the master's handle field per sub-group, in the application "OV_SUBGRP" (ov_group.h). */
#include "db_proc.h"
#include "group_internal.h"
#include "ov_strlist.h"
#include "ov_xdata.h"

using namespace ovgroup;

// The sub-group is stored as the name of a character field in the sub-group application, the slot
// ov_Group_enameGetSubGroupName reads back; nothing is written for a null or nil member or a
// sub-group of no type.
int ov_Group_setSubGroupRef(const ads_name member, const TCHAR* subGroup) {
    OV_GROUP_TRACE("ov_Group_setSubGroupRef");
    if (!member || acdbNameNil(member) || isNoType(subGroup))
        return 0;
    return ov_XData_setFld(member, OV_FLDTYPE_CHAR, _T(""), subGroup, OV_SUBGROUP_APP, 1, 0);
}

// The answer is the field name of the first node of the entity's sub-group field list; 1 only when
// that name was copied into the buffer.
int ov_Group_enameGetSubGroupName(TCHAR* name, size_t size, const ads_name ent) {
    if (!copyText(name, size, nullptr) || !ent || acdbNameNil(ent))
        return 0;
    ov_FldList* list = ov_XData_getFldListAlways(ent, nullptr, OV_SUBGROUP_APP);
    int found = 0;
    if (list && ov_FldList_start(list) == 1) {
        if (ov_FldNode* first = ov_FldList_curr(list))
            found = copyText(name, size, first->name) ? 1 : 0;
    }
    ov_FldList_destroy(list);
    return found;
}

// Drops the entity's whole sub-group field list; 1 for any valid name, as the deletion's own
// result is not checked.
int ov_Group_removeSubGroupRefs(const ads_name ent) {
    OV_GROUP_TRACE("ov_Group_removeSubGroupRefs");
    if (!ent || acdbNameNil(ent))
        return 0;
    ov_XData_deleteFldList(ent, OV_SUBGROUP_APP);
    return 1;
}

int ov_Group_removeSubGroupRef(const ads_name ent) {
    return ov_Group_removeSubGroupRefs(ent);
}

int ov_SubGroup_setMemberRef(const ov_CADObjId* master, const TCHAR* subGroup,
                             const ads_name member) {
    OV_GROUP_TRACE("ov_SubGroup_setMemberRef");
    if (!master || isNoType(subGroup) || !member || acdbNameNil(member))
        return 0;
    const TCHAR* handle = ov_Ename_toHandle(member);
    return handle ? ov_XData_objSetFld(master, OV_FLDTYPE_HANDLE, handle, subGroup, OV_SUBGROUP_APP,
                                       0, 1)
                  : 0;
}

int ov_SubGroup_setMemberRefs(const ads_name master, const TCHAR* subGroup, ov_StrList* handles) {
    OV_GROUP_TRACE("ov_SubGroup_setMemberRefs");
    if (!master || acdbNameNil(master) || isNoType(subGroup) || ov_StrList_length(handles) <= 0)
        return 0;
    // One handle field of the sub-group's name, one value a member: a field of several values
    // is a nested list of fields that all bear its name.
    ov_FldList* values = ov_FldList_create(nullptr);
    // Keeps the last append status other than 1: three handles whose second append returns 0 end
    // at 0 even when the write returns 1.
    int refused = 1;
    for (int more = values ? ov_StrList_start(handles) : 0; more == 1 && !ov_StrList_eol(handles);
         more = ov_StrList_next(handles)) {
        int status = ov_FldList_appHandle(values, subGroup, ov_StrList_getCurr(handles));
        if (status != 1)
            refused = status;
    }
    ov_FldList* list = values ? ov_FldList_create(nullptr) : nullptr;
    // The values go in as one nested field named after the sub-group; if that fails, both lists
    // are destroyed and nothing is written.
    if (!list || ov_FldList_appList(list, subGroup, values) != 1) {
        ov_FldList_destroy(values);
        ov_FldList_destroy(list);
        return 0;
    }
    int written = ov_XData_modFldList(master, list, OV_SUBGROUP_APP);
    ov_FldList_destroy(list);
    return written != 1 ? written : refused;
}

int ov_SubGroup_removeMemberRef(const ov_CADObjId* master, const TCHAR* subGroup,
                                const ads_name member) {
    OV_GROUP_TRACE("ov_SubGroup_removeMemberRef");
    if (!master || !member || acdbNameNil(member))
        return 0;
    TCHAR own[OV_GROUP_TYPE_MAX + 1];
    // With no sub-group given, the member's own sub-group name picks the master field to remove
    // from; a member with none returns 0.
    if (isNoType(subGroup)) {
        if (!ov_Group_enameGetSubGroupName(own, OV_GROUP_TYPE_MAX + 1, member))
            return 0;
        subGroup = own;
    }
    const TCHAR* handle = ov_Ename_toHandle(member);
    return handle ? ov_XData_objDeleteFldValue(master, OV_FLDTYPE_HANDLE, handle, subGroup,
                                               OV_SUBGROUP_APP, 0)
                  : 0;
}

int ov_Group_updateSubGroupRefs(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_updateSubGroupRefs");
    ov_CADObjId master = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    AcDbObjectId id;
    if (!ov_AcGroup_getMasterEntName(master.entityName, group, 1) ||
        !ov_Group_getAcDbObjectId(&id, group))
        return 0;
    // The master's sub-group fields are cleared first, so the loop rebuilds them from the members'
    // current sub-group names and stale handles vanish.
    ov_XData_deleteFldList(master.entityName, OV_SUBGROUP_APP);
    AcDbObjectIdArray members = memberIds(id);
    for (int i = 0; i < members.length(); ++i) {
        ads_name member;
        TCHAR subGroup[OV_GROUP_TYPE_MAX + 1];
        // Skips the master itself, matched on both halves of its entity name, and any member whose
        // name cannot be had.
        if (!nameOf(member, members[i]) ||
            (member[0] == master.entityName[0] && member[1] == master.entityName[1]))
            continue;
        if (ov_Group_enameGetSubGroupName(subGroup, OV_GROUP_TYPE_MAX + 1, member))
            ov_SubGroup_setMemberRef(&master, subGroup, member);
    }
    // 1 once the master was found, whatever the single member writes returned.
    return 1;
}
