/* group_members.cpp - filling and emptying a plant group, moving the master role and
 * listing the members of a group or of its tree (ov_group.h). */
#include <vector>

#include "db_proc.h"
#include "group_internal.h"
#include "ov_cadselset.h"
#include "ov_cadservice.h"
#include "ov_xdata.h"

using namespace ovgroup;

namespace {

// True for a null object, after writing an assertion line to the group diagnostics; the line
// number logged is the one inside this function, not the caller's.
bool nullObject(const ov_CADObjId* object) {
    if (!ov_CADObjId_isNull(object))
        return false;
    OV_DIAG(1, OV_DIAG_GROUP, _T("OV_Assertion failed: ov_acgrp, line %d"), __LINE__);
    return true;
}

/* Writes the member record {MT "MM", MN handle (H)} into the entity's data. */
int writeMemberRecord(const ads_name ent, const TCHAR* masterHandle) {
    ov_FldList* record = ov_FldList_create(nullptr);
    // The chain stops at the first failing step, so a record that cannot be created or filled
    // never reaches the entity; the list is destroyed whether or not it was written.
    int written = record && ov_FldList_appChar(record, OV_GROUP_FLD_ROLE, OV_GROUP_ROLE_MEMBER) &&
                  ov_FldList_appHandle(record, OV_GROUP_FLD_MASTER, masterHandle) &&
                  ov_XData_modFldList(ent, record, OV_GROUP_APP) == 1;
    ov_FldList_destroy(record);
    return written ? 1 : 0;
}

/* Appends (or takes out) the object in the group object; code 5 when it cannot be opened. */
int changeMembership(AcDbObjectId groupObject, AcDbObjectId member, bool add) {
    // openGroupReporting has already submitted code 5 when the group cannot be opened, so no
    // second report is made here.
    AcDbGroup* group = openGroupReporting(groupObject, AcDb::kForWrite);
    if (!group)
        return 0;
    // The status of append or remove decides the answer; the group object is closed either way, so
    // it is never left open for write.
    Acad::ErrorStatus status = add ? group->append(member) : group->remove(member);
    group->close();
    return status == Acad::eOk ? 1 : 0;
}

/* The result-buffer code of an application name in extended data. */
const int kMemberAppCode = 1001;

/* The names of the other applications' extended data on the entity. */
std::vector<std::basic_string<TCHAR>> otherApplications(const ads_name ent) {
    std::vector<std::basic_string<TCHAR>> names;
    // The filter "*" asks acdbEntGetX for the data of every registered application; the filter
    // list is released at once, as only the answer is needed.
    resbuf* every = acutBuildList(RTSTR, _T("*"), 0);
    resbuf* data = every ? acdbEntGetX(ent, every) : nullptr;
    acutRelRb(every);
    // Items of code 1001 carry the application names; the group's own application and the
    // sub-group application are left out because ov_AcGroup_moveMasterXdata moves them itself.
    // Names compare without case.
    for (resbuf* rb = data; rb; rb = rb->rbnext)
        if (rb->restype == kMemberAppCode && rb->resval.rstring &&
            _tcsicmp(rb->resval.rstring, OV_GROUP_APP) != 0 &&
            _tcsicmp(rb->resval.rstring, OV_SUBGROUP_APP) != 0)
            names.emplace_back(rb->resval.rstring);
    acutRelRb(data);
    return names;
}

/* Moves the application's data from one entity onto the other (merged there); 1 when there
 * was none or it moved. */
int moveApplication(const ads_name to, const ads_name from, const TCHAR* app) {
    ov_FldList* data = ov_XData_getFldListAlways(from, nullptr, app);
    // When the source holds no data for the application there is nothing to move, and that counts
    // as success.
    if (!data)
        return 1;
    // The source is cleared only after the target took the data, so a failed write leaves the data
    // where it was.
    int moved = ov_XData_modFldList(to, data, app) == 1 && ov_XData_deleteFldList(from, app);
    ov_FldList_destroy(data);
    return moved ? 1 : 0;
}

/* True when the object's sub-group is the named one (every object for no name). */
bool inSubGroup(const ads_name ent, const TCHAR* subGroup) {
    if (isNoType(subGroup))
        return true;
    TCHAR own[OV_GROUP_TYPE_MAX + 1];
    // A failed read of the object's own sub-group name counts as not being in the sub-group.
    return ov_Group_enameGetSubGroupName(own, OV_GROUP_TYPE_MAX + 1, ent) &&
           _tcsicmp(own, subGroup) == 0;
}

/* The membership test through the tree; each group is looked at once. */
int isMemberOf(AcDbObjectId object, const ov_GroupId* group, int directOnly, VisitedGroups& visited,
               int depth) {
    // A null group, or one already reached in this walk, answers 0, so circular child links end
    // the search.
    if (!visited.firstVisit(group))
        return 0;
    AcDbGroup* host = openGroupReporting(group, AcDb::kForRead);
    if (!host)
        return 0;
    Adesk::UInt32 index = 0;
    // getIndex succeeds only when the object is a direct member of this group object.
    bool found = host->getIndex(object, index) == Acad::eOk;
    host->close();
    if (found)
        return 1;
    // The caller starts at depth 0, so children are searched until depth reaches kMostDepth; at
    // depth 64 a group's children are no longer looked at.
    if (directOnly || depth >= kMostDepth)
        return 0;
    // Children are counted and fetched with no type filter; the first child tree that holds the
    // object ends the search with 1.
    int count = ov_AcGroup_getNumChildren(group, nullptr);
    for (int n = 0; n < count; ++n) {
        ov_GroupId* child = ov_AcGroup_getNthChild(group, nullptr, n);
        int hit = child && isMemberOf(object, child, 0, visited, depth + 1);
        ov_Group_destroyId(child);
        if (hit)
            return 1;
    }
    return 0;
}

/* The members of the group and, unless noChildren, of its children's trees, each group
 * collected once. */
int collect(ov_CADSelSet* set, ov_CADObjIdList* list, const ov_GroupId* group, const TCHAR* type,
            const TCHAR* subGroup, int noChildren, int includeMaster, VisitedGroups& visited,
            int depth) {
    // A group reached again answers 1, so a circle in the tree does not fail the collection.
    if (!visited.firstVisit(group))
        return 1;
    // An invalid group submits code 1 but still answers 1, leaving what was already collected in
    // place.
    if (!ov_AcGroup_isValid(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 1, nullptr, nullptr);
        return 1;
    }
    int result = 1;
    // Children are collected before this group's own members, so in a list the members of the
    // descendant trees come before this group's.
    if (!noChildren && depth < kMostDepth) {
        int count = ov_AcGroup_getNumChildren(group, type);
        for (int n = 0; n < count; ++n) {
            ov_GroupId* child = ov_AcGroup_getNthChild(group, type, n);
            if (child)
                result =
                    collect(set, list, child, type, subGroup, 0, includeMaster, visited, depth + 1);
            ov_Group_destroyId(child);
        }
    }
    // A group with no master field, or not of the asked type, adds no members of its own but still
    // answers its children's result.
    if (!hasMasterField(group) || !ov_Group_isTypeOf(group, type))
        return result;
    // The master's entity; none once it is gone from the drawing (see hasMasterField).
    ads_name master;
    ov_AcGroup_getMasterEntName(master, group, 1);
    AcDbGroup* host = openGroup(group, AcDb::kForRead);
    if (!host) {
        ov_Error_submit(ov_ErrorGroupGroup, 1, nullptr, nullptr);
        return result;
    }
    AcDbObjectIdArray members;
    host->allEntityIds(members);
    host->close();
    // The master leads the members while it is in the drawing; once it is gone (erased, moved
    // into a block, or no object of a drawing read from DXF) every member the group still
    // holds is one of its own.
    for (int i = 0; i < members.length(); ++i) {
        ads_name name;
        // The walk stops at the first member whose entity name the host refuses, keeping those
        // already added.
        if (!nameOf(name, members[i]))
            break;
        // The master is left out unless includeMaster is set; with a sub-group name only members
        // of that sub-group are taken.
        if ((!includeMaster && sameName(name, master)) || !inSubGroup(name, subGroup))
            continue;
        ov_CADObjId* member = ov_CADObjId_fromADSEname(name);
        // The set gets the object when there is one; the list then takes ownership of the same
        // object, and without a list the object is destroyed here.
        if (set)
            ov_CADSelSet_addObject(set, member);
        if (list && member)
            ov_CADObjIdList_insEnd(list, member);
        else
            ov_CADObjId_destroy(member);
    }
    return result;
}

} // namespace

