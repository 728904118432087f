/* group_delete.cpp - taking plant groups away: one group (its links unlinked, its children
 * moved up), a group with its tree, or the members of a group (ov_group.h). */
#include <string>
#include <vector>

#include "db_proc.h"
#include "group_internal.h"
#include "ov_cadprops.h"
#include "ov_cadselset.h"

using namespace ovgroup;

namespace {

using Text = std::basic_string<TCHAR>;

/* The CH values of the group object, in order. */
std::vector<Text> childNames(const ov_GroupId* group) {
    std::vector<Text> names;
    int count = ov_AcGroup_getNumChildren(group, nullptr);
    for (int n = 0; n < count; ++n) {
        ov_GroupId* child = ov_AcGroup_getNthChild(group, nullptr, n);
        TCHAR name[OV_GROUP_NAME_MAX + 1];
        if (child && readName(name, child) && name[0])
            names.emplace_back(name);
        ov_Group_destroyId(child);
    }
    return names;
}

/* Erases every entity of the list; false when one cannot be erased. */
bool eraseAll(ov_CADObjIdList* list) {
    bool all = true;
    for (ov_CADObjIdList_start(list); list && !ov_CADObjIdList_eol(list);
         ov_CADObjIdList_next(list))
        if (ov_CADObjId_erase(ov_CADObjIdList_getCurr(list), 0) != 1)
            all = false;
    return all;
}

/* Deletes the children of the type below the group, depth first, then the group itself when
 * its type matches; a group deleted frees its identifier as ov_AcGroup_delete does. Each
 * group of the tree is taken once. */
int deleteTree(ov_GroupId* group, const TCHAR* type, int withMaster, int withMembers,
               VisitedGroups& visited, int depth) {
    visited.firstVisit(group);
    int result = 1;
    for (int index = 0; depth < kMostDepth;) {
        ov_GroupId* child = ov_AcGroup_getNthChild(group, type, index);
        if (!child)
            break;
        ov_GroupId kept = *child;
        if (!visited.firstVisit(child)) {
            // A link back into the tree: that group is deleted where the walk met it first.
            ov_Group_destroyId(child);
            ++index;
            continue;
        }
        // ov_AcGroup_delete frees the identifier of a valid group it is given.
        bool freed = ov_AcGroup_isValid(child) && ov_Group_isTypeOf(child, type);
        int answer = deleteTree(child, type, withMaster, withMembers, visited, depth + 1);
        if (!freed)
            ov_Group_destroyId(child);
        // A child that is still there stays in CH and is passed over.
        if (!ov_AcGroup_isErased(&kept, 0))
            ++index;
        if (answer != 1 && result == 1)
            result = answer;
    }
    if (!ov_Group_isTypeOf(group, type))
        return result;
    int own = ov_AcGroup_delete(group, withMaster, withMembers);
    return own != 1 ? own : result;
}

} // namespace

int ov_AcDbGroup_delete(AcDbObjectId id) {
    OV_GROUP_TRACE("ov_AcDbGroup_delete");
    AcDbGroup* group = openGroupReporting(id, AcDb::kForWrite);
    if (!group)
        return 0;
    bool erased = group->erase() == Acad::eOk;
    group->close();
    return erased ? 1 : 0;
}

int ov_AcGroup_deleteByGroupObjId(ov_GroupId** group) {
    OV_GROUP_TRACE("ov_AcGroup_deleteByGroupObjId");
    if (!group || ov_Group_isNull(*group))
        return 0;
    AcDbObjectId id;
    int erased = ov_Group_getAcDbObjectId(&id, *group) ? ov_AcDbGroup_delete(id) : 0;
    ov_Group_destroyId(*group);
    *group = nullptr;
    return erased;
}

int ov_Group_removeGroupRefs(const ov_GroupId* group) {
    OV_GROUP_TRACE("ov_Group_removeGroupRefs");
    if (ov_Group_isNull(group))
        return 0;
    TCHAR own[OV_GROUP_NAME_MAX + 1];
    readName(own, group);
    ov_GroupId* parent = ov_AcGroup_getParentGroup(group);
    TCHAR parentName[OV_GROUP_NAME_MAX + 1] = {0};
    if (parent) {
        readName(parentName, parent);
        ov_Group_removeParentGroupReference(group);
        if (own[0])
            ov_Group_removeChildGroupReference(parent, own);
    }
    // The children move up one level, keeping their container; children of a root become
    // roots.
    for (const Text& name : childNames(group)) {
        ov_GroupId* child = ov_Group_getId(name.c_str());
        if (child) {
            ov_Group_removeParentGroupReference(child);
            if (parent && parentName[0]) {
                ov_Group_setParentGroupReference(child, parentName, 1);
                ov_Group_addChildGroupReference(parent, name.c_str(), 1);
            }
        }
        ov_Group_destroyId(child);
        ov_Group_removeChildGroupReference(group, name.c_str());
    }
    ov_Group_removeContainerGroupReference(group);
    ov_Group_destroyId(parent);
    return 1;
}

int ov_AcGroup_delete(ov_GroupId* group, int withMaster, int withMembers) {
    OV_GROUP_TRACE("ov_AcGroup_delete");
    if (!ov_AcGroup_isValid(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 1, nullptr, nullptr);
        return -1;
    }
    if (ov_GroupId* container = ov_Group_getContainerGroup(group)) {
        ov_Group_removeFromContainerGroup(container, group);
        ov_Group_destroyId(container);
    }
    ov_Group_removeGroupRefs(group);
    int pending = 1;
    if (withMembers) {
        ov_CADObjIdList* members = ov_AcGroup_getMemberList(group, nullptr, nullptr, 1, withMaster);
        if (!members || !eraseAll(members))
            pending = -3;
        ov_CADObjIdList_destroy(members);
    } else if (withMaster) {
        // ov_CADObjId_delete frees the identifier.
        ov_CADObjId* master = ov_AcGroup_getMasterObject(group);
        if (!master || ov_CADObjId_delete(master) != 1)
            pending = -2;
    }
    if (!ov_AcGroup_deleteByGroupObjId(&group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 12, nullptr, nullptr);
        return -1;
    }
    return pending;
}

int ov_AcGroup_deleteAll(ov_GroupId* group, const TCHAR* type, int withMaster, int withMembers) {
    OV_GROUP_TRACE("ov_AcGroup_deleteAll");
    if (ov_Group_isNull(group))
        return -1;
    VisitedGroups visited;
    return deleteTree(group, type, withMaster, withMembers, visited, 0);
}

int ov_AcGroup_deleteMembers(const ov_GroupId* group, const TCHAR* type, const TCHAR* subGroup,
                             int withChildren) {
    OV_GROUP_TRACE("ov_AcGroup_deleteMembers");
    if (ov_Group_isNull(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 3, nullptr, nullptr);
        return 0;
    }
    ov_CADObjIdList* members =
        ov_AcGroup_getMemberList(group, type, subGroup, withChildren ? 0 : 1, 0);
    if (!members)
        return 0;
    int result = 1;
    for (ov_CADObjIdList_start(members); !ov_CADObjIdList_eol(members);
         ov_CADObjIdList_next(members)) {
        ov_CADObjId* member = ov_CADObjIdList_getCurr(members);
        if (ov_CADObjId* master = ov_AcGroup_getMasterFromMember(member)) {
            ov_SubGroup_removeMemberRef(master, subGroup, member->entityName);
            ov_CADObjId_destroy(master);
        }
        result = ov_CADObjId_erase(member, 0) == 1 ? 1 : 0;
    }
    ov_CADObjIdList_destroy(members);
    return result;
}