/* ---- adding and removing ---- */

int ov_Group_addMemberToContainerGroup(const ov_GroupId* container, const ov_CADObjId* object) {
    OV_GROUP_TRACE("ov_Group_addMemberToContainerGroup");
    AcDbObjectId containerId, id;
    if (!ov_Group_getAcDbObjectId(&containerId, container) ||
        !ov_CADObjId_getAcDbObjectId(&id, object))
        return 0;
    // Only the container's group object gains the entity; no record is written on the entity
    // itself.
    return changeMembership(containerId, id, true);
}

int ov_AcGroup_add(const ov_GroupId* group, const ov_CADObjId* object, const TCHAR* subGroup) {
    OV_GROUP_TRACE("ov_AcGroup_add");
    if (refuseNull(group) || nullObject(object))
        return 0;
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    // The master's handle is what the member record will name, so a group without one is refused
    // with code 8 before anything changes.
    if (ov_Group_getMasterHandle(handle, OV_GROUP_HANDLE_MAX + 1, group) != 1 || !handle[0]) {
        ov_Error_submit(ov_ErrorGroupGroup, 8, nullptr, nullptr);
        return 0;
    }
    // An entity belongs to one plant group: it leaves its old one first, and when it cannot
    // (the master of a group that still has members) nothing changes.
    int erased = 0;
    if (!ov_AcGroup_removeMemberFromGroup(&erased, object))
        return 0;
    AcDbObjectId groupId, id;
    // The entity joins the group object before its record is written; if writing the record fails,
    // it stays in the group object and the answer is 0.
    if (!ov_Group_getAcDbObjectId(&groupId, group) || !ov_CADObjId_getAcDbObjectId(&id, object) ||
        !changeMembership(groupId, id, true))
        return 0;
    int result = writeMemberRecord(object->entityName, handle);
    if (result == 1) {
        // A container is optional; when the group names one, the entity joins the container as
        // well, and that result becomes the answer.
        if (ov_GroupId* container = ov_Group_getContainerGroup(group)) {
            result = ov_Group_addMemberToContainerGroup(container, object);
            ov_Group_destroyId(container);
        }
    }
    if (result == 1 && !isNoType(subGroup)) {
        // Both the entity's sub-group reference and the master's member reference must be set; a
        // group whose master object cannot be had answers 0.
        ov_CADObjId* master = ov_AcGroup_getMasterObject(group);
        result = master && ov_Group_setSubGroupRef(object->entityName, subGroup) &&
                         ov_SubGroup_setMemberRef(master, subGroup, object->entityName)
                     ? 1
                     : 0;
        ov_CADObjId_destroy(master);
    }
    return result;
}

int ov_AcGroup_addSelSet(const ov_GroupId* group, const ov_CADSelSet* set, const TCHAR* subGroup) {
    OV_GROUP_TRACE("ov_AcGroup_addSelSet");
    if (refuseNull(group))
        return 0;
    // An empty set answers 0; otherwise each object is added on its own, one failure does not stop
    // the rest, and any failure makes the answer 0.
    int count = ov_CADSelSet_length(set);
    if (count <= 0)
        return 0;
    int result = 1;
    for (int i = 0; i < count; ++i) {
        ov_CADObjId* object = ov_CADSelSet_getNth(set, i);
        if (!ov_AcGroup_add(group, object, subGroup))
            result = 0;
        ov_CADObjId_destroy(object);
    }
    return result;
}

int ov_AcGroup_removeMember(int* groupErased, const ov_GroupId* group, const ov_CADObjId* object) {
    OV_GROUP_TRACE("ov_AcGroup_removeMember");
    // Cleared first so that every early return reports that no group was erased.
    if (groupErased)
        *groupErased = 0;
    if (refuseNull(group) || nullObject(object))
        return 0;
    ov_CADObjId masterId = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId* master = &masterId;
    if (!ov_AcGroup_getMasterEntName(master->entityName, group, 1)) {
        ov_Error_submit(ov_ErrorGroupGroup, 8, nullptr, nullptr);
        return 0;
    }
    AcDbObjectId groupId, id;
    ov_Group_getAcDbObjectId(&groupId, group);
    AcDbObjectIdArray members = memberIds(groupId);
    // Codes: 9 for a group with no members, 10 for an object that has no id or is not a member, 11
    // for the master while other members remain. A group holding its master and two members
    // refuses the master with 11; holding the master alone, it lets it go and is erased.
    int code = 0;
    if (members.isEmpty())
        code = 9;
    else if (!ov_CADObjId_getAcDbObjectId(&id, object) || !members.contains(id))
        code = 10;
    else if (sameName(object->entityName, master->entityName) && members.length() > 1)
        code = 11;
    if (code) {
        ov_Error_submit(ov_ErrorGroupGroup, code, nullptr, nullptr);
        return 0;
    }
    // The container is looked up from the group's record before the group object can be erased
    // below.
    ov_GroupId* container = ov_Group_getContainerGroup(group);
    int result = changeMembership(groupId, id, false);
    // Removing the master, possible only as the last member, erases the group object itself and
    // reports that through groupErased.
    if (result && sameName(object->entityName, master->entityName)) {
        result = eraseGroup(groupId) ? 1 : 0;
        if (groupErased)
            *groupErased = result;
    }
    // The entity's group record goes next, then, when it names a sub-group, the reference on the
    // entity and the master's reference to it.
    if (result)
        result = ov_XData_deleteFldList(object->entityName, OV_GROUP_APP) ? 1 : 0;
    TCHAR subGroup[OV_GROUP_TYPE_MAX + 1];
    if (result &&
        ov_Group_enameGetSubGroupName(subGroup, OV_GROUP_TYPE_MAX + 1, object->entityName)) {
        if (!ov_SubGroup_removeMemberRef(master, subGroup, object->entityName) ||
            !ov_Group_removeSubGroupRef(object->entityName))
            result = 0;
    }
    if (result && container) {
        AcDbGroup* host = openGroup(container, AcDb::kForWrite);
        if (!host || host->remove(id) != Acad::eOk)
            result = 0;
        // A container emptied by this removal is erased while it is still open for write.
        if (host && host->numEntities() == 0)
            host->erase();
        if (host)
            host->close();
    }
    ov_Group_destroyId(container);
    return result;
}

int ov_AcGroup_removeMemberFromGroup(int* groupErased, const ov_CADObjId* object) {
    OV_GROUP_TRACE("ov_AcGroup_removeMemberFromGroup");
    if (groupErased)
        *groupErased = 0;
    if (ov_CADObjId_isNull(object))
        return 0;
    // The entity's own group, not the root of its tree, is the one it leaves.
    ov_GroupId* group = ov_Group_getFromMember(object, 0);
    if (!group) {
        // Lookups that find no group may have queued rows; an entity outside any group is
        // no failure.
        return 1;
    }
    int result = ov_AcGroup_removeMember(groupErased, group, object);
    ov_Group_destroyId(group);
    return result;
}

/* ---- the master role ---- */

int ov_AcGroup_moveMasterXdata(const ads_name newMaster, const ads_name oldMaster) {
    OV_GROUP_TRACE("ov_AcGroup_moveMasterXdata");
    const TCHAR* handle = ov_Ename_toHandle(newMaster);
    TCHAR newHandle[OV_GROUP_HANDLE_MAX + 1];
    // A null handle answers 0 before any data changes.
    if (!handle || !copyText(newHandle, OV_GROUP_HANDLE_MAX + 1, handle))
        return 0;
    int result = 1;
    // The old master's whole record is merged onto the new master; the old master then gets a
    // member record that names the new master's handle.
    ov_FldList* record = ov_XData_getFldListAlways(oldMaster, nullptr, OV_GROUP_APP);
    if (!record || ov_XData_modFldList(newMaster, record, OV_GROUP_APP) != 1)
        result = 0;
    ov_FldList_destroy(record);
    if (!writeMemberRecord(oldMaster, newHandle))
        result = 0;
    // The master-only fields are then deleted from the old master; their results are not checked.
    for (const TCHAR* fld :
         {OV_GROUP_FLD_NAME, OV_GROUP_FLD_PARENT, OV_GROUP_FLD_CHILDREN, OV_GROUP_FLD_CONTAINER})
        ov_Ename_delCharFieldReference(oldMaster, fld, nullptr, 0);
    // The sub-group data and every other application's data follow the master; a failing step
    // makes the answer 0, but the later steps still run.
    if (!moveApplication(newMaster, oldMaster, OV_SUBGROUP_APP))
        result = 0;
    for (const auto& app : otherApplications(oldMaster))
        if (!moveApplication(newMaster, oldMaster, app.c_str()))
            result = 0;
    return result;
}

int ov_AcGroup_setMasterObject(const ov_GroupId* group, const ov_CADObjId* newMaster) {
    OV_GROUP_TRACE("ov_AcGroup_setMasterObject");
    if (refuseNull(group))
        return 0;
    ads_name oldMaster;
    if (ov_CADObjId_isNull(newMaster) || !ov_AcGroup_getMasterEntName(oldMaster, group, 1))
        return 0;
    // The current master stays master: moving its record onto itself would turn it into a
    // member record.
    if (sameName(oldMaster, newMaster->entityName))
        return 1;
    AcDbObjectId groupId, newId;
    if (!ov_Group_getAcDbObjectId(&groupId, group) ||
        !ov_CADObjId_getAcDbObjectId(&newId, newMaster))
        return 0;
    // The members are read before the data moves, in the group's order.
    AcDbObjectIdArray members = memberIds(groupId);
    if (!ov_AcGroup_moveMasterXdata(newMaster->entityName, oldMaster))
        return 0;
    AcDbGroup* host = openGroupReporting(groupId, AcDb::kForWrite);
    if (!host)
        return 0;
    Adesk::UInt32 index = 0;
    // The new master is moved to the front: at index 2 it is removed and prepended, at index 0 it
    // stays, and a non-member is prepended.
    if (host->getIndex(newId, index) == Acad::eOk && index > 0)
        host->remove(newId);
    bool first = host->getIndex(newId, index) == Acad::eOk || host->prepend(newId) == Acad::eOk;
    host->close();
    TCHAR handle[OV_GROUP_HANDLE_MAX + 1];
    copyText(handle, OV_GROUP_HANDLE_MAX + 1, ov_Ename_toHandle(newMaster->entityName));
    ov_Group_setXdata(group, 0, nullptr, nullptr, handle);
    // The other members' master fields are rewritten to the new handle only when the new master
    // heads the group; the old master already has its member record.
    if (first) {
        for (int i = 0; i < members.length(); ++i) {
            ads_name member;
            if (nameOf(member, members[i]) && !sameName(member, oldMaster))
                ov_Ename_setCharFieldReference(member, OV_GROUP_FLD_MASTER, handle, 1,
                                               OV_GROUP_APP);
        }
    }
    // The master reactor follows the master; the answer depends only on attaching it to the new
    // master.
    ov_Group_detachMasterEntReactor(oldMaster, group);
    int result = ov_Group_attachMasterEntReactor(newMaster->entityName, group);
    if (result != 1)
        OV_DIAG(1, OV_DIAG_GROUP, _T("ov_Group_attachMasterEntReactor failed"));
    return result == 1 ? 1 : 0;
}

/* ---- members ---- */

int ov_AcGroup_getMembers(ov_CADSelSet* set, ov_CADObjIdList* list, const ov_GroupId* group,
                          const TCHAR* type, const TCHAR* subGroup, int noChildren,
                          int includeMaster) {
    OV_GROUP_TRACE("ov_AcGroup_getMembers");
    // Each call walks with a fresh visited set, so separate calls never share what they have
    // reached.
    VisitedGroups visited;
    return collect(set, list, group, type, subGroup, noChildren, includeMaster, visited, 0);
}

ov_CADSelSet* ov_AcGroup_getMemberSelSet(const ov_GroupId* group, const TCHAR* type,
                                         const TCHAR* subGroup, int noChildren, int includeMaster) {
    ov_CADSelSet* set = ov_CADSelSet_create();
    // A failed walk or an empty result gives null rather than an empty set; otherwise the caller
    // owns the set.
    if (set &&
        ov_AcGroup_getMembers(set, nullptr, group, type, subGroup, noChildren, includeMaster) ==
            1 &&
        ov_CADSelSet_length(set) > 0)
        return set;
    ov_CADSelSet_destroy(set);
    return nullptr;
}

ov_CADObjIdList* ov_AcGroup_getMemberList(const ov_GroupId* group, const TCHAR* type,
                                          const TCHAR* subGroup, int noChildren,
                                          int includeMaster) {
    ov_CADObjIdList* list = ov_CADObjIdList_create(nullptr);
    // As for the selection set: null on failure or when no member is found, and the caller owns
    // the list otherwise.
    if (list &&
        ov_AcGroup_getMembers(nullptr, list, group, type, subGroup, noChildren, includeMaster) ==
            1 &&
        ov_CADObjIdList_length(list) > 0)
        return list;
    ov_CADObjIdList_destroy(list);
    return nullptr;
}

int ov_AcGroup_isAMemberOf(const ov_CADObjId* object, const ov_GroupId* group, int directOnly) {
    OV_GROUP_TRACE("ov_AcGroup_isAMemberOf");
    if (refuseNull(group))
        return 0;
    if (!ov_AcGroup_isValid(group)) {
        ov_Error_submit(ov_ErrorGroupGroup, 1, nullptr, nullptr);
        return 0;
    }
    AcDbObjectId id;
    // A null object, or one whose entity name has no object id, answers 0 without a report.
    if (ov_CADObjId_isNull(object) || acdbGetObjectId(id, object->entityName) != Acad::eOk)
        return 0;
    VisitedGroups visited;
    // With directOnly only the group itself is searched; otherwise its whole tree is searched,
    // each group at most once.
    return isMemberOf(id, group, directOnly, visited, 0);
}

int ov_AcGroup_getSubGroupName(TCHAR* buffer, size_t size, const ov_CADObjId* object) {
    // The buffer is filled first through copyText, so a null buffer or a zero size answers 0
    // before the object is looked at.
    if (!copyText(buffer, size, nullptr) || ov_CADObjId_isNull(object))
        return 0;
    return ov_Group_enameGetSubGroupName(buffer, size, object->entityName);
}
